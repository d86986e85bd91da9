/*
 * Checks when the controls of a window raise their signals and what they hold afterwards, for
 * changes made by code and by the user. Tests build their own TestWindow, so nothing carries over
 * between them, but within a test each step starts from the state the last one left. User actions
 * go to the Qt widget beneath a control, reached through widget() and a cast, while changes by
 * code go through the control's own setters. callsDuring counts the signals raised by one action.
 * The rest covers selection in lists and option groups, the register of controls and the state of
 * windows behind a modal dialog.
 */
#include "platform/Dialogs.h"
#include "tests/controls/TestWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace platform::controls;
using testing_support::TestWindow;

namespace {

// How often `signal` of `control` is raised while `act` runs.
template <class C, class Signal>
int callsDuring(C& control, Signal signal, const std::function<void()>& act) {
    int calls = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&control, signal, [&calls] { ++calls; });
    // Counts only what is raised before `act` returns; a signal that came later from the event
    // loop would be missed.
    act();
    // The counting lambda refers to a local variable, so it must be disconnected before this
    // function returns; a later signal would otherwise write to a variable that is gone.
    QObject::disconnect(counting);
    return calls;
}

// Goes through Qt's own click(), which toggles the button as the mouse would, instead of the
// control's setter. The cast is unchecked, so only controls built on a QAbstractButton may be
// passed.
void userClick(Control& control) {
    static_cast<QAbstractButton*>(control.widget())->click();
}

} // namespace

