/*
 * Plays the script on a thread of its own, which the constructor starts and the destructor joins.
 * The thread accepts a client, walks the steps in play, reads on until the client closes, closes
 * its end and then turns further connections away. Bytes taken from a socket pass through receive
 * into received_, while readLine cuts its lines from unread_, which only that thread touches.
 * mutex_ guards what the test's thread reads meanwhile, and closedChanged_ announces progress in
 * both directions. A byte in the wake_ pipe ends the waits in poll.
 */
#include "tests/support/ScriptedServer.h"

#include "tests/support/LoopbackListener.h"

#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

ScriptStep send(const QByteArray& bytes) {
    return {ScriptStep::Send, bytes};
}
ScriptStep expect(const QByteArray& line) {
    return {ScriptStep::Expect, line};
}
ScriptStep expectAlone(const QByteArray& line) {
    return {ScriptStep::ExpectAlone, line};
}
ScriptStep expectStart(const QByteArray& prefix) {
    return {ScriptStep::ExpectStart, prefix};
}
ScriptStep skipThrough(const QByteArray& line) {
    return {ScriptStep::SkipThrough, line};
}
ScriptStep stall() {
    return {ScriptStep::Stall, {}};
}
ScriptStep hold() {
    return {ScriptStep::Hold, {}};
}
ScriptStep drop() {
    return {ScriptStep::Drop, {}};
}
ScriptStep nextConnection() {
    return {ScriptStep::NextConnection, {}};
}

