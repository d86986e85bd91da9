/*
 * Lays out a row of sunken frames, each holding an icon and a line of text, and reports
 * double-clicks on them. addPanel builds the widgets and hands them to a StatusBarPanel, which
 * keeps plain pointers and passes new texts and pictures straight on to them. The bar filters the
 * events of each frame and looks the frame up among its panels to find which one to report.
 */
#include "platform/controls/StatusBar.h"

#include "platform/Twips.h"
#include "platform/controls/TextLine.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

namespace platform::controls {

namespace {
constexpr int kPictureSize = 16;
}

StatusBarPanel::StatusBarPanel(int index, const QString& key, QWidget* box, QLabel* icon,
                               TextLine* text)
    : index_(index), key_(key), box_(box), icon_(icon), text_(text) {}

QString StatusBarPanel::text() const {
    return text_->text();
}

void StatusBarPanel::setText(const QString& text) {
    text_->setText(text);
}

void StatusBarPanel::setPicture(const QIcon& picture) {
    picture_ = picture;
    // No taller than a line of the panel's text: a picture must not grow the bar.
    const int side = std::min(kPictureSize, text_->sizeHint().height());
    icon_->setPixmap(picture.isNull() ? QPixmap() : picture.pixmap(side, side));
    // A hidden icon takes no room in the layout, so a panel without a picture starts with its
    // text.
    icon_->setVisible(!picture.isNull());
}

StatusBar::StatusBar(ControlCollection& owner, const QString& name, int index)
    : Control(owner, name, index, new QWidget) {
    auto* row = new QHBoxLayout(widget());
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
}

StatusBar::~StatusBar() = default;

StatusBarPanel& StatusBar::addPanel(const QString& key, int widthTwips, bool stretch) {
    auto* box = new QFrame;
    box->setFrameShape(QFrame::Panel);
    box->setFrameShadow(QFrame::Sunken);
    box->setMinimumWidth(twipsToPixels(widthTwips));
    auto* inner = new QHBoxLayout(box);
    inner->setContentsMargins(3, 1, 3, 1);
    auto* icon = new QLabel;
    icon->setVisible(false);
    auto* text = new TextLine;
    // The stretching panel has the room the others leave, and its text (the status line) may
    // change many times a second; another panel widens to show its text whole.
    text->setFitsText(!stretch);
    inner->addWidget(icon);
    inner->addWidget(text, 1);
    static_cast<QHBoxLayout*>(widget()->layout())->addWidget(box, stretch ? 1 : 0);
    box->installEventFilter(this);
    // The number is worked out before the panel goes in, so the first gets 0 + 1 = 1. Panels live
    // on the heap, so the reference returned here stays good when the vector grows.
    panels_.push_back(std::unique_ptr<StatusBarPanel>(
        new StatusBarPanel(int(panels_.size()) + 1, key, box, icon, text)));
    return *panels_.back();
}

StatusBarPanel* StatusBar::panel(int index) const {
    return index >= 1 && index <= panelCount() ? panels_[size_t(index - 1)].get() : nullptr;
}

StatusBarPanel* StatusBar::panel(const QString& key) const {
    for (const auto& panel : panels_) {
        if (panel->key() == key) return panel.get();
    }
    return nullptr;
}

// The icon and the text line leave mouse events unhandled, so a double-click on them goes on to
// the frame and reaches this filter. The base returns false, which lets the frame have the event
// as well.
bool StatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (const auto& panel : panels_) {
            if (panel->widget() == watched) emit panelDblClick(panel.get());
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform::controls

#include "moc_StatusBar.cpp"
