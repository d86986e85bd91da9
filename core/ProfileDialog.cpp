/*
 * Lets the user pick, create and delete profiles, each being a folder below the profiles folder.
 * Initalise fills the list; NewProfile and Use then merely record a choice in label_,
 * changePending_ and okEnabled_. Ok carries the choice out through host_: it saves the profile
 * being left, claims the new one and loads it. Ok and Delete first ask the host for a hold on runs
 * and stop with its refusal text if they get none.
 */
#include "core/ProfileDialog.h"

#include "core/Module1.h"
#include "core/ProfileFiles.h"
#include "core/ProgramFolder.h"
#include "core/SingleInstance.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Names.h"
#include "platform/ProgramTitle.h"

#include <QDir>
#include <QFile>

namespace core {

namespace {

int message(const QString& text, int style) {
    return platform::dialogs().messageBox(text, style, platform::programTitle());
}

// Every visible folder counts as a profile, whatever it contains. The result is sorted by name and
// leaves out the excluded name.
QStringList listProfiles(const QString& exclude) {
    QStringList names;
    const QStringList found =
        QDir(ProfilesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : found) {
        if (name != exclude) names.append(name);
    }
    return names;
}

void refuseBusy(const QString& refusal) {
    message(refusal, platform::vbExclamation | platform::vbOKOnly);
}

} // namespace

void ProfileDialog::Initalise(const QString& sProfile, const QString& sExclude) {
    label_ = sProfile;
    entries_ = listProfiles(sExclude);
    // A profile missing from the list gives -1 from indexOf, which is raised to 0 and selects the
    // first entry. With an empty list the selection is -1, which Use and Delete test for.
    selected_ = entries_.isEmpty() ? -1 : std::max<int>(0, entries_.indexOf(sProfile));
}

void ProfileDialog::NewProfile() {
    if (message(QStringLiteral("Do you really want to create a new profile?\r\n\r\nWARNING: All "
                               "messages and program settings will be reloaded as 'blanks'."),
                platform::vbQuestion | platform::vbYesNo) != platform::vbYes)
        return;
    const QString name = platform::dialogs().inputBox(
        QStringLiteral("Please enter a name for your new profile:"),
        QStringLiteral("Name the new profile"), QStringLiteral("Untitled Profile"));
    // An empty answer ends the creation without a message.
    if (name.isEmpty()) return;
    if (!platform::isSafeName(name)) {
        // The name becomes a folder of the profiles folder: it must be one plain folder name.
        message(QStringLiteral("'") + name +
                    QStringLiteral("' cannot be the name of a profile!\r\n\r\nPlease choose a "
                                   "name without '/' that is not '.' or '..'."),
                platform::vbCritical | platform::vbOKOnly);
        return;
    }
    // The comparison is case-sensitive and covers the names in the list, not the folders on disk.
    if (entries_.contains(name)) {
        message(QStringLiteral("You already have a profile called '") + name + QStringLiteral("'!"),
                platform::vbCritical | platform::vbOKOnly);
        return;
    }
    // Nothing is written to disk here; the folder is made in Ok. The name goes to the end of the
    // list rather than to its sorted place, so the last index selects it.
    changePending_ = true;
    label_ = name;
    entries_.append(name);
    selected_ = int(entries_.size()) - 1;
    okEnabled_ = true;
}

void ProfileDialog::Use() {
    if (selected_ < 0) return;
    const QString name = entries_.at(selected_);
    // The question is left out when the selected profile is already the chosen one. Its default
    // button is No, so a careless Enter changes nothing.
    if (name != label_) {
        if (message(QStringLiteral("Are you SURE you want to change to the profile: ") + name +
                        QStringLiteral("?\r\n\r\nWARNING: All messages and program settings will "
                                       "be reloaded."),
                    platform::vbQuestion | platform::vbYesNo | platform::vbDefaultButton2) !=
            platform::vbYes)
            return;
        changePending_ = true;
    }
    // Only a profile that has an option file is taken over; for another one label_ and okEnabled_
    // keep their values.
    if (FileExists(ProfileFiles::of(name).ProfileOptions())) {
        okEnabled_ = true;
        label_ = name;
    }
}

// True means the profile is in use and the user has been told so, which lets callers simply stop.
// The profile loaded in this program counts as in use too, without asking SingleInstance.
bool ProfileDialog::runsSomewhere(const QString& name) {
    if (name != host_.ProfileName() && !SingleInstance::RunsElsewhere(programFolder(), name))
        return false;
    const QString title = platform::programTitle();
    message(QStringLiteral("A copy of ") + title +
                QStringLiteral(" is already running on this computer under profile '") + name +
                QStringLiteral("'!"),
            platform::vbCritical | platform::vbOKOnly);
    return true;
}

bool ProfileDialog::Ok() {
    QString refusal;
    // The hold stays in scope until the function returns, so it spans the questions, the saving
    // and the loading.
    const auto hold = host_.holdRuns(ProfileSwitchHost::Work::Switch, refusal);
    if (!hold) {
        refuseBusy(refusal);
        return false;
    }
    const QString name = label_;
    if (runsSomewhere(name)) return false;
    if (changePending_ &&
        message(QStringLiteral("Are you really, really SURE you want to change profiles?"),
                platform::vbExclamation | platform::vbYesNo | platform::vbDefaultButton2) !=
            platform::vbYes)
        return false;
    // What was changed in the window since its last save belongs to the profile left.
    host_.Apply();
    // The claim locks a file in the profile's folder, so the folder must exist first.
    QDir().mkpath(ProfileFolder(name));
    if (!host_.claimProfile(name)) {
        // Another copy may have taken the profile since the first check. Asking again shows the
        // message if that is so; the result is not needed, as the switch ends here either way. The
        // settings of the old profile have been saved by then.
        runsSomewhere(name);
        return false;
    }
    host_.loadProfile(name);
    return true;
}

void ProfileDialog::removeProfileFolder(const QString& name) {
    const QString folder = ProfileFolder(name);
    // An empty path would make QDir list the working directory, and its sub-folders would be
    // deleted instead.
    if (folder.isEmpty()) return;
    const QStringList subFolders = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // DeleteFolder does not descend, so the sub-folders must go first or the profile folder would
    // not be empty. This reaches one level down, and joining the names relies on the folder path
    // ending in a separator.
    for (const QString& sub : subFolders)
        DeleteFolder(folder + sub + QStringLiteral("/"));
    // The running lock is hidden, so the folder removal would leave it and the folder behind.
    QFile::remove(RunningLockPath(programFolder(), name));
    DeleteFolder(folder);
}

void ProfileDialog::Delete() {
    if (selected_ < 0) return;
    const QString name = entries_.at(selected_);
    QString refusal;
    const auto hold = host_.holdRuns(ProfileSwitchHost::Work::Deletion, refusal);
    if (!hold) {
        refuseBusy(refusal);
        return;
    }
    // Three profiles are protected: the one chosen in this dialog, the one the program has loaded,
    // and one that another copy is running.
    if (name == label_ || name == host_.ProfileName() ||
        SingleInstance::RunsElsewhere(programFolder(), name)) {
        message(QStringLiteral("You cannot delete the current profile!\r\n\r\nPlease select "
                               "another!"),
                platform::vbExclamation | platform::vbOKOnly);
        return;
    }
    removeProfileFolder(name);
    platform::eventPump().pump();
    // The deleted name is excluded explicitly, so it leaves the list even if part of its folder
    // could not be removed. The selection returns to the chosen profile, or to the first entry if
    // that is not listed.
    Initalise(label_, name);
}

} // namespace core
