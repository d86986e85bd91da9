#pragma once
// A server on 127.0.0.1 that plays one scripted conversation with one client, for what a real
// server cannot be made to do on cue: a stall in the middle of a reply, a dropped connection, a
// garbled answer. The script reads like the conversation, byte by byte:
//
//     ScriptedServer server({send("+OK ready\r\n"), expect("CAPA\r\n"), send("-ERR\r\n"), ...});
//
// The server accepts one connection and plays the steps in order; a second connection is
// closed at once and reported in failure(), unless the script takes it with nextConnection().
// After the last step it keeps reading until the client closes, so everything the client sent,
// to its last byte, is in received().

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sys/types.h>
#include <thread>

namespace testing_support {

struct ScriptStep {
    enum Kind {
        Send,
        Expect,
        ExpectAlone,
        ExpectStart,
        SkipThrough,
        Stall,
        Hold,
        Drop,
        NextConnection
    } kind;
    QByteArray bytes;
};

// The server writes `bytes`.
ScriptStep send(const QByteArray& bytes);
// The server reads one line (up to and with its LF) and it must equal `line`. A mismatch ends
// the conversation (the connection is closed) and is kept in failure().
ScriptStep expect(const QByteArray& line);
// As expect, for a client that must wait for the answer before it sends more: a byte that
// arrived with the line, or is waiting behind it, is a command sent ahead of its turn (a
// pipelined one) and a failure.
ScriptStep expectAlone(const QByteArray& line);
// As expect, for a line whose end the test cannot know (a host name, a generated id).
ScriptStep expectStart(const QByteArray& prefix);
// The server reads lines up to and with one that equals `line` (a message body and its end).
ScriptStep skipThrough(const QByteArray& line);
// The server stops answering until the client closes or the server is destroyed.
ScriptStep stall();
// The server waits, neither reading nor writing, until the test calls release() (or the server
// is destroyed): a reply that comes only after what the client does meanwhile.
ScriptStep hold();
// The server closes the connection at once.
ScriptStep drop();
// The server reads the connection until the client closes it (at once after drop()), then
// accepts the client's next connection and plays the steps that follow on it.
ScriptStep nextConnection();

class ScriptedServer {
public:
    explicit ScriptedServer(QList<ScriptStep> script);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    int port() const { return port_; }
    // Waits until the client has closed its side (or the server closed the connection).
    // False when that did not happen within the time.
    bool waitUntilClosed(int timeoutMs = 5000);
    // Everything the client sent so far.
    QByteArray received() const;
    // Everything the client has sent by now, the bytes waiting to be read included. On loopback
    // a client's write is waiting here when it returns: called on the client's thread, this is
    // what the client had sent at that point of its work.
    QByteArray sentSoFar() const;
    // The first expectation that was not met, or empty.
    QString failure() const;
    // The connections accepted so far.
    int connections() const { return connections_; }
    // True while the server waits at a hold() step.
    bool holding() const { return holding_; }
    // Lets the server go on past its hold() step.
    void release();
    // True when every step was played; waits (at most 5 s) for the server to finish its script
    // or to stop it.
    bool completed() const;

private:
    void play(int& connection);
    // Reads `connection` to its end and closes it, then accepts the next one: -1 when the
    // server is destroyed first.
    int takeNextConnection(int connection);
    bool readLine(int connection, QByteArray& line);
    // One read, kept in received(): its byte count, 0 at the end, negative on an error.
    ssize_t receive(int connection, char* buffer, size_t size);
    // The connection sentSoFar looks at (-1: none).
    void track(int connection);
    // Plays one Expect, ExpectStart or SkipThrough step; false (and a failure) when unmet.
    bool readExpected(int connection, const ScriptStep& step);
    bool waitReadable(int connection);
    void readToEnd(int connection);
    void fail(const QString& text);
    void refuseSecondConnection();

    QList<ScriptStep> script_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    mutable std::mutex mutex_;
    QByteArray received_;
    QByteArray unread_;
    int current_ = -1;
    QString failure_;
    std::atomic<bool> completed_{false};
    std::atomic<int> connections_{0};
    bool closed_ = false;
    bool playEnded_ = false; // the script was played to its end or stopped
    std::atomic<bool> holding_{false};
    bool released_ = false;
    bool ending_ = false; // the server is being destroyed
    mutable std::condition_variable closedChanged_;
    std::thread thread_;
};

} // namespace testing_support
