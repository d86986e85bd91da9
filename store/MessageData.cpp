#include "store/MessageData.h"

#include "core/Module1.h"

namespace store {

QStringList ExtractMessageData(const QString& strIn, const QString& strData) {
    QStringList result;
    if (core::FileExists(strIn)) {
        const QString startLine = QStringLiteral("--- ") + strData + QStringLiteral(" ---");
        const QString endLine = QStringLiteral("--- END ") + strData + QStringLiteral(" ---");
        bool inside = false;
        for (const QString& line : core::ReadFileLines(strIn)) {
            if (line == endLine) break;
            if (inside) result.append(line);
            if (line == startLine) inside = true;
        }
    }
    if (result.isEmpty()) result.append(QString());
    return result;
}

} // namespace store
