/*
 * Lets the user pick attachments of a message and copy them into a folder. The constructor builds
 * the dialog and fills in the folder of the last save; Initalise then adds the rows, each carrying
 * its position in attachments_, through which Save gets from a selected row back to the stored
 * attachment. Save settles the folder first, creating it if the user agrees, then copies the
 * selection and remembers the folder. The dialog closes as accepted when every chosen copy was
 * saved, and stays open when some were not.
 */
#include "mainwindow/frmSaveAttachments.h"

#include "core/ProgramFolder.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

namespace mainwindow {

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kSaveFolder = QStringLiteral("SaveFolder");

bool exists(const QString& path) {
    platform::FileSystem& fs = platform::fileSystem();
    return !path.isEmpty() && (fs.folderExists(path) || fs.fileExists(path));
}

// Serves both the box at opening and the starting point of the folder chooser, so neither begins
// at a folder that has since gone.
QString orProgramFolder(const QString& folder) {
    return exists(folder) ? folder : core::programFolder();
}

} // namespace

frmSaveAttachments::frmSaveAttachments(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSaveAttachments"));
    setWindowTitle(QStringLiteral("  Save Email Attachments"));
    Label2 = new QLabel(QStringLiteral("Attachments to Save:"), this);
    lAttach = new QListWidget(this);
    lAttach->setObjectName(QStringLiteral("lAttach"));
    lAttach->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Label1 = new QLabel(QStringLiteral("Save in Folder:"), this);
    txtFolder = new QLineEdit(this);
    txtFolder->setObjectName(QStringLiteral("txtFolder"));
    Command1 = new QPushButton(QStringLiteral("Change Folder"), this);
    Command2 = new QPushButton(QStringLiteral("Save"), this);
    Command3 = new QPushButton(QStringLiteral("Cancel"), this);
    // Enter in the folder box saves.
    Command2->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label2, 0, 0, 1, 3);
    layout->addWidget(lAttach, 1, 0, 1, 3);
    layout->addWidget(Label1, 2, 0, 1, 3);
    layout->addWidget(txtFolder, 3, 0, 1, 2);
    layout->addWidget(Command1, 3, 2);
    layout->addWidget(Command2, 4, 1);
    layout->addWidget(Command3, 4, 2);

    resize(440, 320); // room for a folder path in the box
    connect(Command1, &QPushButton::clicked, this, &frmSaveAttachments::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmSaveAttachments::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmSaveAttachments::Command3_Click);
    // Comes last because it writes into txtFolder, which must exist by then.
    Form_Load();
}

void frmSaveAttachments::Form_Load() {
    // The default given to the store covers a setting that was never written; the outer check
    // covers a stored folder that no longer exists.
    txtFolder->setText(orProgramFolder(
        platform::settingsStore().value(kSettings, kSaveFolder, core::programFolder())));
}

// Attachments without a name get no row, so row numbers can differ from positions in the input.
// With three attachments and the second nameless, the rows carry 0 and 1 while their captions come
// from positions 0 and 2. A missing caption leaves the row's text empty.
void frmSaveAttachments::Initalise(const QList<StoredAttachment>& attachments,
                                   const QStringList& captions) {
    const QIcon attach = style()->standardIcon(QStyle::SP_FileIcon);
    for (int i = 0; i < attachments.size(); ++i) {
        if (attachments[i].name.isEmpty()) continue;
        attachments_.append(attachments[i]);
        auto* row = new QListWidgetItem(attach, captions.value(i), lAttach);
        row->setData(Qt::UserRole, int(attachments_.size() - 1));
    }
}

void frmSaveAttachments::Command1_Click() {
    const QString chosen = platform::dialogs().folderName(
        QStringLiteral("  Change Attachments Folder"), orProgramFolder(txtFolder->text()));
    // An empty answer keeps the folder already in the box.
    if (!chosen.isEmpty()) txtFolder->setText(chosen);
}

bool frmSaveAttachments::CreateFolder(const QString& folder) {
    // One level only: the file-system seam would make the missing parents as well.
    QString path = folder;
    // With its end slash, "/mail/new/" would give "/mail/new" as its own parent, and the check
    // below would look for the very folder to be made. Trimmed, it gives "/mail". A lone "/" is
    // left whole.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    platform::FileSystem& fs = platform::fileSystem();
    // The parent is tested first, so makeFolder is not called when it is missing; both failures
    // end in the same message.
    if (fs.folderExists(QFileInfo(path).path()) && fs.makeFolder(path)) return true;
    platform::dialogs().messageBox(
        QStringLiteral("Unable to create folder '") + folder +
            QStringLiteral("'\r\n\r\n(If the folder contains sub-folders that also do not exist, "
                           "please create them first.)"),
        platform::vbCritical | platform::vbOKOnly);
    return false;
}

void frmSaveAttachments::Command2_Click() {
    platform::Dialogs& dialogs = platform::dialogs();
    if (txtFolder->text().isEmpty()) {
        dialogs.messageBox(QStringLiteral("Please select a folder to save the files into!"),
                           platform::vbExclamation | platform::vbOKOnly);
        Command1_Click();
        // Still no folder: the copies would have no place but the top of the file system.
        if (txtFolder->text().isEmpty()) return;
    }
    // Read after the chooser above, which may have just filled the box.
    const QString folder = txtFolder->text();
    if (!exists(folder)) {
        if (dialogs.messageBox(QStringLiteral("The Folder '") + folder +
                                   QStringLiteral("' does not exist. Create it?"),
                               platform::vbQuestion | platform::vbYesNo) != platform::vbYes) {
            // Refusing to create the folder closes the dialog as Cancel does, whereas a failed
            // creation leaves it open for another path.
            reject();
            return;
        }
        if (!CreateFolder(folder)) return;
    }
    QList<StoredAttachment> chosen;
    for (int i = 0; i < lAttach->count(); ++i)
        if (lAttach->item(i)->isSelected())
            chosen.append(attachments_.value(lAttach->item(i)->data(Qt::UserRole).toInt()));
    // A folder created above stays even when nothing is selected; the next press of Save finds it
    // there.
    if (chosen.isEmpty()) {
        dialogs.messageBox(QStringLiteral("You have not selected any attachments to save!"),
                           platform::vbExclamation | platform::vbOKOnly);
        return;
    }
    const UnsavedAttachments unsaved = SaveAttachmentCopies(chosen, folder);
    // Remembered even if some copies failed, but not when an earlier step returned.
    platform::settingsStore().setValue(kSettings, kSaveFolder, folder);
    // What was not saved is named, and the dialog stays open for another try elsewhere.
    ReportProgramFilesKept(unsaved.programFiles);
    ReportUnsavedAttachments(unsaved.failed);
    // Both lists must be empty: an attachment in either one was not saved, and accepting would
    // close the dialog on it.
    if (unsaved.programFiles.isEmpty() && unsaved.failed.isEmpty()) accept();
}

void frmSaveAttachments::Command3_Click() {
    reject();
}

} // namespace mainwindow
