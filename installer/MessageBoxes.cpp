#include "installer/MessageBoxes.h"

#include "installer/PrintableName.h"

#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <vector>

namespace installer {

namespace {

struct Button {
    int id;
    QMessageBox::StandardButton standard;
};

std::vector<Button> buttonsOf(uint32_t style) {
    switch (style & 0xf) {
    case mb::OkCancel:
        return {{mb::IdOk, QMessageBox::Ok}, {mb::IdCancel, QMessageBox::Cancel}};
    case mb::AbortRetryIgnore:
        return {{mb::IdAbort, QMessageBox::Abort},
                {mb::IdRetry, QMessageBox::Retry},
                {mb::IdIgnore, QMessageBox::Ignore}};
    case mb::YesNoCancel:
        return {{mb::IdYes, QMessageBox::Yes},
                {mb::IdNo, QMessageBox::No},
                {mb::IdCancel, QMessageBox::Cancel}};
    case mb::YesNo:
        return {{mb::IdYes, QMessageBox::Yes}, {mb::IdNo, QMessageBox::No}};
    case mb::RetryCancel:
        return {{mb::IdRetry, QMessageBox::Retry}, {mb::IdCancel, QMessageBox::Cancel}};
    default:
        return {{mb::IdOk, QMessageBox::Ok}};
    }
}

QMessageBox::Icon iconOf(uint32_t style) {
    switch (style & 0xf0) {
    case mb::IconError:
        return QMessageBox::Critical;
    case mb::IconQuestion:
        return QMessageBox::Question;
    case mb::IconWarning:
        return QMessageBox::Warning;
    case mb::IconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// A box wraps its text at blanks only, so a long word (a path, an address) would run past
// the window's edge: it gets invisible break points.
QString wrappable(const QString& text) {
    constexpr int kLongestRun = 40;
    QString out;
    out.reserve(text.size() + text.size() / kLongestRun);
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestRun) {
            out += QChar(0x200b);
            run = 1;
        }
        out += c;
    }
    return out;
}

} // namespace

int mb::firstAnswer(uint32_t style) {
    return buttonsOf(style).front().id;
}

int QtMessageBoxes::show(QWidget* owner, const QString& caption, const QStringList& lines,
                         uint32_t style) {
    QMessageBox box(iconOf(style), CaptionText(caption), wrappable(lines.join(u'\n')),
                    QMessageBox::NoButton, owner);
    box.setTextFormat(Qt::PlainText);
    const std::vector<Button> buttons = buttonsOf(style);
    QMessageBox::StandardButtons standard;
    for (const Button& button : buttons)
        standard |= button.standard;
    box.setStandardButtons(standard);
    box.setDefaultButton(buttons.front().standard);
    const int pressed = box.exec();
    for (const Button& button : buttons)
        if (button.standard == pressed) return button.id;
    // Closed without a button (Esc on a box that has no Cancel): as the platform, the
    // Cancel id where there is one, else the only button.
    return buttons.size() == 1 ? buttons.front().id : mb::IdCancel;
}

ErrorStreamBoxes::ErrorStreamBoxes(std::function<void(const QString&)> write)
    : write_(std::move(write)) {
    if (!write_)
        write_ = [](const QString& text) {
            // Whole, whatever bytes it holds.
            const QByteArray bytes = text.toLocal8Bit();
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        };
}

int ErrorStreamBoxes::show(QWidget*, const QString& caption, const QStringList& lines,
                           uint32_t style) {
    // The caption (often the package's title) leads the line: it must not break it.
    QString out = PrintableName(caption) + QStringLiteral(": ");
    for (const QString& line : lines)
        out += PrintableName(line) + u'\n';
    write_(lines.isEmpty() ? out + u'\n' : out);
    return mb::firstAnswer(style);
}

} // namespace installer
