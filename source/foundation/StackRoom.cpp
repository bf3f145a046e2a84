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

} // namespace

size_t remainingStackBytes()
{
    // In the initial thread-local block: readers ask for every object.
    thread_local const ThreadStack stack __attribute__((tls_model("initial-exec")));
    if (!stack.known) {
        return std::numeric_limits<size_t>::max();
    }
    char here = 0;
    const auto current = reinterpret_cast<std::uintptr_t>(&here);
    return current > stack.lowest ? size_t(current - stack.lowest) : 0;
}
