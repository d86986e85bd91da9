// The main window's controls in their design state, and the wiring of their events to the
// window's handlers.
#include "mainwindow/frmPrefsForwards.h"
#include "mainwindow/frmViewHeaders.h"

#include "platform/ScreenPlace.h"

#include "platform/TrayIcon.h"
#include "platform/Twips.h"
#include "platform/page/TextBrowserView.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTextBrowser>
#include <utility>

namespace mainwindow {

namespace {

// Message list columns: header and width in twips; the last holds the arrival key, kept hidden.
struct ColumnDesign {
    const char* header;
    int width;
};
// Both message lists use this one table, so a column has the same position in each: "To" is the
// third and "Date" the sixth. Adding or moving a column shifts the hidden key at the end.
constexpr ColumnDesign kMessageColumns[] = {
    {"", 706}, {"", 706}, {"To", 2540}, {"From", 2540}, {"Subject", 2540}, {"Date", 2540}, {"", 0},
};

// The window's inner size as designed, in twips.
constexpr int kDesignClientWidth = 7560;
// At 1440 twips and 96 pixels to the inch, 7560 by 7335 twips comes to 504 by 489 pixels.
constexpr int kDesignClientHeight = 7335;

// Gives a message list its columns, its row pictures and the selection of several rows at once,
// which the deletion of the selected rows builds on.
void designMessageList(ListView& list, const ImageList& icons) {
    for (const ColumnDesign& column : kMessageColumns)
        list.addColumn(QString::fromLatin1(column.header), column.width);
    list.setSmallIcons(&icons);
    list.setMultiSelect(true);
}

} // namespace

// Builds the window in its design state only; the profile and the stored layout come later, in
// Form_Load. The page views are made first because SetDesignState uses the pointers HTMLConvert
// and HB, which are null until then.
frmPrefsForwards::frmPrefsForwards(QWidget* parent) : QWidget(parent) {
    // Its stored size comes back as it was, and showEvent keeps its title bar on the screen.
    setProperty(platform::kPlacesItself, true);
    setObjectName(QStringLiteral("frmPrefsForwards"));
    setWindowTitle(QStringLiteral("  Vantro"));
    Viewer2 = new platform::WebPageView(this);
    Viewer1 = new platform::WebPageView(this);
    HTMLConvert = new platform::TextBrowserView(this);
    HB = new platform::TextBrowserView(this);
    Viewer2->widget()->setObjectName(QStringLiteral("Viewer2"));
    Viewer1->widget()->setObjectName(QStringLiteral("Viewer1"));
    HTMLConvert->widget()->setObjectName(QStringLiteral("HTMLConvert"));
    HB->widget()->setObjectName(QStringLiteral("HB"));

    // The pictures are loaded before the toolbar, whose buttons refer to them by number.
    FillImageLists();
    FillTabsAndToolbar();
    SetDesignState();
    PlaceControls();
    PlaceDesign();
    // This is only the designed size; the start-up may put a stored one in its place before the
    // window is shown.
    resize(platform::twipsToPixels(kDesignClientWidth),
           platform::twipsToPixels(kDesignClientHeight));
    // The progress window has no owner: it stays up while this window hides in the tray.
    hotWindow = std::make_unique<frmHot>(StopMail, this);
    // Handlers are connected last: the design state is where the window starts, not a change.
    ConnectHandlers();
    // The remaining wiring is split by concern, and each of these functions expects the controls
    // and views to exist already.
    ConnectKeys();
    ConnectMenus();
    ConnectSplitters();
    ConnectListCommands();
    ConnectPreview();
    ConnectViewMenu();
}

// Defined here and not in the header, because deleting headerViewer_ needs the full frmViewHeaders
// type, which the header only declares and this file includes.
frmPrefsForwards::~frmPrefsForwards() = default;

// The captions follow the order of the pages: tab i + 1 shows Frame1[i]. "Mail In" is the sixth
// caption, so it is tab 6 with page Frame1[5]. Moving a caption without its page would put the
// wrong controls under it.
void frmPrefsForwards::FillTabsAndToolbar() {
    for (const char* caption :
         {"Mailboxes", "Format", "Logging", "Filters", "Misc", "Mail In", "Mail Out"})
        TabStrip1.addTab(QString::fromLatin1(caption));

    struct ButtonDesign {
        const char* key;
        const char* caption;
        // The text a message button shows while enabled. It is kept in the tag because
        // EnableToolbarButton empties the caption when it disables the button and takes the text
        // from here to put it back.
        const char* tag;
        // The picture's number in ImageList10.
        int image;
    };
    // The order fixes the button numbers, counted from 1: tbRecieve is 1, tbStop is 2, and
    // tbDelete to tbAttachments are 3 to 7. The loop at the end of this method and the callers of
    // EnableToolbarButton rely on these numbers, so a button inserted in the middle would shift
    // them.
    constexpr ButtonDesign buttons[] = {
        {"tbRecieve", "Send / Rcv", "", 1},   {"tbStop", "Stop", "", 2},
        {"tbDelete", "", "Delete", 6},        {"tbReply", "", "Reply", 4},
        {"tbForward", "", "Forward", 5},      {"tbEdit", "", "Edit", 10},
        {"tbAttachments", "", "Att'mts", 11},
    };
    Toolbar1.setImageList(&ImageList10);
    for (const ButtonDesign& b : buttons) {
        Toolbar1.addButton(QString::fromLatin1(b.key), QString::fromLatin1(b.caption),
                           QString::fromLatin1(b.tag), b.image);
    }
    // Stop is for a running pickup; the message buttons wait for a message.
    for (int number = 2; number <= 7; ++number)
        Toolbar1.button(number)->setEnabled(false);
}

// Goes through the option controls first, then the pages in tab order, then the controls outside
// them. Its last step hides the two converters, so it cannot run before they are made.
void frmPrefsForwards::SetDesignState() {
    // Option controls: captions and the values a profile starts from.
    PViewDetails[0].setCaption(QStringLiteral("Message Details"));
    PViewMessage[0].setCaption(QStringLiteral("Message Window"));
    PViewMessage[0].setValue(CheckBox::Checked);
    for (ControlArray<OptionButton>* group : {&PRDelete, &PDelete}) {
        (*group)[1].setCaption(QStringLiteral("For"));
        (*group)[2].setCaption(QStringLiteral("Keep for ever"));
        (*group)[1].setValue(true);
    }
    // Each option group leaves this method with one element chosen: index 1 in PRDelete, PDelete
    // and PTopOfMessage, index 0 in PUndelivered and index 2 in PMime.
    PUndelivered[0].setCaption(QStringLiteral("Delete it"));
    PUndelivered[1].setCaption(QStringLiteral("Keep it"));
    PUndelivered[0].setValue(true);
    PShowProgress[0].setCaption(QStringLiteral("Show progress window during Send / Receive"));
    PShowProgress[0].setValue(CheckBox::Checked);
    PShowInTray[0].setCaption(QStringLiteral("Minimise to System Tray"));
    PStartWin[0].setCaption(QStringLiteral("Start with the desktop"));
    PAct[0].setCaption(QStringLiteral("Running"));
    PTopOfMessage[0].setCaption(QStringLiteral("Top of message"));
    PTopOfMessage[1].setCaption(QStringLiteral("Bottom of message"));
    PTopOfMessage[1].setValue(true);
    PAddInfo[0].setCaption(QStringLiteral("Include Information File"));
    PAddInfo[0].setValue(CheckBox::Checked);
    PMime[0].setCaption(QStringLiteral("HTML"));
    PMime[1].setCaption(QStringLiteral("Plain Text"));
    PMime[2].setCaption(QStringLiteral("Original Format"));
    PMime[2].setValue(true);
    PAddHeaders[0].setCaption(QStringLiteral("Original message Headers "));
    PAddDescription[0].setCaption(QStringLiteral("Reason for Forwarding"));
    PSquash[0].setCaption(QStringLiteral("Squash outgoing messages"));
    PAttachments[0].setCaption(QStringLiteral("Forward Attachments"));
    PAttachments[0].setValue(CheckBox::Checked);
    // Kept for the forwarded-message extras dialog, never shown here.
    for (Control* unseen : std::initializer_list<Control*>{&PTopOfMessage[0], &PTopOfMessage[1],
                                                           &PAddHeaders[0], &PAddDescription[0]})
        unseen->setVisible(false);

    // Pages: hidden until a tab is selected.
    for (int i : Frame1.indexes())
        Frame1[i].setVisible(false);

    Frame5.setCaption(QStringLiteral("Mailboxes to collect From (POP3 Accounts) "));
    Mailboxes.addColumn(QStringLiteral("Active"), 705);
    Mailboxes.addColumn(QStringLiteral("Account"), 3000);
    // The ticks decide which mailboxes a collect-all pass visits.
    Mailboxes.setCheckboxes(true);
    Command5.setCaption(QStringLiteral("Add"));
    Command6.setCaption(QStringLiteral("Delete"));
    Command7.setCaption(QStringLiteral("Server"));
    Advanced.setCaption(QStringLiteral("Advanced"));

    FMime.setCaption(QStringLiteral("Forward Mail As"));
    Command9.setCaption(QStringLiteral("Advanced"));
    Command9.setVisible(false);
    FSquash.setCaption(QStringLiteral("Text squasher (if forwarding to an SMS phone etc)"));
    Command3.setCaption(QStringLiteral("Configure"));
    Command3.setEnabled(false);
    FAttachments.setCaption(QStringLiteral("Attachments"));
    Quarantine.setCaption(QStringLiteral("File Types"));
    Options.setCaption(QStringLiteral("Max Size"));

    Frame8.setCaption(QStringLiteral("Keep copies of sent mail"));
    Frame4.setCaption(QStringLiteral("Keep copies of incoming mail"));
    Frame2.setCaption(QStringLiteral("Undelivered Mail"));
    Label1.setCaption(QStringLiteral("Days"));
    Label5.setCaption(QStringLiteral("Days"));
    Label2.setCaption(QStringLiteral("Keep trying:"));
    Label3.setCaption(QStringLiteral("Days"));
    Label4.setCaption(QStringLiteral("And then: "));

    Frame12.setCaption(QStringLiteral(" Mail Forwarding Filters "));
    lFilters.addColumn(QStringLiteral("Active"), 705);
    lFilters.addColumn(QStringLiteral("Name"), 1800);
    lFilters.addColumn(QStringLiteral("Accounts"), 2000);
    lFilters.setCheckboxes(true);
    Command15.setCaption(QStringLiteral("Add"));
    Command13.setCaption(QStringLiteral("Edit"));
    Command14.setCaption(QStringLiteral("Delete"));
    Command11.setCaption(QStringLiteral("Save/Load"));
    // The filter list starts empty, so there is nothing to edit, delete or export yet.
    // lFilters_Click enables these once the list has rows.
    Command13.setEnabled(false);
    Command14.setEnabled(false);
    mnuFiltersLoadSave.setEnabled(false);

    Frame10.setCaption(QStringLiteral("Profiles"));
    Label11.setCaption(QStringLiteral("Current Profile:"));
    lProfile.setCaption(QStringLiteral("Default"));
    Command8.setCaption(QStringLiteral("Change"));
    Frame9.setCaption(QStringLiteral("Program behaviour"));
    Frame7.setCaption(QStringLiteral("Scheduler"));
    Label9.setCaption(QStringLiteral("Connect every"));

    designMessageList(ListView2, ImageList2);
    designMessageList(ListView1, ImageList2);
    for (Image* view : {&mView, &mView1})
        view->setToolTip(QStringLiteral("Click me for message view options"));
    for (Image* print : {&mPrint, &mPrint1})
        print->setToolTip(QStringLiteral("Click me to print Message"));
    // The drag bars show only while a splitter is dragged.
    picSplitter1.setVisible(false);
    picSplitter2.setVisible(false);
    for (Image* strip : {&imgSplitter1, &imgSplitter2})
        strip->widget()->setCursor(Qt::SizeVerCursor);

    Command2.setCaption(QStringLiteral("Exit"));
    Command4.setCaption(QStringLiteral("Help"));
    Command10.setCaption(QStringLiteral("Hide"));
    Command12.setCaption(QStringLiteral("Comms Log"));
    Command12.setVisible(false);
    // The scheduler pictures only hold the images of the scheduler panel.
    schedon.setVisible(false);
    schedoff.setVisible(false);
    // These two hold the normal and the highlighted look of the view-options pictures mView and
    // mView1, so they stay hidden as well.
    CameraGrey.setVisible(false);
    CameraYellow.setVisible(false);

    // Each toggle's handler flips its mark, so with all of them ticked at the start the first
    // click on one unticks it.
    for (MenuItem* toggle :
         {&mnuViewHeld, &mnuViewForwarded, &mnuViewSent, &mnuViewOutbox, &mnuViewDrafts})
        toggle->setChecked(true);

    // These views only turn pages into text for the program, so the user never needs to see them.
    for (platform::TextBrowserView* converter : {HTMLConvert, HB})
        converter->setVisible(false);
}

// Connects the tabs, toolbar, status bar, tray icon, timers, buttons and option controls. Several
// signals carry a pointer where the handler takes a reference, and the lambdas bridge that
// difference.
void frmPrefsForwards::ConnectHandlers() {
    connect(&TabStrip1, &TabStrip::clicked, this, [this] { TabStrip1_Click(); });
    connect(&Toolbar1, &Toolbar::buttonClick, this,
            [this](ToolbarButton* button) { Toolbar1_ButtonClick(*button); });
    connect(&sbStatusBar, &StatusBar::panelDblClick, this,
            [this](StatusBarPanel* panel) { sbStatusBar_PanelDblClick(*panel); });

    // The tray icon is shared by the whole program and is not a member of the window. Naming the
    // window as receiver lets Qt drop the connection when the window is destroyed.
    connect(&platform::trayIcon(), &platform::TrayIcon::menuRequested, this,
            &frmPrefsForwards::TrayIcon_MenuRequested);

    connect(&Timer1, &Timer::timer, this, [this] { Timer1_Timer(); });
    connect(&Timer2, &Timer::timer, this, [this] { Timer2_Timer(); });
    connect(&Timer3, &Timer::timer, this, [this] { Timer3_Timer(); });
    connect(&Timer4, &Timer::timer, this, [this] { Timer4_Timer(); });

    // Every button handler has the same signature, so one loop can connect them all. The table has
    // a row for each CommandButton of the window; a new button does nothing on a click until it
    // gets one too.
    const std::pair<CommandButton*, void (frmPrefsForwards::*)()> buttons[] = {
        {&Command2, &frmPrefsForwards::Command2_Click},
        {&Command3, &frmPrefsForwards::Command3_Click},
        {&Command4, &frmPrefsForwards::Command4_Click},
        {&Command5, &frmPrefsForwards::Command5_Click},
        {&Command6, &frmPrefsForwards::Command6_Click},
        {&Command7, &frmPrefsForwards::Command7_Click},
        {&Command8, &frmPrefsForwards::Command8_Click},
        {&Command9, &frmPrefsForwards::Command9_Click},
        {&Command10, &frmPrefsForwards::Command10_Click},
        {&Command11, &frmPrefsForwards::Command11_Click},
        {&Command12, &frmPrefsForwards::Command12_Click},
        {&Command13, &frmPrefsForwards::Command13_Click},
        {&Command14, &frmPrefsForwards::Command14_Click},
        {&Command15, &frmPrefsForwards::Command15_Click},
        {&Advanced, &frmPrefsForwards::Advanced_Click},
        {&Options, &frmPrefsForwards::Options_Click},
        {&Quarantine, &frmPrefsForwards::Quarantine_Click},
    };
    for (const auto& [button, handler] : buttons)
        connect(button, &CommandButton::clicked, this, handler);

    connect(&mPrint, &Image::clicked, this, &frmPrefsForwards::mPrint_Click);
    connect(&mPrint1, &Image::clicked, this, &frmPrefsForwards::mPrint1_Click);
    connect(&mView, &Image::clicked, this, &frmPrefsForwards::mView_Click);
    connect(&mView1, &Image::clicked, this, &frmPrefsForwards::mView1_Click);

    // A control array reports the index of the element clicked, so one handler serves the whole
    // array: PDelete_Click receives 1 for "For" and 2 for "Keep for ever". Option controls such as
    // PMime and PUndelivered get no click handler here.
    PAttachments.connect(&CheckBox::clicked, this, [this](int i) { PAttachments_Click(i); });
    PSquash.connect(&CheckBox::clicked, this, [this](int i) { PSquash_Click(i); });
    PDelete.connect(&OptionButton::clicked, this, [this](int i) { PDelete_Click(i); });
    PRDelete.connect(&OptionButton::clicked, this, [this](int i) { PRDelete_Click(i); });
    PCboDeleteDays.connect(&ComboBox::clicked, this, [this](int i) { PCboDeleteDays_Click(i); });
    PCboRDeleteDays.connect(&ComboBox::clicked, this, [this](int i) { PCboRDeleteDays_Click(i); });
    PViewMessage.connect(&CheckBox::clicked, this, [this](int i) { PViewMessage_Click(i); });
    PViewDetails.connect(&CheckBox::clicked, this, [this](int i) { PViewDetails_Click(i); });
    PShowInTray.connect(&CheckBox::clicked, this, [this](int i) { PShowInTray_Click(i); });
    PStartWin.connect(&CheckBox::clicked, this, [this](int i) { PStartWin_Click(i); });
    PAct.connect(&CheckBox::clicked, this, [this](int i) { PAct_Click(i); });
    PCboRun.connect(&ComboBox::clicked, this, [this](int i) { PCboRun_Click(i); });

    // A typed day count is checked when the user leaves the box.
    const std::pair<ComboBox*, void (frmPrefsForwards::*)(int, bool&)> validated[] = {
        {&PCboDeleteDays[0], &frmPrefsForwards::PCboDeleteDays_Validate},
        {&PCboRDeleteDays[0], &frmPrefsForwards::PCboRDeleteDays_Validate},
    };
    for (const auto& [combo, handler] : validated) {
        // lineEdit() returns null for a combo box that cannot be typed in. Both boxes in the table
        // are made with ComboStyle::DropdownCombo, which gives them an edit field; a box added
        // here needs that style as well.
        QLineEdit* typed = static_cast<QComboBox*>(combo->widget())->lineEdit();
        // Qt sends this signal on Enter too, not just when the focus leaves, so a handler may run
        // while the user is still in the box.
        connect(typed, &QLineEdit::editingFinished, this, [this, combo, handler] {
            // The handlers need this argument, but its value is not read afterwards, so setting it
            // does not hold the focus in the box.
            bool Cancel = false;
            (this->*handler)(combo->index(), Cancel);
        });
    }
}

void frmPrefsForwards::ConnectKeys() {
    // F1 in these controls opens the help of the selected tab. The key is taken there, so the
    // window does not answer it a second time.
    auto helpKey = [this](int& KeyCode, int) {
        // Any other key keeps its code and goes on as usual.
        if (KeyCode != vbKeyF1) return;
        // KeyCode is a reference, so clearing it tells the caller that the key is used up. This is
        // done before the help is opened.
        KeyCode = 0;
        Command4_Click();
    };
    // Single controls are listed by hand; the elements of the option arrays are added by the loop
    // below. Mailboxes, lFilters and the message lists are absent because they get key handlers of
    // their own at the end of this method.
    QList<Control*> withHelp{&Advanced,  &Command2,  &Command3,  &Command5,  &Command6,
                             &Command7,  &Command8,  &Command10, &Command11, &Command13,
                             &Command14, &Command15, &TabStrip1, &Options,   &Quarantine};
    // The search goes by name through the whole collection because the arrays hold different
    // control types, which one list of arrays could not mix.
    for (Control* control : Controls.all()) {
        // Every element of the option controls that the user can reach.
        static const QStringList optionArrays{"PAct",           "PAddInfo",       "PAttachments",
                                              "PCboDeleteDays", "PCboKeepTrying", "PCboRDeleteDays",
                                              "PCboRun",        "PDelete",        "PMime",
                                              "PRDelete",       "PShowInTray",    "PShowProgress",
                                              "PSquash",        "PStartWin",      "PUndelivered",
                                              "PViewDetails",   "PViewMessage"};
        // The elements of an array share its name, so "PMime" brings in all three of its options.
        // PTopOfMessage, PAddHeaders and PAddDescription are left out of the names because
        // SetDesignState hides them.
        if (optionArrays.contains(control->name())) withHelp.append(control);
    }
    for (Control* control : withHelp)
        onKeyDown(*control, helpKey);

    // These handlers also receive KeyCode by reference, so they can use up a key in the same way
    // as helpKey.
    onKeyDown(Mailboxes, [this](int& k, int s) { Mailboxes_KeyDown(k, s); });
    onKeyDown(lFilters, [this](int& k, int s) { lFilters_KeyDown(k, s); });
    onKeyDown(ListView1, [this](int& k, int s) { ListView1_KeyDown(k, s); });
    onKeyDown(ListView2, [this](int& k, int s) { ListView2_KeyDown(k, s); });
}

// Qt passes a key press up to the window when the focused control has not accepted it, so
// Form_KeyDown sees what the controls left over. A result of 0 from keyCodeOf counts as no key and
// skips the handler. The base class gets the event in either case.
void frmPrefsForwards::keyPressEvent(QKeyEvent* event) {
    int KeyCode = keyCodeOf(event->key());
    if (KeyCode != 0) Form_KeyDown(KeyCode, shiftStateOf(event->modifiers()));
    QWidget::keyPressEvent(event);
}

// Form_Unload comes first because it stores the layout and the profile, which it reads from the
// live window and its controls. It never refuses the close, so the event is not ignored here.
void frmPrefsForwards::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QWidget::closeEvent(event);
}

void frmPrefsForwards::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show places the window. Later ones, such as the return from the tray, leave
    // it where the user had it.
    if (shownBefore_) return;
    shownBefore_ = true;
    // Centred on the screen when first shown; one larger than the screen keeps its title bar
    // on it.
    if (const QScreen* screen = this->screen()) {
        // The frame's rectangle is used because it includes the title bar, and move() also places
        // the frame. On a free area of 1920 by 1040 at the origin, a frame of 520 by 540 lands at
        // 700, 250. One 1200 high would start at -80, with its title bar above the screen, which
        // is what placedWithin corrects.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(platform::placedWithin(frame, screen->availableGeometry()));
    }
}

} // namespace mainwindow
