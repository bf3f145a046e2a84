// Opening sizes: the width edits give, the trim sizes taken from the plan's
// default object, the conversion between unit systems and the shaped top
// following a new width.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "document/basePlan.h"
#include "foundation/Units.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "wall/Wall.h"

namespace {

// A sub-unit count in the other unit system, rounded half away from zero;
// the value that takes the default object's stays.
template <class T>
T convertedSubUnits(T value, bool toMetric)
{
    if (value == opening::kSizeFromDefault) {
        return value;
    }
    const double factor = toMetric ? 25.0 / 16.0 : 16.0 / 25.0;
    return static_cast<T>(std::lround(static_cast<double>(value) * factor));
}

template <class T, size_t N>
void convertAll(std::array<T, N>& values, bool toMetric)
{
    for (T& value : values) {
        value = convertedSubUnits(value, toMetric);
    }
}

// Lengths below this count as none.
constexpr double kShapeSmallLength = 1e-4;

} // namespace

void opening::changeWidth(double width)
{
    mWidth = std::max(width, 2.0 * gFineIncrement);
}

int16_t opening::getSize(int n) const
{
    const int16_t own = getTrimSize(n);
    if (own != kSizeFromDefault) {
        return own;
    }
    if (const opening* fallback = getDefaultOpening(); fallback != nullptr && fallback != this) {
        const int16_t inherited = fallback->getTrimSize(n);
        if (inherited != kSizeFromDefault) {
            return inherited;
        }
    }
    return n <= 3 && hasUnitTrimDefaults() ? static_cast<int16_t>(3 * gStepsPerInch) : int16_t{0};
}

double opening::getSizeLength(int n) const
{
    return getSize(n) * gFineIncrement;
}

void opening::convertUnits(bool toMetric)
{
    const double factor = toMetric ? 2.5 : 1.0 / 2.5;
    mPositionAlong *= factor;
    mWidth *= factor;
    // The depth offset is a sub-unit count kept as a length: whole sub-units
    // of the other system.
    const double divisions = toMetric ? 10.0 : 16.0;
    mDepth = static_cast<double>(std::lround(mDepth * factor * divisions)) / divisions;
    mLabelAlong = convertedSubUnits(mLabelAlong, toMetric);
    mLabelAcross = convertedSubUnits(mLabelAcross, toMetric);
    mArchRadius = convertedSubUnits(mArchRadius, toMetric);
    mTopHeight = convertedSubUnits(mTopHeight, toMetric);
    mBottomHeight = convertedSubUnits(mBottomHeight, toMetric);
    mArchHeight = convertedSubUnits(mArchHeight, toMetric);
    convertAll(mLintelExtension, toMetric);
    std::vector<HeadPoint> head = mHeadPoints;
    for (size_t i = 0; i < head.size(); ++i) {
        head[i].rise = convertedSubUnits(head[i].rise, toMetric);
        head[i].along = convertedSubUnits(head[i].along, toMetric);
    }
    mHeadPoints = std::move(head);
    convertAll(mSizes, toMetric);
    convertAll(mRoughOpening, toMetric);
    mMuntinWidth = convertedSubUnits(mMuntinWidth, toMetric);
    mSillSlope = convertedSubUnits(mSillSlope, toMetric);
}

void opening::adaptShapeToWidth(double oldWidth, double newWidth)
{
    const size_t n = mHeadPoints.size();
    if (n < 2) {
        return;
    }
    const double half = (newWidth - oldWidth) / 2.0;
    std::vector<double> offsets(n);
    for (size_t i = 0; i < n; ++i) {
        offsets[i] = mHeadPoints[i].rise;
    }
    // Both slopes are those of the top as it stood.
    const std::vector<double> before = offsets;
    // The end segments keep their slopes while their outer points move out
    // by half the change.
    const double dx0 = n == 2 ? oldWidth : mHeadPoints[1].along * gFineIncrement;
    if (dx0 > kShapeSmallLength) {
        offsets[0] -= half * (before[1] - before[0]) / dx0;
    }
    const double lastInner = n == 2 ? 0.0 : mHeadPoints[n - 2].along * gFineIncrement;
    const double dxL = oldWidth - lastInner;
    if (dxL > kShapeSmallLength) {
        offsets[n - 1] += half * (before[n - 1] - before[n - 2]) / dxL;
    }
    std::vector<long> rounded(n);
    long highest = -32766;
    for (size_t i = 0; i < n; ++i) {
        rounded[i] = std::lround(offsets[i]);
        highest = std::max(highest, rounded[i]);
    }
    // The highest point stands at the top.
    for (size_t i = 0; i < n; ++i) {
        mHeadPoints[i].rise = static_cast<int16_t>(rounded[i] - highest);
    }
    mTopHeight += static_cast<int32_t>(highest);
    const long shift = std::lround(half * gLengthSubdivisions);
    for (size_t i = 1; i + 1 < n; ++i) {
        mHeadPoints[i].along = static_cast<int16_t>(mHeadPoints[i].along + shift);
    }
    mHeadPoints[n - 1].along = static_cast<int16_t>(std::lround(newWidth * gLengthSubdivisions));
}

