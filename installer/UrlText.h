#pragma once
// The link control: a caption drawn like a web link ("caption#target"; without "#" the text
// is both) that opens its target through the desktop opener on a click or Space. A target
// starting with "~" opens nothing and raises notify(id) for the parent instead.

#include <QColor>
#include <QFont>
#include <QWidget>

namespace installer {

class DesktopOpener;

// The link class: registered once per run; links cannot be made before.
bool RegisterUrlClass();
// False when it was not registered; otherwise drops its fonts and unregisters it.
bool UnregisterUrlClass();
// A font of the installer's face at `points` points, as pixels of the screen's resolution.
QFont MakeFont(const QString& face, int points, bool bold, bool italic, bool underline,
               bool strikeOut);

class Zel_URLText : public QWidget {
    Q_OBJECT
public:
    // The link, or nullptr when the class is not registered. `centred` is the centring style.
    static Zel_URLText* create(QWidget* parent, int id, const QString& text, bool centred,
                               DesktopOpener& opener);

    ~Zel_URLText() override;

    int id() const { return id_; }
    void setText(const QString& text);
    QString text() const { return text_; }
    // The part before the first "#"; the part after it (the whole text without one).
    QString caption() const;
    QString target() const;
    // The colour the caption is drawn in now: grey when disabled, red when hot, else blue.
    QColor textColor() const;
    bool isHot() const;
    bool isFocusedLink() const;

signals:
    // The window message 1124 of the original: a "~" target was activated.
    void notify(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Zel_URLText(QWidget* parent, int id, const QString& text, bool centred, DesktopOpener& opener);
    void Activate();
    void setHot(bool hot);

    int id_;
    QString text_;
    bool centred_;
    DesktopOpener& opener_;
};

} // namespace installer
