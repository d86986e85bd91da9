#pragma once
// The HTML editor on a QTextEdit (contract in HtmlEditor.h). QTextEdit has no script engine and
// no network access; every resource a page asks for is served from local files by the editor
// itself (LocalPage.h) and anything else is refused. The editor's own context menu gives way to
// showContextMenu. The document's default font is the one a page without fonts shows in:
// "Times New Roman" at HTML size 3.
//
// A page is loaded as EditorPageLayout.h lays it out, away from the window's thread. Meanwhile
// the editor takes what the user writes into an empty document, with a line in its place saying
// the page is coming, and puts it above the page once that is in; its HTML and text meanwhile
// are what was written above the page as read. A pasted page goes the same way and lands where
// the caret was when it was pasted, once laid out, pastes in the order made (so what is typed
// after a paste stays after it); what is left of one after the bounds is told to the user.

#include "platform/editor/EditorPageLayout.h"
#include "platform/editor/HtmlEditor.h"

#include <QPointer>
#include <QTextCursor>
#include <QTimer>
#include <deque>

class QTextEdit;

namespace platform {

class TextEditHtmlEditor : public HtmlEditor {
    Q_OBJECT
public:
    // The editor's widget is made a child of `parent` (a window of its own when null). The
    // editor is a QObject child of `parent` as well, so the window owns both.
    explicit TextEditHtmlEditor(QWidget* parent = nullptr);
    ~TextEditHtmlEditor() override;

    // The text edit; null once its parent window has deleted it.
    QTextEdit* textEdit() const;
    QWidget* widget() const override;

    void loadDocument(const QString& path) override;
    bool pageShortened() const override { return shortened_; }
    QString currentDocumentPath() const override { return path_; }
    QString documentHtml() const override;
    QString bodyText() const override;
    bool showDetails() const override;
    void setShowDetails(bool on) override;
    QVariant execCommand(int id, int option, const QVariant& value = {}) override;
    int queryStatus(int id) const override;
    void setCidResolver(CidResolver resolver) override;
    void insertImage(const QString& source) override;
    void print(const QString& jobName) override;

private:
    class Edit;
    // A page pasted and being laid out: where it goes, what it was.
    struct Paste {
        EditorPageLayout layout;
        QTextCursor at;
        QString html;
        std::unique_ptr<EditorDocument> document; // once laid out
        bool shortened = false;
    };

    EditorPageRequest requestFor(const QString& html) const;
    // The loaded page is laid out; it goes in once no paste is on the way.
    void arrived(std::unique_ptr<EditorDocument> document, bool shortened);
    // Whether what is laid out may come into the document now: not while a box is open.
    bool mayLand() const;
    void show(std::unique_ptr<EditorDocument> document, bool shortened);
    // Puts what was written while the page was laid out above it.
    void putWrittenAbove(QTextDocument& page);
    // Puts the page `html` at the caret once laid out; one too large is told to the user.
    void pasteLater(const QString& html);
    // Puts in the pastes laid out, in the order they were made, then the page laid out once no
    // paste is before it; under a box, looks again once it may.
    void landWaiting();
    void dropPastes();
    // The editor's document as HTML or as text, with the pastes on the way at their places.
    QString writtenHtml() const;
    QString writtenText() const;
    template <typename Written, typename Pasted>
    QString withPastes(Written written, Pasted pasted) const;
    void displayChangedLater();
    void findText();
    void promptFont();

    QPointer<Edit> edit_;
    EditorPageLayout layout_;
    std::deque<std::unique_ptr<Paste>> pastes_;
    CidResolver cidResolver_;
    QString path_;
    QString lastFind_;
    bool shortened_ = false;
    bool loading_ = false;
    QString loadingPage_;                     // the page being laid out, as read
    std::unique_ptr<EditorDocument> arrived_; // laid out, waiting for the pastes before it
    bool arrivedShortened_ = false;
    bool displayChangePending_ = false;
    QTimer landingTimer_;
};

} // namespace platform
