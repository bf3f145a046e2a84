#include "rooms/FloorRoomIndex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "document/plan.h"
#include "rooms/room.h"

namespace {

// A room whose box covers more cells than this is answered by every query
// (the outer loop round the whole floor, a room across a long row).
constexpr int64_t kMostCellsOfARoom = 16;
// The most cells on each axis.
constexpr int32_t kMostCellsAcross = 1024;

// Bumped whenever a room drops its kept box: an index made before is stale.
uint64_t gRoomHitBoxDrops = 0;

struct RoomIndexEntry {
    room* r = nullptr;
    // The box grown by the thickest wall: left, bottom, right, top.
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
};

struct KeptRoomIndex {
    uint64_t slotStamp = 0;
    uint64_t drops = 0;
    // The floor's rooms in slot order.
    std::vector<RoomIndexEntry> entries;
    // Entries every query answers.
    std::vector<int32_t> everywhere;
    double x0 = 0.0;
    double y0 = 0.0;
    double cellWidth = 1.0;
    double cellHeight = 1.0;
    int32_t columns = 0;
    int32_t rows = 0;
    // The entries of cell c are cellItems[cellStart[c]..cellStart[c + 1]).
    std::vector<int32_t> cellStart;
    std::vector<int32_t> cellItems;
    // The query that last met each entry.
    std::vector<uint32_t> seen;
    uint32_t query = 0;
};

// The floors' kept indexes (the GUI thread's only); never torn down at exit,
// when the floors they name may be gone already.
std::unordered_map<const plan*, std::unique_ptr<KeptRoomIndex>>& keptRoomIndexes()
{
    static auto* kept = new std::unordered_map<const plan*, std::unique_ptr<KeptRoomIndex>>();
    return *kept;
}

bool finiteBox(const RoomIndexEntry& e)
{
    return std::isfinite(e.left) && std::isfinite(e.bottom) && std::isfinite(e.right) && std::isfinite(e.top) &&
           e.left <= e.right && e.bottom <= e.top;
}

int32_t cellOf(double at, double origin, double size, int32_t count)
{
    const double k = std::floor((at - origin) / size);
    return int32_t(std::clamp(k, 0.0, double(count - 1)));
}

void makeRoomIndex(plan& floor, KeptRoomIndex& index)
{
    SparsePtrArray<room*>& rooms = floor.getRooms();
    index = KeptRoomIndex();
    index.slotStamp = rooms.getSlotChangeStamp();
    index.drops = gRoomHitBoxDrops;
    std::vector<int32_t> placed;
    double left = HUGE_VAL, bottom = HUGE_VAL, right = -HUGE_VAL, top = -HUGE_VAL;
    for (int32_t i = 0; i < rooms.size(); ++i) {
        room* r = rooms.getAt(i);
        if (r == nullptr) {
            continue;
        }
        RoomIndexEntry e;
        e.r = r;
        const room::HitCache& kept = r->hitCacheBox();
        const double grow = kept.thickest;
        e.left = kept.box[0] - grow;
        e.right = kept.box[2] + grow;
        e.bottom = kept.box[3] - grow;
        e.top = kept.box[1] + grow;
        const int32_t at = int32_t(index.entries.size());
        index.entries.push_back(e);
        // A room without wall sides is measured wherever the point is; a
        // box that is not a box is left to the room's own test.
        if (r->getWallSides().empty() || !std::isfinite(grow) || !finiteBox(e)) {
            index.everywhere.push_back(at);
            continue;
        }
        placed.push_back(at);
        left = std::min(left, e.left);
        bottom = std::min(bottom, e.bottom);
        right = std::max(right, e.right);
        top = std::max(top, e.top);
    }
    index.seen.assign(index.entries.size(), 0);
    if (placed.empty()) {
        return;
    }
    // About one cell a room, about square.
    const double width = std::max(right - left, 1e-9);
    const double height = std::max(top - bottom, 1e-9);
    const double cells = double(placed.size());
    const double across = std::sqrt(cells * width / height);
    index.columns = int32_t(std::clamp(std::round(across), 1.0, double(kMostCellsAcross)));
    index.rows = int32_t(std::clamp(std::round(cells / double(index.columns)), 1.0, double(kMostCellsAcross)));
    index.x0 = left;
    index.y0 = bottom;
    index.cellWidth = width / index.columns;
    index.cellHeight = height / index.rows;
    const size_t cellCount = size_t(index.columns) * size_t(index.rows);
    std::vector<int32_t> counts(cellCount + 1, 0);
    auto spanOf = [&](const RoomIndexEntry& e, int32_t& c0, int32_t& c1, int32_t& r0, int32_t& r1) {
        c0 = cellOf(e.left, index.x0, index.cellWidth, index.columns);
        c1 = cellOf(e.right, index.x0, index.cellWidth, index.columns);
        r0 = cellOf(e.bottom, index.y0, index.cellHeight, index.rows);
        r1 = cellOf(e.top, index.y0, index.cellHeight, index.rows);
        return int64_t(c1 - c0 + 1) * int64_t(r1 - r0 + 1);
    };
    std::vector<int32_t> gridded;
    for (const int32_t at : placed) {
        int32_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
        if (spanOf(index.entries[size_t(at)], c0, c1, r0, r1) > kMostCellsOfARoom) {
            index.everywhere.push_back(at);
            continue;
        }
        gridded.push_back(at);
        for (int32_t row = r0; row <= r1; ++row) {
            for (int32_t column = c0; column <= c1; ++column) {
                ++counts[size_t(row) * size_t(index.columns) + size_t(column) + 1];
            }
        }
    }
    std::sort(index.everywhere.begin(), index.everywhere.end());
    for (size_t c = 1; c < counts.size(); ++c) {
        counts[c] += counts[c - 1];
    }
    index.cellStart = counts;
    index.cellItems.assign(size_t(counts.back()), 0);
    for (const int32_t at : gridded) {
        int32_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
        spanOf(index.entries[size_t(at)], c0, c1, r0, r1);
        for (int32_t row = r0; row <= r1; ++row) {
            for (int32_t column = c0; column <= c1; ++column) {
                index.cellItems[size_t(counts[size_t(row) * size_t(index.columns) + size_t(column)]++)] = at;
            }
        }
    }
}

} // namespace

