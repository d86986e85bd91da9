/*
 * Checks how a mailbox's filters are loaded and then matched against one message. Matching tests
 * fill a PickupRun by hand through Filters, while loading tests go through Profile, which writes
 * rule files to a folder and calls LoadMailboxFilters. In both cases the run holds the filters
 * and, in a separate list, their rule rows, tied together by FilterNumber. MatchFilters then
 * leaves its results in two places: bMatched, ForwardReason and bDeleteThis in the run, and the
 * stop flag in the message. The run must therefore be loaded before matching and read before the
 * next match.
 */
#include "core/ProfileFiles.h"
#include "engine/PickupFilters.h"
#include "engine/PickupRun.h"
#include "engine/ReceivedMessage.h"
#include "platform/mime/MailMessage.h"
#include "tests/support/RecordingEngineHost.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::fixturePath;
using testing_support::readBytes;
using testing_support::RecordingEngineHost;
using testing_support::TempFolder;

namespace {

const QString kMailbox = "ann@x.org";

struct Rule {
    QString kind;
    QStringList values; // as stored
};

// A run with the given filters loaded: options text and rows per filter.
struct Filters {
    PickupRun run;

    // Builds the same pairing that loading produces: a filter whose number is its index in
    // LoadedFilters, and rows that carry that number. Rows of different filters share one list, so
    // a wrong number would attach a rule to another filter.
    void add(const QString& options, const QList<Rule>& rules) {
        LoadedFilter filter;
        // Taken before the append below, so the first filter gets 0, the second 1, and the numbers
        // agree with the indexes that reason() takes.
        filter.FilterNumber = int(run.LoadedFilters.size());
        filter.Name = QString("F%1").arg(filter.FilterNumber);
        filter.Options = core::FilterOptions::parse(options);
        for (const Rule& rule : rules)
            run.RuleRows.append({filter.FilterNumber, rule.kind, rule.values});
        run.LoadedFilters.append(filter);
    }
    // Matches `raw`; the message's stop flag.
    bool match(const QByteArray& raw, const QString& format = "text") {
        // Declared before the message, so it is destroyed after it; the mail reader is given this
        // folder as its working place.
        TempFolder work;
        ReceivedMessage message;
        message.message = platform::mime::readMailMessage(raw, work.path());
        message.format = format;
        MatchFilters(run, message);
        return message.bStoppedByFilter;
    }
    // One flag per filter in the order of the add calls, so a test can compare the whole outcome
    // at once and notice a filter that matched unexpectedly.
    QList<bool> matched() const {
        QList<bool> result;
        for (const LoadedFilter& filter : run.LoadedFilters)
            result.append(filter.bMatched);
        return result;
    }
    // QList::value returns a default-constructed filter for an index out of range, so a mistaken n
    // does not crash here.
    QString reason(int n) const { return run.LoadedFilters.value(n).ForwardReason; }
};

// The expectations rest on this mail: its subject has "invoice" and "42, overdue", its body has
// "friday", and it carries the attachments virus.exe and Report.PDF.
QByteArray virusMail() {
    return readBytes(fixturePath("screening/virus.eml"));
}

// These texts are the keys by which a row's kind is recognised, letter case included, so changing
// one here turns its row into one that matches nothing.
const QString kAll = "For all messages";
const QString kFrom = "From/Reply-to address contains";
const QString kSubject = "Email Subject contains";
const QString kBody = "Email Body contains";
const QString kHeaders = "Email Header Block contains";
const QString kCc = "Cc address contains";
const QString kTo = "To address contains";
const QString kFormat = "Email format is";
const QString kPriority = "Email priority is";
const QString kAttached = "Attached file name contains";

// Options fields: 0 NOT, 5 stop, 6 remove, 10 ALL.
QString options(const QString& notMatched, const QString& stop, const QString& remove,
                const QString& all) {
    // Fields are found by position, so the unused ones must stay as empty places. For example,
    // options("", "1", "True", "") gives ",,,,,1,True,,,,", with the stop field at 5 and the
    // remove field at 6.
    return QStringList{notMatched, "", "", "", "", stop, remove, "", "", "", all}.join(',');
}

} // namespace

