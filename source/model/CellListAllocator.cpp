#include "model/CellListAllocator.h"

#include <array>
#include <bit>
#include <mutex>
#include <vector>

namespace cell_lists {

namespace {

// Size classes 2^kSmallestClass to 2^kLargestClass bytes. Smaller blocks
// come from the heap as they are: the heap hands those out faster than a
// shared store, and the lists that hold most of the bytes are far larger.
// Larger blocks are neither rounded nor keptInCellListAllocator.
constexpr unsigned kSmallestClass = 12;
constexpr unsigned kLargestClass = 26;

struct Kept {
    std::mutex lock;
    std::array<std::vector<void*>, kLargestClass + 1> blocks;
    std::size_t bytes = 0;
};

Kept& keptInCellListAllocator()
{
    // Never destroyed: lists may be freed by other static objects at exit.
    static Kept* const store = new Kept;
    return *store;
}

// The size class of a request, or 0 when it is not keptInCellListAllocator.
unsigned classOf(std::size_t bytes)
{
    if (bytes <= (std::size_t(1) << (kSmallestClass - 1)) || bytes > (std::size_t(1) << kLargestClass)) {
        return 0;
    }
    return static_cast<unsigned>(std::countr_zero(std::bit_ceil(bytes)));
}

} // namespace

void* allocate(std::size_t bytes)
{
    const unsigned sizeClass = classOf(bytes);
    if (sizeClass == 0) {
        return ::operator new(bytes);
    }
    {
        Kept& store = keptInCellListAllocator();
        const std::lock_guard<std::mutex> guard(store.lock);
        std::vector<void*>& blocks = store.blocks[sizeClass];
        if (!blocks.empty()) {
            void* const block = blocks.back();
            blocks.pop_back();
            store.bytes -= std::size_t(1) << sizeClass;
            return block;
        }
    }
    return ::operator new(std::size_t(1) << sizeClass);
}

void deallocate(void* block, std::size_t bytes) noexcept
{
    const unsigned sizeClass = classOf(bytes);
    if (sizeClass == 0) {
        ::operator delete(block, bytes);
        return;
    }
    const std::size_t size = std::size_t(1) << sizeClass;
    {
        Kept& store = keptInCellListAllocator();
        const std::lock_guard<std::mutex> guard(store.lock);
        if (store.bytes + size <= kKeptBytes) {
            try {
                store.blocks[sizeClass].push_back(block);
                store.bytes += size;
                return;
            } catch (...) {
                // No room to remember it: freed below.
            }
        }
    }
    ::operator delete(block, size);
}

void releaseKept() noexcept
{
    Kept& store = keptInCellListAllocator();
    const std::lock_guard<std::mutex> guard(store.lock);
    for (unsigned sizeClass = kSmallestClass; sizeClass <= kLargestClass; ++sizeClass) {
        for (void* const block : store.blocks[sizeClass]) {
            ::operator delete(block, std::size_t(1) << sizeClass);
        }
        store.blocks[sizeClass].clear();
    }
    store.bytes = 0;
}

std::size_t keptBytes() noexcept
{
    Kept& store = keptInCellListAllocator();
    const std::lock_guard<std::mutex> guard(store.lock);
    return store.bytes;
}

} // namespace cell_lists
