#pragma once
// How the main window reaches the composer, which is built on top of it: the program sets the
// opener and the saver at its start; until then Reply, Forward and Edit do nothing, and the
// shutdown has no composer to save.

#include <QString>
#include <functional>

namespace mainwindow {

class frmPrefsForwards;

// Opens the composer from the selected row of the list on screen; mode is "reply", "forward"
// or "edit".
using ComposerOpener = std::function<void(frmPrefsForwards& window, const QString& mode)>;
void SetComposerOpener(ComposerOpener opener);

// Saves what an open composer holds unsaved as a draft, asking nothing: the shutdown calls it
// before the composer's working copies go.
using ComposerSaver = std::function<void()>;
void SetComposerSaver(ComposerSaver saver);

} // namespace mainwindow
