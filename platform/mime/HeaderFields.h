#pragma once
// What the reader takes from a message's header fields. The header object and the downloaded
// message both come through here, so they always agree.

#include "platform/mime/MailMessage.h"

#include "platform/mime/GMimeSupport.h"

#include <functional>

namespace platform::mime {

// The raw value (folding kept) of the first field `name` of `object`; empty when it has none.
QByteArray rawHeader(GMimeObject* object, const char* name);

// The raw values of a header block's fields of one name, in order.
using FieldValues = std::function<QList<QByteArray>(const char* name)>;

// FromAddr, From, ReplyToAddr, ReplyTo, Subject and Date of the header block whose fields
// `values` gives.
void readHeaderTexts(const FieldValues& values, MailHeader& header);
// The same of `message` (all empty for nullptr).
void readHeaderTexts(GMimeObject* message, MailHeader& header);

// The To, Cc and Bcc recipients, in that order, groups flattened.
QList<MailRecipient> readRecipients(const FieldValues& values);
QList<MailRecipient> readRecipients(GMimeObject* message);

// 1-5 from X-Priority, else X-MSMail-Priority or Importance (High 1, Normal 3, Low 5), else 0;
// each from the first field of its name.
int readPriority(const FieldValues& values);
int readPriority(GMimeObject* message);

} // namespace platform::mime
