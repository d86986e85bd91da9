#include "mainwindow/MainWindowFiltersHost.h"

#include "mainwindow/frmPrefsForwards.h"

namespace mainwindow {

QString MainWindowFiltersHost::profileName() {
    return w_.lProfile.caption();
}

QStringList MainWindowFiltersHost::mailboxNames() {
    QStringList names;
    for (int i = 1; i <= w_.Mailboxes.count(); ++i)
        names.append(w_.Mailboxes.item(i)->subItem(1));
    return names;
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

} // namespace mainwindow
