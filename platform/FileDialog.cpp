/*
 * Turns a window's "|" filter into the form the dialogs service takes, and runs both pickers
 * through one method that remembers the chosen path.
 */
#include "platform/FileDialog.h"

#include "platform/Dialogs.h"

#include <QStringList>

namespace platform {

namespace {

// A description's own pattern list in parentheses at its end is dropped, so the patterns are
// shown once.
QString descriptionOf(const QString& text) {
    const QString trimmed = text.trimmed();
    const qsizetype open = trimmed.lastIndexOf(u'(');
    // A parenthesis that opens the text is kept, since cutting there would leave no description.
    if (open > 0 && trimmed.endsWith(u')')) return trimmed.left(open).trimmed();
    return trimmed;
}

} // namespace

QString dialogFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    // Taken in pairs, so a last description without patterns is dropped: "Text (*.txt)|*.txt;*.md"
    // gives "Text (*.txt *.md)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ');
        entries.append(descriptionOf(parts[i]) + QStringLiteral(" (") + patterns + u')');
    }
    return entries.join(QStringLiteral(";;"));
}

QString FileDialog::ShowSave() {
    return show(&Dialogs::saveFileName);
}

QString FileDialog::ShowOpen() {
    return show(&Dialogs::openFileName);
}

QString FileDialog::show(Picker picker) {
    const QString chosen = (dialogs().*picker)(DialogTitle, FileName, dialogFilter(Filter));
    // Cancelling leaves the proposed name as it was.
    if (!chosen.isEmpty()) FileName = chosen;
    return chosen;
}

} // namespace platform
