#pragma once
// Print-service double: records every document it was asked to print and answers `result`.

#include "platform/PrintService.h"

#include <QList>
#include <QTextDocument>

namespace testing_support {

class FakePrintService : public platform::PrintService {
public:
    struct Job {
        QString jobName;
        QString text; // the document's plain text
        bool askUser = false;
    };
    QList<Job> jobs;
    bool result = true;

    bool print(const QTextDocument& document, const QString& jobName, bool askUser) override {
        jobs.append({jobName, document.toPlainText(), askUser});
        return result;
    }
};

} // namespace testing_support
