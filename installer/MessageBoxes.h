#pragma once
// The installer's message boxes: a caption, the text's lines and the platform's style word
// (buttons in the low four bits, icon in the next four) in; the platform's answer id out.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QWidget;

namespace installer {

namespace mb {
// Buttons.
constexpr uint32_t Ok = 0x0, OkCancel = 0x1, AbortRetryIgnore = 0x2, YesNoCancel = 0x3, YesNo = 0x4,
                   RetryCancel = 0x5;
// Icons.
constexpr uint32_t IconError = 0x10, IconQuestion = 0x20, IconWarning = 0x30,
                   IconInformation = 0x40;
// Answers.
constexpr int IdOk = 1, IdCancel = 2, IdAbort = 3, IdRetry = 4, IdIgnore = 5, IdYes = 6, IdNo = 7;
// The answer of a box's first button (what Enter gives).
int firstAnswer(uint32_t style);
} // namespace mb

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows the box modally over `owner` (none: no owner) and returns the id of the button
    // pressed. The text is given as its lines, so that where a box is written out on lines of
    // its own each stays one line: a text of the package is one line, whatever it holds.
    virtual int show(QWidget* owner, const QString& caption, const QStringList& lines,
                     uint32_t style) = 0;
};

// The real boxes, made with QMessageBox.
class QtMessageBoxes : public MessageBoxes {
public:
    int show(QWidget* owner, const QString& caption, const QStringList& lines,
             uint32_t style) override;
};

// The boxes of a scripted run, where nobody is there to read or answer them: each goes out as
// "caption: first line" and the further lines through `write` (standard error when none is
// given), the caption and each line escaped as a name is, so that no line of the package's
// stands among the installer's; it is answered with its first button at once.
class ErrorStreamBoxes : public MessageBoxes {
public:
    explicit ErrorStreamBoxes(std::function<void(const QString&)> write = {});
    int show(QWidget* owner, const QString& caption, const QStringList& lines,
             uint32_t style) override;

private:
    std::function<void(const QString&)> write_;
};

} // namespace installer
