#pragma once
// The program's one main window. It lives for the whole run and owns the profile's option
// controls, the mailbox and filter lists and the two message lists; every other window and the
// engine hang on it.
//
// Its controls are declared here in the window's control order, which is the order of the lines
// of the profile's option file: the option controls first. Each concern keeps its handlers in a
// file of its own:
//   frmPrefsForwards.cpp          the controls' design state and the wiring of their events
//   frmPrefsForwards_Images.cpp   the pictures of the toolbar, the message rows and the pages
//   frmPrefsForwards_Layout.cpp   which frame holds which control, and where it sits by design
//   frmPrefsForwards_Panes.cpp    the pane layout run on every resize (mainwindow/PaneLayout.h)
//   frmPrefsForwards_Splitters.cpp the two splitters of the message pages
//   frmPrefsForwards_Frame.cpp    tabs, toolbar, status line, help, timers, window openers
//   frmPrefsForwards_Options.cpp  the handlers of the option controls
//   frmPrefsForwards_Menus.cpp    the pop-up menus' handlers
//   frmPrefsForwards_Running.cpp  the single-instance check
//   frmPrefsForwards_Lists.cpp    the message lists: filling, deletion and purge
//   frmPrefsForwards_Startup.cpp  the start-up: Form_Load and the restored layout
//   frmPrefsForwards_Shutdown.cpp the shutdown: Form_Unload and the saved layout
//   frmPrefsForwards_Tray.cpp     hiding to the tray and coming back from it
//   frmPrefsForwards_Autostart.cpp starting with the desktop
//   frmPrefsForwards_Engine.cpp   what the engine asks of the window (engine::EngineHost)
//   frmPrefsForwards_Scheduler.cpp the pickup scheduler and the pickup commands
//   frmPrefsForwards_Composer.cpp Reply, Forward and Edit, through the composer's opener
//   frmPrefsForwards_FilterExchange.cpp the filter list's export and import
//   frmPrefsForwards_Guide.cpp    the first-run guide's steps (mainwindow/frmWelcome.h)

#include "core/OptionLists.h"
#include "core/SingleInstance.h"
#include "engine/EngineHost.h"
#include "engine/EngineState.h"
#include "engine/PickupScheduler.h"
#include "mainwindow/MainWindowListHost.h"
#include "mainwindow/MessageListAdapter.h"
#include "mainwindow/MessagePreview.h"
#include "mainwindow/frmHot.h"
#include "platform/FileDialog.h"
#include "platform/controls/Controls.h"
#include "platform/page/TextBrowserView.h"
#include "platform/page/WebPageView.h"
#include "store/MessageLists.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTextBrowser>
#include <QWidget>
#include <memory>

namespace mainwindow {

class frmViewHeaders;
class frmWelcome;

using namespace platform::controls;

class frmPrefsForwards : public QWidget, public engine::EngineHost {
    Q_OBJECT
public:
    explicit frmPrefsForwards(QWidget* parent = nullptr);
    ~frmPrefsForwards() override;

    // ---- Window state

    // The flags a pickup or a send shares with the window, and the POP3 session of a running
    // pickup.
    engine::EngineState engineState;
    // Stop request for a running pickup or send, set by the toolbar's Stop.
    bool& StopMail = engineState.StopMail;
    // A pickup or send is running and holds the index files: list refills leave them alone and
    // deletions only mark rows.
    bool& bBusy = engineState.bBusy;
    // Start-up is in progress.
    bool bLoading = false;
    // The filter list was exported since the program started.
    bool FilterListSaved = false;
    // The file dialog of the filter list's export and import; it offers the last file chosen.
    platform::FileDialog Exporter{QStringLiteral("Vantro Filter List (*.fil)|*.fil")};
    // The view-options pictures of Mail In and Mail Out show their highlighted image.
    bool bViewHighlighted = false;
    bool bView1Highlighted = false;
    // Minutes counted since the last scheduled pickup; -1 until the first tick.
    long nPickupCount = -1;
    // The window's size (mainwindow/WindowSize.h) before and right after the stored size is
    // applied at start, in twips; written by the start-up, read when hiding to and returning
    // from the tray (the first pair is the size the window hides at, the second the one it
    // comes back with).
    float DesignWidth = 0;
    float DesignHeight = 0;
    int StartupWidth = 0;
    float StartupHeight = 0;
    // Set while the window is hidden in the tray (or minimised in its place), with the size in
    // twips it had before, which the stored layout keeps: the window's own size then is the
    // design size it hid at.
    bool HiddenToTray = false;
    double ShownWidth = 0;
    double ShownHeight = 0;
    // This copy's claim on its program folder and profile (Timer3_Timer; the profile switch
    // claims anew, the shutdown releases it).
    core::SingleInstance RunningCopy;
    // The minutes of each PCboRun entry by its position, which the scheduler reads; filled anew
    // at every profile load.
    core::PickupMinutesTable PickupMinutes;

