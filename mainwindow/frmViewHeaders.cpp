/*
 * Shows a message's stored header lines in a read-only box that fills the window, with a Close
 * button floating over its lower right corner. Initalise() replaces the whole text on each call,
 * and resizeEvent() hands every size change to Form_Resize(), which lays out both controls. Enter
 * and the button end in the same Command1_Click().
 */
#include "mainwindow/frmViewHeaders.h"

#include "platform/Twips.h"
#include "store/MessageData.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace mainwindow {

namespace {
constexpr int kDesignWidth = 9600;
constexpr int kDesignHeight = 5235;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;
constexpr int kCornerGap = 100;
} // namespace

frmViewHeaders::frmViewHeaders(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmViewHeaders"));
    setWindowTitle(QStringLiteral("  Original Message Headers"));
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Command1 = new QPushButton(QStringLiteral("Close"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command1->resize(platform::twipsToPixels(kButtonWidth), platform::twipsToPixels(kButtonHeight));
    // The text box covers the whole window, so the button has to lie above it to be seen and
    // clicked.
    Command1->raise();
    connect(Command1, &QPushButton::clicked, this, &frmViewHeaders::Command1_Click);
    resize(platform::twipsToPixels(kDesignWidth), platform::twipsToPixels(kDesignHeight));
}

void frmViewHeaders::Initalise(const QString& path) {
    QString text;
    for (const QString& line : store::ExtractMessageData(path, QStringLiteral("MESSAGE HEADER")))
        text += line + QStringLiteral("\r\n");
    // Kept apart because the box turns line ends into its own breaks and would not give the CR LF
    // back.
    text_ = text;
    Text1->setPlainText(text);
}

void frmViewHeaders::Command1_Click() {
    close();
}

void frmViewHeaders::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmViewHeaders::keyPressEvent(QKeyEvent* event) {
    // Enter is the Close button's, wherever the focus is.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Command1_Click();
    else
        QWidget::keyPressEvent(event);
}

void frmViewHeaders::Form_Resize() {
    Text1->setGeometry(0, 0, width(), height());
    const int gap = platform::twipsToPixels(kCornerGap);
    // At the design size the button's left edge is at 9600 - 1215 - 100 = 8285 twips and its top
    // at 5235 - 375 - 100 = 4760, before rounding to pixels.
    Command1->move(width() - Command1->width() - gap, height() - Command1->height() - gap);
}

} // namespace mainwindow
