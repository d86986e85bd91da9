/*
 * Checks how the main window loads a profile and writes it back, down to the bytes of the saved
 * files. The tests place profile files in the fixture's program folder where they need them, set
 * the caption and run Initalise, then read the lists, menus, buttons and options. Apply writes the
 * state out again for comparison with stored copies. Several tests load more than once into the
 * same window, because what an earlier load left behind is part of what they check. The profile
 * name is shared by the process, so the fixture sets it back to Default afterwards.
 */
#include "core/ProfileFiles.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QDir>

using namespace platform::controls;
using testing_support::fixturePath;
using testing_support::MainWindowFixture;
using testing_support::readBytes;

namespace {

class ProfileOnWindow : public MainWindowFixture {
protected:
    ~ProfileOnWindow() override { core::setProfileName(QStringLiteral("Default")); }

    // Copies the fixture profile `name` into the profiles folder.
    void installFixture(const QString& name) {
        // Copies bytes, so line ends and encoding reach the window unchanged. Subfolders are left
        // out, and a folder that does not exist gives an empty list and copies nothing.
        const QDir source(fixturePath("profiles/" + name));
        for (const QString& file : source.entryList(QDir::Files))
            program.write("profiles/" + name + "/" + file, readBytes(source.filePath(file)));
    }

    void load(const QString& profile) {
        // The caption tells Initalise which profile to load, so these two steps cannot change
        // places.
        w.lProfile.setCaption(profile);
        w.Initalise();
    }

    QByteArray saved(const QString& file) const { return program.read("profiles/" + file); }

    // Records every option handler the window runs, as "PAct(0)", from the controls' events.
    void recordHandlers() {
        // Hooks check boxes, option buttons and combo boxes; other controls leave no entry. Each
        // call adds another set of connections, so a second call in one test would record every
        // event twice.
        for (Control* control : w.Controls.all()) {
            // Controls of one array share a name, so the index is needed to tell them apart.
            const QString entry = control->name() + QStringLiteral("(%1)").arg(control->index());
            if (auto* box = dynamic_cast<CheckBox*>(control))
                QObject::connect(box, &CheckBox::clicked,
                                 [this, entry] { handlers.append(entry); });
            if (auto* option = dynamic_cast<OptionButton*>(control))
                QObject::connect(option, &OptionButton::clicked,
                                 [this, entry] { handlers.append(entry); });
            if (auto* combo = dynamic_cast<ComboBox*>(control))
                QObject::connect(combo, &ComboBox::clicked,
                                 [this, entry] { handlers.append(entry); });
        }
    }

    // Kept in the order the events arrive, and compared as a list, so a change of order fails as
    // well as a missing or extra event.
    QStringList handlers;
};

QStringList menuCaptions(const MenuItemArray& items) {
    QStringList captions;
    // Walks the indexes the array reports instead of counting up from 0, so it does not depend on
    // the numbering having no gaps.
    for (int index : items.indexes())
        captions.append(items[index].caption());
    return captions;
}

} // namespace

