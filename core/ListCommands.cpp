/*
 * Applies row commands to copies of the window's lists, writes the copies to the profile's files
 * and only then updates the window. Moves write both lists and reload them through Initalise2; a
 * deletion writes the filter list alone and sets the remaining rows directly.
 */
#include "core/ListCommands.h"

#include "core/ProfileFiles.h"
#include "core/ProfileLoad.h"
#include "platform/FileSystem.h"

namespace core {

namespace {

bool saveLists(ProfileWindow& window, const QList<MailboxRecord>& mailboxes,
               const QList<FilterRecord>& filters) {
    const ProfileFiles files = ProfileFiles::of(window.profileName());
    // Both lists, also when only one changed: the reload that follows reads both.
    const bool mailboxesSaved = WriteMailboxList(files.MailboxList(), mailboxes);
    // The mailbox result is combined last, so a failed mailbox write does not keep the filter list
    // from being written.
    return WriteProfileFilters(files.ProfileFilters(), filters) && mailboxesSaved;
}

template <typename Record>
bool swapRows(QList<Record>& rows, int row, int delta) {
    const int target = row + delta;
    // Both ends are checked before the swap: with three rows, row 2 and delta 1 give target 3,
    // which is refused and leaves the list untouched.
    if (row < 0 || row >= rows.size() || target < 0 || target >= rows.size()) return false;
    rows.swapItemsAt(row, target);
    return true;
}

ListChange saveAndReload(ProfileWindow& window, const QList<MailboxRecord>& mailboxes,
                         const QList<FilterRecord>& filters) {
    // No reload after a failed save, as it would put the files' older rows over those in the
    // window.
    if (!saveLists(window, mailboxes, filters)) return ListChange::NotSaved;
    Initalise2(window);
    return ListChange::Done;
}

} // namespace

bool SaveLists(ProfileWindow& window) {
    return saveLists(window, window.mailboxRows(), window.filterRows());
}

ListChange MoveMailboxRow(ProfileWindow& window, int row, int delta) {
    QList<MailboxRecord> mailboxes = window.mailboxRows();
    if (!swapRows(mailboxes, row, delta)) return ListChange::Unchanged;
    return saveAndReload(window, mailboxes, window.filterRows());
}

ListChange MoveFilterRow(ProfileWindow& window, int row, int delta) {
    QList<FilterRecord> filters = window.filterRows();
    if (!swapRows(filters, row, delta)) return ListChange::Unchanged;
    return saveAndReload(window, window.mailboxRows(), filters);
}

ListChange DeleteFilterRow(ProfileWindow& window, int row) {
    QList<FilterRecord> filters = window.filterRows();
    if (row < 0 || row >= filters.size()) return ListChange::Unchanged;
    // The name is kept because the row is gone from the copy from here on; the window still shows
    // it until the end.
    const QString name = filters.takeAt(row).name;
    const ProfileFiles files = ProfileFiles::of(window.profileName());
    // The list is written before the rule file is deleted, so a failed write leaves the filter
    // with its rules.
    if (!WriteProfileFilters(files.ProfileFilters(), filters)) return ListChange::NotSaved;
    // The removed row is no longer in the copy, so a match means another filter: of two rows with
    // one name, deleting the first keeps the rule file and deleting the second removes it.
    const bool shared = std::any_of(filters.cbegin(), filters.cend(),
                                    [&](const FilterRecord& other) { return other.name == name; });
    const QString rules = files.RuleFile(name);
    platform::FileSystem& fs = platform::fileSystem();
    if (!shared && !rules.isEmpty() && fs.fileExists(rules)) fs.remove(rules);
    // Setting the rows directly leaves unsaved mailbox rows in the window as they are.
    window.setFilterRows(filters);
    return ListChange::Done;
}

} // namespace core
