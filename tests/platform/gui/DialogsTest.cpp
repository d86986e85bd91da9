// The real dialogs service, answered by a test that waits for each box to open.
#include "platform/Dialogs.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/WhenModalOpens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::whenModalOpens;

namespace {

// The defaults stay in place if no box is ever recorded. The fields are filled by position in
// answerBox, so their order matters there.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Shows a real box for `style`, records how it looks, then presses `key` on it.
int answerBox(int style, const QString& title, Qt::Key key, SeenBox& seen) {
    // This has to be set up before messageBox() is called, since that call returns only when the
    // box is closed. The box is recorded through a reference to the caller's variable, which lives
    // until then.
    whenModalOpens([&seen, key](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) {
            // Closing the unexpected dialog lets the blocked call return, so the test fails
            // instead of hanging.
            ADD_FAILURE() << "not a message box";
            static_cast<QDialog*>(w)->reject();
            return;
        }
        // The box gives its default as a button object; standardButton() turns it back into the
        // enum value the cases compare.
        seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                box->standardButton(box->defaultButton())};
        QTest::keyClick(box, key);
    });
    return defaultService<Dialogs>().messageBox("Question?", style, title);
}

} // namespace

TEST(Dialogs, MessageBoxShowsItsStyleAndAnswersWithTheButtonPressed) {
    using B = QMessageBox;
    // A style is a sum of button set, icon and default button. Enter gives the default button.
    // Escape gives Cancel where there is one and otherwise the default: plain vbYesNo answers
    // vbYes, but with vbDefaultButton2 it answers vbNo. Asking for a third default on a two-button
    // box falls back to the first, and an empty title is replaced by the standard one.
    const struct {
        int style;
        QString title;
        QString shownTitle;
        B::Icon icon;
        B::StandardButtons buttons;
        B::StandardButton defaultButton;
        int onEnter;
        int onEscape;
    } cases[] = {
        {vbOKOnly, "", "Vantro", B::NoIcon, B::Ok, B::Ok, vbOK, vbOK},
        {vbCritical, "Z-Odez:", "Z-Odez:", B::Critical, B::Ok, B::Ok, vbOK, vbOK},
        {vbYesNo + vbQuestion, "", "Vantro", B::Question, B::Yes | B::No, B::Yes, vbYes, vbYes},
        {vbYesNo + vbDefaultButton2, "", "Vantro", B::NoIcon, B::Yes | B::No, B::No, vbNo, vbNo},
        {vbYesNoCancel + vbExclamation + vbDefaultButton2, "T", "T", B::Warning,
         B::Yes | B::No | B::Cancel, B::No, vbNo, vbCancel},
        {vbOKCancel + vbInformation, "", "Vantro", B::Information, B::Ok | B::Cancel, B::Ok, vbOK,
         vbCancel},
        {vbRetryCancel, "", "Vantro", B::NoIcon, B::Retry | B::Cancel, B::Retry, vbRetry, vbCancel},
        {vbAbortRetryIgnore + vbDefaultButton3, "", "Vantro", B::NoIcon,
         B::Abort | B::Retry | B::Ignore, B::Ignore, vbIgnore, vbIgnore},
        {vbYesNo + vbDefaultButton3, "", "Vantro", B::NoIcon, B::Yes | B::No, B::Yes, vbYes, vbYes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        SeenBox seen;
        EXPECT_EQ(answerBox(c.style, c.title, Qt::Key_Return, seen), c.onEnter);
        EXPECT_EQ(seen.title, c.shownTitle);
        EXPECT_EQ(seen.text, "Question?");
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.buttons, c.buttons);
        EXPECT_EQ(seen.defaultButton, c.defaultButton);
        // A second box is opened, because the Enter press has already closed the first.
        EXPECT_EQ(answerBox(c.style, c.title, Qt::Key_Escape, seen), c.onEscape);

        // The double answers an unscripted box as the real box answers Enter.
        testing_support::FakeDialogs fake;
        EXPECT_EQ(fake.messageBox("Question?", c.style, c.title), c.onEnter);
    }
}

