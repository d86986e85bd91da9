/*
 * Forwards a mailbox over two blocking loopback connections, one to the POP3 server and one to the
 * SMTP server, in lockstep: a command goes out once the reply to the one before it has been read.
 * Both connections are objects of the same small class, which buffers what arrives and hands it
 * out one reply at a time. A failed step before or during the forwarding returns -1, and the
 * destructors then close both sockets.
 */
#include "BareForwardLoop.h"

#include <QByteArray>
#include <QList>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

class Line {
public:
    explicit Line(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(uint16_t(port));
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~Line() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }

    bool write(const QByteArray& bytes) {
        // A send that takes fewer bytes than asked counts as a failure, since nothing here sends
        // the rest. MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE, which
        // by default ends the process.
        return ::send(fd_, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    }
    // Reads up to and with `end` (a line end, or the end of a multi-line reply).
    bool readThrough(const QByteArray& end, QByteArray& out) {
        for (;;) {
            const qsizetype at = buffer_.indexOf(end);
            if (at >= 0) {
                out = buffer_.left(at + end.size());
                // One recv can bring a status line and the start of the message behind it, so what
                // lies past the end mark stays buffered for the next call.
                buffer_.remove(0, at + end.size());
                return true;
            }
            char chunk[65536];
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) return false;
            buffer_.append(chunk, n);
        }
    }
    // A one-line reply that starts with `good`; SMTP's multi-line replies read to their last.
    bool reply(const QByteArray& good) {
        QByteArray line;
        // A hyphen after the code means more lines follow: "250-8BITMIME" reads on, "250 SIZE
        // 100000000" ends the loop, and that last line is the one compared with `good`.
        do {
            if (!readThrough("\r\n", line)) return false;
        } while (line.size() > 3 && line[3] == '-');
        return line.startsWith(good);
    }
    bool command(const QByteArray& text, const QByteArray& good) {
        return write(text + "\r\n") && reply(good);
    }

private:
    int fd_ = -1;
    QByteArray buffer_;
};

} // namespace

int bareForward(int popPort, const QString& user, const QString& password, int smtpPort,
                const QString& recipient) {
    Line pop(popPort), smtp(smtpPort);
    if (!pop.ok() || !smtp.ok() || !pop.reply("+OK") || !smtp.reply("220")) return -1;
    QByteArray stat;
    if (!pop.command("USER " + user.toUtf8(), "+OK") ||
        !pop.command("PASS " + password.toUtf8(), "+OK") || !pop.write("STAT\r\n") ||
        !pop.readThrough("\r\n", stat) || !smtp.command("EHLO bare", "250"))
        return -1;
    // "+OK 200 4100000" gives 200, the word at index 1. A reply with no number there gives 0, so
    // nothing is fetched and 0 is returned.
    const int count = stat.split(' ').value(1).toInt();
    for (int i = 1; i <= count; ++i) {
        QByteArray status, message;
        // The second read keeps the closing dot line in `message`, so writing it unchanged after
        // the 354 also ends the DATA.
        if (!pop.write("RETR " + QByteArray::number(i) + "\r\n") ||
            !pop.readThrough("\r\n", status) || !status.startsWith("+OK") ||
            !pop.readThrough("\r\n.\r\n", message))
            return -1;
        if (!smtp.command("MAIL FROM:<bare@example.test>", "250") ||
            !smtp.command("RCPT TO:<" + recipient.toUtf8() + ">", "250") ||
            !smtp.command("DATA", "354") || !smtp.write(message) || !smtp.reply("250"))
            return -1;
    }
    pop.command("QUIT", "+OK");
    smtp.command("QUIT", "221");
    return count;
}
