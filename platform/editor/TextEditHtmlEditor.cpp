#include "platform/editor/TextEditHtmlEditor.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/editor/BoundedPage.h"
#include "platform/editor/EditorPageLayout.h"
#include "platform/editor/HtmlCharFormats.h"
#include "platform/editor/HtmlEditCommands.h"
#include "platform/editor/PageJoin.h"
#include "platform/page/HtmlText.h"
#include "platform/page/LocalPage.h"
#include "platform/page/PageResources.h"
#include "platform/page/PrintService.h"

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
#include <QUuid>
#include <algorithm>

namespace platform {

namespace {

constexpr QTextOption::Flags kDetailMarks =
    QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators;

// The line shown in place of the page while it is laid out.
const QString kPageComing =
    QStringLiteral("The message is still being loaded. What you write meanwhile goes above it.");

// The longest text pasted at once: laying out more would hold the window.
constexpr qsizetype kTextPastedAtOnce = 10'000;

// How often what waits under a box looks whether the box was answered.
constexpr int kLandingLookMs = 50;

// A page names few pictures; one that names more gets blanks for the rest.
constexpr int kMaxPictureNames = 10'000;

// The resolver's answers for the "cid:" names of `html`, asked now on this thread, for a worker
// to look up: the resolver itself reads the window.
PageResources::CidResolver cidsResolvedNow(const QString& html,
                                           const PageResources::CidResolver& resolver) {
    static const QRegularExpression named(QStringLiteral(R"(cid:([^"'\s>]+))"),
                                          QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QString> paths;
    for (auto it = named.globalMatch(html); it.hasNext() && paths.size() < kMaxPictureNames;) {
        const QString id =
            QUrl(QStringLiteral("cid:") + it.next().captured(1)).path(QUrl::FullyDecoded);
        if (!paths.contains(id)) paths.insert(id, resolver ? resolver(id) : QString());
    }
    return [paths](const QString& id) { return paths.value(id); };
}

} // namespace

class TextEditHtmlEditor::Edit : public QTextEdit {
public:
    Edit(TextEditHtmlEditor* editor, QWidget* parent) : QTextEdit(parent), editor_(editor) {
        document()->setDefaultFont(QFont(QStringLiteral("Times New Roman"), 12));
    }

    PageResources resources;

    // Every resource goes through the page's own files only; the answer is never a null one,
    // which would send the document looking for the name itself.
    QVariant loadResource(int type, const QUrl& name) override {
        return resources.resourceFor(type, name);
    }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override {
        if (editor_) emit editor_->showContextMenu(event->globalPos());
        event->accept();
    }

    // A pasted page is laid out as a loaded one is, away from the window's thread, and so is
    // a text too long to lay out at once.
    void insertFromMimeData(const QMimeData* source) override {
        if (editor_ && source && !isReadOnly()) {
            if (source->hasHtml()) return editor_->pasteLater(source->html());
            if (source->hasText() && source->text().size() > kTextPastedAtOnce)
                return editor_->pasteLater(pageOfText(source->text()));
        }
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
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, changed);
    landingTimer_.setSingleShot(true);
    landingTimer_.setInterval(kLandingLookMs);
    connect(&landingTimer_, &QTimer::timeout, this, [this] { landWaiting(); });
}

TextEditHtmlEditor::~TextEditHtmlEditor() {
    delete edit_.data();
}

QTextEdit* TextEditHtmlEditor::textEdit() const {
    return edit_.data();
}

QWidget* TextEditHtmlEditor::widget() const {
    return edit_.data();
}

EditorPageRequest TextEditHtmlEditor::requestFor(const QString& html) const {
    EditorPageRequest request;
    request.html = html;
    request.font = edit_->document()->defaultFont();
    request.option = edit_->document()->defaultTextOption();
    request.width = edit_->viewport()->width();
    request.resources = edit_->resources;
    request.resources.setCidResolver(cidsResolvedNow(html, cidResolver_));
    return request;
}

void TextEditHtmlEditor::loadDocument(const QString& path) {
    path_ = path;
    shortened_ = false;
    if (!edit_) return;
    dropPastes(); // a paste into the page before is dropped, as that page is
    arrived_.reset();
    const std::optional<QByteArray> bytes = fileSystem().readFile(path);
    edit_->resources.startPage(bytes ? QFileInfo(path).absolutePath() : QString());
    EditorPageRequest request = requestFor(bytes ? decodePage(*bytes) : QString());
    // Nothing of the page before stays; what is written while this one is laid out goes above
    // it.
    loading_ = true;
    loadingPage_ = request.html;
    edit_->clear();
    edit_->setPlaceholderText(kPageComing);
    layout_.start(std::move(request),
                  [this](std::unique_ptr<EditorDocument> document, bool shortened) {
                      arrived(std::move(document), shortened);
                  });
}

void TextEditHtmlEditor::arrived(std::unique_ptr<EditorDocument> document, bool shortened) {
    arrived_ = std::move(document);
    arrivedShortened_ = shortened;
    landWaiting();
}

// A box open anywhere (the program's own or another modal window) is about what the user saw
// when it opened: nothing comes into the editor under it, and it is told of in its turn.
bool TextEditHtmlEditor::mayLand() const {
    return !dialogs().boxOpen() && !QApplication::activeModalWidget();
}

void TextEditHtmlEditor::show(std::unique_ptr<EditorDocument> document, bool shortened) {
    if (!edit_) return;
    shortened_ = shortened;
    const QPointer<Edit> edit = edit_;
    document->setLoader([edit](int type, const QUrl& name) {
        return edit ? edit->resources.resourceFor(type, name) : QVariant();
    });
    document->setParent(edit_);
    const bool written = !edit_->document()->isEmpty();
    const int caret = edit_->textCursor().position();
    if (written) putWrittenAbove(*document);
    // The text edit deletes the document it made itself; one of ours goes here.
    QTextDocument* before = edit_->document();
    const bool ours = before->parent() == edit_;
    edit_->setDocument(document.release());
    if (ours) delete before;
    edit_->setPlaceholderText({});
    loading_ = false;
    loadingPage_.clear();
    if (written) {
        // The caret stays where the user left it, in what they wrote.
        QTextCursor cursor(edit_->document());
        cursor.setPosition(caret);
        edit_->setTextCursor(cursor);
    }
    displayChangedLater();
    emit documentComplete();
}

void TextEditHtmlEditor::putWrittenAbove(QTextDocument& page) {
    const QTextDocumentFragment written(edit_->document());
    // As loaded: what was written is no step to undo.
    page.setUndoRedoEnabled(false);
    QTextCursor top(&page);
    // A plain paragraph of its own, the page's first keeping its formats below it.
    top.insertBlock(top.blockFormat(), top.charFormat());
    top.movePosition(QTextCursor::Start);
    top.setBlockFormat(QTextBlockFormat());
    top.insertFragment(written);
    page.setUndoRedoEnabled(true);
}

void TextEditHtmlEditor::pasteLater(const QString& html) {
    QTextCursor at = edit_->textCursor();
    at.removeSelectedText();
    edit_->setTextCursor(at);
    // What is typed at this place after the paste stays after it.
    at.setKeepPositionOnInsert(true);
    auto paste = std::make_unique<Paste>();
    paste->at = at;
    paste->html = html;
    Paste* const pasted = paste.get();
    pastes_.push_back(std::move(paste));
    pasted->layout.start(requestFor(html),
                         [this, pasted](std::unique_ptr<EditorDocument> document, bool shortened) {
                             pasted->document = std::move(document);
                             pasted->shortened = shortened;
                             landWaiting();
                         });
}

void TextEditHtmlEditor::landWaiting() {
    while (edit_ && mayLand() && !pastes_.empty() && pastes_.front()->document) {
        const std::unique_ptr<Paste> paste = std::move(pastes_.front());
        pastes_.pop_front();
        // The place alone: what was typed there since moved the mark's anchor past it.
        const int at = paste->at.position();
        QTextCursor cursor(paste->at.document());
        cursor.setPosition(at);
        cursor.insertFragment(QTextDocumentFragment(paste->document.get()));
        // A later paste at the same place goes after this one.
        for (const std::unique_ptr<Paste>& later : pastes_)
            if (later->at.position() == at) later->at.setPosition(cursor.position());
        edit_->ensureCursorVisible();
        // Told only over the window it was pasted into.
        if (paste->shortened && edit_->isVisible())
            dialogs().messageBox(QStringLiteral("What was pasted is too large or nested too deeply "
                                                "to be edited in full: only a part of it was "
                                                "pasted."),
                                 vbExclamation);
    }
    if (edit_ && mayLand() && pastes_.empty() && arrived_)
        return show(std::move(arrived_), arrivedShortened_);
    const bool waiting = arrived_ || (!pastes_.empty() && pastes_.front()->document);
    // Under a box, what is laid out looks again soon: the box's own event loop runs the timer.
    if (edit_ && waiting && !mayLand() && !landingTimer_.isActive()) landingTimer_.start();
}

void TextEditHtmlEditor::dropPastes() {
    pastes_.clear();
}

void TextEditHtmlEditor::setCidResolver(CidResolver resolver) {
    cidResolver_ = resolver;
    if (edit_) edit_->resources.setCidResolver(std::move(resolver));
}

void TextEditHtmlEditor::insertImage(const QString& source) {
    if (!edit_) return;
    QTextImageFormat image;
    image.setName(source);
    edit_->textCursor().insertImage(image);
}

void TextEditHtmlEditor::print(const QString& jobName) {
    if (edit_) printService().print(*edit_->document(), jobName, true);
}

// While a page is laid out, what it holds is what was written above the page as read: a save
// meanwhile keeps both.
QString TextEditHtmlEditor::documentHtml() const {
    if (!edit_) return {};
    if (!loading_) return writtenHtml();
    const bool written = !edit_->document()->isEmpty() || !pastes_.empty();
    return written ? withContentFirst(loadingPage_, bodyContentOf(writtenHtml())) : loadingPage_;
}

QString TextEditHtmlEditor::bodyText() const {
    if (!edit_) return {};
    if (!loading_) return writtenText();
    QString text = htmlVisibleText(loadingPage_.toUtf8());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QStringLiteral("\r\n"));
    const bool written = !edit_->document()->isEmpty() || !pastes_.empty();
    return written ? writtenText() + QStringLiteral("\r\n") + text : text;
}

QString TextEditHtmlEditor::writtenHtml() const {
    return withPastes([](const QTextDocument& document) { return document.toHtml(); },
                      [](const QString& html) { return bodyContentOf(html); });
}

QString TextEditHtmlEditor::writtenText() const {
    return withPastes([](const QTextDocument& document) { return documentText(document); },
                      [](const QString& html) {
                          QString text = htmlVisibleText(html.toUtf8());
                          text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                          return text.replace(u'\n', QStringLiteral("\r\n"));
                      });
}

// A paste still being laid out is kept as pasted: a mark is put at its place in a copy of the
// document, and what `written` makes of the copy has the mark replaced by what `pasted` makes of
// the paste.
template <typename Written, typename Pasted>
QString TextEditHtmlEditor::withPastes(Written written, Pasted pasted) const {
    const QTextDocument& document = *edit_->document();
    if (pastes_.empty()) return written(document);
    const std::unique_ptr<QTextDocument> copy(document.clone());
    const QString mark = QStringLiteral("pasted") + QUuid::createUuid().toString(QUuid::Id128);
    std::vector<size_t> order(pastes_.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The last place first, so the places before it stay where they are; at one place the
    // later paste first, so the earlier one goes before it.
    std::sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        const int pa = pastes_[a]->at.position(), pb = pastes_[b]->at.position();
        return pa != pb ? pa > pb : a > b;
    });
    for (const size_t i : order) {
        QTextCursor cursor(copy.get());
        cursor.setPosition(pastes_[i]->at.position());
        cursor.insertText(mark + QString::number(i) + u'.');
    }
    QString out = written(*copy);
    for (size_t i = 0; i < pastes_.size(); ++i)
        out.replace(mark + QString::number(i) + u'.', pasted(pastes_[i]->html));
    return out;
}

bool TextEditHtmlEditor::showDetails() const {
    return edit_ && (edit_->document()->defaultTextOption().flags() & kDetailMarks);
}

void TextEditHtmlEditor::setShowDetails(bool on) {
    if (!edit_) return;
    QTextOption option = edit_->document()->defaultTextOption();
    option.setFlags(on ? option.flags() | kDetailMarks : option.flags() & ~kDetailMarks);
    edit_->document()->setDefaultTextOption(option);
}

void TextEditHtmlEditor::displayChangedLater() {
    if (displayChangePending_) return;
    displayChangePending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            displayChangePending_ = false;
            emit displayChanged();
        },
        Qt::QueuedConnection);
}

int TextEditHtmlEditor::queryStatus(int id) const {
    if (!edit_) return DECMDF_NOTSUPPORTED;
    const QTextCursor cursor = edit_->textCursor();
    const auto enabledIf = [](bool on) { return on ? DECMDF_ENABLED : DECMDF_DISABLED; };
    switch (id) {
    case DECMD_CUT:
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
        if (option == OLECMDEXECOPT_PROMPTUSER) promptFont();
        break;
    default: {
        if (!editing::isFormatCommand(id)) return {};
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
    if (wanted.isEmpty()) return;
    lastFind_ = wanted;
    QTextDocument* document = edit_->document();
    QTextCursor found = document->find(wanted, edit_->textCursor());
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
    cursor.beginEditBlock();
    editing::applyFontChoice(cursor, *chosen);
    cursor.endEditBlock();
    edit_->setTextCursor(cursor);
}

} // namespace platform

#include "moc_TextEditHtmlEditor.cpp"
