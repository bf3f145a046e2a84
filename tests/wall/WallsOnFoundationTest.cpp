// Walls of a house on the foundation Build Foundation makes under it: each
// foundation wall stands under the wall it carries, and a floor that runs
// under a wall with a core standing on a foundation wall stops at that wall,
// which then reaches down to the floor's underside.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"
#include "platform/DocumentPlatforms.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "rooms/WallPlanFixture.h"
#include "wall/FoundationBuilder.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/foundation.h"

namespace {

// The bottoms (kind 2) of a wall.
std::vector<WallHeightSegment> bottomsOf(const Wall& wall)
{
    std::vector<WallHeightSegment> bottoms;
    for (const WallHeightSegment& s : wall.getHeightSegments()) {
        if (s.getKind() == WallHeightSegment::kBase) {
            bottoms.push_back(s);
        }
    }
    return bottoms;
}

// A new plan (as File > New makes it, with or without the default colour
// materials) with a box of four walls drawn round it one way or the other,
// its rooms and floors built, and the foundation built under it when asked.
struct FoundationHouse {
    FoundationHouse(bool materials, bool clockwise, bool withFoundation)
    {
        newBlankDocument(document, false, materials);
        floor = document->getFloorPlan(1);
        rooms_test::WallPlan drawing;
        drawing.floor = floor;
        const std::vector<Location2> anticlockwise{{0, 0}, {432, 0}, {432, 336}, {0, 336}};
        const std::vector<Location2> turned{{0, 0}, {0, 336}, {432, 336}, {432, 0}};
        walls = drawing.loop(clockwise ? turned : anticlockwise);
        document->rebuildIfNeeded(nullptr);
        if (withFoundation) {
            foundation settings;
            below = buildFoundationFloor(*floor, nullptr, &settings, 0);
        }
        document->BuildRoofFloorsCeilings(Document::kRebuildPlatforms, false);
    }
    // The first wall, along y = 0 (from x = 0 to 432, or back when the box
    // was drawn the other way).
    Wall& front() const { return *walls[clockwise() ? 3 : 0]; }
    bool clockwise() const { return walls[0]->getReferenceLine().getEndPoint(ENDV).x == 0.0; }
    // A floor platform at the floor's own level and thickness that runs
    // under the front wall to its outer face (y = -3) and on into the house.
    platForm& addFloorUnderFrontWall()
    {
        const platForm* built = nullptr;
        for (int32_t i = 0; i < floor->getPlatforms().size() && built == nullptr; ++i) {
            const platForm* p = floor->getPlatforms().getAt(i);
            built = p != nullptr && p->getPlatKind() == platForm::kFloor ? p : nullptr;
        }
        EXPECT_NE(built, nullptr) << "the rebuild made the room's floor";
        auto made = std::make_unique<platForm>();
        // Round with the platform on each edge's right, as the rebuild's.
        const Location2 p[] = {{40, 100}, {390, 100}, {390, -3}, {40, -3}};
        for (int i = 0; i < 4; ++i) {
            made->appendEdge(new Line(pvector(p[i], p[(i + 1) % 4])));
        }
        made->setClosed(true);
        made->recalculate();
        made->setPlatKind(platForm::kFloor);
        made->setElevation(built != nullptr ? built->getElevation() : 0.0);
        made->setThicknessSteps(built != nullptr ? built->getThicknessSteps() : int16_t(164));
        for (Line* edge : made->getEdges()) {
            platEd::attachNew(*edge);
        }
        platForm* object = made.release();
        floor->addPlatform(object, -1);
        return *object;
    }

