#pragma once
// A POP3 session without a network, for engine tests. A FakePop3Server holds the scripted
// mailbox (messages from fixture files or bytes, their unique ids and sizes, failures) and
// records what the sessions did; FakePop3Factory hands out sessions on it through the
// Pop3SessionFactory service:
//
//     FakePop3Server server;
//     server.addMessageFile(fixturePath("mime/plain.eml"), "uid-1");
//     FakePop3Factory factory(server);
//     platform::ScopedService<platform::pop3::Pop3SessionFactory> seam(factory);
//
// The sessions raise the events the real one raises, from inside their calls: Connect one
// kind-16 report (0 of 0), DownloadHeaders kind 4 for each message (i of n), DownloadMessage
// kind 16 at 0, half and all of the size. A hook (onEvent) runs inside each event after the
// session's own handler, so a test can press Stop or call Abort there; an Abort made inside an
// event makes the call return MailCanceled (-MailCanceled for a download) right after it.

#include "platform/pop3/Pop3Session.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace testing_support {

class FakePop3Session;

struct FakePop3Message {
    QByteArray raw;      // the message as the server holds it
    QString uid;         // the unique id the server gives (may be empty)
    qint64 size = -1;    // the listed size; -1: the size of raw
    int failWith = 0;    // a MailErrorCode DownloadMessage fails with; 0 = downloads
    bool stalls = false; // the download hangs (reporting 0 bytes) until Abort
};

class FakePop3Server {
public:
    // The mailbox, in server order.
    QList<FakePop3Message> messages;
    // Results of the two calls that report codes (0 = they work).
    int connectResult = 0;
    int headersResult = 0;
    // Runs inside every event, after the session's StatusMessage handler.
    std::function<void(FakePop3Session& session, int nParam1, int nParam2, int nParam3)> onEvent;

    // Adds a message read from a file; false when the file cannot be read.
    bool addMessageFile(const QString& path, const QString& uid);
    void addMessage(const QByteArray& raw, const QString& uid) { messages.append({raw, uid}); }

    // What happened: "Connect", "DownloadHeaders", "DownloadMessage 2", "Abort",
    // "Disconnect", "CloseFiles", in order, over every session.
    QStringList calls;
    // The raw bytes of the messages removed by a Disconnect (sessions cut without it remove
    // nothing).
    QList<QByteArray> removed;
    // The settings the last session had at its Connect.
    struct Login {
        QString server, userName, password, logFile, tempFolder;
        int port = 0, authMode = 0, settingA = 0, settingB = 0;
    } login;
    int sessionsMade = 0;
    int sessionsAlive = 0;
};

class FakePop3Session : public platform::pop3::Pop3Session {
public:
    explicit FakePop3Session(FakePop3Server& server);
    ~FakePop3Session() override;

    int Connect() override;
    int DownloadHeaders() override;
    QString MessageUid(int i) override;
    qint64 MessageSize(int i) override;
    int DownloadMessage(int i) override;
    void Abort(int flags = 0) override;
    int Disconnect() override;
    void closeFiles() override;

private:
    // Raises an event; true when an Abort came inside it.
    bool raise(int nParam1, int nParam2, int kind);
    const FakePop3Message* message(int i) const;

    FakePop3Server& server_;
    QList<FakePop3Message> listed_; // the mailbox as this session saw it at DownloadHeaders
    bool connected_ = false;
    bool inCall_ = false;
    bool abort_ = false;
};

class FakePop3Factory : public platform::pop3::Pop3SessionFactory {
public:
    explicit FakePop3Factory(FakePop3Server& server) : server_(server) {}
    std::unique_ptr<platform::pop3::Pop3Session> create() override {
        return std::make_unique<FakePop3Session>(server_);
    }

private:
    FakePop3Server& server_;
};

} // namespace testing_support
