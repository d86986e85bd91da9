#pragma once
// Result codes of the POP3 component's calls. 0 is success; the texts that go with them are the
// caller's (the pickup's error texts).

namespace platform::pop3 {

enum MailErrorCode : int {
    MailOk = 0,
    MailConnectFailed = 1,    // refused, unreachable, or the TLS handshake / certificate failed
    MailBadUserName = 2,      // the server rejected USER, or it holds a line break
    MailCallPending = 3,      // a call was made while another call of the session runs
    MailBadLogin = 4,         // user name or password rejected; a password with a line break
    MailAlreadyConnected = 6, // Connect on a connected session
    MailCanceled = 7,         // Abort stopped the call
    MailConnectionLost = 8,   // the server closed or stopped answering mid-session
    MailException = 9,        // an internal failure of the transport
    MailCannotResolve = 11,   // the server name is not known
    MailResolveTimeout = 12,  // the name lookup did not finish in time
    MailConnectTimeout = 13,  // no connection or no greeting in time
    MailNotConnected = 16,    // a call that needs the session before Connect succeeded
    MailSocketError = 32,     // any other network failure
    MailMessageObjectFailed = 401, // the downloaded message could not be kept (work file)
    MailOutOfMemory = 512,
    MailNoAuthMode = 1024,      // no login the server offers fits (APOP without a timestamp)
    MailInvalidResponse = 1055, // bad greeting or a reply that is not POP3
};

} // namespace platform::pop3
