/*
 * Drives the advanced options dialog by calling its click handlers directly and compares the
 * comma-separated options string that OK stores through the fake host. A test puts a string on the
 * selected filter, opens the dialog, which reads that string together with the values handed over
 * by its opener, changes some controls and presses OK or Cancel. Counting from 0, fields 2 to 4
 * and field 10 come from the opener, and the others from the dialog's own controls. Scripted
 * dialogs and help record what would have been shown, and the last test goes through the real
 * setup dialog instead.
 */
#include "filters/frmFilters.h"
#include "filters/frmRules.h"
#include "tests/filters/FilterDialogFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using filters::ForwardValues;
using filters::frmFilters;
using platform::controls::CheckBox;
using namespace testing_support;

namespace {

class AdvancedFilter : public FilterDialogFixture {
protected:
    // The options must be on the host before Initalise, which reads them from the selected filter.
    // Opening again destroys the previous dialog, so a reference returned by an earlier call is
    // then dangling.
    frmFilters& open(const QString& options, const ForwardValues& values = {}) {
        host.filter->options = options;
        dialog = std::make_unique<frmFilters>(host, nullptr);
        dialog->Initalise(values);
        dialog->show();
        return *dialog;
    }
    // Returns the options of the filter selected after OK, which need not be the one the dialog
    // was opened for. A filter must be selected, since the optional is dereferenced unchecked.
    QString ok() {
        dialog->Command3_Click();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        return host.filter->options;
    }
    bool ticked(const CheckBox& box) const { return box.value() == CheckBox::Checked; }

