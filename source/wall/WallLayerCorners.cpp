#include "wall/WallLayerCorners.h"

#include <algorithm>
#include <cmath>
#include <cfloat>
#include <memory>
#include <vector>

#include "cad/CadIntersection.h"
#include "cad/Line.h"

#include "foundation/Units.h"
#include "wall/Wall.h"
#include "wall/WallLayerPiece.h"
#include "wall/WallPart.h"
#include "wall/WallVertex.h"
#include "wall/wPolyEdge.h"

namespace {

// Walls whose directions from the corner are more than 135 degrees apart
// continue nearly straight and keep their ends.
constexpr double kNearlyStraightCosine = -0.70710678118654752;
constexpr double kCornerAngleSlack = 1.0 / 8388608.0;
// Walls this close to parallel run on in line.
constexpr double kCornerInLineTolerance = 0.0001;

// The point where the line through p along u meets the line through q
// along v; false for parallel lines.
bool crossFaceLines(const Location2& p, const Vector2& u, const Location2& q, const Vector2& v, Location2& at)
{
    ElevationEdge first;
    first.a = p;
    first.b = Location2(p.x + u.dx, p.y + u.dy);
    ElevationEdge second;
    second.a = q;
    second.b = Location2(q.x + v.dx, q.y + v.dy);
    return crossOutlineEdgeLines(first, second, at);
}

// Whether two walls run on in line: straight ones parallel, curved ones
// about one centre.
bool wallsRunInLine(const Wall& a, const Wall& b)
{
    if (!a.isCurved() && !b.isCurved()) {
        return a.isParallelToWall(b, kCornerInLineTolerance);
    }
    bool sameSense = false;
    return a.isCoaxialWith(b, sameSense);
}

// Whether two walls ending at one vertex continue nearly straight there
// (their end tangents, pointing into each wall, more than 135 degrees apart).
bool continueNearlyStraight(const Wall& wall, int16_t end, const Wall& other, int16_t otherEnd)
{
    const Vector2 a = wall.getEndTangent(end);
    const Vector2 b = other.getEndTangent(otherEnd);
    return a.dx * b.dx + a.dy * b.dy < kNearlyStraightCosine - kCornerAngleSlack;
}

} // namespace

bool crossWallFaces(const Wall& a, double offsetA, const Wall& b, double offsetB, const Location2& hint,
                    Location2& at)
{
    if (!a.isCurved() && !b.isCurved()) {
        return crossFaceLines(wallFacePointAt(a, 0.0, offsetA), a.getUnitDirection(), wallFacePointAt(b, 0.0, offsetB),
                              b.getUnitDirection(), at);
    }
    // A curved wall's face is its whole circle: a line may cross it twice,
    // and the crossing nearest the hint is the one meant.
    const std::unique_ptr<Line> faceA = a.makeOffsetLine(offsetA);
    const std::unique_ptr<Line> faceB = b.makeOffsetLine(offsetB);
    bool none = false;
    at = nearestIntersectionPoint(*faceA, *faceB, hint, none);
    return !none;
}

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
    // A junction record reaching further out along a face moves its end.
    for (int side = 0; side < 2; ++side) {
        const int32_t boundary = mPiece.getLayerIndex() + side;
        const double offset = mPiece.getFaceOffset(side);
        for (int16_t end = 0; end < 2; ++end) {
            double& position = positions[side * 2 + end];
            Location2 point = wallFacePointAt(*wall, position, offset);
            extremeJunctionPoint(boundary, end, point, position);
        }
    }
    // Each end fitted to the wall met there.
    for (int16_t end = 0; end < 2; ++end) {
        WallVertex* vertex = wall->getEndVertex(end);
        if (vertex == nullptr) {
            continue;
        }
        const Wall* other = cornerWallAt(end);
        if (other == nullptr) {
            continue;
        }
        Location2 points[2];
        for (int side = 0; side < 2; ++side) {
            points[side] = wallFacePointAt(*wall, positions[side * 2 + end], mPiece.getFaceOffset(side));
        }
        // Each face first meets the matching boundary of the other wall,
        // unless the two run on in line or the other passes through.
        const int16_t otherEnd = other->getVertexEnd(vertex);
        if (otherEnd >= 0 && !wallsRunInLine(*wall, *other)) {
            intersectWithWall(*other, end, otherEnd, 4, points);
        }
        fitCornerByPriority(*other, end, otherEnd, *vertex, points);
        for (int side = 0; side < 2; ++side) {
            positions[side * 2 + end] = wall->getDistanceAlong(points[side]);
        }
    }
}

