// Work files written with no folder named stay in a folder of the process's own.
#include "platform/WorkFolder.h"
#include "platform/mime/MailMessage.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

TEST(WorkFolder, TheFallbackIsAFolderOfTheProcesssOwnThatOthersCannotEnter) {
    const QString folder = privateWorkFolder();
    ASSERT_FALSE(folder.isEmpty());
    const QFileInfo info(folder);
    EXPECT_TRUE(info.isDir());
    EXPECT_NE(QDir(folder), QDir(QDir::tempPath()));
    // None of the group and other bits may be set; an empty set is the expected remainder.
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    // Later calls must return the same folder, or files written under one call would be lost to
    // the next.
    EXPECT_EQ(privateWorkFolder(), folder);
    EXPECT_EQ(workFolderOr(QString()), folder);
    // A given folder comes back unchanged.
    EXPECT_EQ(workFolderOr(QStringLiteral("/given")), QStringLiteral("/given"));
}

TEST(WorkFolder, AnHtmlMessageReadWithoutAFolderKeepsItsPartsInThePrivateOne) {
    const QByteArray raw = "From: a@b.test\r\nSubject: s\r\nContent-Type: text/html\r\n\r\n"
                           "<p>hello</p>\r\n";
    const auto message = mime::readMailMessage(raw, QString());
    ASSERT_TRUE(message);
    ASSERT_FALSE(message->HTMLPartsDirectory.isEmpty());
    // The slash is part of the prefix, so a sibling folder whose name merely begins the same way
    // does not pass.
    EXPECT_TRUE(message->HTMLPartsDirectory.startsWith(privateWorkFolder() + u'/'))
        << message->HTMLPartsDirectory.toStdString();
}

namespace {

// The id of a process that has ended (until the system gives it out again).
pid_t endedProcessId() {
    // The child leaves through _exit, which skips the exit handlers and buffered output it
    // inherited from the test program. Waiting for it matters too: an ended child that nobody has
    // waited for still holds its process id.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

} // namespace

TEST(PickupTempFolders, LeftoversOfEndedRunsGoAndThoseOfALiveCopyStay) {
    testing_support::TempFolder temp;
    const QString ended = QString::number(endedProcessId());
    const QString live = QString::number(::getppid()); // a running copy under another profile
    for (const QString& left : {"html" + ended + "_0/body.htm", "html" + ended + "_7/image.png",
                                "html" + ended + "_12/body.htm", "pop3_" + ended + "_3.eml"})
        temp.write(left, "left by a killed run");
    // Each name misses one condition for removal: the process is alive, the part after the
    // underscore is not a number, the number is absent, or the name has no process id.
    const QStringList kept = {"html" + live + "_1/body.htm", "pop3_" + live + "_1.eml",
                              "htmlnotes/body.htm",          "html" + ended + "_x/body.htm",
                              "pop3_" + ended + ".eml",      "mail.eml"};
    for (const QString& name : kept)
        temp.write(name, "not ours to remove");

    removeLeftoverWorkFiles(temp.path());

    QStringList remaining;
    QDirIterator it(temp.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        remaining << QDir(temp.path()).relativeFilePath(it.next());
    QStringList expected = kept;
    // The walk lists folders as well as files, so "htmlnotes/body.htm" also expects "htmlnotes". A
    // folder that was emptied but not removed would show up as an extra entry.
    for (const QString& name : kept)
        if (name.contains('/')) expected << name.section('/', 0, 0);
    // The directory walk promises no order.
    remaining.sort();
    expected.sort();
    EXPECT_EQ(remaining, expected);
}