bool opening::hasTrimOnFace(int16_t face) const
{
    if ((mFlags2 & kMadeAsMate) != 0) {
        if (mMateKind == 0) {
            return false;
        }
        const int32_t command = which() == 9 ? 335 : 341;
        if (mMateKind == 2 && mWall != nullptr && face == mWall->getSideAt(mPositionAlong, command)) {
            return false;
        }
    }
    // In an interior wall neither face is the exterior one unless the flag
    // makes face 0 so.
    const int16_t exterior = mSide <= 1 ? mSide : ((mStateFlags.bits & kGapsSideByFlag) != 0 ? 0 : -1);
    const uint32_t suppression = face == exterior ? 0x2000000u : 0x1000000u;
    return (mStateFlags.bits & suppression) == 0;
}

// --- Windows ------------------------------------------------------------------------

const opening* nwindow::getDefaultOpening() const
{
    const Wall* wall = getWall();
    const basePlan* plan = wall != nullptr ? wall->getPlan() : nullptr;
    return plan != nullptr ? dynamic_cast<const opening*>(plan->getDefaultWindow()) : nullptr;
}

void nwindow::convertUnits(bool toMetric)
{
    opening::convertUnits(toMetric);
    mSashDepth = convertedSubUnits(mSashDepth, toMetric);
    mSashSideWidth = convertedSubUnits(mSashSideWidth, toMetric);
    mSashBottomWidth = convertedSubUnits(mSashBottomWidth, toMetric);
    mShutterWidth = convertedSubUnits(mShutterWidth, toMetric);
    mMovableSashSize = convertedSubUnits(mMovableSashSize, toMetric);
    convertAll(mSillProjection, toMetric);
    mSashTopWidth = convertedSubUnits(mSashTopWidth, toMetric);
    mSashMiddleWidth = convertedSubUnits(mSashMiddleWidth, toMetric);
    convertAll(mFrameSizes, toMetric);
}

void mullOpening::convertUnits(bool toMetric)
{
    nwindow::convertUnits(toMetric);
    mAuxSize = convertedSubUnits(mAuxSize, toMetric);
    convertAll(mMullionSizes, toMetric);
    const double factor = toMetric ? 25.0 / 16.0 : 16.0 / 25.0;
    for (auto* edges : {&mTopEdge, &mBottomEdge}) {
        for (int32_t& edge : *edges) {
            if (edge != kEdgeNotSet) {
                edge = static_cast<int32_t>(std::lround(static_cast<double>(edge) * factor));
            }
        }
    }
    for (auto* lengths : {&mTopEdgeLength, &mBottomEdgeLength}) {
        for (double& length : *lengths) {
            length = toMetric ? length * 2.5 : length / 2.5;
        }
    }
    for (opening* part : mOpenA) {
        if (part != nullptr) {
            part->convertUnits(toMetric);
        }
    }
}

int32_t opening::offsetEdge(int32_t edge, double distance, edit*)
{
    Wall* wall = getWall();
    if (wall == nullptr) {
        return 0;
    }
    if (edge == kTopEdgeHandle || edge == kBottomEdgeHandle) {
        // The top or bottom moves by the distance, never across the other.
        const auto steps = static_cast<int32_t>(std::lround(distance / gFineIncrement));
        if (edge == kTopEdgeHandle) {
            if (getTopHeight() + steps <= getBottomHeight()) {
                return 0;
            }
            setTopHeight(getTopHeight() + steps);
        } else {
            if (getBottomHeight() - steps >= getTopHeight()) {
                return 0;
            }
            setBottomHeight(getBottomHeight() - steps);
        }
        return 1;
    }
    if (edge != kStartJambHandle && edge != kEndJambHandle) {
        return 0;
    }
    // A jamb goes out by the distance (in by a negative one), within the
    // stretch of wall the other openings and the wall's ends leave free.
    double spanStart = 0.0;
    double spanEnd = 0.0;
    wall->findFreeSpan(this, getPositionAlong(), spanStart, spanEnd, 0, nullptr, Wall::kNoBandTop,
                       Wall::kNoBandBottom, false, false);
    const double oldWidth = getWidth();
    double start = getPositionAlong() - oldWidth / 2.0;
    double end = getPositionAlong() + oldWidth / 2.0;
    if (edge == kStartJambHandle) {
        start = std::clamp(start - distance, spanStart, std::max(spanStart, spanEnd));
    } else {
        end = std::clamp(end + distance, spanStart, std::max(spanStart, spanEnd));
    }
    const double width = end - start;
    if (!(width > 0.0)) {
        return 0;
    }
    setPositionAlong((start + end) / 2.0);
    changeWidth(width);
    adaptShapeToWidth(oldWidth, getWidth());
    // The wall opens its hole to the new jambs; a copy being dragged is in
    // no wall's list and leaves the wall as it is.
    const auto& listed = wall->getOpeningList();
    if (std::find(listed.begin(), listed.end(), this) != listed.end()) {
        wall->update(Wall::kUpdateInPlan);
    }
    return 1;
}
