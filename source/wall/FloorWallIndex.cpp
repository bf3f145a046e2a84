#include "wall/FloorWallIndex.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "document/Document.h"
#include "document/plan.h"
#include "foundation/BoundingBox.h"
#include "model/SpacePartitionManager.h"
#include "wall/FloorAttachments.h"
#include "wall/Wall.h"

namespace {

constexpr int32_t kIndexBoxKindXY = 1;
// How much wider than it is the grid is asked about a box (see wallsNear),
// so that rounding never narrows it.
constexpr double kQuerySlack = 1.0e-9;

// The floors' kept indexes (the GUI thread's only). A floor lets go of its
// index as it goes; the table itself is never torn down at exit, when the
// documents an index would leave may be gone already.
std::unordered_map<const plan*, std::unique_ptr<FloorWallIndex>>& keptFloorWallIndexes()
{
    static auto* kept = new std::unordered_map<const plan*, std::unique_ptr<FloorWallIndex>>();
    return *kept;
}

// Whether the wall's reference line, grown by its thickness, meets the box.
bool grownBoxMeets(const Wall& wall, double left, double bottom, double right, double top)
{
    const Location2 a = wall.getEndPoint(0);
    const Location2 b = wall.getEndPoint(1);
    // The whole thickness: a part may stand off the reference line.
    const double grow = std::fabs(wall.getThickness());
    return std::max(a.x, b.x) + grow >= left && std::min(a.x, b.x) - grow <= right &&
           std::max(a.y, b.y) + grow >= bottom && std::min(a.y, b.y) - grow <= top;
}

// Walls the spatial index can hold: straight walls of no owner (the index
// keeps an object's root owner) with an identity in the floor's document
// (it keeps objects by id).
bool partitionable(Wall& wall, const Document* document)
{
    return document != nullptr && !wall.isCurved() && wall.getRootOwner() == &wall &&
           wall.getID() != simpleID::none() && &wall.getManager() == static_cast<const managedDocument*>(document);
}

// Lays out cells of about two walls each that stay about square however long
// and narrow the box is: a square count of cells over a long row of
// buildings would make each cell a strip across many of them, and every
// query would pass over all their walls. The queries ask about a wall's
// length and a little more: with cells that small each looks at a handful of
// walls beside the few it finds.
void layOutCells(SpacePartitionManager& partition, double width, double height, size_t walls)
{
    const double cells = std::max(double(walls) / 2.0, 1.0);
    const double finest = SpacePartitionManager::kMaxFineGridSize;
    const double longest = std::max(width, height);
    if (!(longest > 0.0)) {
        partition.setFineGridSize(1, 1);
        return;
    }
    // A side without extent counts as one cell of the finest grid along the
    // longest.
    const double w = std::max(width, longest / finest);
    const double h = std::max(height, longest / finest);
    const double side = std::sqrt(w * h / cells);
    auto across = [&](double extent) { return int32_t(std::clamp(std::round(extent / side), 1.0, finest)); };
    partition.setFineGridSize(across(w), across(h));
}

} // namespace

double largestPartThickness(const Wall& wall)
{
    double t = wall.getMainPart().getThickness();
    if (wall.isPonyWall()) {
        t = std::max(t, wall.getLowerPart().getThickness());
    }
    return t;
}

FloorWallIndex::FloorWallIndex(plan& floor) : mFloor(floor), mListSize(floor.getWalls().size())
{
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    Document* document = floor.getDocument();
    std::vector<lobject*> indexed;
    indexed.reserve(size_t(walls.size()));
    mIndexed.reserve(size_t(walls.size()));
    for (int32_t i = 0; i < walls.size(); ++i) {
        Wall* wall = walls.getAt(i);
        if (wall == nullptr) {
            continue;
        }
        mLargestThickness = std::max(mLargestThickness, largestPartThickness(*wall));
        mLargestGrow = std::max(mLargestGrow, std::fabs(wall->getThickness()));
        if (partitionable(*wall, document)) {
            indexed.push_back(wall);
            mIndexed.push_back(Everywhere{i, wall});
        } else {
            mEverywhere.push_back(Everywhere{i, wall});
        }
    }
    if (document == nullptr || indexed.empty()) {
        return;
    }
    mPartition = std::make_unique<SpacePartitionManager>(
        *document, nullptr, SpacePartitionManager::kCompleteUpdates,
        SpacePartitionManager::gridSizeForObjectCount(indexed.size()));
    // Walls are short beside a floor: a few of them to a cell at any count,
    // not the windows' coarser cap, over the box of their lines.
    Location2 low = static_cast<const Wall*>(indexed.front())->getEndPoint(0);
    Location2 high = low;
    for (lobject* object : indexed) {
        const auto* wall = static_cast<const Wall*>(object);
        for (int end = 0; end < 2; ++end) {
            const Location2 p = wall->getEndPoint(end);
            low = Location2(std::min(low.x, p.x), std::min(low.y, p.y));
            high = Location2(std::max(high.x, p.x), std::max(high.y, p.y));
        }
    }
    layOutCells(*mPartition, high.x - low.x, high.y - low.y, indexed.size());
    if (!regeneratePartition(*mPartition, indexed)) {
        // No box to lay a grid over: every wall is answered everywhere.
        mPartition.reset();
        for (const Everywhere& each : mIndexed) {
            int32_t slot = each.slot;
            slotOf(*each.wall, slot);
            mEverywhere.push_back(Everywhere{slot, each.wall});
        }
        mIndexed.clear();
        mIndexedSlots.clear();
        mIndexedSlotsMade = false;
        std::sort(mEverywhere.begin(), mEverywhere.end(),
                  [](const Everywhere& a, const Everywhere& b) { return a.slot < b.slot; });
    }
}

