// Objects drawn again in the windows that show their sheet, one at a time and
// floor by floor.
#include <memory>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/DocumentHold.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "wall/Wall.h"
#include "ViewTestSupport.h"

using view_test::TestWindow;
using view_test::ViewTableGuard;

namespace {


// A line that counts its updates.
class CountingLine : public Line {
public:
    using Line::Line;
    void update() override { ++updates; }
    int updates = 0;
};

// A document with floors 0 and 1, and views of the table onto them.
struct RedrawFixture {
    RedrawFixture()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(0, std::make_unique<plan>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
    }
    // A plan view of the floor in the slot; the device shows twice the plan.
    TovelView& openOn(int slot, int floor, TestWindow& window)
    {
        return table.openPlan(slot, &document, document.getFloorPlan(floor), window);
    }

    ViewTableGuard table;
    Document document;
};

// Two views of floor 1 and one of floor 0.
struct ThreeViewFixture : RedrawFixture {
    TestWindow first, second, other;
    TovelView& a = openOn(0, 1, first);
    TovelView& b = openOn(1, 1, second);
    TovelView& c = openOn(2, 0, other);
};

} // namespace

TEST(SheetRedraw, AnObjectMarksItsAreaInTheViewsOfItsSheetOnly)
{
    ThreeViewFixture f;
    auto [first, second, other] = std::tie(f.first, f.second, f.other);
    auto [a, b, c] = std::tie(f.a, f.b, f.c);
    CountingLine line(pvector(Location2(5.0, 10.0), Location2(15.0, 10.0)));

    f.document.getFloorPlan(1)->invalidateObject(&line, -1, false);
    for (TovelView* view : {&a, &b}) {
        ASSERT_TRUE(view->hasInvalidArea());
        const double* area = view->getInvalidArea();
        // x 5..15 at scale 2, one pixel more on each side; a flat line
        // covers the two pixels around its row.
        EXPECT_DOUBLE_EQ(area[0], 9.0);
        EXPECT_DOUBLE_EQ(area[2], 31.0);
        EXPECT_DOUBLE_EQ(area[3] - area[1], 2.0);
    }
    EXPECT_FALSE(c.hasInvalidArea()) << "a view of another floor is left alone";
    EXPECT_EQ(line.updates, 0);
    EXPECT_FALSE(first.isCacheStale()) << "without update the area waits";

    // With update the object updates once and every window draws at once.
    f.document.getFloorPlan(1)->invalidateObject(&line, -1, true);
    EXPECT_EQ(line.updates, 1);
    EXPECT_FALSE(a.hasInvalidArea());
    EXPECT_FALSE(b.hasInvalidArea());
    EXPECT_TRUE(first.isCacheStale());
    EXPECT_TRUE(second.isCacheStale());
    EXPECT_FALSE(other.isCacheStale());
}

TEST(SheetRedraw, WithoutAnObjectOnlyTheWholeWindowModeDraws)
{
    RedrawFixture f;
    TestWindow window;
    TovelView& view = f.openOn(0, 1, window);
    plan* floor = f.document.getFloorPlan(1);
    floor->invalidateObject(nullptr, -1, true);
    EXPECT_FALSE(window.isCacheStale());
    floor->invalidateObject(nullptr, 2, false);
    EXPECT_TRUE(window.isCacheStale());
    EXPECT_FALSE(view.hasInvalidArea());
}

TEST(SheetRedraw, ASheetOutsideADocumentDrawsNothing)
{
    ViewTableGuard table;
    TestWindow window;
    plan loose(nullptr);
    table.openPlan(0, nullptr, &loose, window);
    Line line(pvector(Location2(0.0, 0.0), Location2(1.0, 0.0)));
    loose.invalidateObject(&line, 2, true);
    EXPECT_FALSE(window.isCacheStale());
}

TEST(SheetRedraw, WallsAndPicturesOfEveryFloorAreDrawnAgain)
{
    RedrawFixture f;
    TestWindow ground, upper;
    TovelView& a = f.openOn(0, 0, ground);
    TovelView& b = f.openOn(1, 1, upper);
    auto* wall = new Wall();
    wall->setReferenceLine(pvector(Location2(0.0, 0.0), Location2(20.0, 0.0)));
    f.document.getFloorPlan(0)->getWalls().setAt(0, wall);
    auto* drawn = new CountingLine(pvector(Location2(0.0, 30.0), Location2(10.0, 30.0)));
    f.document.getFloorPlan(1)->getPicture().getObjectList().setAt(0, drawn);

    // Walls: each object updates, and in mode 2 each floor's window draws whole.
    f.document.redrawWalls(2);
    EXPECT_TRUE(ground.isCacheStale());
    EXPECT_TRUE(upper.isCacheStale());
    EXPECT_EQ(drawn->updates, 0) << "the CAD objects are not walked for walls";

    f.document.redrawPictures(-1);
    EXPECT_EQ(drawn->updates, 1);
    EXPECT_FALSE(b.hasInvalidArea()) << "with update the areas are drawn at once";
    EXPECT_FALSE(a.hasInvalidArea());
}

