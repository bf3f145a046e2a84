// The joining of a changed wall to the walls around it, step by step: its
// vertices are made afresh, the crossings with other walls found, ends
// snapped, overlaps trimmed, vertices shared, crossings split and
// continuations merged.
#include "wall/WallOverlapResolver.h"

#include "cad/CadIntersection.h"
#include "cad/cirArc.h"

#include <algorithm>
#include <cmath>

#include "document/plan.h"
#include "rooms/RoomTrace.h"
#include "wall/FloorWallIndex.h"
#include "wall/Wall.h"
#include "wall/WallJunction.h"

namespace {

constexpr double kResolveEpsilon = WallOverlapResolver::kEpsilon;
// Below this sine of the angle between two walls the reach is the thickness.
constexpr double kResolverSinFiveDegrees = 0.0871557;
// Points this close (relative factor) are one point.
constexpr double kResolveCloseFactor = 536870912.0; // 2^29

// The nearer-end distance of a point on a wall: positive inside the wall,
// negative beyond the end, with that end.
double nearerEndDistance(const Wall& wall, const Location2& point, int16_t& end)
{
    return wall.getNearerEndDistance(point, end);
}

bool sharesEndVertex(const Wall& a, const Wall& b)
{
    for (int16_t end = 0; end < 2; ++end) {
        const WallVertex* v = a.getEndVertex(end);
        if (v != nullptr && b.isEndVertex(v)) {
            return true;
        }
    }
    return false;
}

// The wall's vertex at an end, shared.
WallVertexPtr endVertexPtr(const Wall& wall, int16_t end)
{
    const auto& vertices = wall.getVertices();
    if (vertices.empty()) {
        return {};
    }
    return end == 0 ? vertices.front() : vertices.back();
}

// A vertex of wall A joins wall B when it lies on B's line; at B's ends B's
// own vertex there must be the same point (the two become one).
void joinVertexToWall(const WallVertexPtr& vertex, Wall& b)
{
    // A vertex that already knows the wall is left alone, so callers may offer the same vertex
    // twice.
    if (!vertex || vertex->hasWall(&b)) {
        return;
    }
    const Location2& at = vertex->getLocation();
    // On a curved wall the vertex is measured across and along its arc.
    if (std::abs(offsetFromWallLine(b, at)) > kResolveEpsilon) {
        return;
    }
    const double along = b.getDistanceAlong(at);
    const double length = b.getLength();
    for (int16_t end = 0; end < 2; ++end) {
        // Measured from b's start for end 0 and from its far end for end 1. A vertex in the middle
        // of b passes both tests and becomes a junction along it; one at an end of b is refused
        // when b's own vertex there is another point.
        const double fromEnd = end == 0 ? along : length - along;
        if (std::abs(fromEnd) < kResolveEpsilon) {
            const WallVertex* own = b.getEndVertex(end);
            if (own != nullptr && !own->getLocation().isClose(at, kResolveCloseFactor)) {
                return;
            }
        }
    }
    b.linkVertexIfNew(vertex);
    b.update();
}

// Holds the floor's room rebuilds back while the resolver changes walls one
// step at a time: every change would trace the whole floor again. The
// rebuild owed is made once when the resolver is done.
class DeferredRoomRebuild {
public:
    // The guard holds only when nobody else was holding rebuilds. Inside an outer hold mHeld stays
    // false, so release() neither lifts the outer hold nor answers that a rebuild is owed here.
    DeferredRoomRebuild() : mHeld(gRebuildingRooms == 0)
    {
        if (mHeld) {
            gRebuildingRooms = 1;
        }
    }
    ~DeferredRoomRebuild() { release(); }
    DeferredRoomRebuild(const DeferredRoomRebuild&) = delete;
    DeferredRoomRebuild& operator=(const DeferredRoomRebuild&) = delete;
    // Lets rebuilds run again; answers whether this guard held them.
    bool release()
    {
        const bool held = mHeld;
        if (mHeld) {
            gRebuildingRooms = 0;
            mHeld = false;
        }
        return held;
    }

private:
    bool mHeld;
};

} // namespace

double offsetFromWallLine(const Wall& wall, const Location2& point)
{
    if (const auto* arc = dynamic_cast<const cirArc*>(&wall.getRefLine())) {
        return arc->getArcGeometry().signedOffset(point);
    }
    return wall.getSignedDistance(point);
}

