#include "wall/WallLayerCorners.h"

#include <algorithm>
#include <cmath>
#include <cfloat>
#include <vector>

#include "foundation/Units.h"
#include "wall/Wall.h"
#include "wall/WallLayerPiece.h"
#include "wall/WallPart.h"
#include "wall/WallVertex.h"

namespace {

// Walls whose directions from the corner are more than 135 degrees apart
// continue nearly straight and keep their ends.
constexpr double kNearlyStraightCosine = -0.70710678118654752;
constexpr double kCornerAngleSlack = 1.0 / 8388608.0;
constexpr double kParallelCross = 1e-12;

} // namespace

void LayerPieceEnds::computeEndPositions(double positions[4]) const
{
    Wall* wall = mPiece.getWall();
    WallPart* part = mPiece.getOwner();
    const double length = wall != nullptr ? wall->getLength() : 0.0;
    positions[0] = 0.0;
    positions[1] = length;
    positions[2] = 0.0;
    positions[3] = length;
    if (wall == nullptr || part == nullptr || wall->getPlan() == nullptr) {
        return;
    }
    wall->refreshLineLists(part->getPartCode());
    const auto& lists = part->getLineLists();
    for (int side = 0; side < 2; ++side) {
        const size_t boundary = static_cast<size_t>(mPiece.getLayerIndex() + side);
        if (boundary >= lists.size() || lists[boundary].empty()) {
            continue;
        }
        // The clipped stretches run along the wall; the face starts where
        // the first one starts and ends where the last one ends.
        const auto& first = lists[boundary].front();
        const auto& last = lists[boundary].back();
        const double startAlong =
            std::min(wall->getDistanceAlong(first.points[0]), wall->getDistanceAlong(first.points[1]));
        const double endAlong =
            std::max(wall->getDistanceAlong(last.points[0]), wall->getDistanceAlong(last.points[1]));
        positions[side * 2] = startAlong;
        positions[side * 2 + 1] = endAlong;
    }
    // Each end fitted to the wall met there: the main layer to a wall both
    // faces meet, another layer to the wall on its side of the main layer.
    if (wall->isCurved()) {
        return;
    }
    const Vector2 right = wall->getRightNormal();
    const int sideOfMain = mPiece.getSideOfMain();
    for (int16_t end = 0; end < 2; ++end) {
        WallVertex* vertex = wall->getEndVertex(end);
        if (vertex == nullptr) {
            continue;
        }
        const Wall* met[2] = {wall->findJoinedWall(end, kJoinedOnSide0), wall->findJoinedWall(end, kJoinedOnSide1)};
        const Wall* other = sideOfMain == 0 || sideOfMain == 1 ? met[sideOfMain] : (met[0] == met[1] ? met[0] : nullptr);
        if (other == nullptr || other == wall) {
            continue;
        }
        Location2 points[2];
        for (int side = 0; side < 2; ++side) {
            const Location2 on = wall->getPointAlong(positions[side * 2 + end]);
            const double offset = mPiece.getFaceOffset(side);
            points[side] = Location2(on.x + right.dx * offset, on.y + right.dy * offset);
        }
        fitCornerByPriority(*other, end, other->getVertexEnd(vertex), *vertex, points);
        for (int side = 0; side < 2; ++side) {
            positions[side * 2 + end] = wall->getDistanceAlong(points[side]);
        }
    }
}

void LayerPieceEnds::fitCornerByPriority(const Wall& other, int16_t end, int16_t otherEnd, const WallVertex& vertex,
                                         Location2 points[2]) const
{
    fitCorner(other, end, otherEnd, hasPriorityOver(other, vertex), vertex, points);
}

void LayerPieceEnds::fitCorner(const Wall& other, int16_t end, int16_t otherEnd, bool priority,
                               const WallVertex& vertex, Location2 points[2]) const
{
    Wall* wall = mPiece.getWall();
    if (wall == nullptr || mPiece.isBuilding() || wall->getMainWallOfOwner() != wall || wall->isCurved()) {
        return;
    }
    // The end tangents point from each end into its wall.
    const bool thisEnds = wall->getVertexEnd(&vertex) >= 0;
    if (thisEnds && otherEnd >= 0) {
        const Vector2 a = wall->getEndTangent(end);
        const Vector2 b = other.getEndTangent(otherEnd);
        if (a.dx * b.dx + a.dy * b.dy < kNearlyStraightCosine - kCornerAngleSlack) {
            return;
        }
    }
    // The face point that stays: the one further along at the end (further
    // back at the start) for the winner, the other one for the wall that
    // yields.
    const Vector2 along = wall->getUnitDirection();
    const double a0 = wall->getDistanceAlong(points[0]);
    const double a1 = wall->getDistanceAlong(points[1]);
    int stay = a1 > a0 ? 1 : 0;
    if (end == 0) {
        stay = 1 - stay;
    }
    if (!priority) {
        stay = 1 - stay;
    }
    const int moving = 1 - stay;
    // The moving point's face line meets the line through the staying point
    // parallel to the other wall.
    const Vector2 t = otherEnd >= 0 ? other.getEndTangent(otherEnd) : other.getTangentAt(vertex.getLocation());
    const double cross = along.dx * t.dy - along.dy * t.dx;
    if (std::fabs(cross) < kParallelCross) {
        return;
    }
    const Location2& p = points[moving];
    const Location2& q = points[stay];
    const double s = ((q.x - p.x) * t.dy - (q.y - p.y) * t.dx) / cross;
    points[moving] = Location2(p.x + along.dx * s, p.y + along.dy * s);
}

double LayerPieceEnds::spreadTolerance(double lowest, double highest)
{
    return std::max(0.3 * gRoundUnitsPerInch, (highest - lowest) / 6.0);
}