// The steps form one sequence on one window: "text same" expects 0 only because "text set" ran
// before it. Moving or dropping a step changes what the later ones should count.
TEST(Controls, HandlerRunsOnceForAChangeAndNeverForTheSameValue) {
    TestWindow w;
    w.fillRun();
    w.PLstPeople.addItem("a");
    w.PLstPeople.addItem("b");
    const struct {
        const char* what;
        std::function<int()> calls;
        int expected;
    } steps[] = {
        {"text set",
         [&] {
             return callsDuring(w.PTxtName, &TextBox::changed, [&] { w.PTxtName.setText("x"); });
         },
         1},
        {"text same",
         [&] {
             return callsDuring(w.PTxtName, &TextBox::changed, [&] { w.PTxtName.setText("x"); });
         },
         0},
        {"text typed",
         [&] {
             // Inserted behind the "x" already there, which gives the "xy" checked at the end.
             return callsDuring(w.PTxtName, &TextBox::changed,
                                [&] { static_cast<QLineEdit*>(w.PTxtName.widget())->insert("y"); });
         },
         1},
        {"combo index",
         [&] {
             return callsDuring(w.PCboRun, &ComboBox::clicked, [&] { w.PCboRun.setListIndex(1); });
         },
         1},
        {"combo same index",
         [&] {
             return callsDuring(w.PCboRun, &ComboBox::clicked, [&] { w.PCboRun.setListIndex(1); });
         },
         0},
        {"combo same text",
         [&] {
             // "30 Minutes" is the entry at index 1, which is already selected, so choosing it by
             // its text changes nothing.
             return callsDuring(w.PCboRun, &ComboBox::clicked,
                                [&] { w.PCboRun.setText("30 Minutes"); });
         },
         0},
        {"combo text",
         [&] {
             return callsDuring(w.PCboRun, &ComboBox::clicked,
                                [&] { w.PCboRun.setText("1 Hour"); });
         },
         1},
        {"combo unknown text",
         [&] {
             // No entry has this text, so the selection stays on "1 Hour" and nothing is raised.
             return callsDuring(w.PCboRun, &ComboBox::clicked,
                                [&] { w.PCboRun.setText("2 Hours"); });
         },
         0},
        {"combo chosen by user",
         [&] {
             return callsDuring(w.PCboRun, &ComboBox::clicked, [&] {
                 static_cast<QComboBox*>(w.PCboRun.widget())->setCurrentIndex(0);
             });
         },
         1},
        {"combo to none",
         [&] {
             // Going from an entry to no selection is a change too and raises the signal once.
             return callsDuring(w.PCboRun, &ComboBox::clicked, [&] { w.PCboRun.setListIndex(-1); });
         },
         1},
        {"combo out of range",
         [&] {
             // The three entries have the indexes 0 to 2, so 3 is just past the end. It is
             // ignored, and the index is still -1 after the last step.
             return callsDuring(w.PCboRun, &ComboBox::clicked, [&] { w.PCboRun.setListIndex(3); });
         },
         0},
        {"list index",
         [&] {
             return callsDuring(w.PLstPeople, &ListBox::clicked,
                                [&] { w.PLstPeople.setListIndex(1); });
         },
         1},
        {"list same index",
         [&] {
             return callsDuring(w.PLstPeople, &ListBox::clicked,
                                [&] { w.PLstPeople.setListIndex(1); });
         },
         0},
        {"list chosen by user",
         [&] {
             return callsDuring(w.PLstPeople, &ListBox::clicked, [&] {
                 static_cast<QListWidget*>(w.PLstPeople.widget())->setCurrentRow(0);
             });
         },
         1},
        {"label",
         [&] {
             return callsDuring(w.PLblNote, &Label::changed, [&] { w.PLblNote.setCaption("n"); });
         },
         1},
        {"label same",
         [&] {
             return callsDuring(w.PLblNote, &Label::changed, [&] { w.PLblNote.setCaption("n"); });
         },
         0},
        {"check grey",
         [&] {
             return callsDuring(w.PViewMessage, &CheckBox::clicked,
                                [&] { w.PViewMessage.setValue(2); });
         },
         1},
        {"check same",
         [&] {
             // The value given as text is compared as a value: "2" is the grey state already set.
             return callsDuring(w.PViewMessage, &CheckBox::clicked,
                                [&] { w.PViewMessage.setValueText("2"); });
         },
         0},
        {"check not a value",
         [&] {
             // A check box knows 0, 1 and 2; 3 is refused and leaves it grey, the state from which
             // the next step clicks.
             return callsDuring(w.PViewMessage, &CheckBox::clicked,
                                [&] { w.PViewMessage.setValue(3); });
         },
         0},
        {"check by user",
         [&] {
             return callsDuring(w.PViewMessage, &CheckBox::clicked,
                                [&] { userClick(w.PViewMessage); });
         },
         1},
        {"option select",
         [&] {
             return callsDuring(w.PLog[2], &OptionButton::clicked,
                                [&] { w.PLog[2].setValue(true); });
         },
         1},
        {"option same",
         [&] {
             return callsDuring(w.PLog[2], &OptionButton::clicked,
                                [&] { w.PLog[2].setValueText("True"); });
         },
         0},
        {"option clicked again",
         [&] {
             // A click on the option already selected neither clears it nor counts.
             return callsDuring(w.PLog[2], &OptionButton::clicked, [&] { userClick(w.PLog[2]); });
         },
         0},
        {"option cleared",
         [&] {
             // Only selecting an option raises the signal. Clearing it does not, although its
             // value changes.
             return callsDuring(w.PLog[2], &OptionButton::clicked,
                                [&] { w.PLog[2].setValue(false); });
         },
         0},
        {"option by user",
         [&] {
             return callsDuring(w.PLog[0], &OptionButton::clicked, [&] { userClick(w.PLog[0]); });
         },
         1},
        {"button by user",
         [&] {
             return callsDuring(w.Command1, &CommandButton::clicked, [&] { w.Command1.click(); });
         },
         1},
    };
    // Calling `calls` performs the step, so it has to be called exactly once per entry. EXPECT
    // lets the sequence run to its end after a failure.
    for (const auto& step : steps)
        EXPECT_EQ(step.calls(), step.expected) << step.what;
    EXPECT_EQ(w.PTxtName.text(), "xy");
    EXPECT_EQ(w.PCboRun.listIndex(), -1);
    EXPECT_EQ(w.PLstPeople.text(), "a");
    EXPECT_EQ(w.PViewMessage.value(), CheckBox::Checked); // a greyed box ticks on a click
}

