/*
 * Holds the geometry, stored form and pairwise rules of a height segment, a straight line of
 * height over position along a wall. Cuts go through moveEnd, which keeps a sloped line in place
 * while one end slides, and getLine supplies the slope and intercept that crossingPosition and
 * canMerge compare. compareOverlap says which of two segments governs and may split the second;
 * subtract, canMerge and joinWith change the segments they work on and leave list upkeep to the
 * caller.
 */
#include "wall/WallHeightSegment.h"

#include <algorithm>
#include <cmath>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "roof/Roof.h"

// Works from the old ends, so the line stays put: heights 100 to 120 over 0 to 10 with end 1 moved
// to 5 give 110 there. Level or very short segments keep their height, which avoids dividing by a
// tiny span.
void WallHeightSegment::moveEnd(int end, double position)
{
    if (end != 0 && end != 1) {
        return;
    }
    const double span = mPositions[1] - mPositions[0];
    if (mHeights[0] != mHeights[1] && std::fabs(span) > 0.001) {
        const double slope = (mHeights[1] - mHeights[0]) / span;
        mHeights[end] = mHeights[0] + slope * (position - mPositions[0]);
    }
    mPositions[end] = position;
}

void WallHeightSegment::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    const bool wide = v >= kVersionHeightSegmentWide;
    mKind = wide ? stream.readInt16() : stream.readInt8();
    if (v < kVersionHeightSegmentKind100 && mKind == 100) {
        mKind = 0;
    }
    if (v < kVersionHeightSegmentUnpadded) {
        stream.skip(1);
    }
    const uint8_t flags = stream.readUInt8();
    mFlags = static_cast<uint8_t>((mFlags & ~kStoredFlags) | (flags & kStoredFlags));
    mSourceType = wide ? stream.readInt16() : stream.readUInt8();
    if (v >= kVersionHeightSegmentSource) {
        mSource.readIdentity(stream);
    } else if (mSourceType == 31) {
        // Records from before the source reference mark with 31 what kSourceRoof marks now.
        mSourceType = 50;
    }
    mHeights[0] = stream.readDouble();
    mHeights[1] = stream.readDouble();
    mPositions[0] = stream.readDouble();
    mPositions[1] = stream.readDouble();
    if (v < kVersionObjectUnpadded) {
        stream.skip(4);
    }
    mFirstLayer = wide ? stream.readInt16() : stream.readUInt8();
    mLastLayer = wide ? stream.readInt16() : stream.readUInt8();
    // The flags byte is consumed in every version to keep the stream in step, but the stored bits
    // of older records are dropped.
    if (v < kVersionHeightSegmentFlags) {
        mFlags = static_cast<uint8_t>(mFlags & ~kStoredFlags);
    }
}

// There is no version test, so order and widths must match what read expects of the newest
// version.
void WallHeightSegment::write(baseIOStream& stream) const
{
    stream.writeInt16(static_cast<int16_t>(mKind));
    stream.writeUInt8(static_cast<uint8_t>(mFlags & kStoredFlags));
    stream.writeInt16(mSourceType);
    mSource.writeIdentity(stream);
    stream.writeDouble(mHeights[0]);
    stream.writeDouble(mHeights[1]);
    stream.writeDouble(mPositions[0]);
    stream.writeDouble(mPositions[1]);
    stream.writeInt16(mFirstLayer);
    stream.writeInt16(mLastLayer);
}

// Numbers are compared exactly; the source counts by id alone, whereas sameSource also compares
// the cached object.
bool WallHeightSegment::operator==(const WallHeightSegment& other) const
{
    return mKind == other.mKind && mHeights[0] == other.mHeights[0] && mHeights[1] == other.mHeights[1] &&
           mPositions[0] == other.mPositions[0] && mPositions[1] == other.mPositions[1] &&
           mFirstLayer == other.mFirstLayer && mLastLayer == other.mLastLayer && mSourceType == other.mSourceType &&
           (mFlags & kStoredFlags) == (other.mFlags & kStoredFlags) &&
           mSource.getTargetID() == other.mSource.getTargetID();
}

void WallHeightSegment::init(int32_t kind, double height, int16_t layer, double start, double end)
{
    *this = WallHeightSegment();
    mKind = kind;
    mHeights[0] = mHeights[1] = height;
    mFirstLayer = mLastLayer = layer;
    if (end > start) {
        mPositions[0] = start;
        mPositions[1] = end;
    }
}

double WallHeightSegment::heightAt(double position) const
{
    const double span = mPositions[1] - mPositions[0];
    if (mHeights[0] == mHeights[1] || !(span > 0.0)) {
        return mHeights[0];
    }
    return mHeights[0] + (mHeights[1] - mHeights[0]) * (position - mPositions[0]) / span;
}

