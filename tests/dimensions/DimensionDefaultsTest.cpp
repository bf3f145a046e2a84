// The attribute part of dimensions and the plan's dimension defaults: the
// defaults of each unit system, settings that follow the plan, the stored
// form of every layout, and the number settings of old option words.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ByteBuilder.h"
#include "common/DimensionDefaultsBytes.h"
#include "dimensions/Dimension.h"
#include "dimensions/DimensionDefaults.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"

namespace {

using testing_support::ByteBuilder;
using testing_support::VersionedBytes;
using testing_support::lengthFormatBytes;

// A document with defaults and one floor.
struct DimensionPlan {
    explicit DimensionPlan(bool metric) : units(metric)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
    }
    plan& floor() { return *document.getFloorPlan(1); }
    // Changes the floor's arrow defaults.
    void setArrowDefaults(uint8_t style, uint16_t size, const rgbColor& colour)
    {
        DimensionDefaults defaults = floor().getDimensionDefaults();
        defaults.mArrowStyle = style;
        defaults.mArrowSize = size;
        defaults.mArrowColor = byLayerColor(colour, false);
        floor().setDimensionDefaults(defaults);
    }
    UnitSystemGuard units;
    Document document;
};

std::vector<uint8_t> bytesOf(const lengthFormat& format)
{
    memoryBufferIOStream out;
    format.write(out);
    return out.bytes();
}


lengthFormat formatWithPrecision(int32_t precision)
{
    lengthFormat format;
    format.mPrecision = precision;
    format.mUnitName = "u" + std::to_string(precision);
    return format;
}

} // namespace

TEST(DimensionDefaultsValues, EachUnitSystemHasItsArrowExtensionsAndFormats)
{
    struct Case {
        bool metric;
        uint16_t arrowSize;
        double extension;
        double offset;
    };
    for (const Case c : {Case{false, 80, 3.0, 12.0}, Case{true, 125, 7.5, 30.0}}) {
        SCOPED_TRACE(c.metric);
        UnitSystemGuard units(c.metric);
        const DimensionDefaults defaults;
        EXPECT_EQ(defaults.mArrowStyle, 0);
        EXPECT_EQ(defaults.mArrowSize, c.arrowSize);
        EXPECT_FALSE(defaults.mArrowColor.isByLayer());
        EXPECT_EQ(defaults.mPrimaryFromDefaults, 0);
        EXPECT_EQ(defaults.mIndicatorsFromDefaults, 0);
        EXPECT_EQ(defaults.mLayer, -1);
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(defaults.getLength(n), c.extension) << n;
        }
        EXPECT_EQ(defaults.mLineOffset, c.offset);
        EXPECT_EQ(defaults.mExtendToObject, 1);
        EXPECT_EQ(defaults.mFirstMarkIsReference, 0);

        lengthFormat millimetres;
        millimetres.mPrecision = 0;
        millimetres.mDenominator = 10;
        millimetres.mUnitName = "mm";
        millimetres.mSmallUnitName = "";
        millimetres.mFractional = millimetres.mFeetInches = millimetres.mFractionsOnly = false;
        millimetres.mFixedNotation = true;
        millimetres.mLeadingZeros = millimetres.mTrailingZeros = millimetres.mShowUnit = false;
        millimetres.mGroupDigits = true;
        millimetres.mGroupSeparator = " ";
        EXPECT_EQ(bytesOf(defaults.mSecondaryFormat), bytesOf(millimetres));
        if (c.metric) {
            EXPECT_EQ(bytesOf(defaults.mPrimaryFormat), bytesOf(millimetres));
        } else {
            lengthFormat feet;
            feet.mPrecision = 4;
            feet.mDenominator = 16;
            feet.mUnitName = "'";
            feet.mSmallUnitName = "\"";
            feet.mFractional = feet.mFeetInches = feet.mFractionsOnly = true;
            feet.mFixedNotation = feet.mLeadingZeros = feet.mTrailingZeros = false;
            feet.mShowUnit = true;
            feet.mGroupDigits = false;
            EXPECT_EQ(bytesOf(defaults.mPrimaryFormat), bytesOf(feet));
        }
    }
}

