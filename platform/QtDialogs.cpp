// The dialogs service on Qt's standard dialogs.
//
// A box has no parent window: the window it is shown over may close and delete itself while the
// box is open (the splash after its few seconds, the progress window after a run), and would take
// its children with it, the box on the stack included. A box of its own is application-modal all
// the same.
#include "platform/Dialogs.h"
#include "platform/ProgramTitle.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

namespace platform {

namespace {

QMessageBox::StandardButton standardButton(int answer) {
    switch (answer) {
    case vbCancel:
        return QMessageBox::Cancel;
    case vbAbort:
        return QMessageBox::Abort;
    case vbRetry:
        return QMessageBox::Retry;
    case vbIgnore:
        return QMessageBox::Ignore;
    case vbYes:
        return QMessageBox::Yes;
    case vbNo:
        return QMessageBox::No;
    default:
        return QMessageBox::Ok;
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

// The line typed into an input box, or an empty text when the user cancels.
QString askText(const QString& prompt, const QString& title, QLineEdit::EchoMode echo,
                const QString& defaultText) {
    QInputDialog dialog;
    dialog.setWindowTitle(titleOr(title));
    dialog.setLabelText(prompt);
    // The prompt names what the user stored: markup in it is shown as typed.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    dialog.setTextValue(defaultText);
    dialog.setTextEchoMode(echo);
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

class QtDialogs : public Dialogs {
public:
    int messageBox(const QString& text, int style, const QString& title) override {
        const OpenBox open(*this);
        QMessageBox box(iconFor(style), titleOr(title), text, QMessageBox::NoButton);
        box.setTextFormat(Qt::PlainText); // a text with "<" is shown as it stands
        if (style & vbSystemModal) box.setWindowFlag(Qt::WindowStaysOnTopHint);
        const QList<int> answers = msgBoxAnswers(style);
        QMessageBox::StandardButtons all;
        for (const int answer : answers)
            all |= standardButton(answer);
        box.setStandardButtons(all);
        const int defaultAnswer = msgBoxDefaultAnswer(style);
        box.setDefaultButton(standardButton(defaultAnswer));
        // Escape and the close box answer Cancel where there is one, else the default button
        // (Qt would pick No on a Yes/No box).
        const bool hasCancel = answers.contains(vbCancel);
        box.setEscapeButton(standardButton(hasCancel ? vbCancel : defaultAnswer));
        const int clicked = box.exec();
        for (const int answer : answers) {
            if (standardButton(answer) == clicked) return answer;
        }
        return hasCancel ? vbCancel : defaultAnswer;
    }

    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override {
        const OpenBox open(*this);
        return askText(prompt, title, QLineEdit::Normal, defaultText);
    }

    QString passwordBox(const QString& prompt, const QString& title) override {
        const OpenBox open(*this);
        return askText(prompt, title, QLineEdit::Password, {});
    }

    QString openFileName(const QString& title, const QString& startPath,
                         const QString& filter) override {
        const OpenBox open(*this);
        return QFileDialog::getOpenFileName(nullptr, titleOr(title), startPath, filter);
    }

    QString saveFileName(const QString& title, const QString& startPath,
                         const QString& filter) override {
        const OpenBox open(*this);
        // The caller asks before replacing a file, in the program's own words.
        return QFileDialog::getSaveFileName(nullptr, titleOr(title), startPath, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    }

    QString folderName(const QString& title, const QString& startFolder) override {
        const OpenBox open(*this);
        return QFileDialog::getExistingDirectory(nullptr, titleOr(title), startFolder);
    }

    std::optional<int> colour(int initial) override {
        const OpenBox open(*this);
        const QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
        const QColor chosen = QColorDialog::getColor(start);
        if (!chosen.isValid()) return std::nullopt;
        return chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
    }

    std::optional<FontChoice> font(const FontChoice& initial) override {
        const OpenBox open(*this);
        QFont start(initial.family);
        if (initial.pointSize > 0) start.setPointSizeF(initial.pointSize);
        start.setBold(initial.bold);
        start.setItalic(initial.italic);
        start.setUnderline(initial.underline);
        start.setStrikeOut(initial.strikeOut);
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, start, nullptr);
        if (!ok) return std::nullopt;
        return FontChoice{chosen.family(), chosen.pointSizeF(), chosen.bold(),
                          chosen.italic(), chosen.underline(),  chosen.strikeOut()};
    }
};

} // namespace

template <>
Dialogs& defaultService<Dialogs>() {
    static QtDialogs real;
    return real;
}

} // namespace platform
