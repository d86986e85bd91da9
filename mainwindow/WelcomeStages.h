#pragma once
// The first-run guide's decisions, apart from its window: which stage a step of the guide shows
// and what the guide's window shows at each stage.
//
// The guide carries its progress in two flags of the main window: `bWelcome` (a set-up step was
// asked for and the guide goes on when it ends) and `bWelcome2` (the test pickup was offered and
// its result is awaited). `sWelcomeError` holds the test pickup's error text, empty for none.

#include <QString>
#include <optional>

namespace mainwindow {

// One step of the guide, with the row counts of the main window's mailbox and filter lists: the
// stage to show (0 to 3; 3 asks Initalise to choose the result stage), nothing when the guide is
// idle. Updates the two flags as the step leaves them.
std::optional<int> WelcomeStep(int mailboxRows, int filterRows, bool& bWelcome, bool& bWelcome2);

// What the guide's window shows after Initalise(stage).
struct WelcomeStageView {
    // The stage the window then holds: `stage`, or for 3 the result stage 3, 4, 5 or 6.
    int stage = 0;
    // The first and second texts; none (an unknown stage): the labels keep what they show.
    std::optional<QString> label1, label2;
    // Close Window alone in place of Yes and No!; none: the buttons stay as they are.
    std::optional<bool> closeOnly;
};

// The view of `stage` with the test pickup's error text and the row counts of "Mailboxes" and
// "Mail In".
WelcomeStageView ChooseWelcomeStage(int stage, const QString& sWelcomeError, int mailboxRows,
                                    int mailInRows);

} // namespace mainwindow
