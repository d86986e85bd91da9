/*
 * Converts between the comma-separated lines of a rule file and records, and reads that file for
 * two uses. Both readers split lines with parseRuleLine, but ReadSetupRules keeps one rule per
 * known kind, ticked or not, while ReadPickupRules keeps every ticked rule that has a value,
 * repeats included. Values pass through as stored, so a comma inside one must be escaped before it
 * gets here.
 */
#include "core/RuleFile.h"

#include "platform/TextFile.h"

#include <array>

namespace core {

namespace {

const std::array<QString, kRuleKindCount>& kindTexts() {
    // The position of a text is its RuleKind value, as both lookups cast between the two. A text
    // moved here without its enumerator would give rules another kind.
    static const std::array<QString, kRuleKindCount> texts = {
        QStringLiteral("For all messages"),
        QStringLiteral("From/Reply-to address contains"),
        QStringLiteral("Email Subject contains"),
        QStringLiteral("Email Body contains"),
        QStringLiteral("Email Header Block contains"),
        QStringLiteral("Cc address contains"),
        QStringLiteral("To address contains"),
        QStringLiteral("Email format is"),
        QStringLiteral("Email priority is"),
        QStringLiteral("Attached file name contains"),
    };
    return texts;
}

bool hasValue(const QStringList& values) {
    for (const QString& value : values)
        if (!value.isEmpty()) return true;
    return false;
}

} // namespace

QString ruleKindText(RuleKind kind) {
    return kindTexts()[static_cast<size_t>(kind)];
}

std::optional<RuleKind> ruleKindOf(const QString& text) {
    for (size_t i = 0; i < kindTexts().size(); ++i)
        if (kindTexts()[i] == text) return static_cast<RuleKind>(i);
    return std::nullopt;
}

std::optional<RuleRecord> parseRuleLine(const QString& line) {
    // Empty parts are kept: "True,Email Subject contains," gives three fields, the last an empty
    // value, and so is still a rule.
    QStringList fields = line.split(u',');
    if (fields.size() < 3) return std::nullopt;
    RuleRecord record{fields[0], fields[1], {}};
    record.Values = fields.mid(2);
    return record;
}

QString ruleLine(const RuleRecord& record) {
    return (QStringList{record.Active, record.Kind} + record.Values).join(u',');
}

std::array<std::optional<RuleRecord>, kRuleKindCount> ReadSetupRules(const QString& path) {
    std::array<std::optional<RuleRecord>, kRuleKindCount> rules;
    for (const QString& line : platform::readLines(path)) {
        const std::optional<RuleRecord> rule = line.isEmpty() ? std::nullopt : parseRuleLine(line);
        const std::optional<RuleKind> kind = rule ? ruleKindOf(rule->Kind) : std::nullopt;
        // An unticked line fills the slot too, so a ticked one of the same kind after it is passed
        // over.
        if (kind && !rules[size_t(*kind)]) rules[size_t(*kind)] = rule;
    }
    return rules;
}

bool WriteRuleFile(const QString& path, const QList<RuleRecord>& records) {
    QStringList lines;
    for (const RuleRecord& record : records)
        lines.append(ruleLine(record));
    return platform::writeLines(path, lines);
}

QList<RuleRecord> ReadPickupRules(const QString& path) {
    QList<RuleRecord> rules;
    for (const QString& line : platform::readLines(path)) {
        const std::optional<RuleRecord> rule = parseRuleLine(line);
        // The kind's text is not looked up here, so a rule of an unknown kind goes through to the
        // caller.
        if (rule && rule->Active == u"True" && !rule->Kind.isEmpty() && hasValue(rule->Values))
            rules.append(*rule);
    }
    return rules;
}

} // namespace core