    // ---- Controls, in control order

    ControlCollection Controls{this};

    // Option controls (the profile's option file).
    ControlArray<CheckBox> PViewDetails{Controls, "PViewDetails", {0}};
    ControlArray<CheckBox> PViewMessage{Controls, "PViewMessage", {0}};
    ControlArray<ComboBox> PCboRDeleteDays{
        Controls, "PCboRDeleteDays", {0}, ComboStyle::DropdownCombo};
    ControlArray<OptionButton> PRDelete{Controls, "PRDelete", {1, 2}};
    ControlArray<ComboBox> PCboDeleteDays{
        Controls, "PCboDeleteDays", {0}, ComboStyle::DropdownCombo};
    ControlArray<OptionButton> PDelete{Controls, "PDelete", {1, 2}};
    ControlArray<OptionButton> PUndelivered{Controls, "PUndelivered", {0, 1}};
    ControlArray<ComboBox> PCboKeepTrying{Controls, "PCboKeepTrying", {0}};
    ControlArray<CheckBox> PShowProgress{Controls, "PShowProgress", {0}};
    ControlArray<CheckBox> PShowInTray{Controls, "PShowInTray", {0}};
    ControlArray<CheckBox> PStartWin{Controls, "PStartWin", {0}};
    ControlArray<CheckBox> PAct{Controls, "PAct", {0}};
    ControlArray<ComboBox> PCboRun{Controls, "PCboRun", {0}};
    ControlArray<OptionButton> PTopOfMessage{Controls, "PTopOfMessage", {0, 1}};
    ControlArray<CheckBox> PAddInfo{Controls, "PAddInfo", {0}};
    ControlArray<OptionButton> PMime{Controls, "PMime", {0, 1, 2}};
    ControlArray<CheckBox> PAddHeaders{Controls, "PAddHeaders", {0}};
    ControlArray<CheckBox> PAddDescription{Controls, "PAddDescription", {0}};
    ControlArray<CheckBox> PSquash{Controls, "PSquash", {0}};
    ControlArray<CheckBox> PAttachments{Controls, "PAttachments", {0}};

    // Tabs and their pages; page i belongs to tab i + 1.
    TabStrip TabStrip1{Controls, "TabStrip1"};
    ControlArray<Frame> Frame1{Controls, "Frame1", {0, 1, 2, 3, 4, 5, 6}, FrameStyle::Borderless};

    // "Mailboxes"
    Frame Frame5{Controls, "Frame5"};
    ListView Mailboxes{Controls, "Mailboxes"};
    CommandButton Command5{Controls, "Command5"};
    CommandButton Command6{Controls, "Command6"};
    CommandButton Command7{Controls, "Command7"};
    CommandButton Advanced{Controls, "Advanced"};

    // "Format"
    Frame FMime{Controls, "FMime"};
    CommandButton Command9{Controls, "Command9"};
    Frame FSquash{Controls, "FSquash"};
    CommandButton Command3{Controls, "Command3"};
    Frame FAttachments{Controls, "FAttachments"};
    CommandButton Quarantine{Controls, "Quarantine"};
    CommandButton Options{Controls, "Options"};

    // "Logging"
    Frame Frame8{Controls, "Frame8"};
    Label Label5{Controls, "Label5"};
    Frame Frame4{Controls, "Frame4"};
    Label Label1{Controls, "Label1"};
    Frame Frame2{Controls, "Frame2"};
    Label Label2{Controls, "Label2"};
    Label Label3{Controls, "Label3"};
    Label Label4{Controls, "Label4"};

