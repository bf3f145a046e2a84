// Placing a new cabinet: turned against the nearest wall or lined up with
// the nearest cabinet, its sides matched with what they touch, pushed out of
// overlaps, made a corner cabinet or shrunk to fit, then given its slot.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "cabinets/CabinetHelpers.h"
#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "cabinets/defCabData.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/CopyManager.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"

namespace {

// Stands for a distance at which nothing was found. Searches start from it and keep smaller
// values, so a side without a neighbour still holds it afterwards.
constexpr double kPlaceNothing = 32766.0;
// Object types compared with which(). They choose the message of a failed placement, and a
// fireplace also skips the corner test and the snapping of its width.
constexpr int16_t kPlaceSymbolObjectType = 123;
constexpr int16_t kPlaceFireplaceType = 17;
// The placing kind code that keeps the cabinet's kind and takes its centre
// as the point it is placed at.
constexpr int32_t kKeepKindAndPosition = 100;

// Message numbers of failed placements.
constexpr int kCannotPlaceCabinet = 272016007;
constexpr int kCannotPlaceCorner = 272016008;
constexpr int kCannotPlaceSymbol = 272016009;
// The metric text has the next number, so placeNewCabinet adds 1 when gUseMetric is set.
constexpr int kCannotPlaceFireplace = 272016024;
constexpr int kCannotPlaceBlock = 272016029;
constexpr int kAskOverlap = 272016006;

// Positive when b points to the left of a, with y up: (1, 0) and (0, 1) give 1, the other way
// round -1. The left and right decisions below rest on this sign.
double placeCross(const Vector2& a, const Vector2& b) { return a.dx * b.dy - a.dy * b.dx; }
double placeDot(const Vector2& a, const Vector2& b) { return a.dx * b.dx + a.dy * b.dy; }

Location2 placeOffset(const Location2& p, const Vector2& u, double distance)
{
    // The distance comes out in plan units only if u has length 1.
    return Location2(p.x + u.dx * distance, p.y + u.dy * distance);
}

// The crossing of the lines through two segments; false when they are
// parallel within the tolerance.
bool placeCrossing(const pvector& a, const pvector& b, double tolerance, Location2& x)
{
    const Vector2 u = a.getDirection(STARTV);
    const Vector2 v = b.getDirection(STARTV);
    // With directions of length 1 this is the sine of the angle between the lines, so the
    // tolerance is an angle limit and not a distance.
    const double denominator = placeCross(u, v);
    if (std::fabs(denominator) < tolerance) {
        return false;
    }
    const Location2& p = a.getStart();
    const Location2& q = b.getStart();
    // Steps along the first line until it meets the second. From (0, 0) along (1, 0), against a
    // line through (5, -2) along (0, 1), t is 5 and the crossing (5, 0). It may lie beyond the
    // ends of both segments; callers check that themselves.
    const double t = ((q.x - p.x) * v.dy - (q.y - p.y) * v.dx) / denominator;
    x = placeOffset(p, u, t);
    return true;
}

// The signed gap of a point from a side: positive outside the cabinet.
double placeSideGap(const pvector& side, const Location2& x)
{
    // The sides run round the cabinet with its inside on their right, so a point to the left is
    // outside. For a side from (0, 0) along (1, 0), the point (3, 2) has the gap 2 and (3, -2) the
    // gap -2.
    const Vector2 u = side.getDirection(STARTV);
    return placeCross(u, Vector2(x.x - side.getStart().x, x.y - side.getStart().y, 1.0));
}

// The sides are paired 0 with 1 and 2 with 3, so flipping the lowest bit gives the opposite. Side
// 4 has no partner and stays itself.
int16_t placeOpposite(int16_t side) { return side == 4 ? int16_t(4) : static_cast<int16_t>(side ^ 1); }

bool isPlaceExcluded(const std::vector<const lobject*>& excluded, const lobject* object)
{
    return std::find(excluded.begin(), excluded.end(), object) != excluded.end();
}

// The angle between two directions, degrees.
double placeAngle(const Vector2& a, const Vector2& b)
{
    // Rounding can carry the product of two equal directions just past 1, where acos gives no
    // number.
    const double c = std::clamp(placeDot(a, b), -1.0, 1.0);
    return std::acos(c) * 180.0 / Vector2::kPi;
}

} // namespace

// --- Which kinds line up --------------------------------------------------------------------------------

bool cabinet::linesUpWithKind(int32_t kindCode, uint8_t candidateKind)
{
    // Rows: the kind being placed; columns: the candidate's kind 0..6.
    static constexpr bool kTable[7][7] = {
        {true, true, false, false, false, false, true},   {true, true, true, true, false, true, true},
        {false, true, true, true, false, true, false},    {false, false, true, true, false, true, false},
        {false, false, false, false, true, false, false}, {false, true, true, true, false, true, false},
        {false, true, false, false, false, false, true},
    };
    // The table is not symmetric, so the row must be the kind being placed: kind 0 lines up with a
    // candidate of kind 6, but kind 6 does not line up with one of kind 0. Candidate kinds above 6
    // share the last column.
    if (kindCode < 0 || kindCode > 6) {
        return false;
    }
    const int column = std::min<int>(candidateKind, 6);
    return kTable[kindCode][column];
}

