#include "platform/controls/Label.h"

#include <QLabel>

namespace platform::controls {

Label::Label(ControlCollection& owner, const QString& name, int index)
    : Control(owner, name, index, new QLabel), label_(static_cast<QLabel*>(widget())) {
    // Captions come from files and mail: never read them as markup.
    label_->setTextFormat(Qt::PlainText);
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
