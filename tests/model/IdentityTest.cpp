// Object identities: ids handed out by a document's id table, their flag and
// commit, renumbering while reading and pasting, persistent references and
// their stream forms.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "shell/PrefMgr.h"
#include "common/ForkedChildren.h"
#include "common/PoolThreads.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "error/MessagingTestSupport.h"
#include "error/VixException.h"
#include "model/EntryBlockPool.h"
#include "model/SmartID.h"
#include "model/idManager.h"
#include "model/managedDocument.h"

namespace {

// A managed object that counts its destructions.
class Tracked : public ManagedObject {
public:
    Tracked() = default;
    explicit Tracked(managedDocument& document) : ManagedObject(document) {}
    Tracked(const Tracked& other) = default;
    ~Tracked() override { ++destroyed; }

    static int destroyed;
};
int Tracked::destroyed = 0;

// Another class of managed object, for typed lookups.
class Other : public ManagedObject {
public:
    explicit Other(managedDocument& document) : ManagedObject(document) {}
};

// An object that holds a reference, stored as its identity and then the
// reference's stream form.
class Linked : public ManagedObject {
public:
    Linked() = default;
    explicit Linked(managedDocument& document) : ManagedObject(document) {}
    Linked(const Linked& other) = default;

    void write(baseIOStream& stream) const
    {
        writeIdentity(stream);
        ref.writeIdentity(stream);
    }
    void read(baseIOStream& stream)
    {
        readIdentity(stream);
        ref.readIdentity(stream);
    }

    SmartID ref;
};

std::vector<uint8_t> words(const std::vector<uint32_t>& values)
{
    memoryBufferIOStream stream;
    for (const uint32_t value : values) {
        stream.writeUInt32(value);
    }
    return stream.bytes();
}

idManager& ids(managedDocument& document)
{
    return document.getIDManager();
}

// The failed checks reported since the mark, as their expressions.
std::vector<std::string> checks(const HistoryMark& mark)
{
    std::vector<std::string> found;
    for (const MessageRecord& record : mark.added()) {
        EXPECT_EQ(record.file, "idManagerDef");
        const std::string prefix = "Assertion failed:  ";
        if (record.text.rfind(prefix, 0) == 0) {
            found.push_back(record.text.substr(prefix.size()));
        }
    }
    return found;
}

} // namespace

// ---- handing out ids

TEST(Identity, NewDocumentHandsOutZeroOneTwoWithTheFlagAndDoublesItsTable)
{
    managedDocument document;
    std::vector<std::unique_ptr<Tracked>> objects;
    const size_t tableSizes[] = {1, 2, 4, 4, 8};
    for (uint32_t i = 0; i < 5; ++i) {
        objects.push_back(std::make_unique<Tracked>(document));
        const simpleID id = objects.back()->getID();
        EXPECT_EQ(id, simpleID(i));
        EXPECT_TRUE(id.isNew());
        EXPECT_EQ(id.raw(), i | simpleID::kNewFlag);
        EXPECT_EQ(ids(document).tableSize(), tableSizes[i]) << "after id " << i;
        EXPECT_EQ(ids(document).findObject(simpleID(i)).get(), objects.back().get());
    }
    // Comparisons and ordering ignore the flag; none sorts after every id.
    EXPECT_TRUE(simpleID(3).withFlag() == simpleID(3));
    EXPECT_TRUE(simpleID(2).withFlag() < simpleID(3));
    EXPECT_TRUE(simpleID(0x7FFFFFFF) < simpleID::none());
    EXPECT_TRUE(simpleID::none().withoutFlag().isNone());
}

TEST(Identity, CommitClearsTheFlagOfObjectsAndOfTheTargetsTheyStore)
{
    managedDocument document;
    Tracked a(document);
    Tracked b(document);
    SmartID ref(&b);
    EXPECT_TRUE(ref.getTargetID().isNew());
    EXPECT_TRUE(ref.getID().isNew());

    ids(document).commitNewIDs();

    EXPECT_EQ(a.getID().raw(), 0u);
    EXPECT_EQ(b.getID().raw(), 1u);
    EXPECT_EQ(ref.getID().raw(), 2u);
    EXPECT_EQ(ref.getTargetID().raw(), 1u);
    EXPECT_EQ(ref.getObject().get(), &b);

    // Ids handed out afterwards carry the flag until the next commit.
    Tracked c(document);
    EXPECT_TRUE(c.getID().isNew());
    EXPECT_FALSE(b.getID().isNew());
}

TEST(Identity, FreedIdsAreReusedOnlyAfterResetNextIdWhichSkipsTheLowestOnce)
{
    managedDocument document;
    std::vector<std::unique_ptr<Tracked>> objects;
    for (int i = 0; i < 10; ++i) {
        objects.push_back(std::make_unique<Tracked>(document));
    }
    objects[3]->releaseIdentity();
    objects[5].reset();

    Tracked next(document);
    EXPECT_EQ(next.getID(), simpleID(10)) << "the search goes on where it stopped";

    ids(document).resetNextID();
    Tracked reused(document);
    Tracked above(document);
    EXPECT_EQ(reused.getID(), simpleID(5)) << "3 is skipped once, 5 is reused";
    EXPECT_EQ(above.getID(), simpleID(11));

    managedDocument empty;
    ids(empty).resetNextID();
    Tracked first(empty);
    EXPECT_EQ(first.getID(), simpleID(1));
}

