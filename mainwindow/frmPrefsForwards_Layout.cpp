// Where the controls sit. PlaceControls gives every control its container (page or frame);
// PlaceDesign puts each where the window was designed to have it, in twips within its
// container. The pane layout (frmPrefsForwards_Panes.cpp) moves and sizes from there what it
// names; the rest stays at its design place, and the contents of "Program behaviour",
// "Profiles" and the toolbar frame keep a layout of their own inside their frame.
#include "mainwindow/frmPrefsForwards.h"

#include "platform/Twips.h"
#include "platform/page/WebPageView.h"

#include "mainwindow/PaneAdapter.h"

#include <QBoxLayout>
#include <QTextBrowser>
#include <QToolBar>
#include <algorithm>

namespace mainwindow {

namespace {

// Puts each control's widget into `box` in order; nullptr stands for a stretch.
template <class... Parts>
void fill(QBoxLayout* box, Parts&&... parts) {
    const auto add = [box](auto&& part) {
        if constexpr (std::is_same_v<std::decay_t<decltype(part)>, std::nullptr_t>)
            box->addStretch(1);
        else
            box->addWidget(part.widget());
    };
    (add(parts), ...);
}

QVBoxLayout* column(QWidget* holder) {
    return new QVBoxLayout(holder);
}

QHBoxLayout* row(QWidget* holder) {
    return new QHBoxLayout(holder);
}

// The designed place and size, with the size raised to what the widget needs to show its text
// or contents whole on this desktop: the layout reads the sizes back from the widgets, so a
// raised size is what it works with.
void placeNoSmaller(QWidget& widget, PaneBox box) {
    const QSize least = widget.minimumSizeHint();
    box.Width = std::max(box.Width, float(platform::pixelsToTwips(least.width())));
    box.Height = std::max(box.Height, float(platform::pixelsToTwips(least.height())));
    place(widget, box);
}

// Moves `label` right of `box` by the designed gap where a box raised past its designed width
// would reach under it.
void keepRightOf(QWidget& label, const QWidget& box, int gapTwips) {
    const int left = box.geometry().right() + 1 + platform::twipsToPixels(gapTwips);
    if (label.x() < left) label.move(left, label.y());
}

} // namespace

void frmPrefsForwards::PlaceControls() {
    const std::pair<QWidget*, QList<QWidget*>> containers[] = {
        {Frame1[0].container(), {Frame5.widget()}},
        {Frame5.container(),
         {Mailboxes.widget(), Command5.widget(), Command6.widget(), Command7.widget(),
          Advanced.widget()}},
        {Frame1[1].container(),
         {FMime.widget(), FSquash.widget(), FAttachments.widget(), PTopOfMessage[0].widget(),
          PTopOfMessage[1].widget()}},
        {FMime.container(),
         {PMime[0].widget(), PMime[1].widget(), PMime[2].widget(), PAddInfo[0].widget(),
          Command9.widget(), PAddHeaders[0].widget(), PAddDescription[0].widget()}},
        {FSquash.container(), {PSquash[0].widget(), Command3.widget()}},
        {FAttachments.container(),
         {PAttachments[0].widget(), Options.widget(), Quarantine.widget()}},
        {Frame1[2].container(), {Frame4.widget(), Frame8.widget(), Frame2.widget()}},
        {Frame4.container(),
         {PDelete[2].widget(), PDelete[1].widget(), PCboDeleteDays[0].widget(), Label1.widget()}},
        {Frame8.container(),
         {PRDelete[2].widget(), PRDelete[1].widget(), PCboRDeleteDays[0].widget(),
          Label5.widget()}},
        {Frame2.container(),
         {Label2.widget(), PCboKeepTrying[0].widget(), Label3.widget(), Label4.widget(),
          PUndelivered[0].widget(), PUndelivered[1].widget()}},
        {Frame1[3].container(), {Frame12.widget()}},
        {Frame12.container(),
         {lFilters.widget(), Command15.widget(), Command14.widget(), Command13.widget(),
          Command11.widget()}},
        {Frame1[4].container(), {Frame7.widget(), Frame9.widget(), Frame10.widget()}},
        {Frame7.container(), {Label9.widget(), PCboRun[0].widget(), PAct[0].widget()}},
        {Frame9.container(),
         {PShowProgress[0].widget(), PShowInTray[0].widget(), PStartWin[0].widget()}},
        {Frame10.container(), {Label11.widget(), lProfile.widget(), Command8.widget()}},
        {Frame1[5].container(),
         {ListView2.widget(), imgSplitter2.widget(), picSplitter2.widget(), Viewer2->widget(),
          mPrint.widget(), mView.widget()}},
        {Frame1[6].container(),
         {ListView1.widget(), imgSplitter1.widget(), picSplitter1.widget(), Viewer1->widget(),
          mPrint1.widget(), mView1.widget()}},
        {Frame3.container(), {Toolbar1.widget()}},
    };
    for (const auto& [container, children] : containers) {
        for (QWidget* child : children) {
            // A control hidden by design stays hidden in its new place.
            const bool hidden = child->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
                                child->testAttribute(Qt::WA_WState_Hidden);
            child->setParent(container);
            if (hidden) child->hide();
        }
    }
}

void frmPrefsForwards::PlaceDesign() {
    // Left, Top, Width, Height in twips within the control's container.
    const std::pair<QWidget*, PaneBox> design[] = {
        {TabStrip1.widget(), {0, 0, 7560, 6590}},
        {Frame3.widget(), {120, 480, 1095, 5795}},
        {Command12.widget(), {1440, 6640, 1335, 375}},
        {Command10.widget(), {4535, 6640, 975, 375}},
        {Command2.widget(), {5560, 6640, 975, 375}},
        {Command4.widget(), {6585, 6640, 975, 375}},
        {PViewMessage[0].widget(), {1680, 6760, 2175, 255}},
        {PViewDetails[0].widget(), {4080, 6760, 2175, 255}},
        {sbStatusBar.widget(), {0, 7065, 7560, 270}},
        {Frame1[0].widget(), {1200, 600, 5775, 5775}},
        {Frame1[1].widget(), {1080, 600, 5895, 5535}},
        {Frame1[2].widget(), {1200, 600, 5775, 5535}},
        {Frame1[3].widget(), {1200, 600, 5775, 5775}},
        {Frame1[4].widget(), {1200, 600, 5775, 5775}},
        {Frame1[5].widget(), {1200, 480, 6135, 5175}},
        {Frame1[6].widget(), {1080, 360, 6135, 5775}},
        // "Mailboxes"
        {Frame5.widget(), {120, 0, 5605, 5675}},
        {Mailboxes.widget(), {240, 240, 4090, 5335}},
        {Command5.widget(), {4480, 240, 975, 375}},
        {Command6.widget(), {4480, 720, 975, 375}},
        {Command7.widget(), {4480, 1200, 975, 375}},
        {Advanced.widget(), {4480, 5200, 975, 375}},
        // "Format"
        {FMime.widget(), {240, 100, 5605, 1455}},
        {FSquash.widget(), {240, 1655, 5605, 1095}},
        {FAttachments.widget(), {240, 2850, 5605, 1095}},
        {PTopOfMessage[0].widget(), {240, 4200, 1695, 255}},
        {PTopOfMessage[1].widget(), {2040, 4200, 1695, 255}},
        {PMime[0].widget(), {720, 360, 1095, 255}},
        {PMime[1].widget(), {1965, 360, 1335, 255}},
        {PMime[2].widget(), {3930, 360, 1695, 255}},
        {PAddInfo[0].widget(), {720, 840, 2775, 255}},
        {Command9.widget(), {3930, 840, 1335, 375}},
        {PAddHeaders[0].widget(), {720, 1140, 2415, 255}},
        {PAddDescription[0].widget(), {3240, 1140, 2175, 255}},
        {PSquash[0].widget(), {720, 420, 3015, 255}},
        {Command3.widget(), {3930, 360, 1335, 375}},
        {PAttachments[0].widget(), {720, 540, 2415, 255}},
        {Options.widget(), {2445, 480, 1335, 375}},
        {Quarantine.widget(), {3930, 480, 1335, 375}},
        // "Logging"
        {Frame4.widget(), {120, 100, 5605, 855}},
        {Frame8.widget(), {120, 1055, 5605, 855}},
        {Frame2.widget(), {120, 2010, 5605, 975}},
        {PDelete[2].widget(), {480, 360, 1335, 375}},
        {PDelete[1].widget(), {2887, 360, 615, 375}},
        {PCboDeleteDays[0].widget(), {3502, 360, 975, 315}},
        {Label1.widget(), {4627, 430, 2400, 195}},
        {PRDelete[2].widget(), {480, 360, 1335, 375}},
        {PRDelete[1].widget(), {2887, 360, 735, 375}},
        {PCboRDeleteDays[0].widget(), {3502, 360, 975, 315}},
        {Label5.widget(), {4627, 430, 2400, 195}},
        {Label2.widget(), {240, 420, 1095, 255}},
        {PCboKeepTrying[0].widget(), {1440, 360, 975, 315}},
        {Label3.widget(), {2535, 420, 495, 255}},
        {Label4.widget(), {1952, 420, 735, 255}},
        {PUndelivered[0].widget(), {2887, 360, 975, 375}},
        {PUndelivered[1].widget(), {4331, 360, 975, 375}},
        // "Filters"
        {Frame12.widget(), {120, 0, 5605, 5725}},
        {lFilters.widget(), {240, 240, 4090, 5385}},
        {Command15.widget(), {4480, 240, 975, 375}},
        {Command14.widget(), {4480, 720, 975, 375}},
        {Command13.widget(), {4480, 1200, 975, 375}},
        {Command11.widget(), {4480, 5250, 975, 375}},
        // "Misc"
        {Frame7.widget(), {120, 100, 5605, 975}},
        {Frame9.widget(), {120, 1175, 5605, 2055}},
        {Frame10.widget(), {120, 3330, 5605, 855}},
        {Label9.widget(), {690, 480, 1035, 195}},
        {PCboRun[0].widget(), {1925, 480, 1455, 315}},
        {PAct[0].widget(), {3850, 480, 975, 255}},
        // "Mail In"
        {ListView2.widget(), {0, 120, 6085, 2640}},
        {imgSplitter2.widget(), {840, 2760, 3480, 90}},
        {picSplitter2.widget(), {600, 3000, 4215, 72}},
        {Viewer2->widget(), {0, 2810, 6085, 2365}},
        {mView.widget(), {5645, 2500, 240, 240}},
        {mPrint.widget(), {5645, 4675, 240, 240}},
        // "Mail Out"
        {ListView1.widget(), {120, 240, 5965, 3600}},
        {imgSplitter1.widget(), {960, 3840, 3480, 90}},
        {picSplitter1.widget(), {960, 4080, 4215, 72}},
        {Viewer1->widget(), {120, 3890, 5965, 1885}},
        {mView1.widget(), {5525, 3580, 240, 240}},
        {mPrint1.widget(), {5525, 5275, 240, 240}},
    };
    for (auto [widget, box] : design)
        placeNoSmaller(*widget, box);
    // "Days" after the "Keep trying" box, which this desktop may draw wider than designed.
    keepRightOf(*Label3.widget(), *PCboKeepTrying[0].widget(), 120);

    // The contents that keep a layout of their own.
    static_cast<QToolBar*>(Toolbar1.widget())->setOrientation(Qt::Vertical);
    QBoxLayout* toolbar = column(Frame3.container());
    toolbar->setContentsMargins(0, 0, 0, 0);
    fill(toolbar, Toolbar1, nullptr);
    fill(column(Frame9.container()), PShowProgress[0], PShowInTray[0], PStartWin[0]);
    fill(row(Frame10.container()), Label11, lProfile, nullptr, Command8);
    for (Frame* frame : {&Frame3, &Frame9, &Frame10})
        placeNoSmaller(*frame->widget(), boxOf(*frame->widget()));

    // A strip lies under its preview, which starts 50 twips into the strip's 90: the part of
    // the strip between the list and the preview is the part the mouse takes.
    imgSplitter2.widget()->stackUnder(Viewer2->widget());
    imgSplitter1.widget()->stackUnder(Viewer1->widget());
    // The drag bars show as a thin dark bar while a splitter is dragged.
    for (Image* bar : {&picSplitter1, &picSplitter2}) {
        bar->widget()->setAutoFillBackground(true);
        bar->widget()->setBackgroundRole(QPalette::Dark);
    }
}

} // namespace mainwindow
