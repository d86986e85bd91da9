/*
 * Presents a caption through one of two widgets chosen at construction, a QLabel or a TextLine.
 * The caption methods use line_ when the widget is a TextLine and label_ otherwise, and an event
 * filter on the widget supplies the clicks.
 */
#include "platform/controls/Label.h"

#include "platform/controls/TextLine.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace platform::controls {

namespace {
QWidget* labelWidget(Label::Fit fit) {
    if (fit == Label::Fit::Line) return new TextLine;
    auto* label = new QLabel;
    // Captions come from files and mail: never read them as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

// qobject_cast gives null for a widget of another type, and the caption methods choose by that.
Label::Label(ControlCollection& owner, const QString& name, int index, Fit fit)
    : Control(owner, name, index, labelWidget(fit)), label_(qobject_cast<QLabel*>(widget())),
      line_(qobject_cast<TextLine*>(widget())) {
    widget()->installEventFilter(this);
}

bool Label::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        emit clicked();
    // The release is only observed, so the widget still receives it.
    return QObject::eventFilter(watched, event);
}

QString Label::caption() const {
    return line_ ? line_->text() : label_->text();
}

void Label::setCaption(const QString& text) {
    // An unchanged caption raises nothing, so a handler of changed that sets the same text again
    // does not loop.
    if (text == caption()) return;
    if (line_)
        line_->setText(text);
    else
        label_->setText(text);
    emit changed();
}

} // namespace platform::controls

#include "moc_Label.cpp"
