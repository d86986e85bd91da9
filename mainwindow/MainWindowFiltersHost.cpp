/*
 * Lets the filter dialogs read and change the main window's filter list, whose rows themselves
 * hold the filters. The check mark is the active flag, sub-item 1 the name with the options in its
 * tag, and sub-item 2 the mailbox names with the mailbox list in its tag. Every reader and writer
 * here must keep to that layout.
 */
#include "mainwindow/MainWindowFiltersHost.h"

#include "mainwindow/frmPrefsForwards.h"

namespace mainwindow {

QString MainWindowFiltersHost::profileName() {
    return w_.lProfile.caption();
}

QStringList MainWindowFiltersHost::mailboxNames() {
    return w_.MailboxNames();
}

ListItem* MainWindowFiltersHost::selectedRow() {
    return w_.lFilters.selectedItem();
}

std::optional<core::FilterRecord> MainWindowFiltersHost::selectedFilter() {
    const ListItem* row = selectedRow();
    if (!row) return std::nullopt;
    return core::FilterRecord{row->checked(), row->subItem(1), row->subItemTag(1), row->subItem(2),
                              row->subItemTag(2)};
}

// Text and tag describe the same mailboxes, so both change together; without a selected row the
// call does nothing.
void MainWindowFiltersHost::setSelectedFilterMailboxes(const QString& names, const QString& list) {
    if (ListItem* row = selectedRow()) {
        row->setSubItem(2, names);
        row->setSubItemTag(2, list);
    }
}

void MainWindowFiltersHost::setSelectedFilterOptions(const QString& options) {
    if (ListItem* row = selectedRow()) row->setSubItemTag(1, options);
}

QWidget* MainWindowFiltersHost::ownerWindow() {
    return &w_;
}

QString MainWindowFiltersHost::selectedMailbox() {
    return w_.SelectedMailboxName();
}

QStringList MainWindowFiltersHost::filterNames() {
    QStringList names;
    // Rows count from 1, so the last one is count() itself.
    for (int i = 1; i <= w_.lFilters.count(); ++i)
        names.append(w_.lFilters.item(i)->subItem(1));
    return names;
}

bool MainWindowFiltersHost::setFilterOptions(const QString& name, const QString& options) {
    for (int i = 1; i <= w_.lFilters.count(); ++i) {
        ListItem* row = w_.lFilters.item(i);
        // Names are compared with letter case, and the first match alone is changed.
        if (row->subItem(1) != name) continue;
        row->setSubItemTag(1, options);
        return true;
    }
    return false;
}

void MainWindowFiltersHost::addFilter(const core::FilterRecord& filter) {
    ListItem* row = w_.lFilters.add();
    row->setChecked(filter.active);
    row->setSubItem(1, filter.name);
    row->setSubItemTag(1, filter.options);
    row->setSubItem(2, filter.mailboxNames);
    row->setSubItemTag(2, filter.mailboxList);
    // Selecting the row makes the selected-filter calls act on the new filter.
    w_.lFilters.setSelectedItem(row);
}

void MainWindowFiltersHost::filterAdded() {
    w_.mnuFiltersLoadSave.setEnabled(true);
    w_.Command13.setEnabled(true);
    w_.Command14.setEnabled(true);
    w_.TabStrip1.select(4);
    w_.Timer4.setEnabled(true);
    w_.Apply();
}

} // namespace mainwindow
