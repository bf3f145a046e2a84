// Roof planes as surfaces, their layer slots, their material slots and the
// 3D faces they build: from their layers, and with the legacy builder.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <vector>

#include "common/StateGuards.h"
#include "cad/picture.h"
#include "draw/DrawFixture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/Vector3.h"
#include "roof/Roof.h"
#include "roof/roofBaseline.h"
#include "roof/roofEd.h"
#include "roof/roofParms.h"
#include "roof/RoofPlaneFixture.h"
#include "roof/RoofTrimBuilder.h"
#include "rooms/WallPlanFixture.h"
#include "shell/PrefMgr.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

namespace {

constexpr int32_t kPrefRoofLayersIn3D = 215;

using roof_test::rectanglePlane;

std::vector<Face*> facesOf(plan3D& model, const Roof& plane)
{
    std::vector<Face*> found;
    for (const auto& face : model.getFaces()) {
        if (face != nullptr && face->getOwner() == &plane) {
            found.push_back(face.get());
        }
    }
    return found;
}

double highest(const std::vector<Face*>& faces)
{
    double z = -1e300;
    for (const Face* face : faces) {
        for (const Location3& v : face->getVertices()) {
            z = std::max(z, v.z);
        }
    }
    return z;
}

} // namespace

TEST(RoofPlaneSurfaces, SurfacesFollowThePlaneAndItsOffsets)
{
    UnitSystemGuard units(false);
    const std::unique_ptr<Roof> plane = rectanglePlane(240, 120, 60.0, 96.0);
    // The reference surface is the plane itself.
    const Roof::Surface reference = plane->getSurface(0.0);
    for (const Location2 p : {Location2(10, -10), Location2(200, -100), Location2(120, 60)}) {
        EXPECT_NEAR(reference.heightAt(p.x, p.y), plane->getHeightAt(p.x, p.y, Roof::kReferenceSurface), 1e-9);
    }
    EXPECT_NEAR(reference.heightAt(0, 0), 96.0, 1e-9);
    // Along the normal d at 60 degrees is 2d straight up.
    const Roof::Surface raised = plane->getSurface(1.5);
    EXPECT_NEAR(raised.heightAt(50, -70) - reference.heightAt(50, -70), 3.0, 1e-9);
    // Parameters: u up the slope, v along the baseline; back to the plan
    // point.
    EXPECT_NEAR(reference.heightAt(30, -40), 96.0 + 40.0 * std::tan(std::numbers::pi / 3.0), 1e-9);
    const std::array<double, 2> uv = reference.toParameters(30, -40);
    EXPECT_NEAR(uv[0], 40.0 / std::cos(std::numbers::pi / 3.0), 1e-9);
    EXPECT_NEAR(uv[1], 30.0, 1e-9);
    const std::array<double, 2> back = reference.toPlan(uv[0], uv[1]);
    EXPECT_NEAR(back[0], 30.0, 1e-9);
    EXPECT_NEAR(back[1], -40.0, 1e-9);

    // A stored normal without an upward part gives a level surface through
    // the raised baseline start.
    plane->setNormal({0.0, 1.0, 2.2250738585072014e-308});
    const Roof::Surface level = plane->getSurface(2.0);
    EXPECT_DOUBLE_EQ(level.normal[2], 1.0);
    EXPECT_NEAR(level.heightAt(100, 100), level.heightAt(0, 0), 1e-12);
}

TEST(RoofPlaneSurfaces, LayerSlotsFollowThePlanesKind)
{
    UnitSystemGuard units(false);
    Roof plane;
    ASSERT_EQ(plane.getLayers().size(), 4u);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(plane.getLayers()[size_t(i)].getKind(), i);
        EXPECT_EQ(plane.getLayers()[size_t(i)].getIndex(), i);
        EXPECT_EQ(plane.getLayers()[size_t(i)].getOwner(), &plane);
    }
    // New slots take the defaults of their kinds: u/8, u/2, the rafters, u/2.
    EXPECT_DOUBLE_EQ(plane.getLayers()[0].getThickness(), 0.125);
    EXPECT_DOUBLE_EQ(plane.getLayers()[1].getThickness(), 0.5);
    EXPECT_DOUBLE_EQ(plane.getLayers()[2].getThickness(), plane.getFramingSize(0, true));
    EXPECT_DOUBLE_EQ(plane.getLayers()[3].getThickness(), 0.5);

    // Turned a ceiling plane, the first two slots stay as the structure and
    // the ceiling.
    const RoofLayer* first = plane.getLayers().data();
    plane.setRoofFlags(plane.getRoofFlags() | Roof::kCeilingPlane);
    EXPECT_EQ(plane.resetLayers(), 2);
    ASSERT_EQ(plane.getLayers().size(), 2u);
    EXPECT_EQ(plane.getLayers().data(), first);
    EXPECT_EQ(plane.getLayers()[0].getKind(), RoofLayer::kStructure);
    EXPECT_EQ(plane.getLayers()[1].getKind(), RoofLayer::kCeiling);

    // A truss base plane has none: its top and bottom are its reference.
    plane.setRoofFlags(Roof::kTrussBasePlane);
    EXPECT_EQ(plane.resetLayers(), 0);
    EXPECT_TRUE(plane.getLayers().empty());
    EXPECT_DOUBLE_EQ(plane.getRoofingOffset(), 0.0);
    EXPECT_DOUBLE_EQ(plane.getBottomSurface().point[2], plane.getSurface(0.0).point[2]);
}

