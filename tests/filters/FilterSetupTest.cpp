/*
 * Runs the filter setup dialog against a rule file in a temporary profile and compares the row
 * icons, the bytes written on OK and the values stored on the host's filter. A test writes the
 * file and the options first, since open() loads both, then clicks through handler calls and
 * closes with OK or Cancel. On OK the typed addresses are checked and the rule file is written
 * before the host's filter is touched, so a failure leaves the filter as it was. The value editor
 * and the advanced dialog are replaced by counters, which keeps modal windows out of these tests.
 */
#include "core/ProfileFiles.h"
#include "filters/RuleRows.h"
#include "filters/frmRules.h"
#include "platform/FileSystem.h"
#include "tests/filters/FilterDialogFixture.h"
#include "tests/support/FaultyFileSystem.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>
#include <memory>

using filters::frmRules;
using platform::controls::ListItem;
using namespace testing_support;

namespace {

class FilterSetup : public FilterDialogFixture {
protected:
    QString ruleFile() const { return core::ProfileFiles::of("Default").RuleFile("News"); }
    // The path is spelled out here and in rules(), while ruleFile() gets it from ProfileFiles; all
    // of them must mean the file of filter "News" in profile "Default".
    void writeRules(const QByteArray& bytes) {
        program.write("profiles/Default/NewsFilter.csv", bytes);
    }
    QByteArray rules() const { return program.read("profiles/Default/NewsFilter.csv"); }

    // A dialog opened on the filter as the main window's Edit opens it.
    frmRules& open() {
        // The hooks are replaced before anything can be clicked, because the real ones would open
        // a modal dialog and block the test. A second open() destroys the first dialog along with
        // its rows.
        dialog = std::make_unique<frmRules>(host);
        dialog->openValueEditor = [this](frmRules&) { ++editorOpened; };
        dialog->openAdvanced = [this](frmRules&) { ++advancedOpened; };
        dialog->Initalise();
        dialog->show();
        return *dialog;
    }
    ListItem& row(int kind) { return *dialog->lRules.item(kind + 1); }
    QStringList icons() {
        QStringList keys;
        for (int i = 1; i <= dialog->lRules.count(); ++i)
            keys.append(dialog->lRules.item(i)->smallIcon());
        return keys;
    }
    // A click on the tick box column of the row of `kind`.
    void clickTick(int kind, double x = 100) {
        dialog->lRules.setSelectedItem(&row(kind));
        dialog->lRules_MouseUp(1, 0, x, 10);
    }
    bool okCloses() {
        dialog->Command1_Click();
        return dialog->result() == QDialog::Accepted;
    }
    core::FilterOptions options() const { return core::FilterOptions::parse(host.filter->options); }

