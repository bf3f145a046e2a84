/*
 * Moves cabinets, finds them by point, compares them and copies them. Hit testing rests on one box
 * test in the cabinet's own directions, used both by the support query and by the two searches
 * over a plan's cabinets. Comparison runs from plain values to symbols, faces, member objects and
 * the auxiliary value, and stops at the first difference. Copies for editing all come from one
 * clone routine, which repeats the links to walls and neighbours before the copy's outline is
 * asked for.
 */
#include <memory>
#include <vector>

#include "cabinets/cabinet.h"

#include <cmath>

#include "document/plan.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "cabinets/cabFaceSpec.h"
#include "symbols/baseSymbol.h"
#include "edit/BoxEditSurfaceData.h"
#include "edit/EditObjectCopy.h"
#include "model/FindInfo.h"
#include "foundation/Units.h"
#include "wall/Wall.h"

namespace {

// The copy state of a temporary copy made for copying and editing.
constexpr uint8_t kTemporaryCopyState = 2;

} // namespace

bool cabinet::isSameType(const lobject& other) const
{
    // Walls pass as well as cabinets, and so do classes derived from either; only the type is
    // looked at, no values.
    return dynamic_cast<const cabinet*>(&other) != nullptr || dynamic_cast<const Wall*>(&other) != nullptr;
}

std::unique_ptr<polyLineS2> cabinet::makeBumpOutline(int32_t) const
{
    std::vector<Location2> points;
    getCrossSection(mTopHeight, points, {});
    if (points.size() < 2) {
        return nullptr;
    }
    auto outline = std::make_unique<polyLineS2>();
    // The points are taken in pairs, each pair one edge, so four points give two edges. An odd
    // last point is ignored.
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        outline->appendEdge(new Line(pvector(points[i], points[i + 1])));
    }
    outline->setClosed(true);
    outline->setElevation(getFloorElevation() + mTopHeight * gFineIncrement);
    outline->setThickness((mTopHeight - mBottomHeight) * gFineIncrement);
    return outline;
}

void cabinet::move(const Location3& offset)
{
    // Only the start point moves; the vector is kept, so depth and facing stay the same. The z
    // part of the offset is not used.
    mDepthLine = pvector(Location2(mDepthLine.getStart().x + offset.x, mDepthLine.getStart().y + offset.y),
                         mDepthLine.getVector());
    // The outline kept for hit tests and snapping stood at the old place.
    invalidateOutline();
}

Location2 cabinet::getPosition() const
{
    return mDepthLine.getStart();
}

std::shared_ptr<FindInfoData> cabinet::getHandleSurfaceParams(int32_t handleKind, const TovelView&) const
{
    // Handle kinds and surface kinds are numbered differently: 0 and 1 trade places, and 3 and 21
    // share one surface.
    switch (handleKind) {
    case 0:
        return getBoxEditSurfaceDataOfKind(1);
    case 1:
        return getBoxEditSurfaceDataOfKind(0);
    case 2:
        return getBoxEditSurfaceDataOfKind(2);
    case 3:
    case 21:
        return getBoxEditSurfaceDataOfKind(3);
    default:
        return FindInfoData::sharedDefault();
    }
}

// Splits the point's offset from the depth line's start into a part along the front direction and
// a part across it, then measures each against the box. A negative distance lies inside, zero on
// the edge, which counts as outside. With width 30 and depth 24, a point 6 along and 5 across
// gives 5 - 15 = -10 and |6 - 12| - 12 = -6, so it is held.
bool cabinet::boxHolds(const Location2& point, double distances[2]) const
{
    const pvector& depthLine = getDepthLine();
    const double depth = depthLine.getLength();
    const double half = getWidth() * gFineIncrement / 2.0;
    const Vector2 d = getFrontDirection();
    const Location2 back = depthLine.getStart();
    const double along = (point.x - back.x) * d.dx + (point.y - back.y) * d.dy;
    const double across = (point.y - back.y) * d.dx - (point.x - back.x) * d.dy;
    distances[0] = std::fabs(across) - half;
    distances[1] = std::fabs(along - depth / 2.0) - depth / 2.0;
    return distances[0] < 0.0 && distances[1] < 0.0;
}

bool cabinet::isSupportAt(const Location2& point) const
{
    double distances[2];
    return boxHolds(point, distances);
}

// Where boxes overlap, the first in list order wins. Each box tested overwrites the distances, so
// they describe the found cabinet on success, but after a null result merely the last one tested.
cabinet* findCabinetAt(plan& floor, const Location2& point, double distances[2])
{
    SparsePtrArray<cabinet*>& cabinets = floor.getCabinets();
    for (int32_t i = 0; i < cabinets.size(); ++i) {
        cabinet* unit = cabinets.getAt(i);
        // Slots of the list can be empty, so each pointer is checked before use.
        if (unit != nullptr && unit->boxHolds(point, distances)) {
            return unit;
        }
    }
    return nullptr;
}

cabinet* findCabinetOfKindAt(plan& floor, const Location2& point, uint8_t kind)
{
    SparsePtrArray<cabinet*>& cabinets = floor.getCabinets();
    double distances[2];
    for (int32_t i = 0; i < cabinets.size(); ++i) {
        cabinet* unit = cabinets.getAt(i);
        if (unit != nullptr && unit->getKind() == kind && unit->boxHolds(point, distances)) {
            return unit;
        }
    }
    return nullptr;
}

