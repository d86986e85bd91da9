// The pane layout on the real window: its widgets stand where the layout pass says, on every
// page, at the stored size and at a large one, and the pass runs on resize, on "Message
// Window" and when a key column is closed.
#include "mainwindow/PaneAdapter.h"
#include "mainwindow/WindowSize.h"
#include "platform/Twips.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QApplication>

using mainwindow::PaneBox;
using mainwindow::PaneGeometry;
using platform::pixelsToTwips;
using platform::twipsToPixels;
using platform::controls::CheckBox;
using testing_support::MainWindowFixture;

namespace {

// Sizes the fixture's window, has the free function ArrangePanes work out where the widgets
// belong, and compares that with where they stand. The first test does this widget by widget; the
// others check how neighbours lie to each other, or change one thing and watch the layout follow.
// Each test calls showAt before it measures, so that the window has its size and the pending
// events have run. Places are reckoned in twips and read back in pixels, hence the small
// tolerances.
class PaneLayoutWindow : public MainWindowFixture {
protected:
    void showAt(double width, double height) {
        mainwindow::setWindowWidthTwips(w, width);
        mainwindow::setWindowHeightTwips(w, height);
        w.show();
        QApplication::processEvents();
    }

    // Where the widget stands, compared with a place in twips: each edge within the pixel
    // rounding.
    static void expectAt(const QWidget* widget, const PaneBox& box, const char* name) {
        SCOPED_TRACE(name);
        // geometry() is relative to the parent widget, so the box must be too. Left and top have
        // to match to the pixel; width and height may be one off.
        const QRect r = widget->geometry();
        EXPECT_EQ(r.x(), twipsToPixels(box.Left));
        EXPECT_EQ(r.y(), twipsToPixels(box.Top));
        EXPECT_NEAR(r.width(), twipsToPixels(box.Width), 1);
        EXPECT_NEAR(r.height(), twipsToPixels(box.Height), 1);
    }
};

// The result is in the parent's coordinates, so two of them compare only when both widgets share a
// parent.
QRect inPage(const QWidget* widget) {
    return widget->geometry();
}

} // namespace

