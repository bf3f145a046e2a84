#include "model/idManager.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "model/EntryBlockPool.h"
#include "model/managedDocument.h"

namespace {

constexpr const char* kIdManagerSource = "idManagerDef";

// Storing, freeing or removing the id none.
constexpr long long kTraceNoneID = 314010700;

void reportCheck(int line, const char* expression)
{
    getMessagingSystem().assertionFailed(kIdManagerSource, line, -1, expression);
}

// The entry block taken for the table's next pointer on this thread, before
// the pointer is built: building it then cannot fail, so the pointer can own
// its object from the start (a pointer whose building fails deletes the
// object it was given).
thread_local constinit void* tTakenEntryBlock [[gnu::tls_model("initial-exec")]] = nullptr;

// Hands the pointer being built the block taken for it; blocks go back to
// the entry pool as EntryBlockAllocator's do.
template <class T>
class TakenEntryBlockAllocator {
public:
    using value_type = T;

    TakenEntryBlockAllocator() noexcept = default;
    template <class U>
    TakenEntryBlockAllocator(const TakenEntryBlockAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        static_assert(sizeof(T) <= EntryBlocks::kBlockSize && alignof(T) <= EntryBlocks::kBlockAlignment);
        void* block = tTakenEntryBlock;
        tTakenEntryBlock = nullptr;
        if (count != 1 || block == nullptr) {
            // Only the one pointer built right after its block was taken
            // allocates through this.
            EntryBlocks::giveBack(block);
            throw std::bad_alloc();
        }
        return static_cast<T*>(block);
    }

    void deallocate(T* pointer, std::size_t) noexcept { EntryBlocks::giveBack(pointer); }

    template <class U>
    bool operator==(const TakenEntryBlockAllocator<U>&) const noexcept
    {
        return true;
    }
};

// The table's own pointer to an object, which deletes it when the table
// lets go of the last pointer. Its bookkeeping comes from the entry pool, as
// one is needed for every object of a plan being read. The block is taken
// first: only that can fail for want of memory, and then nothing is built,
// so an object still being built is never deleted by this.
[[gnu::always_inline]] inline idManager::ObjectPointer tablePointerTo(ManagedObject& object)
{
    tTakenEntryBlock = EntryBlocks::take();
    return idManager::ObjectPointer(&object, managedObjectDeleter<ManagedObject>(true),
                                    TakenEntryBlockAllocator<ManagedObject>());
}

// Read ids from this number on are never kept: the id table grows to the
// largest id it holds.
constexpr uint32_t kLargestKeptReadID = 1u << 20;

} // namespace

idManager::idManager(managedDocument* owner) : idmOwner(owner) {}

idManager::~idManager()
{
    purgeUnreferenced();
    resetNextID();
    // Whatever is still registered is kept alive by someone else; it must
    // never reach back into this table once the table is gone.
    forEachTakenEntry([](uint32_t, ObjectPointer& entry) { entry->forgetIdentity(); });
}

template <class Visit>
void idManager::forEachTakenEntry(Visit&& visit)
{
    // Chunk by chunk. A visit may delete objects, which frees other entries
    // or grows the table; no chunk is moved while the walk is under way.
    struct Walking {
        int32_t& depth;
        explicit Walking(int32_t& d) : depth(d) { ++depth; }
        ~Walking() { --depth; }
        Walking(const Walking&) = delete;
        Walking& operator=(const Walking&) = delete;
    } walking(idmWalking);
    for (size_t first = 0; first < idmSize; first += kChunkEntries) {
        ObjectPointer* chunk = idmChunks[first >> kChunkShift].get();
        if (chunk == nullptr) {
            continue;
        }
        for (uint32_t k = 0; k < kChunkEntries; ++k) {
            if (chunk[k]) {
                visit(static_cast<uint32_t>(first + k), chunk[k]);
            }
        }
    }
}

uint32_t idManager::firstFreeFrom(uint32_t from) const noexcept
{
    if (from >= idmSize || storedAt(from) == nullptr) {
        return from;
    }
    return firstFreeAfterTaken(from);
}

uint32_t idManager::firstFreeAfterTaken(uint32_t from) const noexcept
{
    size_t index = from;
    while (index < idmSize) {
        const size_t at = index >> kChunkShift;
        const ObjectPointer* chunk = idmChunks[at].get();
        if (chunk == nullptr) {
            break;
        }
        const size_t end = std::min(idmSize, (index | kChunkMask) + 1);
        // A chunk whose every entry is taken is passed over whole (after a
        // read of a large plan that is every chunk but the last): each entry
        // stored or emptied is counted in its chunk.
        if (idmChunkTaken[at] == kChunkEntries) {
            index = end;
            continue;
        }
        // The rest of this chunk, entry by entry.
        while (index < end && chunk[index & kChunkMask]) {
            ++index;
        }
        if (index < end) {
            break;
        }
    }
    return static_cast<uint32_t>(index);
}

