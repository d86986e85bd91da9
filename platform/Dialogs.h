#pragma once
// The dialogs service: message boxes, input boxes, the file, folder and colour pickers and the
// font prompt.
// No other code opens a standard dialog, so tests script the answers through a double.

#include "platform/Service.h"

#include <QList>
#include <QString>
#include <optional>

namespace platform {

// Message-box styles (buttons + icon + default button, added together) and answers.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
    // Above every other window, those that stay on top included: for a box that must not be
    // missed when the program has no window of its own under it.
    vbSystemModal = 4096,
};
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7
};

inline int msgBoxButtons(int style) {
    return style & 0x0F;
}
inline int msgBoxIcon(int style) {
    return style & 0xF0;
}

// The answers of the buttons a style shows, in their order on the box.
inline QList<int> msgBoxAnswers(int style) {
    switch (msgBoxButtons(style)) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    default:
        return {vbOK};
    }
}

// The answer of the style's default button; the first button when the style names a default
// button the box does not have.
inline int msgBoxDefaultAnswer(int style) {
    const QList<int> answers = msgBoxAnswers(style);
    const int index = (style & 0xF00) >> 8;
    return index < answers.size() ? answers[index] : answers.front();
}

// A font as the font prompt offers and answers it; a point size of 0 or less leaves the size
// to the prompt.
struct FontChoice {
    QString family;
    double pointSize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // True while a box of this service is open, whichever window asked for it: what would come
    // into a window meanwhile (a page laid out, a paste) waits until the box is answered, so the
    // user meets one box at a time and answers it about what they saw when it opened.
    bool boxOpen() const { return open_ > 0; }

    // Shows `text` modally and returns the button chosen (an MsgBoxResult). An empty title
    // means the program title. Escape or closing the box answers Cancel where there is one,
    // else the default button.
    virtual int messageBox(const QString& text, int style = vbOKOnly,
                           const QString& title = {}) = 0;

    // Asks for a line of text. Returns the text, or an empty text when the user cancels.
    virtual QString inputBox(const QString& prompt, const QString& title = {},
                             const QString& defaultText = {}) = 0;
    // Asks for a password as inputBox asks for a line, with no default; what is typed is not
    // shown.
    virtual QString passwordBox(const QString& prompt, const QString& title = {}) = 0;

    // File pickers: the chosen path, or an empty text when cancelled. `filter` is in the
    // "Description (*.ext)" form, several joined by ";;". The save picker does not ask about
    // replacing an existing file: its callers ask themselves.
    virtual QString openFileName(const QString& title, const QString& startPath,
                                 const QString& filter) = 0;
    virtual QString saveFileName(const QString& title, const QString& startPath,
                                 const QString& filter) = 0;
    // A folder, or an empty text when cancelled.
    virtual QString folderName(const QString& title, const QString& startFolder) = 0;
    // A colour as 0xBBGGRR, or nullopt when cancelled.
    virtual std::optional<int> colour(int initial) = 0;
    // A font, starting from `initial`, or nullopt when cancelled.
    virtual std::optional<FontChoice> font(const FontChoice& initial) = 0;

protected:
    // Counts a box as open for as long as it lives: each implementation holds one while a box
    // waits for its answer.
    class OpenBox {
    public:
        explicit OpenBox(Dialogs& dialogs) : dialogs_(dialogs) { ++dialogs_.open_; }
        ~OpenBox() { --dialogs_.open_; }
        OpenBox(const OpenBox&) = delete;
        OpenBox& operator=(const OpenBox&) = delete;

    private:
        Dialogs& dialogs_;
    };

private:
    int open_ = 0;
};

inline Dialogs& dialogs() {
    return service<Dialogs>();
}

} // namespace platform
