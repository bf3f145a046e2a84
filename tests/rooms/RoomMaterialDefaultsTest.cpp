// A room's material of a part with the defaults of its floor: its own
// number first, then the floor's room defaults by the room's floor kind,
// then the plan's default material of the part's kind.
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/VixException.h"
#include "platform/platForm.h"
#include "rooms/RoomSurfaceObjects.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"

namespace {

constexpr int16_t kUnset = roomParam::kUnsetMaterial;
constexpr int16_t kNextLayer = roomParam::kNextLayerMaterial;

struct RoomOnAFloor {
    Document document;
    room inside;
    RoomOnAFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        inside.joinPlan(document.getFloorPlan(1));
    }
    roomParam& floorDefaults() { return *document.getFloorPlan(1)->getRoomParam(); }
    genPlanInfo* defaults() { return document.getGenInfo(); }
};

} // namespace

TEST(RoomMaterialDefaults, AnUnsetPartTakesTheFloorsRoomDefaultsOfItsFloorKindThenThePlansDefault)
{
    RoomOnAFloor on;
    // A new floor's room defaults: coverings unset, layers "as the next".
    for (int part : {4, 5, 6, 7}) {
        EXPECT_EQ(on.inside.getMaterialNumber(on.defaults(), part, true), kNextLayer) << part;
    }
    EXPECT_EQ(on.inside.getMaterialNumber(on.defaults(), 8, true), kNextLayer);

    on.defaults()->setDefaultMaterialNumber(1, 11);
    on.defaults()->setDefaultMaterialNumber(2, 12);
    on.defaults()->setDefaultMaterialNumber(3, 13);
    on.defaults()->setDefaultMaterialNumber(0, 20);
    on.defaults()->setDefaultMaterialNumber(32, 32);
    auto& rows = on.floorDefaults().getFloorMaterials();
    rows[2] = {41, 42, 43, 44, 45, 32766};
    on.floorDefaults().getCeilingMaterials() = {51, 52, 53, kUnset};
    on.floorDefaults().getWallMaterials()[2] = 61;

    struct Case {
        int16_t floorKind;
        int32_t part;
        int16_t expected;
    };
    const Case cases[] = {
        // Floor kind 2 reads row 2: covering, underlayments 1-3, subfloor.
        {2, 1, 41}, {2, 4, 42}, {2, 5, 43}, {2, 6, 44}, {2, 7, 45},
        // Ceilings read the one ceiling row whatever the floor kind.
        {2, 2, 51}, {2, 8, 52}, {2, 9, 53}, {0, 2, 51},
        {2, 3, 61},
        // Row 0 keeps the new floor's values: the covering falls to the
        // plan's floor default, the wall material to the moldings' kind.
        {0, 1, 11}, {0, 7, kNextLayer}, {0, 3, 13},
        // The room's own surface takes the interior walls' default.
        {0, 0, 20},
        // Parts past the table have no material.
        {0, 10, kUnset}, {0, -1, kUnset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.floorKind << " part " << c.part);
        on.inside.setFloorKind(c.floorKind);
        EXPECT_EQ(on.inside.getMaterialNumber(on.defaults(), c.part, true), c.expected);
    }

    // The room's own number stands; without defaults asked the unset stays.
    on.inside.setFloorKind(2);
    on.inside.setMaterialNumber(7, 9);
    EXPECT_EQ(on.inside.getMaterialNumber(on.defaults(), 7, true), 9);
    EXPECT_EQ(on.inside.getMaterialNumber(on.defaults(), 1, false), kUnset);
    // The outdoor room's surface takes the exterior walls' default.
    on.inside.setRoomType(RoomType::kExterior);
    EXPECT_EQ(on.inside.getMaterialNumber(on.defaults(), 0, true), 32);
}

