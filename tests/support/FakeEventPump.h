#pragma once
// Event-pump double: counts the calls and runs `onPump` in each, to play what the user does
// while a long operation lets events through (a click on Stop).

#include "platform/EventPump.h"

#include <functional>

namespace testing_support {

class FakeEventPump : public platform::EventPump {
public:
    int pumps = 0;
    std::function<void(int pumpNumber)> onPump; // called with 1 for the first pump

    void pump() override {
        ++pumps;
        if (onPump) onPump(pumps);
    }
};

} // namespace testing_support