// Offers this cabinet as the nearest so far. It returns itself and updates pickDistance and
// contained only when it beats the earlier candidates, so one pair of variables has to be carried
// through the whole scan.
cabinet* cabinet::pickByKind(const Location2& point, int32_t kindCode, double& pickDistance, bool& contained, bool)
{
    if (!linesUpWithKind(kindCode, mKind)) {
        return nullptr;
    }
    const auto [a, b] = getPointOffsets(point);
    if (a > pickDistance) {
        return nullptr;
    }
    const Vector2 d = getFrontDirection();
    const Location2& s = mDepthLine.getStart();
    const double across = std::fabs(placeCross(d, Vector2(point.x - s.x, point.y - s.y, 1.0)));
    const double along = std::fabs(placeDot(d, Vector2(point.x - s.x, point.y - s.y, 1.0)) - mDepthLine.getLength() / 2.0);
    // The distance from the middle of the cabinet, summed over its own two axes. With a depth of
    // 24, a point 3 to the side and 20 in front of the back scores 3 + |20 - 12| = 11.
    const double c = across + along;
    const bool inside = a < 0.0 && b < 0.0;
    bool hit = false;
    // The first cabinet that contains the point wins whatever its score, and after it only another
    // containing one with a lower score can replace it. Cabinets beside the point compete only
    // until then.
    if (inside) {
        hit = !contained || c < pickDistance;
    } else {
        hit = !contained && c < pickDistance;
    }
    if (!hit) {
        return nullptr;
    }
    pickDistance = c;
    if (inside) {
        contained = true;
    }
    return this;
}

// Scans the floor's cabinets and keeps the last one that pickByKind accepted; on equal scores
// among like candidates the earlier one stays. With a view, cabinets not shown are passed over.
// The offsets are written only on a find, so callers fill them beforehand.
cabinet* cabinet::findNearestCabinet(plan& floor, const Location2& point, int32_t kindCode, double offsets[2],
                                     TovelView* view, const std::vector<const lobject*>& excluded)
{
    double pick = kPlaceNothing;
    bool contained = false;
    cabinet* found = nullptr;
    SparsePtrArray<cabinet*>& cabinets = floor.getCabinets();
    for (int32_t i = 0; i < cabinets.size(); ++i) {
        cabinet* candidate = cabinets.getAt(i);
        if (candidate == nullptr || isPlaceExcluded(excluded, candidate)) {
            continue;
        }
        if (view != nullptr && !floor.isObjectShown(*candidate)) {
            continue;
        }
        if (cabinet* hit = candidate->pickByKind(point, kindCode, pick, contained, false)) {
            found = hit;
        }
    }
    if (found != nullptr && offsets != nullptr) {
        const auto [a, b] = found->getPointOffsets(point);
        offsets[0] = a;
        offsets[1] = b;
    }
    return found;
}

// --- First orientation ----------------------------------------------------------------------------------

Wall* cabinet::findNearestWall(TovelView*, const Location2& point, bool& attached, double& distance)
{
    attached = false;
    distance = std::numeric_limits<double>::max();
    plan* floor = mPlan != nullptr ? mPlan->getPlanPtr() : nullptr;
    if (floor == nullptr) {
        VIX_THROW(kVixNullPointer, "planPtr");
    }
    Wall* wall = floor->findClosestWall(point, distance, [](Wall* w) { return !w->isInvisible(); });
    // A wall farther off than a foot is still returned, with attached false, because
    // orientNewCabinetAt may turn the cabinet by it. Only a nearer wall changes the cabinet's
    // position and its slot 2.
    if (wall == nullptr || std::fabs(distance) > gUnitsPerFoot) {
        return wall;
    }
    const double side = wall->getSignedDistance(point);
    if (mAgainstObject[2] == nullptr) {
        invalidateOutline();
    }
    setAgainstSlot(2, wall);
    // The face of the wall the point is on: 1 for a positive signed distance, 0 otherwise. The
    // wall files the cabinet under the same number below, and the direction away from the wall
    // follows the same sign.
    mAgainstSide[2] = side > 0.0 ? 1 : 0;
    // Facing away from the wall, the middle of the back on its surface.
    const Vector2 away = side > 0.0 ? wall->getRightNormal() : wall->getLeftNormal();
    const pvector& centre = wall->getPVector();
    // The point is dropped onto the wall's centre line and moved out by half the thickness, so a
    // wall 6 thick puts the back 3 from its centre line. The depth keeps its length.
    const double t = centre.distanceAlong(STARTV, point);
    const Location2 onCentre = centre.getPointAlong(t, STARTV);
    const Location2 back = placeOffset(onCentre, away, wall->getThickness() / 2.0);
    mDepthLine = pvector(back, Vector2(away.dx, away.dy, mDepthLine.getLength()));
    wall->registerCabinet(mAgainstSide[2], this);
    attached = true;
    return wall;
}

// Gives a filler its first position: lined up with a near cabinet if there is one, otherwise
// against a near wall. Null does not mean failure, as it is also returned after lining up with a
// cabinet.
Wall* cabinet::placeFillerAt(TovelView* view, const Location2& point, int32_t kindCode)
{
    plan* floor = mPlan != nullptr ? mPlan->getPlanPtr() : nullptr;
    if (floor == nullptr) {
        VIX_THROW(kVixNullPointer, "planPtr");
    }
    double offsets[2] = {kPlaceNothing, kPlaceNothing};
    cabinet* near = findNearestCabinet(*floor, point, kindCode, offsets, view, {this});
    // The larger offset is tested, so the point must be within a foot in both of the cabinet's
    // directions. orientNewCabinetAt tests the smaller one.
    if (near != nullptr && std::max(offsets[0], offsets[1]) < gUnitsPerFoot) {
        const Vector2 d = near->getFrontDirection();
        const double depth = mDepthLine.getLength();
        // The point becomes the middle of the depth: the back starts half a depth behind it, 12
        // for a depth of 24.
        mDepthLine = pvector(placeOffset(point, d, -depth / 2.0), Vector2(d.dx, d.dy, depth));
        invalidateOutline();
        return nullptr;
    }
    bool attached = false;
    double distance = 0.0;
    Wall* wall = findNearestWall(view, point, attached, distance);
    return attached ? wall : nullptr;
}

