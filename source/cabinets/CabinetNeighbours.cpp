// The nearest walls of a probe line and of a cabinet, the per-side snapshot
// of a cabinet being placed, and the connection run that attaches sides and
// joins ends.
#include <algorithm>
#include <cmath>
#include <limits>

#include "cabinets/CabinetHelpers.h"
#include "cabinets/cabinet.h"
#include "cabinets/defCabData.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "wall/FloorWallIndex.h"
#include "wall/Wall.h"

namespace {

// Stands for no distance found; a gap with this value goes with a null wall.
constexpr double kNeighbourLargest = std::numeric_limits<double>::max();
// The type code of library symbol objects.
constexpr int16_t kSymbolObjectType = 123;

// Directions here are unit vectors that carry their length separately, so the cross product is the
// sine of the angle between two of them and the dot product the cosine.
double neighbourCross(const Vector2& a, const Vector2& b) { return a.dx * b.dy - a.dy * b.dx; }
double neighbourDot(const Vector2& a, const Vector2& b) { return a.dx * b.dx + a.dy * b.dy; }

// The signed distance of a point from a line: negative on the side of the
// line's left normal.
double neighbourSideDistance(const pvector& line, const Location2& p)
{
    // The vector's dx and dy are a unit direction, so the result is a true distance. For a line
    // from (0, 0) along (1, 0), the point (0, 5) gives -5.
    const Location2& s = line.getStart();
    const Vector2& d = line.getVector();
    return (s.y - p.y) * d.dx - (s.x - p.x) * d.dy;
}

bool neighbourParallelOrPerpendicular(const Vector2& a, const Vector2& b, double tolerance)
{
    // The tolerance is a sine or cosine: 0.0001 allows about 0.006 degrees off parallel or square.
    return std::fabs(neighbourCross(a, b)) < tolerance || std::fabs(neighbourDot(a, b)) < tolerance;
}

// The direction a neighbour runs in: a wall's tangent, a cabinet's front.
Vector2 neighbourDirection(const lobject* object, const Location2& at)
{
    if (const auto* wall = dynamic_cast<const Wall*>(object)) {
        return wall->getTangentAt(at);
    }
    if (const auto* other = dynamic_cast<const cabinet*>(object)) {
        return other->getFrontDirection();
    }
    return Vector2();
}

bool isNeighbourSymbolObject(const lobject* object)
{
    const auto* cab = dynamic_cast<const cabinet*>(object);
    return cab != nullptr && cab->which() == kSymbolObjectType;
}

// Flips the lowest bit, which pairs 0 with 1 and 2 with 3.
int16_t neighbourOppositeSide(int side) { return static_cast<int16_t>(side ^ 1); }

// The tolerance of side matching: the plan's size increment, else one step.
double neighbourTolerance(const cabinet& cab)
{
    const defCabData* data = cab.getDefaultCabinetData();
    if (data == nullptr || data->getSizeIncrement() <= 0) {
        return gFineIncrement;
    }
    return data->getSizeIncrement() * gFineIncrement;
}

// How far the placing and connecting runs need to know what stands beside a
// cabinet: past the deepest overlap a push can undo (the cabinet's width or
// depth), twice the side matching tolerance, the pick distance a corner is
// judged by and a foot more.
double placingReach(const cabinet& cab)
{
    const double pick = cab.getPlan() != nullptr && cab.getPlan()->getGenInfo() != nullptr
                            ? cab.getPlan()->getPickDistance()
                            : gPickDistance;
    return cab.getWidth() * gFineIncrement + cab.getDepthLine().getLength() + 2.0 * neighbourTolerance(cab) +
           std::fabs(pick) + gUnitsPerFoot;
}

} // namespace

// A cheap test to rule out pairs before exact work. False means the widened discs lie too far
// apart; true only says that the cabinets may be close enough.
bool cabinetsMayComeWithin(const cabinet& a, const cabinet& b, double distance)
{
    // Every side lies within (W + D) / 2 of the middle of the depth line;
    // the discs are taken three times as wide, for shapes whose sides reach
    // past the box.
    auto radius = [](const cabinet& c) {
        // For a cabinet 24 wide and 24 deep the radius is 72, where the box itself needs 24.
        return 1.5 * (std::fabs(c.getWidth() * gFineIncrement) + c.getDepthLine().getLength());
    };
    const Location2 p = a.getDepthLine().getMidPoint();
    const Location2 q = b.getDepthLine().getMidPoint();
    const double reach = radius(a) + radius(b) + distance;
    const double dx = p.x - q.x;
    const double dy = p.y - q.y;
    // Comparing squares avoids the root; it holds because the reach is not negative for a distance
    // of zero or more.
    return dx * dx + dy * dy <= reach * reach;
}

