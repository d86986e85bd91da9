// The filter list's "Save/Load" menu: the export of the whole list with its rules to a filter
// list file and the import of such a file. The files are core's (core/FilterListExchange.h); the
// window asks, chooses the file and reports.
#include "mainwindow/frmPrefsForwards.h"

#include "core/FileQuestions.h"
#include "core/FilterListExchange.h"
#include "core/Module1.h"
#include "mainwindow/FormProfileWindow.h"
#include "platform/Dialogs.h"

namespace mainwindow {

namespace {

// How an export ended, as backUpFirst needs it: Done leads to its "now been saved" question, while
// Cancelled and Failed both lead to the "NOT been saved" one. The menu's own export ignores the
// value.
enum class Export { Done, Cancelled, Failed };

// Works through the path, the overwrite question and the write, and tells a failed write itself,
// so a caller need not report it again. `FilterListSaved` is set only after the write succeeded; a
// cancelled or failed export leaves it as it was, and the next import still asks about a backup.
Export exportFilterList(frmPrefsForwards& w) {
    w.Exporter.DialogTitle = QStringLiteral(" Export filter list");
    w.Exporter.FileName = QStringLiteral("Untitled.fil");
    const QString path = w.Exporter.ShowSave();
    if (path.isEmpty()) return Export::Cancelled;
    if (core::FileExists(path) && !core::AskOverwrite(path)) return Export::Cancelled;
    if (!core::ExportFilterList(*MakeProfileWindow(w), path)) {
        core::TellNotWritten(path);
        return Export::Failed;
    }
    w.FilterListSaved = true;
    return Export::Done;
}

int ask(const QString& text, int style = platform::vbDefaultButton1) {
    return platform::dialogs().messageBox(text, platform::vbYesNo | platform::vbQuestion | style);
}

// Offers the backup export; true when the import is to go on.
bool backUpFirst(frmPrefsForwards& w) {
    // "No" declines only the backup, so the import goes on without a further question.
    if (ask(QStringLiteral("You haven't saved your current filter list - do you want to back it "
                           "up first? (recommended)")) != platform::vbYes)
        return true;
    if (exportFilterList(w) == Export::Done)
        return ask(QStringLiteral("OK - your current filter list has now been saved.\r\n\r\n"
                                  "Do you want to carry on and load that other filter list "
                                  "now?")) == platform::vbYes;
    // Reached after a cancelled as well as a failed export. The second button, No, is the default
    // here, so pressing Enter does not replace an unsaved list.
    return ask(QStringLiteral("Your current filter list has NOT been saved.\r\n\r\n"
                              "Do you want to load that other filter list without a backup?"),
               platform::vbDefaultButton2) == platform::vbYes;
}

// Gives the heading, a blank line and one name per line. Without names the result is an empty
// string, which reportImport drops, so no heading appears with nothing under it.
QString namedList(const QString& heading, const QStringList& names) {
    if (names.isEmpty()) return {};
    return heading + QStringLiteral("\r\n\r\n") + names.join(QStringLiteral("\r\n"));
}

// Unreadable, NotAFilterList and MailboxesNotSaved end the report with their one message.
// FiltersNotSaved and Loaded go on to the name lists, so a single import can show two messages in
// a row.
void reportImport(const core::FilterListImport& outcome, const QString& path) {
    platform::Dialogs& dialogs = platform::dialogs();
    switch (outcome.result) {
    case core::FilterListImport::Unreadable:
        core::TellCannotRead(path);
        return;
    case core::FilterListImport::NotAFilterList:
        dialogs.messageBox(QStringLiteral("File '") + path +
                               QStringLiteral("' is not a filter list - nothing was loaded."),
                           platform::vbExclamation);
        return;
    case core::FilterListImport::MailboxesNotSaved:
        dialogs.messageBox(QStringLiteral("The mailbox list could not be saved, so the filter "
                                          "list was not loaded."),
                           platform::vbCritical);
        return;
    case core::FilterListImport::FiltersNotSaved:
        dialogs.messageBox(QStringLiteral("The filter list could not be saved: the profile keeps "
                                          "its previous filters."),
                           platform::vbCritical);
        break;
    case core::FilterListImport::Loaded:
        break;
    }
    QStringList parts{
        namedList(QStringLiteral("These filters were not loaded, because their names cannot be "
                                 "used as file names:"),
                  outcome.refused),
        namedList(QStringLiteral("The rules of these filters could not be saved:"),
                  outcome.unwritten)};
    // Empty parts must go before the join: with only unwritten rules to tell, the text would
    // otherwise start with two line breaks.
    parts.removeAll(QString());
    if (!parts.isEmpty())
        dialogs.messageBox(parts.join(QStringLiteral("\r\n\r\n")), platform::vbExclamation);
}

} // namespace

void frmPrefsForwards::mnuFiltersLoadSave_Click() {
    exportFilterList(*this);
}

void frmPrefsForwards::mnuFiltersLoadLOad_Click() {
    // The backup question comes up only for a list that has rows and is not marked as saved.
    if (lFilters.count() > 0 && !FilterListSaved && !backUpFirst(*this)) return;
    // Set after backUpFirst, because its export puts a title of its own on the same `Exporter`.
    Exporter.DialogTitle = QStringLiteral(" Import filter list");
    const QString path = Exporter.ShowOpen();
    if (path.isEmpty()) return;
    if (!core::FileExists(path)) return core::TellCannotRead(path);
    reportImport(core::ImportFilterList(*MakeProfileWindow(*this), path), path);
}

} // namespace mainwindow
