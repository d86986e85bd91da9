#pragma once
// The result codes of an SMTP send and their texts. Send returns 0 for success or one of the
// codes below; every code a send can return has a non-empty text here.

#include <QString>
#include <QStringList>

namespace platform {

// Codes the component returns (named after what they report).
namespace smtp_code {
inline constexpr int Ok = 0;
inline constexpr int Exception = 1;
inline constexpr int OutOfMemory = 3;
inline constexpr int MessageError = 4;
inline constexpr int ConversationError = 5;
inline constexpr int BadSender = 7;
inline constexpr int BadRecipient = 8;
inline constexpr int ConnectError = 9;
inline constexpr int FileOpenError = 10;
inline constexpr int NoServer = 15;
inline constexpr int NoSocket = 16;
inline constexpr int UnresolvedHost = 17;
inline constexpr int BadResponse = 18;
inline constexpr int Cancelled = 20;
inline constexpr int ResolveTimeout = 21;
inline constexpr int ConnectTimeout = 22;
inline constexpr int AuthFailed = 24;
inline constexpr int AuthNotSupported = 25;
inline constexpr int AuthProtocolError = 26;
inline constexpr int SocketTimeout = 27;
} // namespace smtp_code

// The fixed table: 106 slots, slot n holding the text of code n; slots without a text hold "".
// A code outside 0 to 105 has no slot.
const QStringList& SmtpResultCode();

} // namespace platform
