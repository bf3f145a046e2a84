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
    unsigned char* uncut = nullptr;
    std::size_t live = 0;
    // In the store's list of slabs with room.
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
// keep are still given back while the process ends.
struct ObjectSlabStore {
    std::atomic_flag lock = ATOMIC_FLAG_INIT;
    // Slabs with room, the one handed out from first.
    ObjectSlab* open = nullptr;
    ObjectSlab* spare = nullptr;
    std::size_t inUse = 0;
    std::size_t slabs = 0;
};

constinit ObjectSlabStore gObjectSlabStores[kObjectSlabSizeClasses];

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

bool slabHasRoom(const ObjectSlab* slab, std::size_t blockBytes)
{
    return slab->freeBlocks != nullptr ||
           static_cast<std::size_t>(endOfSlab(const_cast<ObjectSlab*>(slab)) - slab->uncut) >= blockBytes;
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
    ObjectSlabStore& store = gObjectSlabStores[sizeClass];
    const SpinLockHold held(store.lock);
    ObjectSlab* slab = store.open;
    if (slab == nullptr) {
        if (store.spare != nullptr) {
            slab = store.spare;
            store.spare = nullptr;
        } else {
            // Throws std::bad_alloc and leaves the store as it was.
            slab = static_cast<ObjectSlab*>(::operator new(kSlabBytes));
            resetObjectSlab(slab);
            ++store.slabs;
        }
        listObjectSlab(store, slab);
    }
    unsigned char* lead = nullptr;
    if (FreeSlabBlock* freed = slab->freeBlocks) {
        slab->freeBlocks = freed->next;
        lead = reinterpret_cast<unsigned char*>(freed);
    } else {
        lead = slab->uncut;
        slab->uncut += blockBytes;
    }
    std::memcpy(lead, &slab, sizeof slab);
    ++slab->live;
    ++store.inUse;
    if (!slabHasRoom(slab, blockBytes)) {
        unlistObjectSlab(store, slab);
    } else {
        // The block this slab hands out next is fetched for writing while
        // the caller builds its object in this one: a plan being read
        // builds one object after another, and each would otherwise wait
        // for its memory as its constructor stores to it.
        const unsigned char* next =
            slab->freeBlocks != nullptr ? reinterpret_cast<const unsigned char*>(slab->freeBlocks) : slab->uncut;
        for (std::size_t offset = 0; offset < blockBytes; offset += kCacheLineBytes) {
            __builtin_prefetch(next + offset, 1);
        }
    }
    return lead + kObjectBlockLeadBytes;
}

void giveBack(void* block, std::size_t size) noexcept
{
    if (block == nullptr) {
        return;
    }
    ObjectSlabStore& store = gObjectSlabStores[slabSizeClassOf(size)];
    unsigned char* const lead = static_cast<unsigned char*>(block) - kObjectBlockLeadBytes;
    ObjectSlab* slab = nullptr;
    std::memcpy(&slab, lead, sizeof slab);
    const SpinLockHold held(store.lock);
    auto* freed = reinterpret_cast<FreeSlabBlock*>(lead);
    freed->next = slab->freeBlocks;
    slab->freeBlocks = freed;
    --slab->live;
    --store.inUse;
    if (!slab->listed) {
        listObjectSlab(store, slab);
    }
    if (slab->live != 0) {
        return;
    }
    unlistObjectSlab(store, slab);
    if (store.spare == nullptr) {
        resetObjectSlab(slab);
        store.spare = slab;
        return;
    }
    --store.slabs;
    ::operator delete(slab);
}

std::size_t blocksInUse() noexcept
{
    return sumOverSlabStores(&ObjectSlabStore::inUse);
}

std::size_t slabsHeld() noexcept
{
    return sumOverSlabStores(&ObjectSlabStore::slabs);
}

} // namespace ObjectSlabs
