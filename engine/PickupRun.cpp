/*
 * Loads a mailbox's options into its run, settles which mailbox sends, and names the profile's
 * files.
 */
#include "engine/PickupRun.h"

#include "core/MailboxFilePaths.h"
#include "engine/EngineHost.h"

namespace engine {

void ReadPickupOptions(PickupRun& run, EngineHost& host) {
    // Assigning through the base type replaces the option fields alone; run.sMailbox, which picks
    // the file, must already be set.
    static_cast<core::MailboxOptions&>(run) =
        core::ReadMailboxOptions(core::MailboxOptionsPath(host.profileFolder(), run.sMailbox));
    run.sSendMailbox = run.sendMailbox(
        run.sMailbox, [&host](const QString& mailbox) { return host.isMailboxListed(mailbox); });
}

core::ProfileFiles pickupProfileFiles(EngineHost& host) {
    return core::ProfileFiles{host.profileFolder(), core::ProfileName()};
}

} // namespace engine
