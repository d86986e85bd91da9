/*
 * Edits the advanced options of one filter. Initalise reads the host's selected filter into the
 * controls and remembers its name in filter_; OK turns the controls back into option text and
 * gives it to the host under that name. The forwarding addresses and the any/all choice have no
 * controls here: the caller passes them to Initalise, and they are kept in values_ to be written
 * with the rest. Initalise must therefore run before the dialog is shown, or OK saves nothing.
 */
#include "filters/frmFilters.h"

#include "core/Module1.h"
#include "core/ShowHelp.h"
#include "platform/Dialogs.h"
#include "platform/controls/KeyDown.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace filters {

namespace {

// The caller supplies both texts because the options use two spellings, "True"/"False" and
// "1"/"0".
QString flag(bool on, const char* yes, const char* no) {
    return QString::fromLatin1(on ? yes : no);
}

// Fields 5 and 7 show ticked for anything but nothing and "0".
int tickOf(const QString& field) {
    // An empty field and "0" give no tick; "1" does, and so would "False", so these fields must be
    // saved as "1" or "0".
    return field.isEmpty() || field == u"0" ? CheckBox::Unchecked : CheckBox::Checked;
}

} // namespace

frmFilters::frmFilters(FiltersHost& host, QWidget* owner) : QDialog(owner), host_(host) {
    SetTexts();
    Arrange();
    connect(&Command3, &CommandButton::clicked, this, &frmFilters::Command3_Click);
    connect(&Command4, &CommandButton::clicked, this, &frmFilters::Command4_Click);
    connect(&Command5, &CommandButton::clicked, this, &frmFilters::Command5_Click);
    connect(&Command6, &CommandButton::clicked, this, &frmFilters::Command6_Click);
    connect(&Reply, &CheckBox::clicked, this, &frmFilters::Reply_Click);
    connect(&StopFilter, &CheckBox::clicked, this, &frmFilters::StopFilter_Click);
    connect(&MessageFile, &TextBox::lostFocus, this, &frmFilters::MessageFile_LostFocus);
    onHelpKey(this,
              {&aFrom, &Command3, &Command4, &Command6, &DoForward[0], &DoForward[1], &Matched[0],
               &Matched[1], &MessageFile, &Remove[0], &Remove[1], &Reply, &StopFilter},
              [this] { Command5_Click(); });
    // Called directly so that the dependent controls match the two boxes before the first click.
    Reply_Click();
    StopFilter_Click();
}

void frmFilters::SetTexts() {
    Frame1.setCaption(QStringLiteral("If filter is: "));
    Matched[0].setCaption(QStringLiteral("Matched"));
    Matched[1].setCaption(QStringLiteral("NOT Matched"));
    Matched[0].setValue(true);
    Frame2.setCaption(QStringLiteral("Then:"));
    DoForward[0].setCaption(QStringLiteral("Forward Message"));
    DoForward[1].setCaption(QStringLiteral("Do NOT Forward Message"));
    DoForward[0].setValue(true);
    Frame3.setCaption(QStringLiteral("And then: "));
    StopFilter.setCaption(QStringLiteral("Don't process any more filters"));
    Remove[0].setCaption(QStringLiteral("Remove from Server"));
    Remove[1].setCaption(QStringLiteral("Leave on Server"));
    Remove[0].setValue(true);
    Frame4.setCaption(QStringLiteral("And also: "));
    Reply.setCaption(QStringLiteral("Reply with this message:"));
    Label1.setCaption(QStringLiteral("File:"));
    Command6.setCaption(QStringLiteral("Browse"));
    Label2.setCaption(QStringLiteral("From:"));
    Command3.setCaption(QStringLiteral("OK"));
    Command3.setDefault(true);
    Command4.setCaption(QStringLiteral("Cancel"));
    Command5.setCaption(QStringLiteral("Help"));
}

