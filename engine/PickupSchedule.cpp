/*
 * Weighs the present day and hour against a mailbox's schedule file, and asks the user only where
 * a single mailbox is picked up outside its hours.
 */
#include "engine/PickupSchedule.h"

#include "core/MailboxFilePaths.h"
#include "core/MailboxScheduleFile.h"
#include "engine/EngineHost.h"
#include "engine/EngineState.h"
#include "engine/PickupRun.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

namespace engine {

bool IsMailboxOffSchedule(const QString& profileFolder, const QString& mailbox) {
    // One reading serves both day and hour, so they cannot straddle midnight.
    const QDateTime now = platform::clock().now();
    // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday's 7 into 0 and leaves
    // Wednesday's 3 as it is.
    const int day = now.date().dayOfWeek() % 7; // Sunday 0 to Saturday 6
    const int hour = now.time().hour();
    return !core::ScheduleAllows(core::MailboxSchedulePath(profileFolder, mailbox), day, hour);
}

bool PassesScheduleGate(const PickupRun& run, EngineHost& host, const EngineState& state) {
    if (!run.bScheduleOn || !IsMailboxOffSchedule(host.profileFolder(), run.sMailbox)) return true;
    // Tested before the question, so a collect-all pass never waits on a dialog.
    if (run.bAll) return false;
    if (state.bWelcome2) return true;
    const QString question = QStringLiteral("Mailbox ") + run.sMailbox +
                             QStringLiteral(" is NOT scheduled for a collection at this time.") +
                             QStringLiteral("\r\n\r\nAre you sure?");
    return platform::dialogs().messageBox(question, platform::vbYesNo + platform::vbExclamation) ==
           platform::vbYes;
}

} // namespace engine
