#pragma once
// Follows an SMTP dialogue as the transport reports it: writes the log lines and keeps what is
// needed to tell which step failed. The logon exchange is masked: "AUTH <mechanism>" is kept,
// everything else the client sends until the server's verdict becomes "****", so neither the
// password nor its encoded forms reach the log.
//
// Server data is untrusted: it is only split into lines, decoded for the log and its reply
// codes read.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>

namespace platform {

class SmtpDialogue {
public:
    // What the client sent: one or more command lines.
    void clientData(const QByteArray& bytes);
    // What the server answered: reply lines, possibly partial.
    void serverData(const QByteArray& bytes);
    // The transport's own remarks (connecting, TLS, message size, ...).
    void note(const QString& text);

    // The log lines so far ("> " client, "< " server, "* " remarks).
    const QStringList& lines() const { return lines_; }
    // The log lines so far, forgotten here: a kept connection logs each message on its own.
    QStringList takeLogLines() { return std::exchange(lines_, {}); }

    // The step of the last failure reply (4xx/5xx; QUIT's aside): "" for the greeting, else
    // the command's verb ("EHLO", "AUTH", "MAIL", "RCPT", "DATA"), or "." for the message
    // itself. failedReply() is 0 when no failure reply came.
    QString failedStep() const { return failedStep_; }
    int failedReply() const { return failedReply_; }
    // The server answered at all.
    bool heardServer() const { return heardServer_; }
    // The server accepted EHLO or HELO.
    bool helloAccepted() const { return helloAccepted_; }
    // The server's EHLO reply listed AUTH.
    bool authOffered() const { return authOffered_; }
    // AUTH was sent, and the final reply code to it (0 while none came).
    bool authSent() const { return authSent_; }
    int authReply() const { return authReply_; }

private:
    void clientLine(const QByteArray& line);
    void serverLine(const QByteArray& line);

    QStringList lines_;
    QByteArray serverPending_;
    QString step_;
    bool inAuth_ = false;
    bool heardServer_ = false;
    bool helloAccepted_ = false;
    bool authOffered_ = false;
    bool authSent_ = false;
    int authReply_ = 0;
    QString failedStep_;
    int failedReply_ = 0;
};

} // namespace platform
