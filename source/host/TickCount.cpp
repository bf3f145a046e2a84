#include "host/TickCount.h"

#include <chrono>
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
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

TickSource setTickSource(TickSource source)
{
    return std::exchange(tickSource(), std::move(source));
}

} // namespace host
