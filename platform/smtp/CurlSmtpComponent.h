#pragma once
// The SMTP component that sends for real: the message is built with GMime and handed to
// libcurl. One connection serves the Sends of a run: the first opens it (EHLO, AUTH when a logon
// is set), each message then takes MAIL FROM, RCPT TO for every recipient and DATA, and the
// component's end closes it with QUIT. All recipients or none: the first refused RCPT ends the
// transfer before DATA (code 8), so a retry never reaches anyone twice. A Send that fails ends
// its connection, so the next Send starts afresh; a connection the server closed between two
// Sends is opened again, and a message it never got to answer is sent over the new one.
//
// Port 465 is SMTP over TLS from the first byte, with the server's certificate verified
// against the system's authorities (or the ones handed in). Other ports speak plain SMTP.
//
// Send's codes beyond those of SmtpComponent.h: 4 message refused or not buildable, 5
// greeting or EHLO refused, 7 MAIL refused, 8 RCPT refused, 9 no connection (refused, TLS or
// certificate failure), 17 host unknown, 18 the server broke the dialogue, 20 cancelled, 21/22
// resolve/connect timeout, 24 logon refused, 25 logon asked for but not offered (nothing is
// sent then), 26 logon dialogue broken, 27 no answer in time, 3 out of memory, 1 anything else.

#include "platform/smtp/SmtpComponent.h"
#include "platform/smtp/SmtpDialogue.h"

#include <QStringList>
#include <atomic>
#include <functional>

namespace platform {

class CurlSmtpComponent : public SmtpComponent {
    Q_OBJECT
public:
    using SmtpComponent::SmtpComponent;
    ~CurlSmtpComponent() override;

    int Send() override;
    void Cancel() override;

    // A PEM file of the certificates TLS trusts instead of the system's ("" = the system's).
    void setTrustedCertificates(const QString& pemFile) { trustedCertificates_ = pemFile; }
    // Connects elsewhere than the address MailServer resolves to, while the dialogue and the
    // certificate check stay those of MailServer and Port. Routes read
    // "HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT" (empty HOST or PORT: any).
    void setConnectTo(const QStringList& routes) { connectTo_ = routes; }

    // How long to wait for a connection and for each reply of the server, in seconds.
    void setTimeouts(int connectSeconds, int replySeconds);

    // How long a Cancel that comes once the whole message is out waits for the server's reply
    // (never longer than the reply timeout): a message the server took is not sent twice.
    static constexpr int kReplyAfterCancelSeconds = 5;

private:
    friend struct CurlTransfer;

    int sendMessage(QStringList& log);
    int transfer(const QByteArray& message, QStringList& log);
    int transferOnce(const QByteArray& message, QStringList& log, bool& unanswered);
    // The kept handle, made when there is none.
    void* handle();
    // Ends the kept connection (QUIT when it still stands) and forgets the handle.
    void closeConnection();
    // Ends the kept connection at the end of the run, with its QUIT in the log.
    void quitConnection();
    // Runs the transfer set up on the kept handle, as curl_easy_perform() would, but waiting on
    // the server in short waits with `waited` after each (a CURLcode).
    int perform(const std::function<void()>& waited);
    void writeLog(const QStringList& lines) const;

    QString trustedCertificates_;
    QStringList connectTo_;
    int connectTimeout_ = 60;
    int replyTimeout_ = 300;
    std::atomic<bool> sending_{false};
    std::atomic<bool> cancelRequested_{false};
    void* curl_ = nullptr;  // the easy handle, kept between Sends
    void* multi_ = nullptr; // its multi handle, whose cache keeps the connection between Sends
    SmtpDialogue dialogue_; // the kept connection's dialogue
    int socket_ = -1;       // the kept connection's socket, for a Cancel to shut down
};

} // namespace platform
