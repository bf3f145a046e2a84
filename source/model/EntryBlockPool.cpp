#include "model/EntryBlockPool.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <new>

#include "model/SpinLockHold.h"

namespace {

using EntryBlocks::detail::FreeBlock;
using EntryBlocks::detail::Run;
using EntryBlocks::detail::takeFromRun;

// Blocks are cut from slabs of this many bytes, one slab at a time.
constexpr std::size_t kEntrySlabBytes = 64 * 1024;
// Blocks given back are kept in batches of this many, and a thread takes a
// batch (or as many uncut blocks) at a time.
constexpr std::size_t kEntryRunBlocks = 32;

static_assert(sizeof(FreeBlock) <= EntryBlocks::kBlockSize);
static_assert(EntryBlocks::kBlockSize % EntryBlocks::kBlockAlignment == 0);
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= EntryBlocks::kBlockAlignment);

// Constant-initialised and trivially destroyed: blocks given back while the
// process ends (objects that static tables keep) still find the pool.
struct EntryBlockStore {
    std::atomic_flag lock = ATOMIC_FLAG_INIT;
    // Full batches of blocks given back, and the batch being filled.
    FreeBlock* batches = nullptr;
    FreeBlock* filling = nullptr;
    std::size_t fillingCount = 0;
    unsigned char* uncut = nullptr;
    unsigned char* uncutEnd = nullptr;
    // Blocks handed out and not given back, the blocks that threads hold
    // for their own use included.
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

const int gForkHandlers = pthread_atfork(holdStoreForFork, releaseStoreAfterFork, releaseStoreAfterFork);

// A block given back to the store; the store is held.
void giveBackToStore(EntryBlockStore& store, void* block) noexcept
{
    auto* freed = static_cast<FreeBlock*>(block);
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
    Run& run = EntryBlocks::detail::tRun;
    EntryBlockStore& store = gEntryBlockStore;
    const SpinLockHold held(store.lock);
    while (void* block = takeFromRun(run)) {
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
void fillEntryRun(EntryBlockStore& store, Run& run)
{
    std::size_t taken = 0;
    if (FreeBlock* batch = store.batches) {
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

} // namespace

namespace EntryBlocks {

thread_local constinit detail::Run detail::tRun [[gnu::tls_model("initial-exec")]];

void* detail::takeWithNewRun(Run& run)
{
    if (!run.closed) {
        // Made the first time the thread takes a run; its end closes the run.
        static thread_local EntryBlockRunCloser closer;
        (void)closer;
    }
    EntryBlockStore& store = gEntryBlockStore;
    const SpinLockHold held(store.lock);
    fillEntryRun(store, run);
    void* block = takeFromRun(run);
    if (run.closed) {
        // An ending thread keeps no run that nobody would give back.
        while (void* left = takeFromRun(run)) {
            giveBackToStore(store, left);
        }
    }
    return block;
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
    return store.inUse - detail::tRun.held;
}

} // namespace EntryBlocks