TEST(RoofPlaneMaterials, SlotsByKindAndFace)
{
    UnitSystemGuard units(false);
    Roof plane;
    plane.setSlotMaterialNumber(4, 17);
    plane.setSlotMaterialNumber(11, 23);
    plane.setSlotMaterialNumber(9, 99);
    EXPECT_EQ(plane.getMaterialNumber(0), 17);
    EXPECT_EQ(plane.getMaterialNumber(4), 23);
    EXPECT_EQ(plane.getSlotMaterialNumber(nullptr, 9, false), int16_t(0x8000));
    std::vector<std::string> names;
    plane.getMaterialPartNames(names);
    ASSERT_EQ(names.size(), 12u);
    EXPECT_EQ(names[4], "Roof Surface");
    EXPECT_EQ(names[11], "Sheathing");
    EXPECT_EQ(names[7], "");

    // A ceiling plane answers only index 6, and setting index 4 changes
    // nothing.
    Roof ceiling;
    ceiling.setRoofFlags(Roof::kCeilingPlane);
    ceiling.resetLayers();
    ceiling.setSlotMaterialNumber(4, 5);
    EXPECT_EQ(ceiling.getSlotMaterialNumber(nullptr, 4, false), int16_t(0x8000));
    ceiling.setSlotMaterialNumber(6, 31);
    EXPECT_EQ(ceiling.getSlotMaterialNumber(nullptr, 6, false), 31);
    EXPECT_EQ(ceiling.getMaterialSlots(), std::vector<int32_t>{6});

    // Faces: by kind, and by the layer for the layer faces.
    struct FaceCase {
        int32_t kind;
        bool glass;
        int16_t layer;
        int32_t index;
    };
    const FaceCase cases[] = {{'G', false, 0, 5}, {'H', false, 0, 10}, {'I', false, 3, 6}, {'S', true, 0, 8},
                              {'S', false, 0, 7}, {'F', false, 1, 11}, {'F', false, 0, 4}, {'F', false, 2, 4}};
    for (const FaceCase& c : cases) {
        Face face(3);
        face.mKind = uint32_t(c.kind);
        face.mGlass = c.glass;
        face.mLayerIndex = c.layer;
        EXPECT_EQ(plane.getFaceMaterialIndex(face), c.index) << char(c.kind) << " layer " << c.layer;
    }
}

struct RoofPlaneFaces : ::testing::Test, rooms_test::WallPlan {
    testing_support::PreferencesGuard preferences;

    Roof* addPlane(std::unique_ptr<Roof> plane)
    {
        // As the roof build puts its planes into a plan.
        Roof* raw = plane.release();
        floor->getPicture().addObject(raw);
        raw->setDocument(document);
        return raw;
    }

    // Edge records on every edge of a four-sided plane: the eave along the
    // baseline and one rake free; the ridge joined to another plane; the
    // other rake split at a wall.
    static void markEaveAndRakeFree(Roof& plane)
    {
        for (int32_t i = 0; i < plane.numEdges(); ++i) {
            Roof::setRoofSurface(plane.getLine(i));
            plane.getEdgeRecord(i)->setJoinedPlane(roofEd::kUntouched);
        }
        plane.setEdgeFree(0, 1);
        plane.setEdgeFree(1, 1);
        plane.getEdgeRecord(2)->setJoinedPlane(0);
        plane.setEdgeFree(3, 1);
        plane.getEdgeRecord(3)->setFlag(roofEd::kWallSplit, 1);
    }
};

