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
    // The callers' "no program" calls, one per open; a test calls one to act as the desktop.
    QList<std::function<void()>> noProgram;

    int open(const QString& folder, const QString& file,
             std::function<void()> tellNoProgram = {}) override {
        opened.append({folder, file});
        noProgram.append(std::move(tellNoProgram));
        return result;
    }
};

} // namespace testing_support