namespace {

// The option bits two cabinets must share to be the same.
constexpr uint32_t kSameOptionBits = 0x1ec046b;
// The bits of the second flag byte they must share.
constexpr uint8_t kSameMoreFlags = 0xBF;

bool sameSymbol(const baseSymbol* a, const baseSymbol* b)
{
    return a == nullptr ? b == nullptr : b != nullptr && a->isSameAs(b);
}

// Compares slot by slot, so order and empty slots matter: A, none, B differs from A, B, none. A
// missing list equals only another missing list, not an empty one.
template <class Array>
bool sameMembers(const Array* a, const Array* b)
{
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    if (a->size() != b->size()) {
        return false;
    }
    for (int32_t i = 0; i < a->size(); ++i) {
        const lobject* mine = a->getAt(i);
        const lobject* theirs = b->getAt(i);
        if (mine == nullptr ? theirs != nullptr : !mine->isSameAs(theirs)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool cabinet::isSameAs(const lobject* other) const
{
    if (other == this) {
        return true;
    }
    const auto* o = dynamic_cast<const cabinet*>(other);
    if (o == nullptr || !lobject::isSameAs(other)) {
        return false;
    }
    // Depth comes from a line's length in floating point, so it is compared in whole length steps;
    // tiny differences do not make two cabinets differ.
    const auto roundedDepthIu = [](const cabinet& c) { return std::lround(c.getRoundedDepth() * gLengthSubdivisions); };
    // Heights are compared as top minus bottom, so a box from 4 to 36 matches one from 22 to 54:
    // mounting height does not count.
    if (mKind != o->mKind || mDoorStyle != o->mDoorStyle || mDrawerStyle != o->mDrawerStyle ||
        mEndPanelStyle != o->mEndPanelStyle || mPullKinds != o->mPullKinds ||
        !sameSymbol(getSymbol(0), o->getSymbol(0)) || isCorner() != o->isCorner() || mWidth != o->mWidth ||
        roundedDepthIu(*this) != roundedDepthIu(*o) || mTopHeight - mBottomHeight != o->mTopHeight - o->mBottomHeight ||
        mShapeClass != o->mShapeClass) {
        return false;
    }
    // The shape parameters count just for shape classes 4 and 5; in other classes differing values
    // are ignored.
    if ((mShapeClass == 4 || mShapeClass == 5) && mShapeParams != o->mShapeParams) {
        return false;
    }
    if (mCornerSize != o->mCornerSize || getBacksplashHeight(true) != o->getBacksplashHeight(true) ||
        mBacksplashThickness != o->mBacksplashThickness || mCountertopThickness != o->mCountertopThickness ||
        mCountertopOverhang != o->mCountertopOverhang || mToeKickHeight != o->mToeKickHeight ||
        mToeKickDepth != o->mToeKickDepth || getFlatCornerWidth(false) != o->getFlatCornerWidth(false) ||
        mPanelSeparation != o->mPanelSeparation ||
        (mOptionFlags & kSameOptionBits) != (o->mOptionFlags & kSameOptionBits) ||
        mMaterialNumbers != o->mMaterialNumbers || (mMoreFlags & kSameMoreFlags) != (o->mMoreFlags & kSameMoreFlags)) {
        return false;
    }
    // The fronts and hardware this cabinet has a symbol for.
    for (int32_t slot = 1; slot < 10; ++slot) {
        if (const baseSymbol* mine = getSymbol(slot); mine != nullptr && !sameSymbol(mine, o->getSymbol(slot))) {
            return false;
        }
    }
    for (int side = 0; side < ALLSIDES; ++side) {
        const cabFaceSpec* mine = mFaceSpecs[size_t(side)].get();
        const cabFaceSpec* theirs = o->mFaceSpecs[size_t(side)].get();
        // Two missing face specs match, one missing does not.
        if (mine == nullptr ? theirs != nullptr : theirs == nullptr || !mine->equals(*theirs)) {
            return false;
        }
    }
    if (!sameMembers(mSubObjects.get(), o->mSubObjects.get())) {
        return false;
    }
    const int32_t* aux = mAuxValue.get();
    const int32_t* otherAux = o->mAuxValue.get();
    return aux == nullptr ? otherAux == nullptr : otherAux != nullptr && *aux == *otherAux;
}

std::unique_ptr<cabinet> cabinet::makeCopyClone() const
{
    std::unique_ptr<lobject> made(clone());
    // The clone stays owned by the first pointer until the cast has succeeded, so a failed cast
    // still deletes it.
    auto* copy = dynamic_cast<cabinet*>(made.get());
    if (copy == nullptr) {
        return nullptr;
    }
    made.release();
    std::unique_ptr<cabinet> result(copy);
    result->mCopyState = kTemporaryCopyState;
    result->mIsCopy = 1;
    result->updateRoomIndex();
    for (size_t side = 0; side < size_t(ALLSIDES); ++side) {
        result->setAgainstSlot(side, mAgainstObject[side]);
        result->mAgainstSide[side] = mAgainstSide[side];
    }
    for (size_t side = 0; side < size_t(SIDES); ++side) {
        result->setEndSlot(side, mSideNeighbour[side]);
    }
    // Must follow the links set above: an outline made before them would not take account of what
    // the copy stands against.
    result->invalidateOutline();
    result->getPlanOutline();
    return result;
}

EditObjectCopy cabinet::getOutlineList() const
{
    return EditObjectCopy(std::shared_ptr<lobject>(makeCopyClone()));
}

EditObjectCopy cabinet::makeEditCopy() const
{
    return getOutlineList();
}
