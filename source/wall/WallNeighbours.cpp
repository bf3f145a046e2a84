// The walls around a wall: the wall in line with it on the floor above or
// below, the other wall at a vertex, and the furred or attaching walls that
// lie against it (linked both ways).
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "wall/FloorWallIndex.h"
#include "openings/opening.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

constexpr double kAlongEpsilon = 1.0 / 8388608.0; // 2^-23
constexpr double kStackedParallel = 0.0001;
constexpr int kTwoFurredWallsMessage = 272004911;

// A wall of the floor held by its identity; null when it is gone.
Wall* resolveWall(const SmartID& id)
{
    const std::shared_ptr<Wall> found = id.getObject<Wall>();
    return found.get();
}

bool holdsId(const std::vector<SmartID>& ids, const Wall& wall)
{
    const simpleID wanted = wall.getID();
    return std::any_of(ids.begin(), ids.end(), [&](const SmartID& id) { return id.getTargetID() == wanted; });
}

} // namespace

// --- Stacked walls ----------------------------------------------------------------------

Wall* Wall::findWallAboveOrBelow(int16_t direction, double searchDistance, double along) const
{
    const plan* floor = getFloor();
    if (mOwnerObject != nullptr || floor == nullptr || floor->getDocument() == nullptr) {
        return nullptr;
    }
    const int32_t number = floor->getFloorNumber() + (direction == 1 ? 1 : direction == 2 ? -1 : 0);
    if (number == floor->getFloorNumber()) {
        return nullptr;
    }
    plan* other = floor->getDocument()->getFloorPlan(number);
    if (other == nullptr) {
        return nullptr;
    }
    return findWallInLine(along, *other, searchDistance);
}

Wall* Wall::findWallInLine(double along, plan& other, double searchDistance) const
{
    if (mOwnerObject != nullptr) {
        return nullptr;
    }
    const Location2 point = getPointAlong(along);
    double distance = searchDistance;
    if (distance < 0.01 * gRoundUnitsPerInch) {
        distance = other.getPickDistance();
    }
    Wall* candidates[2] = {nullptr, nullptr};
    double distances[2] = {0.0, 0.0};
    double positions[2] = {0.0, 0.0};
    const int16_t found = other.findWallsAtPoint(point, candidates, distances, positions, distance, false, false);
    Wall* answer = nullptr;
    for (int16_t i = 0; i < found && i < 2; ++i) {
        Wall* candidate = candidates[i];
        if (candidate == nullptr || candidate == this) {
            continue;
        }
        bool qualifies = false;
        if (!isCurved() && !candidate->isCurved()) {
            qualifies = isParallelToWall(*candidate, kStackedParallel);
        } else if (isCurved() && candidate->isCurved()) {
            // Arcs about nearly the same centre whose radii differ by less
            // than the wall's thickness.
            qualifies = getArcCenter().distanceTo(candidate->getArcCenter()) < 0.1 * getArcRadius() &&
                        std::fabs(getArcRadius() - candidate->getArcRadius()) < getThickness();
        }
        if (qualifies) {
            answer = candidate;
        }
    }
    return answer;
}

pvector Wall::getOverlapWithWall(const Wall& other, bool& noOverlap) const
{
    return getReferenceLine().overlapWith(other.getReferenceLine(), noOverlap);
}

Wall* Wall::findWallAboveOrBelowAtMiddle(int16_t direction, double searchDistance) const
{
    return findWallAboveOrBelow(direction, searchDistance, getLength() / 2.0);
}

Wall* Wall::findAtticWallAbove() const
{
    Wall* above = findWallAboveOrBelowAtMiddle(1, 8.0);
    return above != nullptr && above->isAtticWall() ? above : nullptr;
}

Wall* Wall::findOtherWallAtVertex(const WallVertex* vertex) const
{
    if (vertex == nullptr) {
        return nullptr;
    }
    for (Wall* other : vertex->getWalls()) {
        // getJoinPrecedence 1: this wall ranks below the other (yields).
        if (other != nullptr && other != this && getJoinPrecedence(*other) != 1) {
            return other;
        }
    }
    return nullptr;
}

// --- Attached walls -----------------------------------------------------------------------

