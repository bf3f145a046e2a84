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
#include <memory>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/LargeArrayAllocator.h"
#include "model/CellListAllocator.h"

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

template <class Entry, class Policy>
class GridArray {
public:
    using Range = std::pair<double, double>;
    // The entries of a cell or of the overflow list, in the order placed.
    using List = std::vector<Entry, CellListAllocator<Entry>>;

    struct Cell {
        GridBox box;
        List entries;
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
        Location& location = locate(entry);
        if (location.count == 0) {
            // A new place, or a vacant one of an entry taken out before: the
            // table keeps this copy of the entry.
            location.entry = entry;
            setLists(location, mPlaced);
            ++mEntryCount;
            return;
        }
        // Placed before without being taken out: the lists are merged.
        ListSet merged;
        merged.reserve(location.count + mPlaced.size());
        const auto lists = mLocationLists.begin() + location.first;
        std::set_union(lists, lists + location.count, mPlaced.begin(), mPlaced.end(), std::back_inserter(merged));
        mUnusedLists += location.count;
        setLists(location, merged);
        packWhenSparse();
    }

    // Room in the location record for this many entries in all, so that
    // placing a known number of entries does not move it as it grows. The
    // record at least doubles when it grows, so that asking for one more
    // at each of many small updates does not move it each time.
    void reserve(size_t entries)
    {
        auto grow = [](auto& table, size_t size) {
            if (size > table.capacity()) {
                table.reserve(std::max(size, 2 * table.capacity()));
            }
        };
        grow(mLocations, entries);
        grow(mLocationLists, entries + entries / 2);
    }