// Chooses the first heading in falling order of preference: against a wall within a foot, facing
// away from a wall within 2.5 feet when no cabinet is that near, as the near cabinet faces, or
// straight down the plan. The wall is returned only if the cabinet was put against it.
Wall* cabinet::orientNewCabinetAt(TovelView* view, const Location2& point, int32_t kindCode)
{
    bool attached = false;
    double distance = 0.0;
    Wall* wall = findNearestWall(view, point, attached, distance);
    if (attached) {
        return wall;
    }
    // mPlan needs no test here, since findNearestWall has already thrown if there was no floor.
    plan* floor = mPlan->getPlanPtr();
    double offsets[2] = {kPlaceNothing, kPlaceNothing};
    cabinet* near = findNearestCabinet(*floor, point, kindCode, offsets, view, {this});
    const double c = near != nullptr ? std::min(offsets[0], offsets[1]) : kPlaceNothing;
    const double reach = 2.5 * gUnitsPerFoot;
    Vector2 d(0.0, -1.0, 1.0);
    if (wall != nullptr && std::fabs(distance) <= reach && c > reach) {
        // The right normal belongs to the side with positive signed distance; on the other side it
        // is turned round, so the front always looks from the wall towards the point.
        d = wall->getRightNormal();
        if (wall->getSignedDistance(point) < 0.0) {
            d = Vector2(-d.dx, -d.dy, 1.0);
        }
    } else if (near != nullptr && c < reach) {
        d = near->getFrontDirection();
    }
    const double depth = mDepthLine.getLength();
    // Without a wall to stand on, the point is the middle of the depth and not the back.
    mDepthLine = pvector(placeOffset(point, d, -depth / 2.0), Vector2(d.dx, d.dy, depth));
    invalidateOutline();
    return nullptr;
}

// --- What the sides touch -------------------------------------------------------------------------------

namespace {

// The gap test of side P of `own` against side Q of `other`; P and Q may
// switch to their opposites unless fixed. `r` keeps its value when the
// first crossing does not exist.
bool cabinetTestSideGap(const cabinet& own, const cabinet& other, int16_t& P, int16_t& Q, bool fixed, double& r)
{
    // The sides that meet side P at its start and at its end. Going round, the order is 0, 3, 1, 2
    // and back to 0.
    static constexpr int16_t kPrev[4] = {2, 3, 1, 0};
    static constexpr int16_t kNext[4] = {3, 2, 0, 1};
    // A second round happens only after P and Q were switched to their opposites. The switch also
    // fixes them, so they cannot flip back.
    for (int restart = 0; restart < 2; ++restart) {
        if (P < 0 || P > 3) {
            return false;
        }
        const pvector S = own.getSide(P);
        const pvector L = other.getSide(Q);
        const double l = L.getLength();
        if (l <= 0.0 || S.getLength() <= 0.0) {
            return false;
        }
        const Vector2 u = L.getDirection(STARTV);
        const Location2& L0 = L.getStart();
        // -10 stands for an end that was not measured. Measured values are negative while the
        // sides run alongside each other and reach zero where they no longer do.
        double e1 = -10.0;
        double e2 = -10.0;
        const pvector prev = own.getSide(kPrev[P]);
        Location2 X;
        if (placeCrossing(prev, L, 0.01, X)) {
            // The position of the crossing along L. If L is 24 long and the crossing is at 30, L
            // stops short and its end is the nearest point. At 10, e1 becomes -10 and the crossing
            // is used. At -2, e1 is 2: all of L lies past this corner and the sides do not face
            // each other.
            const double t = (X.x - L0.x) * u.dx + (X.y - L0.y) * u.dy;
            if (t > l) {
                X = L.getEndPoint(ENDV);
            } else {
                e1 = -t;
            }
            r = placeSideGap(S, X);
            // Deeper than the cabinet itself means that the other one lies beyond the opposite
            // side. With 24 between the sides, a gap of -30 leads to testing the opposite pair,
            // unless the caller asked for just this side.
            if (r < -prev.getLength()) {
                if (fixed) {
                    return false;
                }
                P = placeOpposite(P);
                Q = placeOpposite(Q);
                fixed = true;
                continue;
            }
            if (e1 >= 0.0) {
                return false;
            }
        }
        const pvector next = own.getSide(kNext[P]);
        Location2 Y;
        if (!placeCrossing(next, L, 0.01, Y)) {
            return false;
        }
        // The same test at the other end of P, mirrored: here L fails when it ends before the line
        // of the next side. With a length of 24, t2 = 26 gives e2 = 2 and no contact.
        const double t2 = (Y.x - L0.x) * u.dx + (Y.y - L0.y) * u.dy;
        if (t2 < 0.0) {
            Y = L0;
        } else {
            e2 = t2 - l;
            if (e2 >= 0.0) {
                return false;
            }
        }
        // Sides that are not parallel have a different gap at each end; the smaller one counts, as
        // it shows an overlap first.
        r = std::min(r, placeSideGap(S, Y));
        if (r >= 0.0) {
            return true;
        }
        // The end with the least shared length decides whether an overlap counts. With e1 = -0.5
        // and e2 unmeasured, h is -0.5 and the pair is refused as touching only at a corner; with
        // both at -6 it is accepted.
        const double h = std::max(e1, e2);
        return !(-r > 10.0 * h && h > -1.0);
    }
    return false;
}

} // namespace

