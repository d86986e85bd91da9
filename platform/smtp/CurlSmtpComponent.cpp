#include "platform/smtp/CurlSmtpComponent.h"

#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Names.h"
#include "platform/TextFile.h"
#include "platform/smtp/SmtpFailure.h"
#include "platform/smtp/SmtpMessageBuilder.h"
#include "platform/smtp/SmtpResultCode.h"

#include <QElapsedTimer>
#include <QSysInfo>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <new>
#include <poll.h>
#include <sys/socket.h>

namespace platform {

namespace {

struct SlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistFree>;

void append(Slist& list, const QByteArray& item) {
    curl_slist* grown = curl_slist_append(list.get(), item.constData());
    if (!grown) throw std::bad_alloc();
    (void)list.release();
    list.reset(grown);
}

// The name the client gives in EHLO: this machine's name when it is a plain host name.
QByteArray helloDomain() {
    const QString name = QSysInfo::machineHostName();
    const QByteArray ace = isHostName(name) && !name.contains(':') ? QUrl::toAce(name) : "";
    return ace.isEmpty() ? "localhost" : ace;
}

QByteArray serverUrl(const QString& server, int port) {
    QString host = server.trimmed();
    if (host.contains(':') && !host.startsWith('[')) host = '[' + host + ']';
    const char* scheme = port == SmtpComponent::TlsPort ? "smtps://" : "smtp://";
    return scheme + host.toUtf8() + ':' + QByteArray::number(port) + '/' + helloDomain();
}

// An address given as numbers needs no resolving.
bool isAddressLiteral(const QString& server) {
    const QString s = server.trimmed();
    if (s.contains(':')) return true;
    for (QChar c : s)
        if (!c.isDigit() && c != '.') return false;
    return !s.isEmpty();
}

// How often a transfer raises Progress while it waits on the server, and the longest single
// wait: the caller pumps its window's events on each Progress, and a page the user selects
// meanwhile needs many short turns of them to be laid out.
constexpr int kEventEveryMs = 50;

CURL* newEasyHandle() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return curl_easy_init();
}

// Why a message was refused before the server was asked, naming the address at fault.
QString notSentLine(int code, const QString& fault) {
    QString line = QStringLiteral("* not sent");
    if (code == smtp_code::BadRecipient && fault.isEmpty())
        line += QStringLiteral(": no recipient");
    else if (code == smtp_code::BadSender)
        line += QStringLiteral(": the sender \"") + oneHeaderLine(fault) +
                QStringLiteral("\" is not a usable address");
    else if (code == smtp_code::BadRecipient)
        line += QStringLiteral(": the recipient \"") + oneHeaderLine(fault) +
                QStringLiteral("\" is not a usable address");
    return line + QStringLiteral("; the server was not asked");
}

QString stamp() {
    return clock().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

// The state libcurl's callbacks share during one transfer (all on the calling thread).
struct CurlTransfer {
    CurlSmtpComponent* component = nullptr;
    const QByteArray* message = nullptr;
    SmtpDialogue* dialogue = nullptr; // the connection's, kept by the component
    QStringList lines;                // this message's log lines of connections it left
    bool heard = false;               // the server said something during this transfer
    bool logonWanted = false;
    bool stoppedForLogon = false;
    qint64 sent = 0;
    QElapsedTimer sinceEvent;
    QElapsedTimer sinceCutAsked; // started when a Cancel finds the whole message gone out

    bool cancelled() const { return component->cancelRequested_; }
    bool wholeMessageSent() const { return message && sent == message->size(); }

    // A Cancel cuts the transfer, except where the whole message has gone out: the server may
    // be storing it, and a message it took must not go again with the next send. Its reply is
    // then awaited a few seconds (within the reply timeout) before the connection is cut.
    bool cutNow() {
        if (!cancelled()) return false;
        if (!wholeMessageSent()) return true;
        const int waitSeconds =
            std::min(CurlSmtpComponent::kReplyAfterCancelSeconds, component->replyTimeout_);
        if (!sinceCutAsked.isValid()) {
            sinceCutAsked.start();
            dialogue->note(QStringLiteral("stop asked once the whole message was out: waiting up "
                                          "to %1 s for the server's reply")
                               .arg(waitSeconds));
        }
        return sinceCutAsked.hasExpired(qint64(waitSeconds) * 1000);
    }

    // A cancelled transfer closes its connection at once: libcurl would otherwise say QUIT and
    // wait for a server that may never answer.
    int abandon() const {
        if (component->socket_ >= 0) ::shutdown(component->socket_, SHUT_RDWR);
        return 1;
    }

    void progress() {
        sinceEvent.restart();
        emit component->Progress(sent, message->size());
    }
    void progressWhenDue() {
        if (sinceEvent.elapsed() >= kEventEveryMs) progress();
    }

    // Replies to a command of our own are in the log already.
    static size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

    // A new connection starts a new dialogue: what the client knew of the old one (logon,
    // the server's offers) no longer holds. Its socket is kept for abandon(), for this message
    // and the next ones over it: libcurl's own lookup of it only answers once a transfer is over.
    static int newSocket(void* user, curl_socket_t socket, curlsocktype) {
        auto* t = static_cast<CurlTransfer*>(user);
        t->component->socket_ = int(socket);
        try {
            t->lines += t->dialogue->takeLogLines();
            *t->dialogue = SmtpDialogue();
        } catch (...) {
        }
        return CURL_SOCKOPT_OK;
    }

    static size_t read(char* buffer, size_t size, size_t count, void* user) {
        auto* t = static_cast<CurlTransfer*>(user);
        try {
            if (t->cancelled() && !t->wholeMessageSent()) return CURL_READFUNC_ABORT;
            // libcurl goes on without a logon when the server offers none; the message must
            // not go out then.
            if (t->logonWanted && !t->dialogue->authSent()) {
                t->stoppedForLogon = true;
                return CURL_READFUNC_ABORT;
            }
            const qint64 left = t->message->size() - t->sent;
            const qint64 n = std::min<qint64>(left, qint64(size * count));
            std::memcpy(buffer, t->message->constData() + t->sent, size_t(n));
            t->sent += n;
            if (n > 0 && t->sent < t->message->size()) t->progress();
            return t->cancelled() ? CURL_READFUNC_ABORT : size_t(n);
        } catch (...) {
            return CURL_READFUNC_ABORT;
        }
    }

    // Called often by libcurl while it waits: keeps the caller's window alive.
    static int tick(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* t = static_cast<CurlTransfer*>(user);
        try {
            if (t->cutNow()) return t->abandon();
            // The window stays alive while a reply is awaited after a Cancel as well.
            t->progressWhenDue();
            return t->cutNow() ? t->abandon() : 0;
        } catch (...) {
            return 1;
        }
    }

    static int debug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
        auto* t = static_cast<CurlTransfer*>(user);
        try {
            const QByteArray bytes(data, qsizetype(size));
            if (type == CURLINFO_HEADER_OUT) {
                t->dialogue->clientData(bytes);
            } else if (type == CURLINFO_HEADER_IN) {
                t->heard = true;
                t->dialogue->serverData(bytes);
            } else if (type == CURLINFO_TEXT) {
                t->dialogue->note(QString::fromUtf8(bytes));
            }
        } catch (...) {
        }
        return 0;
    }
};

void CurlSmtpComponent::setTimeouts(int connectSeconds, int replySeconds) {
    connectTimeout_ = connectSeconds;
    replyTimeout_ = replySeconds;
}

void CurlSmtpComponent::Cancel() {
    if (sending_) cancelRequested_ = true;
}

int CurlSmtpComponent::Send() {
    if (sending_.exchange(true)) return smtp_code::Exception; // called from its own Progress
    cancelRequested_ = false;
    QStringList log{stamp() + QStringLiteral(" Send to ") + MailServer() + ':' +
                    QString::number(effectivePort())};
    int code;
    try {
        code = sendMessage(log);
    } catch (const std::bad_alloc&) {
        code = smtp_code::OutOfMemory;
    } catch (...) {
        code = smtp_code::Exception;
    }
    log.append(stamp() + QStringLiteral(" Result ") + QString::number(code) +
               (code ? QStringLiteral(": ") + SmtpResultCode().value(code) : QString()));
    writeLog(log);
    cancelRequested_ = false;
    sending_ = false;
    return code;
}

int CurlSmtpComponent::sendMessage(QStringList& log) {
    QString fault;
    if (const int code = checkBeforeSend(&fault)) {
        log.append(notSentLine(code, fault));
        return code;
    }
    OutgoingMessage m{isHtml(), From(), Subject(), BodyText(), recipients(), {}, clock().now()};
    for (const SmtpAttachment& a : attachments()) {
        const std::optional<QByteArray> bytes = fileSystem().readFile(a.path);
        if (!bytes) {
            log.append(QStringLiteral("* cannot read ") + a.path);
            return smtp_code::FileOpenError;
        }
        m.attachments.append(
            {cleanAttachmentName(a.name.isEmpty() ? a.path : a.name, NameCleaning::Declared),
             *bytes, a.headerText, (a.flags & InlineImage) != 0});
    }
    const QByteArray message = buildSmtpMessage(m);
    if (message.isEmpty()) return smtp_code::MessageError;
    emit Progress(0, message.size());
    if (cancelRequested_) return smtp_code::Cancelled;
    return transfer(message, log);
}

namespace {

// Options that point into one transfer's data, taken back so the kept handle never holds them
// beyond it.
void detachTransfer(CURL* curl) {
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, nullptr);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 1L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, nullptr);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_READDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, nullptr);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(curl, CURLOPT_CONNECT_TO, nullptr);
}

} // namespace

