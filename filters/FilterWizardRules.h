#pragma once
// The filter wizard without its window: the values added for each rule kind, the rows its
// review page shows, the rule file its Finish writes, and the way its pages skip one another.

#include "core/RuleFile.h"

#include <QString>
#include <QStringList>
#include <array>

namespace filters {

class FilterWizardRules {
public:
    // At most this many values are kept for one kind; later ones are dropped.
    static constexpr int kSlots = 1000;

    // Adds `value` (plain text) to the kind whose text is `kind`: "Email format is" and "Email
    // priority is" hold only the last value added, the other kinds every one in order, the same
    // value twice included. An empty value, or a kind not among the nine with values, adds
    // nothing.
    void add(const QString& kind, const QString& value);
    // Drops every value of the kind whose text is `kind`.
    void clear(const QString& kind);
    QStringList values(core::RuleKind kind) const { return values_[size_t(kind)]; }

    // The review text of a kind: its text followed by its values in quotes joined by " OR "
    // ("Email Subject contains 'offer' OR 'sale'"); empty when it has no value.
    QString reviewText(core::RuleKind kind) const;
    // The lines of the new filter's rule file: "True,For all messages,on" alone when all mail
    // is to be forwarded; else one ticked line per kind with values, values escaped.
    QList<core::RuleRecord> records(bool forAllMessages) const;

private:
    std::array<QStringList, core::kRuleKindCount> values_;
};

// The page the wizard goes to from page `from` by `step` (+1 Next, -1 Back): past the two rule
// pages while no rules are to be added, past the mailbox page while the profile has none. The
// result may lie outside the pages; the wizard then stays where it is.
int FilterWizardRoute(int from, int step, bool noRules, bool hasMailboxes);

} // namespace filters