// Finds the side Q of the candidate that faces side P, and the gap between them. P is also a
// result: outside modes 0 to 3 it may come back as the opposite side, so callers must store the
// returned value and not the one they passed. The gap means something only when true is returned.
bool cabinet::findFacingSide(int16_t& P, const cabinet& candidate, int32_t mode, int16_t& Q, double& gap) const
{
    const bool fixed = mode >= 0 && mode <= 3;
    const Vector2 own = getSide(P).getDirection(STARTV);
    Q = -1;
    for (int16_t k = 0; k <= 4; ++k) {
        const pvector side = candidate.getSide(k);
        // Facing sides run against each other, so the first side turned more than a right angle
        // from P is taken. For two cabinets side by side facing the same way, the left side of one
        // skips the other's left (0 degrees) and takes its right (180).
        if (side.getLength() > 0.0 && placeAngle(own, side.getDirection(STARTV)) > 90.001) {
            Q = k;
            break;
        }
    }
    if (Q < 0) {
        return false;
    }
    if (cabinetTestSideGap(*this, candidate, P, Q, fixed, gap)) {
        return true;
    }
    if (Q >= 2) {
        return false;
    }
    // The failed test may have switched P, so its direction is read again before the second try.
    const Vector2 ownNow = getSide(P).getDirection(STARTV);
    const Vector2 side2 = candidate.getSide(2).getDirection(STARTV);
    if (std::fabs(placeCross(ownNow, side2)) < 0.0001 && placeDot(ownNow, side2) > 0.0) {
        return false;
    }
    // The second try uses the back, or the front when the back runs less than a right angle away
    // from P and so does not face it.
    Q = 2;
    if (placeAngle(ownNow, side2) < 89.999) {
        Q = 3;
    }
    return cabinetTestSideGap(*this, candidate, P, Q, fixed, gap);
}

// Fills, for each of the four sides, the nearest cabinet, its gap and the number of its facing
// side. Mode 4 tests all sides and modes 0 to 3 only the side of that number. Old contents of the
// arrays are lost, so findAgainstObjects can call it again with a longer reach.
void cabinet::findNeighbourCabinets(lobject* objects[4], double gaps[4], int16_t sides[4],
                                    const std::vector<const lobject*>& excluded, int32_t mode, double reach)
{
    for (int i = 0; i < 4; ++i) {
        objects[i] = nullptr;
        gaps[i] = kPlaceNothing;
        sides[i] = 0;
    }
    std::vector<cabinet*> candidates;
    collectPlanCabinets(candidates);
    const Vector2 d = getFrontDirection();
    for (cabinet* other : candidates) {
        if (other == nullptr || other == this || isPlaceExcluded(excluded, other)) {
            continue;
        }
        // A side that touches the other's side finds it no farther away
        // than the side's gap.
        if (reach < kAnyReach && !cabinetsMayComeWithin(*this, *other, reach)) {
            continue;
        }
        const uint8_t k = other->getKind();
        // This test and the next mirror each other: a base cabinet and one of a kind other than 0,
        // 1 or 6 ignore each other whichever of the two is searching.
        if (mKind == kBase && k != 0 && k != 1 && k != 6) {
            continue;
        }
        if (k == kBase && mKind > 1 && mKind != 6) {
            continue;
        }
        // Both comparisons are strict, so a cabinet whose bottom is exactly at the other's top is
        // no neighbour.
        if (!(other->mBottomHeight < mTopHeight && mBottomHeight < other->mTopHeight)) {
            continue;
        }
        struct Contact {
            bool found = false;
            int16_t side = 0;
            int16_t facing = 0;
            double gap = 0.0;
        };
        std::array<Contact, 2> contacts;
        // Works on copies of the side numbers and writes the contact only on success, so a failed
        // test leaves no half-filled result. The side stored is the one findFacingSide settled on.
        auto run = [&](int16_t side, Contact& contact) {
            double gap = 0.0;
            int16_t P = side;
            int16_t Q = 0;
            if (findFacingSide(P, *other, mode, Q, gap)) {
                contact = {true, P, Q, gap};
            }
        };
        if (mode == 4) {
            // Two tests cover four sides, because starting from 0 can switch to 1 and starting
            // from 3 can switch to 2. Shape class 4 gets a separate try from side 1 when the first
            // finds nothing.
            run(0, contacts[0]);
            if (!contacts[0].found && mShapeClass == 4) {
                run(1, contacts[0]);
            }
            run(3, contacts[1]);
            // Two cabinets that overlap or touch can answer on both axes. Where the cases below
            // apply, one contact is dropped so that the pair counts once.
            if (contacts[0].found && contacts[1].found && contacts[0].gap <= 1e-6 && contacts[1].gap <= 1e-6) {
                const Vector2 od = other->getFrontDirection();
                const Location2& s = mDepthLine.getStart();
                const Location2& os = other->mDepthLine.getStart();
                const double offAxis = std::fabs(placeCross(od, Vector2(s.x - os.x, s.y - os.y, 1.0)));
                // Facing the same way on one common axis, the pair keeps the contact at its ends
                // and drops the one at front or back.
                if (std::fabs(placeCross(d, od)) < 0.0001 && placeDot(d, od) > 0.0 && offAxis < 0.001) {
                    contacts[1].found = false;
                } else {
                    const Vector2 theirs = other->getSide(contacts[1].facing).getDirection(STARTV);
                    const Vector2 ours = getSide(contacts[1].side).getDirection(STARTV);
                    // Parallel sides either way round: the same line.
                    if (std::fabs(placeCross(theirs, ours)) < 0.0001) {
                        // The larger gap stays, which is the shallower overlap: of -2 at the end
                        // and -20 at the front, the -2 is kept.
                        if (contacts[1].gap > contacts[0].gap) {
                            contacts[0].found = false;
                        } else {
                            contacts[1].found = false;
                        }
                    }
                }
            }
        } else if (mode >= 0 && mode <= 3) {
            run(static_cast<int16_t>(mode), contacts[0]);
        }
        for (const Contact& contact : contacts) {
            // The side is used as an index into arrays of four.
            if (!contact.found || contact.side < 0 || contact.side > 3) {
                continue;
            }
            const size_t s = size_t(contact.side);
            // Overlaps deeper than a hundredth of an inch count only while the cabinet is being
            // placed, when they tell how far it must be pushed. At other times such a cabinet is
            // not taken for a neighbour.
            if (contact.gap < gaps[s] && (contact.gap > -0.01 * gRoundUnitsPerInch || hasOption(kBeingPlaced))) {
                objects[s] = other;
                sides[s] = contact.facing;
                gaps[s] = contact.gap;
            }
        }
    }
}

