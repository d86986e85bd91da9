#include "engine/PickupScheduler.h"
#include "platform/ProgramTitle.h"

#include <algorithm>

namespace engine {

namespace {

// The tray tip starts with the program's name on a line of its own; the status panel shows the
// tip without it.
const QString kName = platform::programTitle() + QStringLiteral(": ");
const QString kPrefix = kName + QStringLiteral("\r\n");

QString NextPickupTip(long n) {
    return kPrefix + QStringLiteral("Next pickup in %1 %2")
                         .arg(n)
                         .arg(n == 1 ? QStringLiteral("minute") : QStringLiteral("minutes"));
}

} // namespace

SchedulerStep SchedulerTickStep(const SchedulerInputs& in, long& nPickupCount) {
    using Kind = SchedulerStep::Kind;
    if (in.runHeld || in.listIndex < 0) return {};
    if (!in.running) return {Kind::ShowOff, kPrefix + QStringLiteral("Scheduler Off")};
    if (nPickupCount >= in.minutes) {
        // Due before this copy may run: the count stays due, so the first tick after the
        // check starts the pickup.
        if (!in.instanceChecked) return {};
        nPickupCount = 0;
        return {Kind::StartPickup, kPrefix + QStringLiteral("Picking up mail")};
    }
    ++nPickupCount;
    return {Kind::ShowNext, NextPickupTip(in.minutes - nPickupCount + 1)};
}

SchedulerStep SchedulerStateStep(const SchedulerInputs& in, long nPickupCount) {
    using Kind = SchedulerStep::Kind;
    if (in.listIndex < 0) return {};
    if (!in.running) return {Kind::ShowOff, kPrefix + QStringLiteral("Scheduler Off")};
    // The minutes the next tick would show, less the one it would count.
    const long left = in.minutes - std::max(0L, nPickupCount) + 1;
    return {Kind::ShowNext, NextPickupTip(std::max(1L, left))};
}

void UndoForcedTickCount(long& nPickupCount) {
    if (nPickupCount > 0) --nPickupCount;
}

QString SchedulerPanelTip(bool on) {
    return on ? QStringLiteral("Scheduler is ON") : QStringLiteral("Scheduler is OFF");
}

QString ScheduleMenuCaption(bool on) {
    return on ? QStringLiteral("Turn Scheduler Off") : QStringLiteral("Turn Scheduler On");
}

bool ScheduleMenuTurnsOn(const QString& caption) {
    return caption == ScheduleMenuCaption(false);
}

QString SchedulerSwitchQuestion(bool on) {
    return on ? QStringLiteral("Turn the Scheduler OFF?")
              : QStringLiteral("Turn the Scheduler ON?");
}

QString TrayTipField(const QString& tip) {
    return tip.left(64);
}

QString SchedulerPanelText(const QString& tip) {
    QString text = tip;
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.remove(kName, Qt::CaseInsensitive);
    return text;
}

QString PickupCompletedTip(const QStringList& failed) {
    if (failed.isEmpty()) return QStringLiteral("Mail pickup completed");
    return QStringLiteral("Mail pickup failed: ") + failed.join(QStringLiteral(", "));
}

} // namespace engine
