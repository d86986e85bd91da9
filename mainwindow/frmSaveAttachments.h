#pragma once
// Saves chosen attachments of one stored message into a folder of the user's choice, and
// remembers that folder ("Settings" / "SaveFolder") for the next time.
#include "mainwindow/AttachmentFiles.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace mainwindow {

class frmSaveAttachments : public QDialog {
    Q_OBJECT
public:
    explicit frmSaveAttachments(QWidget* parent = nullptr);

    // One row per attachment, captioned `captions[i]` (the menu's caption), none selected.
    void Initalise(const QList<StoredAttachment>& attachments, const QStringList& captions);

    void Command1_Click(); // Change Folder
    void Command2_Click(); // Save
    void Command3_Click(); // Cancel

    QLabel* Label2 = nullptr;
    QListWidget* lAttach = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtFolder = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;

private:
    void Form_Load();
    // Makes the one missing level of `folder`; false, after saying so, when it cannot be made.
    bool CreateFolder(const QString& folder);
    QList<StoredAttachment> attachments_;
};

} // namespace mainwindow
