/*
 * Checks that a program folder and profile can be claimed by one running copy at a time. The lock
 * file in the profile's folder decides; the "Runpath" marker in the settings store just names the
 * latest claim and never blocks one. Copies are played by SingleInstance objects in this process,
 * or by a LockHolder that can be killed to act out a crash.
 */
#include "core/SingleInstance.h"
#include "platform/Service.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/LockHolder.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

using core::SingleInstance;
using testing_support::FakeSettingsStore;
using testing_support::LockHolder;
using testing_support::TempFolder;
using Claim = core::SingleInstance::Claim;

namespace {

class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override {
        // The folders must exist before a claim, because the lock file lies inside them and a
        // claim without one succeeds unlocked. "Default" and "default" are two folders where the
        // file system tells letter case apart.
        for (const char* profile : {"Default", "default", "Work"})
            QDir().mkpath(program.file(QStringLiteral("profiles/") + profile));
    }

    QString marker() { return store.value("Running", "Runpath"); }
    // Folder and profile are joined with no separator between them, which is the form the marker
    // has.
    QString valueOf(const QString& profile) const { return program.path() + profile; }

    TempFolder program;
    FakeSettingsStore store;
    // Has to follow `store`: members are destroyed in reverse order, so the service is put back
    // before the fake store goes.
    platform::ScopedService<platform::SettingsStore> installed{store};
};

} // namespace

TEST_F(SingleInstanceTest, FirstStartClaimsTheProfileAndWritesTheMarker) {
    SingleInstance copy;
    EXPECT_EQ(copy.claim(program.path(), "Default"), Claim::Claimed);
    EXPECT_EQ(marker(), valueOf("Default"));
    EXPECT_EQ(copy.value(), valueOf("Default"));
    EXPECT_TRUE(copy.locked());
}

TEST_F(SingleInstanceTest, ASecondCopyUnderTheSameFolderAndProfileIsRefused) {
    SingleInstance first;
    ASSERT_EQ(first.claim(program.path(), "Default"), Claim::Claimed);
    SingleInstance second;
    EXPECT_EQ(second.claim(program.path(), "Default"), Claim::Refused);
    // A refused claim leaves the marker alone and holds no lock of its own.
    EXPECT_EQ(marker(), valueOf("Default"));
    EXPECT_FALSE(second.locked());
    EXPECT_TRUE(first.locked());
}

TEST_F(SingleInstanceTest, CopiesUnderOtherProfilesOrFoldersRunSideBySide) {
    TempFolder otherProgram;
    QDir().mkpath(otherProgram.file("profiles/Default"));
    SingleInstance first;
    ASSERT_EQ(first.claim(program.path(), "Default"), Claim::Claimed);
    const struct {
        QString folder;
        QString profile;
    } others[] = {
        {program.path(), "Work"},
        {program.path(), "default"}, // letter case makes another profile
        {otherProgram.path(), "Default"},
    };
    // `first` keeps its lock through all the rounds, so each of these claims succeeds beside a
    // running copy. The marker moves to the latest claim each time.
    for (const auto& other : others) {
        SingleInstance copy;
        EXPECT_EQ(copy.claim(other.folder, other.profile), Claim::Claimed)
            << other.folder.toStdString() << " " << other.profile.toStdString();
        EXPECT_EQ(marker(), other.folder + other.profile);
    }
}

TEST_F(SingleInstanceTest, AMarkerLeftBehindWithoutALockDoesNotLockTheUserOut) {
    // Stands for a copy that ended without clearing its marker. Nobody holds the lock, so the
    // claim must go through.
    store.setValue("Running", "Runpath", valueOf("Default"));
    SingleInstance copy;
    EXPECT_EQ(copy.claim(program.path(), "Default"), Claim::Claimed);
    EXPECT_TRUE(copy.locked());
    EXPECT_EQ(marker(), valueOf("Default"));
}

TEST_F(SingleInstanceTest, ALiveCopyIsFoundByItsLockEvenWhenAnotherCopyRewroteTheMarker) {
    SingleInstance first;
    ASSERT_EQ(first.claim(program.path(), "Default"), Claim::Claimed);
    SingleInstance work;
    // Overwrites the marker with "Work". Judged by the marker, "Default" would now look free, and
    // the third copy is refused on the lock alone.
    ASSERT_EQ(work.claim(program.path(), "Work"), Claim::Claimed);
    SingleInstance third;
    EXPECT_EQ(third.claim(program.path(), "Default"), Claim::Refused);
    EXPECT_EQ(marker(), valueOf("Work"));
}

TEST_F(SingleInstanceTest, TheLockOfACopyThatDiedIsFreeAgain) {
    const QString lockPath = core::RunningLockPath(program.path(), "Default");
    // The marker names the profile before and after the kill, so the different answers below come
    // from the lock.
    store.setValue("Running", "Runpath", valueOf("Default"));
    LockHolder running(lockPath);
    ASSERT_TRUE(running.locked());

    SingleInstance whileItRuns;
    EXPECT_EQ(whileItRuns.claim(program.path(), "Default"), Claim::Refused);

    // From here on the lock is free while the marker still stands.
    running.kill();
    SingleInstance afterTheCrash;
    EXPECT_EQ(afterTheCrash.claim(program.path(), "Default"), Claim::Claimed);
    EXPECT_EQ(marker(), valueOf("Default"));
}

