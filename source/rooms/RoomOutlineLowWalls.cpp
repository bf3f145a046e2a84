// Where a wall round a room stands lower than the outline's height (a knee
// wall, a wall stepping down along a slope), the room is open over it: that
// stretch of the outline edge is marked open and left out of the perimeter.
#include <algorithm>
#include <cmath>

#include "foundation/Units.h"
#include "rooms/RoomOutline.h"
#include "rooms/RoomWallSide.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallVertex.h"

namespace {

void markLowPieceOpen(OutlineEdge& piece)
{
    piece.flags |= RoomLineFlag::kOpen;
    piece.noPerimeter = true;
}

} // namespace

ptrdiff_t markLowWallEdge(OutlineEdges& edges, size_t index, const RoomWallSide& link, double level)
{
    OutlineEdge& edge = edges[index];
    const Wall* wall = link.wall;
    if (wall == nullptr || link.startVertex == nullptr || link.endVertex == nullptr) {
        markLowPieceOpen(edge);
        return -1;
    }
    // A wall without height segments stands at the room heights all along:
    // no end of it is low.
    if (wall->getHeightSegments().empty()) {
        return -1;
    }
    const double inch = gRoundUnitsPerInch;
    const double half = wall->getThickness() / 2.0;
    double ends[2] = {wall->getVertexPosition(link.startVertex, 0), wall->getVertexPosition(link.endVertex, 0)};
    if (ends[0] > ends[1]) {
        std::swap(ends[0], ends[1]);
    }
    ends[0] += half;
    ends[1] -= half;
    const int32_t roomSide = link.side == 0 ? 1 : 0;
    bool low[2] = {false, false};
    int32_t segmentAt[2] = {-1, -1};
    for (int k = 0; k < 2; ++k) {
        bool failed = false;
        int code = kHeightNone;
        const double height =
            wall->getHeightAt(wall->getPointAlong(ends[k]), 1, roomSide, failed, 0.0, code, segmentAt[k]);
        low[k] = !failed && code != kHeightNone && height < level - inch;
    }
    if (low[0] && low[1]) {
        markLowPieceOpen(edge);
        return -1;
    }
    if (!low[0] && !low[1]) {
        return -1;
    }
    const int lowEnd = low[0] ? 0 : 1;
    const std::vector<WallHeightSegment>& segments = wall->getHeightSegments();
    const int32_t at = segmentAt[lowEnd];
    if (at < 0 || size_t(at) >= segments.size()) {
        return -1;
    }
    bool flat = false;
    const double crossing = segments[size_t(at)].positionAtHeight(level - inch, flat);
    if (flat) {
        markLowPieceOpen(edge);
        return -1;
    }
    if (crossing <= inch || crossing >= wall->getLength() - inch) {
        return -1;
    }
    // The crossing taken across onto the edge; it must lie on it.
    const Location2 onWall = wall->getPointAlong(crossing);
    const double length = edge.length();
    if (length <= 0.0) {
        return -1;
    }
    const double ux = (edge.b.x - edge.a.x) / length;
    const double uy = (edge.b.y - edge.a.y) / length;
    const double t = (onWall.x - edge.a.x) * ux + (onWall.y - edge.a.y) * uy;
    if (t <= inch || t >= length - inch) {
        return -1;
    }
    const Location2 split(edge.a.x + ux * t, edge.a.y + uy * t);
    OutlineEdge rest = edge;
    rest.a = split;
    edge.b = split;
    // The piece at the low end of the wall is the open one: the edge's start
    // lies at that end when its position along the wall is the nearer one.
    const double startAlong = wall->getDistanceAlong(edge.a);
    const double endAlong = wall->getDistanceAlong(rest.b);
    const bool startIsLow = std::fabs(startAlong - ends[lowEnd]) < std::fabs(endAlong - ends[lowEnd]);
    markLowPieceOpen(startIsLow ? edge : rest);
    edges.insert(edges.begin() + std::ptrdiff_t(index) + 1, rest);
    return ptrdiff_t(index) + 1;
}
