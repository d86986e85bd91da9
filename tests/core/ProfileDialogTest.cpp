/*
 * Drives the profile dialog against real folders and lock files in a temporary program folder,
 * with fakes for messages, settings and events. Choosing or naming a profile only moves the label
 * and enables OK. Ok then needs a hold on runs, a confirmation and a claim on the new profile
 * before the host applies the old profile and loads the new one. The tests compare the host's
 * calls with what is left on disk.
 */
#include "core/ProfileDialog.h"
#include "core/ProgramFolder.h"
#include "core/SingleInstance.h"
#include "platform/Dialogs.h"
#include "platform/Service.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeEventPump.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/LockHolder.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// The main window's side, with a real claim on the profiles.
class SwitchHostDouble : public core::ProfileSwitchHost {
public:
    QString running = QStringLiteral("Default");
    bool busy = false;
    // Records Apply and loadProfile only, so an empty list still allows for refused holds and
    // claims.
    QStringList calls;
    // Keeps one real lock at a time: a successful claim of another profile lets go of the former
    // one.
    core::SingleInstance copy;

    QString ProfileName() override { return running; }
    // A null result comes with its reason in refusal, which the dialog shows to the user;
    // otherwise the caller owns the hold.
    std::unique_ptr<RunHold> holdRuns(Work, QString& refusal) override {
        if (busy) {
            refusal = QStringLiteral("Busy: a pickup is running.");
            return nullptr;
        }
        return std::make_unique<RunHold>();
    }
    void Apply() override { calls.append("Apply " + running); }
    // Tries the real lock file, so the answer depends on who else holds it. Each result but
    // Claimed counts as a refusal.
    bool claimProfile(const QString& profile) override {
        return copy.claim(core::programFolder(), profile) == core::SingleInstance::Claim::Claimed;
    }
    void loadProfile(const QString& profile) override {
        running = profile;
        calls.append("load " + profile);
    }
};

// Starts with the profiles Default and Home, Default being claimed and shown in the dialog.
// Members are destroyed in reverse order, so each fake outlives the service that installs it and
// the host outlives the dialog.
class ProfileDialogTest : public testing::Test {
protected:
    void SetUp() override {
        // Comes first, because Initalise is given names only and finds the profiles through this
        // folder.
        core::setProgramFolder(program.path());
        for (const char* name : {"Default", "Home"}) {
            QDir().mkpath(program.file(QStringLiteral("profiles/") + name));
            // Both marks take the same name, as in profiles/Home/Home.prf. The file may be empty,
            // but without it the dialog would not let the profile be chosen.
            QFile prf(program.file(QStringLiteral("profiles/%1/%1.prf").arg(name)));
            ASSERT_TRUE(prf.open(QIODevice::WriteOnly));
        }
        ASSERT_EQ(host.copy.claim(program.path(), "Default"), core::SingleInstance::Claim::Claimed);
        dialog.Initalise("Default", {});
    }
    void TearDown() override { core::setProgramFolder({}); }

    // A name that is not listed gives the index -1.
    void choose(const QString& name) { dialog.select(int(dialog.entries().indexOf(name))); }
    bool exists(const QString& path) { return QFileInfo::exists(program.file(path)); }
    // The stored value is the program folder and the profile name joined without a separator.
    QString marker() { return store.value("Running", "Runpath"); }

    TempFolder program;
    FakeSettingsStore store;
    platform::ScopedService<platform::SettingsStore> installedStore{store};
    FakeDialogs dialogs;
    platform::ScopedService<platform::Dialogs> installedDialogs{dialogs};
    FakeEventPump pump;
    platform::ScopedService<platform::EventPump> installedPump{pump};
    SwitchHostDouble host;
    core::ProfileDialog dialog{host};
};

