/*
 * Edits the values of the rule row selected in the setup dialog, as a free list of words or as a
 * choice among fixed options, depending on the rule kind. Initalise must run before the dialog is
 * shown: it takes the kind and the stored values from the row. Changes stay in the editor's
 * controls until OK composes them and writes text, value list, colour and tick key back to the
 * row; Cancel leaves the row as it was.
 */
#include "filters/frmEditRule.h"

#include "core/RuleFile.h"
#include "filters/FilterDialogEntries.h"
#include "filters/RuleRows.h"
#include "filters/RuleValues.h"
#include "filters/frmRules.h"
#include "platform/Dialogs.h"

#include <QBoxLayout>
#include <QGuiApplication>

namespace filters {

namespace {} // namespace

// Keeps a reference to the setup dialog, which must outlive this editor. The options start out
// labelled for the format rule; Initalise relabels them for a priority rule.
frmEditRule::frmEditRule(frmRules& rules) : QDialog(&rules), rules_(rules) {
    setWindowTitle(QStringLiteral(" Edit Rule"));
    Frame1.setCaption(QStringLiteral(" Add / remove matching words / phrases"));
    QFont bold = Label1.widget()->font();
    bold.setBold(true);
    Label1.widget()->setFont(bold);
    Label2.setCaption(QStringLiteral("OR"));
    Label3.setCaption(QStringLiteral("OR"));
    const char16_t* captions[] = {u"Plain (text)", u"Rich (HTML)", u"Rich (HTML)"};
    for (int i = 0; i < 3; ++i) {
        Format[i].setCaption(QString::fromUtf16(captions[i]));
        // The tag is the value that gets stored and compared; the caption is only what the user
        // sees.
        Format[i].widget()->setProperty("tag", i == 0 ? "Text" : "Rich");
    }
    // A choice stands even if the row has no stored value: OK then writes "Text", or "Low" for a
    // priority rule.
    Format[0].setValue(true);
    Command3.setCaption(QStringLiteral("Add"));
    Command4.setCaption(QStringLiteral("Delete"));
    Command6.setCaption(QStringLiteral("Clear All"));
    Command5.setCaption(QStringLiteral("Import/Export"));
    Command1.setCaption(QStringLiteral("OK"));
    Command1.setDefault(true);
    Command2.setCaption(QStringLiteral("Cancel"));
    Arrange();
    connect(&Command1, &CommandButton::clicked, this, &frmEditRule::Command1_Click);
    connect(&Command2, &CommandButton::clicked, this, &frmEditRule::Command2_Click);
    connect(&Command3, &CommandButton::clicked, this, &frmEditRule::Command3_Click);
    connect(&Command4, &CommandButton::clicked, this, &frmEditRule::Command4_Click);
    connect(&Command5, &CommandButton::clicked, this, &frmEditRule::Command5_Click);
    connect(&Command6, &CommandButton::clicked, this, &frmEditRule::Command6_Click);
    connect(&List3, &ListBox::clicked, this, &frmEditRule::List3_Click);
    connect(&mnuExportExport, &MenuItem::clicked, this, &frmEditRule::mnuExportExport_Click);
    connect(&mnuExportImport, &MenuItem::clicked, this, &frmEditRule::mnuExportImport_Click);
}

// The word list and the options share one column. Initalise hides the set that does not apply, and
// Qt layouts give hidden widgets no space.
void frmEditRule::Arrange() {
    auto* values = new QVBoxLayout;
    values->addWidget(Label1.widget());
    values->addWidget(List3.widget());
    values->addWidget(Label2.widget());
    values->addWidget(Label3.widget());
    for (int i = 0; i < 3; ++i)
        values->addWidget(Format[i].widget());
    auto* listButtons = new QVBoxLayout;
    for (CommandButton* button : {&Command3, &Command4, &Command6, &Command5})
        listButtons->addWidget(button->widget());
    listButtons->addStretch();
    auto* frame = new QHBoxLayout(Frame1.container());
    frame->addLayout(values, 1);
    frame->addLayout(listButtons);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1.widget());
    buttons->addWidget(Command2.widget());
    auto* window = new QVBoxLayout(this);
    window->addWidget(Frame1.widget());
    window->addLayout(buttons);
}

// The number of options the kind offers; 0 means a free word list. It depends on kind_, so it is
// of use only after Initalise has set that.
int frmEditRule::FixedChoices() const {
    if (kind_ == core::ruleKindText(core::RuleKind::FormatIs)) return 2;
    if (kind_ == core::ruleKindText(core::RuleKind::PriorityIs)) return 3;
    return 0;
}

