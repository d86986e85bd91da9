#pragma once
// Dialogs double: records every box shown and answers from a queue.
// An empty queue answers a message box with its default button and an input box with "".

#include "platform/Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace testing_support {

class FakeDialogs : public platform::Dialogs {
public:
    struct Shown {
        QString kind;  // "message", "input", "password", "open", "save", "folder", "colour", "font"
        QString text;  // message or prompt; a folder box's start folder
        QString title; // as passed (empty = program title)
        int style = 0;
    };

    QList<Shown> shown;
    QList<int> messageAnswers; // answers for message boxes, in order
    QStringList textAnswers;   // answers for input and password boxes and pickers, in order
    QList<std::optional<int>> colourAnswers;
    // Runs while each box is open, after it is recorded: what the user does meanwhile (another
    // window's timer, a menu command).
    std::function<void(const Shown& box)> onShow;
    QList<std::optional<platform::FontChoice>> fontAnswers; // an empty queue cancels
    QList<platform::FontChoice> fontsOffered;               // the initial font of each font prompt
    QStringList filesOffered; // the start path of each file picker, in order

    int messageBox(const QString& text, int style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override;
    QString passwordBox(const QString& prompt, const QString& title) override;
    QString openFileName(const QString& title, const QString& startPath,
                         const QString& filter) override;
    QString saveFileName(const QString& title, const QString& startPath,
                         const QString& filter) override;
    QString folderName(const QString& title, const QString& startFolder) override;
    std::optional<int> colour(int initial) override;
    std::optional<platform::FontChoice> font(const platform::FontChoice& initial) override;

    // The texts of the message boxes shown, in order.
    QStringList messages() const;

private:
    QString nextText();
    void record(const Shown& box);
};

} // namespace testing_support
