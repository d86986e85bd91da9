/*
 * Serves SMTP clients from one thread that polls a wake pipe, the listening socket and the open
 * connections. Received bytes gather per client, are cut into lines, and are taken as commands or
 * as message content depending on whether that client is between DATA and the closing dot. The
 * arrivals map is shared with the calling thread under the mutex, while the two plain counts are
 * atomics. Destruction writes to the pipe to end the loop and joins the thread before closing the
 * descriptors it polls.
 */
#include "SmtpSink.h"

#include "tests/support/LoopbackListener.h"

#include <QByteArray>
#include <QList>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// Copies share the same descriptor and none closes it: serve does so when the client quits or
// drops, or when the loop ends.
struct Client {
    int fd;
    QByteArray pending;
    bool inData = false;
    int subjectNumber = 0; // of the message being received; 0 while unknown
    bool inHeader = true;
};

void reply(int fd, const char* text) {
    (void)!::send(fd, text, qstrlen(text), MSG_NOSIGNAL);
}

// "Subject: ... Benchmark message N" gives N.
int benchmarkNumber(const QByteArray& line) {
    if (!line.startsWith("Subject:")) return 0;
    const qsizetype at = line.indexOf("Benchmark message ");
    // 18 is the length of "Benchmark message ", so "Subject: Benchmark message 17" leaves "17"
    // once the line end is trimmed. Text that is no number gives 0, the same as no match.
    return at < 0 ? 0 : line.mid(at + 18).trimmed().toInt();
}

} // namespace

SmtpSink::SmtpSink() {
    if (::pipe2(wake_, O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
    // The listener and its port are settled before the thread starts, because serve polls the one
    // and port() reads the other without a lock.
    listener_ = testing_support::listenOnLoopback(port_);
    thread_ = std::thread([this] { serve(); });
}

SmtpSink::~SmtpSink() {
    (void)!::write(wake_[1], "x", 1);
    thread_.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

// Clients' own state is untouched, so a message still coming in is counted after the reset.
void SmtpSink::reset() {
    std::lock_guard lock(mutex_);
    arrivals_.clear();
    connections_ = 0;
    messages_ = 0;
}

int SmtpSink::arrivedOnce(int n) const {
    std::lock_guard lock(mutex_);
    int once = 0;
    // With arrivals {1:1, 2:2, 4:1} and n = 4 the result is 2: message 2 came twice and message 3
    // not at all.
    for (int k = 1; k <= n; ++k) {
        const auto found = arrivals_.find(k);
        once += found != arrivals_.end() && found->second == 1;
    }
    return once;
}

void SmtpSink::serve() {
    QList<Client> clients;
    for (;;) {
        std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const Client& c : clients)
            fds.push_back({c.fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0 || fds[0].revents) break;
        // A client accepted in this round has no entry in `fds`, so the count is taken before the
        // accept and the newcomer waits for the next poll.
        const qsizetype polled = clients.size();
        if (fds[1].revents & POLLIN) {
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                ++connections_;
                clients.append(Client{fd, {}});
                reply(fd, "220 sink ESMTP\r\n");
            }
        }
        // Going backwards keeps the indexes of the clients still to be visited valid when one is
        // removed. Client i has slot i + 2, after the pipe and the listener.
        for (qsizetype i = polled - 1; i >= 0; --i) {
            if (!fds[size_t(i) + 2].revents) continue;
            Client& c = clients[i];
            char buffer[65536];
            const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
            // Without it a client waiting for the reply to its final "." sits out a delayed ACK.
            const int one = 1;
            ::setsockopt(c.fd, IPPROTO_TCP, TCP_QUICKACK, &one, sizeof one);
            bool closed = n <= 0;
            if (!closed) c.pending.append(buffer, n);
            qsizetype start = 0;
            // A line without its newline yet, such as "MAIL FR", stays in `pending` until the rest
            // arrives.
            for (qsizetype lf; !closed && (lf = c.pending.indexOf('\n', start)) >= 0;
                 start = lf + 1) {
                const QByteArray line = c.pending.mid(start, lf + 1 - start);
                if (c.inData) {
                    if (line == ".\r\n" || line == ".\n") {
                        c.inData = false;
                        // Both counts go up before the 250 is sent, so a sender that has its reply
                        // has already been counted. A message with no number goes under 0, which
                        // arrivedOnce, starting at 1, passes over.
                        ++messages_;
                        std::lock_guard lock(mutex_);
                        ++arrivals_[c.subjectNumber];
                        reply(c.fd, "250 2.0.0 taken\r\n");
                    } else if (c.inHeader) {
                        // The blank line ends the header, so a "Subject:" line in the body cannot
                        // change the number.
                        if (line == "\r\n" || line == "\n") c.inHeader = false;
                        if (const int k = benchmarkNumber(line)) c.subjectNumber = k;
                    }
                    continue;
                }
                const QByteArray verb = line.left(4).toUpper();
                if (verb == "EHLO" || verb == "HELO") {
                    reply(c.fd, "250-sink\r\n250-8BITMIME\r\n250 SIZE 100000000\r\n");
                } else if (verb == "DATA") {
                    c.inData = true;
                    c.inHeader = true;
                    c.subjectNumber = 0;
                    reply(c.fd, "354 go ahead\r\n");
                } else if (verb == "QUIT") {
                    reply(c.fd, "221 bye\r\n");
                    closed = true;
                } else {
                    // MAIL and RCPT end up here, as does any verb not named above: all are
                    // accepted without a look at their arguments.
                    reply(c.fd, "250 ok\r\n");
                }
            }
            c.pending.remove(0, start);
            if (closed) {
                ::close(c.fd);
                clients.removeAt(i);
            }
        }
    }
    for (const Client& c : clients)
        ::close(c.fd);
}