// Combines the nearest walls and cabinets into one object per side. The number in sides depends on
// the object: the facing side of a cabinet, but the face, 0 or 1, of a wall.
void cabinet::findAgainstObjects(lobject* objects[4], double gaps[4], int16_t sides[4], double reach)
{
    Wall* walls[4];
    double wallGaps[4];
    findNearestWalls(walls, wallGaps);
    findNeighbourCabinets(objects, gaps, sides, {}, 4, reach);
    // A side with a wall beyond the reach and no cabinet within it needs
    // every cabinet nearer than that wall: look again that far.
    double farthest = reach;
    // With a reach of 12, a wall at 40 and no cabinet within 12, a cabinet at 30 would be missed
    // and the wall taken in its place; so the search is repeated up to 40.
    for (size_t i = 0; i < 4; ++i) {
        if (walls[i] != nullptr && wallGaps[i] > reach && !(gaps[i] <= reach)) {
            farthest = std::max(farthest, wallGaps[i]);
        }
    }
    if (farthest > reach) {
        findNeighbourCabinets(objects, gaps, sides, {}, 4, farthest);
    }
    const Location2 middle = mDepthLine.getMidPoint();
    for (size_t i = 0; i < 4; ++i) {
        // At equal gaps the wall wins over the cabinet.
        if (walls[i] == nullptr || wallGaps[i] > gaps[i]) {
            continue;
        }
        objects[i] = walls[i];
        gaps[i] = wallGaps[i];
        sides[i] = walls[i]->getSignedDistance(middle) > 0.0 ? 1 : 0;
    }
}

// Finds the cabinets that turn a corner with this one, at the left end (0) and the right end (1).
// The first pass looks forward and crosses the front lines; the second looks backward, crosses the
// back lines and serves only ends the first left empty.
void cabinet::findEndCabinets(cabinet* ends[2]) const
{
    ends[0] = nullptr;
    ends[1] = nullptr;
    if (!isPlainCabinet()) {
        return;
    }
    const double s = getSizeIncrement();
    // An accepted pair has both distances below the limit, so its sum is below 2 s and the first
    // one always replaces this starting value.
    std::array<double, 2> best{2.0 * s, 2.0 * s};
    std::array<bool, 2> foundFirst{};
    std::vector<cabinet*> candidates;
    collectPlanCabinets(candidates);
    for (int pass = 0; pass < 2; ++pass) {
        const pvector own = pass == 0 ? mDepthLine : mDepthLine.getReversed();
        const Vector2 d = own.getDirection(STARTV);
        const int16_t passSide = pass == 0 ? 3 : 2;
        const double limit = pass == 0 ? s : s / 2.0;
        std::array<bool, 2> found{};
        for (cabinet* other : candidates) {
            if (other == nullptr || other == this || !other->isPlainCabinet() || other->mKind != mKind ||
                other->isCorner() || other->mTopHeight != mTopHeight || other->mBottomHeight != mBottomHeight) {
                continue;
            }
            // An end cabinet's side crosses this one's within the limit of
            // both (or 2 in past their widths).
            if (!cabinetsMayComeWithin(*this, *other, 2.0 * limit + 4.0 * gRoundUnitsPerInch)) {
                continue;
            }
            const pvector theirs = pass == 0 ? other->mDepthLine : other->mDepthLine.getReversed();
            const Vector2 od = theirs.getDirection(STARTV);
            // Cabinets facing the same way stand in a row and form no corner.
            if (std::fabs(placeCross(d, od)) < 0.0001 && placeDot(d, od) > 0.0) {
                continue;
            }
            const Location2& p = own.getStart();
            const Location2& q = theirs.getStart();
            // Each must lie ahead of the other along the pass's direction; otherwise their lines
            // would cross behind one of them.
            if (placeDot(d, Vector2(q.x - p.x, q.y - p.y, 1.0)) <= 0.0 ||
                placeDot(od, Vector2(p.x - q.x, p.y - q.y, 1.0)) <= 0.0) {
                continue;
            }
            const double leftness = placeCross(d, Vector2(q.x - p.x, q.y - p.y, 1.0));
            int e = leftness >= 0.0 ? 0 : 1;
            double f = e == 0 ? 1.0 : -1.0;
            if (pass == 1) {
                // Looking backward swaps left and right. The product limit of 0.05 admits only
                // headings less than about 87 degrees apart, so a square corner, with a product of
                // 0, is left to the first pass.
                e = 1 - e;
                if (foundFirst[size_t(e)] || placeDot(d, od) < 0.05) {
                    continue;
                }
            }
            const pvector mySide = getSide(passSide);
            const pvector theirSide = other->getSide(passSide);
            Location2 X;
            if (!placeCrossing(mySide, theirSide, 1e-9, X)) {
                continue;
            }
            const double t1 = mySide.distanceAlong(STARTV, X);
            const double t2 = theirSide.distanceAlong(STARTV, X);
            // How far the crossing lies beyond the near end of this cabinet (k) and of the other
            // (i). At the left end, with the crossing at t1 = -3 and t2 = 26 and the other 24
            // wide, k is 3 and i is 2.
            double k = -t1 * f;
            double i = t2 * f;
            if (f > 0.0) {
                i -= other->mWidth * gFineIncrement;
            } else {
                k -= mWidth * gFineIncrement;
            }
            // A negative value means that the crossing falls within the side, as when one cabinet
            // butts against the other's front. It counts as no distance as long as the crossing
            // stays within the other's depth plus an inch; with a depth of 24 inches that is just
            // under 25.
            if (k < 0.0) {
                if (!(k + mWidth * gFineIncrement > -2.0 * gRoundUnitsPerInch &&
                      other->mDepthLine.getLength() + k > -gRoundUnitsPerInch)) {
                    continue;
                }
                k = 0.0;
            }
            if (i < 0.0) {
                if (!(i + other->mWidth * gFineIncrement > -2.0 * gRoundUnitsPerInch &&
                      mDepthLine.getLength() + i > -gRoundUnitsPerInch)) {
                    continue;
                }
                i = 0.0;
            }
            // The smallest sum of both distances wins, separately for each end.
            if (std::fabs(k) < limit && std::fabs(i) < limit && std::fabs(k) + std::fabs(i) < best[size_t(e)]) {
                best[size_t(e)] = std::fabs(k) + std::fabs(i);
                ends[e] = other;
                found[size_t(e)] = true;
            }
        }
        if (pass == 0) {
            // Kept apart from found, which starts empty again in the next pass.
            foundFirst = found;
        }
    }
}

