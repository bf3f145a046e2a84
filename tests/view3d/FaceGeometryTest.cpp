// Face geometry and vertex editing: the unit normal and area test, edge
// flags past the flagged 32, edge data kept through insertion, removal,
// reversal and assignment, the edge-point repair, comparisons, kind pairs,
// per-view bits, and the queries on projected data.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "foundation/Location2.h"
#include "view3d/Face.h"

namespace {

// Gives one entry per vertex, because edge e runs from vertex e to the next and the last edge
// closes the outline back to vertex 0. A square with only edge 1 hidden yields 1, 0, 1, 1.
std::vector<uint8_t> drawnEdgesOf(const Face& face)
{
    std::vector<uint8_t> out;
    for (int32_t e = 0; e < face.getVertexCount(); ++e) {
        out.push_back(face.isEdgeDrawn(e) ? 1 : 0);
    }
    return out;
}

// Whether the face's vertices are the points, exactly and in order.
bool hasVerticesExactly(const Face& face, const std::vector<Location3>& points)
{
    // The counts are compared first because getVertex throws for an index past the last vertex, so
    // a face with too few vertices has to be turned away before the loop.
    if (face.getVertexCount() != int32_t(points.size())) {
        return false;
    }
    for (size_t i = 0; i < points.size(); ++i) {
        const Location3& v = face.getVertex(int32_t(i));
        // Exact comparison without a tolerance, so that a vertex snapped or nudged by even a
        // rounding step shows up as a change.
        if (v.x != points[i].x || v.y != points[i].y || v.z != points[i].z) {
            return false;
        }
    }
    return true;
}

// Builds a face by writing its vertex list directly, then sets the edge flags and brings the
// derived data up to date with updateBounds. A flag list shorter than the outline leaves the
// remaining edges drawn: {1, 0} on a square gives 1, 0, 1, 1, and an empty list draws them all.
Face polygon(const std::vector<Location3>& points, const std::vector<uint8_t>& drawn = {})
{
    Face face(int32_t(points.size()));
    face.getVertices() = points;
    for (size_t e = 0; e < points.size(); ++e) {
        face.setEdgeDrawn(int32_t(e), e < drawn.size() ? drawn[e] != 0 : true);
    }
    face.updateBounds();
    return face;
}

// The corners run counterclockwise when seen from positive z, and the face class gives this order
// a normal of -1 in z. Expectations about normals and reversal elsewhere in these tests rest on
// this winding.
Face unitSquare(const std::vector<uint8_t>& drawn = {})
{
    return polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, drawn);
}

// A face whose projected vertices are the given screen points (depth 0),
// projected plane (0, 0, c) and bounds set from them.
Face projected(const std::vector<Location3>& screen, double c = 1.0)
{
    Face face(int32_t(screen.size()));
    face.getVertices() = screen;
    face.getProjected() = screen;
    face.updateBounds();
    face.mProjectedPlane[0] = 0.0;
    face.mProjectedPlane[1] = 0.0;
    face.mProjectedPlane[2] = c;
    const BoundingBox& b = face.getBounds();
    // The projected bounds hold the three maxima first and the three minima after them. They are
    // read from the face's own bounds, so updateBounds has to run before this line.
    const double bounds[6] = {b.maxX, b.maxY, b.maxZ, b.minX, b.minY, b.minZ};
    std::copy(bounds, bounds + 6, face.mProjectedBounds);
    return face;
}

TEST(FaceGeometryTest, TheUnitSquareHasADownwardUnitNormalThatReversingTurnsUp)
{
    Face face = unitSquare();
    // The components can be compared exactly because the unit square's sums and its length involve
    // only 0 and 1, which leave no rounding error.
    EXPECT_EQ(face.getNormal().dx, 0.0);
    EXPECT_EQ(face.getNormal().dy, 0.0);
    EXPECT_EQ(face.getNormal().dz, -1.0);
    EXPECT_EQ(face.getNormal().length, 1.0);
    EXPECT_TRUE(face.getNormal().isNormalized());
    EXPECT_TRUE(face.hasArea());
    face.reverse();
    EXPECT_EQ(face.getNormal().dz, 1.0);
    EXPECT_EQ(face.getNormal().length, 1.0);
}

