#pragma once
// Menu pop-up double: records the names of the menus popped up, in order, and opens nothing.

#include "platform/controls/Menu.h"

#include <QStringList>

namespace testing_support {

class FakeMenuPopup : public platform::controls::MenuPopup {
public:
    QStringList shown;
    void popup(platform::controls::MenuItem& menu, const QPoint&) override {
        shown.append(menu.name());
    }
};

} // namespace testing_support
