#include "model/SpacePartitionManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <typeinfo>
#include <utility>

#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location2.h"
#include "foundation/Timers.h"
#include "images/pictframe.h"
#include "model/idManager.h"
#include "model/lobject.h"
#include "model/managedDocument.h"
#include "rooms/room.h"

namespace {

// Boxes of entries track x and y only.
constexpr int32_t kBoxKindXY = 1;

// The current id under which the manager keeps the object of a stored id.
simpleID currentID(const idManager& manager, simpleID id)
{
    return manager.isRemapping() ? id : manager.translateID(id);
}

// The type number of a room. While the room class cannot read its data it
// carries no type, and its rooms count as rooms of type 0.
template <class Room>
int32_t roomTypeOfInSpacePartitionManager(const Room& object)
{
    if constexpr (requires { object.getRoomType(); }) {
        return static_cast<int32_t>(object.getRoomType());
    } else {
        return 0;
    }
}

// Which visit of dontPartition an object reaches.
enum class PartitionKind : uint8_t { kPlaced, kFrame, kRoom };

class PartitionKindProbe : public dontPartition {
public:
    bool visit(lobject& object) override { return reached(PartitionKind::kPlaced, dontPartition::visit(object)); }
    bool visit(pictframe& object) override { return reached(PartitionKind::kFrame, dontPartition::visit(object)); }
    bool visit(room& object) override { return reached(PartitionKind::kRoom, dontPartition::visit(object)); }

    PartitionKind getKind() const { return mKind; }

private:
    bool reached(PartitionKind kind, bool result)
    {
        mKind = kind;
        return result;
    }

    PartitionKind mKind = PartitionKind::kPlaced;
};

} // namespace

// Every object of one class has its managed part at the same offset from the
// whole object, and reaches the same visit of dontPartition (accept follows
// the class alone), so both are found once per class: a fill of a plan's
// index then takes no dynamic_cast and no visitor per object.
class SpacePartitionManager::ObjectClasses {
public:
    // The object's managed part; null for objects without an identity class.
    const ManagedObject* managedPart(lobject* object)
    {
        if (object == nullptr) {
            return nullptr;
        }
        const Facts& facts = factsOf(*object);
        if (!facts.managed) {
            return nullptr;
        }
        return reinterpret_cast<const ManagedObject*>(wholeOf(*object) + facts.managedOffset);
    }

    // dontPartition::appliesTo, the visitor run only for rooms (whose answer
    // depends on their type).
    bool unpartitioned(lobject& object)
    {
        switch (factsOf(object).kind) {
        case PartitionKind::kPlaced:
            return false;
        case PartitionKind::kFrame:
            return true;
        case PartitionKind::kRoom:
            break;
        }
        return dontPartition::appliesTo(object);
    }

private:
    struct Facts {
        const std::type_info* type = nullptr;
        // Of the lobject part the object was seen through: a class could
        // hold more than one.
        std::ptrdiff_t objectOffset = 0;
        std::ptrdiff_t managedOffset = 0;
        bool managed = false;
        PartitionKind kind = PartitionKind::kPlaced;
    };
    // Plans hold objects of a few dozen classes.
    static constexpr size_t kSlots = 64;

    static const char* wholeOf(const lobject& object)
    {
        return static_cast<const char*>(dynamic_cast<const void*>(&object));
    }

    const Facts& factsOf(lobject& object)
    {
        const std::type_info& type = typeid(object);
        const std::ptrdiff_t objectOffset = reinterpret_cast<const char*>(&object) - wholeOf(object);
        Facts& facts = mSlots[(reinterpret_cast<uintptr_t>(&type) >> 4) % kSlots];
        if (facts.type == &type && facts.objectOffset == objectOffset) {
            return facts;
        }
        facts = Facts{};
        facts.type = &type;
        facts.objectOffset = objectOffset;
        if (const auto* managed = dynamic_cast<const ManagedObject*>(&object)) {
            facts.managed = true;
            facts.managedOffset = reinterpret_cast<const char*>(managed) - wholeOf(object);
        }
        PartitionKindProbe probe;
        object.accept(probe);
        facts.kind = probe.getKind();
        return facts;
    }

    std::array<Facts, kSlots> mSlots{};
};