TEST_F(ProfileDialogTest, ListsTheProfilesAndSelectsTheCurrentOne) {
    EXPECT_EQ(dialog.entries(), QStringList({"Default", "Home"}));
    EXPECT_EQ(dialog.selected(), 0);
    EXPECT_EQ(dialog.label(), "Default");
    // A selected row is not yet a choice, so OK stays off until Use or NewProfile sets the label.
    EXPECT_FALSE(dialog.okEnabled());
    // The second argument names a profile to leave out of the list.
    dialog.Initalise("Home", "Default");
    EXPECT_EQ(dialog.entries(), QStringList({"Home"}));
}

TEST_F(ProfileDialogTest, ANewProfileIsSwitchedToAndClaimedWithSaveOfTheProfileLeft) {
    // The first Yes agrees to a new profile, the second to the switch in Ok.
    dialogs.messageAnswers = {platform::vbYes, platform::vbYes};
    dialogs.textAnswers = {"Work"};
    dialog.NewProfile();
    EXPECT_EQ(dialog.label(), "Work");
    EXPECT_TRUE(dialog.okEnabled());
    EXPECT_FALSE(exists("profiles/Work")); // nothing on disk before OK
    EXPECT_TRUE(dialog.Ok());
    EXPECT_EQ(host.calls, QStringList({"Apply Default", "load Work"}));
    EXPECT_TRUE(exists("profiles/Work"));
    EXPECT_EQ(marker(), program.path() + "Work");
    // The claim has moved along with the switch: Work is now locked, and another copy may take
    // Default.
    EXPECT_TRUE(LockHolder::heldElsewhere(core::RunningLockPath(program.path(), "Work")));
    EXPECT_FALSE(LockHolder::heldElsewhere(core::RunningLockPath(program.path(), "Default")));
    EXPECT_TRUE(host.copy.locked());
}

TEST_F(ProfileDialogTest, UnsafeOrTakenNamesAreRefusedAndAnEmptyAnswerEndsQuietly) {
    for (const QString& name : {QString(".."), QString("a/b"), QString("../x")}) {
        dialogs.shown.clear();
        dialogs.messageAnswers = {platform::vbYes, platform::vbOK};
        dialogs.textAnswers = {name};
        dialog.NewProfile();
        // The three are the question, the prompt for a name and the critical message.
        ASSERT_EQ(dialogs.shown.size(), 3) << name.toStdString();
        EXPECT_TRUE(dialogs.shown.last().style & platform::vbCritical);
        EXPECT_EQ(dialog.label(), "Default");
        EXPECT_EQ(dialog.entries().size(), 2);
    }
    dialogs.messageAnswers = {platform::vbYes, platform::vbOK};
    dialogs.textAnswers = {"Home"};
    dialog.NewProfile();
    EXPECT_EQ(dialogs.shown.last().text, "You already have a profile called 'Home'!");
    dialogs.messageAnswers = {platform::vbYes};
    // An empty name counts as backing out, so no answer is queued for an error message.
    dialogs.textAnswers = {""};
    dialog.NewProfile();
    EXPECT_EQ(dialog.label(), "Default");
    EXPECT_FALSE(dialog.okEnabled());
    // Looks at the disk itself, since ../x taken as a profile name would have made a folder beside
    // profiles.
    EXPECT_EQ(QDir(program.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"profiles"}));
    EXPECT_EQ(QDir(program.file("profiles")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"Default", "Home"}));
}

