// Entry points the window already calls, whose work comes with other parts of the program:
// each does nothing until then.
#include "mainwindow/frmPrefsForwards.h"

namespace mainwindow {

// Filter list export and import.
void frmPrefsForwards::mnuFiltersLoadSave_Click() {}
void frmPrefsForwards::mnuFiltersLoadLOad_Click() {}

// First-run guide.
void frmPrefsForwards::Timer4_Timer() {}

} // namespace mainwindow