const Wall* LayerPieceEnds::cornerWallAt(int16_t end) const
{
    const Wall* wall = mPiece.getWall();
    if (wall == nullptr || wall->getEndVertex(end) == nullptr) {
        return nullptr;
    }
    // The main layer to a wall both faces meet, another layer to the wall on
    // its side of the main layer.
    const int sideOfMain = mPiece.getSideOfMain();
    const Wall* met[2] = {wall->findJoinedWall(end, kJoinedOnSide0), wall->findJoinedWall(end, kJoinedOnSide1)};
    const Wall* other = sideOfMain == 0 || sideOfMain == 1 ? met[sideOfMain] : (met[0] == met[1] ? met[0] : nullptr);
    return other == wall ? nullptr : other;
}

bool LayerPieceEnds::closesCornerAt(const WallVertex& vertex) const
{
    Wall* wall = mPiece.getWall();
    WallPart* part = mPiece.getOwner();
    if (wall == nullptr || part == nullptr || wall->getPlan() == nullptr || mPiece.isBuilding() ||
        wall->getMainWallOfOwner() != wall) {
        return false;
    }
    const int16_t end = wall->getVertexEnd(&vertex);
    if ((end != 0 && end != 1) || wall->getEndVertex(end) != &vertex) {
        return false;
    }
    const Wall* found = cornerWallAt(end);
    if (found == nullptr) {
        return false;
    }
    Wall& other = *const_cast<Wall*>(found);
    if (other.getMainWallOfOwner() != &other) {
        return false;
    }
    const int16_t otherEnd = other.getVertexEnd(&vertex);
    if ((otherEnd != 0 && otherEnd != 1) || continueNearlyStraight(*wall, end, other, otherEnd)) {
        return false;
    }
    // The other wall's layer of the same part fitted back to this one.
    WallLayerPiece& otherMain = other.getPart(part->getPartCode()).getMainLayerPiece();
    return LayerPieceEnds(otherMain).cornerWallAt(otherEnd) == wall;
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
    if (wall == nullptr || mPiece.isBuilding() || wall->getMainWallOfOwner() != wall) {
        return;
    }
    // The end tangents point from each end into its wall.
    const bool thisEnds = wall->getVertexEnd(&vertex) >= 0;
    if (thisEnds && otherEnd >= 0 && continueNearlyStraight(*wall, end, other, otherEnd)) {
        return;
    }
    // The face point that stays: the one further along at the end (further
    // back at the start) for the winner, the other one for the wall that
    // yields.
    const double a0 = wall->getDistanceAlong(points[0]);
    const double a1 = wall->getDistanceAlong(points[1]);
    int stay = a1 > a0 ? 1 : 0;
    if (end == 0) {
        stay = 1 - stay;
    }
    if (!priority) {
        stay = 1 - stay;
    }
    // The moving point's face meets the line through the staying point
    // parallel to the other wall (about the other's centre when it is
    // curved), at the crossing nearest the moving point.
    auto meetFor = [&](int kept, Location2& meet) {
        const int moved = 1 - kept;
        return crossWallFaces(*wall, wallFaceOffsetOf(*wall, points[moved]), other,
                              wallFaceOffsetOf(other, points[kept]), points[moved], meet);
    };
    // The wall that yields only draws back: its layer ends on the winner's
    // face toward it, and along either of its faces that face lies further
    // in than the winner's other boundaries. Where the walls meet at a wide
    // angle and differ in thickness, the face point chosen above can lie on
    // the winner's far face, and the other point would move out into the
    // winner; the other face point stays instead.
    auto outward = [&](const Location2& from, const Location2& to) {
        const double moved = wall->getDistanceAlong(to) - wall->getDistanceAlong(from);
        return end == 0 ? -moved : moved;
    };
    Location2 meet;
    if (!meetFor(stay, meet)) {
        return;
    }
    const double slack = kCornerAngleSlack * std::max(1.0, wall->getLength());
    if (!priority && outward(points[1 - stay], meet) > slack) {
        Location2 swapped;
        if (meetFor(1 - stay, swapped) && outward(points[stay], swapped) <= slack) {
            stay = 1 - stay;
            meet = swapped;
        }
    }
    points[1 - stay] = meet;
}

