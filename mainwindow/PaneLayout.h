#pragma once
// The main window's pane layout as arithmetic on twips, with no widget in it: from the window's
// inner size, the status bar, the tab strip, the "Message Window" check box and the geometry the
// controls have now, one pass works out where every pane goes. The window's adapter
// (frmPrefsForwards_Panes.cpp) reads the controls into a PaneGeometry, runs the pass and puts
// the result back.
//
// A pass has a vertical half (heights and tops), run only when the status bar's Top leaves room
// for the bottom row of buttons, and a horizontal half (widths and lefts), run always. Every
// rule reads the values the steps before it left, so the order of the steps is part of the
// result: the splitter strips, for one, take the list widths of the previous pass. A size that
// comes out negative is never applied (the control keeps its size, and later rules read that);
// the page widths, the lists' widths and columns and the preview's height are applied only when
// above 0. Left and Top may be negative.

#include <array>

namespace mainwindow {

// A control's place within its container (the window's inner area, a page or a frame), in
// twips, single precision.
struct PaneBox {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
};

// A message page: the list over its preview, split by the splitter strip, with the strip's drag
// bar and the view-options and print pictures. Columns of the list, from column 1.
struct MessagePane {
    PaneBox list;
    PaneBox strip;
    PaneBox bar;
    PaneBox preview;
    PaneBox view;
    PaneBox print;
    std::array<float, 7> columns{};
};

// The geometry of every control the layout reads or sets.
struct PaneGeometry {
    // The window's inner area.
    PaneBox TabStrip1, Frame3, Command4, Command2, Command10, Command12, PViewMessage, PViewDetails;
    std::array<PaneBox, 7> Frame1;
    // "Mailboxes"
    PaneBox Frame5, Mailboxes, Command5, Command6, Command7, Advanced;
    std::array<float, 2> MailboxesColumns{};
    // "Format"
    PaneBox FMime, FSquash, FAttachments, PMime1, PMime2, Command9, Command3, Quarantine, Options;
    // "Logging"
    PaneBox Frame4, Frame8, Frame2, PDelete1, PDelete2, PCboDeleteDays, Label1, PRDelete2,
        PCboRDeleteDays, PRDelete1, Label5, PUndelivered0, PUndelivered1, Label4;
    // "Filters"
    PaneBox Frame12, lFilters, Command13, Command15, Command14, Command11;
    std::array<float, 3> lFiltersColumns{};
    // "Misc"
    PaneBox Frame7, Frame9, Frame10, PCboRun, Label9, PAct;
    // "Mail In" (ListView2, imgSplitter2, picSplitter2, Viewer2, mView, mPrint) and "Mail Out"
    // (ListView1, imgSplitter1, picSplitter1, Viewer1, mView1, mPrint1).
    MessagePane MailIn, MailOut;
};

// What the pass reads beside the controls' geometry. The bottom row's button height is
// Command2's.
struct PaneInputs {
    float ScaleWidth = 0;
    float ScaleHeight = 0;
    float StatusBarTop = 0;
    float StatusBarHeight = 0;
    // The part of the tab strip above its client area: the client height is the strip's height
    // less this, read after the pass has set the strip's height.
    float TabRowHeight = 0;
    // "Message Window" ticked: the previews take the lower part of the message pages.
    bool PreviewOn = false;
};

// One layout pass over `current`; the geometry it leaves.
PaneGeometry ArrangePanes(const PaneInputs& in, PaneGeometry current);

// The Top of a splitter's drag bar while the mouse is `y` twips below the strip's Top: kept
// within 500 and the window's outer height - 500 (the title bar and borders counted).
float DragBarTop(float stripTop, float y, float outerHeight);
// The Top a dropped splitter strip takes: `y` brought within 1500 and the inner height - 1500,
// the upper limit applied last, so it wins in a window less than 3000 high.
float SplitterDropTop(float y, float innerHeight);

} // namespace mainwindow
