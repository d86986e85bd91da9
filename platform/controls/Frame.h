#pragma once
// A frame: a captioned group box, or a borderless container such as a tab page. The window
// places other controls' widgets in it (container()).

#include "platform/controls/Control.h"

#include <QObject>

namespace platform::controls {

enum class FrameStyle { Captioned, Borderless };

class Frame : public QObject, public Control {
    Q_OBJECT
public:
    Frame(ControlCollection& owner, const QString& name, int index = 0,
          FrameStyle style = FrameStyle::Captioned);

    QString caption() const { return caption_; }
    void setCaption(const QString& text);
    // The widget that holds the frame's controls.
    QWidget* container() const { return widget(); }

    ControlKind kind() const override { return ControlKind::Frame; }
    QString valueText() const override { return caption_; }
    void setValueText(const QString& text) override { (void)text; }

private:
    FrameStyle style_;
    QString caption_;
};

} // namespace platform::controls
