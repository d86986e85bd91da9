/*
 * Converts by the ratio of kTwipsPerInch to the DPI, rounding halves away from zero.
 */
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace platform {

double screenDpi() {
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

int twipsToPixels(double twips, double dpi) {
    // At 96 DPI, 100 twips make 6.67, so 7 pixels.
    return int(std::lround(twips * dpi / kTwipsPerInch));
}

int pixelsToTwips(double pixels, double dpi) {
    return int(std::lround(pixels * kTwipsPerInch / dpi));
}

} // namespace platform
