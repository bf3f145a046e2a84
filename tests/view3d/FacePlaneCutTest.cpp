// Cutting faces along another face's plane: the crossings of an outline
// with a plane, the pieces built from them, the classification of a face
// against a plane and the split of a face in two.
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "view3d/FacePlaneCut.h"
#include "view3d/FaceSplit.h"
#include "HiddenSurfaceFixture.h"

using hidden_test::SceneFixture;
using hidden_test::square;

namespace {

// A free face over the points with its bounds and normal.
Face makeCutFace(const std::vector<Location3>& points)
{
    Face face(int32_t(points.size()));
    face.getVertices() = points;
    face.updateBounds();
    face.mEdgeFlags = 0xFFFFFFFFu;
    return face;
}

// The plane x = at, as a face whose normal points along +x.
Face cutPlaneX(double at)
{
    Face face = makeCutFace({Location3(at, -100, -100), Location3(at, 100, -100), Location3(at, 100, 100),
                          Location3(at, -100, 100)});
    if (face.getNormal().dx < 0.0) {
        face.reverse();
        face.updateBounds();
    }
    return face;
}

double cutSignedDistance(const Face& plane, const Location3& p)
{
    return plane.planeDistance(p);
}

} // namespace

TEST(FacePlaneCut, CrossingsOfAnOutlineWithAPlane)
{
    const Face unit = makeCutFace(square(0, 0, 10, 10, 0));
    PlaneCrossing out[10];

    // In the other face's plane: nothing to cut.
    const Face same = makeCutFace(square(-5, -5, 5, 5, 0));
    EXPECT_EQ(Face::findPlaneCrossings(unit, same, out, 10), 0);

    // Through two opposite edges: two kind-0 records; the first one's edge
    // leads to the positive side, so the pieces keep a fixed orientation.
    const Face cutter = cutPlaneX(4.0);
    ASSERT_EQ(Face::findPlaneCrossings(unit, cutter, out, 10), 2);
    EXPECT_EQ(out[0].kind, 0);
    EXPECT_EQ(out[1].kind, 0);
    EXPECT_DOUBLE_EQ(out[0].point.x, 4.0);
    EXPECT_DOUBLE_EQ(out[1].point.x, 4.0);
    EXPECT_NE(out[0].point.y, out[1].point.y);
    const Location3& next = unit.getVertices()[size_t((out[0].vertex + 1) % 4)];
    EXPECT_GT(cutSignedDistance(cutter, next), 0.0);

    // A triangle touching the plane with one vertex: the touch is dropped.
    const Face triangle = makeCutFace({Location3(4, 0, 0), Location3(8, 5, 0), Location3(8, -5, 0)});
    EXPECT_EQ(Face::findPlaneCrossings(triangle, cutter, out, 10), 0);

    // A square cut along its diagonal: two kind-1 records at the corners.
    Face diagonal = makeCutFace({Location3(0, 0, -50), Location3(10, 10, -50), Location3(10, 10, 50)});
    ASSERT_EQ(Face::findPlaneCrossings(unit, diagonal, out, 10), 2);
    EXPECT_EQ(out[0].kind, 1);
    EXPECT_EQ(out[1].kind, 1);
    EXPECT_EQ(std::abs(out[0].vertex - out[1].vertex), 2);

    // Too small a capacity gives nothing.
    EXPECT_EQ(Face::findPlaneCrossings(unit, cutter, out, 1), 0);
}

TEST(FacePlaneCut, AnOddNumberOfCrossingsIsReportedAndTheLastDropped)
{
    testing_support::ReportWatch watch(true);
    // Vertices whose distances are not numbers each count as a crossing of
    // their own: three of them make an odd count.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Face face(5);
    face.getVertices() = {Location3(1, 0, 0), Location3(nan, 1, 0), Location3(nan, 2, 0), Location3(nan, 3, 0),
                          Location3(2, 4, 0)};
    face.updateBounds();
    const Face cutter = cutPlaneX(0.0);
    PlaneCrossing out[10];
    const int32_t count = Face::findPlaneCrossings(face, cutter, out, 10);
    EXPECT_EQ(count % 2, 0);
    EXPECT_EQ(watch.count("314000383"), 1);
    // With the last record dropped, two records fit a capacity of two.
    EXPECT_EQ(Face::findPlaneCrossings(face, cutter, out, 2), 2);
}