TEST(FaceGeometryTest, CollinearVerticesHaveNoNormalAndNoArea)
{
    // The points are all multiples of (1, 1, 1), so any two edges are parallel and their cross
    // product is zero. The normal must then come back with length 0 and zero components, not as
    // the result of a division by zero.
    const Face line = polygon({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {5, 5, 5}});
    EXPECT_EQ(line.getNormal().length, 0.0);
    EXPECT_EQ(line.getNormal().dx, 0.0);
    EXPECT_EQ(line.getNormal().dz, 0.0);
    EXPECT_FALSE(line.hasArea());
    EXPECT_FALSE(polygon({{0, 0, 0}, {1, 0, 0}}).hasArea());
}

TEST(FaceGeometryTest, PlanarSpreadIsTheThicknessAlongTheNormal)
{
    // Fewer than four vertices: none, whatever they are.
    EXPECT_EQ(polygon({{0, 0, 0}, {1, 0, 9}, {0, 1, -4}}).getPlanarSpread(), 0.0);
    EXPECT_EQ(unitSquare().getPlanarSpread(), 0.0);
    // One corner is raised by 0.5, so no plane holds all four vertices. The bound of 0.1 is
    // deliberately loose, since the exact thickness depends on the normal chosen for a bent
    // outline.
    Face bent = polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0.5}, {0, 1, 0}});
    EXPECT_GT(bent.getPlanarSpread(), 0.1);
}

TEST(FaceGeometryTest, EdgesPastTheFlaggedOnesAreHiddenOnlyForKind75)
{
    // Forty vertices give edges 0 to 39, of which only 0 to 31 have a flag of their own. For edges
    // 32 to 39 the answer depends on the kind instead.
    std::vector<Location3> ring;
    for (int i = 0; i < 40; ++i) {
        const double a = 2.0 * M_PI * i / 40.0;
        ring.emplace_back(std::cos(a), std::sin(a), 0.0);
    }
    for (const int kind : {75, 74, 76, 0}) {
        Face face = polygon(ring);
        // The kind is set after polygon has asked for every edge to be drawn, so the four faces
        // differ in nothing but their kind, and the hidden edges of kind 75 cannot come from the
        // flags.
        face.mKind = static_cast<int16_t>(kind);
        for (int32_t e = 0; e < 32; ++e) {
            EXPECT_TRUE(face.isEdgeDrawn(e)) << kind << " edge " << e;
        }
        for (int32_t e = 32; e < 40; ++e) {
            EXPECT_EQ(face.isEdgeHidden(e), kind == 75) << kind << " edge " << e;
        }
    }
}

TEST(FaceGeometryTest, AVertexInsertedIntoAnEdgeSplitsItsFlagAndRemovingItRestoresThem)
{
    Face face = unitSquare({1, 0, 1, 1});
    face.getAdjacent() = {10, 11, 12, 13};
    face.mSwitchedEdge = 3;
    // The new vertex goes in after vertex 1 and becomes vertex 2. Edge 1 is hidden, so both halves
    // are hidden and the flags 1, 0, 1, 1 become 1, 0, 0, 1, 1. The first half keeps neighbour 11
    // and the second takes the 20 passed in.
    face.insertVertex(1, {1, 0.5, 0}, 20);
    ASSERT_EQ(face.getVertexCount(), 5);
    EXPECT_EQ(drawnEdgesOf(face), (std::vector<uint8_t>{1, 0, 0, 1, 1}));
    EXPECT_EQ(face.getAdjacent(), (std::vector<int32_t>{10, 11, 20, 12, 13}));
    EXPECT_EQ(face.getProjected().size(), 5u);
    EXPECT_EQ(face.mSwitchedEdge, 4) << "the marked edge moved up with its edge";
    EXPECT_EQ(face.getVertex(2).y, 0.5);

    // Removing vertex 2 joins edges 1 and 2 again. Both are hidden, so the joined edge is hidden
    // too; it keeps neighbour 11 of the earlier edge, and 20 goes away with the later one.
    face.removeVertex(2);
    ASSERT_EQ(face.getVertexCount(), 4);
    EXPECT_EQ(drawnEdgesOf(face), (std::vector<uint8_t>{1, 0, 1, 1}));
    EXPECT_EQ(face.getAdjacent(), (std::vector<int32_t>{10, 11, 12, 13}));
    EXPECT_EQ(face.getProjected().size(), 4u);
}

