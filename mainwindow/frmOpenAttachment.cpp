/*
 * Warns before an attachment is opened and carries out the user's answer. The constructor builds
 * the widgets and presets the cautious choices; Initalise then hands in the stored file, the name
 * to show and the type, and has to run before the buttons are used because their handlers read
 * those values. Preview leaves the dialog open, OK saves or opens and then closes with accept, and
 * Cancel closes with reject. Saving asks for a target, lets CheckAttachmentTarget judge it, and
 * copies only when that allows it.
 */
#include "mainwindow/frmOpenAttachment.h"

#include "core/Module1.h"
#include "mainwindow/AttachmentFiles.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/Names.h"
#include "platform/TextViewer.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace mainwindow {

namespace {
// Returns the widget it was given with its own type kept, so creating, naming and assigning fit in
// one expression.
template <class T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
} // namespace

frmOpenAttachment::frmOpenAttachment(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmOpenAttachment"));
    setWindowTitle(QStringLiteral("Attachment Warning"));
    Image1 = named(new QLabel(this), "Image1");
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    Label1 = named(new QLabel(QStringLiteral("Open Attachment:"), this), "Label1");
    Label2 = named(new QLabel(this), "Label2");
    Frame1 = named(new QFrame(this), "Frame1");
    Frame1->setFrameShape(QFrame::HLine);
    Label3 = named(new QLabel(QStringLiteral("Files sent to you via Email can contain Viruses, or "
                                             "components that can damage your computer."),
                              this),
                   "Label3");
    Label3->setWordWrap(true);
    Label4 =
        named(new QLabel(QStringLiteral("What do you want to do with this file?"), this), "Label4");
    Option1[0] = named(new QRadioButton(QStringLiteral("Open it"), this), "Option1_0");
    Option1[1] = named(new QRadioButton(QStringLiteral("Save it to file"), this), "Option1_1");
    Check1 =
        named(new QCheckBox(QStringLiteral("Always ask me before opening this type of file"), this),
              "Check1");
    Command1 = named(new QPushButton(QStringLiteral("Safe Preview"), this), "Command1");
    Command2 = named(new QPushButton(QStringLiteral("OK"), this), "Command2");
    Command3 = named(new QPushButton(QStringLiteral("Cancel"), this), "Command3");
    // Enter presses OK. With the two choices preset below, pressing Enter straight away asks where
    // to save the file and trusts no type.
    Command2->setDefault(true);
    Option1[1]->setChecked(true);
    Check1->setChecked(true);

    auto* texts = new QVBoxLayout;
    // The order of this list is the order on screen, from top to bottom.
    for (QWidget* part : std::initializer_list<QWidget*>{Label1, Label2, Frame1, Label3, Label4,
                                                         Option1[0], Option1[1], Check1})
        texts->addWidget(part);
    auto* top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addStretch(1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    // Only this layout is given the dialog as parent; the inner ones were made without an owner
    // and get one when they are added.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &frmOpenAttachment::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmOpenAttachment::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmOpenAttachment::Command3_Click);
}

void frmOpenAttachment::Initalise(const QString& storedFile, const QString& name,
                                  const QString& extension) {
    // With no extension the box keeps the tick set in the constructor and cannot be changed, so OK
    // then trusts nothing.
    Check1->setEnabled(!extension.isEmpty());
    extension_ = extension;
    storedFile_ = storedFile;
    // The label is also where the name is kept: Command2_Click and SaveAttachmentAs read it back
    // from here.
    Label2->setText(name);
}

// A stored file that is gone is passed over without a message. The dialog stays open either way,
// so the user can still choose after looking.
void frmOpenAttachment::Command1_Click() {
    // Shown as plain text by the program's own viewer: nothing in the file runs.
    if (platform::fileSystem().fileExists(storedFile_)) platform::textViewer().view(storedFile_);
}

void frmOpenAttachment::Command2_Click() {
    // The two radio buttons share a parent, so Qt keeps just one checked and testing the second
    // settles both cases.
    if (Option1[1]->isChecked()) {
        SaveAttachmentAs();
    } else {
        OpenAttachmentCopy(storedFile_, Label2->text());
    }
    // The type is trusted only on OK, when there is an extension and the box was unticked; Cancel
    // and the preview leave the trusted types as they are.
    if (!extension_.isEmpty() && !Check1->isChecked()) TrustType(extension_);
    accept();
}

void frmOpenAttachment::Command3_Click() {
    reject();
}

void frmOpenAttachment::SaveAttachmentAs() {
    const QString name = Label2->text();
    // The title shows the name as it is, while the suggested file name first goes through
    // savedAttachmentName. An empty answer ends the save with nothing written.
    const QString chosen = platform::dialogs().saveFileName(
        QStringLiteral("Save Attachment ") + name, platform::savedAttachmentName(name),
        QStringLiteral("Attachment (*.*)"));
    if (chosen.isEmpty()) return;
    // Only Free and Replace reach the copy, and a copy that fails is reported with the chosen
    // path. Declined ends quietly; ProgramFile is reported and nothing is written.
    switch (CheckAttachmentTarget(chosen)) {
    case AttachmentTarget::Declined:
        return;
    case AttachmentTarget::ProgramFile:
        return ReportProgramFilesKept({chosen});
    case AttachmentTarget::Free:
    case AttachmentTarget::Replace:
        if (!platform::fileSystem().copy(storedFile_, chosen)) ReportUnsavedAttachments({chosen});
    }
}

} // namespace mainwindow
