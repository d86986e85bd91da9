#pragma once
// "  Import Rule Data": a preview of a comma-separated text file (filters/RuleImportFile.h) over
// the rule value editor, where the user picks the column whose values replace the editor's
// match list. It lives for one import; its owner is the editor.

#include "filters/RuleImportFile.h"
#include "platform/controls/Controls.h"

#include <QDialog>

namespace filters {

using namespace platform::controls;

class frmEditRule;

class frmImportRules : public QDialog {
    Q_OBJECT
public:
    explicit frmImportRules(frmEditRule& editor);

    ControlCollection Controls{this};
    Label Label3{Controls, "Label3"};
    ListView lImport{Controls, "lImport"};
    Label Label1{Controls, "Label1"};
    ComboBox cboField{Controls, "cboField"};
    Label Label2{Controls, "Label2"};
    TextBox tSample{Controls, "tSample"};
    CommandButton Command1{Controls, "Command1"}; // "Import Now"
    CommandButton Command2{Controls, "Command2"}; // "Cancel"

    // Previews the file at `path`. False when the preview found no data (a missing file, or one
    // that cannot be read or holds only empty lines, which is told): the dialog is then not to be
    // shown.
    bool Initalise(const QString& path);

    void cboField_Click();
    void lImport_ColumnClick(int column);
    // Import Now: after its questions, reads the file again and replaces the editor's list with
    // the chosen column's values, when it found any.
    void Command1_Click();
    void Command2_Click();

private:
    void Arrange();
    void FillGrid(const RuleImportPreview& preview);
    void ShowSingleColumn();
    bool ConfirmImport();

    frmEditRule& editor_;
    QString path_;
    QList<QStringList> rows_;
};

} // namespace filters
