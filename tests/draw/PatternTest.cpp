// Fill patterns: the object and its stored form, the whole-pattern
// transformations, the built-in generators and the hatching engine.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "DrawFixture.h"
#include "common/ReportWatch.h"
#include "common/Watchdog.h"
#include "document/baseIOStream.h"
#include "draw/pattern.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"
#include "view3d/GDI3DContext.h"

using namespace draw_test;
using testing_support::ReportWatch;

namespace {

// Angles handed to setFamilies and returned by getAngle are in radians, while generate and
// scaleAndRotate take degrees, so the expectations convert with this constant.
constexpr double kPatternPi = 3.14159265358979323846;

// One row of a pattern's family table. The tests fill it by position, so the field order matters:
// {0.0, 2, 1, 10, 1, 0, 0.5, 0} is angle 0, dash 2, gap 1, spacing 10, kind 1, origin (0, 0.5) and
// shift 0. Reordering the fields would silently change the meaning of those initialisers wherever
// the types still convert.
struct FamilySpec {
    double angle;
    double dash;
    double gap;
    double spacing;
    int16_t kind;
    double originX;
    double originY;
    double shift;
};

// Turns the rows into the eight parallel arrays that pattern::setFamilies takes. Each loop pass
// appends one value to every vector, so all of them have families.size() elements and index i
// means the same family in each.
void setFamilies(pattern& p, const std::vector<FamilySpec>& families)
{
    std::vector<double> angle, dash, gap, spacing, ox, oy, shift;
    std::vector<int16_t> kind;
    for (const FamilySpec& f : families) {
        angle.push_back(f.angle);
        dash.push_back(f.dash);
        gap.push_back(f.gap);
        spacing.push_back(f.spacing);
        kind.push_back(f.kind);
        ox.push_back(f.originX);
        oy.push_back(f.originY);
        shift.push_back(f.shift);
    }
    p.setFamilies(int32_t(families.size()), angle.data(), dash.data(), gap.data(), spacing.data(), kind.data(),
                  ox.data(), oy.data(), shift.data());
}

// Serialises into a fresh memory stream and returns its bytes, so two patterns can be compared as
// a whole, including stored fields that have no getter used here.
std::vector<uint8_t> written(pattern& p)
{
    memoryBufferIOStream out;
    p.write(out);
    return out.bytes();
}

// Lifts 2D points to 3D with a constant zero as the first constructor argument; x and y become the
// second and third.
std::vector<Location3> points(const std::vector<Location2>& list)
{
    std::vector<Location3> out;
    for (const Location2& p : list) {
        out.emplace_back(0.0, p.x, p.y);
    }
    return out;
}

struct Piece {
    double x1, y1, x2, y2;
};

// Draws the pattern over the polygon (output and pattern space alike) and
// answers the pieces it collected.
std::vector<Piece> collect(pattern& p, const std::vector<Location2>& polygon)
{
    // The scene is declared before the GDI3DContext built from its context, so it is also
    // destroyed after it. The polygon has to be set before draw, and the plot lines are fetched
    // after it. As both polygons passed are the same, the pieces come back in pattern units and
    // can be compared with the family numbers directly.
    Scene scene;
    p.setPolygon(int32_t(polygon.size()), points(polygon), points(polygon));
    GDI3DContext through(scene.context);
    p.draw(through, 0.0, 0.0, true);
    std::vector<patternPlotLine> lines;
    p.takePlotLines(lines);
    std::vector<Piece> out;
    for (const patternPlotLine& line : lines) {
        out.push_back({line.start.x, line.start.y, line.end.x, line.end.y});
    }
    return out;
}

// Ten wide and one high, so a horizontal family with spacing 10 and a line at 0.5 puts exactly one
// line inside. The x values of the pieces then show the dash cycle alone.
const std::vector<Location2> kRect10{{0, 0}, {10, 0}, {10, 1}, {0, 1}};

} // namespace

// --- The object and its stored form --------------------------------------------------------