    std::unique_ptr<frmRules> dialog;
    int editorOpened = 0;
    int advancedOpened = 0;
};

// Expected file in its fixed order, with the subject line passed in without its line end. An empty
// first field means unticked and True means ticked.
QByteArray tenLines(const QByteArray& subjectLine) {
    return ",For all messages,on\r\n,From/Reply-to address contains,\r\n" + subjectLine +
           "\r\n,Email Body contains,\r\n,Email Header Block contains,\r\n"
           ",Cc address contains,\r\n,To address contains,\r\n,Email format is,\r\n"
           ",Email priority is,\r\n,Attached file name contains,\r\n";
}

TEST_F(FilterSetup, NoRuleFileShowsTenRowsAndOkWritesTenLines) {
    open();
    // The first row needs no values and so is not grey; the other nine are grey because they have
    // none.
    EXPECT_EQ(icons(),
              QStringList({"check_off", "check_off_grey", "check_off_grey", "check_off_grey",
                           "check_off_grey", "check_off_grey", "check_off_grey", "check_off_grey",
                           "check_off_grey", "check_off_grey"}));
    EXPECT_EQ(row(2).subItem(1), "Email Subject contains");
    EXPECT_EQ(row(2).tag(), "Email Subject contains");
    EXPECT_TRUE(row(2).foreColor().isValid());
    EXPECT_FALSE(row(0).foreColor().isValid());
    ASSERT_TRUE(okCloses());
    EXPECT_EQ(rules(), tenLines(",Email Subject contains,"));
    EXPECT_EQ(options().AllRulesMustMatch, "False");
    // Ten commas put False in field 10; the fields before it were empty and stay empty.
    EXPECT_EQ(host.filter->options, ",,,,,,,,,,False");
}

TEST_F(FilterSetup, ValuesAreShownQuotedAndWrittenBackAsStored) {
    QStringList thirty;
    for (int i = 1; i <= 30; ++i)
        thirty.append(QString("v%1").arg(i));
    // The first line of a kind wins, so "second" appears nowhere, and its "yes" comes back as
    // True. The unknown kind is dropped when the file is written.
    writeRules("yes,Email Subject contains,a%2Cb\r\n"
               "True,Email Subject contains,second\r\n"
               "True,Email Body contains," +
               thirty.join(',').toUtf8() +
               "\r\n"
               "True,Bogus kind,x\r\nTrue,Email Header Block contains\r\n");
    open();
    EXPECT_EQ(row(2).subItem(1), "Email Subject contains \"a,b\"");
    EXPECT_EQ(row(2).smallIcon(), "check");
    QString shown = "Email Body contains";
    // The row summary stops after 24 values, ending in "v24" ETC, though all 30 are written back
    // to the file. This limit and the quotes around each value differ from the text the rule
    // editor composes.
    for (int i = 1; i <= 24; ++i)
        shown += QString(" \"v%1\" ").arg(i) + (i == 24 ? "ETC" : "OR");
    EXPECT_EQ(row(3).subItem(1), shown);
    EXPECT_EQ(row(4).smallIcon(), "check_off_grey"); // a two-field line is no rule
    ASSERT_TRUE(okCloses());
    QByteArray expected = tenLines("True,Email Subject contains,a%2Cb,");
    expected.replace(",Email Body contains,\r\n",
                     "True,Email Body contains," + thirty.join(',').toUtf8() + ",\r\n");
    EXPECT_EQ(rules(), expected);

    // Written lists end in a comma, so reading one back must not add an empty value or a further
    // comma.
    open();
    ASSERT_TRUE(okCloses());
    EXPECT_EQ(rules(), expected) << "a second OK must give the same bytes";
}

TEST_F(FilterSetup, ForAllMessagesGreysTheOtherRowsAndDisablesTheChoice) {
    // The three lines cover ticked with a value, unticked with a value, and ticked without one;
    // ticking the first row has to grey all of them and still keep their ticks.
    writeRules("True,Email Subject contains,a\r\n,Email Body contains,b\r\n"
               "True,Email Header Block contains,\r\n");
    host.filter->options = ",,,,,,,,,,True";
    open();
    EXPECT_TRUE(dialog->IfMet[1].value());
    clickTick(0);
    EXPECT_EQ(icons().mid(0, 5), QStringList({"check", "check_off_grey", "check_grey",
                                              "check_off_grey", "check_grey"}));
    EXPECT_FALSE(dialog->IfMet[0].enabled());
    EXPECT_FALSE(dialog->IfMet[1].enabled());
    EXPECT_FALSE(dialog->Label2.enabled());
    EXPECT_FALSE(dialog->Command5.enabled());
    ASSERT_TRUE(okCloses());
    // The choice between any and all rules has no meaning while all messages count, so its field
    // is stored empty, although True was loaded.
    EXPECT_EQ(options().AllRulesMustMatch, "");
    EXPECT_TRUE(rules().startsWith("True,For all messages,on\r\n,From/Reply-to address contains,"
                                   "\r\nTrue,Email Subject contains,a,\r\n"));
    EXPECT_TRUE(rules().contains("\r\nTrue,Email Header Block contains,\r\n"));
}

TEST_F(FilterSetup, ClicksOnRows) {
    writeRules("True,Email Subject contains,a\r\n,Email Body contains,b\r\n"
               "True,Email Header Block contains,\r\n");
    open();
    EXPECT_FALSE(dialog->Command5.enabled()) << "disabled until the first mouse-up";
    struct Case {
        int kind;
        double x;
        QString before, after;
        bool editEnabled;
    };
    // The cases form one sequence, and the order matters: row 3 is ticked in the third case,
    // greyed when row 0 is ticked, and loses its tick while grey in the seventh.
    const Case cases[] = {
        {1, 100, "check_off_grey", "check_off_grey", true}, // greyed, no values: no tick
        {4, 100, "check_grey", "check_off_grey", true},     // greyed ticked: unticked
        {3, 100, "check_off", "check", true},               // values: toggles
        {2, 100, "check", "check_off", true},
        {2, 2000, "check_off", "check_off", true}, // the summary column ticks nothing
        {0, 100, "check_off", "check", false},
        {3, 100, "check_grey", "check_off_grey", false}, // greyed while all messages count
        {0, 100, "check", "check_off", false},           // the row of all messages edits nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " from " << c.before.toStdString());
        // A mismatch stops the test, since the later cases build on the state left by this one.
        ASSERT_EQ(row(c.kind).smallIcon(), c.before);
        clickTick(c.kind, c.x);
        EXPECT_EQ(row(c.kind).smallIcon(), c.after);
        EXPECT_EQ(dialog->Command5.enabled(), c.editEnabled);
    }
    // Row 3 has the value b and loses its grey again, while row 1 has no values and stays grey.
    EXPECT_EQ(row(3).smallIcon(), "check_off") << "unticking all messages makes rows active again";
    EXPECT_EQ(row(1).smallIcon(), "check_off_grey");
}

TEST_F(FilterSetup, AllMessagesRowIsKnownByItsKindAndHasNoEditor) {
    open();
    dialog->lRules.setSelectedItem(&row(0));
    dialog->lRules_DblClick();
    EXPECT_EQ(editorOpened, 0);
    // Changed text and a value on the first row must not matter: the tick still greys the other
    // rows and DoRules() still answers false.
    row(0).setSubItem(1, "For all messages \"x\"");
    row(0).setSubItemTag(1, "x");
    clickTick(0);
    EXPECT_EQ(row(0).smallIcon(), "check");
    EXPECT_FALSE(dialog->DoRules());
    EXPECT_EQ(row(2).smallIcon(), "check_off_grey");

    dialog->lRules.setSelectedItem(&row(2));
    dialog->lRules_DblClick();
    EXPECT_EQ(editorOpened, 1) << "a double-click edits whatever the button's state";
    dialog->Command3_Click();
    EXPECT_EQ(advancedOpened, 1);
}

TEST_F(FilterSetup, AddressesAndMailboxes) {
    // Field 3 holds an invalid address and there is a twelfth field. OK keeps the first, which
    // nobody edited, and drops the second.
    host.filter->options = "True,,a%2Cb@x.org,not an address,,1,True,,,,True,extra";
    host.filter->mailboxList = "bob@x.org,gone@x.org";
    open();
    EXPECT_EQ(dialog->Too.text(), "a,b@x.org");
    EXPECT_EQ(dialog->Cc.text(), "not an address") << "a stored address is shown as it is";
    EXPECT_FALSE(dialog->Cc.visible());
    EXPECT_FALSE(dialog->lAccounts.item(1)->checked());
    EXPECT_TRUE(dialog->lAccounts.item(2)->checked());
    EXPECT_EQ(dialog->lAccounts.item(3)->subItem(1), "cy@x.org");

    dialog->Command9_Click();
    EXPECT_EQ(dialog->Command9.caption(), "Less...");
    EXPECT_TRUE(dialog->Cc.visible());
    EXPECT_TRUE(dialog->Bcc.visible());
    dialog->Bcc.setText("c@x.org");
    dialog->Command9_Click();
    EXPECT_EQ(dialog->Command9.caption(), "More...");
    EXPECT_FALSE(dialog->Bcc.visible());
    dialog->lAccounts.item(3)->setChecked(true);
    ASSERT_TRUE(okCloses());
    EXPECT_EQ(host.filter->options, "True,,a%2Cb@x.org,not an address,c@x.org,1,True,,,,True");
    // The names meant for display are joined with a comma and a space, the stored list with a
    // comma alone.
    EXPECT_EQ(host.filter->mailboxNames, "bob@x.org, cy@x.org");
    EXPECT_EQ(host.filter->mailboxList, "bob@x.org,cy@x.org");
    EXPECT_TRUE(dialogs.shown.isEmpty());

    open();
    dialog->lAccounts.item(2)->setChecked(false);
    dialog->lAccounts.item(3)->setChecked(false);
    ASSERT_TRUE(okCloses());
    EXPECT_EQ(host.filter->mailboxNames, "");
    EXPECT_EQ(host.filter->mailboxList, "");
}

TEST_F(FilterSetup, InvalidTypedAddressKeepsTheDialogOpen) {
    host.filter->options = ",,old@x.org";
    open();
    dialog->Too.setText("nobody at all");
    EXPECT_FALSE(okCloses());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains("nobody at all"));
    EXPECT_EQ(dialogs.shown[0].style, platform::vbExclamation);
    // The check of the address comes before the saving, so neither the filter nor the rule file
    // has changed at this point.
    EXPECT_EQ(host.filter->options, ",,old@x.org");
    EXPECT_FALSE(QFile::exists(ruleFile())) << "nothing is saved while the dialog stays open";
    dialog->Too.setText("\"Lee, Ann\" <lee@x.org>");
    ASSERT_TRUE(okCloses());
    EXPECT_EQ(options().To, "\"Lee%2C Ann\" <lee@x.org>") << "a named address is taken";
    open();
    dialog->Too.setText("");
    ASSERT_TRUE(okCloses());
    EXPECT_EQ(options().To, "");
}

