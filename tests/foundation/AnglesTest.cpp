// The allowed-angle table and its codes, snapping to the allowed directions,
// angle helpers, cached trigonometry, and angle text in its five styles.
#include <array>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LengthTestSupport.h"
#include "shell/PrefMgr.h"
#include "error/MessageRecord.h"
#include "error/MessagingSystem.h"
#include "foundation/AngleText.h"
#include "foundation/Angles.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "foundation/Vector2.h"
#include "common/ReportWatch.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kInternalErrorMessage = 272000001;
constexpr long long kTraceAngleEntry = 314003228;

Vector2 directionAt(double degrees)
{
    const double radians = degrees * kPi / 180.0;
    return Vector2(std::cos(radians), std::sin(radians));
}

// A fresh table of standard angles for every test; the table and the active
// count are put back afterwards.
class AnglesTest : public length_test::LengthTest {
protected:
    void SetUp() override
    {
        LengthTest::SetUp();
        mSavedTable = gAngleTable;
        mSavedActive = gActiveAngleCodes;
        initStandardAngles();
    }
    void TearDown() override
    {
        gAngleTable = mSavedTable;
        gActiveAngleCodes = mSavedActive;
    }

    std::array<AngleTableEntry, kAngleTableSize> mSavedTable{};
    int16_t mSavedActive = 0;
};


} // namespace

// --- The table and the codes ----------------------------------------------------

TEST_F(AnglesTest, StandardTableAllowsTwentySixCodesAndDisablesFortyFiveDegrees)
{
    EXPECT_EQ(gActiveAngleCodes, 26);
    EXPECT_EQ(gAngleTable[2].angle, -1);
    // The disabled entry is still computed: 45 degrees.
    EXPECT_NEAR(gAngleTable[2].tangent, 1.0, 1e-15);
    EXPECT_NEAR(gAngleTable[2].cosine, std::sqrt(0.5), 1e-15);
    // The extra entries and the last one are untouched.
    for (int i = kFirstExtraAngleEntry; i < kAngleTableSize; ++i) {
        EXPECT_EQ(gAngleTable[static_cast<size_t>(i)].angle, mSavedTable[static_cast<size_t>(i)].angle) << i;
        EXPECT_EQ(gAngleTable[static_cast<size_t>(i)].tangent, mSavedTable[static_cast<size_t>(i)].tangent) << i;
    }
}

TEST_F(AnglesTest, CodeDegreesAndTenths)
{
    struct Case {
        int code;
        double degrees;
        int undirected;
        int directed;
    };
    const Case cases[] = {
        {1, 0.0, 0, 0},        {2, 90.0, 900, 900},     {-1, 180.0, 0, 1800},  {-2, 270.0, 900, 2700},
        {3, 315.0, 3150, 3150}, {4, 45.0, 450, 450},     {-4, 225.0, 450, 2250}, {-3, 135.0, 3150, 1350},
        {13, 30.0, 300, 300},  {14, 120.0, 3000, 1200}, {21, 7.5, 75, 75},     {26, 127.5, 3075, 1275},
        {-26, 307.5, 3075, 3075},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(angleCodeDegrees(c.code), c.degrees) << c.code;
        EXPECT_DOUBLE_EQ(angleCodeToRadians(c.code), c.degrees * kPi / 180.0) << c.code;
        EXPECT_EQ(angleCodeTenths(c.code, false), c.undirected) << c.code;
        EXPECT_EQ(angleCodeTenths(c.code, true), c.directed) << c.code;
    }
}

TEST_F(AnglesTest, CodeCosineSineAndRatioFollowTheCodeAngle)
{
    for (int magnitude = 1; magnitude <= gStandardAngleCodes; ++magnitude) {
        if (magnitude == 5 || magnitude == 6) {
            continue; // the disabled entry has no angle of its own
        }
        for (const int code : {magnitude, -magnitude}) {
            const double radians = angleCodeToRadians(code);
            EXPECT_NEAR(angleCodeCos(code), std::cos(radians), 1e-12) << code;
            EXPECT_NEAR(angleCodeSin(code), std::sin(radians), 1e-12) << code;
            // dy / dx of the direction for odd codes, dx / dy for even ones.
            const double expected = magnitude % 2 == 1 ? angleCodeSin(code) / angleCodeCos(code)
                                                       : angleCodeCos(code) / angleCodeSin(code);
            EXPECT_NEAR(angleCodeRatio(code), expected, 1e-12) << code;
        }
    }
}

