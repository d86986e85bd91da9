/*
 * Checks how the values of a window's controls are saved to an option file and loaded back. A file
 * holds one line per control, made of its name, its index and its value, and loading finds the
 * control for each line by name and index. The tests cover the exact bytes and the round trip,
 * lines that do not fit the window, and two windows that keep their lines in one file.
 */
#include "core/OptionFile.h"
#include "tests/controls/TestWindow.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace platform::controls;
using core::LoadFormSettings;
using core::SaveFormSettings;
using core::SaveSharedFormSettings;
using testing_support::TempFolder;
using testing_support::TestWindow;

namespace {

// The lines follow the order in which TestWindow declares its controls, and PLog's follow its
// index list 1, 0, 2. Commas and line breaks inside a value are percent-coded because they
// separate fields and lines, while the % of "50%" stays as it is. A control outside an array has
// index 0. Check boxes are stored as numbers, option buttons as True or False.
const QByteArray golden = "PTxtName,0,Smith%2C John%0D%0Aline 2\r\n"
                          "PCboRun,0,30 Minutes\r\n"
                          "PLstPeople,0,a@b.c,x%2Cy\r\n"
                          "PLblNote,0,Note: 50%\r\n"
                          "PViewMessage,0,1\r\n"
                          "PAttachments,0,2\r\n"
                          "PLog,1,False\r\n"
                          "PLog,0,True\r\n"
                          "PLog,2,False\r\n";

// The squasher's and the size limit's windows, which keep their lines in one file.
class SquasherWindow : public QWidget {
public:
    ControlCollection Controls{this};
    TextBox PTxtSquashChars{Controls, "PTxtSquashChars"};
    ControlArray<OptionButton> PSquashFormat{Controls, "PSquashFormat", {0, 1, 2}};
};

// The index list {1, 0} sets the order of the saved lines, while [1] picks the button by its index
// and not by its position. The drop-down list is filled in the constructor because loading can
// only select an entry that is already there.
class SizeWindow : public QWidget {
public:
    ControlCollection Controls{this};
    ControlArray<OptionButton> PApplyTo{Controls, "PApplyTo", {1, 0}};
    ControlArray<OptionButton> Psize{Controls, "Psize", {0, 1}};
    ComboBox PCboMax{Controls, "PCboMax"};
    SizeWindow() {
        for (const char* entry : {"10 kb", "1 mb", "2 mb"})
            PCboMax.addItem(QString::fromLatin1(entry));
    }
};

} // namespace

TEST(OptionFileForm, SavesGoldenBytesAndLoadsThemBack) {
    TempFolder dir;
    const QString path = dir.file("Default.prf");
    {
        TestWindow w;
        w.fillRun();
        w.PTxtName.setText("Smith, John\r\nline 2");
        w.PCboRun.setText("30 Minutes");
        // The empty entry is left out of the file, so only two of the three come back; "x,y" shows
        // that a comma inside an entry does not split it.
        for (const char* entry : {"a@b.c", "", "x,y"})
            w.PLstPeople.addItem(QString::fromLatin1(entry));
        w.PLblNote.setCaption("Note: 50%");
        w.PViewMessage.setValue(CheckBox::Checked);
        w.PAttachments.setValue(CheckBox::Grayed);
        w.PLog[0].setValue(true);
        // Pop and pBar have names that do not mark them as option controls, so their values must
        // be missing from the file.
        w.Pop.setText("not stored");
        w.pBar.setValue(CheckBox::Checked);
        ASSERT_TRUE(SaveFormSettings(path, w.Controls));
    }
    EXPECT_EQ(dir.read("Default.prf"), golden);

    TestWindow fresh;
    fresh.fillRun();
    int logClicks = 0;
    int nameChanges = 0;
    // Connected before the load, so the signals that loading itself raises are counted.
    fresh.PLog.connect(&OptionButton::clicked, &fresh, [&](int) { ++logClicks; });
    QObject::connect(&fresh.PTxtName, &TextBox::changed, [&] { ++nameChanges; });
    LoadFormSettings(path, fresh.Controls);
    EXPECT_EQ(fresh.PTxtName.text(), "Smith, John\r\nline 2");
    EXPECT_EQ(fresh.PCboRun.listIndex(), 1);
    EXPECT_EQ(fresh.PLstPeople.entries(), (QStringList{"a@b.c", "x,y"}));
    EXPECT_EQ(fresh.PLblNote.caption(), "Note: 50%");
    EXPECT_EQ(fresh.PViewMessage.value(), CheckBox::Checked);
    EXPECT_EQ(fresh.PAttachments.value(), CheckBox::Grayed);
    EXPECT_TRUE(fresh.PLog[0].value());
    EXPECT_FALSE(fresh.PLog[1].value() || fresh.PLog[2].value());
    EXPECT_EQ(fresh.Pop.text(), "");
    EXPECT_EQ(fresh.pBar.value(), CheckBox::Unchecked);
    // Loading runs the handlers as the user's changes would, once per real change.
    EXPECT_EQ(logClicks, 1);
    EXPECT_EQ(nameChanges, 1);

    // A second load changes nothing but the list, which holds its entries twice.
    LoadFormSettings(path, fresh.Controls);
    EXPECT_EQ(logClicks, 1);
    EXPECT_EQ(nameChanges, 1);
    // Loading appends to a list without clearing it: two entries and two more make four.
    EXPECT_EQ(fresh.PLstPeople.listCount(), 4);
}

