#pragma once
// A page view: the message previews and the hidden page-to-text converter. It shows local HTML
// pages only: no script runs, and nothing is ever loaded from the network. Code that is not a
// window holds a BrowserView& and is tested with a double; TextBrowserView.h is the real one.
//
// Addresses. navigate() takes a local path, optionally followed by "?" and a query for the
// page ("deleted.htm?<encoded path>"). The page reports that address, exactly as passed, in
// every notification and as locationUrl(). A path that names no readable file shows an empty
// page, which reports like any other.
//
// Notifications arrive from the event loop, never from inside navigate(), in this order:
// navigateComplete, downloadComplete, documentComplete; by then the page's text and images are
// in place (before them, what the view reads may still be the last page's). A navigation started
// before they all arrived cancels the rest of them, so only the page now shown reports.
//
// Images. The view serves an image whose source was set with setImageSource() to a local path
// (full, or relative to the page's folder) or a "file:" address, and one whose source is "cid:"
// followed by a content id, which the resolver set with setCidResolver() turns into a local path.
// Any other source shows nothing; whether a file the page names itself shows is the view's own
// rule (the previews' view, WebPageView.h, serves none).

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <functional>

class QWidget;

namespace platform {

class BrowserView : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The content id of a "cid:" source (its %-escapes decoded) to the path of the file that
    // holds the image; an empty path when there is none.
    using CidResolver = std::function<QString(const QString& contentId)>;

    // Starts loading the page at `address` (see the top of this file) and returns at once.
    virtual void navigate(const QString& address) = 0;
    // The address of the page shown, as it was passed to navigate(); empty before the first.
    virtual QString locationUrl() const = 0;

    // While silent, the view shows no dialog of its own. The real view never shows one; the
    // flag is kept for the code that switches it.
    virtual void setSilent(bool silent) = 0;
    virtual bool silent() const = 0;

    // The visible text of the page body, lines ended by CR LF; no script, style or title text.
    virtual QString bodyText() const = 0;
    // Puts an HTML fragment at the very start of the page body.
    virtual void insertAtBodyStart(const QString& html) = 0;

    // The images of the page, in document order. imageSource() is the source as written in the
    // page or as last set; empty for an index out of range. setImageSource() shows the image at
    // `source` (see the top of this file) and ignores an index out of range.
    virtual int imageCount() const = 0;
    virtual QString imageSource(int index) const = 0;
    virtual void setImageSource(int index, const QString& source) = 0;

    virtual void setCidResolver(CidResolver resolver) = 0;

    // Prints the page shown, after the print dialog. A cancelled dialog, a missing printer or a
    // failed print end it silently.
    virtual void print() = 0;

    // Whether the view is on screen as far as it is concerned (its own flag, not its window's).
    virtual bool isVisible() const = 0;
    virtual void setVisible(bool visible) = 0;

protected:
    // For a real view's navigate(): raises the three notifications for `address` from the event
    // loop, unless another navigation is reported meanwhile.
    void reportLater(const QString& address);
    // Drops the notifications still to come.
    void cancelReports() { ++reports_; }
    // For a real view's isVisible(): `widget` shown within its parent (shown, when it has none);
    // false for none.
    static bool shownInItsWindow(const QWidget* widget);

signals:
    void navigateComplete(const QString& address);
    void downloadComplete();
    void documentComplete(const QString& address);

private:
    quint64 reports_ = 0;
};

} // namespace platform
