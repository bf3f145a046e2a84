// The shapes derived from a cabinet's depth line, width and heights: its
// sides, normals, 3D frame, label anchor, fixture line, floor and the
// letters of its label code.
#include <algorithm>
#include <cmath>

#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "symbols/baseSymbol.h"

namespace {

// Symbol flags of fixtures: placed in a corner, standing against the front.
constexpr uint32_t kCornerFixtureFlag = 0x400;
constexpr uint32_t kFrontFixtureFlag = 0x800;

// Hardware slots counted at the ends.
constexpr int kFrontPilasterSlot = 3;
// Indexes mPullKinds, where a zero entry counts as no hardware of that sort. addFullExtent also
// passes this slot to getResolvedPullKind on the cabinet a side stands against.
constexpr int kCornerPilasterSlot = 4;
constexpr int kLegSupportSlot = 5;

// The corners and directions of the box, in model units.
struct CabinetPlanFrame {
    Location2 s;  // middle of the back
    Vector2 d;    // unit direction towards the front
    // The pair (nx, ny) is d turned a quarter turn anticlockwise, so it has unit length as well.
    // For d = (0, 1) it is (-1, 0).
    double nx;    // the left normal of d, towards side 0
    double ny;
    double depth; // D
    double half;  // W / 2

    // Turns box coordinates into a plan point: alongD counts from the back towards the front, and
    // alongN is positive towards side 0 and negative towards side 1.
    Location2 at(double alongD, double alongN) const
    {
        return Location2(s.x + d.dx * alongD + nx * alongN, s.y + d.dy * alongD + ny * alongN);
    }
};

// The depth here is the exact length of the depth line. Callers that need the stepped depth take
// getRoundedDepth instead, and the two can differ by up to half a step.
CabinetPlanFrame frameOf(const pvector& depthLine, int32_t width)
{
    CabinetPlanFrame f;
    f.s = depthLine.getStart();
    f.d = depthLine.getDirection(STARTV);
    f.nx = -f.d.dy;
    f.ny = f.d.dx;
    f.depth = depthLine.getLength();
    // The stored width is a whole number of fine increments, so it is scaled to model units before
    // it is halved.
    f.half = width * gFineIncrement / 2.0;
    return f;
}

pvector segment(const Location2& from, const Location2& to) { return pvector(from, to); }

} // namespace

bool cabinet::hasDiagonalCornerFace() const
{
    if (!isCorner()) {
        return false;
    }
    // The kind comparison depends on the order of the enum values: a corner of a kind above kWall
    // is diagonal without the option, the others need it.
    return mKind > kWall || hasOption(kDiagonalCornerFace);
}

// Sides are directed so that 0, 3, 1, 2 form a closed loop with the interior on the right of each.
// With d = (0, 1), half width 18 and depth 24, side 0 runs from (-18, 0) to (-18, 24) and side 3
// on to (18, 24). addFullExtent relies on this direction when it steps inwards from a side.
pvector cabinet::getSide(int16_t side) const
{
    const CabinetPlanFrame f = frameOf(mDepthLine, mWidth);
    const double w = f.half;
    const double depth = f.depth;
    const Location2 br = f.at(0.0, w);
    const Location2 bl = f.at(0.0, -w);
    const Location2 fr = f.at(depth, w);
    const Location2 fl = f.at(depth, -w);
    // A corner is an L: one arm c wide along side 0 over the full depth, and one c deep along the
    // back. With half width 18, depth 36 and c = 24, n1 is at(36, -6), n2 is at(24, -18) and inner
    // is at(24, -6). mCornerSize is already in model units, unlike mShapeParams.
    if (isCorner()) {
        const double c = mCornerSize;
        const Location2 n1 = f.at(depth, w - c);
        const Location2 n2 = f.at(c, -w);
        const Location2 inner = f.at(c, w - c);
        switch (side) {
        case 0:
            return segment(br, fr);
        case 1:
            return segment(n2, bl);
        case 2:
            return segment(bl, br);
        case 3:
            return segment(fr, n1);
        case 4:
            // The diagonal face runs straight to n2, where side 1 starts, so side 5 belongs to the
            // loop only when the face is notched.
            return hasDiagonalCornerFace() ? segment(n1, n2) : segment(n1, inner);
        case 5:
            return segment(inner, n2);
        default:
            return pvector();
        }
    }
    // Each end has its own depth here, parameter 0 for side 0 and parameter 1 for side 1, and side
    // 3 slants between them. The length of the depth line plays no part.
    if (mShapeClass == 4) {
        const double right = mShapeParams[0] * gFineIncrement;
        const double left = mShapeParams[1] * gFineIncrement;
        switch (side) {
        case 0:
            return segment(br, f.at(right, w));
        case 1:
            return segment(f.at(left, -w), bl);
        case 2:
            return segment(bl, br);
        case 3:
            return segment(f.at(right, w), f.at(left, -w));
        default:
            // A side number the shape does not have gives a default pvector, not an error, so
            // callers must pass a number that fits the shape.
            return pvector();
        }
    }
    switch (side) {
    case 0:
        return segment(br, fr);
    case 1:
        return segment(fl, bl);
    case 2:
        return segment(bl, br);
    case 3:
        return segment(fr, fl);
    default:
        return pvector();
    }
}

