#pragma once
// A uniform 2D grid over a rectangle of the plan. Each cell lists the entries
// whose box overlaps it; entries whose box sticks out of the rectangle are
// also kept in an overflow list. The grid is only a filter: a visit hands out
// every entry of the cells a box touches (and of the overflow list), without
// testing the entries against the box.
//
// Entry: a small value with a strict order and an equality by identity
// (operator<, operator==), and remapID(const idManager&).
// Policy: getBox(const Entry&, GridBox&) -> bool, the box of an entry or
// false when it has none.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

#include "error/MessagingSystem.h"
#include "error/VixException.h"

class idManager;

// A 2D box: x range, then y range; closed intervals.
struct GridBox {
    double xMin = 0.0;
    double xMax = 0.0;
    double yMin = 0.0;
    double yMax = 0.0;

    // False only when the two are apart on one axis; touching counts.
    bool overlaps(const GridBox& other) const
    {
        return !(xMax < other.xMin || xMin > other.xMax || yMax < other.yMin || yMin > other.yMax);
    }
    bool operator==(const GridBox& other) const = default;
};

// The index rectangle of the cells a box touches, bounds included.
struct GridCellRange {
    int32_t xFirst = 0;
    int32_t xLast = 0;
    int32_t yFirst = 0;
    int32_t yLast = 0;

    bool operator==(const GridCellRange& other) const = default;
};

// The memory of the nodes of one grid's location map: nodes are handed out
// in order from blocks of growing size and taken back into a free list, and
// the blocks go with the pool. A grid holds an entry per object of a plan;
// one heap block per entry cost more to make and to free than placing it.
class GridNodePool {
public:
    GridNodePool() = default;
    GridNodePool(const GridNodePool&) = delete;
    GridNodePool& operator=(const GridNodePool&) = delete;

    // A node of bytes; the pool serves one node size, the first it is asked
    // for (at least a pointer's), and the heap any other.
    void* take(std::size_t bytes)
    {
        if (mNodeBytes == 0 && bytes >= sizeof(void*)) {
            mNodeBytes = bytes;
        }
        if (bytes != mNodeBytes) {
            return ::operator new(bytes);
        }
        if (mFree != nullptr) {
            void* node = mFree;
            mFree = *static_cast<void**>(node);
            return node;
        }
        if (mNext == mEnd) {
            const std::size_t nodes = mBlocks.empty() ? 64 : std::min<std::size_t>(mBlockNodes * 2, 65536);
            mBlockNodes = nodes;
            mBlocks.push_back(std::make_unique<Slot[]>((nodes * mNodeBytes + sizeof(Slot) - 1) / sizeof(Slot)));
            mNext = reinterpret_cast<std::byte*>(mBlocks.back().get());
            mEnd = mNext + nodes * mNodeBytes;
        }
        void* node = mNext;
        mNext += mNodeBytes;
        return node;
    }
    void give(void* node, std::size_t bytes) noexcept
    {
        if (bytes != mNodeBytes) {
            ::operator delete(node, bytes);
            return;
        }
        *static_cast<void**>(node) = mFree;
        mFree = node;
    }

private:
    // Storage aligned for any node.
    struct alignas(std::max_align_t) Slot {
        std::byte bytes[alignof(std::max_align_t)];
    };

    std::size_t mNodeBytes = 0;
    std::size_t mBlockNodes = 0;
    std::vector<std::unique_ptr<Slot[]>> mBlocks;
    std::byte* mNext = nullptr;
    std::byte* mEnd = nullptr;
    void* mFree = nullptr;
};

// The allocator of a location map: single nodes from the map's pool (which
// moves with the map), arrays from the heap.
template <class T>
class GridNodeAllocator {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    GridNodeAllocator() : mPool(std::make_shared<GridNodePool>()) {}
    template <class U>
    GridNodeAllocator(const GridNodeAllocator<U>& other) noexcept : mPool(other.mPool)
    {
    }