    // "Filters"
    Frame Frame12{Controls, "Frame12"};
    ListView lFilters{Controls, "lFilters"};
    CommandButton Command15{Controls, "Command15"};
    CommandButton Command13{Controls, "Command13"};
    CommandButton Command14{Controls, "Command14"};
    CommandButton Command11{Controls, "Command11"};

    // "Misc"
    Frame Frame10{Controls, "Frame10"};
    Label Label11{Controls, "Label11"};
    Label lProfile{Controls, "lProfile"};
    CommandButton Command8{Controls, "Command8"};
    Frame Frame9{Controls, "Frame9"};
    Frame Frame7{Controls, "Frame7"};
    Label Label9{Controls, "Label9"};

    // "Mail In"
    ListView ListView2{Controls, "ListView2"};
    Image imgSplitter2{Controls, "imgSplitter2"};
    Image picSplitter2{Controls, "picSplitter2"};
    Image mPrint{Controls, "mPrint"};
    Image mView{Controls, "mView"};

    // "Mail Out"
    ListView ListView1{Controls, "ListView1"};
    Image imgSplitter1{Controls, "imgSplitter1"};
    Image picSplitter1{Controls, "picSplitter1"};
    Image mPrint1{Controls, "mPrint1"};
    Image mView1{Controls, "mView1"};
    // The two looks of a view-options picture: normal and under the mouse. Never shown.
    Image CameraGrey{Controls, "CameraGrey"};
    Image CameraYellow{Controls, "CameraYellow"};

    // Outside the pages.
    Frame Frame3{Controls, "Frame3", 0, FrameStyle::Borderless};
    Toolbar Toolbar1{Controls, "Toolbar1"};
    StatusBar sbStatusBar{Controls, "sbStatusBar"};
    StatusBarPanel& StatusPanel{sbStatusBar.addPanel("StatusPanel", 3000, true)};
    StatusBarPanel& SchedulerPanel{sbStatusBar.addPanel("SchedulerPanel", 3000, false)};
    CommandButton Command12{Controls, "Command12"};
    CommandButton Command10{Controls, "Command10"};
    CommandButton Command2{Controls, "Command2"};
    CommandButton Command4{Controls, "Command4"};
    Image schedon{Controls, "schedon"};
    Image schedoff{Controls, "schedoff"};

    // The message previews and the hidden page-to-text converters; owned by the window.
    platform::WebPageView* Viewer2 = nullptr;
    platform::WebPageView* Viewer1 = nullptr;
    platform::TextBrowserView* HTMLConvert = nullptr;
    platform::TextBrowserView* HB = nullptr;

    // Pictures: the toolbar's by number, the message rows' by key.
    ImageList ImageList10;
    ImageList ImageList2;

    // Timers (milliseconds): the scheduler, the status line, the single-instance check and the
    // first-run guide's steps.
    Timer Timer1{"Timer1", 1, true};
    Timer Timer2{"Timer2", 5000, false};
    Timer Timer3{"Timer3", 1000, false};
    Timer Timer4{"Timer4", 2000, false};

    // Pop-up menus (never on a menu bar).
    MenuItem mnuFileCollectMail{this, "mnuFileCollectMail", "Send / Receive"};
    MenuItem mnuFileCollectAll{mnuFileCollectMail, "mnuFileCollectAll", "&All"};
    MenuItem s1{mnuFileCollectMail, "s1", "-"};
    MenuItemArray mnuFileCollect{mnuFileCollectMail, "mnuFileCollect"};

    MenuItem mnuIcon{this, "mnuIcon", "Icon Menu"};
    MenuItem mnuIconHide{mnuIcon, "mnuIconHide", "Show Vantro"};
    MenuItem s23{mnuIcon, "s23", "-"};
    MenuItem mnuIconSendRecieve{mnuIcon, "mnuIconSendRecieve", "Send / Receive"};
    MenuItem mnuIconScheduleOnOff{mnuIcon, "mnuIconScheduleOnOff", "Turn Scheduler On"};
    MenuItem s26{mnuIcon, "s26", "-"};
    MenuItem mnuIconExit{mnuIcon, "mnuIconExit", "Exit"};

