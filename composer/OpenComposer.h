#pragma once
// The composer opened from the main window's selected message, as a reply, a forward or an
// edit. The composer is one window: an opening while it is open reuses it.

#include <QString>

namespace mainwindow {
class frmPrefsForwards;
}

namespace composer {

class frmMessage;

// Opens the composer from the selected row of the list on screen ("Mail In" or "Mail Out").
// Any mode but "edit" and "reply" is a forward. Nothing happens for another tab, no selected
// row or a missing page; unsaved changes of an open composer are offered for saving first.
void OpenComposer(mainwindow::frmPrefsForwards& main, const QString& mode);

// Adds every mailbox name of the main window to the composer's account list and selects
// `account` (the first mailbox when it is not listed).
void FillAccountCombo(mainwindow::frmPrefsForwards& main, frmMessage& composer,
                      const QString& account);

// The composer window to use from now on (tests give one on an editor double); null lets the
// next opening make its own.
void UseComposerWindow(frmMessage* window);

// Makes the main window's Reply, Forward and Edit open the composer, and its shutdown save what
// an open composer holds unsaved.
void InstallComposerOpener();

} // namespace composer
