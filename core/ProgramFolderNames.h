#pragma once
// The names the program itself uses in its folder: what it installs there, its folders, and the
// files it writes or removes there. An entry of such a name is the program's whoever made it,
// since the program reads, replaces or deletes it as its own.

#include <QString>

namespace core {

// The send / receive runs' error log in the program folder.
inline constexpr char kErrorLogName[] = "mail_errors.txt";

// True when `name`, one path component, is one of the program's names in its folder (case
// ignored): its program files (the executable and its text viewer), welcome.htm, deleted.htm
// and the new profiles' option template Default.prf; its folders help, profiles and temp; the
// composer's working copies (ComposerCopies.h) and the error log.
bool IsProgramFolderName(const QString& name);

} // namespace core
