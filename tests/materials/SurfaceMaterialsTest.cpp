// The materials of wall surfaces and of 3D faces, and how dark faces are
// drawn.
#include <memory>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "common/GroupOwner.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/plan.h"
#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "materials/MaterialObject.h"
#include "materials/matDesc.h"
#include "materials/wallRoomObject.h"
#include "openings/door.h"
#include "openings/opening.h"
#include "roof/Roof.h"
#include "roof/roofParms.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "stairs/StairMaterialOwner.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

using testing_support::ReportWatch;

namespace {

constexpr int16_t kUnset = static_cast<int16_t>(0x8000);

// Plan defaults whose wall type 1 has three layers with the materials given
// (outer layer first), and whose default kinds k take material 100 + k.
std::unique_ptr<genPlanInfo> defaultsWithWallType(int16_t outer, int16_t middle, int16_t inner)
{
    auto info = std::make_unique<genPlanInfo>(nullptr);
    for (int kind = 0; kind < genPlanInfo::kDefaultMaterialCount; ++kind) {
        info->setDefaultMaterialNumber(kind, static_cast<int16_t>(100 + kind));
    }
    info->addWallType(std::make_shared<WallType>());
    auto type = std::make_shared<WallType>();
    type->clearLines();
    for (const int16_t material : {outer, middle, inner, int16_t(kUnset)}) {
        WallTypeLayer layer;
        layer.wloMaterialID = material;
        type->addLine(layer);
    }
    info->addWallType(type);
    return info;
}

} // namespace

TEST(WallSurfaces, TheWallTheRoomTheLayerAndTheDefaultsInThatOrder)
{
    auto info = defaultsWithWallType(17, 18, 19);
    Wall wall;
    wall.setWallTypeIndexes(1, 0, 0);
    room indoor;
    wallRoomObject surface;
    surface.init(&wall, &indoor, 1, 0);

    auto answer = surface.getMaterial(info.get(), 0);
    EXPECT_EQ(answer.number, 17) << "the outer layer of the wall type";
    EXPECT_EQ(answer.owner, &indoor) << "a room of an indoor type owns it";

    surface.init(&wall, &indoor, 1, 1);
    EXPECT_EQ(surface.getMaterial(info.get(), 0).number, 19) << "side 1 is the inner surface layer";

    wall.setSideMaterial(1, 5);
    surface.init(&wall, &indoor, 1, 0);
    answer = surface.getMaterial(info.get(), 0);
    EXPECT_EQ(answer.number, 5);
    EXPECT_EQ(answer.owner, &wall);

    wall.setSideMaterial(1, kUnset);
    indoor.setMaterialNumber(0, 9);
    answer = surface.getMaterial(info.get(), 0);
    EXPECT_EQ(answer.number, 9);
    EXPECT_EQ(answer.owner, &indoor);

    room outdoor;
    outdoor.setRoomTypeGroup(0);
    surface.init(&wall, &outdoor, 1, 0);
    answer = surface.getMaterial(info.get(), 0);
    EXPECT_EQ(answer.number, 17);
    EXPECT_EQ(answer.owner, &wall) << "an outdoor room leaves the surface to the wall";

    // Without layer materials the defaults answer.
    auto bare = defaultsWithWallType(kUnset, kUnset, kUnset);
    surface.init(&wall, &outdoor, 1, 0);
    EXPECT_EQ(surface.getMaterial(bare.get(), 0).number, 132) << "walls (exterior) beside an outdoor room";
    surface.init(&wall, &indoor, 1, 0);
    indoor.setMaterialNumber(0, kUnset);
    EXPECT_EQ(surface.getMaterial(bare.get(), 0).number, 100) << "walls (interior)";
    Wall footing;
    footing.setFoundationWall(true);
    surface.init(&footing, nullptr, 0, 0);
    EXPECT_EQ(surface.getMaterial(bare.get(), 0).number, 107) << "foundation/slab";

    // A wall type the plan lacks counts as none: the side's own entry decides.
    Wall unknownType;
    unknownType.setWallTypeIndexes(9, 0, 0);
    unknownType.setSideMaterial(2, 6);
    surface.init(&unknownType, nullptr, 9, 1);
    EXPECT_EQ(surface.getMaterial(bare.get(), 0).number, 6);

    surface.init(&footing, nullptr, 0, 0);
    ReportWatch watch(true);
    EXPECT_EQ(surface.getMaterialNumber(bare.get(), 1), 107) << "answered anyway";
    EXPECT_EQ(watch.count("314007431"), 1);
    EXPECT_EQ(surface.getMaterialNumber(bare.get(), 0), 107);
    EXPECT_EQ(watch.count("314007431"), 1);

    WallType empty;
    empty.clearLines();
    EXPECT_EQ(empty.getLastLayerIndex(), -1);
    EXPECT_EQ(watch.count("!wallTypeLayers.empty()"), 1);
}

