#pragma once
// The format commands of the HTML editor (HtmlEditor.h) on a QTextCursor: their status, the
// values of the query commands and the changes. The editor's other commands (clipboard, undo,
// select all, the prompts) need its widget and are its own.

#include <QTextCursor>
#include <QVariant>

namespace platform::editing {

// Whether `id` is one of the format commands these functions run.
bool isFormatCommand(int id);
// Whether format command `id` is a query: it answers a value and changes nothing.
bool isQueryCommand(int id);

// The EditStatus of format command `id` for the cursor's selection.
int formatStatus(const QTextCursor& cursor, int id);

// Runs format command `id`: a query returns its value, a change applies `value` to the
// selection as one step of the undo history and returns an invalid QVariant.
QVariant runFormatCommand(QTextCursor& cursor, int id, const QVariant& value);

} // namespace platform::editing
