// A message from the POP3 server through the pickup's filters into Mail Out and out through the
// SMTP server, with the real servers on 127.0.0.1.
#include "core/MailboxFilePaths.h"
#include "core/MailboxOptionsFile.h"
#include "core/ProfileFiles.h"
#include "core/ProgramFolder.h"
#include "engine/CollectMailbox.h"
#include "engine/EngineState.h"
#include "platform/TextFile.h"
#include "platform/mime/MailMessage.h"
#include "store/MessagePaths.h"
#include "store/MessageRecord.h"
#include "tests/engine/DovecotProfile.h"
#include "tests/support/DovecotServer.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeTextViewer.h"
#include "tests/support/RecordingEngineHost.h"
#include "tests/support/SmtpServerEnvironment.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Null until the environment registered below has started the server, which googletest does before
// the first test runs.
SmtpTestServer* smtp = nullptr;

// The variable exists only so that the registration runs during static initialisation, before main
// starts the tests. googletest takes ownership of the environment, so nothing here may delete it.
[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new SmtpServerEnvironment(smtp, SmtpTestServer::Options{}));

// Matches whatever arrives, so the outcome of a test depends on the filter's options and not on
// its rule.
const QString kAllRule = "True,For all messages,on";

// Each test sets options and filters, delivers one or more messages to dovecot and runs the
// pickup. It then looks at both ends: what the SMTP server received, envelope included, and what
// the Mail Out index records.
class MainRoad : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pop.port()) << pop.error().toStdString();
        // The SMTP server outlives each test, so mail left from an earlier one would upset the
        // counts.
        smtp->clear();
        box.setUp(host);
        profile = box.profile;
        user = box.user;
        mailbox = box.mailbox;
        setLeaveOnServer(false);
    }

    // Unlike a line for receiving only, this one also names the SMTP host and port. The port is
    // the one called "open", and the tests ask for received mail under that same name.
    void setLeaveOnServer(bool leave) {
        program.write("profiles/Default/" + mailbox + "/comms.mhd",
                      QStringLiteral("127.0.0.1,%1,pw,127.0.0.1,%2,%3,%4,0,1,0,,,\r\n")
                          .arg(user)
                          .arg(leave ? 1 : 0)
                          .arg(pop.port())
                          .arg(smtp->port("open"))
                          .toUtf8());
    }
    // A filter has two halves, the entry in the host's list and a rule file in the profile, and
    // both must carry the same name. The options are eleven fields separated by commas, so a value
    // counts by its position: the forwarding address is the third, the reply page the ninth.
    void addFilter(const QString& name, const QString& options) {
        host.filters.push_back({true, name, options, mailbox, mailbox});
        platform::writeLines(core::ProfileFiles(profile, "Default").RuleFile(name), {kAllRule});
    }
    void deliver(const QByteArray& body = "Line one of the note\n") {
        pop.deliver(user, "From: Bert <bert@y.org>\nTo: " + mailbox.toUtf8() +
                              "\nSubject: Note\nDate: Sat, 9 Mar 2024 14:00:00 +0000\n\n" + body);
    }
    // Outgoing mail is sent within this same call, which is why the tests can question the SMTP
    // server as soon as it returns.
    void collect() { engine::CollectMailbox(host, state, mailbox, false); }
    // Sent messages keep their record in this index, so the tests can check the Id and Status
    // after delivery.
    QList<store::MessageRecord> outbox() const {
        QList<store::MessageRecord> out;
        for (const QString& line : platform::readLines(store::OutboxIndex(profile, "Default")))
            if (const auto record = store::MessageRecord::parse(line)) out.append(*record);
        return out;
    }

    DovecotServer& pop = DovecotServer::shared();
    DovecotProfile box;
    TempFolder& program = box.program;
    QString profile, user, mailbox;
    FakeDialogs dialogs;
    platform::ScopedService<platform::Dialogs> useDialogs{dialogs};
    FakeTextViewer viewer;
    platform::ScopedService<platform::TextViewer> useViewer{viewer};
    RecordingEngineHost host;
    engine::EngineState state;
};

} // namespace