TEST(WallSurfaces, SidesFromFacesAndPartsThatDiffer)
{
    auto info = defaultsWithWallType(17, 18, 19);
    info->addWallType(std::make_shared<WallType>(*info->getWallType(1)));
    info->getWallType(2)->getLine(0).wloMaterialID = 30;
    Wall wall;
    wall.setWallTypeIndexes(1, 2, 1);
    Face face(3);
    face.mSide = true;
    face.mKind = 52;
    wallRoomObject surface;
    surface.set(&face, &wall, nullptr, 4);
    EXPECT_EQ(surface.getSide(), 1);
    EXPECT_EQ(surface.getWallType(), 2) << "the lower part's wall type";
    face.mSide = false;
    face.mKind = 43;
    surface.set(&face, &wall, nullptr, 4);
    EXPECT_EQ(surface.getSide(), 0);
    EXPECT_EQ(surface.getWallType(), 1);

    EXPECT_TRUE(surface.differsBetweenParts(info.get())) << "outer layers 17 and 30";
    surface.set(&face, &wall, nullptr, 1);
    EXPECT_FALSE(surface.differsBetweenParts(info.get())) << "inner layers both 19";
    wall.setSideMaterial(1, 5);
    surface.set(&face, &wall, nullptr, 0);
    EXPECT_FALSE(surface.differsBetweenParts(info.get())) << "the wall's own material covers both parts";
    Wall single;
    single.setWallTypeIndexes(1, 0, 0);
    surface.set(&face, &single, nullptr, 0);
    EXPECT_FALSE(surface.differsBetweenParts(info.get()));

    // Parts whose surfaces lie apart differ even with equal layers.
    wall.setSideMaterial(1, kUnset);
    surface.set(&face, &wall, nullptr, 1);
    wall.getLowerPart().setCentreOffset(0.5);
    EXPECT_TRUE(surface.differsBetweenParts(info.get())) << "lower part set out on side 1";
    wall.getMainPart().setCentreOffset(0.5 + 1e-15);
    EXPECT_FALSE(surface.differsBetweenParts(info.get())) << "offsets nearly equal count as one";
}

namespace {

// A window whose parts have the materials set.
class WindowProbe : public lobject, public MaterialObject {
public:
    int16_t which() const override { return 10; }
    int16_t getMaterialNumber(int32_t part) const override { return part == mPart ? mNumber : kUnset; }
    int32_t mPart = -1;
    int16_t mNumber = kUnset;
};

} // namespace

