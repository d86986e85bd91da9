#include "platform/pop3/Pop3Connection.h"

#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::pop3 {

namespace {

constexpr int kWaitMs = 50;
// One read takes up to this much: a whole message of usual size where it has come, where
// libcurl's own 16 KB would read most of them in two.
constexpr size_t kReadBytes = 64 * 1024;

void initLibcurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QByteArray wordOf(const QByteArray& line) {
    const qsizetype blank = line.indexOf(' ');
    QByteArray word = (blank < 0 ? line : line.left(blank)).trimmed().toUpper();
    return word;
}

// The URL of the session's mailbox root, built part by part so that no character of the server
// name can add a path, a user or a query.
QByteArray mailboxUrl(const Pop3Endpoint& endpoint) {
    CURLU* url = curl_url();
    const QByteArray host = endpoint.server.trimmed().toUtf8();
    const QByteArray port = QByteArray::number(endpoint.port);
    QByteArray result;
    char* text = nullptr;
    if (curl_url_set(url, CURLUPART_SCHEME, endpoint.tls ? "pop3s" : "pop3", 0) == CURLUE_OK &&
        !host.isEmpty() && curl_url_set(url, CURLUPART_HOST, host.constData(), 0) == CURLUE_OK &&
        curl_url_set(url, CURLUPART_PORT, port.constData(), 0) == CURLUE_OK &&
        curl_url_set(url, CURLUPART_PATH, "/", 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK) {
        result = text;
    }
    curl_free(text);
    curl_url_cleanup(url);
    return result;
}

} // namespace

Pop3Connection::Pop3Connection(Pop3Log& log) : log_(log) {
    initLibcurlOnce();
}

Pop3Connection::~Pop3Connection() {
    release();
}

void Pop3Connection::release() {
    cut();
    if (multi_ && easy_) curl_multi_remove_handle(multi_, easy_);
    if (easy_) curl_easy_cleanup(easy_);
    if (multi_) curl_multi_cleanup(multi_); // closes the cut connection: its QUIT cannot leave
    curl_slist_free_all(connectTo_);
    easy_ = nullptr;
    multi_ = nullptr;
    connectTo_ = nullptr;
    sockets_.clear();
}

bool Pop3Connection::setUp(const Pop3Endpoint& endpoint) {
    release();
    made_ = false;
    abortRequested_ = false;
    ahead_.clear();
    aheadOut_.clear();
    trace_ = {};
    reader_ = Pop3ReplyReader();
    responseTimeoutMs_ = endpoint.responseTimeoutMs;
    const QByteArray url = mailboxUrl(endpoint);
    if (url.isEmpty()) return false;

    easy_ = curl_easy_init();
    multi_ = curl_multi_init();
    if (!easy_ || !multi_) return false;
    const auto set = [this](CURLoption option, auto value) {
        curl_easy_setopt(easy_, option, value);
    };
    set(CURLOPT_URL, url.constData());
    set(CURLOPT_PROTOCOLS_STR, "pop3,pop3s");
    set(CURLOPT_USERNAME, endpoint.user.toUtf8().constData());
    set(CURLOPT_PASSWORD, endpoint.password.toUtf8().constData());
    if (endpoint.apop) set(CURLOPT_LOGIN_OPTIONS, "AUTH=+APOP");
    set(CURLOPT_CONNECTTIMEOUT_MS, long(endpoint.connectTimeoutMs));
    set(CURLOPT_SERVER_RESPONSE_TIMEOUT, long((endpoint.responseTimeoutMs + 999) / 1000));
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, long((endpoint.responseTimeoutMs + 999) / 1000));
    set(CURLOPT_MAXAGE_CONN, 7L * 24 * 3600); // a slow pickup must keep its session
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_BUFFERSIZE, long(kReadBytes));
    // An abort or a timeout during the name lookup would otherwise wait for the lookup to end (a
    // dead name server holds it for many seconds); the lookup is left to finish on its own.
    set(CURLOPT_QUICK_EXIT, 1L);
    if (!endpoint.caFile.isEmpty()) set(CURLOPT_CAINFO, endpoint.caFile.toUtf8().constData());
    if (!endpoint.connectTo.isEmpty()) {
        connectTo_ = curl_slist_append(nullptr, endpoint.connectTo.toUtf8().constData());
        set(CURLOPT_CONNECT_TO, connectTo_);
    }
    set(CURLOPT_CONNECT_ONLY, 1L);
    set(CURLOPT_HEADERFUNCTION, &Pop3Connection::onHeader);
    set(CURLOPT_HEADERDATA, this);
    set(CURLOPT_VERBOSE, 1L); // the debug function is the only view of the commands sent
    set(CURLOPT_DEBUGFUNCTION, &Pop3Connection::onDebug);
    set(CURLOPT_DEBUGDATA, this);
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, &Pop3Connection::onProgress);
    set(CURLOPT_XFERINFODATA, this);
    set(CURLOPT_OPENSOCKETFUNCTION, &Pop3Connection::onOpenSocket);
    set(CURLOPT_OPENSOCKETDATA, this);
    set(CURLOPT_CLOSESOCKETFUNCTION, &Pop3Connection::onCloseSocket);
    set(CURLOPT_CLOSESOCKETDATA, this);
    return true;
}

