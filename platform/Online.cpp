/*
 * Supplies the default connection service, one shared object that reports success at once and
 * keeps no state.
 */
#include "platform/Online.h"

namespace platform {

namespace {
class AlwaysOnline : public Online {
public:
    bool isOnline() override { return true; }
    bool dial() override { return true; }
    void hangUp() override {}
};
} // namespace

template <>
Online& defaultService<Online>() {
    static AlwaysOnline real;
    return real;
}

} // namespace platform
