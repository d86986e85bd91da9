/*
 * Finds the icon of a formatting button through one fixed table that pairs a key with a theme icon
 * name and a painting function. Both public functions use the same lookup, so name and picture
 * agree on which keys exist. The theme's icon wins, and the painting function runs only when the
 * theme lacks the name. Painting functions get the edge length of a square and place things by
 * fractions of it, so one function serves several sizes.
 */
#include "composer/FormatIcons.h"

#include <QPainter>
#include <QPixmap>
#include <array>
#include <functional>

namespace composer {

namespace {

using Drawing = std::function<void(QPainter&, qreal size)>;

struct FormatPicture {
    const char* key;
    const char* themeName;
    Drawing draw;
};

const QColor kInk(0x30, 0x30, 0x30);

// A letter filling the picture, in `font`'s style.
Drawing letter(const QString& text, bool bold, bool italic, bool underline) {
    // Captured by copy, because the returned function outlives this call. The font size is cut to
    // whole pixels: an edge of 16 gives 13, 22 gives 18 and 32 gives 27.
    return [=](QPainter& p, qreal s) {
        QFont font(QStringLiteral("Serif"));
        font.setPixelSize(int(s * 0.85));
        font.setBold(bold);
        font.setItalic(italic);
        font.setUnderline(underline);
        p.setFont(font);
        p.setPen(kInk);
        p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, text);
    };
}

// Four lines of text, each `lefts[i]` to `rights[i]` of the width, as fractions.
void textLines(QPainter& p, qreal s, const std::array<qreal, 4>& lefts,
               const std::array<qreal, 4>& rights) {
    p.setPen(QPen(kInk, std::max<qreal>(1, s / 12)));
    for (int i = 0; i < 4; ++i) {
        // The lines sit at 0.2, 0.4, 0.6 and 0.8 of the height. list() repeats this formula for
        // its markers, so change both together.
        const qreal y = s * (0.2 + 0.2 * i);
        p.drawLine(QPointF(s * lefts[i], y), QPointF(s * rights[i], y));
    }
}

Drawing aligned(std::array<qreal, 4> lefts, std::array<qreal, 4> rights) {
    return [=](QPainter& p, qreal s) { textLines(p, s, lefts, rights); };
}

Drawing sizeChange(bool larger) {
    return [=](QPainter& p, qreal s) {
        // The letter takes the upper left 0.8 of the square, which leaves the right edge for the
        // sign. It also sets its own pen, so the sign's pen must be set after it.
        letter(QStringLiteral("A"), true, false, false)(p, s * 0.8);
        p.setPen(QPen(kInk, std::max<qreal>(1, s / 10)));
        const QPointF centre(s * 0.82, s * 0.3);
        p.drawLine(centre - QPointF(s * 0.15, 0), centre + QPointF(s * 0.15, 0));
        // The upright stroke turns the minus into a plus.
        if (larger) p.drawLine(centre - QPointF(0, s * 0.15), centre + QPointF(0, s * 0.15));
    };
}

Drawing colour() {
    return [](QPainter& p, qreal s) {
        letter(QStringLiteral("A"), true, false, false)(p, s * 0.8);
        // The colour bar starts at 0.8 of the height, just where the letter's square ends.
        p.fillRect(QRectF(s * 0.1, s * 0.8, s * 0.8, s * 0.16), QColor(0xd0, 0x20, 0x20));
    };
}

Drawing list(bool numbered) {
    return [=](QPainter& p, qreal s) {
        // Text starts at 0.4 of the width to leave room for the markers. The numbers are drawn
        // with the pen this call leaves set.
        textLines(p, s, {0.4, 0.4, 0.4, 0.4}, {0.95, 0.85, 0.95, 0.8});
        for (int i = 0; i < 4; ++i) {
            const qreal y = s * (0.2 + 0.2 * i);
            if (numbered) {
                QFont font;
                // At an edge of 16 the size would be cut to 3, so the floor raises it to 4; at 32
                // it is 7.
                font.setPixelSize(std::max(4, int(s * 0.22)));
                p.setFont(font);
                p.drawText(QRectF(0, y - s * 0.11, s * 0.32, s * 0.22), Qt::AlignCenter,
                           QString::number(i + 1));
            } else {
                p.setBrush(kInk);
                p.drawEllipse(QPointF(s * 0.16, y), s * 0.06, s * 0.06);
            }
        }
    };
}

Drawing indent(bool more) {
    return [=](QPainter& p, qreal s) {
        textLines(p, s, {0.05, 0.5, 0.5, 0.05}, {0.95, 0.95, 0.95, 0.95});
        const qreal y = s * 0.5;
        // Swapping tip and back turns the arrow: with `more` the tip is at 0.38 and points right,
        // otherwise it is at 0.05 and points left. Both stay clear of the two middle lines, which
        // start at 0.5.
        const qreal tip = more ? s * 0.38 : s * 0.05;
        const qreal back = more ? s * 0.05 : s * 0.38;
        p.setBrush(kInk);
        p.setPen(Qt::NoPen);
        p.drawPolygon(
            QPolygonF({QPointF(tip, y), QPointF(back, y - s * 0.16), QPointF(back, y + s * 0.16)}));
    };
}

// Built at the first call and kept until the program ends, so pointers into it stay valid. A new
// row needs the array size raised in both places.
const std::array<FormatPicture, 13>& pictures() {
    static const std::array<FormatPicture, 13> all{{
        {"tlb2IncreaseFont", "format-font-size-more", sizeChange(true)},
        {"tlb2DecreaseFont", "format-font-size-less", sizeChange(false)},
        {"tlb2Bold", "format-text-bold", letter(QStringLiteral("B"), true, false, false)},
        {"tlb2Italic", "format-text-italic", letter(QStringLiteral("I"), false, true, false)},
        {"tlb2Underline", "format-text-underline", letter(QStringLiteral("U"), false, false, true)},
        {"tlb2Color", "format-text-color", colour()},
        {"tlb2LeftJustify", "format-justify-left",
         aligned({0.05, 0.05, 0.05, 0.05}, {0.95, 0.6, 0.85, 0.5})},
        {"tlb2Center", "format-justify-center",
         aligned({0.05, 0.25, 0.15, 0.3}, {0.95, 0.75, 0.85, 0.7})},
        {"tlb2RightJustify", "format-justify-right",
         aligned({0.05, 0.4, 0.15, 0.5}, {0.95, 0.95, 0.95, 0.95})},
        {"tlb2Numbers", "format-list-ordered", list(true)},
        {"tlb2Bullets", "format-list-unordered", list(false)},
        {"tlb2Indent", "format-indent-more", indent(true)},
        {"tlb2Outdent", "format-indent-less", indent(false)},
    }};
    return all;
}

// The key must match exactly, letter case included; an unknown key gives nullptr, which both
// callers check.
const FormatPicture* pictureOf(const QString& key) {
    for (const FormatPicture& picture : pictures())
        if (key == QLatin1String(picture.key)) return &picture;
    return nullptr;
}

QIcon drawn(const Drawing& draw) {
    QIcon icon;
    for (int size : {16, 22, 32}) {
        QPixmap pixmap(size, size);
        // A new pixmap's content is undefined, so it is cleared before painting.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter, size);
        // The painter must let go of the pixmap before the icon takes it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QString FormatIconName(const QString& key) {
    const FormatPicture* picture = pictureOf(key);
    return picture ? QString::fromLatin1(picture->themeName) : QString();
}

QIcon FormatIcon(const QString& key) {
    const FormatPicture* picture = pictureOf(key);
    if (!picture) return {};
    const QString name = QString::fromLatin1(picture->themeName);
    return QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : drawn(picture->draw);
}

} // namespace composer
