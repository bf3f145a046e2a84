// Objects drawn again in the windows that show their sheet, one at a time and
// floor by floor.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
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

} // namespace

TEST(SheetRedraw, AnObjectMarksItsAreaInTheViewsOfItsSheetOnly)
{
    RedrawFixture f;
    TestWindow first, second, other;
    TovelView& a = f.openOn(0, 1, first);
    TovelView& b = f.openOn(1, 1, second);
    TovelView& c = f.openOn(2, 0, other);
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