double Wall::getThicknessSum(const Wall& other) const
{
    auto thickest = [](const Wall& wall) {
        double t = wall.getMainPart().getThickness();
        if (wall.isPonyWall()) {
            t = std::max(t, wall.getLowerPart().getThickness());
        }
        return t;
    };
    return thickest(*this) + thickest(other);
}

double Wall::getGapTo(const Wall& other) const
{
    const Location2 middle = other.getPointAlong(other.getLength() / 2.0);
    return std::fabs(getSignedDistance(middle)) - other.getThickness() / 2.0 - getThickness() / 2.0;
}

bool Wall::overlapsAlong(const Wall& other) const
{
    const double a = getDistanceAlong(other.getEndPoint(0));
    const double b = getDistanceAlong(other.getEndPoint(1));
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    return hi > kAlongEpsilon && lo < getLength() - kAlongEpsilon;
}

void Wall::updateAttachedWalls()
{
    if (hasAttachedWalls()) {
        invalidateRooms();
    }
    for (const SmartID& id : mAttachedWallIds) {
        if (Wall* attached = resolveWall(id)) {
            attached->invalidateRooms();
            std::vector<SmartID>& theirs = attached->mAttachedWallIds;
            const simpleID mine = getID();
            std::erase_if(theirs, [&](const SmartID& each) { return each.getTargetID() == mine; });
        }
    }
    mAttachedWallIds.clear();

    const bool attaches = mFurred != 0 || mWallOption26 != 0;
    plan* floor = getFloor();
    if (!attaches || floor == nullptr || !hasManager()) {
        return;
    }
    // The walls whose faces can come within the tolerance of this wall's,
    // from the floor's wall index, in list order.
    Location2 low = getEndPoint(0);
    Location2 high = getEndPoint(1);
    if (isCurved()) {
        const Location2 c = getArcCenter();
        const double r = getArcRadius();
        low = Location2(c.x - r, c.y - r);
        high = Location2(c.x + r, c.y + r);
    }
    const double reach = std::fabs(getThickness()) + gRoundUnitsPerInch;
    for (Wall* other : FloorWallIndex::of(*floor).wallsNear(low, high, reach)) {
        if (other == this || !other->hasManager()) {
            continue;
        }
        if (other->mFurred == 0 && other->mWallOption26 == 0) {
            continue;
        }
        bool sameSense = false;
        const bool alongside = (!isCurved() && !other->isCurved() && isParallelToWall(*other, kStackedParallel)) ||
                               (isCurved() && other->isCurved() && isCoaxialWith(*other, sameSense));
        if (!alongside || getGapTo(*other) > gRoundUnitsPerInch || !overlapsAlong(*other)) {
            continue;
        }
        if (mFurred != 0 && other->mFurred != 0) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kTwoFurredWallsMessage);
        }
        if (!holdsId(mAttachedWallIds, *other)) {
            mAttachedWallIds.emplace_back(other);
        }
        if (!holdsId(other->mAttachedWallIds, *this)) {
            other->mAttachedWallIds.emplace_back(this);
        }
    }
    if (hasAttachedWalls()) {
        invalidateRooms();
        for (const SmartID& id : mAttachedWallIds) {
            if (Wall* attached = resolveWall(id)) {
                attached->invalidateRooms();
            }
        }
    }
}

Wall* Wall::findAttachedWallAt(const Location2& point) const
{
    Wall* best = nullptr;
    double deepest = 0.0;
    for (const SmartID& id : mAttachedWallIds) {
        Wall* attached = resolveWall(id);
        if (attached == nullptr) {
            continue;
        }
        int16_t end = 0;
        // Negative inside the wall: the depth is its negation.
        const double depth = -attached->getNearestEndDistance(point, end);
        if (depth < -1.5 * getThicknessSum(*attached)) {
            continue;
        }
        if (best == nullptr || depth > deepest) {
            best = attached;
            deepest = depth;
        }
    }
    return best;
}

int16_t Wall::getAttachedSide(const Location2& point) const
{
    const Wall* attached = findAttachedWallAt(point);
    if (attached == nullptr) {
        return 4;
    }
    const Location2 there = attached->getPointAlong(attached->getDistanceAlong(point));
    return getSignedDistance(there) >= 0.0 ? 1 : 0;
}

