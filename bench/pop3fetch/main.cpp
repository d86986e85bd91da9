// The pickup against its peers on one local dovecot, each run as a process of its own and
// measured alike from outside (wall time, CPU time, peak RSS from wait4):
//
//   pickup     pop3fetch_pickup: the whole pickup (CollectMailbox) into a fresh profile
//   mpop       mpop into a Maildir (it syncs every message)
//   bare       pop3fetch_bare: a RETR loop writing plain files, no sync
//   bare+sync  the same loop with one sync before QUIT, the pickup's own safety model
//
// for 200, 2,000 and 10,000 messages of about 20 KB (every fifth with an attachment) and for
// one 70 MB message (a 50 MB attachment), leaving the mail on the server and removing it. Every
// side is warmed once per mailbox; then five rounds, the order of the sides turning each round,
// the mailbox refilled before every run that removes, and the disk given what a run or a refill
// wrote or removed before the next run starts. Prints the medians of the five, the ratios, the
// syncs each side made and the share of the pickup's time spent outside the pickup itself
// (process start and end).
//
//     pop3fetch [--pickup-only] [MESSAGES...]
//
// MESSAGES default to 200 2000 10000 and the large message, "large"; --pickup-only runs the
// pickup alone (to profile it, or to follow its memory), with no ratios.
#include "tests/support/DovecotServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <unistd.h>
#include <vector>

using testing_support::DovecotServer;

namespace {

constexpr int kRounds = 5;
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

QByteArray attachmentPart(const QByteArray& blob, const QByteArray& name) {
    QByteArray base64;
    const QByteArray encoded = blob.toBase64();
    base64.reserve(encoded.size() + encoded.size() / 76 + 1);
    for (qsizetype k = 0; k < encoded.size(); k += 76)
        base64 += encoded.mid(k, 76) + '\n';
    return "--b\nContent-Type: application/octet-stream; name=\"" + name +
           "\"\nContent-Transfer-Encoding: base64\nContent-Disposition: attachment; "
           "filename=\"" +
           name + "\"\n\n" + base64 + "--b--\n";
}

QByteArray head(int n) {
    return "From: Sender " + QByteArray::number(n) + " <sender" + QByteArray::number(n) +
           "@example.test>\nTo: bench@example.test\nSubject: Benchmark message " +
           QByteArray::number(n) + "\nDate: Mon, 1 Jan 2024 10:00:00 +0000\nMessage-ID: <" +
           QByteArray::number(n) + "@example.test>\nMIME-Version: 1.0\n";
}

QByteArray benchMessage(int n) {
    if (n % 5 != 0)
        return head(n) + "Content-Type: text/plain; charset=us-ascii\n\n" + textLines(19500, n);
    QByteArray blob(8000, '\0');
    for (int k = 0; k < blob.size(); ++k)
        blob[k] = char((k * 31 + n) & 0xff);
    return head(n) + "Content-Type: multipart/mixed; boundary=\"b\"\n\n--b\n" +
           "Content-Type: text/plain; charset=us-ascii\n\n" + textLines(8000, n) +
           attachmentPart(blob, "data" + QByteArray::number(n) + ".bin");
}

QByteArray largeMessage() {
    QByteArray blob(50 * 1024 * 1024, '\0');
    quint64 x = 88172645463325252ull;
    for (qsizetype k = 0; k + 8 <= blob.size(); k += 8) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        std::memcpy(blob.data() + k, &x, 8);
    }
    return head(1) + "Content-Type: multipart/mixed; boundary=\"b\"\n\n--b\n" +
           "Content-Type: text/plain; charset=us-ascii\n\n" + textLines(8000, 1) +
           attachmentPart(blob, "large.bin");
}

struct Figures {
    double wall = -1; // seconds
    double cpu = 0;   // user + system seconds
    double sys = 0;   // the system's part of cpu
    long peakKb = 0;  // peak RSS
    int syncs = 0;    // as the side reports, or its model
    double inner = 0; // the pickup's own time (pickup only)
    bool ok = false;
};