// --- Fitting and creating ---------------------------------------------------------------------------------

bool cabinet::placeNewCabinet(TovelView* view, int32_t kindCode, bool isSymbol, int32_t minimumWidth, bool quiet)
{
    plan* floor = mPlan != nullptr ? mPlan->getPlanPtr() : nullptr;
    if (floor == nullptr) {
        VIX_THROW(kVixNullPointer, "planPtr");
    }
    int message = kCannotPlaceCabinet;
    if (isSymbol || which() == kPlaceSymbolObjectType) {
        message = kCannotPlaceSymbol;
    } else if (which() == kPlaceFireplaceType) {
        message = kCannotPlaceFireplace + (gUseMetric != 0 ? 1 : 0);
    } else if (getRecordType() == 16) {
        message = kCannotPlaceBlock;
    }
    const bool keepsKind = kindCode == 100 || kindCode == 101;
    if (!keepsKind) {
        mKind = static_cast<uint8_t>(kindCode);
    }
    const bool filler = hasOption(kFiller);
    // Code 101 also keeps the kind, but like the ordinary codes it starts from the middle of the
    // back.
    const Location2 reference = kindCode == 100 ? getCentre() : mDepthLine.getStart();
    const int32_t kindForSearch = keepsKind ? mKind : kindCode;
    if (filler) {
        placeFillerAt(view, reference, kindForSearch);
    } else {
        orientNewCabinetAt(view, reference, kindForSearch);
    }
    CabinetCreationHelper helper(this);
    const double pick = floor->getGenInfo() != nullptr ? floor->getPickDistance() : gPickDistance;
    // A side wall that meets the wall behind, near the point: a corner. Both
    // sides are tried: in a niche whose side walls are both that near, the
    // second undoes the corner the first made and the cabinet has no place.
    bool corner = false;
    if (kindCode != 3 && !keepsKind && !filler && which() != kPlaceFireplaceType) {
        for (int16_t side = 0; side < 2; ++side) {
            Wall* sideWall = helper.getNeighbourWall(side);
            Wall* backWall = helper.getNeighbourWall(2);
            if (sideWall == nullptr || sideWall->isCurved() || helper.getGap(side) >= pick / 2.0 ||
                backWall == nullptr || isSymbol || !(sideWall->isConnectedTo(*backWall))) {
                continue;
            }
            // The larger of half the wall plus 4 inches and 9 inches, measured from the centre
            // line. A wall 4.5 inches thick gives 9 inches, one of 12 inches gives 10.
            const double reach = std::max(sideWall->getThickness() / 2.0 + 4.0 * gRoundUnitsPerInch,
                                          0.75 * gUnitsPerFoot);
            if (std::fabs(sideWall->getSignedDistance(reference)) >= reach) {
                continue;
            }
            if (isCorner()) {
                setCorner(false);
                setCornerSize(0.0F);
                if (!quiet) {
                    getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, message);
                }
                return true;
            }
            if (side == 1) {
                // The side wall goes behind, the wall behind to the right.
                turnBy(Vector2::kPi / 2.0);
            }
            setCorner(true);
            setCornerSize(static_cast<float>(mDepthLine.getLength()));
            corner = true;
        }
    }
    // About 2e-11: smaller overlaps are rounding noise and must not start a push.
    const double tolerance = 100000.0 * std::numeric_limits<double>::epsilon();
    if (corner) {
        if (helper.getGap(2) < -tolerance) {
            move(Location3(getFrontDirection().dx * -helper.getGap(2), getFrontDirection().dy * -helper.getGap(2), 0.0));
        }
        const double foot = keepsKind ? 0.0 : gUnitsPerFoot;
        // Makes the corner cabinet square, a foot deeper than before. At 24 deep and 30 wide g is
        // 6, and both measures become 36. Moving right by half of g keeps the left side where it
        // was while the width grows.
        const double g = getRoundedDepth() - mWidth * gFineIncrement + foot;
        const Vector2 d = getFrontDirection();
        const Vector2 right(d.dy, -d.dx, 1.0);
        move(Location3(right.dx * g / 2.0, right.dy * g / 2.0, 0.0));
        mDepthLine = pvector(mDepthLine.getStart(), Vector2(d.dx, d.dy, getRoundedDepth() + foot));
        mWidth = static_cast<int32_t>(std::trunc((mWidth * gFineIncrement + g) * gLengthSubdivisions));
        // The size set in the loop was the old depth, so it is set again now that the depth has
        // changed.
        setCornerSize(static_cast<float>(mDepthLine.getLength()));
    } else {
        int freeCount = 0;
        int lastFree = 3;
        for (int s = 0; s < 4; ++s) {
            if (helper.getGap(s) >= 0.0) {
                ++freeCount;
                lastFree = s;
            }
        }
        // With an overlap on all four sides there is no direction to turn the front to.
        if (freeCount == 0) {
            if (!quiet) {
                getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, message);
            }
            return true;
        }
        int turn = lastFree;
        if (freeCount > 1) {
            const double near = 2.0 / 3.0 * gUnitsPerFoot;
            auto touchesWall = [&](int s) { return helper.getNeighbourWall(s) != nullptr && helper.getGap(s) < near; };
            bool chosen = false;
            // Prefers a free side with a wall within 8 inches at its opposite, so the cabinet gets
            // its back to the wall. Counting down tries the present front first.
            for (int n = 3; n >= 0 && !chosen; --n) {
                if (helper.getGap(n) >= 0.0 && touchesWall(n ^ 1)) {
                    turn = n;
                    chosen = true;
                }
            }
            // The second choice is a free side with a near wall at one of its two adjacent sides.
            // Which of the two counts depends on the face of the wall the cabinet is on. If this
            // fails too, the highest free side is used.
            static constexpr int kTests[4][2] = {{2, 3}, {3, 2}, {1, 0}, {0, 1}};
            for (int j = 0; j < 4 && !chosen; ++j) {
                if (helper.getGap(j) < 0.0) {
                    continue;
                }
                for (int k = 0; k < 2 && !chosen; ++k) {
                    const int t = kTests[j][k];
                    if (touchesWall(t) && helper.getNeighbourSide(t) == (k == 0 ? 1 : 0)) {
                        turn = j;
                        chosen = true;
                    }
                }
            }
        }
        helper.turnToFace(turn);
    }
    // Out of every overlap; the ends shrink where pushing does not help.
    const bool snaps = snapsWidth() && !keepsKind && !isSymbol && which() != kPlaceFireplaceType;
    for (int16_t side = 0; side < 4; ++side) {
        const double gap = helper.getGap(side);
        if (!(gap < -tolerance)) {
            continue;
        }
        const double oppositeGap = helper.getGap(side ^ 1);
        // Pushes no farther than the room on the opposite side. An overlap of 3 with 2 free
        // opposite moves the cabinet by 2 and leaves 1. If the opposite side overlaps as well, the
        // full overlap is used.
        const double push = std::min(-gap, oppositeGap >= 0.0 ? oppositeGap : -gap);
        const Vector2 normal = getSideNormal(side);
        move(Location3(-normal.dx * push, -normal.dy * push, 0.0));
        // Measured again after the move, since the rest decides whether the cabinet must give way.
        const double r = helper.getGap(side);
        if (!(r < -tolerance)) {
            continue;
        }
        // These keep their size, so what pushing cannot solve is a failure.
        if (isCorner() || getRecordType() == 16 || isSymbol) {
            if (!quiet) {
                getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, isCorner() ? kCannotPlaceCorner : message);
            }
            return true;
        }
        // Half a step away plus a width smaller by the whole rest leaves the opposite end in
        // place. A rest of 1 moves the cabinet by 0.5 and narrows it by 1. At back and front only
        // the step is taken and the depth stays.
        move(Location3(-normal.dx * -r / 2.0, -normal.dy * -r / 2.0, 0.0));
        if (side < 2) {
            int32_t w = static_cast<int32_t>(std::trunc((mWidth * gFineIncrement + r) * gLengthSubdivisions));
            const defCabData* data = getDefaultCabinetData();
            if (snaps && data != nullptr && data->getWidthIncrement() > 0) {
                const int32_t step = data->getWidthIncrement();
                // Rounds down, as a wider cabinet would overlap again: 350 with a step of 48
                // becomes 336. The small addition keeps exact multiples from dropping a whole
                // step.
                w = static_cast<int32_t>(std::trunc((w + 0.0001) / step)) * step;
            }
            mWidth = w;
            if (mWidth < minimumWidth) {
                if (!quiet) {
                    getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, message);
                }
                return true;
            }
        }
    }
    if (!quiet && overlapsOtherCabinet()) {
        if (getMessagingSystem().ask(__FILE_NAME__, __LINE__, kQuestion, kAskOverlap, kButtonsYesNo) != kAnswerYes) {
            return true;
        }
    }
    // A cabinet that already has its number keeps its slot on the floor; only a new one is added.
    if (mSequenceNumber < 0) {
        setSequenceNumber(floor->addCabinet(this));
        setInBlock(false);
        updateRoomIndex();
    }
    return false;
}