// --- Nearest walls of a probe ------------------------------------------------------------------------

FindNearestWallsHelper::FindNearestWallsHelper(const pvector& probe, const cabinet&, plan& floor)
{
    // The largest value lets the first wall met on a side win. The search compares distances to
    // centre lines, so takeThickness has to run after it; taking half thicknesses off earlier
    // would change which wall wins.
    distance = {kNeighbourLargest, kNeighbourLargest};
    search(probe, floor);
    takeThickness(probe);
}

namespace {

// What a pass over walls has found for each side of a probe, and the
// farthest distance it has held since finding its first wall.
struct NearestWallsState {
    std::array<double, 2> distance;
    std::array<Wall*, 2> wall;
    // A held distance can grow as well as shrink, since a parallel wall may replace a nearer one
    // by up to half its thickness. The search therefore needs the highest value and not the last;
    // -1 lies below every real distance.
    std::array<double, 2> highest{-1.0, -1.0};
};

// How far from a probe the first pass through the floor's wall index looks
// (in feet), how much farther each further pass looks, and the reach past
// which the pass goes over the floor's whole list instead.
constexpr double kFirstWallReachFeet = 4.0;
// The passes look 4, 16, 64 feet and so on.
constexpr double kWallReachGrowth = 4.0;
constexpr double kWidestWallReach = 1e9;

// Weighs one wall for both sides of the probe, as a pass over the floor's
// walls in list order meets it.
void weighWallForProbe(Wall* w, const pvector& probe, const Vector2& u, double length, NearestWallsState& state)
{
    constexpr double t = 0.05;
    // Curved walls are left out along with invisible ones and those that define no room, so the
    // straight-line clipping below holds for what remains.
    if (w == nullptr || w->isInvisible() || w->hasNoRoomDefinition() || w->isCurved()) {
        return;
    }
    const pvector& centre = w->getPVector();
    if (centre.getLength() <= 0.0) {
        return;
    }
    const bool parallel = w->isParallelTo(u, 0.0001);
    // A parallel wall gets half its thickness as an allowance. With a thickness of 4 and a held
    // distance of 10, a parallel wall at 11.5 still replaces the held one, while a slanting wall
    // has to be under 10.
    const double H = parallel ? w->getThickness() / 2.0 : 0.0;
    // The wall's line in the probe's frame: a along the probe, b across.
    const Location2 a0 = centre.getStart();
    const Location2 a1 = centre.getEndPoint(ENDV);
    auto along = [&](const Location2& p) {
        return (p.x - probe.getStart().x) * u.dx + (p.y - probe.getStart().y) * u.dy;
    };
    double s0 = along(a0);
    double s1 = along(a1);
    Location2 e0 = a0;
    Location2 e1 = a1;
    bool crossed = false;
    // Clip against the perpendiculars through the probe's start (0) and
    // end (length); a crossing counts when it lies inside the wall's line
    // by more than the tolerance.
    const double tol = t * gRoundUnitsPerInch;
    for (const double limit : {0.0, length}) {
        // Both ends lie at the same place along the probe, so the wall runs square to it and the
        // division below would fail.
        if (std::fabs(s1 - s0) < 1e-12) {
            break;
        }
        // The share of the way from the first to the second end at which the limit is met. For a
        // probe of length 10 and a wall from -5 to 15, limit 0 gives 0.25 and moves the first end
        // to 0; limit 10 then gives 10 / 15 on the shortened piece and moves the second end to 10.
        const double k = (limit - s0) / (s1 - s0);
        const double inside = std::min(k, 1.0 - k) * centre.getLength();
        if (k <= 0.0 || k >= 1.0 || inside <= tol) {
            continue;
        }
        const Location2 x(e0.x + (e1.x - e0.x) * k, e0.y + (e1.y - e0.y) * k);
        crossed = true;
        // Decides which end to cut off, so a wall drawn in either direction clips alike.
        const bool firstOutside = limit == 0.0 ? s0 < limit : s0 > limit;
        if (firstOutside) {
            e0 = x;
            s0 = limit;
        } else {
            e1 = x;
            s1 = limit;
        }
    }
    // A wall that meets neither perpendicular is ignored, even when it lies wholly between them.
    if (!crossed) {
        return;
    }
    for (int side = 0; side < 2; ++side) {
        // The two clipped ends are weighed separately, so a slanting wall that crosses the probe's
        // line can count on both sides.
        for (const Location2& end : {e0, e1}) {
            const double signedDistance = neighbourSideDistance(probe, end);
            // Side 0 takes negative distances, the side of the left normal, and side 1 positive
            // ones. An end exactly on the line counts for neither.
            if ((side == 0) != (signedDistance < 0.0) || signedDistance == 0.0) {
                continue;
            }
            const double e = std::fabs(signedDistance);
            if (!(e < H + state.distance[size_t(side)])) {
                continue;
            }
            Wall* best = state.wall[size_t(side)];
            // Within a hundredth of an inch of a tie, a slanting wall does not displace a parallel
            // one, even if it is slightly nearer.
            if (best != nullptr && std::fabs(e - state.distance[size_t(side)]) < 0.01 * gRoundUnitsPerInch &&
                !(parallel || !best->isParallelTo(u, 0.0001))) {
                continue;
            }
            state.distance[size_t(side)] = e;
            state.wall[size_t(side)] = w;
            state.highest[size_t(side)] = std::max(state.highest[size_t(side)], e);
        }
    }
}

} // namespace

