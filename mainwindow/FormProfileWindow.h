#pragma once
// The main window as the profile load and the list commands see it (core/ProfileWindow.h).

#include "core/ProfileWindow.h"

#include <memory>

namespace mainwindow {

class frmPrefsForwards;

std::unique_ptr<core::ProfileWindow> MakeProfileWindow(frmPrefsForwards& form);

} // namespace mainwindow
