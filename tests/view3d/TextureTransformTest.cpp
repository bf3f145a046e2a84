// Texture coordinates of faces: the projection each way a face can face,
// the angle and offsets, the repeat size and one repetition stretched over
// a face, and free points taken as directions.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "view3d/Face.h"
#include "view3d/TextureTransform.h"

namespace {

std::unique_ptr<Face> faceOf(const std::vector<Location3>& points)
{
    auto face = std::make_unique<Face>(static_cast<int32_t>(points.size()));
    face->getVertices() = points;
    face->updateBounds();
    return face;
}

// A rectangle of the plane through the origin with the unit normal, its
// vertices clockwise seen from the normal's side.
std::vector<Location3> rectangleFacing(const Location3& n, double length, double height)
{
    Location3 along = Location3(-n.y, n.x, 0.0).normalized();
    if (along.magnitude() == 0.0) {
        along = Location3(1, 0, 0);
    }
    const Location3 across = n.cross(along);
    const auto at = [&](double s, double t) {
        return Location3(along.x * s + across.x * t, along.y * s + across.y * t, along.z * s + across.z * t);
    };
    return {at(0, 0), at(0, height), at(length, height), at(length, 0)};
}

constexpr double kA = 3.0;
constexpr double kB = 5.0;
constexpr double kW = 20.0;
constexpr double kH = 10.0;

struct ProjectionCase {
    std::string name;
    std::vector<Location3> vertices;
    Location3 normal;
    std::function<double(const Location3&)> u;
    std::function<double(const Location3&)> v;
};

} // namespace

TEST(TextureTransforms, EachWayAFaceFacesItIsProjectedOntoThePlaneOfTheOtherAxes)
{
    const std::vector<ProjectionCase> cases = {
        {"floor", {{1, 2, 4}, {1, 9, 4}, {7, 9, 4}, {7, 2, 4}}, {0, 0, 1},
         [](const Location3& p) { return (p.x - kA) / kW; }, [](const Location3& p) { return (p.y - kB) / kH; }},
        {"floor seen from below", {{1, 2, 4}, {7, 2, 4}, {7, 9, 4}, {1, 9, 4}}, {0, 0, -1},
         [](const Location3& p) { return (p.x - kA) / kW; }, [](const Location3& p) { return -(p.y - kB) / kH; }},
        {"wall facing +x", {{2, 1, 0}, {2, 1, 8}, {2, 6, 8}, {2, 6, 0}}, {1, 0, 0},
         [](const Location3& p) { return (p.y - kA) / kW; }, [](const Location3& p) { return (p.z - kB) / kH; }},
        {"wall facing -x", {{2, 1, 0}, {2, 6, 0}, {2, 6, 8}, {2, 1, 8}}, {-1, 0, 0},
         [](const Location3& p) { return -(p.y - kA) / kW; }, [](const Location3& p) { return (p.z - kB) / kH; }},
        {"wall facing +y", {{1, 3, 0}, {6, 3, 0}, {6, 3, 8}, {1, 3, 8}}, {0, 1, 0},
         [](const Location3& p) { return -(p.x - kA) / kW; }, [](const Location3& p) { return (p.z - kB) / kH; }},
        {"wall facing -y", {{1, 3, 0}, {1, 3, 8}, {6, 3, 8}, {6, 3, 0}}, {0, -1, 0},
         [](const Location3& p) { return (p.x - kA) / kW; }, [](const Location3& p) { return (p.z - kB) / kH; }},
    };
    for (const ProjectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Face> face = faceOf(c.vertices);
        const Vector3 n = face->getUnitNormal();
        ASSERT_NEAR(n.dx, c.normal.x, 1e-12);
        ASSERT_NEAR(n.dy, c.normal.y, 1e-12);
        ASSERT_NEAR(n.dz, c.normal.z, 1e-12);
        TextureTransform t;
        t.setup(face.get(), 0.0, kA, kB);
        t.setRanges(kW, kH);
        for (int32_t i = 0; i < 4; ++i) {
            const Location3& p = c.vertices[static_cast<size_t>(i)];
            EXPECT_NEAR(t.u(i), c.u(p), 1e-12) << "vertex " << i;
            EXPECT_NEAR(t.v(i), c.v(p), 1e-12) << "vertex " << i;
        }
    }
}

