#pragma once
// The spatial index of one set of plan objects: which objects may lie near a
// point, without walking every object of a plan. Plan windows keep one for
// each plan they show, CAD block definitions one for their contents, both
// only while "Use Space Partitioning" is on.
//
// Objects are kept by id, never by pointer, so the index survives objects
// being deleted, replaced, read and pasted. Changes are queued and applied
// by update (in slices of 0.1 s for plan windows, in full before every query
// for CAD blocks). A query is only a filter: it may hand out objects that are
// not near the point; the caller's operation does the exact test.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "model/GridArray.h"
#include "model/SortedEntrySet.h"
#include "model/Visitor.h"
#include "model/managedObject.h"
#include "model/simpleID.h"

class BoundingBox;
class Location2;
class TovelView;
class idManager;
class lobject;
class pictframe;
class room;

// One object of the index, by id. Entries are equal and ordered by the id
// value without its flag bit; the object pointer and the 2D box are caches.
class PartitionEntry {
public:
    explicit PartitionEntry(simpleID id) : mID(id) {}
    // The entry of an object known at hand: the object and its managed part
    // (which the id manager must hold at the id for the cache to serve).
    PartitionEntry(simpleID id, lobject* object, const ManagedObject* managed) : mID(id) { cacheObject(object, managed); }

    simpleID getID() const { return mID; }

    // The object, or null when the id manager holds no object at the id (the
    // cache is then cleared) or the object is no plan object. tableIndex, when
    // given, receives the index of the id in the manager's table.
    lobject* getObject(const idManager& manager, uint32_t* tableIndex = nullptr) const;
    // The object's 2D box, read through its bounds on first use and cached;
    // false for a dead id or an object whose bounds are empty.
    bool getBox(const idManager& manager, TovelView* view, GridBox& box) const;

    void clearCachedBox() const { mHasBox = false; }
    // The id after the document renumbered its objects; the cached object is
    // dropped.
    void remapID(const idManager& manager);

    friend bool operator==(const PartitionEntry& a, const PartitionEntry& b) { return a.mID == b.mID; }
    friend bool operator<(const PartitionEntry& a, const PartitionEntry& b) { return a.mID < b.mID; }

private:
    // The object and its managed part, which lie in one object: the managed
    // part is kept as its distance from the object.
    void cacheObject(lobject* object, const ManagedObject* managed) const;
    const ManagedObject* cachedManaged() const;

    simpleID mID;
    // Caches; an entry's place in a set depends on its id only. The flag and
    // the distance of the managed part share the word beside the id, so that
    // an entry (copied into every cell it lies in, into the queue and into
    // the grid's location table) takes 48 bytes rather than 64: filling the
    // index of a large plan is bound by the memory its copies take.
    mutable int32_t mManagedOffset : 31 = 0;
    mutable bool mHasBox : 1 = false;
    mutable lobject* mObject = nullptr;
    mutable GridBox mBox;
};

// How the grid gets the box of an entry: through the object's bounds in the
// view (null for CAD block contents), the id resolved in mManager.
class ObjGridPolicy {
public:
    ObjGridPolicy() = default;
    ObjGridPolicy(TovelView* view, const idManager* manager) : mView(view), mManager(manager) {}

    // Throws VixException 272000004 when there is no id manager.
    bool getBox(const PartitionEntry& entry, GridBox& box) const;

    TovelView* getView() const { return mView; }
    const idManager* getManager() const { return mManager; }

private:
    TovelView* mView = nullptr;
    const idManager* mManager = nullptr;
};

// Whether an object goes to the set that every query returns wherever it
// lies: picture frames and rooms of type 0.
class dontPartition : public BaseVisitor, public Visitor<lobject>, public Visitor<pictframe>, public Visitor<room> {
public:
    bool visit(lobject& object) override;
    bool visit(pictframe& object) override;
    bool visit(room& object) override;

    bool getResult() const { return mResult; }

    // Runs the visitor over the object.
    static bool appliesTo(lobject& object);

private:
    bool mResult = false;
};

class SpacePartitionManager : public ManagedObject {
public:
    using Grid = GridArray<PartitionEntry, ObjGridPolicy>;
    using EntrySet = SortedEntrySet<PartitionEntry>;
    using Operation = std::function<void(lobject&)>;

    // Update modes.
    static constexpr int32_t kCompleteUpdates = 0;
    static constexpr int32_t kTimeSlicedUpdates = 1;
    // The most cells on each axis, and the time one sliced update may take.
    static constexpr int32_t kMaxGridSize = 40;
    static constexpr double kUpdateTimeSlice = 0.1;

