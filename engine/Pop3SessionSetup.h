#pragma once
// How a pickup opens its POP3 session: the component object with its log and the mailbox's
// server settings, the connect and the header download, each with the status texts and error
// lines the run reports. Each step returns false when the pickup ends there; the run then goes
// on with its error log and clean-up, which abort, disconnect and release state.POP3.

#include "platform/pop3/Pop3Session.h"

#include <memory>

namespace engine {

class EngineHost;
struct EngineState;
struct PickupRun;

// A new session for run.sMailbox with its log file (pop3.log of the profile) and the settings
// of the mailbox's comms.mhd; its StatusMessage reaches POP3_StatusMessage. Asks for the
// password when none is stored. Null when the pickup ends: no comms.mhd (nothing shown), or no
// password given (status "Pickup aborted - no password: "). Sets run.bDeleteDefault.
std::unique_ptr<platform::pop3::Pop3Session> OpenPop3Session(PickupRun& run, EngineHost& host,
                                                             EngineState& state);

// Connects state.POP3: enables Stop, sets bBusy, clears StopMail and the message collection.
// On a failure: the error line in run.sErrorText, the status, the first-run guide's error text,
// a disconnect, and false.
bool ConnectPop3(PickupRun& run, EngineHost& host, EngineState& state);

// Downloads the headers of the messages on the server. False after a stop request or a failure
// (reported as ConnectPop3 reports one, with the status "Download Error: ...").
bool DownloadPop3Headers(PickupRun& run, EngineHost& host, EngineState& state);

// True when the machine is connected for mail.
bool IsNetConnectOnline();

} // namespace engine
