// The whole pickup against scripted POP3 conversations: which commands go out together and which
// wait for their answers, what the pickup's memory grows by, and what a full disk leaves.
#include "core/ProfileFiles.h"
#include "core/ProgramFolder.h"
#include "engine/CollectMailbox.h"
#include "engine/EngineState.h"
#include "engine/ErrorLog.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"
#include "platform/pop3/CurlPop3Session.h"
#include "store/MessagePaths.h"
#include "store/MessageRecord.h"
#include "tests/support/CountingEngineHost.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeTextViewer.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TempFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <sys/mount.h>

using namespace testing_support;

namespace {

const QString kMailbox = QStringLiteral("bob@x.org");

QByteArray number(qint64 n) {
    return QByteArray::number(n);
}

// A plain message from Bert, "Note n", with `body` (CR LF lines).
QByteArray note(int n, const QByteArray& body = "A short note.\r\n") {
    return "From: Bert <bert@y.org>\r\nTo: bob@x.org\r\nSubject: Note " + number(n) +
           "\r\nDate: Sat, 9 Mar 2024 14:00:00 +0000\r\nMessage-ID: <" + number(n) +
           "@y.org>\r\n\r\n" + body;
}

// Note n with `content` attached as "report.bin" (base64 in 76-character lines).
QByteArray withAttachment(int n, const QByteArray& content) {
    const QByteArray encoded = content.toBase64();
    QByteArray lines;
    lines.reserve(encoded.size() + encoded.size() / 38 + 2);
    for (qsizetype at = 0; at < encoded.size(); at += 76)
        lines += encoded.mid(at, 76) + "\r\n";
    return "From: Bert <bert@y.org>\r\nTo: bob@x.org\r\nSubject: Note " + number(n) +
           "\r\nDate: Sat, 9 Mar 2024 14:00:00 +0000\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n--b1\r\n"
           "Content-Type: text/plain\r\n\r\nThe report is attached.\r\n--b1\r\n"
           "Content-Type: application/octet-stream\r\n"
           "Content-Disposition: attachment; filename=\"report.bin\"\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\n" +
           lines + "--b1--\r\n";
}

QByteArray randomBytes(qsizetype size, unsigned seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    std::mt19937_64 random(seed);
    for (qsizetype at = 0; at + 8 <= size; at += 8) {
        const quint64 value = random();
        std::memcpy(bytes.data() + at, &value, 8);
    }
    return bytes;
}

// A multi-line reply as a server sends it: dot-stuffed, ended by ".".
QByteArray multiLine(const QByteArray& body) {
    QByteArray out = "+OK\r\n" + (body.startsWith('.') ? "." + body : body);
    out.replace("\r\n.", "\r\n..");
    return out + ".\r\n";
}

QByteArray headerOf(const QByteArray& message) {
    return message.left(message.indexOf("\r\n\r\n") + 2);
}

// How the server takes a run of commands.
enum class Flow {
    Together, // every command first, then every answer: only a pipelining client gets through
    Alone,    // each command answered before the next may come
    Either,   // each command answered as it comes
};

// Runs of commands `line(k)` and their answers `reply(k)`, k = 1..count, taken in `flow`.
QList<ScriptStep> run(int count, Flow flow, const std::function<QByteArray(int)>& line,
                      const std::function<QByteArray(int)>& reply) {
    QList<ScriptStep> steps;
    for (int k = 1; k <= count; ++k) {
        if (flow == Flow::Together) {
            steps << expect(line(k) + "\r\n");
            continue;
        }
        steps << (flow == Flow::Alone ? expectAlone(line(k) + "\r\n") : expect(line(k) + "\r\n"))
              << send(reply(k));
    }
    if (flow == Flow::Together)
        for (int k = 1; k <= count; ++k)
            steps << send(reply(k));
    return steps;
}

QList<int> from(int first, int count) {
    QList<int> numbers;
    for (int k = 0; k < count; ++k)
        numbers << first + k;
    return numbers;
}

QList<int> oneTo(int n) {
    return from(1, n);
}

// A pickup's login, listing and headers of `messages` (uids u<uids[0]>, ... in order; u1, u2,
// ... when not given).
QList<ScriptStep> openingScript(const QList<QByteArray>& messages, bool pipelining, Flow flow,
                                QList<int> uids = {}) {
    const int n = int(messages.size());
    if (uids.isEmpty()) uids = oneTo(n);
    QByteArray list, uidl;
    qint64 total = 0;
    for (int i = 1; i <= n; ++i) {
        list += number(i) + ' ' + number(messages[i - 1].size()) + "\r\n";
        uidl += number(i) + " u" + number(uids[i - 1]) + "\r\n";
        total += messages[i - 1].size();
    }
    QList<ScriptStep> steps = {send("+OK ready\r\n"),
                               expect("CAPA\r\n"),
                               send("+OK\r\nUSER\r\nTOP\r\nUIDL\r\n" +
                                    QByteArray(pipelining ? "PIPELINING\r\n" : "") + ".\r\n"),
                               expect("USER bob\r\n"),
                               send("+OK\r\n"),
                               expect("PASS s3cret\r\n"),
                               send("+OK\r\n"),
                               expect("NOOP\r\n"),
                               send("+OK\r\n"),
                               expect("STAT\r\n"),
                               send("+OK " + number(n) + ' ' + number(total) + "\r\n"),
                               expect("LIST\r\n"),
                               send("+OK\r\n" + list + ".\r\n"),
                               expect("UIDL\r\n"),
                               send("+OK\r\n" + uidl + ".\r\n")};
    steps += run(
        n, flow, [](int k) { return "TOP " + number(k) + " 0"; },
        [&](int k) { return multiLine(headerOf(messages[k - 1]) + "\r\n"); });
    return steps;
}

// The whole pickup of `messages`: the opening, the ones in `downloaded` downloaded (all when not
// given), the ones in `removed` deleted, QUIT. The RETRs are each answered before the next may
// come where the flow is Alone, else as they come.
QList<ScriptStep> pickupScript(const QList<QByteArray>& messages, bool pipelining, Flow flow,
                               const QList<int>& removed, const QList<int>& uids = {},
                               QList<int> downloaded = {}) {
    if (downloaded.isEmpty()) downloaded = oneTo(int(messages.size()));
    QList<ScriptStep> steps = openingScript(messages, pipelining, flow, uids);
    steps += run(
        int(downloaded.size()), flow == Flow::Alone ? Flow::Alone : Flow::Either,
        [&](int k) { return "RETR " + number(downloaded[k - 1]); },
        [&](int k) { return multiLine(messages[downloaded[k - 1] - 1]); });
    steps += run(
        int(removed.size()), flow, [&](int k) { return "DELE " + number(removed[k - 1]); },
        [](int) { return QByteArray("+OK\r\n"); });
    steps << expect("QUIT\r\n") << send("+OK\r\n");
    return steps;
}

// Sessions that give up on a silent server within seconds, not a minute.
class QuickSessions : public platform::pop3::Pop3SessionFactory {
public:
    std::unique_ptr<platform::pop3::Pop3Session> create() override {
        auto session = std::make_unique<platform::pop3::CurlPop3Session>();
        session->ConnectTimeoutMs = 5000;
        session->ResponseTimeoutMs = 5000;
        return session;
    }
};

// A program folder whose Default profile has the mailbox bob@x.org, picked up with removal
// from a scripted server.
struct ScriptedPickup {
    explicit ScriptedPickup(RecordingEngineHost& host) : host(host) {
        core::setProgramFolder(program.path());
        profile = core::ProfileFolder(program.path(), "Default");
        host.profileDir = profile;
        host.mailboxes = {kMailbox};
        host.setOption("PDelete", 2, "True");
    }
    ~ScriptedPickup() { core::setProgramFolder({}); }

