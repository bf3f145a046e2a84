#pragma once
// A new plan, as File > New leaves it, holding a loop of walls on its first
// floor drawn as the wall tool leaves them: the house the plan-file tests
// save, open and save again.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "rooms/WallPlanFixture.h"

class Wall;

namespace document_test {

// The outline of the house most of those tests draw: 16 ft by 12 ft.
inline std::vector<Location2> smallHouseOutline()
{
    return {Location2(0, 0), Location2(192, 0), Location2(192, 144), Location2(0, 144)};
}

struct HouseOnANewPlan {
    std::shared_ptr<Document> document;
    plan* floor = nullptr;
    rooms_test::WallPlan walls;
    // The loop's walls, in the order of its corners.
    std::vector<Wall*> loop;
};

// Fails the calling test (run it under ASSERT_NO_FATAL_FAILURE) when the new
// plan or its first floor is missing.
inline void drawHouse(HouseOnANewPlan& house, const std::vector<Location2>& corners, bool withPalette = false)
{
    newBlankDocument(house.document, false, withPalette);
    ASSERT_NE(house.document, nullptr);
    house.floor = house.document->getFloorPlan(1);
    ASSERT_NE(house.floor, nullptr);
    house.walls.floor = house.floor;
    house.loop = house.walls.loop(corners);
}

} // namespace document_test
