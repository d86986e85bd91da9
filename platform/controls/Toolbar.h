#pragma once
// A toolbar of buttons numbered from 1, each with a key, a caption under its picture (a number
// in the toolbar's image list) and a tag the window uses as it likes. `buttonClick` is raised
// by the user's click on an enabled button and by click(), which acts as that click.

#include "platform/controls/Control.h"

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

private:
    friend class Toolbar;
    ToolbarButton(int index, const QString& key, QAction* action, int image);

    int index_;
    QString key_;
    QString tag_;
    QAction* action_;
    int image_;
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
    int buttonCount() const { return int(buttons_.size()); }
    // The button of that number (from 1) or key; nullptr when there is none.
    ToolbarButton* button(int index) const;
    ToolbarButton* button(const QString& key) const;
    // The user's click: raises buttonClick unless the button is disabled or hidden.
    void click(ToolbarButton& button);

    ControlKind kind() const override { return ControlKind::Toolbar; }
    QString valueText() const override { return {}; }
    void setValueText(const QString& text) override { (void)text; }

signals:
    void buttonClick(platform::controls::ToolbarButton* button);

private:
    QToolBar* bar_;
    const ImageList* images_ = nullptr;
    std::vector<std::unique_ptr<ToolbarButton>> buttons_;
};

} // namespace platform::controls
