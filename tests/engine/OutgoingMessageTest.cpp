/*
 * Drives SendOutgoingMessage against a temporary profile folder and an SMTP double, then checks
 * what was handed to the wire. Each case writes the message's files, builds a record, and calls
 * send, which reads the squash settings and makes one run over the shared host, state and
 * component. The double keeps one entry per send, in order, so a case can tell the message's own
 * send from the squashed copies that follow it. The outcome, the host's status lines and the
 * engine state are checked beside those entries.
 */
#include "engine/OutgoingMessage.h"
#include "engine/EngineState.h"
#include "platform/smtp/SmtpFactory.h"
#include "store/MessagePaths.h"
#include "tests/support/FakeEventPump.h"
#include "tests/support/FakeSmtp.h"
#include "tests/support/RecordingEngineHost.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace engine;
using platform::ScopedService;
using platform::SmtpAttachment;
using platform::SmtpComponent;
using testing_support::FakeEventPump;
using testing_support::FakeSmtp;
using testing_support::FakeSmtpSend;
using testing_support::readBytes;
using testing_support::RecordingEngineHost;
using testing_support::TempFolder;

namespace {

const QString kAcct = "ann";

// A profile with the mailbox "ann", the run's component on a FakeSmtp, and the steps of one
// record as the sending run calls them.
struct Outbox {
    // Members are built in this order and destroyed in reverse. The component comes last, so the
    // fakes are registered before it is created and outlive it. Moving it above smtpService would
    // create it before the FakeSmtp is in place.
    TempFolder profile;
    FakeSmtp smtp;
    ScopedService<platform::SmtpFactory> smtpService{smtp};
    FakeEventPump pump;
    ScopedService<platform::EventPump> pumpService{pump};
    RecordingEngineHost host;
    EngineState state;
    std::unique_ptr<SmtpComponent> component = platform::newSmtpComponent();

    Outbox() {
        host.profileDir = profile.path();
        component->setMailServer("127.0.0.1");
    }

    // The path ends with its separator: the tests append a file name directly, as in folder() +
    // "m1.htm".
    QString folder() const { return store::MailboxFolder(profile.path(), kAcct); }
    void file(const QString& name, const QByteArray& bytes) const {
        profile.write(kAcct + "/" + name, bytes);
    }
    core::ProfileFiles files() const { return {profile.path(), "Default"}; }

    // An outbox record of "ann" with the given fields (stored as written here).
    static store::MessageRecord record(const QString& to, const QString& format = "html",
                                       const QString& attachments = {}, const QString& cc = {},
                                       const QString& bcc = {},
                                       const QString& from = "me@example.com") {
        // The fields are joined with commas, so a comma inside a value has to be written %2C:
        // "Hello%2C you" is sent as the subject "Hello, you". The parameters are not in field
        // order, and from fills two fields. The parse result is dereferenced unchecked, so the
        // arguments must form a valid record.
        return *store::MessageRecord::parse(QStringList{"m1", "9", to, from, from, cc, bcc, format,
                                                        "Hello%2C you", "d", attachments, "8000",
                                                        kAcct}
                                                .join(','));
    }

    // The squash settings are read anew on each call, so options and .prf files must be in place
    // before it. The two numbers feed the status text: 1 and 2 give "Message 1 of 2".
    OutgoingOutcome send(const store::MessageRecord& r, long number = 1, long of = 2) {
        const SendSquashSettings squash = ReadSendSquashSettings(host, files());
        const OutgoingRun run{host, state, *component, profile.path(), kAcct, squash, of};
        return SendOutgoingMessage(run, r, number);
    }
};

} // namespace

