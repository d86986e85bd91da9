// Work files written with no folder named stay in a folder of the process's own.
#include "platform/WorkFolder.h"
#include "platform/mime/MailMessage.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace platform;

TEST(WorkFolder, TheFallbackIsAFolderOfTheProcesssOwnThatOthersCannotEnter) {
    const QString folder = privateWorkFolder();
    ASSERT_FALSE(folder.isEmpty());
    const QFileInfo info(folder);
    EXPECT_TRUE(info.isDir());
    EXPECT_NE(QDir(folder), QDir(QDir::tempPath()));
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_EQ(privateWorkFolder(), folder);
    EXPECT_EQ(workFolderOr(QString()), folder);
    EXPECT_EQ(workFolderOr(QStringLiteral("/given")), QStringLiteral("/given"));
}

TEST(WorkFolder, AnHtmlMessageReadWithoutAFolderKeepsItsPartsInThePrivateOne) {
    const QByteArray raw = "From: a@b.test\r\nSubject: s\r\nContent-Type: text/html\r\n\r\n"
                           "<p>hello</p>\r\n";
    const auto message = mime::readMailMessage(raw, QString());
    ASSERT_TRUE(message);
    ASSERT_FALSE(message->HTMLPartsDirectory.isEmpty());
    EXPECT_TRUE(message->HTMLPartsDirectory.startsWith(privateWorkFolder() + u'/'))
        << message->HTMLPartsDirectory.toStdString();
}