    void collect(const ScriptedServer& server) {
        program.write("profiles/Default/" + kMailbox + "/comms.mhd",
                      "127.0.0.1,bob,s3cret,s,0," + number(server.port()) + "\r\n");
        engine::CollectMailbox(host, state, kMailbox, true);
    }
    // Every line of the Mail In index read as a record; a line that is not one fails the test.
    QList<store::MessageRecord> records() const {
        QList<store::MessageRecord> out;
        for (const QString& line : platform::readLines(store::InboxIndex(profile, "Default"))) {
            const auto record = store::MessageRecord::parse(line);
            EXPECT_TRUE(record) << "a broken index line: " << line.toStdString();
            if (record) out.append(*record);
        }
        return out;
    }
    QStringList ids() const {
        QStringList out;
        for (const store::MessageRecord& record : records())
            out << record.Id;
        return out;
    }
    // The mailbox folder's files and their bytes.
    QMap<QString, QByteArray> stored() const {
        QMap<QString, QByteArray> files;
        const QDir folder(store::MailboxFolder(profile, kMailbox));
        for (const QString& name : folder.entryList(QDir::Files))
            if (name != "comms.mhd") files.insert(name, readBytes(folder.filePath(name)));
        return files;
    }
    QStringList workFiles() const {
        return QDir(program.file("temp")).entryList({"*.eml"}, QDir::Files);
    }

