/*
 * Runs dovecot as a child process in a temporary folder and fills its Maildirs directly through
 * the file system. start() prepares the certificate, the passwd files and the configuration, then
 * tries up to three times, with newly picked ports, until a POP3 greeting arrives. users_ is the
 * source of the passwd files, which both start() and setUser() write, so users can be added before
 * or after the start. Delivering, counting and clearing touch only files and need no running
 * server, but setUser() must have made the user's folders first.
 */
#include "tests/support/DovecotServer.h"

#include "tests/support/TestCertificate.h"
#include "tests/support/WaitFor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace testing_support {

namespace {

// A server starts in a second on a quiet machine; a busy one may take many times that.
constexpr auto kStartTimeout = std::chrono::milliseconds(kBackstopMs);

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

void makeFolder(const QString& path) {
    QDir().mkpath(path);
    // Set explicitly because mkdtemp makes its folder for the owner alone and the umask can narrow
    // mkpath's: the mail user must be able to pass through.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther);
}

// True when a POP3 greeting arrives on the port within a short wait.
// Whether the server on `port` greets within `ms`: dovecot greets once its login process has
// its authentication process, which a busy machine may start late.
bool greets(int port, int ms) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    bool ok = false;
    // A refused connection fails at once; `ms` limits only the wait for the greeting.
    if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        pollfd p{s, POLLIN, 0};
        char buffer[64] = {};
        // The buffer starts zeroed and its last byte is never filled, so the text stays
        // null-terminated. "+OK ready" passes, "-ERR" does not.
        ok = ::poll(&p, 1, ms) > 0 && ::recv(s, buffer, sizeof buffer - 1, 0) >= 3 &&
             QByteArray(buffer).startsWith("+OK");
    }
    ::close(s);
    return ok;
}

} // namespace

int freeLoopbackPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    // Binding to port 0 lets the kernel pick a free port, which getsockname then reads back. The
    // port is released again before the return, so another process can take it before the caller
    // does; start() tries again for that reason. The result is 0 when no port could be had.
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

DovecotServer::DovecotServer() {
    // mkdtemp replaces the X's in place, so afterwards `pattern` holds the real path.
    QByteArray pattern = QDir::tempPath().toLocal8Bit() + "/vantro-dovecot-XXXXXX";
    if (::mkdtemp(pattern.data())) dir_ = QString::fromLocal8Bit(pattern);
    makeFolder(dir_);
    makeFolder(dir_ + "/mail");
    makeFolder(dir_ + "/state");
    // Only root can run the mail processes under another user; otherwise they keep the ids of the
    // test itself.
    if (::getuid() == 0) {
        if (const passwd* nobody = ::getpwnam("nobody")) {
            mailUid_ = nobody->pw_uid;
            mailGid_ = nobody->pw_gid;
        }
    } else {
        mailUid_ = ::getuid();
        mailGid_ = ::getgid();
    }
    giveToMailUser(dir_ + "/mail");
}

DovecotServer::~DovecotServer() {
    // The server goes first, since it writes its log and state into the folder being removed.
    stop();
    if (!dir_.isEmpty()) QDir(dir_).removeRecursively();
}

DovecotServer& DovecotServer::shared() {
    static DovecotServer server;
    // The static makes start() run once, at the first call; a later call does not start a stopped
    // server again. A failed start shows in error().
    static const bool started = server.start();
    (void)started;
    return server;
}

QString DovecotServer::certificateFile() const {
    return dir_ + "/cert.pem";
}

QString DovecotServer::maildir(const QString& user) const {
    return dir_ + "/mail/" + user;
}

void DovecotServer::giveToMailUser(const QString& path) const {
    if (::chown(QFile::encodeName(path).constData(), mailUid_, mailGid_) != 0) {
        // Not root and not the owner: the folder stays as it is, which serves the same user.
    }
}

bool DovecotServer::makeCertificate() {
    // The certificate is kept across stop() and start(), so a client set up to trust it can go on
    // using it.
    if (QFileInfo::exists(certificateFile())) return true;
    return makeTestCertificate(dir_ + "/key.pem", certificateFile(), dir_ + "/openssl.log")
        .isEmpty();
}

void DovecotServer::writeConfig() {
    const QString d = dir_;
    // Each arg() fills the lowest-numbered marker left, so the calls must stay in the order %1 to
    // %5: folder, plain port, uid, gid, TLS port. The %u and %08Xu%08Xv forms are left for dovecot
    // to expand. With port 40001 the instance is named vantro-test-40001, apart from other servers
    // running at the time. The zero failure delay and the closed anvil penalty socket keep failed
    // logins from slowing the tests.
    const QString config =
        QStringLiteral(
            "protocols = pop3\n"
            "listen = 127.0.0.1\n"
            "base_dir = %1/run\n"
            "state_dir = %1/state\n"
            "instance_name = vantro-test-%2\n"
            "log_path = %1/dovecot.log\n"
            "ssl = yes\n"
            "ssl_cert = <%1/cert.pem\n"
            "ssl_key = <%1/key.pem\n"
            "disable_plaintext_auth = no\n"
            "auth_mechanisms = plain login apop\n"
            "auth_failure_delay = 0\n"
            "mail_location = maildir:%1/mail/%u\n"
            "pop3_uidl_format = %08Xu%08Xv\n"
            "passdb {\n  driver = passwd-file\n"
            "  args = scheme=PLAIN username_format=%u %1/passwd.d/%u\n}\n"
            "userdb {\n  driver = static\n"
            "  args = uid=%3 gid=%4 home=%1/mail/%u\n}\n"
            "service anvil {\n  unix_listener anvil-auth-penalty {\n    mode = 0\n  }\n}\n"
            "service pop3-login {\n"
            "  inet_listener pop3 {\n    address = 127.0.0.1\n    port = %2\n  }\n"
            "  inet_listener pop3s {\n    address = 127.0.0.1\n    port = %5\n"
            "    ssl = yes\n  }\n"
            "}\n")
            .arg(d)
            .arg(port_)
            .arg(mailUid_)
            .arg(mailGid_)
            .arg(tlsPort_);
    writeFile(d + "/dovecot.conf", config.toUtf8());
}

