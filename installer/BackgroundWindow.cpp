/*
 * Paints the backdrop as horizontal bands from blue to near black, then draws the window's own
 * title over them, so the caption set in the constructor also supplies the painted text.
 */
#include "installer/BackgroundWindow.h"

#include "installer/PrintableName.h"

#include <QPainter>

namespace installer {

namespace {
constexpr int kBands = 256;
}

BackgroundWindow::BackgroundWindow(const QString& title) {
    setObjectName(QStringLiteral("SetupSFX"));
    setWindowTitle(CaptionText(title));
    titleFont_ = QFont(QStringLiteral("Times New Roman"));
    titleFont_.setStyleHint(QFont::Serif);
    titleFont_.setPixelSize(48);
    titleFont_.setBold(true);
    titleFont_.setItalic(true);
}

void BackgroundWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Edges are cut from a fractional height, so one band's bottom is the next one's top and no
    // gap shows: at height 1080 a band is 4.21875, giving 0 to 4, then 4 to 8.
    const double band = double(height()) / kBands;
    for (int i = 0; i < kBands; ++i) {
        const int top = int(i * band), bottom = int((i + 1) * band);
        painter.fillRect(0, top, width(), bottom - top, QColor(0, 0, 255 - i));
    }
    painter.setFont(titleFont_);
    // drawText places the baseline, so the ascent is added to keep the letters below the margin.
    const int ascent = QFontMetrics(titleFont_).ascent();
    painter.setPen(Qt::black);
    painter.drawText(15, 15 + ascent, windowTitle());
    painter.setPen(Qt::white);
    painter.drawText(10, 10 + ascent, windowTitle());
}

bool RegisterBackgroundClass() {
    return true;
}

BackgroundWindow* CreateBackgroundWindow(const QString& title) {
    auto* window = new BackgroundWindow(title);
    window->showMaximized();
    return window;
}

} // namespace installer
