#pragma once
// Which SmtpResultCode a failed transfer gets. Every transport failure (every CURLcode other
// than CURLE_OK, whatever the dialogue) maps to a code whose text is not empty.

#include "platform/smtp/SmtpDialogue.h"

#include <curl/curl.h>

namespace platform {

struct TransferOutcome {
    CURLcode curl = CURLE_OK;
    bool cancelled = false; // the transfer stopped because Cancel was called
    // A logon was asked for and the server, having accepted EHLO, listed no AUTH; the transfer
    // is then stopped before the message goes out.
    bool logonNotOffered = false;
    bool resolved = false;  // the server's address was known
    bool connected = false; // a connection to it was made
};

// 0 when the transfer succeeded, else the code that explains the failure: a failure reply of
// the server tells the step (greeting/EHLO 5, AUTH 24-26, MAIL 7, RCPT 8, DATA 18, message 4);
// otherwise the transport's error decides (resolve 17, connect/TLS 9, timeouts 21/22/27,
// memory 3, broken dialogue 18, anything else 1).
int smtpResultFor(const TransferOutcome& outcome, const SmtpDialogue& dialogue);

} // namespace platform
