// The pane layout on the window's widgets: Form_Resize and ArrangePanes read the controls, run
// the layout pass of mainwindow/PaneLayout.h and put its result back.
#include "mainwindow/PaneAdapter.h"
#include "mainwindow/frmPrefsForwards.h"
#include "platform/Twips.h"

#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace mainwindow {

namespace {

using platform::pixelsToTwips;
using platform::twipsToPixels;

// The status bar's designed height, in twips.
constexpr int kStatusBarHeight = 270;

using Binding = std::pair<QWidget*, PaneBox*>;

// Appends the six controls of one message pane. The pairs hold pointers into `p`, so the geometry
// must stay where it is for as long as the result is used.
void bindMessagePane(std::vector<Binding>& out, MessagePane& p, ListView& list, Image& strip,
                     Image& bar, platform::WebPageView* preview, Image& view, Image& print) {
    out.insert(out.end(), {{list.widget(), &p.list},
                           {strip.widget(), &p.strip},
                           {bar.widget(), &p.bar},
                           {preview->widget(), &p.preview},
                           {view.widget(), &p.view},
                           {print.widget(), &p.print}});
}

// Each control the layout names, with its place in `g`.
std::vector<Binding> bindings(frmPrefsForwards& w, PaneGeometry& g) {
    // One table serves both directions: readPaneGeometry writes through the box pointers and
    // applyPaneGeometry reads through them. A control missing here is neither measured nor placed,
    // and one paired with the wrong box takes another control's position.
    std::vector<Binding> out{
        {w.TabStrip1.widget(), &g.TabStrip1},
        {w.Frame3.widget(), &g.Frame3},
        {w.Command4.widget(), &g.Command4},
        {w.Command2.widget(), &g.Command2},
        {w.Command10.widget(), &g.Command10},
        {w.Command12.widget(), &g.Command12},
        {w.PViewMessage[0].widget(), &g.PViewMessage},
        {w.PViewDetails[0].widget(), &g.PViewDetails},
        {w.Frame5.widget(), &g.Frame5},
        {w.Mailboxes.widget(), &g.Mailboxes},
        {w.Command5.widget(), &g.Command5},
        {w.Command6.widget(), &g.Command6},
        {w.Command7.widget(), &g.Command7},
        {w.Advanced.widget(), &g.Advanced},
        {w.FMime.widget(), &g.FMime},
        {w.FSquash.widget(), &g.FSquash},
        {w.FAttachments.widget(), &g.FAttachments},
        {w.PMime[1].widget(), &g.PMime1},
        {w.PMime[2].widget(), &g.PMime2},
        {w.Command9.widget(), &g.Command9},
        {w.Command3.widget(), &g.Command3},
        {w.Quarantine.widget(), &g.Quarantine},
        {w.Options.widget(), &g.Options},
        {w.Frame4.widget(), &g.Frame4},
        {w.Frame8.widget(), &g.Frame8},
        {w.Frame2.widget(), &g.Frame2},
        {w.PDelete[1].widget(), &g.PDelete1},
        {w.PDelete[2].widget(), &g.PDelete2},
        {w.PCboDeleteDays[0].widget(), &g.PCboDeleteDays},
        {w.Label1.widget(), &g.Label1},
        {w.PRDelete[2].widget(), &g.PRDelete2},
        {w.PCboRDeleteDays[0].widget(), &g.PCboRDeleteDays},
        {w.PRDelete[1].widget(), &g.PRDelete1},
        {w.Label5.widget(), &g.Label5},
        {w.PUndelivered[0].widget(), &g.PUndelivered0},
        {w.PUndelivered[1].widget(), &g.PUndelivered1},
        {w.Label4.widget(), &g.Label4},
        {w.Frame12.widget(), &g.Frame12},
        {w.lFilters.widget(), &g.lFilters},
        {w.Command13.widget(), &g.Command13},
        {w.Command15.widget(), &g.Command15},
        {w.Command14.widget(), &g.Command14},
        {w.Command11.widget(), &g.Command11},
        {w.Frame7.widget(), &g.Frame7},
        {w.Frame9.widget(), &g.Frame9},
        {w.Frame10.widget(), &g.Frame10},
        {w.PCboRun[0].widget(), &g.PCboRun},
        {w.Label9.widget(), &g.Label9},
        {w.PAct[0].widget(), &g.PAct},
    };
    // The seven elements of Frame1 match the boxes of the same index, 0 to 6. The loop at the end
    // of applyPaneGeometry uses the same bound and must change with it.
    for (int i = 0; i < 7; ++i)
        out.emplace_back(w.Frame1[i].widget(), &g.Frame1[i]);
    // The numbering of the controls crosses over here: Mail In takes the list, splitter and viewer
    // numbered 2 but the unnumbered mView and mPrint, while Mail Out takes those numbered 1
    // throughout.
    bindMessagePane(out, g.MailIn, w.ListView2, w.imgSplitter2, w.picSplitter2, w.Viewer2, w.mView,
                    w.mPrint);
    bindMessagePane(out, g.MailOut, w.ListView1, w.imgSplitter1, w.picSplitter1, w.Viewer1,
                    w.mView1, w.mPrint1);
    return out;
}

// Each list with its column widths in `g`.
template <class Visit>
void forEachColumns(frmPrefsForwards& w, PaneGeometry& g, Visit visit) {
    // The count comes from the array in `g` and not from the list, so columns beyond the array's
    // size are neither read nor changed.
    visit(w.ListView2, g.MailIn.columns.data(), int(g.MailIn.columns.size()));
    visit(w.ListView1, g.MailOut.columns.data(), int(g.MailOut.columns.size()));
    visit(w.Mailboxes, g.MailboxesColumns.data(), int(g.MailboxesColumns.size()));
    visit(w.lFilters, g.lFiltersColumns.data(), int(g.lFiltersColumns.size()));
}

} // namespace

