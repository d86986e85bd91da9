// The pane layout as arithmetic: one pass of ArrangePanes over the designed geometry, at window
// sizes chosen to fall on either side of each of its thresholds.
#include "mainwindow/PaneLayout.h"

#include <gtest/gtest.h>
#include <vector>

using mainwindow::ArrangePanes;
using mainwindow::MessagePane;
using mainwindow::PaneBox;
using mainwindow::PaneGeometry;
using mainwindow::PaneInputs;

namespace {

constexpr float kStatusBar = 270;
constexpr float kTabRow = 360;
// Window height less every page height but that of page 5 ("Mail In", Top 480) and page 6
// ("Mail Out", Top 360): the status bar, the buttons (375), the margins (50 + 50 + 50), the
// tab row and the page's Top.
constexpr float kAbovePage = kStatusBar + 375 + 150 + kTabRow + 600;

PaneBox box(float left, float top, float width, float height) {
    return {left, top, width, height};
}

// The window as designed, before any pass.
PaneGeometry designed() {
    // The numbers the expected values in the tests are worked from, so changing one here moves
    // results further down.
    PaneGeometry g;
    g.TabStrip1 = box(0, 0, 7560, 6590);
    g.Frame3 = box(120, 480, 1095, 5750);
    g.Command12 = box(1440, 6640, 1335, 375);
    g.Command10 = box(4535, 6640, 975, 375);
    g.Command2 = box(5560, 6640, 975, 375);
    g.Command4 = box(6585, 6640, 975, 375);
    g.PViewMessage = box(1680, 6760, 2175, 255);
    g.PViewDetails = box(4080, 6760, 2175, 255);
    // Pages 1 and 6 start at Left 1080 and the others at 1200, which is why those two come out 120
    // wider at any window width that gives the pages room.
    g.Frame1 = {box(1200, 600, 5775, 5775), box(1080, 600, 5895, 5535), box(1200, 600, 5775, 5535),
                box(1200, 600, 5775, 5775), box(1200, 600, 5775, 5775), box(1200, 480, 6135, 5175),
                box(1080, 360, 6135, 5775)};
    g.Frame5 = box(120, 0, 5600, 5600);
    g.Mailboxes = box(240, 240, 4000, 5000);
    // The four buttons share one box here, so a place of their own can come only from the pass.
    for (PaneBox* b : {&g.Command5, &g.Command6, &g.Command7, &g.Advanced})
        *b = box(4400, 240, 975, 375);
    g.MailboxesColumns = {705, 3000};
    g.FMime = box(240, 100, 5600, 1455);
    g.FSquash = box(240, 2850, 5600, 1095);
    g.FAttachments = box(240, 1655, 5600, 1095);
    g.PMime1 = box(1965, 360, 1335, 255);
    g.PMime2 = box(3930, 360, 1695, 255);
    for (PaneBox* b : {&g.Command9, &g.Command3, &g.Quarantine, &g.Options})
        *b = box(3930, 480, 1335, 375);
    g.Frame4 = box(120, 100, 5600, 855);
    g.Frame8 = box(120, 1055, 5600, 855);
    g.Frame2 = box(120, 2010, 5600, 975);
    g.PDelete1 = box(2887, 360, 615, 375);
    g.PDelete2 = box(480, 360, 1335, 375);
    g.PCboDeleteDays = box(3502, 360, 975, 315);
    g.Label1 = box(4627, 430, 360, 195);
    g.PRDelete2 = box(600, 360, 1335, 375);
    g.PCboRDeleteDays = box(3502, 360, 975, 315);
    g.PRDelete1 = box(2887, 360, 735, 375);
    g.Label5 = box(4627, 430, 360, 195);
    g.PUndelivered0 = box(2887, 360, 975, 375);
    g.PUndelivered1 = box(4331, 360, 975, 375);
    g.Label4 = box(1952, 420, 735, 255);
    g.Frame12 = box(120, 0, 5600, 5700);
    g.lFilters = box(240, 240, 4000, 5300);
    for (PaneBox* b : {&g.Command13, &g.Command15, &g.Command14, &g.Command11})
        *b = box(4400, 240, 975, 375);
    g.lFiltersColumns = {705, 1800, 2000};
    g.Frame7 = box(120, 100, 5600, 975);
    g.Frame9 = box(120, 1175, 5600, 2055);
    g.Frame10 = box(120, 3330, 5600, 855);
    g.PCboRun = box(1925, 480, 1455, 315);
    g.Label9 = box(690, 480, 1035, 195);
    g.PAct = box(3850, 480, 975, 255);
    // Builds one mail page around the top of its splitter strip: the list ends at the strip, the
    // preview starts 50 below it and the drag bar sits 240 below. For Mail In, 2760 gives a list
    // 2640 high and a preview at 2810.
    const auto message = [](float left, float top, float strip) {
        MessagePane p;
        p.list = box(left, top, 5900, strip - top);
        p.strip = box(840, strip, 3480, 90);
        p.bar = box(600, strip + 240, 4215, 72);
        p.preview = box(left, strip + 50, 5900, 2000);
        p.view = box(5500, 2500, 240, 240);
        p.print = box(5500, 4600, 240, 240);
        p.columns = {706, 706, 2540, 2540, 2540, 2540, 0};
        return p;
    };
    g.MailIn = message(0, 120, 2760);
    g.MailOut = message(120, 240, 3840);
    return g;
}

PaneInputs window(float width, float height, bool preview = true) {
    PaneInputs in;
    in.ScaleWidth = width;
    in.ScaleHeight = height;
    // The status bar sits at the window's bottom edge. A window lower than 270 puts its top below
    // nought, which the test over many sizes makes use of.
    in.StatusBarTop = height - kStatusBar;
    in.StatusBarHeight = kStatusBar;
    in.TabRowHeight = kTabRow;
    in.PreviewOn = preview;
    return in;
}

// Every box of a geometry, for checks that hold for all of them.
std::vector<PaneBox> allBoxes(const PaneGeometry& g) {
    // Just widths and heights are checked on these. A Left may well be negative, as the buttons in
    // a very narrow window show.
    std::vector<PaneBox> all{g.TabStrip1, g.Frame3,    g.Command4, g.Command2, g.Command10,
                             g.Frame5,    g.Mailboxes, g.FMime,    g.FSquash,  g.FAttachments,
                             g.Frame4,    g.Frame8,    g.Frame2,   g.Frame12,  g.lFilters,
                             g.Frame7,    g.Frame9,    g.Frame10};
    all.insert(all.end(), g.Frame1.begin(), g.Frame1.end());
    for (const MessagePane* p : {&g.MailIn, &g.MailOut})
        all.insert(all.end(), {p->list, p->strip, p->bar, p->preview});
    return all;
}

} // namespace

