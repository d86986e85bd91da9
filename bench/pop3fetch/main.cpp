// Fetches 2,000 messages of about 20 KB (every fifth with an attachment) from a local dovecot
// through the POP3 session object, reading each message, and times mpop fetching the same
// mailbox into a Maildir in the same run, in alternating passes. Prints every pass and the best
// and median of each (the first pass also warms the server's caches).
//
// Then the whole pickup (CollectMailbox into a fresh profile: pages, side files, attachments,
// records, the one sync before QUIT) against mpop at equal safety (mpop syncs every message
// before its QUIT), with the mail left on the server and with removal, in alternating passes;
// the mailbox is filled again after each pass that removes.
#include "core/ProfileFiles.h"
#include "core/ProgramFolder.h"
#include "engine/CollectMailbox.h"
#include "engine/EngineState.h"
#include "platform/TextFile.h"
#include "platform/pop3/CurlPop3Session.h"
#include "store/MessagePaths.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/DovecotServer.h"
#include "tests/support/RecordingEngineHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace platform::pop3;
using namespace testing_support;

namespace {

constexpr int kMessages = 2000;
constexpr int kPasses = 5;
const QString kUser = "bench";
const QString kPassword = "bench-pw";

QByteArray textLines(int bytes, int seed) {
    QByteArray text;
    int n = seed;
    while (text.size() < bytes) {
        QByteArray line;
        while (line.size() < 72)
            line += "word" + QByteArray::number(n++ % 997) + ' ';
        text += line + '\n';
    }
    return text;
}

QByteArray benchMessage(int n) {
    QByteArray head = "From: Sender " + QByteArray::number(n) + " <sender" + QByteArray::number(n) +
                      "@example.test>\nTo: bench@example.test\nSubject: Benchmark message " +
                      QByteArray::number(n) + "\nDate: Mon, 1 Jan 2024 10:00:00 +0000\n" +
                      "Message-ID: <" + QByteArray::number(n) +
                      "@example.test>\nMIME-Version: 1.0\n";
    if (n % 5 != 0)
        return head + "Content-Type: text/plain; charset=us-ascii\n\n" + textLines(19500, n);
    QByteArray blob(8000, '\0');
    for (int k = 0; k < blob.size(); ++k)
        blob[k] = char((k * 31 + n) & 0xff);
    QByteArray base64;
    const QByteArray encoded = blob.toBase64();
    for (int k = 0; k < encoded.size(); k += 76)
        base64 += encoded.mid(k, 76) + '\n';
    return head + "Content-Type: multipart/mixed; boundary=\"b\"\n\n--b\n" +
           "Content-Type: text/plain; charset=us-ascii\n\n" + textLines(8000, n) +
           "--b\nContent-Type: application/octet-stream; name=\"data" + QByteArray::number(n) +
           ".bin\"\nContent-Transfer-Encoding: base64\nContent-Disposition: attachment; "
           "filename=\"data" +
           QByteArray::number(n) + ".bin\"\n\n" + base64 + "--b--\n";
}

double best(std::vector<double> v) {
    return *std::min_element(v.begin(), v.end());
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The session object: connect, list with headers, download and read every message.
double fetchWithSession(const DovecotServer& server, const QString& work, qint64& bytesRead,
                        double& headerTime) {
    const auto start = std::chrono::steady_clock::now();
    CurlPop3Session s;
    s.Server = "127.0.0.1";
    s.Port = server.port();
    s.UserName = kUser;
    s.Password = kPassword;
    s.LogFile = work + "/pop3.log";
    s.TempFolder = work + "/temp";
    if (s.Connect() != MailOk || s.DownloadHeaders() != MailOk) return -1;
    headerTime = seconds(std::chrono::steady_clock::now() - start);
    bytesRead = 0;
    for (int i = 1; i <= s.Messages.Count(); ++i) {
        if (s.DownloadMessage(i) != i) return -1;
        const auto m = s.Messages.message(i);
        bytesRead += m->BodyText.size() + m->Headers.size();
        for (const auto& a : m->Attachments)
            bytesRead += a.Size;
    }
    s.Disconnect();
    return seconds(std::chrono::steady_clock::now() - start);
}

// mpop, fetching every message into a Maildir, leaving them on the server or removing them.
double fetchWithMpop(const DovecotServer& server, const QString& work, const QString& pass,
                     bool keep = true) {
    const QString maildir = work + QStringLiteral("/mpop-maildir-") + pass;
    for (const char* sub : {"/new", "/cur", "/tmp"})
        QDir().mkpath(maildir + sub);
    const QString passwordFile = work + "/password";
    QFile f(passwordFile);
    f.open(QIODevice::WriteOnly);
    f.write(kPassword.toUtf8());
    f.close();
    const auto start = std::chrono::steady_clock::now();
    const int status =
        ChildProcess::run("mpop",
                          {"-C", "/dev/null", "-q", "--host=127.0.0.1",
                           QStringLiteral("--port=%1").arg(server.port()), "--user=" + kUser,
                           "--passwordeval=cat " + passwordFile, "--auth=user", "--tls=off",
                           keep ? "--keep=on" : "--keep=off", "--only-new=off",
                           "--uidls-file=" + work + "/uidls", "--delivery=maildir," + maildir},
                          work + "/mpop.out");
    const double time = seconds(std::chrono::steady_clock::now() - start);
    const int fetched = int(QDir(maildir + "/new").entryList(QDir::Files).size());
    if (status != 0 || fetched != kMessages) {
        std::fprintf(stderr, "mpop failed (status %d, %d messages); see %s\n", status, fetched,
                     qPrintable(work + "/mpop.out"));
        return -1;
    }
    return time;
}

// The whole pickup of the mailbox into a fresh profile below `work`.
double pickupPass(const DovecotServer& server, const QString& work, const QString& pass,
                  bool leaveOnServer) {
    const QString programDir = work + QStringLiteral("/pickup-") + pass;
    core::setProgramFolder(programDir);
    const QString profile = core::ProfileFolder(programDir, QStringLiteral("Default"));
    const QString mailbox = QStringLiteral("bench@x.org");
    QDir().mkpath(store::MailboxFolder(profile, mailbox));
    platform::writeLines(profile + mailbox + QStringLiteral("/comms.mhd"),
                         {QStringLiteral("127.0.0.1,%1,%2,s,%3,%4")
                              .arg(kUser, kPassword)
                              .arg(leaveOnServer ? 1 : 0)
                              .arg(server.port())});
    testing_support::RecordingEngineHost host;
    host.profileDir = profile;
    host.mailboxes = {mailbox};
    host.setOption(QStringLiteral("PDelete"), 2, QStringLiteral("True"));
    engine::EngineState state;
    const auto start = std::chrono::steady_clock::now();
    engine::CollectMailbox(host, state, mailbox, true);
    const double time = seconds(std::chrono::steady_clock::now() - start);
    const qsizetype stored = platform::readLines(store::InboxIndex(profile, "Default")).size();
    if (stored != kMessages) {
        std::fprintf(stderr, "pickup stored %lld messages: %s\n", (long long)stored,
                     qPrintable(host.lastStatus()));
        return -1;
    }
    return time;
}

void fill(DovecotServer& server) {
    server.clearMailbox(kUser);
    for (int n = 1; n <= kMessages; ++n)
        server.deliver(kUser, benchMessage(n));
}

void printFigures(const char* what, const std::vector<double>& ours,
                  const std::vector<double>& mpop) {
    const auto [lo, hi] = std::minmax_element(ours.begin(), ours.end());
    const auto [mlo, mhi] = std::minmax_element(mpop.begin(), mpop.end());
    std::printf("%s: pickup median %.3f s (%.3f to %.3f), mpop median %.3f s (%.3f to %.3f), "
                "ratio of medians %.2f\n",
                what, median(ours), *lo, *hi, median(mpop), *mlo, *mhi,
                median(ours) / median(mpop));
}

// Pickup and mpop, leaving the mail on the server and removing it, alternating.
int comparePickups(DovecotServer& server, const QString& work) {
    std::vector<double> keepOurs, keepMpop, removeOurs, removeMpop;
    for (int pass = 1; pass <= kPasses; ++pass) {
        const QString n = QString::number(pass);
        const double ours = pickupPass(server, work, n + QStringLiteral("k"), true);
        const double mpop = fetchWithMpop(server, work, n + QStringLiteral("k"));
        const double oursRemoving = pickupPass(server, work, n + QStringLiteral("r"), false);
        fill(server);
        const double mpopRemoving = fetchWithMpop(server, work, n + QStringLiteral("r"), false);
        fill(server);
        std::printf("pass %d: left on server: pickup %.3f s, mpop %.3f s; removed: pickup %.3f s, "
                    "mpop %.3f s\n",
                    pass, ours, mpop, oursRemoving, mpopRemoving);
        if (ours < 0 || mpop < 0 || oursRemoving < 0 || mpopRemoving < 0) return 1;
        keepOurs.push_back(ours);
        keepMpop.push_back(mpop);
        removeOurs.push_back(oursRemoving);
        removeMpop.push_back(mpopRemoving);
    }
    printFigures("left on server", keepOurs, keepMpop);
    printFigures("removed", removeOurs, removeMpop);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    DovecotServer server;
    if (!server.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.error()));
        return 1;
    }
    server.setUser(kUser, kPassword);
    qint64 total = 0;
    for (int n = 1; n <= kMessages; ++n) {
        const QByteArray m = benchMessage(n);
        server.deliver(kUser, m);
        total += m.size();
    }
    std::printf("%d messages, %.1f MB in the Maildir\n", kMessages, total / 1e6);

    QTemporaryDir work;
    std::vector<double> oursAll, mpopAll;
    for (int pass = 1; pass <= kPasses; ++pass) {
        qint64 bytesRead = 0;
        double headerTime = 0;
        const double ours = fetchWithSession(server, work.path(), bytesRead, headerTime);
        const double mpop = fetchWithMpop(server, work.path(), QString::number(pass));
        std::printf("pass %d: session object %.3f s (of which connect and headers %.3f s; %.1f MB "
                    "read), mpop %.3f s\n",
                    pass, ours, headerTime, bytesRead / 1e6, mpop);
        if (ours < 0 || mpop < 0) return 1;
        oursAll.push_back(ours);
        mpopAll.push_back(mpop);
    }
    std::printf("best of %d: session object %.3f s, mpop %.3f s; median: %.3f s, %.3f s\n", kPasses,
                best(oursAll), best(mpopAll), median(oursAll), median(mpopAll));
    return comparePickups(server, work.path());
}
