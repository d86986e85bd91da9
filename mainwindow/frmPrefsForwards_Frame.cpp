// The window's frame: tabs and what they switch, the toolbar, the status line, help, the
// scheduler timer's pace and the buttons that open other windows.
#include "core/ShowHelp.h"
#include "mainwindow/OtherWindows.h"
#include "mainwindow/frmPrefsForwards.h"

namespace mainwindow {

namespace {
const QString kMailIn = QStringLiteral("Mail In");
const QString kMailOut = QStringLiteral("Mail Out");
constexpr int kFirstMessageButton = 3;
constexpr int kLastMessageButton = 7;
constexpr int kSchedulerInterval = 60000;
} // namespace

void frmPrefsForwards::TabStrip1_Click() {
    const int selected = TabStrip1.selectedIndex();
    for (int i : Frame1.indexes())
        Frame1[i].setVisible(i == selected - 1);
    Command12.setVisible(false);

    const QString caption = TabStrip1.selectedCaption();
    if (caption == kMailIn || caption == kMailOut) {
        // The message buttons follow the selection of the list now on screen: the other list's
        // selection must not leave Reply and Forward enabled with nothing to act on.
        const ListView& list = caption == kMailIn ? ListView2 : ListView1;
        ShowMessageButtons(list.selectedItem());
        PViewMessage[0].setVisible(true);
        PViewDetails[0].setVisible(true);
        return;
    }
    for (int number = kFirstMessageButton; number <= kLastMessageButton; ++number)
        EnableToolbarButton(number, false);
    PViewMessage[0].setVisible(false);
    PViewDetails[0].setVisible(false);
    if (caption == QStringLiteral("Logging")) Command12.setVisible(true);
}

void frmPrefsForwards::EnableToolbarButton(int number, bool enabled) {
    ToolbarButton* button = Toolbar1.button(number);
    if (!button) return;
    button->setEnabled(enabled);
    button->setCaption(enabled ? button->tag() : QString());
}

void frmPrefsForwards::Toolbar1_ButtonClick(ToolbarButton& Button) {
    const QString key = Button.key();
    if (key == u"tbRecieve")
        mnuFileCollectMail.popup();
    else if (key == u"tbStop")
        StopMail = true;
    else if (key == u"tbDelete")
        DeleteMessages(QString());
    else if (key == u"tbReply")
        ReplyToMessage();
    else if (key == u"tbForward")
        ForwardMessage();
    else if (key == u"tbEdit")
        EditMessage();
    else if (key == u"tbAttachments")
        mnuAttachments.popup();
}

void frmPrefsForwards::UpdateStatus(const QString& sText) {
    StatusPanel.setText(sText);
    // Each text gets its full 5 seconds: the count starts again with every call.
    Timer2.setEnabled(false);
    Timer2.setEnabled(true);
    if (hotWindow) hotWindow->SetStatus(sText);
}

void frmPrefsForwards::Timer2_Timer() {
    StatusPanel.setText(QString());
    Timer2.setEnabled(false);
}

void frmPrefsForwards::Timer1_Timer() {
    // The first tick comes at once after start-up; the scheduler then counts minutes.
    if (Timer1.interval() != kSchedulerInterval) Timer1.setInterval(kSchedulerInterval);
    SchedulerTick();
}

void frmPrefsForwards::Command4_Click() {
    core::ShowHelp(TabStrip1.selectedCaption(), this);
}

void frmPrefsForwards::Form_KeyDown(int& KeyCode, int) {
    if (KeyCode == vbKeyF1) Command4_Click();
}

void frmPrefsForwards::Mailboxes_KeyDown(int& KeyCode, int) {
    ListKeyDown(Mailboxes, Command6, &frmPrefsForwards::Command6_Click, KeyCode);
}

void frmPrefsForwards::lFilters_KeyDown(int& KeyCode, int) {
    ListKeyDown(lFilters, Command14, &frmPrefsForwards::Command14_Click, KeyCode);
}

void frmPrefsForwards::ListKeyDown(const ListView& list, const CommandButton& deleteButton,
                                   void (frmPrefsForwards::*deleteRow)(), int& KeyCode) {
    // The mailbox and filter lists answer keys only while a row is selected. Without one, F1
    // is taken here all the same: passed on, the window would open the help for the list.
    if (!list.selectedItem()) {
        if (KeyCode == vbKeyF1) KeyCode = 0;
        return;
    }
    if (KeyCode == vbKeyF1) {
        KeyCode = 0;
        Command4_Click();
    } else if (KeyCode == vbKeyDelete && deleteButton.enabled()) {
        (this->*deleteRow)();
    }
}

void frmPrefsForwards::ListView1_KeyDown(int& KeyCode, int Shift) {
    ListView2_KeyDown(KeyCode, Shift);
}

void frmPrefsForwards::ListView2_KeyDown(int& KeyCode, int) {
    // The two message lists answer keys alike; the called commands work on the tab on screen.
    if (KeyCode == vbKeyF1) {
        KeyCode = 0;
        Command4_Click();
    } else if (KeyCode == vbKeyDelete) {
        DeleteMessages(QString());
    } else if (KeyCode == vbKeyReturn) {
        ReplyToMessage();
    }
}

void frmPrefsForwards::Command2_Click() {
    close();
}

void frmPrefsForwards::Command3_Click() {
    ShowSquasherWindow();
}

void frmPrefsForwards::Command5_Click() {
    ShowAccountWizard();
}

void frmPrefsForwards::Command7_Click() {
    const ListItem* row = Mailboxes.selectedItem();
    if (!row) return;
    ShowCommsWindow(lProfile.caption(), row->subItem(1));
}

void frmPrefsForwards::Command8_Click() {
    ShowProfileDialog(this, lProfile.caption(), QString());
}

void frmPrefsForwards::Command9_Click() {
    ShowFormatAdvancedDialog(*this);
}

void frmPrefsForwards::Command11_Click() {
    mnuFiltersLoad.popup();
}

void frmPrefsForwards::Command12_Click() {
    ShowLogDialog(this);
}

void frmPrefsForwards::Command15_Click() {
    ShowFilterWizard();
}

void frmPrefsForwards::Options_Click() {
    ShowAttachmentsSizeWindow();
}

void frmPrefsForwards::Quarantine_Click() {
    ShowAttachmentsWindow();
}

} // namespace mainwindow