void frmEditRule::Initalise() {
    const ListItem* row = rules_.lRules.selectedItem();
    if (!row) return;
    // Override cursors stack, so this needs its matching restore at the end; a return added in
    // between would leave the wait cursor on.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    kind_ = row->tag();
    const int choices = FixedChoices();
    if (choices == 3) {
        const char16_t* levels[] = {u"Low", u"Medium", u"High"};
        for (int i = 0; i < 3; ++i) {
            Format[i].setCaption(QString::fromUtf16(levels[i]));
            Format[i].widget()->setProperty("tag", QString::fromUtf16(levels[i]));
        }
    }
    for (Control* control : std::initializer_list<Control*>{&List3, &Label2, &Label3})
        control->setVisible(choices == 0);
    // A format rule shows two options, so the third, a repeat of the second, stays hidden.
    for (int i = 0; i < 3; ++i)
        Format[i].setVisible(i < choices);
    if (choices > 0) Frame1.setCaption(QStringLiteral(" Edit Filter "));
    Label1.setCaption(kind_ + u':');
    // The row's sub-item tag holds the escaped list, while its text is only the summary. A stored
    // value that matches no option's tag leaves the preset choice standing.
    for (const QString& value : RuleValueEntries(row->subItemTag(1))) {
        if (choices == 0) List3.addItem(value);
        for (int i = 0; i < choices; ++i)
            if (Format[i].widget()->property("tag").toString() == value) Format[i].setValue(true);
    }
    SetListButtons();
    QGuiApplication::restoreOverrideCursor();
}

void frmEditRule::SetListButtons() {
    const bool any = List3.listCount() > 0;
    Command4.setEnabled(any);
    Command6.setEnabled(any);
}

void frmEditRule::Command1_Click() {
    ListItem* row = rules_.lRules.selectedItem();
    // With no row to write to, OK ends like Cancel.
    if (!row) return reject();
    ComposedValues values;
    const int choices = FixedChoices();
    for (int i = 0; i < choices; ++i)
        if (Format[i].value())
            values = ComposeFixedValue(Format[i].widget()->property("tag").toString());
    if (choices == 0) values = ComposeRuleValues(kind_, List3.entries());
    // The shown part brings its own leading blank: "Email Subject contains" with offer and sale
    // reads Email Subject contains "offer OR sale".
    row->setSubItem(1, kind_ + values.shown);
    row->setSubItemTag(1, values.list);
    // Read before the key is replaced, so the tick survives a change of greying: "check_grey"
    // becomes "check" once there are values, and "check" becomes "check_grey" when the last one
    // goes.
    const bool ticked = IsTickedKey(row->smallIcon());
    row->setForeColor(values.list.isEmpty() ? NoValuesColour() : QColor(Qt::black));
    row->setSmallIcon(RowKey(ticked, values.list.isEmpty()));
    accept();
}

void frmEditRule::Command2_Click() {
    reject();
}

void frmEditRule::Command3_Click() {
    const QString answer =
        platform::dialogs().inputBox(QStringLiteral("Please enter a matching word or phrase"));
    if (answer.isEmpty()) return;
    // The comparison is exact and case-sensitive, so "Offer" can be added beside "offer". A repeat
    // selects the existing entry instead.
    const int existing = List3.entries().indexOf(answer);
    if (existing >= 0) {
        platform::dialogs().messageBox(
            QStringLiteral("You already have a match for this rule on '") + answer + u'\'',
            platform::vbExclamation);
        List3.setListIndex(existing);
        return;
    }
    List3.addItem(answer);
    List3.setListIndex(List3.listCount() - 1);
    // Called directly to enable Delete and Clear All, which are off while the list is empty.
    List3_Click();
}

void frmEditRule::Command4_Click() {
    const int position = List3.listIndex();
    if (position < 0) return;
    List3.removeItem(position);
    // Done before the return below, so deleting the last entry also switches the buttons off.
    SetListButtons();
    if (List3.listCount() == 0) return;
    // Selects the entry that moved up into the gap, or the new last one: deleting index 2 of three
    // entries selects index 1.
    List3.setListIndex(position < List3.listCount() ? position : List3.listCount() - 1);
}

void frmEditRule::Command5_Click() {
    ShowRuleMatchListMenu(*this);
}

void frmEditRule::Command6_Click() {
    // No is the default button, so pressing Enter keeps the list. Even after Yes, the row keeps
    // its stored values until OK.
    const int answer = platform::dialogs().messageBox(
        QStringLiteral("Are you SURE you want to delete the entire match list?"),
        platform::vbYesNo | platform::vbExclamation | platform::vbDefaultButton2);
    if (answer != platform::vbYes) return;
    List3.clear();
    SetListButtons();
}

void frmEditRule::List3_Click() {
    if (List3.listCount() > 0) SetListButtons();
}

} // namespace filters