// Widens its look at the wall index pass by pass and ends with a pass over the whole list if the
// reach runs out. A probe without length has no direction and leaves the results as they were.
void FindNearestWallsHelper::search(const pvector& probe, plan& floor)
{
    if (distance[0] <= 0.0 && distance[1] <= 0.0) {
        return;
    }
    const Vector2 u = probe.getDirection(STARTV);
    const double length = probe.getLength();
    if (length <= 0.0) {
        return;
    }
    // The walls near the probe first, in list order, looking farther until
    // no wall left out could change the answer: a wall left out lies more
    // than the reach from the probe, so a pass over every wall would take
    // it only before any wall was found for that side, or when it is nearer
    // than half the largest thickness plus a tie's tolerance beyond a
    // distance the near pass held; neither can be, once each side has found
    // a wall and held no distance that close to the reach. A pass whose
    // reach covers every wall is the whole pass.
    FloorWallIndex& index = FloorWallIndex::of(floor);
    const double slack = index.getLargestThickness() / 2.0 + 0.01 * gRoundUnitsPerInch;
    const SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (double reach = kFirstWallReachFeet * gUnitsPerFoot; reach < kWidestWallReach; reach *= kWallReachGrowth) {
        // Every pass starts from the same values. Carrying over what a shorter pass found would
        // change the order in which walls are weighed and could change a tie.
        NearestWallsState state{distance, wall};
        const std::vector<Wall*> near = index.wallsNear(probe.getStart(), probe.getEndPoint(ENDV), reach);
        for (Wall* w : near) {
            weighWallForProbe(w, probe, u, length, state);
        }
        bool settled = true;
        for (size_t side = 0; side < 2; ++side) {
            // With a slack of half a foot, a highest distance of 3 feet settles the 4 foot pass;
            // 3.8 feet does not, and the next pass looks 16 feet out. Both sides must settle, so a
            // side without a wall keeps the search going.
            if (state.wall[side] == nullptr || !(state.highest[side] + slack < reach)) {
                settled = false;
            }
        }
        if (settled || int32_t(near.size()) >= walls.countObjects()) {
            distance = state.distance;
            wall = state.wall;
            return;
        }
    }
    NearestWallsState state{distance, wall};
    for (int32_t i = 0; i < walls.size(); ++i) {
        weighWallForProbe(walls.getAt(i), probe, u, length, state);
    }
    distance = state.distance;
    wall = state.wall;
}

// Turns centre line distances into distances to the near face. The result is negative when the
// probe lies within the wall's thickness.
void FindNearestWallsHelper::takeThickness(const pvector& probe)
{
    const Vector2 u = probe.getDirection(STARTV);
    for (size_t i = 0; i < 2; ++i) {
        Wall* w = wall[i];
        if (w == nullptr) {
            continue;
        }
        const double c = neighbourDot(u, w->getTangentAt(probe.getStart()));
        const double h = w->getThickness() / 2.0;
        if (std::fabs(c) < 0.0001 || (w->isCurved() && std::fabs(c) <= 0.8)) {
            distance[i] -= h;
        } else {
            // Measured square to the probe, a slanting wall is thicker: at 60 degrees the cosine
            // is 0.5 and the full thickness comes off, not half. Near square the cosine nears 0,
            // which is why the branch above takes plain half thickness there.
            distance[i] -= h / std::fabs(c);
        }
    }
}

