// The kinds of plane the roof plane class serves (their type names and
// default layers), the defaults every kind starts from, and the records of
// their edges.
#include <cmath>
#include <limits>
#include <typeinfo>

#include "cad/Line.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "model/LayerID.h"
#include "roof/Roof.h"
#include "roof/RoofEdgeGeometry.h"
#include "roof/RoofSoffit.h"
#include "roof/rCurveData.h"
#include "shape/moldingObject.h"
#include "roof/roofEd.h"
#include "platform/frameBox.h"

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

// The first test that holds decides, so the order matters: a hole in a ceiling plane is named as a
// ceiling hole even when it is marked as a skylight, and a skylight is named as such before the
// plain hole test is reached.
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

// The ceiling test comes first here, so a hole in a ceiling plane gets layer 11 like the plane
// around it. Layer 13 is left for holes that are neither ceiling, truss base nor soffit; skylights
// have no layer of their own.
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

// Builds an independent plane: what the other one holds by pointer (molding, trims, holes, curve
// data, curved parts) is cloned below rather than shared. With copyLoops false the holes stay
// behind, which is how a hole itself is copied.
Roof::Roof(const Roof& other, bool copyLoops)
    : polyLineS(other, false, true), mIsSoffit(other.mIsSoffit), mIsSkylight(other.mIsSkylight),
      mHoleMode(other.mHoleMode), mJoinHost(other.mJoinHost), mWritingAsLink(other.mWritingAsLink),
      mOptionBytes(other.mOptionBytes), mBuildOptions(other.mBuildOptions), mAuxOption(other.mAuxOption),
      mDisplayFlag(other.mDisplayFlag & 1), mExtraLength(other.mExtraLength), mBaseline(other.mBaseline),
      mBaselineSlope(other.mBaselineSlope), mSlopeFromEnd(other.mSlopeFromEnd), mPlaneD(other.mPlaneD),
      mNormal(other.mNormal), mFloor(other.mFloor), mSkylightFrameHeight(other.mSkylightFrameHeight),
      mSkylightFrameWidth(other.mSkylightFrameWidth), mFineLength(other.mFineLength), mBaseHeight(other.mBaseHeight),
      mPitchAngle(other.mPitchAngle), mFlags(other.mFlags), mMaterials(other.mMaterials),
      mFramingSizes(other.mFramingSizes), mThickness(other.mThickness), mListed(other.mListed),
      mRebuildAtSelectionEnd(other.mRebuildAtSelectionEnd)
{
    // The baseline has to name the new plane as its owner, not the plane it was copied from.
    mBaseline.setOwner(this);
    // The flags were taken over whole in the initialiser list; a copy does not count as a product
    // of the roof build.
    mFlags &= ~kMadeByRoofBuild;
    mEdgeLengths[0] = other.mEdgeLengths[0];
    mEdgeLengths[1] = other.mEdgeLengths[1];
    copyLayersFrom(other);
    copyMoldingAndTrimsFrom(other);
    // On a hole, getNextLoop leads to the next hole of the same plane, so copying loops from a
    // hole would bring its siblings along as if they lay inside it.
    if (copyLoops && !other.isContained()) {
        for (polyLineS* loop = other.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            if (const auto* hole = dynamic_cast<const Roof*>(loop)) {
                auto* copy = new Roof(*hole, false);
                // The plane takes the hole over only when addContained succeeds; a refused copy
                // still belongs to this code and has to be deleted.
                if (!addContained(copy, true)) {
                    delete copy;
                }
            }
        }
    }
    if (!other.isSoffit()) {
        if (other.mCurveData) {
            // A new rCurveData is made because sharing the pointer would let a change to one
            // plane's curve show up in the other.
            setCurveData(std::make_shared<rCurveData>(*other.mCurveData));
        }
        for (size_t i = 0; i < mCurvedParts.size(); ++i) {
            if (other.mCurvedParts[i]) {
                // This recurses with copyLoops true, so each part comes with its own holes and
                // curved parts.
                mCurvedParts[i] = std::make_unique<Roof>(*other.mCurvedParts[i], true);
            }
        }
    }
}

// Only an exact Roof is copied. For a derived class the result is null, since a plain Roof would
// lose whatever that class adds; callers must expect null.
lobject* Roof::clone() const
{
    return typeid(*this) == typeid(Roof) ? new Roof(*this, true) : nullptr;
}

// Makes a full copy without holes and then drops its edges, so that surface, style and flags
// remain for a new outline.
polyLine* Roof::cloneEmpty() const
{
    if (typeid(*this) != typeid(Roof)) {
        return nullptr;
    }
    auto* copy = new Roof(*this, false);
    copy->deleteAllEdges();
    return copy;
}

