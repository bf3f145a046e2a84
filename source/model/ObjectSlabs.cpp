#include "model/ObjectSlabs.h"

#include <pthread.h>

#include <atomic>
#include <cstring>
#include <new>

#include "model/SpinLockHold.h"

namespace {

struct FreeSlabBlock {
    FreeSlabBlock* next;
};

// The head of every slab. Each block is led by kObjectBlockLeadBytes that
// name its slab (the heap's own aligned blocks would waste up to a slab's
// size each); the object follows.
struct ObjectSlab {
    ObjectSlab* previous = nullptr;
    ObjectSlab* next = nullptr;
    FreeSlabBlock* freeBlocks = nullptr;
    // Blocks from here on were never handed out; they are cut only by the run
    // of one thread at a time (see ObjectSlabRun).
    unsigned char* uncut = nullptr;
    // Blocks handed out and not given back, those of a thread's run included.
    std::size_t live = 0;
    std::size_t freeCount = 0;
    // In the store's list of slabs with free blocks.
    bool listed = false;
};

constexpr std::size_t kObjectSlabHeadBytes =
    (sizeof(ObjectSlab) + ObjectSlabs::kBlockAlignment - 1) / ObjectSlabs::kBlockAlignment * ObjectSlabs::kBlockAlignment;
constexpr std::size_t kObjectBlockLeadBytes = ObjectSlabs::kBlockAlignment;
constexpr std::size_t kObjectSlabSizeClasses = ObjectSlabs::kLargestBlock / ObjectSlabs::kBlockAlignment;
constexpr std::size_t kCacheLineBytes = 64;

static_assert(ObjectSlabs::kSlabBytes % ObjectSlabs::kBlockAlignment == 0);
static_assert(sizeof(ObjectSlab*) <= kObjectBlockLeadBytes);
static_assert(kObjectSlabHeadBytes + kObjectBlockLeadBytes + ObjectSlabs::kLargestBlock <= ObjectSlabs::kSlabBytes);
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= ObjectSlabs::kBlockAlignment);

// Constant-initialised and trivially destroyed: objects that static tables
// keep are still given back while the process ends. A cache line each: the
// threads that take blocks of one size read its count of free blocks without
// holding it.
struct alignas(kCacheLineBytes) ObjectSlabStore {
    std::atomic_flag lock = ATOMIC_FLAG_INIT;
    // Slabs with free blocks, the one handed out from first.
    ObjectSlab* open = nullptr;
    ObjectSlab* spare = nullptr;
    // A slab whose uncut blocks no thread's run holds (a run given back
    // before it was spent), cut next.
    ObjectSlab* partial = nullptr;
    std::size_t inUse = 0;
    std::size_t slabs = 0;
    // Free blocks over the listed slabs: changed only while the store is
    // held, read without it. While there are any, they are handed out first.
    std::atomic<std::size_t> freeCount{0};
};

constinit ObjectSlabStore gObjectSlabStores[kObjectSlabSizeClasses];

// The uncut blocks of one slab that one thread hands out on its own, without
// holding the store: reading a plan builds an object after another, and the
// store's lock then cost as much as the rest of the take. The slab counts
// every block of the run as live until it is handed out and given back, or
// the run is given back.
struct ObjectSlabRun {
    unsigned char* next = nullptr;
    unsigned char* end = nullptr;
    ObjectSlab* slab = nullptr;
};

struct ObjectSlabRuns {
    ObjectSlabRun runs[kObjectSlabSizeClasses];
    // The thread is ending and gave its runs back: from now on it takes one
    // block at a time.
    bool closed = false;
};

// In the initial thread-local block, constant-initialised: the take's fast
// path reads it with no call.
thread_local constinit ObjectSlabRuns tObjectSlabRuns [[gnu::tls_model("initial-exec")]];

std::size_t slabSizeClassOf(std::size_t size)
{
    return (size - 1) / ObjectSlabs::kBlockAlignment;
}

// The bytes a block of the class takes in its slab, its lead included.
std::size_t slabBlockBytesOf(std::size_t sizeClass)
{
    return kObjectBlockLeadBytes + (sizeClass + 1) * ObjectSlabs::kBlockAlignment;
}

// A child forked while another thread held a store would find it held for
// ever: every store is held across a fork and let go on both sides after.
void holdSlabStoresForFork() noexcept
{
    for (ObjectSlabStore& store : gObjectSlabStores) {
        takeSpinLock(store.lock);
    }
}

void releaseSlabStoresAfterFork() noexcept
{
    for (ObjectSlabStore& store : gObjectSlabStores) {
        releaseSpinLock(store.lock);
    }
}

const int gObjectSlabForkHandlers = pthread_atfork(holdSlabStoresForFork, releaseSlabStoresAfterFork, releaseSlabStoresAfterFork);

unsigned char* endOfSlab(ObjectSlab* slab)
{
    return reinterpret_cast<unsigned char*>(slab) + ObjectSlabs::kSlabBytes;
}