TEST(FaceMaterials, FacesResolveTheirMaterialThroughTheirOwner)
{
    auto info = defaultsWithWallType(17, 18, 19);
    plan3D model(nullptr, info.get());
    WindowProbe window;

    Face glazing(3);
    glazing.mKind = 110;
    glazing.mMaterialIndex = -1;
    glazing.mGlass = true;
    glazing.setOwner(&window);
    model.resolveFaceMaterial(glazing);
    EXPECT_EQ(glazing.mMaterialIndex, 122) << "the glass kind's material";
    EXPECT_FALSE(glazing.mExplicitMaterial);

    window.mPart = 6;
    window.mNumber = 14;
    Face own(3);
    own.mKind = 110;
    own.mMaterialIndex = -1;
    own.mGlass = true;
    own.setOwner(&window);
    model.resolveFaceMaterial(own);
    EXPECT_EQ(own.mMaterialIndex, 14);
    EXPECT_TRUE(own.mExplicitMaterial);

    // A material carried in the owner's list wins, by its list position.
    matDesc carried;
    carried.setName("Tinted");
    carried.setNumber(6);
    window.setPartMaterial(carried);
    Face listed(3);
    listed.mKind = 110;
    listed.mMaterialIndex = -1;
    listed.setOwner(&window);
    model.resolveFaceMaterial(listed);
    EXPECT_TRUE(listed.hasFlag(Face::kOwnMaterial));
    EXPECT_EQ(listed.mMaterialIndex, 0);
    ASSERT_NE(listed.getMaterial(info.get()), nullptr);
    EXPECT_EQ(listed.getMaterial(info.get())->getName(), "Tinted");

    // Glass that is not glazing takes the glass kind at once.
    Face pane(3);
    pane.mKind = 4;
    pane.mMaterialIndex = 3;
    pane.mGlass = true;
    model.resolveFaceMaterial(pane);
    EXPECT_EQ(pane.mMaterialIndex, 122);

    // Faces without an owner fall back on their kind, when they have one.
    Face trim(3);
    trim.mKind = 86;
    trim.mMaterialIndex = -5;
    model.resolveFaceMaterial(trim);
    EXPECT_EQ(trim.mMaterialIndex, 125);
    Face plain(3);
    plain.mKind = 2;
    plain.mMaterialIndex = -1;
    model.resolveFaceMaterial(plain);
    EXPECT_EQ(plain.mMaterialIndex, kUnset);
    Face kept(3);
    kept.mKind = 36;
    kept.mMaterialIndex = 12;
    model.resolveFaceMaterial(kept);
    EXPECT_EQ(kept.mMaterialIndex, 12) << "a resolved number stays";

    // A wall face is coloured through the wall's surface.
    Wall wall;
    wall.setWallTypeIndexes(1, 0, 0);
    Face side(3);
    side.mKind = 51;
    side.mMaterialIndex = -1;
    side.setOwner(&wall);
    model.resolveFaceMaterial(side);
    EXPECT_EQ(side.mMaterialIndex, 17);
}

// A cabinet face whose slot is left to the default takes the slot of the
// plan's default cabinet of its kind; only when that is unset too does the
// plan's default material of the cabinet's slot apply. A slot of its own
// wins over both.
TEST(FaceMaterials, ACabinetSlotLeftToTheDefaultFollowsTheDefaultCabinet)
{
    testing_support::GroupOwner layers;
    Document document;
    document.setPlanHolder(&layers);
    document.setGenInfo(defaultsWithWallType(17, 18, 19));
    genPlanInfo* info = document.getGenInfo();
    plan floor(&document);
    auto* defaults = dynamic_cast<cabinet*>(floor.getDefaultCabinet(cabinet::kBase));
    ASSERT_NE(defaults, nullptr);
    constexpr int16_t kRed = 42;
    defaults->setMaterialNumber(1, kRed);
    defaults->setMaterialNumber(2, kUnset);
    auto* box = new cabinet(cabinet::kBase, nullptr);
    for (int slot = 0; slot < box->numMaterialParts(); ++slot) {
        box->setMaterialNumber(slot, kUnset);
    }
    box->setMaterialNumber(0, 7);
    box->setPlan(&floor);
    const int32_t index = floor.addCabinet(box);
    plan3D model(&floor, info);

    struct Case {
        int16_t kind;
        int16_t material;
        const char* why;
    };
    const Case cases[] = {
        {cabinet::kSurfaceBox, kRed, "the default cabinet's slot 1"},
        {29, 111, "slot 2 unset in both: the plan's default of kind 11"},
        {34, 7, "its own countertop slot"},
    };
    for (const Case& c : cases) {
        Face face(3);
        face.mKind = c.kind;
        face.mObjectNumber = index;
        face.mMaterialIndex = -1;
        ASSERT_EQ(model.findFaceOwner(face), box) << c.kind;
        model.resolveFaceMaterial(face);
        EXPECT_EQ(face.mMaterialIndex, c.material) << c.why;
    }
}

