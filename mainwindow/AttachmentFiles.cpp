#include "mainwindow/AttachmentFiles.h"

#include "core/FileQuestions.h"
#include "core/Module1.h"
#include "core/ProgramFolder.h"
#include "core/ProgramFolderNames.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/Names.h"
#include "platform/ProgramTitle.h"
#include "platform/SettingsStore.h"
#include "platform/WorkFolder.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace mainwindow {

namespace {

const QString kAttachments = QStringLiteral("Attachments");

// Where the copy of attachment `name` goes in `folder`. A record from before names were cleaned
// may hold a path ("../../x"): only its last component names the copy.
QString copyPath(const QString& folder, const QString& name) {
    return platform::childPath(folder, platform::savedAttachmentName(name));
}

// The path of the copy made in `folder`; empty when the copy failed.
QString copiedInto(const QString& storedFile, const QString& name, const QString& folder) {
    const QString target = copyPath(folder, name);
    return !target.isEmpty() && platform::fileSystem().copy(storedFile, target) ? target
                                                                                : QString();
}

// Whether `path` names one of the program's own files: in the program folder itself an entry of
// one of the program's names, whether it is there yet or not (the program would read, replace
// or delete it as its own); in a folder under it, any entry already there. Links resolved: the
// copy is renamed into the real folder, whatever way the user named it.
bool isProgramFile(const QString& path) {
    const QString program = QFileInfo(core::programFolder()).canonicalFilePath();
    const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    if (program.isEmpty() || folder.isEmpty()) return false;
    if (folder == program) return core::IsProgramFolderName(QFileInfo(path).fileName());
    const bool exists = platform::fileSystem().fileExists(path) || QFileInfo(path).isSymLink();
    return exists && folder.startsWith(program + u'/');
}

// The path of a fresh copy of the attachment; empty when it could not be made. A folder per
// opening: a program may still hold the copy opened before under this name.
QString copyForOpening(const QString& storedFile, const QString& name) {
    const QString work = platform::privateWorkFolder();
    if (work.isEmpty()) return {};
    QTemporaryDir folder(work + QStringLiteral("/open-XXXXXX"));
    folder.setAutoRemove(false);
    return folder.isValid() ? copiedInto(storedFile, name, folder.path()) : QString();
}

} // namespace

QString AttachmentExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

bool IsTrustedType(const QString& extension) {
    if (extension.isEmpty()) return false;
    const QString stored =
        platform::settingsStore().value(kAttachments, extension, QStringLiteral("False")).trimmed();
    if (stored.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
    bool number = false;
    const double value = stored.toDouble(&number);
    return number && value != 0;
}

bool TrustType(const QString& extension) {
    if (extension.isEmpty()) return false;
    return platform::settingsStore().setValue(kAttachments, extension, QStringLiteral("True"));
}

AttachmentTarget CheckAttachmentTarget(const QString& target) {
    if (isProgramFile(target)) return AttachmentTarget::ProgramFile;
    // A link is an entry too: the copy would take its place.
    if (!platform::fileSystem().fileExists(target) && !QFileInfo(target).isSymLink())
        return AttachmentTarget::Free;
    return core::AskOverwrite(target) ? AttachmentTarget::Replace : AttachmentTarget::Declined;
}

void OpenAttachmentCopy(const QString& storedFile, const QString& name) {
    const QFileInfo stored(storedFile);
    // The shell's own message tells a missing file.
    if (!platform::fileSystem().fileExists(storedFile))
        return core::ShellOpenFile(stored.path(), stored.fileName());
    const QString copy = copyForOpening(storedFile, name);
    if (copy.isEmpty()) {
        platform::dialogs().messageBox(QStringLiteral("The attachment '") + name +
                                           QStringLiteral("' could not be copied for opening."),
                                       platform::vbCritical);
        return;
    }
    const QFileInfo opened(copy);
    core::ShellOpenFile(opened.path(), opened.fileName());
}

UnsavedAttachments SaveAttachmentCopies(const QList<StoredAttachment>& attachments,
                                        const QString& folder) {
    UnsavedAttachments unsaved;
    for (const StoredAttachment& attachment : attachments) {
        if (!platform::fileSystem().fileExists(attachment.storedFile)) continue;
        const QString target = copyPath(folder, attachment.name);
        const AttachmentTarget check =
            target.isEmpty() ? AttachmentTarget::Free : CheckAttachmentTarget(target);
        if (check == AttachmentTarget::Declined) continue;
        if (check == AttachmentTarget::ProgramFile)
            unsaved.programFiles.append(target);
        else if (copiedInto(attachment.storedFile, attachment.name, folder).isEmpty())
            unsaved.failed.append(platform::withoutBidiControls(attachment.name));
    }
    return unsaved;
}

void ReportProgramFilesKept(const QStringList& paths) {
    if (paths.isEmpty()) return;
    platform::dialogs().messageBox(
        QStringLiteral("These files belong to ") + platform::programTitle() +
            QStringLiteral(" and are never replaced by an attachment:\r\n\r\n") +
            paths.join(QStringLiteral("\r\n")) +
            QStringLiteral("\r\n\r\nPlease save the attachments of these names in another "
                           "folder."),
        platform::vbExclamation | platform::vbOKOnly);
}

void ReportUnsavedAttachments(const QStringList& names) {
    if (names.isEmpty()) return;
    platform::dialogs().messageBox(QStringLiteral("These attachments could not be saved:\r\n\r\n") +
                                       names.join(QStringLiteral("\r\n")),
                                   platform::vbCritical | platform::vbOKOnly);
}

} // namespace mainwindow
