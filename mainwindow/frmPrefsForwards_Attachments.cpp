// The attachment menu's items: each opens its attachment, after the warning unless the user
// trusts its type; "Save Attachments" saves the message's attachments still stored. Every item
// works on the message the menu was built for, whatever the lists show by the time it is chosen.
#include "core/Module1.h"
#include "mainwindow/AttachmentFiles.h"
#include "mainwindow/frmOpenAttachment.h"
#include "mainwindow/frmPrefsForwards.h"
#include "mainwindow/frmSaveAttachments.h"
#include "platform/Dialogs.h"
#include "platform/Names.h"
#include "store/MessagePaths.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace mainwindow {

namespace {

QString storedFileOf(const QString& profileFolder, const AttachmentMenuEntry& entry) {
    return store::StoredAttachmentFile(profileFolder, entry.message.account, entry.message.id,
                                       entry.name);
}

} // namespace

void frmPrefsForwards::mnuAttachmentsTop_Click(int Index) {
    if (Index < 0 || Index >= AttachmentEntries.size()) return;
    const AttachmentMenuEntry entry = AttachmentEntries[Index];
    // Missing is what the file was when the menu was built, whatever the name says.
    if (entry.kind == AttachmentMenuEntry::Attachment && !entry.fileExisted) {
        platform::dialogs().messageBox(
            QStringLiteral(
                "The attachment cannot be viewed because it has been deleted from your computer!"),
            platform::vbCritical | platform::vbOKOnly);
        return;
    }
    const QString tab = TabStrip1.selectedCaption();
    if (tab != store::kMailIn && tab != store::kMailOut) return;
    const QString folder = profileFolder();

    if (entry.kind == AttachmentMenuEntry::SaveAll) {
        QList<StoredAttachment> attachments;
        QStringList captions;
        for (const AttachmentMenuEntry& item : std::as_const(AttachmentEntries)) {
            if (item.kind != AttachmentMenuEntry::Attachment || !item.fileExisted) continue;
            attachments.append({item.name, storedFileOf(folder, item)});
            captions.append(item.caption);
        }
        frmSaveAttachments dialog(this);
        dialog.Initalise(attachments, captions);
        dialog.exec();
        return;
    }
    if (entry.kind != AttachmentMenuEntry::Attachment) return;

    const QString storedFile = storedFileOf(folder, entry);
    // The stored file keeps its name as stored; the user sees and gets the name's real ending.
    const QString shown = platform::withoutBidiControls(entry.name);
    const QString extension = AttachmentExtension(shown);
    if (IsTrustedType(extension)) return OpenAttachmentCopy(storedFile, shown);
    frmOpenAttachment dialog(this);
    dialog.Initalise(storedFile, shown, extension);
    dialog.exec();
    QCoreApplication::processEvents();
}

} // namespace mainwindow