TEST(FaceMaterials, DefaultPartsAndKinds)
{
    Wall wall;
    struct PartCase {
        int32_t kind;
        const lobject* owner;
        int32_t subIndex;
        bool side;
        int32_t part;
    };
    const PartCase parts[] = {
        {47, nullptr, 0, false, 1}, {46, nullptr, 0, false, 0}, {48, nullptr, 0, false, 2},
        {77, nullptr, 4, false, -1}, {77, &wall, 4, false, 4},  {51, &wall, 0, true, 2},
        {51, &wall, 0, false, 1},    {51, nullptr, 0, true, 0}, {110, nullptr, 0, false, 6},
        {106, nullptr, 0, false, 8}, {101, nullptr, 3, false, 3}, {1, nullptr, 0, false, 0},
    };
    for (const PartCase& c : parts) {
        EXPECT_EQ(defaultFacePart(c.kind, c.owner, c.subIndex, c.side), c.part) << c.kind;
    }
    const std::pair<int16_t, int32_t> kinds[] = {{36, 0}, {75, 1}, {106, 2}, {42, 5}, {64, 7}, {97, 8},
                                                 {110, 22}, {83, 23}, {100, 26}, {53, 39}, {109, 42},
                                                 {2, -1},  {117, -1}};
    for (const auto& [faceKind, materialKind] : kinds) {
        Face face(3);
        face.mKind = faceKind;
        EXPECT_EQ(plan3D::defaultMaterialKindOfFace(face), materialKind) << faceKind;
    }
    Face glazing(3);
    glazing.mKind = 111;
    EXPECT_TRUE(isGlazingFace(glazing));
    glazing.mGlazingMarkB = true;
    EXPECT_FALSE(isGlazingFace(glazing));
}

TEST(FaceShading, FacesDarkenAsTheyTurnFromTheLight)
{
    plan3D model(nullptr, nullptr);
    Vector3 light;
    light.dz = 1.0;
    model.setLight(light, 1.0);
    auto square = [](const Location3& a, const Location3& b, const Location3& c, const Location3& d) {
        auto face = std::make_unique<Face>(4);
        face->getVertices() = {a, b, c, d};
        face->updateBounds();
        return face;
    };
    // Facing the light, edge-on to it, and half way.
    model.getFaces().push_back(square({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}));
    model.getFaces().push_back(square({0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}));
    model.getFaces().push_back(square({0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1}));
    model.getFaces().push_back(square({0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}));
    model.getFaces()[1]->mShadeFlags = 0x80;
    model.getFaces()[3]->mGlass = true;
    model.getFaces()[3]->mShadeFlags = 0x05;
    model.computeShadeLevels();
    EXPECT_TRUE(model.isShaded());
    EXPECT_EQ(model.getFaces()[0]->getShadeLevel(), 0);
    EXPECT_EQ(model.getFaces()[1]->getShadeLevel(), 7);
    EXPECT_EQ(model.getFaces()[1]->mShadeFlags, 0x87) << "the top bit stays";
    EXPECT_EQ(model.getFaces()[2]->getShadeLevel(), 2) << "8 x (1 - cos 45 degrees) is 2.3";
    EXPECT_EQ(model.getFaces()[3]->mShadeFlags, 0x05) << "glass is not shaded";
}

