// The 3D box frame: its sides (classified, named, edged and neighbouring),
// its record, its wireframe and the ways it grows, moves and mirrors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "common/PlainDrawingContext.h"
#include "document/baseIOStream.h"
#include "foundation/BoundingBox.h"
#include "shape/OrientedBox3.h"

namespace {

void expectFramePoint(const Location3& actual, const Location3& expected, const std::string& what = {})
{
    EXPECT_NEAR(actual.x, expected.x, 1e-12) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-12) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-12) << what;
}

OrientedBox3 alignedFrame(double w, double d, double h)
{
    return OrientedBox3{Location3(0, 0, 0), Location3(w, 0, 0), Location3(0, d, 0), Location3(0, 0, h)};
}

class FrameLineRecorder : public testing_support::PlainDrawingContext {
public:
    void drawLine(const Location2& from, const Location2& to) override { lines.emplace_back(from, to); }
    std::vector<std::pair<Location2, Location2>> lines;
};

} // namespace

// Each side is the rectangle of its own two sizes: the X sides span the
// depth and the height, the Y sides the width and the height, the top and
// bottom the width and the depth; edge 0 runs up its left, 1 along its top,
// 2 down its right and 3 back along its bottom. The sizes are the edge
// vectors' lengths, however the frame is turned.
TEST(OrientedBox3, AnEdgeIsThatEdgeOfTheSidesRectangle)
{
    // Turned a quarter round: 4 wide along +y, 3 deep along -x, 2 high.
    const OrientedBox3 frame{Location3(10, 20, 30), Location3(0, 4, 0), Location3(-3, 0, 0), Location3(0, 0, 2)};
    struct Case {
        HandleSide side;
        int32_t index;
        Location2 start;
        Vector2 along;
    };
    const Case cases[] = {
        {HandleSide::Top, 2, {4, 3}, Vector2(0, -1, 3)},    {HandleSide::Bottom, 1, {0, 3}, Vector2(1, 0, 4)},
        {HandleSide::Right, 0, {0, 0}, Vector2(0, 1, 2)},   {HandleSide::Left, 3, {3, 0}, Vector2(-1, 0, 3)},
        {HandleSide::Back, 1, {0, 2}, Vector2(1, 0, 4)},    {HandleSide::Front, 2, {4, 2}, Vector2(0, -1, 2)},
        // Any other index is edge 0; no side gives the unit square.
        {HandleSide::Front, 7, {0, 0}, Vector2(0, 1, 2)},   {HandleSide::Top, -1, {0, 0}, Vector2(0, 1, 3)},
        {HandleSide::None, 3, {1, 0}, Vector2(-1, 0, 1)},   {HandleSide::None, 1, {0, 1}, Vector2(1, 0, 1)},
    };
    for (const Case& c : cases) {
        const pvector edge = frame.getSideEdge(c.side, c.index);
        const std::string what = std::to_string(int(c.side)) + " edge " + std::to_string(c.index);
        EXPECT_NEAR(edge.getStart().x, c.start.x, 1e-12) << what;
        EXPECT_NEAR(edge.getStart().y, c.start.y, 1e-12) << what;
        EXPECT_NEAR(edge.getVector().dx, c.along.dx, 1e-12) << what;
        EXPECT_NEAR(edge.getVector().dy, c.along.dy, 1e-12) << what;
        EXPECT_NEAR(edge.getLength(), c.along.length, 1e-12) << what;
    }
}