// Uses two probes, the depth line for sides 0 and 1 and a line across the cabinet at half depth
// for sides 2 and 3. A side without a wall keeps null and the largest gap, and so do all four when
// there is no plan. A negative gap means the cabinet reaches into the wall.
void cabinet::findNearestWalls(Wall* walls[4], double gaps[4]) const
{
    for (int i = 0; i < 4; ++i) {
        walls[i] = nullptr;
        gaps[i] = kNeighbourLargest;
    }
    plan* floor = mPlan != nullptr ? mPlan->getPlanPtr() : nullptr;
    if (floor == nullptr) {
        return;
    }
    const double W = mWidth * gFineIncrement;
    const double D = mDepthLine.getLength();
    const Vector2 d = getFrontDirection();
    const Vector2 n(-d.dy, d.dx, 1.0);
    const FindNearestWallsHelper along(mDepthLine, *this, *floor);
    for (size_t i = 0; i < 2; ++i) {
        walls[i] = along.wall[i];
        if (walls[i] != nullptr) {
            // The probe runs down the middle, so half the width comes off: for a width of 30, a
            // wall 20 away with a thickness of 4 has its face at 18 and leaves a gap of 3.
            gaps[i] = along.distance[i] - W / 2.0;
        }
    }
    const Location2 s = mDepthLine.getStart();
    // Starts half a width to one side at mid depth and runs along n. Its left normal points
    // opposite to the front direction, so its first wall is the one behind the cabinet, which is
    // side 2.
    const Location2 from(s.x + d.dx * D / 2.0 - n.dx * W / 2.0, s.y + d.dy * D / 2.0 - n.dy * W / 2.0);
    const FindNearestWallsHelper across(pvector(from, Vector2(n.dx, n.dy, W)), *this, *floor);
    for (size_t i = 0; i < 2; ++i) {
        walls[2 + i] = across.wall[i];
        if (walls[2 + i] != nullptr) {
            gaps[2 + i] = across.distance[i] - D / 2.0;
        }
    }
}

// --- The creation snapshot -------------------------------------------------------------------------------

CabinetCreationHelper::CabinetCreationHelper(cabinet* cabToMove) : mCabToMove(cabToMove)
{
    if (cabToMove == nullptr) {
        VIX_THROW(kVixNullPointer, "cabToMove");
    }
    take();
}

// Reads neighbours, gaps and facing sides in one call, together with the position they hold for,
// so that the values of one snapshot belong together.
void CabinetCreationHelper::take()
{
    mSnapshot.cab = mCabToMove;
    mSnapshot.depthLine = mCabToMove->getDepthLine();
    mSnapshot.width = mCabToMove->getWidth();
    lobject* objects[4];
    double gaps[4];
    int16_t sides[4];
    mCabToMove->findAgainstObjects(objects, gaps, sides, placingReach(*mCabToMove));
    for (size_t i = 0; i < 4; ++i) {
        mSnapshot.neighbour[i] = objects[i];
        mSnapshot.gap[i] = gaps[i];
        mSnapshot.neighbourSide[i] = sides[i];
    }
}

// Called by every getter before it reads the snapshot. A changed start of the depth line or a
// changed width, compared exactly, takes it anew; a side outside the range throws before any array
// is indexed.
void CabinetCreationHelper::refresh(int side)
{
    if (side < 0 || side >= cabinet::ALLSIDES) {
        VIX_THROW(kVixRequiredConditionFailed, "side >= 0 && side < ALLSIDES");
    }
    const Location2& now = mCabToMove->getDepthLine().getStart();
    const Location2& then = mSnapshot.depthLine.getStart();
    if (now.x != then.x || now.y != then.y || mCabToMove->getWidth() != mSnapshot.width) {
        take();
    }
}

double CabinetCreationHelper::getGap(int side)
{
    refresh(side);
    return mSnapshot.gap[size_t(side)];
}

int16_t CabinetCreationHelper::getNeighbourSide(int side)
{
    refresh(side);
    return mSnapshot.neighbourSide[size_t(side)];
}

// Null when the neighbour is something other than a wall; getNeighbourCabinet does the same for
// cabinets.
Wall* CabinetCreationHelper::getNeighbourWall(int side)
{
    refresh(side);
    return dynamic_cast<Wall*>(mSnapshot.neighbour[size_t(side)]);
}

cabinet* CabinetCreationHelper::getNeighbourCabinet(int side)
{
    refresh(side);
    return dynamic_cast<cabinet*>(mSnapshot.neighbour[size_t(side)]);
}

// Turn 0 faces the cabinet along its normal n, 1 against it and 2 backwards; other values leave it
// as it is.
void CabinetCreationHelper::turnToFace(int turn)
{
    const Vector2 d = mCabToMove->getFrontDirection();
    const Vector2 n(-d.dy, d.dx, 1.0);
    Vector2 target;
    switch (turn) {
    case 0:
        target = n;
        break;
    case 1:
        target = Vector2(-n.dx, -n.dy, 1.0);
        break;
    case 2:
        target = Vector2(-d.dx, -d.dy, 1.0);
        break;
    default:
        return;
    }
    // The difference can exceed half a circle but means the same turn: from 135 degrees, a quarter
    // turn ends at -135, and -270 equals +90.
    mCabToMove->turnBy(std::atan2(target.dy, target.dx) - std::atan2(d.dy, d.dx));
}