// The nearest point on the wall's line. On an arc the point is moved along its radius: with centre
// (0, 0) and radius 10, the point (3, 4) at distance 5 gives (6, 8). The centre itself has no
// direction and comes back unchanged, so callers that need a real foot must rule it out first.
Location2 footOnWallLine(const Wall& wall, const Location2& point)
{
    if (!wall.isCurved()) {
        return wall.projectPoint(point);
    }
    const Location2 c = wall.getArcCenter();
    const double r = c.distanceTo(point);
    if (r <= 0.0) {
        return point;
    }
    return Location2(c.x + (point.x - c.x) / r * wall.getArcRadius(), c.y + (point.y - c.y) / r * wall.getArcRadius());
}

// How far from a wall's end a crossing may lie and still count as a join. The thicker wall's
// thickness is divided by the sine of the angle between them, since a slanting wall cuts a longer
// strip: thicknesses 6 and 4 give 6 at a right angle and 12 at 30 degrees. Tangents are taken at
// the point, because on an arc the angle changes along the wall.
double getJoinReach(const Wall& a, const Wall& b, const Location2& point)
{
    const double t = std::max(largestPartThickness(a), largestPartThickness(b));
    const Vector2 ta = a.getTangentAt(point);
    const Vector2 tb = b.getTangentAt(point);
    double s = std::abs(ta.dx * tb.dy - ta.dy * tb.dx);
    // Nearly parallel walls would give a reach without bound, so below five degrees it falls back
    // to the plain thickness. The greatest reach is therefore the thickness divided by
    // kResolverSinFiveDegrees, which findCrossings relies on for its search box.
    if (s < kResolverSinFiveDegrees) {
        s = 1.0;
    }
    return t / s;
}

bool isWithinJoinReach(const Wall& wall, const Wall& other, const Location2& point)
{
    // A point between the ends needs no reach; the angle is worked out only for one that lies
    // beyond an end.
    const double d = wall.getDistanceFromStart(point);
    const double length = wall.getLength();
    if (d > -kResolveEpsilon && d < length + kResolveEpsilon) {
        return true;
    }
    const double reach = getJoinReach(wall, other, point);
    return d > -reach && d < length + reach;
}

// The join precedence decides first: 2 wins and 1 loses. With any other rank the thicker main part
// wins, and equal thicknesses answer false.
bool winsOver(const Wall& wall, const Wall& other)
{
    const int rank = wall.getJoinPrecedence(other);
    if (rank == 2) {
        return true;
    }
    if (rank == 1) {
        return false;
    }
    return other.getMainPart().getThickness() < wall.getMainPart().getThickness();
}

void Wall::resetVertices()
{
    // The loop walks a copy of the list, which keeps each vertex alive and the iteration valid
    // even if unlinkVertex changes mVertices.
    for (const WallVertexPtr& vertex : std::vector<WallVertexPtr>(mVertices)) {
        unlinkVertex(vertex);
    }
    releaseVertices();
    createEndVertices(false);
    // The offsets belonged to the old vertices. Left in place, they would shift the ends away from
    // the new ones and keep mergeAtEnd from joining a continuation.
    setEndOffset(0, 0.0);
    setEndOffset(1, 0.0);
}

namespace {
thread_local bool gWallJoinsHeld = false;
// Set while a resolver runs its steps.
thread_local bool gOverlapResolverRunning = false;

// Marks a resolver at work for its lifetime.
class ResolverRunningScope {
public:
    // A plain flag is enough here, with no earlier value to restore: the resolver's constructor
    // returns before making this scope when another resolver is running on the thread.
    ResolverRunningScope() { gOverlapResolverRunning = true; }
    ~ResolverRunningScope() { gOverlapResolverRunning = false; }
    ResolverRunningScope(const ResolverRunningScope&) = delete;
    ResolverRunningScope& operator=(const ResolverRunningScope&) = delete;
};
} // namespace

bool WallOverlapResolver::isRunning()
{
    return gOverlapResolverRunning;
}

namespace {
// The wall whose floor's rooms the last resolver rebuilt after its changes.
const Wall* gRoomsRebuiltAfterResolving = nullptr;
} // namespace

// Answers once: asking clears the record, whichever wall asks. The pointer is only compared and
// not followed, so it may name a wall that has since gone.
bool WallOverlapResolver::takeRoomsRebuiltFor(const Wall& wall)
{
    const bool rebuilt = gRoomsRebuiltAfterResolving == &wall;
    gRoomsRebuiltAfterResolving = nullptr;
    return rebuilt;
}

// Keeps the earlier state and puts it back at the end, so holds can be nested and an inner one
// does not end the outer one. Wall::deleteFromPlan uses this so that a departing wall joins
// nothing.
WallJoinsHeld::WallJoinsHeld() : mWasHeld(gWallJoinsHeld)
{
    gWallJoinsHeld = true;
}

WallJoinsHeld::~WallJoinsHeld()
{
    gWallJoinsHeld = mWasHeld;
}

bool WallJoinsHeld::active()
{
    return gWallJoinsHeld;
}

