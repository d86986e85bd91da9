#pragma once
// The program's POP3 session, on libcurl (see Pop3Session.h for the contract of each call).
//
// Connect sends NOOP (libcurl greets and logs in first); DownloadHeaders sends STAT, LIST,
// UIDL and TOP i 0 for each message; DownloadMessage reads RETR i, keeping a message below
// kInMemoryBelow bytes in memory and streaming a larger one to a work file under TempFolder,
// which the message is then read from without being loaded whole; Disconnect sends DELE for
// every flagged message and QUIT. Where the server's CAPA offers PIPELINING (RFC 2449) the TOPs
// and the DELEs go out many at a time instead of each waiting for the reply to the one before,
// and the RETRs of the next messages the caller named go out while a message is stored. Without
// it, each command goes out alone once the reply before it has come.
// Port 995 connects with TLS and verifies the server's certificate.

#include "platform/pop3/Pop3Connection.h"
#include "platform/pop3/Pop3Log.h"
#include "platform/pop3/Pop3Session.h"

#include <chrono>
#include <vector>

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

    // A message of this size or more goes to a work file as it comes; a smaller one is read
    // from memory. The bound on a pickup's memory for one message.
    static constexpr qsizetype kInMemoryBelow = 1024 * 1024;
    // Commands awaiting their replies at most, where the server pipelines.
    static constexpr int kPipelineWindow = 64;
    // Downloads asked for ahead at most, where the server pipelines.
    static constexpr int kReadAheadDepth = kMostDownloadsAhead;

private:
    class Call;
    int connectResult(CURLcode code) const;
    int commandResult(CURLcode code) const;
    int listMessages();
    int readHeaders(int count);
    bool offers(const QByteArray& capability) const;
    bool listed(const QByteArray& capability) const;
    // Runs one command of an open session; its result code (0 = +OK).
    int command(const QByteArray& line, const Pop3Connection::BodySink& sink = nullptr);
    // Runs `count` commands of an open session, pipelined where the server offers it (see
    // Pop3Connection::exchange); the result code of the first that failed, or 0.
    int commands(int count, const std::function<Pop3Connection::Command(int k)>& next,
                 const Pop3Connection::BodySink& body, const std::function<void(int k)>& answered);
    int ended(CURLcode code);
    std::shared_ptr<mime::MailMessage> download(int i, const std::vector<int>& next, int& result);
    void readAhead(const std::vector<int>& next);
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
    std::vector<qint64> sizes_; // index i - 1
    PackedTexts uids_;          // index i - 1
    // Byte progress of the running download, for the periodic reports.
    qint64 received_ = 0;
    qint64 expected_ = 0;
    std::chrono::steady_clock::time_point lastReport_;
};

} // namespace platform::pop3