// A large table whose taken ids lie far apart, with long runs of ids handed
// out without an object: passing over ids hands out what as many new ids
// would, and every lookup, listing and purge sees the same entries.
TEST(Identity, PassedOverIdsAndLookupsAgreeWithSingleIdsInATableOfManyThousandEntries)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> taken; // ids holding an object, in increasing order
        bool reset;                  // ids are handed out again from the bottom
        int32_t passed;              // ids passed over afterwards
    };
    const Case cases[] = {
        {"past the end", {0, 1, 2}, false, 20000},
        {"across taken entries", {0, 5, 4095, 4096, 4097, 9000, 12287, 12288, 30000}, true, 13000},
        {"only taken entries ahead", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, true, 4},
        {"none", {0, 70000}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The objects of `single` belong to the test; those of `bulk` to its
        // table alone, so that a purge deletes them.
        managedDocument single;
        managedDocument bulk;
        std::vector<std::unique_ptr<Tracked>> owned;
        for (managedDocument* document : {&single, &bulk}) {
            // Ids up to the last taken one; those not taken are given up at once.
            uint32_t next = 0;
            for (const uint32_t id : c.taken) {
                ids(*document).passOverIDs(static_cast<int32_t>(id - next));
                auto* object = new Tracked(*document);
                ASSERT_EQ(object->getID(), simpleID(id));
                if (document == &single) {
                    owned.emplace_back(object);
                }
                next = id + 1;
            }
        }
        ASSERT_EQ(ids(single).tableSize(), ids(bulk).tableSize());
        if (c.reset) {
            ids(single).resetNextID();
            ids(bulk).resetNextID();
        }
        for (int32_t n = 0; n < c.passed; ++n) {
            ids(single).newID();
        }
        ids(bulk).passOverIDs(c.passed);
        const simpleID afterSingle = ids(single).newID();
        EXPECT_EQ(ids(bulk).newID(), afterSingle);
        // Committing sets the identity of the objects at the ids recorded as new.
        owned.push_back(std::make_unique<Tracked>(single));
        auto* laterBulk = new Tracked(bulk);
        EXPECT_EQ(laterBulk->getID(), owned.back()->getID());
        ids(single).commitNewIDs();
        ids(bulk).commitNewIDs();
        EXPECT_EQ(laterBulk->getID().raw(), owned.back()->getID().raw());

        std::vector<uint32_t> taken = c.taken;
        taken.push_back(laterBulk->getID().value());
        const size_t size = ids(bulk).tableSize();
        EXPECT_EQ(size, ids(single).tableSize());
        for (const uint32_t probe : {0u, 3u, 4095u, 4096u, 9000u, 12288u, 30000u, 69999u, 70000u, 1u << 20}) {
            const bool isTaken = std::find(taken.begin(), taken.end(), probe) != taken.end();
            EXPECT_EQ(ids(bulk).hasObject(simpleID(probe)), isTaken) << "id " << probe;
            EXPECT_EQ(ids(bulk).findObject(simpleID(probe)) != nullptr, isTaken) << "id " << probe;
            EXPECT_EQ(ids(bulk).holdsObject(simpleID(probe), nullptr), !isTaken && probe < size) << "id " << probe;
        }
        std::vector<int> listed;
        ids(bulk).collectIDs(listed);
        std::sort(taken.begin(), taken.end());
        EXPECT_EQ(listed, std::vector<int>(taken.begin(), taken.end()));
        const int before = Tracked::destroyed;
        ids(bulk).purgeUnreferenced();
        EXPECT_EQ(Tracked::destroyed, before + static_cast<int>(taken.size()));
        listed.clear();
        ids(bulk).collectIDs(listed);
        EXPECT_TRUE(listed.empty());
    }
}