TEST_F(AnglesTest, CodesBeyondTheTableAreReportedAndReadAsEntryZero)
{
    const int valid[] = {0, 1, -1, 43, 44, -44};
    const int invalid[] = {45, -45, 46, 32767, -32768, 2147483647};
    for (const int code : valid) {
        EXPECT_TRUE(isValidAngleCode(code)) << code;
    }
    for (const int code : invalid) {
        EXPECT_FALSE(isValidAngleCode(code)) << code;
    }

    testing_support::ReportWatch reports(true);
    EXPECT_TRUE(reports.added().empty());
    EXPECT_DOUBLE_EQ(angleCodeDegrees(45), 0.0);
    EXPECT_DOUBLE_EQ(angleCodeDegrees(-46), 270.0);
    EXPECT_DOUBLE_EQ(angleCodeCos(45), 1.0);
    const auto records = reports.added();
    ASSERT_EQ(records.size(), 3U);
    for (const MessageRecord& record : records) {
        EXPECT_EQ(record.code, kInternalErrorMessage);
        EXPECT_NE(record.text.find(std::to_string(kTraceAngleEntry)), std::string::npos) << record.text;
        EXPECT_EQ(record.file, "AngleX");
        EXPECT_EQ(record.line, 101);
    }
}

// --- Finding the code of a direction -------------------------------------------

TEST_F(AnglesTest, FindAngleCodeOfDirections)
{
    struct Case {
        Vector2 direction;
        double tolerance;
        int code;
    };
    const Case cases[] = {
        {Vector2(0.7071068, -0.7071068), 0.0001, 3},
        {Vector2(1.0, 0.0), 0.0001, 1},
        {Vector2(0.0, 1.0), 0.0001, 2},
        {Vector2(-1.0, 0.0), 0.0001, -1},
        {Vector2(0.0, -1.0), 0.0001, -2},
        {directionAt(45.0), 0.0001, 4}, // not the disabled entry's own code 5
        {directionAt(225.0), 0.0001, -4},
        {directionAt(135.0), 0.0001, -3},
        {directionAt(30.0), 0.0001, 13},
        {directionAt(187.5), 0.0001, -21},
        {directionAt(30.1), 0.0001, 0},
        {directionAt(30.1), 0.01, 13},
        // Up to 0.1 the first match is taken, above it the closest.
        {directionAt(5.5), 0.1, 1},
        {directionAt(5.5), 0.11, 21},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findAngleCode(c.direction, c.tolerance), c.code)
            << c.direction.getAngleDegrees() << " within " << c.tolerance;
    }
}

TEST_F(AnglesTest, StandardDirectionsOfVectors)
{
    EXPECT_TRUE(Vector2(1.0, 0.0).isStandardAngle());
    EXPECT_TRUE(directionAt(45.0).isStandardAngle());
    EXPECT_TRUE(directionAt(-37.5).isStandardAngle());
    EXPECT_FALSE(directionAt(44.0).isStandardAngle());
    EXPECT_FALSE(directionAt(30.01).isStandardAngle());
}

