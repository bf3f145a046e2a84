#pragma once
// Which walls of a floor may lie near a place, through the model's spatial
// index (SpacePartitionManager) over the floor's walls. Queries answer the
// walls in the order of the floor's list, as a pass over every wall would
// meet them, so that a caller's "first wall found" is the same either way;
// a wall counts as near when its reference line's box, grown by its
// thickness, meets the query's box. Curved walls and walls outside the
// document's ids are answered by every query.
//
// An index is made from the floor's list as it stands; the floor's kept
// index (of) follows the floor's walls as each is updated.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/Location2.h"

class SpacePartitionManager;
class Wall;
class plan;

// The thicker of a wall's main part and, for a pony wall, its lower part.
double largestPartThickness(const Wall& wall);

class FloorWallIndex {
public:
    explicit FloorWallIndex(plan& floor);
    // An index laid out over the box for about this many walls, before they
    // are made: walls put into the floor's list later are placed into it as
    // they come, rather than the index being made again for each.
    FloorWallIndex(plan& floor, const Location2& low, const Location2& high, size_t expectedWalls);
    ~FloorWallIndex();
    FloorWallIndex(const FloorWallIndex&) = delete;
    FloorWallIndex& operator=(const FloorWallIndex&) = delete;

    // The walls whose grown boxes meet the box of the two points grown by the
    // margin, in list order.
    std::vector<Wall*> wallsNear(const Location2& a, const Location2& b, double margin) const;
    std::vector<Wall*> wallsNear(const Location2& point, double margin) const { return wallsNear(point, point, margin); }
    // Whether the index still describes the floor's list (its size is as it
    // was).
    bool matches(const plan& floor) const;
    // The largest main or lower part thickness of the indexed walls.
    double getLargestThickness() const { return mLargestThickness; }

    // The index the floor keeps, made on first use and again when walls were
    // put into the list without an update.
    static FloorWallIndex& of(plan& floor);
    // Makes the floor's kept index one laid out over the box (see above), for
    // work that puts many walls into the floor one after another.
    static FloorWallIndex& prepare(plan& floor, const Location2& low, const Location2& high, size_t expectedWalls);
    // A wall of a floor that keeps an index changed (its update): the index
    // takes its new place.
    static void noteWallChanged(Wall& wall);
    // The floor goes away, and its kept index with it.
    static void forgetFloor(const plan* floor);

private:
    // A wall every query answers, by its slot (a slot holding another wall
    // since is passed over).
    struct Everywhere {
        int32_t slot;
        Wall* wall;
    };
    void place(Wall& wall);
    // Places the walls put into the list past its size as it was.
    void placeNewWalls();
    // The slot the index holds for a wall in its grid; false for none.
    bool slotOf(const Wall& wall, int32_t& slot) const;

    plan& mFloor;
    std::unique_ptr<SpacePartitionManager> mPartition;
    std::vector<Everywhere> mEverywhere;
    // The slot of each wall in the spatial index; a slot that holds another
    // wall since is passed over. The walls indexed when the index was made
    // are kept in list order, with no table entry each: an index made for
    // one rebuild of a large floor's rooms spent much of its making and
    // freeing on the table. A wall placed since has its slot, or
    // kNotInGrid, in mSlots. A wall's own list index answers nearly every
    // query; the table of the first walls by wall is made the first time
    // one does not.
    static constexpr int32_t kNotInGrid = -1;
    std::vector<Everywhere> mIndexed;
    std::unordered_map<const Wall*, int32_t> mSlots;
    mutable std::unordered_map<const Wall*, int32_t> mIndexedSlots;
    // What the last placing of a wall queued in the grid, and after how many
    // queries: a wall's update reaches the walls joined to it, so that the
    // overlap pass places a long wall's neighbours again and again before the
    // next query reads the grid. The grid takes a placing's box only when a
    // query comes, so a placing repeated before then with the same identity,
    // slot and owner queues what the grid holds already.
    struct LastPlacing {
        uint64_t queries = 0;
        uint32_t id = 0;
        int32_t slot = 0;
        const void* owner = nullptr;
        bool inGrid = false;
    };
    std::unordered_map<const Wall*, LastPlacing> mLastPlacings;
    mutable uint64_t mQueries = 0;
    mutable bool mIndexedSlotsMade = false;
    int32_t mListSize = 0;
    // Laid out ahead over a box: walls put into the list are placed, not the
    // index made again.
    bool mGrowable = false;
    double mLargestThickness = 0.0;
    // The largest thickness by which a wall's box is grown: what the grid's
    // boxes (the wall's surfaces) may fall short of it.
    double mLargestGrow = 0.0;
};
