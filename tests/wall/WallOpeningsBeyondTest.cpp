// The openings that reach above their wall's top or below its bottom, which
// the framing of the floors above and below takes into account.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "openings/platOpen.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallOpeningsBeyond.h"

namespace {

struct OpeningsBeyond : ::testing::Test {
    OpeningsBeyond()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        wall = new Wall();
        wall->initFromLine(pvector(Location2(0, 0), Location2(100, 0)), {}, {}, 6.0, floor, 8);
        wall->initForPlan(floor, floor);
        // A reference to the wall's own list, so clearing and filling it replaces the heights the
        // wall got when it was set up.
        std::vector<WallHeightSegment>& heights = wall->getHeightSegments();
        heights.clear();
        // A top sloping from 96 to 120, and a bottom raised to 10.
        WallHeightSegment top(1, base() + 96.0, base() + 120.0);
        // The positions are distances along the wall. Covering 0 to 100 makes the top rise 0.24
        // for each unit of length.
        top.setPosition(0, 0.0);
        top.setPosition(1, 100.0);
        // The vector stores a copy, so the positions have to be set before this.
        heights.push_back(top);
        WallHeightSegment bottom(2, base() + 10.0, base() + 10.0);
        bottom.setPosition(0, 0.0);
        bottom.setPosition(1, 100.0);
        heights.push_back(bottom);
    }
    // Segment heights include the floor's elevation, while opening heights count from the floor;
    // this is the difference between the two.
    double base() const { return floor->getFloorElevation(); }
    // Heights in integer steps above the floor.
    static int32_t steps(double height) { return static_cast<int32_t>(height / gFineIncrement); }
    template <class T>
    T* add(double along, double bottom, double top)
    {
        auto* placed = new T(&document);
        placed->setPositionAlong(along);
        placed->setBottomHeight(steps(bottom));
        placed->setTopHeight(steps(top));
        wall->addOpening(placed, 0, false);
        return placed;
    }

    Document document;
    plan* floor = nullptr;
    Wall* wall = nullptr;
};

TEST_F(OpeningsBeyond, AHeadAboveTheSlopedTopIsCollectedAboveAndASillBelowTheRaisedBottomBelow)
{
    // At 10 the top stands at 98.4, at 90 at 117.6.
    nwindow* low = add<nwindow>(10.0, 40.0, 100.0);
    // Has the same head as the first window, 100, but stands where the top is at 117.6, so it
    // stays out of the result.
    add<nwindow>(90.0, 40.0, 100.0);
    door* entry = add<door>(50.0, 0.0, 80.0);

    std::vector<opening*> above;
    collectOpeningsBeyondHeights(*wall, above, true);
    EXPECT_EQ(above, (std::vector<opening*>{low}));
    std::vector<opening*> below;
    // This overload takes the floor instead of one wall. The door's sill at 0 is below the bottom
    // at 10; the windows' sills at 40 are not.
    collectOpeningsBeyondHeights(*floor, below, false);
    EXPECT_EQ(below, (std::vector<opening*>{entry}));
}

// A platform opening reaching below the bottom is collected, unless it
// carries its fifth flag byte.
TEST_F(OpeningsBeyond, APlatformOpeningMarkedWithItsFifthFlagIsNotCollected)
{
    for (const bool marked : {false, true}) {
        SCOPED_TRACE(marked);
        auto* gap = new platOpen(&document, 20.0, 40.0, 4, wall);
        // -20 is well below the raised bottom at 10, so the flag alone decides whether the opening
        // is collected.
        gap->setBottomHeight(steps(-20.0));
        gap->setTopHeight(steps(30.0));
        gap->setFlagByte(platOpen::kFlagExtra, marked ? 1 : 0);
        wall->addOpening(gap, 0, false);
        std::vector<opening*> below;
        collectOpeningsBeyondHeights(*wall, below, false);
        EXPECT_EQ(below, marked ? std::vector<opening*>{} : std::vector<opening*>{gap});
        // The opening is deleted by hand below, so it must first be off the wall's list. The
        // ASSERT ends the test before the delete if it is not.
        ASSERT_TRUE(wall->unlinkOpening(gap));
        gap->setWall(nullptr);
        delete gap;
    }
}

TEST_F(OpeningsBeyond, AWallWithoutHeightsOfItsOwnCollectsNothing)
{
    // A head at 2000 is far above the top the fixture gave the wall, 98.4 at this position, so it
    // would be collected if the segments were still there.
    add<nwindow>(10.0, 40.0, 2000.0);
    wall->getHeightSegments().clear();
    std::vector<opening*> found;
    collectOpeningsBeyondHeights(*floor, found, true);
    collectOpeningsBeyondHeights(*floor, found, false);
    EXPECT_TRUE(found.empty());
}

} // namespace
