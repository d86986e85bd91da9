/*
 * Exercises saving the values of a window's controls to a text file and loading them again. A line
 * holds a control name, an index and the values, with commas and line breaks escaped. Saving walks
 * the controls in window order, while loading walks the file and applies each line that fits an
 * option control. A shared save also keeps the lines of other windows, and a save that fails
 * leaves the old file in place.
 */
#include "core/OptionFile.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/TempFolder.h"

#include <deque>
#include <gtest/gtest.h>

using namespace core;
using platform::ScopedService;
using platform::controls::ControlKind;
using platform::controls::ControlView;
using testing_support::FaultyFileSystem;
using testing_support::FsOp;
using testing_support::TempFolder;

namespace {

// A window seen through the view only: each control records what loading applies to it.
class FakeWindow : public platform::controls::WindowView {
public:
    struct Control : ControlView {
        QString name_;
        int index_ = 0;
        ControlKind kind_ = ControlKind::TextBox;
        QString value;
        QStringList list;
        // Points at the log of the owning window and is null until add() sets it, so neither
        // setter may run on a control made in another way.
        QStringList* applied = nullptr;

        QString name() const override { return name_; }
        int index() const override { return index_; }
        ControlKind kind() const override { return kind_; }
        QString valueText() const override { return value; }
        void setValueText(const QString& text) override {
            applied->append(QStringLiteral("%1(%2)=%3").arg(name_).arg(index_).arg(text));
            value = text;
        }
        QStringList entries() const override { return list; }
        void appendEntry(const QString& text) override {
            applied->append(QStringLiteral("%1(%2)+%3").arg(name_).arg(index_).arg(text));
            list.append(text);
        }
    };

    // Returns a reference into the deque, so a test can fill in a list right after the call. The
    // control points back at this window's log, so the window must stay where it is once it has
    // controls.
    Control& add(const QString& name, ControlKind kind, const QString& value = {}, int index = 0) {
        controls_.push_back(Control{});
        Control& c = controls_.back();
        c.name_ = name;
        c.index_ = index;
        c.kind_ = kind;
        c.value = value;
        c.applied = &applied;
        return c;
    }

    QList<ControlView*> controlViews() const override {
        QList<ControlView*> views;
        for (const Control& c : controls_)
            views.append(const_cast<Control*>(&c));
        return views;
    }

    QStringList applied;

private:
    // A deque keeps references valid when elements are pushed at the back; a vector could move
    // them and leave those from add() dangling.
    std::deque<Control> controls_;
};

} // namespace

// Text, combo, list and label kinds need the matching tag after the P, while option buttons and
// check boxes do without one. PTxt shows that nothing has to follow the tag.
TEST(OptionFile, OptionControlsByNameAndKind) {
    const struct {
        QString name;
        ControlKind kind;
        bool option;
    } cases[] = {
        {"PTxtCollectFirst", ControlKind::TextBox, true},
        {"PTxt", ControlKind::TextBox, true},
        {"PCboRun", ControlKind::ComboBox, true},
        {"PLstX", ControlKind::ListBox, true},
        {"PLblX", ControlKind::Label, true},
        {"PLog", ControlKind::OptionButton, true},
        {"PViewMessage", ControlKind::CheckBox, true},
        {"Pop", ControlKind::CheckBox, false},        // three characters
        {"pBar", ControlKind::CheckBox, false},       // lower-case "p"
        {"Print", ControlKind::CommandButton, false}, // a button keeps no value
        {"PTxtA", ControlKind::CheckBox, false},      // kind does not fit the name
        {"PFoo", ControlKind::TextBox, false},
        {"PCboX", ControlKind::TextBox, false},
        {"Label1", ControlKind::Label, false},
    };
    FakeWindow w;
    for (const auto& c : cases)
        EXPECT_EQ(isOptionControl(w.add(c.name, c.kind)), c.option) << c.name.toStdString();
}

