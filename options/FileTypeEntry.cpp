/*
 * Only the front of the answer is stripped, so "tar.gz" keeps its inner dot and becomes
 * "*.tar.gz".
 */
#include "options/FileTypeEntry.h"

namespace options {

std::optional<QString> FileTypeEntry(const QString& answer) {
    qsizetype start = 0;
    while (start < answer.size() && (answer[start] == u'*' || answer[start] == u'.'))
        ++start;
    if (start == answer.size()) return std::nullopt;
    return QStringLiteral("*.") + answer.mid(start);
}

} // namespace options