// A single object pasted with a click is placed again around that point; anything else stays where
// the paste put it. Its own width is passed as the minimum, so any narrowing ends the placement.
void cabinet::paste(pasteInfo& info)
{
    if (info.clickPoint && info.objectCount == 1 && mPlan != nullptr && mPlan->getPlanPtr() != nullptr) {
        // Its centre goes to the click, wherever the middle of what was
        // copied put it.
        const Location2 centre = getCentre();
        // This must come before placeNewCabinet, which under this code takes the centre as its
        // reference point.
        move(Location3(info.clickPoint->x - centre.x, info.clickPoint->y - centre.y, 0.0));
        const bool placing = hasOption(kBeingPlaced);
        mOptionFlags |= kBeingPlaced;
        // A cabinet that finds no room keeps the place the paste gave it.
        placeNewCabinet(info.view, kKeepKindAndPosition, false, mWidth, true);
        // Clears the flag only if it was not set on entry.
        if (!placing) {
            mOptionFlags &= ~kBeingPlaced;
        }
    }
    update();
}

// Makes a cabinet, places it and then gives it the look of the default cabinet. Returns null
// without a floor or when the placement fails.
cabinet* cabinet::createCabinetAt(TovelView* view, plan* floor, const Location2& point, uint8_t kind, bool filler,
                                  int32_t width, int32_t depth, int32_t top, int32_t bottom)
{
    if (floor == nullptr) {
        return nullptr;
    }
    auto made = std::make_unique<cabinet>(point, width, depth, top, bottom, floor);
    made->mKind = kind;
    made->mOptionFlags |= kBeingPlaced | (filler ? kFiller : 0);
    // A cabinet without a front, or a filler, may shrink to 1; others stop at the minimum width of
    // their defaults, if there are any.
    int32_t smallest = 1;
    genPlanInfo* info = floor->getGenInfo();
    if (made->hasFront() && !filler) {
        if (info == nullptr) {
            VIX_THROW(kVixRequiredConditionFailed, "gInfo != NULL");
        }
        if (const defCabData* data = made->getDefaultCabinetData()) {
            smallest = data->getMinimumWidth();
        }
    }
    if (made->placeNewCabinet(view, kind, false, smallest, false)) {
        // The links are taken off before the unique_ptr destroys the cabinet on return.
        made->detach();
        made->detachFrom(made.get());
        return nullptr;
    }
    // From here on the unique_ptr no longer deletes it; an unnumbered cabinet was entered in the
    // floor's table when its placement succeeded.
    cabinet* placed = made.release();
    if (const auto* D = dynamic_cast<const cabinet*>(placed->getDefaultCabinet())) {
        for (int side = 0; side < ALLSIDES; ++side) {
            if (!filler && D->getCabFace(side) != nullptr) {
                // Each face gets its own copy, so later edits do not reach the default cabinet.
                placed->setCabFace(side, new cabFaceSpec(*D->getCabFace(side)));
            }
            if (placed->getCabFace(side) != nullptr) {
                placed->setSeparation(kDefault16, 0, side);
                placed->setSeparation(kDefault16, 1, side);
            }
        }
        placed->updateFaces(4);
        // The flags are replaced as a whole, so the being-placed and filler flags must be put back
        // in.
        placed->mOptionFlags = D->mOptionFlags | kBeingPlaced | kOutlineStale | (filler ? kFiller : 0);
        // Bits 0x87 come from the default cabinet and bits 0x78 stay: 0x18 here and 0x81 there
        // give 0x99. A filler then loses the 0x78 bits.
        placed->mMoreFlags = static_cast<uint8_t>((placed->mMoreFlags & ~0x87) | (D->mMoreFlags & 0x87));
        if (filler) {
            placed->mMoreFlags = static_cast<uint8_t>(placed->mMoreFlags & ~0x78);
        }
        placed->setBevelAmount(D->mBevelAmount);
        placed->mDoorStyle = kDefault32;
        placed->mDrawerStyle = kDefault32;
        placed->mEndPanelStyle = kDefault32;
        placed->mPullKinds.fill(kDefault16);
        placed->mLayer = D->mLayer;
        if (placed->mKind == kSoffit) {
            // The default mark is no thickness, so a soffit gets 0 in its place.
            placed->mBacksplashThickness = D->mBacksplashThickness == kDefault32 ? 0 : D->mBacksplashThickness;
        }
    } else {
        placed->buildStandardFront();
        if (placed->mKind == kSoffit) {
            placed->mBacksplashThickness = 0;
        }
    }
    placed->setLabelAnchor();
    placed->reconnect();
    // Cleared only after reconnect, so the cabinet counts as being placed during all the steps
    // above.
    placed->mOptionFlags &= ~kBeingPlaced;
    placed->detachFrom(placed);
    if (Document* document = floor->getDocument()) {
        if (!placed->hasManager()) {
            placed->setDocument(*document);
        }
    }
    return placed;
}

