#pragma once
// The character formats of the HTML editor's selection: bold, italic, underline, font name,
// HTML font size and text colour, read and changed on a QTextCursor. "The selection" is the
// caret's place when nothing is selected: a change then applies to the text typed next.

#include "platform/Dialogs.h"

#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QVariant>
#include <functional>

namespace platform::editing {

// The character formats of the selected text, in document order; the caret's format when
// nothing (or only paragraph ends) is selected.
QList<QTextCharFormat> selectedCharFormats(const QTextCursor& cursor);

// Changes the format of every piece of the selected text (or the caret's format) by `edit`.
void editCharFormats(QTextCursor& cursor, const std::function<void(QTextCharFormat&)>& edit);

// The font sizes of HTML, 1-7, and their sizes in points. A point size counts as the HTML size
// nearest to it.
double htmlSizePoints(int htmlSize);
int htmlSizeOf(double pointSize);

// Gives every text of the document that has its size relative to the body's (as a page's
// <font size=N> and headings are read) its size in points, so that every HTML size, 1 and 7
// too, is written back when the document is written as HTML.
void sizesToPoints(QTextDocument& document);

// Which on/off format a status or a toggle is about.
enum class Toggle { Bold, Italic, Underline };

// DECMDF_LATCHED when the whole selection has the format, DECMDF_NINCHED when part of it has,
// DECMDF_ENABLED when none of it has.
int toggleStatus(const QTextCursor& cursor, Toggle which);
// Turns the format off when the whole selection has it, else on for all of it.
void toggle(QTextCursor& cursor, Toggle which);

// The font family and HTML size of the selection; empty, or invalid, when it mixes them.
QString fontNameOf(const QTextCursor& cursor);
QVariant fontSizeOf(const QTextCursor& cursor);
// Whether the selection mixes fonts, or sizes.
bool mixesFontNames(const QTextCursor& cursor);
bool mixesFontSizes(const QTextCursor& cursor);

// Set the selection's font family, HTML size (1-7, as a number or its digits) or text colour
// ("#RRGGBB"). A value they cannot take changes nothing.
void setFontName(QTextCursor& cursor, const QVariant& name);
void setFontSize(QTextCursor& cursor, const QVariant& htmlSize);
void setForeColor(QTextCursor& cursor, const QVariant& colour);

// The font at the start of the selection, and the change of the selection to a chosen font.
FontChoice fontChoiceAt(const QTextCursor& cursor);
void applyFontChoice(QTextCursor& cursor, const FontChoice& choice);

} // namespace platform::editing