TEST_F(AnglesTest, DirectionTenths)
{
    struct Case {
        Vector2 direction;
        bool directed;
        int tenths;
    };
    const Case cases[] = {
        {directionAt(45.0), true, 450},   {directionAt(225.0), true, 2250}, {directionAt(225.0), false, 450},
        {Vector2(-1.0, 0.0), true, 1800}, {Vector2(-1.0, 0.0), false, 0},    {Vector2(0.0, -1.0), false, 900},
        {directionAt(100.0), true, 1000}, {directionAt(100.0), false, 2800}, {directionAt(-100.0), true, 2600},
        {directionAt(-100.0), false, 800}, {directionAt(12.34), true, 123},  {directionAt(-12.34), true, 3477},
        {directionAt(-12.34), false, -123}, {Vector2(0.001, 0.005, 1.0), true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(directionTenths(c.direction, c.directed), c.tenths)
            << c.direction.dx << ", " << c.direction.dy << (c.directed ? " directed" : "");
    }
}

TEST_F(AnglesTest, SnappedAngleDegrees)
{
    EXPECT_EQ(snappedAngleDegrees(directionAt(45.00001), 0.0001), 45.0);
    EXPECT_EQ(snappedAngleDegrees(directionAt(-90.00001), 0.0001), 270.0);
    EXPECT_NEAR(snappedAngleDegrees(directionAt(44.0), 0.0001), 44.0, 1e-12);
    EXPECT_NEAR(snappedAngleDegrees(directionAt(-44.0), 0.0001), 316.0, 1e-12);
}

// --- Snapping a point to the allowed directions ---------------------------------

TEST_F(AnglesTest, SnapToAngleCode)
{
    struct Case {
        Location2 origin;
        Location2 point;
        int activeCodes;
        int code;
        Location2 snapped;
    };
    const double tan30 = std::tan(kPi / 6.0);
    const double tan75 = std::tan(7.5 * kPi / 180.0);
    const Case cases[] = {
        {{0, 0}, {10, 9.9}, 14, 4, {10, 10}},
        {{0, 0}, {-10, -0.1}, 14, -1, {-10, 0}},
        {{0, 0}, {-10, -9.9}, 14, -4, {-10, -10}},
        {{0, 0}, {-10, 10}, 14, -3, {-10, 10}}, // 135 degrees: entry 1 turned, not the disabled entry
        {{0, 0}, {10, -10}, 14, 3, {10, -10}},
        {{0, 0}, {0.1, -10}, 14, -2, {0, -10}},
        {{5, 5}, {15, 10.7}, 14, 13, {15, 5 + 10 * tan30}},
        {{0, 0}, {10, 1.3}, 14, 1, {10, 0}},
        {{0, 0}, {10, 1.3}, 26, 21, {10, 10 * tan75}},
        {{0, 0}, {-1.3, -10}, 26, -20, {-10 * tan75, -10}}, // 262.5 degrees
        {{2, 3}, {2, 3}, 14, 0, {2, 3}},
        {{0, 0}, {10, 1.3}, 0, 0, {10, 0}},  // nothing allowed: horizontal
        {{0, 0}, {1.3, 10}, 0, 0, {0, 10}}, // or vertical
    };
    for (const Case& c : cases) {
        gActiveAngleCodes = static_cast<int16_t>(c.activeCodes);
        Location2 point = c.point;
        const int code = snapToAngleCode(c.origin, point);
        EXPECT_EQ(code, c.code) << c.point.x << ", " << c.point.y;
        EXPECT_NEAR(point.x, c.snapped.x, 1e-12) << c.point.x << ", " << c.point.y;
        EXPECT_NEAR(point.y, c.snapped.y, 1e-12) << c.point.x << ", " << c.point.y;
        if (code != 0) {
            EXPECT_NEAR(Vector2(c.origin, point).getAngleDegrees(), angleCodeDegrees(code), 1e-9);
        }
    }
}

// --- Configuring the allowed angles ------------------------------------------------

TEST_F(AnglesTest, ConfigureAngleCodesWithExtraAngles)
{
    configureAngleCodes(false);
    EXPECT_EQ(gActiveAngleCodes, 14);
    configureAngleCodes(true);
    EXPECT_EQ(gActiveAngleCodes, 26);

    // Slots of 0.0174 radians or less are empty.
    const std::array<double, kExtraAngleSlots> extra = {0.0, 0.0174, 0.5, -0.3, 0.0, -0.01, 0.0, 0.0};
    configureAngleCodes(true, &extra);
    EXPECT_EQ(gActiveAngleCodes, 30);
    EXPECT_EQ(gAngleTable[13].angle, 286); // 28.648 degrees
    EXPECT_EQ(gAngleTable[14].angle, -172);
    EXPECT_DOUBLE_EQ(gAngleTable[13].tangent, std::tan(0.5));
    EXPECT_EQ(findAngleCode(Vector2(std::cos(0.5), std::sin(0.5)), 0.0001), 27);
    EXPECT_EQ(findAngleCode(Vector2(std::cos(-0.3), std::sin(-0.3)), 0.0001), 29);
    Location2 point(10.0, 10.0 * std::tan(0.49));
    EXPECT_EQ(snapToAngleCode(Location2(0, 0), point), 27);
    EXPECT_NEAR(point.y, 10.0 * std::tan(0.5), 1e-12);

    // Coarse angles shorten the active count; the extra entries stay.
    configureAngleCodes(false);
    EXPECT_EQ(gActiveAngleCodes, 14);
    EXPECT_EQ(gAngleTable[13].angle, 286);
    EXPECT_EQ(findAngleCode(Vector2(std::cos(0.5), std::sin(0.5)), 0.0001), 0);
}

TEST_F(AnglesTest, ExtraAngleSlotsBeyondEightAreRefused)
{
    const auto before = gAngleTable;
    testing_support::ReportWatch reports(true);
    setExtraAngle(8, 0.5);
    setExtraAngle(-1, 0.5);
    EXPECT_EQ(gActiveAngleCodes, 26);
    EXPECT_EQ(gAngleTable[21].angle, before[21].angle);
    EXPECT_EQ(reports.added().size(), 2U);
}

TEST_F(AnglesTest, CollectAngleDirections)
{
    configureAngleCodes(false);
    std::vector<double> directions = {-1.0};
    collectAngleDirections(directions);
    // Entries 0, 1, 3, 4, 5, 6: 0, 315, 330, 345, 15 and 30 degrees folded into a quarter.
    const double folded[] = {0.0, 45.0, 60.0, 75.0, 15.0, 30.0};
    ASSERT_EQ(directions.size(), 1U + 6U * 4U);
    EXPECT_EQ(directions[0], -1.0);
    for (size_t i = 0; i < 6; ++i) {
        for (size_t quarter = 0; quarter < 4; ++quarter) {
            EXPECT_NEAR(directions[1 + i * 4 + quarter], folded[i] + 90.0 * static_cast<double>(quarter), 1e-9)
                << i << " " << quarter;
        }
    }
    directions.clear();
    configureAngleCodes(true);
    collectAngleDirections(directions);
    EXPECT_EQ(directions.size(), 12U * 4U);
}

// --- Angle helpers -------------------------------------------------------------------

TEST(AngleHelpers, QuadrantsAndMirroring)
{
    struct QuadrantCase {
        double radians;
        int quadrant;
    };
    const QuadrantCase quadrants[] = {{0.0, 1},        {kPi / 2.0, 2}, {3.0, 2},  {kPi, 3},  {5.0, 4},
                                      {-0.1, 4},       {7.0, 1},       {-7.0, 4}, {2.0 * kPi, 4},
                                      {1000.0 * kPi + 0.5, 1}};
    for (const QuadrantCase& c : quadrants) {
        EXPECT_EQ(quadrantOf(c.radians), c.quadrant) << c.radians;
    }

    EXPECT_NEAR(mirrorAngle(0.5, 0), 2.0 * kPi - 0.5, 1e-15);
    EXPECT_NEAR(mirrorAngle(0.5, 1), kPi - 0.5, 1e-15);
    EXPECT_NEAR(mirrorAngle(2.0, 1), kPi - 2.0, 1e-15);
    EXPECT_NEAR(mirrorAngle(4.0, 1), 3.0 * kPi - 4.0, 1e-15);
    EXPECT_NEAR(mirrorAngle(-0.5, 1), 3.0 * kPi - (2.0 * kPi - 0.5), 1e-12);
    EXPECT_NEAR(mirrorAngle(-0.5, 2), 2.0 * kPi - 0.5, 1e-15);
    EXPECT_NEAR(mirrorAngle(7.0, 0), 2.0 * kPi - (7.0 - 2.0 * kPi), 1e-12);
}

TEST(AngleHelpers, AnglesBetweenVectors)
{
    struct Case {
        Vector2 first;
        Vector2 second;
        double signedDegrees;
        double degrees;
    };
    const Case cases[] = {
        {Vector2(1, 0), Vector2(0, 1), 90.0, 90.0},
        {Vector2(0, 1), Vector2(1, 0), -90.0, 270.0},
        {Vector2(1, 0), Vector2(-3, 0), 180.0, 180.0},
        {Vector2(1, 1), Vector2(1, 1), 0.0, 0.0},
        {Vector2(2, 0), Vector2(-1, -1), -135.0, 225.0},
        {Vector2(0, 0), Vector2(1, 0), 0.0, 0.0},              // a zero vector has no angle
        {Vector2(1, 0), Vector2(0.00005, 0.00009), 0.0, 0.0}, // nor has a very short one
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(signedAngleBetween(c.first, c.second), c.signedDegrees, 1e-12);
        EXPECT_NEAR(angleBetween(c.first, c.second), c.degrees, 1e-12);
    }
}

TEST(AngleHelpers, ArcAngleFromChord)
{
    // Circular arcs of radius 2 over a range of central angles.
    for (const double degrees : {10.0, 45.0, 90.0, 180.0, 270.0, 300.0, 350.0}) {
        const double angle = degrees * kPi / 180.0;
        const double arc = 2.0 * angle;
        const double chord = 2.0 * 2.0 * std::sin(angle / 2.0);
        EXPECT_NEAR(arcAngleFromChord(arc, chord), angle, 1e-9) << degrees;
    }
    EXPECT_EQ(arcAngleFromChord(10.0, 10.0), 0.0);      // straight
    EXPECT_EQ(arcAngleFromChord(10.0, 9.99999), 0.0);   // almost straight
    EXPECT_EQ(arcAngleFromChord(0.00009, 0.00005), 0.0); // too short
    EXPECT_EQ(arcAngleFromChord(-1.0, 0.5), 0.0);
    EXPECT_TRUE(std::isfinite(arcAngleFromChord(1.0, 5.0))); // no such arc: stops after its steps
}

TEST(AngleHelpers, CachedSineAndCosine)
{
    for (const double radians : {0.0, 0.5, 0.5004, 0.4996, 1.234, 3.0, 6.283185307179586, 7.0, -0.5, 100.0}) {
        EXPECT_EQ(cachedSin(radians), std::sin(radians)) << radians;
        EXPECT_EQ(cachedCos(radians), std::cos(radians)) << radians;
        // A second look comes from the cache and is the same.
        EXPECT_EQ(cachedSin(radians), std::sin(radians)) << radians;
        EXPECT_EQ(cachedCos(radians), std::cos(radians)) << radians;
    }
    EXPECT_TRUE(std::isnan(cachedSin(std::numeric_limits<double>::quiet_NaN())));
}

// --- Angle text --------------------------------------------------------------------

TEST_F(AnglesTest, FormatAngle)
{
    struct Case {
        double degrees;
        int style;
        int declination;
        const char* expected;
    };
    const Case cases[] = {
        {12.5, 0, 0, "12° 30'"},
        {12.5125, 0, 0, "12° 30' 45\""},
        {12.5125, 1, 0, "12° 31'"},
        {12.5 + 30.0 / 3600.0, 1, 0, "12° 31'"},
        {12.5 + 29.0 / 3600.0, 1, 0, "12° 30'"},
        {12.99999, 1, 0, "13°"},
        {59.99999, 0, 0, "60°"},
        {12.0 + 5.0 / 3600.0, 0, 0, "12° 0' 5\""},
        {0.0, 0, 0, "0°"},
        {-12.5, 0, 0, "-12° 30'"},
        {370.0, 0, 0, "370°"},
        {12.5, 7, 0, "12° 30'"}, // an unknown style is degrees, minutes and seconds
        {12.5, 2, 0, "12.5"},
        {30.0, 2, 0, "30.0"},
        {-12.25, 2, 0, "-12.25"},
        {12.3456789, 2, 0, "12.345679"},
        {45.0, 3, 0, "N45°W"},
        {315.0, 3, 0, "N45°E"},
        {210.0, 3, 0, "S30°E"},
        {150.0, 3, 0, "S30°W"},
        {-45.0, 3, 0, "N45°E"},
        {0.0, 3, 0, "N0°E"},
        {90.0, 3, 0, "N90°W"},
        {180.0, 3, 0, "S0°W"},
        {100.5125, 3, 0, "S79° 29' 15\"W"},
        {46.0, 3, 3600, "N45°W"},
        {45.0, 3, -1800, "N45° 30'W"},
        {765.0, 3, 0, "N45°W"}, // whole turns are taken off
        {90.0, 4, 0, "(vert)"},
        {270.3, 4, 0, "(vert)"},
        {-90.0, 4, 0, "(vert)"},
        {89.6, 4, 0, "(vert)"},
        {450.0, 4, 0, "(vert)"}, // vertical on any turn
        {89.4, 4, 0, "1145 7/8 in 12"},
        {26.56505117707799, 4, 0, "6 in 12"},
        {-26.56505117707799, 4, 0, "-6 in 12"},
        {45.0, 4, 0, "12 in 12"},
        {10.0, 4, 0, "2 1/8 in 12"},
        {0.0, 4, 0, "0 in 12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatAngleString(c.degrees, c.style, c.declination), c.expected)
            << c.degrees << " style " << c.style;
        std::array<char, 64> buffer{};
        formatAngle(buffer, c.degrees, c.style, c.declination);
        EXPECT_STREQ(buffer.data(), c.expected);
    }

    setMetricUnits(true);
    EXPECT_EQ(formatAngleString(26.56505117707799, 4, 0), "500.00 in 1000");
    EXPECT_EQ(formatAngleString(-10.0, 4, 0), "-176.33 in 1000");
}

TEST_F(AnglesTest, FormatAngleIntoShortBuffersCutsWholeCharacters)
{
    // "12°" is four bytes: a buffer of four keeps "12", never half a degree sign.
    std::array<char, 4> four{'x', 'x', 'x', 'x'};
    formatAngle(four, 12.5, 0, 0);
    EXPECT_STREQ(four.data(), "12");
    std::array<char, 5> five{};
    formatAngle(five, 12.5, 0, 0);
    EXPECT_STREQ(five.data(), "12°");
    std::array<char, 1> one{'x'};
    formatAngle(one, 12.5, 0, 0);
    EXPECT_EQ(one[0], '\0');
    formatAngle(std::span<char>(), 12.5, 0, 0); // nothing to write into
}

TEST_F(AnglesTest, AnglesThatAreNoNumberGetAFixedTextInEveryStyle)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        double degrees;
        const char* expected;
    };
    const Case cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "nan"},
        {kInf, "inf"},
        {-kInf, "-inf"},
    };
    for (const Case& c : cases) {
        for (int style = -1; style <= 5; ++style) {
            for (int declination : {0, 3600}) {
                EXPECT_EQ(formatAngleString(c.degrees, style, declination), c.expected) << style;
                std::array<char, 16> buffer{};
                formatAngle(buffer, c.degrees, style, declination);
                EXPECT_STREQ(buffer.data(), c.expected) << style;
            }
        }
    }
    // The largest finite angles still get their digits.
    EXPECT_NE(formatAngleString(1.0e300, kAngleStyleDecimal, 0), "inf");
}