// --- The connection run ----------------------------------------------------------------------------------

CabinetConnectionHelper::CabinetConnectionHelper(cabinet* theCab) : mCab(theCab)
{
    if (theCab == nullptr) {
        VIX_THROW(kVixRequiredConditionFailed, "theCab != NULL");
    }
    lobject* objects[4];
    double gaps[4];
    int16_t sides[4];
    theCab->findAgainstObjects(objects, gaps, sides, placingReach(*theCab));
    for (size_t i = 0; i < 4; ++i) {
        mNeighbour[i] = objects[i];
        mGap[i] = gaps[i];
        mNeighbourSide[i] = sides[i];
    }
    // Ends pushed into a neighbour by up to an inch count as touching.
    for (size_t i = 0; i < 2; ++i) {
        if (mGap[i] < -gRoundUnitsPerInch) {
            mGap[i] = 0.0;
        }
    }
    mTolerance = neighbourTolerance(*theCab);
}

// Square counts as well as parallel, so a cabinet around the corner is aligned. A side without a
// neighbour is not.
bool CabinetConnectionHelper::isAligned(int side) const
{
    const lobject* other = mNeighbour[size_t(side)];
    if (other == nullptr) {
        return false;
    }
    return neighbourParallelOrPerpendicular(mCab->getFrontDirection(), neighbourDirection(other, mCab->getCentre()),
                                            0.0001);
}

// The order matters: attachSides and alignToNeighbour may move the cabinet, so the end cabinets
// are looked up afterwards, and joinEnds skips ends that already have a near wall from the
// linking.
void CabinetConnectionHelper::connect()
{
    if (mCab == nullptr) {
        return;
    }
    mCab->detachFrom(mCab);
    int joined = 0;
    int lastSide = 4;
    attachSides(0, 3, joined, lastSide);
    alignToNeighbour(joined, lastSide);
    cabinet* ends[2] = {nullptr, nullptr};
    mCab->findEndCabinets(ends);
    mEndCabinet = {ends[0], ends[1]};
    joinEnds();
}

