/*
 * Drives the filter wizard through its controls and click handlers and checks what it shows, asks,
 * writes and hands to its host. Two plain tests cover page routing and collected rule values
 * without a window. The others share a fixture that opens a wizard on a fake host, fills page 0,
 * adds rules on page 2 and steps on to later pages. Answers to message boxes must be queued before
 * the click that asks. Results are read back from the rule file in the profile folder and from the
 * host's filter row and counter.
 */
#include "core/ProfileFiles.h"
#include "filters/FilterWizardRules.h"
#include "filters/frmFilterWizard.h"
#include "filters/frmFilters.h"
#include "platform/FileSystem.h"
#include "tests/filters/FilterDialogFixture.h"
#include "tests/support/FaultyFileSystem.h"

#include <QCoreApplication>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using filters::FilterWizardRoute;
using filters::FilterWizardRules;
using filters::frmFilterWizard;
using platform::controls::CheckBox;
using namespace testing_support;

namespace {

// Kinds are picked by their visible text, so these must equal combo entries exactly; indexOf gives
// -1 for anything else.
const QString kSubject = "Email Subject contains";
const QString kFormat = "Email format is";

class FilterWizard : public FilterDialogFixture {
public:
    // Two mailboxes are the default because a single one comes ready ticked. Tests that need one
    // or none replace the list before open().
    FilterWizard() { host.mailboxes = {"ann@x.org", "bob@x.org"}; }

    // Must run before the other helpers, which use the wizard without a null check. Calling it
    // again replaces the previous wizard, so a table of cases can start afresh for each row.
    frmFilterWizard& open() {
        wizard = std::make_unique<frmFilterWizard>(host);
        wizard->show();
        return *wizard;
    }
    // Page 0 filled and left.
    void named(const QString& name, const QString& address = "fw@q.org") {
        // Input that fails the checks leaves the wizard on page 0, which FirstPageChecks relies
        // on.
        wizard->txtName.setText(name);
        wizard->txtEmail.setText(address);
        wizard->Command1_Click();
    }
    // A rule added on page 2 and confirmed.
    void addRule(const QString& kind, const QString& value, int format = -1) {
        // The kind is chosen first because it decides whether the text box or the format buttons
        // are shown. With a format of 0 or more that button is set and the value is ignored.
        wizard->cFilter.setListIndex(wizard->cFilter.entries().indexOf(kind));
        if (format >= 0)
            wizard->Format[format].setValue(true);
        else
            wizard->txtFilter.setText(value);
        // Appended, not assigned, so that answers already queued stay in front of this one.
        dialogs.messageAnswers.append(platform::vbYes);
        wizard->Command7_Click();
    }
    // Stops at the first page at or beyond the target, so a skipped page is overshot: with the
    // no-rules box ticked, nextTo(3) from page 1 ends on page 4. If the wizard is already there,
    // nothing is clicked. The loop would not end on a page that refuses to be left.
    void nextTo(int page) {
        while (wizard->Wizard.page() < page)
            wizard->Command1_Click();
    }
    // List items count from 1, and the rule's text is in subitem 1.
    QStringList reviewRows() const {
        QStringList rows;
        for (int i = 1; i <= wizard->lRules.count(); ++i)
            rows.append(wizard->lRules.item(i)->subItem(1));
        return rows;
    }
    QByteArray ruleFile(const QString& name) const {
        return program.read("profiles/Default/" + name + "Filter.csv");
    }