    // Refills a manager: lays the grid out over a box of the contents, then
    // queues every object it is called for.
    class RegenerateFunction {
    public:
        RegenerateFunction(const BoundingBox& bounds, SpacePartitionManager& partition);
        void operator()(lobject& object) const { mPartition.add(object); }

    private:
        SpacePartitionManager& mPartition;
    };

    // A managed object of the document, with the default grid. A grid size of
    // 0 becomes 1, one above kMaxGridSize (compared unsigned) kMaxGridSize.
    SpacePartitionManager(managedDocument& document, TovelView* view, int32_t updateMode, int32_t gridSize);
    ~SpacePartitionManager() override;
    SpacePartitionManager(const SpacePartitionManager&) = delete;
    SpacePartitionManager& operator=(const SpacePartitionManager&) = delete;

    // Queue the object (by its root owner's id) for placing, or for removal.
    void add(lobject& object);
    void remove(lobject& object);
    // Room in the pending additions for this many more objects.
    void reserveAdditions(size_t objects) { mPendingAdditions.reserve(objects); }
    // Applies the queues; in time-sliced mode it stops after the first object
    // that ends beyond kUpdateTimeSlice and goes on at the next call.
    void update();
    // Hands every candidate within the square of the radius around the point
    // to the operation, each object once: the queued additions (in id order),
    // the grid's candidates without the queued removals (cells by rows, then
    // the overflow list) and the objects every query returns (in id order).
    void visitNear(const Location2& point, double radius, const Operation& operation);
    // The same for the candidates within the box, in one pass over its cells
    // (a long narrow box asks each cell once).
    void visitBox(const GridBox& box, const Operation& operation);

    // Translates every stored id after the document renumbered its objects;
    // throws when the manager belongs to no document.
    void remapIDs() override;
    bool translatesIDs() const override { return true; }

    bool isManaged() const { return hasManager(); }

    const Grid& getGrid() const { return mGrid; }
    const EntrySet& getPendingAdditions() const { return mPendingAdditions; }
    const EntrySet& getPendingRemovals() const { return mPendingRemovals; }
    const EntrySet& getUnpartitioned() const { return mUnpartitioned; }
    int32_t getGridSize() const { return mGridSize; }
    int32_t getUpdateMode() const { return mUpdateMode; }
    TovelView* getView() const { return mView; }

    // The cells on each axis of the grid of a CAD block's contents:
    // trunc(sqrt(n / 10)) for n objects, at least 1 and at most kMaxGridSize.
    static int32_t gridSizeForObjectCount(size_t objectCount);

private:
    // What add and remove need to know of objects, found once per class.
    class ObjectClasses;

    // Empties the pending additions and the unpartitioned set when a refill
    // that queued into them finds no valid box.
    friend bool regeneratePartition(SpacePartitionManager& partition, const std::vector<lobject*>& objects);

    Grid mGrid;
    EntrySet mPendingAdditions;
    EntrySet mPendingRemovals;
    EntrySet mUnpartitioned;
    int32_t mGridSize;
    // The cells across y when they differ from those across x (0: the same).
    int32_t mGridRows = 0;
    int32_t mUpdateMode;
    bool mBusy = false;
    TovelView* mView;
    // Which query handed out the object at each id last (see visitNear).
    std::vector<uint32_t> mVisitMarks;
    uint32_t mVisitStamp = 0;
    std::unique_ptr<ObjectClasses> mClasses;

public:
    // --- Grids finer than the windows' ---------------------------------------------
    // The most cells on each axis an index of many small objects may ask for
    // (the floors' wall indexes), and the size it asks for: trunc(sqrt(n /
    // 10)) for n objects, at least 1 and at most kMaxFineGridSize.
    static constexpr int32_t kMaxFineGridSize = 1000;
    static int32_t fineGridSizeForObjectCount(size_t objectCount);
    // Sets the cells on each axis before the grid is laid out (1 to
    // kMaxFineGridSize).
    void setFineGridSize(int32_t gridSize);
    // The same with a count of its own for each axis, so that the cells of a
    // long narrow box stay about square.
    void setFineGridSize(int32_t columns, int32_t rows);
    // The cells across y: the grid size unless set apart.
    int32_t getGridRows() const { return mGridRows > 0 ? mGridRows : mGridSize; }
};

// The way owners fill a manager: the box of all objects through their bounds
// in the manager's view; when it is valid, the grid is laid out over it and
// every object is queued. False, with nothing changed, when the box is not
// valid (the owner then keeps no manager).
bool regeneratePartition(SpacePartitionManager& partition, const std::vector<lobject*>& objects);
