/*
 * Drives a first-run guide in two parts: one picks the next stage from the list row counts and two
 * flags, the other turns a stage into texts and a choice of buttons. While a list is empty, a step
 * returns 0 or 1 and sets bWelcome. Once both lists have rows, the next step trades bWelcome for
 * bWelcome2 and returns 2, and the one after clears bWelcome2 and returns 3. Stage 3 is then
 * resolved to 3, 4, 5 or 6 from the error text and row counts.
 */
#include "mainwindow/WelcomeStages.h"

namespace mainwindow {

std::optional<int> WelcomeStep(int mailboxRows, int filterRows, bool& bWelcome, bool& bWelcome2) {
    // Mailboxes are tested before filters, so with both lists empty the guide starts at stage 0.
    // The list tests come before the flags, so an emptied list sends the guide back to its set-up
    // stage.
    if (mailboxRows == 0) {
        bWelcome = true;
        return 0;
    }
    if (filterRows == 0) {
        bWelcome = true;
        return 1;
    }
    // Each flag is cleared as it is used, so a stage is offered once: with one mailbox, one filter
    // and bWelcome set, three calls in a row return 2, 3 and nothing.
    if (bWelcome) {
        bWelcome = false;
        bWelcome2 = true;
        return 2;
    }
    if (bWelcome2) {
        bWelcome2 = false;
        return 3;
    }
    return std::nullopt;
}

namespace {

WelcomeStageView OfferStage(int stage, const QString& label1, const QString& label2) {
    return {stage, label1, label2, false};
}

WelcomeStageView CloseStage(int stage, const QString& label1, const QString& label2) {
    return {stage, label1, label2, true};
}

// An error outranks the mail count, so rows in the list never turn a failed pickup into stage 5.
// With an error, two mailboxes give stage 4, which can only be closed, while one mailbox gives
// stage 3, which still offers Yes and No.
WelcomeStageView ResultStage(const QString& error, int mailboxRows, int mailInRows) {
    if (!error.isEmpty() && mailboxRows > 1) {
        return CloseStage(4,
                          QStringLiteral("Oops - there seems to have been an error with the send "
                                         "/ receive mail option. You need to manually check your "
                                         "Server settings - in the 'Mailboxes' tab select "
                                         "'Setup'. More information about the error is below:"),
                          error);
    }
    if (!error.isEmpty()) {
        return OfferStage(3,
                          QStringLiteral("Oops - there seems to have been an error with the send "
                                         "/ receive mail option thus: ") +
                              error,
                          QStringLiteral("You need to manually check your Server settings - do "
                                         "you want to do this now?"));
    }
    // Reached only with an empty error text: 3 rows give stage 5, 0 rows give stage 6.
    if (mailInRows > 0) {
        return OfferStage(
            5,
            QStringLiteral("Great - we've successfully done the pickup of mail. You won't see "
                           "this startup screen again - to set up Mailboxes and Filters next "
                           "time, click the program tab of the same name and hit 'Add'."),
            QStringLiteral("To view your mail hit the 'Mail In' or 'Mail Out' tabs in the main "
                           "program. Do you want to take a look now?"));
    }
    return CloseStage(
        6,
        QStringLiteral("Great - we've successfully checked mail - this time there was none on "
                       "your mailserver.          To pick up mail next time - use the 'Send / "
                       "Rcv' button at the left side of the program."),
        QStringLiteral("NOTE: You won't see this startup screen again - to set up Mailboxes or "
                       "Filters next time, click the program tabs of the same name and hit "
                       "'Add'."));
}

} // namespace

WelcomeStageView ChooseWelcomeStage(int stage, const QString& sWelcomeError, int mailboxRows,
                                    int mailInRows) {
    switch (stage) {
    case 1:
        return OfferStage(1,
                          QStringLiteral("Now you've set up a mail account. There is one more "
                                         "wizard to run, so this program can work."),
                          QStringLiteral("You need to set up a mail filter - this will tell the "
                                         "program what to do with downloaded mail. Do you want "
                                         "to do this now?"));
    case 2:
        return OfferStage(2,
                          QStringLiteral("That's it - you have set up a mailbox and a filter - "
                                         "you can now use this program."),
                          QStringLiteral("Maybe we should do a pick up of mail from your account "
                                         "now, and see if it goes to the right place. Do you "
                                         "want to do this now?"));
    case 3:
        return ResultStage(sWelcomeError, mailboxRows, mailInRows);
    case 0:
        // Also on a window that shows another stage: the texts always match the Yes they offer.
        return OfferStage(0,
                          QStringLiteral("Welcome! It looks like you've just installed this "
                                         "program - maybe you could use some help!"),
                          QStringLiteral("First job is to set up the details of your mail "
                                         "account (or mail accounts). Would you like to do this "
                                         "now?"));
    default:
        // Stages 4 to 6 also land here when passed in directly, since only ResultStage builds
        // their views. The number is handed back, but the texts and buttons stay unset.
        return {stage, std::nullopt, std::nullopt, std::nullopt};
    }
}

} // namespace mainwindow
