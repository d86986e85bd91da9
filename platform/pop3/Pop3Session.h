#pragma once
// The POP3 mail component: one object is one session with one server, used from one thread.
// A pickup sets the login data, calls Connect and DownloadHeaders, walks the messages with
// MessageUid, MessageSize and DownloadMessage, flags the ones to remove on their header objects
// (`DeleteFromServer`) and ends with Disconnect, whose QUIT makes those removals final. A session
// that ends without Disconnect (object released, connection cut) removes nothing.
//
// Every call blocks the calling thread until it is done, and meanwhile raises StatusMessage on
// that thread, from inside the call: on progress and at least every tenth of a second while it
// waits for the network, so the caller can let its window process events. Abort, called from
// inside that event (or from anything the event runs), makes the running call return soon with
// MailCanceled. A call made from inside an event while another call runs is refused with
// MailCallPending.

#include "platform/Service.h"
#include "platform/pop3/MailErrorCode.h"
#include "platform/pop3/MailMessages.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace platform::pop3 {

// nParam3 of StatusMessage: what the report counts.
enum StatusKind : int {
    StatusMessageOfMessages = 4, // nParam1 = message number, nParam2 = messages on the server
    StatusBytesOfMessage = 16,   // nParam1 = bytes received, nParam2 = the message's size
};

// The value of AuthMode that selects the APOP login.
constexpr int AuthModeApop = 272;

// The most messages a session asks for ahead (DownloadsAhead): naming more is of no use.
constexpr int kMostDownloadsAhead = 8;

using StatusMessageHandler =
    std::function<void(const QString& bstrText, int nParam1, int nParam2, int nParam3)>;

class Pop3Session {
public:
    virtual ~Pop3Session() = default;

    // Login data and settings, read by Connect.
    QString LogFile;  // the session log: appended to, never truncated; never holds the password
    QString Server;   // host name or address
    QString UserName; // login name
    QString Password; // login password
    int Port = 110;   // 995 is POP3 over TLS (certificate verified); any other port is plain
    int AuthMode = 0; // AuthModeApop: APOP login; otherwise the best login the server offers
    int SettingA = 0; // accepted for the caller's convenience; they change nothing
    int SettingB = 0;
    QString TempFolder; // where a large download is written as it comes (a small one is not)

    // Raised from inside the running call (see above). May be empty.
    StatusMessageHandler StatusMessage;

    // The message collection (see MailMessages.h). DownloadHeaders fills it afresh.
    MailMessages Messages;

    // Opens the session: connects, reads the greeting and logs in.
    // 0, or MailCannotResolve, MailResolveTimeout, MailConnectFailed (refused, unreachable, TLS),
    // MailConnectTimeout, MailInvalidResponse (bad greeting), MailBadUserName, MailBadLogin,
    // MailNoAuthMode (APOP asked for but the greeting has no timestamp), MailCanceled,
    // MailConnectionLost, MailAlreadyConnected, MailCallPending.
    virtual int Connect() = 0;

    // Lists the messages on the server: their number, sizes, unique ids and header objects, which
    // it appends to Messages in server order. Raises kind 4 (message i of n) for each header.
    // 0, or MailNotConnected, MailCanceled, MailConnectionLost, MailInvalidResponse,
    // MailCallPending.
    virtual int DownloadHeaders() = 0;

    // The server's unique id of message i (empty when the server gives none or i is unknown).
    virtual QString MessageUid(int i) = 0;
    // The size of message i in bytes as the server lists it (0 when i is unknown).
    virtual qint64 MessageSize(int i) = 0;

    // Downloads message i, reads it and puts the message object at item i of Messages.
    // Raises kind 16 (bytes received of the listed size) while it runs.
    // Returns i, or a negative MailErrorCode: -MailNotConnected, -MailCanceled,
    // -MailConnectionLost (also for a message cut short), -MailInvalidResponse (the server
    // refused: the session ends, as after any refusal),
    // -MailMessageObjectFailed (the work file could not be written), -MailCallPending.
    virtual int DownloadMessage(int i) = 0;

    // The messages the caller will download after the next DownloadMessage, in the order it will
    // ask for them: set before that call, which uses the list up. Where the server's CAPA offers
    // PIPELINING, the session asks for the first of them while the caller stores the message it
    // downloaded, so that the server sends them meanwhile. A message not named is never asked for
    // ahead, and without PIPELINING nothing is: each command waits for the reply to the one
    // before, and goes out when the caller asks for it. One named and then not asked for (a stop)
    // costs its download, which the session reads and lets go.
    std::vector<int> DownloadsAhead;

    // Makes the running call return soon (MailCanceled). Without a running call it does nothing.
    // The argument is the caller's convention (0).
    virtual void Abort(int flags = 0) = 0;

    // For the program's end at once from inside an event of a running call (after Abort): writes
    // out the log lines the session has gathered and removes the download it was writing, so
    // the end leaves no line unwritten and no partly written file. Nothing else of the session
    // runs afterwards. A session that keeps no files does nothing.
    virtual void closeFiles() {}

    // Ends the session: removes the flagged messages and quits. Returns 0 or the code of the
    // failing step; without a session it does nothing and returns 0.
    virtual int Disconnect() = 0;
};

// Makes the POP3 sessions of the program, so tests can hand out fakes.
class Pop3SessionFactory {
public:
    virtual ~Pop3SessionFactory() = default;
    virtual std::unique_ptr<Pop3Session> create() = 0;
};

// A new session object from the installed factory (the libcurl session by default).
inline std::unique_ptr<Pop3Session> newPop3Session() {
    return service<Pop3SessionFactory>().create();
}

} // namespace platform::pop3