// Each case runs alone with empty options, so its filter is number 0 and one met row is enough.
// The cases show that values are found regardless of letter case, that the reason quotes the value
// with %2C turned back into a comma, and that an empty value matches nothing. A From rule gives
// one line for the first value found, while To and attachment rules give a line for each value
// found.
TEST(FilterMatching, EveryKindWithItsReasonLines) {
    const struct {
        QString kind;
        QStringList values;
        QString reason; // empty: no match
        QString format = "text";
    } cases[] = {
        {kAll, {"on"}, "\r\nMatched the 'all messages' filter."},
        {kFrom, {"ERIK@"}, "\r\nMessage 'From' address contains 'ERIK@'."},
        {kFrom, {"berg"}, "\r\nMessage 'From' name contains 'berg'."},
        {kFrom, {"shop.example"}, "\r\nMessage 'Reply-to' address contains 'shop.example'."},
        {kFrom, {"desk"}, "\r\nMessage 'Reply-to' name contains 'desk'."},
        {kFrom, {"nobody", "example", "berg"}, "\r\nMessage 'From' address contains 'example'."},
        {kSubject, {"INVOICE"}, "\r\nMessage Subject contains 'INVOICE'."},
        {kSubject, {"42%2C overdue"}, "\r\nMessage Subject contains '42, overdue'."},
        {kSubject, {"", "friday"}, ""},
        {kBody, {"friday"}, "\r\nMessage Body contains 'friday'."},
        {kHeaders, {"x-mailer: tinker"}, "\r\nMessage Header Block contains 'x-mailer: tinker'."},
        {kTo,
         {"anna", "work"},
         "\r\nMessage 'To' address contains 'anna'.\r\nMessage 'To' address contains 'work'."},
        {kTo, {"example"}, "\r\nMessage 'To' address contains 'example'."},
        {kTo, {"cleo"}, ""},
        {kTo, {"Anna Lind"}, ""}, // display names are not tested
        {kCc, {"CLEO"}, "\r\nMessage 'Cc' address contains 'CLEO'."},
        {kCc, {"anna"}, ""},
        {kFormat, {"Text"}, "\r\nMessage is 'Text' format."},
        {kFormat, {"Rich", "text"}, ""},
        {kFormat, {"Rich"}, "\r\nMessage is 'Rich' format.", "html"},
        {kFormat, {"Text"}, "", "html"},
        {kPriority, {"Low"}, "\r\nMessage is 'Low' priority."},
        {kPriority, {"Medium", "High", "low"}, ""},
        {kAttached,
         {"VIRUS", "pdf"},
         "\r\nAttached file (virus.exe) contains 'VIRUS'.\r\nAttached file (Report.PDF) contains "
         "'pdf'."},
        {kAttached, {"", "zip"}, ""},
        {"email subject contains", {"invoice"}, ""}, // kinds are compared exactly
    };
    for (const auto& c : cases) {
        Filters filters;
        filters.add({}, {{c.kind, c.values}});
        EXPECT_FALSE(filters.match(virusMail(), c.format));
        EXPECT_EQ(filters.reason(0), c.reason) << c.kind.toStdString();
        // A filter with no reason text must also be unmarked, so the expected flag follows from
        // the expected reason.
        EXPECT_EQ(filters.matched(), QList<bool>{!c.reason.isEmpty()}) << c.kind.toStdString();
    }
}

// Priority 1 is High, 3 is Medium, and 4 and 5 are both Low. A 2 matches none of the three, and
// neither does a mail without a priority header, which is thus not treated as Medium.
TEST(FilterMatching, PriorityNumbers) {
    const struct {
        const char* header;
        QString matches; // the value that matches, or empty
    } cases[] = {
        {"X-Priority: 1", "High"},    {"X-Priority: 3", "Medium"}, {"X-Priority: 4", "Low"},
        {"X-Priority: 5", "Low"},     {"X-Priority: 2", ""},       {"X-Mailer: none", ""},
        {"Importance: High", "High"},
    };
    for (const auto& c : cases) {
        Filters filters;
        // All three values are loaded into one run, so each header is also shown not to match the
        // other two. Their order here must stay that of the expected list below.
        for (const QString value : {"Low", "Medium", "High"})
            filters.add({}, {{kPriority, {value}}});
        QByteArray raw = "From: a@b.org\r\nSubject: s\r\n" + QByteArray(c.header) + "\r\n\r\nx\r\n";
        filters.match(raw);
        // An empty c.matches equals none of the names and so expects three times false.
        QList<bool> expected{c.matches == "Low", c.matches == "Medium", c.matches == "High"};
        EXPECT_EQ(filters.matched(), expected) << c.header;
    }
}

