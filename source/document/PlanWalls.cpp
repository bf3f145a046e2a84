// The floor's wall queries: the nearest wall to a point, the nearest
// parallel one, the closest by true distance, the wall at one side of a
// point and the sorted walls around a point.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "document/plan.h"
#include "model/FindInfo.h"
#include "model/layerSet.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "rooms/room.h"
#include "wall/FloorWallIndex.h"
#include "wall/WallOverlapResolver.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"
#include "document/baseIOStream.h"

namespace {

// From this many walls on, the walls near a point come from the floor's
// wall index rather than a pass over the list.
constexpr int32_t kIndexedNearWallCount = 64;

// The best distance the pick-distance queries start from.
constexpr double kPlanWallsFarAway = 32766.0;

bool isHidden(const Wall& wall)
{
    // Each wall search here except findClosestWall applies this test itself; findClosestWall
    // leaves it to whatever filter it is given.
    return (wall.getStateFlags() & Wall::kHiddenFromQueries) != 0;
}

// A candidate's best wall and distance; a wall replaces it only when
// strictly nearer, so the first of equal distances stays.
struct Best {
    Wall* wall = nullptr;
    double distance = kPlanWallsFarAway;
    void offer(Wall* candidate, double d)
    {
        // The strict test also means that a wall at 32766 or farther is not taken, so the wall
        // stays null when nothing nearer is offered.
        if (d < distance) {
            distance = d;
            wall = candidate;
        }
    }
};

// Walls whose span holds the point's projection, after an inner filter.
class findWallAtSideFilter {
public:
    findWallAtSideFilter(plan::WallFilter inner, const Location2& point) : mInner(std::move(inner)), mX(point.x), mY(point.y)
    {
    }
    bool operator()(Wall* wall) const
    {
        // An empty inner filter lets each wall through to the tests below.
        if (mInner && !mInner(wall)) {
            return false;
        }
        if (wall->getSideQueryExclusion(0) != 0 || wall->getSideQueryExclusion(1) != 0 || isHidden(*wall)) {
            return false;
        }
        const double length = wall->getLength();
        // A wall without length has no span that a projection could fall in, so it is refused
        // before the range test, which would otherwise accept a projection of exactly 0.
        if (length == 0.0) {
            return false;
        }
        const double along = wall->getDistanceAlong(Location2(mX, mY));
        // Both ends count as inside: on a wall 120 long, projections at 0 and 120 pass, while -0.1
        // and 120.1 fail.
        return along >= 0.0 && along <= length;
    }

private:
    plan::WallFilter mInner;
    double mX;
    double mY;
};

double candidateKey(const plan::WallCandidate& candidate)
{
    // The key is the worse of the two distances. A candidate 3 off the line and 5 beyond the end
    // gets 5; one 3 off the line with an end distance of -20, which lies within the length, gets
    // 3.
    return std::max(std::fabs(candidate.distance), candidate.endDistance);
}

} // namespace

// Makes one pass over the walls and keeps two winners, one for points along a wall and one for
// points at an end. A hit along a wall wins over any hit at an end, even a nearer one. Null comes
// back when neither class has a wall.
Wall* plan::findNearestWall(const Location2& point, const WallFilter& filter, bool pickTest)
{
    const double pick = getPickDistance();
    Best inside;
    Best atEnd;
    for (int32_t i = 0; i < mWalls.size(); ++i) {
        Wall* wall = mWalls.getAt(i);
        if (wall == nullptr || (filter && !filter(wall)) || isHidden(*wall)) {
            continue;
        }
        if (pickTest && !isObjectEditable(*wall)) {
            continue;
        }
        const double d = std::fabs(wall->getSignedDistance(point));
        // A point inside the wall's body counts however small the pick distance is: with a
        // thickness of 6 and a pick distance of 2, a point exactly 3 off the line passes. The
        // negated form also skips a distance that is not a number.
        if (!(d < pick || d <= wall->getThickness() * 0.5)) {
            continue;
        }
        // Class 2 goes to the preferred winner and classes 0 and 1 to the fallback; a wall with
        // another class is dropped although it passed the distance test.
        switch (wall->classifyPoint(point, pick)) {
        case 2:
            inside.offer(wall, d);
            break;
        case 0:
        case 1:
            atEnd.offer(wall, d);
            break;
        default:
            break;
        }
    }
    return inside.wall != nullptr ? inside.wall : atEnd.wall;
}

