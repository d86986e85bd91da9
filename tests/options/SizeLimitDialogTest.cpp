// The forwarded-attachment size dialog: the size list under a decimal-comma locale, what it
// reads and writes byte for byte (beside the squasher's lines), the enabling of its groups, Add
// and Delete, a write that fails and a second opening.
#include "core/SizeLimitFile.h"
#include "options/SizeLimitEntries.h"
#include "options/frmAttachmentsSize.h"
#include "tests/options/OptionsDialogFixture.h"
#include "tests/options/PickerScript.h"

#include <QFileInfo>
#include <QLocale>

using namespace platform::controls;
using namespace testing_support;
using options::frmAttachmentsSize;

namespace {

// Expected entries in list order: tens of kb to 100, hundreds to 900, then half megabytes from 1
// to 10, which makes 10 + 8 + 19 = 37. Written out by hand so that it does not depend on the
// locale under test.
const QStringList kSizes = {"10 kb",  "20 kb",  "30 kb",  "40 kb",  "50 kb",  "60 kb",  "70 kb",
                            "80 kb",  "90 kb",  "100 kb", "200 kb", "300 kb", "400 kb", "500 kb",
                            "600 kb", "700 kb", "800 kb", "900 kb", "1 mb",   "1.5 mb", "2 mb",
                            "2.5 mb", "3 mb",   "3.5 mb", "4 mb",   "4.5 mb", "5 mb",   "5.5 mb",
                            "6 mb",   "6.5 mb", "7 mb",   "7.5 mb", "8 mb",   "8.5 mb", "9 mb",
                            "9.5 mb", "10 mb"};

// The user's locale writes numbers with a decimal comma while it lives.
struct DecimalCommaLocale {
    DecimalCommaLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // Sets the C locale rather than whichever default was in force before, so a test that needs
    // another default must set it again after this ends.
    ~DecimalCommaLocale() { QLocale::setDefault(QLocale::c()); }
};

// The dialog is made once per test and kept through each open(), so a second open() in a test
// shows what Initalise() resets and what it reads again.
class SizeLimitDialog : public OptionsDialogFixture {
protected:
    // Initalise() reads the profile files, so a test writes them before calling this.
    void open() {
        dialog.Initalise();
        dialog.show();
    }
    // The enabled state of the apply-to group, its list and its buttons.
    QList<bool> groupEnabled() const {
        // The order matters to the expected lists: true, true, true, false, false, false means the
        // group and both choices are on while the list and its two buttons are off.
        return {dialog.FSquash.enabled(),     dialog.PApplyTo[0].enabled(),
                dialog.PApplyTo[1].enabled(), dialog.List3.enabled(),
                dialog.Command9.enabled(),    dialog.Command10.enabled()};
    }

    frmAttachmentsSize dialog{main};
};

} // namespace

TEST(SizeLimitDialogEntries, ThirtySevenSizesWithAPointWhateverTheLocale) {
    DecimalCommaLocale comma;
    // Guards the rest of the test: if the comma locale had not taken hold, the checks below would
    // pass without proving anything.
    ASSERT_EQ(QLocale().toString(1.5), "1,5");
    EXPECT_EQ(options::SizeLimitEntries(), kSizes);
    // The default is an index into the list, so inserting a size before "2 mb" (index 20) means
    // moving the constant too.
    EXPECT_EQ(options::SizeLimitEntries()[options::kDefaultSizeEntry], "2 mb");
    EXPECT_EQ(core::SizeWithDecimalPoint("1,5 mb"), "1.5 mb");
    EXPECT_EQ(core::SizeWithDecimalPoint("1.5 mb"), "1.5 mb");
    // A text that already holds a point is left alone, so the comma here stays a thousands mark;
    // only a comma without a point, as in "1,5 mb", is turned into one.
    EXPECT_EQ(core::SizeWithDecimalPoint("1,000.5 kb"), "1,000.5 kb");
}

