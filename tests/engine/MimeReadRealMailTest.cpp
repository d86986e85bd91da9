// Kinds of mail real mailboxes hold that are easy to misread, each read by the mail reader and
// then stored by a pickup: the reader's result and the stored record, page and files must agree.
#include "platform/mime/MailMessage.h"
#include "store/MessagePaths.h"
#include "store/MessageRecord.h"
#include "tests/engine/ScreeningProfile.h"
#include "tests/support/FakePop3Session.h"

#include <gtest/gtest.h>

using platform::mime::MailMessage;
using testing_support::FakePop3Server;
using testing_support::fixturePath;
using testing_support::readBytes;
using testing_support::ScreeningProfile;
using testing_support::TempFolder;

namespace {

struct File {
    const char* name;
    QByteArray content;
};

struct RealMail {
    const char* file; // under mime/realmail
    const char* subject;
    const char* fromAddr;
    bool html;
    const char* bodyHas; // a text the body holds, and so the stored page
    std::vector<File> attachments;
    bool prohibited; // screened as a blocked ".exe"
};

const RealMail kCases[] = {
    {"cr-line-ends.eml",
     "Figures from the old mailer",
     "old@example.org",
     false,
     "First line\r\nSecond line",
     {{"table.bin", QByteArray("\x00\x01\x02\r\n\xff\xfeT", 8)}},
     false},
    {"nul-in-fields.eml",
     "HelloWorld",
     "nul@example.org",
     false,
     "after",
     {{"bill.js.pdf", "%PDF"}},
     false},
    {"shift-jis-windows.eml",
     "①② 髙橋",
     "tanaka@example.jp",
     false,
     "①②の件、髙橋です。",
     {{"①の表.txt", "x"}},
     false},
    {"euc-kr-uhc.eml", "똠방각하 갂", "kim@example.kr", false, "갂 가나다 똠", {}, false},
    {"meta-charset.eml",
     "Page with meta charset",
     "web@example.ru",
     true,
     "<body>①日本</body>",
     {},
     false},
    {"meta-http-equiv.eml",
     "Page with http-equiv",
     "web@example.ru",
     true,
     "<body>Привет</body>",
     {},
     false},
    {"invitation.eml",
     "Invitation: Review",
     "boss@example.com",
     true,
     "<p>Review at ten</p>",
     {{"invite.ics", "BEGIN:VCALENDAR\r\nMETHOD:REQUEST\r\nEND:VCALENDAR\r\n"}},
     false},
    {"bidi-override-name.eml",
     "Your invoice",
     "scam@example.com",
     false,
     "See the invoice.",
     {{"invoicetxt.exe", "MZ"}, {"👩‍💻.png", "PNG"}},
     true},
    {"bidi-pop-name.eml",
     "Your parcel",
     "scam@example.com",
     false,
     "Tracking attached.",
     {{"x.exe", "MZ"}},
     true},
    {"rfc2231-sections-out-of-order.eml",
     "Names in sections",
     "sections@example.org",
     false,
     "Two files.",
     {{"abcdefg.pdf", "%PDF one"}, {"résumé.pdf", "%PDF two"}},
     false},
};

QString fixture(const RealMail& c) {
    return fixturePath(QStringLiteral("mime/realmail/") + QString::fromUtf8(c.file));
}

QStringList names(const RealMail& c) {
    QStringList list;
    for (const File& file : c.attachments)
        list.append(QString::fromUtf8(file.name));
    return list;
}

} // namespace

TEST(MimeReadRealMail, ReaderGivesTheWholeMessage) {
    TempFolder work;
    for (const RealMail& c : kCases) {
        SCOPED_TRACE(c.file);
        const auto message = platform::mime::readMailMessageFile(fixture(c), work.path());
        ASSERT_TRUE(message);
        EXPECT_EQ(message->Subject, QString::fromUtf8(c.subject));
        EXPECT_EQ(platform::mime::readMailHeader(readBytes(fixture(c))).Subject,
                  QString::fromUtf8(c.subject));
        EXPECT_EQ(message->FromAddr, QString::fromUtf8(c.fromAddr));
        ASSERT_EQ(message->Recipients.size(), 1);
        EXPECT_EQ(message->Recipients[0].Address, "ann@example.net");
        EXPECT_FALSE(message->Headers.contains(QChar(0)));
        EXPECT_EQ(!message->HTMLPartsDirectory.isEmpty(), c.html);
        EXPECT_TRUE(message->BodyText.contains(QString::fromUtf8(c.bodyHas)))
            << message->BodyText.toStdString();

        QStringList read;
        for (const auto& attachment : message->Attachments)
            read.append(attachment.FileName);
        ASSERT_EQ(read, names(c));
        for (qsizetype i = 0; i < read.size(); ++i) {
            const QString path = work.file(QStringLiteral("saved%1").arg(i));
            ASSERT_TRUE(message->Attachments[i].Save(path));
            EXPECT_EQ(readBytes(path), c.attachments[size_t(i)].content) << c.attachments[i].name;
        }
    }
}

TEST(MimeReadRealMail, PickupStoresWhatTheReaderRead) {
    for (const RealMail& c : kCases) {
        SCOPED_TRACE(c.file);
        ScreeningProfile p;
        p.blockTypes({"*.exe"});
        // A message with a blocked attachment is removed although the mailbox leaves mail.
        p.quarantineActions({"PDelete,0,1"});
        FakePop3Server server;
        ASSERT_TRUE(server.addMessageFile(fixture(c), "m1"));
        ASSERT_EQ(p.pickup(server), QList<engine::StoreResult>{engine::StoreResult::Stored});
        EXPECT_EQ(server.messages.isEmpty(), c.prohibited);

        ASSERT_EQ(p.inboxLines().size(), 1);
        const auto record = store::MessageRecord::parse(p.inboxLines()[0]);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->text(store::RecordField::Subject), QString::fromUtf8(c.subject));
        EXPECT_EQ(record->From, QString::fromUtf8(c.fromAddr));
        EXPECT_EQ(record->Format, c.html ? "html" : "text");
        EXPECT_EQ(record->attachmentNames(), names(c));

        const QString profile = p.profile.path();
        const QByteArray page = readBytes(store::MessageBodyFile(profile, p.mailbox, record->Id));
        // A text page breaks the lines with tags of its own.
        for (const QByteArray& line : QByteArray(c.bodyHas).split('\n'))
            EXPECT_TRUE(page.contains(line.trimmed())) << page.toStdString();
        for (const File& file : c.attachments) {
            const QString path = store::StoredAttachmentFile(profile, p.mailbox, record->Id,
                                                             QString::fromUtf8(file.name));
            EXPECT_EQ(readBytes(path), file.content) << file.name;
        }
    }
}
