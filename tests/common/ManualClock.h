#pragma once
// The millisecond tick count of the host layer, moved by hand for the
// lifetime of a test.
#include <cstdint>

#include "common/StateGuards.h"
#include "host/TickCount.h"

namespace testing_support {

class ManualClock {
public:
    // Starts close to the wrap of the 32-bit count, which elapsed times must survive.
    explicit ManualClock(uint32_t start = 0xFFFFFF00u) : mNow(start) {}
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void advance(uint32_t milliseconds) { mNow += milliseconds; }
    uint32_t now() const { return mNow; }

private:
    uint32_t mNow;
    HookGuard<host::TickSource> mSource{host::setTickSource, [this] { return mNow; }};
};

} // namespace testing_support
