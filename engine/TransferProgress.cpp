/*
 * Turns the progress callbacks of a mail transfer into status text and bar movement, and a stop
 * request into an abort. Both handlers give the event pump a turn before they test StopMail, so a
 * Stop click handled there takes effect in the same call. After a stop has ended the transfer, no
 * progress text is shown.
 */
#include "engine/TransferProgress.h"

#include "engine/EngineHost.h"
#include "engine/EngineState.h"
#include "platform/EventPump.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kMessageOfMessages = 4;
constexpr int kBytesOfMessage = 16;

QString number(long long n) {
    return QString::number(n);
}

} // namespace

void POP3_StatusMessage(EngineHost& host, EngineState& state, const QString& bstrText, int nParam1,
                        int nParam2, int nParam3) {
    Q_UNUSED(bstrText);
    platform::eventPump().pumpNowAndThen();
    if (state.StopMail) {
        if (state.POP3) state.POP3->Abort(0);
        host.UpdateStatus(QStringLiteral("Download Halted"));
        return;
    }
    if (nParam3 == kMessageOfMessages) {
        // Kept for the byte reports: their parameters count bytes, so the total in "Downloading
        // message" comes from here.
        state.nMessageCount = nParam2;
        host.UpdateStatus(QStringLiteral("Checking message ") + number(nParam1) +
                          QStringLiteral(" of ") + number(nParam2));
        if (host.progressWindowVisible() && nParam2 >= 1) {
            const int max = host.progressBarMax();
            // Message 3 of 8 on a bar of 100 gives 37.5, set as 38; the nParam2 test above rules
            // out a division by zero.
            const float share = float(nParam1) * float(max) / float(nParam2);
            // A count beyond the total would put the bar outside its range: left as it is.
            if (share >= 0 && share <= float(max))
                host.setProgressBarValue(static_cast<int>(std::nearbyint(share)));
        }
    } else if (nParam3 == kBytesOfMessage) {
        // The first and last byte reports of a message are passed over; a count beyond the size
        // gets through and is capped below.
        if (state.bHeadersDownloading || nParam1 == 0 || nParam1 == nParam2) return;
        host.UpdateStatus(QStringLiteral("Downloading message ") + number(state.nMessageNumber) +
                          QStringLiteral(" of ") + number(state.nMessageCount) +
                          QStringLiteral(" (") + number(std::min(nParam1, nParam2)) +
                          QStringLiteral(" of ") + number(nParam2) +
                          QStringLiteral(" bytes downloaded)"));
    }
}

void SMTP_Progress(EngineHost& host, EngineState& state, long nVal, long nMax) {
    platform::eventPump().pumpNowAndThen();
    // Stop and Abort end the transfer under way: a server that never answers would otherwise
    // hold the run for the whole reply time-out.
    if (state.StopMail && state.SMTP) {
        state.SMTP->Cancel();
        return;
    }
    // Up to 999 bytes the full status text stands; from 1000 on the short one carries the byte
    // counts.
    if (nVal > 999) {
        host.UpdateStatus(state.sSendStatusShort + QStringLiteral(" (") + number(nVal) +
                          QStringLiteral(" bytes of ") + number(nMax) + QStringLiteral(" sent)"));
    } else {
        host.UpdateStatus(state.sSendStatus);
    }
    platform::eventPump().pumpNowAndThen();
}

} // namespace engine