namespace {
thread_local bool gRoomsRebuiltAfterJoins = false;
} // namespace

// While one of these lives, a resolver leaves the owed room rebuild to the update that started it,
// as long as its wall is still in the floor's list. Nests in the same way as WallJoinsHeld.
RoomsRebuiltAfterJoins::RoomsRebuiltAfterJoins() : mWas(gRoomsRebuiltAfterJoins)
{
    gRoomsRebuiltAfterJoins = true;
}

RoomsRebuiltAfterJoins::~RoomsRebuiltAfterJoins()
{
    gRoomsRebuiltAfterJoins = mWas;
}

bool RoomsRebuiltAfterJoins::active()
{
    return gRoomsRebuiltAfterJoins;
}

// Does nothing while joins are held or a resolver is at work. The second test matters because the
// resolver's own steps update walls, and each of those updates could otherwise start another
// resolver.
void Wall::resolveOverlaps()
{
    noteStep("Wall::resolveOverlaps");
    if (WallJoinsHeld::active() || WallOverlapResolver::isRunning()) {
        return;
    }
    // The candidates come from the floor's kept wall index, which follows
    // the walls as they are updated.
    plan* floor = getFloor();
    const FloorWallIndex* index = floor != nullptr && getPlan() == floor ? &FloorWallIndex::of(*floor) : nullptr;
    // The constructor does the whole job; the object has no further use here.
    const WallOverlapResolver resolver(*this, index);
}

// --- The resolver ----------------------------------------------------------------------------

WallOverlapResolver::WallOverlapResolver(Wall& wall, const FloorWallIndex* index) : mWall(wall)
{
    // The wall must stand directly in its floor's plan and have some length. When any of these
    // tests fails, the constructor returns before touching a vertex or the record of rebuilt
    // rooms.
    mFloor = wall.getFloor();
    // One resolver at a time: the walls a resolver changes are updated while
    // it runs, and it joins each of them itself.
    if (mFloor == nullptr || wall.getPlan() != mFloor || wall.getLength() < kEpsilon || gOverlapResolverRunning) {
        return;
    }
    const ResolverRunningScope running;
    noteStep("WallOverlapResolver");
    DeferredRoomRebuild deferred;
    // 1. The wall starts over with private vertices at its ends.
    wall.resetVertices();

    // The order matters. Crossings are found first, then this wall's ends settle on them, and
    // overlaps are measured again against the settled ends. Only then are the other walls' ends
    // drawn in and vertices shared. Splitting comes after sharing, so that corners and T-joints
    // already made are not cut, and merging comes last, when each vertex knows its walls.
    findCrossings(index);
    snapEnds();
    redoOverlaps();
    snapOtherEnds();
    shareVertices();
    attachTouches();
    mergeNearVertices();
    splitAtCrossings();
    mergeContinuations();
    wall.invalidateLayerLines();
    gRoomsRebuiltAfterResolving = nullptr;
    // The update that started the resolver rebuilds the rooms, unless the
    // wall left the floor (merged into another).
    const bool leftToUpdate =
        RoomsRebuiltAfterJoins::active() && mFloor->getWalls().getAt(wall.getPlanIndex()) == &wall;
    // Room rebuilds run again from here, while the running flag is still set, so an update made by
    // the rebuild cannot start another resolver. Nothing is rebuilt if an outer holder had
    // rebuilds stopped already, if the rooms are not dirty, or if the starting update will see to
    // it.
    if (deferred.release() && mFloor->getRoomsDirty() != 0 && !leftToUpdate) {
        wall.rebuildRoomsAfterChange();
        // The rebuild is recorded only when it really cleared the dirty state, so that
        // takeRoomsRebuiltFor does not report one that left work over.
        if (mFloor->getRoomsDirty() == 0) {
            gRoomsRebuiltAfterResolving = &wall;
        }
    }
}

// Crossings hold plain pointers that later steps follow, so this must run before the wall is
// deleted or absorbed.
void WallOverlapResolver::forgetWall(const Wall* gone)
{
    mCrossings.erase(std::remove_if(mCrossings.begin(), mCrossings.end(),
                                    [gone](const Crossing& c) { return c.other == gone; }),
                     mCrossings.end());
}

