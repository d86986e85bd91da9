// The splitters of the message pages: the limits of the drag bar and of a dropped strip, real
// mouse drags on the window, and a stored position brought within the limits at start-up.
#include "mainwindow/PaneAdapter.h"
#include "mainwindow/WindowSize.h"
#include "platform/Twips.h"
#include "tests/mainwindow/StartupFixture.h"

#include <QApplication>
#include <QTest>

using mainwindow::DragBarTop;
using mainwindow::SplitterDropTop;
using platform::pixelsToTwips;
using platform::twipsToPixels;
using testing_support::MainWindowFixture;
using testing_support::StartupFixture;

namespace {

constexpr int kMailInTab = 6;

class SplitterDrag : public MainWindowFixture {
protected:
    void SetUp() override {
        mainwindow::setWindowWidthTwips(w, 12000);
        mainwindow::setWindowHeightTwips(w, 7635);
        w.show();
        w.TabStrip1.select(kMailInTab);
        QApplication::processEvents();
    }

    QWidget* strip() const { return w.imgSplitter2.widget(); }
    QWidget* bar() const { return w.picSplitter2.widget(); }
    static double top(const QWidget* widget) { return pixelsToTwips(widget->y()); }
    // A point on the strip, `dy` pixels below its top edge.
    QPoint onStrip(int dy = 2) const { return QPoint(strip()->width() / 2, dy); }
    double innerHeight() const { return mainwindow::windowHeightTwips(w); }
    double outerHeight() const { return pixelsToTwips(w.frameGeometry().height()); }

    // A drop at `y` ends the list there; the strip stays there too unless the preview has no
    // room under it, when the pass lifts it 100 twips.
    void expectDroppedAt(const QWidget* list, const QWidget* strip, double y) {
        EXPECT_EQ(list->geometry().bottom() + 1, twipsToPixels(y));
        const int lifted = twipsToPixels(y - 100);
        EXPECT_TRUE(strip->y() == twipsToPixels(y) || strip->y() == lifted) << top(strip);
    }
    void expectDroppedAt(double y) { expectDroppedAt(w.ListView2.widget(), strip(), y); }
};

class SplitterAtStartup : public StartupFixture {};

} // namespace

TEST(Splitter, TheDragBarStaysWithin500AndTheOuterHeightLess500) {
    const struct {
        float stripTop, y, outer, bar;
    } cases[] = {
        {3000, 100, 8000, 3100},  {3000, -2500, 8000, 500}, {3000, -2499, 8000, 501},
        {3000, -2600, 8000, 500}, {3000, 4500, 8000, 7500}, {3000, 4600, 8000, 7500},
        {3000, 4499, 8000, 7499},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DragBarTop(c.stripTop, c.y, c.outer), c.bar) << c.y;
}

TEST(Splitter, ADropStaysWithin1500AndTheInnerHeightLess1500TheUpperLimitWinning) {
    const struct {
        float y, inner, placed;
    } cases[] = {
        {3000, 7000, 3000},
        {1000, 7000, 1500},
        {6000, 7000, 5500},
        {5500, 7000, 5500},
        // Below 3000 inner twips the upper limit wins: below 1500, or even negative.
        {2000, 2800, 1300},
        {400, 2800, 1300},
        {400, 1000, -500},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitterDropTop(c.y, c.inner), c.placed) << c.y << " in " << c.inner;
}

TEST_F(SplitterDrag, TheBarFollowsTheMouseWithinItsLimitsAndTheDropPlacesTheStrip) {
    ASSERT_FALSE(w.picSplitter2.visible());
    QTest::mousePress(strip(), Qt::LeftButton, {}, onStrip());
    EXPECT_TRUE(w.bSplitter2Moving);
    EXPECT_TRUE(w.picSplitter2.visible());
    EXPECT_EQ(bar()->y(), strip()->y());
    EXPECT_EQ(bar()->height(), strip()->height() / 2);

    // Far above the page's top: stopped at 500.
    QTest::mouseMove(strip(), QPoint(10, -strip()->y() - 50));
    EXPECT_NEAR(top(bar()), 500, 15);
    // Far below the window: stopped at its outer height - 500.
    const int stripTop = strip()->y();
    QTest::mouseMove(strip(), QPoint(10, w.height() * 2));
    EXPECT_NEAR(top(bar()), outerHeight() - 500, 15);
    EXPECT_EQ(strip()->y(), stripTop) << "the strip waits for the drop";

    QTest::mouseRelease(strip(), Qt::LeftButton, {}, QPoint(10, w.height() * 2));
    EXPECT_FALSE(w.bSplitter2Moving);
    EXPECT_FALSE(w.picSplitter2.visible());
    expectDroppedAt(innerHeight() - 1500);
}

