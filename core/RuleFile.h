#pragma once
// A filter's rules: the rule file <filter name>Filter.csv in the profile folder, one rule per
// line, fields separated by "," with no quoting: field 0 "True" when the rule is ticked (empty
// when not), field 1 the rule kind's text, fields 2 on the values, each escaped with EscapeField.
// The "For all messages" rule carries the single value "on". An empty value field is no value;
// a line of fewer than three fields is no rule. A missing file means the filter has no rules.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace core {

// The ten kinds, in their fixed order (the order the filter setup dialog shows and writes them).
// Files hold the text, never the number.
enum class RuleKind {
    ForAllMessages,
    FromReplyToContains,
    SubjectContains,
    BodyContains,
    HeaderBlockContains,
    CcContains,
    ToContains,
    FormatIs,
    PriorityIs,
    AttachedFileNameContains,
};
inline constexpr int kRuleKindCount = 10;

// The kind's text: "For all messages", "From/Reply-to address contains", ...
QString ruleKindText(RuleKind kind);
// The kind whose text is exactly `text` (case counts); nullopt for any other text.
std::optional<RuleKind> ruleKindOf(const QString& text);

// One line of a rule file.
struct RuleRecord {
    QString Active;     // field 0 as stored: "True" when ticked
    QString Kind;       // field 1: the kind's text as stored
    QStringList Values; // fields 2 on, as stored (escaped), empty ones included

    bool operator==(const RuleRecord&) const = default;
};

// Splits a rule line; nullopt when it has fewer than three fields.
std::optional<RuleRecord> parseRuleLine(const QString& line);
// The line of a record: its fields joined by ",", nothing added after the last value (so a
// record parsed from a line gives that line back).
QString ruleLine(const RuleRecord& record);

// The rules as the filter setup dialog shows them, one entry per kind in RuleKind order: the
// first non-empty line of at least three fields whose field 1 is the kind's text; later lines of
// that kind and lines of any other text are passed over. An entry is empty when the file holds
// no such line or is missing.
std::array<std::optional<RuleRecord>, kRuleKindCount> ReadSetupRules(const QString& path);
// Replaces the rule file with `records`, one line each, through the atomic writer; false when
// the file could not be written (the old one is then untouched).
bool WriteRuleFile(const QString& path, const QList<RuleRecord>& records);

// The rules a pickup tests, in file order: lines with field 0 exactly "True", a kind, and at
// least one value. A value may stand after an empty one: the value editor stores an "Attached
// file name contains" entry of "*" alone as an empty field, which must not drop the values after
// it. A ticked line without any value takes no part. None when the file is missing.
QList<RuleRecord> ReadPickupRules(const QString& path);

} // namespace core