TEST_F(AnglesTest, ParseAngle)
{
    struct Case {
        const char* text;
        double degrees;
        int kind;
    };
    const Case cases[] = {
        {"12d30'", 12.5, 0},
        {"12D30'", 12.5, 0},
        {"12.5", 12.5, 2},
        {"N45W", 45.0, 3},
        {"N45E", 315.0, 3},
        {"S30E", 210.0, 3},
        {"S30W", 150.0, 3},
        {"n45.5w", 45.5, 3},
        {"N45° 30'E", 314.5, 3},
        {"S79° 29' 15\"W", 100.5125, 3},
        {"6 in 12", 26.56505117707799, 4},
        {"12 IN 12", 45.0, 4},
        {"-6 in 12", 360.0 - 26.56505117707799, 4},
        {"6 in 0", std::atan(6.0) * 180.0 / kPi, 4}, // a run of 0 counts as 1
        {"12°30'45\"", 12.5125, 0},
        {"12° 30' 45\"", 12.5125, 0},
        {"  12 30 45", 12.5125, 0},
        {"-12.5", 347.5, 2},
        {"-90", 270.0, 0},
        {"370", 10.0, 0},
        {"360", 0.0, 0},
        {"12(D)", 12.0, 0},
        {"12 (d)", 12.0, 0},
        {".5", 0.5, 2},
        {"", 0.0, 0},
    };
    for (const Case& c : cases) {
        uint8_t kind = 99;
        int16_t error = 7;
        EXPECT_NEAR(parseAngle(c.text, &kind, &error, 0), c.degrees, 1e-9) << c.text;
        EXPECT_EQ(kind, c.kind) << c.text;
        EXPECT_EQ(error, 0) << c.text;
    }

    setMetricUnits(true);
    uint8_t kind = 0;
    EXPECT_NEAR(parseAngleString("500.00 in 1000", &kind, nullptr, 0), 26.56505117707799, 1e-9);
    EXPECT_EQ(kind, 4);
}

