// Forwards every message of a dovecot mailbox to one SMTP sink, three ways, for 200, 2,000 and
// 10,000 messages of about 20 KB: the program (a pickup whose filter forwards every message,
// then its own send), fetchmail (keep mode, every message to the sink), and a bare loop of RETR
// and send over one SMTP connection. Each runs in its own process under strace, which counts its
// syncs; the three alternate, three passes each, and the median pass of each is printed with its
// wall time, processor time, peak memory, syncs and the connections the sink accepted. The sink
// also checks that every message arrived exactly once. The machine's load is printed before and
// after each size, since other work on the machine sways the figures (the syncs most).
//
//     forwardrun [COUNT...]        (default: 200 2000 10000)
#include "BareForwardLoop.h"
#include "ForwardPickup.h"
#include "SmtpSink.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/DovecotServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <vector>

using testing_support::ChildProcess;
using testing_support::DovecotServer;

namespace {

constexpr int kPasses = 3;
const QString kUser = QStringLiteral("bench");
const QString kPassword = QStringLiteral("bench-pw");
const QString kRecipient = QStringLiteral("forward@example.test");

// About 20 KB of plain text.
QByteArray benchmarkMessage(int n) {
    QByteArray body;
    for (int line = 0; body.size() < 20000; ++line)
        body += "Paragraph " + QByteArray::number(line) + " of message " + QByteArray::number(n) +
                ": the quick brown fox jumps over the lazy dog again.\n";
    return "From: Sender <sender" + QByteArray::number(n % 50) +
           "@example.test>\nTo: bench@example.test\nSubject: Benchmark message " +
           QByteArray::number(n) + "\nDate: Mon, 1 Jan 2024 10:00:00 +0000\nMessage-ID: <fw" +
           QByteArray::number(n) + "@example.test>\nMIME-Version: 1.0\n" +
           "Content-Type: text/plain; charset=us-ascii\n\n" + body;
}

struct Figures {
    double wall = -1;
    double cpu = 0;
    long peakKb = 0;
    long syncs = 0;
    int connections = 0;
    bool good = false;
};

// The calls that wait for the disk, as strace counted them (its -c summary); a started
// write-out (sync_file_range) waits for nothing and is not one.
long syncCalls(const QString& summary) {
    long calls = 0;
    QFile f(summary);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> w = line.simplified().split(' ');
        if (w.size() >= 5 && w.last().contains("sync") && w.last() != "sync_file_range")
            calls += w[3].toLong();
    }
    return calls;
}

// Runs `program` under strace counting its syncs; wall time, processor time and peak memory
// of the whole process tree.
Figures runCounted(const QString& program, const QStringList& arguments, const QString& work,
                   const QStringList& environment = {}) {
    const QString summary = work + QStringLiteral("/strace.out");
    QStringList argv = environment;
    argv += {"strace",        "-f", "-qq",
             "--seccomp-bpf", "-c", "-o",
             summary,         "-e", "trace=fsync,fdatasync,syncfs,sync,sync_file_range,msync",
             program};
    argv += arguments;
    Figures f;
    const auto start = std::chrono::steady_clock::now();
    ChildProcess child;
    rusage usage{};
    f.good = child.start("env", argv, work + "/child.out") && child.wait(&usage) == 0;
    f.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    f.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    f.peakKb = usage.ru_maxrss;
    f.syncs = syncCalls(summary);
    return f;
}