FloorWallIndex::FloorWallIndex(plan& floor, const Location2& low, const Location2& high, size_t expectedWalls)
    : mFloor(floor), mGrowable(true)
{
    Document* document = floor.getDocument();
    if (document != nullptr && low.x < high.x && low.y < high.y) {
        const size_t count = std::max<size_t>(expectedWalls, 1);
        mPartition = std::make_unique<SpacePartitionManager>(*document, nullptr, SpacePartitionManager::kCompleteUpdates,
                                                             SpacePartitionManager::gridSizeForObjectCount(count));
        layOutCells(*mPartition, high.x - low.x, high.y - low.y, count);
        // The grid is laid out in x and y only.
        BoundingBox box(kIndexBoxKindXY);
        box.extendXY(low);
        box.extendXY(high);
        const SpacePartitionManager::RegenerateFunction layOut(box, *mPartition);
    }
    placeNewWalls();
}

FloorWallIndex::~FloorWallIndex() = default;

void FloorWallIndex::placeNewWalls()
{
    SparsePtrArray<Wall*>& walls = mFloor.getWalls();
    for (int32_t i = mListSize; i < walls.size(); ++i) {
        if (Wall* wall = walls.getAt(i)) {
            place(*wall);
        }
    }
    mListSize = walls.size();
}

bool FloorWallIndex::matches(const plan& floor) const
{
    return &floor == &mFloor && const_cast<plan&>(floor).getWalls().size() == mListSize;
}

std::vector<Wall*> FloorWallIndex::wallsNear(const Location2& a, const Location2& b, double margin) const
{
    const double left = std::min(a.x, b.x) - margin;
    const double bottom = std::min(a.y, b.y) - margin;
    const double right = std::max(a.x, b.x) + margin;
    const double top = std::max(a.y, b.y) + margin;
    SparsePtrArray<Wall*>& walls = mFloor.getWalls();
    std::vector<Everywhere> found;
    for (const Everywhere& each : mEverywhere) {
        if (walls.getAt(each.slot) == each.wall &&
            (each.wall->isCurved() || grownBoxMeets(*each.wall, left, bottom, right, top))) {
            found.push_back(each);
        }
    }
    if (mPartition != nullptr) {
        // The grid takes in the placings queued since the last query.
        ++mQueries;
        // The grid holds only walls (what an id names now is checked by its
        // type); a wall is still the floor's when its slot holds it.
        const SpacePartitionManager::Operation take = [&](lobject& object) {
            if (object.which() != Wall::kTypeNumber) {
                return;
            }
            auto* wall = static_cast<Wall*>(&object);
            // A listed wall knows its slot; the table answers for one that
            // was put into the list without it.
            int32_t slot = wall->getPlanIndex();
            if (walls.getAt(slot) != wall) {
                if (!slotOf(*wall, slot) || walls.getAt(slot) != wall) {
                    return;
                }
            }
            // Curved walls are never placed in the grid (see place).
            if (grownBoxMeets(*wall, left, bottom, right, top)) {
                found.push_back(Everywhere{slot, wall});
            }
        };
        // The grid holds the walls' surface boxes: the query reaches as far
        // again as the thickest growth, and the grown box decides. The grid
        // is asked about the box itself, each of its cells once: a long
        // narrow box (a long wall's, a dimension line's) passes over no more
        // of the floor than it covers.
        const double grow = mLargestGrow + kQuerySlack * (std::max(right - left, top - bottom) + mLargestGrow + 1.0);
        mPartition->visitBox(GridBox{left - grow, right + grow, bottom - grow, top + grow}, take);
    }
    std::sort(found.begin(), found.end(), [](const Everywhere& x, const Everywhere& y) { return x.slot < y.slot; });
    std::vector<Wall*> near;
    for (const Everywhere& each : found) {
        if (near.empty() || near.back() != each.wall) {
            near.push_back(each.wall);
        }
    }
    return near;
}

