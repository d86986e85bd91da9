/*
 * Words three message boxes about a path and shows them through platform::dialogs(). The overwrite
 * question turns the button pressed into a bool; the two notices ignore the box's result.
 */
#include "core/FileQuestions.h"

#include "platform/Dialogs.h"

namespace core {

bool AskOverwrite(const QString& path) {
    // Any result but vbYes counts as a refusal, so a caller that writes only on true keeps the
    // existing file.
    return platform::dialogs().messageBox(QStringLiteral("File ") + path +
                                              QStringLiteral("' Already Exists.\r\n\r\n"
                                                             "Over-write it?"),
                                          platform::vbYesNo | platform::vbExclamation) ==
           platform::vbYes;
}

void TellCannotRead(const QString& path) {
    platform::dialogs().messageBox(QStringLiteral("File ") + path +
                                   QStringLiteral("' cannot be read - aborting!"));
}

void TellNotWritten(const QString& path) {
    platform::dialogs().messageBox(QStringLiteral("File '") + path +
                                       QStringLiteral("' could not be written - nothing was "
                                                      "saved."),
                                   platform::vbCritical);
}

} // namespace core
