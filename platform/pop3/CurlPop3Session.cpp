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
#include <optional>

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
        CURLcode code = connection_.open();
        if (code == CURLE_OK) code = connection_.run("NOOP");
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
    return ended(connection_.run(line, sink));
}

int CurlPop3Session::commands(int count, const std::function<Pop3Connection::Command(int k)>& next,
                              const Pop3Connection::BodySink& body,
                              const std::function<void(int k)>& answered) {
    if (!connected_) return MailNotConnected;
    // Without PIPELINING in CAPA each command waits for the reply to the one before.
    const int window = listed("PIPELINING") ? kPipelineWindow : 1;
    return ended(connection_.exchange(count, window, next, body, answered));
}

// The result code of an exchange; any failure ends the session (after a -ERR the connection
// has sent QUIT; otherwise it is in an unknown state).
int CurlPop3Session::ended(CURLcode code) {
    int result = commandResult(code);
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
    if (result == MailOk) result = readHeaders(int(sizes_.size()));
    log_.note(
        QStringLiteral("DownloadHeaders result %1, %2 messages").arg(result).arg(Messages.Count()));
    return result;
}

// STAT, LIST and UIDL: the number of messages, their sizes and their unique ids.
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
    ListedSizes listing = listSizes(body, *stat);
    // A count the listing does not back is not trusted.
    const int count = std::min(*stat, listing.listed);
    listing.sizes.resize(size_t(count));
    sizes_ = std::move(listing.sizes);
    body.clear();
    if (offers("UIDL")) {
        result = command("UIDL", collect);
        if (result != MailOk) return result;
    }
    const std::vector<QByteArrayView> ids = uidlIds(body, count);
    qsizetype idBytes = 0;
    for (const QByteArrayView uid : ids)
        idBytes += uid.size();
    uids_.reserve(qsizetype(ids.size()), idBytes);
    for (const QByteArrayView uid : ids)
        uids_.append(uid);
    return MailOk;
}

// TOP i 0 for every message: its header texts, with a kind-4 report after each. A server
// without TOP leaves the header objects empty.
int CurlPop3Session::readHeaders(int count) {
    if (!offers("TOP")) {
        for (int i = 1; i <= count; ++i) {
            Messages.append({});
            raise(i, count, StatusMessageOfMessages);
        }
        return MailOk;
    }
    QByteArray raw;
    const auto collect = [&raw](const char* data, size_t size) {
        raw.append(data, qsizetype(size));
    };
    const int result = commands(
        count,
        [](int k) {
            return Pop3Connection::Command{numbered("TOP", k + 1) + " 0", true};
        },
        collect,
        [&](int k) {
            Messages.append(mime::readMailHeader(raw));
            raw.clear();
            raise(k + 1, count, StatusMessageOfMessages);
        });
    // The collection counts every message listed, whatever became of the headers.
    while (Messages.Count() < count)
        Messages.append({});
    return result;
}

// True unless the server's CAPA list leaves the optional command out. A server without CAPA is
// asked anyway: most old servers know TOP and UIDL.
bool CurlPop3Session::offers(const QByteArray& capability) const {
    return !connection_.trace().capaAnswered || listed(capability);
}

// True when the server's CAPA list names the capability.
bool CurlPop3Session::listed(const QByteArray& capability) const {
    for (const QByteArray& line : connection_.trace().capabilities)
        if (line == capability || line.startsWith(capability + ' ')) return true;
    return false;
}

QString CurlPop3Session::MessageUid(int i) {
    return QString::fromLatin1(uids_.at(i - 1));
}

