#include "dimensions/DimensionDefaults.h"

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "foundation/Units.h"
#include "model/LayerID.h"

namespace {

bool bit(uint32_t word, int n)
{
    return ((word >> n) & 1U) != 0;
}

// Both fraction switches on: the first can only be on while the second is.
void showFractionsInFull(lengthFormat& format)
{
    format.setReduceFractions(true);
    format.setShowDenominator(true);
}

// Millimetres with grouped digits: the secondary format of every document
// and the primary one of metric documents.
lengthFormat millimetreFormat()
{
    lengthFormat format;
    format.mPrecision = 0;
    format.mDenominator = 10;
    format.mUnitName = "mm";
    format.mSmallUnitName.clear();
    format.mFractional = false;
    format.mFeetInches = false;
    format.mFractionsOnly = false;
    format.mFixedNotation = true;
    format.mLeadingZeros = false;
    format.mTrailingZeros = false;
    format.mShowUnit = false;
    format.mGroupDigits = true;
    format.mGroupSeparator = " ";
    showFractionsInFull(format);
    format.mExactDenominator = true;
    format.mDashSeparator = false;
    return format;
}

// Feet and inches to sixteenths.
lengthFormat feetAndInchesFormat()
{
    lengthFormat format;
    format.mPrecision = 4;
    format.mDenominator = 16;
    format.mUnitName = "'";
    format.mSmallUnitName = "\"";
    format.mFractional = true;
    format.mFeetInches = true;
    format.mFractionsOnly = true;
    format.mFixedNotation = false;
    format.mLeadingZeros = false;
    format.mTrailingZeros = false;
    format.mShowUnit = true;
    format.mGroupDigits = false;
    showFractionsInFull(format);
    format.mExactDenominator = true;
    format.mDashSeparator = false;
    return format;
}

} // namespace

DimensionDefaults::DimensionDefaults()
    : Dimension(0, static_cast<uint16_t>(5 * gStepsPerInch), false),
      mExtensionGap(3.0 * gRoundUnitsPerInch),
      mExtensionOvershoot(3.0 * gRoundUnitsPerInch),
      mExtensionLength(3.0 * gRoundUnitsPerInch),
      mLineOffset(12.0 * gRoundUnitsPerInch)
{
    setDefaultFormats();
}

void DimensionDefaults::assign(const DimensionDefaults& other)
{
    if (this == &other) {
        return;
    }
    Dimension::operator=(other);
    mExtensionGap = other.mExtensionGap;
    mExtensionOvershoot = other.mExtensionOvershoot;
    mExtensionLength = other.mExtensionLength;
    mLineOffset = other.mLineOffset;
    mExtendToObject = other.mExtendToObject;
    mFirstMarkIsReference = other.mFirstMarkIsReference;
    setFont(other.mFont);
}

double DimensionDefaults::getLength(int n) const
{
    switch (n) {
    case 0: return mExtensionGap;
    case 1: return mExtensionOvershoot;
    case 2: return mExtensionLength;
    case 3: return mLineOffset;
    default: throw std::out_of_range("dimension default length");
    }
}

void DimensionDefaults::setLength(int n, double value)
{
    switch (n) {
    case 0: mExtensionGap = value; break;
    case 1: mExtensionOvershoot = value; break;
    case 2: mExtensionLength = value; break;
    case 3: mLineOffset = value; break;
    default: throw std::out_of_range("dimension default length");
    }
}

uint8_t DimensionDefaults::getFlag(int n) const
{
    switch (n) {
    case 0: return mExtendToObject;
    case 1: return mFirstMarkIsReference;
    default: throw std::out_of_range("dimension default flag");
    }
}

void DimensionDefaults::setFlag(int n, uint8_t value)
{
    switch (n) {
    case 0: mExtendToObject = value; break;
    case 1: mFirstMarkIsReference = value; break;
    default: throw std::out_of_range("dimension default flag");
    }
}

// --- Stored form -------------------------------------------------------------------------

