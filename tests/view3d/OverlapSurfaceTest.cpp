// Seams and gaps between vertical wall faces of one plane: touching vertical
// edges are split to their common stretch and linked, narrow gaps get a
// filler face unless a third face of the plane spans them.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "view3d/plan3DOverlapSurface.h"

namespace {

// A wall side in the plane y = planeY from x0 to x1, z from 0 to top; the
// vertices run so that its right end (x1) is edge 2, running down, and its
// left end (x0) edge 0, running up.
Face* addWallSide(plan3D& model, double x0, double x1, double top, int32_t kind = 51, int16_t material = 3,
                  double planeY = 0.0)
{
    const Location3 points[4] = {{x0, planeY, 0.0}, {x0, planeY, top}, {x1, planeY, top}, {x1, planeY, 0.0}};
    Face* face = model.addPolygonFace(points, nullptr, 4, false, -1, kind, 0, nullptr, false);
    face->mMaterialIndex = material;
    return face;
}

size_t liveFaces(plan3D& model)
{
    size_t n = 0;
    for (const auto& face : model.getFaces()) {
        n += face != nullptr ? 1 : 0;
    }
    return n;
}

struct OverlapCase {
    const char* name;
    double bLeft;          // where the second wall side starts (the first ends at 100)
    double bTop;           // the second side's height (the first is 96 high)
    int32_t kind = 51;
    int16_t bMaterial = 3;
    double bPlaneY = 0.0;
    bool cover = false;    // a third face of the plane spans the gap
    // Expected: vertices of the first face, whether its right edge is linked
    // to the second, and the faces of the model afterwards.
    int32_t aVertices = 4;
    bool linked = false;
    size_t faces = 2;
};

TEST(OverlapSurfaceTest, CoplanarWallSidesAreJoinedOrGapFilledByDistanceMaterialAndPlane)
{
    const OverlapCase cases[] = {
        {"0.02 apart, same height: linked", 100.02, 96.0, 51, 3, 0.0, false, 4, true, 2},
        {"0.02 apart, lower neighbour: split to the common stretch", 100.02, 80.0, 51, 3, 0.0, false, 5, true, 2},
        {"3 apart: a filler closes the gap", 103.0, 96.0, 51, 3, 0.0, false, 4, false, 3},
        {"3 apart with a third face across: no filler", 103.0, 96.0, 51, 3, 0.0, true, 4, false, 3},
        {"3 apart, tops not level: nothing", 103.0, 90.0, 51, 3, 0.0, false, 4, false, 2},
        {"7 apart: beyond the filler width", 107.0, 96.0, 51, 3, 0.0, false, 4, false, 2},
        {"different materials never meet", 100.02, 96.0, 51, 4, 0.0, false, 4, false, 2},
        {"different materials leave the gap", 103.0, 96.0, 51, 4, 0.0, false, 4, false, 2},
        {"planes 0.06 apart never pair", 103.0, 96.0, 51, 3, 0.06, false, 4, false, 2},
        {"planes 0.04 apart pair", 103.0, 96.0, 51, 3, 0.04, false, 4, false, 3},
        {"other kinds join only when touching", 100.02, 80.0, 12, 3, 0.0, false, 4, false, 2},
        {"other kinds touching", 100.0, 80.0, 12, 3, 0.0, false, 5, true, 2},
    };
    for (const OverlapCase& c : cases) {
        plan3D model(nullptr, nullptr);
        Face* a = addWallSide(model, 0.0, 100.0, 96.0, c.kind);
        Face* b = addWallSide(model, c.bLeft, c.bLeft + 100.0, c.bTop, c.kind, c.bMaterial, c.bPlaneY);
        plan3DOverlapSurface overlaps(model);
        overlaps.addFace(*a);
        overlaps.addFace(*b);
        if (c.cover) {
            // Another material: it joins neither wall, it only spans the gap.
            overlaps.addFace(*addWallSide(model, 98.0, 105.0, 96.0, c.kind, 9));
        }
        EXPECT_TRUE(overlaps.process()) << c.name;
        EXPECT_EQ(a->getVertexCount(), c.aVertices) << c.name;
        EXPECT_EQ(liveFaces(model), c.faces) << c.name;
        // The first face's edge down its right end, from the top (edge 2),
        // and the stretch it shares with the second face.
        const int32_t shared = c.aVertices == 5 ? 3 : 2;
        EXPECT_EQ(a->getNeighbour(shared) == b->mListIndex, c.linked) << c.name;
        EXPECT_EQ(b->getNeighbour(0) == a->mListIndex, c.linked) << c.name;
        if (c.linked) {
            EXPECT_TRUE(a->isEdgeHidden(shared)) << c.name;
            EXPECT_TRUE(b->isEdgeHidden(0)) << c.name;
        }
        if (c.aVertices == 5) {
            // Split at the second face's top; the stretch above stays drawn.
            EXPECT_NEAR(a->getVertices()[3].z, c.bTop, 1e-9) << c.name;
            EXPECT_NEAR(a->getVertices()[3].x, 100.0, 1e-9) << c.name;
            EXPECT_TRUE(a->isEdgeDrawn(2)) << c.name;
            EXPECT_EQ(a->getNeighbour(2), -1) << c.name;
        }
    }
}

TEST(OverlapSurfaceTest, TheFillerSpansTheGapFacingAsTheWallsAndLinksToBoth)
{
    plan3D model(nullptr, nullptr);
    Face* a = addWallSide(model, 0.0, 100.0, 96.0);
    // The second side starts lower: the filler's bottom is level with the
    // higher of the two bottoms.
    const Location3 points[4] = {{103, 0, -10}, {103, 0, 96}, {200, 0, 96}, {200, 0, -10}};
    Face* b = model.addPolygonFace(points, nullptr, 4, false, -1, 51, 0, nullptr, false);
    b->mMaterialIndex = 3;
    a->mObjectNumber = 17;
    a->mPartIndex = 2;
    a->mShadeFlags = 0xC5;
    plan3DOverlapSurface overlaps(model);
    overlaps.addFace(*a);
    overlaps.addFace(*b);
    overlaps.process();
    ASSERT_EQ(model.getFaces().size(), 3U);
    const Face& filler = *model.getFaces()[2];
    ASSERT_EQ(filler.getVertexCount(), 4);
    double minX = 1e9, maxX = -1e9, minZ = 1e9, maxZ = -1e9;
    for (const Location3& p : filler.getVertices()) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
        EXPECT_EQ(p.y, 0.0);
    }
    EXPECT_EQ(minX, 100.0);
    EXPECT_EQ(maxX, 103.0);
    EXPECT_EQ(minZ, 0.0);
    EXPECT_EQ(maxZ, 96.0);
    EXPECT_GT(filler.getNormal().dx * a->getNormal().dx + filler.getNormal().dy * a->getNormal().dy, 0.99);
    EXPECT_EQ(filler.mKind, 51);
    EXPECT_EQ(filler.mObjectNumber, 17);
    EXPECT_EQ(filler.mPartIndex, 2);
    EXPECT_EQ(filler.mMaterialIndex, 3);
    EXPECT_EQ(filler.mShadeFlags, 0x45);
    // Edge 0 lies on the first wall's end, edge 2 on the second's; both
    // seams hidden and linked, the filler's top and bottom drawn.
    EXPECT_EQ(filler.getNeighbour(0), a->mListIndex);
    EXPECT_EQ(filler.getNeighbour(2), b->mListIndex);
    EXPECT_EQ(a->getNeighbour(2), filler.mListIndex);
    EXPECT_TRUE(filler.isEdgeHidden(0) && filler.isEdgeHidden(2) && filler.isEdgeDrawn(1) && filler.isEdgeDrawn(3));
    EXPECT_TRUE(a->isEdgeHidden(2));
    // The second side's end is split where the filler's bottom meets it.
    ASSERT_EQ(b->getVertexCount(), 5);
    EXPECT_EQ(b->getNeighbour(1), filler.mListIndex);
    EXPECT_TRUE(b->isEdgeHidden(1));
    EXPECT_TRUE(b->isEdgeDrawn(0));
}

TEST(OverlapSurfaceTest, TheFloorCleanUpHandsItsVerticalWallFacesToTheJoin)
{
    for (const bool withOutput : {true, false}) {
        plan3D model(nullptr, nullptr);
        std::vector<int32_t> wallFaces;
        {
            ScopedPlan3DFaceList scope(model);
            addWallSide(model, 0.0, 100.0, 96.0);
            addWallSide(model, 100.02, 200.0, 80.0);
            model.cleanUpFaces(false, -1.0, nullptr, withOutput ? &wallFaces : nullptr);
        }
        const Face& a = *model.getFaces()[0];
        // Only the floor's full clean-up (with an output list) joins them.
        EXPECT_EQ(a.getVertexCount(), withOutput ? 5 : 4);
        EXPECT_EQ(wallFaces.size(), withOutput ? 2U : 0U);
    }
}

} // namespace
