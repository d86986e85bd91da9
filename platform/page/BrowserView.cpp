#include "platform/page/BrowserView.h"

#include <QWidget>

namespace platform {

void BrowserView::reportLater(const QString& address) {
    const quint64 report = ++reports_;
    QMetaObject::invokeMethod(
        this,
        [this, report, address] {
            // A handler may navigate again; the rest then belongs to a page no longer shown.
            if (report != reports_) return;
            emit navigateComplete(address);
            if (report != reports_) return;
            emit downloadComplete();
            if (report != reports_) return;
            emit documentComplete(address);
        },
        Qt::QueuedConnection);
}

bool BrowserView::shownInItsWindow(const QWidget* widget) {
    if (!widget) return false;
    const QWidget* parent = widget->parentWidget();
    return parent ? widget->isVisibleTo(parent) : widget->isVisible();
}

} // namespace platform

#include "moc_BrowserView.cpp"