TEST(TextureTransforms, ANormalWithinAHundredthOfAnAxisCountsAsThatAxis)
{
    // nx = 0.995: projected straight onto y and z like a wall facing +x.
    const double nx = 0.995;
    const Location3 n(nx, 0.0, std::sqrt(1.0 - nx * nx));
    const std::unique_ptr<Face> near = faceOf(rectangleFacing(n, 6.0, 4.0));
    ASSERT_NEAR(near->getUnitNormal().dx, nx, 1e-12);
    TextureTransform t;
    t.setup(near.get(), 0.0, kA, kB);
    t.setRanges(kW, kH);
    EXPECT_EQ(t.getUAxis(), 1);
    EXPECT_EQ(t.getVAxis(), 2);
    for (int32_t i = 0; i < 4; ++i) {
        const Location3& p = near->getVertices()[static_cast<size_t>(i)];
        EXPECT_NEAR(t.u(i), (p.y - kA) / kW, 1e-12);
        EXPECT_NEAR(t.v(i), (p.z - kB) / kH, 1e-12);
    }
    // nx = 0.985 is no axis: the face is stood upright and turned first.
    const double far = 0.985;
    const std::unique_ptr<Face> oblique = faceOf(rectangleFacing({far, 0.0, std::sqrt(1.0 - far * far)}, 6.0, 4.0));
    TextureTransform turned;
    turned.setup(oblique.get(), 0.0, 0.0, 0.0);
    EXPECT_EQ(turned.getUAxis(), 0);
    EXPECT_EQ(turned.getVAxis(), 2);
}

TEST(TextureTransforms, ARoofsTextureRunsAlongItsSlopeNotAlongItsPlanProjection)
{
    // A roof falling towards +x at 30 degrees: its fall line of 8 units
    // covers 8 cos 30 in plan.
    const double slope = 30.0 * M_PI / 180.0;
    const Location3 n(std::sin(slope), 0.0, std::cos(slope));
    const double fall = 8.0;
    const Location3 down(std::cos(slope) * fall, 0.0, -std::sin(slope) * fall);
    const std::vector<Location3> points = {{0, 0, 10}, {0, 5, 10}, Location3(down.x, 5, 10 + down.z),
                                           Location3(down.x, 0, 10 + down.z)};
    const std::unique_ptr<Face> roof = faceOf(points);
    ASSERT_NEAR(roof->getUnitNormal().dx, n.x, 1e-12);
    ASSERT_NEAR(roof->getUnitNormal().dz, n.z, 1e-12);
    TextureTransform t;
    t.setup(roof.get(), 0.0, 0.0, 0.0);
    t.setRanges(1.0, 1.0);
    // Along the slope (vertex 0 to 3) the texture advances the fall line's
    // length; along the ridge (0 to 1) the ridge's length.
    EXPECT_NEAR(std::fabs(t.v(3) - t.v(0)), fall, 1e-9);
    EXPECT_NEAR(std::fabs(t.u(3) - t.u(0)), 0.0, 1e-9);
    EXPECT_NEAR(std::fabs(t.u(1) - t.u(0)), 5.0, 1e-9);
    EXPECT_NEAR(std::fabs(t.v(1) - t.v(0)), 0.0, 1e-9);
}

TEST(TextureTransforms, TheAngleTurnsThePatternAndATinyAngleAddsNoTurn)
{
    const std::vector<Location3> points = {{1, 2, 4}, {1, 9, 4}, {7, 9, 4}, {7, 2, 4}};
    const std::unique_ptr<Face> floor = faceOf(points);
    // A quarter turn of a floor: u follows y and v runs against x.
    TextureTransform quarter;
    quarter.setup(floor.get(), 90.0, kA, kB);
    quarter.setRanges(kW, kH);
    for (int32_t i = 0; i < 4; ++i) {
        const Location3& p = points[static_cast<size_t>(i)];
        EXPECT_NEAR(quarter.u(i), (p.y - kB) / kW, 1e-12);
        EXPECT_NEAR(quarter.v(i), -(p.x - kA) / kH, 1e-12);
    }
    TextureTransform plain;
    plain.setup(floor.get(), 0.0, kA, kB);
    TextureTransform tiny;
    tiny.setup(floor.get(), 0.0005, kA, kB);
    EXPECT_TRUE(tiny.getTransform().isEqual(plain.getTransform()));
    EXPECT_DOUBLE_EQ(tiny.getAngle(), 0.0005);
    TextureTransform small;
    small.setup(floor.get(), 0.002, kA, kB);
    EXPECT_FALSE(small.getTransform().isEqual(plain.getTransform()));
}

