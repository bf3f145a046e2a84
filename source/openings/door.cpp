/*
 * Holds a door's state and works out from it the leaves, the swing and the space the door takes in
 * its wall. The stored kind, the single and double flags and the width together decide whether
 * there are two leaves, and most of the geometry asks isDouble() or getDoorKind() rather than
 * reading the kind alone. Hinge points, closed directions and the opening normal combine into
 * swing rays, which the hit test uses; a dragged direction goes the other way and sets swing side
 * and angle. Values marked as taken from the default are filled in from the plan's default door.
 */
#include "openings/door.h"

#include <algorithm>
#include <cmath>

#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/GeometryMath.h"
#include "foundation/Units.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

namespace {

// Multiplying by this turns radians into degrees, dividing turns degrees into radians.
constexpr double kDoorDegreesPerRadian = 180.0 / 3.14159265358979323846;

// Positive when b lies counter-clockwise of a: (1, 0) with (0, 1) gives 1. The lengths the vectors
// carry beside their components play no part.
double crossInDoor(const Vector2& a, const Vector2& b)
{
    return a.dx * b.dy - a.dy * b.dx;
}

// The direction turned by the angle (degrees) counter-clockwise.
Vector2 turned(const Vector2& direction, double degrees)
{
    const double radians = degrees / kDoorDegreesPerRadian;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // The third value is the vector's length, so the result has length 1 whatever the input
    // carried. (1, 0) turned by 90 degrees gives (0, 1).
    return Vector2(direction.dx * c - direction.dy * s, direction.dx * s + direction.dy * c, 1.0);
}

} // namespace

// --- Construction, copies and symbols ---------------------------------------------

namespace {

// Lets go of the holder's symbol (no longer owned by the door) and stores
// the new one, which names the door its owner.
void storeSymbol(baseSymbol*& holder, baseSymbol* symbol, lobject* owner)
{
    // Cutting the old link before setting the new one lets the same symbol be stored again and
    // still end up owned. The old symbol is not deleted here; deleteSymbol() does that.
    if (holder != nullptr) {
        holder->setOwner(nullptr);
    }
    holder = symbol;
    if (symbol != nullptr) {
        symbol->setOwner(owner);
    }
}

// The holder is emptied and the owner link cut before the delete, so neither leads to a symbol
// that is being destroyed. An empty holder is fine, since deleting null does nothing.
void deleteSymbol(baseSymbol*& holder)
{
    baseSymbol* old = holder;
    storeSymbol(holder, nullptr, nullptr);
    delete old;
}

} // namespace

// The caller owns the result. A clone that turns out not to be a symbol is deleted, and null comes
// back as it does for a null source.
baseSymbol* door::cloneOfSymbol(const baseSymbol* from)
{
    if (from == nullptr) {
        return nullptr;
    }
    lobject* copy = from->clone();
    auto* typed = dynamic_cast<baseSymbol*>(copy);
    if (typed == nullptr) {
        delete copy;
    }
    return typed;
}

// Wall classes 0 and 1 count as exterior. The metric thicknesses are round sizes of their own, not
// conversions: convertUnits() would turn 28 into 44, not 45.
uint8_t door::newThickness(int16_t wallClass)
{
    const bool exterior = wallClass == 0 || wallClass == 1;
    if (gUseMetric != 0) {
        return exterior ? 45 : 35;
    }
    return exterior ? 28 : 22;
}

door::door(Document*)
{
    setTopHeight(defaultTopHeight());
    mThickness = newThickness(getSide());
}

door::door(const door& other)
    : TypedObject(other), MaterialObject(other), mLibraryDoor(other.mLibraryDoor), mPlacingCommand(other.mPlacingCommand),
      mThickness(other.mThickness), mFlags(other.mFlags), mLitePattern(other.mLitePattern),
      mHingeSide(other.mHingeSide), mSwingSide(other.mSwingSide), mDoorType(other.mDoorType),
      mSwingAngle(other.mSwingAngle), mDoorStyle(other.mDoorStyle), mThresholdSide(other.mThresholdSide),
      mDoorMaterial(other.mDoorMaterial), mRailWidth(other.mRailWidth), mBottomRail(other.mBottomRail),
      mLites(other.mLites), mRayMullions(other.mRayMullions), mGarageSections(other.mGarageSections),
      mHandleStyle(other.mHandleStyle), mHandleMaterial(other.mHandleMaterial), mHandlePos(other.mHandlePos),
      mSecondDepth(other.mSecondDepth), mSecondSide(other.mSecondSide)
{
    // The symbols are raw pointers that the destructor deletes, so the copy needs clones; sharing
    // them would delete the same symbol twice.
    setDoorSymbol(cloneOfSymbol(other.mDoorSymbol));
    for (int part = 0; part < dHandleCount; ++part) {
        setHandleSymbol(part, cloneOfSymbol(other.mHandleSymbol[size_t(part)]));
    }
}

