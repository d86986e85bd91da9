/*
 * Edits one profile's extra actions for blocked attachments through a form whose values are loaded
 * and saved by the shared form-settings functions. The constructor sets captions, places the
 * controls and connects the handlers; Initalise must then be called to bring in the saved values.
 * Two check boxes decide which of the fields beside them can be used, and their click handlers
 * serve both the user's clicks and the refresh after a load. The file is written only by OK, which
 * closes the dialog only if the save succeeded.
 */
#include "options/frmAttachmentsAdvanced.h"

#include "core/Module1.h"
#include "core/OptionFile.h"
#include "core/ProfileFiles.h"
#include "core/ShowHelp.h"
#include "mailboxes/MailboxFiles.h"
#include "options/DialogLists.h"
#include "options/TwipsPlace.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QPalette>

namespace options {

frmAttachmentsAdvanced::frmAttachmentsAdvanced(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("  Attachments - Advanced Options"));
    Label1.setCaption(QStringLiteral("When this program blocks an attachment because of its file "
                                     "type, also do the following:"));
    Frame2.setCaption(QStringLiteral("  Notify Sender  "));
    PReply.setCaption(QStringLiteral("Reply with this message:"));
    Command6.setCaption(QStringLiteral("Browse"));
    Label3.setCaption(QStringLiteral("File:"));
    Label2.setCaption(QStringLiteral("From:"));
    Frame1.setCaption(QStringLiteral("  Quarantine actions  "));
    PDelete.setCaption(QStringLiteral("Delete the message from the Server"));
    PDontProcess.setCaption(QStringLiteral("Don't process any Rules or Filters"));
    PForward.setCaption(QStringLiteral("Forward the message + file to this email for inspection:"));
    Command1.setCaption(QStringLiteral("OK"));
    Command1.setDefault(true);
    Command2.setCaption(QStringLiteral("Cancel"));
    Command3.setCaption(QStringLiteral("Help"));
    // A text box paints its Base colour behind the text, so this gives the path box the window's
    // colour. PReply_Click switches only the enabled state of this box and leaves its background
    // alone.
    QPalette menu = PTxtReplyMessage.widget()->palette();
    menu.setColor(QPalette::Base, QApplication::palette().color(QPalette::Window));
    PTxtReplyMessage.widget()->setPalette(menu);
    Arrange();
    ConnectHandlers();
    // These two calls bring the dependent fields in line with the boxes' starting state, before
    // Initalise has run.
    PReply_Click();
    PForward_Click();
}

void frmAttachmentsAdvanced::Arrange() {
    // Wider than the design: its longest caption and the labels before the boxes need the room.
    setFixedSize(platform::twipsToPixels(6600), platform::twipsToPixels(5640));
    placeTwips(Label1, this, 240, 240, 6015, 495);
    Label1.widget()->setProperty("wordWrap", true);
    placeTwips(Frame2, this, 120, 960, 6375, 1695);
    // Controls in a frame are placed relative to its container, not to the dialog. Frame2 ends at
    // 960 + 1695 = 2655 twips and Frame1 starts at 2760, so making Frame2 taller means moving
    // Frame1 and the buttons down and raising the dialog's height.
    QWidget* f2 = Frame2.container();
    placeTwips(PReply, f2, 480, 360, 3135, 255);
    placeTwips(Command6, f2, 5160, 360, 975, 375);
    placeTwips(Label3, f2, 480, 840, 555, 255);
    placeTwips(PTxtReplyMessage, f2, 1080, 840, 5055, 285);
    placeTwips(Label2, f2, 480, 1200, 555, 255);
    placeTwips(PTxtFrom, f2, 1080, 1200, 5055, 285);
    placeTwips(Frame1, this, 120, 2760, 6375, 2295);
    QWidget* f1 = Frame1.container();
    placeTwips(PDelete, f1, 480, 480, 5055, 255);
    placeTwips(PDontProcess, f1, 480, 960, 5055, 255);
    placeTwips(PForward, f1, 480, 1440, 5775, 255);
    placeTwips(PTxtCheckerMail, f1, 960, 1800, 5175, 285);
    placeTwips(Command1, this, 3000, 5160, 1095, 375);
    placeTwips(Command2, this, 4200, 5160, 1095, 375);
    placeTwips(Command3, this, 5400, 5160, 1095, 375);
}

