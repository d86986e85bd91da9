#pragma once
// One POP3 connection on libcurl. libcurl makes the connection (name lookup, TLS, greeting, CAPA,
// login) in its connect-only mode, driven by a multi handle of its own so that waits report and
// aborts work; after that the session writes its commands and reads their replies itself through
// the same handle (curl_easy_send and curl_easy_recv, TLS included), which lets it send many
// commands before the first reply comes back. Once made, the connection is never made again, so
// a connection the server dropped ends the session instead of silently starting a new one whose
// message numbers could differ.
//
// A refused command (-ERR) ends the session with QUIT, as it always has: commands a server may
// not know are sent only when its CAPA does not rule them out.

#include "platform/pop3/Pop3Log.h"
#include "platform/pop3/Pop3Replies.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <curl/curl.h>
#include <deque>
#include <functional>
#include <optional>
#include <set>

namespace platform::pop3 {

struct Pop3Endpoint {
    QString server;
    int port = 110;
    bool tls = false; // implicit TLS with certificate verification
    QString user;
    QString password;
    bool apop = false;
    QString caFile;    // PEM certificates to trust instead of the system's; empty = system
    QString connectTo; // libcurl CONNECT_TO entry ("host:port:addr:port"), empty = none
    int connectTimeoutMs = 30000;
    int responseTimeoutMs = 60000; // waiting for a reply line, or for more bytes of a body
};

// What the connection got through while being made, to tell failures apart.
struct Pop3ConnectTrace {
    bool socketOpened = false;      // the name was resolved and a connection attempted
    bool greeted = false;           // a greeting line arrived
    bool notPop3 = false;           // the greeting was neither +OK nor -ERR: the call was stopped
    bool loginSent = false;         // USER, PASS, APOP or AUTH was sent
    QByteArray lastCommand;         // the word of the last command sent ("USER", "PASS", ...)
    bool capaAnswered = false;      // CAPA got +OK: capabilities is the server's whole list
    QList<QByteArray> capabilities; // "TOP", "UIDL", "SASL PLAIN", ...
};

class Pop3Connection {
public:
    explicit Pop3Connection(Pop3Log& log);
    ~Pop3Connection(); // cuts the connection without QUIT
    Pop3Connection(const Pop3Connection&) = delete;
    Pop3Connection& operator=(const Pop3Connection&) = delete;

    // Fresh handles for `endpoint`; no network yet. False when the server name cannot form a URL.
    bool setUp(const Pop3Endpoint& endpoint);

    // Makes the connection: greeting, CAPA and login. Calls onWait after every wait (at least
    // every 50 ms). CURLE_OK, or libcurl's code of the failing step (see trace() for which),
    // CURLE_ABORTED_BY_CALLBACK after requestAbort().
    CURLcode open();

    // Receives the unstuffed body of a multi-line reply, piece by piece.
    using BodySink = std::function<void(const char* data, size_t size)>;

    // One command of an exchange: its line (no CR LF) and whether its reply has a body.
    struct Command {
        QByteArray line;
        bool multiLine = false;
    };
    // Sends `count` commands, next(k) giving the k-th (0-based), with at most `window` of them
    // awaiting their replies, and reads the replies in order: the body of reply k goes to
    // `body`, then answered(k) runs with statusLine() holding its status. Calls onWait after
    // every wait. Returns CURLE_OK when every reply was +OK; CURLE_WEIRD_SERVER_REPLY at the
    // first -ERR (the replies before it were handed on, the session was ended with QUIT) or a
    // reply that is not POP3; CURLE_RECV_ERROR when the server closed the connection;
    // CURLE_SEND_ERROR; CURLE_OPERATION_TIMEDOUT when no byte came for the response time;
    // CURLE_ABORTED_BY_CALLBACK after requestAbort(). After any of these the connection is of
    // no further use.
    CURLcode exchange(int count, int window, const std::function<Command(int k)>& next,
                      const BodySink& body, const std::function<void(int k)>& answered);
    // One command: exchange() of one; with a sink the reply is multi-line and its body goes
    // there.
    CURLcode run(const QByteArray& command, const BodySink& sink = nullptr);

    // Sends `commands` now, in one write, after any sent ahead before, with no reply awaited,
    // and leaves their replies to come while the caller does other work: an exchange of one
    // command that is the first of those still ahead takes that one's reply as its own; any
    // other exchange first reads the replies of all of them and lets them go (refusals
    // included). For the commands the caller will most likely send next; more than one ahead
    // only where the server pipelines. Nothing is sent when the connection cannot take the
    // lines.
    void sendAhead(const QList<Command>& commands);
    // The lines of the commands sent ahead whose replies no exchange has taken yet, in order.
    const std::deque<QByteArray>& ahead() const { return ahead_; }

    std::function<void()> onWait;
    // Makes the running command (or the next) stop; cleared by clearAbort.
    void requestAbort() { abortRequested_ = true; }
    void clearAbort() { abortRequested_ = false; }

    // True while a connection is open.
    bool isOpen() const { return !sockets_.empty(); }
    // Closes the connection so that nothing more reaches the server (no QUIT).
    void cut();

    // The last +OK / -ERR line of the last command.
    const QByteArray& statusLine() const { return statusLine_; }
    const Pop3ConnectTrace& trace() const { return trace_; }

private:
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* self);
    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    static curl_socket_t onOpenSocket(void* self, curlsocktype, curl_sockaddr* address);
    static int onCloseSocket(void* self, curl_socket_t socket);
    void release();
    void noteCapability(const QByteArray& line);
    // Sends what `out` holds as far as the socket takes it; CURLE_OK or the failure.
    CURLcode sendSome(QByteArray& out, qsizetype& sentBytes);
    // Reads what arrived into the reader; `progressed` is set when a byte came.
    CURLcode receiveSome(bool& progressed);
    void acknowledgeNow();
    // Waits up to 50 ms for the socket; then onWait.
    void waitForSocket(bool writing);
    // Reads on: the bytes the reader held back if it holds any, else what the socket brings
    // after a wait (for writing too, when `writing`). `progressed` is set when a byte was read.
    CURLcode readOn(bool writing, bool& progressed);
    // After a -ERR: QUIT, and the replies still awaited read to the QUIT's.
    void quitAfterRefusal(const std::chrono::steady_clock::time_point& since);
    // Reads the reply to the command sent ahead and lets it go.
    CURLcode dropAhead();

    Pop3Log& log_;
    CURL* easy_ = nullptr;
    CURLM* multi_ = nullptr;
    curl_slist* connectTo_ = nullptr;
    Pop3ReplyReader reader_;
    int responseTimeoutMs_ = 60000;
    QByteArray statusLine_;
    Pop3ConnectTrace trace_;
    std::set<curl_socket_t> sockets_;
    bool made_ = false;            // a connection was made: no other may be
    std::deque<QByteArray> ahead_; // the lines sent ahead, their replies not taken
    QByteArray aheadOut_;          // what of them the socket has not taken yet
    bool abortRequested_ = false;
};

} // namespace platform::pop3
