#include "model/EntryBlockPool.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <new>

#include "model/SpinLockHold.h"

namespace {

// A block given back, linked to the blocks given back before it. The first
// block of a full batch also links the batch given back before.
struct FreeEntryBlock {
    FreeEntryBlock* next;
    FreeEntryBlock* nextBatch;
};

// Blocks are cut from slabs of this many bytes, one slab at a time.
constexpr std::size_t kEntrySlabBytes = 64 * 1024;
// Blocks given back are kept in batches of this many, and a thread takes a
// batch (or as many uncut blocks) at a time.
constexpr std::size_t kEntryRunBlocks = 32;

static_assert(sizeof(FreeEntryBlock) <= EntryBlocks::kBlockSize);
static_assert(EntryBlocks::kBlockSize % EntryBlocks::kBlockAlignment == 0);
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= EntryBlocks::kBlockAlignment);

// Constant-initialised and trivially destroyed: blocks given back while the
// process ends (objects that static tables keep) still find the pool.
struct EntryBlockStore {
    std::atomic_flag lock = ATOMIC_FLAG_INIT;
    // Full batches of blocks given back, and the batch being filled.
    FreeEntryBlock* batches = nullptr;
    FreeEntryBlock* filling = nullptr;
    std::size_t fillingCount = 0;
    unsigned char* uncut = nullptr;
    unsigned char* uncutEnd = nullptr;
    // Blocks handed out and not given back, the blocks that threads hold
    // for their own use included.
    std::size_t inUse = 0;
};

constinit EntryBlockStore gEntryBlockStore;

// The blocks a thread takes from the store a batch at a time and hands out
// on its own, without holding the store: reading a plan takes a block for
// every object, and the store's lock then cost as much as the rest of the
// take. Blocks are only ever given back to the store.
struct EntryBlockRun {
    // Blocks that came back to the store before, then blocks never handed
    // out from next to end.
    FreeEntryBlock* freed = nullptr;
    unsigned char* next = nullptr;
    unsigned char* end = nullptr;
    std::size_t held = 0;
    // The thread has ended its run for good (it is ending): it takes one
    // block at a time from the store from then on.
    bool closed = false;
};

// In the initial thread-local block, constant-initialised: the take's fast
// path reads it with no call.
thread_local constinit EntryBlockRun tEntryBlockRun [[gnu::tls_model("initial-exec")]];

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

const int gForkHandlers = pthread_atfork(holdStoreForFork, releaseStoreAfterFork, releaseStoreAfterFork);

// The block the run hands out next is fetched for writing while the caller
// fills the one just taken: the objects of a plan being read take one block
// after another, and each would otherwise wait for its memory.
void fetchNextBlock(const EntryBlockRun& run) noexcept
{
    __builtin_prefetch(run.freed != nullptr ? static_cast<const void*>(run.freed) : run.next, 1);
}

// The next block of a run, or null when the run is spent.
void* takeFromEntryRun(EntryBlockRun& run) noexcept
{
    if (FreeEntryBlock* block = run.freed) {
        run.freed = block->next;
        --run.held;
        fetchNextBlock(run);
        return block;
    }
    if (run.next != run.end) {
        void* block = run.next;
        run.next += EntryBlocks::kBlockSize;
        --run.held;
        fetchNextBlock(run);
        return block;
    }
    return nullptr;
}

// A block given back to the store; the store is held.
void giveBackToStore(EntryBlockStore& store, void* block) noexcept
{
    auto* freed = static_cast<FreeEntryBlock*>(block);
    freed->next = store.filling;
    store.filling = freed;
    --store.inUse;
    if (++store.fillingCount == kEntryRunBlocks) {
        freed->nextBatch = store.batches;
        store.batches = freed;
        store.filling = nullptr;
        store.fillingCount = 0;
    }
}

// Gives the blocks the thread's run still holds back to the store and ends
// the run for good: the thread is ending.
void closeEntryBlockRun() noexcept
{
    EntryBlockRun& run = tEntryBlockRun;
    EntryBlockStore& store = gEntryBlockStore;
    const SpinLockHold held(store.lock);
    while (void* block = takeFromEntryRun(run)) {
        giveBackToStore(store, block);
    }
    run.closed = true;
}

// Ends the run of its thread when the thread ends.
struct EntryBlockRunCloser {
    ~EntryBlockRunCloser() { closeEntryBlockRun(); }
};

// Fills the spent run from the store: a full batch of blocks given back, else
// the batch being filled, else uncut blocks of the store's slab (a new slab
// when it has none left). The store is held. Throws std::bad_alloc and leaves
// the store as it was.
void fillEntryRun(EntryBlockStore& store, EntryBlockRun& run)
{
    std::size_t taken = 0;
    if (FreeEntryBlock* batch = store.batches) {
        store.batches = batch->nextBatch;
        run.freed = batch;
        taken = kEntryRunBlocks;
    } else if (store.filling != nullptr) {
        run.freed = store.filling;
        taken = store.fillingCount;
        store.filling = nullptr;
        store.fillingCount = 0;
    } else {
        if (store.uncut == store.uncutEnd) {
            auto* slab = static_cast<unsigned char*>(::operator new(kEntrySlabBytes));
            store.uncut = slab;
            store.uncutEnd = slab + kEntrySlabBytes / EntryBlocks::kBlockSize * EntryBlocks::kBlockSize;
        }
        taken = std::min(kEntryRunBlocks, static_cast<std::size_t>(store.uncutEnd - store.uncut) / EntryBlocks::kBlockSize);
        run.next = store.uncut;
        run.end = store.uncut + taken * EntryBlocks::kBlockSize;
        store.uncut = run.end;
    }
    run.held = taken;
    store.inUse += taken;
}

// take, when the thread's run is spent. Out of line: once a batch.
void* takeWithNewRun(EntryBlockRun& run)
{
    if (!run.closed) {
        // Made the first time the thread takes a run; its end closes the run.
        static thread_local EntryBlockRunCloser closer;
        (void)closer;
    }
    EntryBlockStore& store = gEntryBlockStore;
    const SpinLockHold held(store.lock);
    fillEntryRun(store, run);
    void* block = takeFromEntryRun(run);
    if (run.closed) {
        // An ending thread keeps no run that nobody would give back.
        while (void* left = takeFromEntryRun(run)) {
            giveBackToStore(store, left);
        }
    }
    return block;
}

} // namespace

namespace EntryBlocks {

void* take()
{
    EntryBlockRun& run = tEntryBlockRun;
    if (void* block = takeFromEntryRun(run)) {
        return block;
    }
    return takeWithNewRun(run);
}

void giveBack(void* block) noexcept
{
    if (block == nullptr) {
        return;
    }
    EntryBlockStore& store = gEntryBlockStore;
    const SpinLockHold held(store.lock);
    giveBackToStore(store, block);
}

std::size_t blocksInUse() noexcept
{
    EntryBlockStore& store = gEntryBlockStore;
    const SpinLockHold held(store.lock);
    // The calling thread's run is not in use; other threads' runs count as
    // in use until those threads end.
    return store.inUse - tEntryBlockRun.held;
}

} // namespace EntryBlocks
