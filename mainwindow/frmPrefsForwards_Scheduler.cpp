// The pickup scheduler on the window, and the commands that start pickups: the counting and
// the texts are engine/PickupScheduler.h's, the pass is engine/CollectAll.h's.
#include "engine/CollectAll.h"
#include "engine/CollectMailbox.h"
#include "engine/PickupScheduler.h"
#include "mainwindow/frmPrefsForwards.h"
#include "platform/Dialogs.h"
#include "platform/TrayIcon.h"

namespace mainwindow {

engine::SchedulerInputs frmPrefsForwards::SchedulerState() const {
    const int listIndex = PCboRun[0].listIndex();
    engine::SchedulerInputs in;
    // Either sign of work in progress is enough: the engine's run guard or the window's own busy
    // flag.
    in.runHeld = engineState.runGuard.isHeld() || bBusy;
    // The copy refused by the single-instance check must never pick up the running copy's
    // profile, even with its message left open.
    in.instanceChecked = !RunningCopy.value().isEmpty();
    in.listIndex = listIndex;
    in.minutes = PickupMinutes.at(listIndex);
    in.running = PAct[0].value() == CheckBox::Checked;
    return in;
}

// Showing the step comes before the pickup because a finished pass writes its own completion tip;
// shown afterwards, the step's tip would overwrite that result.
void frmPrefsForwards::SchedulerTick() {
    const engine::SchedulerStep step = engine::SchedulerTickStep(SchedulerState(), nPickupCount);
    ShowSchedulerStep(step);
    if (step.kind == engine::SchedulerStep::Kind::StartPickup) CollectAllMailboxes();
}

// Redraws from the current state without starting anything: even a StartPickup step would change
// no more than the tip here.
void frmPrefsForwards::ShowSchedulerState() {
    ShowSchedulerStep(engine::SchedulerStateStep(SchedulerState(), nPickupCount));
}

// Nothing leaves the panel, the menu and the tip as they are. StartPickup changes just the tip, so
// the picture and menu caption keep their last on or off look. Of the other kinds, ShowNext draws
// the scheduler as on and the rest draw it as off.
void frmPrefsForwards::ShowSchedulerStep(const engine::SchedulerStep& step) {
    using Kind = engine::SchedulerStep::Kind;
    if (step.kind == Kind::Nothing) return;
    if (step.kind != Kind::StartPickup) {
        const bool on = step.kind == Kind::ShowNext;
        SchedulerPanel.setPicture((on ? schedon : schedoff).picture());
        SchedulerPanel.widget()->setToolTip(engine::SchedulerPanelTip(on));
        mnuIconScheduleOnOff.setCaption(engine::ScheduleMenuCaption(on));
    }
    SetTrayTip(step.trayTip);
}

void frmPrefsForwards::PAct_Click(int) {
    // The count is put right before the timer's handler is called directly, so the new setting
    // takes effect at once and not at the next tick.
    engine::UndoForcedTickCount(nPickupCount);
    Timer1_Timer();
}

void frmPrefsForwards::PCboRun_Click(int) {
    engine::UndoForcedTickCount(nPickupCount);
    Timer1_Timer();
}

void frmPrefsForwards::sbStatusBar_PanelDblClick(StatusBarPanel& Panel) {
    if (Panel.index() != 2) return;
    const bool on = PAct[0].value() == CheckBox::Checked;
    const int answer = platform::dialogs().messageBox(engine::SchedulerSwitchQuestion(on),
                                                      platform::vbQuestion | platform::vbYesNo);
    // The new value is the opposite of the state the question was worded for, read before the
    // message opened.
    if (answer == platform::vbYes) PAct[0].setValue(on ? CheckBox::Unchecked : CheckBox::Checked);
}

void frmPrefsForwards::CollectAllMailboxes() {
    if (RunningCopy.value().isEmpty()) return;
    // Passed as a callable, so the names are read from the list when the engine asks for them.
    // Rows count from 1.
    const auto ticked = [this] {
        QStringList names;
        for (int i = 1; i <= Mailboxes.count(); ++i) {
            if (Mailboxes.item(i)->checked()) names.append(Mailboxes.item(i)->subItem(1));
        }
        return names;
    };
    // An empty list of failures still sets the completion tip; a result without a value leaves the
    // present tip alone.
    if (const std::optional<QStringList> failed =
            engine::CollectAllMailboxes(*this, engineState, ticked))
        SetTrayTip(engine::PickupCompletedTip(*failed));
}

bool frmPrefsForwards::CollectAllRunning() const {
    return engine::CollectAllRunning(engineState);
}

void frmPrefsForwards::mnuFileCollectAll_Click() {
    CollectAllMailboxes();
}

void frmPrefsForwards::mnuFileCollect_Click(int Index) {
    if (RunningCopy.value().isEmpty() || !mnuFileCollect.contains(Index)) return;
    // The caption is read before the pickup: the menu is rebuilt while it pumps events.
    const QString name = mnuFileCollect[Index].caption();
    engine::CollectMailbox(*this, engineState, name, false);
}

void frmPrefsForwards::mnuIconSendRecieve_Click() {
    CollectAllMailboxes();
}

void frmPrefsForwards::mnuIconScheduleOnOff_Click() {
    // The direction comes from the caption the user clicked, which ShowSchedulerStep keeps in step
    // with the scheduler, and not from the check box.
    const bool on = engine::ScheduleMenuTurnsOn(mnuIconScheduleOnOff.caption());
    PAct[0].setValue(on ? CheckBox::Checked : CheckBox::Unchecked);
    PAct_Click(0);
}

// The panel is written along with the icon because HideToTray later copies the panel's text back
// into the icon's tip.
void frmPrefsForwards::SetTrayTip(const QString& tip) {
    platform::trayIcon().setToolTip(engine::TrayTipField(tip));
    SchedulerPanel.setText(engine::SchedulerPanelText(tip));
}

} // namespace mainwindow