TEST(Controls, FillingAComboBoxSelectsNothingAndRaisesNothing) {
    TestWindow w;
    int clicks = 0;
    // Connected before the box is filled, so that a signal raised by the filling itself would be
    // counted.
    QObject::connect(&w.PCboRun, &ComboBox::clicked, [&] { ++clicks; });
    w.fillRun();
    EXPECT_EQ(w.PCboRun.listIndex(), -1);
    EXPECT_EQ(w.PCboRun.text(), "");
    // Qt selects the first entry put into an empty combo box that cannot be edited, so the widget
    // is checked as well as the control.
    EXPECT_EQ(static_cast<QComboBox*>(w.PCboRun.widget())->currentIndex(), -1);
    EXPECT_EQ(w.PCboRun.entries(), (QStringList{"5 Minutes", "30 Minutes", "1 Hour"}));

    // Entries added or removed around a selection keep it on its entry.
    w.PCboRun.setListIndex(1);
    // The selected entry moves from index 1 to 2 when one is put before it, and back to 1 when
    // that is removed. Removing index 1 then takes away the selected entry itself, which leaves
    // nothing selected.
    w.PCboRun.addItem("1 Minute", 0);
    EXPECT_EQ(w.PCboRun.text(), "30 Minutes");
    w.PCboRun.removeItem(0);
    EXPECT_EQ(w.PCboRun.text(), "30 Minutes");
    w.PCboRun.removeItem(1);
    EXPECT_EQ(w.PCboRun.listIndex(), -1);
    w.PCboRun.setListIndex(0);
    w.PCboRun.clear();
    EXPECT_EQ(w.PCboRun.listIndex(), -1);
    EXPECT_EQ(w.PCboRun.listCount(), 0);
    EXPECT_EQ(clicks, 2); // the two setListIndex calls, nothing else

    // A drop-down combo keeps what was typed while it is filled.
    int typed = 0;
    QObject::connect(&w.cTyped, &ComboBox::changed, [&] { ++typed; });
    w.cTyped.setText("own text");
    w.cTyped.addItem("first");
    w.cTyped.addItem("second");
    EXPECT_EQ(w.cTyped.text(), "own text");
    EXPECT_EQ(w.cTyped.listIndex(), -1);
    // The one change is the setText; adding the two entries raised none.
    EXPECT_EQ(typed, 1);
    // Choosing an entry is a click, not a change of the typed text.
    const int clicked =
        callsDuring(w.cTyped, &ComboBox::clicked, [&] { w.cTyped.setListIndex(1); });
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(typed, 1);
    EXPECT_EQ(w.cTyped.text(), "second");

    // Set as a value, a text that is no entry is taken as typed; an entry's text is shown as
    // that entry, also over typing while it stays selected.
    w.cTyped.setValueText("14");
    EXPECT_EQ(w.cTyped.text(), "14");
    // The typed text and the selection are separate here: "14" is shown while "second" stays the
    // selected entry.
    EXPECT_EQ(w.cTyped.listIndex(), 1);
    w.cTyped.setValueText("second");
    EXPECT_EQ(w.cTyped.text(), "second");
    // An empty value is ignored and does not wipe what is shown.
    w.cTyped.setValueText("");
    EXPECT_EQ(w.cTyped.text(), "second");
    w.PCboRun.addItem("5 Minutes");
    // This box takes no typed text, so a value that is no entry leaves it without a selection,
    // unlike the box above.
    w.PCboRun.setValueText("14");
    EXPECT_EQ(w.PCboRun.listIndex(), -1);
}

