#pragma once
// The viewer of a received message's original header block, as the server sent it. One
// window serves every request: a later message replaces the text of the one shown.
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace mainwindow {

class frmViewHeaders : public QWidget {
    Q_OBJECT
public:
    explicit frmViewHeaders(QWidget* parent = nullptr);

    // Shows the "MESSAGE HEADER" lines of the side file at `path`, each ended by CR LF.
    void Initalise(const QString& path);
    void Command1_Click();
    // The text as filled, with its CR LF line ends (the box shows them as line breaks).
    QString text() const { return text_; }

    QPlainTextEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Resize();
    QString text_;
};

} // namespace mainwindow
