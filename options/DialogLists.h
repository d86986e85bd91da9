#pragma once
// What the option dialogs do alike with their lists and files: the background that shows
// whether a control can be used, entry lists filled from a file and emptied entry by entry, and
// the report of a save that failed.

#include "platform/controls/Controls.h"

#include <QList>
#include <QString>
#include <initializer_list>
#include <utility>

namespace options {

using platform::controls::CommandButton;
using platform::controls::Control;
using platform::controls::ListBox;

// Sets the keyboard order of the controls to the order given (the window's control order
// follows its option file's lines, not its layout).
void SetTabOrder(std::initializer_list<Control*> controls);

// Adds the non-empty lines of the file at `path` to the end of `list`, in file order; a missing
// file adds nothing.
void AddNonEmptyLines(ListBox& list, const QString& path);

// Removes the selected entry (nothing when none is) and selects the entry now at its place, or
// the new last one; `remove`, the list's Delete button, is disabled once the list is empty.
void DeleteSelectedEntry(ListBox& list, CommandButton& remove);

// A recipient list with its Add and Delete buttons: usable, the list and Add are enabled and
// Delete is while the list holds an entry; otherwise all three are disabled.
void EnableRecipientList(ListBox& list, CommandButton& add, CommandButton& remove, bool usable);

// Files a save wrote, each with whether its write succeeded. The first that failed is reported
// (ReportUnsaved: a critical message naming it) and false returned; true when all were written.
bool AllSaved(const QList<std::pair<QString, bool>>& writes);

} // namespace options
