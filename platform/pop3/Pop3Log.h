#pragma once
// The session log of the POP3 component: one line per command sent and reply line received,
// plus a line per call result. Lines are collected and appended to the file at the end of each
// call (and when many gather), never truncating it. After a successful download they are written
// at most once a second: opening the file for every message costs a pickup more than reading
// the message does. Disconnect, a failure and the end of the session write everything. Login
// secrets are masked before a line is kept: the arguments of PASS, APOP and AUTH, every line of
// a SASL exchange, and the password's text wherever it appears.

#include <QByteArray>
#include <QString>
#include <chrono>

namespace platform::pop3 {

class Pop3Log {
public:
    void setFile(const QString& path) { path_ = path; }
    void setPassword(const QString& password) { password_ = password.toUtf8(); }

    // A command line the client sent (with or without its CR LF).
    void sent(const QByteArray& line);
    // A reply line the server sent.
    void received(const QByteArray& line);
    // A line of our own (connects, call results).
    void note(const QString& text);

    // Appends what gathered to the file. Without a file the lines are dropped.
    void flush();
    // The same once a second has passed since the last write (or many lines gathered).
    void flushWhenDue();

private:
    void add(char direction, QByteArray text);
    QByteArray masked(const QByteArray& line) const;
    const QByteArray& stamp();

    QString path_;
    QByteArray password_;
    QByteArray pending_;
    bool inSasl_ = false;     // between an AUTH command and its final +OK / -ERR
    QByteArray stamp_;        // the time of the lines of the present second
    qint64 stampSecond_ = -1; // that second, since the epoch
    std::chrono::steady_clock::time_point lastFlush_ = std::chrono::steady_clock::now();
};

} // namespace platform::pop3