TEST(TextureTransforms, SizesBelowOneStretchOneRepetitionOverTheFace)
{
    // A floor 10 by 4 units: one repetition from its lowest to its highest
    // coordinate.
    const std::unique_ptr<Face> floor = faceOf({{2, 1, 0}, {2, 5, 0}, {12, 5, 0}, {12, 1, 0}});
    TextureTransform t;
    t.setup(floor.get(), 0.0, 0.0, 0.0);
    t.setRanges(0.0, 0.0);
    EXPECT_DOUBLE_EQ(t.getUMin(), 2.0);
    EXPECT_DOUBLE_EQ(t.getUMax(), 12.0);
    EXPECT_DOUBLE_EQ(t.getVMin(), 1.0);
    EXPECT_DOUBLE_EQ(t.getVMax(), 5.0);
    EXPECT_DOUBLE_EQ(t.u(0), 0.0);
    EXPECT_DOUBLE_EQ(t.v(1), 1.0);
    EXPECT_DOUBLE_EQ(t.u(2), 1.0);
    EXPECT_DOUBLE_EQ(t.v(3), 0.0);
    // One side given: that side repeats, the other stretches.
    TextureTransform half;
    half.setup(floor.get(), 0.0, 0.0, 0.0);
    half.setRanges(5.0, 0.5);
    EXPECT_DOUBLE_EQ(half.getUMin(), 0.0);
    EXPECT_DOUBLE_EQ(half.getUMax(), 5.0);
    EXPECT_DOUBLE_EQ(half.getVMin(), 1.0);
    EXPECT_DOUBLE_EQ(half.getVMax(), 5.0);
    // No extent in u (the points lie on one line of constant x): the u
    // range stays [0, 1].
    const std::unique_ptr<Face> line = faceOf({{2, 0, 0}, {2, 1, 3}, {2, 2, 6}});
    TextureTransform flat;
    flat.setup(line.get(), 0.0, 0.0, 0.0);
    flat.setRanges(0.0, 0.0);
    EXPECT_DOUBLE_EQ(flat.getUMin(), 0.0);
    EXPECT_DOUBLE_EQ(flat.getUMax(), 1.0);
    EXPECT_DOUBLE_EQ(flat.getVMin(), 0.0);
    EXPECT_DOUBLE_EQ(flat.getVMax(), 6.0);
}

TEST(TextureTransforms, AFreePointIsTakenAsADirectionSoTheOffsetsDoNotShiftIt)
{
    const std::vector<Location3> points = {{1, 2, 4}, {1, 9, 4}, {7, 9, 4}, {7, 2, 4}};
    const std::unique_ptr<Face> floor = faceOf(points);
    TextureTransform t;
    t.setup(floor.get(), 30.0, kA, kB);
    t.setRanges(kW, kH);
    const Location3 shift = t.getTransform().getTranslation();
    for (int32_t i = 0; i < 4; ++i) {
        const Location3& p = points[static_cast<size_t>(i)];
        EXPECT_NEAR(t.uAt(p.x, p.y, p.z) - t.u(i), -shift.x / kW, 1e-12);
        EXPECT_NEAR(t.vAt(p.x, p.y, p.z) - t.v(i), -shift.y / kH, 1e-12);
    }
    EXPECT_GT(std::fabs(shift.x) + std::fabs(shift.y), 1.0);
}

TEST(TextureTransforms, WithoutAFaceSetUpAndCoordinatesAreReported)
{
    testing_support::ReportWatch watch(true);
    TextureTransform t;
    t.setup(nullptr, 0.0, 0.0, 0.0);
    EXPECT_EQ(t.u(0), 0.0);
    EXPECT_EQ(t.v(0), 0.0);
    EXPECT_EQ(watch.count("psurf != NULL"), 1);
    EXPECT_EQ(watch.count("surf != NULL"), 3);
}
