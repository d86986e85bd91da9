#include "installer/PrintableName.h"

namespace installer {

namespace {

// A right-to-left override in a name would show the rest of the line backwards, the installer's
// own words included.
bool isBidiControl(char16_t u) {
    return u == 0x061c || u == 0x200e || u == 0x200f || (u >= 0x202a && u <= 0x202e) ||
           (u >= 0x2066 && u <= 0x2069);
}

// C0, DEL, C1 (U+0085 among them), U+2028 and U+2029: each starts a new line somewhere.
bool breaksTheLine(QChar c) {
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

} // namespace

QString PrintableName(const QString& name, int limit) {
    const bool cut = limit >= 0 && name.size() > limit;
    QString out;
    out.reserve(name.size());
    for (const QChar c : cut ? QStringView(name).left(limit) : QStringView(name)) {
        if (breaksTheLine(c) || isBidiControl(c.unicode()))
            out += QStringLiteral("<U+%1>").arg(c.unicode(), 4, 16, QChar(u'0')).toUpper();
        else
            out += c;
    }
    if (cut) out += QStringLiteral("...");
    return out;
}

QString CaptionText(const QString& text) {
    QString out = text;
    out.removeIf(breaksTheLine);
    return out;
}

} // namespace installer
