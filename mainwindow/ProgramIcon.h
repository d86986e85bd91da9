#pragma once
// The program's picture: an envelope on a round-cornered tile. The windows' and the tray's icon,
// and the splash's logo.

#include <QIcon>
#include <QPixmap>

namespace mainwindow {

// The picture at `size` by `size` pixels.
QPixmap ProgramLogo(int size);
// The picture at the sizes the desktop asks for.
QIcon ProgramIcon();

} // namespace mainwindow
