#include "platform/pop3/CurlPop3Session.h"

#include "platform/ChunkWriter.h"
#include "platform/FileSystem.h"
#include "platform/Names.h"
#include "platform/WorkFolder.h"
#include "platform/pop3/Pop3Listings.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <limits>

namespace platform::pop3 {

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr int kTlsPort = 995;
constexpr auto kReportEvery = milliseconds(100);
constexpr auto kProgressEvery = milliseconds(50);

int clampToInt(qint64 value) {
    return int(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max()));
}

QByteArray numbered(const char* word, int i) {
    return QByteArray(word) + ' ' + QByteArray::number(i);
}

// libcurl puts the login into its commands as it stands: a line break would end the command
// there and send the rest as a command of its own; a NUL would cut it short.
bool fitsInACommand(const QString& text) {
    for (QChar c : text)
        if (c == u'\r' || c == u'\n' || c == u'\0') return false;
    return true;
}

} // namespace

// One running call: refuses a call inside another, starts the call's abort and progress state,
// and hands the call's log lines to the file at its end.
class CurlPop3Session::Call {
public:
    explicit Call(CurlPop3Session& session) : session_(session), refused_(session.inCall_) {
        if (refused_) return;
        session.inCall_ = true;
        session.connection_.clearAbort();
        session.received_ = 0;
        session.expected_ = 0;
        session.lastReport_ = steady_clock::now();
    }
    ~Call() {
        if (refused_) return;
        session_.inCall_ = false;
        if (routine_)
            session_.log_.flushWhenDue();
        else
            session_.log_.flush();
    }
    bool refused() const { return refused_; }
    // The call went as expected, one of many alike: its log lines may wait for the next write.
    void succeededRoutinely() { routine_ = true; }

private:
    CurlPop3Session& session_;
    bool refused_;
    bool routine_ = false;
};

CurlPop3Session::CurlPop3Session() : connection_(log_) {
    connection_.onWait = [this] { onWait(); };
}

CurlPop3Session::~CurlPop3Session() {
    if (connected_) log_.note(QStringLiteral("Session released without Disconnect: cut"));
    removeWorkFile();
    log_.flush();
}

void CurlPop3Session::raise(int nParam1, int nParam2, int kind) {
    lastReport_ = steady_clock::now();
    if (StatusMessage) StatusMessage(QString(), nParam1, nParam2, kind);
}

void CurlPop3Session::onWait() {
    const auto since = steady_clock::now() - lastReport_;
    if (since >= kReportEvery || (received_ > 0 && since >= kProgressEvery))
        raise(clampToInt(received_), clampToInt(expected_), StatusBytesOfMessage);
}

int CurlPop3Session::Connect() {
    Call call(*this);
    if (call.refused()) return MailCallPending;
    if (connected_) return MailAlreadyConnected;
    log_.setFile(LogFile);
    log_.setPassword(Password);
    sizes_.clear();
    uids_.clear();

    Pop3Endpoint endpoint;
    endpoint.server = Server;
    endpoint.port = Port;
    endpoint.tls = Port == kTlsPort;
    endpoint.user = UserName;
    endpoint.password = Password;
    endpoint.apop = AuthMode == AuthModeApop;
    endpoint.caFile = CaFile;
    endpoint.connectTo = ConnectTo;
    endpoint.connectTimeoutMs = ConnectTimeoutMs;
    endpoint.responseTimeoutMs = ResponseTimeoutMs;
    log_.note(QStringLiteral("Connect to %1 port %2%3%4")
                  .arg(Server)
                  .arg(Port)
                  .arg(endpoint.tls ? QStringLiteral(" with TLS") : QString())
                  .arg(endpoint.apop ? QStringLiteral(", APOP login") : QString()));

    int result = MailOk;
    if (!fitsInACommand(UserName)) {
        result = MailBadUserName;
    } else if (!fitsInACommand(Password)) {
        result = MailBadLogin;
    } else if (Port < 1 || Port > 65535) {
        result = MailConnectFailed;
    } else if (!connection_.setUp(endpoint)) {
        result = MailCannotResolve;
    } else {
        const CURLcode code = connection_.run("NOOP");
        result = code == CURLE_OK ? MailOk : connectResult(code);
    }
    connected_ = result == MailOk;
    if (!connected_) connection_.cut();
    log_.note(QStringLiteral("Connect result %1").arg(result));
    return result;
}

