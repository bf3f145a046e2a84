// The plan grid: snapping a value to its steps, and its stored form.
#include <gtest/gtest.h>

#include "document/baseIOStream.h"
#include "foundation/Units.h"
#include "model/editGrid.h"
#include "StreamBytesSupport.h"

namespace {

// Checks how a grid snaps numbers and points, and what it writes to a stream. With nothing to snap
// to, snapValue hands its input back, while snapPoint answers false and leaves its output alone.
// The unit system is a setting outside the grid, so the fixture sets it up anew for each test. The
// stream tests compare exact bytes first, then read written bytes into a second grid.
class EditGridTest : public ::testing::Test {
protected:
    UnitSystemGuard mUnits{false};
};

struct SnapCase {
    double spacing;
    bool metric;
    double x;
    double expected;
};

class EditGridSnapTest : public EditGridTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(EditGridSnapTest, ValueRoundsHalfAwayFromZeroToTheStep)
{
    const SnapCase& c = GetParam();
    setMetricUnits(c.metric);
    editGrid grid;
    grid.mSpacing = c.spacing;
    EXPECT_DOUBLE_EQ(grid.snapValue(c.x), c.expected) << c.x;
}

// A tie moves away from zero: -2.5 gives -3.0, where floor(x + 0.5) would give -2.0. With a
// spacing of 0.0 the value comes back unrounded.
INSTANTIATE_TEST_SUITE_P(Steps, EditGridSnapTest,
                         ::testing::Values(SnapCase{16.0, false, -2.5, -3.0}, SnapCase{16.0, false, 2.5, 3.0},
                                           SnapCase{16.0, false, 2.49, 2.0}, SnapCase{16.0, false, -2.3, -2.0},
                                           SnapCase{16.0, false, 0.0, 0.0}, SnapCase{8.0, false, 1.2, 1.0},
                                           SnapCase{10.0, true, 1.6, 2.0}, SnapCase{10.0, true, -1.4, -1.0},
                                           SnapCase{0.0, false, 2.5, 2.5}));

TEST_F(EditGridTest, NoSnapWithoutSpacingOrWithSnapOff)
{
    editGrid grid;
    // Starts at a value that snapping this input cannot give, so an output left alone can be told
    // from a written one.
    Location2 out(7.0, 7.0);
    ASSERT_TRUE(grid.snapPoint(Location2(2.5, -2.5), out));
    EXPECT_EQ(out.x, 3.0);
    EXPECT_EQ(out.y, -3.0);

    grid.mSpacing = 0.0;
    out = Location2(7.0, 7.0);
    EXPECT_FALSE(grid.snapPoint(Location2(2.5, -2.5), out));
    EXPECT_EQ(out.x, 7.0);
    grid.mSpacing = 1.1920928955078125e-7; // FLT_EPSILON itself is too small
    EXPECT_FALSE(grid.snapPoint(Location2(2.5, -2.5), out));
    EXPECT_EQ(grid.snapValue(2.5), 2.5);

    // A usable spacing again, so that only the switched-off snap can cause the refusal.
    grid.mSpacing = 16.0;
    grid.mSnap = false;
    EXPECT_FALSE(grid.snapPoint(Location2(2.5, -2.5), out));
    EXPECT_EQ(grid.snapValue(2.5), 2.5);
}

TEST_F(EditGridTest, DefaultsAndStoredForm)
{
    editGrid grid;
    EXPECT_EQ(grid.mSpacing, 16.0);
    EXPECT_TRUE(grid.mColor == rgbColor(0, 0, 255));
    EXPECT_TRUE(grid.mShown);
    EXPECT_TRUE(grid.mSnap);
    EXPECT_TRUE(grid.mStyle);
    EXPECT_FALSE(grid.mExtra);
    EXPECT_EQ(grid.mSpacingOverride, 0.0);

    memoryBufferIOStream stream;
    grid.write(stream);
    stream_test::StreamBytes expected;
    // Eight bytes of spacing, three of colour and three of flags: 14 in all, with none for mExtra
    // or mSpacingOverride.
    expected.f64(16.0).u8(0).u8(0).u8(255).u8(1).u8(1).u8(1);
    EXPECT_EQ(stream.bytes(), expected.data);
}

TEST_F(EditGridTest, StreamRoundTripKeepsTheStoredFieldsOnly)
{
    editGrid grid;
    grid.mSpacing = 12.5;
    grid.mColor = rgbColor(10, 20, 30);
    grid.mShown = false;
    grid.mSnap = true;
    grid.mStyle = false;
    grid.mExtra = true;
    grid.mSpacingOverride = 4.0;
    memoryBufferIOStream stream;
    grid.write(stream);
    EXPECT_EQ(stream.bytes().size(), 14u);

    memoryBufferIOStream input(stream.bytes());
    editGrid read;
    // The default is already true, so it is turned off first; otherwise a read that skipped this
    // flag would still pass.
    read.mSnap = false;
    read.read(input);
    EXPECT_EQ(input.remaining(), 0u);
    EXPECT_EQ(read.mSpacing, 12.5);
    EXPECT_TRUE(read.mColor == rgbColor(10, 20, 30));
    EXPECT_FALSE(read.mShown);
    EXPECT_TRUE(read.mSnap);
    EXPECT_FALSE(read.mStyle);
    // Not stored: left as they were.
    EXPECT_FALSE(read.mExtra);
    EXPECT_EQ(read.mSpacingOverride, 0.0);
}

} // namespace
