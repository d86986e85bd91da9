#pragma once
// Shell-open double: records what was opened and answers with a chosen code.

#include "platform/ShellOpen.h"

#include <QList>
#include <QPair>

namespace testing_support {

class FakeShellOpen : public platform::ShellOpen {
public:
    int result = 42;
    QList<QPair<QString, QString>> opened; // (folder, file)

    int open(const QString& folder, const QString& file) override {
        opened.append({folder, file});
        return result;
    }
};

} // namespace testing_support