// Works in two passes. The first picks the sides that may attach, the second links them and sums
// up the shift that closes their gaps. joined and lastSide tell alignToNeighbour how many sides
// were picked and which came last; 4 means none.
void CabinetConnectionHelper::attachSides(int first, int last, int& joined, int& lastSide)
{
    joined = 0;
    lastSide = 4;
    const double T = mTolerance;
    std::array<bool, 4> attached{};
    std::array<bool, 4> paired{};
    std::array<int, 4> pairSlotOf{-1, -1, -1, -1};
    const bool isSymbol = isNeighbourSymbolObject(mCab);
    // The back goes first because it may turn the depth line to suit its wall, and the other sides
    // are then judged by the new front direction.
    std::array<int, 4> order{2, 0, 1, 3};
    for (const int s : order) {
        if (s < first || s > last) {
            continue;
        }
        lobject* other = mNeighbour[size_t(s)];
        if (std::fabs(mGap[size_t(s)]) > T + 0.001 || other == nullptr || isNeighbourSymbolObject(other)) {
            continue;
        }
        bool aligned = false;
        if (auto* wall = dynamic_cast<Wall*>(other); wall != nullptr && s == 2) {
            const Vector2 tangent = wall->getTangentAt(mCab->getCentre());
            const pvector back = mCab->getSide(2);
            const Vector2 d = mCab->getFrontDirection();
            // Up to about 11.5 degrees off, the back still counts as lying along the wall.
            if (std::fabs(neighbourCross(tangent, back.getDirection(STARTV))) < 0.2) {
                aligned = true;
                // The perpendicular of the tangent on the side of d.
                Vector2 perpendicular(-tangent.dy, tangent.dx, 1.0);
                // A tangent has two perpendiculars; the one nearer the present front is taken, so
                // the cabinet does not turn round to face the wall.
                if (neighbourDot(perpendicular, d) < 0.0) {
                    perpendicular = Vector2(-perpendicular.dx, -perpendicular.dy, 1.0);
                }
                if (std::fabs(perpendicular.dx - d.dx) + std::fabs(perpendicular.dy - d.dy) < 0.2) {
                    // Squares the cabinet to the wall about the start of its depth line, with the
                    // depth rounded.
                    mCab->setDepthLine(pvector(mCab->getDepthLine().getStart(),
                                               Vector2(perpendicular.dx, perpendicular.dy, mCab->getRoundedDepth())));
                }
            } else {
                // The wall runs too far askew. Clearing the neighbour and giving a gap beyond
                // reach keeps later steps from treating the back as attached.
                mNeighbour[2] = nullptr;
                mGap[2] = 32766.0;
                continue;
            }
        } else {
            aligned = isAligned(s);
        }
        const auto* otherCab = dynamic_cast<const cabinet*>(other);
        // A neighbour's side 3 is accepted only from a corner cabinet.
        if (mNeighbourSide[size_t(s)] == 3 && (otherCab == nullptr || !otherCab->isCorner())) {
            continue;
        }
        // Side 3 attaches for corner cabinets alone. Sides other than the back must also be at
        // least half covered by the neighbour.
        if ((s == 3 && !mCab->isCorner()) || !aligned || (s != 2 && !sideMostlyCovered(s))) {
            continue;
        }
        int slot = neighbourOppositeSide(s);
        // A library symbol attaches with its back to a wall and in no other way.
        if (isSymbol) {
            if (s != 2 || dynamic_cast<Wall*>(other) == nullptr) {
                continue;
            }
            slot = 3;
        }
        const int o = neighbourOppositeSide(s);
        if (pairSlotOf[size_t(slot)] >= 0 && mNeighbour[size_t(o)] != nullptr) {
            const bool otherIsWall = dynamic_cast<Wall*>(mNeighbour[size_t(o)]) != nullptr;
            if ((otherIsWall && dynamic_cast<Wall*>(other) == nullptr) || mGap[size_t(s)] > mGap[size_t(o)]) {
                continue;
            }
            paired[size_t(pairSlotOf[size_t(slot)])] = false;
        }
        ++joined;
        attached[size_t(s)] = true;
        paired[size_t(s)] = true;
        pairSlotOf[size_t(slot)] = s;
        lastSide = s;
    }
    double moveX = 0.0;
    double moveY = 0.0;
    bool anyPaired = false;
    for (int s = first; s <= last; ++s) {
        if (!attached[size_t(s)]) {
            continue;
        }
        linkSide(s);
        if (paired[size_t(s)]) {
            const Vector2 normal = mCab->getSideNormal(static_cast<int16_t>(s));
            // Each gap is closed along the normal of its side, so a gap of 2 shifts the cabinet by
            // 2 and an overlap shifts it the other way.
            moveX += normal.dx * mGap[size_t(s)];
            moveY += normal.dy * mGap[size_t(s)];
            anyPaired = true;
        }
        // The far side may be linked too although the first pass did not pick it, for instance
        // because less than half of it is covered.
        int o = -1;
        if (s < 2) {
            o = neighbourOppositeSide(s);
        } else if (s == 2 && mCab->isCorner()) {
            o = 3;
        }
        if (o < 0 || attached[size_t(o)]) {
            continue;
        }
        // While the cabinet is being placed, closing the gap on one side opens the other by as
        // much: gaps of 1 and 2 leave 3 on the far side, and that is what must lie within the
        // tolerance.
        double gap = mGap[size_t(o)];
        if (mCab->hasOption(cabinet::kBeingPlaced)) {
            gap += mGap[size_t(s)];
        }
        if (gap >= -0.001 && gap <= T + 0.001 && mNeighbour[size_t(o)] != nullptr && isAligned(o) &&
            (mNeighbourSide[size_t(o)] != 3 || mCab->isCorner()) &&
            (mNeighbourSide[size_t(o)] != 2 || mCab->which() == cabinet::kType)) {
            linkSide(o);
        }
    }
    // Only a cabinet being placed is moved; for one already standing the links are made and its
    // position stays.
    if (anyPaired && mCab->hasOption(cabinet::kBeingPlaced)) {
        mCab->move(Location3(moveX, moveY, 0.0));
    }
}