TEST(Dialogs, MessageBoxAnswersTheButtonClicked) {
    whenModalOpens([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        // No is not the default here, so the answer must come from the click.
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(defaultService<Dialogs>().messageBox("Delete?", vbYesNoCancel), vbNo);
}

TEST(Dialogs, InputBoxGivesTheTextOrNothingWhenCancelled) {
    Dialogs& dialogs = defaultService<Dialogs>();
    QString title, label, offered;
    // Reads what the box offers before overwriting it, so that both the starting text and the
    // typed answer can be checked.
    whenModalOpens([&](QWidget* w) {
        auto* input = qobject_cast<QInputDialog*>(w);
        title = input->windowTitle();
        label = input->labelText();
        offered = input->textValue();
        input->setTextValue("Work");
        input->accept();
    });
    // The empty second argument asks for the standard title.
    EXPECT_EQ(dialogs.inputBox("Profile name:", {}, "Default"), "Work");
    EXPECT_EQ(title, "Vantro");
    EXPECT_EQ(label, "Profile name:");
    EXPECT_EQ(offered, "Default");

    whenModalOpens([](QWidget* w) { qobject_cast<QInputDialog*>(w)->reject(); });
    // Cancelling gives an empty string, not the text that was offered.
    EXPECT_EQ(dialogs.inputBox("Profile name:", "Own title", "Default"), "");
}

TEST(Dialogs, PasswordBoxHidesWhatIsTyped) {
    Dialogs& dialogs = defaultService<Dialogs>();
    QString title, label;
    // Starts as Normal so that the check below passes only if the box was really inspected.
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    whenModalOpens([&](QWidget* w) {
        auto* input = qobject_cast<QInputDialog*>(w);
        title = input->windowTitle();
        label = input->labelText();
        echo = input->textEchoMode();
        input->setTextValue("secret");
        input->accept();
    });
    EXPECT_EQ(dialogs.passwordBox("Password for ann:", "Password required"), "secret");
    EXPECT_EQ(title, "Password required");
    EXPECT_EQ(label, "Password for ann:");
    EXPECT_EQ(echo, QLineEdit::Password);

    whenModalOpens([](QWidget* w) { qobject_cast<QInputDialog*>(w)->reject(); });
    EXPECT_EQ(dialogs.passwordBox("Password for ann:"), "");
}

TEST(Dialogs, BoxesShowTheirTextAsPlainText) {
    // Texts name mailboxes, users and servers as stored: markup in them is text, not format.
    Dialogs& dialogs = defaultService<Dialogs>();
    const QString text = "Mailbox <b>Work</b> is NOT scheduled";
    // Collects one entry for each box whose label shows the text. A box without such a label would
    // leave the list short and fail the comparison.
    QList<Qt::TextFormat> formats;
    // QLabel by default guesses the format and would show the <b> as bold type, so each label must
    // be set to plain text explicitly. Comparing the text skips other labels, such as the one
    // holding an icon.
    const auto recordLabels = [&formats, &text](QWidget* w) {
        for (QLabel* label : w->findChildren<QLabel*>())
            if (label->text() == text) formats.append(label->textFormat());
        static_cast<QDialog*>(w)->reject();
    };
    whenModalOpens(recordLabels);
    dialogs.messageBox(text, vbYesNo);
    whenModalOpens(recordLabels);
    dialogs.inputBox(text);
    whenModalOpens(recordLabels);
    dialogs.passwordBox(text);
    EXPECT_EQ(formats, (QList<Qt::TextFormat>{Qt::PlainText, Qt::PlainText, Qt::PlainText}));
}

TEST(Dialogs, PickersGiveThePathChosenOrNothingWhenCancelled) {
    Dialogs& dialogs = defaultService<Dialogs>();
    const QString tmp = QDir::tempPath();
    // Each lambda has a type of its own; std::function lets the three share one array.
    const std::function<QString()> pickers[] = {
        [&] { return dialogs.openFileName({}, tmp, "Filter Lists (*.fil)"); },
        [&] { return dialogs.saveFileName("Save As", tmp, "Filter Lists (*.fil)"); },
        [&] { return dialogs.folderName({}, tmp); },
    };
    for (const auto& pick : pickers) {
        QString title;
        whenModalOpens([&](QWidget* w) {
            title = w->windowTitle();
            qobject_cast<QFileDialog*>(w)->reject();
        });
        EXPECT_EQ(pick(), "");
        // Pickers given no title show the standard one, and the save picker keeps its own.
        EXPECT_TRUE(title == "Vantro" || title == "Save As") << title.toStdString();
    }
    whenModalOpens([&](QWidget* w) {
        auto* picker = qobject_cast<QFileDialog*>(w);
        picker->selectFile(tmp + "/list.fil");
        // The call is virtual, so the cast only gets past the access check and QFileDialog's own
        // accept() still runs.
        static_cast<QDialog*>(picker)->accept(); // QFileDialog's own accept() is protected
    });
    EXPECT_EQ(dialogs.saveFileName({}, tmp, "Filter Lists (*.fil)"), tmp + "/list.fil");
}

TEST(Dialogs, ColourPickerSpeaksBlueGreenRed) {
    Dialogs& dialogs = defaultService<Dialogs>();
    QColor offered;
    whenModalOpens([&](QWidget* w) {
        auto* picker = qobject_cast<QColorDialog*>(w);
        offered = picker->currentColor();
        picker->setCurrentColor(QColor(0x12, 0x34, 0x56));
        picker->accept();
    });
    // Red sits in the lowest byte and blue in the highest, the reverse of the usual RRGGBB. So
    // 0x0000FF is offered as red, and the choice 0x12, 0x34, 0x56 comes back as 0x563412.
    EXPECT_EQ(dialogs.colour(0x0000FF), std::optional<int>(0x563412));
    EXPECT_EQ(offered, QColor(Qt::red));

    whenModalOpens([](QWidget* w) { qobject_cast<QColorDialog*>(w)->reject(); });
    // Zero is black, a colour one can choose, so cancelling needs an answer outside the numbers.
    EXPECT_EQ(dialogs.colour(0), std::nullopt);
}

// A box shown over a window that deletes itself while the box is open (the splash, the progress
// window) stays open and answers: it is never the child of that window.
TEST(RealDialogs, BoxesOutliveTheWindowTheyWereShownOver) {
    Dialogs& dialogs = defaultService<Dialogs>();
    const struct {
        // Every result is turned into text so that boxes with different return types fit one
        // table. "7" is vbNo, and "(none)" is what remains when the folder name is empty.
        std::function<QString()> show;
        QString answer;
    } boxes[] = {
        {[&] { return QString::number(dialogs.messageBox("Already running", vbYesNo)); }, "7"},
        {[&] { return dialogs.inputBox("Profile name:", {}, "Default"); }, "Default"},
        {[&] { return dialogs.folderName({}, QDir::tempPath()) + "(none)"; }, "(none)"},
        {[&] { return dialogs.colour(0x0000FF) ? QString("chosen") : "cancelled"; }, "cancelled"},
    };
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.answer.toStdString());
        // The QPointer turns null once the window is deleted, which is how the test later knows
        // that it really went.
        QPointer<QWidget> window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QApplication::setActiveWindow(window);
        // The window must be active when the box opens, since the active window is the one a box
        // would naturally take as its parent.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        bool stillOpen = false;
        whenModalOpens([&](QWidget* box) {
            window->close(); // deletes itself, as the splash does
            // Closing only schedules the deletion, so the check waits 50 ms for the event loop to
            // carry it out. The box is the timer's context object: if it had died with the window,
            // the callback would not run, stillOpen would stay false, and no dead pointer would be
            // touched.
            QTimer::singleShot(50, box, [&stillOpen, box] {
                stillOpen = box->isVisible();
                // Each kind of box is closed in the way that gives its expected answer: No for the
                // message, the offered text for the input, and a cancel for the pickers.
                if (auto* message = qobject_cast<QMessageBox*>(box))
                    message->button(QMessageBox::No)->click();
                else if (auto* input = qobject_cast<QInputDialog*>(box))
                    input->accept();
                else
                    static_cast<QDialog*>(box)->reject();
            });
        });
        EXPECT_EQ(box.show(), box.answer);
        EXPECT_TRUE(window.isNull());
        EXPECT_TRUE(stillOpen);
    }
}

