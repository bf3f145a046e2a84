// Equality of polylines, as block equality asks it: two polylines are equal
// when they would draw and be written the same. Each class compares its own
// fields and answers only for objects of exactly its own class, so that a
// derived class never passes for equal on a comparison that skips its
// fields. Ids, list indexes and the picture link take no part; an edge that
// names other objects by id (an edge or arrow record) makes its polyline
// unequal to any other, as it does for lines.
#include <typeinfo>
#include <vector>

#include "cad/Line.h"
#include "cad/Spline.h"
#include "cad/polyLine.h"

bool polyLine::isSamePolyLinePart(const polyLine& other) const
{
    if (!isSameBoxPart(other) || mWidthA != other.mWidthA || mWidthB != other.mWidthB ||
        mExtraValue != other.mExtraValue || mSignedArea != other.mSignedArea || mPolyFlags != other.mPolyFlags) {
        return false;
    }
    const std::vector<Line*> mine = getEdges();
    const std::vector<Line*> theirs = other.getEdges();
    if (mine.size() != theirs.size()) {
        return false;
    }
    for (size_t i = 0; i < mine.size(); ++i) {
        if (typeid(*mine[i]) != typeid(*theirs[i]) || !mine[i]->isEqualTo(*theirs[i])) {
            return false;
        }
    }
    return true;
}

bool polyLine::isEqualTo(const lobject& other) const
{
    return typeid(*this) == typeid(polyLine) && typeid(other) == typeid(polyLine) &&
           isSamePolyLinePart(static_cast<const polyLine&>(other));
}

// --- Chains of loops ------------------------------------------------------------------------

namespace {

// The loop after this one as the chain is written: loops whose class skips
// them are left out.
const polyLineS* nextWrittenLoop(const polyLineS& loop)
{
    const polyLineS* next = loop.getNextLoop();
    while (next != nullptr && next->skipWhenWritten()) {
        next = next->getNextLoop();
    }
    return next;
}

} // namespace

bool polyLineS::isSameLoop(const polyLineS& other) const
{
    return isSamePolyLinePart(other) && mIsHole == other.mIsHole;
}

bool polyLineS::isSameChain(const polyLineS& other) const
{
    const polyLineS* mine = this;
    const polyLineS* theirs = &other;
    while (mine != nullptr && theirs != nullptr) {
        if (typeid(*mine) != typeid(*theirs) || !mine->isSameLoop(*theirs)) {
            return false;
        }
        mine = nextWrittenLoop(*mine);
        theirs = nextWrittenLoop(*theirs);
    }
    return mine == nullptr && theirs == nullptr;
}

bool polyLineS::isEqualTo(const lobject& other) const
{
    return typeid(*this) == typeid(polyLineS) && typeid(other) == typeid(polyLineS) &&
           isSameChain(static_cast<const polyLineS&>(other));
}

// --- Polylines with heights, materials and splines ---------------------------------------------

bool polyLineS2::isSameLoop(const polyLineS& loop) const
{
    const auto* other = dynamic_cast<const polyLineS2*>(&loop);
    if (other == nullptr || !polyLineS::isSameLoop(loop) || mTypeValue1 != other->mTypeValue1 ||
        mTypeValue2 != other->mTypeValue2 || mTypeValue3 != other->mTypeValue3 ||
        mMaterialNumber != other->mMaterialNumber || mPolyType != other->mPolyType ||
        mElevationUnits != other->mElevationUnits || mElevation != other->mElevation ||
        mThickness != other->mThickness || mFlags != other->mFlags || mDefaultBits != other->mDefaultBits ||
        !hasSameMaterials(*other)) {
        return false;
    }
    if ((mFlags & kOwnsSpline) == 0) {
        return true;
    }
    // A smooth outline draws and is written by its spline.
    return mSplinePtr != nullptr && other->mSplinePtr != nullptr && mSplinePtr->isSameCurve(*other->mSplinePtr);
}

bool polyLineS2::isEqualTo(const lobject& other) const
{
    return typeid(*this) == typeid(polyLineS2) && typeid(other) == typeid(polyLineS2) &&
           isSameChain(static_cast<const polyLineS2&>(other));
}

bool spline::isSameCurve(const spline& other) const
{
    if (mAngleTolerance != other.mAngleTolerance || mLinkHandles != other.mLinkHandles ||
        mKeepControlPoints != other.mKeepControlPoints) {
        return false;
    }
    std::vector<const CtrlPoints*> mine;
    std::vector<const CtrlPoints*> theirs;
    for (int32_t slot = 0; slot < mCtrlPoints.size(); ++slot) {
        if (const CtrlPoints* record = mCtrlPoints.getAt(slot)) {
            mine.push_back(record);
        }
    }
    for (int32_t slot = 0; slot < other.mCtrlPoints.size(); ++slot) {
        if (const CtrlPoints* record = other.mCtrlPoints.getAt(slot)) {
            theirs.push_back(record);
        }
    }
    if (mine.size() != theirs.size()) {
        return false;
    }
    for (size_t i = 0; i < mine.size(); ++i) {
        if (mine[i]->mP1.x != theirs[i]->mP1.x || mine[i]->mP1.y != theirs[i]->mP1.y ||
            mine[i]->mP2.x != theirs[i]->mP2.x || mine[i]->mP2.y != theirs[i]->mP2.y) {
            return false;
        }
    }
    return mDirty || other.mDirty || isSamePolyLinePart(other);
}
