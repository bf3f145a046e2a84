// The ceiling of a top floor under a hip roof: the roof's planes come down
// to the walls' outer faces at the walls' top, where the ceiling stands on
// the walls and reaches to their inner faces. Near the eaves the roof lies
// lower than the ceiling's top, so the ceiling's edges stand back from the
// planes along them, and in 3D its top and rim stay under the roof: no strip
// of ceiling shows through the roof near the eaves.
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/PlatformRoofCuts.h"
#include "platform/platForm.h"
#include "roof/Roof.h"
#include "wall/Wall.h"
#include "rooms/WallPlanFixture.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

// A box of 36 by 28 feet on floor 1, a second floor made from it and the
// roof built over it with the plan's defaults.
std::shared_ptr<Document> roofedTwoFloorBox()
{
    std::shared_ptr<Document> house;
    newBlankDocument(house, false);
    if (house == nullptr || house->getFloorPlan(1) == nullptr) {
        return nullptr;
    }
    rooms_test::WallPlan walls;
    walls.floor = house->getFloorPlan(1);
    walls.loop({Location2(0, 0), Location2(432, 0), Location2(432, 336), Location2(0, 336)});
    house->rebuildIfNeeded(nullptr);
    house->insertFloor(nullptr, 1, false, 2);
    house->rebuildIfNeeded(nullptr);
    house->BuildRoofFloorsCeilings(Document::kRebuildRoofs | Document::kRebuildPlatforms, false);
    return house;
}

// The lowest top of covering of the floor's roof planes over the point;
// none when no plane lies over it.
std::optional<double> roofTopOver(plan& floor, const Location2& point)
{
    std::optional<double> lowest;
    SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        const auto* plane = dynamic_cast<const Roof*>(objects.getAt(i));
        if (plane == nullptr || plane->isSoffit() || !plane->isInside(point)) {
            continue;
        }
        const double top = plane->getHeightAt(point.x, point.y, Roof::kTopOfCovering);
        lowest = lowest ? std::min(*lowest, top) : top;
    }
    return lowest;
}

} // namespace

TEST(CeilingUnderRoof, TheTopFloorsCeilingStaysUnderTheRoofNearTheEaves)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(false);
    const std::shared_ptr<Document> house = roofedTwoFloorBox();
    ASSERT_NE(house, nullptr);
    plan* top = house->getFloorPlan(2);
    ASSERT_NE(top, nullptr);
    platForm* ceiling = nullptr;
    for (int32_t i = 0; i < top->getPlatforms().size(); ++i) {
        platForm* platform = top->getPlatforms().getAt(i);
        ceiling = platform != nullptr && platform->getPlatKind() == platForm::kTopCeiling ? platform : ceiling;
    }
    ASSERT_NE(ceiling, nullptr) << "floor 2 has no ceiling under the roof";

    // Each edge stands back from the plane along it to where that plane is
    // half an inch above the ceiling's top: 6 in above the walls' top, at
    // the 6 in rise per foot, 12 in in from the outer face, 6 in in from the
    // edge on the inner face.
    ASSERT_NE(top->getWalls().getAt(0), nullptr);
    bool failed = false;
    const double rise = ceiling->getElevation() - top->getWalls().getAt(0)->getHeightAt(Location2(216, 0), 1, 2, failed);
    ASSERT_NEAR(rise, 5.5, 1e-6) << "the ceiling joists stand on the walls' top";
    for (const Line* edge : ceiling->getEdges()) {
        double setback = -1;
        ASSERT_TRUE(getEdgeRoofSetback(*edge, setback)) << "no plane runs along an edge of the ceiling";
        EXPECT_NEAR(setback, (rise + 0.5) * 2.0 - 6.0, 1e-6);
    }

    // In 3D nothing of the ceiling stands above the roof's covering.
    plan3D model(top, nullptr);
    ceiling->buildFaces(model);
    int atTop = 0;
    std::string above;
    for (const std::unique_ptr<Face>& face : model.getFaces()) {
        for (const Location3& v : face->getVertices()) {
            atTop += std::fabs(v.z - ceiling->getElevation()) < 1e-6 ? 1 : 0;
            const std::optional<double> roof = roofTopOver(*top, Location2(v.x, v.y));
            if (roof && v.z > *roof + 1e-6) {
                above += " (" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
                         ") over " + std::to_string(*roof);
            }
        }
    }
    EXPECT_GT(atTop, 3) << "the ceiling has no top face";
    EXPECT_EQ(above, "") << "ceiling corners above the roof:";
}
