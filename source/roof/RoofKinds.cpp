// The kinds of plane the roof plane class serves (their type names and
// default layers), the defaults every kind starts from, and the records of
// their edges.
#include <cmath>

#include "cad/Line.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "model/LayerID.h"
#include "roof/Roof.h"
#include "shape/moldingObject.h"
#include "roof/roofEd.h"

namespace {

// Type names of the kinds.
constexpr int32_t kSoffitNameId = 6300;
constexpr int32_t kCeilingPlaneNameId = 6302;
constexpr int32_t kCeilingHoleNameId = 6303;
constexpr int32_t kTrussBaseNameId = 6304;
constexpr int32_t kSkylightHoleNameId = 6307;
constexpr int32_t kRoofHoleNameId = 6308;
// Default layers of the kinds.
constexpr int32_t kRoofPlaneLayer = 10;
constexpr int32_t kCeilingPlaneLayer = 11;
constexpr int32_t kTrussBaseLayer = 12;
constexpr int32_t kRoofHoleLayer = 13;
constexpr int32_t kSoffitLayer = 14;

} // namespace

int32_t Roof::getTypeNameStringId() const
{
    if (isSoffit()) {
        return kSoffitNameId;
    }
    if (isCeilingPlane()) {
        return isContained() ? kCeilingHoleNameId : kCeilingPlaneNameId;
    }
    if (isTrussBasePlane()) {
        return kTrussBaseNameId;
    }
    if (isSkylight()) {
        return kSkylightHoleNameId;
    }
    if (isContained()) {
        return kRoofHoleNameId;
    }
    return kRoofPlaneNameId;
}

void Roof::getTypeLayerId(LayerID& id) const
{
    int32_t layer = kRoofPlaneLayer;
    if (isCeilingPlane()) {
        layer = kCeilingPlaneLayer;
    } else if (isTrussBasePlane()) {
        layer = kTrussBaseLayer;
    } else if (isSoffit()) {
        layer = kSoffitLayer;
    } else if (isContained()) {
        layer = kRoofHoleLayer;
    }
    id = LayerID(layer);
}

Roof::Roof(const Roof& other)
    : polyLineS(other), mIsSoffit(other.mIsSoffit), mIsSkylight(other.mIsSkylight), mHoleMode(other.mHoleMode),
      mJoinHost(other.mJoinHost), mOptionBytes(other.mOptionBytes), mBuildOptions(other.mBuildOptions),
      mAuxOption(other.mAuxOption), mDisplayFlag(other.mDisplayFlag & 1), mExtraLength(other.mExtraLength),
      mBaseline(other.mBaseline), mBaselineSlope(other.mBaselineSlope), mSlopeFromEnd(other.mSlopeFromEnd),
      mPlaneD(other.mPlaneD), mNormal(other.mNormal), mFloor(other.mFloor),
      mSkylightFrameHeight(other.mSkylightFrameHeight), mSkylightFrameWidth(other.mSkylightFrameWidth),
      mFineLength(other.mFineLength), mBaseHeight(other.mBaseHeight), mPitchAngle(other.mPitchAngle),
      mFlags(other.mFlags), mMaterials(other.mMaterials), mFramingSizes(other.mFramingSizes),
      mThickness(other.mThickness), mLayers(other.mLayers), mListed(other.mListed),
      mRebuildAtSelectionEnd(other.mRebuildAtSelectionEnd), mWalls(other.mWalls)
{
    mBaseline.setOwner(this);
    mEdgeLengths[0] = other.mEdgeLengths[0];
    mEdgeLengths[1] = other.mEdgeLengths[1];
    for (size_t i = 0; i < mLayers.size(); ++i) {
        mLayers[i].setOwner(this);
        mLayers[i].setIndex(static_cast<int32_t>(i));
    }
    if (other.mMolding) {
        mMolding.reset(dynamic_cast<moldingObject*>(other.mMolding->clone()));
    }
    for (int32_t i = 0; i < other.mTrimObjects.size(); ++i) {
        if (lobject* trim = other.mTrimObjects.getAt(i)) {
            mTrimObjects.setAt(i, trim->clone());
        }
    }
}

