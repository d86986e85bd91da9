#pragma once
// Program-end double: records the request instead of ending the test.

#include "platform/ProgramEnd.h"

#include <optional>

namespace testing_support {

class FakeProgramEnd : public platform::ProgramEnd {
public:
    std::optional<int> exitCode; // set once end() was called
    int calls = 0;

    void end(int code) override {
        ++calls;
        exitCode = code;
    }
};

} // namespace testing_support