TEST_F(RoofPlaneFaces, EachLayerButTheStructureBuildsAClosedSlabOnThePlane)
{
    getPrefMgr().setFlag(kPrefRoofLayersIn3D, true);
    Roof* plane = addPlane(rectanglePlane(240, 120, 45.0, 96.0));
    plan3D model(floor, document.getGenInfo());
    plane->build3DFaces(model);
    const std::vector<Face*> faces = facesOf(model, *plane);
    // Covering, sheathing and ceiling: a top, a bottom and four sides each.
    ASSERT_EQ(faces.size(), 18u);
    int32_t perLayer[4] = {0, 0, 0, 0};
    for (const Face* face : faces) {
        ASSERT_GE(face->mLayerIndex, 0);
        ASSERT_LT(face->mLayerIndex, 4);
        ++perLayer[face->mLayerIndex];
        const RoofLayer& layer = plane->getLayers()[size_t(face->mLayerIndex)];
        EXPECT_EQ(int32_t(face->mKind), layer.getFaceKind());
        const Roof::Surface top = plane->getSurface(layer.getOffset(true));
        const Roof::Surface bottom = plane->getSurface(layer.getOffset(false));
        for (const Location3& v : face->getVertices()) {
            const bool onTop = std::fabs(v.z - top.heightAt(v.x, v.y)) < 1e-9;
            const bool onBottom = std::fabs(v.z - bottom.heightAt(v.x, v.y)) < 1e-9;
            EXPECT_TRUE(onTop || onBottom) << "a corner off its layer at " << v.x << "," << v.y << "," << v.z;
        }
    }
    EXPECT_EQ(perLayer[RoofLayer::kStructure], 0);
    EXPECT_EQ(perLayer[RoofLayer::kCovering], 6);
    // Every face looks out of its slab: the normals of a closed slab add up
    // to nothing, and the top faces look up.
    for (int32_t layer : {0, 1, 3}) {
        double sum[3] = {0.0, 0.0, 0.0};
        for (const Face* face : faces) {
            if (face->mLayerIndex == layer) {
                const Vector3 n = polygonNormal(face->getVertices().data(), face->getVertices().size());
                sum[0] += n.dx;
                sum[1] += n.dy;
                sum[2] += n.dz;
            }
        }
        EXPECT_NEAR(sum[0], 0.0, 1e-6) << layer;
        EXPECT_NEAR(sum[1], 0.0, 1e-6) << layer;
        EXPECT_NEAR(sum[2], 0.0, 1e-6) << layer;
    }
    // The sides look away from the slab's middle.
    int sides = 0;
    for (const Face* face : faces) {
        const Vector3 n = polygonNormal(face->getVertices().data(), face->getVertices().size());
        if (std::fabs(n.dz) > 1e-9 * std::hypot(n.dx, n.dy)) {
            continue;
        }
        double mx = 0.0;
        double my = 0.0;
        for (const Location3& v : face->getVertices()) {
            mx += v.x / double(face->getVertices().size());
            my += v.y / double(face->getVertices().size());
        }
        EXPECT_GT(n.dx * (mx - 120.0) + n.dy * (my + 60.0), 0.0) << "a side looks inward at " << mx << "," << my;
        ++sides;
    }
    EXPECT_EQ(sides, 12);
    const Roof::Surface covering = plane->getTopSurface();
    int32_t up = 0;
    for (const Face* face : faces) {
        const Location3& v = face->getVertices().front();
        const Vector3 n = polygonNormal(face->getVertices().data(), face->getVertices().size());
        if (face->mLayerIndex == 0 && std::fabs(v.z - covering.heightAt(v.x, v.y)) < 1e-9 &&
            std::all_of(face->getVertices().begin(), face->getVertices().end(), [&](const Location3& c) {
                return std::fabs(c.z - covering.heightAt(c.x, c.y)) < 1e-9;
            })) {
            EXPECT_GT(n.dz, 0.0);
            ++up;
        }
    }
    EXPECT_EQ(up, 1);
    // The covering's top is the highest: 120 up the slope at 45 degrees.
    EXPECT_NEAR(highest(faces), 96.0 + 120.0 + (0.625) * std::sqrt(2.0), 1e-6);
}

TEST_F(RoofPlaneFaces, LayerFacesTakeTheSlotMaterialsAndTheRoofDefaults)
{
    getPrefMgr().setFlag(kPrefRoofLayersIn3D, true);
    Roof* plane = addPlane(rectanglePlane(120, 120, 30.0, 96.0));
    roofParms& defaults = document.getRoofParms();
    defaults.setRoofMaterial(0, 41);
    defaults.setRoofMaterial(2, 42);
    defaults.setRoofMaterial(7, int16_t(0x8000));
    plane->setSlotMaterialNumber(6, 77);
    genPlanInfo* info = document.getGenInfo();
    ASSERT_NE(info, nullptr);
    // Plan defaults of the object kinds the roof material kinds stand for,
    // each its own.
    info->setDefaultMaterialNumber(8, 61);
    info->setDefaultMaterialNumber(2, 62);
    info->setDefaultMaterialNumber(23, 63);
    // Unset sheathing is the plan default of object kind 8.
    EXPECT_EQ(plane->getSlotMaterialNumber(info, 11, true), 61);
    EXPECT_EQ(plane->getSlotMaterialNumber(info, 11, false), int16_t(0x8000));
    // An unset "Soffit/Eave" (roof kind 6, unset in the roof defaults) is
    // the plan default of kind 2.
    defaults.setRoofMaterial(6, int16_t(0x8000));
    EXPECT_EQ(plane->getSlotMaterialNumber(info, 10, true), 62);
    plan3D model(floor, info);
    plane->build3DFaces(model);
    int32_t seen = 0;
    for (const Face* face : facesOf(model, *plane)) {
        const int16_t expected = face->mLayerIndex == 0 ? 41 : face->mLayerIndex == 3 ? 77 : 61;
        EXPECT_EQ(face->mMaterialIndex, expected) << "layer " << face->mLayerIndex;
        ++seen;
    }
    EXPECT_EQ(seen, 18);
}

