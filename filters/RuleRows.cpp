/*
 * Works out what a rule row shows: its summary text and the key of its tick box. A key joins two
 * separate facts, ticked and greyed, as suffixes.
 */
#include "filters/RuleRows.h"

#include "core/Module1.h"
#include "platform/Dialogs.h"

namespace filters {

namespace {

// Record fields from 2 up to this one are shown joined by " OR"; this one ends the summary.
constexpr int kLastShownField = 25;

} // namespace

QString RuleSummary(const QStringList& values) {
    QString summary;
    // Entry i is record field i + 2, so i = 23 is the last one looked at. Empty values are skipped
    // but still use up their position.
    for (int i = 0; i < values.size() && i + 2 <= kLastShownField; ++i) {
        if (values[i].isEmpty()) continue;
        const bool last = i + 2 == kLastShownField;
        summary += QStringLiteral(" \"") + core::UnescapeField(values[i]) +
                   (last ? QStringLiteral("\" ETC") : QStringLiteral("\" OR"));
    }
    // Drops the joint left after the last shown value; an " ETC" ending stays.
    if (summary.endsWith(QStringLiteral(" OR"))) summary.chop(3);
    return summary;
}

bool IsTickedKey(const QString& key) {
    return key == u"check" || key == u"check_grey";
}

QString RowKey(bool ticked, bool greyed) {
    return QStringLiteral("check") + (ticked ? QString() : QStringLiteral("_off")) +
           (greyed ? QStringLiteral("_grey") : QString());
}

QString KeyAfterClick(const QString& key, bool forAllMessages, bool hasValues) {
    // Comes before the test for values, so a ticked row that has lost its values can still be
    // unticked.
    if (key == u"check_grey") return QStringLiteral("check_off_grey");
    if (!forAllMessages && !hasValues) return key;
    return key == u"check" ? QStringLiteral("check_off") : QStringLiteral("check");
}

void ReportRuleFileUnsaved(const QString& path) {
    platform::dialogs().messageBox(
        QStringLiteral("The rules of this filter could not be saved to the file '") + path +
            QStringLiteral("'."),
        platform::vbCritical);
}

} // namespace filters