// Heights 100 to 120 over 0 to 10 reach 105 at 2.5. The result may lie outside the segment, and
// with flat set the 0 is no position, so test flat first.
double WallHeightSegment::positionAtHeight(double height, bool& flat) const
{
    flat = std::fabs(mHeights[1] - mHeights[0]) < 0.01;
    if (flat) {
        return 0.0;
    }
    return mPositions[0] + (height - mHeights[0]) * (mPositions[1] - mPositions[0]) / (mHeights[1] - mHeights[0]);
}

void WallHeightSegment::getLine(double& slope, double& intercept) const
{
    const double span = mPositions[1] - mPositions[0];
    if (span == 0.0) {
        slope = 0.0;
        intercept = mHeights[0];
        return;
    }
    slope = (mHeights[1] - mHeights[0]) / span;
    // Height of the line at position 0: 100 to 120 over 10 to 20 gives slope 2 and intercept 80.
    intercept = mHeights[0] - slope * mPositions[0];
}

double WallHeightSegment::crossingPosition(const WallHeightSegment& other, bool& none) const
{
    const double shortest = 0.1 * gRoundUnitsPerInch;
    double slopeA = 0.0;
    double interceptA = 0.0;
    double slopeB = 0.0;
    double interceptB = 0.0;
    getLine(slopeA, interceptA);
    other.getLine(slopeB, interceptB);
    none = getLength() < shortest || other.getLength() < shortest || std::fabs(slopeA - slopeB) < 0.01;
    if (none) {
        return 0.0;
    }
    // Slope 1 with intercept 0 meets slope 0 with intercept 50 at 50. The lines are unbounded, so
    // callers must check or clamp the result.
    return (interceptB - interceptA) / (slopeA - slopeB);
}

// For 0 to 10, another at 8 to 20 gives code 0 and gap -2. When both end together, an earlier
// start of the other gives 1, not 4.
int WallHeightSegment::gapTo(const WallHeightSegment& other, double& gap) const
{
    if (other.mPositions[1] > mPositions[1] && other.mPositions[0] >= mPositions[0]) {
        gap = other.mPositions[0] - mPositions[1];
        return 0;
    }
    if (other.mPositions[1] <= mPositions[1] && other.mPositions[0] < mPositions[0]) {
        gap = mPositions[0] - other.mPositions[1];
        return 1;
    }
    gap = 0.0;
    return 4;
}

bool WallHeightSegment::layersOverlap(const WallHeightSegment& other) const
{
    return mFirstLayer <= other.mLastLayer && other.mFirstLayer <= mLastLayer;
}

bool WallHeightSegment::appliesToSide(int side) const
{
    switch (side) {
    case 0:
        return mFirstLayer == 0;
    case 1:
        return mFirstLayer > 0;
    case 5:
        return true;
    default:
        return false;
    }
}

bool WallHeightSegment::isTopKind(bool topFlag) const
{
    return mKind == kTop || mKind == kRoofHeight || mKind == kPendingTop || (mKind == kPonySplit && topFlag);
}

int WallHeightSegment::compareOverlap(const WallHeightSegment& a, WallHeightSegment& b, WallHeightSegment& remainder,
                                      bool topFlag)
{
    remainder.mKind = kEmpty;
    if (a.mPositions[1] <= b.mPositions[0] || b.mPositions[1] <= a.mPositions[0]) {
        return 1;
    }
    const double inch = gRoundUnitsPerInch;
    const double t = 0.1 * inch;
    double d = 0.0;
    const bool flatA = std::fabs(a.mHeights[1] - a.mHeights[0]) < inch;
    const bool flatB = std::fabs(b.mHeights[1] - b.mHeights[0]) < inch;
    if (flatA && flatB) {
        d = a.mHeights[0] - b.mHeights[0];
    } else {
        const double from = std::max(a.mPositions[0], b.mPositions[0]);
        const double to = std::min(a.mPositions[1], b.mPositions[1]);
        const double aFrom = a.heightAt(from);
        const double aTo = a.heightAt(to);
        const double bFrom = b.heightAt(from);
        const double bTo = b.heightAt(to);
        if (std::fabs(aFrom - bFrom) + std::fabs(aTo - bTo) < inch) {
            // The fixed 10 and -10 only tell which line is higher, not by how much.
            d = 0.0;
        } else if (!(aFrom <= bFrom - t || aTo <= bTo - t)) {
            d = 10.0;
        } else if (aFrom >= bFrom + t || aTo >= bTo + t) {
            // The lines cross: the second is split where they do, so that
            // each piece lies wholly on one side of the first.
            bool none = false;
            const double x = a.crossingPosition(b, none);
            if (none || x < from || x > to) {
                reportInternalError(__FILE__, __LINE__, 314000410);
            }
            // Both pieces are cut from the full second segment and so keep its slope. A first
            // level at 100 and a second rising 80 to 120 over 0 to 10 cross at 5: b keeps 0 to 5,
            // the remainder 5 to 10. The result speaks for b's piece alone.
            remainder = b;
            b.moveEnd(1, x);
            remainder.moveEnd(0, x);
            d = aFrom > bFrom ? 10.0 : -10.0;
        } else {
            d = -10.0;
        }
    }
    int result = d > inch ? 1 : (d < -inch ? -1 : 0);
    // Among tops the lower line governs, among other kinds the higher, so tops turn the sign.
    if (a.isTopKind(topFlag)) {
        result = -result;
    }
    // Runs last to override the heights: a first segment of roof height yields to an overlapping
    // one of another kind.
    if (a.mKind == kRoofHeight && b.mKind != kRoofHeight) {
        result = -1;
    }
    return result;
}

