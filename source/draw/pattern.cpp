/*
 * Keeps the line families of a fill pattern as a set of columns, where entry i of each column
 * belongs to family i, and fills, transforms, mirrors and streams them. resizeFamilies holds the
 * columns and mFamilyCount at one length, which the loops over families rely on. scaleAndRotate
 * ends in normalizeFamilies, which folds angles back by half or full turns and wraps negative
 * shifts; mirrorFamilies does its own angle folding. write puts out a single layout, while read
 * picks the layout by stream version and sizes the columns before readColumns fills them. Damaged
 * counts end in an exception.
 */
#include "draw/pattern.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "model/Visitor.h"

namespace {

constexpr double kPatternPi = 3.14159265358979323846;

// Returns the exception instead of throwing it, so that the throw stays visible at the place where
// the bad value was found.
baseIOStream::exception damaged(const std::string& what)
{
    return baseIOStream::exception(baseIOStream::kBadData, "A fill pattern is damaged: " + what + ".");
}

bool flag16(baseIOStream& stream)
{
    return stream.readInt16() != 0;
}

// Streams below kVersionPatternDoubles hold floats, which are widened here, so the rest of the
// code deals in doubles only.
double readReal(baseIOStream& stream, bool doubles)
{
    return doubles ? stream.readDouble() : double(stream.readFloat());
}

// The count says how many fractions are in use, but the record has a fixed size: the whole array
// is read whatever the count is. Stopping at the count would leave the stream in the middle of the
// record.
void readDotRecord(baseIOStream& stream, bool doubles, patternDots& dots)
{
    const int16_t count = stream.readInt16();
    if (count < 0 || count > patternDots::kMaxDots) {
        throw damaged("a dotted family holds " + std::to_string(count) + " dots, more than " +
                      std::to_string(patternDots::kMaxDots));
    }
    dots.count = count;
    for (double& f : dots.fractions) {
        f = readReal(stream, doubles);
    }
}

// An int32 count that must match the family count and fit in the stream.
void readListCountInPattern(baseIOStream& stream, int32_t families, size_t itemSize)
{
    // The columns were sized from the family count before this runs, and the read loops go by that
    // size. A differing count would put everything after it out of step, so it is refused.
    const int32_t count = stream.readInt32();
    if (count != families) {
        throw damaged("a column holds " + std::to_string(count) + " entries for " + std::to_string(families) +
                      " families");
    }
    stream.checkCount(count, itemSize);
}

void writeList(baseIOStream& stream, const std::vector<double>& list)
{
    stream.writeInt32(int32_t(list.size()));
    for (double value : list) {
        stream.writeDouble(value);
    }
}

} // namespace

// About 2.2e-12. It serves as the tolerance for angles and as the lower bound for the widest
// spacing in scaleAndRotate, where it keeps the division away from zero.
double pattern::epsilon()
{
    static const double value = 10000.0 * std::numeric_limits<double>::epsilon();
    return value;
}

// Copies member by member, so a new member has to be added here too or it keeps its old value in
// the target. The lobject part is not assigned. Both patterns refer to the same mFace afterwards.
pattern& pattern::operator=(const pattern& other)
{
    if (this == &other) {
        return *this;
    }
    mDashSpacingOnAxes = other.mDashSpacingOnAxes;
    mCurrentFamily = other.mCurrentFamily;
    mDashState = other.mDashState;
    mFlipY = other.mFlipY;
    mSurfaceMapped = other.mSurfaceMapped;
    mFamilyCount = other.mFamilyCount;
    mAngle = other.mAngle;
    mPeriod = other.mPeriod;
    mDash = other.mDash;
    mGap = other.mGap;
    mSpacing = other.mSpacing;
    mLineKind = other.mLineKind;
    mOriginX = other.mOriginX;
    mOriginY = other.mOriginY;
    mShift = other.mShift;
    mDots = other.mDots;
    mFirstEdgeHint = other.mFirstEdgeHint;
    mSecondEdgeHint = other.mSecondEdgeHint;
    mOutputTransform = other.mOutputTransform;
    mProjection = other.mProjection;
    mInverseProjection = other.mInverseProjection;
    mUseProjection = other.mUseProjection;
    mCollect3D = other.mCollect3D;
    mPlotLines = other.mPlotLines;
    mFace = other.mFace;
    mVertexCount = other.mVertexCount;
    mOutputPolygon = other.mOutputPolygon;
    mPatternPolygon = other.mPatternPolygon;
    mPatternCoords = other.mPatternCoords;
    mMirrored = other.mMirrored;
    mUAxis = other.mUAxis;
    mVAxis = other.mVAxis;
    mMinU = other.mMinU;
    mMinV = other.mMinV;
    mMaxU = other.mMaxU;
    mMaxV = other.mMaxV;
    return *this;
}

