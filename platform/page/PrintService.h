#pragma once
// Printing (a page of a preview, the composer's document). No other code talks to a printer, so
// tests record what would have been printed through a double.

#include "platform/Service.h"

#include <QString>
#include <functional>
#include <memory>

class QPrinter;
class QTextDocument;

namespace platform {

class PrintService {
public:
    virtual ~PrintService() = default;

    // What is printed. `render` puts it on the printer, which is set up and named already; it may
    // finish later, from the event loop, and keeps the printer for as long as it needs it. It
    // returns false when printing failed at once.
    struct Job {
        QString name; // the name in the print queue
        QString text; // what is printed, as plain text
        std::function<bool(std::shared_ptr<QPrinter> printer)> render;
    };

    // Prints `job`. With `askUser` the print dialog comes first, owned by the active window; a
    // cancelled dialog prints nothing. Returns true once the job went to the printer; false when
    // cancelled or when printing failed. Nothing is shown to the user beyond the dialog.
    virtual bool print(const Job& job, bool askUser) = 0;

    // `document`, named `jobName`, printed as above.
    bool print(const QTextDocument& document, const QString& jobName, bool askUser);
};

inline PrintService& printService() {
    return service<PrintService>();
}

} // namespace platform
