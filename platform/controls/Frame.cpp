/*
 * Wraps either a titled group box or a plain borderless frame, chosen once at construction.
 */
#include "platform/controls/Frame.h"

#include <QFrame>
#include <QGroupBox>

namespace platform::controls {

namespace {
QWidget* frameWidget(FrameStyle style) {
    if (style == FrameStyle::Captioned) return new QGroupBox;
    auto* plain = new QFrame;
    plain->setFrameShape(QFrame::NoFrame);
    return plain;
}
} // namespace

Frame::Frame(ControlCollection& owner, const QString& name, int index, FrameStyle style)
    : Control(owner, name, index, frameWidget(style)), style_(style) {}

void Frame::setCaption(const QString& text) {
    caption_ = text;
    // The cast holds only for a captioned frame, whose widget is a QGroupBox; a borderless one
    // just remembers its caption.
    if (style_ == FrameStyle::Captioned) static_cast<QGroupBox*>(widget())->setTitle(text);
}

} // namespace platform::controls

#include "moc_Frame.cpp"