// A chunk of the table whose objects all went (deleted by their owners,
// freed by the table, purged) serves the next chunk the table needs; one
// taken again before that keeps its place. Every lookup, listing and purge
// then sees only the objects living at their ids.
TEST(Identity, EntriesOfAChunkEmptiedAndUsedAgainAnswerOnlyForTheObjectsNowThere)
{
    constexpr uint32_t kChunk = 4096;
    enum class Emptied { byOwners, byGivingUp, byFreeingIds, byPurge };
    struct Case {
        const char* name;
        Emptied how;
        bool takenAgain; // an id of the emptied chunk is taken again first
    };
    const Case cases[] = {
        {"deleted by their owners", Emptied::byOwners, false},
        {"given up by the objects", Emptied::byGivingUp, false},
        {"freed by the table", Emptied::byFreeingIds, false},
        {"purged", Emptied::byPurge, false},
        {"taken again before the next chunk", Emptied::byOwners, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        managedDocument document;
        // Chunk 0 owned by the test, chunk 1 by the test or by the table
        // alone, and two objects of chunk 2 that stay.
        const bool tableOwned = c.how == Emptied::byFreeingIds || c.how == Emptied::byPurge;
        std::vector<std::unique_ptr<Tracked>> kept;
        std::vector<std::unique_ptr<Tracked>> second;
        // Pointers of their own keep the test's objects out of a purge.
        std::vector<idManager::ObjectPointer> pinned;
        for (uint32_t id = 0; id < 2 * kChunk + 2; ++id) {
            auto* object = new Tracked(document);
            ASSERT_EQ(object->getID(), simpleID(id));
            if (id >= kChunk && id < 2 * kChunk) {
                if (!tableOwned) {
                    second.emplace_back(object);
                }
            } else {
                kept.emplace_back(object);
                pinned.push_back(ids(document).findObject(object->getID()));
            }
        }
        const int before = Tracked::destroyed;
        switch (c.how) {
        case Emptied::byOwners:
            second.clear();
            break;
        case Emptied::byGivingUp:
            for (const auto& object : second) {
                object->releaseIdentity();
            }
            second.clear();
            break;
        case Emptied::byFreeingIds:
            for (uint32_t id = kChunk; id < 2 * kChunk; ++id) {
                ids(document).freeID(simpleID(id));
            }
            break;
        case Emptied::byPurge:
            ids(document).purgeUnreferenced();
            break;
        }
        ASSERT_EQ(Tracked::destroyed, before + static_cast<int>(kChunk));
        std::vector<uint32_t> living;
        for (const auto& object : kept) {
            living.push_back(object->getID().value());
        }
        std::unique_ptr<Tracked> again;
        if (c.takenAgain) {
            // Ids are searched for from the bottom: the first free one (the
            // start of chunk 1) is skipped once, the next is taken.
            ids(document).resetNextID();
            again = std::make_unique<Tracked>(document);
            ASSERT_EQ(again->getID(), simpleID(kChunk + 1));
            living.push_back(kChunk + 1);
            ids(document).passOverIDs(static_cast<int32_t>(2 * kChunk - (kChunk + 2)));
        }
        // Objects past the end: chunks 2 (its rest) and 3 to 5.
        std::vector<std::unique_ptr<Tracked>> later;
        for (uint32_t id = 2 * kChunk + 2; id < 5 * kChunk + 7; ++id) {
            later.push_back(std::make_unique<Tracked>(document));
            ASSERT_EQ(later.back()->getID(), simpleID(id));
            living.push_back(id);
        }
        for (const uint32_t probe : {0u, kChunk - 1, kChunk, kChunk + 1, kChunk + 2, 2 * kChunk - 1, 2 * kChunk,
                                     2 * kChunk + 1, 2 * kChunk + 2, 3 * kChunk, 4 * kChunk + 5, 5 * kChunk + 6,
                                     5 * kChunk + 7, 6 * kChunk}) {
            const bool isLiving = std::find(living.begin(), living.end(), probe) != living.end();
            EXPECT_EQ(ids(document).hasObject(simpleID(probe)), isLiving) << "id " << probe;
            const idManager::ObjectPointer found = ids(document).findObject(simpleID(probe));
            ASSERT_EQ(found != nullptr, isLiving) << "id " << probe;
            if (found) {
                EXPECT_EQ(found->getID(), simpleID(probe)) << "the object found lives at the id asked for";
            }
        }
        std::vector<int> listed;
        ids(document).collectIDs(listed);
        std::sort(living.begin(), living.end());
        EXPECT_EQ(listed, std::vector<int>(living.begin(), living.end()));
        // The objects made last give their entries back at the ids they hold.
        const int beforeLater = Tracked::destroyed;
        later.clear();
        again.reset();
        EXPECT_EQ(Tracked::destroyed, beforeLater + static_cast<int>(3 * kChunk + 5 + (c.takenAgain ? 1 : 0)));
        listed.clear();
        ids(document).collectIDs(listed);
        EXPECT_EQ(listed.size(), kept.size());
    }
}

// An object that holds another of the same document and deletes it with
// itself.
class Holding : public Tracked {
public:
    explicit Holding(managedDocument& document) : Tracked(document), inner(std::make_unique<Tracked>(document)) {}
    std::unique_ptr<Tracked> inner;
};

TEST(Identity, AFreeEntryOfAChunkOtherwiseFullIsFoundHoweverItWasFreed)
{
    // Three full chunks; one entry of chunk 1 and one of chunk 2 freed, each
    // in its own way. After a reset the lowest free id is skipped once and
    // the next new object takes the one in chunk 2, not an id past the end.
    constexpr uint32_t kChunk = 4096;
    enum class Freed { byOwner, byGivingUp, byTable, byPurge, takenAgainAndFreed, none };
    const Freed cases[] = {Freed::byOwner, Freed::byGivingUp, Freed::byTable, Freed::byPurge,
                           Freed::takenAgainAndFreed, Freed::none};
    for (const Freed how : cases) {
        SCOPED_TRACE(static_cast<int>(how));
        managedDocument document;
        const uint32_t lower = kChunk + 100;
        const uint32_t upper = 2 * kChunk + 5;
        std::vector<std::unique_ptr<Tracked>> objects;
        std::vector<idManager::ObjectPointer> pinned;
        for (uint32_t id = 0; id < 3 * kChunk; ++id) {
            auto* object = new Tracked(document);
            ASSERT_EQ(object->getID(), simpleID(id));
            const bool freedOne = id == lower || id == upper;
            if (freedOne && (how == Freed::byTable || how == Freed::byPurge)) {
                continue; // the table alone holds it
            }
            objects.emplace_back(object);
            if (how == Freed::byPurge) {
                pinned.push_back(ids(document).findObject(object->getID()));
            }
        }
        const auto release = [&](uint32_t id) {
            for (auto& object : objects) {
                if (object && object->getID() == simpleID(id)) {
                    if (how == Freed::byGivingUp) {
                        object->releaseIdentity();
                    }
                    object.reset();
                }
            }
        };
        for (const uint32_t id : {lower, upper}) {
            switch (how) {
            case Freed::byOwner:
            case Freed::byGivingUp:
            case Freed::takenAgainAndFreed:
                release(id);
                break;
            case Freed::byTable:
                ids(document).freeID(simpleID(id));
                break;
            case Freed::byPurge:
            case Freed::none:
                break;
            }
        }
        if (how == Freed::byPurge) {
            ids(document).purgeUnreferenced();
        }
        if (how == Freed::takenAgainAndFreed) {
            // Chunk 2 full again for a while, then not.
            ids(document).resetNextID();
            auto again = std::make_unique<Tracked>(document);
            ASSERT_EQ(again->getID(), simpleID(upper));
        }
        ids(document).resetNextID();
        auto next = std::make_unique<Tracked>(document);
        EXPECT_EQ(next->getID(), simpleID(how == Freed::none ? 3 * kChunk + 1 : upper));
    }
}

TEST(Identity, IdsFreedByTheTableOrByTheirHoldersAreTakenAgainInIncreasingOrderAfterAReset)
{
    managedDocument document;
    const int before = Tracked::destroyed;
    // Ids 0..19; 4, 9 and 13 held by the table alone, 6 a holder whose inner
    // object is 7.
    std::vector<std::unique_ptr<Tracked>> held(20);
    for (uint32_t i = 0; i < 20; ++i) {
        if (i == 7) {
            continue;
        }
        if (i == 6) {
            auto* holder = new Holding(document);
            ASSERT_EQ(holder->inner->getID(), simpleID(7));
            continue;
        }
        auto* object = new Tracked(document);
        ASSERT_EQ(object->getID(), simpleID(i));
        if (i != 4 && i != 9 && i != 13) {
            held[i].reset(object);
        }
    }
    // Freed by the table (deleting what only it held, the holder's inner
    // object with it) and deleted by their holders.
    for (const uint32_t i : {4u, 9u, 13u, 6u}) {
        ids(document).freeID(simpleID(i));
    }
    EXPECT_EQ(Tracked::destroyed, before + 5);
    for (const uint32_t i : {2u, 5u, 8u, 11u, 14u, 17u}) {
        held[i].reset();
    }
    EXPECT_EQ(Tracked::destroyed, before + 11) << "each deleted once";
    for (uint32_t i = 0; i < 20; ++i) {
        EXPECT_EQ(ids(document).hasObject(simpleID(i)), held[i] != nullptr) << "id " << i;
    }

    std::vector<std::unique_ptr<Tracked>> later;
    auto take = [&] {
        later.push_back(std::make_unique<Tracked>(document));
        return later.back()->getID().value();
    };
    EXPECT_EQ(take(), 20u);
    EXPECT_EQ(take(), 21u);
    ids(document).resetNextID();
    std::vector<uint32_t> taken;
    for (int n = 0; n < 10; ++n) {
        taken.push_back(take());
    }
    // 2, the lowest free id, is skipped once; the rest in increasing order,
    // then on past the end.
    EXPECT_EQ(taken, (std::vector<uint32_t>{4, 5, 6, 7, 8, 9, 11, 13, 14, 17}));
    EXPECT_EQ(take(), 22u);
    ids(document).resetNextID();
    EXPECT_EQ(take(), 23u) << "2 is skipped once more, and nothing else is free";
    EXPECT_EQ(Tracked::destroyed, before + 11);
}

// ---- reading

TEST(Identity, ReadObjectsKeepTheirFreeFileIdsAndReferencesFollowThemAfterFinishRemapAll)
{
    // Two objects with file ids 5 and 9, then references (own id, target).
    struct Case {
        uint32_t target;
        int expected; // index of the object named after the read, -1 none
        const char* what;
    };
    const Case cases[] = {
        {9, 1, "the object that had file id 9"},
        {5, 0, "the object that had file id 5"},
        {9 | simpleID::kNewFlag, 1, "a flagged id is found whatever its flag"},
        {7, -1, "an id that never arrived"},
        {2, -1, "a number that now belongs to the object that had file id 9"},
        {0x7FFFFFF0, -1, "a far id"},
        {simpleID::kNone, -1, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document document;
        memoryBufferIOStream stream(words({5, 9, 12, c.target}));
        stream.setDocument(&document);

        ids(document).resetNextID();
        Tracked a;
        Tracked b;
        SmartID ref;
        a.readIdentity(stream);
        b.readIdentity(stream);
        ref.readIdentity(stream);
        // While the document is read, objects answer the ids of the file.
        EXPECT_EQ(a.getID(), simpleID(5));
        EXPECT_EQ(b.getID(), simpleID(9));
        EXPECT_EQ(ids(document).findObject(simpleID(9)).get(), &b);

        ids(document).finishRemapAll();

        // Numbers nothing else held are kept, without the new-id flag.
        EXPECT_EQ(a.getID().raw(), 5u);
        EXPECT_EQ(b.getID().raw(), 9u);
        EXPECT_EQ(ref.getID().raw(), 12u);
        const ManagedObject* expected = c.expected == 0 ? &a : c.expected == 1 ? &b : nullptr;
        EXPECT_EQ(ref.getObject().get(), expected);
        if (expected == nullptr) {
            EXPECT_TRUE(ref.getTargetID().isNone());
        } else {
            EXPECT_EQ(ref.getTargetID().raw(), expected->getID().raw());
        }
        EXPECT_LT(ids(document).tableSize(), 32u);
    }
}

TEST(Identity, AFileIdThatIsTakenOrFarIsGivenANewOneAndReferencesFollowIt)
{
    Document document;
    ids(document).resetNextID();
    Tracked holder(document); // 1
    ids(document).commitNewIDs();
    // The file's objects carry 1 (taken here) and a far number; references
    // name both.
    memoryBufferIOStream stream(words({1, 0x7FFFFFF0, 20, 1, 21, 0x7FFFFFF0}));
    stream.setDocument(&document);
    Tracked a;
    Tracked far;
    SmartID toA;
    SmartID toFar;
    a.readIdentity(stream);
    far.readIdentity(stream);
    toA.readIdentity(stream);
    toFar.readIdentity(stream);
    ids(document).finishRemapAll();

    EXPECT_NE(a.getID().raw(), 1u);
    EXPECT_LT(far.getID().raw(), 32u) << "a far number is not kept";
    EXPECT_EQ(holder.getID().raw(), 1u);
    EXPECT_EQ(toA.getObject().get(), &a);
    EXPECT_EQ(toFar.getObject().get(), &far);
    EXPECT_EQ(toA.getID().raw(), 20u);
    EXPECT_LT(ids(document).tableSize(), 64u);
}

TEST(Identity, APasteGivesNewIdsEvenWhereTheCopiedIdsAreFree)
{
    Document document;
    RemapGuard recording(ids(document));
    memoryBufferIOStream stream(words({30}));
    stream.setDocument(&document);
    Tracked pasted;
    pasted.readIdentity(stream);
    EXPECT_NE(pasted.getID().raw(), 30u);
}

TEST(Identity, AnObjectThatKeepsItsFileIdIsStillNamedByItsReferences)
{
    Document document;
    memoryBufferIOStream stream(words({1, 4, 1}));
    stream.setDocument(&document);
    ids(document).resetNextID();
    Tracked a;
    SmartID ref;
    a.readIdentity(stream);
    ref.readIdentity(stream);
    EXPECT_EQ(a.getID().raw(), 1u) << "stored without flag; equal to the file id, nothing to translate";

    ids(document).finishRemapAll();

    EXPECT_EQ(ref.getObject().get(), &a);
    EXPECT_FALSE(a.getID().isNew());
}

// A managed object that counts the times it is asked to translate its ids;
// whether it says it translates any is chosen.
class Counting : public ManagedObject {
public:
    explicit Counting(bool translates) : mTranslates(translates) {}
    Counting(managedDocument& document, bool translates) : ManagedObject(document), mTranslates(translates) {}
    void remapIDs() override { ++visits; }
    bool translatesIDs() const override { return mTranslates; }

    int visits = 0;

private:
    bool mTranslates;
};

TEST(Identity, AfterAReadOnlyObjectsThatTranslateIdsAreVisitedWhateverNumberTheyTook)
{
    // An object read that translates nothing is passed over by the pass that
    // follows a read; one that translates is visited however it came to its
    // number, also where a plain object read had that number before it.
    enum class Way { readFree, readAfterPlain, movedAfterPlain, joinedAfterPlain };
    struct Case {
        Way way;
        bool translates;
        const char* what;
    };
    const Case cases[] = {
        {Way::readFree, false, "read under a free number, translating nothing"},
        {Way::readFree, true, "read under a free number"},
        {Way::readAfterPlain, true, "read unmanaged under the number a plain object read left"},
        {Way::movedAfterPlain, true, "made in the document, moved to the number a plain object read left"},
        {Way::joinedAfterPlain, true, "joined under the number a plain object read left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document document;
        ids(document).resetNextID();
        memoryBufferIOStream stream(words({5, 5}));
        stream.setDocument(&document);
        if (c.way != Way::readFree) {
            // The plain object takes number 5 and gives it up again.
            Counting plain(false);
            plain.readIdentity(stream);
            ASSERT_EQ(plain.getID().raw(), 5u);
            plain.releaseIdentity();
        }
        std::unique_ptr<Counting> object;
        switch (c.way) {
        case Way::readFree:
        case Way::readAfterPlain:
            object = std::make_unique<Counting>(c.translates);
            object->readIdentity(stream);
            break;
        case Way::movedAfterPlain:
            object = std::make_unique<Counting>(document, c.translates);
            object->readIdentity(stream);
            break;
        case Way::joinedAfterPlain:
            // With 0 to 3 taken, a start over skips 4 and hands out 5 next.
            for (uint32_t taken = 0; taken < 4; ++taken) {
                ids(document).setObject(simpleID(taken), std::make_shared<Tracked>());
            }
            ids(document).resetNextID();
            object = std::make_unique<Counting>(document, c.translates);
            break;
        }
        ASSERT_EQ(object->getID().raw() & ~simpleID::kNewFlag, 5u);

        ids(document).finishRemapAll();

        if (c.translates) {
            EXPECT_GE(object->visits, 1);
        } else {
            EXPECT_EQ(object->visits, 0);
        }
    }
}

TEST(Identity, AfterAReadEachObjectThatTranslatesIdsIsVisitedOnceWhereverItsNumberLies)
{
    // Numbers at the edges of the table's words of 64 and chunks of 4096,
    // a chunk never needed (8192 to 12287) and a last word the table only
    // partly covers; every other object translates ids.
    const std::vector<uint32_t> numbers = {1, 2, 62, 63, 64, 65, 127, 128, 4094, 4095, 4096, 4097, 8191, 12288, 12345};
    Document document;
    ids(document).resetNextID();
    memoryBufferIOStream stream(words(numbers));
    stream.setDocument(&document);
    std::vector<std::unique_ptr<Counting>> objects;
    for (size_t k = 0; k < numbers.size(); ++k) {
        objects.push_back(std::make_unique<Counting>(k % 2 == 0));
        objects.back()->readIdentity(stream);
        ASSERT_EQ(objects.back()->getID().raw(), numbers[k]);
    }

    ids(document).finishRemapAll();

    for (size_t k = 0; k < numbers.size(); ++k) {
        EXPECT_EQ(objects[k]->visits, k % 2 == 0 ? 1 : 0) << "number " << numbers[k];
    }
}

// ---- copying and pasting

TEST(Identity, PastingWithinADocumentPointsCopiedReferencesAtTheCopies)
{
    managedDocument document;
    Tracked kept(document);
    Tracked a(document);
    Linked b(document);
    b.ref.setObject(&a);
    Linked c(document);
    c.ref.setObject(&kept);
    ids(document).commitNewIDs();

    std::unique_ptr<Tracked> aCopy;
    std::unique_ptr<Linked> bCopy;
    std::unique_ptr<Linked> cCopy;
    {
        RemapGuard recording(ids(document));
        aCopy = std::make_unique<Tracked>(a);
        bCopy = std::make_unique<Linked>(b);
        cCopy = std::make_unique<Linked>(c);
        // While recording, lookups take current ids as they are.
        EXPECT_EQ(bCopy->ref.getObject().get(), &a);
        recording.finish();
    }
    EXPECT_FALSE(ids(document).isRemapping());
    EXPECT_EQ(bCopy->ref.getObject().get(), aCopy.get());
    EXPECT_EQ(b.ref.getObject().get(), &a) << "the source keeps its reference";
    EXPECT_EQ(cCopy->ref.getTargetID(), kept.getID()) << "a target not copied along keeps its id";
    EXPECT_EQ(cCopy->ref.getObject().get(), &kept);
    EXPECT_FALSE(aCopy->getID().isNew());
    EXPECT_FALSE(bCopy->ref.getID().isNew());
    EXPECT_NE(aCopy->getID(), a.getID());
}

TEST(Identity, PastingFromAStreamIntoAnotherDocument)
{
    memoryBufferIOStream clip;
    {
        managedDocument source;
        Tracked filler1(source);
        Tracked filler2(source);
        Tracked a(source);
        Linked b(source);
        b.ref.setObject(&a);
        a.writeIdentity(clip);
        b.write(clip);
    }
    Document target;
    Tracked present(target); // takes id 0, so every pasted id changes
    clip.seek(0);
    clip.setDocument(&target);
    Tracked a;
    Linked b;
    {
        RemapGuard recording(ids(target));
        a.readIdentity(clip);
        b.read(clip);
        recording.finish();
    }
    EXPECT_EQ(b.ref.getObject().get(), &a);
    EXPECT_EQ(ids(target).findObject(a.getID()).get(), &a);
    EXPECT_EQ(present.getID(), simpleID(0));
}

TEST(Identity, MovingToAnotherDocumentTakesTheEntryAlongAndRecordsItWhileRecording)
{
    managedDocument from;
    managedDocument to;
    Tracked filler(to);
    const int before = Tracked::destroyed;
    Tracked moved(from);
    const simpleID oldID = moved.getID();
    ids(to).setRemapping(true);

    moved.setDocument(to);

    EXPECT_EQ(&moved.getManager(), &to);
    EXPECT_EQ(Tracked::destroyed, before) << "moving deletes nothing";
    EXPECT_FALSE(ids(from).hasObject(oldID));
    EXPECT_EQ(ids(to).findObject(moved.getID()).get(), &moved);
    EXPECT_EQ(ids(to).translateID(oldID), moved.getID());
    ids(to).finishRemap();
    EXPECT_EQ(ids(to).findObject(moved.getID()).get(), &moved);
}

TEST(Identity, CopyOfAnUnmanagedObjectIsUnmanaged)
{
    const Tracked loose;
    const Tracked copy(loose);
    EXPECT_FALSE(copy.hasManager());
    EXPECT_TRUE(copy.getID().isNone());
}

// ---- releasing and deleting

TEST(Identity, ReleasingKeepsTheObjectAliveAndReleaseTargetDeletesWhatOnlyTheTableHeld)
{
    managedDocument document;
    const int before = Tracked::destroyed;

    auto* released = new Tracked(document); // only the table holds it
    released->releaseIdentity();
    EXPECT_EQ(Tracked::destroyed, before);
    EXPECT_FALSE(released->hasManager());
    delete released;
    EXPECT_EQ(Tracked::destroyed, before + 1);

    auto* target = new Tracked(document);
    SmartID ref(target);
    ref.releaseTarget();
    EXPECT_EQ(Tracked::destroyed, before + 2);
    EXPECT_TRUE(ref.getTargetID().isNone());
    EXPECT_TRUE(ref.hasManager());
}

TEST(Identity, ReleaseTargetOfAnObjectOthersKeepLetsItLeaveTheDocument)
{
    managedDocument document;
    Tracked filler0(document);
    Tracked filler1(document);
    Tracked filler2(document);
    filler1.releaseIdentity();
    const int before = Tracked::destroyed;
    auto* target = new Tracked(document); // id 3
    std::shared_ptr<ManagedObject> kept = ids(document).findObject(target->getID());
    SmartID ref(target);

    ref.releaseTarget();

    EXPECT_EQ(Tracked::destroyed, before) << "someone else still holds it";
    EXPECT_FALSE(target->hasManager()) << "it no longer claims the freed id";
    EXPECT_FALSE(ids(document).hasObject(simpleID(3)));

    // A newcomer takes the freed number; the old target's end leaves it be.
    ids(document).resetNextID(); // skips 1
    Tracked newcomer(document);
    ASSERT_EQ(newcomer.getID(), simpleID(3));
    kept.reset();
    EXPECT_EQ(Tracked::destroyed, before + 1) << "deleted once the last holder let go";
    EXPECT_EQ(ids(document).findObject(simpleID(3)).get(), &newcomer);
}

TEST(Identity, PurgeDeletesWhatOnlyTheTableHoldsAndCollectIdsListsTheRest)
{
    managedDocument document;
    const int before = Tracked::destroyed;
    auto* shared = new Tracked(document); // 0: the table and a shared pointer
    std::shared_ptr<ManagedObject> keep = ids(document).findObject(shared->getID());
    new Tracked(document);                // 1: only the table
    new Tracked(document);                // 2: only the table

    std::vector<int> listed = {-7};
    ids(document).collectIDs(listed);
    EXPECT_EQ(listed, (std::vector<int>{-7, 0, 1, 2}));

    ids(document).purgeAndReset();

    EXPECT_EQ(Tracked::destroyed, before + 2);
    listed.clear();
    ids(document).collectIDs(listed);
    EXPECT_EQ(listed, (std::vector<int>{0}));
    Tracked next(document);
    EXPECT_EQ(next.getID(), simpleID(2)) << "the reset skipped 1";
}

TEST(Identity, APurgeLeavesAReferenceHeldInsideAnotherObjectToItsHolder)
{
    // A reference held by value (a member of a longer-lived holder) whose
    // document goes first: the table must not free memory it never owned.
    struct Holder {
        SmartID reference;
    };
    Holder holder;
    {
        auto document = std::make_unique<Document>();
        auto* target = new Tracked(*document);
        holder.reference.setObject(target);
        ASSERT_TRUE(holder.reference.hasManager());
        std::vector<int> listed;
        ids(*document).collectIDs(listed);
        ASSERT_EQ(listed.size(), 2u) << "the target and the reference each have an entry";
        const int before = Tracked::destroyed;
        document.reset();
        EXPECT_EQ(Tracked::destroyed, before + 1) << "what only the table held goes with it";
    }
    EXPECT_FALSE(holder.reference.hasManager()) << "the reference no longer names a table that is gone";
}

// Faults the table guards against: an object destroyed or released while
// others still point at it must never be deleted by the table afterwards.
TEST(Identity, AnObjectIsNeverDeletedByATablePointerAfterItGaveUpItsEntry)
{
    managedDocument document;
    const int before = Tracked::destroyed;
    {
        auto* object = new Tracked(document);
        std::shared_ptr<ManagedObject> stray = ids(document).findObject(object->getID());
        delete object;
        EXPECT_EQ(Tracked::destroyed, before + 1);
        stray.reset(); // must not delete it a second time
        EXPECT_EQ(Tracked::destroyed, before + 1);
    }
    {
        Tracked object(document);
        std::shared_ptr<ManagedObject> stray = ids(document).findObject(object.getID());
        object.releaseIdentity();
        stray.reset(); // must not delete an object that lives on the stack
        EXPECT_EQ(Tracked::destroyed, before + 1);
        EXPECT_FALSE(object.hasManager());
    }
    EXPECT_EQ(Tracked::destroyed, before + 2);
}

TEST(Identity, AnObjectKeptAliveLeavesItsDocumentWhenTheDocumentGoes)
{
    const int before = Tracked::destroyed;
    std::shared_ptr<ManagedObject> kept;
    {
        managedDocument document;
        auto* object = new Tracked(document);
        kept = ids(document).findObject(object->getID());
        new Tracked(document);
    }
    EXPECT_EQ(Tracked::destroyed, before + 1) << "the object only the table held";
    EXPECT_FALSE(kept->hasManager());
    kept.reset();
    EXPECT_EQ(Tracked::destroyed, before + 2);
}

TEST(Identity, EveryEntryTakesAPooledBlockThatComesBackWithTheLastPointer)
{
    const std::size_t before = EntryBlocks::blocksInUse();
    std::shared_ptr<ManagedObject> kept;
    {
        managedDocument document;
        std::vector<std::unique_ptr<Tracked>> objects;
        for (int i = 0; i < 100; ++i) {
            objects.push_back(std::make_unique<Tracked>(document));
        }
        // An object read under its stored number takes its block the same way.
        Tracked read;
        memoryBufferIOStream stream(words({500}));
        stream.setManagedDocument(&document);
        read.readIdentity(stream);
        EXPECT_EQ(read.getID(), simpleID(500));
        EXPECT_EQ(EntryBlocks::blocksInUse(), before + 101);

        objects[7].reset();
        EXPECT_EQ(EntryBlocks::blocksInUse(), before + 100);
        kept = ids(document).findObject(objects[8]->getID());
        objects[8]->releaseIdentity();
        EXPECT_EQ(EntryBlocks::blocksInUse(), before + 100) << "another pointer still shares the block";
    }
    EXPECT_EQ(EntryBlocks::blocksInUse(), before + 1);
    kept.reset();
    EXPECT_EQ(EntryBlocks::blocksInUse(), before);
}

// A thread takes blocks a run at a time; what it has not handed out when it
// ends goes back to the pool: only the block it kept is still in use.
TEST(Identity, APooledBlockKeptByAThreadThatEndedIsTheOnlyOneItLeavesInUse)
{
    const std::size_t before = EntryBlocks::blocksInUse();
    void* kept = nullptr;
    std::thread taker([&kept] { kept = EntryBlocks::take(); });
    taker.join();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(EntryBlocks::blocksInUse(), before + 1);
    EntryBlocks::giveBack(kept);
    EXPECT_EQ(EntryBlocks::blocksInUse(), before);
}

// A child forked while another thread takes and gives back blocks (a child
// that saves a plan makes objects) can still take one; a child that finds
// the pool held for ever is ended by its alarm.
TEST(Identity, AChildForkedWhileAnotherThreadUsesThePoolCanStillTakeABlock)
{
    const auto takeAndGiveBack = [] { EntryBlocks::giveBack(EntryBlocks::take()); };
    EXPECT_EQ(testing_support::countStuckForkedChildren(40, takeAndGiveBack, takeAndGiveBack), 0);
}

TEST(Identity, PooledBlocksTakenAndGivenBackOnManyThreadsAreNeverHandedOutTwice)
{
    const std::size_t before = EntryBlocks::blocksInUse();
    constexpr int kThreads = 4;
    constexpr int kBlocks = 5000;
    const auto giveBack = [](void* block) { EntryBlocks::giveBack(block); };
    const std::vector<std::vector<void*>> taken =
        testing_support::takeBlocksOnManyThreads(kThreads, kBlocks, [] { return EntryBlocks::take(); }, giveBack);
    std::set<void*> distinct;
    for (const std::vector<void*>& blocks : taken) {
        for (void* block : blocks) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % EntryBlocks::kBlockAlignment, 0u);
            distinct.insert(block);
        }
    }
    EXPECT_EQ(distinct.size(), std::size_t(kThreads * kBlocks));
    EXPECT_EQ(EntryBlocks::blocksInUse(), before + kThreads * kBlocks);
    testing_support::giveBackOnAnotherThread(taken, giveBack);
    EXPECT_EQ(EntryBlocks::blocksInUse(), before);
}

// ---- references

TEST(Identity, SmartIdCopyAssignmentAndOrder)
{
    managedDocument document;
    managedDocument otherDocument;
    Tracked a(document);
    Tracked b(document);
    SmartID toA(&a);
    SmartID toB(&b);

    const SmartID copy(toA);
    EXPECT_NE(copy.getID(), toA.getID()) << "a copy is a reference of its own";
    EXPECT_EQ(copy.getObject().get(), &a);

    SmartID assigned;
    Tracked elsewhere(otherDocument);
    assigned.setObject(&elsewhere);
    assigned = toB;
    EXPECT_EQ(&assigned.getManager(), &document);
    EXPECT_EQ(assigned.getObject().get(), &b);
    assigned = assigned;
    EXPECT_EQ(assigned.getObject().get(), &b);
    assigned = SmartID();
    EXPECT_FALSE(assigned.hasManager());
    EXPECT_TRUE(assigned.getTargetID().isNone());

    EXPECT_TRUE(toA < toB);
    EXPECT_FALSE(toB < toA);

    SmartID loose;
    loose.setTargetID(simpleID(1), document);
    EXPECT_EQ(loose.getObject().get(), &b);
    loose.clear();
    EXPECT_FALSE(loose.hasManager());
    loose.setObject(nullptr);
    EXPECT_TRUE(loose.getTargetID().isNone());

    // An unmanaged reference forgets its target when ids are translated.
    SmartID unmanaged;
    memoryBufferIOStream stream(words({simpleID::kNone, 4}));
    unmanaged.readIdentity(stream);
    EXPECT_EQ(unmanaged.getTargetID(), simpleID(4));
    unmanaged.remapIDs();
    EXPECT_TRUE(unmanaged.getTargetID().isNone());
}

TEST(Identity, TypedReferencesProxiesAndLists)
{
    managedDocument document;
    Tracked a(document);
    Other other(document);

    const SmartIDPtr<Tracked> typed(&a);
    EXPECT_EQ(typed.getCachedObject(), &a);
    EXPECT_EQ(typed.getObject().get(), &a);
    const SmartIDPtr<Tracked> copied(typed);
    EXPECT_EQ(copied.getCachedObject(), &a);
    EXPECT_NE(copied.getID(), typed.getID());

    SmartID toOther(&other);
    EXPECT_EQ(toOther.getObject<Tracked>(), nullptr) << "another class gives nothing";
    EXPECT_EQ(toOther.getObject<Other>().get(), &other);

    const SmartIDPtr<Tracked> empty(nullptr);
    EXPECT_FALSE(empty.hasManager());
    EXPECT_EQ(empty.getObject(), nullptr);
    Tracked loose;
    const SmartIDPtr<Tracked> toLoose(&loose);
    EXPECT_FALSE(toLoose.hasManager());
    EXPECT_EQ(toLoose.getCachedObject(), &loose);

    const ProxySmartID fromID(toOther);
    EXPECT_EQ(fromID.getObject().get(), &other);
    const ProxySmartID fromObject(&a);
    EXPECT_EQ(fromObject.getCachedObject(), &a);
    const ProxySmartID fromPtr{SmartIDPtr<ManagedObject>(&other)};
    EXPECT_EQ(fromPtr.getCachedObject(), &other);

    SmartIDList list;
    list.push_back(SmartIDPtr<ManagedObject>(&a));
    list.push_back(SmartIDPtr<ManagedObject>(&other));
    std::vector<const ManagedObject*> seen;
    for (const auto& item : list) {
        seen.push_back(item.getObject().get());
    }
    EXPECT_EQ(seen, (std::vector<const ManagedObject*>{&a, &other}));
    EXPECT_EQ(list.end().index(), 2u);
    try {
        (void)list[2];
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Reading beyond end of list.");
    }
}

// ---- stream forms

TEST(Identity, StreamFormsOfIdentitiesAndReferences)
{
    managedDocument document;
    Tracked filler0(document);
    Tracked filler1(document);
    Tracked object(document); // id 2, still flagged
    SmartID ref(&object);     // id 3, target 2
    SmartID unmanaged;        // no identity, target 4
    memoryBufferIOStream in(words({simpleID::kNone, 4}));
    unmanaged.readIdentity(in);

    memoryBufferIOStream out;
    object.writeIdentity(out);
    ref.writeIdentity(out);
    unmanaged.writeIdentity(out);
    Tracked().writeIdentity(out);
    EXPECT_EQ(out.bytes(), words({2, 3, 2, simpleID::kNone, 4, simpleID::kNone}));
}

TEST(Identity, ReadingAnIdentity)
{
    Document document;
    Tracked present(document);
    ids(document).commitNewIDs();

    // -1 leaves the object unmanaged.
    memoryBufferIOStream none(words({simpleID::kNone}));
    present.readIdentity(none);
    EXPECT_FALSE(present.hasManager());

    // Without a document on the stream the object stays unmanaged.
    memoryBufferIOStream loose(words({6}));
    Tracked orphan;
    orphan.readIdentity(loose);
    EXPECT_FALSE(orphan.hasManager());

    // A managed object whose saved number another object holds keeps its
    // id, and the id read is recorded.
    Tracked managed(document);
    const simpleID own = managed.getID();
    Tracked holder(document);
    const simpleID taken = holder.getID();
    memoryBufferIOStream onTaken(words({taken.value()}));
    onTaken.setDocument(&document);
    managed.readIdentity(onTaken);
    EXPECT_EQ(managed.getID(), taken) << "seen under its file id until the read ends";
    EXPECT_EQ(ids(document).translateID(taken), own.withoutFlag());
    ids(document).finishRemapAll();
    EXPECT_EQ(managed.getID(), own.withoutFlag());
    EXPECT_EQ(holder.getID(), taken.withoutFlag());
    // One whose saved number is free moves to it.
    memoryBufferIOStream onFree(words({40}));
    onFree.setDocument(&document);
    managed.readIdentity(onFree);
    ids(document).finishRemapAll();
    EXPECT_EQ(managed.getID(), simpleID(40));
    EXPECT_EQ(ids(document).findObject(simpleID(40)).get(), &managed);
    EXPECT_EQ(ids(document).findObject(own).get(), nullptr);

    // A far id from the stream only names the object; the table stays small.
    Tracked far;
    memoryBufferIOStream farStream(words({0x7FFFFFF0}));
    farStream.setDocument(&document);
    const size_t tableBefore = ids(document).tableSize();
    far.readIdentity(farStream);
    EXPECT_EQ(ids(document).findObject(simpleID(0x7FFFFFF0)).get(), &far);
    EXPECT_LE(ids(document).tableSize(), 2 * tableBefore);
    ids(document).finishRemapAll();

    // Too short a stream is a stream error, not a guess.
    memoryBufferIOStream shortStream(std::vector<uint8_t>{1, 0});
    Tracked cut;
    EXPECT_THROW(cut.readIdentity(shortStream), baseIOStream::exception);
}

TEST(Identity, WrittenObjectsReadIntoAnotherDocumentKeepTheirReferencesConsistent)
{
    memoryBufferIOStream file;
    {
        managedDocument source;
        std::vector<std::unique_ptr<Linked>> objects;
        for (int i = 0; i < 4; ++i) {
            objects.push_back(std::make_unique<Linked>(source));
        }
        for (int i = 0; i < 4; ++i) {
            objects[i]->ref.setObject(objects[(i + 1) % 4].get());
        }
        objects[1]->releaseIdentity(); // a gap in the source's ids
        for (const auto& object : objects) {
            object->write(file);
        }
    }
    Document target;
    file.seek(0);
    file.setDocument(&target);
    ids(target).resetNextID();
    std::vector<std::unique_ptr<Linked>> read;
    for (int i = 0; i < 4; ++i) {
        read.push_back(std::make_unique<Linked>());
        read.back()->read(file);
    }
    ids(target).finishRemapAll();

    EXPECT_FALSE(read[1]->hasManager());
    EXPECT_EQ(read[0]->ref.getObject(), nullptr) << "its target left the source before writing";
    EXPECT_EQ(read[1]->ref.getObject().get(), read[2].get());
    EXPECT_EQ(read[2]->ref.getObject().get(), read[3].get());
    EXPECT_EQ(read[3]->ref.getObject().get(), read[0].get());

    memoryBufferIOStream rewritten;
    for (const auto& object : read) {
        object->write(rewritten);
    }
    memoryBufferIOStream check(rewritten.bytes());
    uint32_t written[4][3];
    for (auto& record : written) {
        for (uint32_t& word : record) {
            word = check.readUInt32();
        }
    }
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(written[i][2], written[(i + 1) % 4][0]) << "reference " << i << " names the object by its id";
    }
}