TEST(PaneLayout, FramesSpreadOrStackAtThePageHeightThresholds) {
    // One page height for the Format, Logging and Misc pages; the tops of their stacked frames.
    const struct {
        // The heights come in pairs one twip apart, one pair around each threshold. Above it a
        // frame stands at a fraction of the page, and from it downwards it is stacked 100 below
        // the frame before. Frame2 is at 3016 * 2 / 3 = 2010.67 in one row and at its stacked 2010
        // in the next.
        float PH;
        // The stacked tops add up from the designed boxes. FSquash is at 100 + 1455 + 100 = 1655
        // and FAttachments at 1655 + 1095 + 100 = 2850, the reverse of their designed order.
        // Frame8 is at 1055, Frame2 at 2010, Frame9 at 1175 and Frame10 at 1175 + 2055 + 100 =
        // 3330. While Frame9 still stands at a quarter of the page, Frame10 follows it: 4966 gives
        // 1241.5 and 3396.5.
        float FSquash, FAttachments, Frame8, Frame2, Frame9, Frame10;
    } cases[] = {
        {5173, float(5173 * 4.6 / 12), 5173.f * 8 / 12, 5173.f / 3, 5173.f * 2 / 3, 5173.f / 4,
         5173.f * 8 / 12},
        {5172, float(5172 * 4.6 / 12), 3448, 1724, 3448, 1293, 3448},
        {4966, float(4966 * 4.6 / 12), 4966.f * 8 / 12, 4966.f / 3, 4966.f * 2 / 3, 1241.5, 3396.5},
        {4965, 1655, 3310, 1655, 3310, 1241.25, 3396.25},
        {4701, 1655, 3134, 1567, 3134, 1175.25, 3330.25},
        {4700, 1655, 4700.f * 8 / 12, 4700.f / 3, 4700.f * 2 / 3, 1175, 3330},
        {4276, 1655, 4276.f * 8 / 12, 4276.f / 3, 4276.f * 2 / 3, 1175, 3330},
        {4275, 1655, 2850, 1425, 2850, 1175, 3330},
        {3166, 1655, 2850, 3166.f / 3, 3166.f * 2 / 3, 1175, 3330},
        {3165, 1655, 2850, 1055, 2110, 1175, 3330},
        {3016, 1655, 2850, 1055, 3016.f * 2 / 3, 1175, 3330},
        {3015, 1655, 2850, 1055, 2010, 1175, 3330},
    };
    // FSquash is the one that jumps. It stands at 4.6 twelfths, about 1903.6 for a page of 4966,
    // and drops to 1655 at 4965, where a third of the page equals the stacked top. The other
    // frames pass from one rule to the other without a step.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.PH);
        // kAbovePage comes to 270 + 375 + 150 + 360 + 600 = 1755, so a page of 3015 needs a window
        // of 4770.
        const PaneGeometry g = ArrangePanes(window(12000, c.PH + kAbovePage), designed());
        // The tops mean something only on a page of the intended height, so a wrong height ends
        // the test here.
        ASSERT_FLOAT_EQ(g.Frame1[1].Height, c.PH);
        ASSERT_FLOAT_EQ(g.Frame1[2].Height, c.PH);
        ASSERT_FLOAT_EQ(g.Frame1[4].Height, c.PH);
        EXPECT_FLOAT_EQ(g.FSquash.Top, c.FSquash);
        EXPECT_FLOAT_EQ(g.FAttachments.Top, c.FAttachments);
        EXPECT_FLOAT_EQ(g.Frame8.Top, c.Frame8);
        EXPECT_FLOAT_EQ(g.Frame2.Top, c.Frame2);
        EXPECT_FLOAT_EQ(g.Frame9.Top, c.Frame9);
        EXPECT_FLOAT_EQ(g.Frame10.Top, c.Frame10);
    }
}