// Removing vertex v merges edge v-1 with edge v. The merged edge sits at the place of the earlier
// one, keeps that edge's neighbour and is drawn if either was. With flags 1, 0, 1, 0, 1 and vertex
// 2 removed, edges 1 and 2 combine as 0 or 1, giving 1, 1, 0, 1, and neighbour 12 is dropped. For
// vertex 0 the earlier edge is the last one, so neighbour 14 stays and 10 goes.
TEST(FaceGeometryTest, TheJoinedEdgeIsDrawnWhenEitherRemovedEdgeWas)
{
    struct Case {
        const char* name;
        int32_t removed;
        std::vector<uint8_t> before;
        std::vector<uint8_t> after;
        std::vector<int32_t> adjacentAfter;
    };
    const Case cases[] = {
        {"both hidden", 2, {1, 0, 0, 1, 1}, {1, 0, 1, 1}, {10, 11, 13, 14}},
        {"only the second drawn", 2, {1, 0, 1, 0, 1}, {1, 1, 0, 1}, {10, 11, 13, 14}},
        {"only the first drawn", 2, {0, 1, 0, 0, 0}, {0, 1, 0, 0}, {10, 11, 13, 14}},
        // Vertex 0 joins the last edge and edge 0 into the new last edge.
        {"the first vertex", 0, {0, 0, 1, 1, 0}, {0, 1, 1, 0}, {11, 12, 13, 14}},
        {"the first vertex, last edge drawn", 0, {0, 0, 0, 0, 1}, {0, 0, 0, 1}, {11, 12, 13, 14}},
    };
    for (const Case& c : cases) {
        Face face = polygon({{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {2, 2, 0}, {0, 2, 0}}, c.before);
        face.getAdjacent() = {10, 11, 12, 13, 14};
        face.removeVertex(c.removed);
        EXPECT_EQ(drawnEdgesOf(face), c.after) << c.name;
        EXPECT_EQ(face.getAdjacent(), c.adjacentAfter) << c.name;
    }
}

// Reversal turns vertex i into vertex n-1-i, so new edge e is old edge n-2-e while the closing
// edge keeps its index. For three vertices the order of the old edges becomes 1, 0, 2, which takes
// neighbours 7, 8, 9 to 8, 7, 9. Flags and neighbours must be moved by this rule and not simply
// reversed with the vertices.
TEST(FaceGeometryTest, ReversingATriangleKeepsTheDrawnSegment)
{
    Face face = polygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {1, 0, 0});
    face.getAdjacent() = {7, 8, 9};
    face.reverse();
    // Vertices (0,1) (1,0) (0,0): the segment (0,0)-(1,0) is now edge 1.
    EXPECT_EQ(drawnEdgesOf(face), (std::vector<uint8_t>{0, 1, 0}));
    EXPECT_EQ(face.getAdjacent(), (std::vector<int32_t>{8, 7, 9}));
    EXPECT_EQ(face.getVertex(1).x, 1.0);
    EXPECT_EQ(face.getVertex(2).x, 0.0);
    EXPECT_EQ(face.getVertex(2).y, 0.0);
}

TEST(FaceGeometryTest, ReverseAndMoveMakesTheOppositeFaceOfAThickness)
{
    Face face = unitSquare({1, 0, 1, 1});
    face.setFlag(Face::kTextureSet, 1);
    face.setFlag(Face::kTextureValid, 1);
    Vector3 up;
    // The components give the direction and length the distance, so the face moves by (0, 0, 1)
    // times 2 and ends at z = 2.
    up.dz = 1.0;
    up.length = 2.0;
    up.normalized = 1;
    face.reverseAndMove(up);
    EXPECT_EQ(face.getNormal().dz, 1.0);
    EXPECT_EQ(face.getBounds().minZ, 2.0);
    // World bounds start with the maxima and count in eighths of a unit, so z = 2 is stored as 2 *
    // 8 = 16.
    EXPECT_EQ(face.getWorldBounds()[2], 16.0) << "maximum z in eighths";
    // The face has changed its side and position, so the texture marks set above must not survive
    // the call.
    EXPECT_FALSE(face.hasFlag(Face::kTextureSet));
    EXPECT_FALSE(face.hasFlag(Face::kTextureValid));
}

