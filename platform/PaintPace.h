#pragma once
// The pace at which windows are repainted while a long run pumps events (EventPump.h). A
// pickup sets several status texts and pumps the event loop twice for each message; every
// repaint copies the whole window to the screen, which on a large window cost far more than the
// pickup itself. While a pump runs, a window is therefore repainted at most once every
// kPaintPaceMs: a repaint asked sooner is held and made once the pace allows it, so what was
// changed last is always shown. Every event but the repaint itself is handled as it comes, so
// Stop and the timers answer as soon as before. Outside pumps, and in a dialog's own event loop
// opened from inside one, windows are repainted as Qt asks.

#include <QElapsedTimer>
#include <QHash>
#include <QObject>

class QWidget;

namespace platform {

inline constexpr int kPaintPaceMs = 60;

class PaintPace : public QObject {
public:
    // The one pace of the application, made and installed on first use.
    static PaintPace& instance();

    // Repaints are paced for as long as one of these lives on the stack (nested ones too).
    class Pumping {
    public:
        Pumping();
        ~Pumping();
        Pumping(const Pumping&) = delete;
        Pumping& operator=(const Pumping&) = delete;

    private:
        int outerLevel_;
    };

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PaintPace();
    bool pacing() const;
    void holdUntilDue(QWidget* window, qint64 sinceLast);

    struct Window {
        QElapsedTimer lastRepaint;
        bool held = false;
    };
    QHash<QWidget*, Window> windows_;
    int pumpLevel_ = -1; // the event-loop level the innermost pump runs in; -1: none runs
};

} // namespace platform