TEST(PatternObject, WithoutFamiliesEachColumnIsWrittenAsAZeroCount)
{
    pattern p;
    const std::vector<uint8_t> bytes = written(p);
    // Flags, counts, axes and bounds, two transforms of 152 bytes, then ten
    // empty lists.
    const size_t head = 1 + 2 + 2 + 1 + 2 + 1 + 4 + 32 + 2 * 152 + 2 + 2;
    // The head adds up to 353 bytes and the ten counts of four bytes each to 40, so 393 in all.
    // The size is asserted first because the loop below relies on the lists starting at head.
    ASSERT_EQ(bytes.size(), head + 10 * 4);
    for (size_t i = head; i < bytes.size(); ++i) {
        EXPECT_EQ(bytes[i], 0) << i;
    }
}

TEST(PatternObject, RoundTripsByteForByte)
{
    pattern p;
    setFamilies(p, {{0.5, 2, 1, 3, 1, 0.25, -0.5, 0.75}, {1.5, 1, 1, 2, 2, 1, 2, 0}});
    // The dots go to family 1 while family 0 gets none, so a mix-up of the two indexes would show
    // in getDots(1).
    const double dots[3] = {0.0, 0.4, 1.0};
    p.setDots(1, 3, dots);
    p.setFlipY(true);
    const std::vector<uint8_t> bytes = written(p);
    pattern back;
    memoryBufferIOStream in(bytes);
    back.read(in);
    // Nothing left over means the reader consumed exactly what the writer produced. Writing the
    // copy again then compares every stored field at once, and the getters after it check that the
    // values also mean the same: the period of family 0 is dash 2 plus gap 1.
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(written(back), bytes);
    EXPECT_EQ(back.getFamilyCount(), 2);
    EXPECT_EQ(back.getDots(1).count, 3);
    EXPECT_DOUBLE_EQ(back.getPeriod(0), 3.0);
}

namespace {

// A pattern of one family in the layout of an older version.
std::vector<uint8_t> olderPattern(int32_t version, int16_t flag)
{
    memoryBufferIOStream out(version, baseIOStream::kAccessReadWrite, 0);
    // Real numbers are floats below version 1418 and doubles from there on. Of the versions
    // tested, 1304 and 1400 get floats and 1500 gets doubles.
    const bool doubles = version >= 1418;
    auto real = [&](double v) { doubles ? out.writeDouble(v) : out.writeFloat(float(v)); };
    // Flags shrink from an int16 to one byte at version 1305. Both flags of the layout get the
    // same value, which lets the test compare two different getters with one expected result.
    if (version >= 1305) {
        out.writeUInt8(uint8_t(flag));
    } else {
        out.writeInt16(flag);
    }
    out.writeInt16(0);
    if (version < 1232) {
        out.writeInt16(0);
        out.writeInt16(0);
    }
    out.writeInt16(-1);
    version >= 1305 ? out.writeUInt8(uint8_t(flag)) : out.writeInt16(flag);
    out.writeInt16(1);
    out.writeUInt8(0);
    out.writeInt16(1);
    out.writeInt16(2);
    // Four bounds holding 0, 1, 2 and 3; the last one is what getMaxV must return.
    for (int i = 0; i < 4; ++i) {
        real(i);
    }
    transform3 identity;
    identity.write(out);
    identity.write(out);
    out.writeInt16(0);
    out.writeInt16(4);
    // From version 1345 on, each column is preceded by an int32 element count. Before that the
    // column length follows from the family count alone, which is 1 here.
    const bool counted = version >= 1345;
    // The columns come one after another, not family by family. The last value of this group is
    // the spacing, checked as 4; the 3 in second place equals the 2 and 1 that follow it.
    for (double v : {0.5, 3.0, 2.0, 1.0, 4.0}) {
        if (counted) {
            out.writeInt32(1);
        }
        real(v);
    }
    if (counted) {
        out.writeInt32(1);
    }
    out.writeInt16(1);
    // Origin x, origin y and shift. 0.25, 0.5 and 0.125 are exact in a float too, so the test can
    // compare origin y strictly in every version.
    for (double v : {0.25, 0.5, 0.125}) {
        if (counted) {
            out.writeInt32(1);
        }
        real(v);
    }
    if (counted) {
        out.writeInt32(1);
    }
    out.writeInt16(2);
    // All ten fraction slots are written although the count before them says 2. A reader that
    // stopped after two would leave bytes in the stream.
    for (int i = 0; i < 10; ++i) {
        real(i / 10.0);
    }
    return out.bytes();
}

} // namespace