TEST(FaceGeometryTest, AssignedVerticesKeepTheOtherFacesDrawnEdges)
{
    // A face clipped by a plane takes the clipped outline through
    // assignVertices: its hidden edges must stay hidden.
    const Face source = polygon({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}}, {1, 0, 1, 0, 0});
    Face target = unitSquare({1, 1, 1, 1});
    // The target starts with four drawn edges and has to end with the source's five flags, two of
    // them drawn. Keeping its own flags would show edges that the source hides.
    target.assignVertices(source);
    ASSERT_EQ(target.getVertexCount(), 5);
    EXPECT_EQ(drawnEdgesOf(target), (std::vector<uint8_t>{1, 0, 1, 0, 0}));
    // The neighbour list has to grow from four entries to five along with the vertices; -1 stands
    // for no neighbour.
    EXPECT_EQ(target.getAdjacent(), std::vector<int32_t>(5, -1));
    EXPECT_EQ(target.getVertex(3).y, 2.0);
    EXPECT_EQ(target.getNormal().dz, -1.0);
}

TEST(FaceGeometryTest, DiffersFromIgnoresWhereTheOtherFaceStarts)
{
    // The same ring started at another vertex counts as the same face, so the comparison must
    // first line up the two starting points. With shift 2 the other face begins at (3, 1, 0).
    const std::vector<Location3> pentagon = {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 3, 0}, {-1, 1, 0}};
    const Face face = polygon(pentagon);
    for (const size_t shift : {size_t(0), size_t(1), size_t(2)}) {
        std::vector<Location3> turned;
        for (size_t i = 0; i < pentagon.size(); ++i) {
            turned.push_back(pentagon[(i + shift) % pentagon.size()]);
        }
        const Face other = polygon(turned);
        EXPECT_FALSE(face.differsFrom(other)) << shift;
        std::vector<Location3> moved = turned;
        // Index 3 of the turned ring is a different corner of the pentagon for each shift, for
        // example corner 0 for shift 2. A change of 0.001 in a single coordinate is already enough
        // to differ.
        moved[3].x += 0.001;
        EXPECT_TRUE(face.differsFrom(polygon(moved))) << shift;
    }
    EXPECT_TRUE(face.differsFrom(unitSquare()));
}

TEST(FaceGeometryTest, NormalsDifferOnlyBeyondTheirTolerance)
{
    Face a = unitSquare();
    Face b = unitSquare();
    EXPECT_FALSE(a.normalDiffers(b));
    b.reverse();
    EXPECT_TRUE(a.normalDiffers(b));
    // This plane rises by 0.01 over a depth of 1, a tilt of about 0.6 degrees, so the tolerance
    // for equal normals has to be smaller than that.
    Face tilted = polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0.01}, {0, 1, 0.01}});
    EXPECT_TRUE(a.normalDiffers(tilted));
}

TEST(FaceGeometryTest, FaceKindPairsThatMayJoin)
{
    // The normal along x belongs to an upright face and the normal along z to a level one. The
    // flag in each case picks which of the two is passed for both faces.
    Vector3 vertical;
    vertical.dx = 1.0;
    Vector3 level;
    level.dz = 1.0;
    struct Case {
        int32_t k1;
        int32_t k2;
        bool verticalNormals;
        bool joins;
    };
    // The pair 31 and 33 is listed in both orders because the order of the kinds must not matter.
    // The pair 51 and 77 joins with the x normals but not with the z normals, so the kinds alone
    // do not decide, and 1 with 1 shows that equal kinds are not enough either.
    const Case cases[] = {
        {31, 33, true, true},  {33, 31, true, true},  {34, 87, true, true},  {77, 64, true, true},
        {76, 79, true, true},  {43, 108, true, true}, {36, 52, true, true},  {44, 46, true, true},
        {51, 77, true, true},  {79, 43, true, true},  {51, 77, false, false}, {31, 34, true, false},
        {108, 36, true, false}, {77, 79, true, false}, {1, 1, true, false},
    };
    for (const Case& c : cases) {
        const Vector3& n = c.verticalNormals ? vertical : level;
        EXPECT_EQ(faceKindsAdjoin(c.k1, c.k2, n, n), c.joins) << c.k1 << "/" << c.k2;
    }
    EXPECT_TRUE(isKind114To117(114));
    EXPECT_FALSE(isKind114To117(118));
}

