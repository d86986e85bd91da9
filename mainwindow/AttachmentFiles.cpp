#include "mainwindow/AttachmentFiles.h"

#include "core/Module1.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/Names.h"
#include "platform/SettingsStore.h"
#include "platform/WorkFolder.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace mainwindow {

namespace {

const QString kAttachments = QStringLiteral("Attachments");

// The path of the copy made in `folder`; empty when the copy failed.
QString copiedInto(const QString& storedFile, const QString& name, const QString& folder) {
    // A record from before names were cleaned may hold a path ("../../x"): only its last
    // component names the copy.
    const QString target = platform::childPath(folder, platform::cleanAttachmentName(name));
    return !target.isEmpty() && platform::fileSystem().copy(storedFile, target) ? target
                                                                                : QString();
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

bool CopyAttachmentInto(const QString& storedFile, const QString& name, const QString& folder) {
    return !copiedInto(storedFile, name, folder).isEmpty();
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

QStringList SaveAttachmentCopies(const QList<StoredAttachment>& attachments,
                                 const QString& folder) {
    QStringList failed;
    for (const StoredAttachment& attachment : attachments) {
        if (!platform::fileSystem().fileExists(attachment.storedFile)) continue;
        if (!CopyAttachmentInto(attachment.storedFile, attachment.name, folder))
            failed.append(platform::withoutBidiControls(attachment.name));
    }
    return failed;
}

void ReportUnsavedAttachments(const QStringList& names) {
    if (names.isEmpty()) return;
    platform::dialogs().messageBox(QStringLiteral("These attachments could not be saved:\r\n\r\n") +
                                       names.join(QStringLiteral("\r\n")),
                                   platform::vbCritical | platform::vbOKOnly);
}

} // namespace mainwindow