TEST_F(PaneLayoutWindow, EveryPageStandsWhereTheLayoutSays) {
    for (auto [width, height] : {std::pair{12000.0, 7635.0}, std::pair{21000.0, 14000.0}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        showAt(width, height);
        for (int tab = 1; tab <= 7; ++tab) {
            SCOPED_TRACE(tab);
            w.TabStrip1.select(tab);
            QApplication::processEvents();
            // The expected places are worked out before the window's own pass runs; taken
            // afterwards, they would start from panes already arranged.
            const PaneGeometry g = mainwindow::ArrangePanes(mainwindow::readPaneInputs(w),
                                                            mainwindow::readPaneGeometry(w));
            w.ArrangePanes();
            // The boxes are pointers into g, which lives for the whole turn of the loop. Tabs
            // count from 1 and Frame1 from 0, so tab 6 goes with Frame1[5]. The widgets of both
            // message pages are compared on all seven tabs, also while their page is not selected.
            const std::pair<const QWidget*, const PaneBox*> placed[] = {
                {w.TabStrip1.widget(), &g.TabStrip1},
                {w.Frame3.widget(), &g.Frame3},
                {w.Command4.widget(), &g.Command4},
                {w.Command10.widget(), &g.Command10},
                {w.PViewDetails[0].widget(), &g.PViewDetails},
                {w.Frame1[tab - 1].widget(), &g.Frame1[tab - 1]},
                {w.Mailboxes.widget(), &g.Mailboxes},
                {w.Advanced.widget(), &g.Advanced},
                {w.FSquash.widget(), &g.FSquash},
                {w.FAttachments.widget(), &g.FAttachments},
                {w.Options.widget(), &g.Options},
                {w.Frame2.widget(), &g.Frame2},
                {w.PCboRDeleteDays[0].widget(), &g.PCboRDeleteDays},
                {w.Label4.widget(), &g.Label4},
                {w.lFilters.widget(), &g.lFilters},
                {w.Command11.widget(), &g.Command11},
                {w.Frame10.widget(), &g.Frame10},
                {w.Label9.widget(), &g.Label9},
                {w.ListView2.widget(), &g.MailIn.list},
                {w.imgSplitter2.widget(), &g.MailIn.strip},
                {w.Viewer2->widget(), &g.MailIn.preview},
                {w.mView.widget(), &g.MailIn.view},
                {w.mPrint.widget(), &g.MailIn.print},
                {w.ListView1.widget(), &g.MailOut.list},
                {w.imgSplitter1.widget(), &g.MailOut.strip},
                {w.Viewer1->widget(), &g.MailOut.preview},
                {w.mPrint1.widget(), &g.MailOut.print},
            };
            for (const auto& [widget, box] : placed)
                expectAt(widget, *box, qPrintable(widget->objectName()));
            EXPECT_EQ(w.ListView2.columnWidth(7), 0);
            // List columns count from 1 and the computed ones from 0, so column 5 is columns[4].
            // The 15 twips allowed are one pixel at 96 dpi.
            EXPECT_NEAR(w.ListView2.columnWidth(5), g.MailIn.columns[4], 15);
            EXPECT_NEAR(w.lFilters.columnWidth(3), g.lFiltersColumns[2], 15);
        }
        // The status bar lies along the bottom edge; the pages above the tab strip.
        const QRect bar = w.sbStatusBar.widget()->geometry();
        EXPECT_EQ(bar.bottom(), w.height() - 1);
        EXPECT_EQ(bar.width(), w.width());
        // Qt stacks siblings in the order of children(), later ones on top, so a higher index
        // means the page lies over the tab strip.
        const QObjectList order = w.children();
        for (int i = 0; i < 7; ++i)
            EXPECT_GT(order.indexOf(w.Frame1[i].widget()), order.indexOf(w.TabStrip1.widget()));
    }
}

TEST_F(PaneLayoutWindow, OnTheMessagePagesListStripAndPreviewDoNotOverlap) {
    for (double height : {7635.0, 14000.0}) {
        showAt(12000, height);
        for (auto [page, list, strip, preview] :
             {std::tuple{&w.Frame1[5], &w.ListView2, &w.imgSplitter2, w.Viewer2},
              std::tuple{&w.Frame1[6], &w.ListView1, &w.imgSplitter1, w.Viewer1}}) {
            const QRect l = inPage(list->widget());
            const QRect s = inPage(strip->widget());
            const QRect p = inPage(preview->widget());
            EXPECT_FALSE(l.intersects(s)) << height;
            EXPECT_FALSE(l.intersects(p)) << height;
            // QRect::bottom() is the last row inside the rectangle, so bottom + 1 equal to top
            // means the two touch without a gap.
            EXPECT_EQ(l.bottom() + 1, s.top());
            // The preview starts inside the strip's 90 twips and lies over it: the strip's
            // part above the preview is the one the mouse reaches.
            const QObjectList order = page->container()->children();
            EXPECT_LT(order.indexOf(strip->widget()), order.indexOf(preview->widget()));
            EXPECT_GT(p.top(), l.bottom());
            EXPECT_LE(p.bottom(), page->widget()->height() - 1);
        }
    }
}

TEST_F(PaneLayoutWindow, AWiderWindowIsLaidOutAgain) {
    showAt(12000, 7635);
    const int buttonLeft = w.Command4.widget()->x();
    const int subject = w.ListView2.columnWidth(5);
    // The test does not call the pass itself: the resize event has to bring it about.
    w.resize(w.width() + 100, w.height());
    QApplication::processEvents();
    EXPECT_EQ(w.Command4.widget()->x(), buttonLeft + 100);
    // Subject takes the whole gain: 100 pixels are 1500 twips at 96 dpi.
    EXPECT_NEAR(w.ListView2.columnWidth(5), subject + pixelsToTwips(100), 15);
}

TEST_F(PaneLayoutWindow, MessageWindowUntickedLetsTheListsFillTheirPages) {
    showAt(12000, 7635);
    w.PViewMessage[0].setValue(CheckBox::Unchecked);
    for (auto [page, list] :
         {std::pair{&w.Frame1[5], &w.ListView2}, std::pair{&w.Frame1[6], &w.ListView1}})
        EXPECT_NEAR(list->widget()->geometry().bottom() + 1, page->widget()->height(), 1);
    w.PViewMessage[0].setValue(CheckBox::Checked);
    EXPECT_EQ(w.ListView2.widget()->geometry().bottom() + 1, w.imgSplitter2.widget()->y());
}

TEST_F(PaneLayoutWindow, ClosingTheKeyColumnRefitsSubject) {
    showAt(12000, 7635);
    const int subject = w.ListView1.columnWidth(5);
    // Column 7 is opened to 900 and column 4 gives up 600. Subject must then grow by the 600
    // alone, not by 1500, because column 7 is closed again.
    w.ListView1.setColumnWidth(7, 900);
    w.ListView1.setColumnWidth(4, w.ListView1.columnWidth(4) - 600);
    w.HideKeyColumn(w.ListView1);
    EXPECT_EQ(w.ListView1.columnWidth(7), 0);
    EXPECT_NEAR(w.ListView1.columnWidth(5), subject + 600, 15);
}