    T* allocate(std::size_t count)
    {
        if (count == 1) {
            return static_cast<T*>(mPool->take(sizeof(T)));
        }
        return std::allocator<T>().allocate(count);
    }
    void deallocate(T* block, std::size_t count) noexcept
    {
        if (count == 1) {
            mPool->give(block, sizeof(T));
            return;
        }
        std::allocator<T>().deallocate(block, count);
    }

    template <class U>
    bool operator==(const GridNodeAllocator<U>& other) const noexcept
    {
        return mPool == other.mPool;
    }

private:
    template <class U>
    friend class GridNodeAllocator;
    std::shared_ptr<GridNodePool> mPool;
};

template <class Entry, class Policy>
class GridArray {
public:
    using Range = std::pair<double, double>;

    struct Cell {
        GridBox box;
        std::vector<Entry> entries;
    };

    // The x and y ranges (-100000000, 100000000), 20 x 20 cells, empty.
    GridArray()
    {
        layOut({Range(-100000000.0, 100000000.0), Range(-100000000.0, 100000000.0)}, 20, 20);
    }

    Policy& getPolicy() { return mPolicy; }
    const Policy& getPolicy() const { return mPolicy; }
    void setPolicy(const Policy& policy) { mPolicy = policy; }

    // Empties the grid and lays out nx x ny cells over the extents.
    void reset(const std::array<Range, 2>& extents, int32_t nx, int32_t ny) { layOut(extents, nx, ny); }

    // Places the entry in every cell its box overlaps, and in the overflow
    // list when the box sticks out of the extents. An entry without a box is
    // neither placed nor recorded.
    void insert(const Entry& entry)
    {
        GridBox box;
        if (!mPolicy.getBox(entry, box)) {
            return;
        }
        // The lists the entry goes to, in ascending order: the overflow list
        // first, then the cells by index (rows are walked from the lowest).
        mPlaced.clear();
        const bool overflows = mExtents[0].first > box.xMin || mExtents[0].second < box.xMax ||
                               mExtents[1].first > box.yMin || mExtents[1].second < box.yMax;
        if (overflows) {
            mPlaced.push_back(kOverflowList);
        }
        const GridCellRange range = cellRange(box);
        for (int32_t j = range.yFirst; j <= range.yLast; ++j) {
            for (int32_t i = range.xFirst; i <= range.xLast; ++i) {
                const int32_t index = j * mCounts[0] + i;
                Cell& cell = mCells[static_cast<size_t>(index)];
                if (cell.box.overlaps(box)) {
                    cell.entries.push_back(entry);
                    mPlaced.push_back(index);
                }
            }
        }
        if (overflows) {
            mOverflow.push_back(entry);
        }
        if (mPlaced.empty()) {
            return;
        }
        mPlacementCount += static_cast<int32_t>(mPlaced.size());
        // Entries mostly arrive in ascending order (queues are applied in
        // order), so the end of the map is offered as the place.
        const auto hint = !mLocations.empty() && std::prev(mLocations.end())->first < entry ? mLocations.end()
                                                                                            : mLocations.lower_bound(entry);
        ListSet& lists = mLocations.try_emplace(hint, entry)->second;
        if (lists.empty()) {
            lists.assign(mPlaced.begin(), mPlaced.end());
            return;
        }
        // Placed before without being taken out: the lists are merged.
        ListSet merged;
        merged.reserve(lists.size() + mPlaced.size());
        std::set_union(lists.begin(), lists.end(), mPlaced.begin(), mPlaced.end(), std::back_inserter(merged));
        lists = std::move(merged);
    }

