// Openers of the other windows. Those of windows that are not part of the program yet do nothing
// until their window is added, when their body opens it as their header comment says.
#include "mainwindow/OtherWindows.h"

#include "filters/frmFilterWizard.h"
#include "filters/frmRules.h"
#include "mailboxes/frmAccountWizard.h"
#include "mailboxes/frmComms.h"
#include "mailboxes/frmForwardsAdvanced.h"
#include "mainwindow/MailboxesWindowHost.h"
#include "mainwindow/MainWindowFiltersHost.h"
#include "mainwindow/MainWindowOptionsHost.h"
#include "mainwindow/MainWindowProfileHost.h"
#include "mainwindow/OptionsWindow.h"
#include "mainwindow/frmLog.h"
#include "mainwindow/frmPrefsForwards.h"
#include "options/frmAttachments.h"
#include "options/frmAttachmentsSize.h"
#include "options/frmFormatAdvanced.h"
#include "options/frmProfile.h"
#include "options/frmSquasher.h"

namespace mainwindow {

void ShowSquasherWindow() {
    ShowOptionsWindow<options::frmSquasher>();
}

void ShowProfileDialog(QWidget* owner, const QString& profile, const QString& exclude) {
    auto* window = dynamic_cast<frmPrefsForwards*>(owner);
    if (!window) return;
    MainWindowProfileHost host(*window);
    options::frmProfile dialog(host, owner);
    dialog.Initalise(profile, exclude);
    dialog.exec();
}

void ShowFormatAdvancedDialog(frmPrefsForwards& window) {
    MainWindowOptionsHost host(window);
    options::frmFormatAdvanced dialog(host);
    dialog.Initalise();
    dialog.exec();
}

void ShowLogDialog(QWidget* owner) {
    auto* window = dynamic_cast<frmPrefsForwards*>(owner);
    if (!window) return;
    frmLog dialog(window->profileFolder(), owner);
    dialog.Initalise();
    dialog.exec();
}

void ShowAttachmentsSizeWindow() {
    ShowOptionsWindow<options::frmAttachmentsSize>();
}

void ShowAccountWizard() {
    MailboxesWindowHost* host = MainWindowMailboxesHost();
    if (!host) return;
    auto* open =
        host->form().findChild<mailboxes::frmAccountWizard*>(QString(), Qt::FindDirectChildrenOnly);
    if (open && open->isVisible()) {
        open->raise();
        return;
    }
    delete open; // fresh at every opening
    auto* wizard = new mailboxes::frmAccountWizard(*host, &host->form());
    wizard->show();
}

namespace {

// The one window of type T, a child of the main window (so it lives no longer than the window it
// reports to), made at the first call; nullptr while there is no main window.
template <class T>
T* OneWindow() {
    MailboxesWindowHost* host = MainWindowMailboxesHost();
    if (!host) return nullptr;
    T* window = host->form().findChild<T*>(QString(), Qt::FindDirectChildrenOnly);
    return window ? window : new T(*host, &host->form());
}

} // namespace

void ShowCommsWindow(const QString& profile, const QString& mailbox) {
    auto* window = OneWindow<mailboxes::frmComms>();
    if (!window) return;
    window->Initalise(profile, mailbox);
    window->show();
    window->raise();
}

void ShowFilterSetupDialog(frmPrefsForwards& window) {
    MainWindowFiltersHost host(window);
    const std::optional<core::FilterRecord> filter = host.selectedFilter();
    if (!filter) return;
    filters::frmRules dialog(host);
    dialog.Initalise();
    dialog.setWindowTitle(QStringLiteral(" Filter Setup: '") + filter->name + u'\'');
    dialog.exec();
}

namespace {

// The main window's side of the filter windows that outlive the call opening them (the wizard,
// the advanced options it opens): a child of the window, made once.
class WindowFiltersHost : public QObject, public MainWindowFiltersHost {
public:
    explicit WindowFiltersHost(frmPrefsForwards& window)
        : QObject(&window), MainWindowFiltersHost(window) {
        setObjectName(QStringLiteral("WindowFiltersHost"));
    }

    static WindowFiltersHost& of(frmPrefsForwards& window) {
        QObject* made = window.findChild<QObject*>(QStringLiteral("WindowFiltersHost"),
                                                   Qt::FindDirectChildrenOnly);
        auto* host = dynamic_cast<WindowFiltersHost*>(made);
        return host ? *host : *new WindowFiltersHost(window);
    }
};

} // namespace

void ShowFilterWizard() {
    MailboxesWindowHost* main = MainWindowMailboxesHost();
    if (!main) return;
    frmPrefsForwards& window = main->form();
    auto* open = window.findChild<filters::frmFilterWizard*>(QString(), Qt::FindDirectChildrenOnly);
    if (open && open->isVisible()) {
        open->raise();
        open->activateWindow();
        return;
    }
    delete open; // fresh at every opening
    auto* wizard = new filters::frmFilterWizard(WindowFiltersHost::of(window), &window);
    wizard->show();
}

void ShowAttachmentsWindow() {
    ShowOptionsWindow<options::frmAttachments>();
}

void ShowForwardsAdvancedWindow() {
    auto* window = OneWindow<mailboxes::frmForwardsAdvanced>();
    if (!window) return;
    window->Initalise();
    window->show();
    window->raise();
}

} // namespace mainwindow
