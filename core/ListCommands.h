#pragma once
// The mailbox and filter lists' commands that reach the profile's files. The rows of the window
// run ahead of the files between saves (ticks changed, a filter deleted), so each command first
// saves the rows as they stand: a reload after it then gives back exactly what the user sees.
// When a save fails the command changes nothing, neither the rows nor any other file.

#include "core/ProfileWindow.h"

namespace core {

enum class ListChange {
    Done,
    Unchanged, // no such row, or no neighbour in that direction: nothing written
    NotSaved,  // the list file could not be written: nothing changed
};

// Writes MailboxList and ProfileFilters from the window's rows. False when either failed.
bool SaveLists(ProfileWindow& window);

// Swaps row `row` (from 0) of `Mailboxes` or `lFilters` with the row `delta` away, saves both
// lists and reloads them (Initalise2). Rows are taken by position, so a filter whose name is
// shared by another, or holds ",", moves as the row the user chose.
ListChange MoveMailboxRow(ProfileWindow& window, int row, int delta);
ListChange MoveFilterRow(ProfileWindow& window, int row, int delta);

// Removes row `row` of `lFilters`, saves ProfileFilters without it, then deletes its rule file
// unless another row keeps the same name (and so the same file).
ListChange DeleteFilterRow(ProfileWindow& window, int row);

} // namespace core
