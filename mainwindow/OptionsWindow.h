#pragma once
// The profile-wide option dialogs that the main window opens modeless (screening, the size limit,
// the squasher): one window each, a child of the main window so that it lives no longer than the
// window whose mailboxes it lists, holding its own side of the main window. The one-window helpers
// below serve the main window's other modeless windows as well.

#include "mainwindow/MailboxesWindowHost.h"
#include "mainwindow/MainWindowOptionsHost.h"
#include "mainwindow/frmPrefsForwards.h"

namespace mainwindow {

namespace detail {

struct OptionsHostHolder {
    explicit OptionsHostHolder(frmPrefsForwards& window) : optionsHost(window) {}
    MainWindowOptionsHost optionsHost;
};

template <class Dialog>
class HostedOptionsWindow : private OptionsHostHolder, public Dialog {
public:
    explicit HostedOptionsWindow(frmPrefsForwards& window)
        : OptionsHostHolder(window), Dialog(optionsHost, &window) {}
};

} // namespace detail

// The one window of type T among the direct children of `owner`; made by `make` when there is
// none yet.
template <class T, class Make>
T* OneWindow(QWidget& owner, Make make) {
    T* window = owner.findChild<T*>(QString(), Qt::FindDirectChildrenOnly);
    return window ? window : make();
}

// Shows `window` and brings it to the front.
inline void BringForward(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

// Makes the dialog at the first call; at every call refills it from the files (Initalise, also
// when it is open, so nothing is listed twice), shows it and brings it to the front. Nothing
// while there is no main window.
template <class Dialog>
void ShowOptionsWindow() {
    MailboxesWindowHost* host = MainWindowMailboxesHost();
    if (!host) return;
    frmPrefsForwards& form = host->form();
    Dialog* window =
        OneWindow<Dialog>(form, [&] { return new detail::HostedOptionsWindow<Dialog>(form); });
    window->Initalise();
    BringForward(*window);
}

} // namespace mainwindow