TEST_F(AnglesTest, MalformedAngleTextSetsTheErrorFlag)
{
    for (const char* text : {"12 75'", "12 30 60", "abc", "12x", "12'", "12 30x", "(d)"}) {
        int16_t error = 0;
        EXPECT_EQ(parseAngle(text, nullptr, &error, 0), 0.0) << text;
        EXPECT_EQ(error, 1) << text;
    }
    // A bearing needs its final E or W, but is not an error without it.
    int16_t error = 1;
    EXPECT_EQ(parseAngle("N45", nullptr, &error, 0), 0.0);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(parseAngle("S30E ", nullptr, &error, 0), 0.0);
    EXPECT_EQ(error, 0);
    // Null flags are allowed.
    EXPECT_EQ(parseAngle("12 75'", nullptr, nullptr, 0), 0.0);
}

TEST_F(AnglesTest, ParseAngleWithoutTextAsserts)
{
    testing_support::ReportWatch reports(true);
    int16_t error = 0;
    EXPECT_EQ(parseAngle(nullptr, nullptr, &error, 0), 0.0);
    const auto records = reports.added();
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0].file, "GEOM2");
    EXPECT_EQ(records[0].line, 893);
    EXPECT_NE(records[0].text.find("buffer != NULL"), std::string::npos) << records[0].text;
}