    std::unique_ptr<frmFilterWizard> wizard;
};

// The rules pages 2 and 3 are skipped when there are no rules, page 4 when there are no mailboxes.
// From page 1 with neither, the next page is therefore 5, and Back from 5 returns to 1. Results of
// -1 and 6 show that the function does not clamp at the ends.
TEST(FilterWizardNavigation, SkipsForwardAndBack) {
    const struct {
        int from, step;
        bool noRules, mailboxes;
        int to;
    } cases[] = {
        {0, 1, false, true, 1},  {1, 1, false, true, 2},   {2, 1, false, true, 3},
        {3, 1, false, true, 4},  {4, 1, false, true, 5},   {1, 1, true, true, 4},
        {1, 1, true, false, 5},  {3, 1, false, false, 5},  {5, -1, false, false, 3},
        {5, -1, true, false, 1}, {4, -1, true, true, 1},   {5, -1, false, true, 4},
        {2, -1, true, true, 1},  {0, -1, false, true, -1}, {5, 1, false, true, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterWizardRoute(c.from, c.step, c.noRules, c.mailboxes), c.to)
            << c.from << " " << c.step << " " << c.noRules << " " << c.mailboxes;
}

TEST(FilterWizardRules, ValuesReviewAndRecords) {
    FilterWizardRules rules;
    rules.add(kSubject, "offer");
    rules.add(kSubject, "sale");
    // The empty value, the kind that takes no value and the unknown kind are all dropped without
    // effect.
    rules.add(kSubject, "");
    rules.add("For all messages", "x");
    rules.add("no such kind", "x");
    // A format rule holds one value, so Text replaces Rich, whereas the subject values above pile
    // up.
    rules.add(kFormat, "Rich");
    rules.add(kFormat, "Text");
    rules.add("Email Body contains", "a,b");
    EXPECT_EQ(rules.reviewText(core::RuleKind::SubjectContains),
              "Email Subject contains 'offer' OR 'sale'");
    EXPECT_EQ(rules.reviewText(core::RuleKind::FormatIs), "Email format is 'Text'");
    EXPECT_EQ(rules.reviewText(core::RuleKind::BodyContains), "Email Body contains 'a,b'");
    EXPECT_EQ(rules.reviewText(core::RuleKind::ForAllMessages), "");
    QStringList lines;
    // Records come in the order of the kinds, not of adding: the body rule was added last but
    // precedes the format rule. A comma inside a value is written as %2C, since the plain comma
    // separates values.
    for (const core::RuleRecord& record : rules.records(false))
        lines.append(core::ruleLine(record));
    EXPECT_EQ(lines, QStringList({"True,Email Subject contains,offer,sale",
                                  "True,Email Body contains,a%2Cb", "True,Email format is,Text"}));
    // With true, the collected values are passed over and one "For all messages" record stands in
    // for them.
    ASSERT_EQ(rules.records(true).size(), 1);
    EXPECT_EQ(core::ruleLine(rules.records(true)[0]), "True,For all messages,on");
    rules.clear(kSubject);
    EXPECT_TRUE(rules.values(core::RuleKind::SubjectContains).isEmpty());
    // Values beyond the capacity are refused and the earlier ones stay. Numbering starts at 0, so
    // a last value of "999" means 1000 slots, and the five extra values 1000 to 1004 are gone.
    for (int i = 0; i < FilterWizardRules::kSlots + 5; ++i)
        rules.add(kSubject, QString::number(i));
    EXPECT_EQ(rules.values(core::RuleKind::SubjectContains).size(), FilterWizardRules::kSlots);
    EXPECT_EQ(rules.values(core::RuleKind::SubjectContains).last(), "999");
}

TEST_F(FilterWizard, FirstPageChecks) {
    open();
    EXPECT_EQ(wizard->windowTitle(), "  Mail Filters Setup Wizard");
    EXPECT_EQ(wizard->txtName.text(), "Untitled Filter");
    // The name is cleaned before it is checked, and nameAfter is what the box then holds. "ne-ws"
    // becomes "news", which clashes with the existing "News" because case is ignored; "Sales-Team
    // 2!" becomes "SalesTeam 2" and passes. "../" is refused and stays as typed. In the last row
    // the @ inside the quoted display name does not hide the address in angle brackets.
    const struct {
        QString name, address;
        QString message; // empty: the page may be left
        int style;
        QString nameAfter;
    } cases[] = {
        {"", "fw@q.org", "Please enter a name for your filter!", platform::vbExclamation, ""},
        {"../", "fw@q.org", "'../' cannot be used as the name of a filter!",
         platform::vbExclamation, "../"},
        {"News", "fw@q.org", "You already have a filter called 'News'!", platform::vbCritical,
         "News"},
        {"ne-ws", "fw@q.org", "You already have a filter called 'news'!", platform::vbCritical,
         "news"},
        {"Sales", "", "Please enter an email address to forward mail to!", platform::vbExclamation,
         "Sales"},
        {"Sales", "fw@nodot", "'fw@nodot' is not a recognised email address!",
         platform::vbExclamation, "Sales"},
        {"Sales-Team 2!", "fw@q.org", "", 0, "SalesTeam 2"},
        {"Sales", "\"fw@home\" <fw@q.org>", "", 0, "Sales"},
    };
    for (const auto& c : cases) {
        // One wizard serves all rows, so old messages are cleared for the count below to cover
        // this row alone.
        dialogs.shown.clear();
        named(c.name, c.address);
        EXPECT_EQ(wizard->txtName.text(), c.nameAfter) << c.name.toStdString();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.shown.isEmpty());
            EXPECT_EQ(wizard->Wizard.page(), 1);
            // Goes back to page 0, where the next row expects to start.
            wizard->Command2_Click();
            continue;
        }
        ASSERT_EQ(dialogs.shown.size(), 1) << c.name.toStdString();
        EXPECT_EQ(dialogs.shown[0].text, c.message);
        EXPECT_EQ(dialogs.shown[0].style, c.style);
        EXPECT_EQ(wizard->Wizard.page(), 0);
    }
}