TEST_F(SingleInstanceTest, AskingWhetherACopyRunsClaimsNothing) {
    const QString lockPath = core::RunningLockPath(program.path(), "Default");
    EXPECT_FALSE(SingleInstance::RunsElsewhere(program.path(), "Default"));
    LockHolder running(lockPath);
    ASSERT_TRUE(running.locked());
    EXPECT_TRUE(SingleInstance::RunsElsewhere(program.path(), "Default"));
    EXPECT_FALSE(SingleInstance::RunsElsewhere(program.path(), "default"));
    EXPECT_FALSE(SingleInstance::RunsElsewhere(program.path(), "Work"));
    // A name with a path in it is no profile, so the answer is false even while "Default" is
    // running.
    EXPECT_FALSE(SingleInstance::RunsElsewhere(program.path(), "../Default"));
    running.kill();
    EXPECT_FALSE(SingleInstance::RunsElsewhere(program.path(), "Default"));
    // Asking neither writes the marker nor takes the lock, whatever the answer was.
    EXPECT_EQ(marker(), "");
}

TEST_F(SingleInstanceTest, SwitchingProfileMovesTheClaimOnlyWhenTheNewOneIsFree) {
    SingleInstance other;
    ASSERT_EQ(other.claim(program.path(), "Work"), Claim::Claimed);
    SingleInstance copy;
    ASSERT_EQ(copy.claim(program.path(), "Default"), Claim::Claimed);

    // "Work" runs elsewhere: the copy keeps its own profile.
    EXPECT_EQ(copy.claim(program.path(), "Work"), Claim::Refused);
    // The refusal must not cost the copy what it already has: the value and the lock of "Default"
    // remain.
    EXPECT_EQ(copy.value(), valueOf("Default"));
    EXPECT_TRUE(copy.locked());
    // A temporary third copy tries "Default" and is refused, which proves that the lock is still
    // held and not merely reported by locked().
    EXPECT_EQ(SingleInstance().claim(program.path(), "Default"), Claim::Refused);

    // "default" is free: the copy moves there and lets "Default" go.
    EXPECT_EQ(copy.claim(program.path(), "default"), Claim::Claimed);
    EXPECT_EQ(marker(), valueOf("default"));
    // "Default" can be claimed by another copy now, so the move has given up the old lock.
    EXPECT_EQ(SingleInstance().claim(program.path(), "Default"), Claim::Claimed);
}

TEST_F(SingleInstanceTest, ReleaseFreesTheProfileAndClearsOnlyItsOwnMarker) {
    SingleInstance copy;
    ASSERT_EQ(copy.claim(program.path(), "Default"), Claim::Claimed);
    copy.release();
    // The marker named this copy's own claim, so release() clears it.
    EXPECT_EQ(marker(), "");
    EXPECT_FALSE(copy.locked());
    EXPECT_EQ(copy.value(), "");

    SingleInstance first;
    ASSERT_EQ(first.claim(program.path(), "Default"), Claim::Claimed);
    SingleInstance later;
    ASSERT_EQ(later.claim(program.path(), "Work"), Claim::Claimed);
    // The marker belongs to "Work" by now. Clearing it would wipe the other copy's entry, so
    // release() frees the lock of "Default" and leaves the marker as it is.
    first.release();
    EXPECT_EQ(marker(), valueOf("Work"));
    EXPECT_EQ(SingleInstance().claim(program.path(), "Default"), Claim::Claimed);
}

TEST_F(SingleInstanceTest, WithoutAProfileFolderTheCopyRunsUnlocked) {
    // A folder that does not exist, a name with a path in it and an empty name: none has a place
    // for a lock file. The claim is granted all the same, so that the program can start.
    const struct { QString profile; } cases[] = {{"NotMadeYet"}, {"../Default"}, {""}};
    for (const auto& c : cases) {
        // The marker already names the same profile, and the claim still must not be refused
        // because of it.
        store.setValue("Running", "Runpath", valueOf(c.profile));
        SingleInstance copy;
        EXPECT_EQ(copy.claim(program.path(), c.profile), Claim::Claimed) << c.profile.toStdString();
        EXPECT_FALSE(copy.locked());
        EXPECT_EQ(marker(), valueOf(c.profile));
    }
}

TEST_F(SingleInstanceTest, TheLockFileLiesInTheProfileFolder) {
    EXPECT_EQ(core::RunningLockPath("/opt/v", "Default"), "/opt/v/profiles/Default/.running.lock");
    // A name with a slash gives no path at all, so no lock file can end up outside the profiles
    // folder.
    EXPECT_EQ(core::RunningLockPath("/opt/v", "a/b"), "");
    EXPECT_EQ(core::RunpathValue("/opt/v", "Default"), "/opt/vDefault");
}