Wall* plan::findNearestParallelWall(const Location2& point, const pvector* line, double maxDistance,
                                    double angleTolerance, const WallFilter& filter)
{
    if (line == nullptr) {
        return nullptr;
    }
    // A limit of zero, a tiny one or a negative one stands for the pick distance.
    if (maxDistance < 0.00001) {
        maxDistance = getPickDistance();
    }
    // Only the line's direction at its start matters; where the line lies plays no part in the
    // search.
    const Vector2 lineTangent = line->getDirection(STARTV);
    Best inside;
    Best endWithin;
    Best endBeyond;
    for (int32_t i = 0; i < mWalls.size(); ++i) {
        Wall* wall = mWalls.getAt(i);
        if (wall == nullptr || (filter && !filter(wall)) || isHidden(*wall)) {
            continue;
        }
        const double d = std::fabs(wall->getSignedDistance(point));
        if (!(d < maxDistance || d <= wall->getThickness() * 0.5)) {
            continue;
        }
        // The wall's tangent is taken at the point, not once for the whole wall, so the test
        // follows the direction a curved wall has there.
        if (!wall->getTangentAt(point).isParallelTo(lineTangent, angleTolerance)) {
            continue;
        }
        // The tolerance for the ends is the wall's own thickness, not the distance limit, so a
        // thick wall treats a longer stretch as its end.
        switch (wall->classifyPoint(point, wall->getThickness())) {
        case 2:
            inside.offer(wall, d);
            break;
        case 0:
        case 1: {
            // The call fills in which end is nearest, but only the sign of the distance is used:
            // zero or less means the point is not past the end.
            int16_t end = 0;
            (wall->getNearestEndDistance(point, end) <= 0.0 ? endWithin : endBeyond).offer(wall, d);
            break;
        }
        default:
            break;
        }
    }
    // The order of preference is along the wall, then at an end but not past it, then past an end.
    // Distance decides only within one of these groups.
    if (inside.wall != nullptr) {
        return inside.wall;
    }
    return endWithin.wall != nullptr ? endWithin.wall : endBeyond.wall;
}

Wall* plan::findNearestWallToSegment(const Location2& point, const pvector* segment, double maxDistance,
                                     double angleTolerance, const WallFilter& filter)
{
    if (segment == nullptr) {
        return nullptr;
    }
    const pvector line = *segment;
    return findNearestParallelWall(point, &line, maxDistance, angleTolerance, filter);
}

// Measures to the wall as a segment and not to its endless line. The filter must be callable,
// because it is called without a test for emptiness. With no match the result is null and distance
// stays at the largest double.
Wall* plan::findClosestWall(const Location2& point, double& distance, const WallFilter& filter)
{
    distance = std::numeric_limits<double>::max();
    Wall* best = nullptr;
    for (int32_t i = 0; i < mWalls.size(); ++i) {
        Wall* wall = mWalls.getAt(i);
        if (wall == nullptr || !filter(wall)) {
            continue;
        }
        const double s = wall->getSignedDistance(point);
        // The distance to a straight wall's line is never more than the distance to the wall
        // itself, so a wall whose line is already farther than the best can be skipped before the
        // costlier steps.
        if (std::fabs(distance) < std::fabs(s)) {
            continue;
        }
        const double along = wall->getDistanceAlong(point);
        double d = s;
        // Past an end, the end point itself is measured. On a wall 100 long, a point 3 off the
        // line and 104 along it is 5 from the end. Such a distance is positive, while one between
        // the ends keeps the sign of its side.
        if (along <= 0.0) {
            d = point.distanceTo(wall->getEndPoint(STARTV));
        } else if (wall->getLength() <= along) {
            d = point.distanceTo(wall->getEndPoint(ENDV));
        }
        if (std::fabs(d) < std::fabs(distance)) {
            best = wall;
            distance = d;
        }
    }
    return best;
}

Wall* plan::findWallAtSide(const Location2& point, double& distance, const WallFilter& filter)
{
    // The wrapped filter admits only walls beside the point, so distance keeps its sign except
    // where the projection falls exactly on an end. The wrapper copes with an empty filter, which
    // findClosestWall alone would not.
    return findClosestWall(point, distance, findWallAtSideFilter(filter, point));
}

