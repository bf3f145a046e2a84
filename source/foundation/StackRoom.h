#pragma once
// How much of the calling thread's stack is still free. Readers of stored data
// that nest (objects inside objects, holes inside holes) ask before each
// level, so that a damaged or hostile file is refused before it runs a thread
// with a small stack (a loader thread) out of stack, whatever that thread's
// size is.
#include <cstddef>

// Free bytes between the caller's frame and the end of its thread's stack;
// the largest size_t when the thread's stack cannot be known.
size_t remainingStackBytes();

// What a nested reader keeps free for the work after a refusal (unwinding,
// reporting the damage).
inline constexpr size_t kStackReserveForReaders = 64 * 1024;

// Whether one more nested level may be read on this thread.
inline bool hasStackRoomForNestedRead()
{
    return remainingStackBytes() > kStackReserveForReaders;
}
