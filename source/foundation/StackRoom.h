#pragma once
// How much of the calling thread's stack is still free. Readers of stored data
// that nest (objects inside objects, holes inside holes) ask before each
// level, so that a damaged or hostile file is refused before it runs a thread
// with a small stack (a loader thread) out of stack, whatever that thread's
// size is.
#include <cstddef>
#include <cstdint>

// Free bytes between the caller's frame and the end of its thread's stack;
// the largest size_t when the thread's stack cannot be known.
size_t remainingStackBytes();

// What a nested reader keeps free for the work after a refusal (unwinding,
// reporting the damage).
inline constexpr size_t kStackReserveForReaders = 64 * 1024;

// The lowest frame address at which a nested reader still has its reserve
// free on this thread: 0 until the thread first asks, 1 when its stack cannot
// be known. Kept apart from remainingStackBytes so that the question asked for
// every object read is a compare, not a call.
extern thread_local constinit std::uintptr_t gNestedReadStackFloor __attribute__((tls_model("initial-exec")));
// Finds this thread's floor and keeps it in gNestedReadStackFloor.
std::uintptr_t findNestedReadStackFloor();

// Whether one more nested level may be read on this thread: more than the
// reserve is free below the caller's frame.
inline bool hasStackRoomForNestedRead()
{
    std::uintptr_t floor = gNestedReadStackFloor;
    if (floor == 0) {
        floor = findNestedReadStackFloor();
    }
    char here = 0;
    return reinterpret_cast<std::uintptr_t>(&here) > floor;
}
