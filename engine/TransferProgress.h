#pragma once
// The progress events of the two mail components. They let the window process its events, so
// Stop and the progress window's buttons work during a transfer, carry a stop request into a
// running POP3 call, and keep the status line and the progress bar moving.

#include <QString>

namespace engine {

class EngineHost;
struct EngineState;

// The POP3 session's StatusMessage: nParam3 4 reports message nParam1 of nParam2 on the server,
// 16 bytes nParam1 of nParam2 of the message being downloaded. bstrText is not used. Once
// StopMail is set it aborts the running call instead and shows "Download Halted".
void POP3_StatusMessage(EngineHost& host, EngineState& state, const QString& bstrText, int nParam1,
                        int nParam2, int nParam3);

// The SMTP component's progress: nVal bytes of nMax sent of the message in state.sSendStatus.
// Once StopMail is set it cancels the transfer under way instead (Send then returns 20).
void SMTP_Progress(EngineHost& host, EngineState& state, long nVal, long nMax);

} // namespace engine
