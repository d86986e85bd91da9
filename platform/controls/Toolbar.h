#pragma once
// A toolbar of buttons numbered from 1, each with a key, a caption under its picture (a number
// in the toolbar's image list) and a tag the window uses as it likes. `buttonClick` is raised
// by the user's click on an enabled button and by click(), which acts as that click.
//
// Separators and placeholders count as buttons in the numbering. A placeholder is an empty
// stretch of the bar that carries the window's controls (container()). A button that has menu
// entries is a drop-down: its arrow opens them, and choosing one raises `buttonMenuClick` with
// the entry's number (from 1), as clickButtonMenu() does. A button shows pressed while its
// value is 1; only code sets the value.

#include "platform/controls/Control.h"

#include <QList>
#include <QObject>
#include <memory>
#include <vector>

class QAction;
class QToolBar;

namespace platform::controls {

class ImageList;

class ToolbarButton {
public:
    int index() const { return index_; }
    QString key() const { return key_; }
    QString caption() const;
    void setCaption(const QString& text);
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    bool enabled() const;
    void setEnabled(bool on);
    bool visible() const;
    void setVisible(bool on);
    int image() const { return image_; }
    QAction* action() const { return action_; }

    // 1 while the button shows pressed, 0 while released.
    int value() const;
    void setValue(int value);

    // The menu entries of a drop-down button, numbered from 1; "" for a number out of range.
    int buttonMenuCount() const { return int(entries_.size()); }
    QString buttonMenuText(int entry) const;
    void setButtonMenuText(int entry, const QString& text);

    // The widget of a placeholder, which the window's controls are placed on; null otherwise.
    QWidget* container() const { return container_; }

private:
    friend class Toolbar;
    ToolbarButton(int index, const QString& key, QAction* action, int image);

    int index_;
    QString key_;
    QString tag_;
    QAction* action_;
    int image_;
    QList<QAction*> entries_;
    QWidget* container_ = nullptr;
};

class Toolbar : public QObject, public Control {
    Q_OBJECT
public:
    Toolbar(ControlCollection& owner, const QString& name, int index = 0);
    ~Toolbar() override;

    // The pictures of the buttons; the list is the window's and must outlive the toolbar.
    void setImageList(const ImageList* images) { images_ = images; }
    // Adds a button at the end, enabled, and returns it.
    ToolbarButton& addButton(const QString& key, const QString& caption, const QString& tag,
                             int image);
    ToolbarButton& addSeparator();
    // A placeholder `widthTwips` wide, as high as the bar.
    ToolbarButton& addPlaceholder(int widthTwips);
    // Adds an entry at the end of the button's menu and returns its number.
    int addButtonMenu(ToolbarButton& button, const QString& text);
    // Whether buttons show their captions under their pictures (the start) or pictures only.
    void setShowCaptions(bool on);
    int buttonCount() const { return int(buttons_.size()); }
    // The button of that number (from 1) or key; nullptr when there is none.
    ToolbarButton* button(int index) const;
    ToolbarButton* button(const QString& key) const;
    // The user's click: raises buttonClick unless the button is disabled or hidden.
    void click(ToolbarButton& button);
    // The user's choice of a menu entry: raises buttonMenuClick unless the button is disabled or
    // hidden, or the entry does not exist.
    void clickButtonMenu(ToolbarButton& button, int entry);

    ControlKind kind() const override { return ControlKind::Toolbar; }
    QString valueText() const override { return {}; }
    void setValueText(const QString& text) override { (void)text; }

signals:
    void buttonClick(platform::controls::ToolbarButton* button);
    void buttonMenuClick(platform::controls::ToolbarButton* button, int entry);

private:
    ToolbarButton& add(const QString& key, QAction* action, int image);
    // The least width of a button: captioned buttons keep one width whatever their caption.
    int captionWidth() const;

    QToolBar* bar_;
    const ImageList* images_ = nullptr;
    std::vector<std::unique_ptr<ToolbarButton>> buttons_;
};

} // namespace platform::controls
