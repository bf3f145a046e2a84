// The pattern space of 3D faces: axes and projection by the normal, pattern
// coordinates carried across shared vertices, and the depth bound of the
// propagation through a group of faces.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/ReportWatch.h"
#include "draw/SurfPatUtil.h"
#include "foundation/transform3.h"
#include "view3d/Face.h"
#include "view3d/FaceContext.h"

using testing_support::ReportWatch;

namespace {

// A square of side 2 at p whose Newell normal is n: its corners run
// counter-clockwise seen from the side n points to.
Face squareFacing(const Location3& n, const Location3& p = Location3())
{
    const Location3 unit = n.normalized();
    const Location3 e1 = std::fabs(unit.z) < 0.9 ? Location3(0, 0, 1).cross(unit).normalized()
                                                 : Location3(1, 0, 0).cross(unit).normalized();
    const Location3 e2 = unit.cross(e1);
    Face face(4);
    const Location3 a = e1.scaled(2.0);
    const Location3 b = e2.scaled(2.0);
    face.getVertices() = {p, {p.x + a.x, p.y + a.y, p.z + a.z}, {p.x + a.x + b.x, p.y + a.y + b.y, p.z + a.z + b.z},
                          {p.x + b.x, p.y + b.y, p.z + b.z}};
    face.updateBounds();
    return face;
}

// A wall face: a vertical rectangle from a to b (plan points) and 0 to
// height, corners counter-clockwise seen from its front.
std::unique_ptr<Face> wallFace(const Location2& a, const Location2& b, double height, int16_t material)
{
    auto face = std::make_unique<Face>(4);
    face->getVertices() = {{a.x, a.y, 0.0}, {b.x, b.y, 0.0}, {b.x, b.y, height}, {a.x, a.y, height}};
    face->updateBounds();
    face->mMaterialIndex = material;
    face->mHasPatternMaterial = true;
    return face;
}

struct Mapping {
    int16_t u = -1;
    int16_t v = -1;
    transform3 projection;
    int16_t useProjection = 0;
    bool mirrored = false;
};

Mapping map(const FaceContext* context, Face& face)
{
    Mapping m;
    mapFacePattern(context, &face, m.u, m.v, m.projection, m.useProjection, m.mirrored, nullptr);
    return m;
}

// The (u, v) a face's pattern gives the vertex at the point.
std::pair<double, double> coordsAt(const Face& face, const Location3& p)
{
    const std::vector<Location3>& v = face.getVertices();
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i].distanceTo(p) < 1e-12) {
            return face.getAdjacencyMaterialInformation()->mCoords[i];
        }
    }
    ADD_FAILURE() << "no vertex at " << p.x << " " << p.y << " " << p.z;
    return {};
}

} // namespace