door::~door()
{
    deleteDoorSymbol();
    for (int part = 0; part < dHandleCount; ++part) {
        deleteHandleSymbol(part);
    }
}

void door::setDoorSymbol(baseSymbol* symbol)
{
    storeSymbol(mDoorSymbol, symbol, this);
}

void door::deleteDoorSymbol()
{
    deleteSymbol(mDoorSymbol);
}

void door::setHandleSymbol(int part, baseSymbol* symbol)
{
    // The checked access throws for a part outside the array; a negative part becomes a huge index
    // and throws as well.
    storeSymbol(mHandleSymbol.at(size_t(part)), symbol, this);
}

void door::deleteHandleSymbol(int part)
{
    deleteSymbol(mHandleSymbol.at(size_t(part)));
}

// --- Defaults ----------------------------------------------------------------------

const door& door::getDefaultDoor() const
{
    // The host wall's plan comes first; a door without a wall uses the base plan. Slot 2 holds the
    // default for interior walls, slot 1 the one for the rest.
    const Wall* wall = getWall();
    const basePlan* plan = wall != nullptr ? wall->getPlan() : getBasePlanPtr();
    if (plan != nullptr) {
        if (const auto* fallback = dynamic_cast<const door*>(plan->getDefaultObject(isOnInteriorWall() ? 2 : 1))) {
            return *fallback;
        }
    }
    // Returning the door itself spares callers a null test; filling values from it then leaves
    // them as they are.
    return *this;
}

const opening* door::getDefaultOpening() const
{
    const door& fallback = getDefaultDoor();
    // Turns the "myself" answer of getDefaultDoor() into null, so that a door is not named as its
    // own default.
    return &fallback != this ? &fallback : nullptr;
}

void door::applyPlanDefaults(const genPlanInfo* info, int16_t casingDefault)
{
    const int16_t nominalInch = gStepsPerInch;
    // Without plan information the materials keep their values, while the sizes below are set all
    // the same.
    if (info != nullptr) {
        mDoorMaterial = info->getDefaultMaterialNumber(isOnInteriorWall() ? 36 : 5);
        setCasingMaterial(0, info->getDefaultMaterialNumber(3));
        setCasingMaterial(1, info->getDefaultMaterialNumber(25));
        setGlassMaterial(kNoMaterial);
        mHandleMaterial = 6;
    }
    // A default of -1 is stored as the marker that fillFromDefault() later replaces with the
    // default door's size.
    const int16_t casing = casingDefault == -1 ? kFromDefault : casingDefault;
    for (int n = 0; n < 4; ++n) {
        setTrimSize(n, casing);
    }
    setTrimSize(4, static_cast<int16_t>(nominalInch / 4));
    setTrimSize(5, static_cast<int16_t>(nominalInch / 4));
    setTrimSize(6, 0);
    setTrimSize(7, 0);
    mHandlePos = {static_cast<int16_t>(3 * nominalInch), static_cast<int16_t>(36 * nominalInch),
                  static_cast<int16_t>(42 * nominalInch), static_cast<int16_t>(7 * nominalInch)};
    setMuntinWidth(programMuntinWidth());
    setRoughOpeningGaps(static_cast<int16_t>(nominalInch / 2), nominalInch, static_cast<int16_t>(nominalInch / 2));
}