int WallHeightSegment::subtract(const WallHeightSegment& other, WallHeightSegment& remainder)
{
    if (!(mPositions[0] < other.mPositions[1]) || !(other.mPositions[0] < mPositions[1])) {
        return 2;
    }
    if (mPositions[0] < other.mPositions[0]) {
        if (mPositions[1] <= other.mPositions[1]) {
            moveEnd(1, other.mPositions[0]);
            return 2;
        }
        // Copied before the cut so the right piece keeps the slope: 0 to 10 less 4 to 6 leaves 0
        // to 4 and 6 to 10. In the other cases the remainder is not touched.
        remainder = *this;
        moveEnd(1, other.mPositions[0]);
        remainder.moveEnd(0, other.mPositions[1]);
        return 3;
    }
    if (mPositions[1] <= other.mPositions[1]) {
        mKind = kEmpty;
        return 1;
    }
    moveEnd(0, other.mPositions[1]);
    return 2;
}

namespace {
constexpr double kHeightListEpsilon = 1.1920928955078125e-07;

bool sameSource(const SmartIDPtr<polyLineS>& a, const SmartIDPtr<polyLineS>& b)
{
    return a.getTargetID() == b.getTargetID() && a.getCachedObject() == b.getCachedObject();
}
} // namespace

// A true answer means this segment has already grown over the other's stretch; the other is
// unchanged and left for the caller to drop.
bool WallHeightSegment::canMerge(const WallHeightSegment& other)
{
    if (mKind != other.mKind || (mFlags & kStoredFlags) != (other.mFlags & kStoredFlags) ||
        mSourceType != other.mSourceType || !sameSource(mSource, other.mSource) || mFirstLayer != other.mFirstLayer ||
        mLastLayer != other.mLastLayer) {
        return false;
    }
    const double laterStart = std::max(mPositions[0], other.mPositions[0]);
    const double earlierEnd = std::min(mPositions[1], other.mPositions[1]);
    // A positive difference is a gap: 0 to 10 and 12 to 20 give 2 and fail.
    if (laterStart - earlierEnd > kHeightListEpsilon) {
        return false;
    }
    double slopeA = 0.0;
    double interceptA = 0.0;
    double slopeB = 0.0;
    double interceptB = 0.0;
    getLine(slopeA, interceptA);
    other.getLine(slopeB, interceptB);
    // Slope alone would let parallel lines at different heights merge.
    if (std::fabs(slopeA - slopeB) > kHeightListEpsilon || std::fabs(interceptA - interceptB) > kHeightListEpsilon) {
        return false;
    }
    if (other.mPositions[0] < mPositions[0]) {
        mPositions[0] = other.mPositions[0];
        mHeights[0] = other.mHeights[0];
    }
    if (other.mPositions[1] > mPositions[1]) {
        mPositions[1] = other.mPositions[1];
        mHeights[1] = other.mHeights[1];
    }
    return true;
}

void WallHeightSegment::joinWith(WallHeightSegment& next)
{
    if (!(mPositions[1] < next.mPositions[0])) {
        return;
    }
    bool none = false;
    const double crossing = crossingPosition(next, none);
    double meeting = 0.0;
    if (none) {
        // Tops meet on the lower line, bottoms on the higher one.
        const bool nextHigher = next.mHeights[0] > mHeights[1];
        const bool lowerWins = mKind == kTop || mKind == kRoofHeight || mKind == kPonySplit;
        // With a top at 100 ending at 10 and the next at 120 starting at 14, the lower one is
        // stretched to 14.
        meeting = nextHigher == lowerWins ? next.mPositions[0] : mPositions[1];
    } else {
        // Clamping to the gap keeps either segment from being shortened; the early return ensures
        // the bounds are in order.
        meeting = std::clamp(crossing, mPositions[1], next.mPositions[0]);
    }
    moveEnd(1, meeting);
    next.moveEnd(0, meeting);
}

polyLineS* WallHeightSegment::getSourceObject() const
{
    return mSource.getObject().get();
}

Roof* WallHeightSegment::getSourceRoof() const
{
    return dynamic_cast<Roof*>(getSourceObject());
}

// Reference and type are set together because canMerge and operator== compare both.
void WallHeightSegment::setSourceObject(polyLineS* object)
{
    mSource = SmartIDPtr<polyLineS>(object);
    mSourceType = object == nullptr ? 0 : object->getRecordType();
}