TEST(FacePatternAxes, TheNormalChoosesTheAxesAndTheSideSeen)
{
    struct Case {
        Location3 normal;
        int16_t u;
        int16_t v;
        bool backFacing;
        bool projected;
    };
    const Case cases[] = {
        {{-1, 0, 0}, 1, 2, true, false},   {{1, 0, 0}, 1, 2, false, false},
        {{0, 1, 0}, 0, 2, true, false},    {{0, -1, 0}, 0, 2, false, false},
        {{0, 0, 1}, 0, 1, false, false},   {{0, 0, -1}, 0, 1, true, false},
        {{0, -0.6, 0.8}, 0, 2, false, true}, {{0, 0.6, 0.8}, 0, 2, true, true},
        {{0.6, 0, -0.8}, 0, 2, true, true},  {{-0.48, -0.64, 0.6}, 0, 2, false, true},
    };
    for (const Case& c : cases) {
        Face face = squareFacing(c.normal, Location3(3, 4, 5));
        // A back flag left from before must not survive a front face.
        face.mBackFacing = !c.backFacing;
        int16_t u = -1;
        int16_t v = -1;
        transform3 projection = makeTranslation3(Location3(7, 0, 0));
        const transform3 given = projection;
        int16_t useProjection = 0;
        chooseFaceAxes(face, u, v, projection, useProjection);
        const std::string what = std::to_string(c.normal.x) + " " + std::to_string(c.normal.y) + " " +
                                 std::to_string(c.normal.z);
        EXPECT_EQ(u, c.u) << what;
        EXPECT_EQ(v, c.v) << what;
        EXPECT_EQ(face.mBackFacing, c.backFacing) << what;
        EXPECT_EQ(useProjection, c.projected ? 1 : 0) << what;
        if (!c.projected) {
            EXPECT_TRUE(projection.isEqual(given)) << what << ": the projection is left as given";
            continue;
        }
        // The projection stands the face upright facing along y: every
        // corner at one y, the normal along the y axis.
        const Location3 turned = projection.transformVector(c.normal.normalized());
        EXPECT_NEAR(std::fabs(turned.y), 1.0, 1e-12) << what;
        const double y0 = projection.transformPoint(face.getVertices()[0]).y;
        for (const Location3& p : face.getVertices()) {
            EXPECT_NEAR(projection.transformPoint(p).y, y0, 1e-12) << what;
        }
        // Lengths within the face stay as they were.
        const Location3 a = projection.transformPoint(face.getVertices()[0]);
        const Location3 b = projection.transformPoint(face.getVertices()[1]);
        EXPECT_NEAR(a.distanceTo(b), 2.0, 1e-12) << what;
    }
}

TEST(FacePatternMapping, NeighboursOfOneMaterialContinueThePatternAtTheirSharedCorner)
{
    struct Case {
        const char* what;
        // The second wall and its material.
        Location2 from;
        Location2 to;
        int16_t material;
        // Expected at the shared corners (10, 0, 0) and (10, 0, 8): the
        // second face's u is the first's times this; 0: not continued.
        double uSign;
    };
    const Case cases[] = {
        {"around the corner, both seen from the front", {10, 0}, {10, 6}, 3, 1.0},
        {"the second seen from its back: u mirrored", {10, 6}, {10, 0}, 3, -1.0},
        {"another material is not continued", {10, 0}, {10, 6}, 4, 0.0},
        {"no shared vertex is not continued", {10.5, 0}, {10.5, 6}, 3, 0.0},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<Face>> faces;
        faces.push_back(wallFace({0, 0}, {10, 0}, 8, 3));
        faces.push_back(wallFace(c.from, c.to, 8, c.material));
        faces[0]->setNeighbour(1, 1);
        faces[1]->setNeighbour(c.from.x == 10 && c.from.y == 0 ? 3 : 1, 0);
        const FaceContext context(faces);
        const Mapping first = map(&context, *faces[0]);
        EXPECT_EQ(first.u, 0) << c.what;
        EXPECT_EQ(first.v, 2) << c.what;
        ASSERT_TRUE(faces[0]->getPatternCalculated()) << c.what;
        Face& second = *faces[1];
        if (c.uSign == 0.0) {
            EXPECT_FALSE(second.getPatternCalculated()) << c.what;
            continue;
        }
        ASSERT_TRUE(second.getPatternCalculated()) << c.what;
        for (const Location3& corner : {Location3(10, 0, 0), Location3(10, 0, 8)}) {
            const auto mine = coordsAt(*faces[0], corner);
            const auto theirs = coordsAt(second, corner);
            EXPECT_DOUBLE_EQ(theirs.first, c.uSign * mine.first) << c.what;
            EXPECT_DOUBLE_EQ(theirs.second, mine.second) << c.what;
        }
        // The pattern runs on along the second wall: its far end is 6
        // further along u.
        EXPECT_DOUBLE_EQ(coordsAt(second, Location3(10, 6, 0)).first, c.uSign * 10.0 + 6.0) << c.what;
        // Drawn itself later, the face keeps what it was given.
        const Mapping again = map(&context, second);
        EXPECT_EQ(again.u, 1) << c.what;
        EXPECT_EQ(again.mirrored, c.uSign < 0.0) << c.what;
    }
}