qint64 CurlPop3Session::MessageSize(int i) {
    return i >= 1 && size_t(i) <= sizes_.size() ? sizes_[size_t(i - 1)] : 0;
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
    const std::vector<int> next = std::exchange(DownloadsAhead, {});
    Call call(*this);
    if (call.refused()) return -MailCallPending;
    if (!connected_) return -MailNotConnected;
    if (i < 1 || i > Messages.Count()) return -MailMessageObjectFailed;
    expected_ = MessageSize(i);
    int result = MailOk;
    std::shared_ptr<mime::MailMessage> message = download(i, next, result);
    int index = -result;
    if (result == MailOk) {
        index = Messages.setMessage(i, std::move(message));
        if (index < 0) index = -MailMessageObjectFailed;
    }
    log_.note(
        QStringLiteral("DownloadMessage %1: %2 bytes, result %3").arg(i).arg(received_).arg(index));
    if (index > 0) call.succeededRoutinely();
    return index;
}

// RETR i, read once: a small message from memory; a large one from its work file, written once
// as it comes and read by the message object without being loaded whole. The work file's name
// is removed at once; the open file lives on with the message object that reads it.
std::shared_ptr<mime::MailMessage> CurlPop3Session::download(int i, const std::vector<int>& next,
                                                             int& result) {
    QByteArray memory;
    // Room for the size the listing gave, within the bound (a server's figure is not trusted).
    memory.reserve(qsizetype(std::clamp<qint64>(MessageSize(i), 0, kInMemoryBelow)));
    std::optional<ChunkWriter> file;
    result = command(numbered("RETR", i), [&](const char* data, size_t size) {
        received_ += qint64(size);
        if (file) return file->add(data, size);
        memory.append(data, qsizetype(size));
        if (memory.size() < kInMemoryBelow) return;
        file.emplace(workFile());
        file->add(memory.constData(), size_t(memory.size()));
        memory = QByteArray();
    });
    const bool written = !file || file->finish();
    if (result == MailOk && !written) result = MailMessageObjectFailed;
    if (result == MailOk) readAhead(next);
    std::shared_ptr<mime::MailMessage> message;
    if (result == MailOk) {
        raise(clampToInt(received_), clampToInt(expected_), StatusBytesOfMessage);
        message = file ? mime::readMailMessageFile(file->path(), workFolder())
                       : mime::readMailMessage(memory, workFolder());
        if (!message) result = MailMessageObjectFailed;
    }
    if (file) fileSystem().remove(file->path());
    return message;
}

// The RETRs of the next messages the caller named go out before this one is read, where the
// server pipelines (RFC 2449: otherwise each command waits for the reply to the one before and
// goes out when the caller asks for it), so that the server sends them while this one is parsed
// and stored. They are refilled half a depth at a
// time, so that the server always has the next ones to send and one write asks for several.
// Only for messages small enough to be read from memory: one the caller does not ask for after
// all (a stop) is read and let go.
void CurlPop3Session::readAhead(const std::vector<int>& next) {
    if (!connected_ || !listed("PIPELINING")) return;
    const std::deque<QByteArray>& ahead = connection_.ahead();
    if (ahead.size() > size_t(kReadAheadDepth / 2)) return;
    // Those out already are the first named, unless the caller changed its mind: the exchange that
    // asks for another message then lets them go, and nothing is added behind them.
    for (size_t k = 0; k < ahead.size(); ++k)
        if (k >= next.size() || ahead[k] != numbered("RETR", next[k])) return;
    QList<Pop3Connection::Command> commands;
    for (size_t k = ahead.size(); k < next.size() && k < size_t(kReadAheadDepth); ++k) {
        const int m = next[k];
        if (m < 1 || m > Messages.Count() || MessageSize(m) >= kInMemoryBelow) break;
        commands.append({numbered("RETR", m), true});
    }
    connection_.sendAhead(commands);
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
    std::vector<int> flagged;
    for (int k = 1; k <= Messages.Count(); ++k)
        if (Messages.isFlaggedForDeletion(k)) flagged.push_back(k);
    // After a refused DELE the session has ended with QUIT: the removals marked before it (and
    // the pipelined ones after it) are final, and the other flagged messages stay.
    int result = commands(
        int(flagged.size()),
        [&flagged](int k) { return Pop3Connection::Command{numbered("DELE", flagged[k])}; },
        nullptr, nullptr);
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
