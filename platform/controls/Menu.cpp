/*
 * Builds pop-up menus from Qt actions and menus. A MenuItem wraps one action and gets a QMenu when
 * it is made on a window or when a first item is made on it. The user's choice arrives as the
 * action's triggered signal and leaves as clicked, which MenuItemArray turns into a handler call
 * with the index. Showing a menu goes through the MenuPopup service.
 */
#include "platform/controls/Menu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QWidget>

namespace platform::controls {

MenuItem::MenuItem(QWidget* window, const QString& name, const QString& caption)
    : name_(name), caption_(caption), action_(new QAction(caption, window)) {
    action_->setObjectName(name);
    ensureMenu();
}

MenuItem::MenuItem(MenuItem& parent, const QString& name, const QString& caption, int index)
    : name_(name), index_(index), caption_(caption) {
    QMenu* holder = parent.ensureMenu();
    action_ = new QAction(holder);
    action_->setObjectName(name);
    showCaption(caption);
    holder->addAction(action_);
    // The tick is restored before clicked goes out, so a setChecked in the handler has the last
    // word.
    connect(action_, &QAction::triggered, this, [this] {
        // Qt ticks a checkable item by itself; the item keeps the state its code gave it.
        action_->setChecked(checked_);
        emit clicked();
    });
}

MenuItem::~MenuItem() {
    // This also deletes the actions and submenus that Qt parents to the menu. The QPointers of
    // child items then turn null, so a child may be destroyed before or after its parent.
    delete menu_.data();
    delete action_.data();
}

QMenu* MenuItem::menu() const {
    return menu_.data();
}

QAction* MenuItem::action() const {
    return action_.data();
}

QMenu* MenuItem::ensureMenu() {
    if (!menu_) {
        // The action's parent is the window for a top-level item and otherwise the menu holding
        // the action, which thus owns the submenu.
        menu_ = new QMenu(caption_, qobject_cast<QWidget*>(action_->parent()));
        menu_->setObjectName(name_);
        action_->setMenu(menu_.data());
    }
    return menu_;
}

void MenuItem::setCaption(const QString& text) {
    caption_ = text;
    showCaption(text);
    if (menu_) menu_->setTitle(text);
}

void MenuItem::showCaption(const QString& text) {
    const bool separator = text == u"-" && action_->menu<QMenu*>() == nullptr;
    action_->setSeparator(separator);
    // A separator with a text is drawn as a section title showing it: "-" is only a line.
    action_->setText(separator ? QString() : text);
}

void MenuItem::setChecked(bool on) {
    checked_ = on;
    action_->setCheckable(on);
    action_->setChecked(on);
}

bool MenuItem::enabled() const {
    return action_->isEnabled();
}

void MenuItem::setEnabled(bool on) {
    action_->setEnabled(on);
}

bool MenuItem::visible() const {
    return action_->isVisible();
}

void MenuItem::setVisible(bool on) {
    action_->setVisible(on);
}

void MenuItem::click() {
    // A top-level item has its menu from the start, so this returns for it too.
    if (!enabled() || !visible() || action_->isSeparator() || menu_) return;
    emit clicked();
}

void MenuItem::popup(const QPoint& globalPos) {
    menuPopup().popup(*this, globalPos);
}

void MenuItem::popup() {
    popup(QCursor::pos());
}

MenuItem& MenuItemArray::load(int index, const QString& caption) {
    auto found = items_.find(index);
    if (found != items_.end()) {
        found->second->setCaption(caption);
        return *found->second;
    }
    auto item = std::make_unique<MenuItem>(parent_, name_, caption, index);
    // handler_ is read at the moment of choice, so one set after load still serves this item. The
    // captured this requires the array to stay at its address while items are loaded.
    QObject::connect(item.get(), &MenuItem::clicked, [this, index] {
        if (handler_) handler_(index);
    });
    return *items_.emplace(index, std::move(item)).first->second;
}

void MenuItemArray::unload(int index) {
    items_.erase(index);
}

MenuItem& MenuItemArray::operator[](int index) const {
    const auto found = items_.find(index);
    if (found == items_.end())
        qFatal("Menu item array %s has no element %d", qPrintable(name_), index);
    return *found->second;
}

QList<int> MenuItemArray::indexes() const {
    QList<int> all;
    for (const auto& item : items_)
        all.append(item.first);
    return all;
}

namespace {
class QtMenuPopup : public MenuPopup {
public:
    void popup(MenuItem& menu, const QPoint& globalPos) override {
        // exec returns once the menu has closed; an item without a menu shows nothing.
        if (QMenu* shown = menu.menu()) shown->exec(globalPos);
    }
};
} // namespace

} // namespace platform::controls

namespace platform {
template <>
controls::MenuPopup& defaultService<controls::MenuPopup>() {
    static controls::QtMenuPopup real;
    return real;
}
} // namespace platform

#include "moc_Menu.cpp"
