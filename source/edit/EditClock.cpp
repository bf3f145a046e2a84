/*
 * Reads seconds from one replaceable shared source, or the steady clock while that source is
 * empty.
 */
#include "edit/EditClock.h"

#include <chrono>
#include <utility>

namespace {

EditClockSource& source()
{
    // Built on first use, so calls during static initialisation find it ready.
    static EditClockSource current;
    return current;
}

} // namespace

double editClockSeconds()
{
    if (source()) {
        return source()();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

EditClockSource setEditClockSource(EditClockSource next)
{
    return std::exchange(source(), std::move(next));
}
