#pragma once
// A picture on a window. `clicked` is raised by the user's click and by click().
// mouseDown/mouseMove/mouseUp(button, shift, x, y) are raised as the user presses, drags and
// releases on it: buttons and shift as in KeyDown.h, x and y in twips from its top-left corner.
// After a press the picture keeps receiving the moves and the release wherever the pointer goes.

#include "platform/controls/Control.h"

#include <QIcon>
#include <QObject>

class QLabel;

namespace platform::controls {

class Image : public QObject, public Control {
    Q_OBJECT
public:
    Image(ControlCollection& owner, const QString& name, int index = 0);

    QIcon picture() const { return picture_; }
    // Shows `picture` at `size` pixels.
    void setPicture(const QIcon& picture, QSize size = QSize(16, 16));
    void click() { emit clicked(); }

    ControlKind kind() const override { return ControlKind::Image; }
    QString valueText() const override { return {}; }
    void setValueText(const QString& text) override { (void)text; }

signals:
    void clicked();
    void mouseDown(int button, int shift, double x, double y);
    void mouseMove(int button, int shift, double x, double y);
    void mouseUp(int button, int shift, double x, double y);

private:
    QLabel* label_;
    QIcon picture_;
};

} // namespace platform::controls
