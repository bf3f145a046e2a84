// The spatial index: the grid of cells and its overflow list, the queued
// additions and removals with their (time-sliced) update, the objects every
// query returns, and the renumbering of ids.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <cmath>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/ArchitecturalBlockComponent.h"
#include "common/ReportWatch.h"
#include "document/baseIOStream.h"
#include "error/VixException.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location2.h"
#include "images/pictframe.h"
#include "model/GridArray.h"
#include "model/ObjectFactory.h"
#include "model/SpacePartitionManager.h"
#include "model/idManager.h"
#include "model/lobject.h"
#include "model/managedDocument.h"
#include "rooms/room.h"

namespace {

using testing_support::ReportWatch;

// A plan object whose bounds are a box of its own (or nothing).
class BoxObject : public lobject, public ManagedObject {
public:
    BoxObject(managedDocument& document, std::optional<GridBox> box) : ManagedObject(document), mBox(box) {}
    // Without an identity yet.
    explicit BoxObject(std::optional<GridBox> box) : mBox(box) {}

    void addToBounds(TovelView*, BoundingBox& bounds) const override
    {
        if (mDelay.count() > 0) {
            std::this_thread::sleep_for(mDelay);
        }
        if (mBox) {
            bounds.extendXY(Location2(mBox->xMin, mBox->yMin));
            bounds.extendXY(Location2(mBox->xMax, mBox->yMax));
        }
    }

    std::optional<GridBox> mBox;
    // How long reading the bounds takes.
    std::chrono::milliseconds mDelay{0};
};

// An outdoor room (type 0) with an identity in the document.
class ManagedRoom : public room {
public:
    explicit ManagedRoom(managedDocument& document)
    {
        setDocument(document);
        setRoomType(0);
    }
};

// A part whose owner is another object (its root owner).
class OwnedPart : public pictframe {
public:
    explicit OwnedPart(lobject& owner) { mLink.setOwner(&owner); }
    ArchitecturalBlockComponent* getOwnerLink() const override { return &mLink; }

private:
    mutable ArchitecturalBlockComponent mLink;
};

simpleID idOf(const lobject& object)
{
    return dynamic_cast<const ManagedObject&>(object).getID();
}

GridBox squareInSpatialIndex(double x, double y, double size)
{
    return {x, x + size, y, y + size};
}

class SpatialIndexTest : public ::testing::Test {
protected:
    // Declared first, so that the objects leave it before it goes.
    managedDocument document;
    std::vector<std::unique_ptr<lobject>> objects;

    BoxObject& addBox(std::optional<GridBox> box)
    {
        objects.push_back(std::make_unique<BoxObject>(document, box));
        return static_cast<BoxObject&>(*objects.back());
    }
    template <class T>
    T& addObject()
    {
        objects.push_back(std::make_unique<T>(document));
        return static_cast<T&>(*objects.back());
    }
    // A picture frame from the object factory, joined to the document.
    lobject& addFrame()
    {
        objects.emplace_back(createObject(38, nullptr));
        dynamic_cast<ManagedObject&>(*objects.back()).setDocument(document);
        return *objects.back();
    }

    std::vector<lobject*> all() const
    {
        std::vector<lobject*> list;
        for (const auto& object : objects) {
            list.push_back(object.get());
        }
        return list;
    }

    std::unique_ptr<SpacePartitionManager> makeIndex(int32_t mode, int32_t gridSize)
    {
        auto index = std::make_unique<SpacePartitionManager>(document, nullptr, mode, gridSize);
        EXPECT_TRUE(regeneratePartition(*index, all()));
        return index;
    }

    // Updates until every queue is applied.
    static void settle(SpacePartitionManager& index)
    {
        do {
            index.update();
        } while (!index.getPendingAdditions().empty() || !index.getPendingRemovals().empty());
    }

    // The ids handed out by a query, in the order they came.
    static std::vector<simpleID> near(SpacePartitionManager& index, Location2 point, double radius)
    {
        std::vector<simpleID> ids;
        index.visitNear(point, radius, [&](lobject& object) { ids.push_back(idOf(object)); });
        return ids;
    }