int CurlPop3Session::connectResult(CURLcode code) const {
    const Pop3ConnectTrace& trace = connection_.trace();
    if (trace.notPop3) return MailInvalidResponse;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_URL_MALFORMAT:
        return MailCannotResolve;
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return MailConnectFailed;
    case CURLE_OPERATION_TIMEDOUT:
        if (!trace.socketOpened) return MailResolveTimeout;
        return trace.greeted ? MailConnectionLost : MailConnectTimeout;
    case CURLE_WEIRD_SERVER_REPLY:
        return MailInvalidResponse;
    case CURLE_LOGIN_DENIED:
        // Nothing sent: no login the server offers fits (APOP asked for, no timestamp).
        if (!trace.loginSent) return MailNoAuthMode;
        return trace.lastCommand == "USER" ? MailBadUserName : MailBadLogin;
    default:
        return commandResult(code);
    }
}

int CurlPop3Session::commandResult(CURLcode code) const {
    switch (code) {
    case CURLE_OK:
        return MailOk;
    case CURLE_ABORTED_BY_CALLBACK:
        return MailCanceled;
    case CURLE_WEIRD_SERVER_REPLY:
        return MailInvalidResponse;
    case CURLE_OUT_OF_MEMORY:
        return MailOutOfMemory;
    case CURLE_FAILED_INIT:
        return MailException;
    case CURLE_COULDNT_CONNECT: // the connection is gone and may not be made again
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SSL_CONNECT_ERROR:
        return MailConnectionLost;
    default:
        return MailSocketError;
    }
}

int CurlPop3Session::command(const QByteArray& line, const Pop3Connection::BodySink& sink) {
    if (!connected_) return MailNotConnected;
    const CURLcode code = connection_.run(line, sink);
    int result = commandResult(code);
    // A body that ended because the server hung up may be cut short: it does not count.
    if (result == MailOk && sink && connection_.peerClosed()) result = MailConnectionLost;
    // libcurl ends the connection after a -ERR too; whatever closed it, the session is over.
    if (result != MailOk || !connection_.isOpen()) {
        connected_ = false;
        connection_.cut();
        if (result == MailOk) result = MailConnectionLost;
    }
    return result;
}

int CurlPop3Session::DownloadHeaders() {
    Call call(*this);
    if (call.refused()) return MailCallPending;
    Messages.DeleteAll();
    int result = listMessages();
    if (result == MailOk) result = readHeaders(Messages.Count());
    log_.note(
        QStringLiteral("DownloadHeaders result %1, %2 messages").arg(result).arg(Messages.Count()));
    return result;
}

// STAT, LIST and UIDL: the number of messages, their sizes and their unique ids. Fills Messages
// with empty header objects, one per message.
int CurlPop3Session::listMessages() {
    sizes_.clear();
    uids_.clear();
    QByteArray body;
    const auto collect = [&body](const char* data, size_t size) {
        body.append(data, qsizetype(size));
    };
    int result = command("STAT");
    if (result != MailOk) return result;
    const std::optional<int> stat = statCount(connection_.statusLine());
    if (!stat) return MailInvalidResponse;
    result = command("LIST", collect);
    if (result != MailOk) return result;
    sizes_ = listSizes(body);
    // A count the listing does not back is not trusted.
    const int count = std::min(*stat, int(sizes_.size()));
    if (offers("UIDL")) {
        body.clear();
        result = command("UIDL", collect);
        if (result != MailOk) return result;
        uids_ = uidlIds(body);
    }

    for (int i = 1; i <= count; ++i)
        Messages.append(nullptr);
    return MailOk;
}

