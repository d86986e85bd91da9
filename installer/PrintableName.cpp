#include "installer/PrintableName.h"

namespace installer {

QString PrintableName(const QString& name, int limit) {
    const bool cut = limit >= 0 && name.size() > limit;
    QString out;
    out.reserve(name.size());
    for (const QChar c : cut ? QStringView(name).left(limit) : QStringView(name)) {
        if (c.category() == QChar::Other_Control) // C0, DEL and C1
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        else
            out += c;
    }
    if (cut) out += QStringLiteral("...");
    return out;
}

} // namespace installer