// ---- failed checks

TEST(Identity, FailedChecksAreReportedUnderTheIdentitySource)
{
    MessageModeGuard quiet(kModeLogOnly);
    managedDocument document;
    managedDocument other;

    {
        HistoryMark mark;
        const Tracked loose;
        try {
            (void)loose.getManager();
            FAIL() << "no exception";
        } catch (const VixException& error) {
            EXPECT_EQ(error.getCode(), kVixNullPointer);
        }
        EXPECT_EQ(checks(mark), (std::vector<std::string>{"moOwner != NULL"}));
    }
    {
        HistoryMark mark;
        Tracked object(document);
        object.setIdentity(simpleID(7), other);
        EXPECT_EQ(checks(mark),
                  (std::vector<std::string>{"moOwner == NULL || &owner == moOwner", "moID.equalNoFlags(id)"}));
        object.setIdentity(simpleID(0), document); // put back for the destructor
    }
    {
        Document reading;
        Tracked holder(reading);
        Tracked b(reading);
        memoryBufferIOStream stream(words({holder.getID().value()}));
        stream.setDocument(&reading);
        b.readIdentity(stream); // a number another object holds: a remap entry pending
        HistoryMark mark;
        ids(reading).setRemapping(true);
        EXPECT_EQ(checks(mark), (std::vector<std::string>{"idmIDReMap.empty()", "idmIDReverseMap.empty()"}));
        ids(reading).finishRemapAll();
        ids(reading).setRemapping(false);
    }
    {
        HistoryMark mark;
        ids(document).addObject(nullptr);
        EXPECT_EQ(checks(mark), (std::vector<std::string>{"ptr != NULL"}));
    }
}

