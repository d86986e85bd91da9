#pragma once
// The main window as the filter dialogs see it (filters::FiltersHost): its profile, its mailbox
// rows and the row selected in its filter list.

#include "filters/FiltersHost.h"

namespace platform::controls {
class ListItem;
}

namespace mainwindow {

class frmPrefsForwards;

class MainWindowFiltersHost : public filters::FiltersHost {
public:
    // The window must outlive the host.
    explicit MainWindowFiltersHost(frmPrefsForwards& window) : w_(window) {}

    QString profileName() override;
    QStringList mailboxNames() override;
    std::optional<core::FilterRecord> selectedFilter() override;
    void setSelectedFilterMailboxes(const QString& names, const QString& list) override;
    void setSelectedFilterOptions(const QString& options) override;
    QWidget* ownerWindow() override;
    QString selectedMailbox() override;
    QStringList filterNames() override;
    bool setFilterOptions(const QString& name, const QString& options) override;
    void addFilter(const core::FilterRecord& filter) override;
    void filterAdded() override;

private:
    platform::controls::ListItem* selectedRow();

    frmPrefsForwards& w_;
};

} // namespace mainwindow