TEST(OutgoingMessage, SendsStoredAttachmentsWithContentIdAndEveryRecipientType) {
    Outbox box;
    box.file("m1.htm", "<p>page</p>");
    // An attachment is stored under the record's id followed by its name, so "pic.gif" of record
    // m1 is the file m1pic.gif. No m1gone.txt is written, which makes the third listed attachment
    // the missing one.
    box.file("m1pic.gif", "GIF89a");
    box.file("m1doc.pdf", "%PDF");
    // A row pairs a content id with an attachment name. Only pic.gif has one here, so doc.pdf
    // shows the result without a row: empty header text and flags 0.
    box.file("m1.hre", "--- ATTACHMENT HEADERS ---\r\ncid123,pic.gif\r\n"
                       "--- END ATTACHMENT HEADERS ---\r\n");
    box.host.windowVisible = true;

    const OutgoingOutcome out =
        box.send(Outbox::record("to@example.com", "html", "pic.gif; doc.pdf; gone.txt",
                                "cc@example.com", "bcc@example.com"),
                 1, 2);

    EXPECT_EQ(out.result, OutgoingResult::Codes);
    EXPECT_EQ(out.firstCode, 0);
    EXPECT_EQ(out.squashCode, 0);
    ASSERT_EQ(box.smtp.sends.size(), 1);
    const FakeSmtpSend& s = box.smtp.sends[0];
    EXPECT_TRUE(s.html);
    EXPECT_EQ(s.from, "me@example.com");
    EXPECT_EQ(s.subject, "Hello, you");
    EXPECT_EQ(s.body, "<p>page</p>");
    EXPECT_EQ(s.addresses(1), QStringList{"to@example.com"});
    EXPECT_EQ(s.addresses(2), QStringList{"cc@example.com"});
    EXPECT_EQ(s.addresses(3), QStringList{"bcc@example.com"});
    ASSERT_EQ(s.attachments.size(), 2); // the missing one is left out
    EXPECT_EQ(s.attachments[0].path, box.folder() + "m1pic.gif");
    EXPECT_EQ(s.attachments[0].name, "pic.gif");
    EXPECT_EQ(s.attachments[0].headerText, "Content-ID: <cid123>\r\n");
    EXPECT_EQ(s.attachments[0].flags, 256);
    EXPECT_EQ(s.attachments[1].path, box.folder() + "m1doc.pdf");
    EXPECT_EQ(s.attachments[1].name, "doc.pdf");
    EXPECT_EQ(s.attachments[1].headerText, "");
    EXPECT_EQ(s.attachments[1].flags, 0);

    EXPECT_EQ(box.host.statuses, QStringList{"Sending Message 1 of 2 (Subject: Hello, you)"});
    EXPECT_EQ(box.host.barValues, QList<int>{500});
    // A lower bound, so extra event pumping during a send does not break the test.
    EXPECT_GE(box.pump.pumps, 2);
    // Both status strings must be empty again once the send is over, though a status was shown
    // during it.
    EXPECT_TRUE(box.state.sSendStatus.isEmpty());
    EXPECT_TRUE(box.state.sSendStatusShort.isEmpty());
}

// An attachment may carry the name of a file the mailbox itself uses. The id prefix keeps the two
// apart: "comms.mhd" is read from m1comms.mhd, while the mailbox's own comms.mhd must keep its
// bytes.
TEST(OutgoingMessage, AttachmentNamedLikeProfileFilesLeavesThemAlone) {
    Outbox box;
    box.file("m1.htm", "page");
    box.file("comms.mhd", "pop,user,pw,smtp\r\n");
    box.file("m2.htm", "another message");
    box.file("m1comms.mhd", "attached one");
    box.file("m1m2.htm", "attached two");
    // Taken after the setup and before the send, sorted by name, so the later comparison shows any
    // file the send added, removed or renamed.
    const QStringList before = QDir(box.folder()).entryList(QDir::Files, QDir::Name);

    box.send(Outbox::record("to@example.com", "html", "comms.mhd; m2.htm; ../../etc/passwd"));

    EXPECT_EQ(readBytes(box.folder() + "comms.mhd"), "pop,user,pw,smtp\r\n");
    EXPECT_EQ(readBytes(box.folder() + "m2.htm"), "another message");
    EXPECT_EQ(QDir(box.folder()).entryList(QDir::Files, QDir::Name), before);
    ASSERT_EQ(box.smtp.sends.size(), 1);
    const QList<SmtpAttachment>& a = box.smtp.sends[0].attachments;
    ASSERT_EQ(a.size(), 2); // "passwd" is looked for as m1passwd in the folder only
    EXPECT_EQ(a[0].path, box.folder() + "m1comms.mhd");
    EXPECT_EQ(a[0].name, "comms.mhd");
    EXPECT_EQ(a[1].path, box.folder() + "m1m2.htm");
    EXPECT_EQ(box.smtp.sends[0].result, 0);
}

