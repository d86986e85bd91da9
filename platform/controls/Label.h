#pragma once
// A label showing a caption as plain text. `changed` is raised whenever the caption changes.
// A label made as a `Line` keeps its size whatever its caption (TextLine.h): for a status text
// that changes many times a second, which would otherwise lay its window out again each time.

#include "platform/controls/Control.h"

#include <QObject>

class QLabel;

namespace platform::controls {

class TextLine;

class Label : public QObject, public Control {
    Q_OBJECT
public:
    enum class Fit { Caption, Line };
    Label(ControlCollection& owner, const QString& name, int index = 0, Fit fit = Fit::Caption);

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
    QLabel* label_ = nullptr; // or
    TextLine* line_ = nullptr;
};

} // namespace platform::controls
