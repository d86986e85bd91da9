#pragma once
// "  Mail Filters Setup Wizard": a new filter in six pages (name and forwarding address, no
// rules or rules, the rules, the review with ANY/ALL, the mailboxes, completion). Finish writes
// the filter's rule file and only then adds its row to the main window, optionally opening its
// advanced options; nothing is stored before Finish.
//
// Modeless; the main window keeps one at a time.

#include "filters/FilterWizardRules.h"
#include "filters/FiltersHost.h"
#include "filters/frmFilters.h"
#include "platform/controls/Controls.h"

#include <QDialog>
#include <QPointer>

namespace filters {

using namespace platform::controls;

class frmFilterWizard : public QDialog {
    Q_OBJECT
public:
    // `host` must outlive the wizard and the advanced dialog it opens.
    explicit frmFilterWizard(FiltersHost& host, QWidget* parent = nullptr);

    ControlCollection Controls{this};
    ControlArray<Frame> Frame1{Controls, "Frame1", {0, 1, 2, 3, 4, 5}, FrameStyle::Borderless};
    ControlArray<Label> Heading{Controls, "Heading", {0, 1, 2, 3, 4, 5}};
    // Page 0
    Label Label1{Controls, "Label1"};
    Label Label2{Controls, "Label2"};
    TextBox txtName{Controls, "txtName"};
    Label Label3{Controls, "Label3"};
    Label Label4{Controls, "Label4"};
    Label Label5{Controls, "Label5"};
    TextBox txtEmail{Controls, "txtEmail"};
    Label Label6{Controls, "Label6"};
    // Page 1
    Label Label7{Controls, "Label7"};
    Label Label8{Controls, "Label8"};
    CheckBox cNoFilters{Controls, "cNoFilters"};
    // Page 2
    Label Label9{Controls, "Label9"};
    Label Label10{Controls, "Label10"};
    ListBox cFilter{Controls, "cFilter"};
    Label Label20{Controls, "Label20"};
    TextBox txtFilter{Controls, "txtFilter"};
    ControlArray<OptionButton> Format{Controls, "Format", {0, 1, 2}};
    Label Label11{Controls, "Label11"};
    CommandButton Command7{Controls, "Command7"}; // "Add Rule"
    Label Label13{Controls, "Label13"};
    // Page 3
    Label Label14{Controls, "Label14"};
    ListView lRules{Controls, "lRules"};
    Label Label15{Controls, "Label15"};
    ControlArray<OptionButton> IfMet{Controls, "IfMet", {0, 1}};
    // Page 4
    Label Label16{Controls, "Label16"};
    ListView Mailboxes{Controls, "Mailboxes"};
    // Page 5
    Label Label17{Controls, "Label17"};
    Label Label12{Controls, "Label12"};
    CheckBox cGoToSetup{Controls, "cGoToSetup"};
    // Under the pages.
    CommandButton Command2{Controls, "Command2"}; // "< Back"
    CommandButton Command1{Controls, "Command1"}; // "Next >" / "Finish"
    CommandButton Command3{Controls, "Command3"}; // "Cancel"

    WizardFrame Wizard{Frame1, Command2, Command1, Command3};

    const FilterWizardRules& arRules() const { return rules_; }
    // The advanced options opened by Finish, while open.
    frmFilters* advancedDialog() const { return advanced_; }

    void ShowWizardStep(int step) { Wizard.ShowWizardStep(step); }
    bool ValidateWizardStep();

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command7_Click();
    void cFilter_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void SetTexts();
    void PlaceControls();
    void Form_Load();
    int Route(int from, int step);
    void PageShown(int page);
    void ShowReview();
    bool ValidateName();
    // The name is taken by a filter of the main window (letter case aside: the names become
    // file names).
    bool NameTaken() const;
    bool Warn(const QString& text, int style, TextBox& box);
    QString RuleFile() const;
    void Finish();
    void OpenAdvanced();

    FiltersHost& host_;
    FilterWizardRules rules_;
    QPointer<frmFilters> advanced_;
};

} // namespace filters