TEST(DimensionDefaultsValues, SettingsEqualToThePlansStoreTheMarkerAndFollowLaterChanges)
{
    DimensionPlan d(false);
    d.setArrowDefaults(13, 40, rgbColor(10, 20, 30));
    const basePlan* plan = &d.floor();

    Dimension dimension;
    EXPECT_EQ(dimension.getArrowStyle(plan), 13);
    EXPECT_EQ(dimension.getArrowSize(plan), 40);
    EXPECT_TRUE(dimension.getArrowColor(plan).colour == rgbColor(10, 20, 30));
    // Without a plan the markers and the own colour answer.
    EXPECT_EQ(dimension.getArrowStyle(nullptr), 255);
    EXPECT_EQ(dimension.getArrowSize(nullptr), 32766);
    EXPECT_TRUE(dimension.getArrowColor(nullptr) == byLayerColor());

    dimension.setArrowStyle(plan, 13);
    dimension.setArrowSize(plan, uint16_t(40));
    dimension.setArrowColor(plan, byLayerColor(rgbColor(10, 20, 30), false));
    EXPECT_EQ(dimension.mArrowStyle, 255);
    EXPECT_EQ(dimension.mArrowSize, 32766);
    EXPECT_TRUE(dimension.mArrowColor.isByLayer());
    EXPECT_TRUE(dimension.usesDefaultArrowSize());

    d.setArrowDefaults(22, 64, rgbColor(1, 2, 3));
    EXPECT_EQ(dimension.getArrowStyle(plan), 22);
    EXPECT_EQ(dimension.getArrowSize(plan), 64);
    EXPECT_TRUE(dimension.getArrowColor(plan).colour == rgbColor(1, 2, 3));

    // Other values are kept as they are.
    dimension.setArrowStyle(plan, 14);
    dimension.setArrowSize(plan, uint16_t(65));
    dimension.setArrowColor(plan, byLayerColor(rgbColor(1, 2, 4), true));
    EXPECT_EQ(dimension.mArrowStyle, 14);
    EXPECT_EQ(dimension.mArrowSize, 65);
    EXPECT_FALSE(dimension.mArrowColor.isByLayer());
    d.setArrowDefaults(14, 65, rgbColor(0, 0, 0));
    EXPECT_EQ(dimension.mArrowStyle, 14) << "a stored value stays a value";
}

TEST(DimensionDefaultsValues, DefaultsAnswerTheirOwnValuesAndNeverStandForADefault)
{
    DimensionPlan d(false);
    d.setArrowDefaults(13, 40, rgbColor(10, 20, 30));
    DimensionDefaults own;
    own.mArrowStyle = 7;
    own.mArrowSize = 55;
    own.mArrowColor = byLayerColor(rgbColor(9, 9, 9), false);
    const basePlan* plan = &d.floor();
    EXPECT_EQ(own.getDefaultArrowStyle(plan), 7);
    EXPECT_EQ(own.getDefaultArrowSize(plan), 55);
    EXPECT_TRUE(own.getDefaultArrowColor(plan).colour == rgbColor(9, 9, 9));
    EXPECT_FALSE(own.isDefaultArrowStyle(plan, 7));
    EXPECT_FALSE(own.isDefaultArrowSize(plan, 55));
    EXPECT_FALSE(own.isDefaultArrowColor(plan, byLayerColor(rgbColor(9, 9, 9), false)));
    own.setArrowStyle(plan, 7);
    EXPECT_EQ(own.mArrowStyle, 7);

    uint8_t style = 0;
    int16_t size = 0;
    byLayerColor colour;
    d.floor().getDimensionArrowDefaults(style, size, colour);
    EXPECT_EQ(style, 13);
    EXPECT_EQ(size, 40);
    EXPECT_TRUE(colour.colour == rgbColor(10, 20, 30));
}

TEST(DimensionDefaultsStream, EveryFieldComesBackFromTheNewestLayout)
{
    UnitSystemGuard units(false);
    DimensionDefaults written;
    written.mLayer = 41;
    written.mArrowStyle = 23;
    written.mArrowSize = 77;
    written.mArrowColor = byLayerColor(rgbColor(4, 5, 6), false);
    written.mPrimaryFormat = formatWithPrecision(2);
    written.mSecondaryFormat = formatWithPrecision(3);
    written.mShowSecondary = 1;
    written.mTextPlacement = 2;
    written.mShowRoundingSign = 1;
    written.mShowApproximateSign = 1;
    written.mPrimaryFromDefaults = 1;
    written.mSecondaryFromDefaults = 0;
    written.mIndicatorsFromDefaults = 1;
    written.mExtensionGap = 1.25;
    written.mExtensionOvershoot = 2.5;
    written.mExtensionLength = 3.75;
    written.mLineOffset = 20.0;
    written.mExtendToObject = 0;
    written.mFirstMarkIsReference = 1;
    fontObj font;
    font.setFaceName("Courier New");
    written.setFont(font);
    memoryBufferIOStream out;
    out.setVersion(1537);
    written.write(out);

    VersionedBytes in(out.bytes(), 1537);
    DimensionDefaults read;
    read.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    memoryBufferIOStream again;
    again.setVersion(1537);
    read.write(again);
    EXPECT_EQ(again.bytes(), out.bytes());
    EXPECT_EQ(read.mLayer, 41);
    EXPECT_EQ(read.mTextPlacement, 2);
    EXPECT_EQ(read.mLineOffset, 20.0);
    EXPECT_EQ(read.mFirstMarkIsReference, 1);
    EXPECT_EQ(read.getFont().getFaceName(), "Courier New");
}

