/*
 * Builds the size limit for forwarded attachments from the option lines, turning the stored size
 * text into bytes and reading the recipient list only when it is asked for.
 */
#include "core/SizeLimitFile.h"

#include "core/Module1.h"
#include "core/OptionFile.h"
#include "core/ScreeningFiles.h"

namespace core {

QString SizeWithDecimalPoint(const QString& value) {
    if (value.contains(u'.')) return value;
    return QString(value).replace(u',', u'.');
}

double AttachmentSizeLimit(const QString& storedValue) {
    // The value is unescaped first, so that an escaped comma can be found: "1%2C5 mb" becomes "1,5
    // mb", then "1.5 mb", and gives 1.5 * 1,000,000 = 1,500,000 bytes.
    const double number = ToNumber(SizeWithDecimalPoint(UnescapeField(storedValue))).orZero();
    return number * (storedValue.endsWith(QLatin1String("mb")) ? 1000000 : 1000);
}

SizeLimitOptions ReadSizeLimitOptions(const QString& optionsPath,
                                      const QString& recipientListPath) {
    SizeLimitOptions o;
    for (const QStringList& f : ReadOptionFields(optionsPath)) {
        const bool selected = f[1] == u"1" && f[2] == u"True";
        if (f[0] == u"PApplyTo" && selected) {
            o.bSizeLimitListed = true;
            o.SizeLimitRecipientList = ReadFileLines(recipientListPath);
        } else if (f[0] == u"Psize" && selected) {
            o.bSizeLimitOn = true;
        } else if (f[0] == u"PCboMax") {
            // The limit is filled in whether or not "Psize" is ticked, so a caller must look at
            // bSizeLimitOn before using it.
            o.MaxAttachmentSize = AttachmentSizeLimit(f[2]);
        }
    }
    return o;
}

bool WriteSizeLimitRecipientList(const QString& path, const QStringList& entries) {
    return WriteScreeningList(path, entries); // the same one-entry-a-line list
}

} // namespace core