bool pattern::accept(BaseVisitor& visitor) const
{
    return visiting::acceptAs<const pattern, const lobject>(*this, visitor);
}

bool pattern::accept(BaseVisitor& visitor)
{
    return visiting::acceptAs<pattern, lobject>(*this, visitor);
}

// Puts the drawing state back to its starting values but leaves the families alone: mFamilyCount
// and the columns keep their contents. Note the values that do not start at zero: -1 for
// mDashState and both edge hints, 1 for mDashSpacingOnAxes.
void pattern::reset()
{
    mCurrentFamily = 0;
    mDashState = -1;
    mDashSpacingOnAxes = 1;
    mFlipY = 0;
    mSurfaceMapped = 0;
    mFirstEdgeHint = -1;
    mSecondEdgeHint = -1;
    mOutputTransform.setIdentity();
    mProjection.setIdentity();
    mInverseProjection.setIdentity();
    mUseProjection = 0;
    mCollect3D = 0;
    mFace = nullptr;
    mVertexCount = 0;
    mPlotLines.clear();
    mOutputPolygon.clear();
    mPatternPolygon.clear();
    mPatternCoords.clear();
    mMirrored = 0;
    mUAxis = 0;
    mVAxis = 0;
    mMinU = mMinV = mMaxU = mMaxV = 0.0;
}

// Existing families keep their values, and added ones start with zeros and default dots. A
// negative n counts as zero; n has to fit in an int16.
void pattern::resizeFamilies(int32_t n)
{
    n = std::max(n, 0);
    const size_t size = size_t(n);
    mAngle.resize(size, 0.0);
    mPeriod.resize(size, 0.0);
    mDash.resize(size, 0.0);
    mGap.resize(size, 0.0);
    mSpacing.resize(size, 0.0);
    mLineKind.resize(size, 0);
    mOriginX.resize(size, 0.0);
    mOriginY.resize(size, 0.0);
    mShift.resize(size, 0.0);
    mDots.resize(size);
    // Set last: if growing a column throws, the old count still stands and no column is shorter
    // than it.
    mFamilyCount = int16_t(n);
}

// Each array must hold at least n entries after clamping to 0..kMaxFamilies; the clamped count is
// returned so the caller can tell how many were taken. The period is derived, so a dash of 3 and a
// gap of 1 give 4. Dots are not touched: families that existed before keep theirs until setDots
// replaces them.
int32_t pattern::setFamilies(int32_t n, const double* angle, const double* dash, const double* gap,
                             const double* spacing, const int16_t* kind, const double* originX,
                             const double* originY, const double* shift)
{
    n = std::clamp(n, 0, kMaxFamilies);
    if (n != mFamilyCount) {
        resizeFamilies(n);
    }
    for (size_t i = 0; i < size_t(n); ++i) {
        mAngle[i] = angle[i];
        mDash[i] = dash[i];
        mGap[i] = gap[i];
        mPeriod[i] = gap[i] + dash[i];
        mSpacing[i] = spacing[i];
        mLineKind[i] = kind[i];
        mOriginX[i] = originX[i];
        mOriginY[i] = originY[i];
        mShift[i] = shift[i];
    }
    return n;
}

// An unknown family is ignored. Only the first count fractions are replaced, after count is
// clamped to 0..kMaxDots; the entries behind them keep their former values.
void pattern::setDots(int32_t family, int16_t count, const double* fractions)
{
    if (family < 0 || family >= mFamilyCount) {
        return;
    }
    patternDots& dots = mDots[size_t(family)];
    dots.count = std::clamp<int16_t>(count, 0, patternDots::kMaxDots);
    for (int16_t i = 0; i < dots.count; ++i) {
        dots.fractions[size_t(i)] = fractions[i];
    }
}

// Stores the values as given. Unlike setFamilies it does not derive the period, so the caller must
// pass one that agrees with dash and gap. An unknown family is ignored.
void pattern::setFamily(int32_t f, double angle, double period, double dash, double gap, double spacing, int16_t kind,
                        double originX, double originY, double shift, const patternDots& dots)
{
    if (f < 0 || f >= mFamilyCount) {
        return;
    }
    const size_t i = size_t(f);
    mAngle[i] = angle;
    mPeriod[i] = period;
    mDash[i] = dash;
    mGap[i] = gap;
    mSpacing[i] = spacing;
    mLineKind[i] = kind;
    mOriginX[i] = originX;
    mOriginY[i] = originY;
    mShift[i] = shift;
    mDots[i] = dots;
}