managedDocument& idManager::getManager() const
{
    if (idmOwner == nullptr) {
        reportCheck(__LINE__, "idmOwner != NULL");
        // Going on would use a null document.
        throw VixException(kIdManagerSource, __LINE__, kVixNullPointer, "idmOwner");
    }
    return *idmOwner;
}

bool idManager::reportNoneID(simpleID id) const
{
    if (!id.isNone()) {
        return false;
    }
    reportInternalError(kIdManagerSource, __LINE__, kTraceNoneID);
    return true;
}

void idManager::reportForeignObject(const ObjectPointer& object) const
{
    if (object && object->moOwner != idmOwner) {
        reportCheck(__LINE__, "&obj->getManager() == &getManager()");
    }
}

simpleID idManager::newID()
{
    const uint32_t index = firstFreeFrom(idmNextID);
    idmNextID = index + 1;
    recordNewID(index);
    return simpleID(index).withFlag();
}

void idManager::recordNewID(uint32_t index)
{
    if (!idmNewIDs.empty()) {
        IDRun& last = idmNewIDs.back();
        if (index - last.first == last.count && last.count != UINT32_MAX) {
            ++last.count;
            return;
        }
    }
    idmNewIDs.push_back({index, 1});
}

void idManager::passOverIDs(int32_t count)
{
    if (count <= 0) {
        return;
    }
    // The ids newID would hand out, recorded as it records them, in one go:
    // inside the table each skips the taken entries, beyond it they follow
    // one another.
    uint32_t index = idmNextID;
    int32_t left = count;
    for (; left > 0 && index < idmSize; --left) {
        index = firstFreeFrom(index);
        recordNewID(index);
        ++index;
    }
    for (; left > 0; --left) {
        recordNewID(index);
        ++index;
    }
    idmNextID = index;
}

simpleID idManager::addObject(const ObjectPointer& ptr)
{
    if (!ptr) {
        reportCheck(__LINE__, "ptr != NULL");
    }
    const simpleID id = newID();
    setObject(id, ptr);
    return id;
}

idManager::ObjectPointer& idManager::grownEntryAt(uint32_t index)
{
    const size_t needed = size_t(index) + 1;
    if (idmSize < needed) {
        const size_t grown = std::max(needed, idmSize * 2);
        const size_t chunks = (grown + kChunkMask) >> kChunkShift;
        idmChunks.resize(chunks);
        idmChunkTaken.resize(chunks, 0);
        idmChunkListed.resize(chunks, false);
        idmPlainEntries.resize((grown + 63) / 64, 0);
        idmSize = grown;
    }
    std::unique_ptr<ObjectPointer[]>& chunk = idmChunks[index >> kChunkShift];
    if (!chunk) {
        chunk = takeEmptiedChunk();
        if (!chunk) {
            chunk.reset(new ObjectPointer[kChunkEntries]);
        }
    }
    return chunk[index & kChunkMask];
}

std::unique_ptr<idManager::ObjectPointer[]> idManager::takeEmptiedChunk()
{
    if (idmWalking > 0) {
        return {};
    }
    while (!idmEmptiedChunks.empty()) {
        const uint32_t at = idmEmptiedChunks.back();
        idmEmptiedChunks.pop_back();
        idmChunkListed[at] = false;
        // Every entry of it is empty: without it the place reads as a chunk
        // never made.
        if (idmChunkTaken[at] == 0 && idmChunks[at]) {
            return std::move(idmChunks[at]);
        }
    }
    return {};
}

void idManager::countGivenUp(uint32_t index)
{
    const uint32_t at = index >> kChunkShift;
    if (--idmChunkTaken[at] == 0 && !idmChunkListed[at]) {
        idmEmptiedChunks.push_back(at);
        idmChunkListed[at] = true;
    }
}

void idManager::setObject(simpleID id, const ObjectPointer& ptr)
{
    if (reportNoneID(id)) {
        return;
    }
    ObjectPointer& entry = entryAt(id.value());
    const bool wasTaken = static_cast<bool>(entry);
    entry = ptr;
    notePlainEntry(id.value(), false);
    if (!wasTaken && entry) {
        countTaken(id.value());
    } else if (wasTaken && !entry) {
        countGivenUp(id.value());
    }
}

