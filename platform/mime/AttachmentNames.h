#pragma once
// File names and content ids of attachments.

#include <QSet>
#include <QString>

#include "platform/mime/GMimeSupport.h"

namespace platform::mime {

// The name the part gives itself: Content-Disposition's filename (RFC 2231, continuations and
// charset), else Content-Type's name (RFC 2047); decoded, cleaned as the sender declared it
// (NameCleaning::Declared: its last component, its ":" and trailing dots and blanks kept). Empty
// when the part names itself nowhere.
QString declaredFileName(GMimeObject* part);

// A name for a part without one, made from its type: "part<number>.<extension>"; a calendar
// part is "invite.ics", the name calendar programs know an invitation by.
QString madeUpFileName(GMimeObject* part, int number);

// `name`, or when another attachment of the message already has it (letter case aside) a free
// "stem(2).ext", "stem(3).ext", ...: the one after the last of an unbroken run of taken copies,
// found in a few probes however many copies a message holds. Every attachment is stored under
// its own name.
QString uniqueFileName(const QString& name, QSet<QString>& taken);

// The part's Content-ID without its angle brackets; empty when it has none.
QString contentId(GMimeObject* part);

} // namespace platform::mime
