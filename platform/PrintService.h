#pragma once
// Printing of documents (a page of a preview). No other code talks to a printer, so tests
// record what would have been printed through a double.

#include "platform/Service.h"

#include <QString>

class QTextDocument;

namespace platform {

class PrintService {
public:
    virtual ~PrintService() = default;

    // Prints `document`, named `jobName` in the print queue. With `askUser` the print dialog
    // comes first, owned by the active window; a cancelled dialog prints nothing. Returns true
    // once the document went to the printer; false when cancelled or when printing failed.
    // Nothing is shown to the user beyond the dialog.
    virtual bool print(const QTextDocument& document, const QString& jobName, bool askUser) = 0;
};

inline PrintService& printService() {
    return service<PrintService>();
}

} // namespace platform