void FloorWallIndex::place(Wall& wall)
{
    mLargestThickness = std::max(mLargestThickness, largestPartThickness(wall));
    mLargestGrow = std::max(mLargestGrow, std::fabs(wall.getThickness()));
    const bool inGrid = mPartition != nullptr && partitionable(wall, mFloor.getDocument());
    const LastPlacing now{mQueries, wall.getID().raw(), wall.getPlanIndex(), wall.getRootOwner(), inGrid};
    const auto [found, first] = mLastPlacings.try_emplace(&wall, now);
    LastPlacing& last = found->second;
    if (!first && mPartition != nullptr && last.queries == now.queries && last.id == now.id &&
        last.slot == now.slot && last.owner == now.owner && last.inGrid == now.inGrid) {
        mListSize = mFloor.getWalls().size();
        return;
    }
    last = now;
    if (mPartition != nullptr) {
        mPartition->remove(wall);
    }
    if (inGrid) {
        mPartition->add(wall);
        mSlots[&wall] = wall.getPlanIndex();
        mEverywhere.erase(std::remove_if(mEverywhere.begin(), mEverywhere.end(),
                                         [&](const Everywhere& each) { return each.wall == &wall; }),
                          mEverywhere.end());
    } else {
        mSlots[&wall] = kNotInGrid;
        // A listed wall may have been given another slot since (the attic
        // walls' rebuild hands them their old numbers back): the list keeps
        // the slot it holds now, or queries would take it for a wall gone.
        const auto entry = std::find_if(mEverywhere.begin(), mEverywhere.end(),
                                        [&](const Everywhere& each) { return each.wall == &wall; });
        if (entry == mEverywhere.end()) {
            mEverywhere.push_back(Everywhere{wall.getPlanIndex(), &wall});
        } else {
            entry->slot = wall.getPlanIndex();
        }
    }
    mListSize = mFloor.getWalls().size();
}

bool FloorWallIndex::slotOf(const Wall& wall, int32_t& slot) const
{
    const auto placed = mSlots.find(&wall);
    if (placed != mSlots.end()) {
        slot = placed->second;
        return slot != kNotInGrid;
    }
    if (!mIndexedSlotsMade) {
        mIndexedSlots.reserve(mIndexed.size());
        for (const Everywhere& each : mIndexed) {
            mIndexedSlots[each.wall] = each.slot;
        }
        mIndexedSlotsMade = true;
    }
    const auto indexed = mIndexedSlots.find(&wall);
    if (indexed == mIndexedSlots.end()) {
        return false;
    }
    slot = indexed->second;
    return true;
}

FloorWallIndex& FloorWallIndex::of(plan& floor)
{
    std::unique_ptr<FloorWallIndex>& kept = keptFloorWallIndexes()[&floor];
    if (kept != nullptr && kept->mGrowable && floor.getWalls().size() > kept->mListSize) {
        kept->placeNewWalls();
        return *kept;
    }
    if (kept == nullptr || !kept->matches(floor)) {
        kept.reset();
        kept = std::make_unique<FloorWallIndex>(floor);
    }
    return *kept;
}

FloorWallIndex& FloorWallIndex::prepare(plan& floor, const Location2& low, const Location2& high,
                                        size_t expectedWalls)
{
    std::unique_ptr<FloorWallIndex>& kept = keptFloorWallIndexes()[&floor];
    kept.reset();
    kept = std::make_unique<FloorWallIndex>(floor, low, high, expectedWalls);
    return *kept;
}

void FloorWallIndex::noteWallChanged(Wall& wall)
{
    auto& kept = keptFloorWallIndexes();
    if (kept.empty()) {
        return;
    }
    plan* floor = wall.getFloor();
    const auto found = floor != nullptr ? kept.find(floor) : kept.end();
    if (found == kept.end() || found->second == nullptr || floor->getWalls().getAt(wall.getPlanIndex()) != &wall) {
        return;
    }
    found->second->place(wall);
}

void FloorWallIndex::forgetFloor(const plan* floor)
{
    // The floor's table of what is attached to its walls goes with it.
    FloorAttachments::forgetFloor(floor);
    auto& kept = keptFloorWallIndexes();
    if (!kept.empty()) {
        kept.erase(floor);
    }
}