// Replaces just the fields that still hold a marker, so values set on this door survive. Byte
// fields and 16-bit fields have different markers. If the default door holds a marker itself, the
// marker stays.
void door::fillFromDefault()
{
    const door& fallback = getDefaultDoor();
    if (mRailWidth == kByteFromDefault) {
        mRailWidth = fallback.mRailWidth;
    }
    if (mBottomRail == kFromDefault) {
        mBottomRail = fallback.mBottomRail;
    }
    if (mLites == kByteFromDefault) {
        mLites = fallback.mLites;
    }
    if (mRayMullions == kByteFromDefault) {
        mRayMullions = fallback.mRayMullions;
    }
    if (mDoorMaterial == kFromDefault) {
        mDoorMaterial = fallback.mDoorMaterial;
    }
    if (mHandleMaterial == kFromDefault) {
        mHandleMaterial = fallback.mHandleMaterial;
    }
    // The casings and reveals, and the first trim setting after them.
    for (int n = 0; n < 7; ++n) {
        if (getTrimSize(n) == kFromDefault) {
            setTrimSize(n, fallback.getTrimSize(n));
        }
    }
    setStateFlags(kDefaultObjectFlag, true);
}

// --- Kind, leaves and swing -----------------------------------------------------------

int16_t door::getDoorKind(bool resolve) const
{
    // For hinged doors the flags outrank the stored kind: a double-hinged door with the single
    // flag gives 1, a hinged door with the double flag gives 2. With both flags set, double wins.
    if (resolve && isHinged()) {
        return static_cast<int16_t>(
            (mDoorType == kKindDoubleHinged && (mFlags & kFlagSingle) == 0) || (mFlags & kFlagDouble) != 0 ? 2 : 1);
    }
    return mDoorType;
}

// The width takes part for two kinds, so resizing can change the number of leaves: a pocket door
// of exactly 4 feet is double, a bifold of exactly 3 feet is not. The single flag turns these
// rules off; the double flag makes a door of whatever kind double, even beside the single flag.
bool door::isDouble() const
{
    const double foot = static_cast<double>(gUnitsPerFoot);
    const bool single = (mFlags & kFlagSingle) != 0;
    if (mDoorType == kKindDoubleHinged && !single) {
        return true;
    }
    if (mDoorType == kKindPocket && getWidth() > 4 * foot - 1 && !single) {
        return true;
    }
    if (mDoorType == kKindBifold && getWidth() > 3 * foot + 1 && !single) {
        return true;
    }
    return (mFlags & kFlagDouble) != 0;
}

int16_t door::getLeafCount() const
{
    if (isDouble()) {
        return 2;
    }
    return mDoorType == kKindDoorway ? 0 : 1;
}

// 0 means that neither leaf is marked as fixed.
int16_t door::getLeafCode() const
{
    if ((mFlags & kFlagFixedLeaf0) != 0) {
        return 1;
    }
    return (mFlags & kFlagFixedLeaf1) != 0 ? 2 : 0;
}

// 1 stands for forced single, 0 for forced double and 2 for no flag, where kind and width decide.
int16_t door::getLeafCountOption() const
{
    if ((mFlags & kFlagSingle) != 0) {
        return 1;
    }
    return (mFlags & kFlagDouble) != 0 ? 0 : 2;
}

std::pair<int16_t, double> door::getPanelCountAndWidth() const
{
    double width = getWidth();
    const bool bifold = mDoorType == kKindBifold;
    if (bifold) {
        // Every bifold leaf folds into two panels. One 4 feet wide with no flags is double and
        // gives 4 panels of 1 foot; with the single flag it gives 2 panels of 2 feet.
        width /= 2.0;
    }
    // A sliding door with the double flag is left out and reports one panel of the full width,
    // although isDouble() is true for it.
    if (isDouble() && !(mDoorType == kKindSliding && (mFlags & kFlagDouble) != 0)) {
        return {static_cast<int16_t>(bifold ? 4 : 2), width / 2.0};
    }
    return {static_cast<int16_t>(bifold ? 2 : 1), width};
}

double door::getExtentAlongWall() const
{
    // The extra half width is the part of the pocket that reaches past the opening.
    return mDoorType == kKindPocket ? 1.5 * getWidth() : getWidth();
}

double door::getExtentCentre() const
{
    if (mDoorType == kKindPocket && !isDouble()) {
        // A single pocket door takes from half a width on one side of its centre to a full width
        // on the pocket's side. The middle of that span lies a quarter width off: (-0.5 + 1.0) / 2
        // = 0.25.
        return getPositionAlong() + (mHingeSide == 1 ? 0.25 : -0.25) * getWidth();
    }
    return getPositionAlong();
}