// A direction names the first of x, y, z whose unit edge it follows by more
// than 1/sqrt(3); exactly that much is not enough.
TEST(OrientedBox3, ADirectionNamesTheSideItPointsTo)
{
    const double t = 1.0 / std::sqrt(3.0);
    struct Case {
        OrientedBox3 frame;
        Location3 direction;
        int32_t code;
        HandleSide side;
    };
    const OrientedBox3 plain = alignedFrame(10, 20, 30);
    // The same box a quarter turn round z: its width runs along +y.
    const OrientedBox3 turned{Location3(5, 5, 0), Location3(0, 10, 0), Location3(-20, 0, 0), Location3(0, 0, 30)};
    const Case cases[] = {
        // 0.5918 is beyond 1/sqrt(3) = 0.57735 along z, 0.57 is not along
        // x and y: the top.
        {plain, {0.57, 0.57, 0.5918}, 7, HandleSide::Top},
        {plain, {0.57, 0.57, 0.57}, 4, HandleSide::None},
        {plain, {0, 0, -1}, 8, HandleSide::Bottom},
        {plain, {0, 0, 1}, 7, HandleSide::Top},
        {plain, {1, 0, 0}, 1, HandleSide::Left},
        {plain, {-1, 0, 0}, 0, HandleSide::Right},
        {plain, {0, 1, 0}, 2, HandleSide::Back},
        {plain, {0, -1, 0}, 3, HandleSide::Front},
        {plain, {t, t, t}, 4, HandleSide::None},
        {plain, {-t, 0.2, -t}, 4, HandleSide::None},
        // x wins over y and z when all three are beyond the limit.
        {plain, {0.8, 0.8, 0.8}, 1, HandleSide::Left},
        {turned, {0, 1, 0}, 1, HandleSide::Left},
        {turned, {1, 0, 0}, 3, HandleSide::Front},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.direction.x) + " " + std::to_string(c.direction.y) + " " +
                                 std::to_string(c.direction.z);
        EXPECT_EQ(c.frame.sideCodeOf(c.direction), c.code) << what;
        EXPECT_EQ(c.frame.sideHandleOf(c.direction), c.side) << what;
    }
    for (int32_t code : {0, 1, 2, 3, 7, 8}) {
        EXPECT_EQ(boxSideCode(boxSideHandle(code)), code);
    }
    for (int32_t code : {-1, 4, 5, 6, 9}) {
        EXPECT_EQ(boxSideHandle(code), HandleSide::None) << code;
    }
}

TEST(OrientedBox3, TheSideAcrossEachEdge)
{
    using S = HandleSide;
    const std::pair<S, std::vector<S>> table[] = {
        {S::Right, {S::Back, S::Top, S::Front, S::Bottom}},  {S::Left, {S::Front, S::Top, S::Back, S::Bottom}},
        {S::Front, {S::Right, S::Top, S::Left, S::Bottom}},  {S::Back, {S::Left, S::Top, S::Right, S::Bottom}},
        {S::Bottom, {S::Right, S::Back, S::Left, S::Front}}, {S::Top, {S::Right, S::Back, S::Left, S::Front}},
        {S::None, {S::Right, S::Back, S::Left, S::Front}},
    };
    for (const auto& [side, across] : table) {
        for (int32_t edge = 0; edge < 4; ++edge) {
            EXPECT_EQ(adjacentBoxSide(side, edge), across[size_t(edge)]) << int(side) << " edge " << edge;
        }
        EXPECT_EQ(adjacentBoxSide(side, 4), S::Right);
        EXPECT_EQ(adjacentBoxSide(side, -1), S::Right);
    }
}

TEST(OrientedBox3, RecordIsFourPointsOfThreeDoubles)
{
    const OrientedBox3 frame{Location3(1.5, -2, 3), Location3(4, 5, 6), Location3(-7, 8, 0.125),
                             Location3(1e-300, 0, 1e300)};
    memoryBufferIOStream out;
    frame.write(out);
    const std::vector<uint8_t> bytes = out.bytes();
    ASSERT_EQ(bytes.size(), 96u);
    // Little-endian doubles, origin first.
    double first = 0.0;
    std::memcpy(&first, bytes.data(), 8);
    EXPECT_EQ(first, 1.5);
    memoryBufferIOStream in(bytes);
    OrientedBox3 read;
    read.read(in);
    for (auto [a, b] : {std::pair{read.origin, frame.origin}, {read.x, frame.x}, {read.y, frame.y}, {read.z, frame.z}}) {
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.z, b.z);
    }
}

// The twelve edges: a box of no height is its base's rectangle with the
// top left out, its upright edges drawn as points; a box seen along its
// height edge likewise.
TEST(OrientedBox3, WireframeLeavesOutEdgesThatWouldBeDrawnTwice)
{
    struct Case {
        const char* name;
        OrientedBox3 frame;
        size_t segments;
    };
    const Case cases[] = {
        {"upright box", alignedFrame(4, 3, 2), 8u},
        {"flat box", alignedFrame(4, 3, 0), 8u},
        // Tilted 45 degrees about x: the height edge is no longer seen end
        // on, so all twelve are drawn.
        {"tilted box", OrientedBox3{Location3(), Location3(4, 0, 0), Location3(0, 2, 2), Location3(0, -2, 2)}, 12u},
    };
    for (const Case& c : cases) {
        FrameLineRecorder context;
        c.frame.draw(context);
        EXPECT_EQ(context.lines.size(), c.segments) << c.name;
    }
    // The flat box: bottom rectangle (4), then the four uprights as points.
    FrameLineRecorder flat;
    alignedFrame(4, 3, 0).draw(flat);
    ASSERT_EQ(flat.lines.size(), 8u);
    const Location2 bottom[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(flat.lines[i].first.x, bottom[i].x);
        EXPECT_EQ(flat.lines[i].first.y, bottom[i].y);
        EXPECT_EQ(flat.lines[i].second.x, bottom[(i + 1) % 4].x);
        EXPECT_EQ(flat.lines[i].second.y, bottom[(i + 1) % 4].y);
    }
    for (size_t i = 4; i < 8; ++i) {
        EXPECT_EQ(flat.lines[i].first.x, flat.lines[i].second.x);
        EXPECT_EQ(flat.lines[i].first.y, flat.lines[i].second.y);
    }
}

