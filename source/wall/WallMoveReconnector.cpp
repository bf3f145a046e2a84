// The joins of a wall moved sideways, recorded before and restored after.
#include "wall/WallMoveReconnector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/plan.h"
#include "wall/Wall.h"
#include "wall/WallOverlapResolver.h"

namespace {

constexpr double kMoveEpsilon = WallOverlapResolver::kEpsilon;
// The sine of five degrees, compared with the cross product of two unit tangents to tell whether a
// wall really leaves to one side.
constexpr double kMoveSinFiveDegrees = 0.0871557;

double moveCross(const Vector2& a, const Vector2& b)
{
    return a.dx * b.dy - a.dy * b.dx;
}

double moveDot(const Vector2& a, const Vector2& b)
{
    return a.dx * b.dx + a.dy * b.dy;
}

// The crossing of the two walls' lines nearest to a point; false when they
// do not meet.
bool nearestCrossing(const Wall& a, const Wall& b, const Location2& near, Location2& found)
{
    std::array<Location2, 2> points{};
    const int16_t count = a.intersectReferenceLines(b, points.data(), 2);
    if (count <= 0) {
        return false;
    }
    // The first point is the candidate to beat. A curved wall may cross twice, and the point near
    // the old end is the one that keeps the join.
    found = points[0];
    for (int16_t i = 1; i < count; ++i) {
        if (points[size_t(i)].distanceTo(near) < found.distanceTo(near)) {
            found = points[size_t(i)];
        }
    }
    return true;
}

// The distance of a point along the wall from the end opposite `end`,
// toward `end`.
double alongTowardEnd(const Wall& wall, int16_t end, const Location2& point)
{
    // On a wall of 100 with the point 30 from the start, this gives 70 toward end 0 and 30 toward
    // end 1. For a wall trimmed at `end` it is the length that would remain.
    const double fromStart = wall.getDistanceFromStart(point);
    return end == 0 ? wall.getLength() - fromStart : fromStart;
}

} // namespace

// Has to be built before the wall moves, since it reads the joins from the vertices as they stand.
// Both walls are kept by reference and must outlive the object, whose destructor may still use
// them.
WallMoveReconnector::WallMoveReconnector(Wall& recorded, Wall& moved, int16_t moveSide)
    : mRecorded(recorded), mMoved(moved), mSide(moveSide == 1 ? 1 : 0), mFloor(moved.getFloor())
{
    if (recorded.getVertices().size() < 2) {
        return;
    }
    for (int16_t a = 0; a < 2; ++a) {
        for (int16_t b = 0; b < 2; ++b) {
            mEnds[size_t(a)][size_t(b)] = findSideNeighbour(a, b);
        }
    }
    for (int16_t a = 0; a < 2; ++a) {
        for (int16_t i = 0; i < 2; ++i) {
            const Entry& mine = mEnds[size_t(a)][size_t(i)];
            const Entry& other = mEnds[size_t(a)][size_t(1 - i)];
            std::vector<Entry>& list = mLists[size_t(i)];
            if (mine.wall != nullptr) {
                bool sameSense = false;
                // A neighbour follows when the other side has none or the same wall runs through.
                // Two different neighbours follow only if they are coaxial, and then together;
                // otherwise neither does, because moving one would tear it from the other.
                if (other.wall == nullptr || other.wall == mine.wall) {
                    addOnce(list, mine);
                } else if (mine.wall->isCoaxialWith(*other.wall, sameSense)) {
                    addOnce(list, mine);
                    addOnce(list, other);
                }
            } else if (other.wall != nullptr) {
                addOnce(list, other);
            }
        }
        // Sides without a neighbour borrow the one opposite, so that the moved end still has a
        // line to meet. This must wait until the lists are built, which depend on which sides were
        // empty.
        for (int16_t i = 0; i < 2; ++i) {
            if (mEnds[size_t(a)][size_t(i)].wall == nullptr && mEnds[size_t(a)][size_t(1 - i)].wall != nullptr) {
                mEnds[size_t(a)][size_t(i)] = mEnds[size_t(a)][size_t(1 - i)];
            }
        }
    }
    // Walls attached inside the wall follow it on either side.
    const auto& vertices = recorded.getVertices();
    // The first and last vertices are the wall's ends, handled above, so only those between are
    // visited.
    for (size_t v = 1; v + 1 < vertices.size(); ++v) {
        for (Wall* attached : vertices[v]->getWalls()) {
            if (attached == &recorded) {
                continue;
            }
            // A negative code means the wall passes through the vertex without ending there; it is
            // recorded as end code 2.
            const int16_t code = attached->getVertexEnd(vertices[v].get());
            const Entry entry = makeEntry(attached, code < 0 ? int16_t(2) : code, code < 0 ? int16_t(0) : code);
            addOnce(mLists[0], entry);
            addOnce(mLists[1], entry);
        }
    }
}