void LayerPieceEnds::extremeJunctionPoint(int32_t boundary, int16_t end, Location2& point, double& distance) const
{
    const Wall* wall = mPiece.getWall();
    const WallPart* part = mPiece.getOwner();
    if (wall == nullptr || part == nullptr || (end != 0 && end != 1)) {
        return;
    }
    const double offset = part->getLayerBoundaryOffset(boundary);
    const double tolerance = kCornerAngleSlack * std::max(1.0, std::fabs(offset));
    bool found = false;
    Location2 best;
    double bestAlong = 0.0;
    for (const WallLineRecord& record : part->getJoinLists()[size_t(end)]) {
        for (const Location2& candidate : record.points) {
            if (std::fabs(wallFaceOffsetOf(*wall, candidate) - offset) > tolerance) {
                continue;
            }
            const double along = wall->getDistanceAlong(candidate);
            if (!found || (end == 0 ? along < bestAlong : along > bestAlong)) {
                found = true;
                best = candidate;
                bestAlong = along;
            }
        }
    }
    if (found) {
        point = best;
        distance = bestAlong;
    }
}

double LayerPieceEnds::spreadTolerance(double lowest, double highest)
{
    return std::max(0.3 * gRoundUnitsPerInch, (highest - lowest) / 6.0);
}

namespace {

// A vertical outline edge's direction within this of (0, 1) or (0, -1).
constexpr double kStepDirectionTolerance = 0.0001;
// Heights closer than this are one.
constexpr double kStepHeightEpsilon = 1e-7;
// An intersection further than this many wall thicknesses off is not taken.
constexpr double kIntersectionReach = 10.0;

// The edge runs straight up (1), straight down (-1), or neither (0).
int verticalSense(const ElevationEdge& edge)
{
    const double dx = edge.b.x - edge.a.x;
    const double dy = edge.b.y - edge.a.y;
    const double length = std::hypot(dx, dy);
    if (length <= 0.0 || std::fabs(dx / length) > kStepDirectionTolerance) {
        return 0;
    }
    return dy > 0.0 ? 1 : -1;
}

} // namespace

void LayerPieceEnds::intersectWithWall(const Wall& other, int16_t end, int16_t otherEnd, int16_t sideCode,
                                       Location2 points[2]) const
{
    Wall* wall = mPiece.getWall();
    const WallPart* part = mPiece.getOwner();
    if (wall == nullptr || part == nullptr) {
        return;
    }
    const int kind = part->getPartCode();
    const bool sameEnds = end == otherEnd;
    const double reach = kIntersectionReach * part->getThickness();
    for (int side = 0; side < 2; ++side) {
        const int32_t boundary = mPiece.getLayerIndex() + side;
        auto [lineSide, level] = wall->getLineLevel(boundary, kind);
        int16_t otherSide = sideCode == 0 || sideCode == 1 ? sideCode : lineSide;
        if (sameEnds && (otherSide == 0 || otherSide == 1)) {
            otherSide = int16_t(1 - otherSide);
        }
        const int32_t otherLine = other.getLineAtLevelOrOutermost(otherSide, level, kind);
        const double offset = mPiece.getFaceOffset(side);
        Location2 meet;
        if (otherLine >= 0) {
            const double otherOffset = other.getLayerBoundaryOffset(otherLine, kind);
            if (crossWallFaces(*wall, offset, other, otherOffset, points[side], meet) &&
                meet.distanceTo(points[side]) <= reach) {
                points[side] = meet;
                continue;
            }
        }
        // The foot on this face of the middle between the two walls' ends.
        const Location2 mine = end == 0 || end == 1 ? wall->getEndPoint(end) : points[side];
        const Location2 theirs = otherEnd == 0 || otherEnd == 1 ? other.getEndPoint(otherEnd) : points[side];
        const Location2 middle((mine.x + theirs.x) / 2.0, (mine.y + theirs.y) / 2.0);
        points[side] = wallFacePointAt(*wall, wall->getDistanceAlong(middle), offset);
    }
}

const WallVertex* LayerPieceEnds::vertexAtDistance(double along) const
{
    const Wall* wall = mPiece.getWall();
    if (wall == nullptr) {
        return nullptr;
    }
    const WallVertex* best = nullptr;
    double bestGap = DBL_MAX;
    for (const WallVertexPtr& vertex : wall->getVertices()) {
        if (!vertex) {
            continue;
        }
        double reach = 0.0;
        for (const Wall* other : vertex->getWalls()) {
            if (other != nullptr) {
                reach = std::max(reach, other->getMainPart().getThickness());
            }
        }
        const double gap = std::fabs(wall->getDistanceAlong(vertex->getLocation()) - along);
        if (gap <= reach && gap < bestGap) {
            best = vertex.get();
            bestGap = gap;
        }
    }
    return best;
}

