#pragma once
// A real POP3 server for the tests: dovecot on 127.0.0.1 with a private configuration, run
// folder, log and ports chosen at run time, users in passwd files (lower-case names: dovecot
// folds them) and a Maildir per user that
// the test fills. It serves plain POP3 on port() and POP3 over TLS on tlsPort(), with a
// self-signed certificate for "localhost" and 127.0.0.1 (certificateFile()).
//
// Running as root, mail processes run as `nobody`: the folders are mode 755 and the Maildirs
// belong to `nobody`. dovecot runs in the foreground as a child and is stopped with SIGTERM.

#include "tests/support/ChildProcess.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testing_support {

class DovecotServer {
public:
    DovecotServer();
    ~DovecotServer();

    // The instance shared by a whole test binary, started at first use, stopped at exit.
    static DovecotServer& shared();

    // Starts the server and waits until it greets. False (see error()) when it did not start.
    bool start();
    void stop();
    const QString& error() const { return error_; }

    int port() const { return port_; }
    int tlsPort() const { return tlsPort_; }
    QString certificateFile() const;

    // Adds a user (or changes its password) and gives it an empty Maildir.
    void setUser(const QString& user, const QString& password);
    // Puts a message into the user's Maildir (LF or CR LF line ends); its file name.
    QString deliver(const QString& user, const QByteArray& message);
    // Removes every message of the user.
    void clearMailbox(const QString& user);
    // The number of messages in the user's Maildir.
    int messageCount(const QString& user) const;
    // The user's Maildir.
    QString maildir(const QString& user) const;
    // The server's log so far.
    QByteArray log() const;

private:
    bool makeCertificate();
    void writeConfig();
    void writePasswd();
    bool waitUntilGreeting();
    void giveToMailUser(const QString& path) const;

    QString dir_;
    QString error_;
    int port_ = 0;
    int tlsPort_ = 0;
    unsigned mailUid_ = 0;
    unsigned mailGid_ = 0;
    QStringList users_; // "user:password" lines
    int delivered_ = 0;
    ChildProcess process_;
};

// A TCP port on 127.0.0.1 that was free a moment ago.
int freeLoopbackPort();

} // namespace testing_support