// m1.htm exists in all the cases, so a text record has to prefer its .txt over a page that is also
// there. Without the .txt, "<p>page</p>" goes out as "page" and is still not marked html.
TEST(OutgoingMessage, BodyFileByFormat) {
    struct Case {
        const char* what;
        QString format;
        bool hasText;
        QByteArray body;
        bool html;
    };
    const QList<Case> cases = {
        {"text sends its .txt", "text", true, "the text", false},
        {"empty format is text", "", true, "the text", false},
        {"text without .txt sends the page's text, not its markup", "text", false, "page", false},
        {"html sends the page", "html", true, "<p>page</p>", true},
    };
    for (const Case& c : cases) {
        // A fresh profile per case; otherwise the m1.txt of an earlier case would still be there
        // for the one that needs it absent.
        Outbox box;
        box.file("m1.htm", "<p>page</p>");
        if (c.hasText) box.file("m1.txt", "the text");
        box.send(Outbox::record("to@example.com", c.format));
        ASSERT_EQ(box.smtp.sends.size(), 1) << c.what;
        EXPECT_EQ(box.smtp.sends[0].body, c.body) << c.what;
        EXPECT_EQ(box.smtp.sends[0].html, c.html) << c.what;
    }
}

TEST(OutgoingMessage, OutcomesWhereNothingIsSent) {
    {
        Outbox box; // no body file
        const OutgoingOutcome out = box.send(Outbox::record("to@example.com", "html"));
        EXPECT_EQ(out.result, OutgoingResult::MissingBody);
        // The outcome names the file that was looked for, here the page, because the format is
        // html.
        EXPECT_EQ(out.bodyPath, box.folder() + "m1.htm");
        EXPECT_TRUE(box.smtp.sends.isEmpty());
    }
    {
        Outbox box;
        box.file("m1.htm", "page");
        const OutgoingOutcome out =
            box.send(Outbox::record("to@example.com", "html", {}, {}, {}, "not-an-address"));
        EXPECT_EQ(out.result, OutgoingResult::InvalidSender);
        EXPECT_TRUE(box.smtp.sends.isEmpty());
    }
    {
        Outbox box;
        box.file("m1.htm", "page");
        // Separators and blanks yield no pieces at all, so this counts as having no recipient and
        // not as a bad one.
        const OutgoingOutcome out = box.send(Outbox::record(" ; "));
        EXPECT_EQ(out.result, OutgoingResult::NoRecipient);
        EXPECT_TRUE(box.smtp.sends.isEmpty());
        // The refusal comes before any status is shown.
        EXPECT_TRUE(box.host.statuses.isEmpty());
    }
    // One piece that is not an address refuses the whole record, naming the piece.
    const struct {
        QString to, cc, bcc, from;
        OutgoingResult result;
        QString bad;
    } refused[] = {
        {"ok@example.com%2C bob@example", "", "", "me@example.com", OutgoingResult::BadRecipient,
         "bob@example"},
        {"a@b.c; junk", "", "", "me@example.com", OutgoingResult::BadRecipient, "junk"},
        {"ok@example.com", "Zoe <zoe@example.com", "", "me@example.com",
         OutgoingResult::BadRecipient, "Zoe <zoe@example.com"},
        {"ok@example.com", "", "a b@example.com", "me@example.com", OutgoingResult::BadRecipient,
         "a b@example.com"},
        {"ok@example.com", "", "", "Me <me@example.com>%2C you@example.com",
         OutgoingResult::InvalidSender, "Me <me@example.com>, you@example.com"},
        {"ok@example.com", "", "", "Me <me@example>", OutgoingResult::InvalidSender,
         "Me <me@example>"},
    };
    for (const auto& c : refused) {
        Outbox box;
        box.file("m1.htm", "page");
        const OutgoingOutcome out = box.send(Outbox::record(c.to, "html", {}, c.cc, c.bcc, c.from));
        EXPECT_EQ(out.result, c.result) << c.bad.toStdString();
        EXPECT_EQ(out.badAddress, c.bad);
        EXPECT_TRUE(box.smtp.sends.isEmpty());
    }
}

