#pragma once
// The message objects of the POP3 mail component: the header object of a message on the server
// and the downloaded message, read from raw message bytes with GMime.
//
// Server data is untrusted: readers never fail and never throw. Broken MIME (a multipart without
// its closing boundary, a missing boundary, bad base64, an unknown charset, 8-bit bytes in
// headers, a header block with no blank line, a NUL in a header field) gives whatever could be
// read. Lines may end in CR LF, in LF, or (when the header block holds no LF) in a lone CR.
//
// Texts are UTF-8 QStrings. Decoded header texts (subject, display names, file names) carry no
// control characters: CR, LF and TAB become blanks and the others are dropped, so no header text
// can cut a line of a record or a section of a data file.

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

namespace platform::mime {

namespace detail {
struct AttachmentSource;
struct MessageBuilder;
} // namespace detail

// One recipient of a downloaded message: the bare addr-spec and the decoded display name.
// Groups are flattened into their members.
struct MailRecipient {
    int Type = 1; // 1 To, 2 Cc, 3 Bcc
    QString Address;
    QString Name;
};

// One attachment of a downloaded message. Copies share the part's data, which stays reachable
// (with the raw message it came from) while any copy lives.
class MailAttachment {
public:
    // Decoded file name: Content-Disposition's filename (RFC 2231), else Content-Type's name
    // (RFC 2047), else a name made from the type ("part3.png"). Always one safe path component
    // (platform::cleanAttachmentName).
    QString FileName;
    // The name the part gives itself as the sender declared it: its ":" and trailing dots and
    // blanks kept (platform::NameCleaning::Declared), so screening can judge the file a
    // recipient's system would make of it. Empty when the part names itself nowhere.
    QString DeclaredFileName;
    // Content-ID without its angle brackets; empty when the part has none.
    QString ContentID;
    // Bytes after the transfer encoding is decoded. Counted by decoding the part, unless a
    // Save of any copy has already counted them.
    qint64 size() const;

    // Writes the decoded bytes to `path`, replacing an existing file, through the file-system
    // seam, streamed in pieces (a large part is never held decoded in memory). `flags` is the
    // caller's calling convention (1); every value replaces. True when the whole content was
    // written; on failure a partly written file is removed.
    bool Save(const QString& path, int flags = 1) const;

private:
    friend struct detail::MessageBuilder;
    std::shared_ptr<const detail::AttachmentSource> source_;
};

// The header object: what the header download tells of a message on the server.
class MailHeader {
public:
    QString FromAddr;    // the sender's bare address
    QString From;        // the sender's decoded display name (may be empty)
    QString ReplyToAddr; // empty when the message has no Reply-To
    QString ReplyTo;     // Reply-To's decoded display name
    QString Subject;     // RFC 2047-decoded and unfolded
    QString Date;        // the header's raw text, unfolded
    // Set by the caller: the message is removed from the server by the end of the session.
    bool DeleteFromServer = false;
};

// The downloaded message.
class MailMessage : public MailHeader {
public:
    // For an HTML message (HTML alone, in multipart/alternative or as the root of
    // multipart/related) a folder under the work folder holding its HTML parts: the page as
    // "body.htm" and the parts the page refers to, by their file names. The files are removed
    // with the last copy of the message object (the emptied folder serves a later message).
    // Empty for a plain-text message: this is how callers tell the two formats apart, so it is
    // set for HTML even when the folder could not be written.
    QString HTMLPartsDirectory;
    // HTML mail: the HTML source. Otherwise the first text/plain part. Decoded to UTF-8 (an
    // HTML part that names no charset is read in the one its page names), with CR LF line ends.
    QString BodyText;
    // The raw header block as it came, folding kept, every line ended by CR LF.
    QString Headers;
    // 1 High ... 5 Low from X-Priority, else X-MSMail-Priority or Importance (High 1, Normal 3,
    // Low 5); 0 when the message says nothing.
    int Priority = 0;
    QList<MailRecipient> Recipients; // To, then Cc, then Bcc
    // Every leaf part that is neither the body nor the body's own alternative, in document
    // order; a message/rfc822 part is one attachment, and so is a calendar part sent as an
    // alternative (an invitation).
    QList<MailAttachment> Attachments;

private:
    friend struct detail::MessageBuilder;
    std::shared_ptr<void> partsFolder_; // removes the HTML parts folder with the last copy
};

// The header object from raw header bytes (e.g. the reply to TOP n 0). Never fails.
MailHeader readMailHeader(const QByteArray& raw);

// The downloaded message from a file holding the raw message.
// `workFolder` is where the reader puts the HTML parts folder. Broken MIME never fails: it gives
// what could be read. Null only when the file cannot be opened (missing, unreadable) or is over
// 2 GB, so a lost download is never taken for an empty message. The file is read as a stream,
// never loaded whole: the message keeps it open (readable even once its name is removed) while
// its attachments live. readMailMessage holds the raw bytes in memory instead. Either way,
// release messages once they are stored.
std::shared_ptr<MailMessage> readMailMessageFile(const QString& path, const QString& workFolder);
std::shared_ptr<MailMessage> readMailMessage(const QByteArray& raw, const QString& workFolder);

} // namespace platform::mime
