#pragma once
// The message the Extract step shows for the engine's result.

#include <QStringList>

class QWidget;

namespace installer {

struct InstallerRun;

// The lines of the text for `code` (none when nothing is shown: success, cancel, a warning
// without a reason in an automatic run, the folder box already shown). When members were not
// written for a known reason, those reasons, one line per member, stand before the closing
// text.
QStringList ExtractionResultText(const InstallerRun& run, int code);
// Shows it (caption the title, error icon, over `owner`) and says whether the run succeeded.
bool ShowExtractionResult(InstallerRun& run, int code, QWidget* owner);

} // namespace installer