TEST(FacePlaneCut, SubFacesKeepEdgesAndRejectCollinearRuns)
{
    Face source = makeCutFace(square(0, 0, 10, 10, 0));
    source.mEdgeFlags = 0b1011; // edge 2 hidden
    source.mListIndex = 7;
    source.mKind = 51;
    // Vertices 0..2 with the start point on edge 0 and the end point on edge 2.
    std::unique_ptr<Face> piece(
        Face::makeSubFace(source, 0, 2, Location3(0, 4, 0), Location3(6, 10, 0), false, nullptr, 1, nullptr));
    ASSERT_NE(piece, nullptr);
    ASSERT_EQ(piece->getVertexCount(), 4);
    EXPECT_TRUE(piece->isEdgeDrawn(0));
    EXPECT_TRUE(piece->isEdgeDrawn(1));
    EXPECT_FALSE(piece->isEdgeDrawn(2)) << "from source edge 2, hidden";
    EXPECT_FALSE(piece->isEdgeDrawn(3)) << "the closing cut edge stays hidden";
    EXPECT_TRUE(piece->hasFlag(Face::kCutPiece));
    EXPECT_EQ(piece->mObjectNumber, 7) << "a piece of a model face names its list index";
    EXPECT_EQ(piece->mKind, 51);

    // Closed without the end point: the last taken vertex closes the face
    // and that closing edge is hidden.
    std::unique_ptr<Face> closed(
        Face::makeSubFace(source, 0, 2, Location3(0, 0, 0), Location3(), true, nullptr, 1, nullptr));
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->getVertexCount(), 3);
    EXPECT_FALSE(closed->isEdgeDrawn(2));

    // A segment on that closing edge makes its part of the edge visible.
    const Location3 segment[2] = {Location3(3, 3, 0), Location3(7, 7, 0)};
    std::unique_ptr<Face> marked(
        Face::makeSubFace(source, 0, 2, Location3(0, 0, 0), Location3(), true, segment, 1, nullptr));
    ASSERT_NE(marked, nullptr);
    ASSERT_EQ(marked->getVertexCount(), 5);
    int drawnOnDiagonal = 0;
    for (int32_t e = 2; e < 5; ++e) {
        drawnOnDiagonal += marked->isEdgeDrawn(e) ? 1 : 0;
    }
    EXPECT_EQ(drawnOnDiagonal, 1) << "only the part the segment covers";

    // Every vertex on one line: no face.
    const Location3 straight[3] = {Location3(0, 0, 0), Location3(5, 0, 0), Location3(10, 0, 0)};
    Face line(3);
    line.getVertices().assign(straight, straight + 3);
    line.updateBounds();
    EXPECT_EQ(Face::makeSubFace(line, 0, 2, straight[0], straight[2], true, nullptr, 1, nullptr), nullptr);
}

namespace {

// Texture coordinates a tenth of x and y; pattern coordinates twice x and
// minus y: both linear, so a piece's pair at a point is the map's value there.
TexCoordPair textureAt(const Location3& p) { return {p.x / 10.0, p.y / 10.0}; }
TexCoordPair patternAt(const Location3& p) { return {2.0 * p.x, -p.y}; }

void giveCoords(Face& face, bool texture, bool pattern)
{
    FaceTexCoords& record = face.ensureTexCoords();
    record.width = 12.0;
    record.coords.clear();
    record.patternCoords.clear();
    for (const Location3& v : face.getVertices()) {
        if (texture) {
            record.coords.push_back(textureAt(v));
        }
        if (pattern) {
            record.patternCoords.push_back(patternAt(v));
        }
    }
}

// Whether every vertex of the piece carries the maps' values, each set
// present exactly when asked for.
void expectCoordsFollowTheMaps(const Face& piece, bool texture, bool pattern)
{
    const FaceTexCoords* record = piece.getTexCoords();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->count, piece.getVertexCount());
    EXPECT_EQ(record->width, 12.0) << "the piece keeps the mapping's size";
    ASSERT_EQ(record->coords.size(), texture ? size_t(piece.getVertexCount()) : 0u);
    ASSERT_EQ(record->patternCoords.size(), pattern ? size_t(piece.getVertexCount()) : 0u);
    for (int32_t k = 0; k < piece.getVertexCount(); ++k) {
        const Location3& v = piece.getVertices()[size_t(k)];
        if (texture) {
            EXPECT_NEAR(record->coords[size_t(k)].first, textureAt(v).first, 1e-12) << k;
            EXPECT_NEAR(record->coords[size_t(k)].second, textureAt(v).second, 1e-12) << k;
        }
        if (pattern) {
            EXPECT_NEAR(record->patternCoords[size_t(k)].first, patternAt(v).first, 1e-12) << k;
            EXPECT_NEAR(record->patternCoords[size_t(k)].second, patternAt(v).second, 1e-12) << k;
        }
    }
}

} // namespace

