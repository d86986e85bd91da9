#pragma once
// Deleting a mailbox: its row, its records in both indexes, its settings files and its folder
// with the stored messages. The name is one the user typed, so only what the store's paths give
// for it is touched: files beside the folder and the folder itself, a direct child of the
// profile folder; an unsafe name reaches no file at all.
//
// The order keeps every record pointing at files that exist: the mailbox list is saved without
// the row, then both indexes are rewritten without the mailbox's records, and only once both
// new indexes are in place are the files deleted. A step that fails ends the deletion there.
//
// The caller holds the run guard: a run appends to the indexes and writes into the folder.

#include "core/ProfileWindow.h"

namespace mailboxes {

enum class MailboxDeletion {
    Deleted,
    Unchanged,         // no such row
    ListNotSaved,      // nothing changed
    IndexNotRewritten, // the row is gone; the mailbox's files and folder are kept
};

// Deletes the mailbox of row `row` (from 0) of `Mailboxes`; on success the row is removed.
MailboxDeletion DeleteMailboxRow(core::ProfileWindow& window, int row);

} // namespace mailboxes