TEST(Dialogs, FontPromptStartsFromTheGivenFontAndGivesTheChoice) {
    Dialogs& dialogs = defaultService<Dialogs>();
    QFont offered;
    whenModalOpens([&](QWidget* w) {
        auto* prompt = qobject_cast<QFontDialog*>(w);
        offered = prompt->currentFont();
        QFont chosen("DejaVu Serif");
        chosen.setPointSizeF(18);
        chosen.setItalic(true);
        chosen.setUnderline(true);
        prompt->setCurrentFont(chosen);
        prompt->accept();
    });
    // The third value is the bold flag, as the check on the offered font shows.
    const auto choice = dialogs.font({"DejaVu Sans", 14, true, false, false, false});
    EXPECT_EQ(offered.family(), "DejaVu Sans");
    EXPECT_EQ(offered.pointSizeF(), 14);
    EXPECT_TRUE(offered.bold());
    // Must stop the test when there is no choice, because the lines below read through it.
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->family, "DejaVu Serif");
    EXPECT_EQ(choice->pointSize, 18);
    EXPECT_TRUE(choice->italic);
    EXPECT_TRUE(choice->underline);
    EXPECT_FALSE(choice->strikeOut);

    whenModalOpens([](QWidget* w) { qobject_cast<QFontDialog*>(w)->reject(); });
    // Cancelling gives no font at all, not the one that was passed in.
    EXPECT_FALSE(dialogs.font({"DejaVu Sans"}));
}