TEST_F(ProfileOnWindow, LoadShowsTheListsAndSaveKeepsThemAndWritesOptionsInControlOrder) {
    installFixture("RoundTrip");
    load("RoundTrip");

    ASSERT_EQ(w.Mailboxes.count(), 4);
    // Items are numbered from 1, so this is the third row. Its name holds a space and brackets,
    // which must come through the file unchanged.
    const ListItem* second = w.Mailboxes.item(3);
    EXPECT_TRUE(second->checked());
    EXPECT_EQ(second->text(), "");
    EXPECT_EQ(second->subItem(1), "x@y.test (2)");
    EXPECT_FALSE(w.Mailboxes.item(2)->checked());

    ASSERT_EQ(w.lFilters.count(), 6);
    const ListItem* boss = w.lFilters.item(1);
    EXPECT_TRUE(boss->checked());
    // A comma and a line break inside one field would split the row if the filter file were read
    // by plain commas and lines.
    EXPECT_EQ(boss->subItem(1), "Boss, urgent\r\nnotes");
    EXPECT_EQ(boss->subItem(2), "a@example.test, x@y.test (2)");
    // The column shows the names joined by a comma and a space, while the tag holds them joined by
    // a bare comma.
    EXPECT_EQ(boss->subItemTag(2), "a@example.test,x@y.test (2)");
    // The tag packs its fields with commas, so a comma inside a field is written as %2C and a line
    // break as %0D%0A. The two addresses before the second bare comma pair thus stay one field.
    EXPECT_EQ(boss->subItemTag(1), "True,,boss@example.test%2C sec@example.test,"
                                   "cc%0D%0Aline@example.test%0Aq@example.test,,1,True,1,"
                                   "C:\\replies\\boss.htm,me@example.test,True");
    EXPECT_EQ(w.lFilters.item(2)->subItem(2), "b@example.test");
    // The engine reads the same rows live, as records.
    const std::vector<core::FilterRecord> rows = w.filterRows();
    ASSERT_EQ(rows.size(), 6u);
    // The records count from 0 and the list from 1, so rows[0] is item 1 and rows[1] is item 2.
    EXPECT_EQ(rows[0], (core::FilterRecord{true, boss->subItem(1), boss->subItemTag(1),
                                           boss->subItem(2), boss->subItemTag(2)}));
    EXPECT_FALSE(rows[1].active);
    EXPECT_EQ(rows[1].mailboxList, "b@example.test");

    // The buttons and menus follow the rows.
    for (const Control* button :
         {static_cast<Control*>(&w.Command6), static_cast<Control*>(&w.Command7),
          static_cast<Control*>(&w.Advanced), static_cast<Control*>(&w.Command13),
          static_cast<Control*>(&w.Command14)})
        EXPECT_TRUE(button->enabled()) << button->name().toStdString();
    EXPECT_TRUE(w.mnuFiltersLoadSave.enabled());
    const QStringList names{"a@example.test", "b@example.test", "x@y.test (2)", "c@example.test"};
    EXPECT_EQ(menuCaptions(w.mnuFileCollect), names);
    EXPECT_EQ(menuCaptions(w.mnuViewAccountsSub), names);
    for (int index : w.mnuViewAccountsSub.indexes())
        EXPECT_TRUE(w.mnuViewAccountsSub[index].checked());
    EXPECT_TRUE(w.mnuViewAccounts.visible());

    // Options from the file, and what their handlers derive.
    EXPECT_EQ(w.PCboRun[0].text(), "1 Day");
    // PickupMinutes runs parallel to the entries of PCboRun, so the selected index finds the
    // minutes: 1 Day is 24 * 60 = 1440.
    EXPECT_EQ(w.PickupMinutes.at(w.PCboRun[0].listIndex()), 1440);
    EXPECT_EQ(w.PAct[0].value(), CheckBox::Checked);
    EXPECT_TRUE(w.Command3.enabled());           // squasher settings: PSquash ticked
    EXPECT_FALSE(w.Options.enabled());           // size limit: PAttachments unticked
    EXPECT_FALSE(w.PCboDeleteDays[0].enabled()); // "Keep for ever"
    EXPECT_EQ(w.Label1.caption(), "Days");

    w.Apply();
    // The saved files have their own stored copies, because options are written in control order
    // and not in the order they were loaded.
    const QString golden = fixturePath("profiles/RoundTrip.saved/");
    EXPECT_EQ(saved("RoundTrip/RoundTrip.prl"), readBytes(golden + "RoundTrip.prl"));
    EXPECT_EQ(saved("RoundTrip/RoundTripFilters.csv"), readBytes(golden + "RoundTripFilters.csv"));
    EXPECT_EQ(saved("RoundTrip/RoundTrip.prf"), readBytes(golden + "RoundTrip.prf"));
}

TEST_F(ProfileOnWindow, NewProfileStartsEmptyWithTheDesignOptions) {
    load("Fresh");
    // Loading a profile that does not exist creates its folder at once, before anything is saved.
    EXPECT_TRUE(QDir(program.file("profiles/Fresh")).exists());
    EXPECT_EQ(core::ProfileName(), "Fresh");
    EXPECT_EQ(w.Mailboxes.count(), 0);
    EXPECT_EQ(w.lFilters.count(), 0);
    EXPECT_EQ(w.PCboDeleteDays[0].text(), "7");
    EXPECT_EQ(w.PCboRDeleteDays[0].text(), "7");
    EXPECT_EQ(w.PCboKeepTrying[0].text(), "1");
    EXPECT_EQ(w.PCboRun[0].text(), "30 Minutes");
    EXPECT_EQ(w.PickupMinutes.at(w.PCboRun[0].listIndex()), 30);
    EXPECT_FALSE(w.Command6.enabled());
    EXPECT_FALSE(w.Command13.enabled());
    EXPECT_FALSE(w.mnuViewAccounts.visible());
    EXPECT_FALSE(w.s1.visible());

    w.Apply();
    EXPECT_EQ(saved("Fresh/Fresh.prl"), "");
    EXPECT_EQ(saved("Fresh/FreshFilters.csv"), "");
    EXPECT_EQ(saved("Fresh/Fresh.prf"), readBytes(fixturePath("profiles/Fresh.saved/Fresh.prf")));
}

