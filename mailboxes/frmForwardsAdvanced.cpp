/*
 * Edits a mailbox's pickup schedule and forwarding options, with a tab strip switching between two
 * pages. The constructor builds and wires the controls once; Initalise then resets them, works out
 * the file paths for the selected mailbox and loads its options before its schedule, because the
 * schedule display depends on an option. The option handlers read the controls' state rather than
 * their argument, so the same code serves user clicks and the refresh after loading. Edits stay in
 * the controls until OK or Apply runs SaveAdvancedSettings. Cancel, Escape and the close box all
 * go through closeEvent, which remembers the open tab but writes no mailbox file.
 */
#include "mailboxes/frmForwardsAdvanced.h"

#include "core/MailboxFilePaths.h"
#include "core/MailboxScheduleFile.h"
#include "core/Module1.h"
#include "core/OptionFile.h"
#include "core/ProfileFiles.h"
#include "core/ShowHelp.h"
#include "mailboxes/MailboxFiles.h"
#include "mailboxes/ScheduleGridCells.h"
#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"
#include "platform/TextFile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <optional>

namespace mailboxes {

namespace {

const QString kSection = QStringLiteral("AdvSettings");
const QString kTabKey = QStringLiteral("TabStrip1");
// These two captions also hold state: UpdateCcBccVisibility compares Command9's caption with kLess
// to decide whether the Cc and Bcc rows show.
const QString kMore = QStringLiteral("More...");
const QString kLess = QStringLiteral("Less...");

// The alternative sending mailbox the options file names; empty when it names none.
QString storedAlternateAccount(const QString& path) {
    for (const QString& text : platform::readLines(path)) {
        const std::optional<core::OptionLine> line = core::parseOptionLine(text);
        if (line && line->name == u"PCboAlternateAccount" && line->index == 0)
            return line->values.value(0);
    }
    return {};
}

} // namespace

frmForwardsAdvanced::frmForwardsAdvanced(MailboxesHost& host, QWidget* parent)
    : QDialog(parent), host_(host) {
    setObjectName(QStringLiteral("frmForwardsAdvanced"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
    setModal(false);
    TabStrip1.addTab(QStringLiteral("Scheduler"));
    TabStrip1.addTab(QStringLiteral("Misc "));
    Frame5.setCaption(QStringLiteral("Scheduler Off / On"));
    PScheduleOn[0].setCaption(QStringLiteral("Active at all times"));
    PScheduleOn[1].setCaption(QStringLiteral("Active at the times below"));
    Frame4.setCaption(QStringLiteral("Schedule"));
    Command6.setCaption(QStringLiteral("Off"));
    Command5.setCaption(QStringLiteral("On"));
    Frame6.setCaption(QStringLiteral(" 'From' address for forwarded mail "));
    POriginal0.setCaption(QStringLiteral("Original Sender"));
    POriginal2.setCaption(QStringLiteral("Recipient"));
    POriginal1.setCaption(QStringLiteral("Use this email:"));
    Frame2.setCaption(QStringLiteral("  Forward mail using  "));
    PThisAccount[0].setCaption(QStringLiteral("This Account"));
    PThisAccount[1].setCaption(QStringLiteral("Alternative Account:"));
    Frame8.setCaption(QStringLiteral(" Message Counter "));
    PCounter[0].setCaption(QStringLiteral("Don't Count "));
    PCounter[1].setCaption(QStringLiteral("Only collect the first:"));
    Label5.setCaption(QStringLiteral("new messages"));
    Label1.setCaption(QStringLiteral("TIP: When counting messages, delete them from the"));
    Label6.setCaption(QStringLiteral("Server"));
    Label6.widget()->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline"));
    Label6.widget()->setCursor(Qt::PointingHandCursor);
    Frame7.setCaption(QStringLiteral(" Forwarding-on addresses for mail sent to this account"));
    PFilterDefaults[0].setCaption(QStringLiteral("Use Filter Settings"));
    PFilterDefaults[1].setCaption(QStringLiteral("Use Settings Below"));
    Label2.setCaption(QStringLiteral("To:"));
    Label3.setCaption(QStringLiteral("Cc:"));
    Label4.setCaption(QStringLiteral("Bcc:"));
    Command3.setCaption(QStringLiteral("OK"));
    Command3.setDefault(true);
    Command1.setCaption(QStringLiteral("Apply"));
    Command2.setCaption(QStringLiteral("Cancel"));
    Command4.setCaption(QStringLiteral("Help"));
    PlaceControls();
    // The design values go in before the handlers are connected, so no handler runs while the
    // controls are half set.
    SetDesignState();
    ConnectHandlers();
    Form_Load();
}

frmForwardsAdvanced::~frmForwardsAdvanced() {
    // Covers destruction while the window is still open, when closeEvent has not run. After a
    // normal close the window is hidden, so the tab isn't stored a second time.
    if (isVisible()) Form_Unload();
}

// The three buttons are separate members, not a ControlArray, because PTxtOriginalFrom stands
// between them in the control order that the options file follows. An index other than 1 or 2
// gives POriginal0.
OptionButton& frmForwardsAdvanced::POriginal(int Index) {
    return Index == 2 ? POriginal2 : Index == 1 ? POriginal1 : POriginal0;
}

void frmForwardsAdvanced::PlaceControls() {
    auto* schedule = new QVBoxLayout(Frame5.container());
    schedule->addWidget(PScheduleOn[0].widget());
    schedule->addWidget(PScheduleOn[1].widget());
    auto* hours = new QGridLayout(Frame4.container());
    hours->addWidget(Grid.widget(), 0, 0, 1, 3);
    hours->setColumnStretch(0, 1);
    hours->addWidget(Command6.widget(), 1, 1);
    hours->addWidget(Command5.widget(), 1, 2);
    auto* page0 = new QVBoxLayout(Frame1[0].container());
    page0->addWidget(Frame5.widget());
    page0->addWidget(Frame4.widget());

    auto* from = new QGridLayout(Frame6.container());
    from->addWidget(POriginal0.widget(), 0, 0);
    from->addWidget(POriginal2.widget(), 1, 0);
    from->addWidget(POriginal1.widget(), 2, 0);
    from->addWidget(PTxtOriginalFrom.widget(), 3, 0);
    auto* sending = new QGridLayout(Frame2.container());
    sending->addWidget(PThisAccount[0].widget(), 0, 0);
    sending->addWidget(PThisAccount[1].widget(), 1, 0);
    sending->addWidget(PCboAlternateAccount.widget(), 1, 1);
    auto* counter = new QGridLayout(Frame8.container());
    counter->addWidget(PCounter[0].widget(), 0, 0);
    counter->addWidget(PCounter[1].widget(), 1, 0);
    counter->addWidget(PTxtCollectFirst.widget(), 1, 1);
    counter->addWidget(Label5.widget(), 1, 2);
    auto* tip = new QHBoxLayout;
    tip->addWidget(Label1.widget());
    tip->addWidget(Label6.widget());
    tip->addStretch();
    counter->addLayout(tip, 2, 0, 1, 3);
    auto* forwarding = new QGridLayout(Frame7.container());
    forwarding->addWidget(PFilterDefaults[0].widget(), 0, 0, 1, 2);
    forwarding->addWidget(PFilterDefaults[1].widget(), 1, 0, 1, 2);
    forwarding->addWidget(Label2.widget(), 2, 0);
    forwarding->addWidget(PTxtAdvancedTo.widget(), 2, 1);
    forwarding->addWidget(Command9.widget(), 2, 2);
    forwarding->addWidget(Label3.widget(), 3, 0);
    forwarding->addWidget(PTxtAdvancedCc.widget(), 3, 1);
    forwarding->addWidget(Label4.widget(), 4, 0);
    forwarding->addWidget(PTxtAdvancedBcc.widget(), 4, 1);
    auto* page1 = new QVBoxLayout(Frame1[1].container());
    for (Frame* frame : {&Frame6, &Frame2, &Frame8, &Frame7})
        page1->addWidget(frame->widget());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (CommandButton* button : {&Command3, &Command1, &Command2, &Command4})
        buttons->addWidget(button->widget());
    // Both pages are stacked in the same column; TabStrip1_Click hides the one not selected, which
    // makes them appear to take turns.
    auto* column = new QVBoxLayout(this);
    column->addWidget(TabStrip1.widget());
    column->addWidget(Frame1[0].widget());
    column->addWidget(Frame1[1].widget());
    column->addLayout(buttons);
}

void frmForwardsAdvanced::ConnectHandlers() {
    connect(&TabStrip1, &TabStrip::clicked, this, &frmForwardsAdvanced::TabStrip1_Click);
    connect(&Command5, &CommandButton::clicked, this, &frmForwardsAdvanced::Command5_Click);
    connect(&Command6, &CommandButton::clicked, this, &frmForwardsAdvanced::Command6_Click);
    connect(&Command9, &CommandButton::clicked, this, &frmForwardsAdvanced::Command9_Click);
    connect(&Command1, &CommandButton::clicked, this, &frmForwardsAdvanced::Command1_Click);
    connect(&Command3, &CommandButton::clicked, this, &frmForwardsAdvanced::Command3_Click);
    connect(&Command2, &CommandButton::clicked, this, &frmForwardsAdvanced::Command2_Click);
    connect(&Command2, &CommandButton::mouseDown, this, &frmForwardsAdvanced::Command2_MouseDown);
    connect(&Command4, &CommandButton::clicked, this, &frmForwardsAdvanced::Command4_Click);
    connect(&Label6, &Label::clicked, this, &frmForwardsAdvanced::Label6_Click);
    connect(&PTxtAdvancedTo, &TextBox::lostFocus, this,
            &frmForwardsAdvanced::PTxtAdvancedTo_LostFocus);
    connect(&PTxtAdvancedCc, &TextBox::lostFocus, this,
            &frmForwardsAdvanced::PTxtAdvancedCc_LostFocus);
    connect(&PTxtCollectFirst, &TextBox::lostFocus, this,
            &frmForwardsAdvanced::PTxtCollectFirst_LostFocus);
    PScheduleOn.connect(&OptionButton::clicked, this, [this](int i) { PScheduleOn_Click(i); });
    PThisAccount.connect(&OptionButton::clicked, this, [this](int i) { PThisAccount_Click(i); });
    PCounter.connect(&OptionButton::clicked, this, [this](int i) { PCounter_Click(i); });
    PFilterDefaults.connect(&OptionButton::clicked, this,
                            [this](int i) { PFilterDefaults_Click(i); });
    // The index is captured by value, since the loop variable is gone by the time a click arrives.
    for (int i : {0, 1, 2})
        connect(&POriginal(i), &OptionButton::clicked, this, [this, i] { POriginal_Click(i); });
    onHelpKey(this,
              {&Command1,
               &Command2,
               &Command3,
               &Command5,
               &Command6,
               &Command9,
               &Grid,
               &PCounter[0],
               &PCounter[1],
               &PFilterDefaults[0],
               &PFilterDefaults[1],
               &POriginal0,
               &POriginal1,
               &POriginal2,
               &PScheduleOn[0],
               &PScheduleOn[1],
               &PTxtAdvancedBcc,
               &PTxtAdvancedCc,
               &PTxtAdvancedTo,
               &PTxtCollectFirst,
               &PTxtOriginalFrom,
               &TabStrip1},
              [this] { Command4_Click(); });
}

// Puts the controls back to their starting values so that a window reused for another mailbox
// doesn't carry over the previous one's entries.
void frmForwardsAdvanced::SetDesignState() {
    PScheduleOn[0].setValue(true);
    PThisAccount[0].setValue(true);
    PCounter[0].setValue(true);
    PFilterDefaults[0].setValue(true);
    POriginal0.setValue(true);
    PTxtCollectFirst.setText(QStringLiteral("50"));
    for (TextBox* box : {&PTxtAdvancedTo, &PTxtAdvancedCc, &PTxtAdvancedBcc, &PTxtOriginalFrom})
        box->setText(QString());
    // FillAlternateAccounts only appends, so without this the previous mailbox's alternatives
    // would stay in the list.
    PCboAlternateAccount.clear();
    // Undoes the disabling that FillAlternateAccounts applies when a mailbox has no alternatives.
    for (Control* control :
         {static_cast<Control*>(&PThisAccount[0]), static_cast<Control*>(&PThisAccount[1]),
          static_cast<Control*>(&Frame2)})
        control->setEnabled(true);
    ShowSchedule(Grid, core::ScheduleGrid{}, false);
}

void frmForwardsAdvanced::Form_Load() {
    bCancelPressed = false;
    const int tab = platform::settingsStore().value(kSection, kTabKey, QStringLiteral("1")).toInt();
    // Tabs count from 1. With two tabs, a stored "2" opens the second, while "0", "3" or text that
    // is not a number opens the first.
    TabStrip1.select(tab >= 1 && tab <= TabStrip1.tabCount() ? tab : 1);
    TabStrip1_Click();
    SetUpScheduleGrid(Grid);
    // Row 0 and column 0 current: no hour is selected until the user picks some.
    Grid.setCurrentCell(0, 0);
    // The caption has to be set before the visibility update, which reads it; the Cc and Bcc rows
    // therefore start hidden.
    Command9.setCaption(kMore);
    UpdateCcBccVisibility();
}

void frmForwardsAdvanced::Initalise() {
    SetDesignState();
    mailbox_ = host_.selectedMailbox();
    setWindowTitle(QStringLiteral("  Advanced Setup: Mailbox ") + mailbox_);
    const QString profileFolder = core::ProfileFolder(host_.profileName());
    folder_ = core::MailboxFolderPath(profileFolder, mailbox_);
    // The result is not used here; SaveAdvancedSettings makes the same call again and reports a
    // failure.
    MakeMailboxFolder(folder_);
    optionsPath_ = core::MailboxOptionsPath(profileFolder, mailbox_);
    schedulePath_ = core::MailboxSchedulePath(profileFolder, mailbox_);
    // This also loads the options file, so it must run before LoadScheduleGrid, which reads the
    // PScheduleOn choice.
    FillAlternateAccounts();
    LoadScheduleGrid();
    // These calls bring the enabled state of the dependent controls into line with the values just
    // loaded. The 0 is ignored and does not mean that the first option is selected.
    PThisAccount_Click(0);
    PScheduleOn_Click(0);
    PCounter_Click(0);
    POriginal_Click(0);
    PFilterDefaults_Click(0);
}

void frmForwardsAdvanced::FillAlternateAccounts() {
    // The mailbox itself is left out, as the first PThisAccount option already stands for it. The
    // names go in before the options are loaded so that a stored account can be matched against
    // the list.
    for (const QString& name : host_.mailboxNames())
        if (name != mailbox_) PCboAlternateAccount.addItem(name);
    core::LoadFormSettings(optionsPath_, Controls);
    // With no other mailbox to send through, the first option is forced, even over a stored choice
    // of an alternative. The combo box itself is disabled later, when Initalise calls
    // PThisAccount_Click.
    if (PCboAlternateAccount.listCount() == 0) {
        PThisAccount[0].setValue(true);
        for (Control* control :
             {static_cast<Control*>(&PThisAccount[0]), static_cast<Control*>(&PThisAccount[1]),
              static_cast<Control*>(&Frame2)})
            control->setEnabled(false);
        return;
    }
    // A selection at this point means the stored account is still in the list. Otherwise two cases
    // remain: no stored name, where the first entry is preselected, or a name that has gone. For
    // example, when mailbox A lists B and C but the file names D, nothing is selected and the
    // message names D.
    if (PCboAlternateAccount.listIndex() >= 0) return;
    const QString stored = storedAlternateAccount(optionsPath_);
    if (stored.isEmpty()) {
        PCboAlternateAccount.setListIndex(0);
        return;
    }
    // Forwards must not go out through an account the user never chose.
    platform::dialogs().messageBox(
        QStringLiteral("The alternative account '") + stored +
            QStringLiteral("' is no longer on your list of mail accounts. Please choose the "
                           "account to forward mail with."),
        platform::vbExclamation);
}

void frmForwardsAdvanced::LoadScheduleGrid() {
    // The second PScheduleOn option decides how the grid is shown, so the options must already be
    // loaded.
    ShowSchedule(Grid, core::ReadScheduleGrid(schedulePath_), PScheduleOn[1].value());
}

void frmForwardsAdvanced::SetScheduleCells(bool on) {
    // The namespace is needed: inside the class the plain name finds this member, which hides the
    // free function that takes a grid.
    mailboxes::SetScheduleCells(Grid, on);
}

void frmForwardsAdvanced::UpdateCcBccVisibility() {
    const bool shown = Command9.caption() == kLess;
    for (Control* control :
         {static_cast<Control*>(&PTxtAdvancedCc), static_cast<Control*>(&PTxtAdvancedBcc),
          static_cast<Control*>(&Label3), static_cast<Control*>(&Label4)})
        control->setVisible(shown);
}

void frmForwardsAdvanced::TabStrip1_Click() {
    // Tab numbers start at 1 and the Frame1 indexes at 0, so tab 2 shows Frame1[1].
    const int page = TabStrip1.selectedIndex() - 1;
    for (int i : Frame1.indexes())
        Frame1[i].setVisible(i == page);
}

void frmForwardsAdvanced::Command5_Click() {
    SetScheduleCells(true);
}

void frmForwardsAdvanced::Command6_Click() {
    SetScheduleCells(false);
}

void frmForwardsAdvanced::PScheduleOn_Click(int) {
    SwitchSchedule(Grid, {&Frame4, &Command5, &Command6}, PScheduleOn[1].value());
}

void frmForwardsAdvanced::PThisAccount_Click(int) {
    // The list is open to choice only while the alternative account option is selected.
    PCboAlternateAccount.setEnabled(PThisAccount[1].value());
}

void frmForwardsAdvanced::PCounter_Click(int) {
    const bool counting = PCounter[1].value();
    // The tip and its link concern counting, so they are enabled and disabled together with the
    // limit.
    for (Control* control :
         {static_cast<Control*>(&PTxtCollectFirst), static_cast<Control*>(&Label5),
          static_cast<Control*>(&Label1), static_cast<Control*>(&Label6)})
        control->setEnabled(counting);
}

void frmForwardsAdvanced::PFilterDefaults_Click(int) {
    const bool below = PFilterDefaults[1].value();
    // Command9 is disabled along with the boxes, but visibility is left alone: Cc and Bcc rows
    // that were opened earlier stay on view, greyed out.
    for (Control* control :
         {static_cast<Control*>(&PTxtAdvancedTo), static_cast<Control*>(&PTxtAdvancedCc),
          static_cast<Control*>(&PTxtAdvancedBcc), static_cast<Control*>(&Command9)})
        control->setEnabled(below);
}

void frmForwardsAdvanced::POriginal_Click(int) {
    // Only the second choice needs a typed address; options 0 and 2 take theirs from the message
    // or the mailbox.
    PTxtOriginalFrom.setEnabled(POriginal1.value());
}

void frmForwardsAdvanced::Command9_Click() {
    // The new caption is chosen from what is visible now, then applied. From the closed state, Cc
    // is hidden, so the caption becomes "Less..." and the update shows the rows; the next click
    // reverses both.
    Command9.setCaption(PTxtAdvancedCc.visible() ? kMore : kLess);
    UpdateCcBccVisibility();
}

void frmForwardsAdvanced::CheckAddress(TextBox& box, const QString& kind) {
    // An empty box is accepted, since an address is optional. The text is checked as a list, so it
    // may hold more than one address.
    if (box.text().isEmpty() || bCancelPressed || core::IsValidAddressList(box.text())) return;
    platform::dialogs().messageBox(box.text() + QStringLiteral(" is not a valid '") + kind +
                                       QStringLiteral("' email address - please delete it or "
                                                      "correct it!"),
                                   platform::vbCritical);
    // Comes after the message box, which takes the focus while it is open. Selecting the whole
    // text lets the user retype it at once.
    box.selectAll();
    box.setFocus();
}

void frmForwardsAdvanced::PTxtAdvancedTo_LostFocus() {
    CheckAddress(PTxtAdvancedTo, QStringLiteral("To"));
}

void frmForwardsAdvanced::PTxtAdvancedCc_LostFocus() {
    CheckAddress(PTxtAdvancedCc, QStringLiteral("Cc"));
}

void frmForwardsAdvanced::Command2_MouseDown() {
    // Recorded on the press because the click comes only on release, after the edited box has
    // already lost the focus.
    bCancelPressed = true;
}

void frmForwardsAdvanced::PTxtCollectFirst_LostFocus() {
    const core::Number number = core::ToNumber(PTxtCollectFirst.text());
    // A number is written back from its parsed value; otherwise the box takes the text that
    // ToNumber returned.
    PTxtCollectFirst.setText(number.isNumber ? QString::number(number.value) : number.text);
}

// The steps run in order and stop at the first failure, whose path is kept for the message. If the
// schedule can't be written, the options file has already been saved by then.
bool frmForwardsAdvanced::SaveAdvancedSettings() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // An optional keeps "nothing failed" apart from a failure whose path is empty, in which case
    // the message names the mailbox instead.
    std::optional<QString> failed;
    if (!MakeMailboxFolder(folder_))
        failed = folder_;
    else if (!core::SaveFormSettings(optionsPath_, Controls))
        failed = optionsPath_;
    else if (!core::WriteMailboxSchedule(schedulePath_, ScheduleOfGrid(Grid)))
        failed = schedulePath_;
    // Each override cursor needs its own restore. It is done before reporting, so the message
    // doesn't appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!failed) return true;
    ReportUnsaved(failed->isEmpty() ? mailbox_ : *failed);
    return false;
}

void frmForwardsAdvanced::Command1_Click() {
    // The result can be ignored, because a failure has already been reported and the window stays
    // open either way.
    SaveAdvancedSettings();
}

void frmForwardsAdvanced::Command3_Click() {
    // After a failed save the window stays open, so the edits are kept and the user can try again.
    if (SaveAdvancedSettings()) close();
}

void frmForwardsAdvanced::Command2_Click() {
    close();
}

void frmForwardsAdvanced::Command4_Click() {
    // The caption of the open tab is the help topic, so renaming a tab in the constructor also
    // changes the topic asked for.
    core::ShowHelp(TabStrip1.selectedCaption(), this);
}

void frmForwardsAdvanced::Label6_Click() {
    // Uses the mailbox loaded here, not the main window's selection, which may have changed since,
    // as this window is modeless.
    host_.showServerSettings(mailbox_);
}

void frmForwardsAdvanced::reject() {
    // Escape arrives here; passing it to close sends it through closeEvent like Cancel, so the tab
    // is remembered.
    close();
}

// The base version is not called: QDialog's own closeEvent calls reject, which here leads back to
// close.
void frmForwardsAdvanced::closeEvent(QCloseEvent* event) {
    if (isVisible()) Form_Unload();
    event->accept();
}

void frmForwardsAdvanced::Form_Unload() {
    // Stored counting from 1, the form in which Form_Load reads it back.
    platform::settingsStore().setValue(kSection, kTabKey,
                                       QString::number(TabStrip1.selectedIndex()));
}

} // namespace mailboxes