// TOP i 0 for every message: its header object, with a kind-4 report after each. A server
// without TOP leaves the header objects empty.
int CurlPop3Session::readHeaders(int count) {
    const bool top = offers("TOP");
    QByteArray raw;
    const auto collect = [&raw](const char* data, size_t size) {
        raw.append(data, qsizetype(size));
    };
    for (int i = 1; i <= count; ++i) {
        if (top) {
            raw.clear();
            const int result = command(numbered("TOP", i) + " 0", collect);
            if (result != MailOk) return result;
            *Messages.item(i) = mime::readMailHeader(raw);
        }
        raise(i, count, StatusMessageOfMessages);
    }
    return MailOk;
}

// True unless the server's CAPA list leaves the optional command out. A server without CAPA is
// asked anyway: most old servers know TOP and UIDL.
bool CurlPop3Session::offers(const QByteArray& capability) const {
    const Pop3ConnectTrace& trace = connection_.trace();
    if (!trace.capaAnswered) return true;
    for (const QByteArray& line : trace.capabilities)
        if (line == capability || line.startsWith(capability + ' ')) return true;
    return false;
}

QString CurlPop3Session::MessageUid(int i) {
    return QString::fromLatin1(uids_.value(i));
}

qint64 CurlPop3Session::MessageSize(int i) {
    return sizes_.value(i, 0);
}

QString CurlPop3Session::workFolder() const {
    return workFolderOr(TempFolder);
}

// The session's work file: written by a download and removed once read. (Truncating and
// rewriting one file instead makes ext4 write it out at every close, 40 times slower.)
QString CurlPop3Session::workFile() {
    static std::atomic<int> serial{0};
    const QString folder = workFolder();
    if (workFile_.isEmpty() || !workFile_.startsWith(folder + '/')) {
        removeWorkFile();
        fileSystem().makeFolder(folder);
        workFile_ = childPath(
            folder,
            QStringLiteral("pop3_%1_%2.eml").arg(QCoreApplication::applicationPid()).arg(++serial));
    }
    return workFile_;
}

void CurlPop3Session::removeWorkFile() {
    if (!workFile_.isEmpty()) fileSystem().remove(workFile_);
    workFile_.clear();
}

int CurlPop3Session::DownloadMessage(int i) {
    Call call(*this);
    if (call.refused()) return -MailCallPending;
    if (!connected_) return -MailNotConnected;
    if (i < 1 || i > Messages.Count()) return -MailMessageObjectFailed;
    expected_ = MessageSize(i);
    ChunkWriter file(workFile());
    int result = command(numbered("RETR", i), [this, &file](const char* data, size_t size) {
        file.add(data, size);
        received_ += qint64(size);
    });
    const bool written = file.finish();
    if (result == MailOk && !written) result = MailMessageObjectFailed;
    int index = -result;
    if (result == MailOk) {
        raise(clampToInt(received_), clampToInt(expected_), StatusBytesOfMessage);
        index = Messages.setMessage(i, mime::readMailMessageFile(file.path(), workFolder()));
        if (index < 0) index = -MailMessageObjectFailed;
    }
    fileSystem().remove(file.path());
    log_.note(
        QStringLiteral("DownloadMessage %1: %2 bytes, result %3").arg(i).arg(received_).arg(index));
    if (index > 0) call.succeededRoutinely();
    return index;
}

void CurlPop3Session::Abort(int) {
    if (!inCall_) return;
    log_.note(QStringLiteral("Abort"));
    connection_.requestAbort();
}

void CurlPop3Session::closeFiles() {
    log_.note(QStringLiteral("Program ends"));
    log_.flush();
    removeWorkFile();
}

int CurlPop3Session::Disconnect() {
    Call call(*this);
    if (call.refused()) return MailCallPending;
    removeWorkFile();
    if (!connected_) {
        connection_.cut();
        return MailOk;
    }
    int result = MailOk;
    for (int k = 1; k <= Messages.Count() && connected_; ++k) {
        if (!Messages.isFlaggedForDeletion(k)) continue;
        const int dele = command(numbered("DELE", k));
        if (result == MailOk) result = dele;
    }
    // Without the QUIT (a lost connection, an abort) the server removes nothing.
    if (connected_) {
        const int quit = command("QUIT");
        if (result == MailOk) result = quit;
    }
    connected_ = false;
    connection_.cut();
    log_.note(QStringLiteral("Disconnect result %1").arg(result));
    return result;
}

} // namespace platform::pop3
