#pragma once
// One POP3 connection on libcurl. The easy handle is the session: it is driven by a multi handle
// of its own, whose connection cache keeps the logged-in connection from one command to the
// next. The connection is made (greeting, login) by the first command; once made it is never
// made again, so a connection the server dropped ends the session instead of silently starting
// a new one whose message numbers could differ.
//
// libcurl ends the connection (with QUIT) after any -ERR reply: a refused command ends the
// session, so commands a server may not know are sent only when its CAPA does not rule them out.

#include "platform/pop3/Pop3Log.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <curl/curl.h>
#include <functional>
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

    // Receives the unstuffed body of a multi-line reply, piece by piece.
    using BodySink = std::function<void(const char* data, size_t size)>;

    // Sends `command` and waits for its reply; with a sink the reply is multi-line and its body
    // goes there. Makes the connection first when the session has none yet. Calls onWait after
    // every wait (at least every 50 ms). Returns libcurl's result: CURLE_OK when the reply was
    // +OK, CURLE_WEIRD_SERVER_REPLY for -ERR, CURLE_ABORTED_BY_CALLBACK after requestAbort().
    CURLcode run(const QByteArray& command, const BodySink& sink = nullptr);

    std::function<void()> onWait;
    // Makes the running command (or the next) stop; cleared by clearAbort.
    void requestAbort() { abortRequested_ = true; }
    void clearAbort() { abortRequested_ = false; }

    // True while a connection is open.
    bool isOpen() const { return !sockets_.empty(); }
    // True when the server closed its side or sent bytes nobody asked for: after a complete
    // reply nothing may be waiting, so a body that ended this way may be cut short.
    bool peerClosed() const;
    // Closes the connection so that nothing more reaches the server (no QUIT).
    void cut();

    // The last +OK / -ERR line of the last command.
    const QByteArray& statusLine() const { return statusLine_; }
    const Pop3ConnectTrace& trace() const { return trace_; }

private:
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* self);
    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    static curl_socket_t onOpenSocket(void* self, curlsocktype, curl_sockaddr* address);
    static int onCloseSocket(void* self, curl_socket_t socket);
    void release();
    void noteCapability(const QByteArray& line);

    Pop3Log& log_;
    CURL* easy_ = nullptr;
    CURLM* multi_ = nullptr;
    curl_slist* connectTo_ = nullptr;
    BodySink sink_;
    QByteArray statusLine_;
    Pop3ConnectTrace trace_;
    std::set<curl_socket_t> sockets_;
    bool made_ = false; // a connection was made: no other may be
    bool abortRequested_ = false;
};

} // namespace platform::pop3