TEST_F(RoofPlaneFaces, TheLegacyBuilderMakesTheTopAndTheUndersideByKind)
{
    getPrefMgr().setFlag(kPrefRoofLayersIn3D, false);
    const double pitch = 30.0;
    Roof* plane = addPlane(rectanglePlane(240, 120, pitch, 96.0));
    const double d = plane->getFramingSize(0, true);
    const Roof::Surface reference = plane->getSurface(0.0);
    struct KindCase {
        uint32_t flags;
        int tops;
        int undersides;
        uint32_t topKind;
    };
    const KindCase cases[] = {{0, 1, 1, 'F'}, {Roof::kTrussBasePlane, 1, 0, 'I'}, {Roof::kCeilingPlane, 0, 1, 0},
                              {Roof::kTrussBasePlane | Roof::kCeilingPlane, 0, 0, 0}};
    for (const KindCase& c : cases) {
        plane->setRoofFlags(c.flags);
        plan3D model(floor, document.getGenInfo());
        plane->build3DFaces(model);
        int tops = 0;
        int undersides = 0;
        for (const Face* face : facesOf(model, *plane)) {
            const Location3& v = face->getVertices().front();
            const double above = v.z - reference.heightAt(v.x, v.y);
            const Vector3 n = polygonNormal(face->getVertices().data(), face->getVertices().size());
            if (n.dz > 0.0) {
                ++tops;
                EXPECT_EQ(face->mKind, c.topKind);
                EXPECT_NEAR(above, c.flags == 0 ? 0.5 : 0.0, 1e-9);
            } else {
                ++undersides;
                EXPECT_EQ(face->mKind, uint32_t('I'));
                EXPECT_NEAR(above, -d / std::cos(pitch * std::numbers::pi / 180.0), 1e-9);
            }
        }
        EXPECT_EQ(tops, c.tops) << c.flags;
        EXPECT_EQ(undersides, c.undersides) << c.flags;
    }
}

TEST_F(RoofPlaneFaces, SoffitsFlaggedPlanesAndHolesBuildNothing)
{
    getPrefMgr().setFlag(kPrefRoofLayersIn3D, true);
    Roof* plane = addPlane(rectanglePlane(240, 120, 30.0, 96.0));
    const auto built = [&] {
        plan3D model(floor, document.getGenInfo());
        plane->build3DFaces(model);
        return facesOf(model, *plane).size();
    };
    ASSERT_GT(built(), 0u);
    plane->setSoffit(true);
    EXPECT_EQ(built(), 0u);
    plane->setSoffit(false);
    plane->setRoofFlags(Roof::kNotCounted);
    EXPECT_EQ(built(), 0u);
}

TEST_F(RoofPlaneFaces, AGeneratedHipRoofShowsInItsFloorsModelOverTheWalls)
{
    getPrefMgr().setFlag(kPrefRoofLayersIn3D, true);
    loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
    document.makeAllRoofs(Document::kRoofQuiet);
    std::vector<Roof*> planes;
    SparsePtrArray<lobject*>& objects = floor->getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (auto* plane = dynamic_cast<Roof*>(objects.getAt(i))) {
            planes.push_back(plane);
        }
    }
    ASSERT_EQ(planes.size(), 4u);
    floor->setPlan3D(std::make_shared<plan3D>(floor, floor->getGenInfo()));
    plan3D& model = *floor->getPlan3D();
    model.build(nullptr);
    double wallTop = -1e300;
    double roofTop = -1e300;
    int32_t roofFaces = 0;
    for (const auto& face : model.getFaces()) {
        if (face == nullptr) {
            continue;
        }
        const bool ofRoof = std::any_of(planes.begin(), planes.end(), [&](Roof* p) { return face->getOwner() == p; });
        for (const Location3& v : face->getVertices()) {
            (ofRoof ? roofTop : wallTop) = std::max(ofRoof ? roofTop : wallTop, v.z);
        }
        roofFaces += ofRoof && face->mKind == uint32_t('F') ? 1 : 0;
    }
    // Each plane's covering and sheathing, top and bottom at least.
    EXPECT_GE(roofFaces, 16);
    EXPECT_GT(roofTop, wallTop + 50.0);
}



