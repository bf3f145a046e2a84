// The seam repair of a floor's model: pairs of edges along one line running
// opposite ways are hidden, shown, linked or split by the angle between their
// faces, the faces' kinds and the edge-marking flag.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/plan.h"
#include "roof/roofParms.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "view3d/plan3DAdjacentVertEngine.h"

namespace {

constexpr double kSeamRepairDegree = 3.14159265358979323846 / 180.0;

std::vector<uint8_t> seamRepairDrawnEdgesOf(const Face& face)
{
    std::vector<uint8_t> out;
    for (int32_t e = 0; e < face.getVertexCount(); ++e) {
        out.push_back(face.isEdgeDrawn(e) ? 1 : 0);
    }
    return out;
}

Face* add(plan3D& model, const std::vector<Location3>& points, int32_t kind, int16_t material = 3)
{
    Face* face = model.addPolygonFace(points.data(), nullptr, int32_t(points.size()), false, -1, kind, 0, nullptr,
                                      false);
    face->mMaterialIndex = material;
    return face;
}

// The unit square in z = 0, and a second square hinged on its edge x = 1,
// turned up by the angle: edge 1 of the first and edge 3 of the second run
// along the hinge in opposite directions.
struct Hinge {
    Face* flat = nullptr;
    Face* turned = nullptr;
};

Hinge hinge(plan3D& model, double degrees, int32_t kind1, int32_t kind2, int16_t material2 = 3)
{
    const double c = std::cos(degrees * kSeamRepairDegree);
    const double s = std::sin(degrees * kSeamRepairDegree);
    Hinge h;
    h.flat = add(model, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, kind1);
    h.turned = add(model, {{1, 0, 0}, {1 + c, 0, s}, {1 + c, 1, s}, {1, 1, 0}}, kind2, material2);
    return h;
}

struct SeamCase {
    const char* name;
    double degrees;
    int32_t kind1;
    int32_t kind2;
    bool markEdges;
    bool startHidden;     // the hinge edges hidden before the clean-up
    bool differentMaterial;
    bool seamDrawn;       // the hinge edges after it
    bool linked;
    bool othersDrawn = true;
};

TEST(SeamRepairTest, HingedFacesByAngleKindAndEdgeMarking)
{
    const SeamCase cases[] = {
        {"coplanar quads", 0.0, 51, 51, false, false, false, false, false},
        {"kind 48 at 10 degrees keeps its edges and links", 10.0, 48, 48, false, false, false, true, true},
        {"kind 48 at 10 degrees with marking hides them", 10.0, 48, 48, true, false, false, false, true},
        {"walls at 90 degrees with marking show the seam", 90.0, 51, 51, true, true, false, true, false},
        {"walls at 90 degrees without marking keep it", 90.0, 51, 51, false, true, false, false, false},
        // Folded flat onto the first, every edge meets one of the other's.
        {"back to back", 180.0, 51, 51, false, false, false, false, false, false},
        {"different materials never meet", 0.0, 51, 51, false, false, true, true, false},
        {"kinds that do not adjoin", 0.0, 51, 12, false, false, false, true, false},
        {"kinds that adjoin", 0.0, 31, 33, false, false, false, false, false},
        // Thresholds of face a's kind: just below is smooth (linked), just
        // above is a crease (left alone without marking).
        {"15 below for 29", 14.0, 29, 29, false, false, false, true, true},
        {"15 above for 29", 16.0, 29, 29, false, false, false, true, false},
        {"15 above for 67", 16.0, 67, 67, false, false, false, true, false},
        {"48 below for 30", 47.0, 30, 30, false, false, false, true, true},
        {"48 above for 60", 49.0, 60, 60, false, false, false, true, false},
        {"60 below for 55", 59.0, 55, 55, false, false, false, true, true},
        {"60 above for 106", 61.0, 106, 106, false, false, false, true, false},
        {"11 below for 70", 10.0, 70, 70, false, false, false, true, true},
        {"11 above for 73", 12.0, 73, 73, false, false, false, true, false},
        {"28 below for others", 27.0, 51, 51, false, false, false, true, true},
        {"28 above for others", 29.0, 51, 51, false, false, false, true, false},
    };
    for (const SeamCase& c : cases) {
        plan3D model(nullptr, nullptr);
        {
            const ScopedPlan3DFaceBuild build(model, c.markEdges);
            const Hinge h = hinge(model, c.degrees, c.kind1, c.kind2, c.differentMaterial ? 4 : 3);
            if (c.startHidden) {
                h.flat->setEdgeDrawn(1, false);
                h.turned->setEdgeDrawn(3, false);
            }
        }
        const Face& flat = *model.getFaces()[0];
        const Face& turned = *model.getFaces()[1];
        EXPECT_EQ(flat.isEdgeDrawn(1), c.seamDrawn) << c.name;
        EXPECT_EQ(turned.isEdgeDrawn(3), c.seamDrawn) << c.name;
        EXPECT_EQ(flat.getNeighbour(1), c.linked ? 1 : -1) << c.name;
        EXPECT_EQ(turned.getNeighbour(3), c.linked ? 0 : -1) << c.name;
        EXPECT_EQ(flat.hasFlag(Face::kNeighboursValid), c.linked) << c.name;
        // The other edges are never touched.
        EXPECT_EQ(flat.isEdgeDrawn(0) && flat.isEdgeDrawn(2) && flat.isEdgeDrawn(3), c.othersDrawn) << c.name;
        EXPECT_EQ(flat.getVertexCount(), 4) << c.name;
    }
}

TEST(SeamRepairTest, EdgesRunningTheSameWayNeverJoin)
{
    plan3D model(nullptr, nullptr);
    {
        const ScopedPlan3DFaceBuild build(model);
        add(model, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 51);
        // Its last edge runs (1,0)-(1,1), the same way as the first's edge 1.
        add(model, {{1, 1, 0}, {2, 1, 0}, {2, 0, 0}, {1, 0, 0}}, 51);
    }
    EXPECT_EQ(seamRepairDrawnEdgesOf(*model.getFaces()[0]), (std::vector<uint8_t>{1, 1, 1, 1}));
    EXPECT_EQ(seamRepairDrawnEdgesOf(*model.getFaces()[1]), (std::vector<uint8_t>{1, 1, 1, 1}));
}

TEST(SeamRepairTest, SeamsShorterThanAFiftiethOfAUnitAreIgnored)
{
    for (const double width : {0.04, 0.06}) {
        plan3D model(nullptr, nullptr);
        {
            const ScopedPlan3DFaceBuild build(model);
            add(model, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 51);
            const double y = 0.5;
            add(model, {{1, y - width, 0}, {1.5, y - width, 0}, {1.5, y, 0}, {1, y, 0}}, 51);
        }
        const Face& small = *model.getFaces()[1];
        EXPECT_EQ(small.isEdgeHidden(3), width > 0.05) << width;
    }
}

TEST(SeamRepairTest, ALongEdgeGetsTheVerticesOfAShortOneInItsMiddle)
{
    plan3D model(nullptr, nullptr);
    {
        const ScopedPlan3DFaceBuild build(model);
        add(model, {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}}, 51);
        add(model, {{7, 0, 0}, {3, 0, 0}, {3, -5, 0}, {7, -5, 0}}, 51);
    }
    const Face& longFace = *model.getFaces()[0];
    const Face& shortFace = *model.getFaces()[1];
    ASSERT_EQ(longFace.getVertexCount(), 6);
    EXPECT_EQ(longFace.getVertex(1).x, 3.0);
    EXPECT_EQ(longFace.getVertex(2).x, 7.0);
    EXPECT_EQ(seamRepairDrawnEdgesOf(longFace), (std::vector<uint8_t>{1, 0, 1, 1, 1, 1}));
    EXPECT_EQ(shortFace.getVertexCount(), 4);
    EXPECT_EQ(seamRepairDrawnEdgesOf(shortFace), (std::vector<uint8_t>{0, 1, 1, 1}));
    EXPECT_TRUE(model.getBuildList().empty()) << "the second pass empties the list";
}

