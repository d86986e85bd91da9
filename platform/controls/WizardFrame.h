#pragma once
// The frame of a wizard: its pages, one element each of a frame array, stacked in one place
// with only the current one shown; "< Back" (shut on the first page), "Next >" (captioned
// "Finish" on the last page, the default button) and "Cancel". Next runs the window's check of
// the current page first and goes on only when it passes; on the last page it runs the window's
// finish. A close of an unfinished wizard asks first, with No as the default answer.

#include "platform/controls/CommandButton.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Frame.h"

#include <functional>

namespace platform::controls {

class WizardFrame {
public:
    // `pages` are indexed 0 to n - 1.
    WizardFrame(ControlArray<Frame>& pages, CommandButton& back, CommandButton& next,
                CommandButton& cancel);

    // The check of the current page: true lets Next go on.
    std::function<bool()> validate = [] { return true; };
    // Runs when Next is pressed on the last page and its check passed.
    std::function<void()> finish = [] {};
    // Runs after a page was brought to the front, with its index (the focus rules).
    std::function<void(int page)> pageShown = [](int) {};
    // True while closing must be confirmed, and the question then asked.
    std::function<bool()> unfinished = [] { return false; };
    QString closingQuestion;

    int page() const { return page_; }
    int lastPage() const;
    // Moves `step` pages (+1 or -1); nothing beyond the first or the last page.
    void ShowWizardStep(int step);
    // Next / Finish.
    void next();
    // True when the wizard may close: it is finished, or the user answered Yes.
    bool mayClose();

private:
    ControlArray<Frame>& pages_;
    CommandButton& back_;
    CommandButton& next_;
    int page_ = 0;
};

} // namespace platform::controls
