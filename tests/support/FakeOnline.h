#pragma once
// Online double: offline on cue; records the dials and hang-ups.

#include "platform/Online.h"

namespace testing_support {

class FakeOnline : public platform::Online {
public:
    bool online = true;
    bool dialConnects = true; // whether dial() brings the machine online
    int dials = 0;
    int hangUps = 0;

    bool isOnline() override { return online; }
    bool dial() override {
        ++dials;
        if (dialConnects) online = true;
        return online;
    }
    void hangUp() override { ++hangUps; }
};

} // namespace testing_support
