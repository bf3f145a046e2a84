#pragma once
// Asks the memory for a span of bytes ahead of their use, a cache line at a
// time: objects spread over the heap are then fetched together instead of
// each being waited for in turn. Changes nothing that the program sees; a
// span reaching past its object is harmless.
#include <cstddef>

inline constexpr size_t kPrefetchLineBytes = 64;

inline void prefetchBytes(const void* start, size_t count)
{
    const auto* bytes = static_cast<const char*>(start);
    for (size_t at = 0; at < count; at += kPrefetchLineBytes) {
        __builtin_prefetch(bytes + at);
    }
}
