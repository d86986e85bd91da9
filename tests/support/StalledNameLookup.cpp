#include "tests/support/StalledNameLookup.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <netdb.h>

namespace testing_support {

namespace {

std::mutex mutex;
std::condition_variable released;
bool stalling = false;
bool lookupStarted = false;

// As long as a dead name server keeps a lookup: long enough to tell, short enough that a test
// that waits for it fails instead of hanging.
constexpr auto kLongestStall = std::chrono::seconds(5);

// Blocks while a StalledNameLookup lives, at most kLongestStall; false when none lives.
bool stallWhileHeld() {
    std::unique_lock lock(mutex);
    if (!stalling) return false;
    lookupStarted = true;
    released.wait_for(lock, kLongestStall, [] { return !stalling; });
    return true;
}

} // namespace

StalledNameLookup::StalledNameLookup() {
    const std::lock_guard lock(mutex);
    stalling = true;
    lookupStarted = false;
}

StalledNameLookup::~StalledNameLookup() {
    {
        const std::lock_guard lock(mutex);
        stalling = false;
    }
    released.notify_all();
}

bool StalledNameLookup::started() const {
    const std::lock_guard lock(mutex);
    return lookupStarted;
}

} // namespace testing_support

// Defined in the test program, this takes the place of the C library's lookup for every caller
// in the process (libcurl's resolver thread included); all names but one go on to the real one.
extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints,
                           addrinfo** result) {
    using Lookup = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    static const auto real = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getaddrinfo"));
    if (node && std::strcmp(node, testing_support::kStalledHost) == 0) {
        testing_support::stallWhileHeld();
        return EAI_NONAME;
    }
    return real(node, service, hints, result);
}