void frmAttachmentsAdvanced::ConnectHandlers() {
    connect(&Command1, &CommandButton::clicked, this, &frmAttachmentsAdvanced::Command1_Click);
    connect(&Command2, &CommandButton::clicked, this, &frmAttachmentsAdvanced::Command2_Click);
    connect(&Command3, &CommandButton::clicked, this, &frmAttachmentsAdvanced::Command3_Click);
    connect(&Command6, &CommandButton::clicked, this, &frmAttachmentsAdvanced::Command6_Click);
    connect(&PReply, &CheckBox::clicked, this, &frmAttachmentsAdvanced::PReply_Click);
    connect(&PForward, &CheckBox::clicked, this, &frmAttachmentsAdvanced::PForward_Click);
    connect(&PTxtCheckerMail, &TextBox::lostFocus, this,
            &frmAttachmentsAdvanced::PTxtCheckerMail_LostFocus);
    connect(&PTxtFrom, &TextBox::lostFocus, this, &frmAttachmentsAdvanced::PTxtFrom_LostFocus);
    onHelpKey(this,
              {&Command1, &Command2, &Command6, &PDelete, &PDontProcess, &PForward, &PReply,
               &PTxtCheckerMail, &PTxtFrom, &PTxtReplyMessage},
              [this] { Command3_Click(); });
}

void frmAttachmentsAdvanced::Initalise(bool screenAfterFilters) {
    core::LoadFormSettings(core::ProfileFiles::current().QuarantineActions(), Controls);
    // The enabled states are derived from the two check boxes, so they have to be worked out again
    // once the saved values are in.
    PReply_Click();
    PForward_Click();
    if (screenAfterFilters) PDontProcess.setEnabled(false);
}

namespace {

// Switches background and enabled state together so that the two cannot disagree; both address
// boxes go through here.
void setBoxUsable(TextBox& box, bool usable) {
    box.setUsableBackground(usable);
    box.setEnabled(usable);
}

} // namespace

void frmAttachmentsAdvanced::PReply_Click() {
    const bool on = PReply.value() == CheckBox::Checked;
    // Unticking PReply disables the From box, the path box and Browse but clears no text, so
    // ticking it again brings the earlier entries back into use.
    setBoxUsable(PTxtFrom, on);
    PTxtReplyMessage.setEnabled(on);
    Command6.setEnabled(on);
}

void frmAttachmentsAdvanced::PForward_Click() {
    setBoxUsable(PTxtCheckerMail, PForward.value() == CheckBox::Checked);
}

void frmAttachmentsAdvanced::CheckAddress(TextBox& box) {
    const QString text = box.text();
    // An empty address passes, so a field can be left blank or cleared; only text that
    // IsValidEmail rejects is reported.
    if (text.isEmpty() || core::IsValidEmail(text)) return;
    platform::dialogs().messageBox(QStringLiteral("'") + text +
                                       QStringLiteral("' is not a valid email address!"),
                                   platform::vbExclamation);
    // Takes the user back to the rejected text, selected so that typing replaces it.
    box.setFocus();
    box.selectAll();
}

void frmAttachmentsAdvanced::PTxtCheckerMail_LostFocus() {
    CheckAddress(PTxtCheckerMail);
}

void frmAttachmentsAdvanced::PTxtFrom_LostFocus() {
    CheckAddress(PTxtFrom);
}

void frmAttachmentsAdvanced::Command6_Click() {
    const QString chosen = platform::dialogs().openFileName(
        QString(), QString(),
        QStringLiteral("HTML Files (*.htm *.html);;Text Files Images (*.txt);;All Files (*.*)"));
    // A cancelled choice gives an empty path and keeps the current one. A name with no file behind
    // it is ignored in the same way.
    if (!chosen.isEmpty() && core::FileExists(chosen)) PTxtReplyMessage.setText(chosen);
}

void frmAttachmentsAdvanced::Command1_Click() {
    const QString path = core::ProfileFiles::current().QuarantineActions();
    // On a failed save the dialog stays open with the entries as typed, so the user can try again
    // or cancel.
    if (!core::SaveFormSettings(path, Controls)) {
        mailboxes::ReportUnsaved(path);
        return;
    }
    accept();
}

void frmAttachmentsAdvanced::Command2_Click() {
    reject();
}

void frmAttachmentsAdvanced::Command3_Click() {
    core::ShowHelp(QStringLiteral("Attachment Advanced"), this);
}

} // namespace options
