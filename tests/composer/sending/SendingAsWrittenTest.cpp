// What the user writes in the composer is what aiosmtpd receives, byte for byte: addresses with
// names, pictures the page shows, and addresses that cannot be sent.
#include "core/ProfileFiles.h"
#include "engine/SendErrors.h"
#include "platform/editor/TextEditHtmlEditor.h"
#include "platform/smtp/SmtpResultCode.h"
#include "tests/composer/ComposerOpenFixture.h"
#include "tests/platform/smtp/ParsedMail.h"
#include "tests/support/ConnectionListener.h"
#include "tests/support/SmtpServerEnvironment.h"
#include "tests/support/WaitFor.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTextEdit>

using namespace testing_support;

namespace {

// The fixture's constructor dereferences this without a check, so the environment registered below
// has to have set it before the first test object is built.
SmtpTestServer* server = nullptr;

// Registered while statics are initialised, so GoogleTest already knows the environment when the
// tests start; GoogleTest owns and deletes it. The variable exists only to make the call run.
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(
    new SmtpServerEnvironment(server, SmtpTestServer::Options{}));

// A page with two pictures by Content-ID, as a newsletter arrives.
const QByteArray kNewsletter = "<html><body><h1>News</h1><img src=\"cid:logo.1@news\">"
                               "<p>Text</p><img src=\"cid:photo.2@news\"></body></html>";

// Encodes an 8 by 8 red square in memory, so the tests need no picture files of their own.
// `format` must be one that Qt can write, such as the PNG and JPEG used here.
QByteArray picture(const char* format) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// True when the editor's document has a picture for `source`, loaded or still to load.
bool showsPicture(platform::TextEditHtmlEditor& editor, const QString& source) {
    // QTextDocument hands a resource back as whatever was stored for it: a decoded image, a pixmap
    // or the raw file bytes. For a source it does not know, the variant is invalid, its byte array
    // is empty and the last line gives false.
    const QVariant resource =
        editor.textEdit()->document()->resource(QTextDocument::ImageResource, QUrl(source));
    if (resource.typeId() == QMetaType::QImage) return !resource.value<QImage>().isNull();
    if (resource.typeId() == QMetaType::QPixmap) return true;
    return !QImage::fromData(resource.toByteArray()).isNull();
}

class SendingAsWritten : public ComposerOpenFixture {
protected:
    SendingAsWritten() {
        // The server outlives each test, so mail from an earlier one is dropped first; the tests
        // count what is received and expect only their own.
        server->clear();
        useServer(server->port("open"));
        w.PRDelete[2].setValue(true); // sent mail is kept
    }
    // Writes the account file anew with `port` as the port for sending. A second call replaces the
    // first, which is how a test turns the account away from the real server.
    void useServer(int port) {
        platform::writeLines(
            profile() + "home/comms.mhd",
            {QStringLiteral("pop.example,user,pw,127.0.0.1,0,110,%1,0,1,0,True,,").arg(port)});
    }
    // A reply to the received message, whose boxes the test then fills as the user types.
    void reply() {
        addMessage(store::kMailIn, kReceived);
        w.ReplyToMessage();
        // Set after the reply is opened, so this short page is what gets sent, whatever opening
        // the reply put into the editor.
        editor.html = "<p>Thanks</p>";
    }
    QString status() const {
        // Looks at the first record only, so a test that sends repeatedly has to remove the index
        // between rounds. value(0) gives an empty string for an empty index where [0] would read
        // out of range.
        const auto record = store::MessageRecord::parse(platform::readLines(index()).value(0));
        return record ? record->Status : QStringLiteral("<no record>");
    }
    // The newsletter in Mail In with its two pictures and a text attachment without an id.
    void receiveNewsletter() {
        QString line = kReceived;
        // Fills the empty attachment field in front of the size: ",,8500" becomes ",logo.png;
        // photo.jpeg; notes.txt,8500". The names are separated by semicolons because commas
        // separate the fields of the record.
        line.replace(",,8500", ",logo.png; photo.jpeg; notes.txt,8500");
        // An attachment is stored under the message id directly followed by its name, so logo.png
        // of message m1 is m1logo.png.
        write(profile() + "home/m1logo.png", picture("PNG"));
        write(profile() + "home/m1photo.jpeg", picture("JPEG"));
        write(profile() + "home/m1notes.txt", "notes");
        // Each line is a Content-ID, a comma and the file name. The ids match the cid: sources in
        // the page without their prefix; nothing stands before the comma of notes.txt, as no
        // picture refers to it.
        write(store::MessageDataFile(profile(), "home", "m1"),
              platform::encodeLines({"--- ATTACHMENT HEADERS ---", "logo.1@news,logo.png",
                                     "photo.2@news,photo.jpeg", ",notes.txt",
                                     "--- END ATTACHMENT HEADERS ---"}));
        addMessage(store::kMailIn, line, false);
        write(profile() + "home/m1.htm", kNewsletter);
    }
    // The ASSERT macros need a void function and leave only this one: after a failure here the
    // calling test still runs on.
    static void expectPicturesRelated(const QByteArray& bytes, const QStringList& names) {
        const ParsedMail mail = parseMail(bytes);
        ASSERT_TRUE(mail.ok);
        // The page has to be the first part inside multipart/related, which is what ties the
        // pictures to it.
        EXPECT_TRUE(mail.structure.contains("multipart/related[text/html,"))
            << mail.structure.toStdString();
        EXPECT_FALSE(bytes.contains("Content-ID: <>"));
        // value(0) yields an empty part when there are none, so the pointer is taken only when a
        // first part exists. It points into `mail` and is good only as long as that lives.
        const ParsedPart* html = mail.parts.value(0).type == "text/html" ? &mail.parts[0] : nullptr;
        ASSERT_TRUE(html) << mail.structure.toStdString();
        for (const QString& name : names) {
            const ParsedPart* part = mail.partNamed(name);
            ASSERT_TRUE(part) << name.toStdString();
            EXPECT_FALSE(part->contentId.isEmpty()) << name.toStdString();
            // Only the agreement between the part's id and the page's cid: source is checked, so
            // the composer may give a picture any id.
            EXPECT_TRUE(html->bytes.contains("cid:" + part->contentId.toUtf8()))
                << name.toStdString() << " " << html->bytes.toStdString();
            EXPECT_TRUE(part->type.startsWith("image/")) << part->type.toStdString();
        }
    }
};

TEST_F(SendingAsWritten, NamesStayInTheHeaderAndTheEnvelopeGetsBareAddresses) {
    w.PSquash[0].setValue(platform::controls::CheckBox::Checked);
    // The list holds the bare address while the To box gives it a name, so the match has to be
    // made on the address alone.
    platform::writeLines(core::ProfileFiles(profile(), core::ProfileName()).SquashRecipientList(),
                         {"sq@example.net"});
    reply();
    // Mixes commas and semicolons as separators, with and without names and brackets. The comma
    // inside "Last, First" is quoted and must not split the recipient in two.
    composer.txtTo.setText("Zoe Angstrom <zoe@example.net>, \"Last, First\" <lf@example.net>; "
                           "<bare@example.net>;plain@example.net, Squash Me <sq@example.net>");
    composer.txtCc.setText(QString::fromUtf8("Zoë Ångström <zoe2@example.net>"));
    composer.txtBcc.setText("Hidden Person <hid@example.net>");
    composer.txtFrom.setText("Reader Name <reader@test.local>");
    composer.mnuFileSendMessage_Click();

    const QList<ReceivedMail> received = server->received("open");
    // Two messages for one click: one for the ordinary recipients together and one for the squash
    // recipient. Both are indexed below, hence ASSERT.
    ASSERT_EQ(received.size(), 2) << read(engine::MailErrorsFile()).toStdString();
    const ReceivedMail& own = received[0];
    EXPECT_EQ(own.mailFrom, "reader@test.local");
    // Four from To, then one each from Cc and Bcc; the squash recipient is missing because its
    // copy travels separately.
    EXPECT_EQ(own.rcptTos,
              QStringList({"zoe@example.net", "lf@example.net", "bare@example.net",
                           "plain@example.net", "zoe2@example.net", "hid@example.net"}));
    const ParsedMail mail = parseMail(own.content);
    ASSERT_TRUE(mail.ok);
    EXPECT_EQ(mail.from, "reader@test.local");
    EXPECT_EQ(mail.fromName, "Reader Name");
    EXPECT_EQ(mail.to, QStringList({"zoe@example.net", "lf@example.net", "bare@example.net",
                                    "plain@example.net"}));
    EXPECT_EQ(mail.toNames, QStringList({"Zoe Angstrom", "Last, First", "", ""}));
    EXPECT_EQ(mail.ccNames, QStringList{QString::fromUtf8("Zoë Ångström")});
    EXPECT_EQ(mail.countHeader("Bcc"), 0);
    EXPECT_FALSE(own.content.contains("hid@example.net"));
    EXPECT_FALSE(own.content.contains("sq@example.net"));
    // The header is ASCII: the name that is not travels RFC 2047-encoded.
    const qsizetype headerEnd = own.content.indexOf("\r\n\r\n");
    // Without the cast a signed char would defeat the check: the first byte of "ë" in UTF-8, 0xC3,
    // would be -61 and pass as less than 0x80.
    for (char c : own.content.left(headerEnd))
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << own.content.left(headerEnd).toStdString();
    EXPECT_TRUE(own.content.left(headerEnd).contains("=?")) << own.content.toStdString();

    // The squash recipient, named in the list by its bare address, gets its squashed copy.
    EXPECT_EQ(received[1].rcptTos, QStringList{"sq@example.net"});
    EXPECT_EQ(parseMail(received[1].content).toNames, QStringList{"Squash Me"});
    EXPECT_EQ(status(), "0");
}

TEST_F(SendingAsWritten, AnAddressThatCannotBeSentIsNamedAndTheServerIsNotAsked) {
    ConnectionListener listener;
    // Replaces the port written by the constructor, so any attempt to send would show up as a
    // connection to the listener.
    useServer(listener.port());
    // Code 8 goes with a bad recipient and 7 with a bad sender. `named` is the faulty entry
    // exactly as typed, so where a good address precedes it, only the bad one is expected.
    const struct {
        const char* to;
        const char* from;
        int code;
        const char* named;
    } cases[] = {
        {"Zoe <zoe@example.net", "reader@test.local", 8, "Zoe <zoe@example.net"},
        {"ok@example.net, \"Open quote <q@example.net>", "reader@test.local", 8,
         "\"Open quote <q@example.net>"},
        {"no-at-sign", "reader@test.local", 8, "no-at-sign"},
        {"ok@example.net", "Reader Name <reader@test.local", 7, "Reader Name <reader@test.local"},
        {"ok@example.net", "Reader Name <nodomain>", 7, "Reader Name <nodomain>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to + std::string(" / ") + c.from);
        // status() reads the first record, which would otherwise still be that of the round
        // before.
        QFile::remove(index());
        reply();
        composer.txtTo.setText(c.to);
        composer.txtFrom.setText(c.from);
        dialogs.messageAnswers = {platform::vbNo}; // the error log is not looked at
        composer.mnuFileSendMessage_Click();

        const QString errors = QString::fromUtf8(read(engine::MailErrorsFile()));
        // Not the text of a refusal by the server, which was never asked.
        EXPECT_FALSE(errors.contains(platform::SmtpResultCode()[c.code])) << errors.toStdString();
        EXPECT_TRUE(errors.contains(QStringLiteral("\"%1\"").arg(c.named))) << errors.toStdString();
        EXPECT_TRUE(errors.contains("the server was not asked")) << errors.toStdString();
        EXPECT_EQ(status(), "9"); // kept pending: a retry after the user mends it can send it
        EXPECT_FALSE(listener.connected());
    }
}

TEST_F(SendingAsWritten, AForwardedNewsletterKeepsItsPicturesInViewDraftAndMessage) {
    // The window keeps a pointer to the editor, so the editor is declared first and destroyed
    // last.
    platform::TextEditHtmlEditor real;
    composer::frmMessage window(&real);
    composer::UseComposerWindow(&window);
    receiveNewsletter();
    dialogs.messageAnswers = {platform::vbYes}; // Include Attachments?
    // Attached before the forward starts; wait() then returns at the next documentComplete, which
    // has to come through the event loop.
    QSignalSpy complete(&real, &platform::HtmlEditor::documentComplete);
    w.ForwardMessage();
    ASSERT_TRUE(complete.wait(kBackstopMs));

    // The composer shows both pictures.
    EXPECT_TRUE(showsPicture(real, "cid:logo.1@news"));
    EXPECT_TRUE(showsPicture(real, "cid:photo.2@news"));
    // The draft keeps their ids, and what is sent carries them beside the page.
    window.txtTo.setText("Friend <friend@example.net>");
    window.txtFrom.setText("reader@test.local");
    // Saved with status 5 as a draft. The id it returns names the data file read next.
    ASSERT_EQ(window.SaveMessage(5), QString("m11"));
    const QStringList ids = store::ExtractMessageData(
        store::MessageDataFile(profile(), "home", "m11"), "ATTACHMENT HEADERS");
    // notes.txt has no line here, since it has no id to keep.
    EXPECT_EQ(ids, QStringList({"logo.1@news,logo.png", "photo.2@news,photo.jpeg"}));
    window.mnuFileSendMessage_Click();
    // Put back while `window` still exists and before the assertions below can end the test, so
    // that the composer in use is not a destroyed one.
    composer::UseComposerWindow(&composer);

    const QList<ReceivedMail> received = server->received("open");
    ASSERT_EQ(received.size(), 1) << read(engine::MailErrorsFile()).toStdString();
    expectPicturesRelated(received[0].content, {"logo.png", "photo.jpeg"});
    const ParsedMail mail = parseMail(received[0].content);
    const ParsedPart* notes = mail.partNamed("notes.txt");
    ASSERT_TRUE(notes);
    // The text file must not be mistaken for a picture of the page: it gets no id and stays an
    // ordinary attachment.
    EXPECT_TRUE(notes->contentId.isEmpty());
    EXPECT_EQ(notes->disposition, "attachment");
}

TEST_F(SendingAsWritten, APictureInsertedByInsertImageTravelsBesideThePage) {
    platform::TextEditHtmlEditor real;
    composer::frmMessage window(&real);
    composer::UseComposerWindow(&window);
    const QString file = program.write("holiday.png", picture("PNG"));
    addMessage(store::kMailIn, kReceived);
    QSignalSpy complete(&real, &platform::HtmlEditor::documentComplete);
    w.ReplyToMessage();
    ASSERT_TRUE(complete.wait(kBackstopMs));
    // Queued before the click, because inserting a picture asks for its file at once.
    dialogs.textAnswers = {file};
    window.mnuInsertImage_Click();

    EXPECT_EQ(window.txtAttach.text(), "holiday.png");
    ASSERT_EQ(window.AttachContentIds.size(), 1);
    // The id is made by the composer, so it is read back rather than expected; the page, the
    // editor and the sent mail must all agree on it.
    const QString src = "cid:" + window.AttachContentIds[0].contentId;
    EXPECT_TRUE(real.documentHtml().contains(src));
    EXPECT_TRUE(showsPicture(real, src));
    EXPECT_TRUE(window.bChanged);

    window.txtTo.setText("friend@example.net");
    window.txtFrom.setText("Reader <reader@test.local>");
    window.mnuFileSendMessage_Click();
    composer::UseComposerWindow(&composer);
    const QList<ReceivedMail> received = server->received("open");
    ASSERT_EQ(received.size(), 1) << read(engine::MailErrorsFile()).toStdString();
    expectPicturesRelated(received[0].content, {"holiday.png"});
}

} // namespace
