#include "platform/page/TextBrowserView.h"
#include "platform/FileSystem.h"
#include "platform/editor/BoundedPage.h"
#include "platform/page/LocalPage.h"
#include "platform/page/PrintService.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextList>
#include <utility>

namespace platform {

namespace {

// The source exactly as handed to setImageSource(); the format's name is its file address.
constexpr int kSourceAsSet = QTextFormat::UserProperty + 1;

// The document positions of the page's images, in document order. Neighbouring images with the
// same format share one fragment, so every image character counts.
QList<int> imagePositions(const QTextDocument& document) {
    QList<int> positions;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat()) continue;
            const QString text = fragment.text();
            for (int i = 0; i < text.size(); ++i) {
                if (text[i] == QChar::ObjectReplacementCharacter)
                    positions.append(fragment.position() + i);
            }
        }
    }
    return positions;
}

// A cursor that selects the image character at `position`.
QTextCursor imageCursor(QTextDocument* document, int position) {
    QTextCursor cursor(document);
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    return cursor;
}

} // namespace

class TextBrowserView::Browser : public QTextBrowser {
public:
    Browser(TextBrowserView* view, QWidget* parent) : QTextBrowser(parent), view_(view) {
        setOpenLinks(false);
        setOpenExternalLinks(false);
    }

    // Every resource goes through the view; the answer is never a null one, which would send
    // the document looking for the name itself.
    QVariant loadResource(int type, const QUrl& name) override {
        return view_ ? view_->resource(type, name) : QVariant(QByteArray());
    }

private:
    QPointer<TextBrowserView> view_;
};

TextBrowserView::TextBrowserView(QWidget* parent)
    : BrowserView(parent), browser_(new Browser(this, parent)) {
    // A change of formats keeps the pictures where they are; any other moves them.
    connect(browser_->document(), &QTextDocument::contentsChange, this,
            [this](int, int removed, int added) {
                if (removed != added) imagePositions_.reset();
            });
}

TextBrowserView::~TextBrowserView() {
    delete browser_.data();
}

QTextBrowser* TextBrowserView::widget() const {
    return browser_.data();
}

void TextBrowserView::navigate(const QString& address) {
    location_ = address;
    const QString file = pageFileOf(address);
    pageFolder_ = file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
    resources_.startPage(pageFolder_);
    const QString html =
        file.isEmpty()
            ? QString()
            : boundedPage(decodePage(fileSystem().readFile(file).value_or(QByteArray())));
    if (browser_) browser_->setHtml(html);
    reportLater(address);
}

QString TextBrowserView::bodyText() const {
    return browser_ ? documentText(*browser_->document()) : QString();
}

void TextBrowserView::insertAtBodyStart(const QString& html) {
    if (!browser_) return;
    QTextDocument* document = browser_->document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::Start);
    const QTextBlock first = cursor.block();
    // Inserted into the page's first block, the fragment would take that block over: a list
    // item would lose its marker, a heading or a centred paragraph its format. As in a browser,
    // it goes before the first element instead, in a plain block of its own.
    if (first.length() > 1 || first.textList()) {
        // The split leaves the first block where it is and moves its text to a new one.
        cursor.insertBlock(first.blockFormat(), first.charFormat());
        const QTextBlock lead = document->begin();
        if (QTextList* list = lead.textList()) list->remove(lead);
        cursor = QTextCursor(lead);
        cursor.setBlockFormat(QTextBlockFormat());
        cursor.setBlockCharFormat(QTextCharFormat());
    }
    cursor.insertHtml(boundedPage(html));
}

const QList<int>& TextBrowserView::images() const {
    if (!imagePositions_)
        imagePositions_ = browser_ ? imagePositions(*browser_->document()) : QList<int>();
    return *imagePositions_;
}

int TextBrowserView::imageCount() const {
    return int(images().size());
}

QString TextBrowserView::imageSource(int index) const {
    if (!browser_) return {};
    const QList<int>& positions = images();
    if (index < 0 || index >= positions.size()) return {};
    const QTextImageFormat format =
        imageCursor(browser_->document(), positions[index]).charFormat().toImageFormat();
    return format.hasProperty(kSourceAsSet) ? format.stringProperty(kSourceAsSet) : format.name();
}

void TextBrowserView::setImageSource(int index, const QString& source) {
    if (!browser_) return;
    const QList<int>& positions = images();
    if (index < 0 || index >= positions.size()) return;
    QTextCursor cursor = imageCursor(browser_->document(), positions[index]);
    QTextImageFormat format = cursor.charFormat().toImageFormat();
    const QString name = resources_.nameOfSource(source).toString(QUrl::FullyEncoded);
    format.setName(name);
    format.setProperty(kSourceAsSet, source);
    cursor.setCharFormat(format);
}

QByteArray TextBrowserView::resourceBytes(const QUrl& name) {
    return resources_.bytesFor(name);
}

QVariant TextBrowserView::resource(int type, const QUrl& name) {
    return resources_.resourceFor(type, name);
}

void TextBrowserView::setCidResolver(CidResolver resolver) {
    resources_.setCidResolver(std::move(resolver));
}

void TextBrowserView::print() {
    if (!browser_) return;
    const QTextDocument& document = *browser_->document();
    QString jobName = document.metaInformation(QTextDocument::DocumentTitle);
    if (jobName.isEmpty()) jobName = QFileInfo(pageFileOf(location_)).fileName();
    printService().print(document, jobName, true);
}

bool TextBrowserView::isVisible() const {
    return shownInItsWindow(browser_.data());
}

void TextBrowserView::setVisible(bool visible) {
    if (browser_) browser_->setVisible(visible);
}

} // namespace platform

#include "moc_TextBrowserView.cpp"
