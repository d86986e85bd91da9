#pragma once
// The engine's window on the user: everything a pickup or a send asks of the windows above it.
// The main window implements it; tests put a recorder in its place, so the engine runs with no
// window at all. What a platform service already does does not pass through here: the engine
// asks questions through platform::dialogs(), lets events through with platform::eventPump(),
// shows its error log with platform::textViewer() and finds the program folder with
// core::programFolder().
//
// Every method is called on the user-interface thread, from inside a run. None may fail: a
// host that cannot do what is asked (no progress window, no main window yet) does nothing.

#include "core/ProfileLists.h"
#include "store/MessageRecord.h"

#include <QString>
#include <vector>

namespace engine {

class EngineHost {
public:
    virtual ~EngineHost() = default;

    // Shows `text` in the first panel of the status bar, which clears itself 5 seconds later,
    // and in the progress window's status label while that window is visible.
    virtual void UpdateStatus(const QString& text) = 0;

    // Opens the send/receive progress window for a new run: topmost, at its stored place, in its
    // design state. Cancels a close that an earlier run asked for and that is still pending.
    virtual void showProgressWindow() = 0;
    // True only while the progress window is open and visible; asking never opens it.
    virtual bool progressWindowVisible() = 0;
    // The progress bar's range maximum, and its value. Callers set the value only while the
    // window is visible.
    virtual int progressBarMax() = 0;
    virtual void setProgressBarValue(int value) = 0;
    // Asks the progress window to close itself 2 seconds from now; nothing when it is not open.
    virtual void closeProgressWindowLater() = 0;

    // Enables or disables the Stop button of the main tool bar.
    virtual void setStopEnabled(bool enabled) = 0;

    // The current value of the main window's option control `name`(`index`), in the text form
    // its option line holds: "0"/"1" for a check box, "True"/"False" for an option button, the
    // text of a text box or the selected entry of a list. Empty for an unknown control.
    // Read live: a value the user changes during a run counts from the next read on.
    virtual QString optionValue(const QString& name, int index) = 0;

    // True when a row of the mailbox list has exactly this MailboxName.
    virtual bool isMailboxListed(const QString& mailbox) = 0;

    // The rows of the filter list, in list order, as they stand now: a filter edited during a
    // run counts from the next read on.
    virtual std::vector<core::FilterRecord> filterRows() = 0;

    // The folder of the current profile (from the main window's ProfileName).
    virtual QString profileFolder() = 0;

    // Shows a record just appended to an index as a row of its list, `listName` "Mail In" or
    // "Mail Out" (store::kMailIn, store::kMailOut); the View menu's filters apply as to any row.
    virtual void AddToList(const store::MessageRecord& record, const QString& listName) = 0;

    // Starts the first-run guide's 2-second step timer, so the guide shows its next stage.
    virtual void startWelcomeTimer() = 0;

    // Purges the list `listName` ("Mail In", "Mail Out"): records of status 3, records older
    // than its keep-copies limit and the records of rows marked for deletion during a run go,
    // with their files. Called by a run at its end, after bBusy is cleared, under the run's hold
    // on the run guard.
    virtual void purgeList(const QString& listName) = 0;
    // True while rows of the list carry deletion marks made during a run that no deletion or
    // purge has carried out yet.
    virtual bool hasPendingMarks(const QString& listName) = 0;
};

// A check box option (index 0) that is ticked.
inline bool isTicked(EngineHost& host, const QString& name) {
    return host.optionValue(name, 0) == u"1";
}
// The option button `name`(`index`) that is selected.
inline bool isSelected(EngineHost& host, const QString& name, int index) {
    return host.optionValue(name, index) == u"True";
}

} // namespace engine
