#pragma once
// The scheduler's minute count and the texts it shows, apart from the window that shows them.
// The window's minute timer calls tick() once a minute; each tick either changes nothing,
// shows the scheduler as off, shows the minutes left or says that a collect-all starts now.

#include <QString>
#include <QStringList>

namespace engine {

// What the window must do after one tick.
struct SchedulerStep {
    enum class Kind {
        Nothing,     // the count and everything shown stay as they were
        ShowOff,     // panel picture and tooltip, tray menu caption and tip: scheduler off
        ShowNext,    // the same, scheduler on, with the minutes left in the tip
        StartPickup, // tip "Picking up mail", then the collect-all runs inside the tick
    };
    Kind kind = Kind::Nothing;
    QString trayTip;
};

// What the tick is given of the window's state.
struct SchedulerInputs {
    // A run holds the run guard (its own pumping may bring this tick), or the single-instance
    // check has not passed yet: no run may start now.
    bool runHeld = false;
    bool instanceChecked = true;
    // PCboRun's selected entry (-1: none) and its minutes.
    int listIndex = -1;
    long minutes = 0;
    // PAct "Running" is ticked.
    bool running = false;
};

// One minute's tick; `nPickupCount` is the window's count, moved on or reset here.
SchedulerStep SchedulerTickStep(const SchedulerInputs& in, long& nPickupCount);

// What the window shows of the scheduler as it stands, without a tick: the count is not moved
// and no pickup starts. For a window whose ticks were held back while its options changed (a
// profile switch holds the run guard).
SchedulerStep SchedulerStateStep(const SchedulerInputs& in, long nPickupCount);

// A click on PAct or PCboRun forces a tick that must not advance a positive count.
void UndoForcedTickCount(long& nPickupCount);

// The scheduler panel's tooltip and the tray menu item's caption for the state on or off.
QString SchedulerPanelTip(bool on);
QString ScheduleMenuCaption(bool on);
// The state the tray menu item's caption asks to switch to.
bool ScheduleMenuTurnsOn(const QString& caption);

// The question of a double click on the scheduler panel, asked to switch from `on`.
QString SchedulerSwitchQuestion(bool on);

// The tip as the tray's 64-character field holds it.
QString TrayTipField(const QString& tip);
// The tip as the scheduler panel shows it: line breaks as blanks, the program's prefix gone.
QString SchedulerPanelText(const QString& tip);

// The tip a collect-all leaves until the next tick: completed, or failed for the mailboxes
// named in `failed`.
QString PickupCompletedTip(const QStringList& failed = {});

} // namespace engine
