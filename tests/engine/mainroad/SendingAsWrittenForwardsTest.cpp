// Forwards made at pickup reach the SMTP server as the received message was written: pictures
// beside their page with their Content-IDs, plain text without markup, a signature line intact.
// The real servers on 127.0.0.1: dovecot in, aiosmtpd out.
#include "core/ProfileFiles.h"
#include "engine/CollectMailbox.h"
#include "engine/EngineState.h"
#include "engine/SendErrors.h"
#include "platform/TextFile.h"
#include "tests/engine/DovecotProfile.h"
#include "tests/platform/smtp/ParsedMail.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeTextViewer.h"
#include "tests/support/RecordingEngineHost.h"
#include "tests/support/SmtpServerEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Filled in by the environment below; a test may use it, but no code that runs during static
// initialisation.
SmtpTestServer* smtp = nullptr;

// Starts one server for the whole program instead of one for each test, so SetUp has to clear what
// it has received.
[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new SmtpServerEnvironment(smtp, SmtpTestServer::Options{}));

// An HTML newsletter: its page shows a .png and a .jpeg by Content-ID; a text file rides along
// without one.
const QByteArray kNewsletter =
    "From: Zoe Angstrom <zoe@example.net>\r\n"
    "Subject: News\r\n"
    "Date: Sat, 9 Mar 2024 14:00:00 +0000\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"outer\"\r\n\r\n"
    "--outer\r\n"
    "Content-Type: multipart/related; boundary=\"inner\"; type=\"text/html\"\r\n\r\n"
    "--inner\r\n"
    "Content-Type: text/html; charset=utf-8\r\n\r\n"
    "<html><body><p>News</p><img src=\"cid:logo.1@news\"><img src=\"cid:photo.2@news\">"
    "</body></html>\r\n"
    "--inner\r\n"
    "Content-Type: image/png; name=\"logo.png\"\r\n"
    "Content-ID: <logo.1@news>\r\n"
    "Content-Transfer-Encoding: base64\r\n\r\n"
    "iVBORw0KGgo=\r\n"
    "--inner\r\n"
    "Content-Type: image/jpeg; name=\"photo.jpeg\"\r\n"
    "Content-ID: <photo.2@news>\r\n"
    "Content-Transfer-Encoding: base64\r\n\r\n"
    "/9j/4AAQ\r\n"
    "--inner--\r\n"
    "--outer\r\n"
    "Content-Type: text/plain; name=\"notes.txt\"\r\n"
    "Content-Disposition: attachment; filename=\"notes.txt\"\r\n\r\n"
    "notes\r\n"
    "--outer--\r\n";

// A plain-text note signed off with the "-- " line, and a blocked attachment when asked.
QByteArray signedNote(bool withProgram) {
    // These header lines serve both forms; the Content-Type that follows decides whether the note
    // is a single part or a multipart.
    QByteArray note = "From: Zoe Angstrom <zoe@example.net>\r\n"
                      "Subject: Note\r\n"
                      "Date: Sat, 9 Mar 2024 14:00:00 +0000\r\n"
                      "MIME-Version: 1.0\r\n";
    // The & and the blank after the dashes are there on purpose: the first turns into &amp; if the
    // text is taken from a page, the second is easily lost when line ends are trimmed.
    const QByteArray text = "See attachment.\r\nSecond line & more\r\n\r\n-- \r\nZoe\r\n";
    if (!withProgram) return note + "Content-Type: text/plain\r\n\r\n" + text;
    // The text ends in a line break, and in MIME the break before a boundary belongs to the
    // boundary, so the first part ends at "Zoe" without one.
    return note +
           "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
           "--b\r\nContent-Type: text/plain\r\n\r\n" +
           text +
           "--b\r\nContent-Type: application/octet-stream; name=\"tool.exe\"\r\n"
           "Content-Disposition: attachment; filename=\"tool.exe\"\r\n\r\nMZ\r\n--b--\r\n";
}

