/*
 * Finds option controls by name and index in the main window's collection, and offers that window
 * as the dialogs' owner.
 */
#include "mainwindow/MainWindowOptionsHost.h"

#include "mainwindow/frmPrefsForwards.h"

namespace mainwindow {

platform::controls::ControlView* MainWindowOptionsHost::optionControl(const QString& name,
                                                                      int index) {
    return w_.Controls.find(name, index);
}

QWidget* MainWindowOptionsHost::ownerWindow() {
    return &w_;
}

} // namespace mainwindow
