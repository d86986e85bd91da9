#include "mainwindow/WindowSize.h"

#include "platform/Twips.h"

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>

namespace mainwindow {

namespace {

// Whole pixels for a usable size; nothing for a negative one or one that is not a number.
std::optional<int> pixels(double twips) {
    if (!std::isfinite(twips) || twips < 0) return std::nullopt;
    return std::min(platform::twipsToPixels(std::min(twips, 1e9)), QWIDGETSIZE_MAX);
}

} // namespace

double windowWidthTwips(const QWidget& window) {
    return platform::pixelsToTwips(window.width());
}

double windowHeightTwips(const QWidget& window) {
    return platform::pixelsToTwips(window.height());
}

void setWindowWidthTwips(QWidget& window, double twips) {
    if (const auto width = pixels(twips)) window.resize(*width, window.height());
}

void setWindowHeightTwips(QWidget& window, double twips) {
    if (const auto height = pixels(twips)) window.resize(window.width(), *height);
}

} // namespace mainwindow
