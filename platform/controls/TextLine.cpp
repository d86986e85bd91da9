/*
 * Draws one line of text and tells the layout of a new size only when it must. setText and
 * setFitsText keep the measured width, sizeHint reports it with the font's height, and paintEvent
 * cuts the text to whatever width the layout gave.
 */
#include "platform/controls/TextLine.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace platform::controls {

TextLine::TextLine(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TextLine::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    update();
    if (!fitsText_) return;
    const int width = fontMetrics().horizontalAdvance(text_);
    // Only a new width disturbs the layout: going from "10" to "11" in a font with equally wide
    // digits repaints and stops here.
    if (width == textWidth_) return;
    textWidth_ = width;
    updateGeometry();
}

void TextLine::setFitsText(bool fits) {
    fitsText_ = fits;
    textWidth_ = fits ? fontMetrics().horizontalAdvance(text_) : 0;
    // Done without comparing widths, since changeEvent calls this for a new font, whose height may
    // differ even where the width does not.
    updateGeometry();
}

QSize TextLine::sizeHint() const {
    return {textWidth_, fontMetrics().height()};
}

QSize TextLine::minimumSizeHint() const {
    return sizeHint();
}

void TextLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QString shown = fontMetrics().elidedText(text_, Qt::ElideRight, width());
    QStyleOption option;
    option.initFrom(this);
    style()->drawItemText(&painter, rect(), int(Qt::AlignLeft | Qt::AlignVCenter), option.palette,
                          isEnabled(), shown, foregroundRole());
}

void TextLine::changeEvent(QEvent* event) {
    // A new font is a new height, and a new width of a text it fits.
    if (event->type() == QEvent::FontChange) setFitsText(fitsText_);
    QWidget::changeEvent(event);
}

} // namespace platform::controls

#include "moc_TextLine.cpp"
