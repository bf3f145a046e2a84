// Material patterns on 3D faces: lines laid in the face's own pattern space
// and sent to a 3D context in model space, or through a 2D context.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "DrawFixture.h"
#include "PatternFixture.h"
#include "common/Recording3DContext.h"
#include "document/genPlanInfo.h"
#include "draw/PatternSwatch.h"
#include "draw/pattern.h"
#include "foundation/Units.h"
#include "foundation/transform3.h"
#include "materials/matDesc.h"
#include "view3d/Draw3DContext.h"
#include "view3d/Face.h"
#include "view3d/FaceContext.h"
#include "view3d/GDI3DContext.h"

using namespace draw_test;

namespace {

// Lays material patterns on single faces and examines the lines that come out. A test adds a
// material to the world's genPlanInfo, builds a face that refers to it by index, and runs
// drawFaceMaterialPattern into a Recording3DContext, which keeps the lines and pens instead of
// painting. The call shared by the tests is in draw3D. The last test calls the function itself,
// for thick pens and for collecting the lines through a plan context.
constexpr double kPi = 3.14159265358979323846;
const rgbColor kPatternColour(200, 40, 0);

// Strips one unit apart (16 sixteenths) in the pattern colour.
std::shared_ptr<matDesc> strips(int16_t angle = 0)
{
    // Each call makes a new material, so a test may change its own, or call this again just to
    // work out an expected colour.
    auto material = std::make_shared<matDesc>();
    material->setMaterialType(2);
    material->setUnitHeight(16);
    material->setJoint(0);
    material->setGrouping(1);
    material->setPatternAngle(angle);
    material->setPatternColour(kPatternColour);
    material->setShadeStep(50);
    return material;
}

struct World {
    // The defaults stand alone here, with no document behind them.
    World() : defaults(nullptr) {}
    Face* add(const std::vector<Location3>& corners, int16_t material)
    {
        auto face = std::make_unique<Face>(int32_t(corners.size()));
        face->getVertices() = corners;
        // The bounds come from the vertices, so they are updated after the corners are set.
        face->updateBounds();
        face->mMaterialIndex = material;
        face->mHasPatternMaterial = true;
        faces.push_back(std::move(face));
        // The world keeps ownership. The pointer stays valid when more faces are added, because
        // the vector moves only the unique_ptr and not the face.
        return faces.back().get();
    }
    // Declared first, so the unit system is set before the defaults are built and released only
    // after they are gone.
    const UnitSystemGuard units{false};
    genPlanInfo defaults;
    // A face's position in this list is the number its neighbours use for it, so the order of the
    // add calls matters.
    std::vector<std::unique_ptr<Face>> faces;
};

// Wraps the world's present faces in a new FaceContext for each call, so faces and neighbours must
// be set up before it. No list is passed for collecting, so the lines go to the context, in model
// space. They are returned by value and outlive the context.
std::vector<Recording3DContext::Line> draw3D(World& world, Face* face, Recording3DContext& context)
{
    const FaceContext faces(world.faces);
    drawFaceMaterialPattern(context, face, &world.defaults, &faces, nullptr, false, transform3(), 0);
    return context.getLines();
}

// Line directions in degrees, folded into [0, 180).
std::set<long> directions(const std::vector<Recording3DContext::Line>& lines)
{
    std::set<long> out;
    for (const auto& line : lines) {
        double degrees = std::atan2(line.end.y - line.start.y, line.end.x - line.start.x) * 180.0 / kPi;
        // Both directions of a line give the same angle: -30 becomes 330 and then 150, and 180
        // becomes 0.
        degrees = std::fmod(degrees + 360.0, 180.0);
        // Rounding can bring 179.9 back up to 180, so the remainder is taken once more to make it
        // 0.
        out.insert(std::lround(degrees) % 180);
    }
    return out;
}

} // namespace

