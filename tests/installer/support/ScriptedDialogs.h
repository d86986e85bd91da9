/*
 * Stands in for the installer's dialogs without opening a window. The overrides log their
 * arguments in the public lists and counters, then reply from the cue or the front of a queue. A
 * test fills the queues before the run and reads the logs after it.
 */
#pragma once
// The extraction dialogs for tests: progress calls recorded (and Cancel pressed on cue),
// questions and password prompts answered from queues.

#include "installer/ExtractionDialogs.h"

#include <QStringList>
#include <deque>
#include <vector>

namespace installer_testing {

class ScriptedDialogs : public installer::ExtractionDialogs {
public:
    void openProgress(installer::InstallerRun&, QWidget*, bool visible) override {
        ++opened;
        shownVisible = visible;
    }
    void closeProgress() override { ++closed; }
    bool progress(installer::InstallerRun&, const QString& name, int position) override {
        names.append(name);
        positions.push_back(position);
        // The count includes the call just logged, so cancelAtCall = 3 returns true on the third
        // call alone and 0 never cancels. The count runs on when a second progress window opens.
        return cancelAtCall > 0 && int(positions.size()) == cancelAtCall;
    }
    int question(installer::InstallerRun&, const QString& path) override {
        questions.append(path);
        if (questionAnswers.empty()) return installer::answer::Yes;
        const int reply = questionAnswers.front();
        questionAnswers.pop_front();
        return reply;
    }
    installer::PasswordAnswer password(installer::InstallerRun&, const QString& name) override {
        passwordPrompts.append(name);
        // An unplanned prompt gets CancelAll with an empty password, whereas an unplanned question
        // gets Yes.
        if (passwordAnswers.empty()) return {installer::PasswordAnswer::CancelAll, {}};
        const installer::PasswordAnswer reply = passwordAnswers.front();
        passwordAnswers.pop_front();
        return reply;
    }

    int opened = 0, closed = 0;
    bool shownVisible = false;
    int cancelAtCall = 0; // Cancel is pressed during this progress call (1 = the first)
    QStringList names;
    std::vector<int> positions;
    QStringList questions;
    std::deque<int> questionAnswers;
    QStringList passwordPrompts;
    std::deque<installer::PasswordAnswer> passwordAnswers;
};

} // namespace installer_testing
