#pragma once
// Builds the bytes of an outgoing message (RFC 5322 with MIME) from what the component holds.
// One body, text/plain or text/html in UTF-8; with ordinary attachments multipart/mixed; inline
// images with the body in multipart/related. Headers: Date, From, Subject, To, Cc, Message-ID,
// MIME-Version; never Bcc. Non-ASCII header text is RFC 2047 encoded, file names RFC 2231.
// No CR or LF inside a subject, name or attachment header line reaches a header as a line
// break. Every line ends in CR LF.

#include "platform/smtp/SmtpComponent.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace platform {

struct OutgoingAttachment {
    QString name;       // file name shown to the recipient
    QByteArray bytes;   // the file's content
    QString headerText; // one header line for the part ("" for none)
    bool inlineImage = false;
};

struct OutgoingMessage {
    bool html = false;
    QString from;
    QString subject;
    QString body;
    QList<SmtpRecipient> recipients; // To and Cc go into the headers; Bcc never does
    QList<OutgoingAttachment> attachments;
    QDateTime date;
};

// The message as it goes out after DATA (before dot-stuffing). Empty when GMime fails.
QByteArray buildSmtpMessage(const OutgoingMessage& message);

// Header text on one line: each run of CR and LF becomes one blank, other control characters
// except TAB are dropped.
QString oneHeaderLine(const QString& text);

} // namespace platform