void frmFilters::Arrange() {
    auto* matched = new QVBoxLayout(Frame1.container());
    auto* forward = new QVBoxLayout(Frame2.container());
    for (int i : {0, 1}) {
        matched->addWidget(Matched[i].widget());
        forward->addWidget(DoForward[i].widget());
    }
    auto* stop = new QVBoxLayout(Frame3.container());
    stop->addWidget(StopFilter.widget());
    stop->addWidget(Remove[0].widget());
    stop->addWidget(Remove[1].widget());
    auto* reply = new QGridLayout(Frame4.container());
    reply->addWidget(Reply.widget(), 0, 0, 1, 2);
    reply->addWidget(Command6.widget(), 0, 2);
    reply->addWidget(Label1.widget(), 1, 0);
    reply->addWidget(MessageFile.widget(), 1, 1, 1, 2);
    reply->addWidget(Label2.widget(), 2, 0);
    reply->addWidget(aFrom.widget(), 2, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (CommandButton* button : {&Command3, &Command4, &Command5})
        buttons->addWidget(button->widget());
    auto* window = new QVBoxLayout(this);
    for (Frame* frame : {&Frame1, &Frame2, &Frame3, &Frame4})
        window->addWidget(frame->widget());
    window->addLayout(buttons);
}

void frmFilters::Initalise(const ForwardValues& values) {
    const std::optional<core::FilterRecord> filter = host_.selectedFilter();
    // Without a selected filter, filter_ stays unset, and OK then closes the dialog without
    // saving.
    if (!filter) return;
    filter_ = filter->name;
    values_ = values;
    setWindowTitle(QStringLiteral("Advanced options for Filter '") + filter->name + u'\'');
    core::FilterOptions options = core::FilterOptions::parse(filter->options);
    const QString mailbox = host_.selectedMailbox();
    // The default From is the selected mailbox's own address, never its " (n)" list name.
    if (!core::IsValidEmail(options.ReplyFrom) && !mailbox.isEmpty())
        options.ReplyFrom = core::MailboxAddress(mailbox);
    // A default From filled in above exists only in this local copy; it reaches the filter only
    // when the user presses OK.
    ShowOptions(options);
    // Loading may have changed the ticks, so the controls that depend on them are brought into
    // line again.
    Reply_Click();
    StopFilter_Click();
}

void frmFilters::ShowOptions(core::FilterOptions options) {
    // Relies on the choices still being as SetTexts left them: this line and the next only switch
    // to the second button and never back to the first.
    if (options.NotMatched == u"True") Matched[1].setValue(true);
    if (options.DoNotForward == u"True") DoForward[1].setValue(true);
    StopFilter.setValue(tickOf(options.StopFurtherFilters));
    // Unlike the choices above, this one is set in either case: anything but "True", an empty
    // field included, selects "Leave on Server" in place of the initial "Remove from Server".
    Remove[options.RemoveFromServer == u"True" ? 0 : 1].setValue(true);
    Reply.setValue(tickOf(options.AutoReply));
    // Shown even when the file is missing at the moment: the check on leaving the box warns of it,
    // and OK does not lose the path.
    MessageFile.setText(core::UnescapeField(options.ReplyMessageFile));
    const QString from = core::UnescapeField(options.ReplyFrom);
    // An address that is not valid is not shown, and the box keeps its present text.
    if (core::IsValidEmail(from)) aFrom.setText(from);
}

// Builds the whole option text anew instead of changing the stored one, so an option not assigned
// here would fall back to its default. Needs filter_ to be set, which Command3_Click checks first.
bool frmFilters::SaveFilterOptions() {
    core::FilterOptions options;
    options.NotMatched = flag(Matched[1].value(), "True", "False");
    options.DoNotForward = flag(DoForward[1].value(), "True", "False");
    // These three come from the caller's values, unescaped until now; leaving them out would wipe
    // the filter's forwarding addresses.
    options.To = core::EscapeField(values_.to);
    options.Cc = core::EscapeField(values_.cc);
    options.Bcc = core::EscapeField(values_.bcc);
    options.StopFurtherFilters = flag(StopFilter.value() == CheckBox::Checked, "1", "0");
    // Saved even while the two buttons are disabled, so the choice is still there when StopFilter
    // is ticked again.
    options.RemoveFromServer = flag(Remove[0].value(), "True", "False");
    options.AutoReply = flag(Reply.value() == CheckBox::Checked, "1", "0");
    options.ReplyMessageFile = core::EscapeField(MessageFile.text());
    options.ReplyFrom = core::EscapeField(aFrom.text());
    options.AllRulesMustMatch = flag(values_.allRules, "True", "False");
    return host_.setFilterOptions(*filter_, options.text());
}

void frmFilters::Command3_Click() {
    // A failed save is reported, but the dialog closes all the same, since there is no filter left
    // to edit.
    if (filter_ && !SaveFilterOptions()) {
        platform::dialogs().messageBox(QStringLiteral("The filter '") + *filter_ +
                                           QStringLiteral("' no longer exists: its advanced "
                                                          "options were not saved."),
                                       platform::vbCritical);
    }
    accept();
}

void frmFilters::Command4_Click() {
    reject();
}

void frmFilters::Command5_Click() {
    core::ShowHelp(QStringLiteral("Edit Filters"), this);
}

void frmFilters::Command6_Click() {
    const QString chosen = platform::dialogs().openFileName(
        QString(), QString(),
        QStringLiteral("HTML Files (*.htm *.html);;Text Files Images (*.txt);;All Files (*.*)"));
    // Cancelling returns an empty name and leaves the path in the box as it was.
    if (!chosen.isEmpty() && core::FileExists(chosen)) MessageFile.setText(chosen);
}

// An empty box passes, so clearing the path is a way out for a user who has no such file.
// Otherwise the text stays and is selected for correction.
void frmFilters::MessageFile_LostFocus() {
    const QString text = MessageFile.text();
    if (text.isEmpty() || core::FileExists(text)) return;
    platform::dialogs().messageBox(
        QStringLiteral("File ") + text + QStringLiteral(" does not exist!"), platform::vbCritical);
    MessageFile.setFocus();
    MessageFile.selectAll();
}

// Unticking only disables the controls. The path and the From address stay in their boxes and are
// still saved, so ticking Reply again brings them back into use.
void frmFilters::Reply_Click() {
    const bool on = Reply.value() == CheckBox::Checked;
    MessageFile.setEnabled(on);
    Command6.setEnabled(on);
    aFrom.setEnabled(on);
    aFrom.setUsableBackground(on);
}

// The server choice can be changed only while StopFilter is ticked; disabling the buttons does not
// alter which one is selected.
void frmFilters::StopFilter_Click() {
    const bool on = StopFilter.value() == CheckBox::Checked;
    Remove[0].setEnabled(on);
    Remove[1].setEnabled(on);
}

} // namespace filters