TEST_F(AnglesTest, DeclinationTurnsBearings)
{
    uint8_t kind = 0;
    EXPECT_NEAR(parseAngle("N45W", &kind, nullptr, 3600), 46.0, 1e-12);
    EXPECT_EQ(kind, 3);
    EXPECT_NEAR(parseAngle("N0E", &kind, nullptr, -1800), 359.5, 1e-12);
    // Plain angles take no declination.
    EXPECT_NEAR(parseAngle("45", &kind, nullptr, 3600), 45.0, 1e-12);
}

TEST_F(AnglesTest, FormattedAnglesReadBack)
{
    struct Style {
        int style;
        double tolerance;
    };
    const Style styles[] = {{0, 0.5 / 3600.0}, {1, 0.5 / 60.0}, {2, 5e-7}, {3, 0.5 / 3600.0}, {4, 0.2}};
    for (const Style& s : styles) {
        for (double degrees = 0.0; degrees < 360.0; degrees += 7.3) {
            if (s.style == 4 && (degrees > 80.0 && degrees < 280.0)) {
                continue; // slopes are shown for the rising and falling quarter turns only
            }
            const std::string text = formatAngleString(degrees, s.style, 0);
            uint8_t kind = 99;
            int16_t error = 0;
            const double back = parseAngleString(text, &kind, &error, 0);
            double difference = std::fabs(back - degrees);
            difference = std::fmin(difference, 360.0 - difference);
            EXPECT_LE(difference, s.tolerance) << text;
            EXPECT_EQ(error, 0) << text;
            EXPECT_EQ(kind, s.style == 1 ? 0 : s.style) << text;
        }
    }
}