TEST(PaneLayout, TheDesignedWindowLaysOutByTheTables) {
    const PaneGeometry g = ArrangePanes(window(12000, 7635), designed());
    // Bottom row: R = 7635 - 270 - 375 - 50.
    for (const PaneBox& button : {g.Command2, g.Command4, g.Command10, g.Command12})
        EXPECT_EQ(button.Top, 6940);
    // The buttons are set from the right edge, 975 wide with 50 between them: 12000 - 975 = 11025,
    // then 1025 less for each of the next two.
    EXPECT_EQ(g.Command4.Left, 11025);
    EXPECT_EQ(g.Command2.Left, 10000);
    EXPECT_EQ(g.Command10.Left, 8975);
    // 7365 is the top of the status bar, 7635 - 270.
    EXPECT_EQ(g.PViewMessage.Top, 7365 - 255 - 50);
    EXPECT_EQ(g.PViewDetails.Top, g.PViewMessage.Top);
    // The tab strip ends 50 above the bottom row, at 6940 - 50.
    EXPECT_EQ(g.TabStrip1.Height, 6890);
    EXPECT_EQ(g.TabStrip1.Width, 12000);
    EXPECT_EQ(g.Frame3.Height, 6890 - kTabRow - 480);
    // A page reaches to 100 from the right edge: 12000 - 1200 - 100 = 10700, and with a Left of
    // 1080 it is 10820.
    for (int i : {0, 2, 3, 4, 5})
        EXPECT_EQ(g.Frame1[i].Width, 10700) << i;
    EXPECT_EQ(g.Frame1[1].Width, 10820);
    EXPECT_EQ(g.Frame1[6].Width, 10820);
    // 6530 is the tab strip's 6890 less the tab row. From it go the page's own Top and a margin of
    // 50, which leaves 6000 for Mail In and 6120 for Mail Out.
    EXPECT_EQ(g.Frame1[5].Height, 6530 - 530);
    EXPECT_EQ(g.Frame1[6].Height, 6530 - 410);

    // "Mailboxes": list 150 left of the buttons, "Advanced" ending with the list.
    EXPECT_EQ(g.Frame5.Width, 10530);
    EXPECT_EQ(g.Frame5.Height, 5880 - 100);
    EXPECT_EQ(g.Command5.Left, 10530 - 975 - 150);
    for (const PaneBox& b : {g.Command6, g.Command7, g.Advanced})
        EXPECT_EQ(b.Left, g.Command5.Left);
    // The 300 is the gap of 150 on either side of the buttons, which leaves 9015 for the list. Its
    // second column then gets 9015 - 705 - 26 = 8284.
    EXPECT_EQ(g.Mailboxes.Width, 10530 - 240 - 975 - 300);
    EXPECT_EQ(g.Mailboxes.Height, 5780 - 340);
    EXPECT_EQ(g.Advanced.Top + g.Advanced.Height, g.Mailboxes.Top + g.Mailboxes.Height);
    EXPECT_EQ(g.MailboxesColumns[1], g.Mailboxes.Width - 705 - 26);

    // "Filters": the same shape, "Accounts" taking what "Active" and "Name" leave.
    EXPECT_EQ(g.Frame12.Height, 5880 - 50);
    EXPECT_EQ(g.Command13.Left, 10530 - 975 - 150);
    EXPECT_EQ(g.lFilters.Width, g.Command13.Left - 240 - 150);
    EXPECT_EQ(g.lFilters.Height, 5880 - 240 - 150);
    EXPECT_EQ(g.Command11.Top + g.Command11.Height, g.lFilters.Top + g.lFilters.Height);
    EXPECT_EQ(g.lFiltersColumns[2], g.lFilters.Width - 705 - 1800 - 26);

    // "Format", "Logging", "Misc": columns at fractions of the page width.
    EXPECT_FLOAT_EQ(g.PMime1.Left, 10820.f / 3);
    EXPECT_FLOAT_EQ(g.PMime2.Left, 10820.f * 2 / 3);
    EXPECT_FLOAT_EQ(g.Options.Left, g.PMime2.Left - 1335 - 150);
    // Half of the page's 10700. PCboDeleteDays and Label1 are chained on from it, each starting
    // from the end of the one before.
    EXPECT_EQ(g.PDelete1.Left, 5350);
    EXPECT_EQ(g.PCboDeleteDays.Left, 5350 + 615);
    EXPECT_EQ(g.Label1.Left, 5965 + 975 + 150);
    // Moved from its designed 600 into line with PDelete2, which was designed at 480.
    EXPECT_EQ(g.PRDelete2.Left, 480);
    // Three quarters of 10700.
    EXPECT_EQ(g.PUndelivered1.Left, 8025);
    EXPECT_EQ(g.Label4.Left, 5350 - 735 - 200);
    EXPECT_FLOAT_EQ(g.PCboRun.Left, 10700.f / 3);
    EXPECT_FLOAT_EQ(g.Label9.Left, 10700.f / 3 - 1035 - 200);

    // "Mail In": list to the splitter, preview from 50 below it to the page's bottom, the
    // pictures in a strip right of their pane, level with its bottom.
    const MessagePane& in = g.MailIn;
    // Right of the list the page keeps a gap of 60, a picture 240 wide and a margin of 50, so the
    // list is 10350 wide.
    EXPECT_EQ(in.list.Width, 10700 - 50 - 240 - 60);
    EXPECT_EQ(in.list.Height, 2760 - 120);
    EXPECT_EQ(in.preview.Top, 2810);
    EXPECT_EQ(in.preview.Height, 6000 - 2810);
    EXPECT_EQ(in.preview.Width, in.list.Width);
    EXPECT_EQ(in.view.Left, in.list.Width + 60);
    EXPECT_EQ(in.view.Top, 2760 - 240);
    EXPECT_EQ(in.print.Left, in.view.Left);
    EXPECT_EQ(in.print.Top, 6000 - 240);
    EXPECT_EQ(in.view.Left + in.view.Width, 10700 - 50);
    EXPECT_EQ(in.columns[6], 0);
    // "Subject" gets what the other columns leave: 10350 - 9032 - 58 = 1260.
    EXPECT_EQ(in.columns[4], 10350 - (706 + 706 + 2540 + 2540 + 2540) - 58);
}

