/*
 * Shows the first part of a comma-separated file in a grid and copies one chosen column into the
 * rule value editor's list. Initalise reads the file, fills the grid and the column choice, and
 * keeps the preview rows in rows_, from which the sample is drawn at each change of column. Import
 * Now works from the path instead: it reads the file a second time and takes the values from that
 * reading. The grid's first column is a blank one, so grid columns and file fields are numbered
 * apart throughout.
 */
#include "filters/frmImportRules.h"

#include "core/Module1.h"
#include "filters/frmEditRule.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "platform/Twips.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLayout>

namespace filters {

namespace {

// The grid's width less this, in twips, is the width of the only column of a one-column file.
constexpr int kSingleColumnMargin = 58;
// In twips, 1440 to the inch; a starting width for every column, which ShowSingleColumn replaces
// when there is just one field.
constexpr int kColumnTwips = 1440;

// Returns the button pressed, to be compared with vbYes. `defaultButton` chooses which of the two
// is preselected: vbDefaultButton2 makes it No.
int ask(const QString& text, int defaultButton) {
    return platform::dialogs().messageBox(text, platform::vbYesNo | platform::vbExclamation |
                                                    defaultButton);
}

} // namespace

frmImportRules::frmImportRules(frmEditRule& editor) : QDialog(&editor), editor_(editor) {
    setWindowTitle(QStringLiteral("  Import Rule Data"));
    Label3.setCaption(QStringLiteral("This is a sample of the beginning of your file data. We "
                                     "can  import just one of the columns:"));
    Label2.setCaption(QStringLiteral("Sample output:"));
    Label1.setCaption(QStringLiteral("Column (field) to import:"));
    tSample.setReadOnly(true);
    Command1.setCaption(QStringLiteral("Import Now"));
    Command1.setDefault(true);
    Command2.setCaption(QStringLiteral("Cancel"));
    Arrange();
    connect(&cboField, &ComboBox::clicked, this, &frmImportRules::cboField_Click);
    connect(&lImport, &ListView::columnClick, this, &frmImportRules::lImport_ColumnClick);
    connect(&Command1, &CommandButton::clicked, this, &frmImportRules::Command1_Click);
    connect(&Command2, &CommandButton::clicked, this, &frmImportRules::Command2_Click);
}

void frmImportRules::Arrange() {
    auto* field = new QHBoxLayout;
    field->addWidget(Label1.widget());
    field->addWidget(cboField.widget(), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1.widget());
    buttons->addWidget(Command2.widget());
    auto* window = new QVBoxLayout(this);
    window->addWidget(Label3.widget());
    window->addWidget(lImport.widget(), 1);
    window->addLayout(field);
    window->addWidget(Label2.widget());
    window->addWidget(tSample.widget());
    window->addLayout(buttons);
    resize(480, 360);
}

// A missing file returns false with no message from here, while an unreadable or empty one is
// reported first. FillGrid adds to the grid without clearing it, so this is to be called once per
// dialog.
bool frmImportRules::Initalise(const QString& path) {
    path_ = path;
    if (!core::FileExists(path)) return false;
    cboField.clear();
    const std::optional<QStringList> lines = platform::tryReadLines(path);
    // A failed read becomes an empty preview, so that it ends in the same message as a file
    // without data.
    const RuleImportPreview preview = lines ? PreviewRuleImport(*lines) : RuleImportPreview();
    if (preview.titles.isEmpty()) {
        platform::dialogs().messageBox(QStringLiteral("Import failed!\r\n\r\nThe file could not be "
                                                      "read, or did not contain any data."),
                                       platform::vbCritical);
        return false;
    }
    FillGrid(preview);
    // In the one-column case the choice is hidden but still needs its index 0 from the next line,
    // because Command1_Click takes the column from it.
    if (cboField.listCount() == 1) ShowSingleColumn();
    cboField.setListIndex(0);
    return true;
}

// Field k of a row goes into sub-item k + 1, which stands in grid column k + 2: field 0 is
// sub-item 1 in column 2. Column 1 is the row's own text and stays blank.
void frmImportRules::FillGrid(const RuleImportPreview& preview) {
    lImport.addColumn(QString(), kColumnTwips);
    for (const QString& title : preview.titles) {
        lImport.addColumn(title, kColumnTwips);
        cboField.addItem(title);
    }
    // Lines may have more fields than there are titles. With 3 titles and a widest line of 5
    // fields, the grid has 4 columns here and the loop adds 2 untitled ones; these get no entry in
    // the column choice.
    while (lImport.columnCount() < 1 + preview.widestLine)
        lImport.addColumn(QString(), kColumnTwips);
    rows_ = preview.rows;
    for (const QStringList& fields : rows_) {
        ListItem* row = lImport.add();
        for (qsizetype k = 0; k < fields.size(); ++k)
            row->setSubItem(int(k) + 1, fields[k]);
    }
}

void frmImportRules::ShowSingleColumn() {
    // The grid has its width once the dialog's layout has placed it.
    layout()->activate();
    // Column 2 holds the only field. The widget's width is in pixels and column widths are in
    // twips, hence the conversion.
    lImport.setColumnWidth(2, platform::pixelsToTwips(lImport.widget()->width()) -
                                  kSingleColumnMargin);
    Label3.setCaption(QStringLiteral("This is a sample of the beginning of your file data."));
    cboField.setVisible(false);
    Label1.setCaption(QStringLiteral("When you are ready, press 'Import Now'."));
}

// The sample comes from the preview rows alone, so it can be empty although later lines of the
// file have values in this column.
void frmImportRules::cboField_Click() {
    tSample.setText(RuleImportSample(rows_, cboField.listIndex()));
}

// The reverse of FillGrid's numbering: column 2 is field 0. The blank first column gives -1 and an
// untitled column gives a number past the list, and both clicks are ignored.
void frmImportRules::lImport_ColumnClick(int column) {
    const int field = column - 2;
    if (field >= 0 && field < cboField.listCount()) cboField.setListIndex(field);
}

// Asks up to two questions, and a No to either stops the import. The first, about an empty sample,
// preselects No; the second is asked only when the editor's list has something to lose, and
// preselects Yes.
bool frmImportRules::ConfirmImport() {
    if (tSample.text().isEmpty() &&
        ask(QStringLiteral("There does not appear to be any data to import. Do you still want to "
                           "go ahead?"),
            platform::vbDefaultButton2) != platform::vbYes)
        return false;
    return editor_.List3.listCount() == 0 ||
           ask(QStringLiteral("Warning: all data in your existing match list will be "
                              "overwritten.\r\n\r\nDo you want to go ahead with the import?"),
               platform::vbDefaultButton1) == platform::vbYes;
}

void frmImportRules::Command1_Click() {
    if (!ConfirmImport()) return;
    // Qt stacks override cursors, so this one needs its own restore at the end; a return added in
    // between would leave the wait cursor on.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<QStringList> lines = platform::tryReadLines(path_);
    // The last argument is the number of fields without the blank column: a grid of 6 columns
    // passes 5.
    const QStringList values =
        lines ? RuleImportValues(*lines, cboField.listIndex(), lImport.columnCount() - 1)
              : QStringList();
    // The list is replaced only by values read: a file gone or empty by now leaves it as it was.
    if (!values.isEmpty()) {
        editor_.List3.clear();
        for (const QString& value : values)
            editor_.List3.addItem(value);
        platform::dialogs().messageBox(QStringLiteral("Import successful.\r\n\r\n") +
                                           QString::number(values.size()) +
                                           QStringLiteral(" records imported"),
                                       platform::vbInformation);
    } else {
        platform::dialogs().messageBox(
            QStringLiteral("Import failed!\r\n\r\nThe imported data set was unreadable/empty!"),
            platform::vbCritical);
    }
    // Taken from the list as it now stands, not from the outcome: after a failed import the old
    // values are still there and the buttons stay usable.
    const bool any = editor_.List3.listCount() > 0;
    editor_.Command4.setEnabled(any);
    editor_.Command6.setEnabled(any);
    QGuiApplication::restoreOverrideCursor();
    // A failed import closes the dialog with accept as well, so the result code does not tell the
    // caller whether values were taken.
    accept();
}

void frmImportRules::Command2_Click() {
    reject();
}

} // namespace filters