TEST(OptionFileForm, LinesTheWindowCannotTakeAreSkipped) {
    TempFolder dir;
    TestWindow w;
    w.fillRun();
    w.PCboRun.setListIndex(2);
    w.PLog[1].setValue(true);
    // In order: no such control, a button overruled later, an entry the list lacks, the button
    // that wins, a word that is no check value, a line without a value, and a control that is not
    // an option. The valid last line shows that loading carries on past the others.
    const QString path = dir.write("o.prf", "PTxtGone,0,x\r\n"
                                            "PLog,2,True\r\n"
                                            "PCboRun,0,2 Hours\r\n"
                                            "PLog,0,True\r\n"
                                            "PViewMessage,0,maybe\r\n"
                                            "PAttachments,0\r\n"
                                            "Print,0,Pressed\r\n"
                                            "PTxtName,0,kept\r\n");
    LoadFormSettings(path, w.Controls);
    EXPECT_EQ(w.PCboRun.text(), "1 Hour"); // no such entry: the selection stays
    EXPECT_TRUE(w.PLog[0].value());        // the last of the group's lines wins
    // Selecting one button clears the rest of its group, including button 1, which was set before
    // the load.
    EXPECT_FALSE(w.PLog[1].value() || w.PLog[2].value());
    EXPECT_EQ(w.PViewMessage.value(), CheckBox::Unchecked);
    EXPECT_EQ(w.PAttachments.value(), CheckBox::Unchecked);
    EXPECT_EQ(w.Print.caption(), "");
    EXPECT_EQ(w.PTxtName.text(), "kept");
    EXPECT_EQ(w.Controls.find("PTxtGone"), nullptr);
}

TEST(OptionFileForm, WindowsSharingAFileKeepEachOthersLines) {
    TempFolder dir;
    const QString path = dir.file("sDefault.prf");
    SquasherWindow squasher;
    squasher.PTxtSquashChars.setText("160");
    squasher.PSquashFormat[2].setValue(true);
    SizeWindow size;
    size.Psize[1].setValue(true);
    size.PApplyTo[1].setValue(true);
    size.PCboMax.setText("1 mb");

    ASSERT_TRUE(SaveSharedFormSettings(path, squasher.Controls));
    // The second window adds its lines behind those already in the file and does not replace them.
    ASSERT_TRUE(SaveSharedFormSettings(path, size.Controls));
    const QByteArray squasherLines = "PTxtSquashChars,0,160\r\nPSquashFormat,0,False\r\n"
                                     "PSquashFormat,1,False\r\nPSquashFormat,2,True\r\n";
    QByteArray sizeLines = "PApplyTo,1,True\r\nPApplyTo,0,False\r\n"
                           "Psize,0,False\r\nPsize,1,True\r\nPCboMax,0,1 mb\r\n";
    EXPECT_EQ(dir.read("sDefault.prf"), squasherLines + sizeLines);

    squasher.PTxtSquashChars.setText("80");
    ASSERT_TRUE(SaveSharedFormSettings(path, squasher.Controls));
    // Saving again takes out the window's old lines and writes the new ones at the end, so the two
    // blocks change places but neither is doubled.
    EXPECT_EQ(dir.read("sDefault.prf"), sizeLines + QByteArray(squasherLines).replace("160", "80"));

    SizeWindow reopened;
    // The file also holds the squasher's lines, which have no controls here and are passed over.
    LoadFormSettings(path, reopened.Controls);
    EXPECT_TRUE(reopened.Psize[1].value());
    EXPECT_EQ(reopened.PCboMax.text(), "1 mb");
}
