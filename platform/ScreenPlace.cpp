#include "platform/ScreenPlace.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QHash>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace platform {

namespace {

// The start of a span of `length` placed at `start`, inside [first, first + room).
int within(int start, int length, int first, int room) {
    return std::max(first, std::min(start, first + room - length));
}

// Windows the program places; pop-ups and tips are Qt's to place, and a window that bypasses
// the desktop (the tray icon, which the tray host embeds) is its host's.
bool isPlacedWindow(const QWidget& widget) {
    if (!widget.isWindow() || widget.property(kPlacesItself).toBool() ||
        widget.windowFlags().testFlag(Qt::BypassWindowManagerHint))
        return false;
    switch (widget.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Tool:
    case Qt::SplashScreen:
        return true;
    default:
        return false;
    }
}

QMargins marginsOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(),
            frame.right() - inside.right(), frame.bottom() - inside.bottom()};
}

// True once the desktop has drawn its frame around the window (or it is to have none).
bool isFramed(const QWidget& window) {
    return !marginsOf(window).isNull() || window.windowFlags().testFlag(Qt::FramelessWindowHint);
}

// The frame the desktop draws around the window: known once it has been on screen, until then
// taken to be the frame of another window of the program that is.
QMargins frameMarginsOf(const QWidget& window) {
    const QMargins own = marginsOf(window);
    if (isFramed(window)) return own;
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != &window && other->isVisible() && !marginsOf(*other).isNull())
            return marginsOf(*other);
    return own;
}

// A window once shown is checked again and again for a while: the desktop frames it, and may
// place it, after the program's first check, and how long after depends on how busy the
// machine is. The window is checked each time the desktop moves or resizes it, and every
// kLookEveryMs besides (the frame's extents arrive with no event of their own), until it has
// been framed for kFramedForMs, or for kUnframedForMs at most (a desktop that draws no frame).
class OnScreenWindows : public QObject {
public:
    explicit OnScreenWindows(QObject* parent) : QObject(parent) {
        looks_.setInterval(kLookEveryMs);
        connect(&looks_, &QTimer::timeout, this, [this] {
            for (const Watch& watch : watched_.values())
                check(watch.window);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) return QObject::eventFilter(watched, event);
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Show:
            if (!isPlacedWindow(*widget)) break;
            watch(widget);
            // Once the window's own showing is done: a dialog centres itself over its owner
            // then, and a move made before would count as a place chosen for it.
            QTimer::singleShot(0, widget, [this, widget] { check(widget); });
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (watched_.contains(widget))
                QTimer::singleShot(0, widget, [this, widget] { check(widget); });
            break;
        case QEvent::Hide:
            unwatch(widget);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr int kLookEveryMs = 50;
    static constexpr int kFramedForMs = 1000;
    static constexpr int kUnframedForMs = 10000;

    struct Watch {
        QPointer<QWidget> window; // gone when the window is destroyed while watched
        QDeadlineTimer until;
        bool framed = false;
    };

    void watch(QWidget* window) {
        watched_.insert(window, Watch{window, QDeadlineTimer(kUnframedForMs), false});
        looks_.start();
    }

    void unwatch(QWidget* window) {
        if (watched_.remove(window) && watched_.isEmpty()) looks_.stop();
    }

    void check(const QPointer<QWidget>& window) {
        if (!window) {
            watched_.removeIf([](const auto& entry) { return !entry.value().window; });
            if (watched_.isEmpty()) looks_.stop();
            return;
        }
        const auto found = watched_.find(window.data());
        if (found == watched_.end()) return;
        if (!window->isVisible()) return unwatch(window);
        keepOnScreen(*window);
        if (!found->framed && isFramed(*window)) {
            found->framed = true;
            found->until = QDeadlineTimer(kFramedForMs);
        }
        if (found->until.hasExpired()) unwatch(window);
    }

    QHash<QWidget*, Watch> watched_; // by the window's address
    QTimer looks_;
};

} // namespace

QPoint placedWithin(const QRect& frame, const QRect& area) {
    return {within(frame.left(), frame.width(), area.left(), area.width()),
            within(frame.top(), frame.height(), area.top(), area.height())};
}

void keepOnScreen(QWidget& window) {
    const QScreen* screen = QGuiApplication::screenAt(window.frameGeometry().topLeft());
    if (!screen) screen = window.screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QMargins border = frameMarginsOf(window);
    QRect frame = window.geometry().marginsAdded(border);
    if (frame.width() > area.width() || frame.height() > area.height()) {
        // The frame the desktop draws takes its part of the room too.
        const QSize room = area.marginsRemoved(border).size().expandedTo(window.minimumSize());
        window.resize(window.size().boundedTo(room));
        frame = window.geometry().marginsAdded(border);
    }
    const QPoint place = placedWithin(frame, area);
    if (place == frame.topLeft()) return;
    // Before the desktop has framed it, a window is placed by its inside.
    window.move(marginsOf(window).isNull() ? place + QPoint(border.left(), border.top()) : place);
}

void keepWindowsOnScreen() {
    static OnScreenWindows* const filter = [] {
        auto* made = new OnScreenWindows(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(made);
        return made;
    }();
    (void)filter;
}

void showOver(QWidget& window, QWidget* owner, bool takeFocus) {
    QWidget* const modal = QApplication::activeModalWidget();
    QWidget* over = owner ? owner->window() : modal;
    if (over == &window) over = nullptr;
    window.winId(); // the native window, which the desktop's stacking is told about
    QWindow* const handle = window.windowHandle();
    QWindow* const overHandle = over ? (over->winId(), over->windowHandle()) : nullptr;
    if (handle && handle->transientParent() != overHandle) {
        // The desktop reads whom a window belongs to when the window appears.
        if (window.isVisible()) window.hide();
        handle->setTransientParent(overHandle);
    }
    if (window.isMinimized()) window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    // The focus taken from a modal dialog the window does not belong to would take the
    // dialog's keys with it.
    if (takeFocus && (!modal || over == modal)) window.activateWindow();
}

} // namespace platform