// How far leaves slide past the opening's centre into the wall, toward its start and toward its
// end. Kinds other than pocket leave both at 0.
void door::getTravelExtents(double& before, double& after) const
{
    before = 0.0;
    after = 0.0;
    if (mDoorType != kKindPocket) {
        return;
    }
    if (isDouble()) {
        before = after = getWidth() / 2.0;
    } else if (mHingeSide == 0) {
        before = getWidth();
    } else {
        after = getWidth();
    }
}

double door::getSwingRadius() const
{
    const double extent = getExtentAlongWall();
    // The resolved kind is used so that the flags count: a hinged door with the double flag gets
    // half the width. A garage door's radius is its height, brought from steps to the wall's
    // units; kinds without a swing give 0.
    switch (getDoorKind(true)) {
    case kKindHinged:
        return extent;
    case kKindDoubleHinged:
    case kKindBifold:
        return extent / 2.0;
    case kKindGarage:
        return (getTopHeight() - getBottomHeight()) * gFineIncrement;
    default:
        return 0.0;
    }
}

int16_t door::getHingeSide() const
{
    // A two-leaf hinged door answers 0 whatever is stored. The stored side stays, ready for when
    // the door has one leaf again.
    return isHinged() && getDoorKind(true) == kKindDoubleHinged ? 0 : mHingeSide;
}

void door::setSwingSide(int16_t side)
{
    // Leaving early for an unchanged side matters: the swap below would otherwise move the fixed
    // mark to the other leaf.
    if ((side != 0 && side != 1) || side == mSwingSide) {
        return;
    }
    // The same leaf stays fixed: its bit names it from the swing side.
    if ((mFlags & kFlagFixedLeaf0) != 0) {
        mFlags = (mFlags & ~kFlagFixedLeaf0) | kFlagFixedLeaf1;
    } else if ((mFlags & kFlagFixedLeaf1) != 0) {
        mFlags = (mFlags & ~kFlagFixedLeaf1) | kFlagFixedLeaf0;
    }
    mSwingSide = side;
}

void door::resetSwingAngle()
{
    if (isHinged() && getWall() != nullptr) {
        mSwingAngle = 90.0;
    }
}

bool door::canChangeHingeSide() const
{
    switch (mDoorType) {
    case kKindHinged:
    case kKindDoubleHinged:
    case kKindSliding:
    case kKindPocket:
    case kKindBifold:
        return !isDouble();
    default:
        return false;
    }
}

bool door::canChangeSwingSide() const
{
    // The lower bound also keeps out -1, the value kindForCommand() gives for an unknown command.
    return mDoorType != kKindDoorway && mDoorType != kKindPocket && mDoorType >= 0 && mDoorType <= kKindGarage;
}

namespace {

// The wall's direction at its point along the wall, pointing toward its
// end for end code 0 and toward its start for end code 1, in degrees.
double wallDegreesAt(const Wall& wall, double along, int16_t end)
{
    // Taking the tangent at the door's own point makes this work in curved walls. The result is
    // not brought into a fixed range: adding 180 can take it up to 360.
    Vector2 tangent = wall.getTangentAt(wall.getPointAlong(along));
    double degrees = std::atan2(tangent.dy, tangent.dx) * kDoorDegreesPerRadian;
    if (end == 1) {
        degrees += 180.0;
    }
    return degrees;
}

} // namespace

double door::getLeafAngle() const
{
    const Wall* wall = getWall();
    if (wall == nullptr) {
        return 0.0;
    }
    const int16_t hinge = getHingeSide();
    const double degrees = wallDegreesAt(*wall, getPositionAlong(), hinge);
    // Both hinge ends must open to the same side of the wall, hence the change of sign. In a wall
    // along the x axis with swing side 0 and an angle of 90, hinge 0 gives 0 + 90 and hinge 1
    // gives 180 - 90, both 90.
    return mSwingSide != hinge ? degrees - mSwingAngle : degrees + mSwingAngle;
}

Vector2 door::getSwingDirection() const
{
    // Without a host wall the angle is 0, so the direction is (1, 0).
    const double radians = getLeafAngle() / kDoorDegreesPerRadian;
    return Vector2(std::cos(radians), std::sin(radians), 1.0);
}

