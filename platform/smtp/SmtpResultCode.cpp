/*
 * Holds the result texts in a list indexed directly by code. makeTable() fills it once, on the
 * first call of SmtpResultCode(), and every caller then gets a reference to the same constant
 * list. Lookups need no search, but callers must keep the index within the table.
 */
#include "platform/smtp/SmtpResultCode.h"

namespace platform {

namespace {

QStringList makeTable() {
    // Creates all 106 slots as empty strings, so the assignments below only fill existing ones;
    // indexing does not grow the list, and a higher code needs a larger size here. Slots 0, 6, 13,
    // 14, 23 and 28 to 105 stay empty.
    QStringList table(106);
    const QString fileOpen = QStringLiteral(
        "There was an error opening a file. If you have specified file attachments, ensure that "
        "they exist and that you have access to them.");
    // Each non-zero constant in smtp_code needs a text among these. Slots 2, 11, 12 and 19 have a
    // text but no constant.
    table[1] = QStringLiteral("An exception has occurred");
    table[2] = QStringLiteral("An error has resulted because there was no message specified");
    table[3] = QStringLiteral("The process has run out of memory.");
    table[4] = QStringLiteral(
        "An error has occurred due to a problem with the message body or attachments.");
    table[5] = QStringLiteral(
        "There was a problem initiating the conversation with the mail server. Ensure the "
        "setting of the Domain property is correct.");
    table[7] = QStringLiteral(
        "The from address was not formatted correctly or was rejected by the SMTP mail server. "
        "Some SMTP mail servers will only accept mail from particular addresses or domains. SMTP "
        "mail servers may also reject a from address if the server can not successfully do a "
        "reverse lookup on the from address.");
    table[8] = QStringLiteral(
        "An error was reported in response to a recipient address. The SMTP server may refuse to "
        "handle mail for unknown recipients.");
    table[9] = QStringLiteral("There was an error connecting to the SMTP mail server.");
    // Codes 10 and 11 share one text, so the text alone does not tell them apart.
    table[10] = fileOpen;
    table[11] = fileOpen;
    table[12] = QStringLiteral(
        "There was an error writing to a file. Ensure that you have sufficient disk space.");
    table[15] = QStringLiteral("No mail server specified");
    table[16] = QStringLiteral("Could not create socket.");
    table[17] = QStringLiteral("Could not resolve host.");
    table[18] = QStringLiteral("Connected but server sent back bad response.");
    table[19] = QStringLiteral("Could not create thread.");
    table[20] = QStringLiteral("Cancelled as a result of calling the Cancel() method.");
    table[21] = QStringLiteral("The operation timed-out while the host was being resolved.");
    table[22] = QStringLiteral("The operation timed-out while connecting.");
    table[24] = QStringLiteral("ESMTP Authentication failed.");
    table[25] =
        QStringLiteral("The selected ESMTP Authentication mode is not supported by the server.");
    table[26] = QStringLiteral("ESMTP Authentication protocol error.");
    table[27] = QStringLiteral("Socket Timeout Error");
    return table;
}

} // namespace

const QStringList& SmtpResultCode() {
    // Initialising a local static is thread-safe in C++, so simultaneous first calls build one
    // table, and the returned reference stays valid until the program ends.
    static const QStringList table = makeTable();
    return table;
}

} // namespace platform