    static std::multiset<uint32_t> values(const std::vector<simpleID>& ids)
    {
        std::multiset<uint32_t> set;
        for (const simpleID id : ids) {
            set.insert(id.value());
        }
        return set;
    }
};

// --- Grid sizes -------------------------------------------------------------------

TEST(SpatialIndexGridSize, CadBlockGridFollowsObjectCount)
{
    struct Case {
        size_t objects;
        int32_t size;
    };
    const Case cases[] = {{0, 1},       {9, 1},        {39, 1},         {40, 2},       {999, 9},
                          {1000, 10},   {1209, 10},    {1210, 11},      {15999, 39},   {16000, 40},
                          {100000, 40}, {SIZE_MAX, 40}};
    for (const Case& c : cases) {
        EXPECT_EQ(SpacePartitionManager::gridSizeForObjectCount(c.objects), c.size) << c.objects;
    }
}

TEST(SpatialIndexGridSize, AFineGridKeepsTenObjectsToACellPastTheWindowsCap)
{
    struct Case {
        size_t objects;
        int32_t size;
    };
    const Case cases[] = {{0, 1}, {999, 9}, {16000, 40}, {100000, 100}, {10000000, 1000}, {SIZE_MAX, 1000}};
    for (const Case& c : cases) {
        EXPECT_EQ(SpacePartitionManager::fineGridSizeForObjectCount(c.objects), c.size) << c.objects;
    }
}

TEST_F(SpatialIndexTest, AFineGridSizeSetBeforeTheLayoutIsTheGridsAndFindsWhatTheCoarseOneFinds)
{
    for (size_t i = 0; i < 6000; ++i) {
        addBox(squareInSpatialIndex(double(i % 100) * 10.0, double(i / 100) * 10.0, 2.0));
    }
    auto coarse = makeIndex(SpacePartitionManager::kCompleteUpdates, 40);
    auto fine = std::make_unique<SpacePartitionManager>(document, nullptr, SpacePartitionManager::kCompleteUpdates, 40);
    fine->setFineGridSize(90);
    ASSERT_TRUE(regeneratePartition(*fine, all()));
    EXPECT_EQ(fine->getGrid().getCountX(), 90);
    EXPECT_EQ(fine->getGrid().getCountY(), 90);
    // Every box within reach is answered, and nothing the coarse grid would
    // not answer; the smaller cells answer fewer besides.
    size_t fineCount = 0;
    size_t coarseCount = 0;
    for (const Location2& at : {Location2(2.0, 2.0), Location2(505.0, 303.0), Location2(990.0, 590.0)}) {
        const std::multiset<uint32_t> fromFine = values(near(*fine, at, 12.0));
        const std::multiset<uint32_t> fromCoarse = values(near(*coarse, at, 12.0));
        for (size_t i = 0; i < 6000; ++i) {
            const double x = double(i % 100) * 10.0;
            const double y = double(i / 100) * 10.0;
            if (std::fabs(x - at.x) <= 14.0 && std::fabs(y - at.y) <= 14.0) {
                EXPECT_EQ(fromFine.count(idOf(*objects[i]).value()), 1u) << i;
            }
        }
        for (const uint32_t id : fromFine) {
            EXPECT_EQ(fromCoarse.count(id), 1u) << id;
        }
        fineCount += fromFine.size();
        coarseCount += fromCoarse.size();
    }
    EXPECT_LT(fineCount, coarseCount);
    // Out of range sizes are held to the fine limits.
    fine->setFineGridSize(0);
    EXPECT_EQ(fine->getGridSize(), 1);
    fine->setFineGridSize(5000);
    EXPECT_EQ(fine->getGridSize(), SpacePartitionManager::kMaxFineGridSize);
    // A count for each axis: the grid is laid out with them, each held to
    // the same limits, and a single size again makes both the same.
    fine->setFineGridSize(60, 20);
    ASSERT_TRUE(regeneratePartition(*fine, all()));
    EXPECT_EQ(fine->getGrid().getCountX(), 60);
    EXPECT_EQ(fine->getGrid().getCountY(), 20);
    // Every box within reach is answered, once, and nothing farther than two
    // cells of its own axis beyond the reach (cells of about 17 across x and
    // 30 across y).
    for (const Location2& at : {Location2(2.0, 2.0), Location2(505.0, 303.0), Location2(990.0, 590.0)}) {
        const std::multiset<uint32_t> fromFine = values(near(*fine, at, 12.0));
        for (size_t i = 0; i < 6000; ++i) {
            const double dx = std::fabs(double(i % 100) * 10.0 - at.x);
            const double dy = std::fabs(double(i / 100) * 10.0 - at.y);
            const size_t count = fromFine.count(idOf(*objects[i]).value());
            if (dx <= 14.0 && dy <= 14.0) {
                EXPECT_EQ(count, 1u) << i;
            } else if (dx > 14.0 + 2.0 * 17.0 || dy > 14.0 + 2.0 * 30.0) {
                EXPECT_EQ(count, 0u) << i;
            }
        }
    }
    fine->setFineGridSize(0, 5000);
    EXPECT_EQ(fine->getGridSize(), 1);
    EXPECT_EQ(fine->getGridRows(), SpacePartitionManager::kMaxFineGridSize);
    fine->setFineGridSize(7);
    EXPECT_EQ(fine->getGridRows(), 7);
}

TEST_F(SpatialIndexTest, CadBlockContentsGetTheirGrid)
{
    struct Case {
        size_t objects;
        int32_t cells;
    };
    for (const Case c : {Case{9, 1}, Case{1000, 10}, Case{16000, 40}}) {
        objects.clear();
        for (size_t i = 0; i < c.objects; ++i) {
            addBox(squareInSpatialIndex(double(i % 200) * 10.0, double(i / 200) * 10.0, 5.0));
        }
        const int32_t size = SpacePartitionManager::gridSizeForObjectCount(objects.size());
        auto index = makeIndex(SpacePartitionManager::kCompleteUpdates, size);
        EXPECT_EQ(index->getGrid().getCountX(), c.cells) << c.objects;
        EXPECT_EQ(index->getGrid().getCountY(), c.cells) << c.objects;
        // A CAD block's manager updates in full before each query.
        EXPECT_EQ(values(near(*index, Location2(2.0, 2.0), 1.0)).count(idOf(*objects[0]).value()), 1u) << c.objects;
        EXPECT_TRUE(index->getPendingAdditions().empty());
        EXPECT_EQ(index->getGrid().getEntryCount(), c.objects);
    }
}

TEST_F(SpatialIndexTest, ConstructorBoundsTheGridSize)
{
    struct Case {
        int32_t given;
        int32_t used;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{17, 17}, Case{40, 40}, Case{41, 40}, Case{100, 40}, Case{-1, 40}}) {
        SpacePartitionManager index(document, nullptr, SpacePartitionManager::kTimeSlicedUpdates, c.given);
        EXPECT_EQ(index.getGridSize(), c.used) << c.given;
        EXPECT_TRUE(index.isManaged());
    }
}

