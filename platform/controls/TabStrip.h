#pragma once
// A strip of tabs, numbered from 1, one of them selected. `clicked` is raised whenever a tab is
// selected, by the user or by select(), also when that tab was selected already, so a window
// can show the page of the tab it selects at start. Adding tabs raises nothing; the first tab
// added is the selected one.
//
// The strip may be made taller than its row of tabs: the area under the row is its client area,
// drawn as the panel the tabs belong to, on which the window lays its pages.

#include "platform/controls/Control.h"

#include <QObject>

class QTabBar;

namespace platform::controls {

class TabStrip : public QObject, public Control {
    Q_OBJECT
public:
    TabStrip(ControlCollection& owner, const QString& name, int index = 0);

    void addTab(const QString& caption);
    int tabCount() const;
    // The caption of tab `tab`; "" when there is none.
    QString caption(int tab) const;
    // The selected tab's number; 0 with no tabs.
    int selectedIndex() const;
    QString selectedCaption() const { return caption(selectedIndex()); }
    // Selects tab `tab`; a number with no tab changes nothing and raises nothing.
    void select(int tab);
    // The height of the client area under the row of tabs, in twips; negative when the strip is
    // less tall than its row.
    int clientHeight() const;

    ControlKind kind() const override { return ControlKind::TabStrip; }
    QString valueText() const override { return {}; }
    void setValueText(const QString& text) override { (void)text; }

signals:
    void clicked();

private:
    QTabBar* bar_;
};

} // namespace platform::controls
