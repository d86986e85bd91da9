/*
 * Registers programs to start at login by keeping one desktop entry file per name in a folder. add
 * builds the entry text, with the program path quoted and escaped, and writes it to the path that
 * entryPath gives; remove deletes the file at that same path. The default service is one shared
 * DesktopAutostart on the user's own folder.
 */
#include "platform/Autostart.h"

#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"

#include <QStandardPaths>
#include <utility>

namespace platform {

namespace {

// A desktop entry string value: "\" and the control characters a line cannot hold escaped.
QString stringValue(const QString& text) {
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

QString desktopExecValue(const QString& program) {
    // Inside the quotes '"', '`', '$' and '\' take a backslash and '%' is doubled; the string
    // value's own escaping comes on top of that.
    QString quoted = QStringLiteral("\"");
    // For example, "$" becomes "\$" here and "\\$" after stringValue, a single "\" ends up as
    // four, and "%" becomes "%%".
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        quoted += c;
        if (c == u'%') quoted += u'%';
    }
    quoted += u'"';
    // Has to come last, because a reader undoes the string escapes first and the quoting after
    // that.
    return stringValue(quoted);
}

QByteArray desktopEntryText(const QString& name, const QString& program) {
    // The escaping keeps a line break in the name from starting a new key line.
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=") +
                         stringValue(name) + QStringLiteral("\nExec=") + desktopExecValue(program) +
                         u'\n';
    return text.toUtf8();
}

DesktopAutostart::DesktopAutostart(QString folder) : folder_(std::move(folder)) {}

QString DesktopAutostart::defaultFolder() {
    // The generic location carries no application name, so this is the folder the desktop itself
    // reads.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart");
}

QString DesktopAutostart::entryPath(const QString& name) const {
    return folder_ + u'/' + name + QStringLiteral(".desktop");
}

bool DesktopAutostart::add(const QString& name, const QString& program) {
    FileSystem& fs = fileSystem();
    // The folder must exist first, since the scratch file is written beside the target.
    if (!fs.folderExists(folder_) && !fs.makeFolder(folder_)) return false;
    return writeFileAtomic(entryPath(name), desktopEntryText(name, program));
}

bool DesktopAutostart::remove(const QString& name) {
    FileSystem& fs = fileSystem();
    const QString path = entryPath(name);
    return !fs.fileExists(path) || fs.remove(path);
}

template <>
Autostart& defaultService<Autostart>() {
    // Built on first use, which is when the default folder is looked up.
    static DesktopAutostart real;
    return real;
}

} // namespace platform