    MenuItem mnuAccounts{this, "mnuAccounts", "Accounts"};
    MenuItem mnuAccountsSuspend{mnuAccounts, "mnuAccountsSuspend", "Make In-Active"};
    MenuItem mnuAccountsRelease{mnuAccounts, "mnuAccountsRelease", "Make Active"};
    MenuItem mnuAccountsSetup{mnuAccounts, "mnuAccountsSetup", "Setup"};
    MenuItem s14{mnuAccounts, "s14", "-"};
    MenuItem mnuAccountsMoveUp{mnuAccounts, "mnuAccountsMoveUp", "Move Up"};
    MenuItem mnuAccountsMoveDown{mnuAccounts, "mnuAccountsMoveDown", "Move Down"};
    MenuItem s15{mnuAccounts, "s15", "-"};
    MenuItem mnuAccountsDelete{mnuAccounts, "mnuAccountsDelete", "Delete"};

    MenuItem mnuFilters{this, "mnuFilters", "Filters"};
    MenuItem mnuFiltersSuspend{mnuFilters, "mnuFiltersSuspend", "Make In-Active"};
    MenuItem mnuFiltersRelease{mnuFilters, "mnuFiltersRelease", "Make Active"};
    MenuItem mnuFiltersSetup{mnuFilters, "mnuFiltersSetup", "Edit"};
    MenuItem s27{mnuFilters, "s27", "-"};
    MenuItem mnuFiltersMoveUp{mnuFilters, "mnuFiltersMoveUp", "Move Up"};
    MenuItem mnuFiltersMoveDown{mnuFilters, "mnuFiltersMoveDown", "Move Down"};
    MenuItem s25{mnuFilters, "s25", "-"};
    MenuItem mnuFiltersDelete{mnuFilters, "mnuFiltersDelete", "Delete"};

    MenuItem mnuMessage{this, "mnuMessage", "Message"};
    MenuItem mnuMessageReply{mnuMessage, "mnuMessageReply", "Reply"};
    MenuItem mnuMessageForward{mnuMessage, "mnuMessageForward", "Forward"};
    MenuItem mnuMessageEdit{mnuMessage, "mnuMessageEdit", "Edit"};
    MenuItem s22{mnuMessage, "s22", "-"};
    MenuItem mnuMessageViewHeaders{mnuMessage, "mnuMessageViewHeaders",
                                   "View Original Message Headers"};
    MenuItem mnuMessageDelete{mnuMessage, "mnuMessageDelete", "Delete"};
    MenuItem s24{mnuMessage, "s24", "-"};
    MenuItem mnuMessageRefresh{mnuMessage, "mnuMessageRefresh", "Refresh List"};

    MenuItem mnuAttachments{this, "mnuAttachments", "Attachments"};
    MenuItemArray mnuAttachmentsTop{mnuAttachments, "mnuAttachmentsTop"};

    MenuItem mnuView{this, "mnuView", "View"};
    MenuItem mnuViewSub{mnuView, "mnuViewSub", "View Messages"};
    MenuItem mnuViewHeld{mnuViewSub, "mnuViewHeld", "Unmatched"};
    MenuItem mnuViewForwarded{mnuViewSub, "mnuViewForwarded", "Forwarded / Responded"};
    MenuItem mnuViewSent{mnuViewSub, "mnuViewSent", "Sent"};
    MenuItem mnuViewOutbox{mnuViewSub, "mnuViewOutbox", "Outbox"};
    MenuItem mnuViewDrafts{mnuViewSub, "mnuViewDrafts", "Drafts"};
    MenuItem s28{mnuViewSub, "s28", "-"};
    MenuItem mnuViewAccounts{mnuViewSub, "mnuViewAccounts", "Accounts"};
    MenuItemArray mnuViewAccountsSub{mnuViewAccounts, "mnuViewAccountsSub"};

    MenuItem mnuFiltersLoad{this, "mnuFiltersLoad", "Load Save Filters"};
    MenuItem mnuFiltersLoadSave{mnuFiltersLoad, "mnuFiltersLoadSave", "Save Filter List As..."};
    MenuItem mnuFiltersLoadLOad{mnuFiltersLoad, "mnuFiltersLoadLOad", "Load Filter List"};

    // ---- Frame (frmPrefsForwards_Frame.cpp)