    // Takes every copy of the entry out of the lists that hold it.
    void remove(const Entry& entry)
    {
        Location* found = find(entry);
        if (found == nullptr || found->count == 0) {
            return;
        }
        const auto lists = mLocationLists.begin() + found->first;
        for (auto list = lists; list != lists + found->count; ++list) {
            List* entries = listAt(*list);
            if (entries == nullptr) {
                VIX_THROW(kVixNullPointer, "*iter");
            }
            const size_t erased = std::erase(*entries, entry);
            mPlacementCount -= static_cast<int32_t>(erased);
        }
        // The place stays, vacant, so that the table need not move; vacant
        // places go when they outnumber the others.
        mUnusedLists += found->count;
        found->count = 0;
        --mEntryCount;
        packWhenSparse();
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
        // Placed again in ascending order, as a full update would.
        compactLocations();
        std::vector<Entry> placed;
        placed.reserve(mLocations.size());
        for (const Location& location : mLocations) {
            placed.push_back(location.entry);
        }
        clearLocations();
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
    // Excluded: a set of entries (empty, count).
    template <class Visit, class Excluded = std::set<Entry>>
    void visit(const GridBox& box, Visit&& visitEntry, const Excluded& excluded) const
    {
        auto visitList = [&](const List& entries) {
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
        compactLocations();
        Table<Location> remapped = std::move(mLocations);
        for (Location& location : remapped) {
            location.entry.remapID(manager);
        }
        // Two entries may translate to one: the first in the old order keeps
        // its place and takes the lists of the others.
        std::stable_sort(remapped.begin(), remapped.end(),
                         [](const Location& a, const Location& b) { return a.entry < b.entry; });
        const Table<int32_t> oldLists = std::move(mLocationLists);
        clearLocations();
        ListSet merged;
        for (auto at = remapped.begin(); at != remapped.end();) {
            auto next = at + 1;
            merged.assign(oldLists.begin() + at->first, oldLists.begin() + at->first + at->count);
            for (; next != remapped.end() && !(at->entry < next->entry); ++next) {
                ListSet both;
                const auto lists = oldLists.begin() + next->first;
                std::set_union(merged.begin(), merged.end(), lists, lists + next->count, std::back_inserter(both));
                merged = std::move(both);
            }
            Location& location = mLocations.emplace_back(Location{at->entry, 0, 0});
            setLists(location, merged);
            ++mEntryCount;
            at = next;
        }
    }

    const std::array<Range, 2>& getExtents() const { return mExtents; }
    int32_t getCountX() const { return mCounts[0]; }
    int32_t getCountY() const { return mCounts[1]; }
    double getCellSizeX() const { return mCellSizes[0]; }
    double getCellSizeY() const { return mCellSizes[1]; }
    const Cell& getCell(int32_t i, int32_t j) const { return mCells[static_cast<size_t>(j * mCounts[0] + i)]; }
    const List& getOverflow() const { return mOverflow; }
    // Copies held by all cell lists and the overflow list together.
    int32_t getPlacementCount() const { return mPlacementCount; }
    // The number of entries that have a place in the grid.
    size_t getEntryCount() const { return mEntryCount; }

private:
    // The lists that hold a copy of an entry: cell indexes, and
    // kOverflowList for the overflow list; sorted, without repeats.
    using ListSet = std::vector<int32_t>;
    // The location table of a large grid is mapped in huge pages (see
    // LargeArrayAllocator): filling it a small page at a time costs about
    // as much as the placing itself.
    template <class T>
    using Table = std::vector<T, LargeArrayAllocator<T>>;
    static constexpr int32_t kOverflowList = -1;

    // Where the copies of one entry are: a run of count list numbers in
    // mLocationLists from first on. A count of 0 is a vacant place.
    struct Location {
        Entry entry;
        uint32_t first = 0;
        uint32_t count = 0;
    };
    // Vacant places and unused list numbers tolerated beyond the used ones
    // before the table is packed.
    static constexpr size_t kVacancySlack = 64;
    // Late arrivals held apart beyond the square root of the table's size
    // before they are merged into it.
    static constexpr size_t kLateSlack = 64;

    static bool before(const Location& location, const Entry& entry) { return location.entry < entry; }

    // The place of an entry (vacant or not) in the sorted table or among
    // the late arrivals; null when it has none.
    Location* find(const Entry& entry)
    {
        for (Table<Location>* table : {&mLocations, &mLateLocations}) {
            const auto at = std::lower_bound(table->begin(), table->end(), entry, before);
            if (at != table->end() && !(entry < at->entry)) {
                return &*at;
            }
        }
        return nullptr;
    }

    // The place of an entry, made vacant when it had none. Entries mostly
    // arrive in ascending order (queues are applied in order, a grid is
    // filled in order) and are appended. One that arrives below the end
    // goes to a small sorted table of late arrivals, so that the large
    // table does not move for it; when that grows past the square root of
    // the large one, the two are merged.
    Location& locate(const Entry& entry)
    {
        // Every late arrival lies below the end of the table: the tables
        // are merged whenever the table is packed.
        if (mLocations.empty() || mLocations.back().entry < entry) {
            return mLocations.emplace_back(Location{entry, 0, 0});
        }
        if (Location* found = find(entry)) {
            return *found;
        }
        if (mLateLocations.size() >= kLateSlack + static_cast<size_t>(std::sqrt(double(mLocations.size())))) {
            mergeLateLocations();
        }
        const auto at = std::lower_bound(mLateLocations.begin(), mLateLocations.end(), entry, before);
        return *mLateLocations.insert(at, Location{entry, 0, 0});
    }

    void setLists(Location& location, const ListSet& lists)
    {
        location.first = static_cast<uint32_t>(mLocationLists.size());
        location.count = static_cast<uint32_t>(lists.size());
        // Most entries lie in one or two lists: appended one by one rather
        // than through the general range insert, which costs more than the
        // copying itself.
        for (const int32_t list : lists) {
            mLocationLists.push_back(list);
        }
    }

    // Packs the table once vacant places outnumber the others, or unused
    // list numbers the used ones.
    void packWhenSparse()
    {
        const size_t vacant = mLocations.size() + mLateLocations.size() - mEntryCount;
        const size_t usedLists = mLocationLists.size() - mUnusedLists;
        if (vacant > mEntryCount + kVacancySlack || mUnusedLists > usedLists + kVacancySlack) {
            compactLocations();
        }
    }

    void mergeLateLocations()
    {
        const size_t middle = mLocations.size();
        mLocations.insert(mLocations.end(), mLateLocations.begin(), mLateLocations.end());
        mLateLocations.clear();
        std::inplace_merge(mLocations.begin(), mLocations.begin() + static_cast<std::ptrdiff_t>(middle),
                           mLocations.end(), [](const Location& a, const Location& b) { return a.entry < b.entry; });
    }

    // One sorted table without vacant places, and the list numbers of each
    // place in table order without unused ones.
    void compactLocations()
    {
        mergeLateLocations();
        std::erase_if(mLocations, [](const Location& location) { return location.count == 0; });
        Table<int32_t> lists;
        lists.reserve(mLocationLists.size() - mUnusedLists);
        for (Location& location : mLocations) {
            const auto from = mLocationLists.begin() + location.first;
            location.first = static_cast<uint32_t>(lists.size());
            lists.insert(lists.end(), from, from + location.count);
        }
        mLocationLists = std::move(lists);
        mUnusedLists = 0;
    }

    void clearLocations()
    {
        mLocations.clear();
        mLateLocations.clear();
        mLocationLists.clear();
        mEntryCount = 0;
        mUnusedLists = 0;
    }

    List* listAt(int32_t list)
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
        clearLocations();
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
    List mOverflow;
    // The location table: the places of the entries in ascending order,
    // those that arrived below its end apart, and the list numbers of all.
    Table<Location> mLocations;
    Table<Location> mLateLocations;
    Table<int32_t> mLocationLists;
    // Entries with a place; list numbers no place uses any more.
    size_t mEntryCount = 0;
    size_t mUnusedLists = 0;
    int32_t mPlacementCount = 0;
    // The lists of the entry being placed (scratch of insert).
    ListSet mPlaced;
};
