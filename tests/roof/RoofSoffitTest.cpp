// The soffit layer of a roof plane: its material and placement, the soffit
// pieces it makes once per build, the boards it builds in 3D, the closure
// pieces under the eaves of boxed soffits, and the friezes under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/ExtrusionPolyLine3D.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "roof/Roof.h"
#include "roof/RoofSoffit.h"
#include "roof/roofParms.h"
#include "rooms/WallPlanFixture.h"
#include "shape/moldingObject.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "RoofTestPlanes.h"

namespace {

// "New Roof 3D 2": roof planes build their faces from their layers.
constexpr int kSoffitLayerTestLayersIn3D = 215;

struct RoofSoffitLayer : ::testing::Test, rooms_test::WallPlan {
    const testing_support::PreferencesGuard preferences;

    // The outer roof planes of the floor, soffits left out.
    std::vector<Roof*> planes()
    {
        std::vector<Roof*> found;
        auto& objects = floor->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* p = dynamic_cast<Roof*>(objects.getAt(i));
            if (p != nullptr && !p->isSoffit() && !p->isContained()) {
                found.push_back(p);
            }
        }
        return found;
    }
    // A hip roof over the 360 x 240 walls with its soffits.
    Roof* hipRoof()
    {
        loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
        document.makeAllRoofs(Document::kRoofQuiet);
        document.getRoofParms().analyseRoofEdges(false, true);
        document.rebuildSoffits(nullptr);
        const std::vector<Roof*> found = planes();
        // The longest plane: a south or north one.
        Roof* longest = nullptr;
        for (Roof* plane : found) {
            if (longest == nullptr || std::fabs(plane->getArea()) > std::fabs(longest->getArea())) {
                longest = plane;
            }
        }
        return longest;
    }
};

std::vector<Face*> soffitLayerFaces(plan3D& model, const Roof& plane)
{
    std::vector<Face*> found;
    for (const auto& face : model.getFaces()) {
        if (face != nullptr && face->getOwner() == &plane && face->mKind == uint32_t(RoofSoffit::kFaceKindSoffitLayer)) {
            found.push_back(face.get());
        }
    }
    return found;
}