void WallOverlapResolver::findCrossings(const FloorWallIndex* index)
{
    std::vector<Wall*> candidates;
    if (index != nullptr) {
        // The largest reach any pair here can have, taking the thickest wall at the five degree
        // limit. With a thickness of 6 it is about 69, and the box grows by about 138 on each
        // side.
        const double reach =
            std::max(index->getLargestThickness(), largestPartThickness(mWall)) / kResolverSinFiveDegrees;
        const pvector& line = mWall.getReferenceLine();
        const Location2 a = line.getStart();
        const Location2 b = line.getEndPoint(ENDV);
        double minX = std::min(a.x, b.x), minY = std::min(a.y, b.y);
        double maxX = std::max(a.x, b.x), maxY = std::max(a.y, b.y);
        if (mWall.isCurved()) {
            const Location2 c = mWall.getArcCenter();
            const double r = mWall.getArcRadius();
            // The whole circle's box is used, since an arc can bulge far outside the box of its
            // two ends.
            minX = c.x - r, minY = c.y - r, maxX = c.x + r, maxY = c.y + r;
        }
        // A crossing lies within one reach of each wall: the other wall's box
        // comes within two reaches of this one's.
        const double widen = 2.0 * reach;
        candidates = index->wallsNear(Location2(minX - widen, minY - widen), Location2(maxX + widen, maxY + widen), 0.0);
    } else {
        auto& walls = mFloor->getWalls();
        for (int32_t slot = 0; slot < walls.size(); ++slot) {
            if (Wall* other = walls.getAt(slot)) {
                candidates.push_back(other);
            }
        }
    }
    for (Wall* other : candidates) {
        if (other == &mWall || other->getPlan() != mFloor) {
            continue;
        }
        std::array<Location2, 2> points{};
        const int16_t count = mWall.intersectReferenceLines(*other, points.data(), 2);
        if (count <= 0) {
            // Parallel: a collinear overlap, which may delete the other wall;
            // else the walls may touch without crossing.
            if (!resolveCollinear(*other, true)) {
                findTouch(*other);
            }
            // The other wall must not be used past this point, as the overlap step may have
            // deleted it.
            continue;
        }
        for (int16_t i = 0; i < count; ++i) {
            const Location2& x = points[size_t(i)];
            // The intersection is that of the lines, which can meet far beyond the walls. Both
            // walls must come near the point: one that stops well short of it makes no join.
            if (isWithinJoinReach(mWall, *other, x) && isWithinJoinReach(*other, mWall, x)) {
                mCrossings.push_back(Crossing{other, x, false, false});
            }
        }
    }
}

// Decides whether crossing a takes the end from the present candidate b. The tests run in order
// and the first that tells them apart decides: any candidate beats none, a true crossing beats an
// overlap, a drawn wall beats an automatically generated one, and the smaller move beats the
// larger.
bool WallOverlapResolver::betterCandidate(const Crossing& a, double distance, const EndCandidate& b,
                                          int16_t end) const
{
    if (b.other == nullptr) {
        return true;
    }
    if (a.overlap != b.overlap) {
        return !a.overlap;
    }
    if (a.other->isAutoGenerated() != b.other->isAutoGenerated()) {
        return !a.other->isAutoGenerated();
    }
    if (std::abs(std::abs(distance) - std::abs(b.distance)) > kEpsilon) {
        return std::abs(distance) < std::abs(b.distance);
    }
    if (const int nearer = compareOnMeasuringLines(a, b, end); nearer != 0) {
        return nearer < 0;
    }
    // At equal distances, the larger signed value wins, so a point inside the wall is preferred to
    // one beyond its end: 2 beats -2.
    return b.distance < distance;
}

namespace {

// Where the wall's measuring line meets the other wall's, the meeting point
// nearest to the record point; false when the lines give none.
bool measuringLineMeeting(const Line& own, const Wall& other, const Location2& near, Location2& found)
{
    const Wall::DimensionLine theirs = other.getDimensionLine(false);
    if (!theirs.line) {
        return false;
    }
    std::array<Location2, kMostIntersections> points{};
    const int16_t count = cadObjectIntersection(own, *theirs.line, points.data(), int(points.size()));
    for (int16_t i = 0; i < count; ++i) {
        // The first meeting is taken without a comparison, because found holds nothing meaningful
        // until then.
        if (i == 0 || points[size_t(i)].distanceTo(near) < found.distanceTo(near)) {
            found = points[size_t(i)];
        }
    }
    return count > 0;
}

} // namespace

// Negative when a's meeting on the measuring lines lies nearer to this wall's end, positive when
// b's does. Zero means no decision: a line is missing, the lines do not meet, or the distances
// agree within kEpsilon.
int WallOverlapResolver::compareOnMeasuringLines(const Crossing& a, const EndCandidate& b, int16_t end) const
{
    const Wall::DimensionLine own = mWall.getDimensionLine(false);
    if (!own.line) {
        return 0;
    }
    Location2 pa;
    Location2 pb;
    if (!measuringLineMeeting(*own.line, *a.other, a.point, pa) ||
        !measuringLineMeeting(*own.line, *b.other, b.point, pb)) {
        return 0;
    }
    const double length = mWall.getLength();
    auto fromEnd = [&](const Location2& p) {
        const double along = mWall.getDistanceFromStart(p);
        return std::abs(end == 0 ? along : length - along);
    };
    const double da = fromEnd(pa);
    const double db = fromEnd(pb);
    if (std::abs(da - db) <= kEpsilon) {
        return 0;
    }
    return da < db ? -1 : 1;
}

