#pragma once
// The millisecond tick count: a 32-bit counter on the monotonic clock (of a
// few milliseconds' resolution) that wraps after about 49.7 days. Elapsed times are the int32 difference of two
// readings, which stays right across one wrap.
#include <cstdint>
#include <functional>

namespace host {

uint32_t getTickCount();

// Milliseconds from an earlier reading to now.
inline int32_t ticksSince(uint32_t earlier)
{
    return static_cast<int32_t>(getTickCount() - earlier);
}

// Replaces the clock behind getTickCount (an empty function restores the
// monotonic clock) and answers the previous one; for tests that need time to
// pass on demand.
using TickSource = std::function<uint32_t()>;
TickSource setTickSource(TickSource source);

} // namespace host
