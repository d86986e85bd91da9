#include "platform/controls/TabStrip.h"

#include "platform/Twips.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace platform::controls {

namespace {

// A tab bar that draws the panel of its client area under its row of tabs.
class StripBar : public QTabBar {
public:
    int rowHeight() const { return sizeHint().height(); }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (height() > rowHeight()) {
            QPainter painter(this);
            QStyleOptionTabWidgetFrame panel;
            panel.initFrom(this);
            panel.rect = QRect(0, rowHeight() - 1, width(), height() - rowHeight() + 1);
            style()->drawPrimitive(QStyle::PE_FrameTabWidget, &panel, &painter, this);
        }
        QTabBar::paintEvent(event);
    }
};

} // namespace

TabStrip::TabStrip(ControlCollection& owner, const QString& name, int index)
    : Control(owner, name, index, new StripBar), bar_(static_cast<QTabBar*>(widget())) {
    bar_->setExpanding(false);
    // The panel under the row stands for the base line, which would sit at the strip's bottom.
    bar_->setDrawBase(false);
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

int TabStrip::clientHeight() const {
    return pixelsToTwips(bar_->height() - static_cast<StripBar*>(bar_)->rowHeight());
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

#include "moc_TabStrip.cpp"
