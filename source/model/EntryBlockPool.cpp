#include "model/EntryBlockPool.h"

#include <pthread.h>

#include <atomic>
#include <new>

#include "model/SpinLockHold.h"

namespace {

struct FreeEntryBlock {
    FreeEntryBlock* next;
};

// Blocks are cut from slabs of this many bytes, one slab at a time.
constexpr std::size_t kEntrySlabBytes = 64 * 1024;

static_assert(sizeof(FreeEntryBlock) <= EntryBlocks::kBlockSize);
static_assert(EntryBlocks::kBlockSize % EntryBlocks::kBlockAlignment == 0);
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= EntryBlocks::kBlockAlignment);

// Constant-initialised and trivially destroyed: blocks given back while the
// process ends (objects that static tables keep) still find the pool.
struct EntryBlockStore {
    std::atomic_flag lock = ATOMIC_FLAG_INIT;
    FreeEntryBlock* freeBlocks = nullptr;
    unsigned char* uncut = nullptr;
    unsigned char* uncutEnd = nullptr;
    std::size_t inUse = 0;
};

constinit EntryBlockStore gEntryBlockStore;

// A child forked while another thread held the store would find it held for
// ever: the store is held across every fork and let go on both sides after.
void holdStoreForFork() noexcept
{
    takeSpinLock(gEntryBlockStore.lock);
}

void releaseStoreAfterFork() noexcept
{
    releaseSpinLock(gEntryBlockStore.lock);
}

// The block the store hands out next is fetched for writing while the
// caller fills the one just taken: the objects of a plan being read take one
// block after another, and each would otherwise wait for its memory.
void fetchNextBlock(const EntryBlockStore& store) noexcept
{
    __builtin_prefetch(store.freeBlocks != nullptr ? static_cast<const void*>(store.freeBlocks) : store.uncut, 1);
}

const int gForkHandlers = pthread_atfork(holdStoreForFork, releaseStoreAfterFork, releaseStoreAfterFork);

} // namespace

namespace EntryBlocks {

void* take()
{
    EntryBlockStore& store = gEntryBlockStore;
    const SpinLockHold held(store.lock);
    if (FreeEntryBlock* block = store.freeBlocks) {
        store.freeBlocks = block->next;
        ++store.inUse;
        fetchNextBlock(store);
        return block;
    }
    if (store.uncut == store.uncutEnd) {
        // Throws std::bad_alloc and leaves the store as it was.
        auto* slab = static_cast<unsigned char*>(::operator new(kEntrySlabBytes));
        store.uncut = slab;
        store.uncutEnd = slab + kEntrySlabBytes / kBlockSize * kBlockSize;
    }
    void* block = store.uncut;
    store.uncut += kBlockSize;
    ++store.inUse;
    fetchNextBlock(store);
    return block;
}

void giveBack(void* block) noexcept
{
    if (block == nullptr) {
        return;
    }
    EntryBlockStore& store = gEntryBlockStore;
    const SpinLockHold held(store.lock);
    auto* freed = static_cast<FreeEntryBlock*>(block);
    freed->next = store.freeBlocks;
    store.freeBlocks = freed;
    --store.inUse;
}

std::size_t blocksInUse() noexcept
{
    EntryBlockStore& store = gEntryBlockStore;
    const SpinLockHold held(store.lock);
    return store.inUse;
}

} // namespace EntryBlocks