TEST(SeamRepairTest, RoofFacesOfDifferentObjectsCreaseAtTwoDegreesWithTheRoofSwitch)
{
    Document document;
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floorPlan = *document.getFloorPlan(1);
    plan3D model(&floorPlan, floorPlan.getGenInfo());
    const Hinge h = hinge(model, 5.0, 70, 70);
    plan3DAdjacentVertEngine engine(model);
    EXPECT_EQ(engine.classifyJoin(*h.flat, *h.turned), plan3DAdjacentVertEngine::kSmooth);
    document.getRoofParms().setFlagWord(0x80);
    EXPECT_EQ(engine.classifyJoin(*h.flat, *h.turned), plan3DAdjacentVertEngine::kSmooth) << "one object";
    h.turned->mObjectNumber = 8;
    EXPECT_EQ(engine.classifyJoin(*h.flat, *h.turned), plan3DAdjacentVertEngine::kNoJoin);
    engine.setEdgeMarking(true);
    EXPECT_EQ(engine.classifyJoin(*h.flat, *h.turned), plan3DAdjacentVertEngine::kCrease);
    engine.setCreaseAngle(6.0);
    EXPECT_EQ(engine.classifyJoin(*h.flat, *h.turned), plan3DAdjacentVertEngine::kSmooth) << "the override";
}

} // namespace

// A face whose edge meets a neighbour whole (hidden in the first pass) and
// whose other edge meets one in part (split in the second): the split moves
// the edges after it on, and the hidden edge moves with them. The same with
// the faces' list slots spread far apart among faces that take no part.
TEST(SeamRepairTest, AnEdgeHiddenInTheFirstPassMovesOnWhenTheSecondSplitsTheFace)
{
    for (const int32_t apart : {0, 300}) {
        plan3D model(nullptr, nullptr);
        {
            const ScopedPlan3DFaceBuild build(model);
            add(model, {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}}, 51);
            for (int32_t k = 0; k < apart; ++k) {
                const double x = 100.0 + 3.0 * k;
                add(model, {{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, {x, 1, 0}}, 51)->setFlag(Face::kNoCleanUp, 1);
            }
            add(model, {{7, 0, 0}, {3, 0, 0}, {3, -5, 0}, {7, -5, 0}}, 51);
            add(model, {{10, 5, 0}, {10, 0, 0}, {15, 0, 0}, {15, 5, 0}}, 51);
        }
        const Face& longFace = *model.getFaces()[0];
        const Face& shortFace = *model.getFaces()[size_t(apart) + 1];
        const Face& side = *model.getFaces()[size_t(apart) + 2];
        ASSERT_EQ(longFace.getVertexCount(), 6) << apart;
        EXPECT_EQ(seamRepairDrawnEdgesOf(longFace), (std::vector<uint8_t>{1, 0, 1, 0, 1, 1})) << apart;
        EXPECT_EQ(seamRepairDrawnEdgesOf(shortFace), (std::vector<uint8_t>{0, 1, 1, 1})) << apart;
        EXPECT_EQ(seamRepairDrawnEdgesOf(side), (std::vector<uint8_t>{0, 1, 1, 1})) << apart;
        if (apart > 0) {
            EXPECT_EQ(seamRepairDrawnEdgesOf(*model.getFaces()[1]), (std::vector<uint8_t>{1, 1, 1, 1}));
        }
    }
}