TEST(FacePlaneCut, PiecesCarryTheCoordinatesOfTheirPointsOnTheSource)
{
    const Location3 segment[2] = {Location3(3, 3, 0), Location3(7, 7, 0)};
    struct Case {
        const char* name;
        bool texture;
        bool pattern;
    };
    for (const Case c : {Case{"both sets", true, true}, Case{"texture only", true, false},
                         Case{"pattern only", false, true}}) {
        SCOPED_TRACE(c.name);
        Face source = makeCutFace(square(0, 0, 10, 10, 0));
        giveCoords(source, c.texture, c.pattern);
        // The start point on edge 0, the end point on edge 2.
        std::unique_ptr<Face> piece(
            Face::makeSubFace(source, 0, 2, Location3(0, 4, 0), Location3(10, 6, 0), false, nullptr, 1, nullptr));
        ASSERT_NE(piece, nullptr);
        ASSERT_EQ(piece->getVertexCount(), 4);
        expectCoordsFollowTheMaps(*piece, c.texture, c.pattern);
        // The two points of a visible cut put on the closing diagonal.
        std::unique_ptr<Face> marked(
            Face::makeSubFace(source, 0, 2, Location3(0, 0, 0), Location3(), true, segment, 1, nullptr));
        ASSERT_NE(marked, nullptr);
        ASSERT_EQ(marked->getVertexCount(), 5);
        expectCoordsFollowTheMaps(*marked, c.texture, c.pattern);
    }

    // A face without coordinates gives pieces without them.
    const Face plain = makeCutFace(square(0, 0, 10, 10, 0));
    std::unique_ptr<Face> piece(
        Face::makeSubFace(plain, 0, 2, Location3(0, 4, 0), Location3(10, 6, 0), false, nullptr, 1, nullptr));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getTexCoords(), nullptr);

    // The interpolation alone: between pairs 0 and 1 a quarter of the way,
    // into the non-empty list only; indices outside a list add nothing.
    const Location3 ends[2] = {Location3(0, 0, 0), Location3(8, 0, 0)};
    std::vector<TexCoordPair> one{{0.0, 1.0}, {4.0, 3.0}};
    std::vector<TexCoordPair> none;
    appendInterpolatedTexCoords(0, ends, 1, Location3(2, 5, 0), one, none);
    ASSERT_EQ(one.size(), 3u);
    EXPECT_DOUBLE_EQ(one[2].first, 1.0);
    EXPECT_DOUBLE_EQ(one[2].second, 1.5);
    EXPECT_TRUE(none.empty());
    appendInterpolatedTexCoords(0, ends, 3, Location3(2, 0, 0), one, none);
    EXPECT_EQ(one.size(), 3u);
}

