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
