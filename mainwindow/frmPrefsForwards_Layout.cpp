// Where the controls sit. PlaceControls gives every control its container (page or frame);
// ArrangeSimply lays them out with Qt layouts so that every page is usable at any window size.
#include "mainwindow/frmPrefsForwards.h"

#include "platform/TextBrowserView.h"
#include "platform/Twips.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QTextBrowser>
#include <QToolBar>
#include <algorithm>

namespace mainwindow {

namespace {

using platform::twipsToPixels;

QWidget* widgetOf(Control& control) {
    return control.widget();
}

// Puts each widget into `box` in order; nullptr stands for a stretch.
template <class... Parts>
void fill(QBoxLayout* box, Parts&... parts) {
    const auto add = [box](auto& part) {
        if constexpr (std::is_same_v<std::decay_t<decltype(part)>, std::nullptr_t>)
            box->addStretch(1);
        else
            box->addWidget(widgetOf(part));
    };
    (add(parts), ...);
}

QVBoxLayout* column(QWidget* holder) {
    return new QVBoxLayout(holder);
}

QHBoxLayout* row(QWidget* holder) {
    return new QHBoxLayout(holder);
}

QHBoxLayout* row(QBoxLayout* parent) {
    auto* inner = new QHBoxLayout;
    parent->addLayout(inner);
    return inner;
}

QVBoxLayout* column(QBoxLayout* parent) {
    auto* inner = new QVBoxLayout;
    parent->addLayout(inner);
    return inner;
}

// The designed width, unless the control needs more to show its text whole on this desktop.
void fixWidth(Control& control, int twips) {
    QWidget* widget = control.widget();
    widget->setFixedWidth(std::max(twipsToPixels(twips), widget->minimumSizeHint().width()));
}

void leastWidth(Control& control, int twips) {
    control.widget()->setMinimumWidth(twipsToPixels(twips));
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

void frmPrefsForwards::ArrangeSimply() {
    std::nullptr_t stretch = nullptr;
    static_cast<QToolBar*>(Toolbar1.widget())->setOrientation(Qt::Vertical);

    // Window: tabs; toolbar and pages; the bottom row; the status bar.
    auto* window = column(this);
    window->setContentsMargins(4, 4, 4, 0);
    fill(window, TabStrip1);
    auto* body = row(window);
    body->addWidget(Frame3.widget());
    auto* pages = new QGridLayout;
    body->addLayout(pages, 1);
    for (int i : Frame1.indexes())
        pages->addWidget(Frame1[i].widget(), 0, 0);
    fill(row(window), PViewMessage[0], PViewDetails[0], Command12, stretch, Command10, Command2,
         Command4);
    fill(window, sbStatusBar);
    fill(column(Frame3.container()), Toolbar1, stretch);
    for (Control* button : std::initializer_list<Control*>{&Command10, &Command2, &Command4})
        leastWidth(*button, 975);
    leastWidth(Command12, 1335);

    // "Mailboxes"
    fill(column(Frame1[0].container()), Frame5);
    auto* mailboxes = row(Frame5.container());
    fill(mailboxes, Mailboxes);
    fill(column(mailboxes), Command5, Command6, Command7, stretch, Advanced);

    // "Format"
    fill(column(Frame1[1].container()), FMime, FSquash, FAttachments, PTopOfMessage[0],
         PTopOfMessage[1], stretch);
    auto* mime = new QGridLayout(FMime.container());
    mime->addWidget(PMime[0].widget(), 0, 0);
    mime->addWidget(PMime[1].widget(), 0, 1);
    mime->addWidget(PMime[2].widget(), 0, 2);
    mime->addWidget(PAddInfo[0].widget(), 1, 0, 1, 2);
    mime->addWidget(Command9.widget(), 1, 2);
    mime->addWidget(PAddHeaders[0].widget(), 2, 0);
    mime->addWidget(PAddDescription[0].widget(), 2, 1);
    fill(row(FSquash.container()), PSquash[0], stretch, Command3);
    fill(row(FAttachments.container()), PAttachments[0], stretch, Options, Quarantine);

    // "Logging"
    fill(column(Frame1[2].container()), Frame4, Frame8, Frame2, stretch);
    fill(row(Frame4.container()), PDelete[2], stretch, PDelete[1], PCboDeleteDays[0], Label1);
    fill(row(Frame8.container()), PRDelete[2], stretch, PRDelete[1], PCboRDeleteDays[0], Label5);
    fill(row(Frame2.container()), Label2, PCboKeepTrying[0], Label3, stretch, Label4,
         PUndelivered[0], PUndelivered[1]);
    for (Control* days : std::initializer_list<Control*>{&PCboDeleteDays[0], &PCboRDeleteDays[0],
                                                         &PCboKeepTrying[0]})
        fixWidth(*days, 975);
    for (Label* unit : {&Label1, &Label5})
        unit->widget()->setMinimumWidth(twipsToPixels(2400));

    // "Filters"
    fill(column(Frame1[3].container()), Frame12);
    auto* filters = row(Frame12.container());
    fill(filters, lFilters);
    fill(column(filters), Command15, Command14, Command13, stretch, Command11);

    // "Misc"
    fill(column(Frame1[4].container()), Frame7, Frame9, Frame10, stretch);
    fill(row(Frame7.container()), stretch, Label9, PCboRun[0], stretch, PAct[0], stretch);
    fixWidth(PCboRun[0], 1455);
    fill(column(Frame9.container()), PShowProgress[0], PShowInTray[0], PStartWin[0]);
    fill(row(Frame10.container()), Label11, lProfile, stretch, Command8);

    // "Mail In" and "Mail Out": the list over the preview, split by the splitter strip.
    const struct {
        Frame& page;
        ListView& list;
        Image& strip;
        Image& bar;
        platform::TextBrowserView* preview;
        Image& print;
        Image& view;
    } messagePages[] = {
        {Frame1[5], ListView2, imgSplitter2, picSplitter2, Viewer2, mPrint, mView},
        {Frame1[6], ListView1, imgSplitter1, picSplitter1, Viewer1, mPrint1, mView1},
    };
    for (const auto& p : messagePages) {
        auto* page = column(p.page.container());
        page->setSpacing(0);
        page->addWidget(p.list.widget(), 3);
        for (Image* splitter : {&p.strip, &p.bar}) {
            splitter->widget()->setFixedHeight(twipsToPixels(90));
            splitter->widget()->setMinimumWidth(0);
            splitter->widget()->setMaximumWidth(QWIDGETSIZE_MAX);
            page->addWidget(splitter->widget());
        }
        page->addWidget(p.preview->widget(), 2);
        fill(row(page), stretch, p.view, p.print);
    }
}

} // namespace mainwindow