Wall* Wall::findAttachedWallForOpening(const opening& placed) const
{
    const double centre = placed.getPositionAlong();
    const double half = placed.getWidth() / 2.0;
    Wall* attached = findAttachedWallAt(getPointAlong(centre));
    if (attached == nullptr) {
        return nullptr;
    }
    // Both edges within the attached wall's length (a hair past an end
    // still counts).
    constexpr double kEdgeSlack = 1.1920929e-7;
    for (const double edge : {centre - half, centre + half}) {
        int16_t end = 0;
        if (attached->getNearestEndDistance(getPointAlong(edge), end) > kEdgeSlack) {
            return nullptr;
        }
    }
    return attached;
}

// --- Layer ends -------------------------------------------------------------------------

int Wall::getLayerEndPoints(std::array<Location2, 2>& points, int32_t boundary, int partCode)
{
    const int32_t count = getPartBoundaryCount(partCode);
    const int32_t b = std::clamp(boundary, 0, count - 1);
    int16_t side = getBoundarySide(b, partCode);
    if (side == 4) {
        side = 1;
    }
    refreshLineLists(partCode);
    const auto& lists = getPart(partCode).getLineLists();
    if (size_t(b) >= lists.size() || lists[size_t(b)].empty()) {
        return 1;
    }
    const std::vector<WallLineRecord>& list = lists[size_t(b)];
    points[0] = list.front().points[size_t(1 - side)];
    points[1] = list.back().points[size_t(side)];
    return 0;
}

// --- Neighbours at a vertex ----------------------------------------------------------------

namespace {

// The whole-degree angle of a wall's tangent leaving the vertex: into the
// wall at an end; at a vertex inside it forward, or backward for end code 1.
double leavingAngle(const Wall& wall, const WallVertex& vertex, int16_t end)
{
    Vector2 t;
    const int16_t own = wall.isEndVertex(&vertex) ? wall.getVertexEnd(&vertex) : int16_t(-1);
    if (own == 0 || own == 1) {
        t = wall.getEndTangent(own);
    } else {
        t = wall.getTangentAt(vertex.getLocation());
        if (end == 1) {
            t = Vector2(-t.dx, -t.dy, 1.0);
        }
    }
    return t.getAngleDegrees();
}

// The result of the angle walk round a vertex: the walls met at the
// smallest and at the largest turn from the asking wall's tangent (first
// and second slot), their end flags (1 when the wall's end lies there rather
// than its start; a wall passing through counts once each way, with opposite
// flags), and the two turns themselves.
struct NeighbourWalk {
    std::array<Wall*, 2> walls{};
    std::array<int16_t, 2> endFlags{};
    int32_t least = 360;
    int32_t most = 0;
};

// The one angle walk of the neighbour queries: e is the asking wall's end
// at the vertex (its end code there when the vertex lies inside it); walls
// for which skip answers true are left out.
template <class Skip>
NeighbourWalk walkNeighbours(const Wall& wall, const WallVertex& vertex, int16_t e, Skip skip)
{
    NeighbourWalk walk;
    const double reference = std::round(leavingAngle(wall, vertex, e));
    auto offer = [&](Wall* other, int32_t n, int16_t endFlag) {
        if (n < walk.least) {
            walk.least = n;
            walk.walls[0] = other;
            walk.endFlags[0] = endFlag;
        }
        if (n > walk.most) {
            walk.most = n;
            walk.walls[1] = other;
            walk.endFlags[1] = endFlag;
        }
    };
    for (Wall* other : vertex.getWalls()) {
        if (other == nullptr || other == &wall || skip(*other)) {
            continue;
        }
        const bool theirsEnds = other->isEndVertex(&vertex);
        const int16_t f = theirsEnds && other->getVertexEnd(&vertex) == 1 ? 1 : 0;
        int32_t n = int32_t(std::lround(leavingAngle(*other, vertex, f) - reference));
        if (wall.isCurved()) {
            n += wall.getArcDirection() == e ? 1 : -1;
        }
        if (other->isCurved()) {
            n += other->getArcDirection() == f ? -1 : 1;
        }
        if (n < 0) {
            n += 360;
        } else if (n > 360) {
            n -= 360;
        }
        offer(other, n, f);
        if (!theirsEnds) {
            // A wall passing through leaves the vertex both ways.
            int32_t u = n + 180;
            if (u > 360) {
                u = n - 180;
            }
            offer(other, u, int16_t(f == 0 ? 1 : 0));
        }
    }
    return walk;
}

} // namespace