// Joins are restored even when the caller leaves early without calling finish.
WallMoveReconnector::~WallMoveReconnector()
{
    if (!mFinished) {
        finish();
    }
}

// Slot and id are copied now so that live() can find the wall later without following a pointer
// that may be stale.
WallMoveReconnector::Entry WallMoveReconnector::makeEntry(Wall* wall, int16_t endCode, int16_t useEnd) const
{
    Entry entry;
    entry.wall = wall;
    entry.slot = wall != nullptr ? wall->getPlanIndex() : -1;
    entry.id = wall != nullptr ? wall->getID() : simpleID::none();
    entry.endCode = endCode;
    entry.useEnd = useEnd;
    return entry;
}

// The stored pointer is compared but never followed. With an id, the id decides; without one, the
// slot must still hold the same wall. A deleted wall, or a slot taken over by another, gives null.
Wall* WallMoveReconnector::live(const Entry& entry) const
{
    if (entry.wall == nullptr || mFloor == nullptr) {
        return nullptr;
    }
    // Only the floor's current wall in the slot is ever looked at.
    Wall* current = mFloor->getWalls().getAt(entry.slot);
    if (current == nullptr) {
        return nullptr;
    }
    if (entry.id != simpleID::none()) {
        return current->getID() == entry.id ? current : nullptr;
    }
    return current == entry.wall ? current : nullptr;
}

// Keeps each wall once per list, though it may touch the recorded wall in several places, and
// keeps the recorded wall itself out.
void WallMoveReconnector::addOnce(std::vector<Entry>& list, const Entry& entry) const
{
    if (entry.wall == &mRecorded) {
        return;
    }
    if (std::none_of(list.begin(), list.end(), [&](const Entry& e) { return e.wall == entry.wall; })) {
        list.push_back(entry);
    }
}

// Among the walls at the end that lie on the asked side, takes the one whose tangent has the
// largest dot product with the wall's own. The cross product gives the side; its sign is turned
// for end 1 and again for side 1, so that positive means the asked side.
WallMoveReconnector::Entry WallMoveReconnector::findSideNeighbour(int16_t end, int16_t side) const
{
    Entry best;
    const WallVertex* vertex = mRecorded.getEndVertex(end);
    if (vertex == nullptr || vertex->getWalls().size() < 2) {
        return best;
    }
    const Location2 at = vertex->getLocation();
    const Vector2 t = mRecorded.getEndTangent(end);
    double bestDot = -1.0;
    for (Wall* other : vertex->getWalls()) {
        if (other == &mRecorded) {
            continue;
        }
        const int16_t otherEnd = other->getVertexEnd(vertex);
        int16_t code = otherEnd < 0 ? int16_t(2) : otherEnd;
        int16_t useEnd = otherEnd < 0 ? int16_t(0) : otherEnd;
        Vector2 u = otherEnd < 0 ? other->getTangentAt(at) : other->getEndTangent(otherEnd);
        double f = moveCross(t, u);
        if (end == 1) {
            f = -f;
        }
        if (side == 1) {
            f = -f;
        }
        if (otherEnd >= 0) {
            // A wall that ends here must lean at least five degrees to the side: one at 3 degrees
            // has a sine of 0.052 and is passed over.
            if (f < kMoveSinFiveDegrees) {
                continue;
            }
        } else if (f < 0.0) {
            // A wall passing through lies on both sides, so it is not rejected; its tangent is
            // reversed to point to the asked side, and end 1 is the one used.
            u = Vector2(-u.dx, -u.dy);
            useEnd = 1;
        }
        const double d = moveDot(t, u);
        if (d >= bestDot) {
            bestDot = d;
            best = makeEntry(other, code, useEnd);
        }
    }
    return best;
}

// When the neighbours at both ends are parallel, the move is turned along them so that the ends
// slide on their lines. The length grows to keep the sideways distance: a move of 10 at 60 degrees
// to them projects to 5 and becomes 100 / 5 = 20. In other cases the move comes back unchanged.
Vector2 WallMoveReconnector::adjustMove(const Vector2& move) const
{
    const Wall* first = live(mEnds[0][size_t(mSide)]);
    const Wall* second = live(mEnds[1][size_t(mSide)]);
    if (first == nullptr || second == nullptr || first == second || !first->isParallelToWall(*second, 0.0001)) {
        return move;
    }
    const Vector2 d = first->getUnitDirection();
    const double projection = (move.dx * d.dx + move.dy * d.dy) * move.length;
    // Neighbours square to the move cannot carry it, and the division below would blow up.
    if (std::abs(projection) < kMoveEpsilon) {
        return move;
    }
    const double sense = projection < 0.0 ? -1.0 : 1.0;
    return Vector2(d.dx * sense, d.dy * sense, std::abs(move.length * move.length / projection));
}

