// The tray icon on QSystemTrayIcon, where the desktop offers a tray.
#include "platform/TrayIcon.h"

#include <QApplication>
#include <QCursor>
#include <QSystemTrayIcon>

namespace platform {

namespace {

class SystemTrayIcon : public TrayIcon {
public:
    using TrayIcon::TrayIcon;

    void show() override {
        if (visible_) return;
        visible_ = true;
        if (QSystemTrayIcon* icon = systemIcon()) icon->show();
        emit shown();
    }

    void hide() override {
        if (!visible_) return;
        visible_ = false;
        if (icon_) icon_->hide();
        emit hidden();
    }

    bool isVisible() const override { return visible_; }

    bool isAvailable() const override {
        return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
               QSystemTrayIcon::isSystemTrayAvailable();
    }

    void setToolTip(const QString& tip) override {
        tip_ = tip;
        if (icon_) icon_->setToolTip(tip);
    }

    QString toolTip() const override { return tip_; }

private:
    // The desktop's icon, made on first use; null without a tray (or without widgets).
    QSystemTrayIcon* systemIcon() {
        if (icon_) return icon_;
        if (!isAvailable()) return nullptr;
        icon_ = new QSystemTrayIcon(QApplication::windowIcon(), this);
        icon_->setToolTip(tip_);
        connect(icon_, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason != QSystemTrayIcon::DoubleClick &&
                        reason != QSystemTrayIcon::Context)
                        return;
                    // This runs inside the mouse event of the icon's own window, and the
                    // menu the request opens runs a loop of its own until it closes. Its Show
                    // item hides the icon, which deletes that window: the mouse event would
                    // then return into a deleted window. The request goes out from the event
                    // loop instead, once the icon's event is over.
                    const QPoint at = QCursor::pos();
                    QMetaObject::invokeMethod(
                        this, [this, at] { emit menuRequested(at); }, Qt::QueuedConnection);
                });
        return icon_;
    }

    bool visible_ = false;
    QString tip_;
    QSystemTrayIcon* icon_ = nullptr;
};

} // namespace

template <>
TrayIcon& defaultService<TrayIcon>() {
    // Owned by the application, so the desktop's icon goes before the application does.
    static TrayIcon* real = new SystemTrayIcon(QCoreApplication::instance());
    return *real;
}

} // namespace platform

#include "moc_TrayIcon.cpp"
