#pragma once
// Clock double: a fixed local time that tests move by hand.

#include "platform/Clock.h"

namespace testing_support {

class FakeClock : public platform::Clock {
public:
    explicit FakeClock(QDateTime t = QDateTime(QDate(2026, 3, 14), QTime(9, 30))) : time(t) {}
    QDateTime time;
    QDateTime now() override { return time; }
};

} // namespace testing_support