TEST(PaneLayout, WideningGivesTheWholeExtraToEachPaneAndToSubject) {
    const PaneGeometry before = ArrangePanes(window(12000, 7635), designed());
    const float d = 1234;
    // The second pass starts from the result of the first, as happens when a window that is
    // already laid out is widened.
    const PaneGeometry after = ArrangePanes(window(12000 + d, 7635), before);
    // Each group names the member that has to grow, and then the boxes as they were and as they
    // are. Panes grow in Width, while the buttons held to a right edge move in Left.
    const std::pair<float PaneBox::*, std::vector<std::pair<const PaneBox*, const PaneBox*>>>
        grown[] = {
            {&PaneBox::Width,
             {{&before.Frame5, &after.Frame5},
              {&before.Mailboxes, &after.Mailboxes},
              {&before.Frame12, &after.Frame12},
              {&before.lFilters, &after.lFilters},
              {&before.Frame4, &after.Frame4},
              {&before.Frame8, &after.Frame8},
              {&before.Frame2, &after.Frame2},
              {&before.FMime, &after.FMime},
              {&before.FSquash, &after.FSquash},
              {&before.FAttachments, &after.FAttachments},
              {&before.Frame7, &after.Frame7},
              {&before.Frame9, &after.Frame9},
              {&before.Frame10, &after.Frame10},
              {&before.MailIn.list, &after.MailIn.list},
              {&before.MailOut.list, &after.MailOut.list},
              {&before.MailIn.preview, &after.MailIn.preview},
              {&before.MailOut.preview, &after.MailOut.preview}}},
            {&PaneBox::Left,
             {{&before.Command4, &after.Command4},
              {&before.Command2, &after.Command2},
              {&before.Command10, &after.Command10},
              {&before.Command5, &after.Command5},
              {&before.Advanced, &after.Advanced},
              {&before.Command13, &after.Command13},
              {&before.Command11, &after.Command11}}},
        };
    for (const auto& [field, pairs] : grown) {
        for (const auto& [was, is] : pairs)
            EXPECT_FLOAT_EQ(is->*field - was->*field, d);
    }
    for (int i = 0; i < 7; ++i)
        EXPECT_FLOAT_EQ(after.Frame1[i].Width - before.Frame1[i].Width, d) << i;
    EXPECT_FLOAT_EQ(after.MailIn.columns[4] - before.MailIn.columns[4], d);
    EXPECT_FLOAT_EQ(after.MailOut.columns[4] - before.MailOut.columns[4], d);
    // The remaining visible columns keep their widths, so the whole extra shows up in "Subject".
    for (int column : {0, 1, 2, 3, 5})
        EXPECT_EQ(after.MailIn.columns[column], before.MailIn.columns[column]);

    // The strips and drag bars take the list width the pass found, reaching the new width one
    // pass later.
    EXPECT_EQ(after.MailIn.strip.Width, before.MailIn.list.Width);
    EXPECT_EQ(after.MailOut.bar.Width, before.MailOut.list.Width);
    // A further pass at the same width lets them catch up: the strip goes from 10350 to 11584.
    const PaneGeometry next = ArrangePanes(window(12000 + d, 7635), after);
    EXPECT_EQ(next.MailIn.strip.Width, after.MailIn.list.Width);
    EXPECT_EQ(next.MailOut.bar.Width, after.MailOut.list.Width);
}