CurlSmtpComponent::~CurlSmtpComponent() {
    try {
        quitConnection();
    } catch (...) {
    }
    closeConnection();
}

void* CurlSmtpComponent::handle() {
    if (!curl_) {
        curl_ = newEasyHandle();
        dialogue_ = SmtpDialogue();
    }
    return curl_;
}

void CurlSmtpComponent::closeConnection() {
    if (multi_ && curl_) curl_multi_remove_handle(multi_, curl_);
    if (multi_) curl_multi_cleanup(multi_);
    multi_ = nullptr;
    if (curl_) curl_easy_cleanup(curl_);
    curl_ = nullptr;
    socket_ = -1;
    dialogue_ = SmtpDialogue();
}

// libcurl waits on the server up to a second at a time inside curl_easy_perform(). The handle
// stays with its multi handle after the transfer: the connection it keeps, and what
// curl_easy_getinfo() finds of it, live there until the next transfer or closeConnection().
int CurlSmtpComponent::perform(const std::function<void()>& waited) {
    if (!multi_) multi_ = curl_multi_init();
    if (!multi_ || !curl_) return CURLE_OUT_OF_MEMORY;
    curl_multi_remove_handle(multi_, curl_); // the last transfer's
    if (curl_multi_add_handle(multi_, curl_) != CURLM_OK) return CURLE_FAILED_INIT;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi_, &running) != CURLM_OK) return CURLE_FAILED_INIT;
        int queued = 0;
        while (const CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg == CURLMSG_DONE) return message->data.result;
        }
        if (running == 0) return CURLE_OK;
        curl_multi_poll(multi_, nullptr, 0, kEventEveryMs, nullptr);
        if (waited) waited();
    }
}