void idManager::takeEntry(simpleID id, ManagedObject& object, bool plain)
{
    if (reportNoneID(id)) {
        return;
    }
    ObjectPointer& entry = entryAt(id.value());
    const bool wasTaken = static_cast<bool>(entry);
    entry = tablePointerTo(object);
    if (!wasTaken) {
        countTaken(id.value());
    }
    notePlainEntry(id.value(), plain);
}

bool idManager::canKeepReadID(simpleID id) const
{
    // The entry is looked at in place: taking a pointer to it would cost two
    // counter changes for every object read. The id none is beyond the
    // largest kept.
    const uint32_t index = id.value();
    return !idmRemapping && index < kLargestKeptReadID && (index >= idmSize || storedAt(index) == nullptr);
}

bool idManager::takeReadEntry(simpleID id, ManagedObject& object)
{
    const uint32_t index = id.value();
    if (idmRemapping || index >= kLargestKeptReadID) {
        return false;
    }
    ObjectPointer* entry = index < idmSize ? entryIfMade(index) : nullptr;
    if (entry == nullptr) {
        entry = &grownEntryAt(index);
    } else if (*entry) {
        if (idmYieldingToRead.empty() || !moveAsideForRead(index)) {
            return false;
        }
        // Looked up again: moving aside may have handed the emptied chunk
        // to another place.
        entry = &entryAt(index);
    }
    // An object that holds no ids is passed over when the document
    // translates them after the read.
    const bool plain = !object.translatesIDs();
    *entry = tablePointerTo(object);
    countTaken(index);
    notePlainEntry(index, plain);
    return true;
}

void idManager::noteKeptOut(const ManagedObject& object)
{
    if (object.moOwner == idmOwner && holdsObject(object.moID, &object)) {
        idmKeptOut.emplace_back(object.moID.value(), &object);
    }
}

void idManager::deleteKeptOut(const std::function<bool(const ManagedObject&)>& stillOut)
{
    std::vector<std::pair<uint32_t, const ManagedObject*>> kept;
    kept.swap(idmKeptOut);
    for (const auto& [index, object] : kept) {
        // One deleted meanwhile (its number free, or given to another) is
        // passed over, and so is one that others hold, one that lives inside
        // another, and one that is back in its plan (a deletion the plan
        // made good again: a ceiling rebuilt with its room).
        if (!holdsObject(simpleID(index), object)) {
            continue;
        }
        const ObjectPointer* entry = entryIfMade(index);
        if (entry->use_count() != 1 || (*entry)->isHeldInside() || !stillOut(**entry)) {
            continue;
        }
        emptyEntry(index, false);
    }
}

void idManager::setYieldingToRead(std::vector<uint32_t> ids)
{
    idmYieldingToRead = std::move(ids);
}

bool idManager::moveAsideForRead(uint32_t index)
{
    const auto found = std::lower_bound(idmYieldingToRead.begin(), idmYieldingToRead.end(), index);
    if (found == idmYieldingToRead.end() || *found != index) {
        return false;
    }
    idmYieldingToRead.erase(found);
    ObjectPointer* entry = index < idmSize ? entryIfMade(index) : nullptr;
    if (entry == nullptr || !*entry) {
        return true;
    }
    // Moved as it is, with no new-id flag: nothing is to translate its ids
    // again, since it belongs to no state of the document any more.
    const uint32_t to = firstFreeFrom(idmNextID);
    idmNextID = to + 1;
    const bool plain = isPlainEntry(index);
    ObjectPointer held = std::move(*entry);
    countGivenUp(index);
    ObjectPointer& target = entryAt(to);
    target = std::move(held);
    countTaken(to);
    notePlainEntry(to, plain);
    target->moID = simpleID(to);
    return true;
}

idManager::ObjectPointer idManager::findObject(simpleID id) const
{
    return findObject(idmRemapping ? id : translateID(id), untranslated);
}

idManager::ObjectPointer idManager::findObject(simpleID id, Untranslated) const
{
    const uint32_t index = id.value();
    const ObjectPointer* entry = index < idmSize ? entryIfMade(index) : nullptr;
    if (entry == nullptr) {
        return {};
    }
    ObjectPointer object = *entry;
    reportForeignObject(object);
    return object;
}

bool idManager::hasObject(simpleID id) const
{
    const uint32_t index = (idmRemapping ? id : translateID(id)).value();
    return index < idmSize && storedAt(index) != nullptr;
}

simpleID idManager::translateID(simpleID id) const
{
    if (!idmIDReMap.empty()) {
        const auto found = idmIDReMap.find(id.value());
        if (found != idmIDReMap.end()) {
            return simpleID(found->second);
        }
    }
    return id.withoutFlag();
}

