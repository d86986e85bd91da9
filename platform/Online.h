#pragma once
// The connection test and dial-up of the pickup and the outbox sender. A Linux machine keeps
// its own network up, so the real service is always online and dialling changes nothing; the
// calls stay so that tests can see when the program would dial and hang up.

#include "platform/Service.h"

namespace platform {

class Online {
public:
    virtual ~Online() = default;
    // True when the machine is connected for mail.
    virtual bool isOnline() = 0;
    // Asks the system to connect; true when it is connected afterwards.
    virtual bool dial() = 0;
    // Ends the connection that dial() made.
    virtual void hangUp() = 0;
};

inline Online& online() {
    return service<Online>();
}

} // namespace platform
