/*
 * Checks how the rule editor turns a list of values into the text, stored list and tick icon of
 * one row in the setup dialog. The fixture builds a real setup dialog on a temporary program
 * folder, and edit() prepares a row, selects it and opens the editor on it; OK writes the row and
 * Cancel leaves it alone. Stored lists are separated by commas, with a comma inside a value
 * written as %2C, while the shown text joins the decoded values with OR. Prompts and confirmations
 * are answered from scripted lists, so the answers have to be queued before the click that uses
 * them.
 */
#include "core/ProfileFiles.h"
#include "core/ProgramFolder.h"
#include "core/RuleFile.h"
#include "filters/RuleValues.h"
#include "filters/frmEditRule.h"
#include "filters/frmRules.h"
#include "tests/filters/FakeFiltersHost.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using filters::frmEditRule;
using filters::frmRules;
using platform::controls::ListItem;
using namespace testing_support;

namespace {

QString kindText(core::RuleKind kind) {
    return core::ruleKindText(kind);
}

class EditRule : public ::testing::Test {
protected:
    // The program folder has to be set first, because the profile path and the setup dialog depend
    // on it. It is global state, which is why the destructor clears it again.
    EditRule() {
        core::setProgramFolder(program.path());
        QDir().mkpath(core::ProfileFolder("Default"));
        host.filter = core::FilterRecord{true, "News", "", "", ""};
        rules = std::make_unique<frmRules>(host);
        rules->Initalise();
    }
    ~EditRule() override { core::setProgramFolder({}); }

    // The editor on the row of `kind`, given that value list and icon.
    frmEditRule& edit(core::RuleKind kind, const QString& values, const QString& icon) {
        // Kinds count from 0 and list items from 1, so the kind numbered 2 is on item 3.
        row = rules->lRules.item(int(kind) + 1);
        row->setSubItemTag(1, values);
        row->setSmallIcon(icon);
        rules->lRules.setSelectedItem(row);
        // The editor works on the selected row, so the selection has to be made before this. The
        // editor from an earlier call is destroyed here, and references to it end with it.
        editor = std::make_unique<frmEditRule>(*rules);
        editor->Initalise();
        return *editor;
    }