// The plan drawing of a generated hip roof, as the plan window draws its
// objects, on an off-screen bitmap at one pixel a unit: the four planes'
// outlines inside the walls, their hips from the corners and the ridge.
TEST_F(RoofPlaneFaces, AHipRoofDrawsItsOutlinesHipsAndRidgeInPlan)
{
    // Set 40 in from the picture's corner, so that the eaves show.
    loop({{40, 40}, {400, 40}, {400, 280}, {40, 280}});
    document.makeAllRoofs(Document::kRoofQuiet);
    draw_test::Scene scene(440, 330);
    int32_t planes = 0;
    SparsePtrArray<lobject*>& objects = floor->getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (auto* plane = dynamic_cast<Roof*>(objects.getAt(i))) {
            plane->draw(scene.context);
            ++planes;
        }
    }
    ASSERT_EQ(planes, 4);
    const auto painted = scene.target.painted();
    ASSERT_FALSE(painted.empty());
    const auto drawnNear = [&](double x, double y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (painted.count({int32_t(std::lround(x)) + dx, int32_t(std::lround(y)) + dy}) != 0) {
                    return true;
                }
            }
        }
        return false;
    };
    // The walls' outer faces are 3 outside their centre lines, the eaves 18
    // (the overhang) beyond: 19 to 421 by 19 to 301. The ridge runs from
    // (160, 160) to (280, 160), the hips from there to the eave corners.
    int ridge = 0;
    int hips = 0;
    int eaves = 0;
    for (int k = 0; k <= 20; ++k) {
        const double t = k / 20.0;
        ridge += drawnNear(160 + 120 * t, 160) ? 1 : 0;
        for (const auto& [cx, cy, ex, ey] : std::vector<std::array<double, 4>>{
                 {19, 19, 160, 160}, {421, 19, 280, 160}, {421, 301, 280, 160}, {19, 301, 160, 160}}) {
            hips += drawnNear(cx + (ex - cx) * t, cy + (ey - cy) * t) ? 1 : 0;
        }
        eaves += drawnNear(19 + 402 * t, 19) ? 1 : 0;
        eaves += drawnNear(19 + 402 * t, 301) ? 1 : 0;
    }
    // Dashed lines: most of the samples fall on a dash.
    EXPECT_GE(ridge, 12);
    EXPECT_GE(hips, 48);
    EXPECT_GE(eaves, 24);
    // Nothing off the lines: inside each plane, and outside the room.
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{220, 90}, {220, 230}, {90, 160}, {350, 160}}) {
        EXPECT_FALSE(drawnNear(x, y)) << x << "," << y;
    }
    // In the colour of the roof planes' layer.
    const std::shared_ptr<layerSpec> layer = scene.layers.layer(LayerID(10));
    ASSERT_NE(layer, nullptr);
    const rgbColor colour = layer->getColor();
    const uint32_t expected = draw_test::rgb(colour.red, colour.green, colour.blue);
    ASSERT_NE(expected, draw_test::kBlack) << "the roof planes' layer is drawn black: the colour tells nothing";
    for (const auto& [x, y] : painted) {
        EXPECT_TRUE(x >= 17 && x <= 423 && y >= 17 && y <= 303) << "drawn outside the eaves at " << x << "," << y;
        EXPECT_EQ(scene.target.at(x, y), expected) << x << "," << y;
    }
}

TEST_F(RoofPlaneFaces, RoofFacesStayOutOfWallElevationsAndFloorCameras)
{
    Roof* plane = addPlane(rectanglePlane(120, 120, 30.0, 96.0));
    const Face face(3);
    for (int16_t kind = 1; kind <= 9; ++kind) {
        const std::unique_ptr<viewScene> scene = viewScene::createFor(*floor, kind);
        ASSERT_NE(scene, nullptr);
        scene->setViewType(kind);
        EXPECT_EQ(plane->isFaceShownIn(face, *scene), kind != 4 && kind != 7) << "view kind " << kind;
    }
}

TEST_F(RoofPlaneFaces, ALayerWithoutThicknessBuildsNoSlab)
{
    getPrefMgr().setFlag(kPrefRoofLayersIn3D, true);
    Roof* plane = addPlane(rectanglePlane(120, 120, 30.0, 96.0));
    plane->getLayers()[RoofLayer::kSheathing].setThickness(0.0);
    plan3D model(floor, document.getGenInfo());
    plane->build3DFaces(model);
    int32_t perLayer[4] = {0, 0, 0, 0};
    for (const Face* face : facesOf(model, *plane)) {
        ++perLayer[face->mLayerIndex];
    }
    EXPECT_EQ(perLayer[RoofLayer::kCovering], 6);
    EXPECT_EQ(perLayer[RoofLayer::kSheathing], 0);
    EXPECT_EQ(perLayer[RoofLayer::kStructure], 0);
    EXPECT_EQ(perLayer[RoofLayer::kCeiling], 6);
}

