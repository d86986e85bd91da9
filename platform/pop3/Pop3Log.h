#pragma once
// The session log of the POP3 component: one line per command sent and reply line received,
// plus a line per call result. Lines are collected and appended to the file at the end of each
// call (and when many gather), never truncating it. Login secrets are masked before a line is
// kept: the arguments of PASS, APOP and AUTH, every line of a SASL exchange, and the password's
// text wherever it appears.

#include <QByteArray>
#include <QString>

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

private:
    void add(char direction, QByteArray text);
    QByteArray masked(const QByteArray& line) const;

    QString path_;
    QByteArray password_;
    QByteArray pending_;
    bool inSasl_ = false; // between an AUTH command and its final +OK / -ERR
};

} // namespace platform::pop3