// Picks the best crossing for each end before moving either one. Moving an end changes the wall's
// length and the distances from it, which would spoil the comparison for crossings still to come.
void WallOverlapResolver::snapEnds()
{
    std::array<EndCandidate, 2> candidates{};
    for (const Crossing& crossing : mCrossings) {
        int16_t end = 0;
        const double d = nearerEndDistance(mWall, crossing.point, end);
        const double reach = getJoinReach(mWall, *crossing.other, crossing.point);
        if (reach < std::abs(d)) {
            continue;
        }
        int16_t otherEnd = 0;
        const double dOther = nearerEndDistance(*crossing.other, crossing.point, otherEnd);
        // A crossing beyond the other wall's end counts only if that end can be drawn to it:
        // within the reach, and inside the other wall's end segment.
        if (dOther < -kEpsilon &&
            !(std::abs(dOther) <= reach && crossing.other->isInEndSegment(otherEnd, crossing.point))) {
            continue;
        }
        EndCandidate& current = candidates[size_t(end)];
        if (betterCandidate(crossing, d, current, end)) {
            current = EndCandidate{crossing.other, crossing.point, crossing.overlap, d};
        }
    }
    for (int16_t end = 0; end < 2; ++end) {
        const EndCandidate& chosen = candidates[size_t(end)];
        if (chosen.other != nullptr && mWall.canMoveEndTo(end, chosen.point)) {
            mWall.moveEndTo(end, chosen.point);
        }
    }
}

// The first overlap pass ran before the ends were snapped and accepted gaps up to a wall's
// thickness. Its records are dropped and made again with a tolerance of kEpsilon and without
// deletion, so only walls that still meet keep one.
void WallOverlapResolver::redoOverlaps()
{
    // The walls are gathered once each before the records are erased, because resolveCollinear
    // adds new records to mCrossings. It deletes no wall in this pass, so the pointers stay good.
    std::vector<Wall*> walls;
    for (const Crossing& crossing : mCrossings) {
        if (crossing.overlap && std::find(walls.begin(), walls.end(), crossing.other) == walls.end()) {
            walls.push_back(crossing.other);
        }
    }
    mCrossings.erase(std::remove_if(mCrossings.begin(), mCrossings.end(), [](const Crossing& c) { return c.overlap; }),
                     mCrossings.end());
    for (Wall* other : walls) {
        resolveCollinear(*other, false);
    }
}

void WallOverlapResolver::snapOtherEnds()
{
    for (const Crossing& crossing : mCrossings) {
        int16_t end = 0;
        // Crossings that this wall no longer reaches after its own snapping are passed over, so no
        // other wall is stretched to a point where nothing stands.
        if (nearerEndDistance(mWall, crossing.point, end) < -kEpsilon) {
            continue;
        }
        int16_t otherEnd = 0;
        const double dOther = nearerEndDistance(*crossing.other, crossing.point, otherEnd);
        if (std::abs(dOther) <= getJoinReach(mWall, *crossing.other, crossing.point) &&
            crossing.other->isInEndSegment(otherEnd, crossing.point) &&
            crossing.other->canMoveEndTo(otherEnd, crossing.point)) {
            crossing.other->moveEndTo(otherEnd, crossing.point);
        }
    }
}

// Makes corners and T-joints, where the crossing lies on both walls and at an end of at least one
// of them. The ending wall's vertex is linked into the other, with this wall's ends tried first. A
// crossing in the middle of both walls matches no end and is left to splitAtCrossings.
void WallOverlapResolver::shareVertices()
{
    for (const Crossing& crossing : mCrossings) {
        Wall& other = *crossing.other;
        const Location2& x = crossing.point;
        const double mine = mWall.getDistanceFromStart(x);
        const double theirs = other.getDistanceFromStart(x);
        if (mine < -kEpsilon || mine > mWall.getLength() + kEpsilon || theirs < -kEpsilon ||
            theirs > other.getLength() + kEpsilon) {
            continue;
        }
        bool done = false;
        for (int16_t end = 0; end < 2 && !done; ++end) {
            if (mWall.getEndPoint(end).isClose(x, kResolveCloseFactor)) {
                joinVertexToWall(endVertexPtr(mWall, end), other);
                done = true;
            }
        }
        for (int16_t end = 0; end < 2 && !done; ++end) {
            if (other.getEndPoint(end).isClose(x, kResolveCloseFactor)) {
                joinVertexToWall(endVertexPtr(other, end), mWall);
                done = true;
            }
        }
    }
}

