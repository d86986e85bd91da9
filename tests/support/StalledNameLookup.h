#pragma once
// A name server that does not answer, for one host name only: while a StalledNameLookup lives,
// looking up kStalledHost blocks until the object is destroyed, or for five seconds at most
// (every other name is looked up as usual). It stands in for a dead DNS server, whose lookups hang
// for many seconds, so a test can show that a stop during the lookup is not held up by it.

namespace testing_support {

inline constexpr const char* kStalledHost = "stalled-lookup.test";

class StalledNameLookup {
public:
    StalledNameLookup();
    ~StalledNameLookup(); // lets the stalled lookups end (with "not found")
    StalledNameLookup(const StalledNameLookup&) = delete;
    StalledNameLookup& operator=(const StalledNameLookup&) = delete;
    // True once a lookup of kStalledHost has started.
    bool started() const;
};

} // namespace testing_support
