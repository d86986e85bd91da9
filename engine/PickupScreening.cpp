#include "engine/PickupScreening.h"

#include "engine/EngineHost.h"
#include "engine/PickupRun.h"
#include "platform/Names.h"

namespace engine {

void ReadScreeningSettings(PickupRun& run, EngineHost& host) {
    const core::ProfileFiles files = pickupProfileFiles(host);
    ScreeningSettings s;
    static_cast<core::ScreeningOptions&>(s) = core::ReadScreeningOptions(files.ScreeningOptions());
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

bool IsProhibitedAttachment(const ScreeningSettings& screening, const QString& fileName) {
    if (screening.ScreenMode != 1 && screening.ScreenMode != 2) return false;
    const QString name = platform::cleanAttachmentName(fileName);
    for (const QString& ending : screening.TypeList) {
        if (!ending.isEmpty() && name.endsWith(ending, Qt::CaseInsensitive))
            return screening.ScreenMode == 1;
    }
    return screening.ScreenMode == 2;
}

QString ProhibitedAttachmentWarning(const QString& mailbox, const QStringList& prohibited) {
    if (prohibited.isEmpty()) return {};
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("--- MESSAGE SENT TO ") + mailbox +
           QStringLiteral(" CONTAINED THESE PROHIBITED ATTACHMENTS: ---") + crlf + crlf +
           prohibited.join(crlf) + crlf + crlf + QStringLiteral("--- END WARNING ---") + crlf;
}

} // namespace engine
