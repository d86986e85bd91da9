#include "platform/PaintPace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace platform {

PaintPace& PaintPace::instance() {
    static PaintPace* pace = new PaintPace; // lives as long as the application
    return *pace;
}

PaintPace::PaintPace() : QObject(QCoreApplication::instance()) {
    QCoreApplication::instance()->installEventFilter(this);
}

PaintPace::Pumping::Pumping() : outerLevel_(instance().pumpLevel_) {
    instance().pumpLevel_ = QThread::currentThread()->loopLevel();
}

PaintPace::Pumping::~Pumping() {
    instance().pumpLevel_ = outerLevel_;
}

bool PaintPace::pacing() const {
    return pumpLevel_ >= 0 && QThread::currentThread()->loopLevel() == pumpLevel_;
}

// A widget's window repaints everything in it that changed when its update request comes, and
// asks no other until that one was handled: the one held is the one made later.
bool PaintPace::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::UpdateRequest || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow()) return false;
    auto found = windows_.find(window);
    if (found == windows_.end()) {
        found = windows_.insert(window, {});
        connect(window, &QObject::destroyed, this, [this, window] { windows_.remove(window); });
    }
    Window& state = found.value();
    if (pacing() && state.lastRepaint.isValid() && state.lastRepaint.elapsed() < kPaintPaceMs) {
        if (!state.held) holdUntilDue(window, state.lastRepaint.elapsed());
        return true;
    }
    state.lastRepaint.start();
    state.held = false;
    return false;
}

void PaintPace::holdUntilDue(QWidget* window, qint64 sinceLast) {
    windows_[window].held = true;
    QTimer::singleShot(int(kPaintPaceMs - sinceLast), Qt::PreciseTimer, window, [this, window] {
        // Should it come a little early, the request is held once more.
        windows_[window].held = false;
        QCoreApplication::postEvent(window, new QEvent(QEvent::UpdateRequest),
                                    Qt::LowEventPriority);
    });
}

} // namespace platform