// The end of a run: QUIT through this handle, so the log has it and a server that does not
// answer holds the end for kQuitSeconds at most (closing the handle alone would wait for the
// whole reply timeout). libcurl sends a command, then QUIT, on a connection it may not keep.
void CurlSmtpComponent::quitConnection() {
    constexpr long kQuitSeconds = 2;
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (!curl_ || curl_easy_getinfo(curl_, CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK ||
        socket == CURL_SOCKET_BAD)
        return;
    // Readable while idle: the server has closed it (or says it will), and it is not opened
    // again just to be closed.
    pollfd idle{socket, POLLIN, 0};
    if (::poll(&idle, 1, 0) != 0) return;
    CurlTransfer t;
    t.component = this;
    t.dialogue = &dialogue_;
    curl_easy_setopt(curl_, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl_, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl_, CURLOPT_CUSTOMREQUEST, "NOOP");
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &CurlTransfer::discard);
    curl_easy_setopt(curl_, CURLOPT_SERVER_RESPONSE_TIMEOUT, kQuitSeconds);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, kQuitSeconds);
    curl_easy_setopt(curl_, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl_, CURLOPT_DEBUGFUNCTION, &CurlTransfer::debug);
    curl_easy_setopt(curl_, CURLOPT_DEBUGDATA, &t);
    curl_easy_setopt(curl_, CURLOPT_SOCKOPTFUNCTION, &CurlTransfer::newSocket);
    curl_easy_setopt(curl_, CURLOPT_SOCKOPTDATA, &t);
    perform({});
    detachTransfer(curl_);
    writeLog(QStringList{stamp() + QStringLiteral(" Close")} + t.lines + dialogue_.takeLogLines());
}

// A kept connection the server has closed meanwhile shows when the next message finds it
// gone: the server never answered for that message, so it is sent again over a new one.
int CurlSmtpComponent::transfer(const QByteArray& message, QStringList& log) {
    bool unanswered = false;
    int code = transferOnce(message, log, unanswered);
    if (code != smtp_code::Ok) closeConnection();
    if (!unanswered) return code;
    log.append(QStringLiteral("* the kept connection was closed by the server: connecting again"));
    code = transferOnce(message, log, unanswered);
    if (code != smtp_code::Ok) closeConnection();
    return code;
}