    // Takes every copy of the entry out of the lists that hold it.
    void remove(const Entry& entry)
    {
        const auto found = mLocations.find(entry);
        if (found == mLocations.end()) {
            return;
        }
        for (const int32_t list : found->second) {
            std::vector<Entry>* entries = listAt(list);
            if (entries == nullptr) {
                VIX_THROW(kVixNullPointer, "*iter");
            }
            const size_t erased = std::erase(*entries, entry);
            mPlacementCount -= static_cast<int32_t>(erased);
        }
        mLocations.erase(found);
    }

    // Widens the extents over the boxes of the overflow list (the cell
    // counts stay) and places every entry again.
    void grow()
    {
        for (const Entry& entry : mOverflow) {
            GridBox box;
            if (!mPolicy.getBox(entry, box)) {
                box = GridBox{};
            }
            mExtents[0].first = std::min(mExtents[0].first, box.xMin);
            mExtents[0].second = std::max(mExtents[0].second, box.xMax);
            mExtents[1].first = std::min(mExtents[1].first, box.yMin);
            mExtents[1].second = std::max(mExtents[1].second, box.yMax);
        }
        std::vector<Entry> placed;
        placed.reserve(mLocations.size());
        for (const auto& [entry, lists] : mLocations) {
            placed.push_back(entry);
        }
        mLocations.clear();
        layOutCells();
        for (const Entry& entry : placed) {
            insert(entry);
        }
    }

    // The cells a box touches on each axis. The upper index is rounded up,
    // so a box whose upper coordinate falls inside a cell also covers the
    // next one.
    GridCellRange cellRange(const GridBox& box) const
    {
        GridCellRange range;
        axisRange(0, box.xMin, box.xMax, range.xFirst, range.xLast);
        axisRange(1, box.yMin, box.yMax, range.yFirst, range.yLast);
        return range;
    }

    // Hands every entry of the cells the box touches (rows from the lowest
    // y index, cells from the lowest x index, in list order), then every
    // entry of the overflow list, to visitEntry, leaving out the entries
    // whose id is in excluded. An entry in several lists is handed out once
    // for each.
    template <class Visit>
    void visit(const GridBox& box, Visit&& visitEntry, const std::set<Entry>& excluded) const
    {
        auto visitList = [&](const std::vector<Entry>& entries) {
            for (const Entry& entry : entries) {
                if (!excluded.empty() && excluded.count(entry) != 0) {
                    continue;
                }
                visitEntry(entry);
            }
        };
        const GridCellRange range = cellRange(box);
        for (int32_t j = range.yFirst; j <= range.yLast; ++j) {
            for (int32_t i = range.xFirst; i <= range.xLast; ++i) {
                visitList(mCells[static_cast<size_t>(j * mCounts[0] + i)].entries);
            }
        }
        visitList(mOverflow);
    }

    // Translates every stored id after the document renumbered its objects.
    void remapIDs(const idManager& manager)
    {
        for (Cell& cell : mCells) {
            for (Entry& entry : cell.entries) {
                entry.remapID(manager);
            }
        }
        for (Entry& entry : mOverflow) {
            entry.remapID(manager);
        }
        Locations remapped;
        for (auto& [entry, lists] : mLocations) {
            Entry translated = entry;
            translated.remapID(manager);
            ListSet& target = remapped[translated];
            ListSet merged;
            std::set_union(target.begin(), target.end(), lists.begin(), lists.end(), std::back_inserter(merged));
            target = std::move(merged);
        }
        mLocations = std::move(remapped);
    }

    const std::array<Range, 2>& getExtents() const { return mExtents; }
    int32_t getCountX() const { return mCounts[0]; }
    int32_t getCountY() const { return mCounts[1]; }
    double getCellSizeX() const { return mCellSizes[0]; }
    double getCellSizeY() const { return mCellSizes[1]; }
    const Cell& getCell(int32_t i, int32_t j) const { return mCells[static_cast<size_t>(j * mCounts[0] + i)]; }
    const std::vector<Entry>& getOverflow() const { return mOverflow; }
    // Copies held by all cell lists and the overflow list together.
    int32_t getPlacementCount() const { return mPlacementCount; }
    // The number of entries that have a place in the grid.
    size_t getEntryCount() const { return mLocations.size(); }

private:
    // The lists that hold a copy of an entry: cell indexes, and
    // kOverflowList for the overflow list; sorted, without repeats.
    using ListSet = std::vector<int32_t>;
    using Locations = std::map<Entry, ListSet, std::less<Entry>, GridNodeAllocator<std::pair<const Entry, ListSet>>>;
    static constexpr int32_t kOverflowList = -1;

