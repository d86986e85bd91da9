#pragma once
// The SMTP mail component: one object per sending run. The caller sets the server, then for
// each message the format, attachments, recipients, sender, subject and body, and calls Send.
//
// The message under construction lives here, so every implementation (the real one and the
// test doubles) keeps it alike; an implementation only provides the transfer (Send, Cancel).
//
// Contract of Send: it returns when the transfer is over, 0 on success, otherwise a code of the
// SmtpResultCode table (SmtpResultCode.h) with a non-empty text. Every failure of a transfer
// comes back this way; the other operations never fail loudly (their results are informative).
// Codes Send gives without connecting:
//   15  no server set;             17  the server name cannot be a host name;
//    9  the port is out of range;   7  the sender is not one address with a plain address;
//    8  no recipient, or one that is not a plain address or has an unknown type;
//   10  the body file or an attachment could not be read.
// A plain address has no CR, LF or other control character, no blank, no "<" and no ">". The
// sender may carry a display name ("Name <addr>"): the envelope gets the bare address, the
// header the name as well; a recipient's name comes with AddRecipient.
// Progress(sent, total) is raised during Send on the calling thread: first (0, total) before
// the connection, then as the message goes out, last (total, total) when the server took it.

#include <QList>
#include <QObject>
#include <QString>

namespace platform {

struct SmtpRecipient {
    QString name;    // display name ("" for none): the header only, never the envelope
    QString address; // the bare address; checked at Send
    int type = 1;    // SmtpComponent::To, Cc or Bcc
};

struct SmtpAttachment {
    QString path;       // the file to send
    QString headerText; // "" or one header line ("Name: value" CR LF) for the attachment's part
    int flags = 0;      // SmtpComponent::InlineImage or 0
    QString name;       // name shown to the recipient; empty: the file's own name
};

class SmtpComponent : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultPort = 25;
    // Port spoken over TLS from the first byte; the certificate is verified.
    static constexpr int TlsPort = 465;
    // Recipient types of AddRecipient.
    static constexpr int To = 1;
    static constexpr int Cc = 2;
    static constexpr int Bcc = 3;
    // AddAttachment flag: an inline image (multipart/related, found by its Content-ID).
    static constexpr int InlineImage = 256;
    // Clear flags (3 = both).
    static constexpr int ClearRecipients = 1;
    static constexpr int ClearAttachments = 2;
    // AuthMode: 0 = no logon; 1 = log on with AuthUser and AuthPassword.
    static constexpr int AuthNone = 0;
    static constexpr int AuthLogin = 1;

    explicit SmtpComponent(QObject* parent = nullptr) : QObject(parent) {}
    ~SmtpComponent() override = default;

    // Full path of the log; each Send appends its dialogue (AUTH exchanges masked). "" = none.
    QString LogFile() const { return logFile_; }
    void setLogFile(const QString& path) { logFile_ = path; }
    QString MailServer() const { return mailServer_; }
    void setMailServer(const QString& server) { mailServer_ = server; }
    // 25 by default; 0 or less also means 25.
    int Port() const { return port_; }
    void setPort(int port) { port_ = port; }
    int AuthMode() const { return authMode_; }
    void setAuthMode(int mode) { authMode_ = mode; }
    QString AuthUser() const { return authUser_; }
    void setAuthUser(const QString& user) { authUser_ = user; }
    QString AuthPassword() const { return authPassword_; }
    void setAuthPassword(const QString& password) { authPassword_ = password; }

    // 1/0 for a plain-text body, 0/1 for HTML. The body is HTML when HtmlFormat is not 0.
    int TextFormat() const { return textFormat_; }
    void setTextFormat(int value) { textFormat_ = value; }
    int HtmlFormat() const { return htmlFormat_; }
    void setHtmlFormat(int value) { htmlFormat_ = value; }
    bool isHtml() const { return htmlFormat_ != 0; }

    // Removes recipients (flag 1) and/or attachments (flag 2); sender, subject, body and
    // format stay.
    void Clear(int what);
    // Attaches a file. True when the file can be read now; it is read again at Send, and an
    // unreadable one makes Send return 10. `name` shows instead of the file's own name.
    bool AddAttachment(const QString& path, const QString& headerText, int flags,
                       const QString& name = {});
    // Adds a recipient (type 1 To, 2 Cc, 3 Bcc). True when the address and type are usable;
    // an unusable one is kept and makes Send return 8, so no recipient is silently dropped.
    bool AddRecipient(const QString& name, const QString& address, int type);

    // The sender as written: a bare address or "Name <addr>".
    QString From() const { return from_; }
    void setFrom(const QString& address) { from_ = address; }
    // The bare address of From; "" when From is not one address.
    QString fromAddress() const;
    QString Subject() const { return subject_; }
    void setSubject(const QString& subject) { subject_ = subject; }
    // Reads back exactly what was set or loaded. Setting it makes a failed load forgotten.
    QString BodyText() const { return bodyText_; }
    void setBodyText(const QString& text);
    // Loads the body from a file (UTF-8, or Windows-1252 when not valid UTF-8). On failure
    // the body becomes empty and every Send returns 10 until a body is set or loaded again.
    bool BodyFromFile(const QString& path);

    virtual int Send() = 0;
    // Stops a Send under way (it then returns 20), at once: a server that never answers does
    // not hold it. Once the whole message is out, though, the server's reply is awaited a few
    // seconds first, and a message the server took returns 0 (or the code of its refusal), so
    // it is not sent again. Outside a Send it does nothing.
    virtual void Cancel() = 0;

    const QList<SmtpRecipient>& recipients() const { return recipients_; }
    const QList<SmtpAttachment>& attachments() const { return attachments_; }
    bool bodyLoadFailed() const { return bodyLoadFailed_; }
    // The port Send connects to.
    int effectivePort() const { return port_ > 0 ? port_ : DefaultPort; }
    // The code Send returns without connecting (see the contract above), or 0. For 7 and 8,
    // `fault` (when given) gets the address at fault ("" when there is no recipient at all).
    int checkBeforeSend(QString* fault = nullptr) const;

signals:
    void Progress(qint64 nVal, qint64 nMax);

private:
    QString logFile_;
    QString mailServer_;
    int port_ = DefaultPort;
    int authMode_ = AuthNone;
    QString authUser_;
    QString authPassword_;
    int textFormat_ = 1;
    int htmlFormat_ = 0;
    QList<SmtpRecipient> recipients_;
    QList<SmtpAttachment> attachments_;
    QString from_;
    QString subject_;
    QString bodyText_;
    bool bodyLoadFailed_ = false;
};

// True when `address` can stand in an SMTP command and a header as it is: not empty, no
// control character, no blank, "<" or ">".
bool isPlainAddress(const QString& address);

// True when `server` can stand as the host of the server's URL: a name of letters, digits,
// ".", "-", "_", or an IPv6 address (hex digits, ":" and ".", brackets optional).
bool isHostName(const QString& server);

} // namespace platform
