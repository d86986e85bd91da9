// Saving, sending and attaching: the File and Insert menus and the command bar, and the close.
#include "composer/ComposerSetup.h"
#include "composer/MessageSave.h"
#include "composer/frmMessage.h"
#include "core/ProfileFiles.h"
#include "engine/ErrorLog.h"
#include "engine/OutboxRun.h"
#include "mainwindow/frmPrefsForwards.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "store/MessagePaths.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QUuid>

namespace composer {

namespace {

const QString kSaveQuestion = QStringLiteral("Save changes to this message?");

void tellUser(const QString& text) {
    platform::dialogs().messageBox(text, platform::vbExclamation);
}

} // namespace

// Stores the message without telling the user of a failure, so it serves both SaveMessage, which
// shows a box, and the save at program end, which writes to the log. The folder code becomes the
// message's status: 9 from Send and Save, 5 for drafts.
SaveOutcome frmMessage::StoreMessage(int folderCode) {
    ComposedMessage message{txtTo.text(),
                            txtFrom.text(),
                            txtCc.text(),
                            txtBcc.text(),
                            txtSubject.text(),
                            txtAttach.text(),
                            txtAttachTag,
                            Services.text(),
                            IsHtmlMode(),
                            {},
                            {},
                            AttachContentIds};
    // Just one of the two bodies is filled, by format; the other stays empty.
    if (message.html)
        message.htmlSource = DHTMLEdit1.documentHtml();
    else
        message.bodyText = DHTMLEdit1.bodyText();
    const SaveRequest request{core::ProfileFolder(), core::ProfileName(), MessageId, MessageIdSaved,
                              static_cast<store::MessageStatus>(folderCode)};
    const SaveOutcome outcome = SaveComposedMessage(request, message);
    // Files written under an Id are saved under it again, never beside it under another.
    if (outcome.result != SaveResult::Empty && outcome.result != SaveResult::NoAccount)
        MessageIdSaved = outcome.id;
    if (outcome.result != SaveResult::Saved) return outcome;
    // A message new to the list is added as a row. A changed status redraws the list only while
    // Mail Out is the tab showing. Without an Owner the message is still stored, and no list is
    // touched.
    if (Owner && outcome.appended) Owner->AddToList(outcome.record, store::kMailOut);
    if (Owner && outcome.statusChanged && Owner->TabStrip1.selectedCaption() == store::kMailOut)
        Owner->ShowList(store::kMailOut);
    return outcome;
}

// No value means the save failed and the user has been told, so the caller must keep the window
// open. An empty string means there was nothing to save. Callers test only for a value, so an
// empty message counts as success and the window closes.
std::optional<QString> frmMessage::SaveMessage(int folderCode) {
    const SaveOutcome outcome = StoreMessage(folderCode);
    switch (outcome.result) {
    case SaveResult::Empty:
        return QString();
    case SaveResult::NoAccount:
        tellUser(QStringLiteral("Choose the account to send this message from before saving it."));
        return std::nullopt;
    case SaveResult::WriteFailed:
        tellUser(QStringLiteral("The message could not be written to its mailbox's folder. "
                                "It is still open: please try again."));
        return std::nullopt;
    case SaveResult::IndexFailed:
        tellUser(QStringLiteral("The message could not be stored in the Mail Out list. "
                                "It is still open: please try again."));
        return std::nullopt;
    case SaveResult::Saved:
        break;
    }
    return outcome.id;
}

void frmMessage::mnuFileSendMessage_Click() {
    const std::optional<QString> id = SaveMessage(9);
    if (!id) return;
    hide();
    // The message is already stored at this point, so without an Owner it stays stored and no
    // outbox run is started from here.
    if (Owner) engine::ClearOutbox(*Owner, Owner->engineState, Services.text(), *id, true);
    // Cleared before close(), which comes back through closeEvent and Form_Unload to OfferToSave;
    // a flag still set would ask about a message just saved.
    bChanged = false;
    close();
}

void frmMessage::mnuFileSave_Click() {
    if (!SaveMessage(9)) return;
    bChanged = false;
    close();
}

void frmMessage::mnuSaveDrafts_Click() {
    if (!SaveMessage(5)) return;
    bChanged = false;
    close();
}

// True means the message may be left. Yes stores it as a draft, No drops the changes, and Cancel
// or a failed save returns false with bChanged still set, so the next close asks again.
bool frmMessage::OfferToSave() {
    if (!bChanged) return true;
    // One question at a time: a second close while it is open waits for its answer.
    if (askingToSave_) return false;
    askingToSave_ = true;
    const int answer = platform::dialogs().messageBox(kSaveQuestion, platform::vbQuestion |
                                                                         platform::vbYesNoCancel);
    askingToSave_ = false;
    if (answer == platform::vbCancel) return false;
    if (answer == platform::vbYes && !SaveMessage(5)) return false;
    bChanged = false;
    return true;
}

// Asks nothing, unlike a normal close: changes go straight to a draft, and the working copy is
// given up whether or not that worked.
void frmMessage::SaveChangesAtProgramEnd() {
    // The window goes with the program: a page laid out after this tells nothing.
    hide();
    if (bChanged) SaveDraftAtProgramEnd();
    UseWorkingCopy({});
}

// Goes to StoreMessage directly because SaveMessage would put up a message box on failure. Here
// the reason goes into the error log, and bChanged is cleared only when the message was saved or
// empty.
void frmMessage::SaveDraftAtProgramEnd() {
    const SaveOutcome outcome = StoreMessage(5);
    QString reason;
    switch (outcome.result) {
    case SaveResult::Saved:
    case SaveResult::Empty:
        bChanged = false;
        return;
    case SaveResult::NoAccount:
        reason = QStringLiteral("no account was chosen to send it from");
        break;
    case SaveResult::WriteFailed:
        reason = QStringLiteral("its files could not be written");
        break;
    case SaveResult::IndexFailed:
        reason = QStringLiteral("it could not be stored in the Mail Out list");
        break;
    }
    engine::AppendErrorLogSection(
        QStringLiteral("Errors saving the message being written when the program ended"),
        QStringLiteral("The message to '") + OneLine(txtTo.text()) +
            QStringLiteral("' with the subject '") + OneLine(txtSubject.text()) +
            QStringLiteral("' was not saved as a draft: ") + reason + QStringLiteral(".\r\n"));
}

// When the close is cancelled the working copy must stay, since the window goes on using it; it is
// removed only once the message may be left.
void frmMessage::Form_Unload(bool& Cancel) {
    if (!OfferToSave()) {
        Cancel = true;
        return;
    }
    UseWorkingCopy({});
}

void frmMessage::closeEvent(QCloseEvent* event) {
    bool Cancel = false;
    Form_Unload(Cancel);
    // Qt closes the window unless the event is ignored, so nothing needs doing when the close goes
    // ahead.
    if (Cancel) event->ignore();
}

// Makes path the page being edited and removes the file used before it. An empty path means the
// message is left: nothing is loaded, and UpdateEditCommands no longer marks the message as
// changed.
void frmMessage::UseWorkingCopy(const QString& path) {
    // Opening the same path again must not delete it, as LoadPage is about to read it.
    if (!workingCopy_.isEmpty() && workingCopy_ != path)
        platform::fileSystem().remove(workingCopy_);
    workingCopy_ = path;
    messageLeft_ = path.isEmpty();
    if (!path.isEmpty()) {
        LoadPage(path);
        DHTMLEdit1.widget()->setVisible(true);
    }
}

void frmMessage::LoadPage(const QString& path) {
    // Set before the load starts; DHTMLEdit1_DocumentComplete turns it off when the page is in
    // place.
    ShowPageComing(true);
    DHTMLEdit1.loadDocument(path);
    // What the user types at once goes into the message: into the body, where it goes above
    // the page while the page comes, when the recipients are there; into To when they are not.
    // The first box of the tab order is the font box, where typing would be lost.
    if (txtTo.text().isEmpty())
        txtTo.setFocus();
    else
        DHTMLEdit1.widget()->setFocus();
}

void frmMessage::TellIfShortened() {
    if (isVisible() && DHTMLEdit1.pageShortened())
        tellUser(QStringLiteral("This message is too large or nested too deeply to be edited in "
                                "full: it was shortened to be edited here, and only the part "
                                "shown will be saved and sent."));
}

// Names and full paths are kept as two parallel texts joined by "; ", and PicturePath relies on
// their equal order. Adding /a/x.png and then /b/y.pdf gives "x.png; y.pdf" in the box and
// "/a/x.png; /b/y.pdf" in the tag.
void frmMessage::AddAttachment(const QString& path) {
    const QString title = QFileInfo(path).fileName();
    const bool first = txtAttach.text().isEmpty();
    txtAttachTag = first ? path : txtAttachTag + QStringLiteral("; ") + path;
    txtAttach.setText(first ? title : txtAttach.text() + QStringLiteral("; ") + title);
}

// Goes from Content-ID to attachment name, from the name to its position in the box, and from
// there to the path: a picture named second takes paths[1]. The result is empty when the id is
// unknown or its name is no longer in the box.
QString frmMessage::PicturePath(const QString& contentId) const {
    const QStringList titles = txtAttach.text().split(QStringLiteral("; "));
    const QStringList paths = txtAttachTag.split(QStringLiteral("; "));
    for (const store::AttachmentContentId& picture : AttachContentIds) {
        if (picture.contentId != contentId) continue;
        const qsizetype at = titles.indexOf(picture.name);
        return at >= 0 && at < paths.size() ? paths[at] : QString();
    }
    return {};
}

void frmMessage::mnuInsertAttach_Click() {
    const QString path = platform::dialogs().openFileName(QStringLiteral("Attach"), QString(),
                                                          QStringLiteral("All Files (*.*)"));
    if (!path.isEmpty()) AddAttachment(path);
    // The first attachment makes the attachment box and its label appear, which needs a new
    // layout.
    SizeForm();
}

// The picture travels beside the page as an attachment the page shows by its Content-ID.
void frmMessage::mnuInsertImage_Click() {
    if (!IsHtmlMode()) {
        tellUser(QStringLiteral("A picture can only be put into an HTML message. Choose HTML "
                                "in the Format list first."));
        return;
    }
    const QString path = platform::dialogs().openFileName(
        QStringLiteral("Insert Image"), QString(),
        QStringLiteral("Pictures (*.png *.jpg *.jpeg *.gif *.bmp);;All Files (*.*)"));
    if (path.isEmpty()) return;
    const QString title = QFileInfo(path).fileName();
    // The name is the only link from a Content-ID to its file. With two attachments of one name,
    // PicturePath would find the first one's path for both.
    if (txtAttach.text().split(QStringLiteral("; ")).contains(title)) {
        tellUser(QStringLiteral("The message already has an attachment named ") + title +
                 QStringLiteral(". Rename the picture and insert it again."));
        return;
    }
    // The id is kept without the "cid:" prefix, which only the address in the page carries;
    // PicturePath compares against this bare form.
    const QString id =
        QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("@vantro");
    // The attachment and its id are recorded before the picture enters the page, so PicturePath
    // can already resolve the address when the editor gets it.
    AddAttachment(path);
    AttachContentIds.append({id, title});
    DHTMLEdit1.insertImage(QStringLiteral("cid:") + id);
    bChanged = true;
    SizeForm();
}

void frmMessage::mnuFilePrint_Click() {
    DHTMLEdit1.print(txtSubject.text());
}

// As closing the window: unsaved changes are offered for saving first.
void frmMessage::mnuFileClose_Click() {
    close();
}

} // namespace composer
