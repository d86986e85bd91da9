// The shutdown: what must survive goes to the settings store and the profile's files, a running
// transfer is stopped, and the program ends at once.
#include "core/ComposerCopies.h"
#include "core/LayoutSettings.h"
#include "core/ProgramFolder.h"
#include "core/SingleInstance.h"
#include "engine/OutboxRun.h"
#include "mainwindow/PaneAdapter.h"
#include "mainwindow/WindowSize.h"
#include "mainwindow/frmPrefsForwards.h"
#include "platform/ProgramEnd.h"
#include "platform/SettingsStore.h"
#include "platform/TrayIcon.h"
#include "platform/Twips.h"

namespace mainwindow {

void frmPrefsForwards::Form_Unload() {
    // A copy closed before its single-instance check may be the duplicate of a running copy:
    // the layout, the profile, the composer's working copies and the marker are then that
    // copy's, and this one ends without touching them.
    if (RunningCopy.value().isEmpty() &&
        core::SingleInstance::RunsElsewhere(core::programFolder(), lProfile.caption())) {
        platform::programEnd().end(0);
        return;
    }
    SaveWindowLayout();
    Apply();
    SaveColumnWidths();
    SaveSplitters();
    // What the user typed is kept; there is no one to ask at a logout.
    SaveOpenComposer();
    core::DeleteComposerCopies();
    platform::trayIcon().hide();

    StopMail = true;
    if (engineState.POP3) engineState.POP3->Abort(0);
    // Every file of the program is opened, written or appended, flushed and closed within one
    // call, and the close only comes from the event loop, between such calls. What stays open
    // is the running POP3 call's: its gathered log lines and its partly written download, which
    // nothing would deal with after the end.
    if (engineState.POP3) engineState.POP3->closeFiles();
    RunningCopy.release();
    // A send under way has its transfer cancelled and ends the program once its new index is in
    // place: ended before, the records it sent would go out again at the next start.
    if (engine::EndProgramAfterSend(engineState)) return;
    platform::programEnd().end(0);
}

void frmPrefsForwards::SaveWindowLayout() {
    platform::settingsStore().setValue(QStringLiteral("Settings"), QStringLiteral("lProfile"),
                                       lProfile.caption());
    core::StoreLayoutNumber(QStringLiteral("TabStrip1"), TabStrip1.selectedIndex());
    // The window's normal size, whether it is shown, maximised, minimised or in the tray.
    const QSize normal = NormalSize();
    core::StoreLayoutNumber(QStringLiteral("frmPrefsForwardsWidth"),
                            HiddenToTray ? ShownWidth : platform::pixelsToTwips(normal.width()));
    core::StoreLayoutNumber(QStringLiteral("frmPrefsForwardsHeight"),
                            HiddenToTray ? ShownHeight : platform::pixelsToTwips(normal.height()));
}

QSize frmPrefsForwards::NormalSize() const {
    return isMaximized() || isFullScreen() ? normalGeometry().size() : size();
}

void frmPrefsForwards::SaveColumnWidths() {
    for (auto [list, key] : {std::pair{&ListView1, "ListView1ColumnHeaders"},
                             std::pair{&ListView2, "ListView2ColumnHeaders"}}) {
        for (int i = 1; i <= list->columnCount(); ++i)
            core::StoreLayoutNumber(QString::fromLatin1(key) + QString::number(i),
                                    list->columnWidth(i));
    }
}

void frmPrefsForwards::SaveSplitters() {
    core::StoreLayoutNumber(QStringLiteral("imgSplitter1Top"), boxOf(*imgSplitter1.widget()).Top);
    core::StoreLayoutNumber(QStringLiteral("imgSplitter2Top"), boxOf(*imgSplitter2.widget()).Top);
}

} // namespace mainwindow