TEST(Controls, FillingAListBoxSelectsNothingAndRaisesNothing) {
    TestWindow w;
    w.show();
    // Filled while shown and after being given the focus, since a Qt item view can make a row
    // current by itself when it is focused.
    w.PLstPeople.setFocus();
    int clicks = 0;
    QObject::connect(&w.PLstPeople, &ListBox::clicked, [&] { ++clicks; });
    for (const char* entry : {"a", "b", "c"})
        w.PLstPeople.addItem(QString::fromLatin1(entry));
    EXPECT_EQ(w.PLstPeople.listIndex(), -1);
    w.PLstPeople.setListIndex(1);
    // Removing "a" moves the selected "b" from row 1 to row 0. The next removal takes "b" itself,
    // and the selection must not pass to "c" as Qt's current row would.
    w.PLstPeople.removeItem(0);
    EXPECT_EQ(w.PLstPeople.text(), "b");
    w.PLstPeople.removeItem(0);
    EXPECT_EQ(w.PLstPeople.listIndex(), -1);
    EXPECT_TRUE(static_cast<QListWidget*>(w.PLstPeople.widget())->selectedItems().isEmpty());
    EXPECT_EQ(w.PLstPeople.entries(), QStringList{"c"});
    EXPECT_EQ(clicks, 1);
}

TEST(Controls, OptionGroupSelectsOneAndCanBeCleared) {
    TestWindow w;
    QList<QPair<int, QStringList>> seen; // index clicked, values of the group at that moment
    // One handler serves the whole array and is told the index of the option that was clicked.
    w.PLog.connect(&OptionButton::clicked, &w, [&](int Index) {
        seen.append({Index, {w.PLog[0].valueText(), w.PLog[1].valueText(), w.PLog[2].valueText()}});
    });
    w.PLog[1].setValue(true);
    w.PLog[0].setValue(true);
    // The handler already sees the rest of the group cleared.
    EXPECT_EQ(seen, (QList<QPair<int, QStringList>>{{1, {"False", "True", "False"}},
                                                    {0, {"True", "False", "False"}}}));
    // Qt does not let the checked button of an exclusive group be unchecked directly, so the
    // widget is checked too: no option may remain selected in either.
    w.PLog[0].setValue(false);
    EXPECT_FALSE(w.PLog[0].value() || w.PLog[1].value() || w.PLog[2].value());
    EXPECT_FALSE(static_cast<QAbstractButton*>(w.PLog[0].widget())->isChecked());

    // Buttons of other names are other groups, unless joined.
    OptionButton other{w.Controls, "PScheduleOn"};
    w.PLog[2].setValue(true);
    other.setValue(true);
    EXPECT_TRUE(w.PLog[2].value());
    other.setGroup("PLog");
    // Cleared first, because selecting an option that is already on changes nothing and would not
    // clear PLog(2) in the group it has just joined.
    other.setValue(false);
    other.setValue(true);
    EXPECT_FALSE(w.PLog[2].value());
    // Listed in ascending order, although the window creates PLog(1) before PLog(0).
    EXPECT_EQ(w.PLog.indexes(), (QList<int>{0, 1, 2}));
    EXPECT_FALSE(w.PLog.contains(3));
}

TEST(Controls, ControlsKeepTheOrderTheWindowCreatedThem) {
    TestWindow w;
    QStringList order;
    for (const ControlView* control : w.Controls.controlViews())
        order.append(control->name() + u'(' + QString::number(control->index()) + u')');
    EXPECT_EQ(order,
              (QStringList{"Command1(0)", "PTxtName(0)", "PCboRun(0)", "cTyped(0)", "PLstPeople(0)",
                           "PLblNote(0)", "PViewMessage(0)", "PAttachments(0)", "PLog(1)",
                           "PLog(0)", "PLog(2)", "Pop(0)", "pBar(0)", "Print(0)", "Label1(0)"}));
    EXPECT_EQ(w.Controls.find("PLog", 2), &w.PLog[2]);
    EXPECT_EQ(w.Controls.find("PLog", 3), nullptr);
    EXPECT_EQ(w.PLog[2].widget()->parentWidget(), &w);
    {
        // A control enters the register when it is built and leaves it when destroyed: 15 controls
        // become 16 inside the block and 15 again after it.
        TextBox extra{w.Controls, "PTxtExtra"};
        EXPECT_EQ(w.Controls.all().size(), 16);
    }
    EXPECT_EQ(w.Controls.all().size(), 15);
}