TEST_F(SpatialIndexTest, EmptyManagerKeepsTheDefaultGrid)
{
    SpacePartitionManager index(document, nullptr, SpacePartitionManager::kTimeSlicedUpdates, 40);
    // The update of an empty grid still widens it over its (empty) overflow.
    index.update();
    const auto& grid = index.getGrid();
    EXPECT_EQ(grid.getCountX(), 20);
    EXPECT_EQ(grid.getCountY(), 20);
    EXPECT_EQ(grid.getExtents()[0], std::make_pair(-100000000.0, 100000000.0));
    EXPECT_EQ(grid.getExtents()[1], std::make_pair(-100000000.0, 100000000.0));
    EXPECT_TRUE(near(index, Location2(0.0, 0.0), 1e9).empty());
}

// --- What goes into the grid ------------------------------------------------------

TEST(SpatialIndexDontPartition, FactoryObjects)
{
    struct Case {
        int16_t type;
        bool unpartitioned;
    };
    // Picture frames (38) are unpartitioned; new rooms (23, untyped until the
    // rebuild types them), CAD blocks (97) and polylines (36) are placed.
    for (const Case c : {Case{38, true}, Case{23, false}, Case{97, false}, Case{36, false}}) {
        std::unique_ptr<lobject> object(createObject(c.type, nullptr));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(dontPartition::appliesTo(*object), c.unpartitioned) << c.type;
    }
}

TEST_F(SpatialIndexTest, ObjectsOutsideTheDocumentAreNotIndexed)
{
    addBox(squareInSpatialIndex(0.0, 0.0, 10.0));
    auto index = makeIndex(SpacePartitionManager::kTimeSlicedUpdates, 40);
    settle(*index);
    // A frame that has not joined the document, and a room (no identity).
    for (const int16_t type : {38, 23}) {
        std::unique_ptr<lobject> object(createObject(type, nullptr));
        index->add(*object);
        index->remove(*object);
    }
    EXPECT_TRUE(index->getUnpartitioned().empty());
    EXPECT_TRUE(index->getPendingAdditions().empty());
    EXPECT_TRUE(index->getPendingRemovals().empty());
}

TEST_F(SpatialIndexTest, FramesAndOutdoorRoomsComeBackFromEveryQuery)
{
    for (const int32_t mode : {SpacePartitionManager::kCompleteUpdates, SpacePartitionManager::kTimeSlicedUpdates}) {
        objects.clear();
        addBox(squareInSpatialIndex(0.0, 0.0, 10.0));
        addBox(squareInSpatialIndex(100.0, 100.0, 10.0));
        const simpleID frame = idOf(addFrame());
        const simpleID outdoors = idOf(addObject<ManagedRoom>());
        auto index = makeIndex(mode, 40);
        EXPECT_EQ(index->getUnpartitioned().size(), 2u);
        EXPECT_EQ(index->getUnpartitioned().count(PartitionEntry(frame)), 1u);
        EXPECT_EQ(index->getUnpartitioned().count(PartitionEntry(outdoors)), 1u);
        for (const bool updated : {false, true}) {
            if (updated) {
                settle(*index);
            }
            // Near each box, in an empty region, far outside the plan.
            for (const Location2 point : {Location2(5.0, 5.0), Location2(105.0, 105.0), Location2(55.0, 0.0),
                                          Location2(-1e6, -1e6), Location2(5005.0, 5005.0)}) {
                const auto found = values(near(*index, point, 1.0));
                EXPECT_EQ(found.count(frame.value()), 1u) << mode << updated << point.x;
                EXPECT_EQ(found.count(outdoors.value()), 1u) << mode << updated << point.x;
            }
        }
        // Neither takes a place in the grid.
        EXPECT_EQ(index->getGrid().getEntryCount(), 2u);
    }
}

