#include "host/TickCount.h"

#include <ctime>
#include <utility>

namespace host {
namespace {

TickSource& tickSource()
{
    static TickSource source;
    return source;
}

} // namespace

uint32_t getTickCount()
{
    if (const TickSource& source = tickSource()) {
        return source();
    }
    // The coarse monotonic clock is read without a system call and keeps a
    // few milliseconds' resolution, as a tick count needs; readers ask it on
    // every value they read while a progress dialog is set.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<uint32_t>(uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u);
}

TickSource setTickSource(TickSource source)
{
    return std::exchange(tickSource(), std::move(source));
}

} // namespace host
