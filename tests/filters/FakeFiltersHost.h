#pragma once
// The main window as the filter dialogs see it, holding one filter row that they may change.

#include "filters/FiltersHost.h"

namespace testing_support {

class FakeFiltersHost : public filters::FiltersHost {
public:
    QString profile = "Default";
    QStringList mailboxes;
    std::optional<core::FilterRecord> filter; // the selected lFilters row

    QString profileName() override { return profile; }
    QStringList mailboxNames() override { return mailboxes; }
    std::optional<core::FilterRecord> selectedFilter() override { return filter; }
    void setSelectedFilterMailboxes(const QString& names, const QString& list) override {
        if (!filter) return;
        filter->mailboxNames = names;
        filter->mailboxList = list;
    }
    void setSelectedFilterOptions(const QString& options) override {
        if (filter) filter->options = options;
    }
    QWidget* ownerWindow() override { return nullptr; }
};

} // namespace testing_support