// --- Whole-pattern transformations ----------------------------------------------

void pattern::scaleAndRotate(double scale, double angleDegrees)
{
    const double eps = epsilon();
    double factor = scale;
    if (mFace == nullptr) {
        // No family of a plane fill may end up closer than two output units
        // where it was the widest.
        double largest = eps;
        for (double s : mSpacing) {
            largest = std::max(largest, s);
        }
        // With a scale of 0.1 and a widest spacing of 8 the limit is 2 / 8 = 0.25, so the factor
        // becomes 0.25 and the widest spacing ends at 2. A fill with a face uses the scale as it
        // is.
        factor = std::max(scale, 2.0 / largest);
    }
    // All lengths take the same factor, so the proportions of the pattern hold. Angles and dot
    // fractions do not depend on the scale.
    for (size_t i = 0; i < size_t(mFamilyCount); ++i) {
        mPeriod[i] *= factor;
        mDash[i] *= factor;
        mGap[i] *= factor;
        mSpacing[i] *= factor;
        mOriginX[i] *= factor;
        mOriginY[i] *= factor;
        mShift[i] *= factor;
    }
    // The argument is in degrees, but mAngle is in radians. Origins turn about (0, 0) along with
    // the lines: at 90 degrees the origin (1, 0) moves to (0, 1).
    if (std::fabs(angleDegrees) > eps) {
        const double radians = angleDegrees * kPatternPi / 180.0;
        const double c = std::cos(radians);
        const double s = std::sin(radians);
        for (size_t i = 0; i < size_t(mFamilyCount); ++i) {
            const double x = mOriginX[i];
            const double y = mOriginY[i];
            mOriginX[i] = x * c - y * s;
            mOriginY[i] = x * s + y * c;
            mAngle[i] += radians;
        }
    }
    // Needed even without a rotation, since the shifts have to be wrapped against the scaled
    // cycle.
    normalizeFamilies();
}

// A negative per-line shift moved forward by whole cycles into [0, cycle), in
// one step: adding the cycle one at a time takes forever for a large shift
// and a small cycle, and never changes a shift that dwarfs the cycle.
// Positive shifts stay as they are. A shift that cannot be wrapped (not
// finite, or no usable cycle) would only make the dashes of every line
// undefined, so it is taken as no shift.
double pattern::wrappedShift(double shift, double cycle)
{
    if (!std::isfinite(shift)) {
        return 0.0;
    }
    // Written as a negated comparison, like the cycle test below, so that the failing case is the
    // one that returns.
    if (!(shift < 0.0)) {
        return shift;
    }
    if (!std::isfinite(cycle) || !(cycle > 0.0)) {
        return 0.0;
    }
    // fmod keeps the sign of the shift: -7 with a cycle of 4 leaves -3, and adding 4 gives 1. A
    // shift of -8 leaves a negative zero, which the last test turns into plain 0.
    double wrapped = std::fmod(shift, cycle);
    if (wrapped < 0.0) {
        wrapped += cycle;
    }
    // A remainder just below zero rounds up to the whole cycle when it is
    // added; that position is the start of the next cycle.
    if (!(wrapped < cycle) || wrapped == 0.0) {
        wrapped = 0.0;
    }
    return wrapped;
}

