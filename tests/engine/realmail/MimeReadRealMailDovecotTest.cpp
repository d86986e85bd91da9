// Mail whose line ends real gateways double, taken by the whole pickup from a real dovecot: the
// bytes the server sends are read as they come, and every part is stored whole.
#include "engine/CollectMailbox.h"
#include "engine/EngineState.h"
#include "platform/TextFile.h"
#include "store/MessagePaths.h"
#include "store/MessageRecord.h"
#include "tests/engine/DovecotProfile.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Both fixture messages go through one pickup, and the test then compares the index, the stored
// page and the stored attachment with what each message should give.
class MimeReadRealMailDovecot : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(box.server.port()) << box.server.error().toStdString();
        box.setUp(host);
        // Written after box.setUp(), which supplies the mailbox and the user. The 0 has messages
        // removed from the server after storing.
        box.program.write("profiles/Default/" + box.mailbox + "/comms.mhd",
                          QStringLiteral("127.0.0.1,%1,pw,s,0,%2\r\n")
                              .arg(box.user)
                              .arg(box.server.port())
                              .toUtf8());
    }

    // A line that does not parse is skipped, so a damaged index shows as a wrong count in the
    // test.
    QList<store::MessageRecord> records() const {
        QList<store::MessageRecord> out;
        for (const QString& line : platform::readLines(store::InboxIndex(box.profile, "Default")))
            if (const auto record = store::MessageRecord::parse(line)) out.append(*record);
        return out;
    }

    DovecotProfile box;
    FakeDialogs dialogs;
    platform::ScopedService<platform::Dialogs> useDialogs{dialogs};
    RecordingEngineHost host;
    engine::EngineState state;
};

} // namespace

TEST_F(MimeReadRealMailDovecot, DoubledCrLineEndsLoseNoPart) {
    const struct {
        const char* file;
        const char* subject;
        QStringList pageHas; // lines of the stored page
        const char* attachment;
        // The first content starts with a zero byte, so its length of 11 is given outright; taken
        // as a C string it would be empty. It also holds \r\r\n of its own, which must come
        // through unchanged.
        QByteArray content;
    } cases[] = {
        {"crcrlf-line-ends.eml",
         "Figures through the gateway",
         {"Dear Ann,<BR>", "the figures are attached.<BR>", "<BR>", "Bert"},
         "figures.bin",
         QByteArray("\x00\x01\x02\r\r\n\r\n\xff\xfeQ", 11)},
        {"crcrlf-part-blank-line.eml",
         "Report through the relay",
         {"The report is attached.<BR>", "Regards"},
         "report.pdf",
         "%PDF-1.4\r\n%\xe2\xe3\xcf\xd3\r\n"},
    };
    // The order of delivery matters, because the stored records are matched to the cases by
    // position.
    for (const auto& c : cases)
        box.server.deliver(box.user, readBytes(fixturePath(QStringLiteral("mime/realmail/") +
                                                           QString::fromUtf8(c.file))));
    engine::CollectMailbox(host, state, box.mailbox, false);

    const QList<store::MessageRecord> stored = records();
    // Has to stop the test on a mismatch, since the loop uses the index of a record to pick its
    // case.
    ASSERT_EQ(stored.size(), 2);
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.file);
        const store::MessageRecord& record = stored[i];
        EXPECT_EQ(record.text(store::RecordField::Subject), c.subject);
        EXPECT_EQ(record.attachmentNames(), QStringList{c.attachment});
        // Compared as bytes, so a line end changed anywhere in the attachment fails the test.
        EXPECT_EQ(readBytes(store::StoredAttachmentFile(box.profile, box.mailbox, record.Id,
                                                        c.attachment)),
                  c.content);
        const QStringList page =
            platform::readLines(store::MessageBodyFile(box.profile, box.mailbox, record.Id));
        ASSERT_EQ(page.size(), c.pageHas.size() + 2) << page.join("|").toStdString();
        EXPECT_EQ(page.mid(1, c.pageHas.size()), c.pageHas);
    }
}
