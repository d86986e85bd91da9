#pragma once
// How the main window reaches the composer, which is built on top of it: the program sets the
// opener at its start; until then Reply, Forward and Edit do nothing.

#include <QString>
#include <functional>

namespace mainwindow {

class frmPrefsForwards;

// Opens the composer from the selected row of the list on screen; mode is "reply", "forward"
// or "edit".
using ComposerOpener = std::function<void(frmPrefsForwards& window, const QString& mode)>;
void SetComposerOpener(ComposerOpener opener);

} // namespace mainwindow