// Writing through getVertices changes the vertex list alone. The neighbours and projected vertices
// follow at the next updateBounds, which grows them from 0 to 3 here and later cuts them to 2, so
// it has to be called before per-edge data is used.
TEST(FaceGeometryTest, VerticesFilledDirectlyGetTheirPerEdgeData)
{
    Face face(0);
    face.getVertices() = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    face.updateBounds();
    EXPECT_EQ(face.getAdjacent(), std::vector<int32_t>(3, -1));
    EXPECT_EQ(face.getProjected().size(), 3u);
    face.getVertices().pop_back();
    face.updateBounds();
    EXPECT_EQ(face.getAdjacent().size(), 2u);
    EXPECT_EQ(face.getProjected().size(), 2u);
}

TEST(FaceGeometryTest, PerViewBitsStayInTheirEightSlots)
{
    Face face = unitSquare();
    face.setHiddenInView(3, true);
    face.setCopiedInView(7, true);
    // View 8 lies past the last slot, so setting it is ignored and reading it back gives false.
    face.setHiddenInView(8, true);
    EXPECT_TRUE(face.isHiddenInView(3));
    EXPECT_FALSE(face.isHiddenInView(2));
    EXPECT_FALSE(face.isHiddenInView(8));
    // Only bit 3 is set, 1 << 3 = 0x08, which also shows that view 8 did not wrap round into
    // another view's bit.
    EXPECT_EQ(face.mHiddenInView, 0x08);
    EXPECT_TRUE(face.isCopiedInView(7));
    face.setHiddenInView(3, false);
    EXPECT_EQ(face.mHiddenInView, 0);
    face.clearViewBits();
    EXPECT_EQ(face.mCopiedInView, 0);
    // The valid indices of a square are 0 to 3, so 4 is the first one past the end; a negative
    // index is refused in the same way.
    EXPECT_THROW(face.getVertex(4), std::out_of_range);
    EXPECT_THROW(face.getVertex(-1), std::out_of_range);
}

TEST(FaceGeometryTest, EdgePointsSplitADrawnEdgeAroundASegment)
{
    // A 10-unit edge with a 4-unit segment in its middle gets two vertices;
    // the part along the segment takes the asked state and neighbour.
    Face face = polygon({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}});
    // Neighbour links are written only while this flag is set; without it the 42 passed below
    // would be ignored.
    face.setFlag(Face::kNeighboursValid, 1);
    // Bit 3 of the result says that a vertex was added for the start of the segment, and bit 4 the
    // same for its end. Edge 0 becomes three edges, from x = 0 to 3, 3 to 7 and 7 to 10. Only the
    // middle one, now edge 1, is hidden and linked to 42, and the later edges move up by two.
    const uint32_t result = face.insertEdgePoints(0, {3, 0, 0}, {7, 0, 0}, 42, false, 1.0);
    EXPECT_EQ(result, (1u << 3) | (1u << 4));
    ASSERT_EQ(face.getVertexCount(), 6);
    EXPECT_EQ(face.getVertex(1).x, 3.0);
    EXPECT_EQ(face.getVertex(2).x, 7.0);
    EXPECT_EQ(drawnEdgesOf(face), (std::vector<uint8_t>{1, 0, 1, 1, 1, 1}));
    EXPECT_EQ(face.getNeighbour(1), 42);
    EXPECT_EQ(face.getNeighbour(0), -1);
}

