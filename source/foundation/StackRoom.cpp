#include "foundation/StackRoom.h"

#include <pthread.h>

#include <cstdint>
#include <limits>

namespace {

// The lowest address of the calling thread's stack (stacks grow down here),
// found once per thread: asking the system for it reads the process's maps on
// the main thread.
struct ThreadStack {
    ThreadStack()
    {
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) != 0) {
            return;
        }
        void* address = nullptr;
        size_t size = 0;
        if (pthread_attr_getstack(&attributes, &address, &size) == 0 && address != nullptr) {
            lowest = reinterpret_cast<std::uintptr_t>(address);
            known = true;
        }
        pthread_attr_destroy(&attributes);
    }
    std::uintptr_t lowest = 0;
    bool known = false;
};

const ThreadStack& threadStack()
{
    thread_local const ThreadStack stack;
    return stack;
}

} // namespace

thread_local constinit std::uintptr_t gNestedReadStackFloor __attribute__((tls_model("initial-exec"))) = 0;

std::uintptr_t findNestedReadStackFloor()
{
    const ThreadStack& stack = threadStack();
    std::uintptr_t floor = 1;
    if (stack.known) {
        // A stack ending so high that the reserve cannot fit below the
        // highest address leaves no frame any room.
        const std::uintptr_t highest = std::numeric_limits<std::uintptr_t>::max();
        floor = stack.lowest > highest - kStackReserveForReaders ? highest : stack.lowest + kStackReserveForReaders;
    }
    gNestedReadStackFloor = floor;
    return floor;
}

size_t remainingStackBytes()
{
    const ThreadStack& stack = threadStack();
    if (!stack.known) {
        return std::numeric_limits<size_t>::max();
    }
    char here = 0;
    const auto current = reinterpret_cast<std::uintptr_t>(&here);
    return current > stack.lowest ? size_t(current - stack.lowest) : 0;
}