// Looks for a place where an arc and another wall come close without their lines meeting. Two
// straight walls, or two that share one line or circle, have no such place and are turned away
// first.
void WallOverlapResolver::findTouch(Wall& other)
{
    bool sameSense = false;
    if ((!mWall.isCurved() && !other.isCurved()) || mWall.isCoaxialWith(other, sameSense)) {
        return;
    }
    Location2 near;   // the point of the record
    Location2 across; // the other wall's nearest point
    if (mWall.isCurved() && other.isCurved()) {
        const bool thisLarger = mWall.getArcRadius() >= other.getArcRadius();
        const Wall& large = thisLarger ? mWall : other;
        const Wall& small = thisLarger ? other : mWall;
        const Location2 cl = large.getArcCenter();
        const Location2 cs = small.getArcCenter();
        const double gap = cl.distanceTo(cs);
        if (gap <= 0.0) {
            return;
        }
        // The closest points of two circles lie on the line through their centres. With radii 10
        // and 4 and centres 14.5 apart, near lies at 10 and across at 10.5; with centres 5.5 apart
        // the small circle is inside, and across lies at 9.5. The gap is 0.5 either way.
        const Vector2 u((cs.x - cl.x) / gap, (cs.y - cl.y) / gap, 1.0);
        near = Location2(cl.x + u.dx * large.getArcRadius(), cl.y + u.dy * large.getArcRadius());
        // The small circle inside the large one faces it from within.
        const double toward = gap < large.getArcRadius() ? 1.0 : -1.0;
        across = Location2(cs.x + toward * u.dx * small.getArcRadius(), cs.y + toward * u.dy * small.getArcRadius());
    } else {
        const Wall& arc = mWall.isCurved() ? mWall : other;
        const Wall& straight = mWall.isCurved() ? other : mWall;
        const Location2 c = arc.getArcCenter();
        near = straight.projectPoint(c);
        const double gap = c.distanceTo(near);
        if (gap <= 0.0) {
            return;
        }
        across = Location2(c.x + (near.x - c.x) / gap * arc.getArcRadius(),
                           c.y + (near.y - c.y) / gap * arc.getArcRadius());
    }
    // Beyond half the sum of the thicknesses the bodies of the walls do not meet, so there is no
    // touch.
    if (near.distanceTo(across) > (mWall.getThickness() + other.getThickness()) / 2.0) {
        return;
    }
    if (isWithinJoinReach(mWall, other, near) && isWithinJoinReach(other, mWall, near)) {
        mCrossings.push_back(Crossing{&other, near, false, true});
    }
}

namespace {

// The point's distance from the wall's nearer end along its line; end is
// set to that end.
double fromNearerEnd(const Wall& wall, const Location2& point, int16_t& end)
{
    const double along = wall.getDistanceAlong(point);
    const double length = wall.getRefLine().getLength();
    // A point exactly in the middle counts as nearer to end 1.
    end = along < length - along ? int16_t(0) : int16_t(1);
    return end == 0 ? along : length - along;
}

// The end of wall a, which it alone uses, goes onto wall b's line: a new
// vertex there, the end's offset keeping a's own end point where it was.
void attachEndToWall(plan& floor, Wall& a, int16_t end, Wall& b)
{
    std::vector<WallVertexPtr>& vertices = a.getVertices();
    if (vertices.empty()) {
        return;
    }
    WallVertexPtr& slot = end == 0 ? vertices.front() : vertices.back();
    // An end whose vertex other walls use stays put, since a new vertex would break this wall away
    // from that corner.
    if (!slot || slot->getWalls().size() != 1) {
        return;
    }
    // The end point is read before the vertex is changed. Since slot refers to the entry in the
    // wall's own list, assigning it puts the new vertex in the wall.
    const Location2 at = a.getEndPoint(end);
    if (b.isCurved() && b.getArcCenter().distanceTo(at) <= 0.0) {
        return;
    }
    const Location2 onto = footOnWallLine(b, at);
    slot->removeWall(&a);
    slot = floor.makeWallVertex(onto);
    slot->addWall(&a, false);
    a.setEndOffset(end, offsetFromWallLine(a, onto));
    joinVertexToWall(slot, b);
    a.update();
}

} // namespace

