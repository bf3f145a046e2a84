// What wall coverings give the materials list, their default material and
// plan, and the objects they are linked to.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"
#include "wall/Wallcovering.h"

namespace {

// Builds a document with one floor plan and, on it, a 120 long wall that carries a single
// covering, then checks the rows coverings add to a matList. Each test first gives the covering a
// material or sets a default, then takes a list from collecting() and passes it to the covering.
// The list and the covering's owner must both be in place before rows are asked for, since without
// a plan on the list no row appears.
struct CoveredWall : ::testing::Test {
    CoveredWall()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        wall = new Wall();
        wall->initFromLine(pvector(Location2(0, 0), Location2(120, 0)), {}, {}, 6.0, floor, 8);
        wall->getCoverings().emplace_back();
        wall->getCoverings().back().setOwnerWall(wall);
    }
    int16_t addMaterial(const std::string& name)
    {
        auto material = std::make_shared<matDesc>();
        material->setName(name);
        material->setMaterialType(matDesc::kTypeArea);
        return document.getGenInfo()->addMatDesc(material);
    }
    std::unique_ptr<matList> collecting()
    {
        auto list = std::make_unique<matList>(matColumnSet::reportDefaults(), &document, false);
        list->setCollectedPlan(floor);
        return list;
    }
    // Looked up afresh on each call, so after another covering is appended this answers the new
    // last one.
    Wallcovering& covering() { return wall->getCoverings().back(); }

    // Members are built in this order and destroyed in reverse, so the non-metric units hold for
    // the document's whole life.
    UnitSystemGuard units{false};
    Document document;
    plan* floor = nullptr;
    Wall* wall = nullptr;
};

TEST_F(CoveredWall, ABandGivesOneRowOfItsAreaInTheCoveringsCategory)
{
    covering().setMaterial(static_cast<uint16_t>(addMaterial("Oak Wainscot")));
    std::unique_ptr<matList> list = collecting();
    covering().addMaterialRow(*list, 120.0);
    // Category 16; the band from 36 to 44 along 120 covers 960 square
    // inches, which the list counts in whole square feet.
    const std::vector<matRecord>& rows = list->rows(16);
    // Stops the test here if the list is empty, because rows[0] below would then read past its
    // end.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].getDescription(), "Oak Wainscot");
    const int32_t count = rows[0].getCount();
    // 960 / 144 is 6.67, which rounds to 7.
    EXPECT_EQ(count, std::lround(960.0 / 144.0));
    // A band turned upside down adds nothing; nor does a list without plan.
    covering().setHeights(50.0, 40.0);
    covering().addMaterialRow(*list, 120.0);
    // Equal bands merge into one row, so a wrongly added area would show in the count and not in
    // the number of rows.
    EXPECT_EQ(list->rows(Wallcovering::kRowCategory)[0].getCount(), count);
    matList unplanned(matColumnSet::reportDefaults(), &document, false);
    // Upright heights again, so that the missing plan alone accounts for the empty list below.
    covering().setHeights(36.0, 44.0);
    covering().addMaterialRow(unplanned, 120.0);
    EXPECT_EQ(list->rows(Wallcovering::kRowCategory).size(), 1u);
    EXPECT_TRUE(unplanned.rows(Wallcovering::kRowCategory).empty());
}

TEST_F(CoveredWall, AnUnsetMaterialIsThePlansCoveringDefault)
{
    const int16_t paint = addMaterial("Paint");
    document.getGenInfo()->setDefaultMaterialNumber(Wallcovering::kDefaultMaterialKind, paint);
    EXPECT_EQ(covering().getMaterialNumber(0), paint);
    EXPECT_EQ(covering().getBasePlanPtr(), floor);
    Wallcovering loose;
    // As a signed 16-bit number this is -32768, the answer of a covering that has no owner and no
    // material of its own.
    EXPECT_EQ(loose.getMaterialNumber(0), static_cast<int16_t>(0x8000));
    EXPECT_EQ(loose.getBasePlanPtr(), nullptr);
    std::unique_ptr<matList> list = collecting();
    covering().addMaterialRow(*list, 120.0);
    ASSERT_EQ(list->rows(Wallcovering::kRowCategory).size(), 1u);
    EXPECT_EQ(list->rows(Wallcovering::kRowCategory)[0].getDescription(), "Paint");
}

TEST_F(CoveredWall, ARoomSideGivesTheRowsOfItsWallsCoverings)
{
    covering().setMaterial(static_cast<uint16_t>(addMaterial("Tile")));
    const Wallcovering second = covering();
    wall->getCoverings().push_back(second);
    // Both the first covering and the appended copy name this wall as owner before the side asks
    // for their rows.
    for (Wallcovering& each : wall->getCoverings()) {
        each.setOwnerWall(wall);
    }
    room beside;
    RoomWallSide& side = beside.addWallSide(wall, 1, wall->getVertices().back().get(), wall->getVertices().front().get());
    std::unique_ptr<matList> list = collecting();
    Wallcovering::addRoomSideRows(*list, side, 120.0);
    // Two equal bands merge into one row.
    EXPECT_EQ(list->rows(Wallcovering::kRowCategory).size(), 1u);
    std::unique_ptr<matList> roomless = collecting();
    RoomWallSide alone;
    // The same wall and side number as above, but the side belongs to no room, and that leaves the
    // list empty.
    alone.set(wall, 1, nullptr, nullptr);
    Wallcovering::addRoomSideRows(*roomless, alone, 120.0);
    EXPECT_TRUE(roomless->rows(Wallcovering::kRowCategory).empty());
    // Linked: the owner wall; a room covering also the walls around it.
    std::vector<lobject*> linked;
    covering().collectLinkedObjects(linked);
    EXPECT_EQ(linked, std::vector<lobject*>{wall});
    Wallcovering roomCovering;
    roomCovering.setOwnerRoom(&beside);
    linked.clear();
    roomCovering.collectLinkedObjects(linked);
    // The comparison is exact, so the room must come first and the wall, known to it through
    // addWallSide, must follow once.
    EXPECT_EQ(linked, (std::vector<lobject*>{&beside, wall}));
}

} // namespace