TEST(DimensionDefaultsStream, OlderLayoutsReadWhatTheyCarry)
{
    UnitSystemGuard units(false);
    const DimensionDefaults fresh;
    // Before the attribute part: nothing is read, the layer is -1.
    {
        VersionedBytes in({1, 2, 3}, 1430);
        DimensionDefaults read;
        read.mLayer = 5;
        read.read(in);
        EXPECT_EQ(in.remaining(), 3u);
        EXPECT_EQ(read.mLayer, -1);
        EXPECT_EQ(read.mArrowSize, fresh.mArrowSize);
    }
    // 1457: style, size and colour, then the layer, the formats of that
    // version, placement, the six values and the font; no indicators.
    {
        const int32_t v = 1457;
        ByteBuilder b;
        b.u8(19).u16(90).u8(0).u8(7).u8(8).u8(9);
        b.i32(36);
        b.append(lengthFormatBytes(formatWithPrecision(5), v)).append(lengthFormatBytes(formatWithPrecision(6), v)).u8(1);
        b.i32(1);
        b.f64(1.5).f64(2.5).f64(3.5).u8(0).f64(9.0).u8(1);
        b.append(testing_support::fontBytesOf(fontObj(), v));
        VersionedBytes in(b.get(), v);
        DimensionDefaults read;
        read.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(read.mArrowStyle, 19);
        EXPECT_EQ(read.mArrowSize, 90);
        EXPECT_TRUE(read.mArrowColor.colour == rgbColor(7, 8, 9));
        EXPECT_EQ(read.mLayer, 36);
        EXPECT_EQ(read.mPrimaryFormat.mPrecision, 5);
        EXPECT_EQ(read.mSecondaryFormat.mUnitName, "u6");
        EXPECT_EQ(read.mShowSecondary, 1);
        EXPECT_EQ(read.mTextPlacement, 1);
        EXPECT_EQ(read.mExtensionLength, 3.5);
        EXPECT_EQ(read.mExtendToObject, 0);
        EXPECT_EQ(read.mLineOffset, 9.0);
        EXPECT_EQ(read.mShowRoundingSign, 0);
    }
    // 1468: the indicators follow the six values.
    {
        const int32_t v = 1468;
        ByteBuilder b;
        b.i32(3).u8(19).u16(90).u8(0).u8(7).u8(8).u8(9);
        b.append(lengthFormatBytes(lengthFormat(), v)).append(lengthFormatBytes(lengthFormat(), v)).u8(0);
        b.i32(2);
        b.f64(1.5).f64(2.5).f64(3.5).u8(1).f64(9.0).u8(0);
        b.append(testing_support::fontBytesOf(fontObj(), v));
        b.u8(1).u8(1);
        VersionedBytes in(b.get(), v);
        DimensionDefaults read;
        read.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(read.mLayer, 3);
        EXPECT_EQ(read.mTextPlacement, 2);
        EXPECT_EQ(read.mShowRoundingSign, 1);
        EXPECT_EQ(read.mShowApproximateSign, 1);
    }
}

