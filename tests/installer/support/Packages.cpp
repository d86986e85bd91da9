/*
 * Puts together the packages and source folders that tests run on. The packages share one layout:
 * a prefix, the text block, the option block, then the archive. The prefix is zero bytes in
 * hand-made packages and the installer's image in built and runnable ones. For a runnable package
 * the caller first asks for the archive's offset, makes the archive for it, and then passes the
 * same texts again.
 */
#include "tests/installer/support/Packages.h"

#include "installer/TextStrings.h"
#include "installer/builder/PackageBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace installer_testing {

QByteArray emptyZip() {
    // 22 bytes in all: the four of the signature, then 18 zeros for no entries, an empty directory
    // and no comment.
    return QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
}

QByteArray handMadePackage(int64_t textOffset, const QByteArray& textBlock,
                           const QByteArray& optionBlock, const QByteArray& archive) {
    return QByteArray(qsizetype(textOffset), '\0') + textBlock + optionBlock + archive;
}

QByteArray defaultTextBlock() {
    return installer::makeTextBlock(installer::defaultTextStrings());
}

QString writeTree(const testing_support::TempFolder& temp, const QString& name,
                  const std::vector<TreeFile>& files) {
    const QString root = temp.file(name);
    QDir().mkpath(root);
    // Modes are set with chmod, so the umask has no effect on them. Each is applied at once, in
    // list order: a folder entry whose mode lacks write or search permission belongs after the
    // files inside it, or an ordinary user can't write them.
    for (const TreeFile& file : files) {
        const QString path = root + u'/' + file.name;
        if (file.name.endsWith(u'/'))
            QDir().mkpath(path);
        else
            temp.write(name + u'/' + file.name, file.bytes);
        ::chmod(QFile::encodeName(path).constData(), mode_t(file.mode));
    }
    return root;
}

QString builtPackage(const testing_support::TempFolder& temp, const QString& folder,
                     const installer::OptionBlockSpec& options, const QString& name,
                     const QByteArray& zipComment) {
    installer::PackageSpec spec;
    spec.imagePath = QStringLiteral(INSTALLER_BINARY);
    spec.folder = folder;
    spec.outputPath = temp.file(name);
    spec.options = options;
    spec.zipComment = zipComment;
    const QString error = installer::buildPackage(spec);
    // ASSERT_EQ can't be used in a function that returns a value, so the path is returned even
    // after an error.
    EXPECT_EQ(error, QString());
    return spec.outputPath;
}

namespace {

// Used for both the offset and the package itself, so the two can't disagree for the same texts.
QByteArray runnableBlocks(const QStringList& texts) {
    return installer::makeTextBlock(texts) + installer::makeOptionBlock({});
}

} // namespace

int64_t runnableArchiveBase(const QStringList& texts) {
    // With an installer of 1000000 bytes and 2000 bytes of blocks, the archive starts at 1002000.
    return QFileInfo(QStringLiteral(INSTALLER_BINARY)).size() + runnableBlocks(texts).size();
}

QString runnablePackage(const testing_support::TempFolder& temp, const QByteArray& archive,
                        const QString& name, const QStringList& texts) {
    // The file is written as plain data; the chmod after it adds the execute permission needed to
    // start it.
    const QString path =
        temp.write(name, testing_support::readBytes(QStringLiteral(INSTALLER_BINARY)) +
                             runnableBlocks(texts) + archive);
    ::chmod(QFile::encodeName(path).constData(), 0755);
    return path;
}

} // namespace installer_testing
