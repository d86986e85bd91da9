/*
 * Gathers the wizard's values in one list per rule kind, indexed by the kind's enum value, and
 * builds both the review text and the rule records from those lists. Values stay plain text until
 * records escapes them. The page routing uses none of this state.
 */
#include "filters/FilterWizardRules.h"

#include "core/Module1.h"

namespace filters {

namespace {

bool holdsOneValue(core::RuleKind kind) {
    return kind == core::RuleKind::FormatIs || kind == core::RuleKind::PriorityIs;
}

} // namespace

void FilterWizardRules::add(const QString& kind, const QString& value) {
    const std::optional<core::RuleKind> found = core::ruleKindOf(kind);
    // "For all messages" takes no values here: records writes that line from its own flag.
    if (!found || *found == core::RuleKind::ForAllMessages || value.isEmpty()) return;
    QStringList& values = values_[size_t(*found)];
    if (holdsOneValue(*found))
        values = QStringList{value};
    else if (values.size() < kSlots)
        values.append(value);
}

void FilterWizardRules::clear(const QString& kind) {
    if (const std::optional<core::RuleKind> found = core::ruleKindOf(kind))
        values_[size_t(*found)].clear();
}

QString FilterWizardRules::reviewText(core::RuleKind kind) const {
    const QStringList& values = values_[size_t(kind)];
    if (values.isEmpty()) return {};
    return core::ruleKindText(kind) + QStringLiteral(" '") + values.join(QStringLiteral("' OR '")) +
           u'\'';
}

QList<core::RuleRecord> FilterWizardRules::records(bool forAllMessages) const {
    const QString ticked = QStringLiteral("True");
    if (forAllMessages)
        return {{ticked, core::ruleKindText(core::RuleKind::ForAllMessages), {"on"}}};
    QList<core::RuleRecord> records;
    // Lines come out in enum order, whatever order the values were added in.
    for (int kind = 1; kind < core::kRuleKindCount; ++kind) {
        QStringList escaped;
        for (const QString& value : values_[size_t(kind)])
            escaped.append(core::EscapeField(value));
        if (!escaped.isEmpty())
            records.append({ticked, core::ruleKindText(core::RuleKind(kind)), escaped});
    }
    return records;
}

int FilterWizardRoute(int from, int step, bool noRules, bool hasMailboxes) {
    int target = from + step;
    // The order of these tests lets one skip lead into the next. With no rules and no mailboxes,
    // Next from 1 goes 2, 4, 5 and Back from 5 goes 4, 3, 1.
    if (target == 2 && step == 1 && noRules) target = 4;
    if (target == 4 && step == 1 && !hasMailboxes) target = 5;
    if (target == 4 && step == -1 && !hasMailboxes) target = 3;
    if (target == 3 && step == -1 && noRules) target = 1;
    return target;
}

} // namespace filters
