#pragma once
// The outbox sending run: sends the pending Mail Out records of one mailbox through one SMTP
// component, moves every record it takes up to its sent, retried, failed or deleted state,
// applies the sent-mail retention to the other records, replaces the index through its ".tmq"
// scratch copy, writes the run's failures to mail_errors.txt and ends with the Mail Out purge.

#include <QString>

namespace engine {

class EngineHost;
struct EngineState;

// Sends the pending records (status 1, 6 or 9) of the mailbox `sAcct`: every one for FolderId
// "0", else only the record of that Id (Send Now). ForceOutboxConnection dials up first when
// the machine is offline, and hangs up at the end.
//
// A run holds the run guard for its length. FolderId "0" is the pickup's own send at its end:
// it runs under the guard its pickup holds. Any other call is a Send Now: refused while another
// run holds the guard (its record stays in the outbox for the next send), and a stop request
// left over from an earlier run is forgotten when it starts. A stop asked for during the run
// cancels the transfer under way (its record stays pending: with no answer from the server it
// goes again with the next send) and halts the run.
void ClearOutbox(EngineHost& host, EngineState& state, const QString& sAcct,
                 const QString& FolderId, bool ForceOutboxConnection);

// For the program's closing: when a send runs, asks it to stop, cancels the transfer under way
// and makes the run end the program once its new index is in place, and returns true (the
// caller then must not end the program itself). False when no send runs.
bool EndProgramAfterSend(EngineState& state);

} // namespace engine
