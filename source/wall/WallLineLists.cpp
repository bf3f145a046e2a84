// The layer lines of a wall part as its plan drawing uses them, made from the
// wall's own line and the walls met at its two ends: every boundary of the
// part runs as one stretch from end to end, mitred against the matching
// boundary of a wall that turns off at a corner, stopped at the near face of
// a wall it runs into, and square at a free end. The join lists hold the end
// lines: at a free end one line across the whole part (tagged boundary 0),
// at a corner the seam of each layer (tagged with its outer boundary's
// number, from 1), which the drawing shows only while wall ends are asked
// for. Each record's first flag byte is unused here; the second holds the
// boundary a join record belongs to.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "document/WallType.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

// Directions this close to parallel (cross product of unit vectors) meet in
// line, not at a corner.
constexpr double kInLineCross = 0.0001;

struct PartLine {
    Location2 origin; // the boundary's point at the wall's start
    Vector2 direction; // unit direction of the wall
};

// The crossing of two lines, false when they are parallel.
bool crossLines(const PartLine& a, const PartLine& b, Location2& at)
{
    const double denominator = a.direction.cross(b.direction);
    if (std::fabs(denominator) < kInLineCross) {
        return false;
    }
    const double wx = b.origin.x - a.origin.x;
    const double wy = b.origin.y - a.origin.y;
    const double t = (wx * b.direction.dy - wy * b.direction.dx) / denominator;
    at = Location2(a.origin.x + a.direction.dx * t, a.origin.y + a.direction.dy * t);
    return true;
}

// The walls that meet a wall's end at its vertex and take part in the
// drawing there.
std::vector<Wall*> drawnWallsAt(const Wall& wall, const WallVertex& vertex)
{
    std::vector<Wall*> met;
    for (Wall* other : vertex.getWalls()) {
        if (other != nullptr && other != &wall && !other->isInvisible() && !other->isBeam() &&
            other->isOnDisplayedLayer() && other->getLength() > 0.0) {
            met.push_back(other);
        }
    }
    return met;
}

// The unit direction of a wall leaving the vertex at its end.
Vector2 leavingDirectionOfLineList(const Wall& wall, int16_t end)
{
    const Vector2 d = wall.getUnitDirection();
    return end == 0 ? Vector2(d.dx, d.dy, 1.0) : Vector2(-d.dx, -d.dy, 1.0);
}

// Boundary indexes of a part ordered from the side away from `toward` (the
// outer side of a corner) to the side facing it.
std::vector<int32_t> outerFirst(const Wall& wall, const WallPart& part, int32_t count, const Vector2& toward)
{
    const Vector2 right = wall.getRightNormal();
    const bool innerIsRight = right.dot(toward) > 0.0;
    std::vector<int32_t> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        const double ka = part.getLayerBoundaryOffset(a) * (innerIsRight ? 1.0 : -1.0);
        const double kb = part.getLayerBoundaryOffset(b) * (innerIsRight ? 1.0 : -1.0);
        return ka < kb;
    });
    return order;
}

PartLine boundaryLine(const Wall& wall, const WallPart& part, int32_t boundary)
{
    const pvector& reference = wall.getReferenceLine();
    const Vector2 right = wall.getRightNormal();
    const double offset = part.getLayerBoundaryOffset(boundary);
    const Location2 start = reference.getEndPoint(STARTV);
    return {Location2(start.x + right.dx * offset, start.y + right.dy * offset), wall.getUnitDirection()};
}

// The part of another wall that meets this part (the same part code when it
// has one, else its main part).
const WallPart& matchingPart(const Wall& other, int partCode)
{
    if (partCode == 3 && other.hasFooting()) {
        return other.getFootingPart();
    }
    if (partCode == 2 && other.isPonyWall()) {
        return other.getLowerPart();
    }
    return other.getMainPart();
}

} // namespace

int32_t Wall::getPartBoundaryCount(int partCode) const
{
    const WallPart& part = getPart(partCode);
    if (part.getWallTypeIndex() == 0) {
        return 2;
    }
    return std::max(part.getWallType().getLineCount(), 2);
}

int16_t Wall::getBoundarySide(int32_t boundary, int partCode) const
{
    const WallPart& part = getPart(partCode);
    const int32_t count = getPartBoundaryCount(partCode);
    if (boundary < 0 || boundary >= count) {
        return 4;
    }
    if (part.getWallTypeIndex() == 0) {
        return boundary == 0 ? 0 : 1;
    }
    const int32_t main = part.getWallType().getMain();
    const int16_t side = boundary <= main ? 0 : 1;
    return part.getWallTypeIndex() < 0 ? int16_t(1 - side) : side;
}

Wall* Wall::findInlineContinuation(int16_t end) const
{
    const WallVertex* vertex = getEndVertex(end);
    if (vertex == nullptr || mVertices.size() < 2) {
        return nullptr;
    }
    const Vector2 leaving = leavingDirectionOfLineList(*this, end);
    Wall* found = nullptr;
    for (Wall* other : drawnWallsAt(*this, *vertex)) {
        if (!other->isEndVertex(vertex) || other->isCurved() || isCurved()) {
            // A wall that passes through the vertex continues nothing.
            return nullptr;
        }
        const Vector2 away = leavingDirectionOfLineList(*other, other->getVertexEnd(vertex));
        if (std::fabs(leaving.cross(away)) < kInLineCross && leaving.dot(away) < 0.0) {
            // Not a loop closed by the two walls: their other ends differ.
            const WallVertex* myOther = getEndVertex(end == 0 ? 1 : 0);
            const WallVertex* theirOther = other->getEndVertex(other->getVertexEnd(vertex) == 0 ? 1 : 0);
            if (myOther != theirOther && found == nullptr) {
                found = other;
            }
        }
    }
    return found;
}

