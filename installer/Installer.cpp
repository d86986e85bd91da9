/*
 * Carries one run from package to exit code: settings are read from the package, then changed by
 * the command line, then the main dialog runs on an engine, string lists and perhaps a background
 * window, which are torn down afterwards. One InstallerRun on the stack holds the state that the
 * steps share. The steps depend on their order, and once the link class is registered every way
 * out passes through FreeAll.
 */
#include "installer/Installer.h"

#include "installer/BackgroundWindow.h"
#include "installer/CommandLine.h"
#include "installer/ConfigBlocks.h"
#include "installer/Engine.h"
#include "installer/FolderVariables.h"
#include "installer/InstallerRun.h"
#include "installer/MessageBoxes.h"
#include "installer/UrlText.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace installer {

namespace {

// Automatic extraction without a progress window gets no background, even when the package asks
// for one.
bool wantsBackground(const InstallerOptions& o) {
    return o.BackgroundWindow && (o.progressWindow || !o.AutoExtract);
}

const QString kNoDisplaySilent =
    QStringLiteral("No display can be opened: the installer runs without its progress window.");
const QString kNoDisplayNeeded =
    QStringLiteral("No display can be opened, and this run needs one for its window. Run it with "
                   "/s or /ss to install without windows.");

// Without a display a scripted run goes on as one with no window (/ss); any other would wait
// for a person who cannot see it. False when the run must end.
bool goOnWithoutDisplay(InstallerRun& run) {
    if (!run.silent) {
        run.boxes->show(nullptr, run.options.title, {kNoDisplayNeeded}, mb::Ok | mb::IconError);
        return false;
    }
    if (run.options.progressWindow)
        run.boxes->show(nullptr, run.options.title, {kNoDisplaySilent},
                        mb::Ok | mb::IconInformation);
    run.options.progressWindow = false;
    return true;
}

void deleteTemporaryFiles(InstallerRun& run) {
    const std::vector<QString> files = run.lists.entries(run.tempFilesList);
    for (auto it = files.rbegin(); it != files.rend(); ++it)
        QFile::remove(*it);
}

} // namespace

void FreeAll(InstallerRun& run) {
    // rmdir removes only an empty folder: one the run filled stays.
    for (const QString& folder : run.uniqueFolders)
        QDir().rmdir(folder);
    run.options = InstallerOptions();
    run.texts.FreeStrings();
    UnregisterUrlClass();
}

int WinMain(const QString& ownPath, const QStringList& arguments, InstallerServices& services) {
    InstallerRun run;
    run.boxes = services.boxes;
    run.opener = services.opener;
    run.folders = services.folders;
    run.registry = services.registry;
    run.ownPath = ownPath;
    // A damaged package must not wait for a person in a scripted run either.
    ErrorStreamBoxes scriptedBoxes(services.errorOutput);
    // Decided from the raw arguments, because the package is read before ParseCommandLine has run
    // and run.silent can be relied on.
    if (ScriptedRunOf(arguments) != ScriptedRun::No || !services.hasDisplay)
        run.boxes = &scriptedBoxes;
    if (!LocateConfig(run)) return 1;
    if (!RegisterUrlClass()) {
        run.boxes->show(nullptr, run.texts[35], {run.texts[43]}, mb::Ok | mb::IconError);
        // Not FreeAll: that would also unregister the link class, which has just failed to
        // register.
        run.texts.FreeStrings();
        return 1;
    }
    if (!ReadOptionBlock(run)) {
        FreeAll(run);
        return 1;
    }
    ExpandFolderVariables(run, run.options.extractionFolder);
    // The display check comes second because it reads run.silent and the title after the arguments
    // have been applied.
    if (!ParseCommandLine(run, arguments) || (!services.hasDisplay && !goOnWithoutDisplay(run))) {
        FreeAll(run);
        return 1;
    }
    if (run.silent) run.boxes = &scriptedBoxes;
    std::unique_ptr<BackgroundWindow> background;
    if (wantsBackground(run.options) && RegisterBackgroundClass()) {
        background.reset(CreateBackgroundWindow(run.options.title));
        run.owner = background.get();
    }
    InitEngine(run);
    run.lists.ListsInit();
    run.tempFilesList = run.lists.ListCreate();
    const int result = services.mainDialog ? services.mainDialog(run) : 0;
    // The names are kept in run.lists, so the files must go before ListsFree.
    deleteTemporaryFiles(run);
    DoneEngine(run);
    run.lists.ListsFree();
    FreeAll(run);
    // Cleared first, so that run.owner never points at a destroyed window.
    run.owner = nullptr;
    background.reset();
    // The dialog counts nonzero as success and a process counts 0 as success, so the value is
    // turned round.
    return result == 0 ? 1 : 0;
}

} // namespace installer