TEST(PaneLayout, WithThePreviewOffTheListsFillTheirPages) {
    const PaneGeometry g = ArrangePanes(window(12000, 7635, false), designed());
    const PaneGeometry was = designed();
    for (auto [pane, old, page] : {std::tuple{&g.MailIn, &was.MailIn, g.Frame1[5]},
                                   std::tuple{&g.MailOut, &was.MailOut, g.Frame1[6]}}) {
        // The list now runs past the strip to the bottom of the page. Both come to 5880: 6000 -
        // 120 for Mail In and 6120 - 240 for Mail Out.
        EXPECT_EQ(pane->list.Top + pane->list.Height, page.Height);
        // Strip, drag bar and preview keep their place and height; widths still follow.
        for (auto [now, before] :
             {std::pair{&pane->strip, &old->strip}, std::pair{&pane->bar, &old->bar},
              std::pair{&pane->preview, &old->preview}}) {
            EXPECT_EQ(now->Left, before->Left);
            EXPECT_EQ(now->Top, before->Top);
            EXPECT_EQ(now->Height, before->Height);
        }
        // The strip stays at its designed 3480, as it takes the list's width only while the
        // preview is on.
        EXPECT_EQ(pane->strip.Width, old->strip.Width);
        EXPECT_EQ(pane->preview.Width, pane->list.Width);
        EXPECT_EQ(pane->print.Left, pane->preview.Left + pane->preview.Width + 60);
    }
}