void resetObjectSlab(ObjectSlab* slab)
{
    *slab = ObjectSlab{};
    slab->uncut = reinterpret_cast<unsigned char*>(slab) + kObjectSlabHeadBytes;
}

void listObjectSlab(ObjectSlabStore& store, ObjectSlab* slab)
{
    slab->previous = nullptr;
    slab->next = store.open;
    if (store.open != nullptr) {
        store.open->previous = slab;
    }
    store.open = slab;
    slab->listed = true;
}

void unlistObjectSlab(ObjectSlabStore& store, ObjectSlab* slab)
{
    if (slab->previous != nullptr) {
        slab->previous->next = slab->next;
    } else {
        store.open = slab->next;
    }
    if (slab->next != nullptr) {
        slab->next->previous = slab->previous;
    }
    slab->previous = nullptr;
    slab->next = nullptr;
    slab->listed = false;
}

// The store's count of free blocks; only while the store is held.
void addFreeCount(ObjectSlabStore& store, std::ptrdiff_t change)
{
    store.freeCount.store(store.freeCount.load(std::memory_order_relaxed) + change, std::memory_order_relaxed);
}

// A slab none of whose blocks is handed out: kept as the store's empty one,
// or given back to the heap when the store keeps one already.
void slabEmptied(ObjectSlabStore& store, ObjectSlab* slab)
{
    if (slab->listed) {
        unlistObjectSlab(store, slab);
        addFreeCount(store, -static_cast<std::ptrdiff_t>(slab->freeCount));
    }
    if (store.partial == slab) {
        store.partial = nullptr;
    }
    if (store.spare == nullptr) {
        resetObjectSlab(slab);
        store.spare = slab;
        return;
    }
    --store.slabs;
    ::operator delete(slab);
}

std::size_t blocksLeftIn(const ObjectSlabRun& run, std::size_t blockBytes)
{
    return static_cast<std::size_t>(run.end - run.next) / blockBytes;
}

// Gives back the blocks of a run not handed out; the store is held. The
// slab's uncut blocks are cut next by the next run that needs them.
void giveBackRun(ObjectSlabStore& store, ObjectSlabRun& run, std::size_t blockBytes)
{
    ObjectSlab* const slab = run.slab;
    if (slab == nullptr) {
        return;
    }
    const std::size_t left = blocksLeftIn(run, blockBytes);
    unsigned char* const uncut = run.next;
    run = ObjectSlabRun{};
    slab->live -= left;
    store.inUse -= left;
    if (slab->live == 0) {
        slabEmptied(store, slab);
        return;
    }
    if (left != 0 && store.partial == nullptr) {
        slab->uncut = uncut;
        store.partial = slab;
    }
}

// Gives back the thread's runs when the thread ends.
struct ObjectSlabRunsCloser {
    ~ObjectSlabRunsCloser()
    {
        ObjectSlabRuns& runs = tObjectSlabRuns;
        for (std::size_t sizeClass = 0; sizeClass < kObjectSlabSizeClasses; ++sizeClass) {
            if (runs.runs[sizeClass].slab != nullptr) {
                ObjectSlabStore& store = gObjectSlabStores[sizeClass];
                const SpinLockHold held(store.lock);
                giveBackRun(store, runs.runs[sizeClass], slabBlockBytesOf(sizeClass));
            }
        }
        runs.closed = true;
    }
};

// Hands out the next block of a run that has one. A spent run lets go of its
// slab at once: a run that names a slab always holds blocks of it, so the
// slab cannot empty (and go) under it.
void* takeFromSlabRun(ObjectSlabRun& run, std::size_t blockBytes)
{
    // Read before the lead is stored, which the compiler cannot tell apart
    // from the run.
    unsigned char* const lead = run.next;
    unsigned char* const next = lead + blockBytes;
    unsigned char* const end = run.end;
    ObjectSlab* const slab = run.slab;
    std::memcpy(lead, &slab, sizeof slab);
    if (next != end) {
        run.next = next;
        // The head of the block after the next is fetched for writing while
        // the caller builds its object in this one: a plan being read builds
        // one object after another, in order through the slab. Fetching every
        // cache line of the next block instead measured no faster, for a
        // loop on every take.
        __builtin_prefetch(next + blockBytes, 1);
    } else {
        run = ObjectSlabRun{};
    }
    return lead + kObjectBlockLeadBytes;
}

// A new run for the thread: the uncut blocks of the store's partial slab, of
// its empty one, or of a new slab. Throws std::bad_alloc and leaves the store
// as it was. The store is held.
void startRun(ObjectSlabStore& store, ObjectSlabRun& run, std::size_t blockBytes)
{
    ObjectSlab* slab = store.partial;
    if (slab != nullptr) {
        store.partial = nullptr;
    } else if (store.spare != nullptr) {
        slab = store.spare;
        store.spare = nullptr;
    } else {
        slab = static_cast<ObjectSlab*>(::operator new(ObjectSlabs::kSlabBytes));
        resetObjectSlab(slab);
        ++store.slabs;
    }
    const std::size_t blocks = static_cast<std::size_t>(endOfSlab(slab) - slab->uncut) / blockBytes;
    run.slab = slab;
    run.next = slab->uncut;
    run.end = slab->uncut + blocks * blockBytes;
    slab->uncut = run.end;
    slab->live += blocks;
    store.inUse += blocks;
}

