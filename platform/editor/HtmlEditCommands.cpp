/*
 * Turns command ids into calls on the character and block format functions. runFormatCommand()
 * answers the queries itself and passes the other ids to change() inside one edit block, while
 * formatStatus() reports on the selection. The id lists in these functions have to agree, so a new
 * command needs an entry in isFormatCommand() and in change() or among the queries.
 */
#include "platform/editor/HtmlEditCommands.h"
#include "platform/editor/HtmlBlockFormats.h"
#include "platform/editor/HtmlCharFormats.h"
#include "platform/editor/HtmlEditor.h"

namespace platform::editing {

namespace {

// The status of a query whose answer may be mixed.
int mixedOr(bool mixed) {
    return mixed ? DECMDF_NINCHED : DECMDF_ENABLED;
}

// Only the font, colour and block format setters read `value`; an id without a case leaves the
// document alone.
void change(QTextCursor& cursor, int id, const QVariant& value) {
    switch (id) {
    case DECMD_BOLD:
        return toggle(cursor, Toggle::Bold);
    case DECMD_ITALIC:
        return toggle(cursor, Toggle::Italic);
    case DECMD_UNDERLINE:
        return toggle(cursor, Toggle::Underline);
    case DECMD_SETFONTNAME:
        return setFontName(cursor, value);
    case DECMD_SETFONTSIZE:
        return setFontSize(cursor, value);
    case DECMD_SETFORECOLOR:
        return setForeColor(cursor, value);
    case DECMD_SETBLOCKFMT:
        return setBlockFormat(cursor, value.toString());
    case DECMD_ORDERLIST:
        return toggleList(cursor, true);
    case DECMD_UNORDERLIST:
        return toggleList(cursor, false);
    case DECMD_JUSTIFYLEFT:
        return justify(cursor, Qt::AlignLeft);
    case DECMD_JUSTIFYCENTER:
        return justify(cursor, Qt::AlignHCenter);
    case DECMD_JUSTIFYRIGHT:
        return justify(cursor, Qt::AlignRight);
    case DECMD_INDENT:
        return indent(cursor);
    case DECMD_OUTDENT:
        return outdent(cursor);
    default:
        return;
    }
}

} // namespace

// formatStatus() falls back on this list: an id missing both here and there is answered as
// NOTSUPPORTED.
bool isFormatCommand(int id) {
    switch (id) {
    case DECMD_BOLD:
    case DECMD_ITALIC:
    case DECMD_UNDERLINE:
    case DECMD_GETFONTNAME:
    case DECMD_GETFONTSIZE:
    case DECMD_SETFONTNAME:
    case DECMD_SETFONTSIZE:
    case DECMD_SETFORECOLOR:
    case DECMD_GETBLOCKFMT:
    case DECMD_GETBLOCKFMTNAMES:
    case DECMD_SETBLOCKFMT:
    case DECMD_ORDERLIST:
    case DECMD_UNORDERLIST:
    case DECMD_JUSTIFYLEFT:
    case DECMD_JUSTIFYCENTER:
    case DECMD_JUSTIFYRIGHT:
    case DECMD_INDENT:
    case DECMD_OUTDENT:
        return true;
    default:
        return false;
    }
}

int formatStatus(const QTextCursor& cursor, int id) {
    switch (id) {
    case DECMD_BOLD:
        return toggleStatus(cursor, Toggle::Bold);
    case DECMD_ITALIC:
        return toggleStatus(cursor, Toggle::Italic);
    case DECMD_UNDERLINE:
        return toggleStatus(cursor, Toggle::Underline);
    case DECMD_GETFONTNAME:
        return mixedOr(mixesFontNames(cursor));
    case DECMD_GETFONTSIZE:
        return mixedOr(mixesFontSizes(cursor));
    case DECMD_GETBLOCKFMT:
        // An empty block format name stands for a selection that spans several formats, so it is
        // reported as mixed.
        return mixedOr(blockFormatOf(cursor).isEmpty());
    case DECMD_ORDERLIST:
        return listStatus(cursor, true);
    case DECMD_UNORDERLIST:
        return listStatus(cursor, false);
    case DECMD_JUSTIFYLEFT:
        return justifyStatus(cursor, Qt::AlignLeft);
    case DECMD_JUSTIFYCENTER:
        return justifyStatus(cursor, Qt::AlignHCenter);
    case DECMD_JUSTIFYRIGHT:
        return justifyStatus(cursor, Qt::AlignRight);
    case DECMD_OUTDENT:
        return outdentStatus(cursor);
    default:
        // Commands with no state to show, such as INDENT and the setters, are enabled wherever the
        // cursor is; ids of the editor's other commands, such as DECMD_COPY, end as NOTSUPPORTED.
        return isFormatCommand(id) ? DECMDF_ENABLED : DECMDF_NOTSUPPORTED;
    }
}

bool isQueryCommand(int id) {
    // The same four ids that runFormatCommand() answers before it opens an edit block.
    return id == DECMD_GETFONTNAME || id == DECMD_GETFONTSIZE || id == DECMD_GETBLOCKFMT ||
           id == DECMD_GETBLOCKFMTNAMES;
}

QVariant runFormatCommand(QTextCursor& cursor, int id, const QVariant& value) {
    switch (id) {
    case DECMD_GETFONTNAME:
        return fontNameOf(cursor);
    case DECMD_GETFONTSIZE:
        return fontSizeOf(cursor);
    case DECMD_GETBLOCKFMT:
        return blockFormatOf(cursor);
    case DECMD_GETBLOCKFMTNAMES:
        return blockFormatNames();
    default:
        break;
    }
    // editCharFormats() writes piece by piece through a second cursor, but an edit block covers
    // the whole document, so bold over three pieces is undone in one step. No return may come
    // between begin and end, or the block would stay open.
    cursor.beginEditBlock();
    change(cursor, id, value);
    cursor.endEditBlock();
    return {};
}

} // namespace platform::editing