TEST(PaneLayout, ASplitterTooLowMovesUpAHundredEachPassUntilThePreviewHasRoom) {
    PaneGeometry g = designed();
    // Page 5 is 7635 - 270 - 375 - 150 - 360 - 480 = 6000 high: a strip at 5950 or below
    // leaves the preview no room.
    g.MailIn.strip.Top = 6300;
    const float oldHeight = g.MailIn.preview.Height;
    float expected = 6300;
    for (int pass = 0; pass < 4; ++pass) {
        SCOPED_TRACE(pass);
        g = ArrangePanes(window(12000, 7635), g);
        ASSERT_EQ(g.Frame1[5].Height, 6000);
        // The list and the preview are placed by the strip as the pass found it, and the strip is
        // raised afterwards. The step therefore shows in the list one pass later: 6300, 6200,
        // 6100, 6000, with the strip at 5900 in the end.
        EXPECT_EQ(g.MailIn.list.Top + g.MailIn.list.Height, expected);
        EXPECT_EQ(g.MailIn.preview.Top, expected + 50);
        // With no room the preview keeps its earlier height of 2000 instead of getting one below
        // nought.
        EXPECT_EQ(g.MailIn.preview.Height, oldHeight);
        expected -= 100;
        EXPECT_EQ(g.MailIn.strip.Top, expected);
    }
    // 5900 + 50 lies inside the page: the preview takes the rest again, the strip stays.
    g = ArrangePanes(window(12000, 7635), g);
    EXPECT_EQ(g.MailIn.strip.Top, 5900);
    EXPECT_EQ(g.MailIn.list.Top + g.MailIn.list.Height, 5900);
    EXPECT_EQ(g.MailIn.preview.Height, 50);
}

