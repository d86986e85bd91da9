/*
 * Passes the target to xdg-open as one argument, through no shell.
 */
#include "installer/DesktopOpener.h"

#include <QProcess>

namespace installer {

bool XdgOpener::open(const QString& target) {
    return QProcess::startDetached(QStringLiteral("xdg-open"), {target});
}

} // namespace installer