// The steps build on each other: the angle is reduced first, then it decides the sign of the
// spacing, then that sign decides the direction of the shift, and only then is the shift wrapped.
void pattern::normalizeFamilies()
{
    const double eps = epsilon();
    for (size_t i = 0; i < size_t(mFamilyCount); ++i) {
        double& angle = mAngle[i];
        // Takes off one turn at most. The tolerance lets an angle just short of a full turn count
        // as zero instead of as a reversed line.
        if (angle > 2.0 * kPatternPi - eps) {
            angle -= 2.0 * kPatternPi;
        }
        // A line turned by half a turn runs the other way, so its dash would start at the wrong
        // end. Moving the origin by one gap along the new direction finds the start of a dash
        // again: at 270 degrees with dash 3 and gap 1, the origin (0, 0) becomes (0, 1) at 90
        // degrees.
        if (angle >= kPatternPi - eps && angle <= 2.0 * kPatternPi) {
            angle -= kPatternPi;
            // The dashes stay where they were.
            mOriginX[i] += std::cos(angle) * mGap[i];
            mOriginY[i] += std::sin(angle) * mGap[i];
        }
        // Spacing ends up non-negative, and a single sign change passes on to the shift. At 120
        // degrees with spacing 5, shift 1 and a cycle of 4, the spacing goes to -5 and back to 5,
        // the shift to -1 and then to 3. A spacing of -5 at that angle changes sign once here and
        // leaves the shift alone.
        if (angle > kPatternPi / 2.0 - eps && angle < kPatternPi + eps) {
            mSpacing[i] = -mSpacing[i];
        }
        if (mSpacing[i] < 0.0) {
            mSpacing[i] = -mSpacing[i];
            mShift[i] = -mShift[i];
        }
        mShift[i] = wrappedShift(mShift[i], std::fabs(mDash[i]) + std::fabs(mGap[i]));
    }
}

// Mirrors left to right, so x changes sign and y stays. Angles are expected in 0 to 2 pi.
void pattern::mirrorFamilies()
{
    const double eps = epsilon();
    for (size_t i = 0; i < size_t(mFamilyCount); ++i) {
        const double period = mDash[i] + mGap[i];
        double& angle = mAngle[i];
        // The two forms keep the result within 0 to 2 pi: 30 degrees becomes 150, and 210 becomes
        // 330.
        angle = angle <= kPatternPi ? kPatternPi - angle : 3.0 * kPatternPi - angle;
        if (std::fabs(angle) < eps) {
            angle = 0.0;
            mOriginX[i] = -mOriginX[i];
            // The shift now runs the other way along the line, so it is replaced by its complement
            // in the cycle: 1 of 4 becomes 3.
            mShift[i] = period - mShift[i];
        } else if (std::fabs(angle - kPatternPi) < eps) {
            angle = 0.0;
            // The line pointed along +x and is kept that way, so the dash must start at its other
            // end. An origin of 2 with dash 3 covers 2 to 5, which mirrors to -5 to -2, and the
            // new origin is -5. The branch above needs no such step, because that line pointed
            // along -x before.
            mOriginX[i] = -mOriginX[i] - mDash[i];
            mShift[i] = period - mShift[i];
        } else {
            if (std::fabs(angle - kPatternPi / 2.0) < eps) {
                mShift[i] = period - mShift[i];
            }
            mOriginX[i] = -mOriginX[i];
        }
    }
}

// --- Stream -----------------------------------------------------------------------

baseIOStream& pattern::write(baseIOStream& stream)
{
    lobject::write(stream);
    stream.writeUInt8(mDashSpacingOnAxes);
    stream.writeInt16(mCurrentFamily);
    stream.writeInt16(mDashState);
    stream.writeUInt8(mFlipY);
    stream.writeInt16(mFamilyCount);
    stream.writeUInt8(mSurfaceMapped);
    stream.writeInt16(mUAxis);
    stream.writeInt16(mVAxis);
    stream.writeDouble(mMinU);
    stream.writeDouble(mMinV);
    stream.writeDouble(mMaxU);
    stream.writeDouble(mMaxV);
    mProjection.write(stream);
    mInverseProjection.write(stream);
    stream.writeInt16(mUseProjection);
    stream.writeInt16(mVertexCount);
    writeList(stream, mAngle);
    writeList(stream, mPeriod);
    writeList(stream, mDash);
    writeList(stream, mGap);
    writeList(stream, mSpacing);
    stream.writeInt32(int32_t(mLineKind.size()));
    for (int16_t kind : mLineKind) {
        stream.writeInt16(kind);
    }
    writeList(stream, mOriginX);
    writeList(stream, mOriginY);
    writeList(stream, mShift);
    stream.writeInt32(int32_t(mDots.size()));
    for (const patternDots& dots : mDots) {
        // The whole fraction array goes out whatever the count is, to give each record the same
        // size.
        stream.writeInt16(dots.count);
        for (double f : dots.fractions) {
            stream.writeDouble(f);
        }
    }
    return stream;
}