// One pass of one way, the sink's counts checked.
Figures pass(const QString& way, int count, const DovecotServer& pop, SmtpSink& sink,
             const QString& self) {
    QTemporaryDir work(QDir::tempPath() + "/forwardrun-XXXXXX");
    sink.reset();
    Figures f;
    const QString popPort = QString::number(pop.port()), smtpPort = QString::number(sink.port());
    if (way == "fetchmail") {
        const QString rc = work.filePath("fetchmailrc");
        QFile file(rc);
        file.open(QIODevice::WriteOnly);
        file.write(QStringLiteral("set no syslog\npoll 127.0.0.1 protocol pop3 port %1\n"
                                  "  user \"%2\" there with password \"%3\" is root here\n"
                                  "  keep fetchall smtphost \"127.0.0.1/%4\" smtpname \"%5\"\n"
                                  // plain POP3, as the others speak it (no STARTTLS)
                                  "  sslproto \"\"\n")
                       .arg(popPort, kUser, kPassword, smtpPort, kRecipient)
                       .toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        f = runCounted("fetchmail", {"-f", rc, "--nosyslog", "--silent"}, work.path(),
                       {"FETCHMAILHOME=" + work.path(), "HOME=" + work.path()});
    } else {
        f = runCounted(self, {"--" + way, work.path(), popPort, smtpPort}, work.path());
    }
    f.connections = sink.connections();
    const int once = sink.arrivedOnce(count);
    if (!f.good || once != count || sink.messages() != count) {
        std::fprintf(stderr, "%s: %d of %d arrived once (%d in all); see %s\n", qPrintable(way),
                     once, count, sink.messages(), qPrintable(work.path()));
        work.setAutoRemove(false);
        f.good = false;
    }
    return f;
}

// The machine's load over the last minute, 5 and 15 minutes: other work on it sways the figures.
void printLoad(const char* when) {
    double load[3] = {-1, -1, -1};
    getloadavg(load, 3);
    std::printf("  load average %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
}

Figures median(std::vector<Figures> v) {
    std::sort(v.begin(), v.end(),
              [](const Figures& a, const Figures& b) { return a.wall < b.wall; });
    return v[v.size() / 2];
}

void print(const char* way, const Figures& f) {
    std::printf(
        "  %-10s wall %7.2f s  cpu %7.2f s  peak RSS %7.1f MB  syncs %6ld  connections %d\n", way,
        f.wall, f.cpu, f.peakKb / 1024.0, f.syncs, f.connections);
}

int compare(int count, DovecotServer& pop, SmtpSink& sink, const QString& self) {
    pop.clearMailbox(kUser);
    for (int n = 1; n <= count; ++n)
        pop.deliver(kUser, benchmarkMessage(n));
    const QStringList ways{"ours", "fetchmail", "bare"};
    std::vector<Figures> figures[3];
    printLoad("at the start");
    for (int p = 1; p <= kPasses; ++p) {
        for (int w = 0; w < 3; ++w) {
            const Figures f = pass(ways[w], count, pop, sink, self);
            if (!f.good) return 1;
            figures[w].push_back(f);
            std::printf("%d messages, pass %d, %s: %.2f s\n", count, p, qPrintable(ways[w]),
                        f.wall);
            std::fflush(stdout);
        }
    }
    std::printf("%d messages, median of %d:\n", count, kPasses);
    const Figures ours = median(figures[0]), peer = median(figures[1]);
    print("Vantro", ours);
    print("fetchmail", peer);
    print("bare loop", median(figures[2]));
    std::printf("  Vantro / fetchmail: %.2f\n", ours.wall / peer.wall);
    printLoad("at the end");
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && (args[1] == "--ours" || args[1] == "--bare")) {
        const int popPort = args[3].toInt(), smtpPort = args[4].toInt();
        const int sent =
            args[1] == "--ours"
                ? forwardPickup(args[2], popPort, kUser, kPassword, smtpPort, kRecipient)
                : bareForward(popPort, kUser, kPassword, smtpPort, kRecipient);
        return sent > 0 ? 0 : 1;
    }
    std::vector<int> counts;
    for (int i = 1; i < args.size(); ++i)
        counts.push_back(args[i].toInt());
    if (counts.empty()) counts = {200, 2000, 10000};

    DovecotServer pop;
    if (!pop.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(pop.error()));
        return 1;
    }
    pop.setUser(kUser, kPassword);
    SmtpSink sink;
    for (const int count : counts)
        if (compare(count, pop, sink, app.applicationFilePath()) != 0) return 1;
    return 0;
}
