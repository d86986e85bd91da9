/*
 * Edits the rules, mailboxes and forwarding addresses of one filter, with the list rows themselves
 * as the working copy. A rule row keeps its kind's text in its tag, its tick and greying in the
 * icon key and its values, joined by commas, in the tag of sub-item 1. Initalise fills the rows
 * from the rule file, clicks change the icon key, and DoRules then works out anew which rows are
 * greyed. OK checks the addresses, turns the rows back into records for the rule file, and only
 * then passes mailboxes and options to the host.
 */
#include "filters/frmRules.h"

#include "core/Module1.h"
#include "core/ProfileFiles.h"
#include "core/RuleFile.h"
#include "core/ShowHelp.h"
#include "filters/RuleRows.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"
#include "platform/controls/KeyDown.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

namespace filters {

namespace {

// In twips. FitRuleColumn subtracts it to find the room left for the second column.
constexpr int kActiveColumnWidth = 1764;

// This text is also the identity of the row: AddRuleRows stores it as the tag and IsForAllRow
// compares against it.
QString forAllText() {
    return core::ruleKindText(core::RuleKind::ForAllMessages);
}

// A 16×16 tick box, ticked or not, normal or greyed.
QIcon tickBox(bool ticked, bool greyed) {
    QPixmap picture(16, 16);
    // A new pixmap has undefined contents, so the area around the box has to be cleared before
    // anything is drawn.
    picture.fill(Qt::transparent);
    QPainter paint(&picture);
    const QColor ink = greyed ? QColor(0xA0, 0xA0, 0xA0) : QColor(Qt::black);
    paint.setPen(ink);
    paint.setBrush(greyed ? QColor(0xE8, 0xE8, 0xE8) : QColor(Qt::white));
    paint.drawRect(2, 2, 11, 11);
    if (ticked) {
        paint.setPen(QPen(ink, 2));
        paint.drawPolyline(QPolygon({QPoint(4, 8), QPoint(7, 11), QPoint(12, 4)}));
    }
    return QIcon(picture);
}

} // namespace

frmRules::frmRules(FiltersHost& host) : QDialog(host.ownerWindow()), host_(host) {
    setWindowTitle(QStringLiteral("  Filter Setup"));
    // One picture for each of the four tick and grey states, filed under the key RowKey makes for
    // it. Rows name their picture by that key alone, so a state without a picture here could not
    // be shown.
    for (bool ticked : {true, false})
        for (bool greyed : {false, true})
            ImageList1.add(tickBox(ticked, greyed), RowKey(ticked, greyed));
    Frame1.setCaption(QStringLiteral(" Filter Rules"));
    lRules.addColumn(QStringLiteral("Active"), kActiveColumnWidth);
    lRules.addColumn(QStringLiteral("Condition For Rule"), 3528);
    lRules.setSmallIcons(&ImageList1);
    Label2.setCaption(QStringLiteral("Filter applies if:"));
    IfMet[0].setCaption(QStringLiteral("ANY rule met"));
    IfMet[1].setCaption(QStringLiteral("ALL (ticked) rules met"));
    // The default that ShowOptions relies on: it selects ALL when the filter asks for it and
    // otherwise leaves this choice alone.
    IfMet[0].setValue(true);
    Command5.setCaption(QStringLiteral("Edit Selection"));
    Command5.setEnabled(false);
    Frame7.setCaption(QStringLiteral(" Forwarding addresses for mail"));
    Label6.setCaption(QStringLiteral("To:"));
    Label5.setCaption(QStringLiteral("Cc:"));
    Label4.setCaption(QStringLiteral("Bcc:"));
    Command9.setCaption(QStringLiteral("More..."));
    FSquash.setCaption(QStringLiteral(" Filter applies to: "));
    lAccounts.addColumn(QString(), 300);
    lAccounts.addColumn(QString(), 3000);
    lAccounts.setCheckboxes(true);
    Command1.setCaption(QStringLiteral("OK"));
    Command1.setDefault(true);
    Command2.setCaption(QStringLiteral("Cancel"));
    Command3.setCaption(QStringLiteral("Advanced"));
    Command4.setCaption(QStringLiteral("Help"));
    Arrange();
    // Has to follow the caption of Command9, which is what it reads: "More..." means that Cc and
    // Bcc start hidden.
    LayoutForwardFields();

    connect(&Command1, &CommandButton::clicked, this, &frmRules::Command1_Click);
    connect(&Command2, &CommandButton::clicked, this, &frmRules::Command2_Click);
    connect(&Command3, &CommandButton::clicked, this, &frmRules::Command3_Click);
    connect(&Command4, &CommandButton::clicked, this, &frmRules::Command4_Click);
    connect(&Command5, &CommandButton::clicked, this, &frmRules::Command5_Click);
    connect(&Command9, &CommandButton::clicked, this, &frmRules::Command9_Click);
    connect(&lRules, &ListView::mouseUp, this, &frmRules::lRules_MouseUp);
    connect(&lRules, &ListView::dblClick, this, &frmRules::lRules_DblClick);
    onHelpKey(this,
              {&Too, &Cc, &Bcc, &Command1, &Command2, &Command3, &Command5, &Command9, &IfMet[0],
               &IfMet[1], &lAccounts, &lRules},
              [this] { Command4_Click(); });
}

void frmRules::Arrange() {
    auto* rules = new QGridLayout(Frame1.container());
    rules->addWidget(lRules.widget(), 0, 0, 1, 4);
    rules->addWidget(Label2.widget(), 1, 0);
    rules->addWidget(IfMet[0].widget(), 1, 1);
    rules->addWidget(IfMet[1].widget(), 1, 2);
    rules->addWidget(Command5.widget(), 1, 3);
    auto* forwards = new QGridLayout(Frame7.container());
    forwards->addWidget(Label6.widget(), 0, 0);
    forwards->addWidget(Too.widget(), 0, 1);
    forwards->addWidget(Command9.widget(), 0, 2);
    forwards->addWidget(Label5.widget(), 1, 0);
    forwards->addWidget(Cc.widget(), 1, 1);
    forwards->addWidget(Label4.widget(), 2, 0);
    forwards->addWidget(Bcc.widget(), 2, 1);
    auto* mailboxes = new QVBoxLayout(FSquash.container());
    mailboxes->addWidget(lAccounts.widget());
    auto* right = new QVBoxLayout;
    right->addWidget(FSquash.widget(), 1);
    right->addWidget(Frame7.widget());
    auto* buttons = new QHBoxLayout;
    for (CommandButton* button : {&Command1, &Command2, &Command3, &Command4})
        buttons->addWidget(button->widget());
    right->addLayout(buttons);
    auto* window = new QHBoxLayout(this);
    window->addWidget(Frame1.widget(), 3);
    window->addLayout(right, 2);
}

bool frmRules::IsForAllRow(const ListItem& row) {
    return row.tag() == forAllText();
}

// The order matters: the rule file's path is needed by AddRuleRows, and DoRules needs the rows.
// The rows are appended to whatever the lists hold, so this is to be called once per dialog. With
// no filter selected it returns before anything is filled.
void frmRules::Initalise() {
    const std::optional<core::FilterRecord> filter = host_.selectedFilter();
    if (!filter) return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ruleFile_ = core::ProfileFiles::of(host_.profileName()).RuleFile(filter->name);
    AddMailboxRows(*filter);
    AddRuleRows();
    DoRules();
    stored_ = core::FilterOptions::parse(filter->options);
    ShowOptions(stored_);
    FitRuleColumn();
    QGuiApplication::restoreOverrideCursor();
}

// The rows come from the mailboxes that exist now. A name in the filter's list without such a
// mailbox gets no row, and as StoreMailboxes goes by the rows, OK drops it from the filter.
void frmRules::AddMailboxRows(const core::FilterRecord& filter) {
    const QStringList applies = filter.mailboxList.split(u',');
    for (const QString& name : host_.mailboxNames()) {
        ListItem* row = lAccounts.add();
        row->setSubItem(1, name);
        row->setChecked(applies.contains(name));
    }
}

// Adds one row for every rule kind, in the order of the kinds, whether or not the file has a
// record for it; `stored` is indexed by kind.
void frmRules::AddRuleRows() {
    const auto stored = core::ReadSetupRules(ruleFile_);
    for (int kind = 0; kind < core::kRuleKindCount; ++kind) {
        const QString text = core::ruleKindText(core::RuleKind(kind));
        const bool forAll = kind == int(core::RuleKind::ForAllMessages);
        const std::optional<core::RuleRecord>& record = stored[size_t(kind)];
        ListItem* row = lRules.add();
        row->setTag(text);
        // "For all messages" has no values of its own. The fixed "on" keeps its value tag from
        // being empty, which elsewhere marks a rule without values, and is written to the file as
        // its value.
        QString values = forAll ? QStringLiteral("on") : QString();
        QStringList shown;
        // Every value is followed by a comma, so "a" and "b" become "a,b,". RuleRecords splits
        // that into "a", "b" and an empty string, and leaving out empty values here keeps them
        // from piling up with each load and save.
        if (record && !forAll) {
            for (const QString& value : record->Values)
                if (!value.isEmpty()) values += value + u',';
            shown = record->Values;
        }
        // Any text in Active counts as ticked, not just the "True" that RuleRecords writes.
        const bool ticked = record && !record->Active.isEmpty();
        // For the ordinary rows the greying is provisional, since DoRules sets it again from their
        // values. The "For all messages" row is skipped there and keeps the plain look given here.
        row->setSmallIcon(RowKey(ticked, !record && !forAll));
        row->setSubItem(1, text + RuleSummary(shown));
        row->setSubItemTag(1, values);
        if (!forAll && values.isEmpty()) row->setForeColor(NoValuesColour());
    }
}

void frmRules::ShowOptions(const core::FilterOptions& options) {
    // A stored address is shown as it is, valid or not, so that OK does not erase it unseen.
    Too.setText(core::UnescapeField(options.To));
    Cc.setText(core::UnescapeField(options.Cc));
    Bcc.setText(core::UnescapeField(options.Bcc));
    if (options.needsAllRules()) IfMet[1].setValue(true);
}

// Takes two passes because the tick of "For all messages" decides the look of all other rows,
// wherever it stands in the list. Rows count from 1.
bool frmRules::DoRules() {
    bool result = true;
    for (int i = 1; i <= lRules.count(); ++i) {
        const ListItem& row = *lRules.item(i);
        if (IsForAllRow(row) && IsTickedKey(row.smallIcon())) result = false;
    }
    for (int i = 1; i <= lRules.count(); ++i) {
        ListItem& row = *lRules.item(i);
        if (IsForAllRow(row)) continue;
        // A rule is greyed while "For all messages" overrules it or while it has no values. Only
        // the greying changes: the tick is carried over in the new key, so the user's ticks come
        // back when "For all messages" is unticked.
        const bool greyed = !result || row.subItemTag(1).isEmpty();
        row.setSmallIcon(RowKey(IsTickedKey(row.smallIcon()), greyed));
    }
    // Command1_Click later reads this enabled state to learn whether the ANY/ALL choice applies.
    IfMet[0].setEnabled(result);
    IfMet[1].setEnabled(result);
    Label2.setEnabled(result);
    return result;
}

// A click within the first column changes the tick of the selected row; a click further right only
// selects. DoRules runs after the change, as the click may have been on "For all messages" and so
// affect all the other rows. Edit Selection is then enabled only for a selected row with values of
// its own to edit, and only while the rules count.
void frmRules::lRules_MouseUp(int, int, double x, double) {
    ListItem* row = lRules.selectedItem();
    if (row && x < lRules.columnWidth(1)) {
        row->setSmallIcon(
            KeyAfterClick(row->smallIcon(), IsForAllRow(*row), !row->subItemTag(1).isEmpty()));
    }
    const bool active = DoRules();
    Command5.setEnabled(row && !IsForAllRow(*row) && active);
}

void frmRules::Command5_Click() {
    ListItem* row = lRules.selectedItem();
    if (row) openValueEditor(*this);
}

void frmRules::lRules_DblClick() {
    // "For all messages" has no values to edit.
    ListItem* row = lRules.selectedItem();
    if (row && !IsForAllRow(*row)) Command5_Click();
}

void frmRules::Command3_Click() {
    openAdvanced(*this);
}

// The caption holds the state: it is changed first, according to whether Cc shows now, and
// LayoutForwardFields then follows it.
void frmRules::Command9_Click() {
    Command9.setCaption(Cc.visible() ? QStringLiteral("More...") : QStringLiteral("Less..."));
    LayoutForwardFields();
}

// Hiding the boxes does not empty them; OK still checks and stores the text of Cc and Bcc.
void frmRules::LayoutForwardFields() {
    const bool shown = Command9.caption() == u"Less...";
    for (Control* control : std::initializer_list<Control*>{&Cc, &Bcc, &Label5, &Label4})
        control->setVisible(shown);
}

void frmRules::FitRuleColumn() {
    // A list 6000 twips wide leaves 6000 - 1764 - 260 = 3976 for the rule text. When nothing is
    // left, the width set in the constructor stays.
    const int width = platform::pixelsToTwips(lRules.widget()->width()) - kActiveColumnWidth - 260;
    if (width > 0) lRules.setColumnWidth(2, width);
}

std::optional<QString> frmRules::AddressField(TextBox& box, const QString& stored) {
    const QString text = box.text();
    // Unchanged text returns the stored field itself, before any check, so an old address that
    // would fail the check does not keep the user from saving other changes.
    if (text == core::UnescapeField(stored)) return stored;
    // An emptied box is accepted and clears the address.
    if (text.isEmpty() || core::IsValidAddressList(text)) return core::EscapeField(text);
    platform::dialogs().messageBox(QStringLiteral("'") + text +
                                       QStringLiteral("' is not a valid email address."),
                                   platform::vbExclamation);
    // The box is left focused with its text selected, ready to be typed over; the caller stops at
    // nullopt and the dialog stays open.
    box.setFocus();
    box.selectAll();
    return std::nullopt;
}

// Gives a record for every row, ticked or not, so that the values of inactive rules are kept in
// the file. A greyed row keeps its tick here too. A row without values gives a list of one empty
// string, which AddRuleRows reads back as no values.
QList<core::RuleRecord> frmRules::RuleRecords() const {
    QList<core::RuleRecord> records;
    for (int i = 1; i <= lRules.count(); ++i) {
        const ListItem& row = *lRules.item(i);
        records.append({IsTickedKey(row.smallIcon()) ? QStringLiteral("True") : QString(),
                        row.tag(), row.subItemTag(1).split(u',')});
    }
    return records;
}

// Passes the ticked mailboxes in two forms: plain names joined by ", " and escaped names joined by
// a bare comma. With Home and Work ticked these are "Home, Work" and "Home,Work"; with none ticked
// both are empty.
void frmRules::StoreMailboxes() {
    QStringList names;
    QStringList list;
    for (int i = 1; i <= lAccounts.count(); ++i) {
        const ListItem& row = *lAccounts.item(i);
        if (!row.checked()) continue;
        names.append(row.subItem(1));
        list.append(core::EscapeField(row.subItem(1)));
    }
    host_.setSelectedFilterMailboxes(names.join(QStringLiteral(", ")), list.join(u','));
}

// All three addresses are checked before the first write, so a refused one leaves everything as it
// was. Checking stops at the first refusal, which gives one warning at a time. The rule file comes
// next because it is the step that can fail: the host is changed only once the file is written.
void frmRules::Command1_Click() {
    const std::optional<QString> to = AddressField(Too, stored_.To);
    if (!to) return;
    const std::optional<QString> cc = AddressField(Cc, stored_.Cc);
    if (!cc) return;
    const std::optional<QString> bcc = AddressField(Bcc, stored_.Bcc);
    if (!bcc) return;
    if (!core::WriteRuleFile(ruleFile_, RuleRecords())) {
        ReportRuleFileUnsaved(ruleFile_);
        return;
    }
    StoreMailboxes();
    // The other fields stay as the row holds them now: the advanced dialog may have changed them.
    const std::optional<core::FilterRecord> filter = host_.selectedFilter();
    core::FilterOptions options = core::FilterOptions::parse(filter ? filter->options : QString());
    options.To = *to;
    options.Cc = *cc;
    options.Bcc = *bcc;
    // Three outcomes: empty when the choice is disabled because "For all messages" is ticked,
    // otherwise "True" for ALL and "False" for ANY.
    options.AllRulesMustMatch = !IfMet[1].enabled() ? QString()
                                : IfMet[1].value()  ? QStringLiteral("True")
                                                    : QStringLiteral("False");
    host_.setSelectedFilterOptions(options.text());
    accept();
}

void frmRules::Command2_Click() {
    reject();
}

void frmRules::Command4_Click() {
    core::ShowHelp(QStringLiteral("Edit Filters"), this);
}

} // namespace filters