TEST_F(FilterWizard, PagesWithAndWithoutMailboxesAndRulesBackRetracing) {
    const struct {
        QStringList mailboxes;
        bool noRules;
        QList<int> forward, back;
    } cases[] = {
        {{"ann@x.org"}, false, {0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}},
        {{"ann@x.org"}, true, {0, 1, 4, 5}, {5, 4, 1, 0}},
        {{}, false, {0, 1, 2, 3, 5}, {5, 3, 2, 1, 0}},
        {{}, true, {0, 1, 5}, {5, 1, 0}},
    };
    for (const auto& c : cases) {
        // Set before open(), so that the new wizard is built with this row's mailboxes.
        host.mailboxes = c.mailboxes;
        open();
        QList<int> forward{wizard->Wizard.page()};
        named("Sales");
        // The box is set while page 1 is showing, because the step from page 1 is the one that
        // depends on it.
        wizard->cNoFilters.setValue(c.noRules ? CheckBox::Checked : CheckBox::Unchecked);
        // The initialiser records page 1, which named() reached; each click then adds the page it
        // leads to, until page 5. The loop stops short of the click that would finish.
        for (forward.append(wizard->Wizard.page()); wizard->Wizard.page() < 5;
             forward.append(wizard->Wizard.page()))
            wizard->Command1_Click();
        EXPECT_EQ(forward, c.forward);
        EXPECT_EQ(wizard->Command1.caption(), "Finish");
        QList<int> back{wizard->Wizard.page()};
        for (; wizard->Wizard.page() > 0; back.append(wizard->Wizard.page()))
            wizard->Command2_Click();
        EXPECT_EQ(back, c.back);
        EXPECT_FALSE(wizard->Command2.enabled());
        EXPECT_EQ(wizard->Command1.caption(), "Next >");
    }
}

TEST_F(FilterWizard, RulesPageReviewAndUntickedRows) {
    open();
    EXPECT_EQ(wizard->Mailboxes.count(), 2);
    EXPECT_FALSE(wizard->Mailboxes.item(1)->checked()) << "two mailboxes: none ticked";
    named("Sales");
    nextTo(2);
    EXPECT_EQ(wizard->cFilter.text(), "From/Reply-to address contains");
    EXPECT_TRUE(wizard->txtFilter.visible());
    addRule(kSubject, "offer");
    addRule(kSubject, "sale");
    EXPECT_EQ(dialogs.shown.last().text, "Add the rule: If 'Email Subject contains'  'sale'?");
    // No keeps the text and adds nothing; an empty value asks nothing.
    wizard->txtFilter.setText("later");
    dialogs.messageAnswers.append(platform::vbNo);
    wizard->Command7_Click();
    EXPECT_EQ(wizard->txtFilter.text(), "later");
    // The count is kept so that the click with an empty value can be shown to ask nothing.
    const qsizetype asked = dialogs.shown.size();
    wizard->txtFilter.setText("");
    wizard->Command7_Click();
    EXPECT_EQ(dialogs.shown.size(), asked);
    wizard->cFilter.setListIndex(wizard->cFilter.entries().indexOf("Email priority is"));
    EXPECT_FALSE(wizard->txtFilter.visible());
    EXPECT_EQ(wizard->Format[2].caption(), "High");
    addRule("Email priority is", "", 2);
    addRule("To address contains", "me@x.org");
    wizard->Command1_Click();
    // The rows follow the order of the kinds: the address rule was added after the priority rule
    // but is listed before it.
    EXPECT_EQ(reviewRows(),
              QStringList({"Email Subject contains 'offer' OR 'sale'",
                           "To address contains 'me@x.org'", "Email priority is 'High'"}));
    // Item 2 is the "To address contains" row. Going back to page 2 and forward again rebuilds the
    // list, and the unticked rule is no longer in it.
    wizard->lRules.item(2)->setChecked(false);
    wizard->Command2_Click();
    wizard->Command1_Click();
    EXPECT_EQ(reviewRows(), QStringList({"Email Subject contains 'offer' OR 'sale'",
                                         "Email priority is 'High'"}));
}

