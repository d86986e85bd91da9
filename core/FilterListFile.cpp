#include "core/FilterListFile.h"

#include "core/Module1.h"
#include "platform/Names.h"

namespace core {

namespace {

const QString kHead = QStringLiteral("[HEAD]");
const QString kLine = QStringLiteral("[LINE]");
constexpr qsizetype kMarkerLength = 6;

// The place in `list.ruleFiles` of the rule file of `name`, started anew.
qsizetype restartRuleFile(ImportedFilterList& list, const QString& name) {
    for (qsizetype i = 0; i < list.ruleFiles.size(); ++i) {
        if (list.ruleFiles[i].first != name) continue;
        list.ruleFiles[i].second.clear();
        return i;
    }
    list.ruleFiles.append({name, {}});
    return list.ruleFiles.size() - 1;
}

// The unescaped name of a head's rest, or an empty text when the head does not count.
QString headName(const QString& rest) {
    const QStringList fields = rest.split(u',');
    if (fields.size() < 2 || fields[1].isEmpty()) return {};
    return UnescapeField(fields[1]);
}

} // namespace

QStringList FilterListFileLines(const QList<FilterRecord>& rows,
                                const std::function<QStringList(const QString& name)>& ruleLines) {
    QStringList lines;
    for (const FilterRecord& row : rows) {
        lines.append(kHead + filterLine(row));
        for (const QString& rule : ruleLines(row.name))
            if (!rule.isEmpty()) lines.append(kLine + rule);
    }
    return lines;
}

ImportedFilterList ReadFilterListFile(const QStringList& lines) {
    ImportedFilterList list;
    qsizetype current = -1; // the rule file of the filter being read; -1 before the first
    bool skipping = false;  // the filter being read was refused
    for (const QString& line : lines) {
        if (line.size() <= kMarkerLength) continue;
        const QString rest = line.mid(kMarkerLength);
        if (line.startsWith(kHead)) {
            const QString name = headName(rest);
            if (name.isEmpty()) continue;
            skipping = !platform::isSafeName(name);
            if (skipping) {
                list.refused.append(name);
                continue;
            }
            list.ProfileFilters.append(rest);
            current = restartRuleFile(list, name);
        } else if (line.startsWith(kLine) && current >= 0 && !skipping) {
            list.ruleFiles[current].second.append(rest);
        }
    }
    return list;
}

} // namespace core
