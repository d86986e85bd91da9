#pragma once
// What the filter dialogs need of the main window: its profile, the rows of its mailbox list,
// and the filter row selected in its filter list, which they read and change. The main window
// implements it (mainwindow/MainWindowFiltersHost.h); tests put a double in its place.
//
// Every method is called on the user-interface thread and none fails: what the window cannot do
// it leaves undone.

#include "core/ProfileLists.h"

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace filters {

class FiltersHost {
public:
    virtual ~FiltersHost() = default;

    // The caption of `lProfile`: the current profile's name.
    virtual QString profileName() = 0;
    // The MailboxName of every row of `Mailboxes`, in list order.
    virtual QStringList mailboxNames() = 0;
    // The row selected in `lFilters`; nullopt when none is.
    virtual std::optional<core::FilterRecord> selectedFilter() = 0;
    // Sets the mailbox column (sub-item 2 text and tag) of the selected `lFilters` row.
    virtual void setSelectedFilterMailboxes(const QString& names, const QString& list) = 0;
    // Sets the FilterOptions (sub-item 1 tag) of the selected `lFilters` row.
    virtual void setSelectedFilterOptions(const QString& options) = 0;
    // The window that owns the dialogs opened modal over it.
    virtual QWidget* ownerWindow() = 0;

    // The MailboxName of the row selected in `Mailboxes`; empty when none is.
    virtual QString selectedMailbox() = 0;
    // The name (sub-item 1 text) of every row of `lFilters`, in list order.
    virtual QStringList filterNames() = 0;
    // Sets the FilterOptions of the first `lFilters` row named `name`; false when no row is.
    virtual bool setFilterOptions(const QString& name, const QString& options) = 0;
    // Appends `filter` as a row at the end of `lFilters` and selects it.
    virtual void addFilter(const core::FilterRecord& filter) = 0;
    // The window after a filter was added: `mnuFiltersLoadSave`, `Command13` and `Command14`
    // enabled, the "Filters" tab selected, `Timer4` enabled and the profile saved (`Apply`).
    virtual void filterAdded() = 0;
};

} // namespace filters
