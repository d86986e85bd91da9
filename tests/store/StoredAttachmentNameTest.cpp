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
        {"; ,", ""},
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
