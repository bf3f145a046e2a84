#pragma once
// The id table of one document: every managed object of the document at the
// index of its id, and the tables that translate ids after objects entered the
// document under new numbers (reading a file, pasting, copying a CAD block).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "model/managedObject.h"
#include "model/simpleID.h"

class idManager {
public:
    using ObjectPointer = std::shared_ptr<ManagedObject>;

    // Selects the lookup that takes the id as a current id of this table.
    struct Untranslated {};
    static constexpr Untranslated untranslated{};

    explicit idManager(managedDocument* owner);
    // Deletes the objects only the table still holds; objects that others
    // keep alive leave the document and become unmanaged.
    ~idManager();
    idManager(const idManager&) = delete;
    idManager& operator=(const idManager&) = delete;

    // The document that holds the manager.
    managedDocument& getManager() const;

    // A free id, with the new-id flag set.
    simpleID newID();
    // Hands out that many ids as objects would that take them and give them
    // up again at once: the ids handed out next are the same.
    void passOverIDs(int32_t count);
    simpleID addObject(const ObjectPointer& ptr);
    void setObject(simpleID id, const ObjectPointer& ptr);
    // Stores the object at the id under a pointer of the table's own, which
    // deletes the object when the table lets go of the last pointer; an
    // object that fails to get its entry is never deleted by this. plain:
    // the object is fully built and holds no ids to translate (translatesIDs
    // answered false), so finishRemapAll passes it over until the entry is
    // stored again.
    void takeEntry(simpleID id, ManagedObject& object, bool plain = false);
    // Whether an object read may keep the number it was saved with: nothing
    // else holds it, it is not far beyond any table a plan needs, and no copy
    // or paste is being recorded (those always take new numbers).
    bool canKeepReadID(simpleID id) const;
    // An object being read takes the number it was saved with (without flag)
    // when it may keep it, as plain when it holds no ids to translate, and
    // joins this table's document under it; otherwise nothing changes and
    // the answer is false. One lookup of the entry serves both the check and
    // the take: this runs for every object of a plan being opened.
    bool takeReadEntry(simpleID id, ManagedObject& object);
    // An object a deletion took out of its plan and keeps alive under its
    // id, for whoever still refers to it, until the state it was taken from
    // goes.
    void noteKeptOut(const ManagedObject& object);
    // Deletes the objects noted kept out that nobody but the table holds,
    // each still at its id, and that are still out (the document reaches
    // them no more: stillOut answers true), and forgets the notes; the others
    // are left as they are. Called while the plans they were taken from
    // still stand: an object deleted after its plan would reach back into it.
    void deleteKeptOut(const std::function<bool(const ManagedObject&)>& stillOut);
    bool hasKeptOut() const { return !idmKeptOut.empty(); }
    // While a document reads back a state of its own (an undo or redo step):
    // the objects at these ids (in increasing order) belong to no state being
    // read (what a deletion kept alive outside the plan, say), and each gives
    // its number up to an object read under it, moving to a free number
    // itself, so that the objects read back keep the numbers they were saved
    // with. An empty list ends it.
    void setYieldingToRead(std::vector<uint32_t> ids);

    // Lookups translate the id unless the manager records a copy or paste;
    // an id beyond the table gives an empty pointer.
    ObjectPointer findObject(simpleID id) const;
    ObjectPointer findObject(simpleID id, Untranslated) const;
    template <class T>
    std::shared_ptr<T> findObject(simpleID id) const
    {
        return std::dynamic_pointer_cast<T>(findObject(id));
    }
    template <class T>
    std::shared_ptr<T> findObject(simpleID id, Untranslated) const
    {
        return std::dynamic_pointer_cast<T>(findObject(id, untranslated));
    }
    bool hasObject(simpleID id) const;
    // Whether the entry at the current id holds exactly this object.
    // Inline: asked for every object read.
    bool holdsObject(simpleID id, const ManagedObject* object) const noexcept
    {
        const uint32_t index = id.value();
        return index < idmSize && storedAt(index) == object;
    }