simpleID idManager::reverseTranslateID(simpleID id) const
{
    if (!idmIDReverseMap.empty()) {
        const auto found = idmIDReverseMap.find(id.value());
        if (found != idmIDReverseMap.end()) {
            return simpleID(found->second);
        }
    }
    return id;
}

simpleID idManager::translateReference(simpleID id) const
{
    if (id.isNone()) {
        return id;
    }
    const simpleID current = translateID(id);
    const uint32_t index = current.value();
    if (index >= idmSize || storedAt(index) == nullptr) {
        return simpleID::none();
    }
    // The number is taken by an object that came in under another id: the
    // reference was never meant for it.
    const auto cameFrom = idmIDReverseMap.find(index);
    if (cameFrom != idmIDReverseMap.end() && cameFrom->second != id.value()) {
        return simpleID::none();
    }
    return current;
}

void idManager::addRemap(simpleID oldID, simpleID currentID)
{
    idmIDReMap[oldID.value()] = currentID.value();
    idmIDReverseMap[currentID.value()] = oldID.value();
}

void idManager::emptyEntry(uint32_t index, bool objectGivesUp)
{
    ObjectPointer* entry = index < idmSize ? entryIfMade(index) : nullptr;
    if (entry == nullptr || !*entry) {
        return;
    }
    // Taken out of the table first (which leaves the entry empty): deleting
    // the object may come back here for the objects it holds.
    ObjectPointer held = std::move(*entry);
    countGivenUp(index);
    if (held && objectGivesUp) {
        if (auto* deleter = std::get_deleter<ObjectDeleter>(held)) {
            deleter->release();
        }
    }
    held.reset();
}

void idManager::freeID(simpleID id)
{
    if (reportNoneID(id)) {
        return;
    }
    emptyEntry(id.value(), false);
}

void idManager::removeObject(simpleID id)
{
    if (reportNoneID(id)) {
        return;
    }
    // Told straight to the entry being emptied, without a record kept for
    // it: this is called for every object that is deleted.
    emptyEntry(id.value(), true);
}

void idManager::prefetchRemoval(simpleID id) const noexcept
{
    const uint32_t index = id.value();
    const ObjectPointer* entry = index < idmSize ? entryIfMade(index) : nullptr;
    if (entry == nullptr) {
        return;
    }
    // The shared pointer's second word is its bookkeeping block; it is read
    // from the pointer's bytes, as the library offers no way to reach the
    // block without touching it. A prefetch never faults: were the guess
    // wrong, a line would be fetched for nothing.
    static_assert(sizeof(ObjectPointer) == 2 * sizeof(void*));
    const void* block = nullptr;
    std::memcpy(&block, reinterpret_cast<const unsigned char*>(entry) + sizeof(void*), sizeof block);
    if (block != nullptr) {
        __builtin_prefetch(block, 1);
    }
}

void idManager::freeTranslatedID(simpleID id)
{
    const simpleID current = translateID(id);
    if (reportNoneID(current)) {
        return;
    }
    const uint32_t index = current.value();
    ObjectPointer* entry = index < idmSize ? entryIfMade(index) : nullptr;
    if (entry != nullptr && *entry && (*entry)->isHeldInside()) {
        // Its holder keeps it: it lives on without an identity, and the
        // table frees only its entry.
        (*entry)->forgetIdentity();
        emptyEntry(index, true);
        return;
    }
    if (entry != nullptr && *entry && entry->use_count() > 1) {
        // Someone else keeps the object: it lives on outside the document.
        (*entry)->forgetIdentity();
    }
    freeID(current);
}

void idManager::setRemapping(bool remapping)
{
    if (!idmIDReMap.empty()) {
        reportCheck(__LINE__, "idmIDReMap.empty()");
    }
    if (!idmIDReverseMap.empty()) {
        reportCheck(__LINE__, "idmIDReverseMap.empty()");
    }
    idmRemapping = remapping;
}

void idManager::remapObjectsAt(const std::vector<uint32_t>& currentIDs)
{
    // The objects are visited in place, without a pointer of their own taken
    // for each (no object gives up an entry while it translates its ids), and
    // the objects a little further on are fetched ahead: after reading a whole
    // document this visits every object once.
    constexpr std::size_t kFetchAhead = 8;
    for (std::size_t k = 0; k < currentIDs.size(); ++k) {
        if (k + kFetchAhead < currentIDs.size() && currentIDs[k + kFetchAhead] < idmSize) {
            __builtin_prefetch(storedAt(currentIDs[k + kFetchAhead]));
        }
        const uint32_t index = currentIDs[k];
        const ObjectPointer* entry = index < idmSize ? entryIfMade(index) : nullptr;
        if (entry == nullptr || !*entry) {
            continue;
        }
        ManagedObject* const object = entry->get();
        reportForeignObject(*entry);
        object->remapIDs();
    }
    idmIDReMap.clear();
    idmIDReverseMap.clear();
}

