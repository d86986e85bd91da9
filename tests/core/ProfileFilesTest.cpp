/*
 * Checks how paths are put together from the program folder, a profile name and fixed endings. The
 * work is on strings alone, so /opt/vantro need not exist. A name that could not stand as a single
 * folder or file name gives an empty path, and that emptiness passes on to the files asked for
 * below it.
 */
#include "core/ProfileFiles.h"
#include "core/ProgramFolder.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

// Puts the program folder and the current profile back after a test that sets them.
struct ProgramAt {
    explicit ProgramAt(const QString& folder) { setProgramFolder(folder); }
    // Both values are shared by the whole process. A destructor resets them even when a fatal
    // assertion leaves the test early.
    ~ProgramAt() {
        setProgramFolder({});
        setProfileName(QStringLiteral("Default"));
    }
};

} // namespace

TEST(ProfileFiles, FoldersLieBelowTheProgramFolder) {
    ProgramAt program("/opt/vantro");
    EXPECT_EQ(ProfilesFolder(), "/opt/vantro/profiles");
    // The closing slash lets a file name be appended as it is; the path of the profiles folder has
    // none.
    EXPECT_EQ(ProfileFolder("Work"), "/opt/vantro/profiles/Work/");
    EXPECT_EQ(ProfileFolder("/elsewhere", "Work"), "/elsewhere/profiles/Work/");
    EXPECT_EQ(DefaultOptionsFile(), "/opt/vantro/Default.prf");

    EXPECT_EQ(ProfileName(), "Default");
    EXPECT_EQ(ProfileFolder(), "/opt/vantro/profiles/Default/");
    setProfileName("Home");
    EXPECT_EQ(ProfileFolder(), "/opt/vantro/profiles/Home/");
    EXPECT_EQ(ProfileFiles::current().MailboxList(), "/opt/vantro/profiles/Home/Home.prl");
}

TEST(ProfileFiles, EveryFileJoinsItsPartsWithoutSeparator) {
    // Work with a leading "a" and the ending .prf gives aWork.prf. The log options carry no
    // profile name, and a rule file starts with the rule's own name.
    const ProfileFiles files{"/p/profiles/Work/", "Work"};
    const std::pair<QString, const char*> cases[] = {
        {files.ProfileOptions(), "Work.prf"},
        {files.MailboxList(), "Work.prl"},
        {files.ProfileFilters(), "WorkFilters.csv"},
        {files.InboxIndex(), "Work.mhd"},
        {files.OutboxIndex(), "Work.mhe"},
        {files.ScreeningOptions(), "aWork.prf"},
        {files.ScreenedMailboxList(), "atWork.prf"},
        {files.BlockedTypeList(), "aiWork.prf"},
        {files.PermittedTypeList(), "aoWork.prf"},
        {files.QuarantineActions(), "attadvWork.prf"},
        {files.SquasherOptions(), "sWork.prf"},
        {files.SquashRecipientList(), "sqWork.prf"},
        {files.SizeLimitRecipientList(), "asWork.prf"},
        {files.LogOptions(), "logfile.prf"},
        {files.RuleFile("Boss, urgent"), "Boss, urgentFilter.csv"},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(path, "/p/profiles/Work/" + QString::fromLatin1(name));
}

TEST(ProfileFiles, RefusedNamesGiveNoPath) {
    ProgramAt program("/opt/vantro");
    // Both slashes are refused on every platform, as are control characters and the two dot names.
    for (const QString name : {"", ".", "..", "../x", "a/b", "a\\b", "line\nbreak", "tab\there"}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(ProfileFolder(name), "");
        const ProfileFiles files = ProfileFiles::of(name);
        EXPECT_EQ(files.ProfileOptions(), "");
        EXPECT_EQ(files.MailboxList(), "");
        EXPECT_EQ(files.ProfileFilters(), "");
        EXPECT_EQ(files.InboxIndex(), "");
        EXPECT_EQ(files.LogOptions(), "");
        // A good filter name does not help when the profile was refused.
        EXPECT_EQ(files.RuleFile("Filter"), "");
        // A filter name is refused the same way, in a profile that is fine.
        EXPECT_EQ(ProfileFiles::of("Work").RuleFile(name), "");
    }
    // A profile folder that could not be named gives no files, never files in the working folder.
    const ProfileFiles nowhere{QString(), "Work"};
    EXPECT_EQ(nowhere.ProfileOptions(), "");
    EXPECT_EQ(nowhere.LogOptions(), "");
}