TEST_F(SpatialIndexTest, ChangedFrameStaysInEveryQuery)
{
    addBox(squareInSpatialIndex(0.0, 0.0, 10.0));
    auto& frame = addFrame();
    auto index = makeIndex(SpacePartitionManager::kTimeSlicedUpdates, 40);
    settle(*index);
    // A changed object is removed and added again; until the next update the
    // frame is both queued for removal and in the set every query returns.
    index->remove(frame);
    index->add(frame);
    EXPECT_EQ(values(near(*index, Location2(-500.0, -500.0), 1.0)).count(idOf(frame).value()), 1u);
    index->remove(frame);
    EXPECT_EQ(values(near(*index, Location2(-500.0, -500.0), 1.0)).count(idOf(frame).value()), 0u);
    index->update();
    index->add(frame);
    EXPECT_EQ(values(near(*index, Location2(-500.0, -500.0), 1.0)).count(idOf(frame).value()), 1u);
}

TEST_F(SpatialIndexTest, PartsAreIndexedByTheirRootOwner)
{
    auto& owner = addBox(squareInSpatialIndex(0.0, 0.0, 10.0));
    auto& other = addBox(squareInSpatialIndex(50.0, 50.0, 10.0));
    auto index = makeIndex(SpacePartitionManager::kTimeSlicedUpdates, 40);
    settle(*index);
    // The part is a frame: its owner joins the set every query returns.
    OwnedPart part(other);
    index->add(part);
    EXPECT_EQ(values(near(*index, Location2(5.0, 5.0), 1.0)),
              (std::multiset<uint32_t>{idOf(owner).value(), idOf(other).value()}));
    // Removing the part queues its root owner.
    index->remove(part);
    EXPECT_EQ(index->getPendingRemovals().count(PartitionEntry(idOf(other))), 1u);
    EXPECT_TRUE(index->getUnpartitioned().empty());
    settle(*index);
    EXPECT_EQ(values(near(*index, Location2(55.0, 55.0), 1.0)), (std::multiset<uint32_t>{}));
}

// --- Queries, additions, removals and updates ----------------------------------------

TEST_F(SpatialIndexTest, QueryRightAfterAddFindsTheObject)
{
    addBox(squareInSpatialIndex(0.0, 0.0, 10.0));
    addBox(squareInSpatialIndex(990.0, 990.0, 10.0));
    auto index = makeIndex(SpacePartitionManager::kTimeSlicedUpdates, 10);
    settle(*index);
    auto& added = addBox(squareInSpatialIndex(500.0, 500.0, 10.0));
    index->add(added);
    // Queued, not placed: every query returns it.
    EXPECT_EQ(values(near(*index, Location2(5.0, 5.0), 1.0)).count(idOf(added).value()), 1u);
    EXPECT_EQ(values(near(*index, Location2(505.0, 505.0), 1.0)).count(idOf(added).value()), 1u);
    index->update();
    EXPECT_TRUE(index->getPendingAdditions().empty());
    EXPECT_EQ(values(near(*index, Location2(505.0, 505.0), 1.0)), (std::multiset<uint32_t>{idOf(added).value()}));
    EXPECT_EQ(values(near(*index, Location2(5.0, 5.0), 1.0)).count(idOf(added).value()), 0u);
}

TEST_F(SpatialIndexTest, RemovedObjectIsGone)
{
    auto& kept = addBox(squareInSpatialIndex(0.0, 0.0, 10.0));
    auto& removed = addBox(squareInSpatialIndex(5.0, 5.0, 10.0));
    addBox(squareInSpatialIndex(990.0, 990.0, 10.0));
    auto index = makeIndex(SpacePartitionManager::kTimeSlicedUpdates, 10);
    settle(*index);
    const int32_t placements = index->getGrid().getPlacementCount();
    index->remove(removed);
    // Queued: its placements are skipped.
    EXPECT_EQ(values(near(*index, Location2(8.0, 8.0), 1.0)), (std::multiset<uint32_t>{idOf(kept).value()}));
    index->update();
    EXPECT_EQ(values(near(*index, Location2(8.0, 8.0), 1.0)), (std::multiset<uint32_t>{idOf(kept).value()}));
    EXPECT_EQ(index->getGrid().getEntryCount(), 2u);
    EXPECT_EQ(index->getGrid().getPlacementCount(), placements - 1);
    // Removing an object queued for addition drops it from the queue.
    auto& late = addBox(squareInSpatialIndex(500.0, 500.0, 1.0));
    index->add(late);
    index->remove(late);
    EXPECT_TRUE(index->getPendingAdditions().empty());
    EXPECT_EQ(values(near(*index, Location2(500.5, 500.5), 1.0)), (std::multiset<uint32_t>{}));
}

