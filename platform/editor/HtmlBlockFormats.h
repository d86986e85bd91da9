#pragma once
// The paragraph formats of the HTML editor's selection: the named block formats (normal,
// preformatted, headings, lists), the two list kinds, justification and indentation, read and
// changed on a QTextCursor for every paragraph the selection touches.

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>

namespace platform::editing {

// The paragraphs the selection touches, in order; the caret's paragraph when nothing is
// selected.
QList<QTextBlock> selectedBlocks(const QTextCursor& cursor);

// The names of the block formats, in the order a list of them shows.
QStringList blockFormatNames();
// The name of the block format of the selection; empty when its paragraphs differ.
QString blockFormatOf(const QTextCursor& cursor);
// Gives every paragraph of the selection the block format named `name`; an unknown name
// changes nothing.
void setBlockFormat(QTextCursor& cursor, const QString& name);

// DECMDF_LATCHED when every paragraph of the selection is in a list of the kind, else
// DECMDF_ENABLED.
int listStatus(const QTextCursor& cursor, bool numbered);
// Takes the paragraphs out of their lists when all are in a list of the kind; else makes them
// one list of the kind.
void toggleList(QTextCursor& cursor, bool numbered);

// DECMDF_LATCHED when every paragraph of the selection has the horizontal alignment (left,
// right or centre), else DECMDF_ENABLED; and the change of all of them to it.
int justifyStatus(const QTextCursor& cursor, Qt::Alignment alignment);
void justify(QTextCursor& cursor, Qt::Alignment alignment);

// Indent moves every paragraph one step to the right. Outdent moves each one step back to the
// left, or out of its list when it has no step to go back; it is disabled when no paragraph of
// the selection has either.
void indent(QTextCursor& cursor);
int outdentStatus(const QTextCursor& cursor);
void outdent(QTextCursor& cursor);

} // namespace platform::editing
