#pragma once
// The HTML editor on a QTextEdit (contract in HtmlEditor.h). QTextEdit has no script engine and
// no network access; every resource a page asks for is served from local files by the editor
// itself (LocalPage.h) and anything else is refused. The editor's own context menu gives way to
// showContextMenu. The document's default font is the one a page without fonts shows in:
// "Times New Roman" at HTML size 3.
//
// A page is loaded as EditorPageLayout.h lays it out, away from the window's thread: until
// documentComplete the editor is empty and read-only, and its HTML and text are those of the
// page as read. A pasted page goes the same way and lands
// at the caret once laid out; what is left of it after the bounds is told to the user.

#include "platform/EditorPageLayout.h"
#include "platform/HtmlEditor.h"

#include <QPointer>
#include <QStringList>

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
    EditorPageRequest requestFor(const QString& html) const;
    void show(std::unique_ptr<EditorDocument> document, bool shortened);
    // Puts the page `html` at the caret once laid out; one too large is told to the user.
    void pasteLater(const QString& html);
    void displayChangedLater();
    void findText();
    void promptFont();

    QPointer<Edit> edit_;
    EditorPageLayout layout_;
    EditorPageLayout paste_;
    CidResolver cidResolver_;
    QString path_;
    QString lastFind_;
    bool shortened_ = false;
    bool loading_ = false;
    QString loadingPage_;       // the page being laid out, as read
    QStringList picturesLater_; // inserted while it was laid out
    bool displayChangePending_ = false;
};

} // namespace platform
