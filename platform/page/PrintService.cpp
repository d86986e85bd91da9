// The print service on Qt's printer and print dialog.
#include "platform/page/PrintService.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

namespace platform {

bool PrintService::print(const QTextDocument& document, const QString& jobName, bool askUser) {
    const Job job{jobName, document.toPlainText(), [&document](std::shared_ptr<QPrinter> printer) {
                      document.print(printer.get());
                      return printer->printerState() != QPrinter::Error;
                  }};
    return print(job, askUser);
}

namespace {

class QtPrintService : public PrintService {
public:
    using PrintService::print;

    bool print(const Job& job, bool askUser) override {
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        printer->setDocName(job.name);
        if (askUser) {
            // No parent: the active window may be one that closes itself (see QtDialogs.cpp).
            QPrintDialog dialog(printer.get());
            if (dialog.exec() != QDialog::Accepted) return false;
        }
        return job.render && job.render(printer);
    }
};

} // namespace

template <>
PrintService& defaultService<PrintService>() {
    static QtPrintService real;
    return real;
}

} // namespace platform