TEST(FilterMatching, AnyModeStopsAtTheFirstRowMet) {
    Filters filters;
    // With "False" in field 10 a single met row decides. The body row comes second, so a reason
    // with only the subject line shows that nothing was added after the first hit.
    filters.add(options("", "", "", "False"), {{kSubject, {"invoice"}}, {kBody, {"invoice"}}});
    filters.match(virusMail());
    EXPECT_EQ(filters.matched(), QList<bool>{true});
    EXPECT_EQ(filters.reason(0), "\r\nMessage Subject contains 'invoice'.");
}

// Four filters cover both rows met, only the second failing, the first failing, and both met again
// after two failures. The last one would fail if the outcome of an earlier filter carried over.
TEST(FilterMatching, AllModeNeedsEveryRow) {
    Filters filters;
    filters.add(options("", "", "", "True"), {{kSubject, {"invoice"}}, {kBody, {"friday"}}});
    filters.add(options("", "", "", "True"), {{kSubject, {"invoice"}}, {kBody, {"monday"}}});
    filters.add(options("", "", "", "True"), {{kSubject, {"receipt"}}, {kBody, {"friday"}}});
    // An ALL filter after one that failed tests its own first row.
    filters.add(options("", "", "", "True"), {{kSubject, {"overdue"}}, {kTo, {"anna"}}});
    filters.match(virusMail());
    EXPECT_EQ(filters.matched(), (QList<bool>{true, false, false, true}));
    // The reason gathers one line per met row, in row order.
    EXPECT_EQ(filters.reason(0),
              "\r\nMessage Subject contains 'invoice'.\r\nMessage Body contains 'friday'.");
    // The failed subject row leaves the body row untested.
    EXPECT_EQ(filters.reason(2), "");
}

TEST(FilterMatching, NotModeActsWhenTheRulesAreNotMet) {
    Filters filters;
    // The subject has no "receipt", so the rule fails and the NOT filter acts, with a fixed text
    // as its reason because no row can supply one.
    filters.add(options("True", "", "", ""), {{kSubject, {"receipt"}}});
    filters.add(options("True", "", "", ""), {{kSubject, {"invoice"}}});
    filters.add(options("True", "", "", ""), {}); // no rows
    // Only the exact text "True" switches NOT on. With "true" this is an ordinary filter whose
    // rule fails, so it stays unmarked.
    filters.add(options("true", "", "", ""), {{kSubject, {"receipt"}}});
    filters.match(virusMail());
    EXPECT_EQ(filters.matched(), (QList<bool>{true, false, true, false}));
    EXPECT_EQ(filters.reason(0), "\r\nFilter criteria NOT met");
    // The met row has already written its line although the NOT filter ends unmarked. A reason
    // that is not empty therefore does not prove a match; bMatched has to be read.
    EXPECT_EQ(filters.reason(1), "\r\nMessage Subject contains 'invoice'.");
    EXPECT_EQ(filters.reason(2), "\r\nFilter criteria NOT met");
}