polyLineS* Roof::copyAsLoop() const
{
    return typeid(*this) == typeid(Roof) ? new Roof(*this, false) : nullptr;
}

// Each layer holds its owner and its index, so both are set again after the vector is assigned;
// without this the layers would still refer to the other plane.
void Roof::copyLayersFrom(const Roof& other)
{
    mLayers = other.mLayers;
    for (size_t i = 0; i < mLayers.size(); ++i) {
        mLayers[i].setOwner(this);
        mLayers[i].setIndex(static_cast<int32_t>(i));
    }
}

void Roof::copyMoldingAndTrimsFrom(const Roof& other)
{
    // Copying from itself would empty the trim list before it is read.
    if (&other == this) {
        return;
    }
    mMolding.reset(other.mMolding ? dynamic_cast<moldingObject*>(other.mMolding->clone()) : nullptr);
    mTrimObjects.deleteAll();
    for (int32_t i = 0; i < other.mTrimObjects.size(); ++i) {
        if (lobject* trim = other.mTrimObjects.getAt(i)) {
            // Trims keep their index, so an empty slot in the other list stays empty here.
            mTrimObjects.setAt(i, trim->clone());
        }
    }
}

// Takes over the other plane's surface, flags, materials and framing, but not its edges, holes,
// layers, thickness or kind marks. attachHole uses it to lay a hole into its new plane, and so
// saves the hole's own materials and frame sizes first and sets its rim flags afterwards.
void Roof::copyFrom(const Roof& other)
{
    if (&other == this) {
        return;
    }
    // Only the Line part is assigned; whatever the baseline type adds to Line stays this plane's
    // own.
    static_cast<Line&>(mBaseline) = static_cast<const Line&>(other.mBaseline);
    mBaseHeight = other.mBaseHeight;
    mPlaneD = other.mPlaneD;
    mNormal = other.mNormal;
    mPitchAngle = other.mPitchAngle;
    mBaselineSlope = other.mBaselineSlope;
    mSlopeFromEnd = other.mSlopeFromEnd;
    mFloor = other.mFloor;
    mFlags = other.mFlags;
    mMaterials = other.mMaterials;
    mSkylightFrameHeight = other.mSkylightFrameHeight;
    mSkylightFrameWidth = other.mSkylightFrameWidth;
    mFramingSizes = other.mFramingSizes;
    copyMoldingAndTrimsFrom(other);
    // The plane's own soffits go with their links.
    deleteSoffits();
    // Curved parts are dropped here, not cloned as in the copy constructor.
    for (auto& part : mCurvedParts) {
        part.reset();
    }
    clearCache();
}

// Adds the kind marks, options and style to what copyFrom takes. The edges and holes of this plane
// stay as they are.
void Roof::assign(const Roof& other)
{
    if (&other == this) {
        return;
    }
    copyFrom(other);
    mIsSoffit = other.mIsSoffit;
    mIsSkylight = other.mIsSkylight;
    mHoleMode = other.mHoleMode;
    mJoinHost = other.mJoinHost;
    mWritingAsLink = other.mWritingAsLink;
    mOptionBytes = other.mOptionBytes;
    mExtraLength = other.mExtraLength;
    copyStyle(other);
    mDisplayFlag = static_cast<uint8_t>(other.mDisplayFlag & 1);
    // The cache is cleared a second time because thickness and layers changed after copyFrom
    // cleared it.
    clearCache();
}

void Roof::copyStyle(const Roof& other)
{
    if (&other == this) {
        return;
    }
    // Style bits come from the other plane, the rest stay. If the style mask were 0110, own flags
    // 1011 and other flags 0101 would give 1001 | 0100 = 1101.
    mFlags = (mFlags & ~kStyleFlags) | (other.mFlags & kStyleFlags);
    mBuildOptions = other.mBuildOptions;
    mAuxOption = other.mAuxOption;
    mFineLength = other.mFineLength;
    mFramingSizes = other.mFramingSizes;
    copyMoldingAndTrimsFrom(other);
    mThickness = other.mThickness;
    copyLayersFrom(other);
}