TEST_F(SpatialIndexTest, UpdatedObjectMovesToItsNewPlace)
{
    auto& moved = addBox(squareInSpatialIndex(0.0, 0.0, 10.0));
    addBox(squareInSpatialIndex(990.0, 990.0, 10.0));
    auto index = makeIndex(SpacePartitionManager::kTimeSlicedUpdates, 10);
    settle(*index);
    const std::multiset<uint32_t> justMoved{idOf(moved).value()};
    moved.mBox = squareInSpatialIndex(600.0, 300.0, 10.0);
    index->remove(moved);
    index->add(moved);
    // Before the update: once, through the queue, not through its old cells.
    EXPECT_EQ(values(near(*index, Location2(5.0, 5.0), 1.0)), justMoved);
    EXPECT_EQ(values(near(*index, Location2(605.0, 305.0), 1.0)), justMoved);
    index->update();
    EXPECT_EQ(values(near(*index, Location2(5.0, 5.0), 1.0)), (std::multiset<uint32_t>{}));
    EXPECT_EQ(values(near(*index, Location2(605.0, 305.0), 1.0)), justMoved);
    EXPECT_EQ(index->getGrid().getEntryCount(), 2u);
}

TEST_F(SpatialIndexTest, QueryOfAnEmptyRegionFindsNothing)
{
    // 10 x 10 cells of 100 over (0, 1000); objects only in the corner cells.
    addBox(squareInSpatialIndex(0.0, 0.0, 10.0));
    addBox(squareInSpatialIndex(990.0, 990.0, 10.0));
    addBox(squareInSpatialIndex(990.0, 0.0, 10.0));
    auto index = makeIndex(SpacePartitionManager::kTimeSlicedUpdates, 10);
    settle(*index);
    struct Case {
        Location2 point;
        double radius;
    };
    const Case cases[] = {
        {Location2(500.0, 500.0), 5.0},    // the middle
        {Location2(450.0, 250.0), 120.0},  // several empty cells
        {Location2(-5000.0, 500.0), 5.0},  // left of the plan: the border cells
        {Location2(500.0, 5000.0), 5.0},   // above it
        {Location2(5000.0, 500.0), 50.0},  // right of it
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(near(*index, c.point, c.radius).empty()) << c.point.x << " " << c.point.y;
    }
}