// Runs a program to its end with its output to `output`, measured by pop3fetch_measure.
Figures measure(const QString& program, const QStringList& arguments, const QString& output) {
    QProcess measuring;
    measuring.start(MEASURE, QStringList{output, program} + arguments);
    Figures f;
    if (!measuring.waitForFinished(-1)) return f;
    const QList<QByteArray> cost = measuring.readAllStandardOutput().simplified().split(' ');
    for (qsizetype k = 0; k + 1 < cost.size(); k += 2) {
        if (cost[k] == "wall") f.wall = cost[k + 1].toDouble();
        if (cost[k] == "cpu") f.cpu = cost[k + 1].toDouble();
        if (cost[k] == "sys") f.sys = cost[k + 1].toDouble();
        if (cost[k] == "peak_kb") f.peakKb = cost[k + 1].toLong();
        if (cost[k] == "status") f.ok = cost[k + 1] == "0";
    }
    QFile report(output);
    if (report.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> words = report.readAll().simplified().split(' ');
        for (qsizetype k = 0; k + 1 < words.size(); ++k) {
            if (words[k] == "syncs") f.syncs = words[k + 1].toInt();
            if (words[k] == "pickup") f.inner = words[k + 1].toDouble();
        }
    }
    return f;
}

// Puts what was just written or removed under `path` (a run's files, a refilled mailbox) on the
// disk before the next run starts, so that no side is measured while the file system still
// writes out what came before it.
void settle(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::syncfs(fd);
    ::close(fd);
}

enum Side { Pickup, Mpop, Bare, BareSync, kSides };
const char* const kSideNames[] = {"pickup", "mpop", "bare", "bare+sync"};

class Bench {
public:
    Bench(DovecotServer& server, QTemporaryDir& work, bool pickupOnly)
        : server_(server), work_(work), sides_(pickupOnly ? 1 : kSides) {}

    void fill(const std::vector<QByteArray>& messages) {
        server_.clearMailbox(kUser);
        for (const QByteArray& m : messages)
            server_.deliver(kUser, m);
        settle(work_.path());
    }

    Figures runSide(Side side, bool keep, int expected) {
        const QString folder = work_.path() + QStringLiteral("/run-%1").arg(++runs_);
        QDir().mkpath(folder);
        const QString port = QString::number(server_.port());
        const QString mode = keep ? "keep" : "remove";
        const QString out = folder + "/out.txt";
        Figures f;
        switch (side) {
        case Pickup:
            if (QProcess::execute(PICKUP_DRIVER, {folder, port, kUser, kPassword, mode,
                                                  QStringLiteral("prepare")}) != 0)
                break;
            f = measure(PICKUP_DRIVER, {folder, port, kUser, kPassword, mode}, out);
            break;
        case Bare:
        case BareSync:
            f = measure(
                BARE_LOOP,
                {folder, port, kUser, kPassword, mode, side == BareSync ? "sync" : "nosync"}, out);
            break;
        case Mpop: {
            QFile password(folder + "/password");
            password.open(QIODevice::WriteOnly);
            password.write(kPassword.toUtf8());
            password.close();
            for (const char* sub : {"/md/new", "/md/cur", "/md/tmp"})
                QDir().mkpath(folder + sub);
            f = measure("mpop",
                        {"-C", "/dev/null", "-q", "--host=127.0.0.1", "--port=" + port,
                         "--user=" + kUser, "--passwordeval=cat " + folder + "/password",
                         "--auth=user", "--tls=off", keep ? "--keep=on" : "--keep=off",
                         "--only-new=off", "--uidls-file=" + folder + "/uidls",
                         "--delivery=maildir," + folder + "/md"},
                        out);
            // mpop's own model: every message synced before it is taken as delivered.
            f.syncs = int(QDir(folder + "/md/new").entryList(QDir::Files).size());
            f.ok = f.ok && f.syncs == expected;
            break;
        }
        default:
            break;
        }
        if (!f.ok) {
            std::fprintf(stderr, "%s failed; see %s\n", kSideNames[side], qPrintable(out));
            work_.setAutoRemove(false);
            return f;
        }
        QDir(folder).removeRecursively();
        settle(work_.path());
        return f;
    }