TEST(FaceMaterials, OwnersFoundInThePlansLists)
{
    testing_support::GroupOwner layers;
    Document document;
    document.setPlanHolder(&layers);
    auto info = defaultsWithWallType(17, 18, 19);
    plan floor(&document);
    auto* wall = new Wall();
    wall->setWallTypeIndexes(1, 0, 0);
    floor.getWalls().setAt(2, wall);
    auto* kitchen = new room();
    kitchen->setMaterialNumber(0, 33);
    floor.getRooms().setAt(1, kitchen);
    auto* base = new cabinet();
    floor.getCabinets().setAt(0, base);
    plan3D model(&floor, info.get());

    struct Case {
        int16_t kind;
        int32_t objectIndex;
        int32_t subIndex;
        const lobject* owner;
    };
    const Case cases[] = {
        {45, 2, 1, kitchen}, {75, 0, 1, kitchen}, {75, 0, 4, nullptr}, {46, 2, 0, wall},
        {48, 1, 0, nullptr}, {65, 0, 0, base},    {31, 0, 0, base},     {2, 2, 1, nullptr},
        {62, 2, 1, nullptr},
    };
    for (const Case& c : cases) {
        Face face(3);
        face.mKind = c.kind;
        face.mObjectNumber = c.objectIndex;
        face.mPartIndex = c.subIndex;
        EXPECT_EQ(model.findFaceOwner(face), c.owner) << c.kind;
    }

    // A wall surface beside the room of the face: the room's own material.
    Face side(3);
    side.mKind = 51;
    side.mObjectNumber = 2;
    side.mPartIndex = 1;
    side.mMaterialIndex = -1;
    const auto* surface = dynamic_cast<const wallRoomObject*>(model.findFaceOwner(side));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->getWall(), wall);
    EXPECT_EQ(surface->getRoom(), kitchen);
    model.resolveFaceMaterial(side);
    EXPECT_EQ(side.mMaterialIndex, 33);
    Face outer(3);
    outer.mKind = 43;
    outer.mObjectNumber = 2;
    outer.mMaterialIndex = -1;
    model.resolveFaceMaterial(outer);
    EXPECT_EQ(outer.mMaterialIndex, 17) << "the wall type's outer layer";
}

TEST(FaceShading, ScenesShadeTheFacesOfTheModelsFloor)
{
    Document document;
    plan3D model(nullptr, nullptr);
    Vector3 light;
    light.dz = 1.0;
    model.setLight(light, 1.0);
    // Upright faces: shade level 7 once shaded.
    std::vector<std::unique_ptr<Face>> faces;
    for (const int16_t floor : {1, 2, 1}) {
        auto face = std::make_unique<Face>(4);
        face->getVertices() = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
        face->updateBounds();
        face->mFloor = floor;
        faces.push_back(std::move(face));
    }
    faces[2]->mGlass = true;
    viewScene scene(&document, nullptr);
    for (const auto& face : faces) {
        scene.getFaces().push_back(face.get());
    }
    model.shadeSceneFaces(scene);
    EXPECT_EQ(faces[0]->getShadeLevel(), 0) << "a scene without the model";
    scene.addPlan3D(&model, 1);
    scene.setSkipped(true);
    model.shadeSceneFaces(scene);
    EXPECT_EQ(faces[0]->getShadeLevel(), 0) << "a skipped scene";
    scene.setSkipped(false);
    model.shadeSceneFaces(scene);
    EXPECT_EQ(faces[0]->getShadeLevel(), 7);
    EXPECT_EQ(faces[1]->getShadeLevel(), 0) << "another floor of the scene";
    EXPECT_EQ(faces[2]->getShadeLevel(), 0) << "glass";
}

TEST(FaceMaterials, AtticWallsTakeTheRoomsOfTheFloorBelow)
{
    testing_support::GroupOwner layers;
    Document document;
    document.setPlanHolder(&layers);
    auto info = defaultsWithWallType(17, 18, 19);
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    plan& lower = *document.getFloorPlan(1);
    plan& upper = *document.getFloorPlan(2);
    ASSERT_EQ(upper.getFloorNumber(), 2);
    auto* below = new room();
    below->setMaterialNumber(0, 44);
    lower.getRooms().setAt(0, below);
    auto* here = new room();
    here->setMaterialNumber(0, 55);
    upper.getRooms().setAt(0, here);
    auto* wall = new Wall();
    upper.getWalls().setAt(0, wall);
    plan3D model(&upper, info.get());
    for (const bool attic : {false, true}) {
        wall->setAtticWall(attic);
        Face face(3);
        face.mKind = 51;
        face.mObjectNumber = 0;
        face.mPartIndex = 0;
        face.mMaterialIndex = -1;
        model.resolveFaceMaterial(face);
        EXPECT_EQ(face.mMaterialIndex, attic ? 44 : 55) << attic;
    }
}

