#pragma once
// An allocator for the entry lists of spatial grid cells. An index is laid
// out afresh over its objects and its cells' lists grow one entry at a time
// to their full size each time; from the ordinary heap, the blocks freed by
// one index are handed back to the system and the next index touches fresh
// pages again, which costs more than the placing itself. The larger blocks
// are kept here instead, by power-of-two size, for the next grid's lists, up
// to kKeptBytes in all.
#include <cstddef>
#include <new>

namespace cell_lists {

// Blocks freed above this are released to the heap at once.
inline constexpr std::size_t kKeptBytes = std::size_t(256) << 20;

// A block of at least bytes, a kept one of its size class when there is one.
void* allocate(std::size_t bytes);
// Keeps the block for a later allocate of its size class, or frees it.
void deallocate(void* block, std::size_t bytes) noexcept;
// Frees every kept block.
void releaseKept() noexcept;
// The bytes held by kept blocks.
std::size_t keptBytes() noexcept;

} // namespace cell_lists

template <class T>
class CellListAllocator {
public:
    using value_type = T;

    CellListAllocator() noexcept = default;
    template <class U>
    CellListAllocator(const CellListAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (count > static_cast<std::size_t>(-1) / 2 / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(cell_lists::allocate(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept { cell_lists::deallocate(block, count * sizeof(T)); }

    template <class U>
    bool operator==(const CellListAllocator<U>&) const noexcept
    {
        return true;
    }
};