TEST(FacePatternMapping, APatternMateriallessFaceGetsItsAxesButNoCoordinates)
{
    std::vector<std::unique_ptr<Face>> faces;
    faces.push_back(wallFace({0, 5}, {0, 0}, 3, 1));
    faces[0]->mHasPatternMaterial = false;
    const FaceContext context(faces);
    const Mapping m = map(&context, *faces[0]);
    EXPECT_EQ(m.u, 1);
    EXPECT_EQ(m.v, 2);
    EXPECT_TRUE(m.mirrored) << "normal (-1, 0, 0)";
    EXPECT_FALSE(faces[0]->getPatternCalculated());
    EXPECT_EQ(faces[0]->getAdjacencyMaterialInformation(), nullptr);
}

TEST(FacePatternMapping, PropagationStopsAtDepth200)
{
    // A row of 250 wall strips, each joined to the next at a shared edge.
    constexpr int kCount = 250;
    std::vector<std::unique_ptr<Face>> faces;
    for (int i = 0; i < kCount; ++i) {
        faces.push_back(wallFace({double(i), 0}, {double(i + 1), 0}, 2, 5));
        if (i > 0) {
            faces[size_t(i)]->setNeighbour(3, i - 1);
            faces[size_t(i - 1)]->setNeighbour(1, i);
        }
    }
    const FaceContext context(faces);
    map(&context, *faces[0]);
    EXPECT_EQ(getFacePatternDepth(), 0) << "the depth comes back down";
    int calculated = 0;
    while (calculated < kCount && faces[size_t(calculated)]->getPatternCalculated()) {
        ++calculated;
    }
    EXPECT_EQ(calculated, kMaxFacePatternDepth);
    for (int i = calculated; i < kCount; ++i) {
        EXPECT_FALSE(faces[size_t(i)]->getPatternCalculated()) << i;
    }
    // The rest is mapped when its first face is drawn.
    resetFacePatternDepth();
    map(&context, *faces[size_t(calculated)]);
    EXPECT_TRUE(faces[kCount - 1]->getPatternCalculated());
    EXPECT_DOUBLE_EQ(coordsAt(*faces[kCount - 1], Location3(kCount, 0, 0)).first, double(kCount));
}

TEST(FacePatternMapping, ACallerWithoutCoordinatesIsReported)
{
    std::vector<std::unique_ptr<Face>> faces;
    faces.push_back(wallFace({0, 0}, {10, 0}, 8, 3));
    faces.push_back(wallFace({10, 0}, {10, 6}, 8, 3));
    const FaceContext context(faces);
    ReportWatch watch(true);
    Mapping m;
    mapFacePattern(&context, faces[1].get(), m.u, m.v, m.projection, m.useProjection, m.mirrored, faces[0].get());
    EXPECT_EQ(watch.count("calling_adjacent_surf->getPatternCalculated()"), 1);
    EXPECT_FALSE(faces[1]->getPatternCalculated());
}

TEST(FacePatternMapping, CoordinatesAndHeightsWithoutAFaceAreZero)
{
    const transform3 identity;
    EXPECT_EQ(faceVertexCoordinate(nullptr, identity, 0, 0, 1), 0.0);
    EXPECT_EQ(faceMaxZ(nullptr), 0.0);
    EXPECT_EQ(faceMinZ(nullptr), 0.0);
    const auto face = wallFace({0, 0}, {4, 0}, 3, 0);
    EXPECT_EQ(faceMaxZ(face.get()), 3.0);
    EXPECT_EQ(faceMinZ(face.get()), 0.0);
    // A point is turned as a direction, a vertex moved as a point.
    const transform3 moved = makeTranslation3(Location3(0, 0, 10));
    EXPECT_EQ(pointCoordinate(1, 2, 3, moved, 1, 2), 3.0);
    EXPECT_EQ(faceVertexCoordinate(face.get(), moved, 1, 2, 2), 13.0);
    EXPECT_EQ(faceVertexCoordinate(face.get(), moved, 0, 2, 2), 3.0);
}