// The box is relative to the widget's parent, as QWidget::geometry is, so boxes of controls in
// different frames do not share an origin. At 15 twips to the pixel, x = 10 gives Left = 150.
PaneBox boxOf(const QWidget& widget) {
    const QRect r = widget.geometry();
    return {float(pixelsToTwips(r.x())), float(pixelsToTwips(r.y())),
            float(pixelsToTwips(r.width())), float(pixelsToTwips(r.height()))};
}

// Position and size are converted separately, so the right edge is the sum of two converted values
// and not the conversion of Left + Width.
void place(QWidget& widget, const PaneBox& box) {
    widget.setGeometry(twipsToPixels(box.Left), twipsToPixels(box.Top), twipsToPixels(box.Width),
                       twipsToPixels(box.Height));
}

// Changes the vertical position alone. The x value stays in pixels and so gains no rounding error
// from a trip through twips.
void placeTop(QWidget& widget, float top) {
    widget.move(widget.x(), twipsToPixels(top));
}

// Takes the present positions as the layout's starting point, so a box the layout leaves untouched
// puts its control back where it was.
PaneGeometry readPaneGeometry(frmPrefsForwards& w) {
    PaneGeometry g;
    for (auto [widget, box] : bindings(w, g))
        *box = boxOf(*widget);
    // Columns count from 1 and the array from 0, so widths[0] belongs to column 1. The widths are
    // taken in the list's own unit, without the twips conversion used for the boxes.
    forEachColumns(w, g, [](const ListView& list, float* widths, int count) {
        for (int i = 0; i < count; ++i)
            widths[i] = float(list.columnWidth(i + 1));
    });
    return g;
}

PaneInputs readPaneInputs(frmPrefsForwards& w) {
    const QRect statusBar = w.sbStatusBar.widget()->geometry();
    PaneInputs in;
    in.ScaleWidth = float(pixelsToTwips(w.width()));
    in.ScaleHeight = float(pixelsToTwips(w.height()));
    // The layout takes the status bar as given, so resizeEvent must have placed it already. In a
    // window 600 pixels high with a bar of 18, y is 582, or 8730 twips at 15 to the pixel.
    in.StatusBarTop = float(pixelsToTwips(statusBar.y()));
    in.StatusBarHeight = float(pixelsToTwips(statusBar.height()));
    // What the tab control's full height leaves above its client area. clientHeight is subtracted
    // unconverted, as a value in twips: 6000 less a client height of 5600 gives 400.
    in.TabRowHeight =
        float(pixelsToTwips(w.TabStrip1.widget()->height())) - float(w.TabStrip1.clientHeight());
    // A state other than Unchecked counts as on, the same test as in PViewMessage_Click, so the
    // layout and the visibility of the viewers agree.
    in.PreviewOn = w.PViewMessage[0].value() != CheckBox::Unchecked;
    return in;
}

void applyPaneGeometry(frmPrefsForwards& w, const PaneGeometry& geometry) {
    // bindings needs a geometry it may write to, since it also serves the reading side. The copy
    // leaves the caller's geometry unchanged.
    PaneGeometry g = geometry;
    for (auto [widget, box] : bindings(w, g))
        place(*widget, *box);
    forEachColumns(w, g, [](ListView& list, const float* widths, int count) {
        for (int i = 0; i < count; ++i) {
            const int width = int(std::lround(widths[i]));
            // Compares the rounded width first, so a column already at that width is not set
            // again. A width of 1234.6 becomes 1235.
            if (list.columnWidth(i + 1) != width) list.setColumnWidth(i + 1, width);
        }
    });
    // Raising in index order leaves the frame with the highest index on top where these frames
    // share a parent. It affects their stacking among siblings, not their geometry.
    for (int i = 0; i < 7; ++i)
        w.Frame1[i].widget()->raise();
}

void frmPrefsForwards::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The status bar keeps to the window's bottom edge at full width, as it does by itself on
    // the desktop the window was made for.
    QWidget* statusBar = sbStatusBar.widget();
    // The designed height is a minimum: 270 twips make 18 pixels at 15 to the pixel, but if the
    // bar's own hint asks for 22, it gets 22.
    const int height =
        std::max(twipsToPixels(kStatusBarHeight), statusBar->minimumSizeHint().height());
    // Must come before Form_Resize, because readPaneInputs reads the bar's geometry. In the other
    // order the panes would be laid out against the bar's previous place.
    statusBar->setGeometry(0, this->height() - height, width(), height);
    Form_Resize();
}

void frmPrefsForwards::Form_Resize() {
    ArrangePanes();
}

void frmPrefsForwards::ArrangePanes() {
    // The qualified name picks the free layout function, which this member would otherwise hide.
    // Both reads finish before anything is moved, so the layout works on one consistent state.
    // PViewMessage_Click also comes here, without a resize.
    applyPaneGeometry(*this,
                      mainwindow::ArrangePanes(readPaneInputs(*this), readPaneGeometry(*this)));
}

} // namespace mainwindow