    RecordingEngineHost& host;
    TempFolder program;
    QString profile;
    FakeDialogs dialogs;
    platform::ScopedService<platform::Dialogs> useDialogs{dialogs};
    FakeTextViewer viewer;
    platform::ScopedService<platform::TextViewer> useViewer{viewer};
    QuickSessions sessions;
    platform::ScopedService<platform::pop3::Pop3SessionFactory> useSessions{sessions};
    engine::EngineState state;
};

qint64 statusKb(const char* field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ')[0].toLongLong();
    return -1;
}

// Starts the peak (VmHWM) afresh from the present size; returns that size in kB.
qint64 resetPeakKb() {
    QFile clear("/proc/self/clear_refs");
    EXPECT_TRUE(clear.open(QIODevice::WriteOnly) && clear.write("5") == 1);
    clear.close();
    return statusKb("VmRSS:");
}

} // namespace

TEST(PickupPipelining, TopsAndDelesGoOutTogetherWhenOfferedAndOneByOneWhenNotStoringTheSame) {
    const QList<QByteArray> messages = {
        note(1), note(2, ".starts with a dot\r\n..two\r\n.\r\nend\r\n"),
        withAttachment(3, randomBytes(3000, 3)),
        note(4, "<html><body><p>Hello</p></body></html>\r\n")
            .replace("Message-ID", "Content-Type: text/html\r\nMessage-ID")};
    const struct {
        const char* name;
        bool offered;
        Flow flow;
    } cases[] = {{"PIPELINING offered", true, Flow::Together},
                 {"PIPELINING not offered", false, Flow::Alone}};
    QMap<QString, QByteArray> stored[2];
    QStringList ids[2];
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(cases[c].name);
        RecordingEngineHost host;
        ScriptedPickup pickup(host);
        ScriptedServer server(pickupScript(messages, cases[c].offered, cases[c].flow, oneTo(4)));
        pickup.collect(server);
        ASSERT_TRUE(server.waitUntilClosed());
        EXPECT_EQ(server.failure().toStdString(), "");
        EXPECT_TRUE(server.completed());
        EXPECT_EQ(host.downloadStatus(), "Download complete: 4 checked, 4 new messages downloaded");
        stored[c] = pickup.stored();
        ids[c] = pickup.ids();
    }
    EXPECT_EQ(ids[0], (QStringList{"u1", "u2", "u3", "u4"}));
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_EQ(stored[0].keys(), stored[1].keys());
    EXPECT_TRUE(stored[0] == stored[1]);
    // The server stuffed every line that starts with a dot; the page has them as they were.
    EXPECT_TRUE(
        stored[0].value("u2.htm").contains("\n.starts with a dot<BR>\r\n..two<BR>\r\n.<BR>"))
        << stored[0].value("u2.htm").toStdString();
    EXPECT_EQ(stored[0].value("u3report.bin"), randomBytes(3000, 3));
}