TEST(OutgoingMessage, AddressesKeepTheirNamesAndSquashByTheBareAddress) {
    Outbox box;
    // The option switches squashing on, and sqDefault.prf lists the addresses to squash, one per
    // line.
    box.host.setOption("PSquash", 0, "1");
    box.profile.write("sqDefault.prf", "sq@example.com\r\n");
    box.file("m1.htm", "<p>page</p>");
    box.send(Outbox::record(
        "Zoe Angstrom <zoe@example.com>%2C \"Last%2C First\" <lf@example.com>; <b@example.com>",
        "html", {}, "Squash Me <sq@example.com>", {}, "Reader Name <me@example.com>"));

    ASSERT_EQ(box.smtp.sends.size(), 2);
    const FakeSmtpSend& own = box.smtp.sends[0];
    EXPECT_EQ(own.from, "Reader Name <me@example.com>");
    EXPECT_EQ(own.addresses(1),
              QStringList({"zoe@example.com", "lf@example.com", "b@example.com"}));
    QStringList names;
    for (const platform::SmtpRecipient& r : own.recipients)
        names.append(r.name);
    // The quotes are dropped from the name, and an address in bare angle brackets gets an empty
    // one. The list keeps the recipients' order.
    EXPECT_EQ(names, QStringList({"Zoe Angstrom", "Last, First", ""}));
    // The squashed recipient came from the Cc field, yet its own copy is addressed to it as type
    // 1, as a To recipient is.
    EXPECT_EQ(box.smtp.sends[1].addresses(1), QStringList{"sq@example.com"});
    // value(0) gives a default recipient if the list is empty, so a failure shows as a wrong name
    // and not as an out-of-range access.
    EXPECT_EQ(box.smtp.sends[1].recipients.value(0).name, "Squash Me");
}

TEST(OutgoingMessage, PartsThePageShowsTravelBesideItWithTheirContentId) {
    Outbox box;
    // The page refers to two of the four attachments by content id. The other two cover a row with
    // an empty id and a row whose id the page does not use.
    box.file("m1.htm", "<img src=\"cid:logo@x\"><img src=\"cid:photo@x\">");
    for (const char* name : {"m1logo.png", "m1photo.jpeg", "m1notes.txt", "m1old.gif"})
        box.file(name, "bytes");
    box.file("m1.hre", "--- ATTACHMENT HEADERS ---\r\nlogo@x,logo.png\r\nphoto@x,photo.jpeg\r\n"
                       ",notes.txt\r\nold@x,old.gif\r\n--- END ATTACHMENT HEADERS ---\r\n");
    box.send(Outbox::record("to@example.com", "html", "logo.png; photo.jpeg; notes.txt; old.gif"));

    ASSERT_EQ(box.smtp.sends.size(), 1);
    const QList<SmtpAttachment>& a = box.smtp.sends[0].attachments;
    ASSERT_EQ(a.size(), 4);
    const struct {
        const char* header;
        int flags;
    } expected[] = {
        {"Content-ID: <logo@x>\r\n", 256},
        {"Content-ID: <photo@x>\r\n", 256},
        {"", 0},                          // no id, no Content-ID header at all
        {"Content-ID: <old@x>\r\n", 256}, // not on the page: its ending still decides
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a[i].headerText, expected[i].header) << a[i].name.toStdString();
        EXPECT_EQ(a[i].flags, expected[i].flags) << a[i].name.toStdString();
    }
}