TEST_F(AnglesTest, AngleTextDoesNotFollowTheProcessLocale)
{
    struct Results {
        std::vector<std::string> texts;
        std::vector<double> degrees;
        std::vector<int> kindsAndErrors;
        bool operator==(const Results&) const = default;
    };
    const auto results = [] {
        Results all;
        for (const int style : {0, 1, 2, 3, 4}) {
            all.texts.push_back(formatAngleString(12.5125, style, 0));
            all.texts.push_back(formatAngleString(-212.75, style, 0));
        }
        for (const char* text : {"N45E", "S30E", "6 in 12", "12.5", "-0.25", "12d30'", "12 75'", "N45.5W"}) {
            uint8_t kind = 0;
            int16_t error = 0;
            all.degrees.push_back(parseAngle(text, &kind, &error, 0));
            all.kindsAndErrors.push_back(kind * 10 + error);
        }
        return all;
    };
    const Results plain = results();
    EXPECT_EQ(plain.texts[4], "12.5125");
    EXPECT_EQ(plain.texts[5], "-212.75");
    EXPECT_EQ(plain.degrees[3], 12.5);
    EXPECT_EQ(plain.degrees[4], 359.75);
    if (!length_test::localeAvailable(length_test::kCommaLocale)) {
        GTEST_SKIP() << length_test::kCommaLocale << " is not installed: no process locale with a decimal comma";
    }
    ScopedCLocale scope(LC_NUMERIC, length_test::kCommaLocale);
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    const Results german = results();
    EXPECT_EQ(german.texts, plain.texts);
    EXPECT_EQ(german.degrees, plain.degrees);
    EXPECT_EQ(german.kindsAndErrors, plain.kindsAndErrors);
}