// All three filters would match by themselves, but the second one stops, so the third ends
// unmarked while the first keeps its mark. The stopping filter also overwrites bDeleteThis: true
// if its field 6 is exactly "True", otherwise false.
TEST(FilterMatching, StopPassUnmarksLaterFiltersAndDecidesRemoval) {
    const struct {
        const char* name;
        QString remove;
        // The value of bDeleteThis before matching. It is the opposite of the expected result in
        // each case, so a flag that was never written would be noticed.
        bool deleteDefault;
        bool deleteThis;
    } cases[] = {
        {"stop with removal", "True", false, true},
        {"stop without removal keeps the message", "", true, false},
        {"stop with remove field other than True", "true", true, false},
    };
    for (const auto& c : cases) {
        Filters filters;
        filters.add({}, {{kAll, {"on"}}});
        filters.add(options("", "1", c.remove, ""), {{kAll, {"on"}}});
        filters.add({}, {{kAll, {"on"}}});
        filters.run.bDeleteThis = c.deleteDefault;
        EXPECT_TRUE(filters.match(virusMail())) << c.name;
        EXPECT_EQ(filters.matched(), (QList<bool>{true, true, false})) << c.name;
        EXPECT_EQ(filters.run.bDeleteThis, c.deleteThis) << c.name;
    }

    // Removal without stop changes nothing; a NOT filter whose rules fail can stop.
    Filters filters;
    filters.add(options("", "", "True", ""), {{kAll, {"on"}}});
    // The rule fails, so NOT makes this filter match, and its stop field then takes effect: filter
    // 2 is left unmarked even though it accepts all messages.
    filters.add(options("True", "1", "", ""), {{kSubject, {"receipt"}}});
    filters.add({}, {{kAll, {"on"}}});
    filters.run.bDeleteThis = false;
    EXPECT_TRUE(filters.match(virusMail()));
    EXPECT_EQ(filters.matched(), (QList<bool>{true, true, false}));
    EXPECT_FALSE(filters.run.bDeleteThis);
}

// One run serves two messages, as it does for a mailbox with several mails. Flags and reasons must
// be reset for each, or the second mail, which has neither the subject word nor an attachment,
// would inherit the first one's matches.
TEST(FilterMatching, EachMessageIsMatchedAfresh) {
    Filters filters;
    filters.add({}, {{kSubject, {"invoice"}}});
    filters.add({}, {{kAttached, {"exe"}}});
    filters.match(virusMail());
    EXPECT_EQ(filters.matched(), (QList<bool>{true, true}));
    EXPECT_FALSE(filters.match("From: a@b.org\r\nSubject: hello\r\n\r\nx\r\n"));
    EXPECT_EQ(filters.matched(), (QList<bool>{false, false}));
    EXPECT_EQ(filters.reason(0), "");
    EXPECT_EQ(filters.reason(1), "");
}

// Loading the filters of a mailbox from the list's rows and the rule files.
struct Profile {
    TempFolder folder;
    RecordingEngineHost host;
    PickupRun run;

    Profile() {
        // The rule files are written to this same folder, so loading finds them through the host's
        // profile directory.
        host.profileDir = folder.path();
        run.sMailbox = kMailbox;
    }
    // Registers a filter in the host's list. A null rules pointer means that no rule file is
    // written, which differs from a file without usable rows.
    void addFilter(bool active, const QString& name, const QString& mailboxList,
                   const QByteArray* rules, const QString& options = {}) {
        host.filters.push_back({active, name, options, {}, mailboxList});
        if (rules) folder.write(name + "Filter.csv", *rules);
    }
    // Loads anew on every call and so replaces what p.run held; call it before looking at the run.
    // Each name comes with its number, as in "0:A".
    QStringList loadedNames() {
        LoadMailboxFilters(run, host);
        QStringList names;
        for (const LoadedFilter& filter : run.LoadedFilters)
            names.append(QString("%1:%2").arg(filter.FilterNumber).arg(filter.Name));
        return names;
    }
};

