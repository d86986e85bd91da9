/*
 * Carries filters between the window, the profile's rule files and one exchange file. Export
 * gathers the rows and their rule lines in memory and writes once at the end. Import parses the
 * whole exchange file before it writes anything, then saves the mailbox rows, the rule files and
 * the filter list in that order, and reloads the window from disk.
 */
#include "core/FilterListExchange.h"

#include "core/FilterListFile.h"
#include "core/ProfileFiles.h"
#include "core/ProfileLoad.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"

#include <optional>

namespace core {

namespace {

// The lines of a rule file; none when it is missing, nullopt when it is there but unreadable.
std::optional<QStringList> ruleFileLines(const QString& path) {
    // An absent file must give an empty list, not nullopt: a filter without a rule file is still
    // exportable, while nullopt makes the whole export fail.
    if (path.isEmpty() || !platform::fileSystem().fileExists(path)) return QStringList();
    return platform::tryReadLines(path);
}

// Some line holds more than blanks.
bool holdsText(const QStringList& lines) {
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty()) return true;
    return false;
}

} // namespace

bool ExportFilterList(ProfileWindow& window, const QString& path) {
    const ProfileFiles files = ProfileFiles::of(window.profileName());
    bool allRead = true;
    const QStringList lines = FilterListFileLines(window.filterRows(), [&](const QString& name) {
        const std::optional<QStringList> rules = ruleFileLines(files.RuleFile(name));
        // One unreadable file keeps this false for the rest of the run; the empty list returned
        // below only lets the walk over the rows finish.
        allRead = allRead && rules.has_value();
        return rules.value_or(QStringList());
    });
    // allRead is tested first, so a failed read never reaches writeLines and the target is not
    // touched.
    return allRead && !path.isEmpty() && platform::writeLines(path, lines);
}

FilterListImport ImportFilterList(ProfileWindow& window, const QString& path) {
    FilterListImport outcome;
    const std::optional<QStringList> lines = platform::tryReadLines(path);
    if (!lines) {
        outcome.result = FilterListImport::Unreadable;
        return outcome;
    }
    const ImportedFilterList imported = ReadFilterListFile(*lines);
    outcome.refused = imported.refused;
    // Loading another kind of file would wipe every filter and put nothing in their place.
    if (imported.ProfileFilters.isEmpty() && imported.refused.isEmpty() && holdsText(*lines)) {
        outcome.result = FilterListImport::NotAFilterList;
        return outcome;
    }
    const ProfileFiles files = ProfileFiles::of(window.profileName());
    // Has to come before the reload, which would otherwise replace unsaved mailbox rows with older
    // ones from the file.
    if (!WriteMailboxList(files.MailboxList(), window.mailboxRows())) {
        outcome.result = FilterListImport::MailboxesNotSaved;
        return outcome;
    }
    for (const auto& [name, rules] : imported.ruleFiles) {
        // A failure here is noted by name and the loop goes on, so one bad rule file does not hold
        // back the others.
        const QString rulePath = files.RuleFile(name);
        if (rulePath.isEmpty() || !platform::writeLines(rulePath, rules))
            outcome.unwritten.append(name);
    }
    const QString listPath = files.ProfileFilters();
    if (listPath.isEmpty() || !platform::writeLines(listPath, imported.ProfileFilters))
        outcome.result = FilterListImport::FiltersNotSaved;
    // Runs after a failed list write too, so the window shows what the files now hold.
    Initalise2(window);
    return outcome;
}

} // namespace core
