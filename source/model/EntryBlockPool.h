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
inline void* take();
void giveBack(void* block) noexcept;

// Blocks handed out and not given back, for tests. Blocks that other threads
// still running took for themselves and have not handed out count as in use.
std::size_t blocksInUse() noexcept;

namespace detail {

// A block given back, linked to the blocks given back before it. The first
// block of a full batch also links the batch given back before.
struct FreeBlock {
    FreeBlock* next;
    FreeBlock* nextBatch;
};

// The blocks a thread takes from the pool a batch at a time and hands out on
// its own, without holding the pool: reading a plan takes a block for every
// object, and the pool's lock then cost as much as the rest of the take.
// Blocks are only ever given back to the pool.
struct Run {
    // Blocks that came back to the pool before, then blocks never handed
    // out from next to end.
    FreeBlock* freed = nullptr;
    unsigned char* next = nullptr;
    unsigned char* end = nullptr;
    std::size_t held = 0;
    // The thread has ended its run for good (it is ending): it takes one
    // block at a time from the pool from then on.
    bool closed = false;
};

// In the initial thread-local block, constant-initialised: the take reads it
// with no call.
extern thread_local constinit Run tRun [[gnu::tls_model("initial-exec")]];

// The block the run hands out next is fetched for writing while the caller
// fills the one just taken: the objects of a plan being read take one block
// after another, and each would otherwise wait for its memory.
inline void fetchNextBlock(const Run& run) noexcept
{
    __builtin_prefetch(run.freed != nullptr ? static_cast<const void*>(run.freed) : run.next, 1);
}

// The next block of a run, or null when the run is spent.
inline void* takeFromRun(Run& run) noexcept
{
    if (FreeBlock* block = run.freed) {
        run.freed = block->next;
        --run.held;
        fetchNextBlock(run);
        return block;
    }
    if (run.next != run.end) {
        void* block = run.next;
        run.next += kBlockSize;
        --run.held;
        fetchNextBlock(run);
        return block;
    }
    return nullptr;
}

// take, when the thread's run is spent: once a batch.
void* takeWithNewRun(Run& run);

} // namespace detail

// Inline: every object that joins a document takes a block.
inline void* take()
{
    detail::Run& run = detail::tRun;
    if (void* block = detail::takeFromRun(run)) {
        return block;
    }
    return detail::takeWithNewRun(run);
}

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
