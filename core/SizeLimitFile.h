#pragma once
// The size limit of the attachments that forwards carry, as a pickup reads it from the lines
// of the size-limit dialog in s<profile>.prf (a file it shares with the squasher's lines) and
// the recipient list as<profile>.prf. Lines are found by name and index.

#include <QString>
#include <QStringList>

namespace core {

inline constexpr double kNoAttachmentSizeLimit = 100000000;

struct SizeLimitOptions {
    bool bSizeLimitOn = false;     // "Only if less than"
    bool bSizeLimitListed = false; // the limit applies only to the listed recipients
    double MaxAttachmentSize = kNoAttachmentSizeLimit; // in bytes
    QStringList SizeLimitRecipientList;                // read only while bSizeLimitListed, whole
};

// "Psize,1,True" switches the limit on; "PApplyTo,1,True" limits it to the recipients of
// `recipientListPath`; "PCboMax" gives the limit.
SizeLimitOptions ReadSizeLimitOptions(const QString& optionsPath, const QString& recipientListPath);

// The limit in bytes of a stored "PCboMax" value such as "2 mb", "1.5 mb" or "500 kb": its number
// times 1,000,000 when the value ends in "mb", else times 1,000. The dialog writes "." as the
// decimal mark; a value written with the user's decimal comma ("1,5 mb", stored "1%2C5 mb")
// reads the "," as that mark when the value holds no ".".
double AttachmentSizeLimit(const QString& storedValue);

// A size choice (unescaped) with "." as its decimal mark: one written with a decimal comma
// ("1,5 mb") and no "." reads as its "." form; any other text is returned as it is.
QString SizeWithDecimalPoint(const QString& value);

// Replaces the recipient list with the non-empty `entries`, in order; none give an empty file
// (not a missing one). False when the file could not be written; it then stays as it was.
bool WriteSizeLimitRecipientList(const QString& path, const QStringList& entries);

} // namespace core
