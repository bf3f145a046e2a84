/*
 * Joins two stair sections with a landing at a clicked point. makeJunctionAt drives the work: it
 * picks the two nearest section ends, orders them so that the end of one meets the start of the
 * other, and moves or trims the sections to suit the angle between them. It then draws an outline
 * between the two end caps and cuts it to the surrounding room. Only when all of that has worked
 * is the landing given to the floor and linked to both sections. A refusal at any step returns
 * null, with a message in some cases.
 */
#include "stairs/StairJunction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/PolygonBoolean.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "rooms/RoomTrace.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "stairs/landing.h"
#include "stairs/stairRunIterator.h"
#include "stairs/stairSection.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

namespace {

// Edges shorter than this are kept through the clip to the room.
constexpr double kTinyLandingEdge = 1e-8;

constexpr const char* kJunctionSource = "StairJunction";
constexpr int kNoSectionNear = 272017001;
constexpr int kSameEnds = 272017002;
constexpr int kUpAndDown = 272017005;
constexpr int kSectionTooShort = 272017008;
constexpr double kNoCandidate = 32766.0;
// The longest staircase a join may make, by its last order number.
constexpr int32_t kMostJoinedOrder = 12;

// The class follows from the dot product of the two walking directions: above 0.95 (a turn under
// about 18 degrees) is straight, above 0.708 (about 45 degrees) angled, down to -0.95 (about 162
// degrees) a corner, and beyond that a U-turn. Angled and corner share one outline layout; they
// differ in that an angled join leaves the section ends where they are.
enum JunctionClass { kStraight = 0, kAngled = 1, kCorner = 2, kUTurn = 3 };

struct Candidate {
    stairSection* section = nullptr;
    double distance = kNoCandidate;
    int end = 0;
};

double stairJoinDot(const Vector2& a, const Vector2& b)
{
    return a.dx * b.dx + a.dy * b.dy;
}

double stairJoinCross(const Vector2& a, const Vector2& b)
{
    return a.dx * b.dy - a.dy * b.dx;
}

// A zero vector has no direction, so it yields (1, 0) instead.
Vector2 stairJoinUnit(double x, double y)
{
    return Vector2(x, y).length > 0.0 ? Vector2(Vector2(x, y).dx, Vector2(x, y).dy, 1.0) : Vector2(1.0, 0.0, 1.0);
}

// Turns v a quarter clockwise with y pointing up: (1, 0) becomes (0, -1).
Vector2 stairJoinRightNormal(const Vector2& v)
{
    return Vector2(v.dy, -v.dx, 1.0);
}

Location2 stairJoinAlong(const Location2& p, const Vector2& v, double amount)
{
    return Location2(p.x + v.dx * amount, p.y + v.dy * amount);
}

// Signed distance of q along the ray from p in direction v, and its signed
// distance from the ray's line (positive on the right).
double distanceAlong(const Location2& p, const Vector2& v, const Location2& q)
{
    return (q.x - p.x) * v.dx + (q.y - p.y) * v.dy;
}

// The result carries no sign, so it tells how far q lies from the line but not on which side.
double distanceAcross(const Location2& p, const Vector2& v, const Location2& q)
{
    return std::fabs((q.x - p.x) * v.dy - (q.y - p.y) * v.dx);
}

double stairJoinDistance(const Location2& a, const Location2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The geometry of a section, kept so that a refused join can put it back.
struct SectionSnapshot {
    stairSection* section;
    std::unique_ptr<polyLineS> edges;

    explicit SectionSnapshot(stairSection* s) : section(s), edges(std::make_unique<polyLineS>())
    {
        edges->copyEdgesFrom(*s);
    }
    // The cache is cleared because it may hold values worked out from the edges just replaced.
    void restore()
    {
        section->deleteAllEdges();
        section->copyEdgesFrom(*edges);
        section->clearCache();
    }
};

// The joined end edge: the last edge of section 0, the first of section 1.
Line* joinedEdge(stairSection* section, bool atEnd)
{
    return atEnd ? section->getLastLine() : section->getFirstLine();
}

bool isStraight(const Line* edge)
{
    return edge != nullptr && edge->which() == 31;
}

void moveWhole(polyLineS& object, const Vector2& offset)
{
    // A Vector2 holds a unit direction and a separate length, so the real displacement is their
    // product.
    object.move(Location3(offset.dx * offset.length, offset.dy * offset.length, 0.0));
}

void moveRun(polyLineS* start, int16_t mode, const Vector2& offset)
{
    // The members are gathered before the first one moves, so that the walk never runs over a
    // half-moved run.
    std::vector<polyLineS*> members;
    stairRunIterator walk(start, mode);
    while (polyLineS* member = walk.next()) {
        members.push_back(member);
    }
    for (polyLineS* member : members) {
        moveWhole(*member, offset);
    }
}

// The pair being joined. Section 0 arrives with its end at p0 and section 1 leaves from its start
// at p1. v0 points out of section 0 and v1 into section 1, so both follow the walking direction
// across the landing.
struct Join {
    stairSection* s0;
    stairSection* s1;
    Vector2 v0, v1;
    Location2 p0, p1;
};

// Pulls the end of section 0 back by d0 and pushes the start of section 1 forward by d1, each
// along its own direction. Positive amounts therefore shorten a section and negative ones lengthen
// it, unless the section is moved as a whole. A positive m opens a further gap of that size
// between the two ends.
void adjustSectionEnds(const Join& j, double d0, double d1, double m)
{
    double extra = 0.0;
    if (m > 0.0) {
        const Vector2 s = stairJoinUnit(j.v0.dx + j.v1.dx, j.v0.dy + j.v1.dy);
        const double c = stairJoinDot(s, j.v0);
        if (c > 0.7) {
            // The sum of the unit directions v0 and v1 has length 2c, where c is the cosine of
            // half the turn, so pulling both ends back by m / 2c parts them by exactly m. For m =
            // 6 and a turn of 60 degrees, c is 0.866, each end gives way 3.46, and 3.46 * 1.732 is
            // 6 again.
            extra = m / (2.0 * c);
        }
    }
    const double e0 = d0 + extra;
    const double e1 = d1 + extra;
    constexpr int kTreadWidthLocked = 10;
    // A lock on either section is spread to both. Locked sections must keep their length, so the
    // whole correction becomes one shift of a run instead of a change to the end edges.
    if (j.s0->hasOptionBit(kTreadWidthLocked) || j.s1->hasOptionBit(kTreadWidthLocked)) {
        j.s0->setOptionBit(kTreadWidthLocked, true);
        j.s1->setOptionBit(kTreadWidthLocked, true);
        const Vector2 t(j.v0.dx * e0 + j.v1.dx * e1, j.v0.dy * e0 + j.v1.dy * e1);
        // A negative index means that nothing is linked at that end. With the far end of section 1
        // free, its run moves forward by t; otherwise the run of section 0 moves the opposite way,
        // which gives the same relative shift.
        if (j.s1->getJunctionIndex(1) < 0) {
            moveRun(j.s1, stairRunIterator::kForward, t);
        } else {
            moveRun(j.s0, stairRunIterator::kBackward, Vector2(-t.dx * t.length, -t.dy * t.length));
        }
        return;
    }
    Line* end0 = joinedEdge(j.s0, true);
    if (isStraight(end0)) {
        // A section of one edge with a free far end can slide whole and keep its length. In other
        // cases only the joined end point moves, so the rest of the section stays where it is. An
        // edge that is not straight is left alone.
        if (j.s0->numEdges() == 1 && j.s0->getJunctionIndex(0) < 0) {
            moveWhole(*j.s0, Vector2(-j.v0.dx * e0, -j.v0.dy * e0));
        } else {
            end0->setEndPoint(ENDV, stairJoinAlong(end0->getEndPoint(ENDV), j.v0, -e0));
        }
    }
    Line* start1 = joinedEdge(j.s1, false);
    if (isStraight(start1)) {
        if (j.s1->numEdges() == 1 && j.s1->getJunctionIndex(1) < 0) {
            moveWhole(*j.s1, Vector2(j.v1.dx * e1, j.v1.dy * e1));
        } else {
            start1->setEndPoint(STARTV, stairJoinAlong(start1->getEndPoint(STARTV), j.v1, e1));
        }
    }
    j.s0->clearCache();
    j.s1->clearCache();
}

// The corners of a section's end: side 0 and side 1.
void endCorners(const stairSection& section, int end, Location2& side0, Location2& side1)
{
    const Location2 point = section.getEndPoint(int16_t(end));
    const Vector2 travel = section.getDirectionAt(0.0, end == 1);
    // At end 1 the direction is turned round, so v follows the walking direction at both ends and
    // side 0 falls on the same hand of the walker at either one.
    const Vector2 v = end == 1 ? Vector2(-travel.dx, -travel.dy, 1.0) : travel;
    const Vector2 n = stairJoinRightNormal(v);
    side0 = stairJoinAlong(point, n, section.getSideOffset(0, 0.0));
    side1 = stairJoinAlong(point, n, section.getSideOffset(1, 0.0));
}

pvector segmentFrom(const Location2& start, const Vector2& direction, double length)
{
    return pvector(start, Vector2(direction.dx, direction.dy, length));
}

// The outline between the two caps; k0 and k1 the edges that carry them.
std::vector<pvector> buildOutline(const Join& j, int kind, bool leftTurn, int& k0, int& k1)
{
    Location2 a0, b0, a1, b1;
    endCorners(*j.s0, 1, a0, b0);
    endCorners(*j.s1, 0, a1, b1);
    const pvector cap0(b0, a0); // side 1 to side 0 of section 0's end
    const pvector cap1(a1, b1); // side 0 to side 1 of section 1's start
    std::vector<pvector> segments;
    // The loop runs b0, a0, a1, b1 and back to b0, so the caps are edges 0 and 2 and the other two
    // edges join matching sides.
    if (kind == kStraight) {
        segments = {cap0, pvector(a0, a1), cap1, pvector(b1, b0)};
        k0 = 0;
        k1 = 2;
        return segments;
    }
    // The index of the last cap. The edges between the caps form the outer boundary: two that meet
    // in one point for a turn, three for a U-turn. One more edge closes the loop on the inner
    // side, hence n + 2 slots.
    const int n = kind == kUTurn ? 4 : 3;
    segments.assign(size_t(n + 2), pvector());
    // The loop starts at the cap of section 1 on a left turn and at that of section 0 on a right
    // turn. This way the outer boundary is always built on the right of the first cap, and the
    // closing edge joins the inner corners.
    const pvector first = leftTurn ? cap1 : cap0;
    const pvector last = leftTurn ? cap0 : cap1;
    k0 = leftTurn ? n : 0;
    k1 = leftTurn ? 0 : n;
    segments[0] = first;
    segments[size_t(n)] = last;
    const Vector2 d0 = first.getVector();
    const Vector2 dn = last.getVector();
    const pvector out1 = segmentFrom(first.getEndPoint(ENDV), stairJoinRightNormal(d0), 1.0);
    const pvector outN = segmentFrom(last.getStart(), stairJoinRightNormal(dn), 1.0);
    bool parallel = false;
    if (kind != kUTurn) {
        const Location2 x2 = out1.intersect(outN, parallel, 0.01);
        segments[1] = pvector(out1.getStart(), x2);
        segments[2] = pvector(x2, last.getStart());
    } else {
        const Vector2 s(d0.dx + dn.dx, d0.dy + dn.dy);
        // The platform is made as deep as the first cap is long when the caps run exactly the same
        // way: the sum of their directions then has length 2, so a cap of 36 gives 2 * 36 / 2 =
        // 36. Slightly turned caps make the sum shorter and the platform a little deeper.
        const double depth = s.length > 0.0 ? 2.0 * first.getLength() / s.length : first.getLength();
        const Location2 q = stairJoinAlong(out1.getStart(), out1.getVector(), depth);
        // The far edge runs back against the mean direction of the two caps, so a small
        // misalignment is shared between both sides.
        const pvector back = segmentFrom(q, Vector2(-s.dx, -s.dy, 1.0), 1.0);
        const Location2 x2 = back.intersect(outN, parallel, 0.01);
        segments[1] = pvector(out1.getStart(), q);
        segments[2] = pvector(q, x2);
        segments[3] = pvector(x2, last.getStart());
    }
    segments[size_t(n + 1)] = pvector(last.getEndPoint(ENDV), first.getStart());
    // When the inner corners coincide, the closing edge has no real length and is dropped. It is
    // the last slot, so k0 and k1 stay valid.
    if (segments.back().getLength() <= 0.01) {
        segments.pop_back();
    }
    return segments;
}

// Walls made invisible while a new landing is fitted into its room; they
// show again however the fitting ends.
class HiddenStairWalls {
public:
    HiddenStairWalls() = default;
    // A copy would show the walls again as soon as it was destroyed, while the original still
    // needs them hidden.
    HiddenStairWalls(const HiddenStairWalls&) = delete;
    HiddenStairWalls& operator=(const HiddenStairWalls&) = delete;
    ~HiddenStairWalls()
    {
        for (Wall* wall : mWalls) {
            wall->setInvisible(false);
        }
    }
    void hide(Wall& wall)
    {
        // Only walls that were visible are recorded, so a wall that was already invisible
        // beforehand stays so after the destructor has run.
        if (!wall.isInvisible()) {
            wall.setInvisible(true);
            mWalls.push_back(&wall);
        }
    }
    bool any() const { return !mWalls.empty(); }

private:
    std::vector<Wall*> mWalls;
};

// Whether a stair flight cut the wall's heights: the wall stands under it.
bool carriesStairHeights(const Wall& wall)
{
    const std::vector<WallHeightSegment>& segments = wall.getHeightSegments();
    return std::any_of(segments.begin(), segments.end(), [](const WallHeightSegment& segment) {
        return segment.getSourceType() == stairSection::kWhich;
    });
}

// The walls of the room that stand under stairs are hidden, and so is a
// wall whose neighbours round the room were both hidden: the landing belongs
// to the room beyond them.
void hideStairWalls(const room& around, Document* document, HiddenStairWalls& hidden)
{
    const auto& sides = around.getWallSides();
    const bool bare = std::any_of(sides.begin(), sides.end(), [](const std::unique_ptr<RoomWallSide>& side) {
        return side->wall != nullptr && side->wall->getHeightSegments().empty();
    });
    if (bare && document != nullptr) {
        // Heights never cut yet: the stairs of the document cut them first.
        document->cutWallsUnderStairs();
    }
    const size_t n = sides.size();
    // All sides are marked before any wall is hidden. A wall that borders the room on both of its
    // faces appears twice, and hiding it at once would make the second side fail the visibility
    // test.
    std::vector<bool> under(n, false);
    for (size_t i = 0; i < n; ++i) {
        Wall* wall = sides[i]->wall;
        if (wall != nullptr && !wall->isInvisible() && carriesStairHeights(*wall)) {
            under[i] = true;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        if (under[i]) {
            hidden.hide(*sides[i]->wall);
        }
    }
    // Neighbours are taken round the ring: with four sides and sides 0 and 2 under stairs, sides 1
    // and 3 are hidden too. Walls hidden in this loop are not marked in turn, so the effect does
    // not spread further. With two sides or fewer, the previous and the next side would be the
    // same one, so the loop is skipped.
    for (size_t i = 0; i < n && n > 2; ++i) {
        Wall* wall = sides[i]->wall;
        if (wall != nullptr && !under[i] && under[(i + n - 1) % n] && under[(i + 1) % n]) {
            hidden.hide(*wall);
        }
    }
}

// The room around the one given with the hidden walls left out, walked
// from its first side along a wall that stays; a trial room the caller
// owns, linked to no wall. Null when the walk finds no room.
room* traceRoomPastHiddenWalls(plan& home, const room& around)
{
    for (const std::unique_ptr<RoomWallSide>& side : around.getWallSides()) {
        if (side == nullptr || side->wall == nullptr || side->wall->isInvisible() || side->startVertex == nullptr) {
            continue;
        }
        // Only the first usable side is tried: if the trace from it fails, the result is null and
        // the caller keeps the room it had.
        RoomTraceRequest request;
        request.startWall = side->wall;
        request.startPoint = side->startVertex;
        request.side = side->side;
        request.flags = RoomTrace::kProbe;
        std::unique_ptr<room> traced(home.traceRoom(request));
        if (traced == nullptr || request.error != 0 || traced->getWallSides().empty()) {
            return nullptr;
        }
        return traced.release();
    }
    return nullptr;
}

// Fits a new landing into the room around the point: its outline is cut to
// the part of the room's floor that holds the point. False when nothing of
// the landing is left there; without a room the landing stays as built.
bool fitLandingIntoRoom(plan& home, Document* document, const Location2& point, landing& made)
{
    uint8_t traced = 0;
    room* found = home.findRoomAt(point, 0, &traced);
    // findRoomAt sets the flag when it had to trace the room itself. Such a room belongs to this
    // function, while any other must not be deleted here.
    const std::unique_ptr<room> ownFound(traced != 0 ? found : nullptr);
    if (found == nullptr) {
        return true;
    }
    // The walls must stay hidden while the replacement room is traced and outlined; every return
    // below shows them again.
    HiddenStairWalls hidden;
    hideStairWalls(*found, document, hidden);
    room* used = found;
    const std::unique_ptr<room> replacement(hidden.any() ? traceRoomPastHiddenWalls(home, *found) : nullptr);
    if (replacement) {
        used = replacement.get();
    }
    std::vector<std::unique_ptr<polyLineS>> outlines;
    used->buildOutline(getRoomFloorHeight(used, &home, false), outlines, 0, nullptr, 0);
    polyLineS* piece = nullptr;
    for (const auto& outline : outlines) {
        if (outline->isInside(point)) {
            piece = outline.get();
            break;
        }
    }
    if (piece == nullptr) {
        return true;
    }
    // Taken before the merge, because the clip can lose edges this short.
    std::vector<std::unique_ptr<Line>> tiny = copyTinyEdges(made);
    std::vector<polyLine*> results;
    if (!mergePolyLines(piece, &made, results, 1)) {
        return true;
    }
    // The merge hands back raw pointers; owning them here frees the pieces that are not used as
    // well as the one that is copied.
    std::vector<std::unique_ptr<polyLine>> owned;
    for (polyLine* result : results) {
        owned.emplace_back(result);
    }
    for (const auto& result : owned) {
        if (result->isInside(point)) {
            made.deleteAllEdges();
            made.copyEdgesFrom(*result);
            restoreTinyEdges(made, tiny);
            return made.numEdges() > 0;
        }
    }
    return false;
}

// The landing edge that carries a section's end cap: running the cap's way,
// through its start within 0.1, and overlapping more than half of it; the
// fallback when none does.
int findCapEdge(const landing& platform, const pvector& cap, int fallback)
{
    // Clipping can renumber or shorten the landing's edges, so the cap is found again by its
    // position and not by its index. A cap without length has no direction to compare.
    const double length = cap.getLength();
    if (!(length > 0.0)) {
        return fallback;
    }
    const Vector2 along = cap.getDirection(STARTV);
    for (int32_t i = 0; i < platform.numEdges(); ++i) {
        if (platform.isEdgeSlotEmpty(i) || platform.getLine(i).isArc()) {
            continue;
        }
        const pvector& edge = platform.getLine(i).getPvector();
        if (!(edge.getLength() > 0.0) || !edge.getDirection(STARTV).isSameDirection(along, 0.0001)) {
            continue;
        }
        if (std::fabs(distanceAcross(edge.getStart(), edge.getDirection(STARTV), cap.getStart())) > 0.1) {
            continue;
        }
        // The cap is placed on the edge's own scale. For a cap of 36 starting at 10 on an edge of
        // 100, a is 10, b is 46 and the overlap is 36, more than half of 36. On an edge of 20 the
        // overlap would be only 10, and the edge is passed over.
        const double a = distanceAlong(edge.getStart(), along, cap.getStart());
        const double b = a + length;
        const double overlap = std::min(b, edge.getLength()) - std::max(a, 0.0);
        if (overlap > length / 2.0) {
            return i;
        }
    }
    return fallback;
}

void tellJunctionRefusal(int code, const MessageKind& kind)
{
    getMessagingSystem().report(kJunctionSource, __LINE__, kind, code, nullptr, "");
}

} // namespace

// Clones each edge whose start and end nearly coincide. The copies belong to the caller and serve
// restoreTinyEdges, which finds their place again by their start point alone.
std::vector<std::unique_ptr<Line>> copyTinyEdges(const polyLine& outline)
{
    std::vector<std::unique_ptr<Line>> kept;
    for (int32_t i = 0; i < outline.numEdges(); ++i) {
        if (outline.isEdgeSlotEmpty(i)) {
            continue;
        }
        const Line& edge = outline.getLine(i);
        if (edge.getStart().distanceTo(edge.getEndPoint(ENDV)) < kTinyLandingEdge) {
            kept.emplace_back(static_cast<Line*>(edge.clone()));
        }
    }
    return kept;
}

// Puts each copy before the first edge that starts at its point, or into a straight edge that
// passes through it. A copy whose point no longer lies on the outline is discarded. The list is
// empty afterwards.
void restoreTinyEdges(polyLine& outline, std::vector<std::unique_ptr<Line>>& kept)
{
    for (std::unique_ptr<Line>& copy : kept) {
        const Location2 point = copy->getStart();
        for (int32_t i = 0; i < outline.numEdges(); ++i) {
            if (outline.isEdgeSlotEmpty(i)) {
                continue;
            }
            Line& edge = outline.getLine(i);
            const Location2 start = edge.getStart();
            if (start.distanceTo(point) <= kTinyLandingEdge) {
                outline.insertEdge(copy.release(), i);
                break;
            }
            if (edge.which() != 31) {
                continue;
            }
            const pvector& line = edge.getPvector();
            const double along = line.distanceAlong(STARTV, point);
            // The point must lie strictly inside the edge: splitting at either end would create a
            // piece without length.
            if (along <= 0.0 || along >= line.getLength() || line.projectPoint(point).distanceTo(point) > kTinyLandingEdge) {
                continue;
            }
            // The edge is split at the point; the copy goes between the two
            // pieces.
            auto* rest = static_cast<Line*>(edge.clone());
            // The old end point is read before the edge is shortened, since the second piece still
            // needs it.
            const Location2 stop = edge.getEndPoint(ENDV);
            edge.setPvector(pvector(start, point));
            rest->setPvector(pvector(point, stop));
            // Both inserts use i + 1, so the second pushes the first one back. An edge from 0 to
            // 10 split at 4 becomes 0 to 4, the copy, then 4 to 10.
            outline.insertEdge(rest, i + 1);
            outline.insertEdge(copy.release(), i + 1);
            break;
        }
    }
    kept.clear();
    outline.recalculate();
}

// Returns the new landing, already placed on the floor and linked to both sections, or null when
// the join is refused. A point inside an existing intersection is refused without a message. In
// any mode but kDrawStairsMode no section is collected, so the call ends with the message that no
// section is near.
landing* makeJunctionAt(int32_t mode, const Location2& point, picture& floor, Document* document)
{
    Document* docPtr = document;
    VIX_ASSERT(docPtr != NULL);
    // Step 1: the two nearest section ends.
    std::array<Candidate, 3> candidates{};
    int count = 0;
    auto objects = floor.getObjectList().objects();
    while (lobject* object = objects.next()) {
        if (auto* junction = dynamic_cast<intersection*>(object)) {
            if (junction->isInside(point)) {
                return nullptr;
            }
            continue;
        }
        auto* section = dynamic_cast<stairSection*>(object);
        if (mode != kDrawStairsMode || section == nullptr) {
            continue;
        }
        const double d0 = stairJoinDistance(point, section->getEndPoint(STARTV));
        const double d1 = stairJoinDistance(point, section->getEndPoint(ENDV));
        // Each section enters once, with its nearer end, so the two ends of one section can never
        // form a pair. Equal distances count as the start.
        const Candidate made{section, std::min(d0, d1), d1 < d0 ? 1 : 0};
        // The list stays sorted by distance: a nearer section pushes the later ones back and the
        // last falls off. On a tie the section met first keeps its place.
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (i >= size_t(count) || candidates[i].distance > made.distance) {
                for (size_t k = candidates.size() - 1; k > i; --k) {
                    candidates[k] = candidates[k - 1];
                }
                candidates[i] = made;
                count = std::min(count + 1, int(candidates.size()));
                break;
            }
        }
    }
    if (count == 0) {
        tellJunctionRefusal(kNoSectionNear, kInformation);
        return nullptr;
    }
    // The second section must lie within twice its own width of the point: one 36 wide is accepted
    // up to a distance of 72.
    if (count == 1 || 2.0 * candidates[1].section->getWidth() < candidates[1].distance) {
        return nullptr;
    }
    if (candidates[0].section->fields().direction != candidates[1].section->fields().direction) {
        tellJunctionRefusal(kUpAndDown, kWarning);
        return nullptr;
    }
    if (candidates[0].end == candidates[1].end) {
        tellJunctionRefusal(kSameEnds, kInformation);
        return nullptr;
    }
    // One end and one start are certain by now. After the swap the first candidate is joined at
    // its end, which the rest of the function relies on.
    if (candidates[0].end == 0) {
        std::swap(candidates[0], candidates[1]);
    }
    Join j{candidates[0].section, candidates[1].section, {}, {}, {}, {}};
    if (j.s0->getJunctionIndex(1) != -1 || j.s1->getJunctionIndex(0) != -1) {
        return nullptr;
    }
    {
        // If section 0 can be reached by walking on from section 1, the join would close the
        // stairs into a ring.
        stairRunIterator walk(j.s1, stairRunIterator::kForward);
        while (polyLineS* member = walk.next()) {
            if (member == j.s0) {
                return nullptr;
            }
        }
    }

    // Step 2: the click lies between the ends.
    const Vector2 into0 = j.s0->getEndDirection(true);
    j.v0 = Vector2(-into0.dx, -into0.dy, 1.0);
    j.v1 = j.s1->getEndDirection(false);
    j.p0 = j.s0->getEndPoint(ENDV);
    j.p1 = j.s1->getEndPoint(STARTV);
    const double w0 = j.s0->getWidth();
    const double w1 = j.s1->getWidth();
    const double a0 = distanceAlong(j.p0, j.v0, point);
    const double a1 = distanceAlong(j.p1, j.v1, point);
    if (a0 < 0.0 || a0 > w0 || a1 < -w0 || a1 > 0.0) {
        return nullptr;
    }
    // When the directions are opposite, the flights lie side by side and the point may fall in the
    // space between them, so the sideways limit is the distance between the two ends. Otherwise
    // the point has to be within half a width of each section's line.
    if (std::fabs(stairJoinCross(j.v0, j.v1)) < 0.0001 && stairJoinDot(j.v0, j.v1) < 0.0) {
        const double between = distanceAcross(j.p0, j.v0, j.p1);
        if (distanceAcross(j.p0, j.v0, point) > between || distanceAcross(j.p1, j.v1, point) > between) {
            return nullptr;
        }
    } else if (distanceAcross(j.p0, j.v0, point) > w0 / 2.0 || distanceAcross(j.p1, j.v1, point) > w1 / 2.0) {
        return nullptr;
    }
    // Counts as if section 1 took the order of section 0 plus 2, with its followers shifted alike.
    // If section 0 has order 0 and section 1 runs from 0 to 2, the last becomes 2 - 0 + 0 + 2 = 4.
    const int32_t joinedLast = std::max<int32_t>(
        j.s0->fields().lastOrder, j.s1->fields().lastOrder - j.s1->fields().sorder + j.s0->fields().sorder + 2);
    if (joinedLast > kMostJoinedOrder) {
        return nullptr;
    }

    // From here on the sections change: a refusal puts them back.
    SectionSnapshot keep0(j.s0);
    SectionSnapshot keep1(j.s1);
    auto refuse = [&]() -> landing* {
        keep0.restore();
        keep1.restore();
        return nullptr;
    };

    // Step 3: classify and correct the ends.
    const double unitStep = gRoundUnitsPerInch;
    const double d = stairJoinDot(j.v0, j.v1);
    const double c = stairJoinCross(j.v0, j.v1);
    bool leftTurn = c > 0.0;
    // For nearly parallel directions the cross product is too small to tell the side, so position
    // decides: it is a left turn when p1 lies to the left of v0. With v0 = (1, 0), p0 = (0, 0) and
    // p1 = (0, 40) the value is -40, hence left.
    if (std::fabs(c) < 0.01 && !(std::fabs(c) < 0.0001 && d > 0.0)) {
        leftTurn = (j.p0.y - j.p1.y) * j.v0.dx - (j.p0.x - j.p1.x) * j.v0.dy <= 0.0;
    }
    const int inner = leftTurn ? 0 : 1;
    const Location2 corner0 = stairJoinAlong(j.p0, stairJoinRightNormal(j.v0), j.s0->getSideOffset(inner, 0.0));
    const Location2 corner1 = stairJoinAlong(j.p1, stairJoinRightNormal(j.v1), j.s1->getSideOffset(inner, 0.0));
    const pvector c0 = segmentFrom(corner0, j.v0, 1.0);
    const pvector c1 = segmentFrom(corner1, j.v1, 1.0);
    bool parallel = false;
    // The point where the two inner side lines meet. A positive xAlong0 means it lies ahead of
    // section 0's corner, and a negative xAlong1 that it lies before section 1's corner.
    const Location2 x = c0.intersect(c1, parallel, 0.01);
    const double xAlong0 = parallel ? 0.0 : distanceAlong(corner0, j.v0, x);
    const double xAlong1 = parallel ? 0.0 : distanceAlong(corner1, j.v1, x);
    const bool straight0 = isStraight(joinedEdge(j.s0, true));
    const bool straight1 = isStraight(joinedEdge(j.s1, false));
    // Splits a misfit g over the ends that can move: both straight edges take half each, a single
    // straight one takes it all, and with none the ends stay put.
    auto balanced = [&](double g, double& e0, double& e1) {
        e0 = 0.0;
        e1 = 0.0;
        if (straight0 && straight1) {
            e0 = -g / 2.0;
            e1 = g / 2.0;
        } else if (straight0) {
            e0 = -g;
        } else if (straight1) {
            e1 = g;
        }
    };
    int kind = kStraight;
    double e0 = 0.0;
    double e1 = 0.0;
    double m = 0.0;
    bool corrects = false;
    if (d > 0.95) {
        kind = kStraight;
        const bool fixed0 = j.s0->numEdges() > 1;
        const bool fixed1 = j.s1->numEdges() > 1;
        const Vector2 n0 = stairJoinRightNormal(j.v0);
        // How far p1 lies to the right of section 0's line. Sections with a single edge are
        // shifted sideways to remove it: for e = 4 each moves 2, or one moves 4 if the other has
        // several edges. If both have several, the offset stays and the outline bridges it.
        const double e = (j.p1.x - j.p0.x) * n0.dx + (j.p1.y - j.p0.y) * n0.dy;
        if (!fixed0 && !fixed1) {
            moveWhole(*j.s0, Vector2(n0.dx * e / 2.0, n0.dy * e / 2.0));
            moveWhole(*j.s1, Vector2(-n0.dx * e / 2.0, -n0.dy * e / 2.0));
        } else if (!fixed0) {
            moveWhole(*j.s0, Vector2(n0.dx * e, n0.dy * e));
        } else if (!fixed1) {
            moveWhole(*j.s1, Vector2(-n0.dx * e, -n0.dy * e));
        }
    } else if (d > 0.708) {
        kind = kAngled;
    } else if (d >= -0.708) {
        kind = kCorner;
        corrects = true;
        const double d0 = -xAlong0;
        const double d1 = xAlong1;
        // If a corner has already passed the meeting point, or the corners are close together,
        // both are brought to that point. For turns under about 84 degrees, m then keeps them 6
        // unit steps apart, so the landing retains an inner edge.
        if (d0 >= 0.0 || d1 >= 0.0 || stairJoinDistance(corner0, corner1) < 3.0 * unitStep) {
            e0 = d0;
            e1 = d1;
            m = d > 0.1 ? 6.0 * unitStep : 0.0;
        } else {
            // Evens out the two distances to the meeting point instead of closing them. With
            // xAlong0 = 10 and xAlong1 = -4 the sum is 6, so section 0 grows by 3 and section 1
            // starts 3 later, which leaves 7 on both sides.
            balanced(xAlong0 + xAlong1, e0, e1);
        }
    } else if (d >= -0.95) {
        kind = kCorner;
        corrects = true;
        balanced(xAlong0 + xAlong1, e0, e1);
    } else {
        kind = kUTurn;
        corrects = true;
        // Brings the two inner corners level. If corner1 lies 8 ahead of corner0, each end moves 4
        // towards the other.
        balanced(distanceAlong(corner0, j.v0, corner1), e0, e1);
    }
    if (corrects) {
        // Tested before anything is trimmed, with positive amounts taking length away: at a step
        // of 1, a section of 20 with e0 = 16 would keep only 4 and is refused.
        if (5.0 * unitStep > j.s0->getLength() - e0 || 5.0 * unitStep > j.s1->getLength() - e1) {
            tellJunctionRefusal(kSectionTooShort, kWarning);
            return refuse();
        }
        adjustSectionEnds(j, e0, e1, m);
    }

    // Step 4: the outline between the caps.
    int k0 = 0;
    int k1 = 2;
    const std::vector<pvector> segments = buildOutline(j, kind, leftTurn, k0, k1);
    if (segments.size() < 3) {
        return refuse();
    }
    auto made = std::make_unique<landing>();
    made->setOutlineFromSegments(segments.data(), int32_t(segments.size()));
    // The caps are kept from the unclipped outline, because findCapEdge needs their geometry to
    // recognise them after the clip.
    const pvector cap0 = segments[size_t(k0)];
    const pvector cap1 = segments[size_t(k1)];

    // Step 5: fitted into the room around the point.
    if (auto* home = dynamic_cast<plan*>(floor.getOwner())) {
        if (!fitLandingIntoRoom(*home, document, point, *made)) {
            return refuse();
        }
    }

    // Step 6: placing and linking.
    landing* platform = made.release();
    floor.addObject(platform, -1, 0);
    // The records are reset before linkEdge runs, so that the links are entered on fresh records
    // and are not wiped afterwards.
    for (int32_t i = 0; i < platform->numEdges(); ++i) {
        if (!platform->isEdgeSlotEmpty(i)) {
            intersection::resetEdgeRecord(platform->getLine(i));
        }
    }
    k0 = findCapEdge(*platform, cap0, k0);
    k1 = findCapEdge(*platform, cap1, k1);
    platform->recalculate();
    platform->linkEdge(j.s0, 1, k0);
    platform->linkEdge(j.s1, 0, k1);
    return platform;
}