TEST(Identity, AnOwnerThatIsNotAnObjectAddressThrows)
{
    Tracked object;
    auto* invalid = reinterpret_cast<managedDocument*>(std::uintptr_t(1) << (sizeof(void*) * 8 - 1));
    object.setIdentity(simpleID(3), *invalid);
    try {
        (void)object.hasManager();
        FAIL() << "no exception";
    } catch (const VixException& error) {
        EXPECT_EQ(error.getCode(), kVixInvalidTaggedPointer);
        EXPECT_STREQ(error.what(), "moOwner");
    }
    // The destructor leaves such an owner alone.
}

TEST(Identity, TheIdNoneNeverTouchesTheTable)
{
    MessageModeGuard quiet(kModeLogOnly);
    testing_support::InternalErrorsShown shown;
    managedDocument document;
    Tracked object(document);
    HistoryMark mark;

    ids(document).setObject(simpleID::none(), ids(document).findObject(simpleID(0)));
    ids(document).freeID(simpleID::none());
    ids(document).removeObject(simpleID::none());

    EXPECT_EQ(mark.added().size(), 3u);
    for (const MessageRecord& record : mark.added()) {
        EXPECT_EQ(record.file, "idManagerDef");
    }
    EXPECT_EQ(ids(document).tableSize(), 1u);
    EXPECT_EQ(ids(document).findObject(simpleID(0)).get(), &object);
    EXPECT_EQ(ids(document).findObject(simpleID::none()), nullptr);
}
