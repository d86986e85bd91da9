/*
 * Keeps the filter list in memory as one optional selected row plus a list of the others, so that
 * dialog tests can set the rows up directly and read back what was stored. Setters for the
 * selected row do nothing when none is selected, while storing by name searches all rows and
 * reports whether it found one. Adding a filter also moves the selection to it.
 */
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

    QString mailbox;                  // the selected Mailboxes row
    QList<core::FilterRecord> others; // the lFilters rows that are not selected
    int filtersAdded = 0;             // calls of filterAdded

    QString selectedMailbox() override { return mailbox; }
    QStringList filterNames() override {
        QStringList names;
        for (const core::FilterRecord& row : others)
            names.append(row.name);
        if (filter) names.append(filter->name);
        return names;
    }
    bool setFilterOptions(const QString& name, const QString& options) override {
        // The selected row is tried first, and the search stops at the first match, so a second
        // row of the same name stays unchanged.
        for (core::FilterRecord* row : rows()) {
            if (row->name != name) continue;
            row->options = options;
            return true;
        }
        return false;
    }
    void addFilter(const core::FilterRecord& added) override {
        if (filter) others.append(*filter);
        filter = added;
    }
    void filterAdded() override { ++filtersAdded; }

private:
    // The pointers lead into filter and others themselves, so changes reach the stored rows; they
    // must not be kept across a call that adds or resets a row.
    QList<core::FilterRecord*> rows() {
        QList<core::FilterRecord*> all;
        if (filter) all.append(&*filter);
        for (core::FilterRecord& row : others)
            all.append(&row);
        return all;
    }
};

} // namespace testing_support
