/*
 * Stands in for the main window's option controls and lists, so that code working on a profile can
 * be tested without real widgets. The controls start from a table of names, indexes and values;
 * setting a value follows the rules of the control's kind and calls the window's handler when the
 * change counts as a click. The window keeps the rows it is given and logs each call with its row
 * count or list name, which lets a test check both the content and the order of calls.
 */
#include "tests/core/FakeProfileWindow.h"

#include <QtGlobal>

namespace testing_support {

namespace {

// Name and index together identify a control. Option buttons with the same name form a group, in
// which the table marks one as "True".
struct Design {
    const char* name;
    int index;
    ControlKind kind;
    const char* value;
};

// The option controls of the main window in their state before any profile is loaded.
const Design kDesign[] = {
    {"PMime", 0, ControlKind::OptionButton, "False"},
    {"PMime", 1, ControlKind::OptionButton, "False"},
    {"PMime", 2, ControlKind::OptionButton, "True"},
    {"PAddInfo", 0, ControlKind::CheckBox, "1"},
    {"PAddHeaders", 0, ControlKind::CheckBox, "0"},
    {"PAddDescription", 0, ControlKind::CheckBox, "0"},
    {"PTopOfMessage", 0, ControlKind::OptionButton, "False"},
    {"PTopOfMessage", 1, ControlKind::OptionButton, "True"},
    {"PSquash", 0, ControlKind::CheckBox, "0"},
    {"PAttachments", 0, ControlKind::CheckBox, "1"},
    {"PDelete", 1, ControlKind::OptionButton, "True"},
    {"PCboDeleteDays", 0, ControlKind::ComboBox, ""},
    {"PDelete", 2, ControlKind::OptionButton, "False"},
    {"PRDelete", 1, ControlKind::OptionButton, "True"},
    {"PCboRDeleteDays", 0, ControlKind::ComboBox, ""},
    {"PRDelete", 2, ControlKind::OptionButton, "False"},
    {"PCboKeepTrying", 0, ControlKind::ComboBox, ""},
    {"PUndelivered", 0, ControlKind::OptionButton, "True"},
    {"PUndelivered", 1, ControlKind::OptionButton, "False"},
    {"PShowProgress", 0, ControlKind::CheckBox, "1"},
    {"PShowInTray", 0, ControlKind::CheckBox, "0"},
    {"PStartWin", 0, ControlKind::CheckBox, "0"},
    {"PAct", 0, ControlKind::CheckBox, "0"},
    {"PCboRun", 0, ControlKind::ComboBox, ""},
    {"PViewMessage", 0, ControlKind::CheckBox, "1"},
    {"PViewDetails", 0, ControlKind::CheckBox, "0"},
};

} // namespace

// A combo box has no value of its own; its text is the selected entry. QList::value gives an empty
// string when the selection is outside the list, as with a list not yet filled.
QString FakeOptionControl::valueText() const {
    if (kind_ == ControlKind::ComboBox) return entries_.value(selected_);
    return value_;
}

// A text the control cannot take is ignored without an error, and setting the value it already has
// does not call the handler. A check box, for example, accepts "2" but not "True".
void FakeOptionControl::setValueText(const QString& text) {
    switch (kind_) {
    case ControlKind::ComboBox: {
        const int found = static_cast<int>(entries_.indexOf(text));
        // An unknown text keeps the old selection. A text that occurs twice selects its first
        // entry.
        if (found < 0 || found == selected_) return;
        selected_ = found;
        changed();
        return;
    }
    case ControlKind::CheckBox:
        if (text != u"0" && text != u"1" && text != u"2") return;
        if (text == value_) return;
        value_ = text;
        changed();
        return;
    case ControlKind::OptionButton:
        // Switching off is no click: the value changes, but no handler runs. Case is ignored on
        // input, while the stored text is always "False" or "True", which the comparison below
        // relies on.
        if (text.compare(u"False", Qt::CaseInsensitive) == 0) {
            value_ = QStringLiteral("False");
        } else if (text.compare(u"True", Qt::CaseInsensitive) == 0 && value_ != u"True") {
            // The rest of the group is cleared before the handler runs, so a handler that reads
            // the group finds just this button on. Setting PMime 0, for instance, first clears 1
            // and 2.
            window_.clearGroup(name_, this);
            value_ = QStringLiteral("True");
            changed();
        }
        return;
    default:
        return;
    }
}

void FakeOptionControl::changed() {
    window_.handler(name_, index_);
}

FakeProfileWindow::FakeProfileWindow() {
    for (const Design& design : kDesign) {
        // Controls are kept in the order of the table, and controlViews hands them out in that
        // order.
        controls_.push_back(std::make_unique<FakeOptionControl>(
            *this, QString::fromLatin1(design.name), design.index, design.kind,
            QString::fromLatin1(design.value)));
    }
}

FakeOptionControl& FakeProfileWindow::control(const QString& name, int index) const {
    for (const auto& control : controls_) {
        if (control->name() == name && control->index() == index) return *control;
    }
    // An unknown control is a mistake in the test. qFatal ends the program, so no reference to a
    // missing control is ever returned.
    qFatal("no control %s(%d)", qPrintable(name), index);
}

void FakeProfileWindow::setMailboxRows(const QList<core::MailboxRecord>& rows) {
    // The rows are stored here because Mailboxes_Click logs how many there are at that moment; a
    // click that comes before the rows shows up in the log with the old number.
    mailboxes = rows;
    log.append(QStringLiteral("setMailboxRows(%1)").arg(rows.size()));
}

void FakeProfileWindow::setFilterRows(const QList<core::FilterRecord>& rows) {
    filters = rows;
    log.append(QStringLiteral("setFilterRows(%1)").arg(rows.size()));
}

void FakeProfileWindow::fillOptionList(const QString& name, const QStringList& entries) {
    control(name).fill(entries);
    log.append(QStringLiteral("fill(%1)").arg(name));
}

void FakeProfileWindow::Mailboxes_Click() {
    log.append(QStringLiteral("Mailboxes_Click(%1 rows)").arg(mailboxes.size()));
}

void FakeProfileWindow::lFilters_Click() {
    log.append(QStringLiteral("lFilters_Click(%1 rows)").arg(filters.size()));
}

// The pointers still belong to the window and are valid only as long as it lives.
QList<ControlView*> FakeProfileWindow::controlViews() const {
    QList<ControlView*> views;
    for (const auto& control : controls_)
        views.append(control.get());
    return views;
}

void FakeProfileWindow::clearGroup(const QString& name, const FakeOptionControl* except) {
    for (const auto& control : controls_) {
        // The name alone is not enough, since only option buttons exclude each other. The button
        // being switched on is left out, because its caller sets it next.
        if (control->name() == name && control.get() != except &&
            control->kind() == ControlKind::OptionButton)
            control->clearSilently();
    }
}

} // namespace testing_support