TEST_F(SizeLimitDialog, WithoutFilesTheDesignStateWithTwoMegabytes) {
    open();
    EXPECT_EQ(dialog.windowTitle(), "  Forwarded Attachments: Size  ");
    EXPECT_EQ(dialog.PCboMax.entries(), kSizes);
    EXPECT_EQ(dialog.PCboMax.text(), "2 mb");
    EXPECT_FALSE(dialog.PCboMax.enabled());
    EXPECT_TRUE(dialog.Psize[0].value());
    EXPECT_TRUE(dialog.PApplyTo[1].value());
    // PApplyTo[1] is chosen, yet its list stays off: with Psize[0] chosen the whole group is
    // disabled, whatever the inner choice.
    EXPECT_EQ(groupEnabled(), QList<bool>({false, false, false, false, false, false}));
}

TEST_F(SizeLimitDialog, TheChoicesEnableTheSizeListAndTheApplyToGroup) {
    // The blank line between the addresses must not become an entry in List3.
    writeProfileFile("asDefault.prf", "ann@x.org\r\n\r\nbob@x.org\r\n");
    // The first line belongs to the squasher; reading must pass over it and still find the two
    // choices after it.
    writeProfileFile("sDefault.prf", "PTxtSquashChars,0,99\r\nPsize,1,True\r\nPApplyTo,0,True\r\n");
    open();
    EXPECT_EQ(dialog.List3.entries(), QStringList({"ann@x.org", "bob@x.org"}));
    EXPECT_TRUE(dialog.Psize[1].value());
    EXPECT_TRUE(dialog.PCboMax.enabled());
    EXPECT_EQ(groupEnabled(), QList<bool>({true, true, true, false, false, false}));
    dialog.PApplyTo[1].setValue(true);
    // Command10 comes on together with the list here, although the test has selected no row; the
    // squasher's delete button waits for a selection.
    EXPECT_EQ(groupEnabled(), QList<bool>({true, true, true, true, true, true}));
    // The outer choice wins over the inner one: PApplyTo[1] is still set, but everything below
    // Psize[0] goes off.
    dialog.Psize[0].setValue(true);
    EXPECT_FALSE(dialog.PCboMax.enabled());
    EXPECT_EQ(groupEnabled(), QList<bool>({false, false, false, false, false, false}));
}

TEST_F(SizeLimitDialog, AStoredSizeFindsItsEntryOrLeavesTwoMegabytes) {
    // Commas separate the fields of a line, so one inside a value is stored as %2C: "1%2C5 mb" is
    // read as "1,5 mb" and shown as "1.5 mb". The match is exact in case, so "3 MB" finds no entry
    // and the default stays.
    const std::pair<QByteArray, QString> cases[] = {
        {"PCboMax,0,3.5 mb\r\n", "3.5 mb"},
        {"PCboMax,0,1%2C5 mb\r\n", "1.5 mb"}, // saved with a decimal comma
        {"PCboMax,0,3 MB\r\n", "2 mb"},
        {"PCboMax,0,\r\n", "2 mb"},
    };
    for (const auto& [file, shown] : cases) {
        SCOPED_TRACE(file.toStdString());
        writeProfileFile("sDefault.prf", file);
        // The same dialog is opened for each case, so the default must be set afresh: "3 MB" comes
        // after "1.5 mb" and still has to show "2 mb".
        open();
        EXPECT_EQ(dialog.PCboMax.text(), shown);
    }
}