TEST(SheetRedraw, TheWalkerVisitsEveryExistingFloorFromTheBottomUp)
{
    RedrawFixture f;
    f.document.setFloorPlan(3, std::make_unique<plan>(&f.document));
    std::vector<int> floors;
    std::vector<std::unique_ptr<CountingLine>> lines;
    f.document.redrawFloorObjects(-1, [&](plan& floor, const std::function<void(lobject&)>& redraw) {
        floors.push_back(floor.getFloorNumber());
        lines.push_back(std::make_unique<CountingLine>(pvector(Location2(0.0, 0.0), Location2(1.0, 0.0))));
        redraw(*lines.back());
    });
    EXPECT_EQ(floors, (std::vector<int>{0, 1, 3}));
    for (const auto& line : lines) {
        EXPECT_EQ(line->updates, 1) << "every object is drawn with update";
    }
}

TEST(SheetRedraw, WhileHeldTheWindowsCollectAreasThatTheLastReleaseDraws)
{
    ThreeViewFixture f;
    auto [first, second, other] = std::tie(f.first, f.second, f.other);
    auto [a, b, c] = std::tie(f.a, f.b, f.c);
    plan* floor = f.document.getFloorPlan(1);
    CountingLine line(pvector(Location2(5.0, 10.0), Location2(15.0, 10.0)));
    CountingLine far(pvector(Location2(40.0, 30.0), Location2(50.0, 30.0)));

    auto outer = std::make_unique<DocumentHold>(f.document);
    auto inner = std::make_unique<DocumentHold>(f.document);
    EXPECT_EQ(f.document.getHoldCount(), 2);
    // An update still updates, the whole-window mode only marks the area,
    // and neither a plan-wide redraw nor the views' refresh draws anything.
    floor->invalidateObject(&line, -1, true);
    floor->invalidateObject(&far, 2, true);
    floor->invalidateObject(nullptr, 2, true);
    f.document.invalidateViews();
    EXPECT_EQ(line.updates, 1);
    EXPECT_EQ(far.updates, 1);
    for (TovelView* view : {&a, &b}) {
        ASSERT_TRUE(view->hasInvalidArea());
        // From x 5 to x 50 at scale 2, a pixel more on each side.
        EXPECT_DOUBLE_EQ(view->getInvalidArea()[0], 9.0);
        EXPECT_DOUBLE_EQ(view->getInvalidArea()[2], 101.0);
    }
    for (TestWindow* window : {&first, &second}) {
        EXPECT_FALSE(window->isCacheStale()) << "drawn while held";
        EXPECT_EQ(window->refreshes, 0) << "refreshed while held";
    }

    inner.reset();
    EXPECT_TRUE(f.document.isHeld());
    EXPECT_TRUE(a.hasInvalidArea()) << "drawn before the last hold ended";
    EXPECT_FALSE(first.isCacheStale());

    outer.reset();
    EXPECT_FALSE(f.document.isHeld());
    EXPECT_FALSE(a.hasInvalidArea());
    EXPECT_FALSE(b.hasInvalidArea());
    EXPECT_TRUE(first.isCacheStale()) << "the areas collected are drawn when the hold ends";
    EXPECT_TRUE(second.isCacheStale());
    EXPECT_FALSE(c.hasInvalidArea());
    EXPECT_FALSE(other.isCacheStale()) << "a view of another floor had nothing to draw";

    // The refresh of the views asked for under the hold follows it, once.
    EXPECT_EQ(first.refreshes, 1);
    EXPECT_EQ(other.refreshes, 1);

    // A release without a hold leaves the count at 0.
    f.document.releaseHold();
    EXPECT_EQ(f.document.getHoldCount(), 0);
    EXPECT_EQ(first.refreshes, 1);
    f.document.invalidateViews();
    EXPECT_EQ(first.refreshes, 2) << "not held: the views refresh at once";
}

TEST(SheetRedraw, AnObjectThatRefusesInvalidationIsLeftAlone)
{
    class RefusingLine : public CountingLine {
    public:
        using CountingLine::CountingLine;
        bool acceptsInvalidation() const override { return false; }
    };
    RedrawFixture f;
    TestWindow window;
    TovelView& view = f.openOn(0, 1, window);
    RefusingLine line(pvector(Location2(5.0, 10.0), Location2(15.0, 10.0)));
    for (const int32_t mode : {-1, 2}) {
        f.document.getFloorPlan(1)->invalidateObject(&line, mode, true);
        EXPECT_EQ(line.updates, 0) << "mode " << mode;
        EXPECT_FALSE(view.hasInvalidArea()) << "mode " << mode;
        EXPECT_FALSE(window.isCacheStale()) << "mode " << mode;
    }
}

TEST(SheetRedraw, WithoutPlanDefaultsTheWholeWindowStandsForAnObjectsArea)
{
    ViewTableGuard table;
    Document document;
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    TestWindow window;
    TovelView& view = table.openPlan(0, &document, document.getFloorPlan(1), window);
    CountingLine line(pvector(Location2(5.0, 10.0), Location2(15.0, 10.0)));
    EXPECT_NO_THROW(document.getFloorPlan(1)->invalidateObject(&line, -1, false));
    ASSERT_TRUE(view.hasInvalidArea());
    const double* area = view.getInvalidArea();
    EXPECT_DOUBLE_EQ(area[0], 0.0);
    EXPECT_DOUBLE_EQ(area[1], 0.0);
    EXPECT_DOUBLE_EQ(area[2], view.getTransform().getXDev());
    EXPECT_DOUBLE_EQ(area[3], view.getTransform().getYDev());
}