// Fills the list with the walls near the point, best key first. The sign of the tolerance carries
// a second meaning: a negative one also admits beams.
void plan::collectWallsNearPoint(const Location2& point, double tolerance, std::vector<WallCandidate>& candidates,
                                 bool includeInvisible, bool atLeastHalfThickness)
{
    candidates.clear();
    bool allowBeams = false;
    // The absolute value is tested first, so -0.005 gives the default of twelve inches without
    // beams, while -6 gives a tolerance of 6 with beams.
    if (std::fabs(tolerance) < 0.01) {
        tolerance = 12.0 * gRoundUnitsPerInch;
    } else if (tolerance < 0.0) {
        tolerance = -tolerance;
        allowBeams = true;
    }
    // A wall that passes lies within its thickness and twice the tolerance
    // of the point (across its line and beyond its nearer end): on a large
    // floor the floor's wall index hands out those, in list order.
    std::vector<Wall*> near;
    const bool indexed = mWalls.size() >= kIndexedNearWallCount;
    if (indexed) {
        // The slight widening keeps rounding from losing a wall at the very edge; walls handed out
        // in excess are refused by the exact tests below.
        near = FloorWallIndex::of(*this).wallsNear(point, 2.0 * tolerance * (1.0 + 1e-9) + 1e-9);
    }
    const int32_t count = indexed ? int32_t(near.size()) : mWalls.size();
    for (int32_t i = 0; i < count; ++i) {
        Wall* wall = indexed ? near[size_t(i)] : mWalls.getAt(i);
        if (wall == nullptr || (wall->isInvisible() && !includeInvisible) || (wall->isBeam() && !allowBeams) ||
            isHidden(*wall)) {
            continue;
        }
        const double halfThickness = wall->getThickness() * 0.5;
        // With a thickness of 10 and a tolerance of 3, the reach is 5 when half the thickness is
        // the minimum and 3 when it is not.
        const double reach = atLeastHalfThickness ? std::max(halfThickness, tolerance) : tolerance;
        // Across a curved wall the point lies off its arc, not its chord.
        const double across = wall->isCurved() ? offsetFromWallLine(*wall, point) : wall->getSignedDistance(point);
        WallCandidate candidate{wall, across, 0.0, 0};
        if (!(std::fabs(candidate.distance) < reach)) {
            continue;
        }
        candidate.endDistance = wall->getNearestEndDistance(point, candidate.end);
        // Beyond the end, half the thickness is allowed even when the flag is off: in the same
        // example the wall must be within 3 across its line but within 5 of its end.
        if (!(candidate.endDistance < std::max(halfThickness, reach))) {
            continue;
        }
        const double key = candidateKey(candidate);
        // Inserting before the first larger key keeps the list sorted and puts equal keys in the
        // order the walls came. Both sources deliver list order, so ties come out the same with or
        // without the index.
        auto at = std::find_if(candidates.begin(), candidates.end(),
                               [&](const WallCandidate& other) { return candidateKey(other) > key; });
        candidates.insert(at, candidate);
    }
}

// Returns how many of the two slots were filled, 0 to 2, and may exchange the two best candidates
// so that the wall met nearer its start comes first.
int16_t plan::findWallsAtPoint(const Location2& point, Wall* walls[2], double distances[2], double positions[2],
                               double tolerance, bool includeInvisible, bool atLeastHalfThickness)
{
    std::vector<WallCandidate> candidates;
    collectWallsNearPoint(point, tolerance, candidates, includeInvisible, atLeastHalfThickness);
    const int16_t n = static_cast<int16_t>(std::min<size_t>(2, candidates.size()));
    // Both slots are cleared first, so an unused one reads as null and zeros.
    for (int i = 0; i < 2; ++i) {
        walls[i] = nullptr;
        distances[i] = 0.0;
        positions[i] = 0.0;
    }
    for (int i = 0; i < n; ++i) {
        const WallCandidate& candidate = candidates[static_cast<size_t>(i)];
        walls[i] = candidate.wall;
        distances[i] = candidate.distance;
        // Turns the end distance into a position from the wall's start. On a wall 100 long, -30 at
        // end 0 gives 30, -30 at the other end gives 70, and 4 beyond that end gives 104.
        positions[i] = candidate.end == 0 ? -candidate.endDistance : candidate.wall->getLength() + candidate.endDistance;
    }
    if (n == 2) {
        // Points before the start count as being at the start. Positions 40 and -2 compare as 40
        // and 0, so the walls are exchanged; when both are at the start, the wall whose line is
        // nearer goes first.
        const double c = std::max(positions[0], 0.0);
        const double d = std::max(positions[1], 0.0);
        if ((c > 0.01 && d < c) || (c < 0.01 && d < 0.01 && std::fabs(distances[0]) > std::fabs(distances[1]))) {
            std::swap(walls[0], walls[1]);
            std::swap(distances[0], distances[1]);
            std::swap(positions[0], positions[1]);
        }
    }
    return n;
}