// A test chooses the format and the reason for forwarding, then hands one raw message to
// collectOne(), which delivers it, runs the pickup and returns what the SMTP server got. The
// result is parsed and checked part by part, because a forward can have the right recipients and
// still be built wrongly.
class SendingAsWrittenForwards : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pop.port()) << pop.error().toStdString();
        smtp->clear();
        box.setUp(host);
        profile = box.profile;
        host.setOption("PAttachments", 0, "1"); // forwards carry attachments
        // The fifth field is fixed at 0, so messages are removed from the server once stored.
        program.write("profiles/Default/" + box.mailbox + "/comms.mhd",
                      QStringLiteral("127.0.0.1,%1,pw,127.0.0.1,0,%2,%3,0,1,0,,,\r\n")
                          .arg(box.user)
                          .arg(pop.port())
                          .arg(smtp->port("open"))
                          .toUtf8());
    }
    // Built from profile on each call, so it is of use only after SetUp has filled that in.
    core::ProfileFiles files() const { return {profile, "Default"}; }
    // The address is given with a name so that a test can check that the name arrives too. Call it
    // before collectOne(), since the filter has to be there when the pickup runs.
    void forwardEverything() {
        host.filters.push_back(
            {true, "All", ",,Boss Person <boss@q.org>,,,,,,,,", box.mailbox, box.mailbox});
        platform::writeLines(files().RuleFile("All"), {"True,For all messages,on"});
    }
    // Expects exactly one mail from one delivery. EXPECT is used because the ASSERT macros return
    // without a value and do not compile in a function like this. With no mail, value(0) gives an
    // empty ReceivedMail, so the caller's checks fail instead of reading past the list. The number
    // printed on failure is 1 if the file of mail errors exists.
    ReceivedMail collectOne(const QByteArray& message) {
        pop.deliver(box.user, message);
        engine::CollectMailbox(host, state, box.mailbox, false);
        const QList<ReceivedMail> mail = smtp->received("open");
        EXPECT_EQ(mail.size(), 1) << QFile::exists(engine::MailErrorsFile());
        return mail.value(0);
    }
    // The text/plain body, checked to be the note's text with no markup.
    static void expectTheNoteAsText(const ReceivedMail& mail) {
        const ParsedMail parsed = parseMail(mail.content);
        ASSERT_TRUE(parsed.ok);
        // Guards parts[0] below. A failed ASSERT leaves only this function, and the calling test
        // carries on.
        ASSERT_FALSE(parsed.parts.isEmpty());
        const ParsedPart& body = parsed.parts[0];
        EXPECT_EQ(body.type, "text/plain") << parsed.structure.toStdString();
        const QByteArray text = body.bytes;
        EXPECT_TRUE(text.contains("See attachment.\r\nSecond line & more")) << text.toStdString();
        // Each of these would show that the text was copied out of a page instead of being sent as
        // text.
        for (const char* markup : {"<HTML", "<BR>", "</PRE>", "<FONT", "&amp;"})
            EXPECT_FALSE(text.contains(markup)) << markup << " in " << text.toStdString();
        // The signature separator keeps its blank: mail readers look for "-- " alone.
        EXPECT_TRUE(text.contains("\r\n-- \r\nZoe")) << text.toStdString();
    }

    DovecotServer& pop = DovecotServer::shared();
    DovecotProfile box;
    TempFolder& program = box.program;
    QString profile;
    FakeDialogs dialogs;
    platform::ScopedService<platform::Dialogs> useDialogs{dialogs};
    FakeTextViewer viewer;
    // The viewer and the dialogs are replaced by fakes so that a pickup that reports an error
    // opens no real window during the test.
    platform::ScopedService<platform::TextViewer> useViewer{viewer};
    RecordingEngineHost host;
    engine::EngineState state;
};

} // namespace

TEST_F(SendingAsWrittenForwards, AFilterForwardKeepsThePicturesBesideThePage) {
    host.setOption("PMime", 2, "True"); // the message's own format
    forwardEverything();
    const ReceivedMail mail = collectOne(kNewsletter);

    EXPECT_EQ(mail.rcptTos, QStringList{"boss@q.org"});
    // An empty id would mean that a part without one was given the header all the same.
    EXPECT_FALSE(mail.content.contains("Content-ID: <>")) << mail.content.toStdString();
    const ParsedMail parsed = parseMail(mail.content);
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.toNames, QStringList{"Boss Person"});
    EXPECT_TRUE(parsed.structure.startsWith("multipart/mixed[multipart/related[text/html,"))
        << parsed.structure.toStdString();
    // The structure check above puts text/html first, so part 0 is the page.
    const QByteArray page = parsed.parts.value(0).bytes;
    for (const char* name : {"logo.png", "photo.jpeg"}) {
        const ParsedPart* part = parsed.partNamed(name);
        ASSERT_TRUE(part) << name;
        EXPECT_FALSE(part->contentId.isEmpty()) << name;
        // The page must point to the id that the picture carries now. The test does not require
        // the ids of the received message, only that the two sides agree.
        EXPECT_TRUE(page.contains("cid:" + part->contentId.toUtf8())) << name;
    }
    // The closing bracket matters: the related group ends right after the pictures, so notes.txt
    // lies outside it, in the mixed part.
    EXPECT_TRUE(parsed.structure.contains("image/png,image/jpeg]"))
        << parsed.structure.toStdString();
    const ParsedPart* notes = parsed.partNamed("notes.txt");
    ASSERT_TRUE(notes);
    // The page does not show this file, and it had no id when it was received.
    EXPECT_TRUE(notes->contentId.isEmpty());
}

TEST_F(SendingAsWrittenForwards, AQuarantineForwardOfPlainTextIsPlainText) {
    // No filter is added here, so the forward can come only from the quarantine settings. All four
    // files must be written before the pickup.
    platform::writeLines(files().ScreeningOptions(),
                         {"Ptypes,0,False", "Ptypes,1,True", "Ptypes,2,False",
                          "PscreenFirst,0,True", "PscreenFirst,1,False"});
    platform::writeLines(files().ScreenedMailboxList(), {box.mailbox});
    // The pattern matches tool.exe, which is why the note is asked for with its attachment;
    // without it nothing would be blocked.
    platform::writeLines(files().BlockedTypeList(), {"*.exe"});
    platform::writeLines(files().QuarantineActions(),
                         {"PForward,0,1", "PTxtCheckerMail,0,check@lab.org"});
    const ReceivedMail mail = collectOne(signedNote(true));

    // The address comes from the quarantine actions above.
    EXPECT_EQ(mail.rcptTos, QStringList{"check@lab.org"});
    expectTheNoteAsText(mail);
}

TEST_F(SendingAsWrittenForwards, ATextForwardKeepsTheSignatureLine) {
    host.setOption("PMime", 1, "True"); // plain text
    forwardEverything();
    // The note is a single part this time, so the text is checked without any attachment in play.
    expectTheNoteAsText(collectOne(signedNote(false)));
}
