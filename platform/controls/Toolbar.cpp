#include "platform/controls/Toolbar.h"

#include "platform/controls/ImageList.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>

namespace platform::controls {

namespace {
// Buttons keep one width whether or not they show a caption, so the row does not jump when
// captions come and go.
constexpr int kButtonWidth = 56;
} // namespace

ToolbarButton::ToolbarButton(int index, const QString& key, QAction* action, int image)
    : index_(index), key_(key), action_(action), image_(image) {}

QString ToolbarButton::caption() const {
    return action_->text();
}

void ToolbarButton::setCaption(const QString& text) {
    action_->setText(text);
}

bool ToolbarButton::enabled() const {
    return action_->isEnabled();
}

void ToolbarButton::setEnabled(bool on) {
    action_->setEnabled(on);
}

bool ToolbarButton::visible() const {
    return action_->isVisible();
}

void ToolbarButton::setVisible(bool on) {
    action_->setVisible(on);
}

Toolbar::Toolbar(ControlCollection& owner, const QString& name, int index)
    : Control(owner, name, index, new QToolBar), bar_(static_cast<QToolBar*>(widget())) {
    bar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar_->setMovable(false);
    bar_->setFloatable(false);
    bar_->setIconSize(QSize(24, 24));
}

Toolbar::~Toolbar() = default;

ToolbarButton& Toolbar::addButton(const QString& key, const QString& caption, const QString& tag,
                                  int image) {
    auto* action = new QAction(caption, bar_);
    action->setObjectName(key);
    if (images_) action->setIcon(images_->icon(image));
    bar_->addAction(action);
    if (QWidget* shown = bar_->widgetForAction(action)) shown->setMinimumWidth(kButtonWidth);
    buttons_.push_back(std::unique_ptr<ToolbarButton>(
        new ToolbarButton(int(buttons_.size()) + 1, key, action, image)));
    ToolbarButton* button = buttons_.back().get();
    button->setTag(tag);
    connect(action, &QAction::triggered, this, [this, button] { emit buttonClick(button); });
    return *button;
}

ToolbarButton* Toolbar::button(int index) const {
    return index >= 1 && index <= buttonCount() ? buttons_[size_t(index - 1)].get() : nullptr;
}

ToolbarButton* Toolbar::button(const QString& key) const {
    for (const auto& button : buttons_) {
        if (button->key() == key) return button.get();
    }
    return nullptr;
}

void Toolbar::click(ToolbarButton& button) {
    if (button.enabled() && button.visible()) emit buttonClick(&button);
}

} // namespace platform::controls
