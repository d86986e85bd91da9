// Openers of the other windows.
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

namespace {

// A wizard of type T over `owner`: while one is open it comes to the front with what was typed;
// otherwise a fresh one, made by `make`, is shown.
template <class T, class Make>
void ShowFreshWizard(frmPrefsForwards& owner, Make make) {
    auto* open = owner.findChild<T*>(QString(), Qt::FindDirectChildrenOnly);
    if (open && open->isVisible()) {
        BringForward(*open);
        return;
    }
    delete open;
    make()->show();
}

// The one window of type T, a child of the main window (so it lives no longer than the window it
// reports to), made at the first call; nullptr while there is no main window.
template <class T>
T* MailboxesWindow() {
    MailboxesWindowHost* host = MainWindowMailboxesHost();
    if (!host) return nullptr;
    return OneWindow<T>(host->form(), [host] { return new T(*host, &host->form()); });
}

} // namespace

void ShowAccountWizard() {
    MailboxesWindowHost* host = MainWindowMailboxesHost();
    if (!host) return;
    ShowFreshWizard<mailboxes::frmAccountWizard>(
        host->form(), [host] { return new mailboxes::frmAccountWizard(*host, &host->form()); });
}

void ShowCommsWindow(const QString& profile, const QString& mailbox) {
    auto* window = MailboxesWindow<mailboxes::frmComms>();
    if (!window) return;
    window->Initalise(profile, mailbox);
    BringForward(*window);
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
    ShowFreshWizard<filters::frmFilterWizard>(window, [&window] {
        return new filters::frmFilterWizard(WindowFiltersHost::of(window), &window);
    });
}

void ShowAttachmentsWindow() {
    ShowOptionsWindow<options::frmAttachments>();
}

void ShowForwardsAdvancedWindow() {
    auto* window = MailboxesWindow<mailboxes::frmForwardsAdvanced>();
    if (!window) return;
    // Closed, it goes: the next opening loads it afresh, placed as the first was, with no hours
    // selected. Kept, it would come back where the desktop chose and with the last selection.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->Initalise();
    BringForward(*window);
}

} // namespace mainwindow
