/*
 * Records a box before calling the hook and reads the queue after it, so the hook can still queue
 * the answer for the box it sees.
 */
#include "tests/installer/support/ScriptedBoxes.h"

namespace installer_testing {

int ScriptedBoxes::show(QWidget* owner, const QString& caption, const QStringList& lines,
                        uint32_t style) {
    shown.append({owner, caption, lines.join(QStringLiteral("\r\n")), style, lines});
    if (whileShown) whileShown(shown.back());
    if (answers_.empty()) return installer::mb::firstAnswer(style);
    const int id = answers_.front();
    answers_.pop_front();
    return id;
}

} // namespace installer_testing
