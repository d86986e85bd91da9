#include "installer/Installer.h"

#include "installer/ConfigBlocks.h"
#include "installer/InstallerRun.h"
#include "installer/MessageBoxes.h"
#include "installer/UrlText.h"

namespace installer {

int WinMain(const QString& ownPath, const QStringList& arguments, InstallerServices& services) {
    Q_UNUSED(arguments);
    InstallerRun run;
    run.boxes = services.boxes;
    run.ownPath = ownPath;
    if (!LocateConfig(run)) return 1;
    RegisterUrlClass();
    const bool ok = ReadOptionBlock(run);
    UnregisterUrlClass();
    run.texts.FreeStrings();
    return ok ? 0 : 1;
}

} // namespace installer
