// The window's side of the profile load and save (core/ProfileLoad.h): the rows of Mailboxes and
// lFilters as records, the option lists, and what follows a load of the lists: their buttons and
// the per-mailbox menu items.
#include "mainwindow/frmPrefsForwards.h"

#include "core/ProfileLoad.h"
#include "mainwindow/FormProfileWindow.h"
#include "mainwindow/MainWindowOptionsHost.h"

namespace mainwindow {

namespace {

// A row without sub-items holds no record.
bool hasSubItems(const ListItem& row) {
    return row.hasSubItems();
}

// Lets the profile code in core work on the window through an interface. It holds nothing but a
// reference to the form, so it is cheap to make for one call, sees the controls as they are at
// that moment and must not outlive the form.
class FormProfileWindow : public core::ProfileWindow {
public:
    explicit FormProfileWindow(frmPrefsForwards& form) : form_(form) {}

    QString profileName() override { return form_.lProfile.caption(); }

    QList<core::MailboxRecord> mailboxRows() override {
        QList<core::MailboxRecord> rows;
        for (int i = 1; i <= form_.Mailboxes.count(); ++i) {
            const ListItem& row = *form_.Mailboxes.item(i);
            // Skipped rows make record positions differ from row numbers: if row 2 of three has no
            // sub-items, record 1 comes from row 3.
            if (hasSubItems(row)) rows.append({row.checked(), row.subItem(1)});
        }
        return rows;
    }

    // Replaces the rows and nothing more. The buttons and per-mailbox menus follow through
    // Mailboxes_Click and RebuildMailboxMenus, which have to be called separately.
    void setMailboxRows(const QList<core::MailboxRecord>& rows) override {
        form_.Mailboxes.clear();
        for (const core::MailboxRecord& record : rows) {
            ListItem* row = form_.Mailboxes.add();
            row->setChecked(record.active);
            row->setSubItem(1, record.MailboxName);
        }
    }

    QList<core::FilterRecord> filterRows() override {
        const std::vector<core::FilterRecord> rows = form_.filterRows();
        return QList<core::FilterRecord>(rows.begin(), rows.end());
    }

    // Sub-item 1 shows the name and carries the options in its tag. Sub-item 2 shows the mailbox
    // names and carries the mailbox list in its tag. Code that reads these rows back depends on
    // this arrangement.
    void setFilterRows(const QList<core::FilterRecord>& rows) override {
        form_.lFilters.clear();
        for (const core::FilterRecord& record : rows) {
            ListItem* row = form_.lFilters.add();
            row->setChecked(record.active);
            row->setSubItem(1, record.name);
            row->setSubItemTag(1, record.options);
            row->setSubItem(2, record.mailboxNames);
            row->setSubItemTag(2, record.mailboxList);
        }
    }

    platform::controls::WindowView& optionControls() override { return form_.Controls; }

    void fillOptionList(const QString& name, const QStringList& entries) override {
        // The cast gives null both for an unknown name and for a control that is not a ComboBox,
        // and the entries are then ignored.
        auto* list = dynamic_cast<ComboBox*>(form_.Controls.find(name, 0));
        if (!list) return;
        list->clear();
        for (const QString& entry : entries)
            list->addItem(entry);
    }

    core::PickupMinutesTable& PickupMinutes() override { return form_.PickupMinutes; }

    void RebuildMailboxMenus() override { form_.RebuildMailboxMenus(); }
    void Mailboxes_Click() override { form_.Mailboxes_Click(); }
    void lFilters_Click() override { form_.lFilters_Click(); }
    void PViewMessage_Click(int Index) override { form_.PViewMessage_Click(Index); }
    void PSquash_Click(int Index) override { form_.PSquash_Click(Index); }
    void PAttachments_Click(int Index) override { form_.PAttachments_Click(Index); }
    void PShowInTray_Click(int Index) override { form_.PShowInTray_Click(Index); }
    void ShowList(const QString& listName) override { form_.ShowList(listName); }
    void UpdateDeleteDaysLabels() override { form_.UpdateDeleteDaysLabels(); }

private:
    frmPrefsForwards& form_;
};

} // namespace

// The caller owns the result, which refers to the form, so it must be released before the form is
// destroyed.
std::unique_ptr<core::ProfileWindow> MakeProfileWindow(frmPrefsForwards& form) {
    return std::make_unique<FormProfileWindow>(form);
}

void frmPrefsForwards::Initalise() {
    FormProfileWindow window(*this);
    // The qualified name reaches the core function. Unqualified, it would find this member first.
    core::Initalise(window);
}

void frmPrefsForwards::Initalise2() {
    FormProfileWindow window(*this);
    core::Initalise2(window);
}

void frmPrefsForwards::Apply() {
    FormProfileWindow window(*this);
    core::Apply(window);
}

// Depends on whether the list has rows, not on a selection, so it also serves after the rows were
// replaced without a click.
void frmPrefsForwards::Mailboxes_Click() {
    const bool any = Mailboxes.count() > 0;
    for (CommandButton* button : {&Command6, &Command7, &Advanced})
        button->setEnabled(any);
}

void frmPrefsForwards::lFilters_Click() {
    const bool any = lFilters.count() > 0;
    Command13.setEnabled(any);
    Command14.setEnabled(any);
    mnuFiltersLoadSave.setEnabled(any);
}

void frmPrefsForwards::RebuildMailboxMenus() {
    for (MenuItemArray* items : {&mnuFileCollect, &mnuViewAccountsSub}) {
        for (int index : items->indexes()) {
            // Element 0 stays loaded in both arrays, even without mailboxes, and is reused for the
            // first one.
            if (index != 0) items->unload(index);
        }
    }
    // Index i belongs to row i + 1, so two mailboxes fill indexes 0 and 1. Rows without sub-items
    // are counted too, which keeps the index tied to the row and not to the record.
    for (int i = 0; i < Mailboxes.count(); ++i) {
        const QString name = Mailboxes.item(i + 1)->subItem(1);
        mnuFileCollect.load(i, name);
        // Each entry starts ticked, so a rebuild discards ticks the user had cleared in this menu.
        mnuViewAccountsSub.load(i, name).setChecked(true);
    }
    const bool any = Mailboxes.count() > 0;
    // With no mailboxes, element 0 would still show its old caption, so it is hidden. The check
    // guards the access in case the array lacks it.
    if (mnuFileCollect.contains(0)) mnuFileCollect[0].setVisible(any);
    for (MenuItem* item : {&s1, &mnuViewAccounts, &s28})
        item->setVisible(any);
}

QList<core::MailboxRecord> MainWindowOptionsHost::mailboxRows() {
    // Goes through the same adapter as the profile code, so both skip rows without sub-items. The
    // list is returned by value and outlasts the temporary.
    return FormProfileWindow(w_).mailboxRows();
}

} // namespace mainwindow