// The line is split at its commas before the escapes are decoded, so x,y%2Cz, gives three values:
// "x", "y,z" and an empty one. A blank index counts as 0 and spaces around it are ignored, but a
// fraction, a term such as 5-2 or a number beyond the int range drops the whole line.
TEST(OptionFile, ParseLine) {
    const struct {
        QString text;
        std::optional<OptionLine> line;
    } cases[] = {
        {"PLog,0,True", OptionLine{"PLog", 0, {"True"}}},
        {"PTxtA,12,a%2Cb%0D%0Ac", OptionLine{"PTxtA", 12, {"a,b\r\nc"}}},
        {"PLstA,0,x,y%2Cz,", OptionLine{"PLstA", 0, {"x", "y,z", ""}}},
        {"PTxtA,0,", OptionLine{"PTxtA", 0, {""}}},
        {"PTxtA, 2 ,v", OptionLine{"PTxtA", 2, {"v"}}}, // read through ToNumber
        {"PTxtA,,v", OptionLine{"PTxtA", 0, {"v"}}},
        {"PAct,0", std::nullopt},
        {"", std::nullopt},
        {"PAct,1.5,1", std::nullopt},
        {"PAct,5-2,1", std::nullopt},
        {"PAct,99999999999,1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseOptionLine(c.text), c.line) << c.text.toStdString();
    // The percent sign gets no escape of its own, so the value "%2C" goes out unchanged.
    EXPECT_EQ(encodeOptionLine(OptionLine{"PLstA", 3, {"a,b", "%2C"}}), "PLstA,3,a%2Cb,%2C");
}

TEST(OptionFile, SaveWritesOnlyOptionControlsInControlOrder) {
    TempFolder dir;
    FakeWindow w;
    w.add("Command1", ControlKind::CommandButton, "OK");
    w.add("PLog", ControlKind::OptionButton, "False", 1);
    // Index 0 is added after index 1 on purpose: the file must follow the window and not sort by
    // index.
    w.add("PLog", ControlKind::OptionButton, "True", 0);
    w.add("Print", ControlKind::CommandButton, "Print");
    w.add("PLstEmpty", ControlKind::ListBox);
    // Empty entries are left out, so these four give two fields. A list with no entries gives
    // PLstEmpty,0 without a value field, a form that parseOptionLine turns down, so loading it
    // adds nothing.
    w.add("PLstTwo", ControlKind::ListBox).list = {"", "a,b", "", "c"};
    w.add("PTxtA", ControlKind::TextBox, "x\r\ny");
    EXPECT_TRUE(SaveFormSettings(dir.file("o.prf"), w));
    EXPECT_EQ(dir.read("o.prf"), "PLog,1,False\r\nPLog,0,True\r\nPLstEmpty,0\r\n"
                                 "PLstTwo,0,a%2Cb,c\r\nPTxtA,0,x%0D%0Ay\r\n");

    FakeWindow none;
    none.add("Command1", ControlKind::CommandButton, "OK");
    EXPECT_TRUE(SaveFormSettings(dir.file("o.prf"), none));
    EXPECT_TRUE(QFile::exists(dir.file("o.prf")));
    EXPECT_EQ(dir.read("o.prf"), "");
}

TEST(OptionFile, LoadAppliesMatchingLinesInFileOrder) {
    TempFolder dir;
    FakeWindow w;
    w.add("PAct", ControlKind::CheckBox, "0");
    w.add("PLog", ControlKind::OptionButton, "False", 0);
    w.add("PLog", ControlKind::OptionButton, "False", 1);
    // Loading appends to a list and does not clear it first, so this entry stays in front.
    w.add("PLstB", ControlKind::ListBox).list = {"kept"};
    w.add("PTxtA", ControlKind::TextBox);
    w.add("Print", ControlKind::CommandButton);
    // Passed over are Pact for its case, PAct,0 for want of a value, the blank line, an index no
    // PAct control has, the index 5-2, an unknown name and the button. PAct,0,1,extra sets the
    // check box to its first value only. PTxtA is set twice, and the later line wins even without
    // a line ending.
    const QString path = dir.write("o.prf", "PLog,1,True\r\n"
                                            "Pact,0,1\r\n"
                                            "PAct,0\r\n"
                                            "\r\n"
                                            "PAct,1,1\r\n"
                                            "PAct,5-2,1\r\n"
                                            "Unknown,0,x\r\n"
                                            "Print,0,Go\r\n"
                                            "PTxtA,0,a%2Cb\r\n"
                                            "PLstB,0,x,y%2Cz\r\n"
                                            "PLog,0,True\r\n"
                                            "PAct,0,1,extra\r\n"
                                            "PTxtA,0,last");
    LoadFormSettings(path, w);
    EXPECT_EQ(w.applied, (QStringList{"PLog(1)=True", "PTxtA(0)=a,b", "PLstB(0)+x", "PLstB(0)+y,z",
                                      "PLog(0)=True", "PAct(0)=1", "PTxtA(0)=last"}));
    EXPECT_EQ(w.controlViews()[3]->entries(), (QStringList{"kept", "x", "y,z"}));

    w.applied.clear();
    LoadFormSettings(dir.file("missing.prf"), w);
    LoadFormSettings(dir.path(), w);
    EXPECT_TRUE(w.applied.isEmpty());
}

TEST(OptionFile, SharedSaveKeepsTheOtherWindowsLinesAheadOfItsOwn) {
    TempFolder dir;
    // The last line lacks an ending and must get one on saving, or the first line of this window
    // would run into it.
    const QString path = dir.write("sDefault.prf", "Psize,0,True\r\n"
                                                   "PTxtSquashChars,0,160\r\n"
                                                   "\r\n"
                                                   "PApplyTo,0,True\r\n"
                                                   "Odd line\r\n"
                                                   "PSquashFormat,2,True");
    FakeWindow size;
    size.add("PApplyTo", ControlKind::OptionButton, "True", 1);
    size.add("PApplyTo", ControlKind::OptionButton, "False", 0);
    size.add("Psize", ControlKind::OptionButton, "False", 0);
    size.add("Psize", ControlKind::OptionButton, "True", 1);
    size.add("PCboMax", ControlKind::ComboBox, "1.5 mb");
    EXPECT_TRUE(SaveSharedFormSettings(path, size));
    EXPECT_EQ(dir.read("sDefault.prf"), "PTxtSquashChars,0,160\r\nOdd line\r\n"
                                        "PSquashFormat,2,True\r\n"
                                        "PApplyTo,1,True\r\nPApplyTo,0,False\r\n"
                                        "Psize,0,False\r\nPsize,1,True\r\nPCboMax,0,1.5 mb\r\n");

    // A file that does not exist yet is no read failure: there is simply nothing to keep.
    EXPECT_TRUE(SaveSharedFormSettings(dir.file("new.prf"), size));
    EXPECT_EQ(dir.read("new.prf"), "PApplyTo,1,True\r\nPApplyTo,0,False\r\n"
                                   "Psize,0,False\r\nPsize,1,True\r\nPCboMax,0,1.5 mb\r\n");
}

TEST(OptionFile, FailedSaveLeavesTheFileAsItWas) {
    TempFolder dir;
    const QByteArray before = "PTxtSquashChars,0,160\r\n";
    const QString path = dir.write("s.prf", before);
    FakeWindow w;
    w.add("PTxtA", ControlKind::TextBox, "v");
    FaultyFileSystem fs;
    // Replaces the installed file system until the end of the test, so fs has to be declared first
    // and outlive it.
    ScopedService<platform::FileSystem> faulty(fs);
    for (FsOp op : {FsOp::Write, FsOp::Rename, FsOp::Read}) {
        fs.clearFailures();
        fs.failOn(op);
        EXPECT_FALSE(SaveSharedFormSettings(path, w));
        // The read fault is tried on the shared save alone, which needs the old lines. If it took
        // an unreadable file for an empty one, it would wipe out what other windows had stored.
        if (op != FsOp::Read) {
            EXPECT_FALSE(SaveFormSettings(path, w));
        }
        EXPECT_EQ(dir.read("s.prf"), before);
    }
}