namespace FloorRoomIndex {

void roomsNear(plan& floor, const Location2& point, double tolerance, std::vector<room*>& out)
{
    out.clear();
    std::unique_ptr<KeptRoomIndex>& kept = keptRoomIndexes()[&floor];
    if (kept == nullptr) {
        kept = std::make_unique<KeptRoomIndex>();
        makeRoomIndex(floor, *kept);
    } else if (kept->slotStamp != floor.getRooms().getSlotChangeStamp() || kept->drops != gRoomHitBoxDrops) {
        makeRoomIndex(floor, *kept);
    }
    KeptRoomIndex& index = *kept;
    std::vector<int32_t> found(index.everywhere);
    // How far past a room's grown box its hit test still looks.
    const double reach = 2.0 * tolerance;
    // Widened a little: the room's own test rounds its sums its own way.
    const double widthX = std::max(reach, 0.0) + 1e-9 * (1.0 + std::fabs(point.x) + std::fabs(reach));
    const double widthY = std::max(reach, 0.0) + 1e-9 * (1.0 + std::fabs(point.y) + std::fabs(reach));
    const double qx0 = point.x - widthX;
    const double qx1 = point.x + widthX;
    const double qy0 = point.y - widthY;
    const double qy1 = point.y + widthY;
    const bool inGrid = index.columns > 0 && qx1 >= index.x0 && qy1 >= index.y0 &&
                        qx0 <= index.x0 + index.cellWidth * index.columns &&
                        qy0 <= index.y0 + index.cellHeight * index.rows;
    if (!std::isfinite(reach) || !std::isfinite(point.x) || !std::isfinite(point.y)) {
        // No cell holds such a query: every room is asked.
        found.resize(index.entries.size());
        for (size_t i = 0; i < found.size(); ++i) {
            found[i] = int32_t(i);
        }
    } else if (inGrid) {
        const int32_t c0 = cellOf(qx0, index.x0, index.cellWidth, index.columns);
        const int32_t c1 = cellOf(qx1, index.x0, index.cellWidth, index.columns);
        const int32_t r0 = cellOf(qy0, index.y0, index.cellHeight, index.rows);
        const int32_t r1 = cellOf(qy1, index.y0, index.cellHeight, index.rows);
        if (++index.query == 0) {
            std::fill(index.seen.begin(), index.seen.end(), 0);
            index.query = 1;
        }
        for (const int32_t at : index.everywhere) {
            index.seen[size_t(at)] = index.query;
        }
        for (int32_t row = r0; row <= r1; ++row) {
            for (int32_t column = c0; column <= c1; ++column) {
                const size_t cell = size_t(row) * size_t(index.columns) + size_t(column);
                for (int32_t k = index.cellStart[cell]; k < index.cellStart[cell + 1]; ++k) {
                    const int32_t at = index.cellItems[size_t(k)];
                    if (index.seen[size_t(at)] != index.query) {
                        index.seen[size_t(at)] = index.query;
                        found.push_back(at);
                    }
                }
            }
        }
        std::sort(found.begin(), found.end());
    }
    for (const int32_t at : found) {
        room* r = index.entries[size_t(at)].r;
        if (!r->hitBoxRefuses(point, tolerance)) {
            out.push_back(r);
        }
    }
}

void noteHitBoxDropped()
{
    ++gRoomHitBoxDrops;
}

void forgetFloor(const plan* floor)
{
    auto& kept = keptRoomIndexes();
    if (!kept.empty()) {
        kept.erase(floor);
    }
}

} // namespace FloorRoomIndex