    TempFolder program;
    FakeDialogs dialogs;
    platform::ScopedService<platform::Dialogs> useDialogs{dialogs};
    FakeFiltersHost host;
    // Declared after host and before editor so that destruction runs editor, setup dialog, host;
    // each of the two dialogs is built on the object that outlives it.
    std::unique_ptr<frmRules> rules;
    std::unique_ptr<frmEditRule> editor;
    ListItem* row = nullptr;
};

QStringList numbered(int count) {
    QStringList values;
    for (int i = 1; i <= count; ++i)
        values.append(QString("v%1").arg(i));
    return values;
}

TEST(EditRuleValues, OkComposition) {
    const QString subject = kindText(core::RuleKind::SubjectContains);
    const QString files = kindText(core::RuleKind::AttachedFileNameContains);
    // The ending goes inside the quotes: shownOf(2, " ETC.") would give "v1 OR v2 ETC." in one
    // pair of quotes, after a leading space.
    const auto shownOf = [](int count, const QString& end) {
        QStringList shown = numbered(count);
        return " \"" + shown.join(" OR ") + end + "\"";
    };
    struct Case {
        QString kind;
        QStringList entries;
        QString shown, list;
    };
    // Up to 25 values are shown in full; from 26 on the first 26 are shown with ETC., while the
    // stored list keeps all 30 of 30. Asterisks are removed for attached file names, so "*.exe"
    // becomes ".exe" and a lone "*" disappears, but a subject keeps them.
    const Case cases[] = {
        {subject, {}, "", ""},
        {subject, {"free"}, " \"free\"", "free"},
        {subject, {"free", "offer"}, " \"free OR offer\"", "free,offer"},
        {subject, numbered(25), shownOf(25, ""), numbered(25).join(',')},
        {subject, numbered(26), shownOf(26, " ETC."), numbered(26).join(',')},
        {subject, numbered(30), shownOf(26, " ETC."), numbered(30).join(',')},
        {subject, {"a,b"}, " \"a,b\"", "a%2Cb"},
        {files, {"*.exe", "doc"}, " \".exe OR doc\"", ".exe,doc"},
        {files, {"*", "doc"}, " \"doc\"", "doc"},
        {subject, {"*", "doc"}, " \"* OR doc\"", "*,doc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.toStdString());
        const filters::ComposedValues composed = filters::ComposeRuleValues(c.kind, c.entries);
        EXPECT_EQ(composed.shown, c.shown);
        EXPECT_EQ(composed.list, c.list);
    }
    // The split comes before the decoding, so a%2Cb stays one entry, and the empty entries between
    // and after commas are dropped.
    EXPECT_EQ(filters::RuleValueEntries("a%2Cb,,c,"), QStringList({"a,b", "c"}));
}

TEST_F(EditRule, OkWritesTheRowKeepingItsTick) {
    struct Case {
        QString values, iconBefore, iconAfter, text;
        bool grey;
    };
    const QString subject = kindText(core::RuleKind::SubjectContains);
    // The tick survives while the grey follows the values: check_grey with the value a becomes
    // check, and an empty list stays grey. The stored "a," comes back as "a", without its closing
    // comma.
    const Case cases[] = {
        {"", "check_off_grey", "check_off_grey", subject, true},
        {"a,", "check", "check", subject + " \"a\"", false},
        {"a", "check_grey", "check", subject + " \"a\"", false},
        {"a%2Cb,c", "check_off_grey", "check_off", subject + " \"a,b OR c\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.toStdString() + " " + c.iconBefore.toStdString());
        frmEditRule& e = edit(core::RuleKind::SubjectContains, c.values, c.iconBefore);
        EXPECT_EQ(e.Label1.caption(), subject + ":");
        EXPECT_EQ(e.Command4.enabled(), !c.values.isEmpty());
        e.Command1_Click();
        EXPECT_EQ(row->smallIcon(), c.iconAfter);
        EXPECT_EQ(row->subItem(1), c.text);
        EXPECT_EQ(row->subItemTag(1), c.values.endsWith(',') ? c.values.chopped(1) : c.values);
        EXPECT_EQ(row->foreColor() != QColor(Qt::black), c.grey);
    }
    // A ticked row that loses all its values greys and stays ticked.
    frmEditRule& e = edit(core::RuleKind::SubjectContains, "a", "check");
    // Clearing the list asks for confirmation first, so the Yes has to be waiting before the
    // click.
    dialogs.messageAnswers = {platform::vbYes};
    e.Command6_Click();
    EXPECT_EQ(e.List3.listCount(), 0);
    EXPECT_FALSE(e.Command6.enabled());
    e.Command1_Click();
    EXPECT_EQ(row->smallIcon(), "check_grey");
    EXPECT_EQ(row->subItemTag(1), "");
}

TEST_F(EditRule, FixedKinds) {
    frmEditRule& format = edit(core::RuleKind::FormatIs, "Rich,", "check");
    EXPECT_TRUE(format.Format[1].value());
    EXPECT_FALSE(format.Format[2].visible());
    EXPECT_FALSE(format.List3.visible());
    format.Command1_Click();
    EXPECT_EQ(row->subItem(1), "Email format is \"Rich\"");
    EXPECT_EQ(row->subItemTag(1), "Rich");

    // With nothing stored the first button is preselected, so OK alone gives the row the value
    // Text and takes away its grey. The earlier reference format is no longer valid from here on.
    frmEditRule& unset = edit(core::RuleKind::FormatIs, "", "check_off_grey");
    EXPECT_TRUE(unset.Format[0].value());
    unset.Command1_Click();
    EXPECT_EQ(row->subItemTag(1), "Text");
    EXPECT_EQ(row->smallIcon(), "check_off");

    frmEditRule& priority = edit(core::RuleKind::PriorityIs, "Medium,", "check_off");
    EXPECT_EQ(priority.Format[2].caption(), "High");
    EXPECT_TRUE(priority.Format[1].value());
    priority.Format[2].setValue(true);
    priority.Command1_Click();
    EXPECT_EQ(row->subItem(1), "Email priority is \"High\"");
    EXPECT_EQ(row->subItemTag(1), "High");
}

TEST_F(EditRule, AddDeleteAndClear) {
    frmEditRule& e = edit(core::RuleKind::BodyContains, "", "check_off_grey");
    EXPECT_FALSE(e.Command4.enabled());
    // The second "free" is refused as a duplicate although "Free" was accepted, so the comparison
    // minds case, and the empty answer adds nothing. Five prompts and one refusal make the 6
    // dialogs counted below, with the refusal at index 3.
    dialogs.textAnswers = {"free", "Free", "free", "", "offer"};
    for (int i = 0; i < 5; ++i)
        e.Command3_Click();
    EXPECT_EQ(e.List3.entries(), QStringList({"free", "Free", "offer"}));
    ASSERT_EQ(dialogs.shown.count(), 6);
    EXPECT_EQ(dialogs.shown[0].text, "Please enter a matching word or phrase");
    EXPECT_EQ(dialogs.shown[3].text, "You already have a match for this rule on 'free'");
    EXPECT_EQ(e.List3.listIndex(), 2);
    EXPECT_TRUE(e.Command4.enabled());

    e.List3.setListIndex(1);
    // Deleting index 1 leaves "offer" at that index and selected; deleting that one too leaves
    // index 1 past the end, so the selection falls back to "free".
    e.Command4_Click();
    EXPECT_EQ(e.List3.text(), "offer") << "the entry that moved up";
    e.Command4_Click();
    EXPECT_EQ(e.List3.text(), "free") << "the new last entry";
    e.Command4_Click();
    EXPECT_EQ(e.List3.listCount(), 0);
    EXPECT_FALSE(e.Command4.enabled());
    EXPECT_FALSE(e.Command6.enabled());

    dialogs.textAnswers = {"x"};
    e.Command3_Click();
    dialogs.messageAnswers = {platform::vbNo};
    e.Command6_Click();
    EXPECT_EQ(e.List3.listCount(), 1) << "No keeps the list";
    e.Command2_Click();
    EXPECT_EQ(row->subItemTag(1), "") << "Cancel leaves the row";
}

TEST_F(EditRule, EditSelectionOpensTheEditorOverTheSetupDialog) {
    rules->lRules.setSelectedItem(rules->lRules.item(3));
    QString title;
    // The click on Command5 blocks until the editor closes, so the work is queued beforehand and
    // runs in the editor's own event loop, ending with its OK.
    QTimer::singleShot(0, [&] {
        auto* open = qobject_cast<frmEditRule*>(QApplication::activeModalWidget());
        ASSERT_NE(open, nullptr);
        title = open->windowTitle();
        EXPECT_EQ(open->parentWidget(), rules.get());
        dialogs.textAnswers = {"word"};
        open->Command3_Click();
        open->Command1_Click();
    });
    rules->Command5_Click();
    EXPECT_EQ(title, " Edit Rule");
    EXPECT_EQ(rules->lRules.item(3)->subItem(1), "Email Subject contains \"word\"");
}

} // namespace