    std::shared_ptr<Document> document;
    plan* floor = nullptr;
    plan* below = nullptr;
    std::vector<Wall*> walls;
};

// Each foundation wall Build Foundation makes stands under its wall, the
// two main-layer faces on the wall's left side in one line, whichever way
// round the house the walls were drawn: the wall finds it as the wall under
// it at its middle.
TEST(WallsOnFoundation, EachFoundationWallStandsUnderTheWallItCarriesWhicheverWayTheWallsRun)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(false);
    for (const bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise ? "drawn clockwise" : "drawn anticlockwise");
        FoundationHouse house(false, clockwise, true);
        ASSERT_NE(house.below, nullptr);
        ASSERT_EQ(house.walls.size(), 4u);
        for (Wall* wall : house.walls) {
            Wall* under = wall->findWallAboveOrBelowAtMiddle(2, 0.0);
            ASSERT_NE(under, nullptr) << "no wall under the wall from (" << wall->getReferenceLine().getStart().x << ", "
                                      << wall->getReferenceLine().getStart().y << ")";
            EXPECT_TRUE(under->isFoundationWall());
            EXPECT_EQ(under->getFloor(), house.below);
            // It runs the same way, and its left face (4 off its 8-inch line)
            // lies on the wall's left face (3 off its 6-inch line).
            const Location2 a = wall->getReferenceLine().getStart();
            const Location2 b = wall->getReferenceLine().getEndPoint(ENDV);
            const Location2 c = under->getReferenceLine().getStart();
            const Location2 d = under->getReferenceLine().getEndPoint(ENDV);
            EXPECT_GT((b.x - a.x) * (d.x - c.x) + (b.y - a.y) * (d.y - c.y), 0.0);
            const Location2 middle = under->getReferenceLine().getMidPoint();
            EXPECT_NEAR(std::fabs(wall->getSignedDistance(middle)), 1.0, 1e-9);
            const double ownLeft = wall->getLayerLineOffset(0, 0, 1);
            const double underLeft = under->getLayerLineOffset(0, 0, 1) + wall->getSignedDistance(middle);
            EXPECT_NEAR(underLeft, ownLeft, 1e-9);
        }
    }
}

// Whether a floor running under a wall to its outer face stops at the wall
// (the wall's bottoms come down from the floor's top to its underside) or
// passes it (they stay): the wall's core material, its marks, and the wall
// standing under it decide; a wall holding an electrical object is not
// linked to the floor at all.
TEST(WallsOnFoundation, AFloorRunningUnderACoreWallOnAFoundationWallStopsAndTheWallReachesItsUnderside)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(false);
    struct Case {
        const char* name;
        bool materials;
        bool foundationBuilt;
        bool clockwise;
        int setUp; // 0 nothing, 1 the pass mark, 2 the stop mark, 3 a framing core, 4 an outlet
        bool stops;
    };
    const Case cases[] = {
        {"a core wall on a foundation wall", true, true, false, 0, true},
        {"the same, the house drawn the other way round", true, true, true, 0, true},
        {"a core wall with no wall under it", true, false, false, 0, false},
        {"a core wall on a foundation wall marked to be passed", true, true, false, 1, false},
        {"a core wall with no wall under it marked as a stop", true, false, false, 2, true},
        {"a framed wall on a foundation wall", true, true, false, 3, false},
        {"a wall without any material, on a foundation wall", false, true, false, 0, false},
        {"a core wall on a foundation wall holding an outlet", true, true, false, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FoundationHouse house(c.materials, c.clockwise, c.foundationBuilt);
        Wall& wall = house.front();
        ASSERT_EQ(wall.findWallAboveOrBelowAtMiddle(2, 0.0) != nullptr, c.foundationBuilt);
        matDesc* core = wall.getMainLayerMaterial(1);
        ASSERT_EQ(core != nullptr, c.materials);
        if (core != nullptr) {
            ASSERT_NE(core->getMaterialType(), matDesc::kTypeFraming) << "the default colour is not a framing";
        }
        wall.setPlatformPassFlag(c.setUp == 1);
        wall.setPlatformStopFlag(c.setUp == 2);
        if (c.setUp == 3) {
            core->setMaterialType(matDesc::kTypeFraming);
        }
        if (c.setUp == 4) {
            wall.addElectricalObject(new Electrical(house.document.get()));
            ASSERT_TRUE(wall.isSkippedByPlatformLink());
        } else {
            ASSERT_FALSE(wall.isSkippedByPlatformLink());
        }
        platForm& under = house.addFloorUnderFrontWall();
        // The rebuild's own floor, ending at the wall's inner face, may have
        // taken the wall down already: it stands on the floor's top again.
        for (WallHeightSegment& s : wall.getHeightSegments()) {
            if (s.getKind() == WallHeightSegment::kBase) {
                s.setHeight(0, under.getElevation());
                s.setHeight(1, under.getElevation());
            }
        }
        const std::vector<WallHeightSegment> before = bottomsOf(wall);
        ASSERT_FALSE(before.empty());
        ASSERT_NEAR(before.front().getHeight(0), under.getElevation(), 1e-9) << "the wall stood on the floor";
        linkPlatformEdgesToWalls(*house.document, *house.floor, *house.floor, 2);
        const std::vector<WallHeightSegment> after = bottomsOf(wall);
        ASSERT_EQ(after.size(), before.size());
        for (const WallHeightSegment& s : after) {
            const double expected = c.stops ? under.getUnderside() : under.getElevation();
            EXPECT_NEAR(s.getHeight(0), expected, 1e-9);
            EXPECT_NEAR(s.getHeight(1), expected, 1e-9);
        }
        // The edge along the outer face is linked only where the floor stops.
        bool linked = false;
        for (Line* edge : under.getEdges()) {
            const platEd* record = platEd::of(*edge);
            linked = linked || (record != nullptr && (record->wallLinkByte & 0x01) != 0);
        }
        EXPECT_EQ(linked, c.stops);
        wall.setPlatformPassFlag(false);
        wall.setPlatformStopFlag(false);
    }
}

} // namespace


