/*
 * Answers the installer's questions about folder locations from Qt's paths and the home directory,
 * and its registry lookups from a fixed rule. Each folder passes through one trimming helper, so a
 * caller can append "/name" to the result. Nothing is cached: a path is worked out again on each
 * call.
 */
#include "installer/SystemFolders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdlib>
#include <unistd.h>

namespace installer {

namespace {

// The size test keeps the root folder "/" from shrinking to an empty path; "/tmp//" becomes
// "/tmp", and an empty path stays empty.
QString withoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

QString SystemFolders::temporary() {
    return withoutTrailingSlash(QDir::tempPath());
}

QString SystemFolders::current() {
    return withoutTrailingSlash(QDir::currentPath());
}

QString SystemFolders::fonts() {
    return withoutTrailingSlash(QDir::homePath() + QStringLiteral("/.local/share/fonts"));
}

QString SystemFolders::desktop() {
    return withoutTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

QString SystemFolders::documents() {
    return withoutTrailingSlash(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString SystemFolders::makeUniqueTemporaryFolder() {
    // mkdtemp replaces the last six X's inside this buffer, so the seventh X stays and completes
    // the "SFX" prefix.
    QByteArray pattern = QFile::encodeName(temporary() + QStringLiteral("/SFXXXXXXX"));
    // mkdtemp creates the folder itself (mode 0700): no name is ever free for another to take.
    if (!::mkdtemp(pattern.data())) return {};
    return QFile::decodeName(pattern);
}

std::optional<QString> SystemRegistry::read(RegistryRoot root, const QString& key,
                                            const QString& name) {
    // Registry names ignore case on Windows, so key and value are compared that way here.
    if (root != RegistryRoot::LocalMachine ||
        key.compare(kProgramFilesKey, Qt::CaseInsensitive) != 0 ||
        name.compare(kProgramFilesValue, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    if (::geteuid() == 0) return QStringLiteral("/opt");
    return QDir::homePath() + QStringLiteral("/.local/share");
}

} // namespace installer
