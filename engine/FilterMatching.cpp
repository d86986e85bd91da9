// MatchFilters (engine/PickupFilters.h): the ten rule kinds and how a filter's rows, its NOT mode
// and its stop option decide whether it acts on a message.
#include "core/Module1.h"
#include "core/RuleFile.h"
#include "engine/PickupFilters.h"
#include "engine/PickupRun.h"
#include "engine/ReceivedMessage.h"

#include <QHash>

using core::RuleKind;
using platform::mime::MailHeader;
using platform::mime::MailMessage;

namespace engine {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// What a message offers the rules.
struct MessageView {
    // All three are references, so a view is good only while the run's header and the received
    // message stay in place.
    const MailHeader& header;   // the header object: sender, Reply-To, subject
    const MailMessage& message; // the downloaded message: body, headers, recipients, priority
    const QString& format;
};

bool contains(const QString& text, const QString& value) {
    return text.contains(value, Qt::CaseInsensitive);
}

QString quoted(const QString& value) {
    return u'\'' + value + QStringLiteral("'.");
}

// The reason line for `value`, or an empty text when the value does not match.
QString fromReplyToLine(const MessageView& m, const QString& value) {
    const struct {
        const QString& text;
        const char* what;
    } parts[] = {
        {m.header.FromAddr, "Message 'From' address contains "},
        {m.header.From, "Message 'From' name contains "},
        {m.header.ReplyToAddr, "Message 'Reply-to' address contains "},
        {m.header.ReplyTo, "Message 'Reply-to' name contains "},
    };
    // The first part that contains the value gives the reason. A value found in both the sender's
    // address and name is reported for the address only.
    for (const auto& part : parts)
        if (contains(part.text, value)) return QLatin1String(part.what) + quoted(value);
    return {};
}

QString recipientLine(const MessageView& m, int type, const char* what, const QString& value) {
    // Only addresses are searched, not display names. One line is given however many recipients
    // match, and it quotes the rule's value rather than the address found.
    for (const platform::mime::MailRecipient& recipient : m.message.Recipients)
        if (recipient.Type == type && contains(recipient.Address, value))
            return QLatin1String(what) + quoted(value);
    return {};
}

QString attachmentLine(const MessageView& m, const QString& value) {
    // The first matching attachment ends the search: with a.pdf and b.pdf, the value "pdf" gives
    // one line, naming a.pdf.
    for (const platform::mime::MailAttachment& attachment : m.message.Attachments)
        if (!attachment.FileName.isEmpty() && contains(attachment.FileName, value))
            return QStringLiteral("Attached file (") + attachment.FileName +
                   QStringLiteral(") contains ") + quoted(value);
    return {};
}

QString formatLine(const MessageView& m, const QString& value) {
    // "Rich" is whatever is not text, so no list of formats is needed. The rule's value is
    // compared exactly, and "rich" in lower case would match nothing.
    const bool text = m.format.isEmpty() || m.format == u"text";
    if ((value == u"Text" && text) || (value == u"Rich" && !text))
        return QStringLiteral("Message is '") + value + QStringLiteral("' format.");
    return {};
}

QString priorityLine(const MessageView& m, const QString& value) {
    const int priority = m.message.Priority;
    if ((value == u"Low" && priority >= 4) || (value == u"Medium" && priority == 3) ||
        (value == u"High" && priority == 1))
        return QStringLiteral("Message is '") + value + QStringLiteral("' priority.");
    return {};
}

// The reason line a value of a rule of `kind` gives, or an empty text.
QString reasonLine(RuleKind kind, const MessageView& m, const QString& value) {
    switch (kind) {
    case RuleKind::ForAllMessages:
        // rowPass deals with this kind itself and does not hand it to testRow.
        return {};
    case RuleKind::FromReplyToContains:
        return fromReplyToLine(m, value);
    case RuleKind::SubjectContains:
        return contains(m.header.Subject, value)
                   ? QStringLiteral("Message Subject contains ") + quoted(value)
                   : QString();
    case RuleKind::BodyContains:
        return contains(m.message.BodyText, value)
                   ? QStringLiteral("Message Body contains ") + quoted(value)
                   : QString();
    case RuleKind::HeaderBlockContains:
        return contains(m.message.Headers, value)
                   ? QStringLiteral("Message Header Block contains ") + quoted(value)
                   : QString();
    case RuleKind::CcContains:
        return recipientLine(m, 2, "Message 'Cc' address contains ", value);
    case RuleKind::ToContains:
        return recipientLine(m, 1, "Message 'To' address contains ", value);
    case RuleKind::FormatIs:
        return formatLine(m, value);
    case RuleKind::PriorityIs:
        return priorityLine(m, value);
    case RuleKind::AttachedFileNameContains:
        return attachmentLine(m, value);
    }
    return {};
}

// Kinds that go on with the next value after a match, each adding its own line.
bool testsEveryValue(RuleKind kind) {
    return kind == RuleKind::ToContains || kind == RuleKind::CcContains ||
           kind == RuleKind::AttachedFileNameContains;
}

// Tests one row's values; each match adds its line to the filter's reasons and marks it matched.
void testRow(const RuleRow& row, const MessageView& m, LoadedFilter& filter) {
    const std::optional<RuleKind> kind = core::ruleKindOf(row.Kind);
    // A row of unknown kind sets no match. In a filter that needs all its rules it therefore
    // counts as a failed row.
    if (!kind) return;
    for (const QString& stored : row.Values) {
        // An empty value would be found in every text and match every message.
        if (stored.isEmpty()) continue;
        const QString line = reasonLine(*kind, m, core::UnescapeField(stored));
        if (line.isEmpty()) continue;
        filter.ForwardReason += kCrLf + line;
        filter.bMatched = true;
        // Stopping here changes the reasons, not the outcome. With the values "invoice" and
        // "offer", a subject holding both gives one line, while a To rule whose recipients hold
        // both gives two.
        if (!testsEveryValue(*kind)) return;
    }
}

void rowPass(PickupRun& run, const MessageView& m) {
    // Kept per filter, so the rows of different filters may come interleaved.
    QHash<int, bool> seen; // filters whose first row has come
    for (const RuleRow& row : run.RuleRows) {
        // FilterNumber is the index into LoadedFilters, counted from 0. Rows that point outside
        // the list are passed over.
        if (row.FilterNumber < 0 || row.FilterNumber >= run.LoadedFilters.size()) continue;
        LoadedFilter& filter = run.LoadedFilters[row.FilterNumber];
        const bool first = !seen.contains(row.FilterNumber);
        seen.insert(row.FilterNumber, true);
        if (row.Kind == core::ruleKindText(RuleKind::ForAllMessages)) {
            filter.bMatched = true;
            // Assigned, not appended: lines from earlier rows of this filter give way to this one.
            filter.ForwardReason = kCrLf + QStringLiteral("Matched the 'all messages' filter.");
            continue;
        }
        // The first row is always tested. Its filter is still unmatched from the clearing, which
        // must not be taken for a failed row.
        if (!first) {
            if (filter.Options.needsAllRules()) {
                if (!filter.bMatched) continue; // an earlier row failed
                // testRow only ever sets the mark, so it is taken back before each further row.
                // With rows met, not met, met, the mark goes true, then false, and the third row
                // is no longer tested.
                filter.bMatched = false;
            } else if (filter.bMatched) {
                continue; // one row met suffices
            }
        }
        testRow(row, m, filter);
    }
}

void notPass(PickupRun& run) {
    for (LoadedFilter& filter : run.LoadedFilters) {
        // Runs after all rows, because only then is "not met" certain. A NOT filter without any
        // rows is unmatched up to here and so acts on every message.
        if (!filter.Options.actsWhenNotMatched()) continue;
        if (!filter.bMatched)
            filter.ForwardReason = kCrLf + QStringLiteral("Filter criteria NOT met");
        filter.bMatched = !filter.bMatched;
    }
}

void stopPass(PickupRun& run, ReceivedMessage& message) {
    for (LoadedFilter& filter : run.LoadedFilters) {
        if (!filter.bMatched) continue;
        // List order decides. If filters 0, 1 and 2 all matched and 1 stops, then 0 and 1 act and
        // 2 loses its match. An unmatched filter cannot stop the others.
        if (message.bStoppedByFilter) {
            filter.bMatched = false;
        } else if (filter.Options.stopsFurtherFilters()) {
            message.bStoppedByFilter = true;
            // Assigned either way: the stopping filter's choice replaces whatever bDeleteThis
            // held, including a true with a false.
            run.bDeleteThis = filter.Options.removesFromServer();
        }
    }
}

} // namespace

void ClearFilterResults(PickupRun& run) {
    for (LoadedFilter& filter : run.LoadedFilters) {
        filter.bMatched = false;
        filter.ForwardReason.clear();
    }
}

void MatchFilters(PickupRun& run, ReceivedMessage& message) {
    // Needed before every message, since the rows only add marks and reasons to what is there. It
    // also comes before the null test, so a missing message ends with no filter matched.
    ClearFilterResults(run);
    if (!message.message) return;
    // Sender, Reply-To and subject are judged by the run's header object when there is one. Body,
    // recipients and attachments come from the downloaded message in either case.
    const MailHeader& header = run.oHeader ? *run.oHeader : *message.message;
    const MessageView view{header, *message.message, message.format};
    // The order of the three passes matters: the NOT mode reverses finished results, and the stop
    // option must see the reversed ones, so that a NOT filter can stop those after it.
    rowPass(run, view);
    notPass(run);
    stopPass(run, message);
}

} // namespace engine