int CurlSmtpComponent::transferOnce(const QByteArray& message, QStringList& log, bool& unanswered) {
    unanswered = false;
    CurlTransfer t;
    t.component = this;
    t.message = &message;
    t.dialogue = &dialogue_;
    t.logonWanted = AuthMode() != AuthNone;
    t.sinceEvent.start();
    Slist recipientList, routes;
    for (const SmtpRecipient& r : recipients())
        append(recipientList, '<' + r.address.toUtf8() + '>');
    for (const QString& route : connectTo_)
        append(routes, route.toUtf8());
    const QByteArray url = serverUrl(MailServer(), effectivePort());
    const QByteArray from = '<' + fromAddress().toUtf8() + '>';
    const QByteArray user = AuthUser().toUtf8(), password = AuthPassword().toUtf8();
    const QByteArray trusted = trustedCertificates_.toUtf8();
    char error[CURL_ERROR_SIZE] = {};

    CURL* curl = handle();
    if (!curl) return smtp_code::NoSocket;
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A Cancel or a timeout during the name lookup would otherwise wait for the lookup to end (a
    // dead name server holds it for many seconds); the lookup is left to finish on its own.
    curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipientList.get());
    // Off: a refused recipient must end the transfer before DATA (all recipients or none).
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT_ALLLOWFAILS, 0L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &CurlTransfer::read);
    curl_easy_setopt(curl, CURLOPT_READDATA, &t);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
    curl_easy_setopt(curl, CURLOPT_USERNAME, t.logonWanted ? user.constData() : nullptr);
    curl_easy_setopt(curl, CURLOPT_PASSWORD, t.logonWanted ? password.constData() : nullptr);
    // Through this handle's callbacks, so the log has the whole dialogue.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &CurlTransfer::debug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &t);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, &CurlTransfer::newSocket);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::tick);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(connectTimeout_));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(replyTimeout_));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(replyTimeout_));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!trusted.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, trusted.constData());
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr); // these alone, not the system's too
    }
    if (routes) curl_easy_setopt(curl, CURLOPT_CONNECT_TO, routes.get());

    TransferOutcome outcome;
    outcome.curl = CURLcode(perform([&t] {
        if (!t.cancelled()) t.progressWhenDue();
    }));
    detachTransfer(curl);
    curl_off_t resolveTime = 0, connectTime = 0;
    long connections = 0;
    curl_easy_getinfo(curl, CURLINFO_NAMELOOKUP_TIME_T, &resolveTime);
    curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connectTime);
    curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &connections);
    const bool reused = connections == 0 && dialogue_.helloAccepted();
    outcome.resolved = reused || resolveTime > 0 || isAddressLiteral(MailServer());
    outcome.connected = reused || connectTime > 0;
    // Once a stop is asked, a transfer that ends without the server's own refusal (cut, or
    // timed out while its reply was awaited) ends by the stop.
    outcome.cancelled = cancelRequested_ && outcome.curl != CURLE_OK &&
                        (outcome.curl == CURLE_ABORTED_BY_CALLBACK || dialogue_.failedReply() == 0);
    outcome.logonNotOffered = t.logonWanted && dialogue_.helloAccepted() &&
                              !dialogue_.authOffered() && !dialogue_.authSent();
    if (t.stoppedForLogon && !outcome.cancelled) outcome.logonNotOffered = true;

    log += t.lines + dialogue_.takeLogLines();
    log.append(QStringLiteral("* ") + QString::number(t.sent) + QStringLiteral(" of ") +
               QString::number(message.size()) + QStringLiteral(" message bytes sent"));
    if (outcome.curl != CURLE_OK)
        log.append(QStringLiteral("* ") +
                   QString::fromUtf8(*error ? error : curl_easy_strerror(outcome.curl)));
    const int code = smtpResultFor(outcome, dialogue_);
    unanswered = reused && code != smtp_code::Ok && !outcome.cancelled && t.sent == 0 &&
                 (!t.heard || dialogue_.failedReply() == 421);
    if (code == smtp_code::Ok) emit Progress(message.size(), message.size());
    return code;
}

void CurlSmtpComponent::writeLog(const QStringList& lines) const {
    if (!LogFile().isEmpty()) fileSystem().appendFile(LogFile(), encodeLines(lines));
}

} // namespace platform

#include "moc_CurlSmtpComponent.cpp"