// Two corners over one plan point: a face standing upright.
bool uprightFace(const Face& face)
{
    const std::vector<Location3>& v = face.getVertices();
    for (size_t i = 0; i < v.size(); ++i) {
        for (size_t j = i + 1; j < v.size(); ++j) {
            if (std::hypot(v[i].x - v[j].x, v[i].y - v[j].y) < 1e-9) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

TEST_F(RoofSoffitLayer, TheLayerTakesThePlanesSoffitMaterialOnlyOnAFloorPlan)
{
    Roof* plane = hipRoof();
    ASSERT_NE(plane, nullptr);
    plane->setSlotMaterialNumber(10, 17);
    RoofSoffit& layer = plane->getSoffitLayer();
    EXPECT_EQ(&plane->getSoffitLayer(), &layer) << "one layer per plane";
    EXPECT_EQ(layer.getOwner(), plane);
    EXPECT_TRUE(layer.isSoffit());
    EXPECT_FALSE(layer.isCovering());
    EXPECT_EQ(layer.getFaceKind(), 72);
    EXPECT_EQ(layer.getMaterialNumber(nullptr), 17);

    // A copy of the plane lies on no floor plan: no material.
    Roof loose(*plane, false);
    loose.setSlotMaterialNumber(10, 17);
    EXPECT_EQ(loose.getSoffitLayer().getOwner(), &loose) << "a copy makes a layer of its own";
    EXPECT_EQ(loose.getSoffitLayer().getMaterialNumber(document.getGenInfo()), int16_t(-32768));
}

TEST_F(RoofSoffitLayer, ASoffitPlaneLiesTheSoffitThicknessDownAndOthersOnTheLowestSurface)
{
    // At 45 degrees a thickness t along the normal is t times root 2 in
    // height.
    std::unique_ptr<Roof> soffit(roof_test::planeOver({{0, 0}, {0, 60}, {120, 60}, {120, 0}}, {120, 0}, {0, 0}, 45.0, 96.0));
    soffit->setSoffit(true);
    soffit->setThickness(0.375);
    const Roof::Surface placed = soffit->getSoffitLayer().getPlacement();
    for (const Location2 p : {Location2(10, 10), Location2(100, 50)}) {
        const double reference = soffit->getSurfaceHeightAt(p, Roof::kReferenceSurface, -1);
        EXPECT_NEAR(placed.heightAt(p.x, p.y), reference - 0.375 * std::sqrt(2.0), 1e-9);
    }

    std::unique_ptr<Roof> plane(roof_test::planeOver({{0, 0}, {0, 60}, {120, 60}, {120, 0}}, {120, 0}, {0, 0}, 45.0, 96.0));
    plane->setThickness(0.375);
    const Roof::Surface lowest = plane->getSoffitLayer().getPlacement();
    for (const Location2 p : {Location2(10, 10), Location2(100, 50)}) {
        const double bottom = plane->getSurfaceHeightAt(p, Roof::kBottomOfCeiling, -1);
        EXPECT_NEAR(lowest.heightAt(p.x, p.y), bottom, 1e-9);
        EXPECT_LT(bottom, plane->getSurfaceHeightAt(p, Roof::kReferenceSurface, -1) - 1.0);
    }
}

TEST_F(RoofSoffitLayer, OutlinesAreMadeOnceAndAgainOnlyWhenThePlanesFacesGoStale)
{
    Roof* plane = hipRoof();
    ASSERT_NE(plane, nullptr);
    ASSERT_NE(plane->getSoffit(0), nullptr);
    RoofSoffit& layer = plane->getSoffitLayer();
    const Roof::SoffitPieces& first = layer.getOutlines();
    ASSERT_FALSE(first.empty());
    const Roof* firstPiece = first.front().get();
    const Roof::SoffitPieces& again = layer.getOutlines();
    EXPECT_EQ(layer.getOutlineBuilds(), 1) << "asked twice, made twice";
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.front().get(), firstPiece);
    for (const std::shared_ptr<Roof>& piece : again) {
        EXPECT_TRUE(piece->isSoffit());
        EXPECT_GE(piece->numEdges(), 3);
    }

    plane->setFacesValid(false);
    EXPECT_FALSE(layer.areOutlinesBuilt());
    EXPECT_FALSE(layer.getOutlines().empty());
    EXPECT_EQ(layer.getOutlineBuilds(), 2);

    // A plane without soffits has none to make.
    std::unique_ptr<Roof> bare(roof_test::planeOver({{0, 0}, {0, 60}, {120, 60}, {120, 0}}, {120, 0}, {0, 0}, 30.0, 96.0));
    EXPECT_TRUE(bare->getSoffitLayer().getOutlines().empty());
}

TEST_F(RoofSoffitLayer, SlopedPiecesTakeThePitchAndHeightOfThePlanesLowestSurface)
{
    Roof* plane = hipRoof();
    ASSERT_NE(plane, nullptr);
    int32_t sloped = 0;
    for (const std::shared_ptr<Roof>& piece : plane->getSoffitLayer().getOutlines()) {
        if (plane->isFlatSoffitPiece(*piece)) {
            continue;
        }
        ++sloped;
        EXPECT_NEAR(piece->getPitchAngle(), plane->getPitchAngle(), 1e-6);
        for (const Line* edge : piece->getEdges()) {
            const Location2 p = edge->getStart();
            EXPECT_NEAR(piece->getSurfaceHeightAt(p, Roof::kReferenceSurface, -1),
                        plane->getSurfaceHeightAt(p, Roof::kBottomOfCeiling, -1), 1e-6);
        }
    }
    EXPECT_GE(sloped, 1);
}

TEST_F(RoofSoffitLayer, WithLayersIn3DEachPieceIsABoardTheSoffitThicknessDeep)
{
    const testing_support::FlagPreferenceGuard layered(kSoffitLayerTestLayersIn3D, true);
    Roof* plane = hipRoof();
    ASSERT_NE(plane, nullptr);
    const double thickness = plane->getThickness();
    ASSERT_GT(thickness, 0.0);
    plan3D model(floor, document.getGenInfo());
    plane->build3DFaces(model);
    const std::vector<Face*> faces = soffitLayerFaces(model, *plane);
    ASSERT_FALSE(faces.empty());
    // Square to a plane of the pitch, the thickness is this much in height.
    const double drop = thickness / std::cos(plane->getPitch());
    int32_t tops = 0, bottoms = 0, sides = 0;
    for (const Face* face : faces) {
        EXPECT_EQ(face->mLayerIndex, 3);
        if (uprightFace(*face)) {
            ++sides;
            continue;
        }
        bool top = true, bottom = true;
        for (const Location3& v : face->getVertices()) {
            const double lowest = plane->getSurfaceHeightAt(Location2(v.x, v.y), Roof::kBottomOfCeiling, -1);
            top = top && std::fabs(v.z - lowest) < 1e-6;
            bottom = bottom && std::fabs(v.z - (lowest - drop)) < 1e-6;
        }
        EXPECT_TRUE(top || bottom) << "a soffit face neither on the lowest surface nor the thickness under it";
        tops += top ? 1 : 0;
        bottoms += bottom ? 1 : 0;
    }
    EXPECT_GE(tops, 1);
    EXPECT_EQ(bottoms, tops);
    EXPECT_GE(sides, 4) << "the board has no sides";
    EXPECT_EQ(plane->getSoffitLayer().getOutlineBuilds(), 1);
}

TEST_F(RoofSoffitLayer, OnlyAMarkedEdgeOfABoxedPieceGetsAClosurePiece)
{
    Roof* plane = hipRoof();
    ASSERT_NE(plane, nullptr);
    plane->setRoofFlags(plane->getRoofFlags() | Roof::kLevelSoffits);
    plane->setSoffitDropValue(2.0);
    plane->setFacesValid(false);
    RoofSoffit& layer = plane->getSoffitLayer();
    Roof* boxed = nullptr;
    for (const std::shared_ptr<Roof>& piece : layer.getOutlines()) {
        if (piece->isLevelPiece() && !piece->isStripPiece()) {
            boxed = piece.get();
            break;
        }
    }
    ASSERT_NE(boxed, nullptr) << "no boxed piece under a plane with level soffits";
    // One loop and no edge marked: nothing.
    {
        plan3D model(floor, document.getGenInfo());
        EXPECT_EQ(layer.addClosurePieces(model, *boxed, true), 0);
        EXPECT_TRUE(soffitLayerFaces(model, *plane).empty());
    }
    // The edge running against the baseline, marked: one block of six
    // faces, as deep as the soffit is thick.
    int32_t marked = -1;
    for (int32_t i = 0; i < boxed->numEdges() && marked < 0; ++i) {
        Line& edge = boxed->getLine(i);
        edge.setFlags(uint8_t(edge.getFlags() | 0x80));
        if (layer.isClosureEdge(edge)) {
            marked = i;
        } else {
            edge.setFlags(uint8_t(edge.getFlags() & ~0x80));
        }
    }
    ASSERT_GE(marked, 0) << "no edge of the boxed piece runs against the baseline";
    plan3D model(floor, document.getGenInfo());
    EXPECT_EQ(layer.addClosurePieces(model, *boxed, true), 6);
    const std::vector<Face*> block = soffitLayerFaces(model, *plane);
    ASSERT_EQ(block.size(), 6u);
    const Line& edge = boxed->getLine(marked);
    const Location2 s = edge.getStart();
    const Vector2 d = edge.getDirection(STARTV);
    double nearest = 1e300, farthest = -1e300, low = 1e300;
    for (const Face* face : block) {
        for (const Location3& v : face->getVertices()) {
            const double across = (v.x - s.x) * d.dy - (v.y - s.y) * d.dx;
            nearest = std::min(nearest, across);
            farthest = std::max(farthest, across);
            low = std::min(low, v.z);
        }
    }
    EXPECT_NEAR(farthest - nearest, plane->getThickness(), 1e-6);
    const std::vector<Location3> face = plane->makeSoffitEdgeFace(*boxed, marked, layer.getRanges());
    ASSERT_EQ(face.size(), 4u);
    EXPECT_NEAR(low, face[0].z - plane->getThickness(), 1e-6) << "the block starts under the soffit board";
}

namespace {

// The generated 3D molding polylines of the floor.
std::vector<ExtrusionPolyLine3D*> friezesOf(plan& floorPlan)
{
    std::vector<ExtrusionPolyLine3D*> found;
    auto& objects = floorPlan.getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        auto* frieze = dynamic_cast<ExtrusionPolyLine3D*>(objects.getAt(i));
        if (frieze != nullptr && frieze->isGenerated()) {
            found.push_back(frieze);
        }
    }
    return found;
}

} // namespace

TEST_F(RoofSoffitLayer, FriezesRunUnderTheSoffitsAlongTheWallsOnceAndOnlyWithAMolding)
{
    Roof* plane = hipRoof();
    ASSERT_NE(plane, nullptr);
    roofParms& roofs = document.getRoofParms();
    // No plane has a frieze molding: none.
    roofs.buildFriezes();
    EXPECT_TRUE(friezesOf(*floor).empty());

    auto molding = std::make_unique<moldingObject>();
    molding->setProjection(1.5);
    molding->setHeight(3.0);
    plane->setMolding(std::move(molding));
    roofs.buildFriezes();
    const std::vector<ExtrusionPolyLine3D*> first = friezesOf(*floor);
    ASSERT_FALSE(first.empty()) << "the plane with a molding got no frieze";
    for (const ExtrusionPolyLine3D* frieze : first) {
        ASSERT_FALSE(frieze->isClosed());
        ASSERT_EQ(frieze->getPath().segments.size(), 1u) << "a frieze of one straight run";
        ASSERT_EQ(frieze->getMoldingPart().countMoldings(), 1);
        const Location3 a = frieze->getVertex(0);
        const Location3 b = frieze->getVertex(1);
        // Along the outer face of a wall 6 thick round 360 x 240: 3 out
        // from the wall lines, between the outer corners.
        const bool alongX = std::fabs(a.y - b.y) < 1e-6;
        const double across = alongX ? a.y : a.x;
        EXPECT_TRUE(std::fabs(across + 3.0) < 1e-6 || std::fabs(across - (alongX ? 243.0 : 363.0)) < 1e-6)
            << "a frieze off the walls' outer faces at " << across;
        for (const Location3& p : {a, b}) {
            EXPECT_GE(std::min(p.x, p.y), -3.0 - 1e-6);
            EXPECT_LE(p.x, 363.0 + 1e-6);
            EXPECT_LE(p.y, 243.0 + 1e-6);
            // Under the soffit board.
            const double bottom = plane->getSurfaceHeightAt(Location2(p.x, p.y), Roof::kBottomOfCeiling, -1);
            EXPECT_NEAR(p.z, bottom - plane->getThickness() / std::cos(plane->getPitch()), 1e-6);
        }
    }
    // A second run leaves one set.
    roofs.buildFriezes();
    EXPECT_EQ(friezesOf(*floor).size(), first.size());
}

// A soffit edge lying a little inside the wall under it moves onto the
// wall's outer face (its ends following its neighbours), and its end
// reaching past the corner of the walls is cut back there; its other end,
// well inside, is not.
TEST_F(RoofSoffitLayer, AFriezeLiesOnTheWallsFaceAndEndsAtTheWallsCorner)
{
    Roof* plane = hipRoof();
    ASSERT_NE(plane, nullptr);
    auto molding = std::make_unique<moldingObject>();
    molding->setProjection(1.5);
    molding->setHeight(3.0);
    plane->setMolding(std::move(molding));
    // The kept outline along the north wall's outer face (y = 243), moved
    // 20 east and 0.4 into the wall.
    Roof* along = nullptr;
    for (const std::shared_ptr<Roof>& piece : plane->getSoffitLayer().getOutlines()) {
        for (const Line* edge : piece->getEdges()) {
            if (std::fabs(edge->getStart().y - 243.0) < 1e-6 && std::fabs(edge->getEndPoint(ENDV).y - 243.0) < 1e-6) {
                along = piece.get();
            }
        }
    }
    ASSERT_NE(along, nullptr) << "no soffit outline along the north wall";
    for (Line* edge : along->getEdges()) {
        const Location2 s = edge->getStart();
        const Location2 e = edge->getEndPoint(ENDV);
        edge->setEndPoint(0, Location2(s.x + 20.0, s.y - 0.4));
        edge->setEndPoint(1, Location2(e.x + 20.0, e.y - 0.4));
    }
    document.getRoofParms().buildFriezes();
    const std::vector<ExtrusionPolyLine3D*> made = friezesOf(*floor);
    ASSERT_EQ(made.size(), 1u);
    const Location3 a = made.front()->getVertex(0);
    const Location3 b = made.front()->getVertex(1);
    EXPECT_NEAR(a.y, 243.0, 1e-6) << "the frieze is not on the wall's face";
    EXPECT_NEAR(b.y, 243.0, 1e-6);
    // The west end follows its neighbour, which runs at 45 degrees under
    // the hip: 0.4 up is 0.4 west.
    EXPECT_NEAR(std::min(a.x, b.x), 16.6, 1e-6) << "the end inside the wall moved";
    EXPECT_NEAR(std::max(a.x, b.x), 363.0, 1e-6) << "the end past the corner was not cut back";
}