TEST(FaceMaterialPattern, AWallTakesHorizontalStripsInItsPlane)
{
    World world;
    const int16_t index = world.defaults.addMatDesc(strips());
    Face* wall = world.add({{0, 0, 0}, {10, 0, 0}, {10, 0, 8}, {0, 0, 8}}, index);
    wall->setShadeLevel(3);
    Recording3DContext context;
    const auto lines = draw3D(world, wall, context);
    // Strips one unit apart on a wall 8 high give at least the lines at z = 1 to 7.
    ASSERT_GE(lines.size(), 7u);
    std::set<double> heights;
    for (const auto& line : lines) {
        // The wall stands in the plane y = 0, and the lines must lie in it exactly, without a
        // rounding error.
        EXPECT_EQ(line.start.y, 0.0);
        EXPECT_EQ(line.end.y, 0.0);
        EXPECT_DOUBLE_EQ(line.start.z, line.end.z);
        EXPECT_NEAR(std::fabs(line.end.x - line.start.x), 10.0, 1e-9) << "across the wall";
        heights.insert(line.start.z);
        // The shade of the face darkens the pattern colour.
        EXPECT_EQ(line.colour, strips()->getShadedPatternColour(3));
    }
    EXPECT_FALSE(strips()->getShadedPatternColour(3) == kPatternColour);
    // The set holds doubles and is searched for whole numbers, so the heights have to be exact as
    // well.
    for (double z = 1; z < 8; ++z) {
        EXPECT_EQ(heights.count(z), 1u) << z;
    }
    // All strips share one pen, of width 0 without thick lines, and the pattern is ended once.
    ASSERT_EQ(context.getPens().size(), 1u);
    EXPECT_EQ(context.getPens()[0].width, 0);
    EXPECT_EQ(context.getEndCount(), 1);
}

TEST(FaceMaterialPattern, ARoofPlaneTakesItsStripsThroughItsProjection)
{
    // Front side (0, -0.6, 0.8), the face's normal its opposite: rising 3
    // in 4 away from the viewer. Laid out
    // by pattern coordinates, or (a face not marked as patterned) by its
    // projected corners and turned back.
    for (const bool coordinates : {true, false}) {
        World world;
        const int16_t index = world.defaults.addMatDesc(strips());
        Face* roof = world.add({{0, 0, 0}, {10, 0, 0}, {10, 8, 6}, {0, 8, 6}}, index);
        roof->mHasPatternMaterial = coordinates;
        // The first two edges, (10, 0, 0) and (0, 8, 6), have the cross product (0, -60, 80), and
        // the face's normal points the other way, hence +0.6.
        ASSERT_NEAR(roof->getNormal().dy, 0.6, 1e-12);
        Recording3DContext context;
        const auto lines = draw3D(world, roof, context);
        // Only the layout by pattern coordinates marks the face as calculated, so the flag tells
        // which of the two ways was taken.
        EXPECT_EQ(roof->getPatternCalculated(), coordinates);
        // The slope is 10 long, from 8 along and 6 up, so strips one unit apart leave room for
        // eight or more.
        ASSERT_GE(lines.size(), 8u) << "ten units up the slope";
        for (const auto& line : lines) {
            // Both ends are tested against the plane z = 0.75 y, as at the upper edge, where -0.6
            // * 8 + 0.8 * 6 = 0. A line turned back wrongly from the projection would leave the
            // plane or the roof's outline.
            for (const Location3& p : {line.start, line.end}) {
                // In the roof plane and within its bounds.
                EXPECT_NEAR(-0.6 * p.y + 0.8 * p.z, 0.0, 1e-9) << coordinates;
                EXPECT_GE(p.x, -1e-9);
                EXPECT_LE(p.x, 10.0 + 1e-9);
                EXPECT_GE(p.y, -1e-9) << coordinates;
                EXPECT_LE(p.y, 8.0 + 1e-9) << coordinates;
            }
            EXPECT_NEAR(line.start.z, line.end.z, 1e-9) << "strips run level along the roof";
        }
    }
}

