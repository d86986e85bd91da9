#pragma once
// A status bar of panels numbered from 1, each with a key, a text and a picture. The last
// panel added with `stretch` takes the room the others leave. A panel keeps its size whatever its
// text: a new text only repaints it, and one too long for it is cut with an ellipsis.
// `panelDblClick` is raised when the user double-clicks a panel.

#include "platform/controls/Control.h"

#include <QIcon>
#include <QObject>
#include <memory>
#include <vector>

class QLabel;

namespace platform::controls {

class TextLine;

class StatusBarPanel {
public:
    int index() const { return index_; }
    QString key() const { return key_; }
    QString text() const;
    void setText(const QString& text);
    QIcon picture() const { return picture_; }
    void setPicture(const QIcon& picture);
    QWidget* widget() const { return box_; }

private:
    friend class StatusBar;
    StatusBarPanel(int index, const QString& key, QWidget* box, QLabel* icon, TextLine* text);

    int index_;
    QString key_;
    QWidget* box_;
    QLabel* icon_;
    TextLine* text_;
    QIcon picture_;
};

class StatusBar : public QObject, public Control {
    Q_OBJECT
public:
    StatusBar(ControlCollection& owner, const QString& name, int index = 0);
    ~StatusBar() override;

    // Adds a panel at the end. `widthTwips` is its least width.
    StatusBarPanel& addPanel(const QString& key, int widthTwips, bool stretch);
    int panelCount() const { return int(panels_.size()); }
    // The panel of that number (from 1) or key; nullptr when there is none.
    StatusBarPanel* panel(int index) const;
    StatusBarPanel* panel(const QString& key) const;

    ControlKind kind() const override { return ControlKind::StatusBar; }
    QString valueText() const override { return {}; }
    void setValueText(const QString& text) override { (void)text; }

signals:
    void panelDblClick(platform::controls::StatusBarPanel* panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<std::unique_ptr<StatusBarPanel>> panels_;
};

} // namespace platform::controls