TEST(RoomMaterialDefaults, AFloorKindPastTheRowsOrAMissingPlanIsReported)
{
    RoomOnAFloor on;
    on.defaults()->setDefaultMaterialNumber(1, 11);
    on.inside.setFloorKind(4);
    testing_support::ReportWatch watch;
    // No row is read; the plan's default of the part's kind answers.
    EXPECT_EQ(on.inside.getDefaultMaterialNumber(on.defaults(), 1), 11);
    EXPECT_EQ(watch.count("index1 < numMATCATEGORY && index2 < numFLOORTYPE"), 1);

    room alone;
    EXPECT_THROW(alone.getDefaultMaterialNumber(on.defaults(), 1), VixException);
    // Defaults asked without the plan's settings are reported.
    EXPECT_EQ(on.inside.getMaterialNumber(nullptr, 1, true), kUnset);
    EXPECT_EQ(watch.count("gInfo != NULL"), 1);
}

TEST(RoomMaterialDefaults, AsTheNextLayerFollowsTheLayersDownToThePlansFloorOrCeilingDefault)
{
    RoomOnAFloor on;
    on.defaults()->setDefaultMaterialNumber(1, 11);
    on.defaults()->setDefaultMaterialNumber(2, 12);
    on.defaults()->setDefaultMaterialNumber(7, 17);
    auto& row = on.floorDefaults().getFloorMaterials()[0];
    struct Case {
        const char* what;
        int16_t floorKind;
        int16_t covering;
        int16_t underlayment1;
        int32_t part;
        int16_t expected;
    };
    const Case cases[] = {
        {"a covering as the next layer takes underlayment 1's", 0, kNextLayer, 37, 1, 37},
        {"every floor layer as the next: the plan's floor", 0, kNextLayer, kNextLayer, 1, 11},
        {"the same on grade: the plan's slab", 3, kNextLayer, kNextLayer, 1, 17},
        {"an underlayment follows on down", 0, kNextLayer, kNextLayer, 4, 11},
        {"the subfloor has no layer under it", 0, kNextLayer, kNextLayer, 7, kNextLayer},
        {"an unset covering takes its default first", 0, kUnset, kNextLayer, 1, 11},
        {"the ceiling covering as the next: the plan's ceiling", 0, kNextLayer, kNextLayer, 2, 12},
        {"a ceiling underlayment follows on too", 0, kNextLayer, kNextLayer, 8, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        on.inside.setFloorKind(c.floorKind);
        row = {c.covering, c.underlayment1, kNextLayer, kNextLayer, kNextLayer, 32766};
        on.floorDefaults().getFloorMaterials()[3] = row;
        on.floorDefaults().getCeilingMaterials() = {c.covering, kNextLayer, kNextLayer, kUnset};
        EXPECT_EQ(on.inside.getMaterialNumber(on.defaults(), c.part, true, true), c.expected);
    }
    // Without following, the marker stands.
    on.inside.setFloorKind(0);
    EXPECT_EQ(on.inside.getMaterialNumber(on.defaults(), 1, true, false), kNextLayer);
    // A plan whose floor default is itself "as the next" leaves the marker.
    on.defaults()->setDefaultMaterialNumber(1, kNextLayer);
    EXPECT_EQ(on.inside.getMaterialNumber(on.defaults(), 1, true, true), kNextLayer);
}

namespace {

// An owner whose object is no room.
struct NotARoomOwner : FloorSurfaceObjectOwner {
    lobject* getOwnerObject() const override { return const_cast<CeilingSurfaceObject*>(&other); }
    bool hasSlabFloor() const override { return false; }
    CeilingSurfaceObject other{nullptr};
};

} // namespace

TEST(RoomSurfaceObjects, TheSurfacesStandForTheRoomsCoveringsAndTakeItsDefaults)
{
    RoomOnAFloor on;
    on.defaults()->setDefaultMaterialNumber(1, 11);
    on.defaults()->setDefaultMaterialNumber(2, 12);
    on.inside.setSequence(3);
    FloorSurfaceObject& floorSurface = on.inside.getFloorSurface();
    CeilingSurfaceObject& ceilingSurface = on.inside.getCeilingSurface();
    EXPECT_EQ(floorSurface.getTypeName(), "Floor");
    EXPECT_EQ(ceilingSurface.getTypeName(), "Ceiling");
    EXPECT_EQ(floorSurface.getOwner(), &on.inside);
    EXPECT_EQ(floorSurface.getBasePlanPtr(), on.inside.getBasePlanPtr());
    EXPECT_NE(floorSurface.getBasePlanPtr(), nullptr);
    EXPECT_EQ(floorSurface.findRoom(nullptr), 3);
    EXPECT_FALSE(floorSurface.isWrittenAsRecord());

    // A set of any part lands on the covering the surface stands for.
    floorSurface.setMaterialNumber(5, 44);
    ceilingSurface.setMaterialNumber(0, 45);
    EXPECT_EQ(on.inside.getMaterialNumber(1), 44);
    EXPECT_EQ(on.inside.getMaterialNumber(2), 45);
    EXPECT_EQ(on.inside.getMaterialNumber(0), kUnset);
    EXPECT_EQ(floorSurface.getMaterialNumber(7), 44);
    EXPECT_EQ(ceilingSurface.getMaterialNumber(on.defaults(), 3, true, false), 45);

    // "As the next layer" and unset coverings take the room's defaults only
    // when defaults are asked for.
    ceilingSurface.setMaterialNumber(2, kNextLayer);
    floorSurface.setMaterialNumber(1, kUnset);
    EXPECT_EQ(ceilingSurface.getMaterialNumber(on.defaults(), 2, true, false), on.inside.getDefaultMaterialNumber(on.defaults(), 2));
    EXPECT_EQ(ceilingSurface.getMaterialNumber(on.defaults(), 2, true, false), 12);
    EXPECT_EQ(ceilingSurface.getMaterialNumber(on.defaults(), 2, false, false), kNextLayer);
    EXPECT_EQ(floorSurface.getMaterialNumber(on.defaults(), 1, true, false), 11);
    EXPECT_EQ(floorSurface.getMaterialNumber(on.defaults(), 1, false, false), kUnset);

    // A copied room's surfaces belong to the copy.
    room copy(on.inside);
    EXPECT_EQ(copy.getFloorSurface().getOwner(), &copy);
    EXPECT_EQ(copy.getCeilingSurface().getRoom(), &copy);
    EXPECT_EQ(copy.getFloorSurface().getMaterialNumber(1), kUnset);
    copy.getCeilingSurface().setMaterialNumber(2, 46);
    EXPECT_EQ(copy.getMaterialNumber(2), 46);
    EXPECT_EQ(on.inside.getMaterialNumber(2), kNextLayer);
}

TEST(RoomSurfaceObjects, TheMoldingObjectStandsForTheRoomsMoldingMaterial)
{
    RoomOnAFloor on;
    on.defaults()->setDefaultMaterialNumber(3, 13);
    on.inside.setSequence(4);
    RoomMoldingObject& moldings = on.inside.getMoldingObject();
    EXPECT_EQ(moldings.getOwner(), &on.inside);
    EXPECT_EQ(moldings.getBasePlanPtr(), on.inside.getBasePlanPtr());
    EXPECT_EQ(moldings.findRoom(nullptr), 4);
    EXPECT_FALSE(moldings.isWrittenAsRecord());
    EXPECT_EQ(moldings.getTypeNameStringId(), 6125);

    // Unset, the molding material takes the room's default when asked.
    EXPECT_EQ(moldings.getMaterialNumber(0), kUnset);
    EXPECT_NE(on.inside.getDefaultMaterialNumber(on.defaults(), 3), kUnset);
    EXPECT_EQ(moldings.getMaterialNumber(on.defaults(), true), on.inside.getDefaultMaterialNumber(on.defaults(), 3));
    EXPECT_EQ(moldings.getMaterialNumber(on.defaults(), false), kUnset);
    // A set of any part lands on the room's molding material alone.
    moldings.setMaterialNumber(7, 47);
    EXPECT_EQ(on.inside.getMaterialNumber(3), 47);
    EXPECT_EQ(on.inside.getMaterialNumber(0), kUnset);
    EXPECT_EQ(moldings.getMaterialNumber(on.defaults(), true), 47);

    // A copied room's moldings belong to the copy.
    room copy(on.inside);
    EXPECT_EQ(copy.getMoldingObject().getRoom(), &copy);
    copy.getMoldingObject().setMaterialNumber(0, 48);
    EXPECT_EQ(copy.getMaterialNumber(3), 48);
    EXPECT_EQ(on.inside.getMaterialNumber(3), 47);
}

TEST(RoomSurfaceObjects, ASurfaceWithoutARoomAnswersItsDefaultsAndIgnoresSets)
{
    RoomOnAFloor on;
    NotARoomOwner owner;
    FloorSurfaceObject orphan(&owner);
    FloorSurfaceObject ownerless(nullptr);
    CeilingSurfaceObject ceiling(nullptr);
    for (FloorSurfaceObject* surface : {&orphan, &ownerless}) {
        surface->setMaterialNumber(1, 44);
        EXPECT_EQ(surface->getMaterialNumber(1), kUnset);
        EXPECT_EQ(surface->getMaterialNumber(on.defaults(), 1, true, true), kUnset);
        EXPECT_EQ(surface->findRoom(nullptr), -1);
        EXPECT_EQ(surface->getBasePlanPtr(), nullptr);
        EXPECT_EQ(surface->getRoom(), nullptr);
    }
    EXPECT_EQ(orphan.getOwner(), &owner.other);
    EXPECT_EQ(ownerless.getOwner(), nullptr);
    ceiling.setMaterialNumber(2, 44);
    EXPECT_EQ(ceiling.getMaterialNumber(on.defaults(), 2, true, true), kUnset);
}

TEST(RoomSurfaceObjects, LayersFollowTheRoomAndASlabFloorLiesOnTheSlabsLayer)
{
    RoomOnAFloor on;
    plan& floor = *on.document.getFloorPlan(1);
    auto layerOf = [](const LayerObject& object) { return static_cast<int32_t>(object.getEffectiveLayerId()); };
    struct Case {
        const char* what;
        int32_t roomType;
        int16_t structureType;
        int16_t planFlags;
        int32_t floorLayer;
    };
    const Case cases[] = {
        {"a kitchen", 11, 0, 0, -58},
        {"a garage on a slab", 26, platForm::kSlabFloorType, 0, 0},
        {"a framed garage floor", 26, 0, 0, -58},
        {"a slab room", 27, platForm::kSlabFloorType, 0, 0},
        {"a kitchen on a slab of a floor of slabs", 11, platForm::kSlabFloorType, 0x2, 0},
        {"a kitchen on a slab of an ordinary floor", 11, platForm::kSlabFloorType, 0, -58},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        on.inside.setRoomType(c.roomType);
        on.inside.getRoomPar()->getFloorMaterials()[0][5] = c.structureType;
        floor.setPlanFlags(c.planFlags);
        EXPECT_EQ(layerOf(on.inside.getFloorSurface()), c.floorLayer);
        EXPECT_EQ(layerOf(on.inside.getCeilingSurface()), -59);
        EXPECT_EQ(layerOf(on.inside.getMoldingObject()), 19);
    }

    // A change of layer is refused and reported, by either way in.
    floor.setPlanFlags(0);
    on.inside.setRoomType(11);
    testing_support::ReportWatch watch;
    on.inside.getFloorSurface().setLayerId(12);
    on.inside.getFloorSurface().assignLayerId(13);
    on.inside.getCeilingSurface().setLayerId(14);
    on.inside.getMoldingObject().setLayerId(15);
    EXPECT_EQ(watch.countCode(272032119), 4);
    EXPECT_EQ(layerOf(on.inside.getMoldingObject()), 19);
    EXPECT_EQ(layerOf(on.inside.getFloorSurface()), -58);
    EXPECT_EQ(layerOf(on.inside.getCeilingSurface()), -59);
}