TEST(FaceMaterialPattern, NeighboursContinueThePatternAroundACorner)
{
    // Vertical joints of a grid material meet at the corner of two walls:
    // the joints of the second wall lie whole units from the corner, as on
    // the first, though the second starts at x = 10.3.
    World world;
    auto grid = strips();
    grid->setMaterialType(8);
    grid->setUnitLength(16);
    const int16_t index = world.defaults.addMatDesc(grid);
    Face* front = world.add({{0.3, 0, 0}, {10.3, 0, 0}, {10.3, 0, 4}, {0.3, 0, 4}}, index);
    Face* side = world.add({{10.3, 0, 0}, {10.3, 5, 0}, {10.3, 5, 4}, {10.3, 0, 4}}, index);
    // The first number is the edge and the second the face: edge 1 of the front wall, from corner
    // 1 to corner 2, is edge 3 of the side wall. The link is set on both faces.
    front->setNeighbour(1, 1);
    side->setNeighbour(3, 0);
    Recording3DContext first;
    // The front wall's own lines are not looked at; the ones checked are those of the side wall
    // drawn after it.
    draw3D(world, front, first);
    Recording3DContext second;
    const auto lines = draw3D(world, side, second);
    // The front wall's last joint is at x = 10, so 0.3 of the unit is used up at the corner and
    // the next joint comes at y = 0.7, then 1.7 and so on to 4.7. The set counts a joint once even
    // if it is drawn in several pieces.
    std::set<long> joints;
    for (const auto& line : lines) {
        // The side wall runs along y, so a line whose y does not change is upright, while the
        // level strips are passed over.
        if (std::fabs(line.start.y - line.end.y) < 1e-9) {
            // A vertical joint, in hundredths along the side wall.
            joints.insert(std::lround(line.start.y * 100.0));
        }
    }
    // The front wall's joints stand at x = 1, 2, ... 10: 0.3 before its end.
    EXPECT_EQ(joints, (std::set<long>{70, 170, 270, 370, 470})) << "continued from the front wall";
}

TEST(FaceMaterialPattern, TheRotateFlagTurnsTheAngleByARightAngle)
{
    struct Case {
        int16_t angle;
        int16_t turned;
    };
    // The flag adds 90 degrees: -30 becomes 60, and 120 becomes 210, which is the same direction
    // as 30. The row for -120 expects the angle to stay as it is.
    const Case cases[] = {{-30, 60}, {120, 30}, {-120, -120}, {0, 90}};
    for (const Case& c : cases) {
        World world;
        const int16_t given = world.defaults.addMatDesc(strips(c.angle));
        const int16_t expected = world.defaults.addMatDesc(strips(c.turned));
        const std::vector<Location3> floor{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
        // The three faces share one outline, so their lines can differ only by the material's
        // angle and the flag.
        Face* turned = world.add(floor, given);
        turned->mRotate = true;
        Face* plain = world.add(floor, expected);
        Face* unturned = world.add(floor, given);
        Recording3DContext a;
        Recording3DContext b;
        Recording3DContext d;
        const auto withFlag = directions(draw3D(world, turned, a));
        // All lines of a strip pattern are parallel, so one direction has to come out.
        ASSERT_EQ(withFlag.size(), 1u) << c.angle;
        EXPECT_EQ(withFlag, directions(draw3D(world, plain, b))) << c.angle;
        // For the angle that stays the same, the flagged and unflagged faces agree, so the
        // difference is tested only for the others.
        if (c.angle != c.turned) {
            EXPECT_NE(withFlag, directions(draw3D(world, unturned, d))) << c.angle;
        }
    }
}

TEST(FaceMaterialPattern, FacesWithoutADrawnPatternDrawNothing)
{
    struct Case {
        const char* what;
        uint8_t type;
        bool ownPattern;
        int16_t material;
    };
    // An index of -1 stands for no material, and 7 lies past the end of the table. The rows with 0
    // use the material added below, so there the type decides.
    const Case cases[] = {
        {"no material", 2, false, -1},
        {"an area material", 5, false, 0},
        {"framing", 0, false, 0},
        {"type 3", 3, false, 0},
        {"type 10", 10, false, 0},
        {"type 19 without its own pattern", 19, false, 0},
        {"a number outside the table", 2, false, 7},
    };
    for (const Case& c : cases) {
        World world;
        auto material = strips();
        material->setMaterialType(c.type);
        world.defaults.addMatDesc(material);
        Face* wall = world.add({{0, 0, 0}, {10, 0, 0}, {10, 0, 8}, {0, 0, 8}}, c.material);
        Recording3DContext context;
        EXPECT_TRUE(draw3D(world, wall, context).empty()) << c.what;
        // No pen either: the function has to give up before it selects one, not merely draw no
        // lines.
        EXPECT_TRUE(context.getPens().empty()) << c.what;
    }
}

TEST(FaceMaterialPattern, AnOwnPatternIsScaledByDimensionA)
{
    struct Case {
        int16_t dimensionA;
        double patternScale;
        std::set<long> heights;
    };
    // The spacing is dimension A in sixteenths times the pattern scale: 32 gives 2, and 16 at
    // scale 6 gives 6. A dimension of 0 counts as 192 sixteenths, which is 12, so a wall 26 high
    // shows lines at 0, 12 and 24.
    const Case cases[] = {
        {0, 1.0, {0, 12, 24}},  // a foot of sixteenths
        {32, 1.0, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26}},
        {16, 6.0, {0, 6, 12, 18, 24}},
        // A face keeps a pattern closer than two units.
        {16, 1.0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}},
    };
    for (const Case& c : cases) {
        World world;
        auto material = strips();
        material->setMaterialType(19);
        material->setUnitHeight(c.dimensionA);
        material->setPatternScale(c.patternScale);
        // Type 19 draws nothing without a pattern of its own. These lines are 1.0 apart, so the
        // heights show the scaling directly.
        material->setCustomPattern(horizontalLines(1.0), true);
        const int16_t index = world.defaults.addMatDesc(material);
        Face* wall = world.add({{0, 0, 0}, {10, 0, 0}, {10, 0, 26}, {0, 0, 26}}, index);
        Recording3DContext context;
        std::set<long> heights;
        for (const auto& line : draw3D(world, wall, context)) {
            // The lines are level, so the height of one end is enough, and pieces at the same
            // height fall together in the set.
            heights.insert(std::lround(line.start.z));
        }
        EXPECT_EQ(heights, c.heights) << c.dimensionA << " " << c.patternScale;
    }
}