// Fills the eight (width, depth) pairs from five older ones given in fine increments. A zero means
// no value was given: the size then comes from the defaults plane, or from the built-in table if
// that holds zero too.
void Roof::setLegacyFramingSizes(const std::array<int32_t, 5>& widths, const std::array<int32_t, 5>& depths,
                                 const Roof* defaults)
{
    const FramingSizes builtIn = defaultFramingSizes();
    // Taken first: the defaults may be this plane itself.
    const FramingSizes given = defaults != nullptr ? defaults->mFramingSizes : builtIn;
    const auto fallback = [&](int32_t pair, bool depth) {
        // Sizes lie flat as width, depth, width, depth: the depth of pair 3 is at 2 * 3 + 1 = 7.
        const auto k = static_cast<size_t>(2 * pair + (depth ? 1 : 0));
        return given[k] != 0.0 ? given[k] : builtIn[k];
    };
    const auto size = [&](int32_t value, int32_t pair, bool depth) {
        return value != 0 ? double(value) * gFineIncrement : fallback(pair, depth);
    };
    // The third and fourth older entries trade places: entry 2 goes to pair 3 and entry 3 to pair
    // 2.
    constexpr int32_t pairs[5] = {0, 1, 3, 2, 4};
    for (size_t i = 0; i < 5; ++i) {
        setFramingSize(pairs[i], false, size(widths[i], pairs[i], false));
        setFramingSize(pairs[i], true, size(depths[i], pairs[i], true));
    }
    // Depths 2 and 4 are nominal sizes (they went to pairs 3 and 4): the
    // trim boards keep the nominal size, the members take the actual one.
    setFramingSize(5, true, fallback(5, true));
    setFramingSize(6, true, fallback(6, true));
    // This must follow the loop, which has just stored the nominal depth in pair 3; the actual
    // size replaces it here.
    if (depths[2] != 0) {
        const double nominal = double(depths[2]) * gFineIncrement;
        setFramingSize(5, true, nominal);
        setFramingSize(3, true, actualLumberSize(nominal));
    }
    if (depths[4] != 0) {
        const double nominal = double(depths[4]) * gFineIncrement;
        setFramingSize(6, true, nominal);
        setFramingSize(4, true, actualLumberSize(nominal));
    }
    // Pair 7 has no older entry and repeats pair 0, so it is set once pair 0 is final.
    setFramingSize(7, false, getFramingSize(0, false));
    setFramingSize(7, true, getFramingSize(0, true));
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

// A plane without layers has no unframed one, so the answer is false.
bool Roof::hasUnframedLayer() const
{
    for (const RoofLayer& layer : mLayers) {
        if (!layer.isFramed()) {
            return true;
        }
    }
    return false;
}

void Roof::addToLayerList(std::set<LayerID>& layers) const
{
    polyLineS::addToLayerList(layers);
    if (!isContained() && !isSkylight()) {
        layers.insert(LayerID(roofBaseline::kDefaultLayer));
    }
}

// A bad index or an edge without a record is reported and gives null, so callers test the result.
// The record can be changed even through a const plane.
roofEd* Roof::getEdgeRecord(int32_t edge) const
{
    roofEd* record = nullptr;
    if (edge >= 0 && edge < numEdges()) {
        record = roofEd::of(getLine(edge).getUtility());
    }
    if (record == nullptr) {
        getMessagingSystem().assertionFailed("roof", __LINE__, -1, "cline != NULL && cline->getUtilPtr() != NULL");
    }
    return record;
}

// A wall junction is neither free nor level, so the three flags are set together.
void Roof::markWallJunction(int32_t edge)
{
    if (roofEd* record = getEdgeRecord(edge)) {
        record->setFlag(roofEd::kWallJunction, 1);
        record->setFlag(roofEd::kFree, 0);
        record->setFlag(roofEd::kLevel, 0);
    }
}

// End 0 is the start corner, any other value the end corner. A missing record reads as 0.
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

// Combines the plan length with the rise between the ends: 3 by 4 in plan with a rise of 12 gives
// 13. An index out of range gives 0.
double Roof::getEdgeLength3D(int32_t edge) const
{
    if (edge < 0 || edge >= numEdges()) {
        return 0.0;
    }
    const Line& line = getLine(edge);
    const Location2 a = line.getEndPoint(STARTV);
    const Location2 b = line.getEndPoint(ENDV);
    // The plane's own surface once it has one; before, the rise of its
    // pitch across the first edge.
    const bool hasPlane = std::fabs(mNormal[2]) > std::numeric_limits<double>::min();
    double rise = 0.0;
    if (hasPlane) {
        const roof_edges::PlaneHeights heights(*this, kReferenceSurface);
        rise = heights.at(b.x, b.y) - heights.at(a.x, a.y);
    } else {
        rise = getSurfaceHeightAt(b, 0, -1) - getSurfaceHeightAt(a, 0, -1);
    }
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + rise * rise);
}

// Sums this edge and its partners, marking each as counted so that a joint is measured once
// whichever edge is asked first. An edge of 10 with partners of 6 and 4 gives 20; asking a partner
// afterwards gives 0. The marks outlast the call, so a new total needs them cleared beforehand.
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
    // Tested again because the partners may include this very edge, which the loop would then have
    // counted already.
    if (own->getFlag(roofEd::kCounted) == 0) {
        sum += getEdgeLength3D(edge);
        own->setFlag(roofEd::kCounted, 1);
    }
    return sum;
}
