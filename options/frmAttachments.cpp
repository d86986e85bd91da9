/*
 * Edits which attachment file types are screened, for which mailboxes, and whether before or after
 * the filters. Initalise() resets the controls and fills them from the profile's files, the click
 * handlers change only the controls, and SaveAttachmentSettings() writes everything back for OK
 * and Apply. The Ptypes choice governs the rest: Ptypes_Click() enables the one type list that
 * belongs to it, and UpdateScreeningControls() the mailbox list and the order buttons. List1 pairs
 * with the blocked types file, List2 with the permitted types file.
 */
#include "options/frmAttachments.h"

#include "core/OptionFile.h"
#include "core/ProfileFiles.h"
#include "core/ScreeningFiles.h"
#include "core/ShowHelp.h"
#include "options/DialogLists.h"
#include "options/FileTypeEntry.h"
#include "options/TwipsPlace.h"
#include "options/frmAttachmentsAdvanced.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"

#include <QApplication>
#include <QPalette>

namespace options {

frmAttachments::frmAttachments(OptionsHost& host, QWidget* parent)
    : QDialog(parent, Qt::Window), host_(host) {
    setWindowTitle(QStringLiteral("  Attachments: File Types"));
    Frame2.setCaption(QStringLiteral("  Permitted (OK)  file extensions ( *.exe, *.zip etc) "));
    Ptypes[0].setCaption(QStringLiteral("All types"));
    Ptypes[1].setCaption(QStringLiteral("All except these:"));
    Ptypes[2].setCaption(QStringLiteral("Only these:"));
    Command5.setCaption(QStringLiteral("< Add"));
    Command6.setCaption(QStringLiteral("Delete >"));
    Command8.setCaption(QStringLiteral("< Add"));
    Command7.setCaption(QStringLiteral("Delete >"));
    Command11.setCaption(QStringLiteral("Advanced"));
    FScreen.setCaption(QStringLiteral("Screen these accounts:"));
    Frame1.setCaption(QStringLiteral("Logic"));
    PscreenFirst[0].setCaption(QStringLiteral("Screen BEFORE any Filters"));
    PscreenFirst[1].setCaption(QStringLiteral("Screen AFTER  Filters"));
    Command1.setCaption(QStringLiteral("OK"));
    Command1.setDefault(true);
    Command4.setCaption(QStringLiteral("Apply"));
    Command2.setCaption(QStringLiteral("Cancel"));
    Command3.setCaption(QStringLiteral("Help"));
    lAccounts.setCheckboxes(true);
    // The column without a caption leaves room for the check box; the mailbox name is sub-item 1,
    // which loading and saving both use.
    lAccounts.addColumn(QString(), 400);
    lAccounts.addColumn(QStringLiteral("Mailbox"), 5000);
    Arrange();
    // Comes before ResetToDesign(), which may select Ptypes[0] and count on its click handler to
    // set up the other controls.
    ConnectHandlers();
    ResetToDesign();
}

void frmAttachments::Arrange() {
    setFixedSize(platform::twipsToPixels(6585), platform::twipsToPixels(6000));
    placeTwips(Frame2, this, 120, 120, 6375, 2535);
    // The controls of a frame are placed relative to its container, so moving the frame takes them
    // along.
    QWidget* f2 = Frame2.container();
    placeTwips(Ptypes[0], f2, 360, 240, 1335, 345);
    // Up to the lists beside them: "All except these:" needs the room with most fonts.
    placeTwips(Ptypes[1], f2, 360, 600, 1995, 375);
    placeTwips(Ptypes[2], f2, 360, 1440, 1995, 375);
    placeTwips(List1, f2, 2400, 600, 2655, 810);
    placeTwips(Command5, f2, 5160, 600, 975, 375);
    placeTwips(Command6, f2, 5160, 1080, 975, 375);
    placeTwips(List2, f2, 2400, 1560, 2655, 810);
    placeTwips(Command8, f2, 5160, 1560, 975, 375);
    placeTwips(Command7, f2, 5160, 2040, 975, 375);
    placeTwips(Command11, f2, 360, 2040, 1215, 375);
    placeTwips(FScreen, this, 120, 2760, 6375, 1695);
    placeTwips(lAccounts, FScreen.container(), 360, 360, 5655, 1215);
    placeTwips(Frame1, this, 120, 4560, 6375, 855);
    placeTwips(PscreenFirst[0], Frame1.container(), 600, 360, 2775, 255);
    placeTwips(PscreenFirst[1], Frame1.container(), 3720, 360, 2295, 255);
    placeTwips(Command1, this, 1800, 5520, 1095, 375);
    placeTwips(Command4, this, 3000, 5520, 1095, 375);
    placeTwips(Command2, this, 4200, 5520, 1095, 375);
    placeTwips(Command3, this, 5400, 5520, 1095, 375);
}

void frmAttachments::ConnectHandlers() {
    connect(&Command1, &CommandButton::clicked, this, &frmAttachments::Command1_Click);
    connect(&Command4, &CommandButton::clicked, this, &frmAttachments::Command4_Click);
    connect(&Command2, &CommandButton::clicked, this, &frmAttachments::Command2_Click);
    connect(&Command3, &CommandButton::clicked, this, &frmAttachments::Command3_Click);
    connect(&Command11, &CommandButton::clicked, this, &frmAttachments::Command11_Click);
    connect(&Command5, &CommandButton::clicked, this, &frmAttachments::Command5_Click);
    connect(&Command8, &CommandButton::clicked, this, &frmAttachments::Command8_Click);
    connect(&Command6, &CommandButton::clicked, this, &frmAttachments::Command6_Click);
    connect(&Command7, &CommandButton::clicked, this, &frmAttachments::Command7_Click);
    Ptypes.connect(&OptionButton::clicked, this, [this](int Index) { Ptypes_Click(Index); });
    onHelpKey(this,
              {&Command2, &Command4, &Command5, &Command6, &Command7, &Command8, &Command11,
               &lAccounts, &PscreenFirst[0], &PscreenFirst[1], &Ptypes[0], &Ptypes[1], &Ptypes[2]},
              [this] { Command3_Click(); });
    // F1 on OK saves and closes, as OK does.
    onKeyDown(Command1, [this](int& KeyCode, int) {
        if (KeyCode != vbKeyF1) return;
        KeyCode = 0;
        Command1_Click();
    });
}

// Empties the lists as well as resetting the choices; Initalise() appends to them, and without
// this a second call would show each entry twice.
void frmAttachments::ResetToDesign() {
    lAccounts.clear();
    List1.clear();
    List2.clear();
    PscreenFirst[0].setValue(true);
    // Setting a button that is already on changes nothing and cannot be relied on for a click, so
    // the handler is called directly in that case.
    if (Ptypes[0].value())
        Ptypes_Click(0);
    else
        Ptypes[0].setValue(true);
}

// The order matters: mailbox rows and type lists are filled before the saved options are loaded. A
// click handler set off by the loading colours the existing rows and enables Delete by the number
// of entries, so it needs both in place.
void frmAttachments::Initalise() {
    ResetToDesign();
    const core::ProfileFiles files = core::ProfileFiles::current();
    const QStringList screened = platform::readLines(files.ScreenedMailboxList());
    for (const core::MailboxRecord& mailbox : host_.mailboxRows()) {
        ListItem* row = lAccounts.add();
        row->setSubItem(1, mailbox.MailboxName);
        // The name must match a line of the file exactly, case included; a mailbox that is not in
        // the file starts unchecked.
        row->setChecked(screened.contains(mailbox.MailboxName));
    }
    for (int i = 0; i < 3; ++i)
        if (Ptypes[i].value()) {
            // The rows were added after the reset, so the handler runs again to give them the text
            // colour of the current choice.
            Ptypes_Click(i);
            break;
        }
    AddNonEmptyLines(List1, files.BlockedTypeList());
    AddNonEmptyLines(List2, files.PermittedTypeList());
    core::LoadFormSettings(files.ScreeningOptions(), Controls);
    // Run once more so that the frames agree with the loaded choice even if loading set off no
    // click.
    UpdateScreeningControls();
}

bool frmAttachments::SaveAttachmentSettings() {
    const core::ProfileFiles files = core::ProfileFiles::current();
    QStringList screened;
    // The rows count from 1. Only names that have a row are gathered, so a name in the old file
    // whose mailbox is gone drops out with this save.
    for (int i = 1; i <= lAccounts.count(); ++i)
        if (lAccounts.item(i)->checked()) screened.append(lAccounts.item(i)->subItem(1));
    // The braces are evaluated before the call, from first to last, so all four files are
    // attempted even when an early one fails. AllSaved() then reports only the first failure, and
    // files already written keep their new contents.
    return AllSaved({
        {files.ScreeningOptions(), core::SaveFormSettings(files.ScreeningOptions(), Controls)},
        {files.BlockedTypeList(),
         core::WriteScreeningList(files.BlockedTypeList(), List1.entries())},
        {files.PermittedTypeList(),
         core::WriteScreeningList(files.PermittedTypeList(), List2.entries())},
        {files.ScreenedMailboxList(),
         core::WriteScreeningList(files.ScreenedMailboxList(), screened)},
    });
}

void frmAttachments::UpdateScreeningControls() {
    // Ptypes[0] lets all types through, which leaves nothing to screen, so the mailboxes and the
    // order have no use then.
    const bool screening = !Ptypes[0].value();
    for (Control* control : std::initializer_list<Control*>{&Frame1, &FScreen, &lAccounts,
                                                            &PscreenFirst[0], &PscreenFirst[1]})
        control->setEnabled(screening);
    lAccounts.setUsableBackground(screening);
}

// Switches off both type lists and all their buttons first, then turns on the side that `Index`
// names, so nothing of the previous choice stays usable. With 1, that is List1, Command5 and
// Advanced, and Command6 only if List1 holds an entry; with 0, it stops after the switching off.
void frmAttachments::Ptypes_Click(int Index) {
    UpdateScreeningControls();
    for (ListBox* list : {&List1, &List2}) {
        list->setEnabled(false);
        list->setUsableBackground(false);
    }
    for (CommandButton* button : {&Command5, &Command6, &Command7, &Command8, &Command11})
        button->setEnabled(false);
    // The row text is coloured by hand, dark grey from the palette while screening is off and
    // black otherwise, to match the state of the list.
    const QColor rowText =
        Index == 0 ? QApplication::palette().color(QPalette::Dark) : QColor(Qt::black);
    for (int i = 1; i <= lAccounts.count(); ++i)
        lAccounts.item(i)->setForeColor(rowText);
    if (Index == 0) return;
    ListBox& list = Index == 1 ? List1 : List2;
    list.setEnabled(true);
    list.setUsableBackground(true);
    (Index == 1 ? Command5 : Command8).setEnabled(true);
    (Index == 1 ? Command6 : Command7).setEnabled(list.listCount() > 0);
    Command11.setEnabled(true);
}

// Shared by both Add buttons; `remove` must be the Delete button of the same `list`, because it is
// enabled here once there is something to delete.
void frmAttachments::AddType(ListBox& list, CommandButton& remove, const QString& prompt,
                             const QString& title) {
    const QString answer = platform::dialogs().inputBox(prompt, title, QStringLiteral("*."));
    // An empty answer ends the matter without a message.
    if (answer.isEmpty()) return;
    const std::optional<QString> entry = FileTypeEntry(answer);
    // Reached when the user accepts the suggested "*." unchanged, for instance: no type is left,
    // so nothing is added.
    if (!entry) return;
    // Compares the finished entry, not the raw answer, so "zip" is found when "*.zip" is listed.
    // Case counts.
    if (list.entries().contains(*entry)) {
        platform::dialogs().messageBox(
            *entry + QStringLiteral(" is already on your list of file types!"),
            platform::vbExclamation);
        return;
    }
    list.addItem(*entry);
    // The new entry is selected, so Delete would act on it straight away.
    list.setListIndex(list.listCount() - 1);
    remove.setEnabled(true);
}

void frmAttachments::Command5_Click() {
    AddType(List1, Command6,
            QStringLiteral("Please enter the file type (extension) you wish to block"),
            QStringLiteral("New Folder"));
}

// The numbers run the other way round for this list: Command8 adds to List2 and Command7 deletes
// from it, while List1 has Command5 and Command6.
void frmAttachments::Command8_Click() {
    AddType(List2, Command7,
            QStringLiteral("Please enter the file type (extension) you wish to allow through"),
            QStringLiteral("New File type"));
}

void frmAttachments::Command6_Click() {
    DeleteSelectedEntry(List1, Command6);
}

void frmAttachments::Command7_Click() {
    DeleteSelectedEntry(List2, Command7);
}

void frmAttachments::Command1_Click() {
    // After a failed write the dialog stays open with the user's entries, so the save can be tried
    // again.
    if (SaveAttachmentSettings()) close();
}

void frmAttachments::Command4_Click() {
    // The result can be ignored, because a failure has already been reported and the dialog stays
    // open either way.
    SaveAttachmentSettings();
}

void frmAttachments::Command2_Click() {
    // Drops only what has not been saved; changes written by an earlier Apply stay in the files.
    close();
}

void frmAttachments::Command3_Click() {
    core::ShowHelp(QStringLiteral("Attachment Options"), this);
}

void frmAttachments::Command11_Click() {
    frmAttachmentsAdvanced advanced(this);
    // Passes the order chosen on screen at this moment, whether or not it has been saved.
    advanced.Initalise(PscreenFirst[1].value());
    // Modal, so the local dialog lives until the user has closed it.
    advanced.exec();
}

} // namespace options