double Roof::defaultThickness() { return 0.375 * gRoundUnitsPerInch; }

Roof::FramingSizes Roof::defaultFramingSizes()
{
    // (width, depth) pairs: inches in imperial plans, centimetres in metric.
    if (gUseMetric != 0) {
        const double u = gRoundUnitsPerInch;
        return {3.8, 14.0, 3.8, 18.4, 8.9, 3.8, 3.8, 14.0, 3.8, 14.0, 0.75 * u, 18.4, 0.75 * u, 18.4, 3.8, 14.0};
    }
    return {1.5, 5.5, 1.5, 7.25, 3.5, 1.5, 1.5, 5.5, 1.5, 5.5, 0.75, 7.25, 0.75, 7.25, 1.5, 5.5};
}

void Roof::markLayersFramed()
{
    for (RoofLayer& layer : mLayers) {
        layer.setFramed(true);
    }
}

bool Roof::hasUnframedLayer() const
{
    for (const RoofLayer& layer : mLayers) {
        if (!layer.isFramed()) {
            return true;
        }
    }
    return false;
}

roofEd* Roof::getEdgeRecord(int32_t edge) const
{
    roofEd* record = nullptr;
    if (edge >= 0 && edge < numEdges()) {
        record = dynamic_cast<roofEd*>(getLine(edge).getUtility());
    }
    if (record == nullptr) {
        getMessagingSystem().assertionFailed("roof", __LINE__, -1, "cline != NULL && cline->getUtilPtr() != NULL");
    }
    return record;
}

void Roof::markWallJunction(int32_t edge)
{
    if (roofEd* record = getEdgeRecord(edge)) {
        record->setFlag(roofEd::kWallJunction, 1);
        record->setFlag(roofEd::kFree, 0);
        record->setFlag(roofEd::kLevel, 0);
    }
}

uint8_t Roof::getCornerFlag(int32_t edge, int end) const
{
    const roofEd* record = getEdgeRecord(edge);
    return record != nullptr ? record->getFlag(end == 0 ? roofEd::kStartCorner : roofEd::kEndCorner) : uint8_t(0);
}

void Roof::setCornerFlag(int32_t edge, int end, uint8_t value)
{
    if (roofEd* record = getEdgeRecord(edge)) {
        record->setFlag(end == 0 ? roofEd::kStartCorner : roofEd::kEndCorner, value);
    }
}

double Roof::getEdgeLength3D(int32_t edge) const
{
    if (edge < 0 || edge >= numEdges()) {
        return 0.0;
    }
    const Line& line = getLine(edge);
    const Location2 a = line.getEndPoint(STARTV);
    const Location2 b = line.getEndPoint(ENDV);
    const double rise = getSurfaceHeightAt(b, 0, 0) - getSurfaceHeightAt(a, 0, 0);
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + rise * rise);
}

double Roof::measureJoinedLength(int32_t edge, const RoofEdgeRef* partners, int32_t count)
{
    roofEd* own = getEdgeRecord(edge);
    if (own == nullptr || own->getFlag(roofEd::kCounted) != 0 || own->getJoinedPlane() == roofEd::kJoinedOwnLoop ||
        partners == nullptr || count <= 0) {
        return 0.0;
    }
    double sum = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        const RoofEdgeRef& partner = partners[i];
        roofEd* record = partner.plane != nullptr ? partner.plane->getEdgeRecord(partner.edge) : nullptr;
        if (record == nullptr || record->getJoinedPlane() == roofEd::kJoinedOwnLoop ||
            record->getFlag(roofEd::kCounted) != 0) {
            continue;
        }
        sum += partner.plane->getEdgeLength3D(partner.edge);
        record->setFlag(roofEd::kCounted, 1);
    }
    if (own->getFlag(roofEd::kCounted) == 0) {
        sum += getEdgeLength3D(edge);
        own->setFlag(roofEd::kCounted, 1);
    }
    return sum;
}
