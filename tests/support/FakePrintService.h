#pragma once
// Print-service double: records every document it was asked to print and answers `result`.

#include "platform/page/PrintService.h"

#include <QList>

namespace testing_support {

class FakePrintService : public platform::PrintService {
public:
    struct Printed {
        QString jobName;
        QString text; // the job's plain text
        bool askUser = false;
    };
    QList<Printed> jobs;
    bool result = true;

    using platform::PrintService::print;

    bool print(const platform::PrintService::Job& job, bool askUser) override {
        jobs.append({job.name, job.text, askUser});
        return result;
    }
};

} // namespace testing_support
