/*
 * Builds the paths of a profile's files from the program folder and a name, and answers with an
 * empty path when a name is refused. ProfileFiles pairs a folder with the profile's name; most of
 * its paths go through named() and joinedFile(), while LogOptions and RuleFile test the profile's
 * name themselves. The current profile's name is one string shared by the whole process, so
 * setProfileName must run before current() or ProfileFolder() without arguments can answer for a
 * newly loaded profile. A ProfileFiles already made keeps its old folder and name after such a
 * change.
 */
#include "core/ProfileFiles.h"

#include "core/ProgramFolder.h"
#include "platform/Names.h"

namespace core {

namespace {

// The string is built at the first call, so the order in which static objects are set up does not
// matter. Callers get a reference, through which setProfileName writes.
QString& currentName() {
    static QString name = QStringLiteral("Default");
    return name;
}

// `folder` joined with `prefix` + `name` + `suffix`, where `name` alone must be safe: a refused
// name must not pass because its prefix or suffix makes the whole look harmless.
QString joinedFile(const QString& folder, const QString& prefix, const QString& name,
                   const QString& suffix) {
    // An empty folder is what ProfileFolder returns for a refused name, so the refusal carries
    // over to each file in it.
    if (folder.isEmpty() || !platform::isSafeName(name)) return {};
    return platform::childPath(folder, prefix + name + suffix);
}

} // namespace

QString ProfilesFolder() {
    return programFolder() + QStringLiteral("/profiles");
}

QString ProfileFolder(const QString& profileName) {
    return ProfileFolder(programFolder(), profileName);
}

QString ProfileFolder(const QString& programFolder, const QString& profileName) {
    const QString folder =
        platform::childPath(programFolder + QStringLiteral("/profiles"), profileName);
    // A "/" added to an empty path would pass the emptiness tests of joinedFile and
    // LogOptionsFile, and name the root of the file system.
    return folder.isEmpty() ? folder : folder + u'/';
}

QString ProfileName() {
    return currentName();
}

void setProfileName(const QString& profileName) {
    currentName() = profileName;
}

QString ProfileFolder() {
    return ProfileFolder(ProfileName());
}

QString DefaultOptionsFile() {
    return platform::childPath(programFolder(), QStringLiteral("Default.prf"));
}

ProfileFiles ProfileFiles::of(const QString& profileName) {
    return ProfileFiles{ProfileFolder(profileName), profileName};
}

ProfileFiles ProfileFiles::current() {
    return of(ProfileName());
}

QString ProfileFiles::named(const QString& prefix, const QString& suffix) const {
    return joinedFile(folder, prefix, name, suffix);
}

QString ProfileFiles::ProfileOptions() const {
    return named({}, QStringLiteral(".prf"));
}

QString ProfileFiles::MailboxList() const {
    return named({}, QStringLiteral(".prl"));
}

QString ProfileFiles::ProfileFilters() const {
    return named({}, QStringLiteral("Filters.csv"));
}

QString ProfileFiles::InboxIndex() const {
    return named({}, QStringLiteral(".mhd"));
}

QString ProfileFiles::OutboxIndex() const {
    return named({}, QStringLiteral(".mhe"));
}

QString ProfileFiles::ScreeningOptions() const {
    return named(QStringLiteral("a"), QStringLiteral(".prf"));
}

// Without a separator, profile "Bob" gets "atBob.prf" here and profile "tBob" gets the same name
// for its ScreeningOptions; only their separate folders keep the two apart.
QString ProfileFiles::ScreenedMailboxList() const {
    return named(QStringLiteral("at"), QStringLiteral(".prf"));
}

QString ProfileFiles::BlockedTypeList() const {
    return named(QStringLiteral("ai"), QStringLiteral(".prf"));
}

QString ProfileFiles::PermittedTypeList() const {
    return named(QStringLiteral("ao"), QStringLiteral(".prf"));
}

QString ProfileFiles::QuarantineActions() const {
    return named(QStringLiteral("attadv"), QStringLiteral(".prf"));
}

QString ProfileFiles::SquasherOptions() const {
    return named(QStringLiteral("s"), QStringLiteral(".prf"));
}

QString ProfileFiles::SquashRecipientList() const {
    return named(QStringLiteral("sq"), QStringLiteral(".prf"));
}

QString ProfileFiles::SizeLimitRecipientList() const {
    return named(QStringLiteral("as"), QStringLiteral(".prf"));
}

// The file's name does not contain the profile's, so joinedFile is not used and the name is tested
// here.
QString ProfileFiles::LogOptions() const {
    return platform::isSafeName(name) ? LogOptionsFile(folder) : QString();
}

// Two names must pass: the profile's here and the filter's in joinedFile. Filter "Spam" gives
// "SpamFilter.csv", which cannot meet a ProfileFilters file, as that ends in "Filters.csv".
QString ProfileFiles::RuleFile(const QString& filterName) const {
    if (!platform::isSafeName(name)) return {};
    return joinedFile(folder, {}, filterName, QStringLiteral("Filter.csv"));
}

QString LogOptionsFile(const QString& profileFolder) {
    if (profileFolder.isEmpty()) return {};
    return platform::childPath(profileFolder, QStringLiteral("logfile.prf"));
}

} // namespace core