TEST(OrientedBox3, BoundsCornersAndFrameFromBounds)
{
    const OrientedBox3 frame{Location3(1, 2, 3), Location3(0, 4, 0), Location3(-3, 0, 0), Location3(0, 0, 2)};
    BoundingBox box;
    frame.addCornersTo(box);
    EXPECT_EQ(box.minX, -2.0);
    EXPECT_EQ(box.maxX, 1.0);
    EXPECT_EQ(box.minY, 2.0);
    EXPECT_EQ(box.maxY, 6.0);
    EXPECT_EQ(box.minZ, 3.0);
    EXPECT_EQ(box.maxZ, 5.0);

    OrientedBox3 fromBounds = frame;
    ASSERT_TRUE(fromBounds.setFromBounds(box));
    expectFramePoint(fromBounds.origin, {-2, 2, 3});
    expectFramePoint(fromBounds.x, {3, 0, 0});
    expectFramePoint(fromBounds.y, {0, 4, 0});
    expectFramePoint(fromBounds.z, {0, 0, 2});
    expectFramePoint(fromBounds.getCenter(), {-0.5, 4, 4});

    // A box never extended leaves the frame as it was.
    OrientedBox3 kept = frame;
    EXPECT_FALSE(kept.setFromBounds(BoundingBox()));
    expectFramePoint(kept.origin, frame.origin);
    expectFramePoint(kept.x, frame.x);
}

TEST(OrientedBox3, MirrorKeepsTheFrameRightHandedAndSpansTheMirroredBox)
{
    OrientedBox3 cube = alignedFrame(1, 1, 1);
    cube.mirror(Location3(1, 0, 0), Location3(0, 0, 0));
    expectFramePoint(cube.origin, {0, 0, 0});
    expectFramePoint(cube.x, {0, 1, 0});
    expectFramePoint(cube.y, {-1, 0, 0});
    expectFramePoint(cube.z, {0, 0, 1});
    EXPECT_GT(cube.x.cross(cube.y).dot(cube.z), 0.0);

    // A 4 x 2 x 1 box at x 10 mirrored in the plane x = 5 lies on x 0..-4.
    OrientedBox3 box{Location3(10, 0, 0), Location3(4, 0, 0), Location3(0, 2, 0), Location3(0, 0, 1)};
    box.mirror(Location3(2, 0, 0), Location3(5, 7, 7));
    BoundingBox bounds;
    box.addCornersTo(bounds);
    EXPECT_NEAR(bounds.minX, -4.0, 1e-12);
    EXPECT_NEAR(bounds.maxX, 0.0, 1e-12);
    EXPECT_NEAR(bounds.maxY, 2.0, 1e-12);
    EXPECT_GT(box.x.cross(box.y).dot(box.z), 0.0);
}

TEST(OrientedBox3, ExtendingGrowsAlongTheBoxsOwnEdges)
{
    OrientedBox3 box = alignedFrame(4, 3, 2);
    box.extendToInclude(Location3(1, 1, 1));
    expectFramePoint(box.origin, {0, 0, 0});
    expectFramePoint(box.x, {4, 0, 0});
    expectFramePoint(box.y, {0, 3, 0});
    expectFramePoint(box.z, {0, 0, 2});

    box.extendToInclude(Location3(-2, 1, 5));
    expectFramePoint(box.origin, {-2, 0, 0});
    expectFramePoint(box.x, {6, 0, 0});
    expectFramePoint(box.z, {0, 0, 5});

    // A turned frame grows along its turned edges.
    OrientedBox3 turned{Location3(0, 0, 0), Location3(0, 2, 0), Location3(-1, 0, 0), Location3(0, 0, 1)};
    turned.extendToInclude(Location3(0, -3, 0));
    expectFramePoint(turned.origin, {0, -3, 0});
    expectFramePoint(turned.x, {0, 5, 0});

    // The accumulator starts at the centre of the first box and takes in
    // every corner of each box.
    OrientedBox3 all{Location3(100, 100, 100), Location3(1, 0, 0), Location3(0, 1, 0), Location3(0, 0, 1)};
    OrientedBox3{Location3(2, 2, 2), Location3(2, 0, 0), Location3(0, 2, 0), Location3(0, 0, 2)}.addExtentTo(all, true);
    OrientedBox3{Location3(-1, 3, 3), Location3(1, 0, 0), Location3(0, 1, 0), Location3(0, 0, 1)}.addExtentTo(all, false);
    expectFramePoint(all.origin, {-1, 2, 2});
    expectFramePoint(all.x, {5, 0, 0});
    expectFramePoint(all.y, {0, 2, 0});
    expectFramePoint(all.z, {0, 0, 2});
}