// Of six filters only A and C load. B has no rule file, Off is inactive, Case differs from the
// mailbox in letter case, and None lists no mailbox. Numbers are given only to loaded filters, so
// C gets 1, and naming the mailbox twice does not load it twice.
TEST(FilterMatching, LoadingNumbersOnlyTheFiltersOfTheMailbox) {
    const QByteArray rules = "True,Email Subject contains,x\r\n";
    Profile p;
    p.addFilter(true, "A", "other,ann@x.org", &rules);
    p.addFilter(true, "B", "ann@x.org", nullptr); // no rule file: left out, no number
    p.addFilter(false, "Off", "ann@x.org", &rules);
    p.addFilter(true, "Case", "Ann@x.org", &rules);
    p.addFilter(true, "None", "", &rules);
    p.addFilter(true, "C", "ann@x.org,ann@x.org", &rules);
    EXPECT_EQ(p.loadedNames(), (QStringList{"0:A", "1:C"}));
    ASSERT_EQ(p.run.RuleRows.size(), 2);
    EXPECT_EQ(p.run.RuleRows[1].FilterNumber, 1);

    // A second load replaces the first; no filter names the mailbox: nothing loaded.
    p.host.filters.clear();
    EXPECT_TRUE(p.loadedNames().isEmpty());
    EXPECT_TRUE(p.run.RuleRows.isEmpty());
}

TEST(FilterMatching, LoadedRowsAndOptions) {
    // Only the third and the last of these seven rows are kept. The others lack an exact "True" in
    // front, a kind, or a value that is not empty. The last row stays because "pdf" follows its
    // empty first value.
    const QByteArray rules = ",For all messages,on\r\n"
                             "True,From/Reply-to address contains,\r\n"
                             "True,Email Subject contains,a%2Cb,,c,\r\n"
                             "yes,Email Body contains,x\r\n"
                             "True,Email Header Block contains\r\n"
                             "True,,x\r\n"
                             "True,Attached file name contains,,pdf\r\n";
    Profile p;
    p.addFilter(true, "A", "ann@x.org", &rules, "True,,to%2Cx,,,1,True,1,r.htm,f@x.org,True,extra");
    ASSERT_EQ(p.loadedNames(), QStringList{"0:A"});
    ASSERT_EQ(p.run.RuleRows.size(), 2);
    EXPECT_EQ(p.run.RuleRows[0].Kind, kSubject);
    // Values are kept as stored: %2C is not decoded yet, and the empty places, including the one
    // after the last comma, stay in the list.
    EXPECT_EQ(p.run.RuleRows[0].Values, (QStringList{"a%2Cb", "", "c", ""}));
    EXPECT_EQ(p.run.RuleRows[1].Kind, kAttached);
    EXPECT_EQ(p.run.RuleRows[1].Values, (QStringList{"", "pdf"}));
    const core::FilterOptions& o = p.run.LoadedFilters[0].Options;
    EXPECT_TRUE(o.actsWhenNotMatched());
    EXPECT_EQ(o.To, "to%2Cx");
    EXPECT_TRUE(o.stopsFurtherFilters());
    EXPECT_TRUE(o.removesFromServer());
    EXPECT_TRUE(o.needsAllRules());
    // Writing the options back gives the eleven known fields unchanged; the twelfth, "extra", is
    // dropped.
    EXPECT_EQ(o.text(), "True,,to%2Cx,,,1,True,1,r.htm,f@x.org,True");
}

TEST(FilterMatching, AStarOnlyAttachmentValueKeepsTheRule) {
    // The value editor stores a "*" entry as an empty first value: the rule still matches on
    // the values after it, and the empty value matches nothing.
    const QByteArray rules = "True,Attached file name contains,,PDF\r\n";
    Profile p;
    p.addFilter(true, "Pdf", "ann@x.org", &rules);
    // Called for its loading; the names are not needed.
    p.loadedNames();
    TempFolder work;
    ReceivedMessage message;
    message.message = platform::mime::readMailMessage(virusMail(), work.path());
    MatchFilters(p.run, message);
    EXPECT_TRUE(p.run.LoadedFilters[0].bMatched);
    EXPECT_EQ(p.run.LoadedFilters[0].ForwardReason,
              "\r\nAttached file (Report.PDF) contains 'PDF'.");

    // The same run and message object are used again, now with a mail that has no attachment, so
    // the earlier match must be cleared.
    message.message = platform::mime::readMailMessage(
        "From: a@b.org\r\nSubject: s\r\n\r\nno attachment\r\n", work.path());
    MatchFilters(p.run, message);
    EXPECT_FALSE(p.run.LoadedFilters[0].bMatched);
}
