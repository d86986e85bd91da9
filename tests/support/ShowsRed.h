#pragma once
// Whether a widget, drawn at 300 x 200, shows a red pixel anywhere: the check that a page's
// red test image was (or was not) loaded.

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace testing_support {

inline bool showsRed(QWidget* widget) {
    widget->resize(300, 200);
    const QImage shot = widget->grab().toImage();
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) return true;
        }
    }
    return false;
}

} // namespace testing_support