TEST_F(ProfileDialogTest, TheRunningProfileIsRefusedOnOkWithoutAQuestion) {
    dialog.Use(); // the label's own name: no question
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(dialog.okEnabled());
    dialogs.messageAnswers = {platform::vbOK};
    EXPECT_FALSE(dialog.Ok());
    // This is the only message, so the refusal comes before Ok would ask whether the user is sure.
    EXPECT_EQ(dialogs.messages(),
              QStringList({"A copy of Vantro is already running on this computer under "
                           "profile 'Default'!"}));
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(ProfileDialogTest, AProfileAnotherCopyHoldsCanBeNeitherSwitchedToNorDeleted) {
    LockHolder other(core::RunningLockPath(program.path(), "Home"));
    ASSERT_TRUE(other.locked());
    choose("Home");
    // Yes is for the question in Use, and the two OKs close what Ok and Delete show.
    dialogs.messageAnswers = {platform::vbYes, platform::vbOK, platform::vbOK};
    dialog.Use();
    EXPECT_EQ(dialog.label(), "Home");
    EXPECT_FALSE(dialog.Ok());
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_EQ(host.running, "Default");
    // The label back on Default, so only the lock stands in the way.
    dialog.Initalise("Default", {});
    choose("Home");
    dialog.Delete();
    EXPECT_EQ(dialogs.shown.last().text,
              "You cannot delete the current profile!\r\n\r\nPlease select another!");
    EXPECT_TRUE(exists("profiles/Home/Home.prf"));
}

TEST_F(ProfileDialogTest, UseAsksAndOkAsksOnceMoreNoKeepsTheDialogOpen) {
    choose("Home");
    dialogs.messageAnswers = {platform::vbYes, platform::vbNo};
    dialog.Use();
    // The second button is No, so pressing Enter by habit changes nothing.
    EXPECT_TRUE(dialogs.shown.first().style & platform::vbDefaultButton2);
    EXPECT_FALSE(dialog.Ok());
    EXPECT_EQ(dialogs.shown.last().text,
              "Are you really, really SURE you want to change profiles?");
    EXPECT_TRUE(dialog.okEnabled());
    EXPECT_TRUE(host.calls.isEmpty());
    // A profile without its option file cannot be chosen.
    QDir().mkpath(program.file("profiles/Empty"));
    dialog.Initalise("Home", {});
    choose("Empty");
    dialogs.messageAnswers = {platform::vbYes};
    dialog.Use();
    EXPECT_EQ(dialog.label(), "Home");
}

TEST_F(ProfileDialogTest, DeleteRemovesTheWholeFolderButNeverTheRunningProfile) {
    // The nested folders and the dot file show that removal goes below the top level and takes
    // hidden files along. A lock file that nobody holds does not stop it.
    for (const char* file :
         {"profiles/Home/Box1/a.txt", "profiles/Home/Box2/b.txt", "profiles/Home/.running.lock"}) {
        QDir().mkpath(QFileInfo(program.file(file)).path());
        QFile f(program.file(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    choose("Home");
    dialog.Delete();
    EXPECT_FALSE(exists("profiles/Home"));
    EXPECT_EQ(dialog.entries(), QStringList({"Default"}));
    EXPECT_EQ(pump.pumps, 1);

    // After New Profile the label is no longer the running profile; the running one stays.
    dialogs.messageAnswers = {platform::vbYes, platform::vbOK};
    dialogs.textAnswers = {"Work"};
    dialog.NewProfile();
    choose("Default");
    dialog.Delete();
    EXPECT_TRUE(exists("profiles/Default/Default.prf"));
    EXPECT_EQ(dialogs.shown.last().text,
              "You cannot delete the current profile!\r\n\r\nPlease select another!");
}

TEST_F(ProfileDialogTest, WhileARunHoldsTheGuardOkAndDeleteChangeNothing) {
    host.busy = true;
    dialogs.messageAnswers = {platform::vbYes, platform::vbYes, platform::vbOK, platform::vbOK};
    dialogs.textAnswers = {"Work"};
    dialog.NewProfile();
    EXPECT_FALSE(dialog.Ok());
    choose("Home");
    dialog.Delete();
    // After the question of NewProfile only the two refusals follow: Ok asks for the hold before
    // it asks the user, so nobody confirms a switch that cannot take place.
    EXPECT_EQ(dialogs.messages().mid(1),
              QStringList({"Busy: a pickup is running.", "Busy: a pickup is running."}));
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_FALSE(exists("profiles/Work"));
    EXPECT_TRUE(exists("profiles/Home/Home.prf"));
    // The marker has named Default since the set-up and may change only with a completed switch.
    EXPECT_EQ(marker(), program.path() + "Default");
}

} // namespace