TEST(FaceMaterials, WallFacesTakeTheRoomBesideTheWallAtTheirPlace)
{
    testing_support::GroupOwner layers;
    Document document;
    document.setPlanHolder(&layers);
    auto info = defaultsWithWallType(17, 18, 19);
    std::vector<WallVertexPtr> points;
    for (double x : {0.0, 40.0, 100.0}) {
        points.push_back(std::make_shared<WallVertex>());
        points.back()->setLocation(Location2(x, 0));
    }
    auto& near = *new opening;
    near.setPositionAlong(20.0);
    auto& far = *new opening;
    far.setPositionAlong(70.0);
    plan floor(&document);
    auto* wall = new Wall();
    wall->setWallTypeIndexes(1, 0, 0);
    wall->setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
    for (const auto& point : points) {
        wall->getVertices().push_back(point);
    }
    wall->getOpeningList() = {&near, &far};
    floor.getWalls().setAt(2, wall);
    // Side 0: the kitchen up to 40, the hall beyond; side 1: the porch.
    auto* kitchen = new room();
    kitchen->setMaterialNumber(0, 33);
    kitchen->addWallSide(wall, 0, points[0].get(), points[1].get());
    auto* hall = new room();
    hall->setMaterialNumber(0, 44);
    hall->addWallSide(wall, 0, points[1].get(), points[2].get());
    auto* porch = new room();
    porch->setRoomTypeGroup(0);
    porch->addWallSide(wall, 1, points[2].get(), points[0].get());
    for (room* r : {kitchen, hall, porch}) {
        floor.getRooms().setAt(floor.getRooms().size(), r);
        ASSERT_TRUE(r->linkWallSides());
    }
    plan3D model(&floor, info.get());

    struct Case {
        int16_t kind;
        int32_t subIndex;
        bool side;
        bool fromOtherEnd;
        const room* beside;
    };
    const Case cases[] = {
        {43, 0, false, false, kitchen}, {44, 1, false, false, hall}, {43, 0, false, true, hall} /* 100 - 20 */,
        {44, 0, true, false, porch},    {43, 7, false, false, nullptr} /* no sub-object there */,
        {62, 1, false, false, hall},    {63, 0, true, false, porch}, {62, 0, false, true, hall},
        {63, 7, false, false, nullptr},
    };
    for (const Case& c : cases) {
        Face face(3);
        face.mKind = c.kind;
        face.mObjectNumber = 2;
        face.mPartIndex = c.subIndex;
        face.mSide = c.side;
        face.mFromOtherEnd = c.fromOtherEnd;
        lobject* owner = model.findFaceOwner(face);
        if (c.kind == 62 || c.kind == 63) {
            EXPECT_EQ(owner, c.beside) << "hole faces answer the room itself, kind " << c.kind;
            continue;
        }
        const auto* surface = dynamic_cast<const wallRoomObject*>(owner);
        ASSERT_NE(surface, nullptr) << c.kind;
        EXPECT_EQ(surface->getWall(), wall);
        EXPECT_EQ(surface->getRoom(), c.beside) << "kind " << c.kind << " at sub-object " << c.subIndex;
    }

    // The room beside the face colours it.
    auto resolved = [&](int32_t subIndex, bool side) {
        Face face(3);
        face.mKind = 43;
        face.mObjectNumber = 2;
        face.mPartIndex = subIndex;
        face.mSide = side;
        face.mMaterialIndex = -1;
        model.resolveFaceMaterial(face);
        return face.mMaterialIndex;
    };
    EXPECT_EQ(resolved(0, false), 33);
    EXPECT_EQ(resolved(1, false), 44);
    EXPECT_EQ(resolved(0, true), 19) << "the porch has no material: the inner layer, side 1";
    hall->invalidate();
    EXPECT_EQ(resolved(1, false), 17) << "an invalid room is passed over: the outer layer";

    Face elsewhere(3);
    elsewhere.mKind = 62;
    elsewhere.mObjectNumber = 5;
    EXPECT_EQ(model.findFaceOwner(elsewhere), nullptr) << "no wall at the index";
}