TEST_F(MainRoad, AForwardingFilterDeliversTheMessageWithItsInformationFile) {
    host.setOption("PAddInfo", 0, "1");
    host.setOption("PMime", 0, "True");
    addFilter("Boss", ",,boss@q.org,,,,,,,,");
    deliver();
    collect();

    const QList<ReceivedMail> mail = smtp->received("open");
    ASSERT_EQ(mail.size(), 1);
    EXPECT_EQ(mail[0].rcptTos, QStringList{"boss@q.org"});
    // The forward goes out under the address of the original sender, not that of the mailbox.
    EXPECT_EQ(mail[0].mailFrom, "bert@y.org");
    EXPECT_TRUE(mail[0].content.contains("Subject: Fw: Note"));
    EXPECT_TRUE(mail[0].content.contains("vantro_info.txt"));
    const QList<store::MessageRecord> out = outbox();
    ASSERT_EQ(out.size(), 1);
    // The start of the Id and the Status tell the two kinds of automatic mail apart: 0fw with 10
    // for a forward, 0au with 11 for a reply.
    EXPECT_TRUE(out[0].Id.startsWith("0fw"));
    EXPECT_EQ(out[0].Status, "10");
}

TEST_F(MainRoad, TheMailboxsOwnForwardingAddressesTakeAFiltersForward) {
    core::MailboxOptionsForm form;
    form.useSettingsBelow = true;
    form.advancedTo = "ann@q.org";
    form.advancedCc = "cc@q.org";
    form.advancedBcc = "hidden@q.org";
    // Must succeed before the pickup: without these options the filter's own addresses would be
    // used and the checks below would mean nothing.
    ASSERT_TRUE(core::WriteMailboxOptions(core::MailboxOptionsPath(profile, mailbox), form));
    addFilter("Boss", ",,boss@q.org,copy@q.org,blind@q.org,,,,,,");
    deliver();
    collect();

    const QList<ReceivedMail> mail = smtp->received("open");
    ASSERT_EQ(mail.size(), 1);
    // Compared as sets, because the order of the recipients does not matter here.
    EXPECT_EQ(QSet<QString>(mail[0].rcptTos.begin(), mail[0].rcptTos.end()),
              (QSet<QString>{"ann@q.org", "cc@q.org", "hidden@q.org"}));
    const QString headers =
        QString::fromUtf8(mail[0].content.left(mail[0].content.indexOf("\r\n\r\n")));
    EXPECT_TRUE(headers.contains("To: ann@q.org")) << headers.toStdString();
    EXPECT_TRUE(headers.contains("Cc: cc@q.org")) << headers.toStdString();
    // The blind recipient was in the envelope above but must not show anywhere in the message. The
    // three addresses of the filter must not show either, as the mailbox's own replace them and
    // are not added to them.
    for (const char* absent : {"Bcc:", "hidden@q.org", "boss@q.org", "copy@q.org", "blind@q.org"})
        EXPECT_FALSE(mail[0].content.contains(absent)) << absent;
}

