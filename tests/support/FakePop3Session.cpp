/*
 * Plays a POP3 session against the scripted server object, which outlives the session and gathers
 * its log. Connect must succeed before DownloadHeaders, which copies the mailbox into listed_;
 * message numbers, ids, sizes and downloads then refer to that copy. Events are raised from inside
 * the calls, and inCall_ turns away a nested Connect, download or Disconnect with MailCallPending
 * before it is logged. Deletion flags take effect only in Disconnect on a live connection.
 */
#include "tests/support/FakePop3Session.h"

#include <QFile>

using namespace platform::pop3;

namespace testing_support {

namespace {
// A stalled download gives up after this many reports when nobody aborts it.
constexpr int kStallReports = 1000;

// Marks a call as running for its whole length.
struct CallScope {
    explicit CallScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~CallScope() { flag_ = false; }
    bool& flag_;
};
} // namespace

bool FakePop3Server::addMessageFile(const QString& path, const QString& uid) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    addMessage(file.readAll(), uid);
    return true;
}

FakePop3Session::FakePop3Session(FakePop3Server& server) : server_(server) {
    ++server_.sessionsMade;
    ++server_.sessionsAlive;
}

FakePop3Session::~FakePop3Session() {
    --server_.sessionsAlive;
}

bool FakePop3Session::raise(int nParam1, int nParam2, int kind) {
    // Cleared first, so only an Abort made by one of the two handlers below cancels the call; an
    // earlier one has no effect.
    abort_ = false;
    if (StatusMessage) StatusMessage(QString(), nParam1, nParam2, kind);
    if (server_.onEvent) server_.onEvent(*this, nParam1, nParam2, kind);
    return abort_;
}

const FakePop3Message* FakePop3Session::message(int i) const {
    // Messages are numbered from 1, so 0 and anything past the listing give null, as does every
    // number before DownloadHeaders.
    return i >= 1 && i <= listed_.size() ? &listed_[i - 1] : nullptr;
}

int FakePop3Session::Connect() {
    if (inCall_) return MailCallPending;
    const CallScope scope(inCall_);
    server_.calls << "Connect";
    if (connected_) return MailAlreadyConnected;
    // Stored before the outcome is known, so a test can also check the settings of a refused or
    // cancelled connection.
    server_.login = {Server, UserName, Password, LogFile, TempFolder,
                     Port,   AuthMode, SettingA, SettingB};
    if (raise(0, 0, StatusBytesOfMessage)) return MailCanceled;
    connected_ = server_.connectResult == MailOk;
    return server_.connectResult;
}

int FakePop3Session::DownloadHeaders() {
    if (inCall_) return MailCallPending;
    const CallScope scope(inCall_);
    server_.calls << "DownloadHeaders";
    if (!connected_) return MailNotConnected;
    if (server_.headersResult != MailOk) return server_.headersResult;
    Messages.DeleteAll();
    // The whole mailbox is listed before the first event. An abort at report 2 of 3 leaves two
    // headers in Messages but three entries in listed_, and the connection stays up.
    listed_ = server_.messages;
    const int n = int(listed_.size());
    for (int i = 1; i <= n; ++i) {
        Messages.append(platform::mime::readMailHeader(listed_[i - 1].raw));
        if (raise(i, n, StatusMessageOfMessages)) return MailCanceled;
    }
    return MailOk;
}

QString FakePop3Session::MessageUid(int i) {
    const FakePop3Message* m = message(i);
    return m ? m->uid : QString();
}

qint64 FakePop3Session::MessageSize(int i) {
    const FakePop3Message* m = message(i);
    if (!m) return 0;
    return m->size >= 0 ? m->size : m->raw.size();
}

// Returns the positive number setMessage gives, or an error code negated so that the two cannot be
// confused.
int FakePop3Session::DownloadMessage(int i) {
    if (inCall_) return -MailCallPending;
    const CallScope scope(inCall_);
    server_.calls << QStringLiteral("DownloadMessage %1").arg(i);
    if (!connected_) return -MailNotConnected;
    const FakePop3Message* m = message(i);
    if (!m) return -MailMessageObjectFailed;
    const int size = int(MessageSize(i));
    const auto report = [&](int got) { return raise(got, size, StatusBytesOfMessage); };
    if (m->stalls) {
        for (int k = 0; k < kStallReports; ++k)
            if (report(0)) return connected_ = false, -MailCanceled;
        connected_ = false;
        return -MailConnectionLost;
    }
    // A size of 101 reports 0, 50 and 101. An abort at any of them drops the connection, so later
    // downloads return -MailNotConnected.
    for (const int got : {0, size / 2, size})
        if (report(got)) return connected_ = false, -MailCanceled;
    // A scripted failure comes after the full size was reported. MailMessageObjectFailed concerns
    // this message alone and keeps the connection; other codes end it.
    if (m->failWith != MailOk) {
        if (m->failWith != MailMessageObjectFailed) connected_ = false;
        return -m->failWith;
    }
    const int k = Messages.setMessage(i, platform::mime::readMailMessage(m->raw, TempFolder));
    return k > 0 ? k : -MailMessageObjectFailed;
}

void FakePop3Session::Abort(int) {
    server_.calls << "Abort";
    abort_ = true;
}

void FakePop3Session::closeFiles() {
    server_.calls << "CloseFiles";
}

int FakePop3Session::Disconnect() {
    if (inCall_) return MailCallPending;
    server_.calls << "Disconnect";
    if (!connected_) return MailOk;
    connected_ = false;
    // The mailbox is as this session listed it: message k is server_.messages[k - 1].
    for (int k = int(listed_.size()); k >= 1; --k) {
        // Going from the highest number down keeps the lower positions valid after each takeAt,
        // and prepend restores mailbox order: with 1 and 3 flagged, 3 is taken first, then 1, and
        // `removed` gains 1, 3. The size test skips numbers beyond a mailbox that has shrunk since
        // the listing.
        if (!Messages.isFlaggedForDeletion(k) || k > server_.messages.size()) continue;
        server_.removed.prepend(server_.messages.takeAt(k - 1).raw);
    }
    return MailOk;
}

} // namespace testing_support
