/*
 * Turns a numeric result code into fixed English text through a single switch, keeping no state,
 * so the same code gives the same words on each call.
 */
#include "engine/MailErrorText.h"

namespace engine {

// The numbers have gaps, and a code in a gap is handled like one beyond the largest case: 10 gives
// "Unknown Error Code 10". 0 has no case either, so it too reads as an unknown error, not as
// success. A new code needs its own case with a number not yet used, since duplicate labels do not
// compile.
QString MailErrorText(long code) {
    switch (code) {
    case 1:
        return QStringLiteral("Error connecting to host");
    case 2:
        return QStringLiteral("Bad user name");
    case 3:
        return QStringLiteral("A pending operation is in progress");
    case 4:
        return QStringLiteral("Bad user name or password");
    case 5:
        return QStringLiteral("Error parsing message");
    case 6:
        return QStringLiteral("Already connected to a mail server");
    case 7:
        return QStringLiteral("The operation was canceled");
    case 8:
        return QStringLiteral("Connection lost");
    case 9:
        return QStringLiteral("Exception");
    case 11:
        return QStringLiteral("Could not resolve host");
    case 12:
        return QStringLiteral("Time out while trying to resolve host");
    case 13:
        return QStringLiteral("Time out while trying to connect to host");
    case 16:
        return QStringLiteral("Not connected");
    case 21:
        return QStringLiteral("Message deleted");
    case 32:
        return QStringLiteral("A socket error has occurred");
    case 128:
        return QStringLiteral("Could not create thread");
    case 401:
        return QStringLiteral("Error creating Message object");
    case 512:
        return QStringLiteral("Out of memory");
    case 1024:
        return QStringLiteral("No authorization mode");
    case 1055:
        return QStringLiteral("Invalid response from server");
    default:
        // The number is written in decimal with its sign, so -1 ends the text as "-1".
        return QStringLiteral("Unknown Error Code ") + QString::number(code);
    }
}

} // namespace engine
