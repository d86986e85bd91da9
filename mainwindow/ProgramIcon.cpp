/*
 * Paints an envelope on a blue round-cornered tile, with its shapes scaled from the requested
 * size, and gathers several sizes of it into one icon.
 */
#include "mainwindow/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace mainwindow {

QPixmap ProgramLogo(int size) {
    QPixmap picture(size, size);
    // A new pixmap starts with undefined pixels, so the corners outside the rounded tile need this
    // fill to be transparent.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x5f, 0xa8));
    painter.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);

    const QRectF envelope(s * 0.16, s * 0.28, s * 0.68, s * 0.46);
    painter.setBrush(QColor(0xfa, 0xfa, 0xf5));
    painter.drawRect(envelope);
    // The fold line is at least 1 wide: size 16 gives 0.72, raised to 1, while 64 gives 2.88.
    QPen fold(QColor(0x1f, 0x5f, 0xa8), std::max(1.0, s * 0.045));
    fold.setJoinStyle(Qt::RoundJoin);
    painter.setPen(fold);
    painter.setBrush(Qt::NoBrush);
    QPainterPath flap;
    flap.moveTo(envelope.topLeft());
    flap.lineTo(envelope.center().x(), envelope.top() + envelope.height() * 0.58);
    flap.lineTo(envelope.topRight());
    painter.drawPath(flap);
    return picture;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 22, 32, 48, 64, 128})
        icon.addPixmap(ProgramLogo(size));
    return icon;
}

} // namespace mainwindow
