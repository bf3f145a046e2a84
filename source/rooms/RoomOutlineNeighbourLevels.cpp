// An invisible railing between rooms: where the rooms across it change
// between reaching the outline's height and not, the outline edge along it
// is split, and each piece is open or closed as its stretch across is.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/Units.h"
#include "rooms/RoomAllFloorsKeys.h"
#include "rooms/RoomOutline.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"

namespace {

constexpr int16_t kNeighbourCoverCapacity = 12;
constexpr double kNeighbourSplitTolerance = 0.0001;

// A stretch across closes the edge when its room's floor stands more than
// four inches above the level or its ceiling more than four inches below.
bool neighbourStretchOpen(const room* across, const plan* floor, int32_t level)
{
    if (across == nullptr) {
        return true;
    }
    const int32_t allowance = 4 * gStepsPerInch;
    const int32_t floorHeight = getRoomFloorHeight(across, floor, true);
    const int32_t ceilingHeight = getRoomCeilingHeight(across, floor, 1);
    return !(floorHeight > level + allowance || ceilingHeight < level - allowance);
}

// The position along the edge (from its start) of a point, projected onto
// the edge's line.
double neighbourParameter(const OutlineEdge& edge, const Location2& point)
{
    const double length = edge.length();
    if (length <= 0.0) {
        return 0.0;
    }
    return ((point.x - edge.a.x) * (edge.b.x - edge.a.x) + (point.y - edge.a.y) * (edge.b.y - edge.a.y)) / length;
}

} // namespace

size_t splitEdgeAtNeighbourLevels(OutlineEdges& edges, size_t index, const RoomWallSide& link, int32_t level,
                                  const plan* floor)
{
    const Wall* wall = link.wall;
    if (wall == nullptr || index >= edges.size()) {
        return index;
    }
    OppositeCoverEntry entries[kNeighbourCoverCapacity];
    const int16_t count = link.getOppositeCover(entries, kNeighbourCoverCapacity);
    if (count <= 0) {
        return index;
    }
    struct Boundary {
        double t;     // along the edge, from its start
        bool open;    // the state of the stretch that follows along the edge
    };
    const OutlineEdge original = edges[index];
    const double length = original.length();
    if (length <= 0.0) {
        return index;
    }
    std::vector<bool> open(static_cast<size_t>(count));
    for (int16_t k = 0; k < count; ++k) {
        open[size_t(k)] = neighbourStretchOpen(entries[k].link != nullptr ? entries[k].link->roomPtr : nullptr, floor,
                                               level);
    }
    // The entries run along the wall; the edge may run the other way.
    const bool reversed =
        wall->getDistanceAlong(original.b) < wall->getDistanceAlong(original.a);
    std::vector<Boundary> cuts;
    for (int16_t k = 1; k < count; ++k) {
        if (open[size_t(k)] == open[size_t(k - 1)]) {
            continue;
        }
        Location2 at = wall->getPointAlong(entries[k].from);
        const room* here = entries[k].link != nullptr ? entries[k].link->roomPtr : nullptr;
        const room* before = entries[k - 1].link != nullptr ? entries[k - 1].link->roomPtr : nullptr;
        const RoomWallSide* neighbour = entries[k].link != nullptr ? entries[k].link : entries[k - 1].link;
        if (here != nullptr && before != nullptr &&
            std::abs(getRoomFloorHeight(here, floor, true) - getRoomFloorHeight(before, floor, true)) > 2) {
            // Rooms of different levels across: the neighbour's own edge
            // ends where its corner is, which may lie off the wall's line.
            const pvector line = neighbour->getEdgeLine();
            const Location2 s = line.getStart();
            const Location2 e = line.getEndPoint(ENDV);
            at = s.distanceTo(at) <= e.distanceTo(at) ? s : e;
        }
        cuts.push_back({neighbourParameter(original, at), reversed ? open[size_t(k - 1)] : open[size_t(k)]});
    }
    std::sort(cuts.begin(), cuts.end(), [](const Boundary& x, const Boundary& y) { return x.t < y.t; });
    const bool firstOpen = reversed ? open[size_t(count - 1)] : open[0];
    auto setOpen = [](OutlineEdge& piece, bool isOpen) {
        if (isOpen) {
            piece.flags |= RoomLineFlag::kOpen;
        } else {
            piece.flags = uint8_t(piece.flags & ~RoomLineFlag::kOpen);
        }
        piece.noPerimeter = isOpen;
    };
    setOpen(edges[index], firstOpen);
    const double ux = (original.b.x - original.a.x) / length;
    const double uy = (original.b.y - original.a.y) / length;
    size_t current = index;
    double done = 0.0;
    for (const Boundary& cut : cuts) {
        if (cut.t <= done + kNeighbourSplitTolerance || cut.t >= length - kNeighbourSplitTolerance) {
            // A change at the very end of the edge: the state beyond it
            // takes the piece over only when it starts the edge.
            if (cut.t <= kNeighbourSplitTolerance) {
                setOpen(edges[current], cut.open);
            }
            continue;
        }
        const Location2 split(original.a.x + ux * cut.t, original.a.y + uy * cut.t);
        OutlineEdge rest = edges[current];
        edges[current].b = split;
        rest.a = split;
        setOpen(rest, cut.open);
        edges.insert(edges.begin() + std::ptrdiff_t(current) + 1, rest);
        ++current;
        done = cut.t;
    }
    return current;
}
