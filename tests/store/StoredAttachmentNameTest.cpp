#include "store/StoredAttachmentName.h"

#include <gtest/gtest.h>

using store::StoredAttachmentName;

TEST(StoreReceived, AttachmentNamesAsKept) {
    const struct {
        QString fileName, name;
    } cases[] = {
        {"report.pdf", "report.pdf"},
        {"x; y,z.doc", "xyz.doc"},
        {"", ""},
        {"; ,", "attachment"}, // a name of separators alone: the attachment is kept all the same
        {"../../evil.exe", "evil.exe"},
        {"..\\..\\evil.exe", "evil.exe"},
        {"dir/", "attachment"},
        {".,.", "attachment"},
        {"a;\x01 b.txt", "ab.txt"}, // the control character would bring "; " together
        {"tab\there.txt", "tabhere.txt"},
    };
    for (const auto& c : cases) {
        QSet<QString> taken;
        EXPECT_EQ(StoredAttachmentName(c.fileName, taken), c.name) << c.fileName.toStdString();
    }
}

TEST(StoreReceived, AttachmentNamesOfOneMessageDiffer) {
    QSet<QString> taken;
    EXPECT_EQ(StoredAttachmentName("a.txt", taken), "a.txt");
    EXPECT_EQ(StoredAttachmentName("A.TXT", taken), "A(2).TXT");
    EXPECT_EQ(StoredAttachmentName("a,.txt", taken), "a(3).txt");
    EXPECT_EQ(StoredAttachmentName("", taken), "");
    EXPECT_EQ(taken.size(), 3);
}

TEST(StoreReceived, LongAttachmentNamesAreShortenedToFitAFileName) {
    const QString longStem = QString(150, QChar(0xE9)); // 300 bytes in UTF-8
    const struct {
        QString fileName, name;
    } cases[] = {
        {longStem + ".pdf", QString(48, QChar(0xE9)) + ".pdf"},
        {QString(120, 'a'), QString(100, 'a')},
        {QString(98, 'a') + QString::fromUtf8("\xF0\x9F\x93\x8E") + ".txt",
         QString(96, 'a') + ".txt"}, // a character is never cut in two
        {QString(100, 'a') + "." + QString(30, 'x'), QString(100, 'a')},
    };
    for (const auto& c : cases) {
        QSet<QString> taken;
        const QString name = StoredAttachmentName(c.fileName, taken);
        EXPECT_EQ(name, c.name) << c.fileName.toStdString();
        EXPECT_LE(name.toUtf8().size(), 100);
    }
    // Names that differ only after the cut still get names of their own.
    QSet<QString> taken;
    EXPECT_EQ(StoredAttachmentName(QString(120, 'b') + "1.txt", taken), QString(96, 'b') + ".txt");
    EXPECT_EQ(StoredAttachmentName(QString(120, 'b') + "2.txt", taken),
              QString(96, 'b') + "(2).txt");
}

TEST(StoreReceived, AttachmentNamesNeverNameTheMessagesOwnFiles) {
    // Stored as <Id><name>: these would be the message's page, side file and text file.
    for (const QString own : {".htm", ".HRE", ".txt", "; .htm", ".t,xt"}) {
        QSet<QString> taken;
        const QString name = StoredAttachmentName(own, taken);
        EXPECT_TRUE(name.startsWith("attachment."))
            << own.toStdString() << " " << name.toStdString();
    }
    QSet<QString> taken;
    EXPECT_EQ(StoredAttachmentName(".profile", taken), ".profile");
    EXPECT_EQ(StoredAttachmentName("a.htm", taken), "a.htm");
}