// Gives the outward unit normal of the plain box. Side 3 and every number beyond it take the front
// direction, so a slanted or diagonal face gets that direction and not its own perpendicular.
Vector2 cabinet::getSideNormal(int16_t side) const
{
    const Vector2 d = mDepthLine.getDirection(STARTV);
    switch (side) {
    case 0:
        return Vector2(-d.dy, d.dx, 1.0);
    case 1:
        return Vector2(d.dy, -d.dx, 1.0);
    case 2:
        return Vector2(-d.dx, -d.dy, 1.0);
    default:
        return Vector2(d.dx, d.dy, 1.0);
    }
}

// Rounds to the nearest whole length step and then scales back to model units. Under the default
// rounding mode an exact half goes to the even count.
double cabinet::getRoundedDepth() const { return std::rint(mDepthLine.getLength() * gLengthSubdivisions) * gFineIncrement; }

// The frame starts at the bottom of the front corner on side 1. Its axes carry the box's full
// sizes as lengths: x across to side 0, y from front to back, z up, which makes it right-handed.
cabinet::Axes cabinet::getAxes() const
{
    const CabinetPlanFrame f = frameOf(mDepthLine, mWidth);
    const Location2 fl = f.at(f.depth, -f.half);
    const double rounded = getRoundedDepth();
    const double width = 2.0 * f.half;
    Axes axes;
    // The origin uses the exact depth while the y axis uses the rounded one, so the far end of y
    // can miss the start of the depth line by the rounding difference.
    axes.origin = Location3(fl, getFloorElevation() + mBottomHeight * gFineIncrement);
    axes.x = Location3(f.nx * width, f.ny * width, 0.0);
    axes.y = Location3(-f.d.dx * rounded, -f.d.dy * rounded, 0.0);
    axes.z = Location3(0.0, 0.0, mTopHeight * gFineIncrement - mBottomHeight * gFineIncrement);
    return axes;
}

Location2 cabinet::getCentre() const
{
    // A stale outline still stands where the cabinet stood before it moved
    // or changed (a pasted cabinet reads the original's): it is rebuilt
    // first, as its other readers do. A stale one is not stored, so a
    // cabinet read back marked stale builds its outline here too.
    if (isOutlineStale()) {
        const_cast<cabinet*>(this)->getPlanOutline();
    }
    // Tested after the rebuild so that the fresh outline is used. Without an outline the middle of
    // the depth line stands in.
    if (mOutline != nullptr) {
        return mOutline->getPosition();
    }
    const CabinetPlanFrame f = frameOf(mDepthLine, mWidth);
    return f.at(f.depth / 2.0, 0.0);
}