int16_t door::getSwingReferenceEnd() const
{
    if (!isDouble()) {
        return getHingeSide();
    }
    int16_t fixed = -1;
    if ((mFlags & kFlagFixedLeaf1) != 0) {
        fixed = 1;
    } else if ((mFlags & kFlagFixedLeaf0) != 0) {
        fixed = 0;
    }
    if (fixed < 0) {
        return getHingeSide();
    }
    // The fixed mark is relative to the swing side, so the two are compared to get an end of the
    // wall. Leaf 1 with swing side 0 gives end 1; after setSwingSide() swaps both, leaf 0 with
    // swing side 1 still gives end 1.
    return fixed != mSwingSide ? 1 : 0;
}

void door::setSwingFromDirection(double degrees)
{
    const Wall* wall = getWall();
    if (wall == nullptr) {
        return;
    }
    const int16_t reference = getSwingReferenceEnd();
    double c = degrees - wallDegreesAt(*wall, getPositionAlong(), reference);
    // Brings the difference into -180 to 180, so that its sign tells the side: 270 becomes -90.
    while (c > 180.0) {
        c -= 360.0;
    }
    while (c < -180.0) {
        c += 360.0;
    }
    int16_t side = mSwingSide;
    const bool alongWall = nearlyEqual(c, 0.0, 10000) || nearlyEqual(c, 180.0, 10000) ||
                           nearlyEqual(c, -180.0, 10000);
    // A direction along the wall shows no side, so the door keeps the one it has unless that is
    // out of range.
    if (side > 1 || !alongWall) {
        side = c > 0.0 ? 0 : 1;
        // Seen from the wall's end, left and right change places. In a wall along the x axis,
        // direction 90 from end 1 gives 90 - 180 = -90, hence side 1, which is turned into side 0.
        if (reference == 1) {
            side = oppositeSideOf(side);
        }
    }
    setSwingSide(side);
    // The side now carries the sign, so the angle is stored as a size from 0 to 180.
    // getLeafAngle() puts the sign back.
    mSwingAngle = std::fabs(c);
}


void door::setSwingFromHandle(const Vector2& drag, int32_t kind)
{
    const Wall* wall = getWall();
    if (wall == nullptr) {
        return;
    }
    const Location2 centre = wall->getPointAlong(getPositionAlong());
    double dx = drag.dx * drag.length;
    double dy = drag.dy * drag.length;
    const bool doubleWithoutLeafBits = isDouble() && getLeafCode() == 0;
    // The drag is measured from a handle that already stands off the centre, so the handle's own
    // direction is added first. Kind 3 takes both the normal and the tangent, kind 2 the tangent;
    // kind 1 takes the normal for a double door with no fixed leaf and the tangent otherwise. With
    // kind 2 and no drag the result is the tangent itself.
    if (kind == 3 || (kind == 1 && doubleWithoutLeafBits)) {
        const Vector2 right = wall->getRightNormalAt(centre);
        dx += right.dx;
        dy += right.dy;
    }
    if (kind == 2 || kind == 3 || (kind == 1 && !doubleWithoutLeafBits)) {
        const Vector2 along = wall->getTangentAt(centre);
        dx += along.dx;
        dy += along.dy;
    }
    setSwingFromDirection(std::atan2(dy, dx) * kDoorDegreesPerRadian);
}

std::vector<Location2> door::getHingePoints() const
{
    std::vector<Location2> hinges;
    const Wall* wall = getWall();
    if (wall == nullptr) {
        return hinges;
    }
    const double halfWidth = getWidth() / 2.0;
    const Location2 first = wall->getPointAlong(getPositionAlong() - halfWidth);
    const Location2 second = wall->getPointAlong(getPositionAlong() + halfWidth);
    if (isDouble()) {
        // The order counts: closedDirection() takes index 0 as the jamb nearer the wall's start.
        hinges = {first, second};
    } else {
        hinges.push_back(mHingeSide == 0 ? first : second);
    }
    return hinges;
}

Vector2 door::closedDirection(size_t hinge) const
{
    // Needs a host wall, which is not tested here or in openingNormal(). getSwingRays() calls them
    // after getHingePoints() has returned points, which it does only with a wall.
    const Vector2& along = getWall()->getReferenceLine().getVector();
    // A leaf on the start jamb closes toward the wall's end, one on the
    // other jamb toward its start.
    const bool onStartJamb = isDouble() ? hinge == 0 : mHingeSide == 0;
    return onStartJamb ? Vector2(along.dx, along.dy, 1.0) : Vector2(-along.dx, -along.dy, 1.0);
}

