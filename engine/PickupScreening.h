#pragma once
// Attachment screening at pickup: the settings a pickup reads once before the connect, the
// judgement of each attachment's type, the lists of what forwards may carry, and the warning
// block naming the prohibited attachments. Prohibited attachments are still stored with the
// message and listed in its record; screening keeps them out of forwards and may set off the
// blocked-attachment actions (engine/BlockedAttachmentActions.h).

#include "core/QuarantineActionsFile.h"
#include "core/ScreeningFiles.h"
#include "core/SizeLimitFile.h"

#include <QString>
#include <QStringList>

namespace engine {

class EngineHost;
struct PickupRun;

// The run's screening values. ScreenMode is 0 for a mailbox the screened-mailbox list does not
// name; the size limit is read only while the main window's "Forward Attachments" is ticked.
struct ScreeningSettings : core::ScreeningOptions, core::SizeLimitOptions, core::QuarantineActions {
    // The endings of the list the mode selects (blocked for 1, permitted for 2).
    QStringList TypeList;
};

// Reads the profile's screening, size-limit and blocked-attachment files into run.screening.
void ReadScreeningSettings(PickupRun& run, EngineHost& host);

// True when an attachment named `fileName` is of a prohibited type: mode 1, its name ends with
// a blocked ending; mode 2, with none of the permitted ones (so every name, when the list is
// empty). Letter case is not looked at. Two names are judged, and either can prohibit: the file a
// Windows recipient's system makes of the name (platform::nameBeforeStream: "setup.exe::$DATA"
// and "setup.exe." are "setup.exe"), and the name the file is stored and forwarded under,
// `storedName` (platform::cleanAttachmentName of `fileName` when empty: "invoice.pdf:x.exe" is
// kept as "invoice.pdf_x.exe").
bool IsProhibitedAttachment(const ScreeningSettings& screening, const QString& fileName,
                            const QString& storedName = {});

// The block that warns of the prohibited attachments of a message sent to `mailbox`; empty when
// there are none.
QString ProhibitedAttachmentWarning(const QString& mailbox, const QStringList& prohibited);

} // namespace engine