void cabinet::setLabelAnchor()
{
    const double foot = gUnitsPerFoot;
    // Measured from the back along the depth line. A kind that matches no branch keeps 0, which
    // puts the label on the back line unless the shallow case below applies.
    double t = 0.0;
    // Comes before the tests by kind so that a corner base or full-height cabinet gets the corner
    // distance. A corner wall cabinet falls through to the wall branch.
    if (isCorner() && mKind <= kFullHeight) {
        t = 1.5001 * foot;
    } else if (mKind == kBase) {
        t = mDepthLine.getLength() - 0.4999 * foot;
    } else if (mKind == kFullHeight) {
        t = foot;
    } else if (mKind == kWall) {
        t = 0.5001 * foot;
    }
    // Overrides whatever was chosen above, corners included. The limit is a plain number of model
    // units, not scaled by gUnitsPerFoot as the distances are.
    if (getRoundedDepth() <= 13.0) {
        t = 0.5001 * foot;
    }
    const CabinetPlanFrame f = frameOf(mDepthLine, mWidth);
    setLabelPosition(f.at(t, 0.0));
}

// The result starts at the middle of the symbol's back edge and runs forward over its scaled
// depth. A corner fixture is placed by its stored offsets, any other by the depth left free in the
// cabinet.
pvector cabinet::getSymbolBox(const baseSymbol& symbol) const
{
    const CabinetPlanFrame f = frameOf(mDepthLine, mWidth);
    const double symbolDepth = symbol.getDimension(1) * symbol.getScale(1);
    Vector2 direction(f.d.dx, f.d.dy, symbolDepth);
    // Negative when the symbol is deeper than the cabinet. A front fixture then starts behind the
    // cabinet's back, while the other case is held at zero.
    const double freeDepth = getRoundedDepth() - symbolDepth;
    Location2 start = f.s;
    const uint32_t flags = symbol.getSymbolFlags();
    if ((flags & kCornerFixtureFlag) != 0) {
        // Along the turned direction, then across the unturned one.
        Vector2 turned = direction;
        // The third offset is an angle in degrees added to the cabinet's own direction, hence the
        // conversion from radians.
        turned.setAngleDegrees(std::atan2(f.d.dy, f.d.dx) * 180.0 / Vector2::kPi + mFixtureOffset[2]);
        direction = turned;
        start = Location2(start.x + turned.dx * mFixtureOffset[0] - f.nx * mFixtureOffset[1],
                          start.y + turned.dy * mFixtureOffset[0] - f.ny * mFixtureOffset[1]);
        return pvector(start, direction);
    }
    double shift = 0.0;
    if ((flags & kFrontFixtureFlag) != 0) {
        shift = freeDepth;
    } else {
        // Centres the symbol unless that leaves less than 3 inches in front, then keeps the 3
        // inches, and at worst sets it against the back. In inches, 10 free gives min(7, 5) = 5, 4
        // free gives min(1, 2) = 1, and 2 free gives -1, raised to 0.
        shift = std::max(0.0, std::min(freeDepth - 3.0 * gRoundUnitsPerInch, freeDepth / 2.0));
    }
    start = Location2(start.x + f.d.dx * shift, start.y + f.d.dy * shift);
    return pvector(start, direction);
}

double cabinet::getFloorElevation() const
{
    if (mIgnoreFloor != 0 || mPlan == nullptr) {
        return 0.0;
    }
    plan* floor = mPlan->getPlanPtr();
    if (floor == nullptr) {
        return 0.0;
    }
    // A negative index means no room. A null room or one of type 0 falls through to the plan's own
    // floor.
    if (mRoomIndex >= 0) {
        const room* holder = floor->getRooms().getAt(mRoomIndex);
        if (holder != nullptr && holder->getRoomType() != 0) {
            return holder->getFloorElevation();
        }
    }
    // A plan without its room settings has no floor height of its own.
    return floor->getRoomParam() != nullptr ? floor->getFloorElevation() : 0.0;
}

