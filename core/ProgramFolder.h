#pragma once
// The program folder: where the program's own files lie (profiles, temp, the help pages,
// welcome.htm and deleted.htm). It is the folder of the executable; tests hand in their own.

#include <QString>

namespace core {

// The program folder, without a trailing "/".
QString programFolder();

// The file name of the program's executable ("vantro"), which names it to the desktop.
QString programExeName();

// Makes `folder` the program folder (tests); an empty text goes back to the executable's folder.
void setProgramFolder(const QString& folder);

} // namespace core
