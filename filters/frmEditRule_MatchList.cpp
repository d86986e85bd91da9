// The value editor's match list exchanged with text files (filters/RuleImportFile.h).
#include "filters/frmEditRule.h"

#include "core/FileQuestions.h"
#include "core/Module1.h"
#include "filters/RuleImportFile.h"
#include "filters/frmImportRules.h"
#include "platform/TextFile.h"

namespace filters {

// Leaves with nothing written both when the save dialog returns an empty path and when the user
// refuses to overwrite an existing file.
void frmEditRule::mnuExportExport_Click() {
    ExporterOut.DialogTitle = QStringLiteral(" Export Rule Match list");
    ExporterOut.FileName = QStringLiteral("Untitled.txt");
    const QString path = ExporterOut.ShowSave();
    if (path.isEmpty()) return;
    if (core::FileExists(path) && !core::AskOverwrite(path)) return;
    if (!platform::writeLines(path, RuleMatchListLines(Label1.caption(), List3.entries())))
        core::TellNotWritten(path);
}

// The list is not touched here: the path goes to frmImportRules, which is given this editor and is
// run only if its Initalise returns true for the file.
void frmEditRule::mnuExportImport_Click() {
    Exporter.DialogTitle = QStringLiteral(" Import Text file");
    const QString path = Exporter.ShowOpen();
    if (path.isEmpty()) return;
    if (!core::FileExists(path)) return core::TellCannotRead(path);
    frmImportRules importer(*this);
    if (importer.Initalise(path)) importer.exec();
}

} // namespace filters
