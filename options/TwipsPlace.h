#pragma once
// Places a control's widget in `container` at a position and size given in twips, as the
// option dialogs lay out their fixed forms.

#include "platform/Twips.h"
#include "platform/controls/Control.h"

#include <QWidget>

namespace options {

inline void placeTwips(platform::controls::Control& control, QWidget* container, int left, int top,
                       int width, int height) {
    using platform::twipsToPixels;
    control.widget()->setParent(container);
    control.widget()->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                                  twipsToPixels(height));
}

} // namespace options