TEST(FaceGeometryTest, EdgePointsNearTheEndsOrOnHiddenEdgesChangeNoVertexCount)
{
    struct Case {
        const char* name;
        Location3 from;
        Location3 to;
        std::vector<uint8_t> drawn;
        uint32_t result;
        int32_t count;
    };
    // Points at 0.5 and 9.5 lie only 0.5 from the corners, so the corners serve in their place. A
    // segment from 4 to 12 runs past the corner at 10, so only its start adds a vertex and sets
    // bit 3; one from -2 to 6 adds only its end and sets bit 4. An edge that is already hidden is
    // not split at all.
    const Case cases[] = {
        {"within 0.9 of both ends", {0.5, 0, 0}, {9.5, 0, 0}, {1, 1, 1, 1}, 0, 4},
        {"only the start inside", {4, 0, 0}, {12, 0, 0}, {1, 1, 1, 1}, 1u << 3, 5},
        {"only the end inside", {-2, 0, 0}, {6, 0, 0}, {1, 1, 1, 1}, 1u << 4, 5},
        {"a hidden edge", {3, 0, 0}, {7, 0, 0}, {0, 1, 1, 1}, 0, 4},
    };
    for (const Case& c : cases) {
        Face face = polygon({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}}, c.drawn);
        EXPECT_EQ(face.insertEdgePoints(0, c.from, c.to, 3, false, 1.0), c.result) << c.name;
        EXPECT_EQ(face.getVertexCount(), c.count) << c.name;
        EXPECT_EQ(face.getNeighbour(0), -1) << c.name << ": no neighbour links without the flag";
    }
}

TEST(FaceGeometryTest, ASegmentOverTheWholeEdgeChangesOnlyItsFlag)
{
    struct Case {
        const char* name;
        Location3 from;
        Location3 to;
    } cases[] = {
        {"the edge itself", {0, 0, 0}, {10, 0, 0}},
        {"the other way round", {10, 0, 0}, {0, 0, 0}},
        {"ends within 0.9 of the corners", {0.85, 0, 0}, {9.15, 0, 0}},
        {"beyond both corners", {-3, 0, 0}, {14, 0, 0}},
    };
    const std::vector<Location3> corners = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}};
    for (const Case& c : cases) {
        Face face = polygon(corners);
        // A result of 0 means that no vertex was added, not that the face is unchanged: edge 0 has
        // still taken the hidden state asked for. The points at 0.85 and 9.15 are each 0.85 from a
        // corner, just within reach, and the corners themselves must not move towards them.
        EXPECT_EQ(face.insertEdgePoints(0, c.from, c.to, -1, false, 1.0), 0u) << c.name;
        EXPECT_TRUE(hasVerticesExactly(face, corners)) << c.name;
        EXPECT_EQ(drawnEdgesOf(face), (std::vector<uint8_t>{0, 1, 1, 1})) << c.name;
    }
}

TEST(FaceGeometryTest, AFaceOfMoreThanThirtyTwoVerticesIsReportedAndLeftAsItIs)
{
    // These counts stand on either side of the limit: 32 vertices are still handled, 33 are
    // refused.
    for (const int count : {32, 33}) {
        std::vector<Location3> ring;
        for (int i = 0; i < count; ++i) {
            const double a = 2.0 * M_PI * i / count;
            // A radius of 100 makes each edge about 19 units long, so points a quarter of the way
            // in lie nearly 5 units from the corners. They are too far away to be absorbed, and a
            // zero result can only come from the vertex limit.
            ring.emplace_back(100.0 * std::cos(a), 100.0 * std::sin(a), 0.0);
        }
        Face face = polygon(ring);
        const Location3 a = ring[0];
        const Location3 b = ring[1];
        const Location3 quarter(a.x + 0.25 * (b.x - a.x), a.y + 0.25 * (b.y - a.y), 0.0);
        const Location3 threeQuarters(a.x + 0.75 * (b.x - a.x), a.y + 0.75 * (b.y - a.y), 0.0);
        // The watch has to exist before the call so that a report made during it is counted.
        testing_support::ReportWatch watch(true);
        const uint32_t result = face.insertEdgePoints(0, quarter, threeQuarters, -1, false, 1.0);
        if (count == 33) {
            EXPECT_EQ(result, 0u);
            EXPECT_TRUE(hasVerticesExactly(face, ring));
            EXPECT_EQ(drawnEdgesOf(face), std::vector<uint8_t>(33, 1));
            EXPECT_EQ(watch.count("314009848"), 1);
        } else {
            // The largest face handled gets both points.
            EXPECT_EQ(result, (1u << 3) | (1u << 4));
            EXPECT_EQ(face.getVertexCount(), 34);
            EXPECT_EQ(watch.count("314009848"), 0);
        }
    }
}