    // The four sides on one mailbox, leaving the mail or removing it: medians of kRounds.
    bool compare(const char* name, const std::vector<QByteArray>& messages, bool keep) {
        const int n = int(messages.size());
        std::map<int, std::vector<Figures>> all;
        fill(messages);
        for (int side = 0; side < sides_; ++side) // warm-up: each side once, alike
            if (!runSide(Side(side), true, n).ok) return false;
        for (int round = 0; round < kRounds; ++round) {
            for (int k = 0; k < sides_; ++k) {
                const Side side = Side((round + k) % sides_);
                if (!keep) fill(messages);
                const Figures f = runSide(side, keep, n);
                if (!f.ok) return false;
                all[side].push_back(f);
            }
        }
        print(name, keep, all, sides_);
        return true;
    }

private:
    static double median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    static void print(const char* name, bool keep, std::map<int, std::vector<Figures>>& all,
                      int sides) {
        double wall[kSides], cpu[kSides], sys[kSides], peak[kSides];
        for (int side = 0; side < sides; ++side) {
            std::vector<double> w, c, y, p;
            for (const Figures& f : all[side]) {
                w.push_back(f.wall);
                c.push_back(f.cpu);
                y.push_back(f.sys);
                p.push_back(double(f.peakKb));
            }
            wall[side] = median(w);
            cpu[side] = median(c);
            sys[side] = median(y);
            peak[side] = median(p);
        }
        std::vector<double> startShare;
        for (const Figures& f : all[Pickup])
            startShare.push_back((f.wall - f.inner) / f.wall);
        std::printf("%s, %s:\n", name, keep ? "kept on the server" : "removed");
        for (int side = 0; side < sides; ++side)
            std::printf("  %-9s wall %7.3f s  cpu %7.3f s (system %6.3f s)  peak RSS %7.1f MB  "
                        "syncs %d\n",
                        kSideNames[side], wall[side], cpu[side], sys[side], peak[side] / 1024,
                        all[side].front().syncs);
        if (sides < kSides) {
            std::printf("  start-up and end %.0f %% of the pickup's wall time\n",
                        100 * median(startShare));
            std::fflush(stdout);
            return;
        }
        std::printf("  pickup / bare+sync %.2f   pickup / mpop %.2f   pickup / bare %.2f   "
                    "start-up and end %.0f %% of the pickup's wall time\n",
                    wall[Pickup] / wall[BareSync], wall[Pickup] / wall[Mpop],
                    wall[Pickup] / wall[Bare], 100 * median(startShare));
        std::fflush(stdout);
    }

    DovecotServer& server_;
    QTemporaryDir& work_;
    int sides_;
    int runs_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList sizes = app.arguments().mid(1);
    const bool pickupOnly = sizes.removeAll(QStringLiteral("--pickup-only")) > 0;
    if (sizes.isEmpty()) sizes = {"200", "2000", "10000", "large"};
    DovecotServer server;
    if (!server.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.error()));
        return 1;
    }
    server.setUser(kUser, kPassword);
    QTemporaryDir work;
    Bench bench(server, work, pickupOnly);
    for (const QString& size : sizes) {
        std::vector<QByteArray> messages;
        QByteArray name;
        if (size == "large") {
            messages.push_back(largeMessage());
            name = "one message of " + QByteArray::number(messages[0].size() / 1e6, 'f', 1) + " MB";
        } else {
            for (int n = 1; n <= size.toInt(); ++n)
                messages.push_back(benchMessage(n));
            name = size.toUtf8() + " messages of about 20 KB";
        }
        for (const bool keep : {true, false})
            if (!bench.compare(name.constData(), messages, keep)) return 1;
    }
    return 0;
}
