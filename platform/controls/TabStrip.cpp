#include "platform/controls/TabStrip.h"

#include <QSignalBlocker>
#include <QTabBar>

namespace platform::controls {

TabStrip::TabStrip(ControlCollection& owner, const QString& name, int index)
    : Control(owner, name, index, new QTabBar), bar_(static_cast<QTabBar*>(widget())) {
    bar_->setExpanding(false);
    bar_->setDrawBase(true);
    connect(bar_, &QTabBar::currentChanged, this, [this] { emit clicked(); });
    // A click on the tab already selected changes nothing Qt reports; the strip still raises it.
    connect(bar_, &QTabBar::tabBarClicked, this, [this](int tab) {
        if (tab >= 0 && tab == bar_->currentIndex()) emit clicked();
    });
}

void TabStrip::addTab(const QString& caption) {
    const QSignalBlocker silent(bar_);
    bar_->addTab(caption);
}

int TabStrip::tabCount() const {
    return bar_->count();
}

QString TabStrip::caption(int tab) const {
    return tab >= 1 && tab <= tabCount() ? bar_->tabText(tab - 1) : QString();
}

int TabStrip::selectedIndex() const {
    return bar_->currentIndex() + 1;
}

void TabStrip::select(int tab) {
    if (tab < 1 || tab > tabCount()) return;
    if (tab == selectedIndex()) {
        emit clicked();
        return;
    }
    bar_->setCurrentIndex(tab - 1);
}

} // namespace platform::controls
