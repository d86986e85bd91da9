#pragma once
// The work of a pickup's message loop on one message: its id and the duplicate test, then the
// download and the local copy (attachments, page, side file, inbox record, list row).
//
// A message may be removed from the server only once its copy is complete: its files and its
// record written. Everything that ends short of that leaves run.bDeleteThis false. Before the
// QUIT that makes removals final, SyncStoredMessages puts the run's copies on the disk.
//
// CollectMailbox (engine/CollectMailbox.cpp) runs these calls in its message loop, with the
// Mail In index path in run.hInbox and state.POP3 holding the session after its header download.

#include <QByteArray>
#include <QString>

namespace engine {

class EngineHost;
struct EngineState;
struct PickupRun;
struct ReceivedMessage;

// The start of message i (1-based, server order): run.oHeader, the running number
// (state.nMessageNumber) and run.nChecked go up, run.bDeleteThis takes run.bDeleteDefault, and
// run.sMessageId is given. False for a duplicate — its page exists in the mailbox folder and the
// Mail In index holds its record — which shows "Skipping duplicate message #" and its number and
// is neither downloaded nor stored; its bDeleteThis stays. True: the message is to be stored.
bool StartMessage(PickupRun& run, EngineHost& host, EngineState& state, int i);

enum class StoreResult {
    Stored,         // files and record written, the row added; nNew went up
    Halted,         // a stop was asked for during the download ("Download Halted"): end the loop
    DownloadFailed, // the download failed: nothing stored, an error line in sErrorText
    StoreFailed,    // a file or the record could not be written: an error line in sErrorText
};

// Downloads message i and keeps its copy in the mailbox folder of run.sMailbox under
// run.sMessageId: each attachment under its StoredAttachmentName, the page (HTML as received, or
// the plain text as a page), the side file with its four sections; then the screening and filter
// steps, the inbox status and the record appended to run.hInbox and added to the "Mail In" list
// through the host. Anything but Stored leaves run.bDeleteThis false, so the message stays on
// the server; files written before a failure are left for the next pickup to write again.
StoreResult StoreReceivedMessage(PickupRun& run, EngineHost& host, EngineState& state, int i);

// The side file of a received message, or of a copy of it that carries the attachments of
// `attachmentHeaders` (their side-file lines).
QByteArray ReceivedSideFile(const ReceivedMessage& message, const QString& attachmentHeaders);

// Syncs everything the run wrote to the disk, in one sync of the profile's file system. Call it
// once, after the loop and before the Disconnect whose QUIT makes the removals final. False when
// the sync failed: an error line is in sErrorText, and the session must then be released without
// Disconnect, so the server removes nothing.
bool SyncStoredMessages(PickupRun& run, EngineHost& host);

} // namespace engine
