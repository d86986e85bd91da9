#pragma once
// Loading a profile into the main window and saving it back: the mailbox list, the filter list
// and the window's options (the profile's <name>.prl, <name>Filters.csv and <name>.prf).
//
// A load saves nothing, so a switch to another profile loses what was changed in memory since
// the last save. Each step runs whatever became of the ones before it: a missing or unreadable
// file gives an empty list or leaves the options as they are, a profile folder that cannot be
// made or written makes the loads find nothing and the save write nothing, and nothing is
// reported.

#include "core/ProfileWindow.h"

namespace core {

// Loads the profile the window's label names and makes it the current profile: creates its
// folder when missing, reloads both lists (Initalise2), fills the four option lists and the
// interval table and selects their defaults, gives a profile without an option file a copy of
// Default.prf when the program folder has one, applies the option file to the window's
// controls, runs the handlers that follow the options, fills both message lists and sets the
// day labels.
void Initalise(ProfileWindow& window);

// Reloads `Mailboxes` from the mailbox list and `lFilters` from the filter list, rebuilds the
// mailbox menus and sets the list buttons, also when the profile has no filter list.
void Initalise2(ProfileWindow& window);

// Writes the mailbox list, the filter list and the option file of the profile the window's
// label names, each whole.
void Apply(ProfileWindow& window);

} // namespace core