namespace {

// A host that lets the test look on as the pickup shows its status texts.
struct WatchedHost : RecordingEngineHost {
    std::function<void(const QString&)> onStatus;
    void UpdateStatus(const QString& text) override {
        RecordingEngineHost::UpdateStatus(text);
        if (onStatus) onStatus(text);
    }
};

const QRegularExpression kDownloading(QStringLiteral("^Downloading message (\\d+)$"));

// Runs the pickup against `server`, which must see its script played through, and gives what
// the client had sent when the loop began each download ("Downloading message i"), by i.
QMap<int, QByteArray> collectWatched(ScriptedPickup& pickup, WatchedHost& host,
                                     ScriptedServer& server) {
    QMap<int, QByteArray> sent;
    host.onStatus = [&server, &sent](const QString& text) {
        const QRegularExpressionMatch asked = kDownloading.match(text);
        if (asked.hasMatch()) sent[asked.captured(1).toInt()] = server.sentSoFar();
    };
    pickup.collect(server);
    host.onStatus = nullptr;
    EXPECT_TRUE(server.waitUntilClosed());
    EXPECT_EQ(server.failure().toStdString(), "");
    EXPECT_TRUE(server.completed());
    return sent;
}

QList<QByteArray> notes(const QList<int>& numbers) {
    QList<QByteArray> out;
    for (int n : numbers)
        out << note(n);
    return out;
}

// The mailbox holds the notes `numbers` (uids u<n>) as a pickup stored them.
void storeBefore(ScriptedPickup& pickup, const QList<int>& numbers) {
    ScriptedServer server(
        pickupScript(notes(numbers), false, Flow::Either, oneTo(int(numbers.size())), numbers));
    pickup.collect(server);
    ASSERT_TRUE(server.waitUntilClosed());
    ASSERT_EQ(server.failure().toStdString(), "");
}

} // namespace

// Without PIPELINING each command waits for the reply to the one before (the script's server
// fails any line that comes with another behind it), and a RETR goes out only when the loop has
// stored the message before and asks for the next: nothing is asked for ahead, and a message
// the loop passes over (a duplicate) is not asked for at all.
TEST(PickupPipelining, NoCommandGoesOutBeforeTheLastReplyWithoutPipelining) {
    WatchedHost host;
    ScriptedPickup pickup(host);
    storeBefore(pickup, {3});
    ScriptedServer server(
        pickupScript(notes(oneTo(5)), false, Flow::Alone, oneTo(5), oneTo(5), {1, 2, 4, 5}));
    const QMap<int, QByteArray> sentWhenAsked = collectWatched(pickup, host, server);
    EXPECT_EQ(host.downloadStatus().toStdString(),
              "Download complete: 5 checked, 4 new messages downloaded");
    EXPECT_EQ(sentWhenAsked.keys(), (QList<int>{1, 2, 4, 5}));
    const QMap<int, QByteArray> lastSent = {
        {1, "TOP 5 0\r\n"}, {2, "RETR 1\r\n"}, {4, "RETR 2\r\n"}, {5, "RETR 4\r\n"}};
    for (auto [i, last] : lastSent.asKeyValueRange())
        EXPECT_TRUE(sentWhenAsked.value(i).endsWith(last))
            << "message " << i << ": the client had sent "
            << sentWhenAsked.value(i).right(40).toStdString();
}