TEST(FaceMaterialPattern, LineWeightsAndCollectionThroughAPlaneContext)
{
    World world;
    auto material = strips();
    material->setPatternLineWeight(3);
    const int16_t index = world.defaults.addMatDesc(material);
    Face* wall = world.add({{0, 0, 0}, {10, 0, 0}, {10, 0, 8}, {0, 0, 8}}, index);
    wall->setShadeLevel(4);
    {
        Recording3DContext context;
        context.setThickLines(true);
        context.setLineWeightScale(2.0);
        const FaceContext faces(world.faces);
        drawFaceMaterialPattern(context, wall, &world.defaults, &faces, nullptr, false, transform3(), 1);
        ASSERT_EQ(context.getPens().size(), 1u);
        // The pen is the material's weight 3 times the scale 2.0, while the recorded line keeps
        // the unscaled 3.
        EXPECT_EQ(context.getPens()[0].width, 6);
        ASSERT_FALSE(context.getLines().empty());
        EXPECT_EQ(context.getLines()[0].weight, 3);
    }
    // Collected through a plane context: the output transform takes (x, z)
    // to the page, the plain pattern colour goes with each piece, and the
    // context's colour and weight come back.
    wall->mPatternCalculated = false;
    Scene scene;
    // An unusual colour, so that a pattern colour left behind on the context would show in the
    // check at the end.
    scene.context.setColor(rgbColor(1, 2, 3));
    transform3 page;
    // The matrix swaps y and z, so the wall point (10, 0, 4) lands at (10, 4, 0) on the page.
    page.setMatrix({1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1});
    GDI3DContext through(scene.context);
    std::vector<patternPlotLine> collected;
    const FaceContext faces(world.faces);
    drawFaceMaterialPattern(through, wall, &world.defaults, &faces, &collected, true, page, 0);
    ASSERT_GE(collected.size(), 7u);
    std::set<double> rows;
    for (const patternPlotLine& line : collected) {
        // The wall still has shade level 4 from above, yet the collected pieces carry the unshaded
        // colour.
        EXPECT_EQ(line.colour, kPatternColour);
        EXPECT_EQ(line.start.y, line.end.y);
        rows.insert(line.start.y);
    }
    // The strip at z = 4 arrives at page y = 4, which shows that the output transform was applied
    // to the collected lines.
    EXPECT_EQ(rows.count(4.0), 1u);
    EXPECT_TRUE(scene.context.getColor() == rgbColor(1, 2, 3));
    EXPECT_TRUE(scene.target.painted().empty()) << "collected, not drawn";
}
