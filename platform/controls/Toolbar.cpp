/*
 * Puts numbered buttons, separators and placeholders on a Qt toolbar and turns clicks into
 * signals. Each ToolbarButton stands over one QAction, which holds its caption and its enabled,
 * visible and pressed state, so there is no second copy to keep in step. addButton, addSeparator
 * and addPlaceholder make the action and leave the numbering to add(). A user's click arrives
 * through the action's triggered signal, while click() and clickButtonMenu() raise the toolbar's
 * signals directly.
 */
#include "platform/controls/Toolbar.h"

#include "platform/Twips.h"
#include "platform/controls/ImageList.h"

#include <QAction>
#include <QMenu>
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

int ToolbarButton::value() const {
    return action_->isChecked() ? 1 : 0;
}

void ToolbarButton::setValue(int value) {
    // The action has to be checkable before it can show as pressed, and it stays checkable after a
    // 0. A value other than 1, such as 2, releases the button.
    action_->setCheckable(true);
    action_->setChecked(value == 1);
}

QString ToolbarButton::buttonMenuText(int entry) const {
    return entry >= 1 && entry <= buttonMenuCount() ? entries_[entry - 1]->text() : QString();
}

void ToolbarButton::setButtonMenuText(int entry, const QString& text) {
    if (entry >= 1 && entry <= buttonMenuCount()) entries_[entry - 1]->setText(text);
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
    // The picture is fetched only here, so setImageList has to be called before the buttons are
    // added.
    if (images_) action->setIcon(images_->icon(image));
    bar_->addAction(action);
    if (QWidget* shown = bar_->widgetForAction(action)) shown->setMinimumWidth(captionWidth());
    ToolbarButton& button = add(key, action, image);
    button.setTag(tag);
    // Listens to triggered, which setChecked does not raise, so neither setValue nor the flip back
    // below counts as a click. With value 1, a click makes Qt uncheck the action, the flip
    // restores 1, and only then do the handlers run and read 1.
    connect(action, &QAction::triggered, this, [this, b = &button] {
        // Qt presses a checkable button by itself; it keeps the value its code gave it.
        if (b->action()->isCheckable()) b->action()->setChecked(!b->action()->isChecked());
        emit buttonClick(b);
    });
    return button;
}

ToolbarButton& Toolbar::addSeparator() {
    return add(QString(), bar_->addSeparator(), 0);
}

ToolbarButton& Toolbar::addPlaceholder(int widthTwips) {
    auto* holder = new QWidget;
    holder->setFixedWidth(twipsToPixels(widthTwips));
    ToolbarButton& button = add(QString(), bar_->addWidget(holder), 0);
    // Marks the button as a placeholder, which makes setShowCaptions leave its fixed width alone.
    button.container_ = holder;
    return button;
}

ToolbarButton& Toolbar::add(const QString& key, QAction* action, int image) {
    action->setObjectName(key);
    buttons_.push_back(std::unique_ptr<ToolbarButton>(
        new ToolbarButton(int(buttons_.size()) + 1, key, action, image)));
    return *buttons_.back();
}

int Toolbar::addButtonMenu(ToolbarButton& button, const QString& text) {
    QMenu* menu = button.action()->menu<QMenu*>();
    if (!menu) {
        // An action does not take ownership of its menu, so the bar is made the parent that
        // deletes it.
        menu = new QMenu(bar_);
        button.action()->setMenu(menu);
        // In this popup mode the arrow alone opens the menu, and the rest of the button still
        // raises buttonClick.
        if (auto* shown = qobject_cast<QToolButton*>(bar_->widgetForAction(button.action())))
            shown->setPopupMode(QToolButton::MenuButtonPopup);
    }
    QAction* entry = menu->addAction(text);
    button.entries_.append(entry);
    // Counted after the append, so the first entry is number 1. The handler below keeps this
    // number for good, which holds because entries are only added at the end.
    const int number = button.buttonMenuCount();
    connect(entry, &QAction::triggered, this,
            [this, b = &button, number] { emit buttonMenuClick(b, number); });
    return number;
}

void Toolbar::setShowCaptions(bool on) {
    // The style is set first because captionWidth() reads it: 56 with captions, 0 without.
    bar_->setToolButtonStyle(on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    for (const auto& button : buttons_) {
        if (QWidget* shown = bar_->widgetForAction(button->action()); shown && !button->container())
            shown->setMinimumWidth(captionWidth());
    }
}

int Toolbar::captionWidth() const {
    return bar_->toolButtonStyle() == Qt::ToolButtonIconOnly ? 0 : kButtonWidth;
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
    // Goes past the action, so the pressed state is not touched and needs no flip back.
    if (button.enabled() && button.visible()) emit buttonClick(&button);
}

void Toolbar::clickButtonMenu(ToolbarButton& button, int entry) {
    if (button.enabled() && button.visible() && entry >= 1 && entry <= button.buttonMenuCount())
        emit buttonMenuClick(&button, entry);
}

} // namespace platform::controls

#include "moc_Toolbar.cpp"