// Where the server pipelines, the RETRs of the next messages go out while one is stored, and
// only of those the loop will store: not beyond "collect the first", not the duplicates.
TEST(PickupPipelining, CollectTheFirstThreeOfTenSendsThreeRetrs) {
    const struct {
        const char* name;
        int collectFirst; // 0: no limit
        QList<int> storedBefore;
        QList<int> downloaded;
        const char* status;
    } cases[] = {
        {"the first 3 of 10",
         3,
         {},
         {1, 2, 3},
         "Download complete: 3 checked, 3 new messages downloaded"},
        {"the first 4 of 10, three of them stored before",
         4,
         {2, 5, 6},
         {1, 3, 4, 7},
         "Download complete: 7 checked, 4 new messages downloaded"},
        {"all 10, three of them stored before",
         0,
         {2, 5, 6},
         {1, 3, 4, 7, 8, 9, 10},
         "Download complete: 10 checked, 7 new messages downloaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WatchedHost host;
        ScriptedPickup pickup(host);
        if (!c.storedBefore.isEmpty()) storeBefore(pickup, c.storedBefore);
        if (c.collectFirst > 0)
            pickup.program.write("profiles/Default/" + kMailbox + "ADV.prf",
                                 "PCounter,1,True\r\nPTxtCollectFirst,0," + number(c.collectFirst) +
                                     "\r\n");
        const int removedUpTo = c.downloaded.last();
        ScriptedServer server(pickupScript(notes(oneTo(10)), true, Flow::Together,
                                           oneTo(removedUpTo), oneTo(10), c.downloaded));
        const QMap<int, QByteArray> sentWhenAsked = collectWatched(pickup, host, server);
        EXPECT_EQ(server.received().count("RETR "), c.downloaded.size());
        EXPECT_EQ(host.downloadStatus().toStdString(), c.status);
        // The second download was asked for ahead, before the loop came to it.
        EXPECT_TRUE(
            sentWhenAsked.value(c.downloaded[1]).contains("RETR " + number(c.downloaded[1])));
    }
}

// A stop while a download runs and the next RETRs are on their way ends the session at once:
// the connection is dropped with nothing more sent (no removal, no QUIT, so the server removes
// nothing), where reading the replies out first could take as long as the downloads themselves.
TEST(PickupPipelining, AStopWithRetrsOnTheirWayDropsTheConnectionWithNothingMoreSent) {
    WatchedHost host;
    ScriptedPickup pickup(host);
    const QList<QByteArray> messages = notes(oneTo(3));
    const QByteArray second = multiLine(messages[1]);
    ScriptedServer server(openingScript(messages, true, Flow::Together) +
                          QList<ScriptStep>{expect("RETR 1\r\n"), send(multiLine(messages[0])),
                                            expect("RETR 2\r\n"), expect("RETR 3\r\n"),
                                            send(second.left(second.size() / 2)), stall()});
    host.onStatus = [&](const QString& text) {
        if (text == "Downloading message 2") pickup.state.StopMail = true;
    };
    pickup.collect(server);
    ASSERT_TRUE(server.waitUntilClosed());
    EXPECT_EQ(server.failure().toStdString(), "");
    EXPECT_TRUE(server.received().endsWith("RETR 2\r\nRETR 3\r\n"))
        << server.received().right(60).toStdString();
    EXPECT_TRUE(host.statuses.contains("Download Halted"));
    EXPECT_EQ(host.downloadStatus().toStdString(),
              "Download complete: 2 checked, 1 new messages downloaded");
    EXPECT_EQ(pickup.ids(), QStringList{"u1"});
}

TEST(PickupMemory, FiveThousandMessagesGrowThePeakByUnderThreeMegabytes) {
    CountingEngineHost host;
    ScriptedPickup pickup(host);
    {
        // The first pickup of a process sets up what every later one shares.
        QList<QByteArray> few;
        for (int i = 1; i <= 20; ++i)
            few << note(i);
        ScriptedServer warmUp(pickupScript(few, true, Flow::Either, oneTo(20)));
        pickup.collect(warmUp);
        ASSERT_EQ(host.rows, 20);
    }
    const int n = 5000;
    QList<QByteArray> messages;
    for (int i = 1; i <= n; ++i)
        messages << note(100 + i, "Line one of a short message.\r\nLine two.\r\n");
    ScriptedServer server(pickupScript(messages, true, Flow::Either, oneTo(n), from(101, n)));
    messages.clear();
    const qint64 before = resetPeakKb();
    pickup.collect(server);
    const qint64 growth = statusKb("VmHWM:") - before;
    ASSERT_TRUE(server.waitUntilClosed());
    EXPECT_EQ(server.failure().toStdString(), "");
    EXPECT_EQ(host.rows, 20 + n);
    EXPECT_LT(growth, 3 * 1024) << "peak grew by " << growth << " kB";
    RecordProperty("PeakGrowthKb", int(growth));
}

TEST(PickupMemory, ASeventyMegabyteMessageStaysWithinFortyMegabytesAndItsAttachmentIsExact) {
    CountingEngineHost host;
    ScriptedPickup pickup(host);
    {
        ScriptedServer warmUp(
            pickupScript({withAttachment(1, randomBytes(4000, 1))}, true, Flow::Either, {1}));
        pickup.collect(warmUp);
        ASSERT_EQ(host.rows, 1);
    }
    QByteArray attachment = randomBytes(50 * 1024 * 1024, 7);
    const QByteArray digest = QCryptographicHash::hash(attachment, QCryptographicHash::Sha256);
    QByteArray message = withAttachment(2, attachment);
    attachment = QByteArray();
    ASSERT_GT(message.size(), 69 * 1000 * 1000);
    ScriptedServer server(pickupScript({message}, true, Flow::Either, {1}, {2}));
    message = QByteArray();
    const qint64 before = resetPeakKb();
    pickup.collect(server);
    const qint64 growth = statusKb("VmHWM:") - before;
    ASSERT_TRUE(server.waitUntilClosed());
    EXPECT_EQ(server.failure().toStdString(), "");
    ASSERT_EQ(host.rows, 2);
    EXPECT_LT(growth, 40 * 1024) << "peak grew by " << growth << " kB";
    RecordProperty("PeakGrowthKb", int(growth));

    const QList<store::MessageRecord> records = pickup.records();
    ASSERT_EQ(records.size(), 2);
    QFile stored(
        store::StoredAttachmentFile(pickup.profile, kMailbox, records[1].Id, "report.bin"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << stored.fileName().toStdString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    ASSERT_TRUE(hash.addData(&stored));
    EXPECT_EQ(hash.result(), digest);
    EXPECT_EQ(pickup.workFiles(), QStringList());
}

namespace {

// Three messages of which the first (over a megabyte, so it goes through a work file) meets a
// full disk: it must stay on the server and leave no half of itself.
QList<QByteArray> firstDoesNotFit(qsizetype attachmentSize) {
    return {withAttachment(1, randomBytes(attachmentSize, 1)), note(2), note(3)};
}

void expectOnlyTheOthersStored(const ScriptedPickup& pickup, const ScriptedServer& server) {
    EXPECT_EQ(server.failure().toStdString(), "");
    EXPECT_TRUE(server.completed()) << "DELE 2 and DELE 3 only";
    EXPECT_EQ(pickup.ids(), (QStringList{"u2", "u3"}));
    const QByteArray log = readBytes(engine::ErrorLogFile());
    EXPECT_TRUE(log.contains("message 1 could not be") && log.contains("the disk is full"))
        << log.toStdString();
    EXPECT_EQ(pickup.workFiles(), QStringList());
}

} // namespace

TEST(PickupDiskFull, AMessageThatDoesNotFitStaysOnTheServerAndLeavesNoHalfMessage) {
    const struct {
        const char* name;
        FsOp op;
        QString path;
        bool filesGone; // the message's files are removed (a failed record leaves them)
    } cases[] = {
        {"the work file", FsOp::Append, ".eml", true},
        {"the attachment", FsOp::Write, "u1report.bin", true},
        {"the page", FsOp::Write, "u1.htm", true},
        {"the side file", FsOp::Write, "u1.hre", true},
        {"the record", FsOp::Append, ".mhd", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingEngineHost host;
        ScriptedPickup pickup(host);
        FaultyFileSystem disk;
        disk.failOn(c.op, c.path, 1, true);
        platform::ScopedService<platform::FileSystem> useDisk(disk);
        ScriptedServer server(
            pickupScript(firstDoesNotFit(1536 * 1024), false, Flow::Either, {2, 3}));
        pickup.collect(server);
        ASSERT_TRUE(server.waitUntilClosed());
        EXPECT_EQ(disk.failures(), 1);
        expectOnlyTheOthersStored(pickup, server);
        if (c.filesGone) {
            for (const QString& name : pickup.stored().keys())
                EXPECT_FALSE(name.startsWith("u1")) << name.toStdString();
        }
    }
}

namespace {

// A small tmpfs mounted over a folder for the length of a test (as root, where allowed).
class SmallDisk {
public:
    SmallDisk(const QString& folder, const char* size) : folder_(QFile::encodeName(folder)) {
        const QByteArray options = "size=" + QByteArray(size) + ",mode=755";
        mounted_ = ::mount("tmpfs", folder_.constData(), "tmpfs", 0, options.constData()) == 0;
        if (!mounted_) error_ = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const QString& error() const { return error_; }

private:
    QByteArray folder_;
    bool mounted_ = false;
    QString error_;
};

} // namespace

TEST(PickupDiskFull, OnARealSmallDiskTheMessageThatDoesNotFitStaysOnTheServer) {
    RecordingEngineHost host;
    ScriptedPickup pickup(host);
    SmallDisk disk(pickup.program.path(), "3m");
    if (!disk.mounted())
        GTEST_SKIP() << "not run: mounting a small file system was refused ("
                     << disk.error().toStdString() << ")";
    ScriptedServer server(
        pickupScript(firstDoesNotFit(4 * 1024 * 1024), false, Flow::Either, {2, 3}));
    pickup.collect(server);
    ASSERT_TRUE(server.waitUntilClosed());
    expectOnlyTheOthersStored(pickup, server);
    for (const QString& name : pickup.stored().keys())
        EXPECT_FALSE(name.startsWith("u1")) << name.toStdString();
}