void idManager::finishRemap()
{
    std::vector<uint32_t> copies;
    copies.reserve(idmIDReMap.size());
    for (const auto& [oldID, currentID] : idmIDReMap) {
        copies.push_back(currentID);
    }
    remapObjectsAt(copies);
    setRemapping(false);
    commitNewIDs();
}

void idManager::finishRemapAll()
{
    // Every object translates its references, also when all kept their
    // numbers: a reference to a number that never arrived lets go of it.
    // Objects read that hold no ids are not visited at all: the visit
    // would only fetch each one from memory to do nothing.
    // The plain bits are read 64 entries at a time, so that a table of
    // plain objects is passed over without reading its entries; an empty
    // entry with its bit set is passed over as it would be anyway.
    std::vector<uint32_t> taken;
    taken.reserve(idmSize);
    for (size_t first = 0; first < idmSize; first += kChunkEntries) {
        const ObjectPointer* chunk = idmChunks[first >> kChunkShift].get();
        if (chunk == nullptr) {
            continue;
        }
        const size_t end = std::min(idmSize, first + kChunkEntries);
        for (size_t word = first; word < end; word += 64) {
            for (uint64_t visited = ~idmPlainEntries[word >> 6]; visited != 0; visited &= visited - 1) {
                const size_t index = word + static_cast<size_t>(std::countr_zero(visited));
                if (index >= end) {
                    break;
                }
                if (chunk[index - first]) {
                    taken.push_back(static_cast<uint32_t>(index));
                }
            }
        }
    }
    remapObjectsAt(taken);
    commitNewIDs();
}

void idManager::commitNewIDs()
{
    // Ids handed out while committing wait for the next commit.
    std::vector<IDRun> runs;
    runs.swap(idmNewIDs);
    std::vector<uint32_t> ids;
    size_t given = 0;
    for (const IDRun& run : runs) {
        given += run.count;
    }
    ids.reserve(given);
    for (const IDRun& run : runs) {
        for (uint32_t k = 0; k < run.count; ++k) {
            ids.push_back(run.first + k);
        }
    }
    runs = {};
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (const uint32_t index : ids) {
        const ObjectPointer* entry = index < idmSize ? entryIfMade(index) : nullptr;
        if (entry == nullptr || !*entry) {
            continue;
        }
        ObjectPointer object = *entry;
        object->setIdentity(simpleID(index), getManager());
        object->remapIDs();
    }
}

void idManager::resetNextID()
{
    idmNextID = 0;
    newID();
}

void idManager::purgeUnreferenced()
{
    // The objects kept out go with the rest (or stay with whoever holds
    // them): the notes of them would outlive them.
    idmKeptOut.clear();
    // Deleting an object frees the entries of the objects it holds. An
    // object that lives inside another is left to its holder.
    forEachTakenEntry([this](uint32_t index, ObjectPointer& entry) {
        if (entry.use_count() == 1 && !entry->isHeldInside()) {
            ObjectPointer held = std::move(entry);
            countGivenUp(index);
            held.reset();
        }
    });
}

void idManager::purgeAndReset()
{
    purgeUnreferenced();
    resetNextID();
}

void idManager::collectIDs(std::vector<int>& ids) const
{
    for (size_t first = 0; first < idmSize; first += kChunkEntries) {
        const ObjectPointer* chunk = idmChunks[first >> kChunkShift].get();
        if (chunk == nullptr) {
            continue;
        }
        for (uint32_t k = 0; k < kChunkEntries; ++k) {
            if (chunk[k]) {
                ids.push_back(static_cast<int>(first + k));
            }
        }
    }
}

RemapGuard::RemapGuard(idManager& manager) : mManager(manager)
{
    mManager.setRemapping(true);
}

RemapGuard::~RemapGuard()
{
    if (mFinished) {
        return;
    }
    // Leaving early (an exception): the recording ends all the same, and a
    // failure while translating must not escape a destructor.
    try {
        finish();
    } catch (...) {
        try {
            mManager.setRemapping(false);
        } catch (...) {
        }
    }
}

void RemapGuard::finish()
{
    if (mFinished) {
        return;
    }
    mFinished = true;
    mManager.finishRemap();
    mManager.setRemapping(false);
}