void LayerPieceEnds::measureStep(const ElevationEdge& edge, double positions[2], LayerStepMeasure& measure) const
{
    measure = LayerStepMeasure{};
    measure.lowest = DBL_MAX;
    measure.highest = -DBL_MAX;
    const double x = edge.a.x;
    positions[0] = x;
    positions[1] = x;
    Wall* wall = mPiece.getWall();
    const WallPart* part = mPiece.getOwner();
    const int sense = verticalSense(edge);
    if (wall == nullptr || part == nullptr || sense == 0) {
        return;
    }
    const bool down = sense < 0;
    const WallVertex* vertex = vertexAtDistance(x);
    if (vertex == nullptr) {
        return;
    }
    // The edge's face offset widens the two positions.
    if (edge.offset < 0.0) {
        positions[0] += down ? -edge.offset : edge.offset;
    } else if (edge.offset > 0.0) {
        positions[1] += down ? edge.offset : -edge.offset;
    }
    Location2 points[2];
    for (int side = 0; side < 2; ++side) {
        points[side] = wallFacePointAt(*wall, positions[side], mPiece.getFaceOffset(side));
    }
    std::vector<LayerJunctionEntry> entries;
    collectJunctionEntries(*vertex, entries);
    for (const LayerJunctionEntry& entry : entries) {
        measure.lowest = std::min(measure.lowest, entry.probeHeight);
        measure.highest = std::max(measure.highest, entry.probeHeight);
    }
    const double t = spreadTolerance(measure.lowest, measure.highest);
    const int16_t ownEnd = down ? 1 : 0;
    const LayerJunctionEntry* own = nullptr;
    const LayerJunctionEntry* middle = nullptr;
    std::vector<bool> high(entries.size(), false);
    for (size_t i = 0; i < entries.size(); ++i) {
        const LayerJunctionEntry& entry = entries[i];
        high[i] = entry.probeHeight > measure.highest - t;
        if (!high[i] && entries.size() == 3 && entry.probeHeight > measure.lowest + t &&
            entry.probeHeight > 0.3 * (measure.highest - measure.lowest)) {
            middle = &entry;
        }
        measure.highCount += high[i] || middle == &entry ? 1 : 0;
        if (entry.wall == wall && entry.end == ownEnd) {
            own = &entry;
        }
    }
    const size_t count = entries.size();
    if (own == nullptr || measure.highCount == int(count)) {
        return;
    }
    const size_t ownIndex = size_t(own - entries.data());
    const bool ownHigh = high[ownIndex];
    if (measure.highCount == 1 && count == 2) {
        const LayerJunctionEntry& o = entries[1 - ownIndex];
        intersectWithWall(*o.wall, own->end, o.end, 4, points);
        measure.moved = true;
        measure.fitted = ownHigh;
        measure.thisLow = !ownHigh;
        if (ownHigh) {
            const bool secondFurther = wall->getDistanceAlong(points[1]) > wall->getDistanceAlong(points[0]);
            int16_t s = secondFurther ? 1 : 0;
            if (!down) {
                s = int16_t(1 - s);
            }
            if (mPiece.getSideOfMain() == 1 - s) {
                measure.moved = false;
                intersectWithWall(*o.wall, own->end, o.end, s, points);
            }
        }
        fitCorner(*o.wall, own->end, o.end, measure.fitted, *vertex, points);
    } else if (measure.highCount == 2 && (count == 3 || count == 4)) {
        if (!ownHigh && middle != own) {
            return;
        }
        const LayerJunctionEntry* chosen = nullptr;
        for (size_t i = 0; i < count && chosen == nullptr; ++i) {
            if (i != ownIndex && (high[i] || middle == &entries[i])) {
                chosen = &entries[i];
            }
        }
        if (chosen != nullptr) {
            measure.fitted = true;
            intersectWithWall(*chosen->wall, own->end, chosen->end, 4, points);
            fitCorner(*chosen->wall, own->end, chosen->end, hasPriorityOver(*chosen->wall, *vertex), *vertex, points);
        }
    } else if (measure.highCount == 3 && count == 4 && ownHigh) {
        const LayerJunctionEntry* low = nullptr;
        const LayerJunctionEntry* fitting = nullptr;
        for (size_t i = 0; i < count; ++i) {
            if (i == ownIndex) {
                continue;
            }
            if (entries[i].probeHeight < measure.highest - t) {
                low = &entries[i];
            } else if (entries[i].sideCode != 0 && entries[i].sideCode != 1) {
                fitting = &entries[i];
            }
        }
        if (low != nullptr && fitting != nullptr) {
            measure.fitted = true;
            intersectWithWall(*fitting->wall, own->end, fitting->end, 4, points);
            fitCornerByPriority(*fitting->wall, own->end, fitting->end, *vertex, points);
        }
    }
    for (int side = 0; side < 2; ++side) {
        positions[side] = wall->getDistanceAlong(points[side]);
    }
    if (part->getPartCode() == 3) {
        measure.lowest = -measure.lowest;
        measure.highest = -measure.highest;
    }
}