    // An old id (from a file, or of the source of a copy) to the current one;
    // without flag.
    simpleID translateID(simpleID id) const;
    // A current id back to the old one.
    simpleID reverseTranslateID(simpleID id) const;
    // The current id that a stored reference names after translation, or none
    // when no object of this document came in under that id: an id that never
    // arrived, or a number now held by an object that came in under another.
    simpleID translateReference(simpleID id) const;
    void addRemap(simpleID oldID, simpleID currentID);

    // Empties the entry. The object is deleted when the table held its last
    // pointer, unless the object itself is giving the entry up.
    void freeID(simpleID id);
    // The object gives up its entry; it is never deleted by this.
    void removeObject(simpleID id);
    // Asks the memory for what giving up the entry of this id writes (the
    // entry's bookkeeping block), ahead of removing many objects made long
    // ago: each removal would otherwise wait for that block in turn.
    // Changes nothing.
    void prefetchRemoval(simpleID id) const noexcept;
    // Frees the entry of a referenced object: it is deleted when nobody else
    // holds it, and otherwise leaves the document.
    void freeTranslatedID(simpleID id);

    // Recording of a copy or paste; only valid with empty remap tables.
    void setRemapping(bool remapping);
    bool isRemapping() const { return idmRemapping; }

    // After a copy or paste: the copies translate their ids, the recording ends.
    void finishRemap();
    // After reading: every object translates its ids.
    void finishRemapAll();
    // Clears the new-id flags of the ids handed out since the last commit.
    void commitNewIDs();
    // Starts the search for free ids over from the bottom, skipping the lowest
    // free id once.
    void resetNextID();
    // Deletes the objects that only the table holds.
    void purgeUnreferenced();
    void purgeAndReset();
    // Appends the id of every taken entry, in increasing order.
    void collectIDs(std::vector<int>& ids) const;

    // Number of entries of the table, free ones included.
    size_t tableSize() const { return idmSize; }

private:
    using ObjectDeleter = managedObjectDeleter<ManagedObject>;

    bool reportNoneID(simpleID id) const;
    // The object at the index, when it yields its number to a read one,
    // moves to the first free number: whether the entry is now free.
    bool moveAsideForRead(uint32_t index);
    // Empties the entry at the index; the object is deleted when the table
    // held its last pointer, unless the object itself gives the entry up.
    void emptyEntry(uint32_t index, bool objectGivesUp);
    // The entry at the id, the table grown to hold it (out of line: once
    // the table is large enough, only the lookup runs).
    ObjectPointer& entryAt(uint32_t index)
    {
        if (index < idmSize) {
            if (ObjectPointer* chunk = idmChunks[index >> kChunkShift].get()) {
                return chunk[index & kChunkMask];
            }
        }
        return grownEntryAt(index);
    }
    ObjectPointer& grownEntryAt(uint32_t index);
    // Counts an entry of the chunk at this index taken or given up; a chunk
    // left with no taken entry is noted for the next chunk the table needs.
    void countTaken(uint32_t index) noexcept { ++idmChunkTaken[index >> kChunkShift]; }
    void countGivenUp(uint32_t index);
    // A chunk noted empty that is still empty and may be moved (no walk
    // over the chunks is under way), taken out of its place; else null.
    std::unique_ptr<ObjectPointer[]> takeEmptiedChunk();
    // Records an id handed out, as a run of consecutive ids where it can.
    void recordNewID(uint32_t index);
    // The entry at an index inside the table, or null when its chunk was
    // never needed (every entry of it is empty).
    const ObjectPointer* entryIfMade(uint32_t index) const noexcept
    {
        const ObjectPointer* chunk = idmChunks[index >> kChunkShift].get();
        return chunk == nullptr ? nullptr : chunk + (index & kChunkMask);
    }
    ObjectPointer* entryIfMade(uint32_t index) noexcept
    {
        ObjectPointer* chunk = idmChunks[index >> kChunkShift].get();
        return chunk == nullptr ? nullptr : chunk + (index & kChunkMask);
    }
    // The object stored at an index inside the table, null for a free entry.
    const ManagedObject* storedAt(uint32_t index) const noexcept
    {
        const ObjectPointer* entry = entryIfMade(index);
        return entry == nullptr ? nullptr : entry->get();
    }
    // Whether the entry at an index inside the table was last stored with a
    // plain object (an empty entry may answer either way).
    bool isPlainEntry(uint32_t index) const noexcept
    {
        return ((idmPlainEntries[index >> 6] >> (index & 63)) & 1) != 0;
    }
    void notePlainEntry(uint32_t index, bool plain) noexcept
    {
        uint64_t& word = idmPlainEntries[index >> 6];
        const uint64_t bit = uint64_t(1) << (index & 63);
        word = plain ? (word | bit) : (word & ~bit);
    }
    // The first free index from this one on (possibly the table's size).
    inline uint32_t firstFreeFrom(uint32_t index) const noexcept;
    // The same, out of line, past an index whose entry is taken.
    uint32_t firstFreeAfterTaken(uint32_t index) const noexcept;
    // Calls visit(index, entry) for every taken entry, in increasing order.
    template <class Visit>
    void forEachTakenEntry(Visit&& visit);
    // The objects at these current ids translate their ids; then the remap
    // tables are cleared.
    void remapObjectsAt(const std::vector<uint32_t>& currentIDs);
    void reportForeignObject(const ObjectPointer& object) const;