TEST_F(SpatialIndexTest, ObjectsInManyCellsAreReportedOnce)
{
    // A wall across the plan, a slab over most of it, and a box partly
    // outside the laid-out rectangle (in cells and in the overflow list).
    auto& wall = addBox(GridBox{0.0, 1000.0, 500.0, 510.0});
    auto& slab = addBox(GridBox{100.0, 900.0, 100.0, 900.0});
    auto& corner = addBox(squareInSpatialIndex(0.0, 0.0, 10.0));
    addBox(squareInSpatialIndex(990.0, 990.0, 10.0));
    auto index = makeIndex(SpacePartitionManager::kTimeSlicedUpdates, 10);
    settle(*index);
    auto& outside = addBox(GridBox{950.0, 1200.0, 400.0, 420.0});
    index->add(outside);
    // Placed in cells and the overflow list, but not enough to grow the grid.
    index->update();
    ASSERT_EQ(index->getGrid().getOverflow().size(), 1u);
    ASSERT_GT(index->getGrid().getPlacementCount(), 80);
    struct Case {
        Location2 point;
        double radius;
        std::multiset<uint32_t> expected;
    };
    const uint32_t w = idOf(wall).value();
    const uint32_t s = idOf(slab).value();
    const uint32_t c = idOf(corner).value();
    const uint32_t o = idOf(outside).value();
    // The overflow list is part of every query.
    const Case cases[] = {
        {Location2(500.0, 500.0), 2000.0, {w, s, c, o, idOf(*objects[3]).value()}},
        {Location2(500.0, 505.0), 150.0, {w, s, o}},
        {Location2(970.0, 410.0), 5.0, {w, o}},
        {Location2(1100.0, 410.0), 5.0, {w, o}},
        {Location2(50.0, 50.0), 5.0, {c, s, o}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(values(near(*index, k.point, k.radius)), k.expected) << k.point.x << " " << k.point.y;
    }
    // Queued and placed at once (added twice without a removal): still once.
    index->add(wall);
    EXPECT_EQ(values(near(*index, Location2(500.0, 505.0), 150.0)), (std::multiset<uint32_t>{w, s, o}));
}

TEST_F(SpatialIndexTest, ResultOrderIsQueueThenCellsThenOverflowThenFrames)
{
    auto& first = addBox(squareInSpatialIndex(10.0, 10.0, 5.0));
    auto& second = addBox(squareInSpatialIndex(5.0, 5.0, 5.0));
    // Enough placements elsewhere that one box outside does not grow the grid.
    for (int i = 0; i < 9; ++i) {
        addBox(squareInSpatialIndex(990.0, 990.0, 10.0));
    }
    auto index = makeIndex(SpacePartitionManager::kTimeSlicedUpdates, 10);
    settle(*index);
    auto& frame = addFrame();
    auto& queued = addBox(squareInSpatialIndex(7.0, 7.0, 1.0));
    auto& outside = addBox(squareInSpatialIndex(-20.0, -20.0, 1.0));
    index->add(frame);
    index->add(outside);
    index->update();
    ASSERT_EQ(index->getGrid().getOverflow().size(), 1u);
    index->add(queued);
    // One cell holds the boxes in the order they were placed (id order).
    EXPECT_EQ(near(*index, Location2(8.0, 8.0), 1.0),
              (std::vector<simpleID>{idOf(queued), idOf(first), idOf(second), idOf(outside), idOf(frame)}));
}

TEST_F(SpatialIndexTest, ObjectWithEmptyBoundsIsNeverReturned)
{
    addBox(squareInSpatialIndex(0.0, 0.0, 10.0));
    auto index = makeIndex(SpacePartitionManager::kTimeSlicedUpdates, 40);
    settle(*index);
    auto& empty = addBox(std::nullopt);
    index->add(empty);
    index->update();
    EXPECT_TRUE(index->getPendingAdditions().empty());
    EXPECT_EQ(index->getGrid().getEntryCount(), 1u);
    EXPECT_EQ(values(near(*index, Location2(5.0, 5.0), 1e6)).count(idOf(empty).value()), 0u);
}

TEST_F(SpatialIndexTest, ARefillWithoutAValidBoxChangesNothing)
{
    // Objects without bounds, one of them a room of type 0 (unpartitioned).
    auto& first = addBox(std::nullopt);
    addBox(std::nullopt);
    auto& outdoors = addObject<ManagedRoom>();
    // A fresh manager, and one that holds queued and unpartitioned objects.
    SpacePartitionManager fresh(document, nullptr, SpacePartitionManager::kTimeSlicedUpdates, 40);
    EXPECT_FALSE(regeneratePartition(fresh, all()));
    EXPECT_TRUE(fresh.getPendingAdditions().empty());
    EXPECT_TRUE(fresh.getUnpartitioned().empty());
    EXPECT_EQ(fresh.getGrid().getCountX(), 20);

    std::vector<lobject*> boxless = all();
    auto& placed = addBox(squareInSpatialIndex(0.0, 0.0, 10.0));
    auto index = makeIndex(SpacePartitionManager::kTimeSlicedUpdates, 40);
    settle(*index);
    auto& waiting = addBox(squareInSpatialIndex(20.0, 0.0, 10.0));
    index->add(waiting);
    const size_t unpartitioned = index->getUnpartitioned().size();
    index->remove(outdoors);
    EXPECT_FALSE(regeneratePartition(*index, boxless));
    EXPECT_EQ(index->getPendingAdditions().size(), 1u);
    EXPECT_EQ(index->getPendingAdditions().count(PartitionEntry(idOf(waiting))), 1u);
    EXPECT_EQ(index->getPendingAdditions().count(PartitionEntry(idOf(first))), 0u);
    EXPECT_EQ(index->getUnpartitioned().size(), unpartitioned - 1);
    EXPECT_EQ(index->getGrid().getEntryCount(), 1u);
    EXPECT_EQ(values(near(*index, Location2(5.0, 5.0), 1.0)).count(idOf(placed).value()), 1u);
}

TEST_F(SpatialIndexTest, DeletedObjectIsSkipped)
{
    addBox(squareInSpatialIndex(0.0, 0.0, 10.0));
    addBox(squareInSpatialIndex(2.0, 2.0, 10.0));
    auto index = makeIndex(SpacePartitionManager::kTimeSlicedUpdates, 40);
    settle(*index);
    const simpleID gone = idOf(*objects[1]);
    objects.pop_back();
    EXPECT_EQ(values(near(*index, Location2(5.0, 5.0), 1.0)), (std::multiset<uint32_t>{idOf(*objects[0]).value()}));
    // A new object under the freed id is found as itself, not as the old one.
    objects.push_back(std::make_unique<BoxObject>(squareInSpatialIndex(500.0, 500.0, 1.0)));
    auto& reuse = static_cast<BoxObject&>(*objects.back());
    document.getIDManager().setObject(gone, idManager::ObjectPointer(&reuse, managedObjectDeleter<ManagedObject>(false)));
    reuse.setIdentity(gone, document);
    ASSERT_EQ(idOf(reuse), gone);
    lobject* handed = nullptr;
    index->visitNear(Location2(5.0, 5.0), 1.0, [&](lobject& object) {
        if (idOf(object) == gone) {
            handed = &object;
        }
    });
    EXPECT_EQ(handed, &reuse);
}

TEST_F(SpatialIndexTest, SinglePointContentsAreWidened)
{
    addBox(GridBox{25.0, 25.0, -4.0, -4.0});
    auto index = makeIndex(SpacePartitionManager::kTimeSlicedUpdates, 40);
    const auto& extents = index->getGrid().getExtents();
    const double epsilon = 10000.0 * DBL_EPSILON;
    EXPECT_EQ(extents[0], std::make_pair(25.0 - epsilon, 25.0 + epsilon));
    EXPECT_EQ(extents[1], std::make_pair(-4.0 - epsilon, -4.0 + epsilon));
    settle(*index);
    EXPECT_EQ(index->getGrid().getOverflow().size(), 0u);
    EXPECT_EQ(near(*index, Location2(25.0, -4.0), 0.0).size(), 1u);
}

TEST_F(SpatialIndexTest, GridGrowsWhenATenthLiesOutside)
{
    struct Case {
        int inside;
        bool grows;
    };
    // A 1 x 1 grid: every inside box is one placement, the outside one is
    // only in the overflow list.
    for (const Case c : {Case{9, true}, Case{10, false}, Case{20, false}}) {
        objects.clear();
        for (int i = 0; i < c.inside; ++i) {
            addBox(squareInSpatialIndex(double(i), 0.0, 1.0));
        }
        auto index = makeIndex(SpacePartitionManager::kTimeSlicedUpdates, 1);
        settle(*index);
        const auto before = index->getGrid().getExtents();
        auto& outside = addBox(squareInSpatialIndex(100.0, 100.0, 1.0));
        index->add(outside);
        index->update();
        const auto& grid = index->getGrid();
        if (c.grows) {
            EXPECT_EQ(grid.getExtents()[0], std::make_pair(0.0, 101.0)) << c.inside;
            EXPECT_EQ(grid.getExtents()[1], std::make_pair(0.0, 101.0)) << c.inside;
            EXPECT_TRUE(grid.getOverflow().empty()) << c.inside;
            EXPECT_EQ(grid.getPlacementCount(), c.inside + 1) << c.inside;
        } else {
            EXPECT_EQ(grid.getExtents(), before) << c.inside;
            EXPECT_EQ(grid.getOverflow().size(), 1u) << c.inside;
            EXPECT_EQ(grid.getPlacementCount(), c.inside + 1) << c.inside;
        }
        EXPECT_EQ(grid.getCountX(), 1);
        EXPECT_EQ(near(*index, Location2(100.5, 100.5), 0.1).size(), size_t(c.inside + 1)) << c.inside;
    }
}

TEST_F(SpatialIndexTest, TimeSlicedUpdateStopsAfterTheSlice)
{
    for (const int32_t mode : {SpacePartitionManager::kTimeSlicedUpdates, SpacePartitionManager::kCompleteUpdates}) {
        objects.clear();
        auto& slow = addBox(squareInSpatialIndex(0.0, 0.0, 1.0));
        addBox(squareInSpatialIndex(5.0, 5.0, 1.0));
        addBox(squareInSpatialIndex(9.0, 9.0, 1.0));
        auto index = makeIndex(mode, 40);
        // Reading the first object's bounds takes longer than a slice.
        slow.mDelay = std::chrono::milliseconds(150);
        index->update();
        slow.mDelay = std::chrono::milliseconds(0);
        if (mode == SpacePartitionManager::kTimeSlicedUpdates) {
            EXPECT_EQ(index->getGrid().getEntryCount(), 1u);
            EXPECT_EQ(index->getPendingAdditions().size(), 2u);
            EXPECT_EQ(index->getPendingAdditions().count(PartitionEntry(idOf(slow))), 0u);
            index->update();
        }
        EXPECT_EQ(index->getGrid().getEntryCount(), 3u) << mode;
        EXPECT_TRUE(index->getPendingAdditions().empty()) << mode;
    }
}

TEST_F(SpatialIndexTest, UpdateFromAQueryDoesNothing)
{
    addBox(squareInSpatialIndex(0.0, 0.0, 10.0));
    addBox(squareInSpatialIndex(50.0, 50.0, 10.0));
    auto index = makeIndex(SpacePartitionManager::kTimeSlicedUpdates, 40);
    int handed = 0;
    index->visitNear(Location2(0.0, 0.0), 1.0, [&](lobject&) {
        ++handed;
        index->update();
    });
    EXPECT_EQ(handed, 2);
    EXPECT_EQ(index->getPendingAdditions().size(), 2u);
    index->update();
    EXPECT_TRUE(index->getPendingAdditions().empty());
}

// --- Renumbering and failures -----------------------------------------------------------

TEST_F(SpatialIndexTest, RenumberedIdsAreTranslated)
{
    auto index = std::make_unique<SpacePartitionManager>(document, nullptr, SpacePartitionManager::kTimeSlicedUpdates, 40);
    auto& placed = addBox(squareInSpatialIndex(0.0, 0.0, 10.0));
    auto& anchor = addBox(squareInSpatialIndex(1000.0, 0.0, 10.0));
    auto& kept = addBox(squareInSpatialIndex(0.0, 100.0, 10.0));
    auto& queued = addBox(squareInSpatialIndex(200.0, 0.0, 10.0));
    auto& outdoors = addObject<ManagedRoom>();
    // As while a file is read: the objects carry the ids they had in the file.
    auto readAs = [](lobject& object, uint32_t stored) {
        memoryBufferIOStream stream;
        stream.writeUInt32(stored);
        stream.seek(0);
        dynamic_cast<ManagedObject&>(object).readIdentity(stream);
    };
    readAs(placed, 100);
    readAs(queued, 101);
    readAs(outdoors, 102);
    readAs(kept, 103);
    ASSERT_EQ(idOf(placed).value(), 100u);
    ASSERT_TRUE(regeneratePartition(*index, {&placed, &anchor, &kept}));
    settle(*index);
    index->add(outdoors);
    index->add(queued);
    index->remove(placed);
    index->add(placed);
    EXPECT_EQ(near(*index, Location2(5.0, 5.0), 1.0).size(), 3u);
    // After the read every object translates what it stores.
    document.getIDManager().finishRemapAll();
    ASSERT_NE(idOf(placed).value(), 100u);
    const std::multiset<uint32_t> all{idOf(placed).value(), idOf(queued).value(), idOf(outdoors).value()};
    EXPECT_EQ(values(near(*index, Location2(5.0, 5.0), 1.0)), all);
    EXPECT_EQ(index->getPendingRemovals().count(PartitionEntry(idOf(placed))), 1u);
    EXPECT_EQ(index->getUnpartitioned().count(PartitionEntry(idOf(outdoors))), 1u);
    // Placed before and untouched since: found under its new id, and removed
    // under it.
    EXPECT_EQ(values(near(*index, Location2(5.0, 105.0), 1.0)).count(idOf(kept).value()), 1u);
    settle(*index);
    EXPECT_EQ(values(near(*index, Location2(5.0, 5.0), 1.0)), (std::multiset<uint32_t>{idOf(placed).value(), idOf(outdoors).value()}));
    EXPECT_EQ(values(near(*index, Location2(205.0, 5.0), 1.0)), (std::multiset<uint32_t>{idOf(queued).value(), idOf(outdoors).value()}));
    const size_t entries = index->getGrid().getEntryCount();
    index->remove(kept);
    settle(*index);
    EXPECT_EQ(index->getGrid().getEntryCount(), entries - 1);
    EXPECT_EQ(values(near(*index, Location2(5.0, 105.0), 1.0)).count(idOf(kept).value()), 0u);
}

TEST_F(SpatialIndexTest, ManagerOutsideADocument)
{
    addBox(squareInSpatialIndex(0.0, 0.0, 10.0));
    auto index = makeIndex(SpacePartitionManager::kTimeSlicedUpdates, 40);
    index->releaseIdentity();
    ReportWatch watch;
    int handed = 0;
    index->visitNear(Location2(5.0, 5.0), 1.0, [&](lobject&) { ++handed; });
    EXPECT_EQ(handed, 0);
    EXPECT_EQ(watch.count("isManaged()"), 1);
    try {
        index->remapIDs();
        ADD_FAILURE() << "remapIDs went on without a document";
    } catch (const VixException& failure) {
        EXPECT_EQ(failure.getCode(), kVixRequiredConditionFailed);
        EXPECT_STREQ(failure.what(), "isManaged()");
    }
    EXPECT_EQ(watch.count("isManaged()"), 2);
    BoundingBox bounds(1);
    bounds.extendXY(Location2(0.0, 0.0));
    bounds.extendXY(Location2(10.0, 10.0));
    SpacePartitionManager::RegenerateFunction regenerate(bounds, *index);
    EXPECT_EQ(watch.count("mPartition.isManaged()"), 1);
}

TEST_F(SpatialIndexTest, UpdateWithoutLaidOutGridThrows)
{
    auto& box = addBox(squareInSpatialIndex(0.0, 0.0, 10.0));
    SpacePartitionManager index(document, nullptr, SpacePartitionManager::kTimeSlicedUpdates, 40);
    index.add(box);
    try {
        index.update();
        ADD_FAILURE() << "placed without an id manager";
    } catch (const VixException& failure) {
        EXPECT_EQ(failure.getCode(), kVixNullPointer);
        EXPECT_STREQ(failure.what(), "mManager");
    }
}

// --- The grid itself -----------------------------------------------------------------------

TEST(SpatialIndexGrid, CellRangeRoundsTheUpperIndexUp)
{
    struct Entry {
        bool operator<(const Entry&) const { return false; }
        bool operator==(const Entry&) const { return true; }
        void remapID(const idManager&) {}
    };
    struct Policy {
        bool getBox(const Entry&, GridBox&) const { return false; }
    };
    GridArray<Entry, Policy> grid;
    grid.reset({std::make_pair(0.0, 100.0), std::make_pair(-50.0, 50.0)}, 10, 4);
    struct Case {
        GridBox box;
        GridCellRange range;
    };
    const Case cases[] = {
        {{1.0, 2.0, -49.0, -48.0}, {0, 1, 0, 1}},     // inside the first cell: also the next
        {{10.0, 20.0, 0.0, 0.0}, {0, 2, 1, 2}},       // on cell borders
        {{95.0, 100.0, 40.0, 50.0}, {9, 9, 3, 3}},    // the last cell
        {{-500.0, -400.0, -500.0, -400.0}, {0, 0, 0, 0}}, // outside: clamped
        {{500.0, 600.0, 500.0, 600.0}, {9, 9, 3, 3}},
        {{-500.0, 500.0, -500.0, 500.0}, {0, 9, 0, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid.cellRange(c.box), c.range) << c.box.xMin << " " << c.box.yMin;
    }
    // The cell size is rounded up, so the upper bound maps into the last cell.
    EXPECT_GT(grid.getCellSizeX() * 10.0, 100.0);
    EXPECT_EQ(grid.getCell(9, 3).box.xMin, 9.0 * grid.getCellSizeX());
}

} // namespace