TEST(FaceMaterials, StairsLandingsAndRoofsOfThePlansPicture)
{
    testing_support::GroupOwner layers;
    Document document;
    document.setPlanHolder(&layers);
    auto info = defaultsWithWallType(17, 18, 19);
    plan floor(&document);
    picture& shown = floor.getPicture();
    auto* flight = new stairSection();
    flight->setClosed(true);
    flight->setEndLink(1); // the landing's slot
    auto* joined = new landing();
    auto* alone = new landing();
    auto* open = new stairSection();
    open->setClosed(false);
    auto* plane = new Roof();
    auto* outline = new polyLineS2();
    for (lobject* object : std::initializer_list<lobject*>{flight, joined, alone, open, plane, outline}) {
        shown.addObject(object);
    }
    plan3D model(&floor, info.get());
    const lobject* roofDefaults = &document.getRoofParms();

    struct Case {
        int16_t kind;
        int32_t objectIndex;
        const lobject* owner;
    };
    const Case cases[] = {
        {54, 0, flight},  {55, 1, flight} /* a landing takes its flight's materials */,
        {104, 2, nullptr} /* a landing without a flight */,
        {56, 3, nullptr} /* an open outline is no stair */,
        {106, 5, nullptr} /* a closed outline of no stair */,
        {60, 9, nullptr},  {61, 5, outline}, {61, 9, nullptr},
        {70, 4, plane},    {73, 4, plane},   {83, 0, roofDefaults} /* no roof plane: the roof settings */,
        {71, 9, roofDefaults},
    };
    for (const Case& c : cases) {
        Face face(3);
        face.mKind = c.kind;
        face.mObjectNumber = c.objectIndex;
        EXPECT_EQ(model.findFaceOwner(face), c.owner) << c.kind << " at " << c.objectIndex;
    }

    ReportWatch watch;
    EXPECT_EQ(getStairMaterialOwner(nullptr, shown), nullptr);
    EXPECT_EQ(watch.count("secOrLanding != NULL"), 1);
}

TEST(FaceMaterials, FacesThroughReferenceItemsTakeTheItemsObject)
{
    testing_support::GroupOwner layers;
    Document document;
    document.setPlanHolder(&layers);
    plan floor(&document);
    auto* wall = new Wall();
    floor.getWalls().setAt(2, wall);
    plan3D model(&floor, nullptr);
    EXPECT_EQ(model.addReferenceItem(7), 0);
    EXPECT_EQ(model.addReferenceItem(2), 1);

    struct Case {
        int32_t objectIndex;
        bool referenced;
        bool referencedAgain;
        const lobject* owner;
    };
    const Case cases[] = {
        {1, true, false, wall}, {1, false, true, wall}, {1, false, false, nullptr} /* index 1 of the plan */,
        {0, true, false, nullptr} /* item 0 holds 7 */, {2, false, false, wall}, {2, true, true, wall} /* no item 2 */,
    };
    for (const Case& c : cases) {
        Face face(3);
        face.mKind = 46;
        face.mObjectNumber = c.objectIndex;
        face.mReferenced = c.referenced;
        face.mReferencedAgain = c.referencedAgain;
        EXPECT_EQ(model.findFaceOwner(face), c.owner) << c.objectIndex << c.referenced << c.referencedAgain;
    }
}

TEST(FaceMaterials, DoorsTellThePartsOfTheirTrimAndLeafFaces)
{
    door entry(nullptr);
    WindowProbe window;
    struct Case {
        int32_t kind;
        const lobject* owner;
        int32_t part;
    };
    const Case cases[] = {
        {40, &entry, door::kPartInteriorTrim}, {40, nullptr, 1},
        {42, &entry, door::kPartLeaf},         {42, nullptr, 5},
        {85, &entry, door::kPartExteriorTrim}, {85, nullptr, 2},
        {111, &entry, door::kPartGlass},       {111, nullptr, 6},
        {85, &window, 3} /* windows keep their own trim part */,
        {40, &window, 1},
        {36, &entry, 1} /* other kinds keep their defaults */,
    };
    for (const Case& c : cases) {
        EXPECT_EQ(defaultFacePart(c.kind, c.owner, 0, false), c.part) << c.kind << (c.owner ? " of a door" : "");
    }
}

