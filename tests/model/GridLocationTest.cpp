// The grid's record of where each entry's copies are, against a plain model
// of the lists: entries arriving in ascending order, below the end of the
// record, taken out and placed again, placed twice, renumbered; and the
// spatial index filled with objects of classes laid out in different ways.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/BoundingBox.h"
#include "foundation/Location2.h"
#include "model/GridArray.h"
#include "model/SpacePartitionManager.h"
#include "model/lobject.h"
#include "model/managedDocument.h"

namespace {

// Renumbering of the test entries (see remapIDs below).
int32_t renumbered(int32_t id)
{
    // Pairs of ids become one, in the reverse order.
    return 100000 - id / 2;
}

struct Entry {
    int32_t id = 0;

    bool operator<(const Entry& other) const { return id < other.id; }
    bool operator==(const Entry& other) const { return id == other.id; }
    void remapID(const idManager&) { id = renumbered(id); }
};

struct Boxes {
    std::map<int32_t, GridBox> byID;
    bool getBox(const Entry& entry, GridBox& box) const
    {
        const auto found = byID.find(entry.id);
        if (found == byID.end()) {
            return false;
        }
        box = found->second;
        return true;
    }
};

using Grid = GridArray<Entry, Boxes>;

// The lists as the grid must hold them: every placement appended to the
// lists of the cells in range that the box overlaps (and to the overflow
// list), every copy of a removed entry taken out of every list.
class Model {
public:
    explicit Model(const Grid& grid)
        : mCells(static_cast<size_t>(grid.getCountX()) * static_cast<size_t>(grid.getCountY()))
    {
    }

    void insert(const Grid& grid, int32_t id, const GridBox& box)
    {
        const GridCellRange range = grid.cellRange(box);
        bool placed = false;
        for (int32_t j = range.yFirst; j <= range.yLast; ++j) {
            for (int32_t i = range.xFirst; i <= range.xLast; ++i) {
                if (grid.getCell(i, j).box.overlaps(box)) {
                    mCells[static_cast<size_t>(j * grid.getCountX() + i)].push_back(id);
                    placed = true;
                }
            }
        }
        const auto& extents = grid.getExtents();
        if (extents[0].first > box.xMin || extents[0].second < box.xMax || extents[1].first > box.yMin ||
            extents[1].second < box.yMax) {
            mOverflow.push_back(id);
            placed = true;
        }
        if (placed) {
            mLive.insert(id);
        }
    }

    void remove(int32_t id)
    {
        if (mLive.erase(id) == 0) {
            return;
        }
        for (auto& cell : mCells) {
            std::erase(cell, id);
        }
        std::erase(mOverflow, id);
    }

    void renumber()
    {
        for (auto& cell : mCells) {
            for (int32_t& id : cell) {
                id = renumbered(id);
            }
        }
        for (int32_t& id : mOverflow) {
            id = renumbered(id);
        }
        std::set<int32_t> live;
        for (const int32_t id : mLive) {
            live.insert(renumbered(id));
        }
        mLive = std::move(live);
    }

    // The grid's lists, entry count and placement count are the model's.
    void expectSameAs(const Grid& grid, const char* step) const
    {
        int32_t placements = 0;
        for (int32_t j = 0; j < grid.getCountY(); ++j) {
            for (int32_t i = 0; i < grid.getCountX(); ++i) {
                const auto& expected = mCells[static_cast<size_t>(j * grid.getCountX() + i)];
                EXPECT_EQ(ids(grid.getCell(i, j).entries), expected) << step << " cell " << i << " " << j;
                placements += static_cast<int32_t>(expected.size());
            }
        }
        EXPECT_EQ(ids(grid.getOverflow()), mOverflow) << step;
        placements += static_cast<int32_t>(mOverflow.size());
        EXPECT_EQ(grid.getEntryCount(), mLive.size()) << step;
        EXPECT_EQ(grid.getPlacementCount(), placements) << step;
    }

    const std::set<int32_t>& live() const { return mLive; }

    static std::vector<int32_t> ids(const Grid::List& entries)
    {
        std::vector<int32_t> out;
        for (const Entry& entry : entries) {
            out.push_back(entry.id);
        }
        return out;
    }

private:
    std::vector<std::vector<int32_t>> mCells;
    std::vector<int32_t> mOverflow;
    std::set<int32_t> mLive;
};

class GridLocationTest : public ::testing::Test {
protected:
    GridLocationTest()
    {
        grid.reset({std::make_pair(0.0, 1000.0), std::make_pair(0.0, 1000.0)}, 8, 8);
    }