TEST(Controls, TextBoxKeepsLineBreaksAndLongTexts) {
    TestWindow w;
    // 40,006 characters, more than the 32,767 a QLineEdit accepts by default, so a limit left in
    // place would cut the text short.
    const QString text = "a,b\r\nc" + QString(40000, u'x');
    w.PTxtName.setText(text);
    EXPECT_EQ(w.PTxtName.text(), text);
}

TEST(Controls, TextBoxRaisesClickAndTypedKeysListBoxItsDoubleClick) {
    TestWindow w;
    QWidget* box = w.PTxtName.widget();
    // sendEvent delivers at once, so the handlers have run before it returns and the temporary
    // event is still alive.
    auto send = [box](QEvent&& event) { QApplication::sendEvent(box, &event); };
    EXPECT_EQ(callsDuring(w.PTxtName, &TextBox::clicked,
                          [&] {
                              // The press alone counts as a click; no release is sent.
                              send(QMouseEvent(QEvent::MouseButtonPress, QPointF(1, 1),
                                               QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                                               Qt::NoModifier));
                          }),
              1);
    EXPECT_EQ(
        callsDuring(w.PTxtName, &TextBox::keyPress,
                    [&] {
                        // Of the four keys, the letter and Backspace count, as keys that yield a
                        // character; Tab and the arrow key do not, hence 2.
                        send(QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
                        send(QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, "\b"));
                        send(QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t"));
                        send(QKeyEvent(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier));
                    }),
        2);
    EXPECT_EQ(w.PTxtName.text(), ""); // typed, then taken back

    w.PLstPeople.addItem("a@b.c");
    auto* list = static_cast<QListWidget*>(w.PLstPeople.widget());
    // Raises Qt's own signal directly, as the window is not shown here and a real double click
    // would need the entry's place on the screen.
    EXPECT_EQ(callsDuring(w.PLstPeople, &ListBox::dblClick,
                          [&] { emit list->itemDoubleClicked(list->item(0)); }),
              1);
}

TEST(Controls, WindowCountsAsDisabledWhileAModalDialogIsOpen) {
    TestWindow w;
    w.show();
    EXPECT_TRUE(isWindowEnabled(&w));
    bool checked = false;
    // The flags start as the opposite of what is expected, so a value that was never taken cannot
    // pass.
    bool mainEnabled = true;
    bool controlEnabled = true;
    bool dialogEnabled = false;
    // messageBox does not return until the dialog is closed, so the check is queued beforehand and
    // runs in the dialog's event loop.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        // With no dialog open `checked` stays false, and the assertion after the box reports it.
        if (!dialog) return;
        checked = true;
        mainEnabled = isWindowEnabled(&w);
        controlEnabled = isWindowEnabled(w.Command1.widget());
        dialogEnabled = isWindowEnabled(dialog);
        // Ends the wait in messageBox; without it the test would hang.
        dialog->close();
    });
    platform::dialogs().messageBox("Modal", platform::vbOKOnly);
    ASSERT_TRUE(checked);
    EXPECT_FALSE(mainEnabled);
    EXPECT_FALSE(controlEnabled);
    EXPECT_TRUE(dialogEnabled);
    EXPECT_TRUE(isWindowEnabled(&w));
    // A window disabled directly counts as disabled too, with no dialog involved.
    w.setEnabled(false);
    EXPECT_FALSE(isWindowEnabled(&w));
}
