// The junction search of the framing pass: every floor's wall ends that
// meet become records, grouped per junction, split into a main group and T
// groups where three or four walls meet, and linked into rings by angle.
#include "wall/WallIntersections.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_set>

#include "shell/WindowShell.h"
#include "cad/CadIntersection.h"
#include "cad/Line.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Vector2.h"
#include "foundation/pvector.h"
#include "wall/Wall.h"
#include "wall/WallFraming.h"
#include "wall/WallVertex.h"
#include "wall/wallFrameSpec.h"

namespace {

// Reported when a vertex turns up in the groups of two searches on one floor; the search carries
// on after it. The pool code below is reported just before the search is abandoned.
constexpr long long kVertexMetTwice = 314001148;
constexpr long long kPoolExhausted = 314001118;
// Bounds the growth of one junction. Once the group holds this many vertices, further ones are
// left out and the spreading stops.
constexpr int kMostGroupVertices = 20;

// Puts the code in two places: as text in the framing reports, and with the caller's own line
// number in the internal error.
void reportCode(int line, long long code)
{
    framingReports().push_back(std::to_string(code));
    reportInternalError("source/wall/CalculateWallIntersections", line, code);
}

// Works by repeated steps of a full turn, so 450 becomes 90, -90 becomes 270 and exactly 360
// becomes 0. The angle sort of a junction relies on this common range.
double wrapDegrees(double angle)
{
    while (angle >= 360.0) {
        angle -= 360.0;
    }
    while (angle < 0.0) {
        angle += 360.0;
    }
    return angle;
}

// The direction of a wall's line where it meets the vertex, in degrees; 0
// for a degenerate line.
double directionDegrees(const Wall& wall, const WallVertex* vertex)
{
    const Vector2 direction = wallDirectionAtVertex(wall, vertex);
    if (wall.getLength() < 0.0001) {
        return 0.0;
    }
    return direction.getAngleDegrees();
}

// Doubles as the measure of how far a junction reaches along a wall, in the vertex search and in
// the test for through walls.
double coreThickness(const Wall& wall)
{
    return wall.getMainLayerThickness(0);
}

// A negative answer from getVertexEnd means the vertex is not one of the wall's two ends.
bool isEndVertexOf(const Wall& wall, const WallVertex* vertex)
{
    return wall.getVertexEnd(vertex) >= 0;
}

// Compares by identity, not by place, so two vertices at the same spot stay distinct. Gives -1
// when the wall does not hold the vertex.
int32_t vertexIndexIn(const Wall& wall, const WallVertex* vertex)
{
    const auto& vertices = wall.getVertices();
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (vertices[i].get() == vertex) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// The core centre line of the record's wall, turned to start at the
// junction for an end record.
pvector coreLineOf(const WallIntersection& record)
{
    // The offset line runs the way the wall does, from end 0 to end 1. Reversing it for an end 1
    // record makes the start direction lead away from the junction in both cases, which the split
    // checks depend on.
    pvector line = recordLineAtOffset(record, record.wall->getMainLayerCenterOffset(0));
    if (record.end == 1) {
        line.reverse();
    }
    return line;
}

// A copy of a through record as one of its halves: the starting half (end 0,
// flag 0x2) or the ending half (end 1, flag 0x1), its angle turned by 180
// when its end changed.
WallIntersection halfOf(const WallIntersection& record, int end)
{
    WallIntersection half = record;
    // An end 1 record at 270 gives a starting half at 90, while its ending half keeps 270.
    if (half.end != end) {
        half.angle = wrapDegrees(half.angle + 180.0);
    }
    half.end = end;
    // The half bits are cleared before one is set, so a record that was already a half cannot end
    // up as both.
    half.flags = static_cast<uint16_t>((half.flags & ~WallIntersection::kThroughHalf) |
                                       (end == 0 ? WallIntersection::kStartingHalf : WallIntersection::kEndingHalf));
    // The copied link would still lead into the source record's ring; the copy gets its own when
    // its group is processed.
    half.next = nullptr;
    return half;
}

// The pool of through halves of one floor.
class HalfPool {
public:
    // Only refers to the floor's junctions, which must outlive it. The pool vector has to be sized
    // beforehand, because take neither grows it nor gives slots back.
    explicit HalfPool(FloorWallIntersections& junctions) : mJunctions(junctions) {}
    // The highest count of records in use.
    size_t limit() const { return mJunctions.poolCapacity >= 3 ? mJunctions.poolCapacity - 3 : 0; }
    // Equals the number of slots already used, which lets the caller check for room before it
    // tries a split.
    size_t nextIndex() const { return mJunctions.poolUsed; }
    // Copies the record into the next free slot and returns its address, or null once the limit is
    // reached. Callers have to test for null.
    WallIntersection* take(const WallIntersection& record)
    {
        if (mJunctions.poolUsed >= limit()) {
            return nullptr;
        }
        // The address stays good because the vector is not enlarged while records are handed out;
        // growing it would break the ring links.
        WallIntersection* slot = &mJunctions.pool[mJunctions.poolUsed++];
        *slot = record;
        return slot;
    }

private:
    FloorWallIntersections& mJunctions;
};

// The vertices of one junction, from a wall end's vertex.
std::vector<WallVertex*> collectJunctionVertices(WallVertex* first)
{
    // The group is both the result and the work list: vertices added while one is examined are
    // examined in their turn, so the junction spreads from wall to wall.
    std::vector<WallVertex*> group{first};
    auto add = [&group](WallVertex* vertex) {
        // Refuses null, a full group and a vertex already present. The duplicate test is what lets
        // the spreading come to an end among walls that share vertices.
        if (vertex == nullptr || group.size() >= kMostGroupVertices ||
            std::find(group.begin(), group.end(), vertex) != group.end()) {
            return false;
        }
        group.push_back(vertex);
        return true;
    };
    // Goes by index because add may reallocate the group while the loop runs.
    for (size_t g = 0; g < group.size() && group.size() < kMostGroupVertices; ++g) {
        WallVertex* vertex = group[g];
        for (Wall* wall : std::vector<Wall*>(vertex->getWalls())) {
            if (wall == nullptr) {
                continue;
            }
            const auto& vertices = wall->getVertices();
            const int32_t index = vertexIndexIn(*wall, vertex);
            if (index < 0) {
                continue;
            }
            // The reach of the junction on this wall, capped at half the length so that it cannot
            // pass the middle. With a core of 0.3, a wall 10 long gives 0.3 and one 0.4 long gives
            // 0.2.
            const double d = std::min(wall->getLength() / 2.0, coreThickness(*wall));
            const Location2 at = vertex->getLocation();
            const int16_t end = wall->getVertexEnd(vertex);
            // The wall ends here, so its neighbouring inner vertex joins if it lies within reach
            // of that end. With fewer than three vertices there is no inner one.
            if (end >= 0) {
                if (vertices.size() >= 3) {
                    WallVertex* inner = end == 0 ? vertices[1].get() : vertices[vertices.size() - 2].get();
                    if (inner->getLocation().distanceTo(wall->getEndPoint(end)) < d) {
                        add(inner);
                    }
                }
                continue;
            }
            // The vertex lies inside the wall's run. If an end is within reach, that end's vertex
            // joins, and the wall later counts as ending at this junction.
            int16_t nearEnd = 0;
            const double along = wall->getNearerEndDistance(at, nearEnd);
            if (along < d) {
                add(wall->getEndVertex(nearEnd));
                continue;
            }
            // Far from both ends, a neighbouring inner vertex joins if it is within reach and
            // itself clear of the ends. If both neighbours qualify, the later one replaces the
            // earlier.
            WallVertex* chosen = nullptr;
            for (const int32_t j : {index - 1, index + 1}) {
                if (j < 0 || j >= static_cast<int32_t>(vertices.size())) {
                    continue;
                }
                WallVertex* other = vertices[static_cast<size_t>(j)].get();
                int16_t otherEnd = 0;
                if (other->getLocation().distanceTo(at) < d && wall->getNearerEndDistance(other->getLocation(), otherEnd) > d) {
                    chosen = other;
                }
            }
            // May still be null here, which add turns down.
            add(chosen);
        }
    }
    return group;
}

// The probe is a distance along the wall from its start. The flag is only set, not cleared, so
// several probes of one record add up: one hit is enough.
void markOutside(WallIntersection& record, double probe)
{
    const int16_t side = record.wall->getExteriorSide(probe, 335);
    if (side == 0 || side == 1) {
        record.flags |= WallIntersection::kOutside;
    }
}

// --- Splitting a junction of three or four ends --------------------------------------------

double mainThickness(const WallIntersection& record)
{
    return record.wall->getMainLayerThickness(0);
}

// The signed angle from a to b, between -180 and 180. The vectors need not have unit length, as
// atan2 depends only on the ratio of its arguments.
double angleBetweenDegrees(const Vector2& a, const Vector2& b)
{
    return std::atan2(a.cross(b), a.dot(b)) * 180.0 / Vector2::kPi;
}

// The outcome of a split check, filled in just before the check returns true. The through record
// stays in the main group and is doubled into halves for the T group; the branch moves to the T
// group. The flag tells whether those three records are marked kTGroup.
struct Split {
    WallIntersection* through = nullptr;
    WallIntersection* branch = nullptr;
    bool tGroupFlag = false;
};

// Looks for a right-angled corner with the third wall leading away from both its members, and
// makes one member the branch. The first perpendicular pair decides: if it fails a later test, the
// whole check fails and no other pair is tried.
bool perpendicularPairCheck(std::vector<WallIntersection*>& records, Split& split)
{
    // Each row names the pair to test and then the record left over.
    static constexpr std::array<std::array<int, 3>, 3> kPairs{{{0, 1, 2}, {0, 2, 1}, {1, 2, 0}}};
    for (const auto& [i, j, k] : kPairs) {
        WallIntersection* a = records[static_cast<size_t>(i)];
        WallIntersection* b = records[static_cast<size_t>(j)];
        WallIntersection* x = records[static_cast<size_t>(k)];
        const pvector la = coreLineOf(*a);
        const pvector lb = coreLineOf(*b);
        const pvector lx = coreLineOf(*x);
        if (!la.getDirection(STARTV).isPerpendicularTo(lb.getDirection(STARTV), 0.0001)) {
            continue;
        }
        std::array<WallIntersection*, 2> members{a, b};
        std::array<double, 2> along{};
        for (size_t m = 0; m < 2; ++m) {
            const pvector line = m == 0 ? la : lb;
            // Directions lead out of the junction, so the third wall must turn at least 90 degrees
            // away from each member. With members at 0 and 90, one at 225 is 135 from both and
            // passes, while one at 45 fails.
            if (std::fabs(angleBetweenDegrees(line.getDirection(STARTV), lx.getDirection(STARTV))) < 90.0) {
                return false;
            }
            bool parallel = false;
            const Location2 crossing = line.intersect(lx, parallel, 0.01);
            if (parallel) {
                return false;
            }
            // Measured from the member's own junction end, and negative when the third wall's
            // centre line crosses behind it.
            along[m] = line.distanceAlong(STARTV, crossing);
        }
        // Starts well below zero so that a small negative distance can still win. The comparison
        // is strict, so on a tie the first member stays the branch.
        double best = -100.0;
        WallIntersection* branch = nullptr;
        for (size_t m = 0; m < 2; ++m) {
            WallIntersection* member = members[m];
            WallIntersection* other = members[1 - m];
            // A member may branch off only if the third wall's core is at least as thick as its
            // own. It must also leave an outside wall in the corner, unless neither it nor the
            // third wall is outside.
            const bool eligible = mainThickness(*x) >= mainThickness(*member) &&
                                  (other->has(WallIntersection::kOutside) ||
                                   (!member->has(WallIntersection::kOutside) && !x->has(WallIntersection::kOutside)));
            if (eligible && along[m] > best) {
                best = along[m];
                branch = member;
            }
        }
        if (branch == nullptr) {
            return false;
        }
        split.branch = branch;
        split.through = branch == a ? b : a;
        split.tGroupFlag = false;
        return true;
    }
    return false;
}

// Takes two perpendicular walls of one type as the corner and the third as the branch. Unlike the
// check before it, a pair that fails any test here just gives way to the next pair.
bool sameWallTypeCheck(std::vector<WallIntersection*>& records, Split& split)
{
    static constexpr std::array<std::array<int, 3>, 3> kPairs{{{0, 1, 2}, {1, 2, 0}, {2, 0, 1}}};
    for (const auto& [i, j, k] : kPairs) {
        WallIntersection* a = records[static_cast<size_t>(i)];
        WallIntersection* b = records[static_cast<size_t>(j)];
        WallIntersection* x = records[static_cast<size_t>(k)];
        const Vector2 da = coreLineOf(*a).getDirection(STARTV);
        const Vector2 db = coreLineOf(*b).getDirection(STARTV);
        const pvector lx = coreLineOf(*x);
        const Vector2 dx = lx.getDirection(STARTV);
        // The third wall may not be thicker than the pair, and it may be an outside wall only when
        // both of the pair are.
        if (a->wall->getWallTypeIndex() != b->wall->getWallTypeIndex() || !da.isPerpendicularTo(db, 0.0001) ||
            mainThickness(*x) > mainThickness(*a) ||
            (x->has(WallIntersection::kOutside) && !(a->has(WallIntersection::kOutside) && b->has(WallIntersection::kOutside)))) {
            continue;
        }
        // For directions of equal length, the smaller cross product marks the one closer to
        // parallel with the third wall.
        const bool aMoreParallel = std::fabs(da.cross(dx)) <= std::fabs(db.cross(dx));
        const Vector2& dp = aMoreParallel ? da : db;
        const Vector2& dq = aMoreParallel ? db : da;
        // Passes over a pair when the more parallel wall also points more along the third one and
        // both lie to the same side of it. With A (1,0), B (0,-1) and X (0.8,0.6), the dot
        // products are 0.8 and -0.6 and the cross products share a sign, so the pair is skipped.
        if (dp.dot(dx) > dq.dot(dx) && ((da.cross(dx) >= 0.0) == (db.cross(dx) >= 0.0))) {
            continue;
        }
        // The core faces of A and B towards X, and where they cross.
        auto faceLine = [&dx](const WallIntersection& record) {
            const Wall& wall = *record.wall;
            const Vector2 along = recordLeavingDirection(record);
            // Layer sides go by the way the wall runs, whereas the leaving direction is reversed
            // at end 1. This factor undoes the reversal before the left side is worked out.
            const double way = record.end == 1 ? -1.0 : 1.0;
            const Vector2 left(-along.dy * way, along.dx * way, 1.0);
            const int16_t side = left.dot(dx) > 0.0 ? 0 : 1;
            return recordLineAtOffset(record, wall.getLayerLineOffset(side, 0, 0));
        };
        bool parallel = false;
        const Location2 K = faceLine(*a).intersect(faceLine(*b), parallel, 0.01);
        if (parallel) {
            continue;
        }
        const pvector la = coreLineOf(*a);
        // The centre line starts at the junction, so its end is the far end of A.
        const Location2 far = la.getEndPoint(ENDV);
        // Tells on which side of X's centre line a point lies; a point on the line counts with the
        // true side.
        auto sideOf = [&lx](const Location2& p) {
            const Location2 s = lx.getStart();
            const Vector2 d = lx.getDirection(STARTV);
            return d.dx * (s.y - p.y) - d.dy * (s.x - p.x) >= 0.0;
        };
        // The face crossing and A's far end on the same side of X make B the through wall,
        // otherwise A. With X running up from (0,0), a crossing at x = 2 and a far end at x = 4
        // are on one side, so B runs through.
        split.through = sideOf(K) == sideOf(far) ? b : a;
        // Set before the halves are made, since they are copied from this record and take the flag
        // with them.
        split.through->flags |= WallIntersection::kSameTypeThrough;
        split.branch = x;
        split.tGroupFlag = true;
        return true;
    }
    return false;
}

// Looks for a record whose end vertex sits inside the run of another wall that has a record here
// as well. That other wall becomes the through wall and the record its branch.
bool wallRunningOnCheck(std::vector<WallIntersection*>& records, Split& split)
{
    for (WallIntersection* record : records) {
        WallVertex* vertex = record->wall->getEndVertex(static_cast<int16_t>(record->end));
        Wall* other = vertex != nullptr ? record->wall->findOtherWallAtVertex(vertex) : nullptr;
        if (other == nullptr) {
            return false;
        }
        // Both walls merely end at this vertex, so neither runs on past it; the next record is
        // tried.
        if (isEndVertexOf(*other, vertex)) {
            continue;
        }
        for (WallIntersection* candidate : records) {
            if (candidate != record && candidate->wall == other) {
                split.through = candidate;
                split.branch = record;
                split.tGroupFlag = true;
                return true;
            }
        }
        return false;
    }
    return false;
}

// Two pool halves of a through record with the T flag when asked.
bool makeHalves(HalfPool& pool, const WallIntersection& through, bool tFlag, WallIntersection*& first,
                WallIntersection*& second)
{
    // The through record itself is left alone, so it can stay in the main group beside its halves.
    // A false result means the pool ran out, and the caller must then drop the split.
    WallIntersection a = halfOf(through, 0);
    WallIntersection b = halfOf(through, 1);
    if (tFlag) {
        a.flags |= WallIntersection::kTGroup;
        b.flags |= WallIntersection::kTGroup;
    }
    first = pool.take(a);
    second = first != nullptr ? pool.take(b) : nullptr;
    return second != nullptr;
}

// Splits a junction of three or four records; the T groups made go to
// tGroups, the main group stays in records.
void groupJunctionRecords(std::vector<WallIntersection*>& records, HalfPool& pool,
                          std::vector<std::vector<WallIntersection*>>& tGroups)
{
    // Only three shapes are split: three wall ends, four wall ends, and two wall ends on one
    // through wall. Other junctions leave here unchanged.
    const size_t halves = static_cast<size_t>(std::count_if(records.begin(), records.end(), [](const WallIntersection* r) {
        return r->isThroughHalf();
    }));
    if (records.size() == 3 && halves == 0) {
        Split split;
        // The order matters: a later check runs only when the earlier ones found nothing, and the
        // first to succeed settles the split.
        if (!perpendicularPairCheck(records, split) && !sameWallTypeCheck(records, split) &&
            !wallRunningOnCheck(records, split)) {
            return;
        }
        WallIntersection* first = nullptr;
        WallIntersection* second = nullptr;
        if (!makeHalves(pool, *split.through, split.tGroupFlag, first, second)) {
            return;
        }
        if (split.tGroupFlag) {
            split.branch->flags |= WallIntersection::kTGroup;
        }
        // With A running through and X as the branch, the T group is X and the two halves of A,
        // while A and the third wall remain as a plain corner.
        tGroups.push_back({split.branch, first, second});
        records.erase(std::find(records.begin(), records.end(), split.branch));
        return;
    }
    if (records.size() == 4 && halves == 0) {
        // Returns every record that shares the greatest measure, which may be one or all four; the
        // caller goes on only with exactly two. Cores of 0.2, 0.2, 0.1 and 0.1 give a pair, while
        // four equal cores give four.
        auto pickPair = [&records](auto measure) {
            double most = -1.0;
            for (const WallIntersection* r : records) {
                most = std::max(most, measure(*r));
            }
            std::vector<WallIntersection*> pair;
            for (WallIntersection* r : records) {
                if (std::fabs(measure(*r) - most) < 1e-9) {
                    pair.push_back(r);
                }
            }
            return pair;
        };
        std::vector<WallIntersection*> pair = pickPair([](const WallIntersection& r) { return mainThickness(r); });
        if (pair.size() != 2) {
            // Equal or uneven cores do not single out a pair, so the thickness by wall type gets a
            // second try.
            pair = pickPair([](const WallIntersection& r) { return r.wall->getWallTypeThickness(0); });
        }
        if (pair.size() != 2) {
            return;
        }
        const Vector2 d0 = coreLineOf(*pair[0]).getDirection(STARTV);
        const Vector2 d1 = coreLineOf(*pair[1]).getDirection(STARTV);
        if (!d0.isPerpendicularTo(d1, 0.0001)) {
            return;
        }
        WallIntersection* abut0 = nullptr;
        WallIntersection* abut1 = nullptr;
        for (WallIntersection* r : records) {
            if (r == pair[0] || r == pair[1]) {
                continue;
            }
            const Vector2 d = coreLineOf(*r).getDirection(STARTV);
            // The thick pair is perpendicular, so a wall square to one of them runs parallel to
            // the other. Each must get its own abutting wall, or the junction is left whole.
            if (d.isPerpendicularTo(d0, 0.0001)) {
                abut0 = r;
            } else if (d.isPerpendicularTo(d1, 0.0001)) {
                abut1 = r;
            }
        }
        if (abut0 == nullptr || abut1 == nullptr) {
            return;
        }
        WallIntersection* h[4] = {};
        // All four halves are taken before a flag is set or a group changed, so a full pool leaves
        // the main group as it was.
        if (!makeHalves(pool, *pair[0], true, h[0], h[1]) || !makeHalves(pool, *pair[1], true, h[2], h[3])) {
            return;
        }
        abut0->flags |= WallIntersection::kTGroup;
        abut1->flags |= WallIntersection::kTGroup;
        tGroups.push_back({abut0, h[0], h[1]});
        tGroups.push_back({abut1, h[2], h[3]});
        // Only the thick corner stays in the main group; each abutting wall now belongs to the T
        // group of the wall it meets.
        records = {};
        for (WallIntersection* r : {pair[0], pair[1]}) {
            records.push_back(r);
        }
        return;
    }
    if (records.size() == 4 && halves == 2) {
        std::vector<WallIntersection*> others;
        std::vector<WallIntersection*> halfRecords;
        for (WallIntersection* r : records) {
            (r->isThroughHalf() ? halfRecords : others).push_back(r);
        }
        // The first branch stays with the original halves in the main group, and the second gets
        // copies of them.
        WallIntersection* branch = others[1];
        WallIntersection* start = halfRecords[0]->end == 0 ? halfRecords[0] : halfRecords[1];
        // A record has a single next link and so can sit in one ring only. Both groups need the
        // through wall, hence the copies.
        WallIntersection* first = pool.take(*halfRecords[0]);
        WallIntersection* second = first != nullptr ? pool.take(*halfRecords[1]) : nullptr;
        if (second == nullptr) {
            return;
        }
        (void)start;
        for (WallIntersection* r : {branch, first, second}) {
            r->flags |= WallIntersection::kTGroup;
            r->next = nullptr;
        }
        // The indices differ when the through wall has two vertices in this junction, one under
        // each branch.
        if (halfRecords[0]->vertexIndex != halfRecords[1]->vertexIndex) {
            // The copies take the index of the vertex the second branch ends
            // at; the halves left in the main group take the other.
            const WallVertex* branchVertex = branch->wall->getEndVertex(static_cast<int16_t>(branch->end));
            const auto& vertices = halfRecords[0]->wall->getVertices();
            const int32_t i0 = halfRecords[0]->vertexIndex;
            // With halves at indices 3 and 2 and the branch ending at vertex 3, the copies both
            // take 3 and the original halves both take 2. Each ring then works from the vertex its
            // own branch meets.
            const bool atFirst = i0 >= 0 && i0 < static_cast<int32_t>(vertices.size()) &&
                                 vertices[static_cast<size_t>(i0)].get() == branchVertex;
            const int32_t copyIndex = atFirst ? halfRecords[0]->vertexIndex : halfRecords[1]->vertexIndex;
            const int32_t otherIndex = atFirst ? halfRecords[1]->vertexIndex : halfRecords[0]->vertexIndex;
            first->vertexIndex = copyIndex;
            second->vertexIndex = copyIndex;
            halfRecords[0]->vertexIndex = otherIndex;
            halfRecords[1]->vertexIndex = otherIndex;
        }
        tGroups.push_back({branch, first, second});
        records.erase(std::find(records.begin(), records.end(), branch));
    }
}

} // namespace

// Crosses the two offset curves, which are temporary and freed on return. Curves can meet more
// than once, so the point near picks the crossing. On false, the value left in at must not be
// used.
bool wallCurvesCross(const Wall& a, double offsetA, const Wall& b, double offsetB, const Location2& near,
                     Location2& at)
{
    const std::unique_ptr<Line> lineA = a.makeOffsetLine(offsetA);
    const std::unique_ptr<Line> lineB = b.makeOffsetLine(offsetB);
    bool none = false;
    at = nearestIntersectionPoint(*lineA, *lineB, near, none);
    return !none;
}

// Two straight walls cross at one point at most, so near plays no part for them. As soon as one
// wall is curved, the curve search takes over.
bool wallLinesCross(const Wall& a, double offsetA, const Wall& b, double offsetB, const Location2& near,
                    Location2& at)
{
    if (!a.isCurved() && !b.isCurved()) {
        bool parallel = false;
        at = wallLineAtOffset(a, offsetA).intersect(wallLineAtOffset(b, offsetB), parallel, 0.01);
        return !parallel;
    }
    return wallCurvesCross(a, offsetA, b, offsetB, near, at);
}

Vector2 wallDirectionAtPoint(const Wall& wall, const Location2& point)
{
    return wall.isCurved() ? wall.getTangentAt(point) : wall.getUnitDirection();
}

// A straight wall has the same direction everywhere, and without a vertex there is no place to
// take a tangent, so both use the wall's unit direction.
Vector2 wallDirectionAtVertex(const Wall& wall, const WallVertex* vertex)
{
    if (vertex == nullptr || !wall.isCurved()) {
        return wall.getUnitDirection();
    }
    const Vector2 t = wall.getTangentAt(vertex->getLocation());
    return Vector2(t.dx, t.dy, 1.0);
}

namespace {

// The vertex of the record's junction on its wall.
const WallVertex* recordVertex(const WallIntersection& record)
{
    const auto& vertices = record.wall->getVertices();
    // The stored index comes first because a through half meets the junction at an inner vertex.
    // The end vertex serves only when the index is out of range.
    return record.vertexIndex >= 0 && size_t(record.vertexIndex) < vertices.size()
               ? vertices[size_t(record.vertexIndex)].get()
               : record.wall->getEndVertex(static_cast<int16_t>(record.end));
}

} // namespace

// Wall directions run from end 0 to end 1, so an end 1 record is turned round: a wall running
// (1,0) leaves its end 1 junction as (-1,0).
Vector2 recordLeavingDirection(const WallIntersection& record)
{
    const Vector2 u = wallDirectionAtVertex(*record.wall, recordVertex(record));
    return record.end == 1 ? Vector2(-u.dx, -u.dy, 1.0) : Vector2(u.dx, u.dy, 1.0);
}

// The line keeps the wall's running direction for either end; a caller that wants it to start at
// the junction has to reverse it, as coreLineOf does.
pvector recordLineAtOffset(const WallIntersection& record, double offset)
{
    const Wall& wall = *record.wall;
    const WallVertex* vertex = recordVertex(record);
    if (vertex == nullptr || !wall.isCurved()) {
        return wallLineAtOffset(wall, offset);
    }
    // The tangent at the junction, laid over the wall's length as the wall
    // runs, so that places on it near the junction match the arc's.
    const Vector2 t = wallDirectionAtVertex(wall, vertex);
    Location2 p = vertex->getLocation();
    p.offsetBy(t.dy * offset, -t.dx * offset);
    // With a length of 10 and the junction 4 along, the line reaches 4 back and 6 forward from the
    // offset vertex, so its length equals the wall's.
    const double before = wall.getDistanceAlong(vertex->getLocation());
    const double after = wall.getLength() - before;
    return pvector(Location2(p.x - t.dx * before, p.y - t.dy * before), Location2(p.x + t.dx * after, p.y + t.dy * after));
}

// A positive offset moves the line along (dy, -dx). A wall from (0,0) to (4,0) at offset 0.1 gives
// a line at y = -0.1.
pvector wallLineAtOffset(const Wall& wall, double offset)
{
    const Vector2 u = wall.getUnitDirection();
    Location2 a = wall.getEndPoint(0);
    Location2 b = wall.getEndPoint(1);
    a.offsetBy(u.dy * offset, -u.dx * offset);
    b.offsetBy(u.dy * offset, -u.dx * offset);
    return pvector(a, b);
}

// --- Records --------------------------------------------------------------------------------

int WallIntersection::platformCount() const
{
    // Counts up to the first null entry, so the platforms must be packed from the front; anything
    // after a gap is not counted.
    int n = 0;
    while (n < kPlatformEntries && platforms[static_cast<size_t>(n)] != nullptr) {
        ++n;
    }
    return n;
}

double WallIntersection::meanReach(int i) const
{
    const auto& r = reach[static_cast<size_t>(i)];
    const double mean = (r[0] + r[1]) / 2.0;
    return mean < 0.0 ? mean - 0.0001 : mean + 0.0001;
}

// Leaves the platform entry in place, so platformCount and the numbering of the other levels do
// not change.
void WallIntersection::clearLevel(int i)
{
    levelActive[static_cast<size_t>(i)] = 0;
    reach[static_cast<size_t>(i)] = {0.0, 0.0};
}

// The wall's plan index is its slot in both lists. Returns null for a wall without a slot there;
// the pointer lasts until the lists are next assigned.
WallIntersection* FloorWallIntersections::recordOf(const Wall& wall, int end)
{
    const int32_t slot = wall.getPlanIndex();
    std::vector<WallIntersection>& list = end == 0 ? starts : ends;
    if (slot < 0 || static_cast<size_t>(slot) >= list.size()) {
        return nullptr;
    }
    return &list[static_cast<size_t>(slot)];
}

const WallIntersection* FloorWallIntersections::recordOf(const Wall& wall, int end) const
{
    return const_cast<FloorWallIntersections*>(this)->recordOf(wall, end);
}

// Follows the links until they close, end in null or reach 64 records. That bound also stops a
// chain that loops without coming back to its start. An unlinked record gives a ring of itself.
std::vector<WallIntersection*> FloorWallIntersections::ringOf(WallIntersection& record)
{
    std::vector<WallIntersection*> ring{&record};
    for (WallIntersection* r = record.next; r != nullptr && r != &record && ring.size() < 64; r = r->next) {
        ring.push_back(r);
    }
    return ring;
}

// Sorts the group by angle, links it into a closed ring and then runs the platform steps on it.
// Overwrites each record's next link, so a record must not be in two groups.
void processJunctionGroup(std::vector<WallIntersection*>& group, const wallFrameSpec& spec)
{
    if (group.empty()) {
        return;
    }
    // A stable sort keeps records with equal angles in the order they were found, which makes the
    // ring repeatable.
    std::stable_sort(group.begin(), group.end(),
                     [](const WallIntersection* a, const WallIntersection* b) { return a->angle < b->angle; });
    for (size_t i = 0; i < group.size(); ++i) {
        // The remainder closes the ring: angles 270, 0 and 90 link as 0 to 90 to 270 and back to
        // 0. A lone record links to itself.
        group[i]->next = group[(i + 1) % group.size()];
    }
    // Rotates the list handed to the platform steps so that it begins with a real wall end if
    // there is one. Halves at 0 and 180 with a branch at 90 are passed as 90, 180, 0; the links
    // stay as they are.
    auto head = std::find_if(group.begin(), group.end(), [](const WallIntersection* r) { return !r->isThroughHalf(); });
    std::vector<WallIntersection*> ring;
    if (head == group.end()) {
        ring = group;
    } else {
        ring.insert(ring.end(), head, group.end());
        ring.insert(ring.end(), group.begin(), head);
    }
    std::vector<platForm*> platforms;
    findJunctionPlatforms(ring, platforms);
    computeLevelReaches(ring, platforms);
    matchCornerLevels(ring, platforms, spec);
}

// Takes each wall end not yet claimed, gathers its junction's vertices, makes a record for every
// wall end there and two pool halves for a wall passing through, then splits and links the result.
// Without a plan for the floor, the junctions are left untouched.
void calculateWallIntersections(Document& document, int floor, FloorWallIntersections& junctions,
                                const wallFrameSpec& spec)
{
    plan* floorPlan = document.getFloorPlan(floor);
    if (floorPlan == nullptr) {
        return;
    }
    showMainStatusText("Floor: " + std::to_string(floor) + " - start");
    SparsePtrArray<Wall*>& walls = floorPlan->getWalls();
    const size_t slots = static_cast<size_t>(std::max<int32_t>(walls.size(), 0));
    // Fresh records clear the kTaken marks of an earlier run, and pointers into the old lists
    // become invalid.
    junctions.starts.assign(slots, WallIntersection{});
    junctions.ends.assign(slots, WallIntersection{});
    // Counts the inner vertices of all walls, since through halves arise at those. Walls with 2, 3
    // and 5 vertices give 0 + 1 + 3 = 4, hence a capacity of 209, of which 206 slots can be handed
    // out.
    size_t S = 0;
    for (size_t i = 0; i < slots; ++i) {
        if (const Wall* wall = walls.getAt(static_cast<int32_t>(i)); wall != nullptr && wall->getVertices().size() >= 3) {
            S += wall->getVertices().size() - 2;
        }
    }
    junctions.poolCapacity = 2 * S + 201;
    junctions.pool.assign(junctions.poolCapacity, WallIntersection{});
    junctions.poolUsed = 0;
    junctions.abandoned = false;
    HalfPool pool(junctions);
    std::unordered_set<const WallVertex*> visited;

    for (size_t slot = 0; slot < slots && !junctions.abandoned; ++slot) {
        Wall* W = walls.getAt(static_cast<int32_t>(slot));
        // These walls do not start a junction of their own unless they are railings. They still
        // get records when another wall's junction includes them.
        if (W == nullptr || ((W->isInvisible() || W->isBeam() || W->getWallOption7() != 0) && !W->isRailing())) {
            continue;
        }
        for (int e = 0; e < 2 && !junctions.abandoned; ++e) {
            WallIntersection* own = junctions.recordOf(*W, e);
            WallVertex* start = W->getEndVertex(static_cast<int16_t>(e));
            // A taken end already belongs to a junction found from an earlier wall end; handling
            // it again would overwrite its links.
            if (own == nullptr || own->has(WallIntersection::kTaken) || start == nullptr) {
                continue;
            }
            const double T = coreThickness(*W);
            const std::vector<WallVertex*> group = collectJunctionVertices(start);
            std::vector<WallIntersection*> records;
            // Remembers the halves made for each through wall, so that a second vertex of the same
            // wall adjusts them instead of adding another pair.
            std::vector<std::pair<const Wall*, std::pair<WallIntersection*, WallIntersection*>>> pairs;
            for (WallVertex* vertex : group) {
                if (!visited.insert(vertex).second) {
                    reportCode(__LINE__, kVertexMetTwice);
                }
                for (Wall* W2 : std::vector<Wall*>(vertex->getWalls())) {
                    if (W2 == nullptr || W2->getFloor() != floorPlan) {
                        continue;
                    }
                    const double L2 = W2->getLength();
                    WallIntersection templ;
                    // Measured relative to the wall that started the search. If that runs at 90, a
                    // wall at 0 gets 90 and one at 180 gets -90, wrapped to 270.
                    templ.angle = wrapDegrees(directionDegrees(*W, start) - directionDegrees(*W2, vertex));
                    templ.wall = W2;
                    templ.vertexIndex = vertexIndexIn(*W2, vertex);
                    templ.flags = WallIntersection::kTaken;
                    const int16_t end2 = W2->getVertexEnd(vertex);
                    if (end2 >= 0) {
                        WallIntersection* record = junctions.recordOf(*W2, end2);
                        if (record == nullptr || record->has(WallIntersection::kTaken)) {
                            continue;
                        }
                        templ.end = end2;
                        *record = templ;
                        // The probe sits a core thickness in from the end, or at the middle of a
                        // short wall. For a length of 5 and a thickness of 0.3, end 1 is probed at
                        // 4.7.
                        const double p = std::min(L2 / 2.0, T);
                        markOutside(*record, end2 == 0 ? p : L2 - p);
                        records.push_back(record);
                        continue;
                    }
                    // Such a wall is recorded through its end at the other vertex; halves as well
                    // would count it twice.
                    const bool endElsewhere = std::any_of(group.begin(), group.end(), [W2, vertex](const WallVertex* v) {
                        return v != vertex && isEndVertexOf(*W2, v);
                    });
                    if (endElsewhere) {
                        continue;
                    }
                    const double t = W2->getDistanceAlong(vertex->getLocation());
                    int16_t nearEnd = 0;
                    const double fromEnd = W2->getNearerEndDistance(vertex->getLocation(), nearEnd);
                    // A vertex this close to an end does not count as passed through. The exact
                    // middle is exempt, because on a very short wall it too lies within a core
                    // thickness of the ends.
                    if (fromEnd < coreThickness(*W2) && std::fabs(t - L2 / 2.0) > 1e-9) {
                        continue;
                    }
                    auto made = std::find_if(pairs.begin(), pairs.end(), [W2](const auto& p) { return p.first == W2; });
                    if (made != pairs.end()) {
                        WallIntersection* startHalf = made->second.first;
                        WallIntersection* endHalf = made->second.second;
                        // The starting half moves to the later vertex and the ending half to the
                        // earlier one. Halves made at index 2 become 3 and 2 after vertex 3, or 2
                        // and 1 after vertex 1.
                        if (templ.vertexIndex > startHalf->vertexIndex) {
                            startHalf->vertexIndex = templ.vertexIndex;
                        } else {
                            endHalf->vertexIndex = templ.vertexIndex;
                        }
                        continue;
                    }
                    templ.end = 0;
                    templ.flags = static_cast<uint16_t>(WallIntersection::kTaken | WallIntersection::kStartingHalf);
                    WallIntersection* first = pool.take(templ);
                    if (first == nullptr) {
                        reportCode(__LINE__, kPoolExhausted);
                        junctions.abandoned = true;
                        break;
                    }
                    // Probes before the vertex, going back at most half the way to the start: 4
                    // along with a thickness of 0.3 gives 3.7, and 0.2 along gives 0.1.
                    const double pStart = t - std::min(t / 2.0, T);
                    markOutside(*first, pStart);
                    WallIntersection copy = *first;
                    copy.end = 1;
                    copy.flags = static_cast<uint16_t>((copy.flags & ~WallIntersection::kStartingHalf) | WallIntersection::kEndingHalf);
                    WallIntersection* second = pool.take(copy);
                    if (second == nullptr) {
                        reportCode(__LINE__, kPoolExhausted);
                        junctions.abandoned = true;
                        break;
                    }
                    // The second probe marks the first half.
                    markOutside(*first, t + std::min((L2 - t) / 2.0, T));
                    records.push_back(first);
                    records.push_back(second);
                    pairs.push_back({W2, {first, second}});
                }
                // The break after a full pool leaves only the wall loop, so the flag has to be
                // tested again at each level further out.
                if (junctions.abandoned) {
                    break;
                }
            }
            if (junctions.abandoned) {
                break;
            }
            // Makes the angles those of the leaving directions: a through wall at 90 ends with
            // halves at 90 and 270. This has to come before the grouping, because halfOf expects
            // angles already turned.
            for (WallIntersection* record : records) {
                if (record->end == 1) {
                    record->angle = wrapDegrees(record->angle + 180.0);
                }
            }
            std::vector<std::vector<WallIntersection*>> tGroups;
            // A split takes up to four slots. When the pool is nearly full, the junction is kept
            // as one group rather than abandoning the floor.
            if (pool.nextIndex() + 5 <= 2 * (S + 100)) {
                groupJunctionRecords(records, pool, tGroups);
            }
            // The main group and each T group become separate rings, so a junction split in two is
            // matched as two independent ones.
            processJunctionGroup(records, spec);
            for (auto& tGroup : tGroups) {
                processJunctionGroup(tGroup, spec);
            }
        }
    }
    if (!junctions.abandoned) {
        // Drops the unused slots. Shrinking a vector does not move the records that remain, so the
        // ring pointers into the pool stay valid.
        junctions.pool.resize(junctions.poolUsed);
    }
}
