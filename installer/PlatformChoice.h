#pragma once
// Which platform the installer's windows go to, chosen before the application object exists:
// Qt ends the process when the platform it is told to open has no display, so a display that is
// missing or cannot be opened must be found out here.

#include "installer/CommandLine.h"

#include <QApplication>
#include <memory>

namespace installer {

// What QT_QPA_PLATFORM is set to while the application object is made. A run that shows no
// window (/ss) takes the minimal platform and needs no display. Any other run takes the user's
// QT_QPA_PLATFORM, else the displays that DISPLAY and WAYLAND_DISPLAY name (Wayland first in a
// Wayland session, as Qt itself chooses), with the minimal platform after them for when none of
// them opens; with no display named, the minimal platform alone.
QByteArray PlatformRequest(ScriptedRun scripted);

// Makes the application object on the platform PlatformRequest chooses, without the warnings
// of the platforms tried on the way, and says whether it opened a display. The programs the run
// starts later see QT_QPA_PLATFORM as it was. The minimal platform counts as no display,
// whoever chose it: nobody could see a window on it.
std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv, ScriptedRun scripted,
                                              bool& hasDisplay);

} // namespace installer