TEST_F(FilterSetup, RuleFileThatCannotBeWrittenIsReported) {
    writeRules("True,Email Subject contains,a\r\n");
    FaultyFileSystem fs;
    platform::ScopedService<platform::FileSystem> useFs(fs);
    // Fails the writing of the rule file alone; reading it still works, so the dialog opens
    // normally.
    fs.failOn(FsOp::Write, "NewsFilter.csv");
    open();
    dialog->lAccounts.item(1)->setChecked(true);
    EXPECT_FALSE(okCloses());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].style, platform::vbCritical);
    EXPECT_TRUE(dialogs.shown[0].text.contains(ruleFile()));
    // The mailbox ticked above is not stored either, because the filter is changed after the rule
    // file has been written. Once the failure is cleared, a second OK in the same dialog stores
    // it.
    EXPECT_EQ(host.filter->mailboxList, "");
    EXPECT_EQ(host.filter->options, "");
    EXPECT_EQ(rules(), "True,Email Subject contains,a\r\n");
    fs.clearFailures();
    ASSERT_TRUE(okCloses());
    EXPECT_EQ(host.filter->mailboxList, "ann@x.org");
}

TEST_F(FilterSetup, HelpAndF1ShowTheFilterPage) {
    program.write("help/filters_edit.htm", "<html></html>");
    open();
    dialog->Command4_Click();
    for (QWidget* widget :
         {dialog->Too.widget(), dialog->lRules.widget(), static_cast<QWidget*>(dialog.get())}) {
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(widget, &f1);
    }
    // One opening comes from the help button and three from F1, sent to the text box, the rule
    // list and the dialog.
    EXPECT_EQ(help.opened, QStringList(4, program.file("help/filters_edit.htm")));
    dialog->Command2_Click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(QFile::exists(ruleFile()));
}

TEST(FilterSetupRows, Summaries) {
    // Empty values are skipped and leave no stray OR, and stored escapes are decoded for display,
    // so %0A becomes a line break inside the quotes.
    EXPECT_EQ(filters::RuleSummary({}), "");
    EXPECT_EQ(filters::RuleSummary({"one", ""}), " \"one\"");
    EXPECT_EQ(filters::RuleSummary({"a", "", "b%0Ac"}), " \"a\" OR \"b\nc\"");
}

} // namespace