// Addresses typed with a name: the envelope gets the bare address, the header keeps the name.
TEST_F(MainRoad, TheMailboxsOwnNamedForwardingAddressesArriveWithTheirNames) {
    struct Case {
        QString typedTo, address, name;
        int originalFrom = 0; // 2: the forward comes from its first recipient
    };
    // The quoted names hold characters that also separate or mark addresses. The comma in "Lee,
    // Ann" must not split one recipient into two, and the @ in "ann@home" must not make the name
    // pass for the address.
    const Case cases[] = {
        {"Ann Lee <ann@q.org>", "ann@q.org", "Ann Lee"},
        {QString::fromUtf8("Zoë Ünal <zoe@q.org>"), "zoe@q.org", QString::fromUtf8("Zoë Ünal")},
        {"\"Lee, Ann\" <lee@q.org>", "lee@q.org", "Lee, Ann"},
        {"\"ann@home\" <ann@q.org>", "ann@q.org", "ann@home"},
        {"\"Lee, Ann\" <lee@q.org>", "lee@q.org", "Lee, Ann", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typedTo.toStdString());
        // Mail and filters both pile up, so each round clears them; otherwise the second case
        // would find two messages and two filters.
        smtp->clear();
        core::MailboxOptionsForm form;
        form.useSettingsBelow = true;
        form.advancedTo = c.typedTo;
        form.originalFrom = c.originalFrom;
        ASSERT_TRUE(core::WriteMailboxOptions(core::MailboxOptionsPath(profile, mailbox), form));
        host.filters.clear();
        addFilter("Boss", ",,boss@q.org,,,,,,,,");
        deliver("For " + c.address.toUtf8() + "\n");
        collect();

        const QList<ReceivedMail> mail = smtp->received("open");
        ASSERT_EQ(mail.size(), 1);
        EXPECT_EQ(mail[0].rcptTos, QStringList{c.address});
        EXPECT_EQ(mail[0].mailFrom, c.originalFrom == 2 ? c.address : "bert@y.org");
        // The message is read back with the program's own reader, so names are compared after
        // decoding and it does not matter how the header quotes or encodes them.
        const auto read = platform::mime::readMailMessage(mail[0].content, program.path());
        ASSERT_TRUE(read);
        ASSERT_EQ(read->Recipients.size(), 1);
        EXPECT_EQ(read->Recipients[0].Address, c.address);
        EXPECT_EQ(read->Recipients[0].Name, c.name);
        if (c.originalFrom == 2) {
            EXPECT_EQ(read->From, c.name);
        }
        const QByteArray headers = mail[0].content.left(mail[0].content.indexOf("\r\n\r\n"));
        // With a signed char a byte of 0x80 or more is negative, so an unencoded ë, which is 0xC3
        // 0xAB in UTF-8, would fail here.
        EXPECT_TRUE(std::all_of(headers.begin(), headers.end(), [](char b) { return b > 0; }))
            << "a name that is not ASCII goes encoded";
        EXPECT_FALSE(mail[0].content.contains("boss@q.org"));
    }
}

TEST_F(MainRoad, ATextForwardArrivesAsText) {
    // Position 1 of PMime asks for plain text, where the first test sets position 0.
    host.setOption("PMime", 1, "True");
    addFilter("Boss", ",,boss@q.org,,,,,,,,");
    deliver("Plain words only\n");
    collect();

    const QList<ReceivedMail> mail = smtp->received("open");
    ASSERT_EQ(mail.size(), 1);
    EXPECT_TRUE(mail[0].content.contains("Plain words only"));
    EXPECT_FALSE(mail[0].content.contains("<HTML>")) << "the text, not the page source";
}

TEST_F(MainRoad, APageReplyGoesBackToTheSender) {
    const QString reply = program.write("reply.htm", "<p>I am away</p>");
    // No forwarding address is given, so the reply is the only mail to expect. The page is passed
    // as a path and must exist before the pickup.
    addFilter("Away", ",True,,,,,,1," + reply + "," + mailbox + ",");
    deliver();
    collect();

    const QList<store::MessageRecord> out = outbox();
    ASSERT_EQ(out.size(), 1);
    EXPECT_TRUE(out[0].Id.startsWith("0au"));
    EXPECT_EQ(out[0].Status, "11");
    const QList<ReceivedMail> mail = smtp->received("open");
    ASSERT_EQ(mail.size(), 1);
    EXPECT_EQ(mail[0].rcptTos, QStringList{"bert@y.org"});
    EXPECT_TRUE(mail[0].content.contains("I am away"));
}

TEST_F(MainRoad, AMessagePickedUpAgainIsNotForwardedOrRepliedTwice) {
    setLeaveOnServer(true);
    const QString reply = program.write("reply.htm", "<p>I am away</p>");
    addFilter("Both", ",,boss@q.org,,,,,1," + reply + "," + mailbox + ",");
    deliver();
    collect();
    // One forward and one reply. This has to hold before the second pickup, or an unchanged count
    // would prove nothing.
    ASSERT_EQ(smtp->received("open").size(), 2);

    // Without its index the pickup no longer finds the message among those stored and takes it
    // again from the server, where it was left. Otherwise it would be passed over before any
    // filter saw it.
    QFile::remove(store::InboxIndex(profile, "Default"));
    collect();
    EXPECT_EQ(smtp->received("open").size(), 2);
    QStringList ids;
    for (const store::MessageRecord& record : outbox())
        ids.append(record.Id);
    // Mail Out too must hold only the two records of the first run, each under its own Id.
    EXPECT_EQ(ids.size(), 2);
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 2) << "no Id twice in Mail Out";
}
