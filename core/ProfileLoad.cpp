/*
 * Carries a profile between its files and the main window, which it reaches only through
 * ProfileWindow. Initalise works from the general to the particular: lists of rows, then default
 * choices, then the option file over them, and last the handlers that depend on the result.
 * Initalise2 and Apply take the profile from the window's label, not from the current name, so the
 * label must be right before either is called.
 */
#include "core/ProfileLoad.h"

#include "core/ListCommands.h"
#include "core/Module1.h"
#include "core/OptionFile.h"
#include "core/ProfileFiles.h"
#include "platform/FileSystem.h"

namespace core {

namespace {

const QString kMailIn = QStringLiteral("Mail In");
const QString kMailOut = QStringLiteral("Mail Out");

// Only the element with index 0 counts. For a name with no such control the result is null, and
// selectDefaults passes that list over.
platform::controls::ControlView* findControl(ProfileWindow& window, const QString& name) {
    for (platform::controls::ControlView* control : window.optionControls().controlViews()) {
        if (control->name() == name && control->index() == 0) return control;
    }
    return nullptr;
}

void makeProfileFolder(const QString& folder) {
    if (folder.isEmpty()) return;
    platform::FileSystem& fs = platform::fileSystem();
    if (!fs.folderExists(folder)) fs.makeFolder(folder);
}

// Fills the four lists and the interval table anew. Filling selects nothing and runs nothing.
void fillOptionLists(ProfileWindow& window, const QList<OptionList>& lists) {
    for (const OptionList& list : lists)
        window.fillOptionList(list.name, list.entries);
    const QList<PickupInterval> intervals = PickupIntervals();
    // The position in the table must equal the entry's position in its list, since the minutes are
    // looked up by entry.
    for (int i = 0; i < intervals.size(); ++i)
        window.PickupMinutes().set(i, intervals[i].minutes);
}

// Selecting runs each list's handler, as a user's choice would.
void selectDefaults(ProfileWindow& window, const QList<OptionList>& lists) {
    // This runs after all lists and the interval table are filled, so a handler set off by one
    // selection does not meet another list still empty. A default index outside the entries
    // selects an empty text.
    for (const OptionList& list : lists) {
        if (platform::controls::ControlView* control = findControl(window, list.name))
            control->setValueText(list.entries.value(list.defaultIndex));
    }
}

void copyDefaultOptions(const ProfileFiles& files) {
    const QString options = files.ProfileOptions();
    const QString defaults = DefaultOptionsFile();
    // An option file that exists is never replaced by the defaults.
    if (options.isEmpty() || FileExists(options) || !FileExists(defaults)) return;
    platform::fileSystem().copy(defaults, options);
}

} // namespace

void Initalise(ProfileWindow& window) {
    window.PickupMinutes().reset();
    // This must come before ProfileFiles::current(), which would otherwise give the files of the
    // profile loaded before.
    setProfileName(window.profileName());
    const ProfileFiles files = ProfileFiles::current();
    makeProfileFolder(files.folder);
    Initalise2(window);

    const QList<OptionList> lists = ProfileOptionLists();
    fillOptionLists(window, lists);
    selectDefaults(window, lists);

    copyDefaultOptions(files);
    // The file is applied after the defaults; the other way round, selectDefaults would overwrite
    // the profile's own choices in the lists.
    LoadFormSettings(files.ProfileOptions(), window.optionControls());

    // Setting a control runs its handler only when the value changes. An option that already had
    // the loaded value ran nothing, so these handlers are called in any case.
    window.PViewMessage_Click(0);
    window.PSquash_Click(0);
    window.PAttachments_Click(0);
    window.PShowInTray_Click(0);
    window.ShowList(kMailIn);
    window.ShowList(kMailOut);
    window.UpdateDeleteDaysLabels();
}

void Initalise2(ProfileWindow& window) {
    const ProfileFiles files = ProfileFiles::of(window.profileName());
    window.setMailboxRows(ReadMailboxList(files.MailboxList()));
    window.RebuildMailboxMenus();
    // The mailbox rows are read back from the window, so they must be replaced first; against the
    // former profile's rows, filters would lose their mailboxes.
    window.setFilterRows(ReadProfileFilters(files.ProfileFilters(), window.mailboxRows()));
    // Also with no filter list: the buttons must follow the rows just loaded.
    window.lFilters_Click();
    window.Mailboxes_Click();
}

void Apply(ProfileWindow& window) {
    const ProfileFiles files = ProfileFiles::of(window.profileName());
    SaveLists(window);
    const QString options = files.ProfileOptions();
    if (!options.isEmpty()) SaveFormSettings(options, window.optionControls());
}

} // namespace core
