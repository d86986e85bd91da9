/*
 * Loads the attachment rules once into run.screening and then judges names against them. The mode
 * settled while loading decides which list of endings is read and how a match counts: against the
 * name in mode 1, in its favour in mode 2. The warning text is built apart from this, from names
 * the caller has gathered.
 */
#include "engine/PickupScreening.h"

#include "engine/EngineHost.h"
#include "engine/PickupRun.h"
#include "platform/Names.h"

namespace engine {

void ReadScreeningSettings(PickupRun& run, EngineHost& host) {
    const core::ProfileFiles files = pickupProfileFiles(host);
    ScreeningSettings s;
    static_cast<core::ScreeningOptions&>(s) = core::ReadScreeningOptions(files.ScreeningOptions());
    // Mode 0 here means neither list is read below, and IsProhibitedAttachment then answers false
    // for every name.
    if (s.ScreenMode != 0 && !core::IsScreenedMailbox(files.ScreenedMailboxList(), run.sMailbox))
        s.ScreenMode = 0;
    if (isTicked(host, QStringLiteral("PAttachments")))
        static_cast<core::SizeLimitOptions&>(s) =
            core::ReadSizeLimitOptions(files.SquasherOptions(), files.SizeLimitRecipientList());
    static_cast<core::QuarantineActions&>(s) =
        core::ReadQuarantineActions(files.QuarantineActions());
    if (s.ScreenMode == 1) s.TypeList = core::ReadTypeList(files.BlockedTypeList());
    if (s.ScreenMode == 2) s.TypeList = core::ReadTypeList(files.PermittedTypeList());
    run.screening = s;
}

namespace {

// Expects mode 1 or 2, which the caller has checked. With ".pdf" listed, "a.PDF" is prohibited in
// mode 1 and allowed in mode 2; "a.exe" the reverse.
bool isProhibitedName(const ScreeningSettings& screening, const QString& name) {
    for (const QString& ending : screening.TypeList) {
        // Every name ends with an empty string, so a blank entry would otherwise match them all.
        if (!ending.isEmpty() && name.endsWith(ending, Qt::CaseInsensitive))
            return screening.ScreenMode == 1;
    }
    return screening.ScreenMode == 2;
}

} // namespace

bool IsProhibitedAttachment(const ScreeningSettings& screening, const QString& fileName,
                            const QString& storedName) {
    if (screening.ScreenMode != 1 && screening.ScreenMode != 2) return false;
    // A recipient's system that reads the ":" as a stream's start makes a file of the part
    // before it; the store and a recipient that does not keep the whole name.
    const QString stored =
        storedName.isEmpty() ? platform::cleanAttachmentName(fileName) : storedName;
    // In mode 2 both names need a permitted ending: with ".pdf" alone listed, "invoice.pdf:x.exe"
    // passes as "invoice.pdf" but is prohibited for its stored name "invoice.pdf_x.exe".
    return isProhibitedName(screening, platform::nameBeforeStream(fileName)) ||
           isProhibitedName(screening, stored);
}

QString ProhibitedAttachmentWarning(const QString& mailbox, const QStringList& prohibited) {
    if (prohibited.isEmpty()) return {};
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("--- MESSAGE SENT TO ") + mailbox +
           QStringLiteral(" CONTAINED THESE PROHIBITED ATTACHMENTS: ---") + crlf + crlf +
           prohibited.join(crlf) + crlf + crlf + QStringLiteral("--- END WARNING ---") + crlf;
}

} // namespace engine
