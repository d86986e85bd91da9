#include "platform/controls/Label.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace platform::controls {

Label::Label(ControlCollection& owner, const QString& name, int index)
    : Control(owner, name, index, new QLabel), label_(static_cast<QLabel*>(widget())) {
    // Captions come from files and mail: never read them as markup.
    label_->setTextFormat(Qt::PlainText);
    label_->installEventFilter(this);
}

bool Label::eventFilter(QObject* watched, QEvent* event) {
    if (watched == label_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        emit clicked();
    return QObject::eventFilter(watched, event);
}

QString Label::caption() const {
    return label_->text();
}

void Label::setCaption(const QString& text) {
    if (text == label_->text()) return;
    label_->setText(text);
    emit changed();
}

} // namespace platform::controls

#include "moc_Label.cpp"
