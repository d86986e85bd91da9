// The link control on the offscreen platform: what it opens or signals, and how it draws.
#include "installer/UrlText.h"
#include "installer/WindowUtils.h"
#include "tests/installer/support/FakeOpener.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace installer;
using installer_testing::FakeOpener;

namespace {

// Gives each test a registered link class, an opener that records instead of opening, and a shown
// window holding one link. A test calls make, sends mouse or key events to the link, and reads the
// opener, the notify signal or the drawn pixels. The order in TearDown matters: the window and its
// link go before the class is unregistered. Calling make again destroys the previous window, so an
// earlier link pointer must not be used after it.
struct LinkFixture : testing::Test {
    void SetUp() override { ASSERT_TRUE(RegisterUrlClass()); }
    void TearDown() override {
        window.reset();
        UnregisterUrlClass();
    }
    Zel_URLText* make(const QString& text, int id = 105) {
        window = std::make_unique<QWidget>();
        window->resize(300, 60);
        Zel_URLText* link = Zel_URLText::create(window.get(), id, text, true, opener);
        link->setGeometry(10, 10, 200, 20);
        window->show();
        return link;
    }
    void click(Zel_URLText* link) { QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5)); }

    // Declared before window, so it is destroyed after it and outlives the link that was given it.
    FakeOpener opener;
    std::unique_ptr<QWidget> window;
};

// Compares exact colours. Smoothed glyph edges are blends and do not match, so at least one pixel
// must be fully covered by the text colour.
bool imageHolds(const QImage& image, QColor colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) return true;
    return false;
}

} // namespace

using InstallerLink = LinkFixture;

TEST_F(InstallerLink, LegalLinkSignalsItsIdAndOpensNothing) {
    Zel_URLText* link = make("Legal#~", 107);
    EXPECT_EQ(link->caption(), "Legal");
    EXPECT_EQ(link->target(), "~");
    QSignalSpy spy(link, &Zel_URLText::notify);
    click(link);
    // ASSERT, because the next line reads the first recorded signal.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toInt(), 107);
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST_F(InstallerLink, TargetsGoToTheDesktopOpener) {
    // The text is split at its first "#", so "a#b#c" opens "b#c". Without a "#" the whole text is
    // the target, and a mail address gets "mailto:" in front.
    struct Case {
        QString text, opened;
    } cases[] = {
        {"Maker#https://example.org/", "https://example.org/"},
        {"Write to us#help@example.org", "mailto:help@example.org"},
        {"https://example.org/plain", "https://example.org/plain"},
        {"a#b#c", "b#c"},
    };
    for (const Case& c : cases) {
        opener.opened.clear();
        Zel_URLText* link = make(c.text);
        QSignalSpy spy(link, &Zel_URLText::notify);
        click(link);
        EXPECT_EQ(opener.opened, QStringList{c.opened}) << qPrintable(c.text);
        EXPECT_EQ(spy.count(), 0);
    }
}

TEST_F(InstallerLink, SpaceActivatesOnlyAsOneUnbrokenPress) {
    Zel_URLText* link = make("Maker#https://example.org/");
    link->setFocus();
    QTest::keyClick(link, Qt::Key_Space);
    EXPECT_EQ(opener.opened.size(), 1);

    // X comes between press and release of the space bar and breaks the activation, so the count
    // stays at 1. The next full press works again, which shows that the broken one left nothing
    // behind.
    QTest::keyPress(link, Qt::Key_Space);
    QTest::keyPress(link, Qt::Key_X);
    QTest::keyRelease(link, Qt::Key_X);
    QTest::keyRelease(link, Qt::Key_Space);
    EXPECT_EQ(opener.opened.size(), 1);

    QTest::keyPress(link, Qt::Key_Space);
    QTest::keyRelease(link, Qt::Key_Space);
    EXPECT_EQ(opener.opened.size(), 2);
    // Another key alone does nothing.
    QTest::keyClick(link, Qt::Key_Return);
    EXPECT_EQ(opener.opened.size(), 2);
}

TEST_F(InstallerLink, ColourFollowsTheState) {
    Zel_URLText* link = make("Maker#https://example.org/");
    EXPECT_EQ(link->textColor(), QColor(0, 0, 200));
    EXPECT_TRUE(imageHolds(link->grab().toImage(), QColor(0, 0, 200)));

    QTest::mouseMove(link, QPoint(5, 5));
    EXPECT_TRUE(link->isHot());
    EXPECT_EQ(link->textColor(), QColor(255, 0, 0));
    EXPECT_TRUE(imageHolds(link->grab().toImage(), QColor(255, 0, 0)));

    // x = -3 is just outside the link's left edge. The event is sent straight to the link, as by
    // its position it would belong to the window.
    QMouseEvent away(QEvent::MouseMove, QPointF(-3, 5), link->mapToGlobal(QPointF(-3, 5)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(link, &away);
    EXPECT_FALSE(link->isHot());
    EXPECT_EQ(link->textColor(), QColor(0, 0, 200));

    // Activation ends the hot state.
    QTest::mouseMove(link, QPoint(5, 5));
    click(link);
    EXPECT_FALSE(link->isHot());

    // A disabled link takes its colour from the palette, not from the fixed blue and red.
    link->setEnabled(false);
    const QColor grey = link->palette().color(QPalette::Disabled, QPalette::WindowText);
    EXPECT_EQ(link->textColor(), grey);
    EXPECT_FALSE(imageHolds(link->grab().toImage(), QColor(0, 0, 200)));
}

TEST_F(InstallerLink, FocusIsTrackedAndLinksNeedTheClass) {
    Zel_URLText* link = make("Legal#~");
    click(link);
    EXPECT_TRUE(link->isFocusedLink());
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    // The first call removes the class and the second finds nothing to remove. While it is gone,
    // create returns null; registering twice succeeds both times and leaves the class in place for
    // TearDown.
    ASSERT_TRUE(UnregisterUrlClass());
    EXPECT_FALSE(UnregisterUrlClass());
    EXPECT_EQ(Zel_URLText::create(window.get(), 1, "x", false, opener), nullptr);
    EXPECT_TRUE(RegisterUrlClass());
    EXPECT_TRUE(RegisterUrlClass());
}

TEST(InstallerWindowUtils, CenterOnDesktopKeepsTheSize) {
    QWidget window;
    // Odd sizes make the halving round: on a desktop 800 wide, a frame of 301 starts at (800 -
    // 301) / 2 = 249. The frame is what gets centred, and it may be larger than the window's 301
    // by 151.
    window.resize(301, 151);
    window.show();
    CenterOnDesktop(&window);
    const QRect desktop = window.screen()->geometry();
    const QRect frame = window.frameGeometry();
    EXPECT_EQ(frame.size().width() >= 301, true);
    EXPECT_EQ(frame.x(), desktop.x() + (desktop.width() - frame.width()) / 2);
    EXPECT_EQ(frame.y(), desktop.y() + (desktop.height() - frame.height()) / 2);
    EXPECT_EQ(window.size(), QSize(301, 151));
}
