// 3D faces: the bounds and normal derived from the vertices, reversal, edge
// flags and neighbours under vertex edits, comparisons and the queries on
// projected data.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "view3d/Face.h"

namespace {

// The drawn state of each edge of the face, 1 drawn, 0 hidden.
std::vector<uint8_t> drawnEdges(const Face& face)
{
    std::vector<uint8_t> out;
    for (int32_t e = 0; e < face.getVertexCount(); ++e) {
        out.push_back(face.isEdgeDrawn(e) ? 1 : 0);
    }
    return out;
}

// Sets each edge's drawn state from the list.
void setDrawnEdges(Face& face, const std::vector<uint8_t>& drawn)
{
    for (size_t e = 0; e < drawn.size(); ++e) {
        face.setEdgeDrawn(int32_t(e), drawn[e] != 0);
    }
}

Face squareInFace()
{
    Face face(4);
    face.getVertices() = {{0, 0, 1}, {2, 0, 1}, {2, 3, 1}, {0, 3, 1}};
    setDrawnEdges(face, {1, 0, 1, 1});
    face.updateBounds();
    return face;
}

TEST(FaceTest, ANewFaceHasItsVerticesAndNoIds)
{
    Face face(5);
    EXPECT_EQ(face.getVertexCount(), 5);
    EXPECT_EQ(drawnEdges(face), std::vector<uint8_t>(5, 0));
    EXPECT_EQ(face.getAdjacent(), std::vector<int32_t>(5, -1));
    EXPECT_EQ(face.getProjected().size(), 5u);
    EXPECT_EQ(face.mSwitchedEdge, 255);
    EXPECT_EQ(face.mMaterialPart, -1);
    for (int i = 0; i < Face::kFlagByteCount; ++i) {
        EXPECT_EQ(face.getFlag(i), i == 1 || i == 17 ? 1 : 0) << i;
    }
    EXPECT_EQ(face.mId1, -1);
    EXPECT_EQ(face.mId2, -1);
    EXPECT_EQ(Face(-2).getVertexCount(), 0);
}

TEST(FaceTest, BoundsAndNormalComeFromTheVertices)
{
    const Face face = squareInFace();
    EXPECT_EQ(face.getBounds().minX, 0.0);
    EXPECT_EQ(face.getBounds().maxX, 2.0);
    EXPECT_EQ(face.getBounds().maxY, 3.0);
    EXPECT_EQ(face.getBounds().minZ, 1.0);
    EXPECT_EQ(face.getBounds().maxZ, 1.0);
    EXPECT_DOUBLE_EQ(face.getNormal().dx, 0.0);
    EXPECT_DOUBLE_EQ(face.getNormal().dy, 0.0);
    // Seen from the side the normal points to, the vertices run clockwise.
    EXPECT_DOUBLE_EQ(face.getNormal().dz, -1.0);
    EXPECT_DOUBLE_EQ(face.getNormal().length, 1.0);
    // The world bounds in eighths: maximum x, y, z, then minimum x, y, z.
    const double* eighths = face.getWorldBounds();
    EXPECT_EQ(std::vector<double>(eighths, eighths + 6), (std::vector<double>{16, 24, 8, 0, 0, 8}));
}

TEST(FaceTest, ATiltedFaceHasATiltedNormal)
{
    Face face(3);
    face.getVertices() = {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}};
    face.updateBounds();
    const double s = 1.0 / std::sqrt(2.0);
    EXPECT_NEAR(face.getNormal().dx, 0.0, 1e-15);
    EXPECT_NEAR(face.getNormal().dy, s, 1e-15);
    EXPECT_NEAR(face.getNormal().dz, -s, 1e-15);
}

