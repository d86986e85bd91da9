#pragma once
// The page view on a QTextBrowser (contract in BrowserView.h). QTextBrowser has no script
// engine and no network access; every resource the page asks for is served by the view itself
// (local files, "cid:" through the resolver) and anything else is refused, so a page cannot
// reach out. Links are not followed.

#include "platform/page/BrowserView.h"
#include "platform/page/PageResources.h"

#include <QByteArray>
#include <QPointer>
#include <QUrl>
#include <optional>

class QTextBrowser;
class QWidget;

namespace platform {

class TextBrowserView : public BrowserView {
    Q_OBJECT
public:
    // The view's widget is made a child of `parent` (a window of its own when null). The view
    // is a QObject child of `parent` as well, so the window owns both.
    explicit TextBrowserView(QWidget* parent = nullptr);
    ~TextBrowserView() override;

    // The widget, for the window's layout. Null once its parent window has deleted it.
    QTextBrowser* widget() const;

    void navigate(const QString& address) override;
    QString locationUrl() const override { return location_; }
    void setSilent(bool silent) override { silent_ = silent; }
    bool silent() const override { return silent_; }
    QString bodyText() const override;
    void insertAtBodyStart(const QString& html) override;
    int imageCount() const override;
    QString imageSource(int index) const override;
    void setImageSource(int index, const QString& source) override;
    void setCidResolver(CidResolver resolver) override;
    void print() override;
    bool isVisible() const override;
    void setVisible(bool visible) override;

    // The bytes the page may have for `name` (PageResources.h): one of its own stored files,
    // or empty. The widget asks this for every image and style sheet.
    QByteArray resourceBytes(const QUrl& name);
    // The same as the widget takes it (PageResources::resourceFor).
    QVariant resource(int type, const QUrl& name);

private:
    class Browser;
    // The document positions of the page's pictures, in document order, found once for a
    // caller that goes through them all.
    const QList<int>& images() const;

    QPointer<Browser> browser_;
    QString location_;
    QString pageFolder_;
    bool silent_ = false;
    PageResources resources_;
    mutable std::optional<QList<int>> imagePositions_;
};

} // namespace platform