// Acts only when the touching point lies on one wall's line and at an end of the other; that end
// is then hooked to the line. A touch in the middle of both walls leaves them as they are.
void WallOverlapResolver::attachTouches()
{
    const std::vector<Crossing> crossings = mCrossings;
    for (const Crossing& crossing : crossings) {
        if (!crossing.touch) {
            continue;
        }
        Wall& other = *crossing.other;
        const Location2& x = crossing.point;
        int16_t otherEnd = 0;
        int16_t ownEnd = 0;
        if (std::abs(offsetFromWallLine(mWall, x)) < kEpsilon &&
            std::abs(fromNearerEnd(other, x, otherEnd)) < kEpsilon) {
            attachEndToWall(*mFloor, other, otherEnd, mWall);
        } else if (std::abs(offsetFromWallLine(other, x)) < kEpsilon &&
                   std::abs(fromNearerEnd(mWall, x, ownEnd)) < kEpsilon) {
            attachEndToWall(*mFloor, mWall, ownEnd, other);
        }
    }
}

void WallOverlapResolver::splitAtCrossings()
{
    std::vector<Wall*> list{&mWall};
    mPieces = {&mWall};
    // The list grows as pieces are cut off, and each new piece is tested against all the crossings
    // in its turn, so a wall crossed several times ends up cut at each of them.
    for (size_t p = 0; p < list.size(); ++p) {
        for (const Crossing& crossing : mCrossings) {
            if (crossing.touch) {
                continue;
            }
            Wall* piece = list[p];
            int16_t end = 0;
            const double a = nearerEndDistance(*piece, crossing.point, end);
            int16_t otherEnd = 0;
            const double b = nearerEndDistance(*crossing.other, crossing.point, otherEnd);
            // No cut is needed where the crossing lies outside or at an end of either wall, nor
            // where the two already share an end vertex.
            if (a < kEpsilon || b < kEpsilon || sharesEndVertex(*piece, *crossing.other)) {
                continue;
            }
            // With a right-angled reach of 6, a wall of length 100 crossed at 96 overshoots by 4
            // and is pulled back to 96. Crossed at 50, it is cut into two pieces of 50.
            if (getJoinReach(*piece, *crossing.other, crossing.point) > a) {
                // A short overshoot past the other wall is trimmed away.
                piece->moveEndTo(end, crossing.point);
                joinVertexToWall(endVertexPtr(*piece, end), *crossing.other);
                continue;
            }
            Wall* fresh = piece->splitAtPoint(crossing.point);
            if (fresh == nullptr) {
                continue;
            }
            // Both new ends are offered to the other wall. If the pieces share one vertex, the
            // second call finds the wall already linked and does nothing.
            joinVertexToWall(endVertexPtr(*piece, 1), *crossing.other);
            joinVertexToWall(endVertexPtr(*fresh, 0), *crossing.other);
            list.push_back(fresh);
            mPieces.push_back(fresh);
            mFloor->invalidateObject(fresh, -1, false);
            piece->update();
            fresh->update();
            crossing.other->update();
        }
    }
    mFirstPiece = list.front();
    mLastPiece = list.back();
}

void WallOverlapResolver::mergeContinuations()
{
    if (mFirstPiece != nullptr) {
        mergeAtEnd(*mFirstPiece, 0);
    }
    if (mLastPiece != nullptr) {
        mergeAtEnd(*mLastPiece, 1);
    }
}

// Joins the piece with a wall that carries on from its end along the same line in the same
// direction. An end offset from its vertex does not really meet the walls there, so such ends are
// passed over on both sides.
void WallOverlapResolver::mergeAtEnd(Wall& piece, int16_t end)
{
    if (std::abs(piece.getEndOffset(end)) >= kEpsilon) {
        return;
    }
    WallVertex* vertex = piece.getEndVertex(end);
    if (vertex == nullptr) {
        return;
    }
    Wall* partner = nullptr;
    for (Wall* w : vertex->getWalls()) {
        if (w == &piece) {
            continue;
        }
        const int16_t wEnd = w->getVertexEnd(vertex);
        if (wEnd < 0) {
            // A wall runs through the vertex: no continuation.
            return;
        }
        bool sameSense = false;
        if (!w->isCoaxialWith(piece, sameSense) || !sameSense) {
            continue;
        }
        // When the far ends coincide too, the walls cover the same span or close a full circle,
        // and merging them would leave no two distinct ends.
        if (w->getEndPoint(int16_t(1 - wEnd)).isClose(piece.getEndPoint(int16_t(1 - end)), kResolveCloseFactor)) {
            continue;
        }
        if (std::abs(w->getEndOffset(wEnd)) >= kEpsilon || !piece.canMergeWith(w, &piece, false)) {
            continue;
        }
        // The search goes on after a match, since a wall found later to run through the vertex
        // still calls the merge off. If several walls qualify, the last one is taken.
        partner = w;
    }
    if (partner != nullptr) {
        // The ID is read and the crossings are cleared before absorb, after which the partner must
        // not be used.
        const simpleID gone = partner->getID();
        forgetWall(partner);
        mPieces.erase(std::remove(mPieces.begin(), mPieces.end(), partner), mPieces.end());
        piece.absorb(partner, vertex);
        mDeleted.push_back(gone);
    }
}

