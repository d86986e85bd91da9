#pragma once
// What the option dialogs need of the main window: its option controls, the rows of its
// mailbox list, and the window itself as the owner of the dialogs it opens modal. The main
// window implements it (mainwindow/MainWindowOptionsHost.h); tests put their own in its place.
//
// Every method is called on the user-interface thread and none may fail.

#include "core/ProfileLists.h"
#include "platform/controls/ControlView.h"

#include <QList>
#include <QString>

class QWidget;

namespace options {

class OptionsHost {
public:
    virtual ~OptionsHost() = default;

    // The main window's option control `name`(`index`); nullptr when it has none. Setting a
    // value through it runs the control's handler when the value changes, as the user's change
    // would; the profile's option file receives it when the window next saves its options.
    virtual platform::controls::ControlView* optionControl(const QString& name, int index) = 0;
    // The rows of `Mailboxes` in order.
    virtual QList<core::MailboxRecord> mailboxRows() = 0;
    // The window that owns the dialogs opened modal over it.
    virtual QWidget* ownerWindow() = 0;
};

} // namespace options
