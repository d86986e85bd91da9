/*
 * Each box goes through record(), which logs it and runs the test's hook, and only then is an
 * answer taken from a queue. The hook can therefore still queue the answer for the very box that
 * is open. Message boxes, colours and fonts have queues of their own, while input boxes, password
 * boxes and all the pickers share textAnswers, so a test must queue those texts in the order the
 * boxes will appear.
 */
#include "tests/support/FakeDialogs.h"

namespace testing_support {

using namespace platform;

int FakeDialogs::messageBox(const QString& text, int style, const QString& title) {
    record({QStringLiteral("message"), text, title, style});
    if (!messageAnswers.isEmpty()) return messageAnswers.takeFirst();
    return msgBoxDefaultAnswer(style);
}

// The box is open while what the user does meanwhile runs.
void FakeDialogs::record(const Shown& box) {
    // Recorded before the hook runs, so that a box opened from inside the hook lands after this
    // one in `shown`.
    shown.append(box);
    const OpenBox open(*this);
    if (onShow) onShow(box);
}

QString FakeDialogs::nextText() {
    return textAnswers.isEmpty() ? QString() : textAnswers.takeFirst();
}

QString FakeDialogs::inputBox(const QString& prompt, const QString& title, const QString&) {
    record({QStringLiteral("input"), prompt, title, 0});
    return nextText();
}

QString FakeDialogs::passwordBox(const QString& prompt, const QString& title) {
    record({QStringLiteral("password"), prompt, title, 0});
    return nextText();
}

QString FakeDialogs::openFileName(const QString& title, const QString& startPath, const QString&) {
    filesOffered.append(startPath);
    record({QStringLiteral("open"), QString(), title, 0});
    return nextText();
}

QString FakeDialogs::saveFileName(const QString& title, const QString& startPath, const QString&) {
    filesOffered.append(startPath);
    record({QStringLiteral("save"), QString(), title, 0});
    return nextText();
}

QString FakeDialogs::folderName(const QString& title, const QString& startFolder) {
    record({QStringLiteral("folder"), startFolder, title, 0});
    return nextText();
}

std::optional<int> FakeDialogs::colour(int) {
    record({QStringLiteral("colour"), QString(), QString(), 0});
    // A queued nullopt gives the same result as an empty queue, which lets a test place a cancel
    // between two chosen colours.
    return colourAnswers.isEmpty() ? std::nullopt : colourAnswers.takeFirst();
}

std::optional<FontChoice> FakeDialogs::font(const FontChoice& initial) {
    record({QStringLiteral("font"), initial.family, QString(), 0});
    // Added after the hook has run, so inside onShow the list does not yet hold this prompt's
    // font.
    fontsOffered.append(initial);
    return fontAnswers.isEmpty() ? std::nullopt : fontAnswers.takeFirst();
}

QStringList FakeDialogs::messages() const {
    QStringList texts;
    for (const Shown& s : shown) {
        if (s.kind == u"message") texts.append(s.text);
    }
    return texts;
}

} // namespace testing_support