TEST(DimensionDefaultsStream, TheAttributePartSkipsTheSixBytesOfItsMiddleVersions)
{
    for (const int32_t v : {1477, 1478, 1491, 1492}) {
        SCOPED_TRACE(v);
        ByteBuilder b;
        b.i32(12).u8(3).u16(50).u8(1).u8(1).u8(2).u8(3);
        b.append(lengthFormatBytes(formatWithPrecision(1), v)).append(lengthFormatBytes(formatWithPrecision(2), v));
        b.u8(1).i32(1).u8(1).u8(0).u8(0).u8(0);
        if (v >= 1478 && v < 1492) {
            b.i32(-1).u8(0xEE).u8(0xEE);
        }
        if (v >= 1478) {
            b.u8(0);
        }
        b.u8(0xAB);
        VersionedBytes in(b.get(), v);
        Dimension read;
        read.readDimensionPart(in);
        EXPECT_EQ(in.readUInt8(), 0xAB) << "the part ends where it should";
        EXPECT_EQ(read.mLayer, 12);
        EXPECT_TRUE(read.mArrowColor.isByLayer());
        EXPECT_EQ(read.mSecondaryFormat.mPrecision, 2);
        EXPECT_EQ(read.mPrimaryFromDefaults, 0);
        EXPECT_EQ(read.mIndicatorsFromDefaults, v >= 1478 ? 0 : 1);
    }
}

TEST(DimensionDefaultsLegacy, OldOptionWordsGiveTheNumberSettings)
{
    UnitSystemGuard units(false);
    {
        DimensionDefaults d;
        d.setFromLegacyFlags(0x1u, 0);
        EXPECT_EQ(d.mPrimaryFormat.mDenominator, 8);
        EXPECT_FALSE(d.mPrimaryFormat.getReduceFractions());
        EXPECT_FALSE(d.mPrimaryFormat.getShowDenominator());
        EXPECT_EQ(d.mPrimaryFormat.mUnitName, "'");
        EXPECT_EQ(d.mPrimaryFormat.mSmallUnitName, "\"");
        EXPECT_TRUE(d.mPrimaryFormat.mFeetInches);
    }
    {
        DimensionDefaults d;
        d.setFromLegacyFlags(0x10000u, 0);
        EXPECT_EQ(d.mPrimaryFormat.mDenominator, 16);
        EXPECT_TRUE(d.mPrimaryFormat.getShowDenominator());
    }
    // Secondary numbers shown and numbers above the line.
    {
        DimensionDefaults d;
        d.setFromLegacyFlags(0xEu, 0);
        EXPECT_EQ(d.mShowSecondary, 1);
        EXPECT_EQ(d.mTextPlacement, 0) << "feet and inches with a secondary number stay in the line";
    }
    {
        DimensionDefaults d;
        d.setFromLegacyFlags(0xEu, 0x1u);
        EXPECT_EQ(d.mShowSecondary, 1);
        EXPECT_EQ(d.mTextPlacement, 1);
        EXPECT_EQ(d.mPrimaryFormat.mDenominator, 10);
        EXPECT_TRUE(d.mPrimaryFormat.mGroupDigits);
        EXPECT_EQ(d.mPrimaryFormat.mGroupSeparator, " ");
        EXPECT_EQ(d.mPrimaryFormat.mUnitName, getUnitConv().defaultUnitName(1));
    }
    // Decimal feet: bit 7 of the second word drops the inch part.
    {
        DimensionDefaults d;
        d.setFromLegacyFlags(0x40000u, 0x80u | 0x30000u);
        EXPECT_EQ(d.mPrimaryFormat.mPrecision, 4);
        EXPECT_TRUE(d.mPrimaryFormat.mFixedNotation);
        EXPECT_FALSE(d.mPrimaryFormat.mFractional);
        EXPECT_FALSE(d.mPrimaryFormat.mFeetInches);
        EXPECT_TRUE(d.mPrimaryFormat.mLeadingZeros);
        EXPECT_FALSE(d.mPrimaryFormat.mTrailingZeros);
        EXPECT_EQ(d.mShowRoundingSign, 1);
        EXPECT_EQ(d.mShowApproximateSign, 1);
        EXPECT_EQ(d.mShowSecondary, 0);
    }
    // Metric unit choices, first matching bit.
    struct UnitCase {
        uint32_t w1;
        int unit;
        int32_t precision;
    };
    for (const UnitCase c : {UnitCase{0x1u | 0x2000u | 0x800u, 4, 3}, UnitCase{0x1u | 0x800u | 0x1000u, 2, 0},
                             UnitCase{0x1u | 0x1000u, 2, 3}, UnitCase{0x1u, 1, 0}}) {
        DimensionDefaults d;
        d.setFromLegacyFlags(0, c.w1);
        EXPECT_EQ(d.mPrimaryFormat.mUnitName, getUnitConv().defaultUnitName(c.unit)) << c.w1;
        EXPECT_EQ(d.mPrimaryFormat.mPrecision, c.precision) << c.w1;
        EXPECT_EQ(d.mSecondaryFormat.mUnitName, "mm");
    }
}