TEST_F(SizeLimitDialog, ApplyWritesAPointUnderADecimalCommaAndCancelKeepsIt) {
    DecimalCommaLocale comma;
    open();
    dialog.Psize[1].setValue(true);
    dialog.PCboMax.setText("1.5 mb");
    // Set up before Command9 is clicked, because that click is what opens the picker.
    whenPickerOpens([](options::frmAddEmail& picker) {
        picker.List1.setListIndex(2);
        picker.Command1.click();
    });
    dialog.Command9.click();
    EXPECT_EQ(dialog.List3.entries(), QStringList{"bob@x.org"});
    // The added address becomes the selected row, so Command10 can delete it straight away further
    // down.
    EXPECT_EQ(dialog.List3.listIndex(), 0);
    EXPECT_TRUE(dialog.Command10.enabled());
    dialog.Command4.click();
    EXPECT_TRUE(dialog.isVisible());
    // The order of the lines is part of the format checked here: PApplyTo runs from 1 down to 0,
    // Psize from 0 up to 1, and the size comes last.
    const QByteArray saved = "PApplyTo,1,True\r\nPApplyTo,0,False\r\n"
                             "Psize,0,False\r\nPsize,1,True\r\nPCboMax,0,1.5 mb\r\n";
    EXPECT_EQ(readProfileFile("sDefault.prf"), saved);
    EXPECT_EQ(readProfileFile("asDefault.prf"), "bob@x.org\r\n");

    // From here the dialog differs from both files, in the size and in the list. Command2 must
    // drop both changes, so the files are compared with what Command4 wrote.
    dialog.PCboMax.setText("10 mb");
    dialog.Command10.click();
    dialog.Command2.click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(readProfileFile("sDefault.prf"), saved);
    EXPECT_EQ(readProfileFile("asDefault.prf"), "bob@x.org\r\n");
}

TEST_F(SizeLimitDialog, OkWithAnEmptyListLeavesAnEmptyFile) {
    writeProfileFile("asDefault.prf", "gone@x.org\r\n");
    open();
    dialog.Psize[1].setValue(true);
    dialog.List3.setListIndex(0);
    dialog.Command10.click();
    // The deleted row was the only one, and with nothing left to delete the button goes off.
    EXPECT_FALSE(dialog.Command10.enabled());
    dialog.Command1.click();
    EXPECT_FALSE(dialog.isVisible());
    // Checked apart from the contents, so that an emptied file is told from a removed one. The old
    // address must not survive in it either.
    EXPECT_TRUE(QFileInfo::exists(profileFile("asDefault.prf")));
    EXPECT_EQ(readProfileFile("asDefault.prf"), "");
}

TEST_F(SizeLimitDialog, AFailedWriteIsReportedAndTheDialogStaysOpen) {
    // Each file fails in its own turn, since saving writes both and a failure of either must keep
    // the dialog open.
    for (const char* file : {"sDefault.prf", "asDefault.prf"}) {
        open();
        // The click is handed over as a function, so the helper decides when the save runs.
        expectUnsavedReported(
            dialog, [this] { dialog.Command1.click(); }, file);
    }
}

TEST_F(SizeLimitDialog, ASecondOpeningListsEachEntryOnceFromTheFiles) {
    writeProfileFile("asDefault.prf", "ann@x.org\r\n");
    open();
    // Changes the dialog but not the files, so the next open() has to bring back Psize[0] and
    // switch the size list off again.
    dialog.Psize[1].setValue(true); // unsaved
    open();
    // Filling the lists without clearing them first would show the address twice here and 74 sizes
    // below.
    EXPECT_EQ(dialog.List3.entries(), QStringList{"ann@x.org"});
    EXPECT_EQ(dialog.PCboMax.entries(), kSizes);
    EXPECT_TRUE(dialog.Psize[0].value());
    EXPECT_FALSE(dialog.PCboMax.enabled());
}

TEST_F(SizeLimitDialog, F1OnOkSavesAndClosesElsewhereItOpensHelp) {
    program.write("help/format_attachments_sizes.htm", "<html></html>");
    open();
    // sendEvent() does not take ownership, so one event on the stack can serve both widgets.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(dialog.Psize[0].widget(), &f1);
    ASSERT_EQ(help.opened.size(), 1);
    EXPECT_TRUE(dialog.isVisible());
    QApplication::sendEvent(dialog.Command1.widget(), &f1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(QFileInfo::exists(profileFile("sDefault.prf")));
    // Still one: F1 on the OK button saves and closes without opening the help a second time.
    EXPECT_EQ(help.opened.size(), 1);
}