void Wall::findNeighboursAtVertex(WallVertex& vertex) const
{
    if (vertex.getFilterMark() == -1) {
        for (Wall* other : vertex.getWalls()) {
            if (other != nullptr && other != this && getJoinPrecedence(*other) != 1) {
                vertex.setFilterMark(-2);
                break;
            }
        }
    }
    const bool mineEnds = isEndVertex(&vertex);
    const int16_t e = mineEnds ? getVertexEnd(&vertex) : vertex.getEndCode();
    const int firstSlot = e == 1 ? 1 : 0;
    const int secondSlot = 1 - firstSlot;
    const bool filtered = vertex.getFilterMark() != 0 && vertex.getFilterMark() != -1;
    const NeighbourWalk walk =
        walkNeighbours(*this, vertex, e, [&](const Wall& other) { return filtered && getJoinPrecedence(other) == 1; });
    if (walk.walls[0] != nullptr) {
        vertex.setNeighbour(firstSlot, walk.walls[0], walk.endFlags[0]);
    }
    if (walk.walls[1] != nullptr) {
        vertex.setNeighbour(secondSlot, walk.walls[1], walk.endFlags[1]);
    }
    if (!mineEnds) {
        if (walk.least > 179) {
            vertex.setNeighbour(firstSlot, const_cast<Wall*>(this), vertex.getNeighbourEnd(firstSlot));
        }
        if (walk.most <= 180) {
            vertex.setNeighbour(secondSlot, const_cast<Wall*>(this), vertex.getNeighbourEnd(secondSlot));
        }
    }
}

void Wall::findNeighboursAt(const WallVertex* vertex, std::array<Wall*, 2>& walls, std::array<int16_t, 2>& ends) const
{
    Wall* self = const_cast<Wall*>(this);
    walls = {self, self};
    ends = {4, 4};
    if (vertex == nullptr) {
        return;
    }
    const int16_t myEnd = getVertexEnd(vertex);
    const bool mineEnds = myEnd == 0 || myEnd == 1;
    ends = {mineEnds ? myEnd : int16_t(2), mineEnds ? myEnd : int16_t(2)};
    // At the joins lower walls count only while no wall of another rank is
    // there: a railing or an invisible wall ending at a corner leaves the
    // corner as it is.
    bool anyNotBelow = false;
    for (Wall* other : vertex->getWalls()) {
        if (other != nullptr && other != this && getJoinPrecedence(*other) != 2) {
            anyNotBelow = true;
        }
    }
    const NeighbourWalk walk = walkNeighbours(*this, *vertex, mineEnds ? myEnd : int16_t(0), [&](const Wall& other) {
        return anyNotBelow && getJoinPrecedence(other) == 2;
    });
    const int firstSlot = myEnd == 1 ? 1 : 0;
    for (int k = 0; k < 2; ++k) {
        Wall* found = walk.walls[size_t(k)];
        if (found == nullptr) {
            continue;
        }
        const size_t slot = size_t(k == 0 ? firstSlot : 1 - firstSlot);
        walls[slot] = found;
        ends[slot] = found->isEndVertex(vertex) ? walk.endFlags[size_t(k)] : int16_t(2);
    }
    if (!mineEnds) {
        // Through this wall's interior vertex: a side whose nearest wall
        // lies straight on gets this wall itself.
        if (walk.least > 179) {
            walls[0] = self;
            ends[0] = 2;
        }
        if (walk.most <= 180) {
            walls[1] = self;
            ends[1] = 2;
        }
    }
}

Wall* Wall::getNeighbourOnSide(int16_t end, int16_t side, int16_t& neighbourEnd) const
{
    neighbourEnd = 4;
    const WallVertex* vertex = getEndVertex(end);
    if (vertex == nullptr || (side != 0 && side != 1)) {
        return nullptr;
    }
    std::array<Wall*, 2> walls{};
    std::array<int16_t, 2> ends{};
    findNeighboursAt(vertex, walls, ends);
    if (walls[size_t(side)] == this) {
        return nullptr;
    }
    neighbourEnd = ends[size_t(side)];
    return walls[size_t(side)];
}