TEST_F(RoofPlaneFaces, FreeEdgesGetPlumbFasciaFacesAsDeepAsTheirBoards)
{
    getPrefMgr().setFlag(kPrefRoofLayersIn3D, false);
    const double pitch = 30.0;
    Roof* plane = addPlane(rectanglePlane(240, 120, pitch, 96.0));
    markEaveAndRakeFree(*plane);
    EXPECT_TRUE(plane->isEaveEdge(0));
    EXPECT_FALSE(plane->isEaveEdge(1));
    EXPECT_FALSE(plane->isEaveEdge(2)) << "the ridge: level, but the plane falls away from it";
    EXPECT_TRUE(plane->hasEdgeFace(0));
    EXPECT_TRUE(plane->hasEdgeFace(1));
    EXPECT_FALSE(plane->hasEdgeFace(2));
    EXPECT_FALSE(plane->hasEdgeFace(3));
    // An edge joined to no plane has one too, unless the plane is kept out
    // of the document's roof updates; one marked without a face has none.
    plane->getEdgeRecord(2)->setJoinedPlane(-1);
    EXPECT_TRUE(plane->hasEdgeFace(2));
    plane->setRoofFlags(Roof::kNotUpdatedByDocument);
    EXPECT_FALSE(plane->hasEdgeFace(2));
    plane->setRoofFlags(0);
    plane->getEdgeRecord(2)->setFlag(roofEd::kNoEdgeFace, 1);
    EXPECT_FALSE(plane->hasEdgeFace(2));

    // Boards of two depths: the eaves' and the rakes'.
    plane->setFramingSize(6, true, 9.25);
    const double eaveDepth = plane->getFramingSize(6, true);
    const double rakeDepth = plane->getFramingSize(5, true);
    ASSERT_GT(eaveDepth, 0.0);
    ASSERT_GT(rakeDepth, 0.0);
    plan3D model(floor, document.getGenInfo());
    ASSERT_EQ(plane->buildEdgeFaces(model), 2);
    const Roof::Surface reference = plane->getSurface(0.0);
    std::vector<Face*> fascia;
    for (Face* face : facesOf(model, *plane)) {
        EXPECT_EQ(face->mKind, uint32_t('G'));
        ASSERT_EQ(face->getVertices().size(), 4u);
        fascia.push_back(face);
    }
    ASSERT_EQ(fascia.size(), 2u);
    // Top corners half a unit over the plane, the bottom ones plumb below
    // them: the eave's by its board's depth, the rake's by its depth
    // measured square to the plane.
    const double expected[2] = {eaveDepth, rakeDepth / std::cos(pitch * std::numbers::pi / 180.0)};
    for (size_t f = 0; f < 2; ++f) {
        const std::vector<Location3>& v = fascia[f]->getVertices();
        for (int k : {0, 1}) {
            EXPECT_NEAR(v[size_t(k)].z - reference.heightAt(v[size_t(k)].x, v[size_t(k)].y), 0.5, 1e-9);
        }
        // Vertex 2 hangs from vertex 1, vertex 3 from vertex 0: by the end
        // vector, square to the edge, then the half unit down.
        const double ex = v[0].x - v[1].x;
        const double ey = v[0].y - v[1].y;
        const double ez = v[0].z - v[1].z;
        for (const auto& [bottom, top] : {std::pair<size_t, size_t>{2, 1}, {3, 0}}) {
            const double dx = v[bottom].x - v[top].x;
            const double dy = v[bottom].y - v[top].y;
            const double dz = v[bottom].z - v[top].z + 0.5;
            EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), expected[f], 1e-9) << "face " << f;
            EXPECT_NEAR(dx * ex + dy * ey + dz * ez, 0.0, 1e-9) << "face " << f;
            EXPECT_LT(dz, 0.0);
        }
    }

    // The legacy builder builds them with the plane's top and underside.
    plan3D whole(floor, document.getGenInfo());
    plane->build3DFaces(whole);
    int32_t edgeFaces = 0;
    for (const Face* face : facesOf(whole, *plane)) {
        edgeFaces += face->mKind == uint32_t('G') ? 1 : 0;
    }
    EXPECT_EQ(edgeFaces, 2);
}

// A plane with a free eave (edge 0) and a free rake (edge 1), with boards of
// two sizes.
struct RoofTrimBoards : RoofPlaneFaces {
    static constexpr double kPitch = 30.0;
    static constexpr int16_t kFasciaMaterial = 37;
    Roof* plane = nullptr;

    void SetUp() override
    {
        getPrefMgr().setFlag(kPrefRoofLayersIn3D, true);
        plane = addPlane(rectanglePlane(240, 120, kPitch, 96.0));
        markEaveAndRakeFree(*plane);
        plane->setFramingSize(6, false, 1.5);
        plane->setFramingSize(6, true, 9.25);
        plane->setFramingSize(5, false, 0.75);
        plane->setFramingSize(5, true, 5.5);
        plane->setSlotMaterialNumber(5, kFasciaMaterial);
    }

    std::vector<Face*> boardFaces()
    {
        models.push_back(std::make_unique<plan3D>(floor, document.getGenInfo()));
        plane->build3DFaces(*models.back());
        std::vector<Face*> found;
        for (Face* face : facesOf(*models.back(), *plane)) {
            if (face->mKind == uint32_t('G')) {
                found.push_back(face);
            }
        }
        return found;
    }
    // The models the faces stay alive in.
    std::vector<std::unique_ptr<plan3D>> models;