    void TabStrip1_Click();
    void Toolbar1_ButtonClick(ToolbarButton& Button);
    // Enables toolbar button `number` with its tag as caption, or disables it and empties its
    // caption: the one way buttons 3 to 7 change state.
    void EnableToolbarButton(int number, bool enabled);
    // Shows a transient status text, gone 5 seconds after the last call, in the status bar and
    // in the progress window's label while that window is shown.
    void UpdateStatus(const QString& sText) override;
    void Timer2_Timer();
    void Timer1_Timer();
    void Command4_Click();
    void Form_KeyDown(int& KeyCode, int Shift);
    void Command2_Click();
    void Command3_Click();
    void Command5_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command11_Click();
    void Command12_Click();
    void Command15_Click();
    void Options_Click();
    void Quarantine_Click();
    void Mailboxes_KeyDown(int& KeyCode, int Shift);
    void lFilters_KeyDown(int& KeyCode, int Shift);
    void ListView1_KeyDown(int& KeyCode, int Shift);
    void ListView2_KeyDown(int& KeyCode, int Shift);

    // ---- Profile load and save (frmPrefsForwards_Profile.cpp)

    // Loads the profile `lProfile` names into the lists and option controls (core/ProfileLoad.h).
    void Initalise();
    // Reloads Mailboxes and lFilters from the profile's list files.
    void Initalise2();
    // Writes the lists and the options to the profile's files.
    void Apply();
    // The mailbox buttons, and the filter buttons with the filter-list export, enabled while
    // their list has rows.
    void Mailboxes_Click();
    void lFilters_Click();
    // The Send / Receive and View > Accounts items, one per row of Mailboxes.
    void RebuildMailboxMenus();

    // ---- Single-instance check (frmPrefsForwards_Running.cpp)

    void Timer3_Timer();
    // At the very start of Form_Load: when another live copy runs under this program folder
    // and profile, says so and ends this copy before it shows or starts anything. True when it
    // did (a test's program end returns).
    bool EndedAsSecondCopy();

    // ---- Option controls (frmPrefsForwards_Options.cpp)

    void PAttachments_Click(int Index);
    void PSquash_Click(int Index);
    void PDelete_Click(int Index);
    void PRDelete_Click(int Index);
    void PCboDeleteDays_Click(int Index);
    void PCboDeleteDays_Validate(int Index, bool& Cancel);
    void PCboRDeleteDays_Click(int Index);
    void PCboRDeleteDays_Validate(int Index, bool& Cancel);
    void UpdateDeleteDaysLabels();
    void PViewMessage_Click(int Index);
    void PViewDetails_Click(int Index);
    // "Start with the desktop": ticked, the desktop starts the program when the user logs in (its
    // per-user autostart entry, written only when the executable is in the program folder);
    // unticked, the entry is removed. Nothing during start-up; a failure is told.
    void PStartWin_Click(int Index);

    // ---- Menus (frmPrefsForwards_Menus.cpp)

    void mnuIconExit_Click();
    void mnuAccountsSuspend_Click();
    void mnuAccountsRelease_Click();
    void mnuAccountsSetup_Click();
    void mnuAccountsDelete_Click();
    void mnuAccountsMoveUp_Click();
    void mnuAccountsMoveDown_Click();
    void mnuFiltersSuspend_Click();
    void mnuFiltersRelease_Click();
    void mnuFiltersSetup_Click();
    void mnuFiltersDelete_Click();
    void mnuFiltersMoveUp_Click();
    void mnuFiltersMoveDown_Click();
    void mnuMessageReply_Click();
    void mnuMessageForward_Click();
    void mnuMessageEdit_Click();
    void mnuMessageDelete_Click();
    void mnuMessageRefresh_Click();

    // ---- Message lists (frmPrefsForwards_Lists.cpp)

    // Refills "Mail In" (ListView2) or "Mail Out" (ListView1) from its index file.
    void ShowList(const QString& sList);
    // Adds the row of one index line to the list named sTab.
    void AddToList(const QString& strData, const QString& sTab);
    // Keeps the arrival-key column of ListView1 or ListView2 hidden.
    void HideKeyColumn(ListView& lv);
    // "": deletes the selected rows of the list on screen (only marks them during a run);
    // "Mail In" / "Mail Out": purges that list. The rewrite holds the run guard; while another
    // run holds it without the index files, the deletion is refused with a status text.
    void DeleteMessages(const QString& sList);