CURLcode Pop3Connection::open() {
    if (!easy_) return CURLE_FAILED_INIT;
    if (abortRequested_) return CURLE_ABORTED_BY_CALLBACK;
    statusLine_.clear();
    curl_multi_add_handle(multi_, easy_);
    CURLcode result = CURLE_OK;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi_, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        const CURLMsg* message = curl_multi_info_read(multi_, &queued);
        if (message && message->msg == CURLMSG_DONE) {
            result = message->data.result;
            break;
        }
        if (running == 0) break;
        if (abortRequested_) {
            // Removing the handle mid-connect closes the connection without a QUIT.
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        curl_multi_poll(multi_, nullptr, 0, kWaitMs, nullptr);
        if (onWait) onWait();
    }
    made_ = true;
    // The handle stays with its multi handle: that is where the connection it hands over lives.
    if (result != CURLE_OK) curl_multi_remove_handle(multi_, easy_);
    return result;
}

CURLcode Pop3Connection::run(const QByteArray& command, const BodySink& sink) {
    return exchange(
        1, 1,
        [&](int) {
            return Command{command, bool(sink)};
        },
        sink, nullptr);
}

void Pop3Connection::sendAhead(const QList<Command>& commands) {
    if (commands.isEmpty() || !easy_ || !made_ || !isOpen() || abortRequested_) return;
    // Behind what the socket has not taken of the lines sent ahead before.
    QByteArray out = aheadOut_;
    for (const Command& command : commands)
        out += command.line + "\r\n";
    qsizetype sentBytes = 0;
    if (sendSome(out, sentBytes) != CURLE_OK) return;
    for (const Command& command : commands) {
        log_.sent(command.line);
        reader_.expect(command.multiLine);
        ahead_.push_back(command.line);
    }
    aheadOut_ = out.mid(sentBytes);
}

CURLcode Pop3Connection::dropAhead() {
    reader_.onStatus = [this](const QByteArray& status, bool) { log_.received(status); };
    reader_.onBody = nullptr;
    reader_.onEnd = nullptr;
    reader_.endAtMost(int(ahead_.size()));
    QByteArray out = std::exchange(aheadOut_, {});
    qsizetype outSent = 0;
    ahead_.clear();
    auto lastByte = std::chrono::steady_clock::now();
    while (reader_.wanted() > 0) {
        if (abortRequested_) return CURLE_ABORTED_BY_CALLBACK;
        CURLcode result = sendSome(out, outSent);
        if (result != CURLE_OK) return result;
        bool progressed = false;
        if ((result = readOn(!out.isEmpty(), progressed)) != CURLE_OK) return result;
        const auto now = std::chrono::steady_clock::now();
        if (progressed)
            lastByte = now;
        else if (now - lastByte > std::chrono::milliseconds(responseTimeoutMs_))
            return CURLE_OPERATION_TIMEDOUT;
    }
    return CURLE_OK;
}

CURLcode Pop3Connection::sendSome(QByteArray& out, qsizetype& sentBytes) {
    while (sentBytes < out.size()) {
        size_t n = 0;
        const CURLcode code =
            curl_easy_send(easy_, out.constData() + sentBytes, size_t(out.size() - sentBytes), &n);
        if (code == CURLE_AGAIN) break;
        if (code != CURLE_OK) return CURLE_SEND_ERROR;
        sentBytes += qsizetype(n);
    }
    if (sentBytes == out.size()) {
        out.clear();
        sentBytes = 0;
    }
    return CURLE_OK;
}