Vector2 door::openingNormal() const
{
    const Vector2& along = getWall()->getReferenceLine().getVector();
    // A quarter turn counter-clockwise: for a wall along (1, 0) the left is (0, 1). Swing side 0
    // opens that way, in agreement with getLeafAngle().
    const Vector2 left(-along.dy, along.dx, 1.0);
    return mSwingSide == 0 ? left : Vector2(-left.dx, -left.dy, 1.0);
}

std::vector<pvector> door::getSwingRays() const
{
    std::vector<pvector> rays;
    const std::vector<Location2> hinges = getHingePoints();
    if (hinges.empty()) {
        return rays;
    }
    // Two hinges share the width equally; the share becomes the length of every ray.
    const double leaf = getWidth() / static_cast<double>(hinges.size());
    const Vector2 normal = openingNormal();
    // The side is the outer loop so that all rays of the first side come before those of the
    // second; hitsSwing() relies on this.
    for (int side = 0; side < (swingsBothWays() ? 2 : 1); ++side) {
        for (size_t i = 0; i < hinges.size(); ++i) {
            const Vector2 closed = closedDirection(i);
            // Counter-clockwise when the opening side lies to the closed
            // leaf's left; the second side of a two-way door mirrors it.
            double sense = crossInDoor(closed, normal) > 0.0 ? 1.0 : -1.0;
            if (side == 1) {
                sense = -sense;
            }
            // Wall along (1, 0), swing side 0, hinge at the end jamb: closed is (-1, 0), the
            // normal (0, 1), their cross product -1, so a 90-degree leaf turns by -90 to (0, 1),
            // onto the opening side.
            const Vector2 open = turned(closed, sense * mSwingAngle);
            rays.emplace_back(hinges[i], Vector2(open.dx, open.dy, leaf));
        }
    }
    return rays;
}