    // ---- Start-up and shutdown (frmPrefsForwards_Startup.cpp, frmPrefsForwards_Shutdown.cpp)

    // Brings the whole program up; called once, right after the window is made. Loads the
    // profile the settings store names, restores the stored layout, shows the window or leaves
    // it in the tray, arms the single-instance check and the first-run guide, shows the splash.
    // A step that fails is skipped and the next one runs.
    void Form_Load();
    // The window's close (Exit, the tray menu's Exit, the close box, a stop signal): stores the
    // layout and the profile, saves an open composer's unsaved changes as a draft and deletes
    // the composer's working copies, removes the tray icon,
    // stops a transfer, clears the single-instance marker and ends the program at once
    // (platform::ProgramEnd). It never cancels the close and asks nothing.
    void Form_Unload();

    // ---- Tray (frmPrefsForwards_Tray.cpp)

    // "Hide": back to the design size, the tray icon added, the window hidden. On a desktop with
    // no tray the window is minimised instead, at its size, so the taskbar brings it back.
    void Command10_Click();
    // "Minimise to System Tray" ticked hides to the tray (asking first unless the program is
    // starting); unticked removes the tray icon. Nothing while the window is disabled.
    void PShowInTray_Click(int Index);
    // "Show Vantro": the window shown at its size right after start, the tray icon removed.
    void mnuIconHide_Click();
    // The tray icon's menu asked for (double or right click): pops up mnuIcon while the window
    // is hidden.
    void TrayIcon_MenuRequested(const QPoint& globalPos);

    // ---- What the engine asks of the window (frmPrefsForwards_Engine.cpp)

    void showProgressWindow() override;
    bool progressWindowVisible() override;
    int progressBarMax() override;
    void setProgressBarValue(int value) override;
    void closeProgressWindowLater() override;
    void setStopEnabled(bool enabled) override;
    QString optionValue(const QString& name, int index) override;
    bool isMailboxListed(const QString& mailbox) override;
    // The MailboxName of every row of `Mailboxes`, in list order, and of the selected row (empty
    // for none): what the other windows' hosts hand on.
    QStringList MailboxNames();
    QString SelectedMailboxName();
    std::vector<core::FilterRecord> filterRows() override;
    QString profileFolder() override;
    // The row of a record the engine just appended to an index (AddToList of its line).
    void AddToList(const store::MessageRecord& record, const QString& listName) override;
    void startWelcomeTimer() override;
    // A run's purge at its end, under that run's hold on the guard.
    void purgeList(const QString& listName) override;
    // True while rows of the list carry deletion marks made during a run that no deletion or
    // purge has carried out yet. A pickup purges "Mail In" at its end when this holds for it.
    bool hasPendingMarks(const QString& listName) override;

    // The send/receive progress window, made with this window and shown by the engine's runs.
    std::unique_ptr<frmHot> hotWindow;

    // ---- Pane layout (frmPrefsForwards_Panes.cpp)

    // The window's size changed: the panes are laid out anew.
    void Form_Resize();
    // Places and sizes every pane from the window's inner size, the splitters and "Message
    // Window" (mainwindow/PaneLayout.h).
    void ArrangePanes();

    // ---- Splitters (frmPrefsForwards_Splitters.cpp)

    // A press on a strip shows its drag bar, which follows the mouse while the button is held;
    // the release places the strip where the bar is (SizeControls1 or SizeControls2) and lays
    // the window out. Button and Shift as in KeyDown.h, X and Y in twips within the strip.
    void imgSplitter1_MouseDown(int Button, int Shift, float X, float Y);
    void imgSplitter1_MouseMove(int Button, int Shift, float X, float Y);
    void imgSplitter1_MouseUp(int Button, int Shift, float X, float Y);
    void imgSplitter2_MouseDown(int Button, int Shift, float X, float Y);
    void imgSplitter2_MouseMove(int Button, int Shift, float X, float Y);
    void imgSplitter2_MouseUp(int Button, int Shift, float X, float Y);
    // Puts the strip of "Mail Out" (1) or "Mail In" (2) at Y, brought within 1500 and the inner
    // height - 1500 (the upper limit winning), and lays the window out; Y becomes the Top used.
    void SizeControls1(float& Y);
    void SizeControls2(float& Y);
    // A strip is being dragged: from the press on it to the release.
    bool bSplitter1Moving = false;
    bool bSplitter2Moving = false;

