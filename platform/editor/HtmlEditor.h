#pragma once
// The composer's HTML editing component. Code holds an HtmlEditor& and is tested with a double;
// TextEditHtmlEditor.h is the real one. Like the page view (BrowserView.h) it runs no script and
// loads nothing from the network: images are served from local files only, so a received page's
// remote images stay unloaded.
//
// Commands. execCommand() and queryStatus() take the command ids below. queryStatus() answers
// one of the EditStatus values: NotSupported for an id the editor does not know, Disabled when
// the command cannot run now (Undo with nothing to undo, Cut with nothing selected), Enabled
// when it can, Latched when the command's format is on for the whole selection (bold, italic,
// underline, the lists and the justifications; "the selection" is the caret's place when
// nothing is selected) and Ninched when the selection mixes values (two fonts, bold and plain).
//
// Values. execCommand() returns a value for the query commands and an invalid QVariant for
// the rest:
// - GetBlockFmt: the block format name of the selection (one of the GetBlockFmtNames names),
//   "" when the selection spans several.
// - GetBlockFmtNames: the names of the block formats, a QStringList; SetBlockFmt takes one.
// - GetFontName: the font family of the selection, "" when it mixes fonts. SetFontName takes a
//   family name.
// - GetFontSize: the HTML size 1-7 of the selection as an int, invalid when it mixes sizes.
//   SetFontSize takes 1-7 (as a number or its digits); any other value changes nothing.
// - SetForeColor takes the colour as "#RRGGBB" text.
//
// Paste puts HTML in once it is laid out as a loaded page is (loadDocument), from the event
// loop; plain text at once, unless too long to lay out at once: then as a page of its lines.
//
// Landing. A page or a paste laid out while a box is open (one of the dialogs service, or any
// other modal window) waits until no box is: the user answers a box about what they saw when it
// opened, and a box that tells of a shortened page or paste comes after it, alone. Meanwhile the
// editor is as while the page is laid out.
//
// Prompts. FindText (any option) asks for the text through the dialogs service's input box and
// selects its next occurrence after the selection, searching on from the top. Font with option
// PromptUser asks through the dialogs service's font prompt and applies the choice to the
// selection. A cancelled prompt changes nothing.
//
// Notifications arrive from the event loop, never from inside the call that caused them:
// documentComplete once a loaded page is in place (a load started before it arrived cancels
// it); displayChanged after the selection, the content or a format changed, once for any number
// of changes between two turns of the event loop; showContextMenu on a right click in the
// editor, with the position on the screen, in place of a menu of the editor's own.

#include <QObject>
#include <QPoint>
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

namespace platform {

// Command ids.
enum EditCommand : int {
    DECMD_BOLD = 5000,
    DECMD_COPY = 5002,
    DECMD_CUT = 5003,
    DECMD_FINDTEXT = 5008,
    DECMD_FONT = 5009,
    DECMD_GETBLOCKFMT = 5011,
    DECMD_GETBLOCKFMTNAMES = 5012,
    DECMD_GETFONTNAME = 5013,
    DECMD_GETFONTSIZE = 5014,
    DECMD_INDENT = 5018,
    DECMD_ITALIC = 5023,
    DECMD_JUSTIFYCENTER = 5024,
    DECMD_JUSTIFYLEFT = 5025,
    DECMD_JUSTIFYRIGHT = 5026,
    DECMD_ORDERLIST = 5030,
    DECMD_OUTDENT = 5031,
    DECMD_PASTE = 5032,
    DECMD_REDO = 5033,
    DECMD_SELECTALL = 5035,
    DECMD_SETBLOCKFMT = 5043,
    DECMD_SETFONTNAME = 5044,
    DECMD_SETFONTSIZE = 5045,
    DECMD_SETFORECOLOR = 5046,
    DECMD_UNDERLINE = 5048,
    DECMD_UNDO = 5049,
    DECMD_UNORDERLIST = 5051,
};

// Command states answered by queryStatus().
enum EditStatus : int {
    DECMDF_NOTSUPPORTED = 0,
    DECMDF_DISABLED = 1,
    DECMDF_SUPPORTED = 2,
    DECMDF_ENABLED = 3,
    DECMDF_LATCHED = 7,
    DECMDF_NINCHED = 11,
};

// Execution options.
enum ExecOption : int {
    OLECMDEXECOPT_DODEFAULT = 0,
    OLECMDEXECOPT_PROMPTUSER = 1,
    OLECMDEXECOPT_DONTPROMPTUSER = 2,
};

class HtmlEditor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Replaces the document with the page at `path` (UTF-8, Windows-1252 for invalid bytes, or
    // the encoding of its byte-order mark) and empties the undo history. A path that names no
    // readable file gives an empty document. documentComplete follows once the page is in
    // place; the editor may take it in later than the call returns, and holds nothing of the
    // page before meanwhile. What the user writes meanwhile is kept and goes above the page;
    // documentHtml() and bodyText() meanwhile give it above the page as read.
    virtual void loadDocument(const QString& path) = 0;
    // True, from documentComplete on, when the page last loaded could not be edited in full
    // (too large, nested too deeply, or too slow to lay out): the document holds the part kept,
    // with no note of the cut in it (what is edited is sent), so the caller tells the user.
    virtual bool pageShortened() const = 0;
    // The path last passed to loadDocument(); empty before the first.
    virtual QString currentDocumentPath() const = 0;
    // The document as HTML source: a whole page with its formats, lists and links.
    virtual QString documentHtml() const = 0;
    // The plain text of the document body, lines (paragraphs and line breaks) ended by CR LF.
    virtual QString bodyText() const = 0;

    // While on, the editor shows marks for what is otherwise invisible: tabs, blanks and
    // paragraph ends. Off at the start.
    virtual bool showDetails() const = 0;
    virtual void setShowDetails(bool on) = 0;

    // Runs command `id` (see the top of this file) with an ExecOption and, for the commands
    // that take one, a value. An unknown id or a value the command cannot take does nothing.
    virtual QVariant execCommand(int id, int option, const QVariant& value = {}) = 0;
    // The EditStatus of command `id` for the current selection.
    virtual int queryStatus(int id) const = 0;

    // The widget, for the window's layout (see the implementation for who owns it).
    virtual QWidget* widget() const = 0;

    // Turns the content id of a "cid:" picture into the path of a local file that shows it ("":
    // none). Pictures are looked up again at the next load and the next insertImage().
    using CidResolver = std::function<QString(const QString& contentId)>;
    virtual void setCidResolver(CidResolver resolver) = 0;
    // Puts a picture with the source `source` ("cid:<id>" or a local path) at the caret, in
    // place of the selection, as one step that Undo takes back.
    virtual void insertImage(const QString& source) = 0;
    // Prints the document through the print service, after its print dialog, under `jobName`.
    // A cancelled dialog or a failed print ends it silently.
    virtual void print(const QString& jobName) = 0;

signals:
    void documentComplete();
    void displayChanged();
    void showContextMenu(const QPoint& globalPos);
};

} // namespace platform