void Wall::buildPlainLineLists(int partCode)
{
    WallPart& part = getPart(partCode);
    const int32_t count = getPartBoundaryCount(partCode);
    std::vector<std::vector<WallLineRecord>>& lists = part.getLineLists();
    std::array<std::vector<WallLineRecord>, 2>& joins = part.getJoinLists();
    lists.assign(size_t(count), {});
    joins[0].clear();
    joins[1].clear();
    if (getLength() <= 0.0) {
        part.setLinesValid(true);
        return;
    }

    // The ends of every boundary: start (slot 0) and end (slot 1).
    std::vector<std::array<Location2, 2>> ends(static_cast<size_t>(count));
    for (int32_t b = 0; b < count; ++b) {
        const PartLine line = boundaryLine(*this, part, b);
        ends[size_t(b)][0] = line.origin;
        ends[size_t(b)][1] = Location2(line.origin.x + line.direction.dx * getLength(),
                                       line.origin.y + line.direction.dy * getLength());
    }

    for (int16_t end = 0; end < 2; ++end) {
        const size_t slot = size_t(end);
        const WallVertex* vertex = mVertices.size() >= 2 ? getEndVertex(end) : nullptr;
        const std::vector<Wall*> met = vertex != nullptr ? drawnWallsAt(*this, *vertex) : std::vector<Wall*>();
        const Vector2 leaving = leavingDirectionOfLineList(*this, end);
        bool joined = false;
        bool corner = false;
        if (!isCurved() && !met.empty()) {
            // Walls that continue this one in line, and the wall it runs into.
            Wall* through = nullptr;
            Wall* turning = nullptr;
            int turningCount = 0;
            bool inLine = false;
            std::vector<Wall*> straight;
            for (Wall* other : met) {
                if (other->isCurved()) {
                    continue;
                }
                const bool atEnd = other->isEndVertex(vertex);
                const Vector2 away = atEnd ? leavingDirectionOfLineList(*other, other->getVertexEnd(vertex))
                                           : other->getUnitDirection();
                const bool parallel = std::fabs(leaving.cross(away)) < kInLineCross;
                if (parallel) {
                    if (!atEnd || leaving.dot(away) < 0.0) {
                        inLine = true;
                    }
                    continue;
                }
                if (!atEnd) {
                    through = other;
                    continue;
                }
                straight.push_back(other);
                turning = other;
                ++turningCount;
            }
            // Two walls in line with each other across the vertex stand for a
            // wall passing through.
            if (through == nullptr && straight.size() == 2) {
                const Vector2 a = leavingDirectionOfLineList(*straight[0], straight[0]->getVertexEnd(vertex));
                const Vector2 b = leavingDirectionOfLineList(*straight[1], straight[1]->getVertexEnd(vertex));
                if (std::fabs(a.cross(b)) < kInLineCross && a.dot(b) < 0.0) {
                    through = straight[0];
                }
            }
            if (inLine) {
                joined = true; // square to the vertex, continued by the other wall
            } else if (through != nullptr) {
                // Stop at the face of the through wall that faces this wall.
                const WallPart& other = matchingPart(*through, partCode);
                const int32_t otherCount = through->getPartBoundaryCount(partCode);
                const std::vector<int32_t> order = outerFirst(*through, other, otherCount, leaving);
                const PartLine face = boundaryLine(*through, other, order.back());
                for (int32_t b = 0; b < count; ++b) {
                    Location2 at;
                    if (crossLines(boundaryLine(*this, part, b), face, at)) {
                        ends[size_t(b)][slot] = at;
                    }
                }
                joined = true;
            } else if (turningCount == 1 && turning != nullptr) {
                // A corner: outer boundaries meet outer ones, inner ones inner.
                const int16_t otherEnd = turning->getVertexEnd(vertex);
                const Vector2 away = leavingDirectionOfLineList(*turning, otherEnd);
                const WallPart& other = matchingPart(*turning, partCode);
                const int32_t otherCount = turning->getPartBoundaryCount(partCode);
                const std::vector<int32_t> mine = outerFirst(*this, part, count, away);
                const std::vector<int32_t> theirs = outerFirst(*turning, other, otherCount, leaving);
                for (int32_t rank = 0; rank < count; ++rank) {
                    const int32_t match =
                        count > 1 ? int32_t(std::lround(double(rank) * (otherCount - 1) / double(count - 1))) : 0;
                    Location2 at;
                    if (crossLines(boundaryLine(*this, part, mine[size_t(rank)]),
                                   boundaryLine(*turning, other, theirs[size_t(std::clamp(match, 0, otherCount - 1))]),
                                   at)) {
                        ends[size_t(mine[size_t(rank)])][slot] = at;
                    }
                }
                joined = true;
                corner = true;
            } else {
                joined = true; // several walls: square to the vertex
            }
        }
        if (!joined) {
            WallLineRecord across;
            across.points = {ends.front()[slot], ends.back()[slot]};
            across.flags = {0, 0};
            joins[slot].push_back(across);
        } else if (corner) {
            for (int32_t b = 1; b < count; ++b) {
                WallLineRecord seam;
                seam.points = {ends[size_t(b - 1)][slot], ends[size_t(b)][slot]};
                seam.flags = {0, uint8_t(b)};
                joins[slot].push_back(seam);
            }
        }
    }

    for (int32_t b = 0; b < count; ++b) {
        WallLineRecord record;
        record.points = {ends[size_t(b)][0], ends[size_t(b)][1]};
        lists[size_t(b)].push_back(record);
    }
    part.setLinesValid(true);
}

void Wall::refreshLineLists(int partCode)
{
    WallPart& part = getPart(partCode);
    if (!part.areLinesValid()) {
        buildPlainLineLists(partCode);
    }
}