namespace {

// The object as a managed object of a document; null for objects without an
// identity class and for those that have not joined a document (their id is
// none, so no query could find them).
const ManagedObject* inDocument(const ManagedObject* managed)
{
    return managed != nullptr && managed->hasManager() ? managed : nullptr;
}

// Sets a flag for the lifetime of the guard and restores its old value.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : mFlag(flag), mOld(flag) { mFlag = true; }
    ~FlagGuard() { mFlag = mOld; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& mFlag;
    bool mOld;
};

// Applies step to the entries of the queue in id order and empties it. With
// a time limit, stops after the first entry that ends beyond it, taking the
// entries handled so far out of the queue; false then.
template <class Step>
bool applyQueue(SpacePartitionManager::EntrySet& queue, bool sliced, const SimpleTimer& timer, Step step)
{
    size_t handled = 0;
    for (const PartitionEntry& entry : queue) {
        step(entry);
        ++handled;
        if (sliced && timer.getElapsedSeconds() > SpacePartitionManager::kUpdateTimeSlice) {
            queue.eraseFront(handled);
            return false;
        }
    }
    queue.clear();
    return true;
}

// The entries of a set with their ids translated; an id that two entries
// translate to is kept once.
SpacePartitionManager::EntrySet remapSet(const SpacePartitionManager::EntrySet& entries, const idManager& manager)
{
    SpacePartitionManager::EntrySet remapped;
    for (const PartitionEntry& entry : entries) {
        PartitionEntry translated = entry;
        translated.remapID(manager);
        remapped.insert(std::move(translated));
    }
    return remapped;
}

} // namespace

// --- PartitionEntry -----------------------------------------------------------

static_assert(sizeof(PartitionEntry) <= 48, "an entry is copied into every list that holds it");

lobject* PartitionEntry::getObject(const idManager& manager, uint32_t* tableIndex) const
{
    const simpleID current = currentID(manager, mID);
    if (tableIndex != nullptr) {
        *tableIndex = current.value();
    }
    // The cached pointer serves only while the table still holds that very
    // object at the id: an id freed and handed to another object since must
    // not answer with the old one.
    if (mObject != nullptr && manager.holdsObject(current, cachedManaged())) {
        return mObject;
    }
    if (!manager.hasObject(mID)) {
        cacheObject(nullptr, nullptr);
        return nullptr;
    }
    const idManager::ObjectPointer found = manager.findObject(mID);
    cacheObject(dynamic_cast<lobject*>(found.get()), found.get());
    return mObject;
}

void PartitionEntry::cacheObject(lobject* object, const ManagedObject* managed) const
{
    // Only a found plan object is cached; without one the managed part
    // serves nothing (the id is looked up again).
    if (object == nullptr || managed == nullptr) {
        mObject = nullptr;
        mManagedOffset = 0;
        return;
    }
    // Both are parts of one object, far less than 2^30 bytes apart.
    const std::ptrdiff_t offset = reinterpret_cast<const char*>(managed) - reinterpret_cast<const char*>(object);
    VIX_ASSERT(offset > -(std::ptrdiff_t(1) << 30) && offset < (std::ptrdiff_t(1) << 30));
    mObject = object;
    mManagedOffset = static_cast<int32_t>(offset);
}

const ManagedObject* PartitionEntry::cachedManaged() const
{
    return reinterpret_cast<const ManagedObject*>(reinterpret_cast<const char*>(mObject) + mManagedOffset);
}

bool PartitionEntry::getBox(const idManager& manager, TovelView* view, GridBox& box) const
{
    const lobject* object = getObject(manager);
    if (object == nullptr) {
        return false;
    }
    if (!mHasBox) {
        BoundingBox bounds(kBoxKindXY);
        object->addToBounds(view, bounds);
        if (!bounds.isValid()) {
            return false;
        }
        mBox = {bounds.minX, bounds.maxX, bounds.minY, bounds.maxY};
        mHasBox = true;
    }
    box = mBox;
    return true;
}

void PartitionEntry::remapID(const idManager& manager)
{
    mID = manager.translateID(mID);
    cacheObject(nullptr, nullptr);
}

// --- ObjGridPolicy -----------------------------------------------------------