namespace {

// The floor platform (kind 2) of a floor, or null.
const platForm* floorPlatformOf(plan& floor)
{
    for (int32_t i = 0; i < floor.getPlatforms().size(); ++i) {
        const platForm* p = floor.getPlatforms().getAt(i);
        if (p != nullptr && p->getPlatKind() == platForm::kFloor) {
            return p;
        }
    }
    return nullptr;
}

// An L-shaped house of six walls drawn in a new plan, with or without the
// foundation Build Foundation makes under it: on the foundation every wall's
// bottom comes down from the floor's top to its underside, where the
// foundation wall under it ends, so that no side of the floor shows below
// the walls outside; without a foundation the walls stand on the floor.
TEST(WallsOnFoundation, AnLShapedHousesWallsReachTheFloorsUndersideOnlyOnAFoundation)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(false);
    const std::vector<Location2> anticlockwise{{0, 0}, {432, 0}, {432, 192}, {240, 192}, {240, 336}, {0, 336}};
    const std::vector<Location2> clockwise(anticlockwise.rbegin(), anticlockwise.rend());
    for (const bool withFoundation : {true, false}) {
        for (const bool turned : {false, true}) {
            SCOPED_TRACE(std::string(withFoundation ? "on a foundation" : "without a foundation") +
                         (turned ? ", drawn clockwise" : ", drawn anticlockwise"));
            std::shared_ptr<Document> document;
            newBlankDocument(document, false, true);
            plan* floor = document->getFloorPlan(1);
            rooms_test::WallPlan drawing;
            drawing.floor = floor;
            const std::vector<Wall*> walls = drawing.loop(turned ? clockwise : anticlockwise);
            document->rebuildIfNeeded(nullptr);
            plan* below = nullptr;
            if (withFoundation) {
                foundation settings;
                below = buildFoundationFloor(*floor, nullptr, &settings, 0);
                ASSERT_NE(below, nullptr);
            }
            document->BuildRoofFloorsCeilings(Document::kRebuildPlatforms, false);
            const platForm* platform = floorPlatformOf(*floor);
            ASSERT_NE(platform, nullptr);
            ASSERT_LT(platform->getUnderside(), platform->getElevation() - 6.0);
            ASSERT_EQ(walls.size(), 6u);
            for (Wall* wall : walls) {
                const Location2 a = wall->getReferenceLine().getStart();
                SCOPED_TRACE("the wall from (" + std::to_string(a.x) + ", " + std::to_string(a.y) + ")");
                const std::vector<WallHeightSegment> bottoms = bottomsOf(*wall);
                ASSERT_FALSE(bottoms.empty());
                const double expected = withFoundation ? platform->getUnderside() : platform->getElevation();
                for (const WallHeightSegment& s : bottoms) {
                    EXPECT_NEAR(s.getHeight(0), expected, 1e-9);
                    EXPECT_NEAR(s.getHeight(1), expected, 1e-9);
                }
                // The tops stay under the ceiling either way.
                bool failed = false;
                const Location2 middle = wall->getPointAlong(wall->getLength() / 2.0);
                const double top = wall->getHeightAt(middle, WallHeightSegment::kTop, 2, failed);
                ASSERT_FALSE(failed);
                EXPECT_GT(top, platform->getElevation() + 90.0);
                if (withFoundation) {
                    // The foundation wall under it ends where the wall begins.
                    Wall* under = wall->findWallAboveOrBelowAtMiddle(2, 0.0);
                    ASSERT_NE(under, nullptr);
                    EXPECT_EQ(under->getFloor(), below);
                    const Location2 underMiddle = under->getPointAlong(under->getLength() / 2.0);
                    const double underTop = under->getHeightAt(underMiddle, WallHeightSegment::kTop, 2, failed);
                    ASSERT_FALSE(failed);
                    EXPECT_NEAR(underTop, expected, 1e-9);
                }
            }
        }
    }
}

} // namespace
