/*
 * Shows a picture in a label and turns the label's mouse events into the control's signals. The
 * label subclass points back at its control and forwards each press, move and release; a left
 * release inside the picture raises mouseUp first and the click after it.
 */
#include "platform/controls/Image.h"

#include "platform/controls/MouseEvents.h"

#include <QLabel>
#include <QMouseEvent>

namespace platform::controls {

namespace {
class ImageWidget : public QLabel {
public:
    // Set by the Image constructor once the widget exists; the mouse handlers use it without a
    // check.
    Image* control = nullptr;

protected:
    // Taken, so the moves and the release that makes the click come here too.
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        raiseMouseEvent(control, &Image::mouseDown, mouseButtonOf(event->button()), event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        QLabel::mouseMoveEvent(event);
        // A move has no button of its own, so the buttons held down are passed instead.
        raiseMouseEvent(control, &Image::mouseMove, mouseButtonOf(event->buttons()), event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        raiseMouseEvent(control, &Image::mouseUp, mouseButtonOf(event->button()), event);
        // After a press the release arrives even from outside, so dragging off the picture before
        // letting go makes no click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            control->click();
    }
};
} // namespace

Image::Image(ControlCollection& owner, const QString& name, int index)
    : Control(owner, name, index, new ImageWidget), label_(static_cast<QLabel*>(widget())) {
    static_cast<ImageWidget*>(label_)->control = this;
}

void Image::setPicture(const QIcon& picture, QSize size) {
    picture_ = picture;
    // A null icon empties the label, which still takes the given size.
    label_->setPixmap(picture.isNull() ? QPixmap() : picture.pixmap(size));
    label_->setFixedSize(size);
}

} // namespace platform::controls

#include "moc_Image.cpp"
