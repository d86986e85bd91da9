#pragma once
// The filter setup dialog: the ten rules of the filter selected in the main window (tick and
// values), ANY or ALL of them, the forwarding addresses and the mailboxes the filter applies to.
// OK writes the rule file at once and puts the mailbox list and the addresses and ANY/ALL choice
// on the filter's row of the main window; Cancel and closing the window keep nothing.

#include "core/FilterOptions.h"
#include "core/RuleFile.h"
#include "filters/FilterDialogEntries.h"
#include "filters/FiltersHost.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ImageList.h"

#include <QDialog>
#include <functional>

namespace filters {

using namespace platform::controls;

class frmRules : public QDialog {
    Q_OBJECT
public:
    // `host` must outlive the dialog; its window is the dialog's owner.
    explicit frmRules(FiltersHost& host);

    ControlCollection Controls{this};
    Frame Frame1{Controls, "Frame1"};
    ListView lRules{Controls, "lRules"};
    Label Label2{Controls, "Label2"};
    ControlArray<OptionButton> IfMet{Controls, "IfMet", {0, 1}};
    CommandButton Command5{Controls, "Command5"}; // "Edit Selection"
    Frame Frame7{Controls, "Frame7"};
    Label Label6{Controls, "Label6"};
    TextBox Too{Controls, "Too"};
    Label Label5{Controls, "Label5"};
    TextBox Cc{Controls, "Cc"};
    Label Label4{Controls, "Label4"};
    TextBox Bcc{Controls, "Bcc"};
    CommandButton Command9{Controls, "Command9"}; // "More..." / "Less..."
    Frame FSquash{Controls, "FSquash"};
    ListView lAccounts{Controls, "lAccounts"};
    CommandButton Command1{Controls, "Command1"}; // "OK"
    CommandButton Command2{Controls, "Command2"}; // "Cancel"
    CommandButton Command3{Controls, "Command3"}; // "Advanced"
    CommandButton Command4{Controls, "Command4"}; // "Help"
    ImageList ImageList1;

    // Fills the dialog from the filter selected in the main window; nothing when none is.
    void Initalise();
    // Sets the row states and the ANY/ALL choice; false while "For all messages" is ticked.
    bool DoRules();

    // What Edit Selection and Advanced open (FilterDialogEntries.h); tests watch them here.
    std::function<void(frmRules&)> openValueEditor = ShowRuleValueEditor;
    std::function<void(frmRules&)> openAdvanced = ShowAdvancedFilterDialog;

    // The main window the dialog edits a filter of.
    FiltersHost& host() const { return host_; }

    // The "For all messages" row, known by its kind whatever its summary says.
    static bool IsForAllRow(const ListItem& row);

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command9_Click();
    void lRules_MouseUp(int button, int shift, double x, double y);
    void lRules_DblClick();

private:
    void Arrange();
    void LayoutForwardFields();
    void FitRuleColumn();
    void AddRuleRows();
    void AddMailboxRows(const core::FilterRecord& filter);
    void ShowOptions(const core::FilterOptions& options);
    // The stored field for an address box, or nullopt after warning of an address that is
    // neither valid, nor empty, nor the one stored.
    std::optional<QString> AddressField(TextBox& box, const QString& stored);
    QList<core::RuleRecord> RuleRecords() const;
    void StoreMailboxes();

    FiltersHost& host_;
    QString ruleFile_;
    core::FilterOptions stored_; // the filter's options as they were read
};

} // namespace filters
