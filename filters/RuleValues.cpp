/*
 * Converts a rule row's stored value list to plain entries and back, building the summary in the
 * same pass as the new list.
 */
#include "filters/RuleValues.h"

#include "core/Module1.h"
#include "core/RuleFile.h"

namespace filters {

namespace {

// Entries from 0 up to this one are shown joined by " OR "; this one ends the shown text.
constexpr int kLastShownEntry = 25;

QString quoted(const QString& shown) {
    return shown.isEmpty() ? QString() : QStringLiteral(" \"") + shown + u'"';
}

} // namespace

QStringList RuleValueEntries(const QString& valueList) {
    QStringList entries;
    // Splitting comes before unescaping, so a comma brought back by unescaping cannot cut an entry
    // in two.
    for (const QString& piece : valueList.split(u',')) {
        const QString value = core::UnescapeField(piece);
        if (!value.isEmpty()) entries.append(value);
    }
    return entries;
}

ComposedValues ComposeRuleValues(const QString& kind, const QStringList& entries) {
    const bool fileNames = kind == core::ruleKindText(core::RuleKind::AttachedFileNameContains);
    QStringList shown;
    QStringList list;
    for (QString entry : entries) {
        // Works on the loop's own copy: "*.exe" becomes ".exe", and "*" alone is dropped by the
        // next test.
        if (fileNames) entry.remove(u'*');
        if (entry.isEmpty()) continue;
        // Lets in 26 entries, so a size above 25 below means a 26th exists; 30 entries give 26
        // shown and 30 listed.
        if (shown.size() <= kLastShownEntry) shown.append(entry);
        list.append(core::EscapeField(entry));
    }
    QString text = shown.join(QStringLiteral(" OR "));
    if (shown.size() > kLastShownEntry) text += QStringLiteral(" ETC.");
    return {quoted(text), list.join(u',')};
}

ComposedValues ComposeFixedValue(const QString& value) {
    return {quoted(value), core::EscapeField(value)};
}

} // namespace filters