bool ObjGridPolicy::getBox(const PartitionEntry& entry, GridBox& box) const
{
    if (mManager == nullptr) {
        VIX_THROW(kVixNullPointer, "mManager");
    }
    return entry.getBox(*mManager, mView, box);
}

// --- dontPartition -------------------------------------------------------------

bool dontPartition::visit(lobject&)
{
    mResult = false;
    return true;
}

bool dontPartition::visit(pictframe&)
{
    mResult = true;
    return true;
}

bool dontPartition::visit(room& object)
{
    mResult = roomTypeOfInSpacePartitionManager(object) == 0;
    return true;
}

bool dontPartition::appliesTo(lobject& object)
{
    dontPartition visitor;
    object.accept(visitor);
    return visitor.getResult();
}

// --- SpacePartitionManager ------------------------------------------------------

SpacePartitionManager::RegenerateFunction::RegenerateFunction(const BoundingBox& bounds,
                                                              SpacePartitionManager& partition)
    : mPartition(partition)
{
    VIX_ASSERT(mPartition.isManaged());
    const idManager* ids = mPartition.isManaged() ? &mPartition.getManager().getIDManager() : nullptr;
    mPartition.mGrid.setPolicy(ObjGridPolicy(mPartition.mView, ids));
    mPartition.mGrid.reset({Grid::Range(bounds.minX, bounds.maxX), Grid::Range(bounds.minY, bounds.maxY)},
                           mPartition.mGridSize, mPartition.getGridRows());
}

SpacePartitionManager::SpacePartitionManager(managedDocument& document, TovelView* view, int32_t updateMode,
                                             int32_t gridSize)
    : ManagedObject(document), mUpdateMode(updateMode), mView(view), mClasses(std::make_unique<ObjectClasses>())
{
    const uint32_t size = static_cast<uint32_t>(gridSize);
    mGridSize = size == 0 ? 1 : static_cast<int32_t>(std::min<uint32_t>(size, kMaxGridSize));
}

SpacePartitionManager::~SpacePartitionManager() = default;

void SpacePartitionManager::add(lobject& object)
{
    lobject* root = object.getRootOwner();
    const ManagedObject* managed = inDocument(mClasses->managedPart(root));
    if (managed == nullptr) {
        return;
    }
    EntrySet& target = mClasses->unpartitioned(object) ? mUnpartitioned : mPendingAdditions;
    // The entry starts out knowing its object, which the update then need
    // not look up; the next placement reads the object's bounds again.
    target.insert(PartitionEntry(managed->getID(), root, managed)).clearCachedBox();
}

void SpacePartitionManager::remove(lobject& object)
{
    auto queue = [this](lobject* item) {
        const ManagedObject* managed = inDocument(mClasses->managedPart(item));
        if (managed == nullptr) {
            return;
        }
        const PartitionEntry entry(managed->getID());
        mPendingRemovals.insert(entry).clearCachedBox();
        mPendingAdditions.erase(entry);
        mUnpartitioned.erase(entry);
    };
    queue(&object);
    queue(object.getRootOwner());
}

void SpacePartitionManager::update()
{
    // A query is walking the grid.
    if (mBusy) {
        return;
    }
    const SimpleTimer timer("SpacePartitionManager::update");
    const bool sliced = mUpdateMode == kTimeSlicedUpdates;
    if (!applyQueue(mPendingRemovals, sliced, timer, [this](const PartitionEntry& entry) { mGrid.remove(entry); })) {
        return;
    }
    mGrid.reserve(mGrid.getEntryCount() + mPendingAdditions.size());
    if (!applyQueue(mPendingAdditions, sliced, timer, [this](const PartitionEntry& entry) { mGrid.insert(entry); })) {
        return;
    }
    // Too much lies outside the laid-out rectangle: widen it.
    if (10LL * static_cast<long long>(mGrid.getOverflow().size()) >= static_cast<long long>(mGrid.getPlacementCount())) {
        mGrid.grow();
    }
}

void SpacePartitionManager::visitNear(const Location2& point, double radius, const Operation& operation)
{
    visitBox(GridBox{point.x - radius, point.x + radius, point.y - radius, point.y + radius}, operation);
}