TEST_F(SplitterDrag, ADragWithinTheLimitsPlacesTheStripWhereTheBarWas) {
    const double stripTop = top(strip());
    QTest::mousePress(strip(), Qt::LeftButton, {}, onStrip(0));
    QTest::mouseMove(strip(), QPoint(10, -60));
    const double barTop = top(bar());
    EXPECT_NEAR(barTop, stripTop - pixelsToTwips(60), 15);
    QTest::mouseRelease(strip(), Qt::LeftButton, {}, QPoint(10, -60));
    EXPECT_EQ(top(strip()), barTop);
    expectDroppedAt(barTop);
}

TEST_F(SplitterDrag, APressWithoutAMovePlacesTheStripWithinTheLimitsOnly) {
    float Y = 3000;
    w.SizeControls2(Y);
    QTest::mouseClick(strip(), Qt::LeftButton, {}, onStrip());
    EXPECT_EQ(top(strip()), 3000);

    // A strip that lies above 1500 comes down to it.
    Y = 1500;
    w.SizeControls2(Y);
    strip()->move(strip()->x(), twipsToPixels(900));
    QTest::mouseClick(strip(), Qt::LeftButton, {}, onStrip());
    EXPECT_EQ(top(strip()), 1500);
    expectDroppedAt(1500);
}

TEST_F(SplitterDrag, AMoveWithoutAPressMovesNothing) {
    const int barTop = bar()->y();
    const int stripTop = strip()->y();
    w.imgSplitter2_MouseMove(1, 0, 10, -1000);
    w.imgSplitter1_MouseMove(1, 0, 10, -1000);
    EXPECT_EQ(bar()->y(), barTop);
    EXPECT_EQ(strip()->y(), stripTop);
    EXPECT_FALSE(w.picSplitter2.visible());
}

TEST_F(SplitterDrag, InAWindowLessThan3000HighTheDropGoesToTheInnerHeightLess1500) {
    mainwindow::setWindowHeightTwips(w, 2700);
    QApplication::processEvents();
    float Y = 2000;
    w.SizeControls1(Y);
    EXPECT_NEAR(Y, innerHeight() - 1500, 1);
    expectDroppedAt(w.ListView1.widget(), w.imgSplitter1.widget(), Y);
}

TEST_F(SplitterAtStartup, AStoredTopOutsideTheLimitsIsBroughtWithinThem) {
    // Stored on a taller screen, and one stored above the upper limit of a drop.
    storeSetting("imgSplitter1Top", "20000");
    storeSetting("imgSplitter2Top", "200");
    w.Form_Load();
    // The first layout pass, when the window was shown, may have lifted the strip 100 twips
    // while the preview had no room under it.
    const double limit = height() - 1500;
    EXPECT_LE(topOf(w.imgSplitter1), limit + 15);
    EXPECT_GE(topOf(w.imgSplitter1), limit - 100 - 15);
    EXPECT_EQ(topOf(w.imgSplitter2), 1500);
    EXPECT_EQ(topOf(w.picSplitter2), 1500);
    // Later passes (a resize) bring the strip onto its page, with the preview under it.
    for (int pass = 0; pass < 5; ++pass)
        w.ArrangePanes();
    const QWidget* strip = w.imgSplitter1.widget();
    EXPECT_EQ(w.ListView1.widget()->geometry().bottom() + 1, strip->y());
    EXPECT_LT(strip->y() + twipsToPixels(50), w.Frame1[6].widget()->height());
    EXPECT_GT(w.Viewer1->widget()->height(), 0);
}
