#pragma once
// A real SMTP server for the tests: aiosmtpd (smtp_test_server.py) in a child process on
// 127.0.0.1, with several listeners on free ports:
//   "open"  no logon;  "auth"  logon required (PLAIN, LOGIN);  "login"  logon required (LOGIN
//   only);  "tls"  SMTP over TLS from the first byte with a self-signed certificate for
//   "localhost" and 127.0.0.1 (only when asked for).
// Each message a listener takes is kept as the exact bytes of DATA with its envelope. A message
// is complete on disk before the server answers the final ".", so once a send has returned it
// can be read here. Start it once per test binary (the binary is then registered WHOLE).

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace testing_support {

struct ReceivedMail {
    QString mailFrom;
    QStringList rcptTos;
    QByteArray content; // exactly as received after DATA (dot-unstuffed)
};

class SmtpTestServer {
public:
    struct Options {
        QString user = QStringLiteral("user");
        QString password = QStringLiteral("password");
        QStringList refusedRecipients; // answered with 550 at RCPT TO
        bool tls = false;
        double replyDelaySeconds = 0; // each reply, the greeting too, comes this late
    };

    SmtpTestServer() = default;
    ~SmtpTestServer() { stop(); }
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    // Starts the server and waits until every listener is up. "" on success, else what failed.
    QString start(const Options& options);
    void stop();

    const Options& options() const { return options_; }
    // The port of a listener ("open", "auth", "login", "tls"); 0 when it has none.
    int port(const QString& listener) const { return ports_.value(listener); }
    // The PEM file of the "tls" listener's certificate.
    QString certificate() const { return folder_.file(QStringLiteral("cert.pem")); }

    // The messages a listener has taken, in the order they arrived.
    QList<ReceivedMail> received(const QString& listener) const;
    // The connections a listener has accepted since the start or the last clear.
    int connections(const QString& listener) const;
    // Forgets every message and connection taken so far.
    void clear();

private:
    QString mailFolder() const { return folder_.file(QStringLiteral("mail")); }
    QString outputFile() const { return folder_.file(QStringLiteral("server.out")); }
    // Waits for the server's start line; "" once every listener is up, else what failed.
    QString waitUntilReady();

    Options options_;
    TempFolder folder_;
    ChildProcess process_;
    QMap<QString, int> ports_;
};

} // namespace testing_support
