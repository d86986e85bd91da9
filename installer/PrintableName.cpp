#include "installer/PrintableName.h"

namespace installer {

namespace {

// A right-to-left override in a name would show the rest of the line backwards, the installer's
// own words included.
bool isBidiControl(char16_t u) {
    return u == 0x061c || u == 0x200e || u == 0x200f || (u >= 0x202a && u <= 0x202e) ||
           (u >= 0x2066 && u <= 0x2069);
}

} // namespace

QString PrintableName(const QString& name, int limit) {
    const bool cut = limit >= 0 && name.size() > limit;
    QString out;
    out.reserve(name.size());
    for (const QChar c : cut ? QStringView(name).left(limit) : QStringView(name)) {
        if (c.category() == QChar::Other_Control || isBidiControl(c.unicode())) // C0, DEL, C1
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        else
            out += c;
    }
    if (cut) out += QStringLiteral("...");
    return out;
}

} // namespace installer
