#pragma once
// The frame of a wizard: its pages, one element each of a frame array, stacked in one place
// with only the current one shown; "< Back" (shut on the first page), "Next >" (captioned
// "Finish" on the last page, the default button) and "Cancel". Next runs the window's check of
// the current page first and goes on only when it passes; on the last page it runs the window's
// finish. A close of an unfinished wizard asks first, with No as the default answer.

#include "platform/controls/CommandButton.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Frame.h"
#include "platform/controls/Label.h"

#include <QStringList>
#include <functional>

class QCloseEvent;
class QVBoxLayout;
class QWidget;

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
    // The page a step of `step` pages leads to from page `from`, before it is tested against the
    // first and the last page: where a window skips pages. Runs at every step, also one that then
    // goes nowhere.
    std::function<int(int from, int step)> route = [](int from, int step) { return from + step; };
    // True while closing must be confirmed, and the question then asked.
    std::function<bool()> unfinished = [] { return false; };
    QString closingQuestion;

    int page() const { return page_; }
    int lastPage() const;
    // Moves `step` pages (+1 or -1) as `route` leads; nothing beyond the first or the last page.
    void ShowWizardStep(int step);
    // Next / Finish.
    void next();
    // True when the wizard may close: it is finished, or the user answered Yes.
    bool mayClose();
    // The window's close event: accepted when the wizard may close, else ignored.
    void closeEvent(QCloseEvent* event);

    // Lays out `window`: each page holds its heading (`headings`, in bold, captioned `titles`)
    // over its controls, top to bottom; the pages share one place, with the three buttons under
    // them at the right. `addToPage` may add to a page's column after its controls.
    void arrange(QWidget& window, ControlArray<Label>& headings, const QStringList& titles,
                 const QList<QList<Control*>>& pages,
                 const std::function<void(int page, QVBoxLayout& column)>& addToPage = {});

private:
    ControlArray<Frame>& pages_;
    CommandButton& back_;
    CommandButton& next_;
    CommandButton& cancel_;
    int page_ = 0;
};

} // namespace platform::controls
