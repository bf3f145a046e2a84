#pragma once
// How many objects of one class are alive in the process. A class holds a
// LiveTally<Class> member: every constructor of the class (default, copy,
// move) builds the member and every destructor ends it, so no constructor
// can be missed. Passes that look for objects of a rare class among very
// many others ask it first and skip the search when there are none.
#include <atomic>
#include <cstddef>

template <class Counted>
class LiveTally {
public:
    LiveTally() noexcept { sLiving.fetch_add(1, std::memory_order_relaxed); }
    LiveTally(const LiveTally&) noexcept : LiveTally() {}
    LiveTally& operator=(const LiveTally&) noexcept { return *this; }
    ~LiveTally() { sLiving.fetch_sub(1, std::memory_order_relaxed); }

    // True when at least one object of the class is alive, on any thread.
    static bool anyAlive() noexcept { return sLiving.load(std::memory_order_relaxed) != 0; }

private:
    static inline std::atomic<std::ptrdiff_t> sLiving{0};
};