// Builds the same family in the layout of each version and expects the same pattern from all of
// them, with the stream read to its end.
TEST(PatternObject, OlderVersionsReadTheirOwnForms)
{
    struct Case {
        int32_t version;
        int16_t flag;
        bool on;
    };
    // 1304 stores flags as int16 (any non-zero is true); 1400 counts its
    // lists but keeps floats.
    for (const Case c : {Case{1304, 7, true}, Case{1304, 0, false}, Case{1400, 1, true}, Case{1500, 1, true}}) {
        const std::vector<uint8_t> bytes = olderPattern(c.version, c.flag);
        memoryBufferIOStream in(bytes);
        // The version is set before the read, because the bytes themselves carry no version from
        // which the reader could tell which layout to expect.
        in.setVersion(c.version);
        pattern p;
        p.read(in);
        EXPECT_EQ(in.remaining(), 0u) << c.version;
        EXPECT_EQ(p.getDashSpacingOnAxes(), c.on) << c.version;
        EXPECT_EQ(p.getFlipY(), c.on) << c.version;
        ASSERT_EQ(p.getFamilyCount(), 1) << c.version;
        EXPECT_DOUBLE_EQ(p.getSpacing(0), 4.0);
        EXPECT_DOUBLE_EQ(p.getOriginY(0), 0.5);
        EXPECT_EQ(p.getLineKind(0), 1);
        EXPECT_EQ(p.getDots(0).count, 2);
        // Slot 3 lies beyond the dot count of 2, yet its stored value must survive. 0.3 has no
        // exact float form, hence the tolerance.
        EXPECT_NEAR(p.getDots(0).fractions[3], 0.3, 1e-6);
        EXPECT_DOUBLE_EQ(p.getMaxV(), 3.0);
    }
}

