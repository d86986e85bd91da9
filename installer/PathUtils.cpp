/*
 * Edits and examines paths as text, and creates folders with their missing parents. The text
 * routines take the separator as a parameter and never touch the disk; MakePath joins the two
 * sides, using ParentPath to climb, PathExists to stop and a folder maker to create on the way
 * back down.
 */
#include "installer/PathUtils.h"

#include "installer/StringLists.h"

#include <QFile>
#include <QIODevice>
#include <QStringList>
#include <cerrno>
#include <sys/stat.h>

namespace installer {

namespace {

constexpr int kMaxPath = 260;

bool isSeparator(QChar c, QChar separator) {
    if (separator == u'\\') return c == u'\\' || c == u'/' || c == u':';
    return c == separator;
}

// First position of the separator at or after `from`, or -1.
int nextSeparator(const QString& path, int from, QChar separator) {
    return path.indexOf(separator, from);
}

} // namespace

int StrIStr(const QString& text, const QString& pattern) {
    return text.toUpper().indexOf(pattern.toUpper());
}

int ReplaceToken(QString& text, const QString& token, const QString& value, int size,
                 bool separatorRule) {
    // An empty token would match at every position without end, so nothing is replaced and only
    // the fit is tested: "abc" fits a size of 4, and with 3 the answer is 4.
    if (token.isEmpty()) return text.size() + 1 <= size ? -1 : int(text.size()) + 1;
    // The work is done on a copy, so text is untouched when the result proves too long.
    QString result = text;
    const QString upperToken = token.toUpper();
    int from = 0;
    for (;;) {
        const int at = result.toUpper().indexOf(upperToken, from);
        if (at < 0) break;
        const int after = at + int(token.size());
        QString insert = value;
        if (separatorRule && !value.isEmpty() && after < result.size() &&
            result[after] == value.back())
            insert.chop(1);
        result.replace(at, token.size(), insert);
        // Searching on after the insertion keeps a value that contains the token from being
        // replaced again forever.
        from = at + int(insert.size());
    }
    if (result.size() + 1 > size) return int(result.size()) + 1;
    text = result;
    return -1;
}

void PrependString(QString& text, const QString& prefix) {
    text.prepend(prefix);
}

void CompactPath(QString& path, QChar separator) {
    if (path.size() < 5 || path.size() > kMaxPath || !path.contains(separator)) return;
    // A drive's "\" ("C:\") and the root "/" are not counted; nor is a trailing separator.
    const int firstCounted = separator == u'\\' ? 3 : 1;
    // For "C:\Program Files\MyApp\Data\setup.exe" the separators counted are the three after the
    // drive's, so parts is 4. The loop below then shortens parts - 2 = 2 names, and
    // "Data\setup.exe" is copied whole.
    int parts = 1, last = -1;
    for (int i = firstCounted; i < path.size() - 1; ++i)
        if (path[i] == separator) ++parts, last = i;
    if (parts <= 3 && path.size() - (last + 1) <= 12) return;
    int at = nextSeparator(path, 0, separator);
    QString result = path.left(at + 1);
    for (int component = 0; component < parts - 2; ++component) {
        const int end = nextSeparator(path, at + 1, separator);
        if (end < 0) return;
        const QString name = path.mid(at + 1, end - at - 1);
        result +=
            name.size() <= 3 ? name + separator : name.left(3) + QStringLiteral("..") + separator;
        at = end;
    }
    result += path.mid(at + 1);
    // A four-letter name grows by one ("Docs" becomes "Doc.."), so the result can be longer than
    // the path; at 260 or more it is dropped.
    if (result.size() < kMaxPath) path = result;
}

QString ParentPath(const QString& path, QChar separator) {
    if (separator == u'\\' && path.size() == 3 && !path.contains(u':')) return path;
    int at = -1;
    // Stopping at 1 leaves a leading "/" unseen, so "/a" comes back whole and MakePath ends its
    // climb there.
    for (int i = int(path.size()) - 1; i >= 1; --i)
        if (isSeparator(path[i], separator)) {
            at = i;
            break;
        }
    if (at < 0) return path;
    if (at == 3 && path[2] == u':') return path.left(at + 1);
    return path.left(at);
}

bool makeFolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0777) == 0) return true;
    struct stat info {};
    // stat follows links, so a link to a folder counts as a folder.
    return errno == EEXIST && ::stat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MakePath(QString& path, StringListRegistry* lists, int listHandle, QChar separator,
              const FolderMaker& makeFolder) {
    if (path.endsWith(separator)) path.chop(1);
    const bool windowsForm = separator == u'\\';
    if (windowsForm ? path.size() < 3 : path.isEmpty()) return false;
    if (PathExists(path)) return true;
    // With only "/a" present, "/a/b/c" climbs to "/a", then lists and creates "/a/b" and after it
    // "/a/b/c". A parent's failure is not passed on: the attempt on the path itself decides the
    // result.
    QString parent = ParentPath(path, separator);
    // A parent equal to the path is the root or a relative name's start: nothing above it.
    if (parent != path) MakePath(parent, lists, listHandle, separator, makeFolder);
    if (lists) lists->ListAdd(listHandle, path);
    return makeFolder ? makeFolder(path) : installer::makeFolder(path);
}

QString FileNamePart(const QString& path, QChar separator) {
    for (int i = int(path.size()) - 1; i >= 0; --i)
        if (isSeparator(path[i], separator)) return path.mid(i + 1);
    return path;
}

void ToBackslashes(QString& text) {
    text.replace(u'/', u'\\');
}
void ToSlashes(QString& text) {
    text.replace(u'\\', u'/');
}

bool PathExists(const QString& path) {
    struct stat info {};
    if (path.endsWith(u'/'))
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
    // lstat does not follow a link, so one whose target is gone still exists here.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

int64_t FileSize(QIODevice& file) {
    const int64_t position = file.pos();
    const int64_t size = file.size();
    file.seek(position);
    return size;
}

} // namespace installer