// take, when the thread's run has no block left or blocks have come back:
// blocks given back are handed out first. Out of line, so that the take from
// the thread's run saves no registers for it.
[[gnu::noinline]] void* takeHeld(std::size_t sizeClass, std::size_t blockBytes)
{
    ObjectSlabStore& store = gObjectSlabStores[sizeClass];
    ObjectSlabRuns& runs = tObjectSlabRuns;
    ObjectSlabRun& run = runs.runs[sizeClass];
    if (!runs.closed && run.slab == nullptr) {
        // Made the first time the thread starts a run; gives the runs back
        // when the thread ends.
        static thread_local ObjectSlabRunsCloser closer;
        (void)closer;
    }
    const SpinLockHold held(store.lock);
    if (ObjectSlab* slab = store.open) {
        FreeSlabBlock* const freed = slab->freeBlocks;
        slab->freeBlocks = freed->next;
        --slab->freeCount;
        addFreeCount(store, -1);
        ++slab->live;
        ++store.inUse;
        if (slab->freeBlocks == nullptr) {
            unlistObjectSlab(store, slab);
        } else {
            for (std::size_t offset = 0; offset < blockBytes; offset += kCacheLineBytes) {
                __builtin_prefetch(reinterpret_cast<const unsigned char*>(slab->freeBlocks) + offset, 1);
            }
        }
        auto* const lead = reinterpret_cast<unsigned char*>(freed);
        std::memcpy(lead, &slab, sizeof slab);
        return lead + kObjectBlockLeadBytes;
    }
    if (run.slab == nullptr) {
        startRun(store, run, blockBytes);
    }
    void* const block = takeFromSlabRun(run, blockBytes);
    if (runs.closed) {
        // An ending thread keeps no run that nobody would give back.
        giveBackRun(store, run, blockBytes);
    }
    return block;
}

std::size_t sumOverSlabStores(std::size_t ObjectSlabStore::*count) noexcept
{
    std::size_t total = 0;
    for (ObjectSlabStore& store : gObjectSlabStores) {
        const SpinLockHold held(store.lock);
        total += store.*count;
    }
    return total;
}

} // namespace

namespace ObjectSlabs {

void* take(std::size_t size)
{
    if (!serves(size)) {
        throw std::bad_alloc();
    }
    const std::size_t sizeClass = slabSizeClassOf(size);
    const std::size_t blockBytes = slabBlockBytesOf(sizeClass);
    ObjectSlabRun& run = tObjectSlabRuns.runs[sizeClass];
    if (run.next != run.end && gObjectSlabStores[sizeClass].freeCount.load(std::memory_order_relaxed) == 0) {
        return takeFromSlabRun(run, blockBytes);
    }
    return takeHeld(sizeClass, blockBytes);
}

void giveBack(void* block, std::size_t size) noexcept
{
    if (block == nullptr) {
        return;
    }
    const std::size_t sizeClass = slabSizeClassOf(size);
    ObjectSlabStore& store = gObjectSlabStores[sizeClass];
    unsigned char* const lead = static_cast<unsigned char*>(block) - kObjectBlockLeadBytes;
    ObjectSlab* slab = nullptr;
    std::memcpy(&slab, lead, sizeof slab);
    const SpinLockHold held(store.lock);
    auto* freed = reinterpret_cast<FreeSlabBlock*>(lead);
    freed->next = slab->freeBlocks;
    slab->freeBlocks = freed;
    ++slab->freeCount;
    addFreeCount(store, 1);
    --slab->live;
    --store.inUse;
    if (!slab->listed) {
        listObjectSlab(store, slab);
    }
    // The last block handed out from this thread's own run came back: the
    // run goes too, so that closing a plan gives its memory back.
    ObjectSlabRun& run = tObjectSlabRuns.runs[sizeClass];
    const std::size_t blockBytes = slabBlockBytesOf(sizeClass);
    if (run.slab == slab && slab->live == blocksLeftIn(run, blockBytes)) {
        giveBackRun(store, run, blockBytes);
        return;
    }
    if (slab->live == 0) {
        slabEmptied(store, slab);
    }
}

std::size_t blocksInUse() noexcept
{
    // The blocks of the calling thread's runs are not in use; those of other
    // threads' runs count as in use until those threads end.
    std::size_t held = 0;
    const ObjectSlabRuns& runs = tObjectSlabRuns;
    for (std::size_t sizeClass = 0; sizeClass < kObjectSlabSizeClasses; ++sizeClass) {
        held += blocksLeftIn(runs.runs[sizeClass], slabBlockBytesOf(sizeClass));
    }
    return sumOverSlabStores(&ObjectSlabStore::inUse) - held;
}

std::size_t slabsHeld() noexcept
{
    return sumOverSlabStores(&ObjectSlabStore::slabs);
}

} // namespace ObjectSlabs