// Reads after a wait said the socket is readable (or timed out), not before: a read that finds
// nothing is a failing call on every reply. A read that fills the buffer is followed by another.
CURLcode Pop3Connection::receiveSome(bool& progressed) {
    char buffer[kReadBytes];
    // Bounded, so a fast server cannot keep the call from its waits' reports and aborts.
    for (int round = 0; round < 16 && reader_.wanted() > 0; ++round) {
        size_t n = 0;
        const CURLcode code = curl_easy_recv(easy_, buffer, sizeof buffer, &n);
        if (code == CURLE_AGAIN) return CURLE_OK;
        if (code != CURLE_OK || n == 0) return CURLE_RECV_ERROR; // n == 0: the server closed
        progressed = true;
        if (!ahead_.empty()) acknowledgeNow();
        if (!reader_.take(buffer, n)) return CURLE_WEIRD_SERVER_REPLY;
        if (n < sizeof buffer) break;
    }
    return CURLE_OK;
}

// While replies to commands sent ahead come in, nothing of ours goes out for the kernel to carry
// its acknowledgements on, and it holds them back; a server that waits for them before it sends
// a short piece (Nagle's algorithm) would then wait that long for every reply. The switch to
// acknowledging at once lasts until the kernel's next delay, so it is made after every read.
void Pop3Connection::acknowledgeNow() {
    curl_socket_t socket = CURL_SOCKET_BAD;
    curl_easy_getinfo(easy_, CURLINFO_ACTIVESOCKET, &socket);
    const int on = 1;
    if (socket != CURL_SOCKET_BAD) ::setsockopt(socket, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
}

// Returns as soon as the socket is readable (or writable, when `writing`); then onWait, which
// reports no more often than its own pace allows.
void Pop3Connection::waitForSocket(bool writing) {
    curl_socket_t socket = CURL_SOCKET_BAD;
    curl_easy_getinfo(easy_, CURLINFO_ACTIVESOCKET, &socket);
    if (socket != CURL_SOCKET_BAD) {
        pollfd p{socket, short(POLLIN | (writing ? POLLOUT : 0)), 0};
        ::poll(&p, 1, kWaitMs);
    }
    if (onWait) onWait();
}

CURLcode Pop3Connection::readOn(bool writing, bool& progressed) {
    if (reader_.holds()) {
        progressed = true;
        return reader_.takeHeld() ? CURLE_OK : CURLE_WEIRD_SERVER_REPLY;
    }
    waitForSocket(writing);
    return receiveSome(progressed);
}

CURLcode Pop3Connection::exchange(int count, int window, const std::function<Command(int k)>& next,
                                  const BodySink& body,
                                  const std::function<void(int k)>& answered) {
    if (!easy_ || !made_ || !isOpen()) return CURLE_RECV_ERROR;
    if (abortRequested_) return CURLE_ABORTED_BY_CALLBACK;
    int sent = 0;
    int done = 0;
    bool refused = false;
    QByteArray out;
    // The first command may be the first of those sent ahead: its reply is already on its way.
    // Any other command waits behind the replies of all of them.
    std::optional<Command> first;
    if (!ahead_.empty()) {
        if (count > 0) first = next(0);
        if (first && first->line == ahead_.front() && (count == 1 || ahead_.size() == 1)) {
            sent = 1;
            out = std::exchange(aheadOut_, {});
            ahead_.pop_front();
        } else if (const CURLcode dropped = dropAhead(); dropped != CURLE_OK) {
            return dropped;
        }
    }
    // The replies after this exchange's are those of commands still ahead.
    reader_.endAtMost(count);
    reader_.onStatus = [this](const QByteArray& status, bool) {
        statusLine_ = status;
        log_.received(status);
    };
    reader_.onBody = body;
    reader_.onEnd = [&](bool ok) {
        if (!ok) refused = true;
        if (refused) return;
        if (answered) answered(done);
        ++done;
    };
    qsizetype outSent = 0;
    auto lastByte = std::chrono::steady_clock::now();
    CURLcode result = CURLE_OK;
    while (done < count && !refused) {
        while (sent < count && sent - done < window) {
            const Command command = sent == 0 && first ? *first : next(sent);
            ++sent;
            log_.sent(command.line);
            out += command.line + "\r\n";
            reader_.expect(command.multiLine);
        }
        if ((result = sendSome(out, outSent)) != CURLE_OK) break;
        bool progressed = false;
        if ((result = readOn(!out.isEmpty(), progressed)) != CURLE_OK) break;
        if (abortRequested_) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        const auto now = std::chrono::steady_clock::now();
        if (progressed) {
            lastByte = now;
        } else if (now - lastByte > std::chrono::milliseconds(responseTimeoutMs_)) {
            result = CURLE_OPERATION_TIMEDOUT;
            break;
        }
    }
    if (refused) {
        quitAfterRefusal(lastByte);
        result = CURLE_WEIRD_SERVER_REPLY;
    }
    reader_.onBody = nullptr;
    reader_.onEnd = nullptr;
    return result;
}

void Pop3Connection::quitAfterRefusal(const std::chrono::steady_clock::time_point& since) {
    reader_.onBody = nullptr;
    reader_.onEnd = nullptr;
    QByteArray out = "QUIT\r\n";
    qsizetype outSent = 0;
    log_.sent("QUIT");
    reader_.expect(false);
    // Every reply up to the QUIT's, those of commands sent ahead included.
    reader_.endAtMost(-1);
    ahead_.clear();
    if (reader_.holds() && !reader_.takeHeld()) return;
    auto lastByte = since;
    while (reader_.awaited() > 0 && !abortRequested_) {
        bool progressed = false;
        if (sendSome(out, outSent) != CURLE_OK || receiveSome(progressed) != CURLE_OK) return;
        const auto now = std::chrono::steady_clock::now();
        if (progressed)
            lastByte = now;
        else if (now - lastByte > std::chrono::milliseconds(responseTimeoutMs_))
            return;
        else if (reader_.awaited() > 0)
            waitForSocket(!out.isEmpty());
    }
}

void Pop3Connection::cut() {
    for (curl_socket_t socket : sockets_)
        ::shutdown(socket, SHUT_RDWR);
}

size_t Pop3Connection::onHeader(char* data, size_t size, size_t count, void* self) {
    auto* c = static_cast<Pop3Connection*>(self);
    const QByteArray line(data, qsizetype(size * count));
    if (line.startsWith("+OK") || line.startsWith("-ERR")) c->statusLine_ = line.trimmed();
    return size * count;
}

int Pop3Connection::onDebug(CURL*, curl_infotype type, char* data, size_t size, void* self) {
    auto* c = static_cast<Pop3Connection*>(self);
    if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT) return 0;
    const QByteArray line(data, qsizetype(size));
    if (type == CURLINFO_HEADER_IN) {
        // libcurl would wait for a POP3 reply until the response timeout (a minute) on a port
        // where some other server talks.
        if (!c->trace_.greeted && !line.startsWith("+OK") && !line.startsWith("-ERR")) {
            c->trace_.notPop3 = true;
            c->abortRequested_ = true;
        }
        c->trace_.greeted = true;
        c->log_.received(line);
        if (c->trace_.lastCommand == "CAPA") c->noteCapability(line.trimmed());
        return 0;
    }
    const QByteArray word = wordOf(line);
    c->trace_.lastCommand = word;
    if (word == "USER" || word == "PASS" || word == "APOP" || word == "AUTH")
        c->trace_.loginSent = true;
    c->log_.sent(line);
    return 0;
}

void Pop3Connection::noteCapability(const QByteArray& line) {
    if (line.startsWith("+OK") && !trace_.capaAnswered) {
        trace_.capaAnswered = true;
    } else if (trace_.capaAnswered && line != ".") {
        trace_.capabilities.append(line.toUpper());
    }
}

int Pop3Connection::onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Pop3Connection*>(self)->abortRequested_ ? 1 : 0;
}

curl_socket_t Pop3Connection::onOpenSocket(void* self, curlsocktype, curl_sockaddr* address) {
    auto* c = static_cast<Pop3Connection*>(self);
    if (c->made_) return CURL_SOCKET_BAD;
    const curl_socket_t socket =
        ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (socket == CURL_SOCKET_BAD) return socket;
    c->trace_.socketOpened = true;
    c->sockets_.insert(socket);
    return socket;
}

int Pop3Connection::onCloseSocket(void* self, curl_socket_t socket) {
    static_cast<Pop3Connection*>(self)->sockets_.erase(socket);
    return ::close(socket);
}

} // namespace platform::pop3