ScriptedServer::ScriptedServer(QList<ScriptStep> script) : script_(std::move(script)) {
    if (::pipe2(wake_, O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
    listener_ = listenOnLoopback(port_, SOCK_NONBLOCK, 1);
    // Started last, since the thread uses listener_, wake_ and script_ at once.
    thread_ = std::thread([this] {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // Woken by the destructor before a client came: nothing was played, so playEnded_ and
        // closed_ stay false.
        if (::poll(fds, 2, -1) <= 0 || !(fds[0].revents & POLLIN)) return;
        int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) return;
        ++connections_;
        track(connection);
        play(connection);
        {
            // Set whether play finished or gave up, so completed() need not wait out its time
            // after a failed step.
            std::lock_guard lock(mutex_);
            playEnded_ = true;
            closedChanged_.notify_all();
        }
        // play may have replaced the connection, or left -1 when no next one came; the earlier one
        // is closed by then.
        if (connection >= 0) {
            readToEnd(connection);
            // Before the close: sentSoFar, on another thread, must not look at a descriptor number
            // that may already belong to something else.
            track(-1);
            ::close(connection);
        }
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
            closedChanged_.notify_all();
        }
        // Until the end, any new connection is a failure.
        for (;;) {
            pollfd idle[2] = {{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
            if (::poll(idle, 2, -1) <= 0 || idle[0].revents || !(idle[1].revents & POLLIN)) break;
            refuseSecondConnection();
        }
    });
}

ScriptedServer::~ScriptedServer() {
    {
        // The thread may be waiting at a hold step or in poll, so both are woken: ending_ ends the
        // first, the pipe the second. The byte is never read, so later polls that watch the pipe
        // return at once too.
        std::lock_guard lock(mutex_);
        ending_ = true;
        closedChanged_.notify_all();
    }
    if (wake_[1] >= 0) (void)!::write(wake_[1], "x", 1);
    // The thread still uses the listener and the pipe, so they are closed only after it has ended.
    thread_.join();
    if (listener_ >= 0) ::close(listener_);
    for (int fd : wake_)
        if (fd >= 0) ::close(fd);
}

void ScriptedServer::refuseSecondConnection() {
    const int second = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (second < 0) return;
    fail(QStringLiteral("the client opened a second connection"));
    ::close(second);
}

void ScriptedServer::fail(const QString& text) {
    std::lock_guard lock(mutex_);
    // The first failure is kept, as later ones are often just its consequences.
    if (failure_.isEmpty()) failure_ = text;
}

// Waits for bytes from the client; false when the server is being destroyed. A second
// connection meanwhile is closed at once and counts as a failure.
bool ScriptedServer::waitReadable(int connection) {
    for (;;) {
        pollfd fds[3] = {{connection, POLLIN, 0}, {wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        if (::poll(fds, 3, -1) <= 0 || (fds[1].revents & POLLIN)) return false;
        if (fds[2].revents & POLLIN) {
            refuseSecondConnection();
        }
        // Takes a hang-up or an error as readable too, so that the next recv reports it instead of
        // the loop polling forever.
        if (fds[0].revents) return true;
    }
}

bool ScriptedServer::readLine(int connection, QByteArray& line) {
    for (;;) {
        // One read may bring several lines. With "A\r\nB\r\n" in unread_, this call returns
        // "A\r\n" and the next returns "B\r\n" without touching the socket. A last line without
        // its LF is not returned when the client closes.
        const qsizetype end = unread_.indexOf('\n');
        if (end >= 0) {
            line = unread_.left(end + 1);
            unread_.remove(0, end + 1);
            return true;
        }
        if (!waitReadable(connection)) return false;
        char buffer[4096];
        const ssize_t n = receive(connection, buffer, sizeof buffer);
        if (n <= 0) return false;
        unread_.append(buffer, n);
    }
}

ssize_t ScriptedServer::receive(int connection, char* buffer, size_t size) {
    // Under the lock, so that sentSoFar never finds bytes taken from the socket and not yet kept.
    std::lock_guard lock(mutex_);
    // The socket is blocking, so callers poll first; otherwise this would wait with the mutex held
    // and stop the test's thread in received() or failure().
    const ssize_t n = ::recv(connection, buffer, size, 0);
    if (n > 0) received_.append(buffer, n);
    return n;
}

void ScriptedServer::track(int connection) {
    std::lock_guard lock(mutex_);
    current_ = connection;
}

int ScriptedServer::takeNextConnection(int connection) {
    char buffer[4096];
    for (;;) {
        // The listener is not watched here, unlike in waitReadable: a client may open its next
        // connection before it closes this one, and that connection must stay queued for the
        // accept below.
        pollfd fds[2] = {{connection, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) <= 0 || (fds[1].revents & POLLIN)) break;
        if (receive(connection, buffer, sizeof buffer) <= 0) break;
    }
    track(-1);
    ::close(connection);
    // An unfinished line of the old connection must not become the start of the new one's first
    // line. received_ keeps those bytes and runs on across connections.
    unread_.clear();
    pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) <= 0 || !(fds[0].revents & POLLIN)) return -1;
    const int next = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (next >= 0) ++connections_;
    track(next);
    return next;
}

void ScriptedServer::play(int& connection) {
    for (const ScriptStep& step : script_) {
        switch (step.kind) {
        case ScriptStep::Send:
            // MSG_NOSIGNAL turns a write to a closed connection into an error, where SIGPIPE would
            // end the whole test program.
            if (::send(connection, step.bytes.constData(), size_t(step.bytes.size()),
                       MSG_NOSIGNAL) != step.bytes.size())
                return fail(QStringLiteral("could not send ") + QString::fromLatin1(step.bytes));
            break;
        case ScriptStep::Expect:
        case ScriptStep::ExpectAlone:
        case ScriptStep::ExpectStart:
        case ScriptStep::SkipThrough:
            if (!readExpected(connection, step)) return;
            break;
        case ScriptStep::Stall:
            return; // readToEnd waits for the client's close
        case ScriptStep::Hold: {
            std::unique_lock lock(mutex_);
            holding_ = true;
            // The wait gives up the mutex, so the test can call received() or sentSoFar() during
            // the hold. A release() that came before this step is still remembered and lets it
            // pass at once; clearing released_ afterwards makes the next hold need its own.
            closedChanged_.wait(lock, [this] { return released_ || ending_; });
            holding_ = false;
            released_ = false;
            if (ending_) return;
            break;
        }
        // shutdown ends the conversation but keeps the descriptor valid for the steps and the
        // reading that follow; it is closed later, in one place.
        case ScriptStep::Drop:
            ::shutdown(connection, SHUT_RDWR);
            break;
        case ScriptStep::NextConnection:
            connection = takeNextConnection(connection);
            if (connection < 0) return fail(QStringLiteral("no next connection came"));
            break;
        }
    }
    // Reached only when no step returned early, so a script with a stall step never counts as
    // completed.
    completed_ = true;
}

bool ScriptedServer::readExpected(int connection, const ScriptStep& step) {
    for (;;) {
        QByteArray line;
        if (!readLine(connection, line)) {
            fail(QStringLiteral("closed while expecting ") + QString::fromLatin1(step.bytes));
            return false;
        }
        if (step.kind == ScriptStep::SkipThrough) {
            if (line == step.bytes) return true;
            continue;
        }
        if (step.kind == ScriptStep::ExpectAlone && line == step.bytes) {
            // Bytes sent too early may sit in unread_ or still in the socket, so both are checked,
            // the socket without waiting. "NOOP\r\nQUIT\r\n" in one read leaves "QUIT\r\n" in
            // unread_ and fails. A client that has already closed makes the socket readable and
            // fails as well.
            pollfd waiting{connection, POLLIN, 0};
            if (unread_.isEmpty() && ::poll(&waiting, 1, 0) == 0) return true;
            fail(QStringLiteral("sent ahead of the answer to ") + QString::fromLatin1(step.bytes));
            return false;
        }
        if (step.kind == ScriptStep::Expect ? line == step.bytes : line.startsWith(step.bytes))
            return true;
        fail(QStringLiteral("expected %1, got %2")
                 .arg(QString::fromLatin1(step.bytes), QString::fromLatin1(line)));
        return false;
    }
}

void ScriptedServer::readToEnd(int connection) {
    char buffer[4096];
    while (waitReadable(connection))
        if (receive(connection, buffer, sizeof buffer) <= 0) return;
}

void ScriptedServer::release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    closedChanged_.notify_all();
}

bool ScriptedServer::completed() const {
    // The client can read the last step's bytes before this thread has marked it played.
    std::unique_lock lock(mutex_);
    closedChanged_.wait_for(lock, std::chrono::seconds(5), [this] { return playEnded_; });
    return completed_;
}

bool ScriptedServer::waitUntilClosed(int timeoutMs) {
    std::unique_lock lock(mutex_);
    // The condition is tested before waiting, so a close that happened before the call returns
    // true at once.
    return closedChanged_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                   [this] { return closed_; });
}

QByteArray ScriptedServer::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

QByteArray ScriptedServer::sentSoFar() const {
    std::lock_guard lock(mutex_);
    QByteArray all = received_;
    int waiting = 0;
    // Adds the bytes the thread has not read yet. MSG_PEEK leaves them in the socket for it, and
    // the mutex keeps receive from moving them between the copy of received_ and this look, which
    // would lose them from the result.
    if (current_ >= 0 && ::ioctl(current_, FIONREAD, &waiting) == 0 && waiting > 0) {
        QByteArray more(waiting, Qt::Uninitialized);
        const ssize_t n = ::recv(current_, more.data(), size_t(waiting), MSG_PEEK | MSG_DONTWAIT);
        if (n > 0) all.append(more.constData(), n);
    }
    return all;
}

QString ScriptedServer::failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

} // namespace testing_support