baseIOStream& DimensionDefaults::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (v < kVersionDimensionPart) {
        mLayer = -1;
        return stream;
    }
    readDimensionPart(stream);
    if (v < kVersionDimensionLayerInPart) {
        LayerID layer;
        layer.read(stream);
        mLayer = layer.value();
    }
    if (v >= kVersionDimensionDefaultsFormats && v < kVersionDimensionFormatsInPart) {
        mPrimaryFormat.read(stream);
        mSecondaryFormat.read(stream);
        mShowSecondary = stream.readUInt8();
    }
    if (v >= kVersionDimensionDefaultsPlacement && v < kVersionDimensionFormatsInPart) {
        mTextPlacement = stream.readInt32();
    }
    if (v >= kVersionSubDocOwnDimensionForm) {
        mExtensionGap = stream.readDouble();
        mExtensionOvershoot = stream.readDouble();
        mExtensionLength = stream.readDouble();
        mExtendToObject = stream.readUInt8();
        mLineOffset = stream.readDouble();
        mFirstMarkIsReference = stream.readUInt8();
        mFont.read(stream);
    }
    if (v >= kVersionDimensionDefaultsIndicators && v < kVersionDimensionFormatsInPart) {
        mShowRoundingSign = stream.readUInt8();
        mShowApproximateSign = stream.readUInt8();
    }
    return stream;
}

baseIOStream& DimensionDefaults::write(baseIOStream& stream)
{
    writeDimensionPart(stream);
    stream.writeDouble(mExtensionGap);
    stream.writeDouble(mExtensionOvershoot);
    stream.writeDouble(mExtensionLength);
    stream.writeUInt8(mExtendToObject);
    stream.writeDouble(mLineOffset);
    stream.writeUInt8(mFirstMarkIsReference);
    mFont.write(stream);
    return stream;
}

// --- Number formats ------------------------------------------------------------------------

void DimensionDefaults::setDefaultFormats()
{
    if (gUseMetric != 0) {
        mPrimaryFormat = millimetreFormat();
    } else {
        mPrimaryFormat = feetAndInchesFormat();
        // The group separator stays as a new format has it.
        mPrimaryFormat.mGroupSeparator = lengthFormat().mGroupSeparator;
    }
    mSecondaryFormat = millimetreFormat();
}

void DimensionDefaults::setFromLegacyFlags(uint32_t w0, uint32_t w1)
{
    mShowRoundingSign = bit(w1, 16) ? 1 : 0;
    mShowApproximateSign = bit(w1, 17) ? 1 : 0;
    mTextPlacement = bit(w0, 1) ? 1 : 0;
    mShowSecondary = (bit(w0, 2) && bit(w0, 3)) ? 1 : 0;

    lengthFormat primary;
    primary.mSmallUnitName.clear();
    primary.mFeetInches = false;
    primary.mFractionsOnly = false;
    primary.mFixedNotation = false;
    primary.mGroupDigits = false;
    primary.mLeadingZeros = bit(w0, 18);
    primary.mTrailingZeros = bit(w0, 18);
    showFractionsInFull(primary);
    primary.mExactDenominator = true;
    primary.mDashSeparator = false;
    unitConv& units = getUnitConv();
    if (bit(w1, 0)) {
        // Metric numbers.
        primary.mFractional = false;
        primary.mGroupDigits = true;
        primary.mGroupSeparator = " ";
        primary.mFixedNotation = true;
        primary.mShowUnit = false;
        primary.mDenominator = 10;
        if (bit(w1, 13)) {
            primary.mUnitName = units.defaultUnitName(4);
            primary.mPrecision = 3;
        } else if (bit(w1, 11)) {
            primary.mUnitName = units.defaultUnitName(2);
            primary.mPrecision = 0;
        } else if (bit(w1, 12)) {
            primary.mUnitName = units.defaultUnitName(2);
            primary.mPrecision = 3;
        } else {
            primary.mUnitName = units.defaultUnitName(1);
            primary.mPrecision = 0;
        }
    } else {
        // Feet and inches.
        primary.mFractional = true;
        primary.mFractionsOnly = true;
        if (bit(w0, 0)) {
            primary.mDenominator = 8;
            primary.setShowDenominator(false);
            primary.setReduceFractions(false);
        } else {
            primary.mDenominator = bit(w0, 16) ? 16 : 1;
        }
        if (bit(w1, 7) || bit(w1, 8)) {
            primary.mFixedNotation = true;
            primary.mPrecision = 4;
            primary.mFractional = false;
            primary.mFractionsOnly = false;
        }
        primary.mUnitName = "'";
        if (bit(w1, 7)) {
            primary.mTrailingZeros = false;
        } else {
            primary.mSmallUnitName = "\"";
            primary.mFeetInches = true;
        }
        if (mShowSecondary != 0) {
            mTextPlacement = 0;
        }
    }
    mPrimaryFormat = primary;
    mSecondaryFormat = millimetreFormat();
}