    std::unique_ptr<frmFilters> dialog;
};

TEST_F(AdvancedFilter, RecordOpensAndIsWrittenBackWholeWithTheOpenersValues) {
    // The comma in the file name would split the field, so the stored form has it as %2C; the
    // dialog has to decode it for display and encode it again on OK.
    const QString reply = program.write("re,ply.htm", "<p>thanks</p>");
    const QString storedReply = QString(reply).replace(",", "%2C");
    const ForwardValues forward{"to@x.org", "c,c@x.org", "", true};
    // In the third case a, b, c and the closing False give way to the opener's values. In the last
    // one "not an address" in field 9 is dropped, and no mailbox is selected to supply a default.
    const struct {
        QString stored;
        QString written;
    } cases[] = {
        // Missing fields read empty: "Leave on Server", no stop, no reply.
        {"", "False,False,to@x.org,c%2Cc@x.org,,0,False,0,,,True"},
        {"True,True", "True,True,to@x.org,c%2Cc@x.org,,0,False,0,,,True"},
        // "True" in fields 5 and 7 shows ticked and is written "1"; trailing empty fields go.
        {"False,False,a,b,c,True,True,True," + storedReply + ",me@x.org,False,,,",
         "False,False,to@x.org,c%2Cc@x.org,,1,True,1," + storedReply + ",me@x.org,True"},
        {"False,False,,,,0,,1,,not an address,False",
         "False,False,to@x.org,c%2Cc@x.org,,0,False,1,,,True"},
    };
    for (const auto& c : cases) {
        open(c.stored, forward);
        EXPECT_EQ(dialog->windowTitle(), "Advanced options for Filter 'News'");
        EXPECT_EQ(ok(), c.written) << c.stored.toStdString();
        EXPECT_EQ(core::FilterOptions::parse(c.written).ReplyMessageFile,
                  c.stored.contains("re%2Cply") ? storedReply : "");
    }
    // True in fields 0 and 1 selects the second button of Matched and DoForward, while True in
    // field 6 selects the first button of Remove.
    open("True,True,,,,True,True,True," + storedReply + ",me@x.org,");
    EXPECT_TRUE(dialog->Matched[1].value());
    EXPECT_TRUE(dialog->DoForward[1].value());
    EXPECT_TRUE(ticked(dialog->StopFilter));
    EXPECT_TRUE(dialog->Remove[0].value());
    EXPECT_TRUE(ticked(dialog->Reply));
    EXPECT_EQ(dialog->MessageFile.text(), reply);
    EXPECT_EQ(dialog->aFrom.text(), "me@x.org");
}

TEST_F(AdvancedFilter, EnablingRulesAndDisabledBoxesStillStored) {
    open("False,False,,,,0,True,0,,me@x.org,");
    const auto usable = [&] {
        return QList<bool>{dialog->MessageFile.enabled(), dialog->Command6.enabled(),
                           dialog->aFrom.enabled(), dialog->Remove[0].enabled(),
                           dialog->Remove[1].enabled()};
    };
    // An unusable box takes the button colour as its background and a usable one the normal Base
    // colour, which is what the variable window holds.
    const QColor face = QApplication::palette().color(QPalette::Button);
    const QColor window = QApplication::palette().color(QPalette::Base);
    EXPECT_EQ(usable(), QList<bool>({false, false, false, false, false}));
    EXPECT_EQ(dialog->aFrom.widget()->palette().color(QPalette::Base), face);
    dialog->Reply.setValue(CheckBox::Checked);
    dialog->StopFilter.setValue(CheckBox::Checked);
    EXPECT_EQ(usable(), QList<bool>({true, true, true, true, true}));
    EXPECT_EQ(dialog->aFrom.widget()->palette().color(QPalette::Base), window);
    dialog->Reply.setValue(CheckBox::Unchecked);
    dialog->StopFilter.setValue(CheckBox::Unchecked);
    EXPECT_EQ(usable(), QList<bool>({false, false, false, false, false}));
    dialog->MessageFile.setText("/x/reply.txt");
    // Fields 5 and 7 are 0 because both boxes are unticked again, yet True in field 6, the path
    // set while its box was disabled and the address are all written.
    EXPECT_EQ(ok(), "False,False,,,,0,True,0,/x/reply.txt,me@x.org,False");
}

TEST_F(AdvancedFilter, DefaultFromIsTheSelectedMailboxesAddress) {
    const struct {
        QString mailbox, storedFrom, shown;
    } cases[] = {
        {"x@y.test (2)", "", "x@y.test"},
        {"x@y.test", "", "x@y.test"},
        {"x@y.test (2)", "me@x.org", "me@x.org"},
        {"", "", ""},
        {"", "nonsense", ""},
    };
    for (const auto& c : cases) {
        host.mailbox = c.mailbox;
        // Field 7 is 1, so the reply is on, and field 9 holds the stored address. A stored address
        // wins over the mailbox, the " (2)" after a mailbox name is cut off, and "nonsense" is not
        // shown.
        open(",,,,,,,1,," + c.storedFrom + ",");
        EXPECT_EQ(dialog->aFrom.text(), c.shown) << c.mailbox.toStdString();
    }
}

TEST_F(AdvancedFilter, MissingReplyFileIsKeptAndWarnedOfOnLeavingTheBox) {
    open("False,False,,,,0,False,1,/gone/reply.htm,me@x.org,False");
    EXPECT_EQ(dialog->MessageFile.text(), "/gone/reply.htm");
    dialog->MessageFile_LostFocus();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, "File /gone/reply.htm does not exist!");
    EXPECT_EQ(dialogs.shown[0].style, platform::vbCritical);
    // OK does not depend on the file being there: the path is written back unchanged after the
    // warning.
    EXPECT_EQ(ok(), "False,False,,,,0,False,1,/gone/reply.htm,me@x.org,False");

    const QString there = program.write("reply.txt", "thanks");
    open("");
    dialog->Reply.setValue(CheckBox::Checked);
    dialog->MessageFile.setText(there);
    dialog->MessageFile_LostFocus();
    dialog->MessageFile.setText("");
    dialog->MessageFile_LostFocus();
    EXPECT_EQ(dialogs.shown.size(), 1) << "an existing file or an empty box passes";

    // Browse: cancel and a missing choice change nothing; an existing file is taken.
    dialogs.textAnswers = {"", "/gone/other.htm", there};
    // The clicks use up the three scripted answers in order. The last thing shown is the file
    // chooser itself, so the existing file brought no message after it.
    for (int i = 0; i < 3; ++i)
        dialog->Command6_Click();
    EXPECT_EQ(dialog->MessageFile.text(), there);
    EXPECT_EQ(dialogs.shown.last().kind, "open");
}

