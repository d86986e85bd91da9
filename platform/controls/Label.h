#pragma once
// A label showing a caption as plain text. `changed` is raised whenever the caption changes.

#include "platform/controls/Control.h"

#include <QObject>

class QLabel;

namespace platform::controls {

class Label : public QObject, public Control {
    Q_OBJECT
public:
    Label(ControlCollection& owner, const QString& name, int index = 0);

    QString caption() const;
    void setCaption(const QString& text);

    ControlKind kind() const override { return ControlKind::Label; }
    QString valueText() const override { return caption(); }
    void setValueText(const QString& text) override { setCaption(text); }

signals:
    void changed();
    // A left click on the label.
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* label_;
};

} // namespace platform::controls
