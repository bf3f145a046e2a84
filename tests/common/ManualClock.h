#pragma once
// The millisecond tick count of the host layer, moved by hand for the
// lifetime of a test.
#include <cstdint>

#include "host/TickCount.h"

namespace testing_support {

class ManualClock {
public:
    // Starts close to the wrap of the 32-bit count, which elapsed times must survive.
    explicit ManualClock(uint32_t start = 0xFFFFFF00u) : mNow(start)
    {
        mPrevious = host::setTickSource([this] { return mNow; });
    }
    ~ManualClock() { host::setTickSource(mPrevious); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void advance(uint32_t milliseconds) { mNow += milliseconds; }
    uint32_t now() const { return mNow; }

private:
    uint32_t mNow;
    host::TickSource mPrevious;
};

} // namespace testing_support
