/*
 * Draws a link and turns a left click or the Space key into an activation that opens the target or
 * signals the parent. Which link is hot, which has the focus and whether Space is down live in one
 * process-wide record, so no two links can be hot or focused together. RegisterUrlClass has to run
 * before the first link is created, because it makes the fonts that painting takes from that
 * record. The event handlers update the record and then ask their own widget to redraw.
 */
#include "installer/UrlText.h"

#include "installer/DesktopOpener.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace installer {

namespace {

// State shared by every link of the process, as the class's own.
struct UrlClass {
    bool registered = false;
    QFont normal;
    QFont underlined;
    // Borrowed pointers to living widgets; the destructor of a link clears those that point to it.
    Zel_URLText* hot = nullptr;
    Zel_URLText* focused = nullptr;
    // Set or cleared by each key press, used up by the next key release and dropped when a link
    // loses the focus.
    bool spacePressed = false;
};

UrlClass& urlClass() {
    static UrlClass state;
    return state;
}

const QString kFace = QStringLiteral("MS Sans Serif");
constexpr int kPoints = 8;

} // namespace

// Points are 1/72 inch, so 8 points at 96 dots per inch give 10.67, rounded to 11 pixels. Without
// a screen 96 is assumed, and the lower bound of 1 is there because Qt rejects a pixel size of
// zero.
QFont MakeFont(const QString& face, int points, bool bold, bool italic, bool underline,
               bool strikeOut) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    QFont font(face);
    font.setPixelSize(qMax(1, qRound(points * dpi / 72.0)));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    return font;
}

bool RegisterUrlClass() {
    UrlClass& c = urlClass();
    // A repeated call keeps the existing fonts, and with them the screen resolution of the first
    // call.
    if (!c.registered) {
        c.normal = MakeFont(kFace, kPoints, false, false, false, false);
        c.underlined = MakeFont(kFace, kPoints, false, false, true, false);
        c.registered = true;
    }
    return true;
}

bool UnregisterUrlClass() {
    UrlClass& c = urlClass();
    if (!c.registered) return false;
    // Assigning a fresh record also forgets the hot and focused links and a pending Space.
    c = UrlClass();
    return true;
}

Zel_URLText* Zel_URLText::create(QWidget* parent, int id, const QString& text, bool centred,
                                 DesktopOpener& opener) {
    if (!urlClass().registered) return nullptr;
    return new Zel_URLText(parent, id, text, centred, opener);
}

Zel_URLText::Zel_URLText(QWidget* parent, int id, const QString& text, bool centred,
                         DesktopOpener& opener)
    : QWidget(parent), id_(id), text_(text), centred_(centred), opener_(opener) {
    // Without tracking, Qt reports mouse moves only while a button is held, and hovering could not
    // make the link hot.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

Zel_URLText::~Zel_URLText() {
    UrlClass& c = urlClass();
    if (c.hot == this) c.hot = nullptr;
    if (c.focused == this) c.focused = nullptr;
}

void Zel_URLText::setText(const QString& text) {
    text_ = text;
    update();
}

QString Zel_URLText::caption() const {
    return text_.section(u'#', 0, 0);
}

// Only the first "#" divides the text: "Home#a#b" has the caption "Home" and the target "a#b".
QString Zel_URLText::target() const {
    const int hash = int(text_.indexOf(u'#'));
    return hash < 0 ? text_ : text_.mid(hash + 1);
}

bool Zel_URLText::isHot() const {
    return urlClass().hot == this;
}
bool Zel_URLText::isFocusedLink() const {
    return urlClass().focused == this;
}

// The disabled colour is tested first, so it wins even while the link is hot.
QColor Zel_URLText::textColor() const {
    if (!isEnabled()) return palette().color(QPalette::Disabled, QPalette::WindowText);
    return isHot() ? QColor(255, 0, 0) : QColor(0, 0, 200);
}

void Zel_URLText::setHot(bool hot) {
    UrlClass& c = urlClass();
    // A link gives up the hot state only if it holds it, so a late leave event cannot cool another
    // link.
    if (hot)
        c.hot = this;
    else if (c.hot == this)
        c.hot = nullptr;
    update();
}

void Zel_URLText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFont font = isHot() ? urlClass().underlined : urlClass().normal;
    painter.setFont(font);
    painter.setPen(textColor());
    // The two-pixel inset leaves room for the focus frame above and to the left of the caption.
    const QRect inner = rect().adjusted(2, 2, 0, 0);
    const int align = (centred_ ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
    painter.drawText(inner, align, caption());
    if (!isFocusedLink()) return;
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(caption());
    // In a widget 100 wide, inner starts at 2 and is 98 wide; a centred caption of 40 gives 2 + 49
    // - 20 - 2 = 29, two pixels left of the text.
    const int x0 = centred_ ? inner.left() + inner.width() / 2 - width / 2 - 2 : inner.left() - 2;
    QPen dotted(palette().color(QPalette::Shadow), 1, Qt::DotLine);
    painter.setPen(dotted);
    painter.drawRect(
        QRect(QPoint(x0, inner.top() - 2), QPoint(x0 + width + 4, inner.top() + metrics.height())));
}

void Zel_URLText::keyPressEvent(QKeyEvent* event) {
    urlClass().spacePressed = event->key() == Qt::Key_Space;
}

void Zel_URLText::keyReleaseEvent(QKeyEvent* event) {
    UrlClass& c = urlClass();
    const bool activate = event->key() == Qt::Key_Space && c.spacePressed;
    c.spacePressed = false;
    if (activate) Activate();
}

void Zel_URLText::mouseMoveEvent(QMouseEvent* event) {
    if (!isHot())
        setHot(true);
    else if (!rect().contains(event->position().toPoint()))
        setHot(false);
}

void Zel_URLText::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Recorded here too, since setFocus raises no focus event when the link already has the focus.
    urlClass().focused = this;
    setFocus(Qt::MouseFocusReason);
    update();
}

void Zel_URLText::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Activate();
}

void Zel_URLText::leaveEvent(QEvent*) {
    setHot(false);
}

void Zel_URLText::focusInEvent(QFocusEvent*) {
    urlClass().focused = this;
    update();
}

void Zel_URLText::focusOutEvent(QFocusEvent*) {
    UrlClass& c = urlClass();
    if (c.focused == this) c.focused = nullptr;
    c.spacePressed = false;
    update();
}

void Zel_URLText::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(event);
}

// The hot state is cleared and drawn at once with repaint(), because update() would wait for the
// event loop while the opener runs. The override cursor is a stack, so an early return added
// between setting and restoring it would leave the wait cursor on.
void Zel_URLText::Activate() {
    setHot(false);
    repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString target = this->target();
    if (target.contains(u'@')) target.prepend(QStringLiteral("mailto:"));
    if (target.startsWith(u'~'))
        emit notify(id_);
    else
        opener_.open(target);
    QApplication::restoreOverrideCursor();
}

} // namespace installer