bool LayerPieceEnds::isStepCovered(const ElevationEdge& edge) const
{
    double positions[2];
    LayerStepMeasure measure;
    measureStep(edge, positions, measure);
    if (!measure.moved && !measure.fitted && !measure.thisLow) {
        return false;
    }
    // Only the high wall of a step between two walls.
    if (!measure.fitted || measure.highCount != 1) {
        return false;
    }
    const double upper = std::max(edge.a.y, edge.b.y);
    return upper > measure.highest - spreadTolerance(measure.lowest, measure.highest);
}

bool LayerPieceEnds::stepInnerEdges(ElevationLoop& outline) const
{
    const WallPart* part = mPiece.getOwner();
    if (part == nullptr) {
        return true;
    }
    const bool thirdPart = part->getPartCode() == 3;
    for (size_t i = 0; i < outline.size(); ++i) {
        const ElevationEdge edge = outline[i];
        const int sense = verticalSense(edge);
        if (sense == 0 || (edge.flags & wPolyEdge::kBottomEdge) != 0 || isWrongWayEndEdge(edge)) {
            continue;
        }
        double positions[2];
        LayerStepMeasure measure;
        measureStep(edge, positions, measure);
        if (!measure.thisLow && !measure.fitted) {
            continue;
        }
        const bool down = sense < 0;
        const double x = edge.a.x;
        const bool secondGreater = positions[1] > positions[0];
        const double moving = secondGreater != down ? positions[1] : positions[0];
        const double h = down ? -1.0 : 1.0;
        const double shift = h * (moving - x);
        const double lower = std::min(edge.a.y, edge.b.y);
        const double upper = std::max(edge.a.y, edge.b.y);
        if (thirdPart ? !(lower < measure.highest - kStepHeightEpsilon)
                      : !(upper > measure.lowest + kStepHeightEpsilon)) {
            continue;
        }
        size_t piece = i;
        const bool steps = std::fabs(shift) > kStepHeightEpsilon;
        if (steps && measure.lowest > lower + kStepHeightEpsilon && measure.lowest < upper - kStepHeightEpsilon) {
            // Split at the lowest wall's height: the part above steps to the
            // new place, the part below stays, a horizontal edge between.
            const size_t n = outline.size();
            ElevationEdge& neighbour = down ? outline[(i + n - 1) % n] : outline[(i + 1) % n];
            const Location2 far = down ? neighbour.b : neighbour.a;
            const Location2 near = down ? neighbour.a : neighbour.b;
            Location2 top(moving, far.y);
            if (std::fabs(far.x - near.x) > kStepHeightEpsilon) {
                top.y = near.y + (far.y - near.y) * (moving - near.x) / (far.x - near.x);
            }
            (down ? neighbour.b : neighbour.a) = top;
            const Location2 split(x, measure.lowest);
            const Location2 stepped(moving, measure.lowest);
            ElevationEdge above = edge;
            ElevationEdge below = edge;
            ElevationEdge across;
            if (down) {
                above.a = top;
                above.b = stepped;
                across.a = stepped;
                across.b = split;
                below.a = split;
                outline[i] = above;
                outline.insert(outline.begin() + std::ptrdiff_t(i + 1), {across, below});
            } else {
                below.b = split;
                across.a = split;
                across.b = stepped;
                above.a = stepped;
                above.b = top;
                outline[i] = below;
                outline.insert(outline.begin() + std::ptrdiff_t(i + 1), {across, above});
                piece = i + 2;
            }
            i += 2;
        } else if (steps) {
            offsetLoopEdge(outline, i, shift);
        }
        outline[piece].a.x = moving;
        outline[piece].b.x = moving;
        outline[piece].offset = h * (positions[0] - positions[1]);
    }
    return true;
}