TEST(FacePlaneCut, ClassificationAgainstAPlane)
{
    SceneFixture f;
    Face* reference = f.add(square(0, 0, 10, 10, 0));
    const double up = reference->getNormal().dz > 0.0 ? 1.0 : -1.0;
    int side = -1;
    struct Case {
        const char* name;
        std::vector<Location3> points;
        int expected;
        int expectedSide;
    };
    const double t = 1e-12; // below the plane tolerance of 2.2e-12
    const std::vector<Case> cases = {
        {"above", square(2, 2, 4, 4, 5 * up), 0, 0},
        {"below", square(2, 2, 4, 4, -5 * up), 1, 1},
        {"in the plane", square(2, 2, 4, 4, 0.0), 3, 0},
        {"in the plane within the tolerance, mostly below",
         {Location3(2, 2, -t * up), Location3(2, 4, -t * up), Location3(4, 4, 0.5 * t * up),
          Location3(4, 2, 0.5 * t * up)},
         3,
         1},
        {"wholly a little above, within the tolerance", square(2, 2, 4, 4, t * up), 0, 0},
        {"a parallel plane beyond the tolerance", square(2, 2, 4, 4, 1e-9 * up), 0, 0},
        {"spanning", {Location3(2, 2, -5), Location3(2, 4, 5), Location3(4, 4, 5), Location3(4, 2, -5)}, 2, -1},
        {"touching with one vertex",
         {Location3(2, 2, 0), Location3(2, 4, 3 * up), Location3(4, 4, 3 * up)},
         0,
         0},
        {"a small angle straddling by less than 100 eps",
         {Location3(2, 2, -2e-12 * up), Location3(2, 4, -2e-12 * up), Location3(4, 4, 1e-11 * up),
          Location3(4, 2, 1e-11 * up)},
         0,
         0},
    };
    for (const Case& c : cases) {
        Face* face = f.add(c.points);
        EXPECT_EQ(f.scene->classifyFace(*face, reference, side), c.expected) << c.name;
        if (c.expectedSide >= 0) {
            EXPECT_EQ(side, c.expectedSide) << c.name;
        }
    }
    // A face smaller than 0.25 x 0.25 on the screen goes by its vertex of
    // smallest depth: here the one below the plane, although most are above.
    Face* tiny = f.add({Location3(1, 1, -1 * up), Location3(1, 1.1, 3 * up), Location3(1.1, 1.1, 3 * up)});
    if (up < 0.0) {
        // The lowest depth is then the vertex above the plane (z = 1).
        EXPECT_EQ(f.scene->classifyFace(*tiny, reference, side), 0);
    } else {
        EXPECT_EQ(f.scene->classifyFace(*tiny, reference, side), 1);
    }
    // A degenerate reference is parallel to nothing.
    Face* flat = f.add({Location3(0, 0, 0), Location3(5, 0, 0), Location3(10, 0, 0)});
    Face* near = f.add(square(2, 2, 4, 4, t));
    EXPECT_NE(f.scene->classifyFace(*near, flat, side), 3);
}

TEST(FacePlaneCut, SplittingAFaceByAPlane)
{
    SceneFixture f;
    Face* face = f.add(square(0, 0, 10, 10, 0));
    giveCoords(*face, true, true);
    Face* wall = f.add({Location3(4, -20, -20), Location3(4, 20, -20), Location3(4, 20, 20), Location3(4, -20, 20)});
    Face* first = nullptr;
    Face* second = nullptr;
    ASSERT_TRUE(f.scene->splitFaceByPlane(face, wall, 0, &first, &second, 1));
    std::unique_ptr<Face> a(first);
    std::unique_ptr<Face> b(second);
    // Both pieces keep the face's texture and pattern coordinates.
    expectCoordsFollowTheMaps(*a, true, true);
    expectCoordsFollowTheMaps(*b, true, true);
    // The pieces lie on both sides and cover the face.
    const double xa = a->getCentroid().x;
    const double xb = b->getCentroid().x;
    EXPECT_TRUE((xa < 4.0) != (xb < 4.0));
    auto area = [](const Face& p) { return (p.getProjectedMaxX() - p.getProjectedMinX()) * 10.0; };
    EXPECT_DOUBLE_EQ(area(*a) + area(*b), 100.0);
    EXPECT_TRUE(a->hasFlag(Face::kCutPiece));
    EXPECT_EQ(f.scene->resolveFace(a.get()), face) << "a piece resolves to its model face";
    EXPECT_GT(a->getProjectedMaxX(), a->getProjectedMinX()) << "the pieces are projected";
    EXPECT_EQ(face->getVertexCount(), 4) << "the face itself is unchanged";

    // A plane that misses the face: nothing is made.
    Face* away = f.add({Location3(40, -20, -20), Location3(40, 20, -20), Location3(40, 20, 20),
                        Location3(40, -20, 20)});
    first = second = nullptr;
    EXPECT_FALSE(f.scene->splitFaceByPlane(face, away, 0, &first, &second, 1));
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
}