// The version tests only choose widths and skip padding; the fields come in the same order as in
// write. A test that picks the wrong width shifts everything read after it.
baseIOStream& pattern::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    lobject::read(stream);
    mDashSpacingOnAxes = (v >= kVersionPatternFlagBytes ? stream.readUInt8() != 0 : flag16(stream)) ? 1 : 0;
    mCurrentFamily = stream.readInt16();
    if (v < kVersionPatternRetiredValueGone) {
        stream.skip(v >= kVersionPatternShortPadWide ? 4 : 2);
    }
    mDashState = stream.readInt16();
    mFlipY = (v >= kVersionPatternFlagBytes ? stream.readUInt8() != 0 : flag16(stream)) ? 1 : 0;
    // Held in a local until the old columns are cleared, so that mFamilyCount never disagrees with
    // them.
    const int16_t families = stream.readInt16();
    if (families < 0) {
        throw damaged("its family count is " + std::to_string(families));
    }
    if (v >= kVersionPatternMappedFlagByte) {
        mSurfaceMapped = stream.readUInt8() != 0 ? 1 : 0;
    } else {
        // Older streams hold this flag as a float; anything but zero counts as set.
        mSurfaceMapped = stream.readFloat() != 0.0f ? 1 : 0;
    }
    if (v < kVersionObjectUnpadded) {
        stream.skip(40);
    }
    mUAxis = stream.readInt16();
    mVAxis = stream.readInt16();
    const bool doubles = v >= kVersionPatternDoubles;
    mMinU = readReal(stream, doubles);
    mMinV = readReal(stream, doubles);
    mMaxU = readReal(stream, doubles);
    mMaxV = readReal(stream, doubles);
    if (v < kVersionPatternProjectionPadGone) {
        stream.skip(4);
    }
    mProjection.read(stream);
    mInverseProjection.read(stream);
    mUseProjection = stream.readInt16();
    if (v < kVersionPatternPadWide) {
        stream.skip(4);
    } else if (v < kVersionPatternPadGone) {
        stream.skip(8);
    }
    if (v < kVersionObjectUnpadded) {
        stream.skip(8);
    }
    mVertexCount = stream.readInt16();
    if (v >= kVersionPatternPadWide && v < kVersionObjectUnpadded) {
        stream.skip(4);
    }
    // Emptied before the count is checked, so a refused count leaves a pattern with no families.
    // It also makes the resize start every entry from zero instead of keeping old values.
    mFamilyCount = 0;
    mAngle.clear();
    mPeriod.clear();
    mDash.clear();
    mGap.clear();
    mSpacing.clear();
    mLineKind.clear();
    mOriginX.clear();
    mOriginY.clear();
    mShift.clear();
    mDots.clear();
    if (v >= kVersionObjectUnpadded) {
        // Every family needs at least its values and kind: refuse a count the
        // rest of the stream cannot hold before anything is allocated.
        const size_t real = doubles ? 8 : 4;
        // Eight real columns, the kind, the dot count and ten fractions make 148 bytes per family
        // with doubles and 76 with floats.
        stream.checkCount(families, 8 * real + 2 + 2 + 10 * real);
    }
    resizeFamilies(families);
    // The fill-time state of a read pattern starts afresh.
    mPatternCoords.clear();
    mPatternPolygon.clear();
    mOutputPolygon.clear();
    // For older versions no columns are read here, and the families keep the zeros from the
    // resize.
    if (v >= kVersionObjectUnpadded) {
        readColumns(stream, v);
    }
    return stream;
}

// The columns must already have mFamilyCount entries, since the loops run over their length. Data
// lies column by column, not family by family, in the order used by write.
void pattern::readColumns(baseIOStream& stream, int32_t v)
{
    const bool counted = v >= kVersionPatternCountedColumns;
    const bool doubles = v >= kVersionPatternDoubles;
    const size_t real = doubles ? 8 : 4;
    const int32_t n = mFamilyCount;
    auto reals = [&](std::vector<double>& list) {
        // Without counts in the stream, the family count alone says where one column ends and the
        // next begins.
        if (counted) {
            readListCountInPattern(stream, n, real);
        }
        for (double& value : list) {
            value = readReal(stream, doubles);
        }
    };
    reals(mAngle);
    reals(mPeriod);
    reals(mDash);
    reals(mGap);
    reals(mSpacing);
    if (counted) {
        readListCountInPattern(stream, n, 2);
    }
    for (int16_t& kind : mLineKind) {
        kind = stream.readInt16();
    }
    reals(mOriginX);
    reals(mOriginY);
    reals(mShift);
    if (counted) {
        readListCountInPattern(stream, n, 2 + 10 * real);
    }
    for (patternDots& dots : mDots) {
        readDotRecord(stream, doubles, dots);
    }
}
