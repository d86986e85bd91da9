#pragma once
// Menus of a window, shown only as pop-ups. A MenuItem made on the window is a top-level menu;
// one made on another item is an item of that menu, and an item that gets items of its own
// becomes a submenu. An item captioned "-" is a separator.
//
//     MenuItem mnuMessage{this, "mnuMessage", "Message"};
//     MenuItem mnuMessageReply{mnuMessage, "mnuMessageReply", "Reply"};
//
// `clicked` is raised when the user chooses the item and by click(), which acts as that choice:
// nothing happens for a disabled or hidden item, a separator or a submenu. Choosing an item
// does not tick or untick it; its handler does that where it wants to.
//
// Pop-ups go through the MenuPopup service, so tests see which menu opened without a modal
// loop.

#include "platform/Service.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QMenu;
class QWidget;

namespace platform::controls {

class MenuItem : public QObject {
    Q_OBJECT
public:
    // A top-level menu of `window`.
    MenuItem(QWidget* window, const QString& name, const QString& caption);
    // An item at the end of `parent`; `index` is its index in its item array (0 alone).
    MenuItem(MenuItem& parent, const QString& name, const QString& caption, int index = 0);
    ~MenuItem() override;
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    QString name() const { return name_; }
    int index() const { return index_; }
    QString caption() const { return caption_; }
    void setCaption(const QString& text);
    bool checked() const { return checked_; }
    void setChecked(bool on);
    bool enabled() const;
    void setEnabled(bool on);
    bool visible() const;
    void setVisible(bool on);
    void click();

    // The menu that shows this item's items; nullptr while it has none.
    QMenu* menu() const;
    QAction* action() const;

    // Pops this menu up at `globalPos` through the MenuPopup service and returns when it has
    // closed (the real service) or at once (a test double).
    void popup(const QPoint& globalPos);
    // The same at the mouse position.
    void popup();

signals:
    void clicked();

private:
    QMenu* ensureMenu();
    void showCaption(const QString& text);

    QString name_;
    int index_ = 0;
    QString caption_;
    bool checked_ = false;
    QPointer<QAction> action_;
    QPointer<QMenu> menu_;
};

// Items of one name told apart by their index, loaded and unloaded while the program runs
// (one per mailbox, one per attachment). Each is added at the end of its menu. The handler
// gets the chosen item's index.
class MenuItemArray {
public:
    MenuItemArray(MenuItem& parent, const QString& name) : parent_(parent), name_(name) {}

    void setHandler(std::function<void(int Index)> handler) { handler_ = std::move(handler); }
    // Adds the item of `index` at the end of the menu; an index already loaded is given the
    // caption and kept where it is.
    MenuItem& load(int index, const QString& caption);
    void unload(int index);
    void clear() { items_.clear(); }
    bool contains(int index) const { return items_.count(index) != 0; }
    // The item of that index; asking for one not loaded is a fault of the caller and ends the
    // program.
    MenuItem& operator[](int index) const;
    // The loaded indexes, ascending.
    QList<int> indexes() const;
    int count() const { return int(items_.size()); }
    QString name() const { return name_; }

private:
    MenuItem& parent_;
    QString name_;
    std::function<void(int)> handler_;
    std::map<int, std::unique_ptr<MenuItem>> items_;
};

// Shows pop-up menus.
class MenuPopup {
public:
    virtual ~MenuPopup() = default;
    virtual void popup(MenuItem& menu, const QPoint& globalPos) = 0;
};

inline MenuPopup& menuPopup() {
    return platform::service<MenuPopup>();
}

} // namespace platform::controls
