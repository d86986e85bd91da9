#include "platform/controls/WizardFrame.h"

#include "platform/Dialogs.h"

namespace platform::controls {

namespace {

const QString kNext = QStringLiteral("Next >");
const QString kFinish = QStringLiteral("Finish");

} // namespace

WizardFrame::WizardFrame(ControlArray<Frame>& pages, CommandButton& back, CommandButton& next,
                         CommandButton& cancel)
    : pages_(pages), back_(back), next_(next) {
    back.setCaption(QStringLiteral("< Back"));
    next.setCaption(kNext);
    next.setDefault(true);
    cancel.setCaption(QStringLiteral("Cancel"));
    ShowWizardStep(0);
}

int WizardFrame::lastPage() const {
    return pages_.indexes().isEmpty() ? 0 : pages_.indexes().back();
}

void WizardFrame::ShowWizardStep(int step) {
    const int target = page_ + step;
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

} // namespace platform::controls
