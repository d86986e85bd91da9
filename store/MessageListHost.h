#pragma once
// What the message lists need of the main window: its state, the options that rule a purge,
// and the things on screen that a refill or a deletion changes. The main window implements it;
// tests record the calls.

#include "store/MessageViewFilter.h"

#include <QString>
#include <optional>

namespace store {

class MessageListHost {
public:
    virtual ~MessageListHost() = default;

    // The current profile's folder and name, which place its index files.
    virtual QString profileFolder() const = 0;
    virtual QString profileName() const = 0;

    // True while a pickup or a send runs: the index files are theirs, so refills do nothing
    // and deletions only mark rows.
    virtual bool runInProgress() const = 0;
    // True during start-up.
    virtual bool loading() const = 0;
    // The list whose tab is on screen ("Mail In", "Mail Out"), or another tab's caption.
    virtual QString listOnScreen() const = 0;
    // The View menu's state now.
    virtual MessageViewFilter viewFilter() const = 0;
    // The keep-copies limit of a list in days; nullopt while "Keep for ever" is selected.
    virtual std::optional<double> keepDays(const QString& list) const = 0;

    // The status line.
    virtual void UpdateStatus(const QString& text) = 0;
    // The hourglass pointer on or off.
    virtual void setWaitPointer(bool waiting) = 0;
    // The tool bar's message buttons for the list on screen: false disables buttons 3 to 7 and
    // empties their captions; true enables buttons 3 to 5 with their captions.
    virtual void setMessageButtons(bool enabled) = 0;
    // Shows the welcome page in the preview of `list`.
    virtual void showWelcomePage(const QString& list) = 0;
    // The click on `row` of `list` that ends a refill: shows the row in the preview, with the
    // tool bar and attachment menu that go with it. Only called for the list on screen.
    virtual void clickRow(const QString& list, int row) = 0;
    // Lays the panes of the window out again.
    virtual void ArrangePanes() = 0;
};

} // namespace store