    // The eight corners a board of the edge should have, worked out from
    // the plane: its face in the edge's upright plane from the top of the
    // sheathing down, an eave's plumb by the eave board's depth, a rake's
    // square to the roof by the rake board's depth; its outer face the
    // board's width out from the outline.
    // The board may run on past its edge's ends (past), and its outer face's
    // ends move along the edge by their mitres (mitred).
    std::vector<Location3> expectedCorners(int32_t edge, bool eave, std::array<double, 2> past = {0.0, 0.0},
                                           std::array<double, 2> mitred = {0.0, 0.0}) const
    {
        const double top = plane->getLayers()[RoofLayer::kSheathing].getOffset(true);
        const Roof::Surface reference = plane->getSurface(0.0);
        const Roof::Surface sheathing = plane->getSurface(top);
        const Roof::Normal n = reference.normal;
        const double width = plane->getFramingSize(eave ? 6 : 5, false);
        const double depth = plane->getFramingSize(eave ? 6 : 5, true);
        const Line& line = plane->getLine(edge);
        const Location2 s = line.getStart();
        const Location2 e = line.getEndPoint(ENDV);
        const double run = std::hypot(e.x - s.x, e.y - s.y);
        const Vector2 t((e.x - s.x) / run, (e.y - s.y) / run);
        const Location2 ends[2] = {Location2(s.x - past[0] * t.dx, s.y - past[0] * t.dy),
                                   Location2(e.x + past[1] * t.dx, e.y + past[1] * t.dy)};
        // Outward: away from the middle of the outline (120, -60).
        Vector2 across(-(ends[1].y - ends[0].y), ends[1].x - ends[0].x);
        const double length = std::hypot(across.dx, across.dy);
        across = Vector2(across.dx / length, across.dy / length);
        if (across.dx * (120 - ends[0].x) + across.dy * (-60 - ends[0].y) > 0.0) {
            across = Vector2(-across.dx, -across.dy);
        }
        std::vector<Location3> corners;
        for (size_t k = 0; k < 2; ++k) {
            const Location2& p = ends[k];
            Location3 upper{p.x, p.y, sheathing.heightAt(p.x, p.y)};
            Location3 lower{p.x, p.y, upper.z - depth};
            if (!eave) {
                const double z = reference.heightAt(p.x, p.y);
                upper = {p.x + top * n[0], p.y + top * n[1], z + top * n[2]};
                lower = {upper.x - depth * n[0], upper.y - depth * n[1], upper.z - depth * n[2]};
            }
            for (const Location3& c : {upper, lower}) {
                corners.push_back(c);
                corners.push_back({c.x + width * across.dx + mitred[k] * t.dx,
                                   c.y + width * across.dy + mitred[k] * t.dy, c.z});
            }
        }
        return corners;
    }

    // Each face a four-cornered face of one of the two boards, in the fascia
    // material and its slot, looking out of its board; six to a board, and
    // every corner of a board shared by three of its faces.
    void expectBoards(const std::vector<Face*>& faces, const std::array<std::vector<Location3>, 2>& boards)
    {
        std::vector<int32_t> hits[2] = {std::vector<int32_t>(8, 0), std::vector<int32_t>(8, 0)};
        int32_t facesOfBoard[2] = {0, 0};
        for (const Face* face : faces) {
            EXPECT_EQ(face->mMaterialIndex, kFasciaMaterial);
            EXPECT_EQ(plane->getFaceMaterialIndex(*face), 5);
            const std::vector<Location3>& v = face->getVertices();
            EXPECT_EQ(v.size(), 4u);
            // The board whose corners hold all of the face's.
            int32_t owner = -1;
            for (int32_t b = 0; b < 2 && owner < 0; ++b) {
                bool all = true;
                for (const Location3& p : v) {
                    bool found = false;
                    for (const Location3& c : boards[b]) {
                        found = found || (std::fabs(p.x - c.x) + std::fabs(p.y - c.y) + std::fabs(p.z - c.z) < 1e-9);
                    }
                    all = all && found;
                }
                owner = all ? b : -1;
            }
            EXPECT_GE(owner, 0) << "a face off both boards at " << v[0].x << "," << v[0].y << "," << v[0].z;
            if (owner < 0) {
                continue;
            }
            ++facesOfBoard[owner];
            for (const Location3& p : v) {
                for (size_t c = 0; c < 8; ++c) {
                    const Location3& q = boards[owner][c];
                    hits[owner][c] += std::fabs(p.x - q.x) + std::fabs(p.y - q.y) + std::fabs(p.z - q.z) < 1e-9 ? 1 : 0;
                }
            }
            // Each face looks out of its board.
            Location3 middle{0.0, 0.0, 0.0};
            for (const Location3& c : boards[owner]) {
                middle = {middle.x + c.x / 8.0, middle.y + c.y / 8.0, middle.z + c.z / 8.0};
            }
            Location3 centre{0.0, 0.0, 0.0};
            for (const Location3& p : v) {
                centre = {centre.x + p.x / 4.0, centre.y + p.y / 4.0, centre.z + p.z / 4.0};
            }
            const Vector3 normal = polygonNormal(v.data(), v.size());
            EXPECT_GT(normal.dx * (centre.x - middle.x) + normal.dy * (centre.y - middle.y) +
                          normal.dz * (centre.z - middle.z),
                      0.0);
        }
        for (int32_t b = 0; b < 2; ++b) {
            EXPECT_EQ(facesOfBoard[b], 6) << "board " << b;
            for (size_t c = 0; c < 8; ++c) {
                // Every corner of a box is shared by three of its faces.
                EXPECT_EQ(hits[b][c], 3) << "board " << b << " corner " << c;
            }
        }
    }
};

TEST_F(RoofTrimBoards, EachFreeEaveAndRakeGetsAClosedFasciaBoardUnderItsEdgeAtItsBoardsSize)
{
    ASSERT_TRUE(plane->isEaveEdge(0));
    ASSERT_FALSE(plane->isEaveEdge(1));
    const std::vector<Face*> faces = boardFaces();
    // Two boards of six faces; the ridge and the wall-split rake get none.
    ASSERT_EQ(faces.size(), 12u);
    expectBoards(faces, {expectedCorners(0, true), expectedCorners(1, false)});
}