// --- Links from the stored numbers -------------------------------------------------------------------------

void cabinet::linkAgainstObjects()
{
    plan* floor = mPlan != nullptr ? mPlan->getPlanPtr() : nullptr;
    if (floor == nullptr) {
        return;
    }
    for (int16_t side = 0; side < ALLSIDES; ++side) {
        // One number holds either kind of link: below 10000 a wall's index, from there on a
        // cabinet's index plus 10000, so 10012 is cabinet 12. A negative number means no link and
        // leaves the slot untouched.
        const int32_t seq = mAgainstSeq[size_t(side)];
        if (seq < 0) {
            continue;
        }
        lobject* target = nullptr;
        if (seq > 9999) {
            cabinet* other = floor->getCabinets().getAt(seq - 10000);
            const int16_t facing = mAgainstSide[size_t(side)];
            // A cabinet is linked only if its facing side names this one in return. Otherwise
            // target stays null and the slot is cleared.
            if (other != nullptr && facing >= 0 && facing < ALLSIDES &&
                other->mAgainstSeq[size_t(facing)] == 10000 + mSequenceNumber) {
                target = other;
            }
        } else if (Wall* wall = floor->getWalls().getAt(seq)) {
            if (mAgainstSide[size_t(side)] >= 0 && mAgainstSide[size_t(side)] < SIDES) {
                wall->registerCabinet(mAgainstSide[size_t(side)], this);
                target = wall;
            }
        }
        // The outline is marked for rebuilding only when the object in the slot changes.
        if (mAgainstObject[size_t(side)] != target) {
            invalidateOutline();
        }
        setAgainstSlot(size_t(side), target);
    }
    // The neighbours at the ends are stored as plain cabinet indexes, without the 10000, and are
    // linked without asking for a link back.
    for (int16_t side = 0; side < SIDES; ++side) {
        if (mSideNeighbourSeq[size_t(side)] >= 0) {
            setEndSlot(size_t(side), floor->getCabinets().getAt(mSideNeighbourSeq[size_t(side)]));
            invalidateOutline();
        }
    }
}