TEST(OrientedBox3, MovesTransformsAndScales)
{
    OrientedBox3 box{Location3(1, 2, 3), Location3(4, 0, 0), Location3(0, 5, 0), Location3(0, 0, 6)};
    box.translate(Location3(1, 1, 1));
    expectFramePoint(box.origin, {2, 3, 4});
    expectFramePoint(box.x, {4, 0, 0});
    box.scaleAbout(Location3(2, 3, 4), Location3(2, 3, 0.5));
    expectFramePoint(box.origin, {2, 3, 4});
    expectFramePoint(box.x, {8, 0, 0});
    expectFramePoint(box.y, {0, 15, 0});
    expectFramePoint(box.z, {0, 0, 3});
    box.scaleAbout(Location3(0, 0, 0), Location3(2, 1, 1));
    expectFramePoint(box.origin, {4, 3, 4});
}

TEST(OrientedBox3, AnglesOfTheWidthAndDepthEdges)
{
    struct Case {
        OrientedBox3 frame;
        double azimuth;
        double elevation;
        double roll;
    };
    const double r = std::sqrt(0.5);
    const Case cases[] = {
        {alignedFrame(2, 3, 4), 0.0, 0.0, 0.0},
        {OrientedBox3{Location3(), Location3(0, 2, 0), Location3(-3, 0, 0), Location3(0, 0, 1)}, M_PI / 2, 0.0, 0.0},
        // Width rising at 45 degrees along x.
        {OrientedBox3{Location3(), Location3(r, 0, r), Location3(0, 1, 0), Location3(-r, 0, r)}, 0.0, M_PI / 4, 0.0},
        // Depth rolled up and down about the width.
        {OrientedBox3{Location3(), Location3(1, 0, 0), Location3(0, r, r), Location3(0, -r, r)}, 0.0, 0.0, M_PI / 4},
        {OrientedBox3{Location3(), Location3(1, 0, 0), Location3(0, r, -r), Location3(0, r, r)}, 0.0, 0.0, -M_PI / 4},
    };
    for (const Case& c : cases) {
        double azimuth = 9.0;
        double elevation = 9.0;
        double roll = 9.0;
        c.frame.getAngles(azimuth, elevation, roll);
        EXPECT_NEAR(azimuth, c.azimuth, 1e-12);
        EXPECT_NEAR(elevation, c.elevation, 1e-12);
        EXPECT_NEAR(roll, c.roll, 1e-7);
    }
}

TEST(OrientedBox3, TheHighlightedSideIsACornerAndTwoEdges)
{
    const OrientedBox3 box{Location3(1, 1, 1), Location3(4, 0, 0), Location3(0, 3, 0), Location3(0, 0, 2)};
    struct Case {
        HandleSide side;
        Location3 corner;
        Location3 first;
        Location3 second;
    };
    const Case cases[] = {
        {HandleSide::Right, {1, 4, 1}, {0, -3, 0}, {0, 0, 2}},  {HandleSide::Left, {5, 1, 1}, {0, 3, 0}, {0, 0, 2}},
        {HandleSide::Front, {1, 1, 1}, {4, 0, 0}, {0, 0, 2}},   {HandleSide::Back, {5, 4, 1}, {-4, 0, 0}, {0, 0, 2}},
        {HandleSide::Top, {1, 1, 3}, {4, 0, 0}, {0, 3, 0}},     {HandleSide::Bottom, {5, 1, 1}, {-4, 0, 0}, {0, 3, 0}},
    };
    for (const Case& c : cases) {
        Location3 corner;
        Location3 first;
        Location3 second;
        ASSERT_TRUE(box.getSideFace(c.side, corner, first, second));
        const std::string what = std::to_string(int(c.side));
        expectFramePoint(corner, c.corner, what);
        expectFramePoint(first, c.first, what);
        expectFramePoint(second, c.second, what);
    }
    Location3 corner;
    Location3 first;
    Location3 second;
    EXPECT_FALSE(box.getSideFace(HandleSide::None, corner, first, second));
}