TEST_F(RoofTrimBoards, AtTheirOwnCornerOneBoardRunsPastTheOtherByItsThicknessAndTheMarksSayWhich)
{
    // The eave's end meets the rake's start at (240, 0), square.
    Line& eave = plane->getLine(0);
    Line& rake = plane->getLine(1);
    plane->getEdgeRecord(0)->setEndLink(1, &rake, 0);
    plane->getEdgeRecord(1)->setEndLink(0, &eave, 0);
    plane->getEdgeRecord(0)->setFlag(roofEd::kLevel, 1);
    const double eaveWidth = plane->getFramingSize(6, false);
    const double rakeWidth = plane->getFramingSize(5, false);
    // Unmarked, the edge ending at the corner runs past it by the other
    // board's thickness; the one starting there stops at it.
    RoofTrimBuilder builder(*plane);
    EXPECT_NEAR(builder.getMitreAngles(0).lengthening[1], rakeWidth, 1e-12);
    EXPECT_EQ(builder.getMitreAngles(1).lengthening[0], 0.0);
    std::vector<Face*> faces = boardFaces();
    ASSERT_EQ(faces.size(), 12u);
    expectBoards(faces, {expectedCorners(0, true, {0.0, rakeWidth}), expectedCorners(1, false)});
    // The eave's corner mark turns it round: the rake runs past by the
    // eave board's thickness (the eave's edge is level).
    plane->setCornerFlag(0, 1, 1);
    faces = boardFaces();
    ASSERT_EQ(faces.size(), 12u);
    expectBoards(faces, {expectedCorners(0, true), expectedCorners(1, false, {eaveWidth, 0.0})});
    // Both marked: back to the default.
    plane->setCornerFlag(1, 0, 1);
    EXPECT_NEAR(builder.getMitreAngles(0).lengthening[1], rakeWidth, 1e-12);
    EXPECT_EQ(builder.getMitreAngles(1).lengthening[0], 0.0);
}

TEST_F(RoofTrimBoards, BoardsMeetingAnotherPlanesAreMitredToTheCornersBisector)
{
    // Another plane's edge leaves the eave's end square to it (a hip's
    // corner), and one comes into the rake's start along the eave.
    Roof* other = addPlane(rectanglePlane(240, 120, kPitch, 96.0));
    markEaveAndRakeFree(*other);
    plane->getEdgeRecord(0)->setEndLink(1, &other->getLine(1), 0);
    plane->getEdgeRecord(1)->setEndLink(0, &other->getLine(0), 0);
    RoofTrimBuilder builder(*plane);
    const double quarter = std::numbers::pi / 4.0;
    EXPECT_NEAR(builder.getMitreAngles(0).angles[1], quarter, 1e-12);
    EXPECT_NEAR(builder.getMitreAngles(1).angles[0], quarter, 1e-12);
    EXPECT_EQ(builder.getMitreAngles(0).lengthening[1], 0.0) << "no board of another plane runs past";
    // Round the outward corners the outer faces run on by their thickness
    // (tan 45 degrees), so that the two boards meet on the bisector.
    const double eaveWidth = plane->getFramingSize(6, false);
    const double rakeWidth = plane->getFramingSize(5, false);
    const std::vector<Face*> faces = boardFaces();
    ASSERT_EQ(faces.size(), 12u);
    expectBoards(faces, {expectedCorners(0, true, {0.0, 0.0}, {0.0, eaveWidth}),
                         expectedCorners(1, false, {0.0, 0.0}, {-rakeWidth, 0.0})});
}

TEST_F(RoofTrimBoards, NoBoardsWithoutTheFirstBuildOptionOnATrussBaseOrWithTheOlderBuilder)
{
    ASSERT_EQ(boardFaces().size(), 12u);
    plane->setBuildOption(0, 0);
    EXPECT_TRUE(boardFaces().empty());
    plane->setBuildOption(0, 1);
    plane->setRoofFlags(Roof::kTrussBasePlane);
    EXPECT_TRUE(boardFaces().empty());
    plane->setRoofFlags(0);
    // The older builder keeps its single fascia faces.
    getPrefMgr().setFlag(kPrefRoofLayersIn3D, false);
    EXPECT_EQ(boardFaces().size(), 2u);
}

TEST(RoofPlaneLayers, APlaneListsItsLayerAndItsBaselinesButAHoleOnlyItsOwn)
{
    Roof plane;
    std::set<LayerID> layers;
    plane.addToLayerList(layers);
    EXPECT_EQ(layers, (std::set<LayerID>{LayerID(10), LayerID(8)}));
    Roof skylight;
    skylight.setSkylight(true);
    layers.clear();
    skylight.addToLayerList(layers);
    EXPECT_EQ(layers.count(LayerID(8)), 0u);
    Roof* hole = new Roof();
    ASSERT_TRUE(plane.addContained(hole, true));
    layers.clear();
    hole->addToLayerList(layers);
    EXPECT_EQ(layers, (std::set<LayerID>{LayerID(13)}));
}
