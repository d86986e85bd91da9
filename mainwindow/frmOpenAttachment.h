#pragma once
// The Attachment Warning: asked before an attachment of an untrusted type is opened. It offers
// to open the file, to save a copy elsewhere, or to look at it as plain text; unticking "Always
// ask" trusts the type from then on.
#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace mainwindow {

class frmOpenAttachment : public QDialog {
    Q_OBJECT
public:
    explicit frmOpenAttachment(QWidget* parent = nullptr);

    // `storedFile` the attachment's stored file, `name` the name to show, `extension` its type
    // (empty: no type can be trusted, and the tick box is disabled).
    void Initalise(const QString& storedFile, const QString& name, const QString& extension);

    void Command1_Click(); // Safe Preview
    void Command2_Click(); // OK
    void Command3_Click(); // Cancel

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QFrame* Frame1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QRadioButton* Option1[2] = {};
    QCheckBox* Check1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;

private:
    void SaveAttachmentAs();
    QString storedFile_;
    QString extension_;
};

} // namespace mainwindow