TEST(FaceTest, ReversalTurnsTheNormalAndKeepsEdgeFlagsWithTheirEdges)
{
    Face face = squareInFace();
    // Edge 1 runs from (2, 0) to (2, 3) and is hidden.
    face.reverse();
    const std::vector<Location3>& v = face.getVertices();
    EXPECT_EQ(v[0].x, 0.0);
    EXPECT_EQ(v[0].y, 3.0);
    EXPECT_DOUBLE_EQ(face.getNormal().dz, 1.0);
    // After reversing, the edge from (2, 3) to (2, 0) is edge 1 again: the
    // vertices run (0,3) (2,3) (2,0) (0,0).
    EXPECT_EQ(v[1].x, 2.0);
    EXPECT_EQ(v[1].y, 3.0);
    EXPECT_EQ(v[2].y, 0.0);
    EXPECT_EQ(drawnEdges(face), (std::vector<uint8_t>{1, 0, 1, 1}));
    face.reverse();
    EXPECT_EQ(drawnEdges(face), (std::vector<uint8_t>{1, 0, 1, 1}));
    EXPECT_DOUBLE_EQ(face.getNormal().dz, -1.0);
}

TEST(FaceTest, AnAsymmetricFlagPatternFollowsItsEdge)
{
    Face face(3);
    face.getVertices() = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Only the edge from (1,0) to (0,1) is visible.
    setDrawnEdges(face, {0, 1, 0});
    face.reverse();
    // Vertices now (0,1) (1,0) (0,0): the edge (0,1)-(1,0) is edge 0.
    EXPECT_EQ(drawnEdges(face), (std::vector<uint8_t>{1, 0, 0}));
}

} // namespace

TEST(FaceTest, NeighboursFollowTheirEdgesAndMissingEdgesHaveNone)
{
    Face face = squareInFace();
    EXPECT_EQ(face.getAdjacent(), std::vector<int32_t>(4, -1));
    // Edge 1 runs from (2, 0) to (2, 3).
    face.setNeighbour(1, 7);
    face.setNeighbour(3, 9);
    face.reverse();
    // Vertices (0,3) (2,3) (2,0) (0,0): the edge (2,3)-(2,0) is edge 1, the
    // edge (0,0)-(0,3) is edge 3.
    EXPECT_EQ(face.getAdjacent(), (std::vector<int32_t>{-1, 7, -1, 9}));
    EXPECT_EQ(face.getNeighbour(4), -1);
    EXPECT_EQ(face.getNeighbour(-1), -1);
    EXPECT_EQ(face.getAdjacencyMaterialInformation(), nullptr);
    face.createAdjacencyMaterialInformation().mUAxis = 2;
    Face copy = face;
    ASSERT_NE(copy.getAdjacencyMaterialInformation(), nullptr);
    EXPECT_EQ(copy.getAdjacencyMaterialInformation()->mUAxis, 2);
    EXPECT_NE(copy.getAdjacencyMaterialInformation(), face.getAdjacencyMaterialInformation());
}

// A face's pattern space and texture coordinates go with it when it is
// assigned: each side with or without them, the target ends with exactly
// the source's, held apart from the source's so that changing one leaves
// the other.
TEST(FaceTest, AssigningAFaceGivesItAnOwnCopyOfThePatternSpaceAndTextureCoordinates)
{
    const auto withRecords = [](bool has, double marker) {
        Face face = squareInFace();
        if (has) {
            face.createAdjacencyMaterialInformation().mUOffset = marker;
            face.setTexCoords({{marker, 0}, {1, 0}, {1, 1}, {0, 1}}, 2.0, 2.0);
        }
        return face;
    };
    for (const bool sourceHas : {false, true}) {
        for (const bool targetHas : {false, true}) {
            SCOPED_TRACE(testing::Message() << "source " << sourceHas << ", target " << targetHas);
            const Face source = withRecords(sourceHas, 5.0);
            Face target = withRecords(targetHas, 7.0);
            target = source;
            ASSERT_EQ(target.getAdjacencyMaterialInformation() != nullptr, sourceHas);
            ASSERT_EQ(target.getTexCoords() != nullptr, sourceHas);
            if (!sourceHas) {
                continue;
            }
            EXPECT_EQ(target.getAdjacencyMaterialInformation()->mUOffset, 5.0);
            EXPECT_EQ(target.getTexCoords()->coords, source.getTexCoords()->coords);
            target.getAdjacencyMaterialInformation()->mUOffset = 9.0;
            target.getTexCoords()->coords[0].first = 9.0;
            EXPECT_EQ(source.getAdjacencyMaterialInformation()->mUOffset, 5.0);
            EXPECT_EQ(source.getTexCoords()->coords[0].first, 5.0);
        }
    }
}