TEST(PaneLayout, AShortWindowSkipsTheVerticalHalf) {
    const PaneGeometry was = designed();
    PaneInputs in = window(9000, 7635);
    // 425 is a button's height of 375 and its margin of 50, so nothing is left above the bottom
    // row. One more, as tried at the end, and the vertical half runs. The window height stays at
    // 7635, which shows that the status bar's top decides.
    in.StatusBarTop = 425;
    const PaneGeometry g = ArrangePanes(in, was);
    EXPECT_EQ(g.TabStrip1.Height, was.TabStrip1.Height);
    EXPECT_EQ(g.Command2.Top, was.Command2.Top);
    EXPECT_EQ(g.PViewMessage.Top, was.PViewMessage.Top);
    EXPECT_EQ(g.Frame1[5].Height, was.Frame1[5].Height);
    EXPECT_EQ(g.MailIn.list.Height, was.MailIn.list.Height);
    EXPECT_EQ(g.FSquash.Top, was.FSquash.Top);
    // Widths still follow the window.
    EXPECT_EQ(g.TabStrip1.Width, 9000);
    EXPECT_EQ(g.Frame1[0].Width, 9000 - 1300);

    in.StatusBarTop = 426;
    EXPECT_NE(ArrangePanes(in, was).Command2.Top, was.Command2.Top);
}

TEST(PaneLayout, ANarrowTabStripKeepsThePageWidthsAndPutsTheButtonsLeftOfIt) {
    const PaneGeometry was = designed();
    // At 1180 the pages at Left 1080 have 1180 - 1080 - 100 = 0 left and those at 1200 have less,
    // so all seven keep the width they came with.
    const PaneGeometry g = ArrangePanes(window(1180, 7635), was);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(g.Frame1[i].Width, was.Frame1[i].Width) << i;
    EXPECT_EQ(g.Command4.Left, 1180 - 975);
    // The buttons go on being set from the right edge, even where that puts them out of sight:
    // Command2 lands at -820 and Command10 at -1845.
    EXPECT_EQ(g.Command2.Left, 1180 - 2000);
    EXPECT_EQ(g.Command10.Left, 1180 - 3025);
    // One twip more and the pages at Left 1080 take it.
    EXPECT_EQ(ArrangePanes(window(1181, 7635), was).Frame1[6].Width, 1);
}

TEST(PaneLayout, NoSizeEverComesOutNegative) {
    // The values include nought, the 1180 at which pages lose their room, and heights on both
    // sides of the point where the vertical half is skipped: 430 puts the status bar's top at 160,
    // 800 puts it at 530.
    for (float width : {0.f, 500.f, 1180.f, 1500.f, 3000.f, 12000.f}) {
        for (float height : {0.f, 430.f, 800.f, 1500.f, 3000.f, 7635.f}) {
            for (bool preview : {false, true}) {
                PaneGeometry g = designed();
                // Passes link through what earlier ones left: run a few.
                for (int pass = 0; pass < 3; ++pass)
                    g = ArrangePanes(window(width, height, preview), g);
                for (const PaneBox& b : allBoxes(g)) {
                    EXPECT_GE(b.Width, 0) << width << " x " << height;
                    EXPECT_GE(b.Height, 0) << width << " x " << height;
                }
                for (float c : g.MailIn.columns)
                    EXPECT_GE(c, 0);
            }
        }
    }
}

TEST(PaneLayout, ColumnRulesApplyOnlyWhatIsAboveNought) {
    PaneGeometry g = designed();
    // "Subject" has no room in a list narrower than the other columns; "Account" and
    // "Accounts" none in lists narrower than the columns before them.
    g.MailIn.columns = {706, 706, 9000, 2540, 2540, 2540, 1500};
    // Each first or second column is made wider than its whole list, which is 9015 here, so what
    // is left for the last column is negative.
    g.MailboxesColumns = {20000, 3000};
    g.lFiltersColumns = {705, 20000, 2000};
    g = ArrangePanes(window(12000, 7635), g);
    // In Mail In the other columns already take 15492 of the 10350 there are, so "Subject" keeps
    // its old width.
    EXPECT_EQ(g.MailIn.columns[4], 2540);
    // The seventh column is put to nought whatever it held, here 1500, even in a pass that leaves
    // "Subject" alone.
    EXPECT_EQ(g.MailIn.columns[6], 0);
    EXPECT_EQ(g.MailboxesColumns[1], 3000);
    EXPECT_EQ(g.lFiltersColumns[2], 2000);
}