std::shared_ptr<WallVertex> plan::makeWallVertex(const Location2& point)
{
    return std::make_shared<WallVertex>(point);
}

std::shared_ptr<WallVertex> plan::takeTableVertex(int32_t index)
{
    // The read table's vertices become shared the first time a wall asks.
    if (mSharedWallVertices.empty() && !mWallVertices.empty()) {
        mSharedWallVertices.reserve(mWallVertices.size());
        // Each raw slot is emptied as its vertex passes to a shared pointer, so that the vertex
        // has one kind of owner.
        for (WallVertex*& vertex : mWallVertices) {
            mSharedWallVertices.emplace_back(vertex);
            vertex = nullptr;
        }
    }
    // The index counts from 0 but the message counts from 1: index 5 in a table of 5 is reported
    // as vertex 6.
    if (index < 0 || index >= static_cast<int32_t>(mSharedWallVertices.size())) {
        throw baseIOStream::exception(baseIOStream::kBadData,
                                      "A wall names vertex " + std::to_string(index + 1) + " of a table of " +
                                          std::to_string(mSharedWallVertices.size()) + ".");
    }
    // Walls that name the same index get the same vertex object, which is what joins them.
    return mSharedWallVertices[static_cast<size_t>(index)];
}

// Gives each vertex one number in the order the walls first use it. Walls with vertices A, B and
// B, C yield A 0, B 1 and C 2. The returned pointers own nothing and last only as long as the
// vertices do.
std::vector<WallVertex*> plan::numberWallVertices()
{
    std::vector<WallVertex*> table;
    // Old numbers must be gone from all walls before any is given, since a negative number is the
    // only sign that a vertex is not yet in the table.
    for (int32_t i = 0; i < mWalls.size(); ++i) {
        if (Wall* wall = mWalls.getAt(i)) {
            for (const WallVertexPtr& vertex : wall->getVertices()) {
                vertex->setTableIndex(-1);
            }
        }
    }
    for (int32_t i = 0; i < mWalls.size(); ++i) {
        if (Wall* wall = mWalls.getAt(i)) {
            for (const WallVertexPtr& vertex : wall->getVertices()) {
                if (vertex->getTableIndex() < 0) {
                    vertex->setTableIndex(static_cast<int32_t>(table.size()));
                    table.push_back(vertex.get());
                }
            }
        }
    }
    return table;
}

namespace {

// The floor's search for the first object of one class at the point.
template <class T>
T* findFirstAt(basePlan& sheet, const Location2& point, double tolerance, double& distance)
{
    FindInfo info(tolerance);
    info.mPoint = point;
    info.mPlan = &sheet;
    // The local pointer keeps the layer set alive while the search holds only its raw address.
    const std::shared_ptr<layerSet> layers = sheet.getLayerSet();
    info.mLayerSet = layers.get();
    info.mFilter = [](lobject* object) { return dynamic_cast<T*>(object) != nullptr; };
    sheet.findObjects(info);
    // This value remains when nothing is found, so a caller can tell a miss from the distance as
    // well as from the null result.
    distance = std::numeric_limits<double>::max();
    for (const FindInfoResult& result : info.getResults()) {
        if (auto* found = dynamic_cast<T*>(result.mObject)) {
            distance = result.mDistance;
            return found;
        }
    }
    return nullptr;
}

} // namespace

room* plan::pickRoomAt(const Location2& point)
{
    // The first room the pick finds within an inch: a cabinet or a wall over
    // the point does not hide the room under it.
    double distance = 0.0;
    return findFirstAt<room>(*this, point, gRoundUnitsPerInch, distance);
}

Wall* basePlan::findWallAt(const Location2& point, double& distance)
{
    // With the largest double as tolerance the search is in effect not limited by distance, unlike
    // the room pick with its one inch.
    return findFirstAt<Wall>(*this, point, std::numeric_limits<double>::max(), distance);
}