    // ---- Scheduler and pickup commands (frmPrefsForwards_Scheduler.cpp)

    // The minute tick: counts towards the chosen interval and starts a collect-all when it is
    // reached. A tick while a run holds the guard, or before the single-instance check has
    // passed, neither counts nor starts one.
    void SchedulerTick();
    // Shows the scheduler's state as it stands, without counting a minute: after a profile
    // switch, whose hold on the run guard kept the ticks of its option changes back.
    void ShowSchedulerState();
    engine::SchedulerInputs SchedulerState() const;
    void ShowSchedulerStep(const engine::SchedulerStep& step);
    void PAct_Click(int Index);
    void PCboRun_Click(int Index);
    // Panel 2 asks to switch the scheduler.
    void sbStatusBar_PanelDblClick(StatusBarPanel& Panel);
    // Every ticked mailbox in list order under one hold on the run guard, then "Mail pickup
    // completed"; refused with one status text while another run holds the guard.
    void CollectAllMailboxes();
    // A collect-all pass is running (the first-run guide waits on it).
    bool CollectAllRunning() const;
    void mnuFileCollectAll_Click();
    // The pickup of the mailbox the entry's caption names.
    void mnuFileCollect_Click(int Index);
    void mnuIconSendRecieve_Click();
    void mnuIconScheduleOnOff_Click();
    // The tip in the tray (cut to its 64 characters) and, without the prefix, on panel 2.
    void SetTrayTip(const QString& tip);

    // ---- Message preview and the lists' events (frmPrefsForwards_Preview.cpp)

    // Previews the row (of either list; nullptr for none) in the preview on screen, and sets
    // the message buttons and the attachment menu for it.
    void ShowMessagePreview(ListItem* Item);
    // The message buttons for `Item`, the selected row of the list on screen (null: none).
    void ShowMessageButtons(const ListItem* Item);
    void ListView1_ItemClick(ListItem* Item);
    void ListView2_ItemClick(ListItem* Item);
    void Viewer1_DocumentComplete(const QString& url);
    void Viewer2_DocumentComplete(const QString& url);
    void ListView1_ColumnClick(int column);
    void ListView2_ColumnClick(int column);
    void ListView1_DblClick();
    void ListView2_DblClick();
    void mnuMessageViewHeaders_Click();
    // The attachment menu as last built: item i of mnuAttachmentsTop is entry i, and each
    // attachment item keeps the message it belongs to.
    QList<AttachmentMenuEntry> AttachmentEntries;
    // Header pictures of the message lists: 1 an upward, 2 a downward triangle.
    ImageList HeaderIcons;

    // ---- The composer (frmPrefsForwards_Composer.cpp, through mainwindow/ComposerOpener.h)

    void ReplyToMessage();
    void ForwardMessage();
    void EditMessage();
    // The shutdown's save of an open composer's unsaved changes, as a draft, asking nothing.
    void SaveOpenComposer();

    // ---- Mailbox and filter list commands (frmPrefsForwards_ListCommands.cpp)

    void MoveMailbox(int delta);
    void MoveFilter(int delta);
    void Command6_Click();
    void Advanced_Click();
    void Command13_Click();
    void Command14_Click();
    // The context menus of Mailboxes and lFilters.
    void Mailboxes_MouseDown(int Button, int Shift, float X, float Y);
    void Mailboxes_MouseUp(int Button, int Shift, float X, float Y);
    void Mailboxes_DblClick();
    void lFilters_MouseDown(int Button, int Shift, float X, float Y);
    void lFilters_MouseUp(int Button, int Shift, float X, float Y);
    void lFilters_DblClick();
    void ShowAccountsMenu(float x, bool show);
    void ShowFiltersMenu(float x, bool show);
    // The X (twips) of the last press right of 0 on each list, for the double click after it.
    float AccountsMenuX = 0;
    float FiltersMenuX = 0;

    // ---- Filter list export and import (frmPrefsForwards_FilterExchange.cpp)