TEST_F(ProfileOnWindow, DefaultPrfBesideTheProgramIsApplied) {
    const QByteArray defaults = "PSquash,0,1\r\nPAttachments,0,0\r\nPRDelete,2,True\r\n"
                                "PCboKeepTrying,0,15\r\nPCboRDeleteDays,0,1\r\n";
    program.write("Default.prf", defaults);
    load("Fresh");
    // Checked before any Apply, so the new profile's options file is already a byte copy of the
    // defaults right after loading.
    EXPECT_EQ(saved("Fresh/Fresh.prf"), defaults);
    EXPECT_TRUE(w.Command3.enabled());
    EXPECT_FALSE(w.Options.enabled());
    EXPECT_FALSE(w.PCboRDeleteDays[0].enabled());
    EXPECT_EQ(w.PCboKeepTrying[0].text(), "15");
    // The stored count of 1 gives the singular, although the list it belongs to is disabled.
    EXPECT_EQ(w.Label5.caption(), "Day");
}

TEST_F(ProfileOnWindow, SecondLoadKeepsOneSetOfEntriesAndRunsNoHandlerForAnUnchangedValue) {
    installFixture("RoundTrip");
    load("RoundTrip");
    // Connected after the first load, so only events from the clearing and the second load are
    // recorded.
    recordHandlers();

    // Filling a list selects nothing, so it runs no handler and starts nothing.
    for (ControlArray<ComboBox>* list : {&w.PCboRun, &w.PCboDeleteDays})
        (*list)[0].clear();
    EXPECT_TRUE(handlers.isEmpty());

    // Refilling the four lists gives four events for their defaults. Then PCboRun goes from 30
    // Minutes to its stored 1 Day and PCboDeleteDays to its stored entry, which makes six.
    load("RoundTrip");
    // A load that added entries without clearing first would leave 48 in a list that still held
    // its 24.
    EXPECT_EQ(w.PCboDeleteDays[0].listCount(), 24);
    EXPECT_EQ(w.PCboRDeleteDays[0].listCount(), 24);
    EXPECT_EQ(w.PCboKeepTrying[0].listCount(), 18);
    EXPECT_EQ(w.PCboRun[0].listCount(), 24);
    // The emptied lists take their defaults, two of them then their stored entry; every other
    // option already holds its stored value.
    EXPECT_EQ(handlers, (QStringList{"PCboDeleteDays(0)", "PCboRDeleteDays(0)", "PCboKeepTrying(0)",
                                     "PCboRun(0)", "PCboRun(0)", "PCboDeleteDays(0)"}));
    EXPECT_EQ(w.PickupMinutes.at(w.PCboRun[0].listIndex()), 1440);
}

TEST_F(ProfileOnWindow, ProfileWithoutFilterListStillSetsTheListButtons) {
    // RoundTrip turns the filter buttons on first, so finding them off later shows that a load
    // without a filter file still updates them.
    installFixture("RoundTrip");
    load("RoundTrip");
    program.write("profiles/Plain/Plain.prl", "on,p@example.test\r\n");
    load("Plain");
    EXPECT_EQ(w.lFilters.count(), 0);
    EXPECT_FALSE(w.Command13.enabled());
    EXPECT_FALSE(w.Command14.enabled());
    EXPECT_FALSE(w.mnuFiltersLoadSave.enabled());
    EXPECT_TRUE(w.Command6.enabled());
    EXPECT_EQ(menuCaptions(w.mnuFileCollect), QStringList{"p@example.test"});
    // Options the new profile does not mention stay as the previous profile left them.
    EXPECT_EQ(w.PAct[0].value(), CheckBox::Checked);
    // Unlike the check box above, this list is refilled on each load and takes its default, so the
    // previous 1 Day does not stay.
    EXPECT_EQ(w.PCboRun[0].text(), "30 Minutes");
}

TEST_F(ProfileOnWindow, TypedDayCountsComeBackAfterASwitch) {
    // The day lists take typed counts besides their entries; the purge reads the typed text, so
    // a count lost on loading would purge mail the user meant to keep.
    load("Fresh");
    w.PCboDeleteDays[0].setText("14");
    w.PCboRDeleteDays[0].setText("45");
    w.Apply();
    load("Other");
    // The profile in between puts the default back, so the 14 found afterwards must have come from
    // the file and not from the control.
    EXPECT_EQ(w.PCboDeleteDays[0].text(), "7");
    load("Fresh");
    EXPECT_EQ(w.PCboDeleteDays[0].text(), "14");
    EXPECT_EQ(w.PCboRDeleteDays[0].text(), "45");
    EXPECT_EQ(w.Label1.caption(), "Days");
}