    // Boxes of a few sizes, some sticking out of the laid-out rectangle.
    GridBox boxFor(int32_t id)
    {
        std::uniform_real_distribution<double> at(-50.0, 1000.0);
        std::uniform_real_distribution<double> size(1.0, 150.0);
        const double x = at(numbers);
        const double y = at(numbers);
        return {x, x + size(numbers), y, y + size(numbers) * (id % 3 == 0 ? 0.1 : 1.0)};
    }

    void insert(int32_t id)
    {
        if (boxes().byID.count(id) == 0) {
            boxes().byID[id] = boxFor(id);
        }
        model.insert(grid, id, boxes().byID[id]);
        grid.insert(Entry{id});
    }
    void remove(int32_t id)
    {
        model.remove(id);
        grid.remove(Entry{id});
    }

    Boxes& boxes() { return grid.getPolicy(); }

    // After a grow every entry is placed again in ascending order: each
    // list is sorted and holds the live entries whose box reaches the cell.
    void expectPlacedInOrderAfterGrow(const char* step)
    {
        grid.grow();
        for (int32_t j = 0; j < grid.getCountY(); ++j) {
            for (int32_t i = 0; i < grid.getCountX(); ++i) {
                std::vector<int32_t> expected;
                for (const int32_t id : model.live()) {
                    const GridBox& box = boxes().byID.at(id);
                    const GridCellRange range = grid.cellRange(box);
                    if (i >= range.xFirst && i <= range.xLast && j >= range.yFirst && j <= range.yLast &&
                        grid.getCell(i, j).box.overlaps(box)) {
                        expected.push_back(id);
                    }
                }
                EXPECT_EQ(Model::ids(grid.getCell(i, j).entries), expected) << step << " cell " << i << " " << j;
            }
        }
        EXPECT_TRUE(grid.getOverflow().empty()) << step;
        EXPECT_EQ(grid.getEntryCount(), model.live().size()) << step;
    }

    Grid grid;
    Model model{grid};
    std::mt19937 numbers{20240611u};
};

TEST_F(GridLocationTest, EntriesInAnyOrderAreTakenOutWholeAndPlacedAgainInOrder)
{
    // In order, then below the end of the record in falling order (more
    // than the late arrivals held apart), then every third taken out.
    for (int32_t id = 1200; id < 2000; ++id) {
        insert(id);
    }
    for (int32_t id = 1199; id >= 0; --id) {
        insert(id);
    }
    model.expectSameAs(grid, "filled");
    for (int32_t id = 0; id < 2000; id += 3) {
        remove(id);
    }
    model.expectSameAs(grid, "thinned");
    // Most of the rest taken out (the record is packed), some placed again,
    // some placed twice without being taken out, some taken out twice.
    for (int32_t id = 0; id < 2000; ++id) {
        if (id % 5 != 0) {
            remove(id);
        }
    }
    model.expectSameAs(grid, "emptied");
    for (int32_t id = 1999; id >= 0; id -= 7) {
        insert(id);
    }
    for (int32_t id = 0; id < 2000; id += 10) {
        insert(id);
        remove(id + 1);
    }
    model.expectSameAs(grid, "mixed");
    // A shuffled run of changes.
    std::uniform_int_distribution<int32_t> pick(0, 2400);
    for (int i = 0; i < 8000; ++i) {
        const int32_t id = pick(numbers);
        if (i % 3 == 0) {
            remove(id);
        } else {
            insert(id);
        }
    }
    model.expectSameAs(grid, "shuffled");
    // Every entry still placed is found and taken out whole.
    const std::set<int32_t> live = model.live();
    for (const int32_t id : live) {
        if (id % 4 == 1) {
            remove(id);
        }
    }
    model.expectSameAs(grid, "removed");
    expectPlacedInOrderAfterGrow("grown");
}

TEST_F(GridLocationTest, RenumberedEntriesThatBecomeOneKeepAllTheirCopies)
{
    for (int32_t id = 500; id < 1500; ++id) {
        insert(id);
    }
    for (int32_t id = 499; id >= 0; --id) {
        insert(id);
    }
    for (int32_t id = 0; id < 1500; id += 4) {
        remove(id);
    }
    managedDocument document;
    grid.remapIDs(document.getIDManager());
    model.renumber();
    model.expectSameAs(grid, "renumbered");
    // The box of a renumbered entry: that of either old one.
    std::map<int32_t, GridBox> renumberedBoxes;
    for (const auto& [id, box] : boxes().byID) {
        renumberedBoxes[renumbered(id)] = box;
    }
    boxes().byID = renumberedBoxes;
    // Removing a renumbered entry takes out the copies of both old ones.
    for (int32_t id = renumbered(1499); id <= renumbered(0); id += 3) {
        remove(id);
    }
    model.expectSameAs(grid, "removed");
    expectPlacedInOrderAfterGrow("grown");
}

// --- The index over objects of several classes --------------------------------------

void extendByBox(BoundingBox& bounds, const GridBox& box)
{
    bounds.extendXY(Location2(box.xMin, box.yMin));
    bounds.extendXY(Location2(box.xMax, box.yMax));
}

// Plan objects whose managed part lies at different places in the object.
class LobjectFirst : public lobject, public ManagedObject {
public:
    LobjectFirst(managedDocument& document, const GridBox& box) : ManagedObject(document), mBox(box) {}
    void addToBounds(TovelView*, BoundingBox& bounds) const override { extendByBox(bounds, mBox); }

