#pragma once
// Blocks of one small size for the bookkeeping of the id table's entries.
// Every object that joins a document needs one, and reading a plan of many
// thousand objects would otherwise ask the heap once for each. Blocks given
// back are handed out again; the pool keeps its memory for the process's
// life, so that a block may come back at any time, from any thread. Each
// thread takes blocks from the pool a batch at a time and hands them out
// without a lock; what it has not handed out goes back when it ends.
#include <cstddef>

namespace EntryBlocks {

// The largest object a block holds.
constexpr std::size_t kBlockSize = 32;
constexpr std::size_t kBlockAlignment = 16;

// A block of kBlockSize bytes; throws std::bad_alloc when there is no memory.
void* take();
void giveBack(void* block) noexcept;

// Blocks handed out and not given back, for tests. Blocks that other threads
// still running took for themselves and have not handed out count as in use.
std::size_t blocksInUse() noexcept;

} // namespace EntryBlocks

// An allocator that takes single objects that fit a block from the pool and
// everything else from the heap.
template <class T>
class EntryBlockAllocator {
public:
    using value_type = T;

    EntryBlockAllocator() noexcept = default;
    template <class U>
    EntryBlockAllocator(const EntryBlockAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (fitsBlock(count)) {
            return static_cast<T*>(EntryBlocks::take());
        }
        return static_cast<T*>(::operator new(count * sizeof(T)));
    }

    void deallocate(T* pointer, std::size_t count) noexcept
    {
        if (fitsBlock(count)) {
            EntryBlocks::giveBack(pointer);
        } else {
            ::operator delete(pointer);
        }
    }

    template <class U>
    bool operator==(const EntryBlockAllocator<U>&) const noexcept
    {
        return true;
    }

private:
    static constexpr bool fitsBlock(std::size_t count)
    {
        return count == 1 && sizeof(T) <= EntryBlocks::kBlockSize && alignof(T) <= EntryBlocks::kBlockAlignment;
    }
};
