#pragma once
// An allocator for the large arrays that one operation fills and drops again
// (the point records of an adjacency search and its sort buffers). Blocks
// from a few megabytes up are mapped on their own and marked for huge pages:
// touching fresh memory a small page at a time costs more than the work on
// it, and a huge page is made at the cost of about one small one. Smaller
// blocks come from the ordinary heap.
#include <cstddef>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace large_array {

// From this many bytes a block is mapped on its own.
inline constexpr std::size_t kMappedBytes = std::size_t(4) << 20;
// The huge page size the mapped blocks are rounded to.
inline constexpr std::size_t kHugePage = std::size_t(2) << 20;

inline std::size_t mappedSize(std::size_t bytes)
{
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

inline void* allocate(std::size_t bytes)
{
#if defined(__linux__)
    if (bytes >= kMappedBytes) {
        void* block = mmap(nullptr, mappedSize(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) {
            throw std::bad_alloc();
        }
        // Only advice: without huge pages the block works the same.
        madvise(block, mappedSize(bytes), MADV_HUGEPAGE);
        return block;
    }
#endif
    return ::operator new(bytes);
}

inline void deallocate(void* block, std::size_t bytes) noexcept
{
#if defined(__linux__)
    if (bytes >= kMappedBytes) {
        munmap(block, mappedSize(bytes));
        return;
    }
#endif
    ::operator delete(block, bytes);
}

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