    // Saves the filter list with its rules to a file the user chooses; a completed export sets
    // FilterListSaved.
    void mnuFiltersLoadSave_Click();
    // Replaces the filter list with the filters of a file the user chooses, offering a backup
    // export first while none has been made.
    void mnuFiltersLoadLOad_Click();

    // ---- First-run guide (frmPrefsForwards_Guide.cpp)

    // The guide's step: the stage its flags and the lists call for, in its window.
    void Timer4_Timer();
    // The guide's window while one is open.
    QPointer<frmWelcome> welcomeWindow;

    // ---- The View menu, its pictures and the print pictures (frmPrefsForwards_ViewMenu.cpp)

    // Each toggle flips its check mark and reloads the list on screen.
    void mnuViewHeld_Click();
    void mnuViewForwarded_Click();
    void mnuViewSent_Click();
    void mnuViewOutbox_Click();
    void mnuViewDrafts_Click();
    void mnuViewAccountsSub_Click(int Index);
    void mPrint_Click();
    void mPrint1_Click();
    // The View pop-up with the toggles of the Mail In (mView) or Mail Out (mView1) list.
    void mView_Click();
    void mView1_Click();
    // The first move over a view-options picture lights it up; a move over its list ends that.
    void mView_MouseMove(int Button, int Shift, float X, float Y);
    void mView1_MouseMove(int Button, int Shift, float X, float Y);
    void ListView1_MouseMove(int Button, int Shift, float X, float Y);
    void ListView2_MouseMove(int Button, int Shift, float X, float Y);

    // ---- Opening and saving attachments (frmPrefsForwards_Attachments.cpp)

    // Item `Index` of the attachment menu: the attachment of the message the menu was built
    // for, or "Save Attachments" for all of its attachments still stored.
    void mnuAttachmentsTop_Click(int Index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A window minimised in place of a missing tray and restored is back from the tray.
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetDesignState();
    void FillImageLists();
    void FillTabsAndToolbar();
    void ConnectHandlers();
    void ConnectKeys();
    void ConnectMenus();
    void ConnectPreview();
    void ConnectViewMenu();
    void ToggleView(MenuItem& toggle);
    void ShowViewMenu(bool mailIn);
    void PrintPreview(platform::BrowserView& viewer);
    void ColumnClick(ListView& list, int column, bool mailIn);
    void MessageMenuFor(ListView& list, bool mailOut);
    void DocumentComplete(platform::BrowserView& viewer, const QString& url);
    // The message each preview was last navigated for, by the address navigated to: the page
    // that completes is decorated with its own message, whatever row is selected by then.
    QHash<const platform::BrowserView*, std::pair<QString, PreviewMessage>> previewNavigations_;
    std::unique_ptr<frmViewHeaders> headerViewer_;
    void ListKeyDown(const ListView& list, const CommandButton& deleteButton,
                     void (frmPrefsForwards::*deleteRow)(), int& KeyCode);
    void PlaceControls();
    void PlaceDesign();
    void ConnectSplitters();
    void ConnectListCommands();
    void drop(Image& bar, bool& moving, void (frmPrefsForwards::*size)(float&));
    void placeSplitter(Image& strip, float& Y);

    // Hides the window to the tray at its design size, with the tray icon (minimised where the
    // desktop has no tray).
    void HideToTray();
    // Ends a copy refused because another runs under its profile: what start-up began stops
    // and every window of the copy goes, so the message about it is the only window left.
    void EndAsSecondCopy(const QString& profile);
    // The "Account" column of Mailboxes widened to the list's width.
    void FillMailboxesWidth();
    // Restore and save of the stored layout: window size, columns, tab and splitters.
    void RestoreWindowSize();
    void RestoreColumnWidths();
    void RestoreSelectedTab();
    void RestoreSplitters();
    void SaveWindowLayout();
    // The window's size in pixels when neither maximised nor minimised.
    QSize NormalSize() const;
    void SaveColumnWidths();
    void SaveSplitters();

    bool shownBefore_ = false;

    // The message lists' rows, their window and their state.
    MessageListAdapter ListView2Rows{ListView2};
    MessageListAdapter ListView1Rows{ListView1};
    MainWindowListHost listHost_{*this};
    store::MessageLists messageLists_{listHost_, ListView2Rows, ListView1Rows};
};

} // namespace mainwindow