// Checks every ground for refusal before it writes, then records the contact on the neighbour and
// on the cabinet, so a refused link leaves neither with half of it.
void CabinetConnectionHelper::linkSide(int s)
{
    lobject* other = mNeighbour[size_t(s)];
    if (other == nullptr) {
        return;
    }
    // A curved wall's direction changes along its length, so it is allowed about 4 degrees where
    // straight neighbours get almost none.
    if (!neighbourParallelOrPerpendicular(mCab->getFrontDirection(), neighbourDirection(other, mCab->getCentre()),
                                          dynamic_cast<Wall*>(other) != nullptr &&
                                                  static_cast<Wall*>(other)->isCurved()
                                              ? 0.07
                                              : 0.0001)) {
        return;
    }
    // Shape 3 links by its back alone. Shapes other than 0, 3, 4 and 5 have one end that takes no
    // link: side 1 for shapes 9 and 10, side 0 for the rest.
    const uint8_t shape = mCab->getShapeClass();
    if (shape == 3 && s != 2) {
        return;
    }
    if (shape != 0 && shape != 4 && shape != 5 && shape != 3) {
        const int endSide = shape == 9 || shape == 10 ? 1 : 0;
        if (s == endSide) {
            return;
        }
    }
    const int16_t facing = mNeighbourSide[size_t(s)];
    if (auto* otherCab = dynamic_cast<cabinet*>(other)) {
        if (!otherCab->acceptsSideLinks()) {
            return;
        }
        const bool bothLow = (otherCab->getKind() == cabinet::kBase || otherCab->getKind() == cabinet::kFullHeight) &&
                             (mCab->getKind() == cabinet::kBase || mCab->getKind() == cabinet::kFullHeight);
        // Cabinets link when they are of the same kind, or when both stand among base and full
        // height. A side of the neighbour that already has a near wall is left alone.
        if (facing < 0 || facing >= cabinet::ALLSIDES || otherCab->getNearWall(facing) != nullptr ||
            (otherCab->getKind() != mCab->getKind() && !bothLow)) {
            return;
        }
        otherCab->setContact(facing, mCab, static_cast<int16_t>(s));
    } else if (auto* wall = dynamic_cast<Wall*>(other)) {
        if (wall->isInvisible() || wall->hasNoRoomDefinition() || (wall->isRailing() && !wall->isSolidRailing())) {
            return;
        }
        wall->registerCabinet(facing, mCab);
    } else {
        return;
    }
    mCab->setContact(static_cast<int16_t>(s), other, facing);
}

bool CabinetConnectionHelper::sideMostlyCovered(int s) const
{
    if (s < 0 || s >= cabinet::ALLSIDES) {
        return false;
    }
    const lobject* other = mNeighbour[size_t(s)];
    pvector line;
    if (const auto* otherCab = dynamic_cast<const cabinet*>(other)) {
        // Cabinets at different heights do not cover each other; one whose bottom is exactly at
        // the other's top counts as clear of it. Walls get no such test.
        if (otherCab->getBottomHeight() >= mCab->getTopHeight() || mCab->getBottomHeight() >= otherCab->getTopHeight()) {
            return false;
        }
        line = otherCab->getSide(mNeighbourSide[size_t(s)]);
    } else if (const auto* wall = dynamic_cast<const Wall*>(other)) {
        line = wall->getPVector();
    } else {
        return false;
    }
    const pvector own = mCab->getSide(static_cast<int16_t>(s));
    const double length = own.getLength();
    if (length <= 0.0) {
        return false;
    }
    const Vector2 u = own.getDirection(STARTV);
    auto along = [&](const Location2& p) {
        return (p.x - own.getStart().x) * u.dx + (p.y - own.getStart().y) * u.dy;
    };
    const double a = along(line.getStart());
    const double b = along(line.getEndPoint(ENDV));
    const double overlap = std::min(length, std::max(a, b)) - std::max(0.0, std::min(a, b));
    // Both lines are measured along the cabinet's own side. For a side of 24, a neighbour from 12
    // to 40 covers 12 and passes, one from 13 covers 11 and fails. Lines that do not meet give a
    // negative overlap. The factor just under one half lets an exact half pass despite rounding.
    return overlap >= 0.49999 * length;
}

// Slides a cabinet being placed so that a corner meets the neighbour's corner. It needs exactly
// one joined side, since a slide along that side could open a gap at a second one, and a neighbour
// of the same type.
void CabinetConnectionHelper::alignToNeighbour(int joined, int side)
{
    if (!mCab->hasOption(cabinet::kBeingPlaced) || joined != 1 || side < 0 || side >= cabinet::ALLSIDES) {
        return;
    }
    const auto* other = dynamic_cast<const cabinet*>(mNeighbour[size_t(side)]);
    if (other == nullptr || other->which() != mCab->which()) {
        return;
    }
    const pvector own = mCab->getSide(static_cast<int16_t>(side));
    const pvector theirs = other->getSide(mNeighbourSide[size_t(side)]);
    const Location2 p0 = own.getStart();
    const Location2 p1 = own.getEndPoint(ENDV);
    // Facing sides run in opposite directions, so the start of one is matched with the end of the
    // other.
    const Location2 q0 = theirs.getEndPoint(ENDV);
    const Location2 q1 = theirs.getStart();
    const Vector2 v0(q0.x - p0.x, q0.y - p0.y);
    const Vector2 v1(q1.x - p1.x, q1.y - p1.y);
    const Vector2& v = v0.length < v1.length ? v0 : v1;
    // With corners off by 0.2 and 0.5 and a tolerance of 0.25, the cabinet moves by 0.2. The lower
    // limit skips corners that already meet.
    if (v.length > 1e-10 && v.length <= mTolerance + 0.001) {
        mCab->move(Location3(v.dx * v.length, v.dy * v.length, 0.0));
    }
}

