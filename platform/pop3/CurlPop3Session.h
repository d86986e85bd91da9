#pragma once
// The program's POP3 session, on libcurl (see Pop3Session.h for the contract of each call).
//
// Connect sends NOOP (libcurl greets and logs in first); DownloadHeaders sends STAT, LIST,
// UIDL and TOP i 0 for each message; DownloadMessage streams RETR i to a work file under
// TempFolder, reads it and removes it; Disconnect sends DELE for every flagged message and QUIT.
// Port 995 connects with TLS and verifies the server's certificate.

#include "platform/pop3/Pop3Connection.h"
#include "platform/pop3/Pop3Log.h"
#include "platform/pop3/Pop3Session.h"

#include <QHash>
#include <chrono>

namespace platform::pop3 {

class CurlPop3Session : public Pop3Session {
public:
    CurlPop3Session();
    ~CurlPop3Session() override; // a session still open is cut without QUIT

    int Connect() override;
    int DownloadHeaders() override;
    QString MessageUid(int i) override;
    qint64 MessageSize(int i) override;
    int DownloadMessage(int i) override;
    void Abort(int flags = 0) override;
    int Disconnect() override;
    void closeFiles() override;

    // Transport settings that the program leaves at their defaults; tests change them.
    QString CaFile;    // PEM certificates trusted instead of the system's (a test's own CA)
    QString ConnectTo; // reroutes the connection ("host:port:addr:port"), names kept for TLS
    int ConnectTimeoutMs = 30000;
    int ResponseTimeoutMs = 60000;

private:
    class Call;
    int connectResult(CURLcode code) const;
    int commandResult(CURLcode code) const;
    int listMessages();
    int readHeaders(int count);
    bool offers(const QByteArray& capability) const;
    // Runs one command of an open session; its result code (0 = +OK).
    int command(const QByteArray& line, const Pop3Connection::BodySink& sink = nullptr);
    void raise(int nParam1, int nParam2, int kind);
    void onWait();
    QString workFolder() const;
    QString workFile();
    void removeWorkFile();

    Pop3Log log_;
    Pop3Connection connection_;
    bool connected_ = false;
    bool inCall_ = false;
    QString workFile_; // the downloads' work file (also removed by Disconnect and on release)
    QHash<int, qint64> sizes_;
    QHash<int, QByteArray> uids_;
    // Byte progress of the running download, for the periodic reports.
    qint64 received_ = 0;
    qint64 expected_ = 0;
    std::chrono::steady_clock::time_point lastReport_;
};

} // namespace platform::pop3
