#pragma once
// What the profile load and save need of the main window: its profile label, the rows of its
// mailbox and filter lists, its option controls, the interval table of its scheduler, and the
// handlers that bring the rest of the window in step with a loaded profile. The main window
// implements it; tests put a double in its place, so the load runs with no window.
//
// Every method is called on the user-interface thread and none may fail: what the window cannot
// do, it leaves undone. No method may start a pickup or ask the user anything while the window
// is starting up; the handlers keep that rule themselves, as they do when the user sets a value.

#include "core/OptionLists.h"
#include "core/ProfileLists.h"
#include "platform/controls/ControlView.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace core {

class ProfileWindow {
public:
    virtual ~ProfileWindow() = default;

    // The caption of `lProfile`: the name of the profile to load or to save.
    virtual QString profileName() = 0;

    // The rows of `Mailboxes` in order; a row without sub-items is not listed.
    virtual QList<MailboxRecord> mailboxRows() = 0;
    // Replaces every row of `Mailboxes` with `rows`. Runs no handler.
    virtual void setMailboxRows(const QList<MailboxRecord>& rows) = 0;
    // The same for `lFilters`.
    virtual QList<FilterRecord> filterRows() = 0;
    virtual void setFilterRows(const QList<FilterRecord>& rows) = 0;

    // The window's controls, in the window's control order, for its option file. Setting a value
    // through them runs the control's handler when the value changes, and only then.
    virtual platform::controls::WindowView& optionControls() = 0;
    // Empties the option list `name`(0) and fills it with `entries`; selects nothing and runs
    // no handler.
    virtual void fillOptionList(const QString& name, const QStringList& entries) = 0;
    // The minutes of each `PCboRun` entry, which the scheduler reads.
    virtual PickupMinutesTable& PickupMinutes() = 0;

    // The per-mailbox menu items rebuilt from the rows of `Mailboxes`.
    virtual void RebuildMailboxMenus() = 0;
    // The mailbox and filter buttons enabled while their list has rows.
    virtual void Mailboxes_Click() = 0;
    virtual void lFilters_Click() = 0;
    // Handlers that derive the window's state from an option, run for element `Index`.
    virtual void PViewMessage_Click(int Index) = 0;
    virtual void PSquash_Click(int Index) = 0;
    virtual void PAttachments_Click(int Index) = 0;
    virtual void PShowInTray_Click(int Index) = 0;
    // Fills the message list "Mail In" or "Mail Out" from its index.
    virtual void ShowList(const QString& listName) = 0;
    // The "Day" / "Days" labels after the two day lists.
    virtual void UpdateDeleteDaysLabels() = 0;
};

} // namespace core
