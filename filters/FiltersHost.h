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
};

} // namespace filters
