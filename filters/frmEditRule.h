#pragma once
// " Edit Rule": the values of the rule row selected in the filter setup dialog, a list of words
// or phrases, or one fixed choice for "Email format is" and "Email priority is". OK writes the
// summary, value list, colour and icon into the row (its tick stays); Cancel changes nothing.

#include "platform/FileDialog.h"
#include "platform/controls/Controls.h"

#include <QDialog>

namespace filters {

using namespace platform::controls;

class frmRules;

class frmEditRule : public QDialog {
    Q_OBJECT
public:
    // `rules` must outlive the dialog and is its owner.
    explicit frmEditRule(frmRules& rules);

    ControlCollection Controls{this};
    Frame Frame1{Controls, "Frame1"};
    Label Label1{Controls, "Label1"};
    ListBox List3{Controls, "List3"};
    Label Label2{Controls, "Label2"};
    Label Label3{Controls, "Label3"};
    ControlArray<OptionButton> Format{Controls, "Format", {0, 1, 2}};
    CommandButton Command3{Controls, "Command3"}; // "Add"
    CommandButton Command4{Controls, "Command4"}; // "Delete"
    CommandButton Command6{Controls, "Command6"}; // "Clear All"
    CommandButton Command5{Controls, "Command5"}; // "Import/Export"
    CommandButton Command1{Controls, "Command1"}; // "OK"
    CommandButton Command2{Controls, "Command2"}; // "Cancel"

    // The "Import/Export" pop-up menu and its file dialogs; the import's offers the file chosen
    // last while the editor is open.
    MenuItem mnuExport{this, "mnuExport", "Import/Export"};
    MenuItem mnuExportImport{mnuExport, "mnuExportImport", "Import Rule Match List"};
    MenuItem mnuExportExport{mnuExport, "mnuExportExport", "Export Rule Match List"};
    platform::FileDialog Exporter{
        QStringLiteral("Text File - Comma Seperated Values (*.csv;*.txt)|*.csv;*.txt")};
    platform::FileDialog ExporterOut{QStringLiteral("Text File (*.txt)|*.txt")};

    // Fills the dialog from the selected rule row of the filter setup dialog.
    void Initalise();

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void List3_Click();

    // The match list's exchange with text files (frmEditRule_MatchList.cpp): the values to a file
    // of one value per line, and the values of one column of a comma-separated file, chosen in
    // frmImportRules, in place of the list.
    void mnuExportExport_Click();
    void mnuExportImport_Click();

private:
    void Arrange();
    // The number of fixed choices of the row's kind: 2 or 3, or 0 for a list of values.
    int FixedChoices() const;
    void SetListButtons();

    frmRules& rules_;
    QString kind_;
};

} // namespace filters
