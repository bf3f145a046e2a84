#pragma once
// An allocator for the large arrays that one operation fills and drops again
// (the point records of an adjacency search and its sort buffers). Blocks
// from a few megabytes up are mapped on their own and marked for huge pages:
// touching fresh memory a small page at a time costs more than the work on
// it, and a huge page is made at the cost of about one small one. A few freed
// blocks are kept for the next operation that asks for the same size. Smaller
// blocks come from the ordinary heap.
#include <cstddef>
#include <new>

namespace large_array {

// From this many bytes a block is mapped on its own. Arrays of a few ten
// thousand small records (the ends of the lines of one plan, the sort keys of
// a floor's face edges) come from the heap otherwise, which hands blocks of
// that size back to the system when they are freed at its top: every run
// then touched fresh pages again.
inline constexpr std::size_t kMappedBytes = std::size_t(512) << 10;
// The huge page size the mapped blocks are rounded to.
inline constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Freed mapped blocks kept for the next operation, at most this many bytes
// together and this many blocks: an engine run on every edit asks for arrays
// of the same sizes again, and memory already touched is reused at no cost.
inline constexpr std::size_t kKeptBytes = std::size_t(256) << 20;
inline constexpr std::size_t kKeptBlocks = 16;

inline std::size_t mappedSize(std::size_t bytes)
{
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

// A block of at least bytes; a kept block of the same mapped size is
// handed out again before a new one is mapped.
void* allocate(std::size_t bytes);
// Unmaps a mapped block, or keeps it while the kept blocks stay within
// kKeptBytes and kKeptBlocks; the oldest kept blocks go first.
void deallocate(void* block, std::size_t bytes) noexcept;
// Unmaps every kept block.
void releaseKept() noexcept;
// The bytes held by kept blocks.
std::size_t keptBytes() noexcept;

} // namespace large_array

template <class T>
class LargeArrayAllocator {
public:
    using value_type = T;

    LargeArrayAllocator() noexcept = default;
    template <class U>
    LargeArrayAllocator(const LargeArrayAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(large_array::allocate(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept { large_array::deallocate(block, count * sizeof(T)); }

    template <class U>
    bool operator==(const LargeArrayAllocator<U>&) const noexcept
    {
        return true;
    }
};
