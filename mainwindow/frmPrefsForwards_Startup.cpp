// The start-up: Form_Load brings the program up step by step, and the stored layout is put
// back on the window. A step that cannot be done is skipped and the next one runs.
#include "core/LayoutSettings.h"
#include "core/ProgramFolder.h"
#include "mainwindow/PaneAdapter.h"
#include "mainwindow/WindowSize.h"
#include "mainwindow/frmPrefsForwards.h"
#include "mainwindow/frmSplash.h"
#include "platform/FileSystem.h"
#include "platform/Names.h"
#include "platform/SettingsStore.h"
#include "platform/TrayIcon.h"
#include "platform/Twips.h"
#include "platform/WorkFolder.h"

#include <climits>
#include <cmath>
#include <tuple>

namespace mainwindow {

namespace {

const QString kSettings = QStringLiteral("Settings");

// The program folder's `name` as a folder, made when nothing of that name is there.
void ensureFolder(const QString& name) {
    platform::FileSystem& fs = platform::fileSystem();
    const QString path = core::programFolder() + u'/' + name;
    if (!fs.fileExists(path) && !fs.folderExists(path)) fs.makeFolder(path);
}

// The profile of the last run. A name that cannot be a folder's would hold none of the user's
// set-up, and nothing added under it would outlast the run: the default profile comes up instead.
QString StoredProfileName() {
    const QString fallback = QStringLiteral("Default");
    const QString stored =
        platform::settingsStore().value(kSettings, QStringLiteral("lProfile"), fallback);
    return platform::isSafeName(stored) ? stored : fallback;
}

} // namespace

void frmPrefsForwards::Form_Load() {
    // Every step below tolerates the failure of the ones before it: nothing here throws, and a
    // missing folder or an unreadable file only leaves things as they are.
    engineState.bHeadersDownloading = false;
    for (platform::BrowserView* view :
         std::initializer_list<platform::BrowserView*>{HTMLConvert, Viewer1, Viewer2})
        view->setSilent(true);
    engineState.bWelcome = false;
    engineState.bWelcome2 = false;
    FilterListSaved = false;
    lProfile.setCaption(StoredProfileName());
    if (EndedAsSecondCopy()) return;
    bViewHighlighted = false;
    bView1Highlighted = false;
    const QString welcome = core::programFolder() + QStringLiteral("/welcome.htm");
    Viewer1->navigate(welcome);
    Viewer2->navigate(welcome);
    DesignHeight = float(windowHeightTwips(*this));
    DesignWidth = float(windowWidthTwips(*this));

    bLoading = true;
    bBusy = false;
    nPickupCount = -1;
    FillMailboxesWidth();
    ensureFolder(QStringLiteral("profiles"));
    ensureFolder(QStringLiteral("temp"));
    platform::removeLeftoverWorkFiles(core::programFolder() + QStringLiteral("/temp"));
    Initalise();
    RestoreWindowSize();
    StartupHeight = float(windowHeightTwips(*this));
    StartupWidth = int(std::lround(windowWidthTwips(*this)));
    RestoreColumnWidths();
    RestoreSelectedTab();
    bLoading = false;

    // The splitters are in place before the window is first shown, whose first layout pass
    // works from them.
    RestoreSplitters();
    // The window stays in the tray when the profile's option put it there; otherwise this is
    // where it is first shown.
    if (PShowInTray[0].enabled() && PShowInTray[0].value() == CheckBox::Checked)
        HideToTray();
    else if (!platform::trayIcon().isVisible())
        show();
    Timer3.setEnabled(true);
    Timer4.setEnabled(true);
    frmSplash::ShowSplash();
}

void frmPrefsForwards::FillMailboxesWidth() {
    const int accountWidth =
        platform::pixelsToTwips(Mailboxes.widget()->width()) - Mailboxes.columnWidth(1);
    if (accountWidth > 0) Mailboxes.setColumnWidth(2, accountWidth);
}

void frmPrefsForwards::RestoreWindowSize() {
    if (const auto width = core::StoredLayoutNumber(QStringLiteral("frmPrefsForwardsWidth"), 12000))
        setWindowWidthTwips(*this, *width);
    if (const auto height =
            core::StoredLayoutNumber(QStringLiteral("frmPrefsForwardsHeight"), 7635))
        setWindowHeightTwips(*this, *height);
}

void frmPrefsForwards::RestoreColumnWidths() {
    for (auto [list, key] : {std::pair{&ListView1, "ListView1ColumnHeaders"},
                             std::pair{&ListView2, "ListView2ColumnHeaders"}}) {
        for (int i = 1; i <= list->columnCount(); ++i) {
            const auto width = core::StoredLayoutNumber(
                QString::fromLatin1(key) + QString::number(i), list->columnWidth(i));
            // A hidden column's stored 0 is not applied: the column keeps its own width.
            if (width && *width > 0 && *width <= INT_MAX)
                list->setColumnWidth(i, int(std::lround(*width)));
        }
    }
}

void frmPrefsForwards::RestoreSelectedTab() {
    const auto tab = core::StoredLayoutNumber(QStringLiteral("TabStrip1"), 1);
    // select() changes nothing for a number with no tab.
    if (tab && std::abs(*tab) < 1e6) TabStrip1.select(int(std::lround(*tab)));
}

void frmPrefsForwards::RestoreSplitters() {
    for (auto [strip, bar, key] : {std::tuple{&imgSplitter1, &picSplitter1, "imgSplitter1Top"},
                                   std::tuple{&imgSplitter2, &picSplitter2, "imgSplitter2Top"}}) {
        const auto stored = core::StoredLayoutNumber(QString::fromLatin1(key), 3000);
        if (!stored || std::abs(*stored) > 1e9) continue;
        // A position stored on a taller screen would put the strip below its page, out of
        // reach, with the list running past the page: it comes within the limits a drop keeps.
        const float top = SplitterDropTop(float(*stored), float(windowHeightTwips(*this)));
        placeTop(*strip->widget(), top);
        placeTop(*bar->widget(), top);
        bar->setVisible(false);
    }
}

} // namespace mainwindow