TEST_F(AdvancedFilter, OkStoresIntoTheFilterItWasOpenedFor) {
    open("", {"a@x.org", "", "", false});
    dialog->Matched[1].setValue(true);
    // The main window's selection moves to another filter while the dialog is open.
    host.addFilter(core::FilterRecord{true, "Other", "keep", "", ""});
    // The return value is ignored because it would be the options of "Other", now selected; "News"
    // has moved to others[0], where the result is checked.
    ok();
    EXPECT_EQ(host.filter->options, "keep");
    ASSERT_EQ(host.others.size(), 1);
    EXPECT_EQ(host.others[0].options, "True,False,a@x.org,,,0,False,0,,,False");

    // The filter is gone by OK: said, and nothing stored anywhere.
    open("", {"a@x.org", "", "", false});
    // The dialog was opened for "Other" and finds its filter again by name, so renaming the record
    // is enough to make it vanish.
    host.filter->name = "Renamed";
    ok();
    EXPECT_EQ(dialogs.messages().last(),
              "The filter 'Other' no longer exists: its advanced options were not saved.");
    EXPECT_EQ(host.filter->options, "");
    EXPECT_EQ(host.others[0].options, "True,False,a@x.org,,,0,False,0,,,False");

    // No filter selected: the design state, and OK stores nothing.
    host.filter.reset();
    // Built by hand because open() writes to host.filter, which is empty here; ok() is avoided
    // below for the same reason.
    dialog = std::make_unique<frmFilters>(host, nullptr);
    dialog->Initalise({});
    EXPECT_FALSE(dialog->filterName());
    EXPECT_TRUE(dialog->Matched[0].value());
    EXPECT_TRUE(dialog->Remove[0].value());
    dialog->Command3_Click();
    EXPECT_EQ(host.others[0].options, "True,False,a@x.org,,,0,False,0,,,False");
}

TEST_F(AdvancedFilter, CancelHelpAndF1) {
    program.write("help/filters_edit.htm", "<html></html>");
    open("True");
    dialog->Command5_Click();
    for (QWidget* widget : {dialog->aFrom.widget(), dialog->Remove[1].widget(),
                            static_cast<QWidget*>(dialog.get())}) {
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(widget, &f1);
    }
    // One opening comes from the help button and three from F1, sent to a text box, an option
    // button and the dialog itself.
    EXPECT_EQ(help.opened, QStringList(4, program.file("help/filters_edit.htm")));
    dialog->Matched[0].setValue(true);
    dialog->Command4_Click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(host.filter->options, "True");
}

TEST_F(AdvancedFilter, AdvancedOpensModalOverTheSetupDialogWithItsValues) {
    filters::frmRules rules(host);
    rules.Initalise();
    rules.show();
    rules.Too.setText("to@x.org");
    rules.IfMet[1].setValue(true);
    QWidget* owner = nullptr;
    // Queued before the click because Command3_Click blocks in the modal dialog; the timer fires
    // inside that dialog's event loop and closes it with OK.
    QTimer::singleShot(0, [&] {
        auto* open = qobject_cast<frmFilters*>(QApplication::activeModalWidget());
        ASSERT_NE(open, nullptr);
        owner = open->parentWidget();
        open->DoForward[1].setValue(true);
        open->Command3_Click();
    });
    rules.Command3_Click();
    EXPECT_EQ(owner, &rules);
    // Field 1 comes from the button set in the advanced dialog, while the address and the closing
    // True come from Too and IfMet[1] of the setup dialog, which has not been saved yet.
    EXPECT_EQ(host.filter->options, "False,True,to@x.org,,,0,False,0,,,True");
    // The setup dialog's Cancel keeps what the advanced dialog stored.
    rules.Command2_Click();
    EXPECT_EQ(host.filter->options, "False,True,to@x.org,,,0,False,0,,,True");
}

} // namespace