    // The table is kept in chunks of this many entries, each made (all
    // empty) when an entry of it is first stored: growing the table never
    // moves or clears the entries it has, and ids handed out without an
    // object never cost an entry.
    static constexpr uint32_t kChunkShift = 12;
    static constexpr uint32_t kChunkEntries = 1u << kChunkShift;
    static constexpr uint32_t kChunkMask = kChunkEntries - 1;

    // Consecutive ids handed out, from first on.
    struct IDRun {
        uint32_t first;
        uint32_t count;
    };

    managedDocument* idmOwner;
    std::vector<std::unique_ptr<ObjectPointer[]>> idmChunks;
    // Taken entries of each chunk. Ids are not handed out again until the
    // search starts over, so chunks of objects since deleted lie empty:
    // such a chunk is used again for the next chunk needed, which spares
    // making (and the system clearing) a new one.
    std::vector<uint32_t> idmChunkTaken;
    // Chunks that were left empty, the most recent last (each listed once;
    // one taken again since stays listed until the next chunk is needed).
    std::vector<uint32_t> idmEmptiedChunks;
    std::vector<bool> idmChunkListed;
    // One bit for each entry of the table, by index: set when the object
    // stored there last was stored as plain. Grown with the table.
    std::vector<uint64_t> idmPlainEntries;
    // Walks over the chunks under way: a chunk is not moved while one is.
    int32_t idmWalking = 0;
    // Entries the table has, free ones included: grown to the larger of the
    // id stored + 1 and twice its size. Chunks cover at least this many.
    size_t idmSize = 0;
    uint32_t idmNextID = 0;
    std::map<uint32_t, uint32_t> idmIDReMap;
    std::map<uint32_t, uint32_t> idmIDReverseMap;
    // Ids handed out since the last commit, in the order given (a number
    // given twice is committed once), as runs of consecutive ids: a pass
    // that makes many objects mostly takes one id after another.
    std::vector<IDRun> idmNewIDs;
    bool idmRemapping = false;
    // The ids whose objects give their numbers up to objects being read
    // (setYieldingToRead), in increasing order.
    std::vector<uint32_t> idmYieldingToRead;
    // The objects deletions keep out of their plans, by id and address.
    std::vector<std::pair<uint32_t, const ManagedObject*>> idmKeptOut;
};

// Records a copy or paste into a document: the copies translate their
// references and the recording ends at finish, or on any other way out.
class RemapGuard {
public:
    explicit RemapGuard(idManager& manager);
    ~RemapGuard();
    RemapGuard(const RemapGuard&) = delete;
    RemapGuard& operator=(const RemapGuard&) = delete;

    // finishRemap and the end of the recording; failures reach the caller.
    void finish();

private:
    idManager& mManager;
    bool mFinished = false;
};