// With PSquashApplyTo set, no squash list is needed: both recipients are taken out of the
// message's own send. Nobody is left for it, so the two sends are both squashed copies.
TEST(OutgoingMessage, SquashAllSendsOnePlainCopyPerRecipient) {
    Outbox box;
    box.host.setOption("PSquash", 0, "1");
    box.profile.write("sDefault.prf", "PSquashApplyTo,0,True\r\nPTxtSquashChars,0,20\r\n");
    // The copy loses the head's content and the tags but keeps the line break between the
    // paragraphs. The result has 13 characters, under the 20 given in the settings, and each
    // recipient gets it in a single send.
    box.file("m1.htm", "<html><head>h</head><body><p>Line one</p>\r\n<p>two</p></body></html>");
    box.file("m1pic.gif", "GIF89a");

    const OutgoingOutcome out =
        box.send(Outbox::record("to@example.com", "html", "pic.gif", "cc@example.com"));

    EXPECT_EQ(out.result, OutgoingResult::Codes);
    ASSERT_EQ(box.smtp.sends.size(), 2);
    const QStringList to = {"to@example.com", "cc@example.com"};
    for (int i = 0; i < 2; ++i) {
        const FakeSmtpSend& s = box.smtp.sends[i];
        EXPECT_FALSE(s.html) << "a squashed copy is plain text";
        EXPECT_EQ(s.addresses(1), QStringList{to[i]});
        EXPECT_EQ(s.recipients.size(), 1);
        EXPECT_TRUE(s.attachments.isEmpty());
        // The comma is dropped from the subject that is sent, while the status lines below still
        // show it.
        EXPECT_EQ(s.subject, "Hello you");
        EXPECT_EQ(s.body, "Line one\r\ntwo");
    }
    EXPECT_EQ(box.host.statuses,
              (QStringList{"Sending Squash of Message 1 of 2 to to@example.com (Subject: Hello, "
                           "you)",
                           "Sending Squash of Message 1 of 2 to cc@example.com (Subject: Hello, "
                           "you)"}));
}

// The settings file asks for squashing everyone, but PSquash is not set on the host. The file
// alone has no effect, and the message goes out as its ordinary html send.
TEST(OutgoingMessage, SquashAllWithoutTheTickSquashesNothing) {
    Outbox box;
    box.profile.write("sDefault.prf", "PSquashApplyTo,0,True\r\n");
    box.file("m1.htm", "page");
    box.send(Outbox::record("to@example.com", "html"));
    ASSERT_EQ(box.smtp.sends.size(), 1);
    EXPECT_TRUE(box.smtp.sends[0].html);
}

TEST(OutgoingMessage, AnEarlierFailedSquashedCopyFailsTheRecord) {
    Outbox box;
    box.host.setOption("PSquash", 0, "1");
    box.profile.write("sqDefault.prf",
                      "sms1@example.com\r\nsms2@example.com\r\nSMS3@example.com\r\n");
    box.file("m1.htm", "page");
    // Results are used up in send order: 0 for the own send, 9 for sms1, 0 for sms2. The later
    // success must not overwrite the 9, so squashCode stays 9 while firstCode reports the own send
    // separately.
    box.smtp.results = {0, 9, 0};

    const OutgoingOutcome out = box.send(Outbox::record("to@example.com; sms1@example.com", "html",
                                                        {}, "sms2@example.com; sms3@example.com"));

    ASSERT_EQ(box.smtp.sends.size(), 3);
    EXPECT_EQ(box.smtp.sends[0].addresses(1), QStringList{"to@example.com"});
    EXPECT_EQ(box.smtp.sends[0].addresses(2), QStringList{"sms3@example.com"})
        << "a list entry differing in case does not match";
    EXPECT_EQ(box.smtp.sends[1].addresses(1), QStringList{"sms1@example.com"});
    EXPECT_EQ(box.smtp.sends[2].addresses(1), QStringList{"sms2@example.com"});
    EXPECT_EQ(out.firstCode, 0);
    EXPECT_EQ(out.squashCode, 9);
}

TEST(OutgoingMessage, StopAfterTheOwnSendCancelsAndStillSendsTheSquashedCopy) {
    Outbox box;
    box.host.setOption("PSquash", 0, "1");
    box.profile.write("sqDefault.prf", "sms@example.com\r\n");
    box.file("m1.htm", "page");
    // The hook runs inside a send, so the stop is raised while the first one is still in progress.
    // That send keeps its result 0.
    box.smtp.duringSend = [&box](SmtpComponent&) { box.state.StopMail = true; };

    const OutgoingOutcome out = box.send(Outbox::record("to@example.com; sms@example.com", "html"));

    EXPECT_EQ(box.smtp.sends.size(), 2);
    EXPECT_EQ(out.firstCode, 0);
    EXPECT_TRUE(box.host.statuses.contains("Mail send Halted"));
    // The cancel comes once and after a send has returned, not from within it.
    EXPECT_EQ(box.smtp.cancelsOutsideSend, 1);
}
