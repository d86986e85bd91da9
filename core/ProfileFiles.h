#pragma once
// Where a profile keeps its files. Every profile lies in its own folder below the "profiles"
// folder of the program folder, and every file of it is named by joining a fixed prefix or
// suffix to the profile's name (or to a filter's name), with no separator.
//
// Profile and filter names are the user's: they become part of a path only when they are one
// safe path component (platform/Names.h). Any other name gives an empty path, which readers
// treat as a missing file and writers refuse, so a load finds nothing and a save writes nothing.
// The files of a mailbox (its folder, comms.mhd, <mailbox>ADV.prf, <mailbox>ADV2.csv) and of
// the message store are named where their formats are kept.

#include <QString>

namespace core {

// <program folder>/profiles: one folder per profile.
QString ProfilesFolder();
// <program folder>/profiles/<profileName>/ (with the trailing "/"); empty for a refused name.
QString ProfileFolder(const QString& profileName);
// The same below the program folder `programFolder`.
QString ProfileFolder(const QString& programFolder, const QString& profileName);

// The profile that is loaded. The main window's profile label names it; the profile load makes
// it current, and every part of the program that needs a path of the profile asks here.
// "Default" until a profile is loaded.
QString ProfileName();
void setProfileName(const QString& profileName);
// ProfileFolder(ProfileName()).
QString ProfileFolder();

// <program folder>/Default.prf: the options a profile starts with when it has no option file;
// the program never writes it.
QString DefaultOptionsFile();

// The files of one profile. Every path is empty when the folder is empty or the name refused.
struct ProfileFiles {
    QString folder; // with or without the trailing "/"
    QString name;

    // The files of the profile of that name in the ProfilesFolder.
    static ProfileFiles of(const QString& profileName);
    // The files of the current profile.
    static ProfileFiles current();

    QString ProfileOptions() const;         // <name>.prf: the main window's options
    QString MailboxList() const;            // <name>.prl
    QString ProfileFilters() const;         // <name>Filters.csv
    QString InboxIndex() const;             // <name>.mhd: "Mail In"
    QString OutboxIndex() const;            // <name>.mhe: "Mail Out"
    QString ScreeningOptions() const;       // a<name>.prf
    QString ScreenedMailboxList() const;    // at<name>.prf
    QString BlockedTypeList() const;        // ai<name>.prf
    QString PermittedTypeList() const;      // ao<name>.prf
    QString QuarantineActions() const;      // attadv<name>.prf
    QString SquasherOptions() const;        // s<name>.prf, which the size limit shares
    QString SquashRecipientList() const;    // sq<name>.prf
    QString SizeLimitRecipientList() const; // as<name>.prf
    QString LogOptions() const;             // logfile.prf
    // <filterName>Filter.csv: the rules of one filter.
    QString RuleFile(const QString& filterName) const;

private:
    QString named(const QString& prefix, const QString& suffix) const;
};

// logfile.prf in `profileFolder`; empty when the folder is empty.
QString LogOptionsFile(const QString& profileFolder);

} // namespace core
