#pragma once
// The least a forwarder can do: RETR each message of a POP3 mailbox and send it as it came over
// one SMTP connection (MAIL, RCPT, DATA, the message, each answered before the next), the POP3
// dot-stuffing kept, since DATA stuffs dots the same way. Keeps the mail on the server.

#include <QString>

// The messages forwarded; -1 when a step failed.
int bareForward(int popPort, const QString& user, const QString& password, int smtpPort,
                const QString& recipient);