// Links the ends of two cabinets that turn a corner together, always on opposite end numbers: side
// 0 of one with side 1 of the other.
void CabinetConnectionHelper::joinEnds()
{
    auto cornerOf = [](const cabinet& c, int which) {
        // 0 back-right, 1 front-left, 2 back-left, 3 front-right: the starts
        // of the sides 0..3.
        return c.getSide(static_cast<int16_t>(which)).getStart();
    };
    for (int i = 0; i < 2; ++i) {
        // An end joins only where nothing was linked against it: a cabinet
        // found touching the end with its front (the blind corner) is not
        // linked there, and is the one the end turns the corner with.
        if (mCab->getNearWall(static_cast<int16_t>(i)) != nullptr || mCab->isCorner() || isNeighbourSymbolObject(mCab) ||
            mCab->getKind() == cabinet::kPartition || mCab->getShapeClass() == 3) {
            continue;
        }
        const uint8_t shape = mCab->getShapeClass();
        const int endSide = shape == 9 || shape == 10 ? 1 : 0;
        // Shapes other than 0 keep one end out of joining, chosen as in linkSide but without its
        // exceptions for shapes 4 and 5.
        if (shape != 0 && i == endSide) {
            continue;
        }
        cabinet* E = mEndCabinet[size_t(i)];
        if (E == nullptr || E->isCorner() || E->getKind() == cabinet::kPartition || isNeighbourSymbolObject(E)) {
            continue;
        }
        const pvector own = mCab->getSide(static_cast<int16_t>(i));
        // Side 0 runs back-right to front-right, side 1 front-left to
        // back-left.
        const Location2 front = i == 0 ? own.getEndPoint(ENDV) : own.getStart();
        const Location2 back = i == 0 ? own.getStart() : own.getEndPoint(ENDV);
        auto nearest = [&](const Location2& p, double& squared) {
            int best = 0;
            squared = kNeighbourLargest;
            for (int k = 0; k < 4; ++k) {
                const Location2 q = cornerOf(*E, k);
                const double dd = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
                // The strict comparison keeps the lower corner number on a tie.
                if (dd < squared) {
                    squared = dd;
                    best = k;
                }
            }
            return best;
        };
        double frontSquared = 0.0;
        double backSquared = 0.0;
        const int nf = nearest(front, frontSquared);
        const int nb = nearest(back, backSquared);
        auto isFrontCorner = [](int k) { return k == 1 || k == 3; };
        auto endOf = [](int k) { return k == 1 || k == 2 ? 1 : 0; };
        const int t = neighbourOppositeSide(i);
        bool joins = false;
        // Whichever of the end's two corners lies closer decides, the front one on a tie. The ends
        // join if it meets a corner of the same sort, front to front or back to back, on the
        // opposite end. For end 0, a front corner nearest to the other's corner 1 fits, since
        // corner 1 is a front corner of end 1.
        const int k = frontSquared <= backSquared ? nf : nb;
        const bool kindMatches = frontSquared <= backSquared ? isFrontCorner(nf) : !isFrontCorner(nb);
        if (kindMatches && endOf(k) == t) {
            joins = true;
        } else {
            const double inch5 = 5.0 * gRoundUnitsPerInch;
            // Failing that, the ends still join if one cabinet is more than 5 inches wider than
            // the other is deep: 36 wide against 24 deep passes, as 36 exceeds 29.
            joins = E->getWidth() * gFineIncrement > mCab->getRoundedDepth() + inch5 ||
                    mCab->getWidth() * gFineIncrement > E->getRoundedDepth() + inch5;
        }
        if (!joins) {
            continue;
        }
        // Former partners on either end drop their side of the old link before the new one is set,
        // so no third cabinet keeps pointing at one that has moved on.
        if (cabinet* previous = E->getSideNeighbour(static_cast<int16_t>(t)); previous != nullptr) {
            previous->setEndLink(static_cast<int16_t>(i), nullptr);
        }
        if (cabinet* previous = mCab->getSideNeighbour(static_cast<int16_t>(i)); previous != nullptr) {
            previous->setEndLink(static_cast<int16_t>(t), nullptr);
        }
        mCab->setEndLink(static_cast<int16_t>(i), E);
        E->setEndLink(static_cast<int16_t>(t), mCab);
    }
}
