/*
 * Makes a package, lists it and extracts it within the test process, then reads back the results.
 * One of the from... methods sets `package`, list() fills the file models and the run's lists from
 * it, and extract() works on what list() left there. All steps share the one `run`, so they have
 * to be called in that order. Packages not made by the builder start with 30000 zero bytes in
 * place of the installer's image.
 */
#include "tests/installer/support/ExtractionRun.h"

#include "installer/builder/PackageBuilder.h"
#include "tests/support/ChildProcess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace installer_testing {

// The run keeps a pointer to the member `boxes`, so the object must not be copied or moved.
// `destination` is only a path at this point.
ExtractionRun::ExtractionRun() {
    run.boxes = &boxes;
    run.options.title = "Extraction Test";
    run.options.progressWindow = true;
    setTexts(installer::defaultTextStrings());
    destination = temp.file("dest");
}

// Each text is followed by a zero byte, the last one too: "a" and "bc" become five bytes. The
// check sits here because ASSERT_EQ can't be used in a constructor.
void ExtractionRun::setTexts(const QStringList& texts) {
    QByteArray body;
    for (const QString& text : texts)
        body += text.toUtf8() + '\0';
    ASSERT_EQ(run.texts.ParseStrings(body.constData(), body.size()), 0);
}

void ExtractionRun::fromTree(const std::vector<TreeFile>& files) {
    package = builtPackage(temp, writeTree(temp, "src", files), {});
}

void ExtractionRun::fromZip(const ZipMaker& zip) {
    const QByteArray blocks = defaultTextBlock() + installer::makeOptionBlock({});
    // The zip's offsets count from the start of the package, so the blocks must be made first:
    // with 500 bytes of blocks the archive begins at 30500.
    const int64_t base = 30000 + blocks.size();
    package = temp.write("pkg.bin", QByteArray(30000, '\0') + blocks + zip.bytes(base));
}

void ExtractionRun::fromZipTool(const std::vector<TreeFile>& files,
                                const QStringList& zipArguments) {
    const QString folder = writeTree(temp, "zipsrc", files);
    const QString archive = temp.file("tool.zip");
    // Arguments and names are put in single quotes for the shell, so they must not contain a
    // single quote themselves.
    QStringList quoted, names;
    for (const QString& a : zipArguments)
        quoted.append("'" + a + "'");
    // Members in the order of `files`, not in the folder's.
    for (const TreeFile& file : files)
        if (!names.contains("'" + file.name.section(u'/', 0, 0) + "'"))
            names.append("'" + file.name.section(u'/', 0, 0) + "'");
    // Only first path parts are passed, once each: "sub/a" and "sub/b" give 'sub', and -r brings
    // in the rest. The cd keeps member names relative to the folder. The four values are filled in
    // by one arg() call, so a percent sign in one isn't taken for a placeholder.
    const QString script = QStringLiteral("cd '%1' && zip -q -r %2 '%3' %4")
                               .arg(folder, quoted.join(' '), archive, names.join(' '));
    ASSERT_EQ(testing_support::ChildProcess::run("sh", {"-c", script}, temp.file("zip.log")), 0)
        << testing_support::readBytes(temp.file("zip.log")).constData();
    installer::PackageSpec spec;
    const QByteArray prefix = QByteArray(30000, '\0') + installer::makeOverlay(spec);
    package = temp.write("pkg.bin", prefix + testing_support::readBytes(archive));
    // The tool counted offsets from the start of its own archive; -A rewrites them to allow for
    // the bytes now in front.
    ASSERT_EQ(testing_support::ChildProcess::run("zip", {"-q", "-A", package}, temp.file("a.log")),
              0);
}

// Needs `package` to be set. When the listing fails, nothing is selected and the extraction lists
// aren't made.
bool ExtractionRun::list() {
    run.ownPath = package;
    if (!installer::FillFileLists(run, nullptr, plain, selectable)) return false;
    selectable.selectAll();
    installer::CreateExtractionLists(run);
    return true;
}

int ExtractionRun::extract(uint8_t overwriteMode) {
    return extract(overwriteMode, dialogs);
}

// The request points to `selectable` rather than holding a copy, and takes `destination` and
// `folderNamed` as they are at the call, so tests can change them beforehand.
int ExtractionRun::extract(uint8_t overwriteMode, installer::ExtractionDialogs& real) {
    installer::ExtractionRequest request;
    request.folderField = destination;
    request.folderNamed = folderNamed;
    request.overwriteMode = overwriteMode;
    request.selectable = &selectable;
    return installer::ExtractArchive(run, request, real, output);
}

std::vector<QString> ExtractionRun::createdFiles() const {
    return run.lists.entries(run.extraction.createdFilesList);
}

std::vector<QString> ExtractionRun::createdFolders() const {
    return run.lists.entries(run.extraction.createdFoldersList);
}

QByteArray ExtractionRun::out(const QString& name) const {
    return testing_support::readBytes(destination + u'/' + name);
}

QStringList ExtractionRun::leftovers() const {
    QStringList found;
    // Hidden is needed because the names begin with a dot. The search covers the whole temporary
    // folder, not just the destination.
    QDirIterator it(temp.path(), {".sfx-*"}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    return found;
}

} // namespace installer_testing