// One passwd file per user: dovecot notices a changed file by its time stamp in whole seconds,
// so a file written twice within a second could keep the older users.
void DovecotServer::writePasswd() {
    // A line "ann:secret" goes to passwd.d/ann, the path the passdb's %u leads to for that user.
    makeFolder(dir_ + "/passwd.d");
    for (const QString& line : users_)
        writeFile(dir_ + "/passwd.d/" + line.section(':', 0, 0), (line + '\n').toUtf8());
}

bool DovecotServer::start() {
    // running() also reaps a child that has ended by itself, so a start after that goes on to
    // launch a new one.
    if (process_.running()) return true;
    error_.clear();
    if (dir_.isEmpty()) return error_ = "no folder for dovecot", false;
    if (!makeCertificate()) return error_ = "openssl could not make a certificate", false;
    writePasswd();
    // A stale run folder makes the first login wait; a port taken meanwhile fails the start.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QDir(dir_ + "/run").removeRecursively();
        // Each attempt changes both ports, and the configuration names them, so it is written
        // after they are picked. Callers must read port() and tlsPort() after the start, not
        // before.
        port_ = freeLoopbackPort();
        tlsPort_ = freeLoopbackPort();
        writeConfig();
        // -F keeps dovecot in the foreground: the pid held by process_ is then the server's own,
        // and stop() reaches it.
        if (!process_.start("/usr/sbin/dovecot", {"-F", "-c", dir_ + "/dovecot.conf"},
                            dir_ + "/dovecot.out"))
            return error_ = "dovecot could not be started (is dovecot-pop3d installed?)", false;
        if (waitUntilGreeting()) return true;
        // A server that runs but never greeted still holds its ports and run folder, so it must
        // end before the next attempt clears that folder.
        process_.stop();
    }
    // The error text joins the server's log with what it printed on its standard streams, where
    // complaints made before the log is open end up.
    error_ = "dovecot did not start: " + QString::fromUtf8(log());
    QFile out(dir_ + "/dovecot.out");
    if (out.open(QIODevice::ReadOnly)) error_ += QString::fromUtf8(out.readAll());
    return false;
}

bool DovecotServer::waitUntilGreeting() {
    const auto until = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < until) {
        // A child that has ended, for instance over a taken port, ends the wait early and leaves
        // start() to try other ports.
        if (!process_.running()) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        // One try may use all the time left. The minimum of 1 matters because poll waits without
        // limit on a negative timeout.
        if (greets(port_, std::max(1, int(left.count())))) return true;
        // Refused connections come back at once, so without this pause the loop would spin until
        // the server listens.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void DovecotServer::stop() {
    // The folder, users_ and the mail stay, so a later start() serves the same mailboxes, on new
    // ports.
    process_.stop();
}

void DovecotServer::setUser(const QString& user, const QString& password) {
    const QString line = user + ':' + password;
    // Matching with the colon keeps a change to "ann" from dropping "anna:...".
    users_.erase(std::remove_if(users_.begin(), users_.end(),
                                [&](const QString& l) { return l.startsWith(user + ':'); }),
                 users_.end());
    users_.append(line);
    writePasswd();
    // The empty entry is the Maildir itself. Folders that already exist keep their messages, so
    // changing a password loses no mail.
    for (const char* sub : {"", "/new", "/cur", "/tmp"}) {
        makeFolder(maildir(user) + sub);
        giveToMailUser(maildir(user) + sub);
    }
}

QString DovecotServer::deliver(const QString& user, const QByteArray& message) {
    // The counter keeps names apart within one second, as in 1700000000.M1P4242.vantro and
    // 1700000000.M2P4242.vantro.
    const QString name = QStringLiteral("%1.M%2P%3.vantro")
                             .arg(QDateTime::currentSecsSinceEpoch())
                             .arg(++delivered_)
                             .arg(::getpid());
    const QString temporary = maildir(user) + "/tmp/" + name;
    const QString final = maildir(user) + "/new/" + name;
    writeFile(temporary, message);
    // The message is complete and belongs to the mail user before the rename shows it in new/, so
    // the server never meets a partial file there. Once a session has moved it to cur/, the
    // returned path no longer names it.
    giveToMailUser(temporary);
    QFile::rename(temporary, final);
    return final;
}

void DovecotServer::clearMailbox(const QString& user) {
    // Mail the server has already seen sits in cur/, so both folders have to be emptied.
    for (const char* sub : {"/new", "/cur"}) {
        QDir folder(maildir(user) + sub);
        for (const QString& name : folder.entryList(QDir::Files))
            folder.remove(name);
    }
}

int DovecotServer::messageCount(const QString& user) const {
    int count = 0;
    // A message is in one of the two folders at a time; tmp/ holds only unfinished deliveries and
    // is left out.
    for (const char* sub : {"/new", "/cur"})
        count += int(QDir(maildir(user) + sub).entryList(QDir::Files).size());
    return count;
}

QByteArray DovecotServer::log() const {
    QFile f(dir_ + "/dovecot.log");
    // Empty also when there is no log file yet, as before the first start.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace testing_support
