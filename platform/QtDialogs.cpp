// The dialogs service on Qt's standard dialogs.
#include "platform/Dialogs.h"
#include "platform/ProgramTitle.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace platform {

namespace {

struct ButtonSet {
    QList<QPair<QMessageBox::StandardButton, int>> buttons;
};

ButtonSet buttonsFor(int style) {
    using B = QMessageBox;
    switch (msgBoxButtons(style)) {
    case vbOKCancel:
        return {{{B::Ok, vbOK}, {B::Cancel, vbCancel}}};
    case vbAbortRetryIgnore:
        return {{{B::Abort, vbAbort}, {B::Retry, vbRetry}, {B::Ignore, vbIgnore}}};
    case vbYesNoCancel:
        return {{{B::Yes, vbYes}, {B::No, vbNo}, {B::Cancel, vbCancel}}};
    case vbYesNo:
        return {{{B::Yes, vbYes}, {B::No, vbNo}}};
    case vbRetryCancel:
        return {{{B::Retry, vbRetry}, {B::Cancel, vbCancel}}};
    default:
        return {{{B::Ok, vbOK}}};
    }
}

QMessageBox::Icon iconFor(int style) {
    switch (msgBoxIcon(style)) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QString titleOr(const QString& title) {
    return title.isEmpty() ? programTitle() : title;
}

class QtDialogs : public Dialogs {
public:
    int messageBox(const QString& text, int style, const QString& title) override {
        QMessageBox box(iconFor(style), titleOr(title), text, QMessageBox::NoButton,
                        QApplication::activeWindow());
        const ButtonSet set = buttonsFor(style);
        QMessageBox::StandardButtons all;
        for (const auto& b : set.buttons)
            all |= b.first;
        box.setStandardButtons(all);
        const int defaultIndex = (style & 0xF00) >> 8;
        if (defaultIndex < set.buttons.size())
            box.setDefaultButton(set.buttons[defaultIndex].first);
        const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
        for (const auto& b : set.buttons) {
            if (b.first == clicked) return b.second;
        }
        return set.buttons.size() > 1 && set.buttons.back().second == vbCancel
                   ? vbCancel
                   : set.buttons.front().second;
    }

    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override {
        bool ok = false;
        const QString text = QInputDialog::getText(QApplication::activeWindow(), titleOr(title),
                                                   prompt, QLineEdit::Normal, defaultText, &ok);
        return ok ? text : QString();
    }

    QString openFileName(const QString& title, const QString& startPath,
                         const QString& filter) override {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), titleOr(title), startPath,
                                            filter);
    }

    QString saveFileName(const QString& title, const QString& startPath,
                         const QString& filter) override {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), titleOr(title), startPath,
                                            filter);
    }

    QString folderName(const QString& title, const QString& startFolder) override {
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), titleOr(title),
                                                 startFolder);
    }

    std::optional<int> colour(int initial) override {
        const QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
        const QColor chosen = QColorDialog::getColor(start, QApplication::activeWindow());
        if (!chosen.isValid()) return std::nullopt;
        return chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
    }
};

} // namespace

template <>
Dialogs& defaultService<Dialogs>() {
    static QtDialogs real;
    return real;
}

} // namespace platform