void SpacePartitionManager::visitBox(const GridBox& query, const Operation& operation)
{
    if (mUpdateMode == kCompleteUpdates) {
        update();
    }
    VIX_ASSERT(isManaged());
    if (!isManaged()) {
        // Without a document no id can be resolved.
        return;
    }
    const bool nested = mBusy;
    const FlagGuard busy(mBusy);
    const idManager& ids = getManager().getIDManager();
    // Each object is handed out once per query, however many cells (or the
    // overflow list and a queue) hold it: the mark of its current id is the
    // number of the query that handed it out last. A query run from another
    // query's operation keeps marks of its own.
    std::vector<uint32_t> nestedMarks;
    std::vector<uint32_t>& marks = nested ? nestedMarks : mVisitMarks;
    uint32_t stamp = 1;
    if (!nested) {
        if (++mVisitStamp == 0) {
            std::fill(mVisitMarks.begin(), mVisitMarks.end(), 0u);
            mVisitStamp = 1;
        }
        stamp = mVisitStamp;
    }
    auto handOut = [&](const PartitionEntry& entry) {
        // A resolved id is an index of the id table.
        uint32_t index = 0;
        lobject* object = entry.getObject(ids, &index);
        if (object == nullptr) {
            return;
        }
        if (index >= marks.size()) {
            marks.resize(std::max<size_t>(ids.tableSize(), size_t(index) + 1), 0u);
        }
        if (marks[index] == stamp) {
            return;
        }
        marks[index] = stamp;
        operation(*object);
    };
    // The operation may queue changes; the queues are walked as they stood.
    const std::vector<PartitionEntry> additions(mPendingAdditions.begin(), mPendingAdditions.end());
    for (const PartitionEntry& entry : additions) {
        handOut(entry);
    }
    mGrid.visit(query, handOut, mPendingRemovals);
    // Removing an object takes it out of this set, so an id found here that
    // also waits for removal is an object that was added again since: it is
    // handed out like every other member.
    const std::vector<PartitionEntry> unpartitioned(mUnpartitioned.begin(), mUnpartitioned.end());
    for (const PartitionEntry& entry : unpartitioned) {
        handOut(entry);
    }
}

void SpacePartitionManager::remapIDs()
{
    if (!isManaged()) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "isManaged()");
        VIX_THROW(kVixRequiredConditionFailed, "isManaged()");
    }
    const idManager& ids = getManager().getIDManager();
    mGrid.remapIDs(ids);
    mPendingAdditions = remapSet(mPendingAdditions, ids);
    mPendingRemovals = remapSet(mPendingRemovals, ids);
    mUnpartitioned = remapSet(mUnpartitioned, ids);
}

int32_t SpacePartitionManager::gridSizeForObjectCount(size_t objectCount)
{
    const double size = std::trunc(std::sqrt(double(objectCount) / 10.0));
    return static_cast<int32_t>(std::clamp(size, 1.0, double(kMaxGridSize)));
}

bool regeneratePartition(SpacePartitionManager& partition, const std::vector<lobject*>& objects)
{
    BoundingBox bounds(kBoxKindXY);
    partition.reserveAdditions(objects.size());
    // Queueing does not look at the grid, so into queues that hold nothing
    // yet each object is queued as its bounds are read: it is read once,
    // while it is in the caches, rather than in a second pass after the
    // grid is laid out. A box that is not valid then leaves them empty again.
    if (partition.mPendingAdditions.empty() && partition.mUnpartitioned.empty()) {
        for (lobject* object : objects) {
            if (object != nullptr) {
                object->addToBounds(partition.getView(), bounds);
                partition.add(*object);
            }
        }
        if (!bounds.isValid()) {
            partition.mPendingAdditions.clear();
            partition.mUnpartitioned.clear();
            return false;
        }
        const SpacePartitionManager::RegenerateFunction regenerate(bounds, partition);
        return true;
    }
    for (const lobject* object : objects) {
        if (object != nullptr) {
            object->addToBounds(partition.getView(), bounds);
        }
    }
    if (!bounds.isValid()) {
        return false;
    }
    const SpacePartitionManager::RegenerateFunction regenerate(bounds, partition);
    for (lobject* object : objects) {
        if (object != nullptr) {
            regenerate(*object);
        }
    }
    return true;
}