// Handles two walls on one line or circle whose bodies overlap. Returns true when the pair has
// been dealt with, even if nothing changed, and false when they lie side by side or too far apart
// along the line.
bool WallOverlapResolver::resolveCollinear(Wall& other, bool allowDelete)
{
    bool sameSense = false;
    if (!mWall.isCoaxialWith(other, sameSense)) {
        return false;
    }
    const double sgn = sameSense ? -1.0 : 1.0;
    const double dst = mWall.getSignedDistance(other.getEndPoint(0));
    // The bodies overlap across the line when the other's offset lies between these bounds. With
    // side offsets of -3 and 3 on both walls, that is between -6 and 6, less kEpsilon at each end.
    // For a wall running the opposite way the sides swap, hence the sign and the side choice.
    const double low = mWall.getSurfaceOffset(0, 0) + sgn * other.getSurfaceOffset(sameSense ? 1 : 0, 0) + kEpsilon;
    const double high = mWall.getSurfaceOffset(1, 0) + sgn * other.getSurfaceOffset(sameSense ? 0 : 1, 0) - kEpsilon;
    if (!(low < dst && high > dst)) {
        return false;
    }
    const Location2 wStart = mWall.getEndPoint(0);
    const Location2 wEnd = mWall.getEndPoint(1);
    // This wall's span measured along the other: a is where it begins and b where it ends, swapped
    // for opposite directions so that a comes first on a straight line.
    double a = other.getDistanceFromStart(sameSense ? wStart : wEnd);
    const double b = other.getDistanceFromStart(sameSense ? wEnd : wStart);
    if (mWall.isCurved() && b < a) {
        // On a circle, a beginning that lies before the other's start can read as nearly a full
        // turn. With a circumference of 100, a = 90 and b = 20 become -10 and 20.
        a -= 2.0 * Vector2::kPi * mWall.getArcRadius();
    }
    const double length = other.getLength();
    // In the first pass, walls with a gap up to the greater thickness still count as meeting, so
    // that snapEnds can close it; in the second they must meet within kEpsilon.
    const double m = allowDelete ? std::max(mWall.getThickness(), other.getThickness()) : kEpsilon;
    if (-m > b || m + length < a) {
        return false;
    }
    if (allowDelete) {
        if (wallsNotExpectedToJoin(mWall, other)) {
            return true;
        }
        if (a < kEpsilon && b > length - kEpsilon) {
            // This wall covers the other entirely.
            const simpleID gone = other.getID();
            forgetWall(&other);
            other.deleteFromPlan();
            mDeleted.push_back(gone);
            return true;
        }
    }
    // Both points are taken before the other wall is changed, because a and b are distances along
    // its present length.
    const Location2 nearPoint = other.getPointAlong(a);
    const Location2 farPoint = other.getPointAlong(b);
    // For an other wall of length 100 with a = 30 and b = 60, the cut falls at 30 and the new
    // piece is then pulled back to begin at 60, leaving 0 to 30 and 60 to 100.
    if (a > kEpsilon && b < length - kEpsilon) {
        // This wall lies inside the other: the other is cut in two around it.
        Wall* fresh = other.splitAtPoint(nearPoint);
        if (fresh != nullptr) {
            fresh->moveEndTo(0, farPoint);
            mFloor->invalidateObject(fresh, -1, false);
            mCrossings.push_back(Crossing{&other, nearPoint, true, false});
            mCrossings.push_back(Crossing{fresh, farPoint, true, false});
            other.update();
            fresh->update();
        }
        return true;
    }
    // This wall covers the other's start: with length 100, a = -20 and b = 40, the other is
    // shortened to begin at 40. When the ends are already within m the other stays as it is, and
    // the record of its end lets snapEnds move this wall instead.
    if (b < length - kEpsilon) {
        if (other.getEndPoint(0).distanceTo(farPoint) > m && other.canMoveEndTo(0, farPoint)) {
            other.moveEndTo(0, farPoint);
        }
        mCrossings.push_back(Crossing{&other, other.getEndPoint(0), true, false});
    }
    // The same at the other's far end: with a = 70 and b = 130, it now ends at 70.
    if (a > kEpsilon) {
        if (other.getEndPoint(1).distanceTo(nearPoint) > m && other.canMoveEndTo(1, nearPoint)) {
            other.moveEndTo(1, nearPoint);
        }
        mCrossings.push_back(Crossing{&other, other.getEndPoint(1), true, false});
    }
    return true;
}