// Damages a valid one-family pattern in two ways, by cutting it short and by overwriting counts in
// place. Each must end in baseIOStream::exception rather than in a partly accepted pattern.
TEST(PatternObject, DamagedPatternsAreRefused)
{
    pattern whole;
    setFamilies(whole, {{0.5, 2, 1, 3, 2, 0.25, -0.5, 0.75}});
    const std::vector<uint8_t> bytes = written(whole);
    // Every cut.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        memoryBufferIOStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)));
        pattern p;
        EXPECT_THROW(p.read(in), baseIOStream::exception) << cut;
    }
    struct Case {
        const char* what;
        size_t offset;
        std::vector<uint8_t> value;
        const char* message;
    };
    // Byte offsets into the current layout, to be kept in step with it: the family count is at 6
    // and the first list at 353. The dots record of the single family is the last 82 bytes, an
    // int16 count and ten doubles (2 + 80), so it is found from the end.
    const size_t familyCount = 1 + 2 + 2 + 1;
    const size_t firstList = familyCount + 2 + 1 + 4 + 32 + 2 * 152 + 4;
    const size_t dots = bytes.size() - 82;
    const Case cases[] = {
        {"negative family count", familyCount, {0xFF, 0xFF}, "family count"},
        {"family count past the stream", familyCount, {0x00, 0x40}, ""},
        {"a list longer than the families", firstList, {2, 0, 0, 0}, "column"},
        {"a list beyond the stream", firstList, {1, 0, 0, 0x40}, "column"},
        {"eleven dots", dots, {11, 0}, "dots"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> damaged = bytes;
        // Overwrites bytes without changing the length. The refusal therefore has to come from the
        // bad count itself: 2 entries for one family, for instance, or 11 dots where there are ten
        // slots.
        std::copy(c.value.begin(), c.value.end(), damaged.begin() + long(c.offset));
        memoryBufferIOStream in(damaged);
        pattern p;
        try {
            p.read(in);
            ADD_FAILURE() << c.what << " was read";
        } catch (const baseIOStream::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(PatternObject, SetFamiliesKeepsAtMost8192)
{
    // Every array really holds the 9000 elements that the call announces. The return value is the
    // number kept, and index 8191 is the last family left, with a period of 1 + 1.
    const std::vector<double> ones(9000, 1.0);
    const std::vector<int16_t> kinds(9000, 0);
    pattern p;
    EXPECT_EQ(p.setFamilies(9000, ones.data(), ones.data(), ones.data(), ones.data(), kinds.data(), ones.data(),
                            ones.data(), ones.data()),
              8192);
    EXPECT_EQ(p.getFamilyCount(), 8192);
    EXPECT_DOUBLE_EQ(p.getPeriod(8191), 2.0);
}

// --- Scaling, rotation, normalisation --------------------------------------------------------

TEST(PatternTransform, ScaleNeverSpacesTheWidestFamilyBelowTwoUnits)
{
    pattern p;
    setFamilies(p, {{0.3, 1, 1, 1, 0, 1, 1, 0}, {0.3, 1, 1, 0.5, 0, 0, 0, 0}});
    // The widest spacing, 1, would shrink to 0.001, so the factor is raised to 2 / 1 = 2. That one
    // factor applies to all families and lengths, which keeps their proportions: spacing 0.5
    // becomes 1, origin 1 becomes 2 and the period 1 + 1 becomes 4. The angle stays as it was.
    p.scaleAndRotate(0.001, 0.0);
    EXPECT_DOUBLE_EQ(p.getSpacing(0), 2.0);
    EXPECT_DOUBLE_EQ(p.getSpacing(1), 1.0);
    EXPECT_DOUBLE_EQ(p.getOriginX(0), 2.0);
    EXPECT_DOUBLE_EQ(p.getPeriod(0), 4.0);
    EXPECT_DOUBLE_EQ(p.getAngle(0), 0.3);
}

TEST(PatternTransform, RotationNormalisesAngleSpacingAndShift)
{
    pattern p;
    setFamilies(p, {{0.0, 0.5, 0.5, 1, 1, 1, 0, 0.25}});
    // A factor of 1 would leave the spacing at 1, so the minimum of two units doubles the lengths
    // here as well: the cycle becomes 2 and the shift 0.5 in size. The expected shift of 1.5 is
    // -0.5 wrapped into that cycle.
    p.scaleAndRotate(1.0, 90.0);
    EXPECT_NEAR(p.getAngle(0), kPatternPi / 2.0, 1e-12);
    EXPECT_NEAR(p.getOriginX(0), 0.0, 1e-12);
    EXPECT_NEAR(p.getOriginY(0), 2.0, 1e-12) << "spacing 1 scaled to 2, origin rotated";
    EXPECT_GT(p.getSpacing(0), 0.0);
    EXPECT_NEAR(p.getShift(0), p.getPeriod(0) - 0.5, 1e-12);

    // 3 pi / 2 comes back to pi / 2, its origin moved by one gap.
    pattern q;
    // Turning the line by half a turn reverses the direction in which its dashes run. At 3 pi / 2
    // the dash covers y from 0 down to -1 and repeats every 4. Running upwards, the same dash
    // starts at -1, or one cycle later at 3, so the origin moves by the gap of 3 to keep the
    // picture unchanged.
    setFamilies(q, {{1.5 * kPatternPi, 1, 3, 1, 1, 0, 0, 0}});
    q.normalizeFamilies();
    EXPECT_NEAR(q.getAngle(0), kPatternPi / 2.0, 1e-12);
    EXPECT_NEAR(q.getOriginX(0), 0.0, 1e-12);
    EXPECT_NEAR(q.getOriginY(0), 3.0, 1e-12);
}

// --- Generators ----------------------------------------------------------------------------

TEST(PatternGenerators, EveryKindMakesItsFamiliesWithAnglesInTheHalfTurn)
{
    // Expected number of families, indexed by kind. The loop starts at 2, so the first two entries
    // just keep index and kind aligned.
    const int counts[20] = {0, 0, 1, 1, 1, 1, 2, 2, 13, 4, 6, 3, 14, 3, 3, 2, 48, 2, 6, 6};
    for (int16_t kind = 2; kind <= 19; ++kind) {
        // 135 and -45 describe the same line direction; both must end up in the range from 0 up to
        // but not including pi.
        for (int angle : {0, 30, 135, -45}) {
            pattern p;
            p.generate(kind, 1.0, 2.0, angle);
            ASSERT_EQ(p.getFamilyCount(), counts[kind]) << kind;
            for (int32_t f = 0; f < p.getFamilyCount(); ++f) {
                EXPECT_GE(p.getAngle(f), 0.0) << kind << " " << f;
                EXPECT_LT(p.getAngle(f), kPatternPi) << kind << " " << f;
                EXPECT_GT(p.getSpacing(f), 0.0) << kind << " " << f;
            }
            EXPECT_EQ(p.getDashSpacingOnAxes(), kind < 8) << kind;
        }
    }
}

TEST(PatternGenerators, AnglesOfTheHatchKinds)
{
    struct Case {
        int16_t kind;
        int angle;
        double degrees;
    };
    // The expected degrees fit a fixed turn per kind followed by a reduction: kind 3 gives 120 +
    // 90 = 210, hence 30, and kind 5 gives 150 + 45 = 195, hence 15. The rows for kind 17 fit a
    // reduction to a quarter turn, as -1 gives 89 and 181 gives 1.
    const Case cases[] = {{3, 120, 30}, {5, 150, 15}, {2, 200, 20}, {4, 0, 135}, {17, -1, 89}, {17, 181, 1}, {17, 180, 0},
                          {17, 45, 45}};
    for (const Case& c : cases) {
        pattern p;
        p.generate(c.kind, 1.0, 1.0, c.angle);
        EXPECT_NEAR(p.getAngle(0), c.degrees * kPatternPi / 180.0, 1e-12) << c.kind << " at " << c.angle;
    }
}

TEST(PatternGenerators, KindsOutsideTheBuiltInOnesAreReported)
{
    pattern p;
    // Gives the pattern one family with spacing 1 to lose. The rejected calls below ask for 5, so
    // a family replaced by mistake would show.
    p.generate(2, 1.0, 1.0, 0);
    // These are the direct neighbours of the valid range 2 to 19.
    for (int16_t kind : {int16_t(1), int16_t(20)}) {
        ReportWatch watch(true);
        // Set anew in each pass because generate updates this flag even for a kind it rejects:
        // kind 1 leaves it on and kind 20 turns it off.
        p.setDashSpacingOnAxes(true);
        p.generate(kind, 5.0, 5.0, 0);
        EXPECT_EQ(watch.count("314009123"), 1) << kind;
        EXPECT_EQ(p.getFamilyCount(), 1) << "the families stay";
        EXPECT_DOUBLE_EQ(p.getSpacing(0), 1.0);
        EXPECT_EQ(p.getDashSpacingOnAxes(), kind < 8);
    }
}

TEST(PatternGenerators, MaterialBricksAndStrips)
{
    const double savedFine = gFineIncrement;
    // The expected sizes depend on this global. At 0.0625, unit height 36 is 2.25, unit length 120
    // is 7.5 and joint 6 is 0.375, so a course is 2.25 + 0.375 = 2.625 and a brick with its joint
    // 7.875.
    gFineIncrement = 0.0625;
    matDesc brick;
    brick.setMaterialType(1);
    brick.setUnitHeight(36);
    brick.setUnitLength(120);
    brick.setJoint(6);
    pattern p;
    ASSERT_TRUE(p.generateForMaterial(brick, 1.0, 0));
    ASSERT_EQ(p.getFamilyCount(), 2);
    EXPECT_DOUBLE_EQ(p.getSpacing(0), 2.625) << "courses";
    EXPECT_DOUBLE_EQ(p.getSpacing(1), 7.875 / 2.0) << "joints every half brick";
    EXPECT_DOUBLE_EQ(p.getDash(1), 2.625);
    // The upright joints are dashes one course high. Shifting each next line by one course makes
    // neighbouring lines fill alternate courses, which gives the staggered bond.
    EXPECT_DOUBLE_EQ(p.getShift(1), 2.625);

    matDesc strip;
    strip.setMaterialType(2);
    strip.setUnitHeight(36);
    pattern none;
    EXPECT_FALSE(none.generateForMaterial(strip, 1.0, 0)) << "no strip count";
    // The grouping is the number of strips that share the unit height, so the spacing is 2.25 / 4
    // = 0.5625. Without it there is nothing to divide by and the call answers false.
    strip.setGrouping(4);
    EXPECT_TRUE(none.generateForMaterial(strip, 1.0, 0));
    EXPECT_DOUBLE_EQ(none.getSpacing(0), 36 * 0.0625 / 4);
    matDesc framing;
    framing.setMaterialType(0);
    framing.setUnitHeight(36);
    EXPECT_FALSE(none.generateForMaterial(framing, 1.0, 0));
    gFineIncrement = savedFine;
}

// --- The hatching engine -------------------------------------------------------------------

TEST(PatternEngine, AUnitSquareTakesItsLinesAtBothEdgesAndBetween)
{
    pattern p;
    // With the flag on, a horizontal or vertical family would be spaced by its dash length, here
    // 1, instead of by its spacing of 25.
    p.setDashSpacingOnAxes(false);
    setFamilies(p, {{0.0, 1, 0, 25, 0, 0, 0, 0}});
    const auto pieces = collect(p, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // Lines at 0, 25, 50, 75 and 100: the two that coincide with the polygon's edges count. The
    // loop also fixes the order, from the lowest line upwards and from left to right.
    ASSERT_EQ(pieces.size(), 5u);
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_DOUBLE_EQ(pieces[i].y1, 25.0 * double(i));
        EXPECT_DOUBLE_EQ(pieces[i].x1, 0.0);
        EXPECT_DOUBLE_EQ(pieces[i].x2, 100.0);
    }
}

TEST(PatternEngine, DashesFollowTheCycleAndTheShiftOfEachLine)
{
    struct Case {
        const char* what;
        double originY;
        double shift;
        std::vector<std::pair<double, double>> pieces;
    };
    // Line 0 at v = 0.5; with origin -19.5 and spacing 10 it is line 2.
    const Case cases[] = {
        {"phase 0", 0.5, 0.0, {{0, 2}, {3, 5}, {6, 8}, {9, 10}}},
        {"shift 0.5 on line 2", -19.5, 0.5, {{1, 3}, {4, 6}, {7, 9}}},
    };
    for (const Case& c : cases) {
        pattern p;
        p.setDashSpacingOnAxes(false);
        setFamilies(p, {{0.0, 2, 1, 10, 1, 0, c.originY, c.shift}});
        const auto pieces = collect(p, kRect10);
        ASSERT_EQ(pieces.size(), c.pieces.size()) << c.what;
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_DOUBLE_EQ(pieces[i].x1, c.pieces[i].first) << c.what << " " << i;
            EXPECT_DOUBLE_EQ(pieces[i].x2, c.pieces[i].second) << c.what << " " << i;
        }
    }
}

TEST(PatternEngine, ALineThroughOneVertexOnlyHasNoChord)
{
    // With origin 0 the lines at 0 and 100 each touch a single corner, which gives no piece. With
    // origin 50 the line passes through two corners, (0, 50) and (100, 50), and gives one chord
    // across the whole width.
    const std::vector<Location2> diamond{{50, 0}, {100, 50}, {50, 100}, {0, 50}};
    for (const auto& [originY, expected] : {std::pair{0.0, 0u}, std::pair{50.0, 1u}}) {
        pattern p;
        p.setDashSpacingOnAxes(false);
        setFamilies(p, {{0.0, 1, 0, 100, 0, 0, originY, 0}});
        EXPECT_EQ(collect(p, diamond).size(), expected) << originY;
    }
}

TEST(PatternEngine, OnTheAxesTheDashLengthServesAsSpacing)
{
    // Kind 6 (1, 2): horizontal lines 2 apart, vertical 1 apart; drawn with
    // the dash lengths instead, horizontal 1 apart and vertical 2 apart.
    pattern p;
    // No call sets the flag here, since generate turns it on for kinds below 8.
    p.generate(6, 1.0, 2.0, 0);
    EXPECT_DOUBLE_EQ(p.getSpacing(0), 2.0);
    EXPECT_DOUBLE_EQ(p.getSpacing(1), 1.0);
    const auto pieces = collect(p, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    size_t horizontal = 0;
    size_t vertical = 0;
    for (const Piece& piece : pieces) {
        (piece.y1 == piece.y2 ? horizontal : vertical) += 1;
    }
    // One apart over a height of 4 gives lines at 0 to 4, so five; two apart gives 0, 2 and 4, so
    // three. Had the spacings been used, the two counts would be swapped.
    EXPECT_EQ(horizontal, 5u);
    EXPECT_EQ(vertical, 3u);
}

// --- Damaged and absurd families ------------------------------------------------------------

TEST(PatternTransform, ANegativeShiftIsWrappedIntoOneCycleAtOnce)
{
    using watchdog_support::mustEndWithin;
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double dash;
        double gap;
        double shift;
        double wrapped;
    };
    // The cycle is the sum of the sizes of dash and gap, so -0.5 and 0.25 give 0.75, and a shift
    // of -0.5 becomes 0.25. For -1e-20 the sum with the cycle of 1 rounds to 1 itself, which lies
    // outside the range, so 0 is expected. A positive shift stays even when it is longer than the
    // cycle, and without a finite, non-zero cycle or a finite shift the result is 0.
    const Case cases[] = {
        {"a quarter back", 0.5, 0.5, -0.25, 0.75},
        {"whole cycles back", 0.5, 0.5, -3.0, 0.0},
        {"a negative dash counts by its size", -0.5, 0.25, -0.5, 0.25},
        {"a shift just below zero would round up to the cycle", 0.5, 0.5, -1e-20, 0.0},
        {"positive shifts stay", 0.5, 0.5, 7.25, 7.25},
        {"no cycle to wrap by", 0.0, 0.0, -2.0, 0.0},
        {"no shift that is a number", 0.5, 0.5, std::nan(""), 0.0},
        {"an endless shift", 0.5, 0.5, -inf, 0.0},
        {"an endless cycle", inf, 0.5, -2.0, 0.0},
    };
    for (const Case& c : cases) {
        pattern p;
        setFamilies(p, {{0.25, c.dash, c.gap, 1, 1, 0, 0, c.shift}});
        mustEndWithin(c.what, std::chrono::seconds(30), [&] { p.normalizeFamilies(); });
        // Compared without tolerance: the expected values are exact in binary, so the wrap must
        // not add a rounding error.
        EXPECT_EQ(p.getShift(0), c.wrapped) << c.what;
    }
    // A large negative shift against a small cycle: adding the cycle until
    // the shift is positive takes hours, or never changes the shift at all.
    for (const double shift : {-1.0e9, -1.0e300}) {
        pattern p;
        setFamilies(p, {{0.25, 0.001, 0.002, 1, 1, 0, 0, shift}});
        mustEndWithin("a shift of " + std::to_string(shift), std::chrono::seconds(30), [&] { p.normalizeFamilies(); });
        EXPECT_GE(p.getShift(0), 0.0) << shift;
        EXPECT_LT(p.getShift(0), 0.003) << shift;
    }
    // Moved by whole cycles: the same place within the cycle.
    pattern p;
    setFamilies(p, {{0.25, 0.001, 0.002, 1, 1, 0, 0, -1.0e9 - 0.0005}});
    p.normalizeFamilies();
    const double cycle = 0.001 + 0.002;
    // Solves for the number of cycles added, which must come out whole. Doubles near 10^9 are
    // about 1.2e-7 apart, or 4e-5 of this cycle, so the tolerance of 1e-3 leaves room for that
    // rounding. The check after it also pins the place within the cycle.
    const double cycles = (p.getShift(0) + 1.0e9 + 0.0005) / cycle;
    EXPECT_NEAR(cycles, std::round(cycles), 1e-3);
    EXPECT_NEAR(p.getShift(0), 0.0015, 1e-6) << "10^9 is 0.001 past a whole cycle";
}

TEST(PatternEngine, AStoredPatternWithAHugeNegativeShiftLoadsAndDraws)
{
    using watchdog_support::mustEndWithin;
    // Written and read back as a plan's file pattern is, then scaled for the
    // fill and drawn: every step ends, and the dashes are those of the
    // wrapped shift.
    pattern stored;
    stored.setDashSpacingOnAxes(false);
    // 3.0e12 is a whole number of cycles of 3, so the wrapped shift is -0.5 + 3 = 2.5. The half is
    // still exact in a double of this size, which is why a strict comparison works after loading.
    setFamilies(stored, {{0.0, 2, 1, 10, 1, 0, -19.5, -3.0e12 - 0.5}});
    memoryBufferIOStream in(written(stored));
    pattern read;
    read.read(in);
    mustEndWithin("scaling and drawing the read pattern", std::chrono::seconds(30), [&] {
        // The spacing of 10 is already above the minimum of two units, so a factor of 1 changes no
        // length and the step just normalises the shift.
        read.scaleAndRotate(1.0, 0.0);
        EXPECT_DOUBLE_EQ(read.getShift(0), 2.5);
        const auto pieces = collect(read, kRect10);
        // Line 2 is shifted by 5 (a cycle and 2): the chord starts one unit
        // into a dash.
        const std::vector<std::pair<double, double>> expected{{0, 1}, {2, 4}, {5, 7}, {8, 10}};
        ASSERT_EQ(pieces.size(), expected.size());
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_DOUBLE_EQ(pieces[i].x1, expected[i].first) << i;
            EXPECT_DOUBLE_EQ(pieces[i].x2, expected[i].second) << i;
        }
    });
}

TEST(PatternEngine, FamiliesTooDenseToDrawEnd)
{
    using watchdog_support::mustEndWithin;
    // Dashes far below the numbers' reach along a chord: the chord is drawn
    // whole.
    pattern fineDashes;
    fineDashes.setDashSpacingOnAxes(false);
    // The chord of 10 would hold 10 / 2e-9 = 5 * 10^9 dashes. Origin 0.5 and spacing 10 leave one
    // line inside the rectangle, so exactly one piece is expected.
    setFamilies(fineDashes, {{0.0, 1e-9, 1e-9, 10, 1, 0, 0.5, 0}});
    mustEndWithin("a family of tiny dashes", std::chrono::seconds(30), [&] {
        const auto pieces = collect(fineDashes, kRect10);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_DOUBLE_EQ(pieces[0].x1, 0.0);
        EXPECT_DOUBLE_EQ(pieces[0].x2, 10.0);
    });
    // Lines closer than any output can show over a large polygon: the
    // family is left out, the others are drawn.
    pattern fineLines;
    fineLines.setDashSpacingOnAxes(false);
    // The first family would need more than 10^11 lines to cross the square. The second is the
    // 25-unit family that gives five lines on this polygon, so a count of 5 shows that the dense
    // one added nothing and did not stop the drawing.
    setFamilies(fineLines, {{0.3, 1, 0, 1e-9, 0, 0, 0, 0}, {0.0, 1, 0, 25, 0, 0, 0, 0}});
    mustEndWithin("a family of lines 1e-9 apart", std::chrono::seconds(30), [&] {
        const auto pieces = collect(fineLines, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
        EXPECT_EQ(pieces.size(), 5u);
    });
    // Dashes and lines that together make far more pieces than the polygon
    // has units of area: the work stays near the area, the lines are still
    // all drawn (whole where their dashes would be too many).
    pattern fineBoth;
    fineBoth.setDashSpacingOnAxes(false);
    setFamilies(fineBoth, {{0.0, 1, 1, 0.01, 1, 0, 0, 0}});
    mustEndWithin("a family of 10^4 lines of 50 dashes each", std::chrono::seconds(30), [&] {
        const auto pieces = collect(fineBoth, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
        EXPECT_GE(pieces.size(), 10000u) << "every line is drawn";
        EXPECT_LE(pieces.size(), 200000u) << "not every dash of every line";
    });
    // Bounds and origins that are no numbers draw nothing.
    pattern endless;
    endless.setDashSpacingOnAxes(false);
    // With an infinite origin no line has a finite position, so an empty result is expected,
    // reached within the time limit.
    setFamilies(endless, {{0.0, 1, 0, 1, 1, 0, std::numeric_limits<double>::infinity(), 0}});
    mustEndWithin("a family at an endless origin", std::chrono::seconds(30), [&] {
        EXPECT_TRUE(collect(endless, kRect10).empty());
    });
}