bool door::hitsSwing(const Location2& point, double tolerance) const
{
    if (!isHinged()) {
        return false;
    }
    const std::vector<pvector> rays = getSwingRays();
    // The leaves as drawn: one ray a hinge, those of a two-way door's
    // second side after them.
    const size_t leaves = std::min(rays.size(), getHingePoints().size());
    for (size_t i = 0; i < leaves; ++i) {
        const Location2& hinge = rays[i].getStart();
        const Vector2& leaf = rays[i].getVector();
        const double rx = point.x - hinge.x;
        const double ry = point.y - hinge.y;
        // The leaf's direction has length 1, so these two products are distances along the leaf
        // and away from it.
        const double along = rx * leaf.dx + ry * leaf.dy;
        const double across = std::fabs(crossInDoor(leaf, Vector2(rx, ry, 1.0)));
        // Half the tolerance counts on either side of the leaf, none past its ends. For a leaf 30
        // long and a tolerance of 4, a point 10 along and 1 off hits; 2 off or 31 along misses.
        if (across < tolerance / 2.0 && along >= 0.0 && along <= leaf.length) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<lobject> door::makeLibrarySymbol(int32_t kind) const
{
    if (kind == 7) {
        // The door's own symbol takes precedence over the library door; with neither the result is
        // null.
        if (mDoorSymbol != nullptr) {
            return mDoorSymbol->cloneAtOrigin();
        }
        return mLibraryDoor ? mLibraryDoor->cloneAtOrigin() : nullptr;
    }
    return opening::makeLibrarySymbol(kind);
}

void door::setDoorKind(int32_t kind)
{
    mDoorType = static_cast<int16_t>(kind);
    // The opening part is told as well, so both levels follow the same kind.
    opening::setDoorKind(static_cast<int16_t>(kind));
}

void door::setLeafCount(int32_t count)
{
    if (!isHinged()) {
        return;
    }
    // The flags outrank the kind, so they go first; a single flag left behind would keep a
    // double-hinged door at one leaf. Counts other than 2 give one leaf.
    mFlags &= ~(kFlagSingle | kFlagDouble);
    setDoorKind(count == 2 ? kKindDoubleHinged : kKindHinged);
}

int32_t door::kindForCommand(int32_t command, bool inRailing)
{
    switch (command) {
    case 335:
        // Of these commands, this one alone depends on the railing; command 526 gives a hinged
        // door there too.
        return inRailing ? kKindDoorway : kKindHinged;
    case 336:
        return kKindSliding;
    case 337:
        return kKindPocket;
    case 338:
        return kKindBifold;
    case 339:
        return kKindGarage;
    case 525:
    case 20051:
        return kKindDoorway;
    case 526:
        return kKindHinged;
    default:
        reportInternalError(__FILE__, __LINE__, 314008995);
        return -1;
    }
}

// --- The hinge-side and swing-side commands ------------------------------------------

void door::getFreeSpan(double& start, double& end) const
{
    const Wall* wall = getWall();
    if (wall == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getOpeningWall() != NULL");
        start = end = 0.0;
        return;
    }
    // Half the wall's thickness is kept free at both ends, then the neighbours narrow the span. In
    // a crowded wall start can end up beyond end.
    start = wall->getThickness() / 2.0;
    end = wall->getLength() - wall->getThickness() / 2.0;
    // The nearest opening on each side, with 2 between them.
    for (const lobject* object : wall->getOpeningList()) {
        const auto* other = dynamic_cast<const opening*>(object);
        if (other == nullptr || other == this) {
            continue;
        }
        // A neighbour centred at 100 and 30 wide before this door moves the start to 100 + 15 + 2
        // = 117. One at the same position as this door counts as lying after it.
        if (other->getPositionAlong() < getPositionAlong()) {
            start = std::max(start, other->getPositionAlong() + other->getWidth() / 2.0 + 2.0);
        } else {
            end = std::min(end, other->getPositionAlong() - other->getWidth() / 2.0 - 2.0);
        }
    }
}

bool door::getLeafSpan(double& centre, double& width) const
{
    centre = getPositionAlong();
    width = getWidth();
    return false;
}

void door::changeHingeSide(int16_t side, int16_t swingSide)
{
    // The hinge goes to the side opposite the one given, so passing the door's own side flips it:
    // 0 gives 1. A side above 1 keeps the hinge: with hinge 1, given becomes 0 and newSide 1
    // again.
    const int16_t given = side > 1 ? static_cast<int16_t>(1 - mHingeSide) : side;
    const auto newSide = static_cast<int16_t>(1 - given);
    double centre = 0.0;
    double width = 0.0;
    getLeafSpan(centre, width);
    // A library leaf keeps no width of its own yet: a doorway of any width
    // below 4 feet becomes a single door.
    const double symbolWidth = 0.0;
    const double foot = static_cast<double>(gUnitsPerFoot);
    // A doorway first becomes a hinged door, single below 4 feet and double from there up to a
    // width of 10000; a wider one stays a doorway.
    if (mDoorType == kKindDoorway) {
        if (width < 4 * foot - 0.001 || width <= symbolWidth + 0x1p-52) {
            setDoorKind(kKindHinged);
        } else if (width <= 10000.0) {
            setDoorKind(kKindDoubleHinged);
        }
    } else if (isHinged() && newSide == mHingeSide && oppositeSideOf(swingSide) == mSwingSide) {
        // A hinged door asked to keep its hinge but swing to the other side loses its leaf. The
        // test below then stops it as a doorway.
        setDoorKind(kKindDoorway);
    }
    // Kinds that go on to the hinge side; sliding and bifold doors do so even with two leaves.
    // Among the others, a two-leaf door takes the swing side and nothing more.
    const bool goesOn = ((mDoorType == kKindHinged || mDoorType == kKindDoubleHinged || mDoorType == kKindPocket) &&
                         !isDouble()) ||
                        mDoorType == kKindSliding || mDoorType == kKindBifold;
    if (!goesOn) {
        if (isDouble()) {
            setSwingSide(swingSide);
        }
        return;
    }
    setSwingSide(swingSide);
    if (mDoorType == kKindSliding && !isOnInteriorWall()) {
        // In an exterior wall a sliding door's swing side comes from the wall's exterior face and
        // replaces the one given.
        setSwingSide(oppositeSideOf(getExteriorFace()));
    }
    if (mDoorType == kKindPocket && newSide != mHingeSide) {
        // The pocket beside the opening must fit between its neighbours.
        const double pocket = 1.5 * getWidth();
        double start = 0.0;
        double end = 0.0;
        getFreeSpan(start, end);
        const bool fits = newSide == 0 ? centre >= start + pocket : end - pocket >= centre;
        if (!fits) {
            // The hinge side stays, but the swing side set above has already taken effect.
            return;
        }
    }
    mHingeSide = newSide;
}

void door::rederiveHingedType()
{
    if (!isHinged()) {
        return;
    }
    // Made a doorway for a moment, so that changeHingeSide() picks single or double again from the
    // present width. Side 2 keeps the hinge where it is.
    setDoorKind(kKindDoorway);
    changeHingeSide(2, mSwingSide);
}

void door::flipSides(bool swing, const std::vector<door*>& doors)
{
    constexpr int kHingeSideUnchanged = 272028037;
    for (door* each : doors) {
        if (each == nullptr) {
            // Doors ahead of a null entry in the list have already been changed when this throws.
            VIX_THROW(kVixRequiredConditionFailed, "object");
        }
        if (swing) {
            each->setSwingSide(oppositeSideOf(each->mSwingSide));
            continue;
        }
        const int16_t before = each->mHingeSide;
        each->changeHingeSide(each->mHingeSide, each->mSwingSide);
        // An unchanged side means the change was refused, for example by a two-leaf hinged door or
        // a pocket without room, and the user is told.
        if (each->mHingeSide == before) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kHingeSideUnchanged);
        }
    }
}

