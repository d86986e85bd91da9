#pragma once
// Text and path routines the installer shares between its parts. Paths take the separator of
// the platform they describe: "\" for the package's own forms (drive letters, "C:\"), "/" for
// this system, where "/" both separates and is the root.

#include <QChar>
#include <QString>
#include <cstdint>
#include <functional>

class QIODevice;

namespace installer {

class StringListRegistry;

constexpr QChar kNativeSeparator = u'/';

// Position of the first `pattern` in `text`, letter case ignored; -1 when absent.
int StrIStr(const QString& text, const QString& pattern);

// Replaces every `token` (letter case ignored) with `value`, never searching inserted text.
// With `separatorRule`, an occurrence followed by the value's last character gets the value
// without that character ("{P}\x" with "C:\T\" gives "C:\T\x"). Returns -1 when the result was
// stored in `text`; the size it needs (terminator included, `text` unchanged) when it would not
// fit `size`.
int ReplaceToken(QString& text, const QString& token, const QString& value, int size,
                 bool separatorRule);

void PrependString(QString& text, const QString& prefix);

// Shortens a path for display in place: inner components longer than 3 characters become
// their first 3 followed by "..", so "C:\Program Files\MyApp\Data\setup.exe" reads
// "C:\Pro..\MyA..\Data\setup.exe". Paths of up to 3 parts with a short last part, and paths
// shorter than 5 or longer than 260 characters, stay as they are.
void CompactPath(QString& path, QChar separator = kNativeSeparator);

// The path without its last component: "C:\A\B" gives "C:\A", "C:\A" gives "C:", "/a/b" gives
// "/a". A path with no separator after its first character is returned whole, as is (with
// "\") a 3-character path without ":".
QString ParentPath(const QString& path, QChar separator = kNativeSeparator);

// Creates `path` and every missing parent, parents first. Each folder it tries to create is
// appended to list `listHandle` of `lists` (when given) before the attempt. One trailing
// separator is dropped from `path` in place. Stops at the root and at a relative name's
// start. `makeFolder` creates one folder (default: mkdir, mode 0777 less the umask) and says
// whether it succeeded. True when the folder existed or its creation succeeded.
using FolderMaker = std::function<bool(const QString&)>;
bool MakePath(QString& path, StringListRegistry* lists = nullptr, int listHandle = 0,
              QChar separator = kNativeSeparator, const FolderMaker& makeFolder = {});
// The default FolderMaker.
bool makeFolder(const QString& path);

// The text after the last separator ("\", "/" and ":" with "\"; "/" only with "/").
QString FileNamePart(const QString& path, QChar separator = kNativeSeparator);

void ToBackslashes(QString& text);
void ToSlashes(QString& text);

// True when the path names something (a link counts as itself); a path ending in "/" must be
// a folder.
bool PathExists(const QString& path);

// The size of an open file; its position is kept.
int64_t FileSize(QIODevice& file);

} // namespace installer
