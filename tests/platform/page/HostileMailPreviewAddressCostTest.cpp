// A received page that names a hundred thousand pictures of the outside, none of which is ever
// served, or its own picture by content id a hundred thousand times: the program's own process
// (the view, its worker and the engine's part inside the program) spends on it at most six times
// what a page of the same size without pictures costs it. A refused address costs nothing once
// the page is prepared, and one file named many times is read once.
//
// The picture named 100,000 times costs twice the page without pictures on a quiet machine; made
// 100,000 addresses (one request each), it cost over thirty times. Six times lies between, clear
// of both, for the two sides are measured at different moments of a machine whose load moves.
#include "platform/FileSystem.h"
#include "platform/page/WebPageView.h"
#include "tests/support/CpuStopwatch.h"
#include "tests/support/PreviewPages.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WebPageWait.h"

#include <gtest/gtest.h>
#include <limits>

using namespace platform;
using namespace testing_support;

namespace {

// The real file system, counting the reads of each file a page's pictures ask for.
class ReadCount : public RealFileSystem {
public:
    std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes) override {
        ++reads[path];
        return RealFileSystem::readRegularFile(path, maxBytes);
    }
    QHash<QString, int> reads;
};

const NamedPage kPicturePages[] = {
    {"OutsidePictures100000",
     [] {
         QByteArray html;
         for (int i = 0; i < 100000; ++i)
             html += "<img src='http://pictures.example.test/p" + QByteArray::number(i) + ".png'>";
         return html;
     }},
    {"OneCidPictureNamed100000Times",
     [] { return QByteArray("<img src='cid:pic@news' width=12 height=12>").repeated(100000); }},
};

// Short paragraphs of text, `bytes` long.
QByteArray letterOf(qsizetype bytes) {
    QByteArray html;
    for (int i = 0; html.size() < bytes; ++i)
        html += "<p>Line " + QByteArray::number(i) + " of the letter.</p>\r\n";
    return html.left(bytes);
}

class HostileMailPreviewAddressCost : public ::testing::TestWithParam<NamedPage> {};

} // namespace

TEST_P(HostileMailPreviewAddressCost, CostsAtMostSixTimesAPageOfItsSizeWithoutPictures) {
    TempFolder folder;
    const QString picture = folder.write("m1pic.png", bluePicturePng());
    const QByteArray html = "<h1>Heading</h1>" + GetParam().html();
    const QString pictures = folder.write("m1.htm", html);
    const QString letter = folder.write("m2.htm", letterOf(html.size()));
    ReadCount files;
    ScopedService<FileSystem> filesInstalled{files};
    WebPageView view;
    view.setCidResolver([&](const QString& id) { return id.startsWith("pic") ? picture : ""; });
    view.widget()->resize(600, 400);
    view.widget()->show();
    // The engine runs already: what is measured is the page's own cost.
    ASSERT_EQ(showPage(view, folder.write("m0.htm", "<p>Before</p>")), Showing::Page);

    const auto ownCost = [&](const QString& page) {
        CpuStopwatch own;
        const Showing shown = showPage(view, page);
        EXPECT_TRUE(shown == Showing::Page || shown == Showing::Notice);
        return own.elapsedMs();
    };
    // The least of up to three turns each: what the machine's other work adds (the kernel
    // giving memory back, a busy neighbour) comes and goes, the page's own cost stays. A turn
    // within the bound ends them, for each turn of these pages costs minutes on a busy machine.
    qint64 withoutPictures = std::numeric_limits<qint64>::max();
    qint64 withPictures = withoutPictures;
    const auto bound = [&] { return 6 * std::max<qint64>(withoutPictures, 100); };
    int pictureReads = 0; // the most in one showing
    for (int turn = 0; turn < 3 && (turn == 0 || withPictures > bound()); ++turn) {
        withoutPictures = std::min(withoutPictures, ownCost(letter));
        files.reads.clear();
        withPictures = std::min(withPictures, ownCost(pictures));
        pictureReads = std::max(pictureReads, files.reads.value(picture));
    }
    RecordProperty("ownCpuMs", QStringLiteral("%1 (without pictures %2)")
                                   .arg(withPictures)
                                   .arg(withoutPictures)
                                   .toStdString());
    EXPECT_LE(withPictures, bound())
        << "ms of the program's own CPU; a page of the same size without pictures took "
        << withoutPictures << " ms";
    EXPECT_LE(pictureReads, 1);
}

INSTANTIATE_TEST_SUITE_P(Pages, HostileMailPreviewAddressCost, ::testing::ValuesIn(kPicturePages),
                         [](const auto& info) { return std::string(info.param.name); });