void cabinet::applyFloorChange()
{
    const int32_t applied = toInt(getFloorElevation() * gLengthSubdivisions);
    // The heights move against the floor so that floor plus height stays the same. If the applied
    // height was 0 and the floor is now 10 steps up, a top of 100 becomes 90, and 10 + 90 is still
    // 100. Storing the new value afterwards makes a repeated call shift by zero.
    const int32_t shift = mAppliedFloorHeight - applied;
    mTopHeight += shift;
    invalidateOutline();
    mBottomHeight += shift;
    invalidateOutline();
    // What the heights are now measured from.
    mAppliedFloorHeight = static_cast<int16_t>(applied);
}

// The tests run in order of precedence: corner, then filler, then shape class. A diagonal lazy
// Susan base gives "LSDB", a plain wall corner "LCW" and a wall filler "WF". A kind without a
// letter adds nothing, so such a corner is just "LC" or "DC".
std::string cabinet::getCodePrefix() const
{
    std::string k;
    switch (mKind) {
    case kBase:
        k = "B";
        break;
    case kFullHeight:
        k = "U";
        break;
    case kWall:
        k = "W";
        break;
    default:
        break;
    }
    if (isCorner()) {
        // Reads the stored option alone, not hasDiagonalCornerFace, so the kind has no say in this
        // letter.
        const bool diagonal = hasOption(kDiagonalCornerFace);
        if (hasOption(kLazySusan)) {
            return (diagonal ? "LSD" : "LS") + k;
        }
        return (diagonal ? "DC" : "LC") + k;
    }
    if (hasOption(kFiller)) {
        return k + "F";
    }
    switch (mShapeClass) {
    case 1:
    case 9:
        return "E" + k;
    case 2:
    case 10:
        return "R" + k;
    case 3:
        return "PR" + k;
    case 4:
        return "A" + k;
    default:
        return k;
    }
}

cabinet::EndHardwareCount cabinet::countEndHardware() const
{
    EndHardwareCount count;
    const bool cornerKind = mPullKinds[kCornerPilasterSlot] != 0;
    const bool frontKind = mPullKinds[kFrontPilasterSlot] != 0;
    const bool legKind = mPullKinds[kLegSupportSlot] != 0;
    for (size_t i = 0; i < size_t(SIDES); ++i) {
        const bool joined = mSideNeighbour[i] != nullptr;
        const bool against = mAgainstObject[i] != nullptr;
        const bool cabinetAgainst = dynamic_cast<const cabinet*>(mAgainstObject[i]) != nullptr;
        // A corner pilaster needs a free end: neither a joined neighbour nor any object against
        // it.
        if (!joined && !against && cornerKind) {
            ++count.cornerPilasters;
        }
        if (frontKind) {
            // The ends differ when a cabinet stands against one without being joined: end 0 counts
            // a front pilaster, end 1 does not. A joined end counts in both cases. A free end
            // counts only if no corner pilaster kind is set, since it would carry that one
            // instead.
            const bool counts = i == 0 ? (joined || cabinetAgainst || !cornerKind) : (joined || (!cabinetAgainst && !cornerKind));
            if (counts) {
                ++count.frontPilasters;
            }
        }
        if (legKind) {
            ++count.legSupports;
        }
    }
    return count;
}

// Both values are signed distances to the rectangle of width and rounded depth, negative inside.
// With half width 18 and depth 24, a point 20 across and 10 along gives 20 - 18 = 2 and |10 - 12|
// - 12 = -10: outside an end, but within the depth. Corner cuts and slanted fronts are ignored.
std::pair<double, double> cabinet::getPointOffsets(const Location2& point) const
{
    const CabinetPlanFrame f = frameOf(mDepthLine, mWidth);
    const double rx = point.x - f.s.x;
    const double ry = point.y - f.s.y;
    const double across = std::fabs(rx * f.nx + ry * f.ny) - f.half;
    const double along = rx * f.d.dx + ry * f.d.dy;
    const double rounded = getRoundedDepth();
    const double beyond = std::fabs(along - rounded / 2.0) - rounded / 2.0;
    return {across, beyond};
}

// --- Bounds ------------------------------------------------------------------------------------

