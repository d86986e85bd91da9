// The forwarded-message extras dialog against a main window of four option controls: what it
// takes at Initalise, what it enables, and what OK, Cancel, the close box and Help do.
#include "options/frmFormatAdvanced.h"
#include "tests/support/FakeHelpOpener.h"
#include "tests/support/TempFolder.h"

#include "core/ProgramFolder.h"

#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

using namespace platform::controls;
using options::frmFormatAdvanced;

namespace {

// The main window's four controls the dialog edits, named and indexed as there.
class ExtrasWindow : public QWidget, public options::OptionsHost {
public:
    // The arrays below are handed this collection in their own initialisers, so it has to stay
    // declared ahead of them.
    ControlCollection Controls{this};
    ControlArray<CheckBox> PAddHeaders{Controls, "PAddHeaders", {0}};
    ControlArray<CheckBox> PAddDescription{Controls, "PAddDescription", {0}};
    ControlArray<OptionButton> PTopOfMessage{Controls, "PTopOfMessage", {0, 1}};

    // Lookup goes by the same name and index strings the arrays were registered with, so a control
    // renamed above is no longer found under its old name.
    ControlView* optionControl(const QString& name, int index) override {
        return Controls.find(name, index);
    }
    QList<core::MailboxRecord> mailboxRows() override { return {}; }
    QWidget* ownerWindow() override { return this; }

    // The four values as the option file would hold them.
    QStringList values() const {
        // The order is headers, description, top, bottom. Check boxes read as "0" or "1" and
        // option buttons as "True" or "False", so {"1", "0", "True", "False"} is headers ticked,
        // placed at the top.
        return {PAddHeaders[0].valueText(), PAddDescription[0].valueText(),
                PTopOfMessage[0].valueText(), PTopOfMessage[1].valueText()};
    }
};

class FormatExtras : public testing::Test {
protected:
    // Each test starts from bottom placement with both extras unticked. The dialog sees this only
    // at Initalise, so a test can still change the main window first.
    FormatExtras() { main.PTopOfMessage[1].setValue(true); }

    // All three parts must agree here and in placementDisabled(), so a half-enabled group
    // satisfies neither; one is not the negation of the other.
    bool placementEnabled() const {
        return dialog.PTopOfMessage[0].enabled() && dialog.PTopOfMessage[1].enabled() &&
               dialog.Frame2.enabled();
    }
    bool placementDisabled() const {
        return !dialog.PTopOfMessage[0].enabled() && !dialog.PTopOfMessage[1].enabled() &&
               !dialog.Frame2.enabled();
    }

    // The dialog is a child widget of this window. Declared in this order, the dialog is destroyed
    // first; the other way round the parent would try to delete a member.
    ExtrasWindow main;
    frmFormatAdvanced dialog{main};
};

} // namespace

TEST_F(FormatExtras, WithBothExtrasUntickedThePlacementIsDisabledAndOkPassesItThrough) {
    // Top replaces the fixture's bottom choice, so the values checked after OK cannot come from
    // the starting state.
    main.PTopOfMessage[0].setValue(true);
    dialog.Initalise();
    EXPECT_TRUE(placementDisabled());
    EXPECT_TRUE(dialog.PTopOfMessage[0].value());
    EXPECT_FALSE(dialog.PTopOfMessage[1].value());
    dialog.Command2.click();
    EXPECT_EQ(main.values(), QStringList({"0", "0", "True", "False"}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(FormatExtras, TickingEitherExtraEnablesThePlacementWithoutChangingTheChoice) {
    dialog.Initalise();
    ASSERT_TRUE(placementDisabled());
    // Each extra is ticked alone and unticked before the next one, which shows that either is
    // enough by itself and that the placement goes off again with it.
    for (CheckBox* extra : {&dialog.PAddHeaders, &dialog.PAddDescription}) {
        extra->setValue(CheckBox::Checked);
        EXPECT_TRUE(placementEnabled()) << extra->name().toStdString();
        EXPECT_TRUE(dialog.PTopOfMessage[1].value());
        extra->setValue(CheckBox::Unchecked);
        EXPECT_TRUE(placementDisabled());
        EXPECT_TRUE(dialog.PTopOfMessage[1].value());
    }
    // Values taken from the main window count the same.
    main.PAddDescription[0].setValue(CheckBox::Checked);
    // A change in the main window reaches the dialog only through another Initalise, which may be
    // called again on the same dialog.
    dialog.Initalise();
    EXPECT_TRUE(placementEnabled());
}

TEST_F(FormatExtras, OkCopiesTheFourValuesBack) {
    dialog.Initalise();
    dialog.PAddHeaders.setValue(CheckBox::Checked);
    // Choosing the top button clears the bottom one, hence the final "False" for a button this
    // test never sets.
    dialog.PTopOfMessage[0].setValue(true);
    dialog.Command2.click();
    EXPECT_EQ(main.values(), QStringList({"1", "0", "True", "False"}));
}

TEST_F(FormatExtras, CancelAndTheCloseBoxLeaveTheMainWindowAsItWas) {
    main.PAddDescription[0].setValue(CheckBox::Checked);
    const QStringList before = main.values();
    dialog.Initalise();
    dialog.PAddHeaders.setValue(CheckBox::Checked);
    // With these edits OK would give {"1", "0", "True", "False"}, while `before` is {"0", "1",
    // "False", "True"}. All four values differ, so a single one copied back would show.
    dialog.PAddDescription.setValue(CheckBox::Unchecked);
    dialog.PTopOfMessage[0].setValue(true);
    dialog.Command3.click();
    EXPECT_EQ(main.values(), before);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // The first dialog has already ended with Cancel, so the close box is tried on a fresh one,
    // shown first so that close() acts on a visible window.
    frmFormatAdvanced closed(main);
    closed.Initalise();
    closed.show();
    closed.PAddHeaders.setValue(CheckBox::Checked);
    closed.close();
    EXPECT_EQ(main.values(), before);
}

TEST_F(FormatExtras, HelpOpensItsOwnPage) {
    testing_support::TempFolder program;
    core::setProgramFolder(program.path());
    program.write("help/format_advanced.htm", "<html></html>");
    testing_support::FakeHelpOpener help;
    // Declared after `help`, so the fake is uninstalled before it is destroyed.
    platform::ScopedService<platform::HelpOpener> installed{help};
    dialog.Command1.click();
    EXPECT_EQ(help.opened, QStringList{program.file("help/format_advanced.htm")});
    // The program folder is a global setting that outlives the test, so it is reset here.
    core::setProgramFolder({});
}

// Initalise is not called: titles, captions and the default button have to be in place after
// construction alone.
TEST_F(FormatExtras, ADesignedDialogOfItsOwn) {
    EXPECT_EQ(dialog.windowTitle(), "  Forwarded Message Format - Advanced");
    EXPECT_EQ(dialog.parentWidget(), &main);
    EXPECT_EQ(dialog.PAddHeaders.caption(), "Original message Headers ");
    EXPECT_EQ(dialog.Frame1.caption(), "  Add extra data to message:  ");
    EXPECT_EQ(dialog.Frame2.caption(), "  Place at:  ");
    EXPECT_EQ(dialog.PTopOfMessage[1].caption(), "Bottom of message");
    EXPECT_EQ(dialog.Command2.caption(), "OK");
    EXPECT_TRUE(static_cast<QPushButton*>(dialog.Command2.widget())->isDefault());
}
