/*
 * Edits an HTML page in a QTextEdit whose documents are laid out apart from it and swapped in when
 * ready. loadDocument reads the file, empties and locks the edit and starts the layout; show puts
 * the result in place, unlocks the edit and reports completion. Between the two, loading_ makes
 * the page's HTML and text come from the source as read, and holds inserted pictures back. Pasted
 * HTML goes through a layout job of its own, and commands are sent by id to the edit, a dialog or
 * the shared format commands. The edit also belongs to the parent widget and may go first, hence
 * the checks of edit_.
 */
#include "platform/TextEditHtmlEditor.h"
#include "platform/BoundedPage.h"
#include "platform/Dialogs.h"
#include "platform/EditorPageLayout.h"
#include "platform/FileSystem.h"
#include "platform/HtmlCharFormats.h"
#include "platform/HtmlEditCommands.h"
#include "platform/HtmlText.h"
#include "platform/LocalPage.h"
#include "platform/PageResources.h"
#include "platform/PrintService.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHash>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextOption>

namespace platform {

namespace {

constexpr QTextOption::Flags kDetailMarks =
    QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators;

// A page names few pictures; one that names more gets blanks for the rest.
constexpr int kMaxPictureNames = 10'000;

// The resolver's answers for the "cid:" names of `html`, asked now on this thread, for a worker
// to look up: the resolver itself reads the window.
PageResources::CidResolver cidsResolvedNow(const QString& html,
                                           const PageResources::CidResolver& resolver) {
    static const QRegularExpression named(QStringLiteral(R"(cid:([^"'\s>]+))"),
                                          QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QString> paths;
    // The limit counts distinct names, since a repeated one adds nothing to `paths`.
    for (auto it = named.globalMatch(html); it.hasNext() && paths.size() < kMaxPictureNames;) {
        // Going through QUrl decodes percent escapes: "cid:a%40b" is asked for and stored as
        // "a@b".
        const QString id =
            QUrl(QStringLiteral("cid:") + it.next().captured(1)).path(QUrl::FullyDecoded);
        if (!paths.contains(id)) paths.insert(id, resolver ? resolver(id) : QString());
    }
    // The map is captured by value, so the answer depends on nothing that lives in the window. A
    // name that was not collected gives an empty path.
    return [paths](const QString& id) { return paths.value(id); };
}

} // namespace

// The widget itself: it takes resources from `resources` and passes context menus and HTML pastes
// to the owning editor.
class TextEditHtmlEditor::Edit : public QTextEdit {
public:
    Edit(TextEditHtmlEditor* editor, QWidget* parent) : QTextEdit(parent), editor_(editor) {
        document()->setDefaultFont(QFont(QStringLiteral("Times New Roman"), 12));
    }

    // Public because the editor starts each page in it and copies it into every layout request.
    PageResources resources;

    // Every resource goes through the page's own files only; the answer is never a null one,
    // which would send the document looking for the name itself.
    QVariant loadResource(int type, const QUrl& name) override {
        return resources.resourceFor(type, name);
    }

protected:
    // The base class is not called, so QTextEdit's built-in menu does not appear; accepting the
    // event keeps it from going on to the parent widget.
    void contextMenuEvent(QContextMenuEvent* event) override {
        if (editor_) emit editor_->showContextMenu(event->globalPos());
        event->accept();
    }

    // A pasted page is laid out as a loaded one is, away from the window's thread.
    void insertFromMimeData(const QMimeData* source) override {
        // A read-only edit, which includes one whose page is still loading, starts no layout here;
        // the base class inserts nothing into it.
        if (editor_ && source && source->hasHtml() && !isReadOnly())
            editor_->pasteLater(source->html());
        else
            QTextEdit::insertFromMimeData(source);
    }

private:
    QPointer<TextEditHtmlEditor> editor_;
};

TextEditHtmlEditor::TextEditHtmlEditor(QWidget* parent)
    : HtmlEditor(parent), edit_(new Edit(this, parent)) {
    const auto changed = [this] { displayChangedLater(); };
    connect(edit_, &QTextEdit::cursorPositionChanged, this, changed);
    connect(edit_, &QTextEdit::selectionChanged, this, changed);
    connect(edit_, &QTextEdit::textChanged, this, changed);
    connect(edit_, &QTextEdit::currentCharFormatChanged, this, changed);
    connect(edit_, &QTextEdit::undoAvailable, this, changed);
    connect(edit_, &QTextEdit::redoAvailable, this, changed);
    // Whether paste is enabled depends on the clipboard, which can change without any action in
    // the edit.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, changed);
}

TextEditHtmlEditor::~TextEditHtmlEditor() {
    // The parent widget may have deleted the edit already; the pointer is then null and this does
    // nothing.
    delete edit_.data();
}

QTextEdit* TextEditHtmlEditor::textEdit() const {
    return edit_.data();
}

QWidget* TextEditHtmlEditor::widget() const {
    return edit_.data();
}

// Gathers on the window's thread everything a layout needs, so that the job does not have to read
// the widget. edit_ must exist.
EditorPageRequest TextEditHtmlEditor::requestFor(const QString& html) const {
    EditorPageRequest request;
    request.html = html;
    request.font = edit_->document()->defaultFont();
    request.option = edit_->document()->defaultTextOption();
    request.width = edit_->viewport()->width();
    request.resources = edit_->resources;
    // Only the request's copy gets the answers worked out in advance; the edit's own resources
    // keep the live resolver.
    request.resources.setCidResolver(cidsResolvedNow(html, cidResolver_));
    return request;
}

void TextEditHtmlEditor::loadDocument(const QString& path) {
    path_ = path;
    shortened_ = false;
    if (!edit_) return;
    paste_.cancel(); // a paste into the page before is dropped
    const std::optional<QByteArray> bytes = fileSystem().readFile(path);
    // Comes before requestFor, which copies these resources into the request. A file that cannot
    // be read is laid out as an empty page with no folder, so the load still runs its normal
    // course.
    edit_->resources.startPage(bytes ? QFileInfo(path).absolutePath() : QString());
    EditorPageRequest request = requestFor(bytes ? decodePage(*bytes) : QString());
    // Nothing of the page before is edited while this one is laid out, and nothing is reported
    // until it is in place.
    loading_ = true;
    // Taken before the request is moved into the layout job below.
    loadingPage_ = request.html;
    // Pictures still waiting for an earlier, unfinished load are dropped with that page.
    picturesLater_.clear();
    edit_->setReadOnly(true);
    edit_->clear();
    layout_.start(std::move(request),
                  [this](std::unique_ptr<EditorDocument> document, bool shortened) {
                      show(std::move(document), shortened);
                  });
}

// The second half of loadDocument, run when the layout is done. The document arrives owned by the
// unique_ptr and ends up owned by the edit.
void TextEditHtmlEditor::show(std::unique_ptr<EditorDocument> document, bool shortened) {
    if (!edit_) return;
    shortened_ = shortened;
    const QPointer<Edit> edit = edit_;
    // From here on the page's resources come from the edit's live set. The guarded pointer covers
    // a request made after the edit is gone.
    document->setLoader([edit](int type, const QUrl& name) {
        return edit ? edit->resources.resourceFor(type, name) : QVariant();
    });
    document->setParent(edit_);
    // The text edit deletes the document it made itself; one of ours goes here.
    QTextDocument* before = edit_->document();
    // Asked before the swap, because setDocument may delete `before` and its parent could not be
    // read afterwards.
    const bool ours = before->parent() == edit_;
    edit_->setDocument(document.release());
    if (ours) delete before;
    edit_->setReadOnly(false);
    // Must be cleared before the lines below: with it set, insertImage would queue the pictures
    // again and displayChangedLater would return without reporting.
    loading_ = false;
    loadingPage_.clear();
    for (const QString& source : std::exchange(picturesLater_, {}))
        insertImage(source);
    displayChangedLater();
    // Comes last, so a slot that edits or reads the page at once finds it writable and with the
    // waiting pictures in it.
    emit documentComplete();
}

// Lays out pasted HTML and inserts it when ready. It goes in at the cursor as it stands then,
// which may have moved since the paste was asked for. A load started in the meantime cancels it.
void TextEditHtmlEditor::pasteLater(const QString& html) {
    paste_.start(requestFor(html), [this](std::unique_ptr<EditorDocument> document,
                                          bool shortened) {
        if (!edit_) return;
        edit_->textCursor().insertFragment(QTextDocumentFragment(document.get()));
        edit_->ensureCursorVisible();
        if (shortened)
            dialogs().messageBox(QStringLiteral("What was pasted is too large or nested too deeply "
                                                "to be edited in full: only a part of it was "
                                                "pasted."),
                                 vbExclamation);
    });
}

void TextEditHtmlEditor::setCidResolver(CidResolver resolver) {
    // Copied first, since the line below moves the resolver away. This copy serves requestFor; the
    // other serves the page on screen.
    cidResolver_ = resolver;
    if (edit_) edit_->resources.setCidResolver(std::move(resolver));
}

void TextEditHtmlEditor::insertImage(const QString& source) {
    if (!edit_) return;
    // Into the page once it is in place: the one on screen meanwhile is thrown away.
    if (loading_) {
        picturesLater_.append(source);
        return;
    }
    QTextImageFormat image;
    image.setName(source);
    edit_->textCursor().insertImage(image);
}

void TextEditHtmlEditor::print(const QString& jobName) {
    if (edit_) printService().print(*edit_->document(), jobName, true);
}

// While a page is laid out, what it holds is the page as read: a save meanwhile keeps it.
QString TextEditHtmlEditor::documentHtml() const {
    if (loading_) return loadingPage_;
    return edit_ ? edit_->document()->toHtml() : QString();
}

QString TextEditHtmlEditor::bodyText() const {
    if (loading_) {
        QString text = htmlVisibleText(loadingPage_.toUtf8());
        // Line ends are first brought to "\n" so that the next replacement cannot turn "\r\n" into
        // "\r\r\n": "a\r\nb\nc" becomes "a\r\nb\r\nc".
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return text.replace(u'\n', QStringLiteral("\r\n"));
    }
    return edit_ ? documentText(*edit_->document()) : QString();
}

bool TextEditHtmlEditor::showDetails() const {
    return edit_ && (edit_->document()->defaultTextOption().flags() & kDetailMarks);
}

void TextEditHtmlEditor::setShowDetails(bool on) {
    if (!edit_) return;
    QTextOption option = edit_->document()->defaultTextOption();
    // Changes the detail marks alone and keeps the document's other option flags. requestFor hands
    // the option on to the next page's layout.
    option.setFlags(on ? option.flags() | kDetailMarks : option.flags() & ~kDetailMarks);
    edit_->document()->setDefaultTextOption(option);
}

void TextEditHtmlEditor::displayChangedLater() {
    // One edit can raise several of the connected signals; the first queues a report and the rest
    // find it pending, so they share one displayChanged. During a load nothing is queued, and show
    // reports at its end.
    if (displayChangePending_ || loading_) return;
    displayChangePending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so a change made by a slot queues a new report and is not
            // lost.
            displayChangePending_ = false;
            emit displayChanged();
        },
        Qt::QueuedConnection);
}

// Tells whether a command can run now, for the cursor and document as they are. Ids not handled
// here are judged by the format commands.
int TextEditHtmlEditor::queryStatus(int id) const {
    if (!edit_) return DECMDF_NOTSUPPORTED;
    const QTextCursor cursor = edit_->textCursor();
    const auto enabledIf = [](bool on) { return on ? DECMDF_ENABLED : DECMDF_DISABLED; };
    switch (id) {
    case DECMD_CUT:
        // Cutting changes the page, so it needs a writable edit as well as a selection; copying
        // needs the selection alone.
        return enabledIf(cursor.hasSelection() && !edit_->isReadOnly());
    case DECMD_COPY:
        return enabledIf(cursor.hasSelection());
    case DECMD_PASTE:
        return enabledIf(edit_->canPaste());
    case DECMD_UNDO:
        return enabledIf(edit_->document()->isUndoAvailable());
    case DECMD_REDO:
        return enabledIf(edit_->document()->isRedoAvailable());
    case DECMD_SELECTALL:
    case DECMD_FINDTEXT:
    case DECMD_FONT:
        return DECMDF_ENABLED;
    default:
        return editing::formatStatus(cursor, id);
    }
}

// Runs a command and returns its result, which stays empty for all but format commands. An unknown
// id, or a missing edit, returns without reporting a change.
QVariant TextEditHtmlEditor::execCommand(int id, int option, const QVariant& value) {
    if (!edit_) return {};
    QVariant result;
    switch (id) {
    case DECMD_CUT:
        edit_->cut();
        break;
    case DECMD_COPY:
        edit_->copy();
        break;
    case DECMD_PASTE:
        edit_->paste();
        break;
    case DECMD_UNDO:
        edit_->undo();
        break;
    case DECMD_REDO:
        edit_->redo();
        break;
    case DECMD_SELECTALL:
        edit_->selectAll();
        break;
    case DECMD_FINDTEXT:
        findText();
        break;
    case DECMD_FONT:
        // Without the prompt option the font command changes nothing, as no font is passed in any
        // other way.
        if (option == OLECMDEXECOPT_PROMPTUSER) promptFont();
        break;
    default: {
        if (!editing::isFormatCommand(id)) return {};
        // textCursor() gives a copy. Edits made through it reach the document, but its position,
        // selection and typing format reach the widget only through setTextCursor below.
        QTextCursor cursor = edit_->textCursor();
        result = editing::runFormatCommand(cursor, id, value);
        // A query has no change to report: a window that reads the formats at every report
        // would otherwise be told again, turn after turn, for as long as it is open.
        if (editing::isQueryCommand(id)) return result;
        edit_->setTextCursor(cursor);
    }
    }
    displayChangedLater();
    return result;
}

void TextEditHtmlEditor::findText() {
    const QString wanted =
        dialogs().inputBox(QStringLiteral("Find what:"), QStringLiteral("Find"), lastFind_);
    // An empty answer ends the search and leaves the last words as the next suggestion.
    if (wanted.isEmpty()) return;
    lastFind_ = wanted;
    QTextDocument* document = edit_->document();
    // The search starts after the current selection, so asking again for the same words moves to
    // the next match.
    QTextCursor found = document->find(wanted, edit_->textCursor());
    // Nothing further on: search again from the start, which also finds matches before the cursor.
    if (found.isNull()) found = document->find(wanted, 0);
    if (found.isNull()) {
        dialogs().messageBox(QStringLiteral("Cannot find \"%1\".").arg(wanted), vbInformation,
                             QStringLiteral("Find"));
        return;
    }
    edit_->setTextCursor(found);
}

void TextEditHtmlEditor::promptFont() {
    QTextCursor cursor = edit_->textCursor();
    const std::optional<FontChoice> chosen = dialogs().font(editing::fontChoiceAt(cursor));
    if (!chosen) return;
    // The edit block makes all the format changes of one choice a single undo step.
    cursor.beginEditBlock();
    editing::applyFontChoice(cursor, *chosen);
    cursor.endEditBlock();
    edit_->setTextCursor(cursor);
}

} // namespace platform

#include "moc_TextEditHtmlEditor.cpp"
