// The print service on Qt's printer and print dialog.
#include "platform/PrintService.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

namespace platform {

namespace {

class QtPrintService : public PrintService {
public:
    bool print(const QTextDocument& document, const QString& jobName, bool askUser) override {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(jobName);
        if (askUser) {
            // No parent: the active window may be one that closes itself (see QtDialogs.cpp).
            QPrintDialog dialog(&printer);
            if (dialog.exec() != QDialog::Accepted) return false;
        }
        document.print(&printer);
        return printer.printerState() != QPrinter::Error;
    }
};

} // namespace

template <>
PrintService& defaultService<PrintService>() {
    static QtPrintService real;
    return real;
}

} // namespace platform
