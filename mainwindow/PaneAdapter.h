#pragma once
// The main window's panes between its widgets and the twips of the pane layout
// (mainwindow/PaneLayout.h): read the controls into a PaneGeometry, put one back. Pixels and
// twips meet in platform/Twips only.

#include "mainwindow/PaneLayout.h"

class QWidget;

namespace mainwindow {

class frmPrefsForwards;

// A widget's place within its parent, in twips.
PaneBox boxOf(const QWidget& widget);
// Puts a widget at a place in twips, rounded to whole pixels.
void place(QWidget& widget, const PaneBox& box);
void placeTop(QWidget& widget, float top);

// The geometry of every control the layout names, and the column widths of the four lists.
PaneGeometry readPaneGeometry(frmPrefsForwards& window);
// The window's inner size, its status bar, its tab row and its "Message Window" check box.
PaneInputs readPaneInputs(frmPrefsForwards& window);
// Puts `geometry` onto the controls, then brings the pages to the front in order, page 6
// frontmost, so they always lie above the tab strip.
void applyPaneGeometry(frmPrefsForwards& window, const PaneGeometry& geometry);

} // namespace mainwindow