TEST(FaceGeometryTest, EdgePointsSlideAVertexSharedWithACollinearEdge)
{
    // Edge 3 runs on along edge 0's line (vertex 4 to 0 to 1): the start
    // of the segment moves vertex 0 instead of adding one.
    Face face = polygon({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {-5, 5, 0}, {-5, 0, 0}});
    // The outline becomes (3, 0), (7, 0), (10, 0), (10, 5), (-5, 5), (-5, 0). Moving the corner
    // from x = 0 to 3 only lengthens the collinear edge before it, so the shape stays the same.
    // One vertex is added, for the end of the segment, and so bit 4 is set without bit 3.
    const uint32_t result = face.insertEdgePoints(0, {3, 0, 0}, {7, 0, 0}, -1, false, 1.0);
    EXPECT_EQ(result, 1u << 4);
    ASSERT_EQ(face.getVertexCount(), 6);
    EXPECT_EQ(face.getVertex(0).x, 3.0);
    EXPECT_EQ(face.getVertex(1).x, 7.0);
    EXPECT_TRUE(face.isEdgeHidden(0));
    EXPECT_TRUE(face.isEdgeDrawn(1));
}

TEST(FaceGeometryTest, APointOnAProjectedEdgeIsOutsideAndJustInsideIsIn)
{
    // The inside test is strict: a distance of 0.001 from the edges counts as in, while points
    // exactly on y = 0 or x = 1 are out.
    const Face face = projected({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    EXPECT_TRUE(face.containsProjectedPoint({1e-3, 1e-3}));
    EXPECT_TRUE(face.containsProjectedPoint({0.5, 0.999}));
    EXPECT_FALSE(face.containsProjectedPoint({0.5, 0.0}));
    EXPECT_FALSE(face.containsProjectedPoint({1.0, 0.5}));
    EXPECT_FALSE(face.containsProjectedPoint({1.5, 0.5}));
    // Seen from its back (c negative) the edges run the other way.
    const Face back = projected({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, -1.0);
    // The corners are listed in the opposite direction here, and the sign of c tells the test
    // which side of each edge is the inner one.
    EXPECT_TRUE(back.containsProjectedPoint({0.5, 0.5}));
}

TEST(FaceGeometryTest, DepthOfTheProjectedPlane)
{
    Face face = projected({{0, 0, 2}, {1, 0, 2}, {1, 1, 2}});
    face.mProjectedPlane[0] = 1.0;
    face.mProjectedPlane[1] = 0.0;
    face.mProjectedPlane[2] = 2.0;
    // x + 2 z = 4 through the first vertex.
    EXPECT_DOUBLE_EQ(face.depthAt(2.0, 7.0), 1.0);
    // With c = 0 the plane is seen edge on and has no single depth at a point, so the answer is
    // NaN. Callers have to test for it, since any ordered comparison with NaN is false.
    face.mProjectedPlane[2] = 0.0;
    EXPECT_TRUE(std::isnan(face.depthAt(0.5, 0.5)));
}

// A face with a notch (a wall face round a doorway) has no rectangle
// inside it reaching across the notch: it answers an empty one, so that
// nothing seen through the notch counts as hidden behind it.
TEST(FaceGeometryTest, ANotchedFaceHasNoInnerRect)
{
    // 10 by 10 with a doorway 4 wide and 6 high in its bottom edge.
    const Face notched =
        projected({{0, 0, 0}, {3, 0, 0}, {3, 6, 0}, {7, 6, 0}, {7, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    double inner[4];
    // The return value is the area of the rectangle, and a negative one marks that there is none.
    // The rectangle is written as minimum x, minimum y, maximum x, maximum y, so an empty one has
    // its minimum above its maximum.
    EXPECT_LT(notched.getInnerRect(inner), 0.0);
    EXPECT_GT(inner[0], inner[2]) << "an empty rectangle";
    // The same outline without its notch still has its whole inside.
    const Face whole = projected({{0, 0, 0}, {3, 0, 0}, {7, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    // The extra vertices at (3, 0) and (7, 0) lie on the straight bottom edge and must not shrink
    // the result, which is the full 10 by 10.
    EXPECT_DOUBLE_EQ(whole.getInnerRect(inner), 100.0);
    EXPECT_EQ(std::vector<double>(inner, inner + 4), (std::vector<double>{0, 0, 10, 10}));
}

TEST(FaceGeometryTest, RectangleQueriesOnProjectedData)
{
    const Face square = projected({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
    double inner[4];
    EXPECT_DOUBLE_EQ(square.getInnerRect(inner), 4.0);
    EXPECT_EQ(std::vector<double>(inner, inner + 4), (std::vector<double>{0, 0, 2, 2}));
    const Face diamond = projected({{1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}});
    // An upright rectangle centred in this diamond with half-widths a and 1 - a has the area 4a(1
    // - a), at most 1 when a = 0.5. The answer has to stay below that and far below the 4 of the
    // surrounding square.
    EXPECT_LT(diamond.getInnerRect(inner), 1.0);

    const double far[4] = {3, 3, 4, 4};
    const double around[4] = {-1, -1, 3, 3};
    const double inside[4] = {0.5, 0.5, 1.5, 1.5};
    const double across[4] = {1.5, -1, 2.5, 3};
    // The gap between the square, ending at 2, and the rectangle, starting at 3, is 1 unit in both
    // directions. A margin of 0.5 does not bridge it, while a margin of exactly 1 does, so
    // touching counts as overlapping.
    EXPECT_FALSE(square.overlapsRect(far, 0.5));
    EXPECT_TRUE(square.overlapsRect(far, 1.0));
    EXPECT_TRUE(square.isInsideRect(around));
    EXPECT_FALSE(square.isInsideRect(inside));
    // The query is about the outline and not the area. The square's edge at x = 2 passes through
    // the range 1.5 to 2.5, and a rectangle round the whole square holds all its edges. A
    // rectangle strictly within the square meets none, although the face covers it.
    EXPECT_TRUE(square.edgeMeetsRect(across));
    EXPECT_TRUE(square.edgeMeetsRect(around));
    EXPECT_FALSE(square.edgeMeetsRect(inside));
    EXPECT_FALSE(square.edgeMeetsRect(far));
}

TEST(FaceGeometryTest, AFaceIsNotOccludedByItselfButByALargerFaceOverIt)
{
    // Q: a 10-unit square at depth 0, normal (0, 0, -1); P: a 2-unit square
    // at depth -1 facing the other way (c negative), on the side Q's normal
    // points to.
    const Face q = projected({{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}});
    const Face p = projected({{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}}, -1.0);
    // A face lies in its own plane, so it must not hide itself, whichever sign its projected plane
    // has.
    EXPECT_FALSE(q.isOccludedBy(q));
    EXPECT_FALSE(p.isOccludedBy(p));
    // The face asked is the one that may be hidden and the argument is the one that hides it. All
    // corners of P, at -1 and 1, fall within Q's outline from -5 to 5.
    EXPECT_TRUE(p.isOccludedBy(q));
    EXPECT_FALSE(q.isOccludedBy(p)) << "larger than the other";
    // Facing the same way as Q, P's vertices would have to lie behind Q's
    // plane.
    const Face same = projected({{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}}, 1.0);
    EXPECT_FALSE(same.isOccludedBy(q));
    // A corner outside Q's outline.
    const Face wide = projected({{-1, -1, -1}, {6, -1, -1}, {1, 1, -1}, {-1, 1, -1}}, -1.0);
    // One corner has x = 6, beyond Q's edge at 5, and a single uncovered corner is enough to keep
    // the face visible.
    EXPECT_FALSE(wide.isOccludedBy(q));
}

} // namespace
