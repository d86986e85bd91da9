#pragma once
// One line of plain text whose size does not follow its text: a new text repaints the line and
// lays out nothing else. A status line changes many times a second during a run, and a label
// that fits itself to each text had its whole window laid out again, the text shaped for its
// size, every time. A text longer than the line is cut with an ellipsis. A line told to fit its
// text asks for the text's width instead, and is laid out again when that width changes: for a
// text that changes now and then and should be seen whole.

#include <QWidget>

namespace platform::controls {

class TextLine : public QWidget {
    Q_OBJECT
public:
    explicit TextLine(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    void setFitsText(bool fits);

    // A line of the font's height; no width asked unless it fits its text.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString text_;
    bool fitsText_ = false;
    int textWidth_ = 0; // of the text, while it fits its text
};

} // namespace platform::controls
