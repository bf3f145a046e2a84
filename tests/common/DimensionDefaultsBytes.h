#pragma once
// The stored form of length formats and dimension defaults as files of older
// versions carry them, built field by field, for tests of readers that meet
// them inside larger records.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/ByteBuilder.h"
#include "dimensions/DimensionDefaults.h"
#include "document/baseIOStream.h"
#include "foundation/lengthFormat.h"
#include "text/fontObj.h"

namespace testing_support {

// Bytes read as a file of the version stores them.
class VersionedBytes : public memoryBufferIOStream {
public:
    VersionedBytes(const std::vector<uint8_t>& bytes, int32_t version) : memoryBufferIOStream(bytes)
    {
        setVersion(version);
    }
};

// A length format as version v stores it.
inline ByteBuilder lengthFormatBytes(const lengthFormat& format, int32_t v)
{
    ByteBuilder b;
    b.i32(format.mPrecision).i32(format.mDenominator).str(format.mUnitName).str(format.mSmallUnitName);
    b.u8(format.mFractional).u8(format.mFeetInches).u8(format.mFractionsOnly);
    if (v >= 1450) {
        b.u8(format.mFixedNotation).u8(format.mLeadingZeros).u8(format.mTrailingZeros).u8(format.mShowUnit);
    }
    if (v >= 1452) {
        b.u8(format.mGroupDigits);
    }
    if (v >= 1454) {
        b.str(format.mGroupSeparator);
    }
    if (v >= 1459) {
        b.u8(format.getReduceFractions()).u8(format.getShowDenominator());
    }
    if (v >= 1479) {
        b.u8(format.mExactDenominator);
    }
    if (v >= 1535) {
        b.u8(format.mDashSeparator);
    }
    return b;
}

// A font as version v stores it (from 300 on): without its character set
// before 1464.
inline std::vector<uint8_t> fontBytesOf(const fontObj& font, int32_t v)
{
    memoryBufferIOStream written;
    fontObj(font).write(written);
    std::vector<uint8_t> bytes = written.bytes();
    if (v < 1464 && !bytes.empty()) {
        bytes.pop_back();
    }
    return bytes;
}

// Dimension defaults as version v stores them.
inline std::vector<uint8_t> dimensionDefaultsBytes(const DimensionDefaults& d, int32_t v)
{
    ByteBuilder b;
    if (v < 1431) {
        return b.get();
    }
    if (v >= 1458) {
        b.i32(d.mLayer);
    }
    b.u8(d.mArrowStyle).u16(d.mArrowSize).u8(d.mArrowColor.flags & 1);
    b.u8(d.mArrowColor.colour.red).u8(d.mArrowColor.colour.green).u8(d.mArrowColor.colour.blue);
    if (v >= 1473) {
        b.append(lengthFormatBytes(d.mPrimaryFormat, v)).append(lengthFormatBytes(d.mSecondaryFormat, v));
        b.u8(d.mShowSecondary).i32(d.mTextPlacement).u8(d.mShowRoundingSign).u8(d.mShowApproximateSign);
        b.u8(d.mPrimaryFromDefaults).u8(d.mSecondaryFromDefaults);
    }
    if (v >= 1478) {
        if (v < 1492) {
            b.zeros(6);
        }
        b.u8(d.mIndicatorsFromDefaults);
    }
    if (v < 1458) {
        b.i32(d.mLayer);
    }
    if (v >= 1436 && v < 1473) {
        b.append(lengthFormatBytes(d.mPrimaryFormat, v)).append(lengthFormatBytes(d.mSecondaryFormat, v));
        b.u8(d.mShowSecondary);
    }
    if (v >= 1452 && v < 1473) {
        b.i32(d.mTextPlacement);
    }
    if (v >= 1456) {
        b.f64(d.mExtensionGap).f64(d.mExtensionOvershoot).f64(d.mExtensionLength).u8(d.mExtendToObject);
        b.f64(d.mLineOffset).u8(d.mFirstMarkIsReference);
        b.append(fontBytesOf(d.getFont(), v));
    }
    if (v >= 1468 && v < 1473) {
        b.u8(d.mShowRoundingSign).u8(d.mShowApproximateSign);
    }
    return b.get();
}

// The bytes with the first copy of new dimension defaults as this program
// writes them replaced by their form in version v; the bytes unchanged when
// they hold none.
inline std::vector<uint8_t> withDimensionDefaultsOf(std::vector<uint8_t> bytes, int32_t v)
{
    const DimensionDefaults fresh;
    memoryBufferIOStream written;
    DimensionDefaults(fresh).write(written);
    const std::vector<uint8_t>& now = written.bytes();
    const auto at = std::search(bytes.begin(), bytes.end(), now.begin(), now.end());
    if (at == bytes.end()) {
        return bytes;
    }
    const std::vector<uint8_t> old = dimensionDefaultsBytes(fresh, v);
    const auto offset = at - bytes.begin();
    bytes.erase(at, at + static_cast<long>(now.size()));
    bytes.insert(bytes.begin() + offset, old.begin(), old.end());
    return bytes;
}

} // namespace testing_support
