#pragma once
// The main window as its message lists see it (store::MessageListHost): the profile, the run
// flag, the tab on screen, the View menu, the keep-copies options, the status line, the tool
// bar, the previews and the click that shows a row.

#include "store/MessageListHost.h"

namespace mainwindow {

class frmPrefsForwards;

class MainWindowListHost : public store::MessageListHost {
public:
    // The window must outlive the host; nothing of it is read before the first call.
    explicit MainWindowListHost(frmPrefsForwards& window) : w_(window) {}
    ~MainWindowListHost() override;

    QString profileFolder() const override;
    QString profileName() const override;
    bool runInProgress() const override;
    bool loading() const override;
    QString listOnScreen() const override;
    store::MessageViewFilter viewFilter() const override;
    std::optional<double> keepDays(const QString& list) const override;
    void UpdateStatus(const QString& text) override;
    void setWaitPointer(bool waiting) override;
    void setMessageButtons(bool enabled) override;
    void showWelcomePage(const QString& list) override;
    void clickRow(const QString& list, int row) override;
    void ArrangePanes() override;

private:
    frmPrefsForwards& w_;
    bool waiting_ = false;
};

} // namespace mainwindow
