/*
 * Collects a new filter page by page and hands it to the host when the user finishes. The buttons
 * only ask Wizard to move; Wizard works through the callbacks set in the constructor, which check
 * a page, choose the next, prepare the one shown and finish. Rules gather in rules_ on page 2,
 * appear as rows on page 3, and are cleared again by Route where a row was unticked. Finish must
 * write the rule file, add the filter to the host and open the advanced dialog in that order,
 * since each step relies on the one before.
 */
#include "filters/frmFilterWizard.h"

#include "core/FilterOptions.h"
#include "core/Module1.h"
#include "core/ProfileFiles.h"
#include "filters/RuleRows.h"
#include "filters/frmFilters.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"

namespace filters {

namespace {

// In twips, like the other column widths; Form_Load takes it off the list's width to size the
// second column.
constexpr int kActiveColumnWidth = 705;
// Counted from 0, so this is the fourth page laid out in PlaceControls.
constexpr int kReviewPage = 3;

QString kindText(int kind) {
    return core::ruleKindText(core::RuleKind(kind));
}

void wrap(std::initializer_list<Label*> labels) {
    for (Label* label : labels)
        label->widget()->setProperty("wordWrap", true);
}

} // namespace

// Form_Load comes last because it shows the first page, which needs the controls placed and the
// callbacks set.
frmFilterWizard::frmFilterWizard(FiltersHost& host, QWidget* parent)
    : QDialog(parent), host_(host) {
    setObjectName(QStringLiteral("frmFilterWizard"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
    setModal(false);
    setWindowTitle(QStringLiteral("  Mail Filters Setup Wizard"));
    SetTexts();
    PlaceControls();
    Wizard.validate = [this] { return ValidateWizardStep(); };
    Wizard.finish = [this] { Finish(); };
    Wizard.route = [this](int from, int step) { return Route(from, step); };
    Wizard.pageShown = [this](int page) { PageShown(page); };
    // Completion is judged by the rule file of the typed name being on disk, not by a flag; Finish
    // writes that file before it calls close().
    Wizard.unfinished = [this] { return !core::FileExists(RuleFile()); };
    Wizard.closingQuestion = QStringLiteral("You have not yet completed the Filter Setup Wizard. "
                                            "Are you sure you want to Exit?");
    connect(&Command1, &CommandButton::clicked, this, &frmFilterWizard::Command1_Click);
    connect(&Command2, &CommandButton::clicked, this, &frmFilterWizard::Command2_Click);
    connect(&Command3, &CommandButton::clicked, this, &frmFilterWizard::Command3_Click);
    connect(&Command7, &CommandButton::clicked, this, &frmFilterWizard::Command7_Click);
    connect(&cFilter, &ListBox::clicked, this, &frmFilterWizard::cFilter_Click);
    Form_Load();
}

void frmFilterWizard::SetTexts() {
    Label1.setCaption(QStringLiteral("Please enter a name for this filter here:"));
    Label2.setCaption(QStringLiteral("Filter Name"));
    txtName.setText(QStringLiteral("Untitled Filter"));
    Label3.setCaption(QStringLiteral("For example:  'Support Desk Email'"));
    Label4.setCaption(
        QStringLiteral("Email intercepted by this filter will be re-sent to this email address:"));
    Label5.setCaption(QStringLiteral("Forwarding email:"));
    Label6.setCaption(QStringLiteral("For example:  'support@example.com'"));
    Label7.setCaption(QStringLiteral(
        "If you do not want to add any filter rules at this stage (if you want to just forward "
        "ALL email) then tick, 'Do not add any filters'."));
    Label8.setCaption(QStringLiteral("Otherwise leave the box unticked."));
    cNoFilters.setCaption(QStringLiteral("Do NOT add any filters (forward everything)"));
    Label9.setCaption(QStringLiteral("Email will be forwarded if:"));
    Label10.setCaption(QStringLiteral("The email's"));
    Label20.setCaption(
        QStringLiteral("For example:  'From/Reply-to'  contains:  'sales@example.com'"));
    // Captions are what the user reads, tags are what goes into the rule: choosing "Plain (text)"
    // stores "Text". cFilter_Click replaces both when a kind with fixed choices is picked.
    const char* const formats[] = {"Plain (text)", "Rich (HTML)", "Rich (HTML)"};
    const char* const tags[] = {"Text", "Rich", "Rich"};
    for (int i : Format.indexes()) {
        Format[i].setCaption(QString::fromLatin1(formats[i]));
        Format[i].widget()->setProperty("tag", QString::fromLatin1(tags[i]));
    }
    Format[0].setValue(true);
    Label11.setCaption(QStringLiteral("To add the rule, press 'Add Rule' here:"));
    Command7.setCaption(QStringLiteral("Add Rule"));
    Label13.setCaption(QStringLiteral("To review your rules, press 'Next':"));
    Label14.setCaption(QStringLiteral(
        "These are the rules you have selected for your filter. Untick any you want to remove. "
        "To edit the rules again, hit 'Back' below. When you are happy with these rules, hit "
        "'Next'."));
    Label15.setCaption(QStringLiteral("Filter applies if:"));
    IfMet[0].setCaption(QStringLiteral("ANY rule met"));
    IfMet[1].setCaption(QStringLiteral("ALL (ticked) rules met"));
    IfMet[0].setValue(true);
    Label16.setCaption(
        QStringLiteral("Please tick the mail accounts you want this filter to apply to:"));
    Label17.setCaption(QStringLiteral(
        "Your basic filter setup is now complete. To save these settings, click Finish."));
    Label12.setCaption(QStringLiteral(
        "To launch the advanced setup screen for this filter, tick the box below. To return to "
        "the main program, leave the box unticked."));
    cGoToSetup.setCaption(QStringLiteral("Go to advanced filter menu."));
    // Both lists have the same two columns: the tick stands in the first, and the text, set as
    // sub-item 1, in the second.
    for (ListView* list : {&lRules, &Mailboxes}) {
        list->addColumn(QStringLiteral("Active"), kActiveColumnWidth);
        list->addColumn(QStringLiteral("Mailbox"), 3000);
        list->setCheckboxes(true);
    }
    wrap({&Label4, &Label7, &Label14, &Label16, &Label17, &Label12});
}

// The titles and the control lists run in parallel, one entry for each page from 0 to 5. Inserting
// a page means changing both, and also the page numbers used in kReviewPage, PageShown and
// ValidateWizardStep.
void frmFilterWizard::PlaceControls() {
    const QStringList titles = {QStringLiteral("Step 1: Filter Name and Mail Forwarding address"),
                                QStringLiteral("Step 2: Add Filters"),
                                QStringLiteral("Step 2: Add Rules"),
                                QStringLiteral("Step 2: Add Rules"),
                                QStringLiteral("Step 3: Mail Accounts"),
                                QStringLiteral("Filter Setup: Completed")};
    Wizard.arrange(*this, Heading, titles,
                   {{&Label1, &Label2, &txtName, &Label3, &Label4, &Label5, &txtEmail, &Label6},
                    {&Label7, &Label8, &cNoFilters},
                    {&Label9, &Label10, &cFilter, &Label20, &txtFilter, &Format[0], &Format[1],
                     &Format[2], &Label11, &Command7, &Label13},
                    {&Label14, &lRules, &Label15, &IfMet[0], &IfMet[1]},
                    {&Label16, &Mailboxes},
                    {&Label17, &Label12, &cGoToSetup}});
}

void frmFilterWizard::Form_Load() {
    // Starts at 1, as ShowReview does, so kind 0 is neither offered nor reviewed.
    for (int kind = 1; kind < core::kRuleKindCount; ++kind)
        cFilter.addItem(kindText(kind));
    cFilter.setListIndex(0);
    const QStringList mailboxes = host_.mailboxNames();
    for (const QString& name : mailboxes)
        Mailboxes.add()->setSubItem(1, name);
    // A single account needs no choice and is ticked in advance; with several, the user has to
    // tick them. Items count from 1.
    if (mailboxes.size() == 1) Mailboxes.item(1)->setChecked(true);
    // The second column takes what the first leaves: a list 6000 twips wide gives 6000 - 705 =
    // 5295. A list no wider than the first column keeps the 3000 set in SetTexts.
    const int width = platform::pixelsToTwips(lRules.widget()->width()) - kActiveColumnWidth;
    if (width > 0) lRules.setColumnWidth(2, width);
    txtName.selectAll();
    if (host_.filterNames().isEmpty()) {
        // The profile's first filter: the completion page offers no advanced options.
        Label12.setVisible(false);
        cGoToSetup.setVisible(false);
        // Finish reads this box whether or not it is visible, so hiding it alone would not be
        // enough.
        cGoToSetup.setValue(CheckBox::Unchecked);
    }
    Wizard.ShowWizardStep(0);
}

int frmFilterWizard::Route(int from, int step) {
    // Either direction counts: Back drops the unticked kinds just as Next does, and only a step of
    // 0 leaves the rules alone. This has to happen before the page is chosen and the review is
    // filled again.
    if (from == kReviewPage && step != 0) {
        // An unticked review row gives up its kind's values.
        for (int i = 1; i <= lRules.count(); ++i)
            if (!lRules.item(i)->checked()) rules_.clear(lRules.item(i)->tag());
    }
    // Passes the number of accounts listed, not of those ticked.
    return FilterWizardRoute(from, step, cNoFilters.value() == CheckBox::Checked,
                             Mailboxes.count() > 0);
}

// The review is rebuilt from rules_ at each visit, so kinds cleared by Route are gone and the
// remaining ones come back ticked.
void frmFilterWizard::PageShown(int page) {
    if (page == kReviewPage) ShowReview();
    // On the rules page Enter adds a rule.
    Command7.setDefault(page == 2);
    // The two buttons swap the default between them, so that Enter has one meaning on each page.
    Command1.setDefault(page != 2);
    if (page == 2 && txtFilter.visible()) txtFilter.setFocus();
    if (page == 0) txtName.setFocus();
}

// One row stands for a whole kind, with all its values in one text; kinds without values get no
// row. The tag carries the kind's name, by which Route clears it if the row is unticked.
void frmFilterWizard::ShowReview() {
    lRules.clear();
    for (int kind = 1; kind < core::kRuleKindCount; ++kind) {
        const QString text = rules_.reviewText(core::RuleKind(kind));
        if (text.isEmpty()) continue;
        ListItem* row = lRules.add();
        row->setSubItem(1, text);
        row->setTag(kindText(kind));
        row->setChecked(true);
    }
}

// Returns false so that a check can show its message and fail in one statement; the faulty text is
// left selected, ready to be typed over.
bool frmFilterWizard::Warn(const QString& text, int style, TextBox& box) {
    platform::dialogs().messageBox(text, style);
    box.setFocus();
    box.selectAll();
    return false;
}

bool frmFilterWizard::NameTaken() const {
    return host_.filterNames().contains(txtName.text(), Qt::CaseInsensitive);
}

// Worked out from the name box at each call, so it follows the text as it changes. An empty result
// means that the name cannot be used, which ValidateName relies on.
QString frmFilterWizard::RuleFile() const {
    return core::ProfileFiles::of(host_.profileName()).RuleFile(txtName.text());
}

bool frmFilterWizard::ValidateName() {
    // The filtered name goes back into the box before the tests, because RuleFile, NameTaken and
    // later Finish read the box again and must see the same name.
    txtName.setText(core::KeepAllowedChars(txtName.text(), QStringLiteral(" _")));
    const QString name = txtName.text();
    if (name.isEmpty())
        return Warn(QStringLiteral("Please enter a name for your filter!"), platform::vbExclamation,
                    txtName);
    // A name of nothing but characters that are not allowed stays as typed: it names the rule
    // file, so it must be one safe file name.
    if (RuleFile().isEmpty())
        return Warn(QStringLiteral("'") + name +
                        QStringLiteral("' cannot be used as the name of a filter!"),
                    platform::vbExclamation, txtName);
    if (NameTaken())
        return Warn(QStringLiteral("You already have a filter called '") + name +
                        QStringLiteral("'!"),
                    platform::vbCritical, txtName);
    return true;
}

// Only page 0 can hold the user back. The name is checked before the address, so one message
// appears at a time.
bool frmFilterWizard::ValidateWizardStep() {
    if (Wizard.page() != 0) return true;
    if (!ValidateName()) return false;
    const QString address = txtEmail.text();
    if (core::IsValidAddressList(address)) return true;
    return Warn(address.isEmpty()
                    ? QStringLiteral("Please enter an email address to forward mail to!")
                    : QStringLiteral("'") + address +
                          QStringLiteral("' is not a recognised email address!"),
                platform::vbExclamation, txtEmail);
}

void frmFilterWizard::cFilter_Click() {
    // Goes back to the first choice because the third button may be about to disappear. If "High"
    // were left chosen while switching to the format kind, which shows two buttons, no visible
    // button would be on and Command7_Click would find no value.
    Format[0].setValue(true);
    const QString kind = cFilter.text();
    const bool format = kind == kindText(int(core::RuleKind::FormatIs));
    const bool priority = kind == kindText(int(core::RuleKind::PriorityIs));
    txtFilter.setVisible(!format && !priority);
    Label20.setVisible(!format && !priority);
    // The count decides which buttons show: 2 leaves Format[0] and Format[1], 3 shows them all,
    // and 0 hides them all in favour of the text box.
    const int choices = format ? 2 : priority ? 3 : 0;
    for (int i : Format.indexes())
        Format[i].setVisible(i < choices);
    if (format) {
        // The same buttons serve both fixed-choice kinds, so captions and tags are rewritten at
        // each change; otherwise a format rule could store a priority level.
        Format[0].setCaption(QStringLiteral("Text (Plain)"));
        Format[1].setCaption(QStringLiteral("Rich (HTML)"));
        Format[0].widget()->setProperty("tag", QStringLiteral("Text"));
        Format[1].widget()->setProperty("tag", QStringLiteral("Rich"));
    }
    if (priority) {
        const char* const levels[] = {"Low", "Medium", "High"};
        for (int i : Format.indexes()) {
            Format[i].setCaption(QString::fromLatin1(levels[i]));
            Format[i].widget()->setProperty("tag", QString::fromLatin1(levels[i]));
        }
    }
}

void frmFilterWizard::Command7_Click() {
    const QString kind = cFilter.text();
    QString value = txtFilter.text();
    // The visibility set by cFilter_Click tells which input counts. With the text box hidden, its
    // leftover text is dropped and the tag of the chosen visible button is used instead.
    if (!txtFilter.visible()) {
        value.clear();
        for (int i : Format.indexes())
            if (Format[i].visible() && Format[i].value())
                value = Format[i].widget()->property("tag").toString();
    }
    // Without a value nothing is asked or added.
    if (value.isEmpty()) return;
    const QString question =
        QStringLiteral("Add the rule: If '") + kind + QStringLiteral("'  '") + value + "'?";
    if (platform::dialogs().messageBox(question, platform::vbYesNo + platform::vbQuestion) !=
        platform::vbYes)
        return;
    rules_.add(kind, value);
    // Only the text is emptied; the kind stays selected, so further values for it can be typed one
    // after another.
    txtFilter.setText(QString());
    if (txtFilter.visible()) txtFilter.setFocus();
}

void frmFilterWizard::Command1_Click() {
    Wizard.next();
}

void frmFilterWizard::Command2_Click() {
    // The argument is a step relative to the current page, not a page number.
    Wizard.ShowWizardStep(-1);
}

void frmFilterWizard::Command3_Click() {
    close();
}

// Both failures return before the host is told anything and leave the wizard open, so the user can
// go back, change the name or try again.
void frmFilterWizard::Finish() {
    const QString name = txtName.text();
    // The wizard is modeless: a filter of this name may have been made since page 0, and the
    // two would share one rule file.
    if (NameTaken()) {
        platform::dialogs().messageBox(QStringLiteral("You already have a filter called '") + name +
                                           QStringLiteral("'!"),
                                       platform::vbCritical);
        return;
    }
    const QString path = RuleFile();
    if (!core::WriteRuleFile(path, rules_.records(cNoFilters.value() == CheckBox::Checked))) {
        // An empty path would leave the message without a file, so a name is made up for it:
        // "Sales" gives "SalesFilter.csv".
        ReportRuleFileUnsaved(path.isEmpty() ? name + QStringLiteral("Filter.csv") : path);
        return;
    }
    // The ticked accounts are gathered twice, as plain names joined with ", " and as escaped names
    // joined with ",". Ticking Sales and Support gives "Sales, Support" and "Sales,Support"; with
    // none ticked both are empty.
    QStringList names;
    QStringList list;
    for (int i = 1; i <= Mailboxes.count(); ++i) {
        const ListItem& row = *Mailboxes.item(i);
        if (!row.checked()) continue;
        names.append(row.subItem(1));
        list.append(core::EscapeField(row.subItem(1)));
    }
    // Only the address and the ANY/ALL choice are set; the other options keep the defaults of
    // FilterOptions.
    core::FilterOptions options;
    options.To = core::EscapeField(txtEmail.text());
    options.AllRulesMustMatch = IfMet[1].value() ? QStringLiteral("True") : QStringLiteral("False");
    host_.addFilter(core::FilterRecord{true, name, options.text(), names.join(QStringLiteral(", ")),
                                       list.join(u',')});
    // Has to follow addFilter, because the advanced dialog fills itself from the host's selected
    // filter and stays unfilled if there is none.
    if (cGoToSetup.value() == CheckBox::Checked) OpenAdvanced();
    host_.filterAdded();
    close();
}

void frmFilterWizard::OpenAdvanced() {
    // Its parent is the host's window and not the wizard, which closes right after this. The
    // dialog deletes itself on closing, and advanced_, a QPointer, then becomes null.
    advanced_ = new frmFilters(host_, host_.ownerWindow());
    advanced_->setAttribute(Qt::WA_DeleteOnClose);
    advanced_->setModal(false);
    // The address is passed unescaped, since SaveFilterOptions escapes it when saving. The two
    // empty values are Cc and Bcc, which the wizard does not ask for.
    advanced_->Initalise({txtEmail.text(), QString(), QString(), IfMet[1].value()});
    advanced_->show();
}

// Escape reaches a QDialog as reject(); passing it to close() makes it go through closeEvent, as
// Cancel does.
void frmFilterWizard::reject() {
    close();
}

// The base class is left out on purpose: QDialog::closeEvent calls reject(), which here leads back
// to close().
void frmFilterWizard::closeEvent(QCloseEvent* event) {
    Wizard.closeEvent(event);
}

} // namespace filters
