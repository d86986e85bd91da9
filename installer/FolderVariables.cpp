/*
 * Turns a folder text that may hold a variable or a registry path into a plain folder, in place.
 * ExpandFolderVariables tests an upper-case copy of the text, so variables match in either case,
 * and the first matching branch is the only one that runs. %PROG% is rewritten as a registry path
 * and read by the same function as a text starting with "HK". Where a lookup yields nothing
 * usable, the current directory takes its place; text that matches no branch stays unchanged.
 */
#include "installer/FolderVariables.h"

#include "installer/InstallerRun.h"
#include "installer/PathUtils.h"
#include "installer/SystemFolders.h"

#include <QFileInfo>

namespace installer {

namespace {

constexpr int kFolderSize = 256;

QString withSeparator(const QString& folder) {
    return folder.endsWith(kNativeSeparator) ? folder : folder + kNativeSeparator;
}

// The token replaced by `value` (which ends in "/"); the bare value when the result would not
// fit the folder field.
QString replaced(const QString& folder, const QString& token, const QString& value, bool rule) {
    QString text = folder;
    // The edited text is kept only when ReplaceToken answers -1. Any other answer drops what stood
    // around the token, so "%TEMP%/a" would leave the temporary folder alone.
    return ReplaceToken(text, token, value, kFolderSize, rule) == -1 ? text : value;
}

RegistryRoot rootOf(const QString& name) {
    const QString upper = name.toUpper();
    if (upper == "HKCU" || upper == "HKEY_CURRENT_USER") return RegistryRoot::CurrentUser;
    if (upper == "HKLM" || upper == "HKEY_LOCAL_MACHINE") return RegistryRoot::LocalMachine;
    return RegistryRoot::Users;
}

// "HKLM\Soft\App\Dir|bin" is split into root "HKLM", key "Soft\App", value name "Dir" and
// sub-folder "bin"; if the value holds "/opt/app", the result is "/opt/app/bin".
QString registryFolder(InstallerRun& run, QString text) {
    const QString current = run.folders->current();
    const int bar = int(text.lastIndexOf(u'|'));
    const QString sub = bar >= 0 ? text.mid(bar + 1) : QString();
    if (bar >= 0) text.truncate(bar);
    const int first = int(text.indexOf(u'\\'));
    const int last = int(text.lastIndexOf(u'\\'));
    // Fewer than two backslashes leave no key between the root and the value name, so nothing is
    // read.
    if (first < 0 || last == first) return current;
    const std::optional<QString> value = run.registry->read(
        rootOf(text.left(first)), text.mid(first + 1, last - first - 1), text.mid(last + 1));
    if (!value || value->isEmpty() || value->size() >= kFolderSize) return current;
    QString folder = *value;
    // A value naming an existing program file stands for its folder: "/opt/app/run.exe" gives
    // "/opt/app". A folder whose own name ends in ".exe" is kept whole.
    if (folder.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive) && QFileInfo(folder).isFile())
        folder.truncate(folder.lastIndexOf(kNativeSeparator));
    if (bar < 0) return folder;
    const QString joined = withSeparator(folder) + sub;
    // When the joined path would reach 256 characters, the sub-folder is dropped and the
    // registry's folder is used alone.
    return joined.size() < kFolderSize ? joined : folder;
}

// %PROG% becomes the program-files registry path, with the text after the separator that
// follows the token as its sub-folder.
QString programFilesPath(const QString& folder, int at) {
    QString path = QStringLiteral("HKLM\\") + kProgramFilesKey + u'\\' + kProgramFilesValue;
    // The 6 is the length of "%PROG%". "%PROG%/Tool" adds "|Tool"; text before the token, or
    // between it and the separator, is lost.
    const int separator = int(folder.indexOf(kNativeSeparator, at + 6));
    if (separator >= 0) path += u'|' + folder.mid(separator + 1);
    return path;
}

// A shell folder's token replaced by the folder; the current directory when there is none.
QString shellFolder(InstallerRun& run, const QString& folder, const QString& token,
                    const QString& value) {
    // Tested before the separator is added, which would turn an empty folder into the root.
    if (value.isEmpty()) return run.folders->current();
    return replaced(folder, token, withSeparator(value), true);
}

} // namespace

void ExpandFolderVariables(InstallerRun& run, QString& folder) {
    const QString upper = folder.toUpper();
    PlatformFolders& f = *run.folders;
    if (folder.isEmpty() || folder == ".") {
        folder = f.current();
    } else if (upper.contains("%PROG%")) {
        folder = registryFolder(run, programFilesPath(folder, int(upper.indexOf("%PROG%"))));
    } else if (upper.contains("%SRC-PATH%")) {
        // The separator is kept, so "/home/a/setup" gives "/home/a/".
        const QString own = run.ownPath.left(run.ownPath.lastIndexOf(kNativeSeparator) + 1);
        folder = replaced(folder, "%SRC-PATH%", own, true);
    } else if (upper.contains("%TEMP%")) {
        folder = replaced(folder, "%TEMP%", withSeparator(f.temporary()), true);
    } else if (upper.contains("><")) {
        folder = replaced(folder, "><", withSeparator(f.temporary()), true);
    } else if (upper.contains("%TEMP-UNIQUE%")) {
        const QString unique = f.makeUniqueTemporaryFolder();
        if (unique.isEmpty()) {
            folder = f.current(); // never the root that an empty name would leave
            return;
        }
        // Recorded before the replacement because the folder already exists, whatever text comes
        // out below.
        run.uniqueFolders.append(unique);
        folder = replaced(folder, "%TEMP-UNIQUE%", withSeparator(unique), false);
    } else if (upper.contains("%WIN%")) {
        folder = f.current(); // no such folder here
    } else if (upper.contains("%FONTS%")) {
        folder = shellFolder(run, folder, "%FONTS%", f.fonts());
    } else if (upper.contains("%DESKTOP%")) {
        folder = shellFolder(run, folder, "%DESKTOP%", f.desktop());
    } else if (upper.contains("%DOCS%")) {
        folder = shellFolder(run, folder, "%DOCS%", f.documents());
    } else if (upper.contains("%WINSYS%")) {
        folder = f.current();
    } else if (upper.startsWith("HK")) {
        folder = registryFolder(run, folder);
    }
}

} // namespace installer