TEST_F(FilterWizard, FinishWritesRuleFileRowAndOptions) {
    // Each row gives the steps on page 2, the two choices, and the expected file and options.
    // Repeated text values are kept, a second format replaces the first, and with no rules chosen
    // the values already entered are not written.
    const struct {
        QString label;
        std::function<void(FilterWizard&)> rules;
        bool noRules, all;
        QByteArray file;
        QString options;
    } cases[] = {
        {"offer twice",
         [](FilterWizard& t) {
             t.addRule(kSubject, "offer");
             t.addRule(kSubject, "offer");
         },
         false, false, "True,Email Subject contains,offer,offer\r\n", "fw@q.org,,,,,,,,False"},
        {"Rich then Text",
         [](FilterWizard& t) {
             t.addRule(kFormat, "", 1);
             t.addRule(kFormat, "", 0);
         },
         false, true, "True,Email format is,Text\r\n", "fw@q.org,,,,,,,,True"},
        {"comma", [](FilterWizard& t) { t.addRule("Email Body contains", "a,b"); }, false, false,
         "True,Email Body contains,a%2Cb\r\n", "fw@q.org,,,,,,,,False"},
        {"no value", [](FilterWizard&) {}, false, false, "", "fw@q.org,,,,,,,,False"},
        {"no rules after values", [](FilterWizard& t) { t.addRule(kSubject, "offer"); }, true,
         false, "True,For all messages,on\r\n", "fw@q.org,,,,,,,,False"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        // Every pass needs a new name, since the filter made by the pass before would count as a
        // duplicate.
        const QString name = "Sales " + QString::number(++n);
        open();
        named(name);
        wizard->Command1_Click();
        c.rules(*this);
        // The box is changed on page 2, after the rules are in, and Back then returns to page 1 so
        // that the next step is routed by the new setting. With the box ticked, nextTo(3) lands on
        // page 4 and nextTo(4) does nothing.
        wizard->cNoFilters.setValue(c.noRules ? CheckBox::Checked : CheckBox::Unchecked);
        wizard->Command2_Click();
        nextTo(3);
        if (c.all) wizard->IfMet[1].setValue(true);
        nextTo(4);
        // Ticked in reverse on purpose: the row below still lists ann before bob, so list order
        // counts, not the order of ticking.
        wizard->Mailboxes.item(2)->setChecked(true);
        wizard->Mailboxes.item(1)->setChecked(true);
        nextTo(5);
        wizard->Command1_Click();
        EXPECT_FALSE(wizard->isVisible());
        EXPECT_EQ(ruleFile(name), c.file);
        // The "no value" row expects empty content, so the file's existence is checked on its own.
        EXPECT_TRUE(QFile::exists(program.file("profiles/Default/" + name + "Filter.csv")));
        // The options hold eleven fields. The address is the third and the choice made with
        // IfMet[1] is the last. The mailboxes are stored twice, once joined by a comma and a space
        // and once by a bare comma.
        EXPECT_EQ(host.filter, (core::FilterRecord{true, name, ",," + c.options,
                                                   "ann@x.org, bob@x.org", "ann@x.org,bob@x.org"}));
        EXPECT_EQ(host.filtersAdded, n);
    }
}

TEST_F(FilterWizard, FirstFilterCancelAndTheAdvancedOffer) {
    // With no filter present, the wizard hides the offer to go on to the advanced options; the
    // test after this one shows it with a filter in place.
    host.filter.reset();
    host.mailboxes = {"solo@x.org"};
    open();
    EXPECT_FALSE(wizard->cGoToSetup.visible());
    EXPECT_EQ(wizard->cGoToSetup.value(), CheckBox::Unchecked);
    EXPECT_TRUE(wizard->Mailboxes.item(1)->checked()) << "the one mailbox is ticked";
    named("Sales");
    // Cancel asks; No keeps the wizard as it was.
    dialogs.messageAnswers = {platform::vbNo};
    wizard->Command3_Click();
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(dialogs.shown.last().text, "You have not yet completed the Filter Setup Wizard. "
                                         "Are you sure you want to Exit?");
    EXPECT_EQ(dialogs.shown.last().style,
              platform::vbYesNo + platform::vbExclamation + platform::vbDefaultButton2);
    EXPECT_EQ(wizard->Wizard.page(), 1);
    dialogs.messageAnswers = {platform::vbYes};
    wizard->Command3_Click();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_FALSE(host.filter);
    EXPECT_EQ(host.filtersAdded, 0);
    // A name whose rule file exists closes without a question.
    program.write("profiles/Default/SalesFilter.csv", "");
    open();
    wizard->txtName.setText("Sales");
    const qsizetype asked = dialogs.shown.size();
    wizard->Command3_Click();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(dialogs.shown.size(), asked);
}

TEST_F(FilterWizard, FinishOpensTheAdvancedOptionsBoundToTheNewFilter) {
    open();
    EXPECT_TRUE(wizard->cGoToSetup.visible());
    named("Sales");
    nextTo(3);
    wizard->IfMet[1].setValue(true);
    nextTo(5);
    wizard->cGoToSetup.setValue(CheckBox::Checked);
    wizard->Command1_Click();
    filters::frmFilters* advanced = wizard->advancedDialog();
    ASSERT_NE(advanced, nullptr);
    EXPECT_TRUE(advanced->isVisible());
    // Not modal, so the user can select or add another filter while the dialog is open, as the
    // next step does.
    EXPECT_FALSE(advanced->isModal());
    EXPECT_EQ(advanced->windowTitle(), "Advanced options for Filter 'Sales'");
    // The main window selects another filter meanwhile: OK still stores into Sales.
    host.addFilter(core::FilterRecord{true, "Later", "", "", ""});
    advanced->StopFilter.setValue(CheckBox::Checked);
    advanced->Command3_Click();
    // Adding a filter moves the current one into others, so Sales now sits at index 1 and Later is
    // current.
    ASSERT_EQ(host.others.size(), 2);
    EXPECT_EQ(host.others[1].name, "Sales");
    // OK fills in fields that the wizard had left empty, but keeps the address and the final True
    // that came from IfMet[1].
    EXPECT_EQ(host.others[1].options, "False,False,fw@q.org,,,1,False,0,,,True");
    EXPECT_EQ(host.filter->options, "");
    // No event loop runs here, so the deferred deletion of the closed dialog has to be delivered
    // by hand before the pointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(wizard->advancedDialog(), nullptr) << "gone once closed";
}

TEST_F(FilterWizard, RuleFileThatCannotBeWrittenStopsFinish) {
    FaultyFileSystem fs;
    platform::ScopedService<platform::FileSystem> useFs(fs);
    // The fault is tied to the file name, so it strikes when Finish writes the rules for Sales.
    fs.failOn(FsOp::Write, "SalesFilter.csv");
    open();
    named("Sales");
    nextTo(5);
    wizard->Command1_Click();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].style, platform::vbCritical);
    EXPECT_TRUE(
        dialogs.shown[0].text.contains(core::ProfileFiles::of("Default").RuleFile("Sales")));
    // The rule file is written before the row is added, so a failed write leaves the host as it
    // was.
    EXPECT_EQ(host.filter->name, "News") << "no row added";
    EXPECT_EQ(host.filtersAdded, 0);
    EXPECT_TRUE(wizard->isVisible());
    fs.clearFailures();
    // The wizard kept its entries, so a second Finish succeeds without filling anything in again.
    wizard->Command1_Click();
    EXPECT_EQ(host.filter->name, "Sales");
}

TEST_F(FilterWizard, AFilterOfTheSameNameMadeMeanwhileStopsFinish) {
    open();
    named("Sales");
    nextTo(5);
    // Page 0 accepted the name while it was still free. Finish has to check it again, and before
    // writing, or it would replace the other filter's rule file.
    host.addFilter(core::FilterRecord{true, "Sales", "theirs", "", ""});
    program.write("profiles/Default/SalesFilter.csv", "True,Email Body contains,theirs\r\n");
    wizard->Command1_Click();
    EXPECT_EQ(dialogs.messages().last(), "You already have a filter called 'Sales'!");
    EXPECT_EQ(ruleFile("Sales"), "True,Email Body contains,theirs\r\n");
    EXPECT_EQ(host.others.size(), 1);
    EXPECT_EQ(host.filter->options, "theirs");
    // addFilter() leaves this counter alone, so 0 means the wizard itself added nothing.
    EXPECT_EQ(host.filtersAdded, 0);
}

} // namespace