void WallMoveReconnector::finish()
{
    if (mFinished) {
        return;
    }
    // Set before the work starts, so that neither a second call nor the destructor repeats it.
    mFinished = true;
    Wall& moved = mMoved;
    // 1. The moved wall's ends go back onto the lines of its neighbours.
    std::array<Location2, 2> targets{moved.getEndPoint(0), moved.getEndPoint(1)};
    double startDistance = 0.0;
    for (int16_t e = 0; e < 2; ++e) {
        const Wall* neighbour = live(mEnds[size_t(e)][size_t(mSide)]);
        Location2 crossing;
        // Both crossings are found before either end moves, because moving one end changes the
        // wall the other is computed from. Without a crossing the target stays the present end.
        if (neighbour != nullptr && nearestCrossing(moved, *neighbour, moved.getEndPoint(e), crossing)) {
            targets[size_t(e)] = crossing;
            if (e == 0) {
                startDistance = moved.getDistanceFromStart(crossing);
            }
        }
    }
    // If the new start would lie at or beyond the wall's end, both ends stay where they are, as
    // the wall would vanish or turn round.
    if (startDistance + kMoveEpsilon < moved.getLength()) {
        moved.moveEndTo(0, targets[0]);
        moved.moveEndTo(1, targets[1]);
    }
    std::vector<Entry>& list = mLists[size_t(mSide)];
    // Followers are reshaped only when the recorded wall itself moved. If another wall was moved,
    // they keep their shape and are only joined and updated below.
    if (&mRecorded == &mMoved) {
        // 2. The attached walls are trimmed or extended to meet it again.
        for (const Entry& entry : list) {
            Wall* other = live(entry);
            if (other == nullptr || other == &moved) {
                continue;
            }
            const int16_t c = entry.endCode == 2 ? entry.useEnd : entry.endCode;
            Location2 x;
            if (!nearestCrossing(*other, moved, other->getEndPoint(c), x)) {
                continue;
            }
            double q = alongTowardEnd(*other, c, x);
            if (entry.endCode == 2) {
                // A wall that passed through is only extended, never cut: with a length of 100 it
                // changes for a crossing at 120 but not for one at 60.
                if (q >= other->getLength() + kMoveEpsilon) {
                    other->resetVertices();
                    other->moveEndTo(c, x);
                }
                continue;
            }
            // Not trimmed past another junction of the wall.
            for (const WallVertexPtr& vertex : other->getVertices()) {
                size_t others = 0;
                bool coaxialPair = vertex->getWalls().size() == 2;
                for (const Wall* w : vertex->getWalls()) {
                    if (w != other && w != &moved) {
                        ++others;
                        bool sameSense = false;
                        coaxialPair = coaxialPair && w->isCoaxialWith(*other, sameSense);
                    }
                }
                // A vertex without a third wall, or one where the only other wall continues this
                // one in line, does not hold back the trim.
                if (others == 0 || coaxialPair) {
                    continue;
                }
                const double along = alongTowardEnd(*other, c, vertex->getLocation());
                // The junction farthest toward the moved end wins. For a follower of 200 with the
                // crossing at 50 and a third wall at 120, the cut stops at 120. A junction at the
                // end itself is left out, or nothing could be trimmed.
                if (along > q && along < other->getLength() - kMoveEpsilon) {
                    q = along;
                    x = vertex->getLocation();
                }
            }
            // Nothing is left of the follower, so it leaves the plan; live() then passes over it
            // in the loops below.
            if (q < kMoveEpsilon) {
                other->deleteFromPlan();
                continue;
            }
            other->resetVertices();
            other->moveEndTo(c, x);
        }
    }
    // 3. The walls are joined again; 4. the followers are updated.
    {
        const WallOverlapResolver resolver(moved);
    }
    // Each entry is looked up again, since the steps before may have removed walls.
    for (const Entry& entry : list) {
        if (Wall* other = live(entry)) {
            const WallOverlapResolver resolver(*other);
        }
    }
    // A loop of its own, so that each update sees the joins of all followers finished.
    for (const Entry& entry : list) {
        if (Wall* other = live(entry)) {
            other->update();
        }
    }
    mLists = {};
}

// Shows the order the class needs: record, move, finish. A positive distance selects side 1, any
// other side 0, and a distance below the tolerance leaves the wall and its joins alone.
void offsetWallKeepingJoins(Wall& wall, double distance)
{
    if (std::abs(distance) < kMoveEpsilon) {
        return;
    }
    WallMoveReconnector reconnector(wall, wall, distance > 0.0 ? 1 : 0);
    wall.offsetWall(distance);
    reconnector.finish();
}