    GridBox mBox;
};

class ManagedFirst : public ManagedObject, public lobject {
public:
    ManagedFirst(managedDocument& document, const GridBox& box) : ManagedObject(document), mBox(box) {}
    void addToBounds(TovelView*, BoundingBox& bounds) const override { extendByBox(bounds, mBox); }

    double mPadding[3] = {};
    GridBox mBox;
};

// Without an identity: never indexed.
class Unmanaged : public lobject {
public:
    void addToBounds(TovelView*, BoundingBox& bounds) const override { extendByBox(bounds, {0.0, 1000.0, 0.0, 1000.0}); }
};

// The candidates of a query whose bounds hold the point.
std::vector<lobject*> hitsAt(SpacePartitionManager& index, const Location2& point)
{
    std::vector<lobject*> hits;
    index.visitNear(point, 1.0, [&](lobject& object) {
        BoundingBox box(1);
        object.addToBounds(nullptr, box);
        if (box.minX <= point.x && point.x <= box.maxX && box.minY <= point.y && point.y <= box.maxY) {
            hits.push_back(&object);
        }
    });
    return hits;
}

TEST(SpatialIndexClasses, ObjectsOfInterleavedClassesAreFoundAsThemselves)
{
    managedDocument document;
    std::vector<std::unique_ptr<lobject>> objects;
    std::vector<const ManagedObject*> managed;
    for (int i = 0; i < 300; ++i) {
        const GridBox box{double(i % 20) * 50.0, double(i % 20) * 50.0 + 10.0, double(i / 20) * 50.0,
                          double(i / 20) * 50.0 + 10.0};
        if (i % 3 == 0) {
            auto object = std::make_unique<ManagedFirst>(document, box);
            managed.push_back(object.get());
            objects.push_back(std::move(object));
        } else {
            auto object = std::make_unique<LobjectFirst>(document, box);
            managed.push_back(object.get());
            objects.push_back(std::move(object));
        }
        if (i % 7 == 0) {
            objects.push_back(std::make_unique<Unmanaged>());
            managed.push_back(nullptr);
        }
    }
    std::vector<lobject*> all;
    for (const auto& object : objects) {
        all.push_back(object.get());
    }
    SpacePartitionManager index(document, nullptr, SpacePartitionManager::kCompleteUpdates, 10);
    ASSERT_TRUE(regeneratePartition(index, all));
    index.update();
    EXPECT_EQ(index.getGrid().getEntryCount(), 300u);
    for (size_t k = 0; k < objects.size(); ++k) {
        if (managed[k] == nullptr) {
            continue;
        }
        BoundingBox box(1);
        objects[k]->addToBounds(nullptr, box);
        EXPECT_EQ(hitsAt(index, Location2(box.minX + 5.0, box.minY + 5.0)), std::vector<lobject*>{objects[k].get()})
            << k;
    }
    // Removal finds each object's entry by the id of its own managed part.
    for (size_t k = 0; k < objects.size(); k += 2) {
        index.remove(*objects[k]);
    }
    index.update();
    size_t kept = 0;
    for (size_t k = 0; k < objects.size(); ++k) {
        if (managed[k] == nullptr) {
            continue;
        }
        BoundingBox box(1);
        objects[k]->addToBounds(nullptr, box);
        EXPECT_EQ(hitsAt(index, Location2(box.minX + 5.0, box.minY + 5.0)).size(), k % 2 == 0 ? 0u : 1u) << k;
        kept += k % 2 == 0 ? 0 : 1;
    }
    EXPECT_EQ(index.getGrid().getEntryCount(), kept);
}

} // namespace
