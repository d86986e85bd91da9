/*
 * Drives a wizard over pages and buttons it holds only by reference, so they must outlive it.
 * ShowWizardStep is where page_ changes, and it brings page visibility, Back's state and Next's
 * caption into line with it. next() then reads that caption to choose between stepping on and
 * finishing. A close event goes through mayClose, which asks the user only while unfinished() is
 * true.
 */
#include "platform/controls/WizardFrame.h"

#include "platform/Dialogs.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace platform::controls {

namespace {

const QString kNext = QStringLiteral("Next >");
const QString kFinish = QStringLiteral("Finish");

} // namespace

WizardFrame::WizardFrame(ControlArray<Frame>& pages, CommandButton& back, CommandButton& next,
                         CommandButton& cancel)
    : pages_(pages), back_(back), next_(next), cancel_(cancel) {
    back.setCaption(QStringLiteral("< Back"));
    next.setCaption(kNext);
    next.setDefault(true);
    cancel.setCaption(QStringLiteral("Cancel"));
    // The hooks still hold their defaults here, so page 0 is shown without the window's own route
    // or pageShown.
    ShowWizardStep(0);
}

int WizardFrame::lastPage() const {
    // Takes the last index as the highest, so the indexes must come in ascending order.
    return pages_.indexes().isEmpty() ? 0 : pages_.indexes().back();
}

void WizardFrame::ShowWizardStep(int step) {
    const int target = route(page_, step);
    // With pages 0 to 3, a step of 1 from page 3 gives 4 and returns with page_ and the buttons
    // untouched.
    if (target < 0 || target > lastPage()) return;
    page_ = target;
    for (int i : pages_.indexes())
        pages_[i].setVisible(i == page_);
    pages_[page_].widget()->raise();
    back_.setEnabled(page_ != 0);
    next_.setCaption(page_ == lastPage() ? kFinish : kNext);
    pageShown(page_);
}

void WizardFrame::next() {
    if (!validate()) return;
    // The caption is the state tested: changing it outside ShowWizardStep would send an earlier
    // page to finish().
    if (next_.caption() == kNext)
        ShowWizardStep(1);
    else
        finish();
}

bool WizardFrame::mayClose() {
    if (!unfinished()) return true;
    const int style = vbYesNo + vbExclamation + vbDefaultButton2;
    return dialogs().messageBox(closingQuestion, style) == vbYes;
}

void WizardFrame::closeEvent(QCloseEvent* event) {
    if (mayClose())
        event->accept();
    else
        event->ignore();
}

void WizardFrame::arrange(QWidget& window, ControlArray<Label>& headings, const QStringList& titles,
                          const QList<QList<Control*>>& pages,
                          const std::function<void(int page, QVBoxLayout& column)>& addToPage) {
    // Every page in the same cell: only the current one is shown.
    auto* stack = new QGridLayout;
    for (int i : pages_.indexes()) {
        headings[i].setCaption(titles.value(i));
        QFont bold = headings[i].widget()->font();
        bold.setBold(true);
        headings[i].widget()->setFont(bold);
        auto* column = new QVBoxLayout(pages_[i].container());
        column->addWidget(headings[i].widget());
        for (Control* control : pages.value(i))
            column->addWidget(control->widget());
        if (addToPage) addToPage(i, *column);
        // Added after addToPage has run, so the spare height of a shorter page gathers below all
        // its controls.
        column->addStretch();
        // The window is as large as its largest page from the start: it does not jump in
        // size from page to page, and a page of wrapped text is never squeezed into the room
        // a smaller page left.
        QSizePolicy policy = pages_[i].widget()->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        pages_[i].widget()->setSizePolicy(policy);
        stack->addWidget(pages_[i].widget(), 0, 0);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (CommandButton* button : {&back_, &next_, &cancel_})
        buttons->addWidget(button->widget());
    auto* column = new QVBoxLayout(&window);
    column->addLayout(stack);
    column->addLayout(buttons);
}

} // namespace platform::controls
