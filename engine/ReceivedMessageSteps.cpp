/*
 * Sorts a received message's attachments into prohibited and forwardable ones, then decides which
 * actions the message gets. Screening runs attachment by attachment and only gathers names and
 * flags in the ReceivedMessage; the processing step runs after the last one and reads them to
 * choose between filters and blocked-attachment actions. A false result makes the caller fail the
 * store.
 */
#include "engine/ReceivedMessageSteps.h"

#include "core/Module1.h"
#include "engine/BlockedAttachmentActions.h"
#include "engine/EngineHost.h"
#include "engine/FilterActions.h"
#include "engine/PickupFilters.h"
#include "engine/PickupRun.h"
#include "engine/ReceivedMessage.h"

namespace engine {

void ScreenReceivedAttachment(PickupRun& run, EngineHost& host, ReceivedMessage& message,
                              const platform::mime::MailAttachment& attachment,
                              const QString& name) {
    const QString declared =
        attachment.DeclaredFileName.isEmpty() ? name : attachment.DeclaredFileName;
    if (IsProhibitedAttachment(run.screening, declared, name)) {
        message.bHasProhibited = true;
        message.prohibitedAttachments.append(name);
        return;
    }
    // Comes after the prohibited test, so prohibited attachments are recorded even with this
    // option unticked.
    if (!isTicked(host, QStringLiteral("PAttachments"))) return;
    message.ForwardableAttachments.append(name);
    message.ForwardableAttachmentHeaders += core::EscapeField(attachment.ContentID) + u',' +
                                            core::EscapeField(name) + QStringLiteral("\r\n");
    // The limit is inclusive; the size is known because the caller saves the attachment first.
    if (!run.screening.bSizeLimitOn || attachment.size() <= run.screening.MaxAttachmentSize)
        message.SizedForwardableAttachments.append(name);
}

bool ProcessReceivedMessage(PickupRun& run, EngineHost& host, EngineState&,
                            ReceivedMessage& message) {
    message.ProhibitedAttachmentWarning =
        ProhibitedAttachmentWarning(run.sMailbox, message.prohibitedAttachments);
    // Skipped filters leave this false, so the blocked-attachment actions below still run.
    message.bStoppedByFilter = false;
    const ScreeningSettings& s = run.screening;
    const bool skipFilters = !s.ScreenAfterFilters && s.bDontProcess && message.bHasProhibited;
    if (skipFilters)
        ClearFilterResults(run);
    else
        MatchFilters(run, message);
    if (!skipFilters && !RunFilterActions(run, host, message)) return false;
    if (message.bHasProhibited && !message.bStoppedByFilter)
        return RunBlockedAttachmentActions(run, host, message);
    return true;
}

} // namespace engine