namespace {

// Bounds gathered while a plan is drawn collect plan points only.
constexpr int32_t kPlanDrawingBounds = 1;
// The front appliance of a cabinet stands out of its front.
constexpr double kApplianceWidthInches = 0.3;
// A fixture on the countertop reaches above the top.
constexpr uint32_t kCountertopFixtureFlag = 0x400;
// The sides of the box: the two ends, the back.
constexpr int16_t kRightEnd = 0;
constexpr int16_t kLeftEnd = 1;
constexpr int16_t kBackOfBox = 2;

} // namespace

// The view has no influence on the result, since addFullExtent ignores it.
void cabinet::addToBounds(TovelView* view, BoundingBox& box) const { addFullExtent(view, box); }

void cabinet::addFullExtent(TovelView*, BoundingBox& box) const
{
    // How far the extent reaches past the back, the front and each side of
    // the box (model units).
    double frontReach = getRoundedDepth();
    if (mShapeClass == 4) {
        frontReach = std::min(mShapeParams[0], mShapeParams[1]) * gFineIncrement;
    }
    double backReach = 0.0;
    double sideGrowth = 0.0;
    const bool backCovered = mAgainstObject[size_t(kBackOfBox)] != nullptr;
    if (hasFront()) {
        // The countertop overhang of a standard countertop; moldings add no
        // extent of their own here.
        const double overhang =
            hasOption(kCustomCounterTop) ? 0.0 : std::max<int32_t>(0, getCountertopOverhang(true)) * gFineIncrement;
        // A back that stands against something gets no overhang, and neither does one with
        // more-flag 1 set. The front overhang is added regardless of both.
        if (!backCovered && !getMoreFlag(1)) {
            backReach += overhang;
        }
        frontReach += overhang;
        if (isBase() && !getMoreFlag(0)) {
            sideGrowth += overhang;
        }
    }
    // A finish of 4 at one end is enough to widen both, because the extent stays symmetrical about
    // the depth line.
    if (getSideFinish(kRightEnd) == 4 || getSideFinish(kLeftEnd) == 4) {
        const double panel =
            usesBuiltInStyle(3) ? getDrawerThickness(true) * gFineIncrement : 0.75 * gRoundUnitsPerInch;
        // The larger of overhang and panel counts, not their sum.
        sideGrowth = std::max(sideGrowth, panel);
    }
    double width = mWidth * gFineIncrement + 2.0 * sideGrowth;
    const baseSymbol* fixture = getFixtureSymbol();
    if (fixture != nullptr && (fixture->getSymbolFlags() & kCountertopFixtureFlag) != 0) {
        // The larger of the two end overhangs is taken twice, which again keeps the width centred
        // on the depth line.
        width += 2.0 * std::max(getFixtureOverhang(kRightEnd), getFixtureOverhang(kLeftEnd));
    }
    if (hasFrontAppliance()) {
        width += kApplianceWidthInches * gRoundUnitsPerInch;
        frontReach += gUnitsPerFoot / 2.0;
    }
    if (mShapeClass == 5 && mShapeParams[0] > 0) {
        frontReach += mShapeParams[0] * gFineIncrement;
    }

    const Location2& s = mDepthLine.getStart();
    const Vector2 d = mDepthLine.getDirection(STARTV);
    const double nx = -d.dy * width / 2.0;
    const double ny = d.dx * width / 2.0;
    // The back reach is negated because distances count from the back towards the front. Each pass
    // adds the two corners at that distance, so a turned cabinet is covered by all four.
    for (const double reach : {-backReach, frontReach}) {
        const Location2 p(s.x + d.dx * reach, s.y + d.dy * reach);
        box.extendXY(Location2(p.x + nx, p.y + ny));
        box.extendXY(Location2(p.x - nx, p.y - ny));
    }

    // Heights are left untouched for plan drawing bounds, so minZ and maxZ keep what they held.
    if (box.kind != kPlanDrawingBounds) {
        const double floor = getFloorElevation();
        double top = floor + mTopHeight * gFineIncrement;
        double bottom = floor + mBottomHeight * gFineIncrement;
        // For a soffit, mBacksplashThickness serves as a vertical drop. Zero and kDefault32 both
        // count as none, and the latter must be excluded or it would be added as a real measure.
        const bool soffitDrop = mKind == kSoffit && mBacksplashThickness != 0 && mBacksplashThickness != kDefault32;
        if (soffitDrop) {
            if (mBacksplashThickness > 0) {
                top += mBacksplashThickness * gFineIncrement;
            }
            // Replaces the bottom taken from mBottomHeight, so it has to precede the negative
            // adjustment. A value of 8 raises the top by 8 steps, and -8 lowers this new bottom by
            // 8.
            bottom = floor + mTopHeight * gFineIncrement - getSlopedHeight();
            if (mBacksplashThickness < 0) {
                bottom += mBacksplashThickness * gFineIncrement;
            }
        }
        const int32_t backsplash = getBacksplashHeight(true);
        // The backsplash rises from a base cabinet only if its back is covered or more-flag 2 is
        // set. For a wall cabinet it hangs below the bottom without such a condition.
        if (backsplash > 0 && mKind == kBase && (backCovered || getMoreFlag(2))) {
            top += backsplash * gFineIncrement;
        }
        if (backsplash > 0 && mKind == kWall) {
            bottom -= backsplash * gFineIncrement;
        }
        if (fixture != nullptr) {
            top += gUnitsPerFoot;
        }
        // Both values go into the minimum and the maximum, so the range holds even if the
        // adjustments leave bottom above top.
        box.minZ = std::min({box.minZ, bottom, top});
        box.maxZ = std::max({box.maxZ, bottom, top});
    }

    // What is joined at the ends, and the cabinets a side stands against,
    // redraw with the cabinet.
    const double sx = -d.dy;
    const double sy = d.dx;
    for (const int16_t side : {kRightEnd, kLeftEnd}) {
        const cabinet* neighbour = mSideNeighbour[size_t(side)];
        if (neighbour == nullptr) {
            continue;
        }
        // The neighbour's bare width is laid off along this cabinet's normal, at both ends of the
        // neighbour's depth line. None of the overhangs above are added for it.
        const double half = neighbour->mWidth * gFineIncrement / 2.0;
        for (const int16_t end : {STARTV, ENDV}) {
            const Location2 p = neighbour->mDepthLine.getEndPoint(end);
            box.extendXY(Location2(p.x + sx * half, p.y + sy * half));
            box.extendXY(Location2(p.x - sx * half, p.y - sy * half));
        }
    }
    for (int16_t side = 0; side < ALLSIDES; ++side) {
        // A joined end was covered by the loop above. The SIDES test must come first, as
        // mSideNeighbour is read for the ends only.
        if (side < SIDES && mSideNeighbour[size_t(side)] != nullptr) {
            continue;
        }
        // The cast gives null for an empty entry and for an object that is not a cabinet, so both
        // are skipped.
        const cabinet* other = dynamic_cast<const cabinet*>(mAgainstObject[size_t(side)]);
        if (other == nullptr) {
            continue;
        }
        const pvector line = other->getSide(getAgainstSide(side));
        // A flat corner cut narrower than one step, or one with a corner
        // pilaster, leaves the whole side; else the cut corner's point.
        const int32_t flatCorner = other->getFlatCornerWidth(false);
        if (flatCorner < 1 || other->getResolvedPullKind(kCornerPilasterSlot, true) != 0) {
            box.extendXY(line.getStart());
            box.extendXY(line.getEndPoint(ENDV));
        } else {
            // Steps from the middle of the side to its right, which is inwards for sides directed
            // as getSide does. A side from (0, 0) to (0, 24) with a reach of 6 gives (6, 12). Only
            // this point is added, not the ends of the side.
            const Location2 middle = line.getMidPoint();
            const Vector2 ld = line.getDirection(STARTV);
            const double reach = flatCorner * gFineIncrement;
            box.extendXY(Location2(middle.x + ld.dy * reach, middle.y - ld.dx * reach));
        }
    }
}