    std::vector<Entry>* listAt(int32_t list)
    {
        if (list == kOverflowList) {
            return &mOverflow;
        }
        if (list < 0 || static_cast<size_t>(list) >= mCells.size()) {
            return nullptr;
        }
        return &mCells[static_cast<size_t>(list)].entries;
    }

    void axisRange(int axis, double lowest, double highest, int32_t& first, int32_t& last) const
    {
        const double top = double(mIndexRanges[axis].second);
        auto clamp = [&](double index) {
            // A NaN falls to the first cell.
            if (!(index >= 0.0)) {
                return 0.0;
            }
            return index > top ? top : index;
        };
        const double lo = clamp((lowest - mExtents[axis].first) / mCellSizes[axis]);
        const double hi = clamp((highest - mExtents[axis].first) / mCellSizes[axis]);
        first = static_cast<int32_t>(std::floor(lo));
        last = static_cast<int32_t>(std::ceil(hi));
    }

    void layOut(const std::array<Range, 2>& extents, int32_t nx, int32_t ny)
    {
        mLocations.clear();
        mExtents = extents;
        mCounts = {std::max<int32_t>(nx, 1), std::max<int32_t>(ny, 1)};
        // A range of (almost) no width is widened so that cells have a size.
        constexpr double epsilon = 10000.0 * DBL_EPSILON;
        for (size_t i = 0; i < 2; ++i) {
            if (mExtents[i].second - mExtents[i].first < epsilon) {
                mExtents[i].first -= epsilon;
                mExtents[i].second += epsilon;
            }
            VIX_ASSERT(mExtents[i].second > mExtents[i].first);
            mIndexRanges[i] = {0, mCounts[i] - 1};
        }
        layOutCells();
    }

    // Cell sizes and boxes from the extents and counts; every list emptied.
    void layOutCells()
    {
        for (size_t i = 0; i < 2; ++i) {
            // Rounded up, so that the upper bound maps into the last cell.
            mCellSizes[i] = std::nextafter((mExtents[i].second - mExtents[i].first) / double(mCounts[i]), HUGE_VAL);
        }
        mCells.assign(static_cast<size_t>(mCounts[0]) * static_cast<size_t>(mCounts[1]), Cell{});
        for (int32_t j = 0; j < mCounts[1]; ++j) {
            for (int32_t i = 0; i < mCounts[0]; ++i) {
                GridBox& box = mCells[static_cast<size_t>(j * mCounts[0] + i)].box;
                box.xMin = mExtents[0].first + double(i) * mCellSizes[0];
                box.xMax = mExtents[0].first + mCellSizes[0] * double(i + 1);
                box.yMin = mExtents[1].first + double(j) * mCellSizes[1];
                box.yMax = mExtents[1].first + mCellSizes[1] * double(j + 1);
            }
        }
        mOverflow.clear();
        mPlacementCount = 0;
    }

    std::array<Range, 2> mExtents;
    Policy mPolicy;
    std::array<int32_t, 2> mCounts{};
    std::array<std::pair<int32_t, int32_t>, 2> mIndexRanges{};
    std::array<double, 2> mCellSizes{};
    std::vector<Cell> mCells;
    std::vector<Entry> mOverflow;
    Locations mLocations;
    int32_t mPlacementCount = 0;
    // The lists of the entry being placed (scratch of insert).
    ListSet mPlaced;
};