// --- Units and comparison -----------------------------------------------------------

namespace {

// A fine-unit count in the other unit system, rounded half away from zero;
// the value that stands for the default door's stays.
int32_t convertedFineUnits(int32_t value, bool toMetric)
{
    // 16 units on one side equal 25 on the other. Rounding can still lead back to the start: 28
    // becomes 43.75, so 44, and 44 becomes 28.16, so 28.
    const double factor = toMetric ? 25.0 / 16.0 : 16.0 / 25.0;
    return static_cast<int32_t>(std::lround(static_cast<double>(value) * factor));
}

uint8_t convertedByte(uint8_t value, bool toMetric, bool keep255)
{
    if (keep255 && value == door::kByteFromDefault) {
        return value;
    }
    // 255 stays free for the default door's value.
    return static_cast<uint8_t>(std::clamp(convertedFineUnits(value, toMetric), 0, 254));
}

} // namespace

void door::convertUnits(bool toMetric)
{
    opening::convertUnits(toMetric);
    mThickness = convertedByte(mThickness, toMetric, false);
    mRailWidth = convertedByte(mRailWidth, toMetric, true);
    // The marker is skipped: scaled like a size, it would no longer be recognised as "from the
    // default".
    if (mBottomRail != kFromDefault) {
        mBottomRail = static_cast<int16_t>(std::clamp(convertedFineUnits(mBottomRail, toMetric), -32768, 32765));
    }
}

// Compares what the door looks like, not how it is hung: hinge side, swing side and swing angle
// are not compared here. Null and objects that are not doors fail the cast and give false.
bool door::isSameAs(const lobject* other) const
{
    if (other == this) {
        return true;
    }
    const auto* that = dynamic_cast<const door*>(other);
    if (that == nullptr || that->which() != which() || !opening::isSameAs(other)) {
        return false;
    }
    constexpr uint32_t kCompared = 0x10 | kFlagSingle | kFlagDouble;
    if (getDoorKind(true) != that->getDoorKind(true) || mThickness != that->mThickness ||
        (mFlags & kCompared) != (that->mFlags & kCompared) || mLitePattern != that->mLitePattern ||
        mDoorStyle != that->mDoorStyle || mRailWidth != that->mRailWidth || mBottomRail != that->mBottomRail ||
        mLites != that->mLites || mRayMullions != that->mRayMullions || mGarageSections != that->mGarageSections ||
        mDoorMaterial != that->mDoorMaterial || mHandleStyle != that->mHandleStyle) {
        return false;
    }
    // Both doors or neither must have a symbol; testing that first means the symbols are compared
    // only when both exist.
    if ((mDoorSymbol == nullptr) != (that->mDoorSymbol == nullptr) ||
        (mDoorSymbol != nullptr && !mDoorSymbol->isSameAs(that->mDoorSymbol))) {
        return false;
    }
    for (size_t part = 0; part < mHandleSymbol.size(); ++part) {
        const baseSymbol* mine = mHandleSymbol[part];
        if (mine != nullptr && (that->mHandleSymbol[part] == nullptr || !mine->isSameAs(that->mHandleSymbol[part]))) {
            return false;
        }
    }
    return true;
}
