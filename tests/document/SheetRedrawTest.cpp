// Objects drawn again in the windows that show their sheet, one at a time and
// floor by floor; the 3D windows whose scene is built from the sheet rebuild
// it when the object updated (in the whole-window mode: when the document's
// 3D data were due), and a camera that moved aims its view again. Changed
// defaults reach the terrain and the flagged rebuild.
#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/DocumentHold.h"
#include "document/StepTrace.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/devTrans3.h"
#include "foundation/pvector.h"
#include "terrain/Terrain.h"
#include "view3d/camera.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"
#include "ViewTestSupport.h"
#include "wall/CadDetailCleanup.h"
#include "wall/LevelWallHeights.h"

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

constexpr uint8_t kSceneRebuilt = 0x20;

// Floors 0 and 1; a plan view of floor 1; 3D windows on a scene of floor 1,
// on a scene of the whole building and on a scene of floor 0.
struct SheetRedrawSceneFixture : RedrawFixture {
    SheetRedrawSceneFixture()
    {
        planView = &openOn(0, 1, planWindow);
        planView->setWindow(&planWindow);
        floorScene.setFloorPlan(document.getFloorPlan(1));
        wholeScene.setFloorPlan(document.getFloorPlan(0));
        groundScene.setFloorPlan(document.getFloorPlan(0));
        wholeScene.setViewType(3);
        floorView = &open3D(1, floorScene, floorWindow);
        wholeView = &open3D(2, wholeScene, wholeWindow);
        groundView = &open3D(3, groundScene, groundWindow);
    }
    ~SheetRedrawSceneFixture()
    {
        for (TovelView* view : {floorView, wholeView, groundView}) {
            view->setViewScene(nullptr);
        }
    }
    // A 3D window showing the scene, as one opened from a floor: the scene is
    // the view's plan.
    TovelView& open3D(int slot, viewScene& scene, TestWindow& window)
    {
        TovelView& view = table.openPlan(slot, &document, &scene, window);
        view.setWindow(&window);
        view.setViewScene(&scene);
        return view;
    }
    void markAllPainted()
    {
        for (TestWindow* window : {&planWindow, &floorWindow, &wholeWindow, &groundWindow}) {
            window->markPainted();
        }
        for (TovelView* view : {planView, floorView, wholeView, groundView}) {
            view->clearInvalidArea();
        }
    }

    TestWindow planWindow;
    TestWindow floorWindow{true}, wholeWindow{true}, groundWindow{true};
    viewScene floorScene{&document, nullptr};
    viewScene wholeScene{&document, nullptr};
    viewScene groundScene{&document, nullptr};
    TovelView* planView = nullptr;
    TovelView* floorView = nullptr;
    TovelView* wholeView = nullptr;
    TovelView* groundView = nullptr;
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

// Whether a window shows a sheet answers whether an object's invalidation
// without an update reaches any window: a pass over many objects of a sheet
// no window shows may leave them out.
TEST(SheetRedraw, AWindowShowsTheSheetWhenAndOnlyWhenAnObjectsInvalidationReachesOne)
{
    ThreeViewFixture f;
    f.document.setFloorPlan(2, std::make_unique<plan>(&f.document));
    Line line(pvector(Location2(5.0, 10.0), Location2(15.0, 10.0)));
    const std::vector<TovelView*> views{&f.a, &f.b, &f.c};
    for (const auto& [floorNumber, shown] : {std::pair{0, true}, std::pair{1, true}, std::pair{2, false}}) {
        plan* floor = f.document.getFloorPlan(floorNumber);
        for (TovelView* view : views) {
            view->clearInvalidArea();
        }
        floor->invalidateObject(&line, 0, false);
        const bool reached =
            std::any_of(views.begin(), views.end(), [](const TovelView* view) { return view->hasInvalidArea(); });
        EXPECT_EQ(reached, shown) << "floor " << floorNumber;
        EXPECT_EQ(f.document.anyWindowShowsSheet(floor), reached) << "floor " << floorNumber;
    }
    RedrawFixture none;
    EXPECT_FALSE(none.document.anyWindowShowsSheet(none.document.getFloorPlan(1))) << "a document without windows";
}

// A 3D window shows the floor its scene is built from, and a scene of the
// whole building every floor.
TEST(SheetRedraw, ThreeDWindowsShowTheFloorsTheirScenesAreBuiltFrom)
{
    SheetRedrawSceneFixture f;
    f.planView->setWindow(nullptr);
    f.document.setFloorPlan(2, std::make_unique<plan>(&f.document));
    EXPECT_TRUE(f.document.anyWindowShowsSheet(f.document.getFloorPlan(0)));
    EXPECT_TRUE(f.document.anyWindowShowsSheet(f.document.getFloorPlan(1)));
    EXPECT_TRUE(f.document.anyWindowShowsSheet(f.document.getFloorPlan(2))) << "the whole building";
    f.wholeScene.setViewType(0);
    EXPECT_FALSE(f.document.anyWindowShowsSheet(f.document.getFloorPlan(2)));
    f.planView->setWindow(&f.planWindow);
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

// Objects updated one batch at a time while at hand, and the windows told
// of them once after, as a framing pass does with each wall's framing.
TEST(SheetRedraw, ObjectsUpdatedInBatchesAreDrawnAgainWhenTheWindowsAreToldOfThemOnce)
{
    class RefusingLine : public CountingLine {
    public:
        using CountingLine::CountingLine;
        bool acceptsInvalidation() const override { return false; }
    };
    ThreeViewFixture f;
    plan* floor = f.document.getFloorPlan(1);
    CountingLine first(pvector(Location2(5.0, 10.0), Location2(15.0, 10.0)));
    CountingLine second(pvector(Location2(5.0, 20.0), Location2(15.0, 20.0)));
    RefusingLine refusing(pvector(Location2(5.0, 30.0), Location2(15.0, 30.0)));

    EXPECT_FALSE(f.document.updateObjects({&refusing, nullptr}));
    EXPECT_FALSE(f.document.are3DScenesDue()) << "nothing took the update";
    EXPECT_TRUE(f.document.updateObjects({&first, &refusing}));
    EXPECT_TRUE(f.document.updateObjects({&second}));
    EXPECT_TRUE(f.document.are3DScenesDue());
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(second.updates, 1);
    EXPECT_EQ(refusing.updates, 0);
    EXPECT_FALSE(f.first.isCacheStale()) << "the windows wait to be told";

    // Only refusing objects: nothing to draw.
    f.document.redrawUpdatedObjects(floor, {&refusing});
    for (TestWindow* window : {&f.first, &f.second, &f.other}) {
        EXPECT_FALSE(window->isCacheStale());
    }
    f.document.redrawUpdatedObjects(floor, {&first, &refusing, &second});
    EXPECT_EQ(first.updates, 1) << "told, not updated again";
    EXPECT_EQ(second.updates, 1);
    EXPECT_TRUE(f.first.isCacheStale());
    EXPECT_TRUE(f.second.isCacheStale());
    EXPECT_FALSE(f.other.isCacheStale()) << "a window of another floor";
    EXPECT_FALSE(f.a.hasInvalidArea()) << "drawn at once";

    // Held, the areas wait: they are those of the two lines that updated.
    f.first.markPainted();
    DocumentHold hold(f.document);
    f.document.redrawUpdatedObjects(floor, {&first, &refusing, &second});
    ASSERT_TRUE(f.a.hasInvalidArea());
    const double* area = f.a.getInvalidArea();
    EXPECT_DOUBLE_EQ(area[0], 9.0);
    EXPECT_DOUBLE_EQ(area[2], 31.0);
    // y 10 and 20 at scale 2, upwards; the refusing line at y 30 would
    // reach -61.
    EXPECT_DOUBLE_EQ(area[1], -41.0);
    EXPECT_DOUBLE_EQ(area[3], -19.0);
}

// "Build Wall Framing" updates each wall's framing as it makes it; the
// windows showing the floor are still told of all of it at the end, and
// draw the framed walls' area again.
TEST(SheetRedraw, TheWallFramingPassDrawsTheFramedWallsAgainInTheWindowsOfTheirFloor)
{
    RedrawFixture f;
    // The framing details the pass leaves go before the document.
    struct DetailsCleanup {
        Document& document;
        ~DetailsCleanup() { deleteFloorCadDetails(document); }
    } cleanup{f.document};
    f.document.getGenInfo()->ensureWallFrameSpec();
    TestWindow window;
    TestWindow elsewhere;
    TovelView& view = f.openOn(0, 1, window);
    f.openOn(1, 0, elsewhere);
    plan* floor = f.document.getFloorPlan(1);
    auto* wall = new Wall();
    wall->initFromLine(pvector(Location2(0, 0), Location2(120, 0)), {}, {}, 3.5, floor, 8);
    wall->setDocument(f.document);
    setLevelWallHeights(*wall, 120.0, 96.0);
    for (int pass = 0; pass < 2; ++pass) {
        window.markPainted();
        elsewhere.markPainted();
        DocumentHold hold(f.document);
        f.document.buildWallFraming();
        ASSERT_NE(floor->getLinkedCadDetail(*wall), nullptr);
        // Held, the area waits: the framing's, drawn in the wall's own
        // picture from x 0 along the wall's length.
        ASSERT_TRUE(view.hasInvalidArea()) << pass;
        const double* area = view.getInvalidArea();
        EXPECT_LE(area[0], 1.0) << pass;
        EXPECT_GE(area[2], 239.0) << pass;
        EXPECT_FALSE(window.isCacheStale()) << pass;
        EXPECT_FALSE(elsewhere.isCacheStale()) << pass;
    }
    EXPECT_TRUE(window.isCacheStale()) << "drawn when the hold ends";
    EXPECT_FALSE(elsewhere.isCacheStale()) << "a window of another floor";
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

TEST(SceneRedraw, TheThreeDWindowsOfTheFloorRebuildTheirScenesAsTheObjectAsks)
{
    // Each row: one invalidation of a line of floor 1 in a fresh document,
    // after an updating one in mode -1 when the 3D data are to be due.
    struct Case {
        const char* what;
        bool dueBefore;
        int32_t mode;
        bool update;
        bool withObject;
        bool rebuilt;
        bool sceneDrawnWhole;
    };
    const Case cases[] = {
        {"an update in area mode", false, -1, true, true, true, false},
        {"an area without update", false, -1, false, true, false, false},
        {"whole mode with update", false, 2, true, true, true, true},
        {"whole mode, nothing due", false, 2, false, true, false, false},
        {"whole mode, due before", true, 2, false, true, true, true},
        {"whole floor, due before", true, 2, false, false, true, true},
        {"whole floor, nothing due", false, 2, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SheetRedrawSceneFixture f;
        CountingLine line(pvector(Location2(5.0, 10.0), Location2(15.0, 10.0)));
        plan* floor = f.document.getFloorPlan(1);
        if (c.dueBefore) {
            floor->invalidateObject(&line, -1, true);
            EXPECT_TRUE(f.document.are3DScenesDue());
        }
        const int32_t floorBuilds = f.floorScene.getRebuildCount();
        const int32_t wholeBuilds = f.wholeScene.getRebuildCount();
        f.floorScene.setStateFlags(0);
        f.markAllPainted();

        floor->invalidateObject(c.withObject ? &line : nullptr, c.mode, c.update);

        const int more = c.rebuilt ? 1 : 0;
        EXPECT_EQ(f.floorScene.getRebuildCount(), floorBuilds + more);
        EXPECT_EQ(f.wholeScene.getRebuildCount(), wholeBuilds + more) << "the whole building holds floor 1";
        EXPECT_EQ(f.groundScene.getRebuildCount(), 0) << "a scene of another floor is left alone";
        EXPECT_EQ((f.floorScene.getStateFlags() & kSceneRebuilt) != 0, c.rebuilt);
        EXPECT_FALSE(f.groundWindow.isCacheStale());
        if (c.mode == 2) {
            EXPECT_EQ(f.floorWindow.isCacheStale() && !f.floorView->hasInvalidArea(), c.sceneDrawnWhole);
            EXPECT_TRUE(f.planWindow.isCacheStale()) << "a plan view is drawn whole in mode 2";
            EXPECT_FALSE(f.planView->hasInvalidArea());
            EXPECT_FALSE(f.document.are3DScenesDue()) << "mode 2 takes what was due";
        }
        if (c.mode == 2 && c.withObject && !c.sceneDrawnWhole) {
            EXPECT_TRUE(f.floorView->hasInvalidArea()) << "the object's area waits in the scene's view";
        }
        if (c.mode == -1) {
            // With update the areas are drawn at once, in the 3D views too.
            EXPECT_EQ(f.floorWindow.isCacheStale(), c.update);
            EXPECT_EQ(f.floorView->hasInvalidArea(), !c.update);
            EXPECT_EQ(f.document.are3DScenesDue(), c.update || c.dueBefore);
        }
    }
}

TEST(SceneRedraw, AThreeDWindowMarksTheObjectWhereItsProjectionShowsIt)
{
    SheetRedrawSceneFixture f;
    // Two 3D views of floor 1 that see the floor from different places.
    TestWindow other{true};
    TovelView& second = f.open3D(4, f.floorScene, other);
    f.floorView->getDevTrans3().setDefaultView();
    second.getDevTrans3().placeCamera(Location3(25.0, 10.0, 0.0), 300.0, 30.0, 20.0);
    f.markAllPainted();
    other.markPainted();
    second.clearInvalidArea();
    const Location2 start(5.0, 10.0);
    const Location2 end(45.0, 10.0);
    CountingLine line(pvector(start, end));
    f.document.getFloorPlan(1)->invalidateObject(&line, -1, false);
    for (TovelView* view : {f.floorView, &second}) {
        ASSERT_TRUE(view->hasInvalidArea());
        const double* area = view->getInvalidArea();
        const Location3 a = view->getDevTrans3().planToDevice3(Location3(start.x, start.y, 0.0));
        const Location3 b = view->getDevTrans3().planToDevice3(Location3(end.x, end.y, 0.0));
        // The projected ends lie inside, with no more than the drawing
        // margin and a pixel about them.
        for (const auto& [low, high, lowEdge, highEdge] :
             {std::tuple(std::min(a.x, b.x), std::max(a.x, b.x), area[0], area[2]),
              std::tuple(std::min(a.y, b.y), std::max(a.y, b.y), area[1], area[3])}) {
            EXPECT_LE(lowEdge, low);
            EXPECT_GE(highEdge, high);
            EXPECT_LE((highEdge - lowEdge) - (high - low), 12.0);
        }
    }
    EXPECT_NE(f.floorView->getInvalidArea()[0], second.getInvalidArea()[0]) << "each view its own projection";
    second.setViewScene(nullptr);
}

TEST(SceneRedraw, ACameraThatMovedAimsItsViewAgain)
{
    SheetRedrawSceneFixture f;
    camera moved(&f.document, false, camera::Position{}, 9, 0);
    moved.setPerspective(true);
    moved.setPosition(Location2(0.0, 0.0));
    moved.setDirection(Vector2(1.0, 0.0, 100.0));
    moved.setEyeElevation(60.0);
    f.floorScene.setCamera(&moved);
    Line line(pvector(Location2(5.0, 10.0), Location2(15.0, 10.0)));

    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed);
        moved.setRefreshFlags(changed ? camera::kRefreshView : 0);
        f.floorView->getDevTrans3() = devTrans3();
        const Location3 before = f.floorView->getDevTrans3().getViewOffset();
        const int32_t builds = f.floorScene.getRebuildCount();
        f.document.getFloorPlan(1)->invalidateObject(&line, -1, false);
        EXPECT_EQ((moved.getRefreshFlags() & camera::kRefreshView) != 0, false);
        const Location3& after = f.floorView->getDevTrans3().getViewOffset();
        EXPECT_EQ(after.x != before.x || after.y != before.y || after.z != before.z, changed)
            << "the view takes the camera's place only after it moved";
        EXPECT_EQ(f.floorScene.getRebuildCount(), builds + (changed ? 1 : 0));
    }
    f.floorScene.setCamera(nullptr);
}

TEST(SceneRedraw, TheWholeDocumentDrawnAgainRebuildsTheScenesOnlyWhenDue)
{
    SheetRedrawSceneFixture f;
    f.document.invalidateAllWindows();
    EXPECT_EQ(f.floorScene.getRebuildCount(), 0);
    EXPECT_TRUE(f.floorWindow.isCacheStale());
    Line line(pvector(Location2(5.0, 10.0), Location2(15.0, 10.0)));
    f.document.getFloorPlan(1)->invalidateObject(&line, -1, true);
    const int32_t afterUpdate = f.groundScene.getRebuildCount();
    f.document.invalidateAllWindows();
    EXPECT_EQ(f.groundScene.getRebuildCount(), afterUpdate + 1) << "every scene of the document";
    EXPECT_FALSE(f.document.are3DScenesDue());
    f.document.invalidateAllWindows();
    EXPECT_EQ(f.groundScene.getRebuildCount(), afterUpdate + 1) << "nothing was due again";
}

TEST(ApplyDefaults, TheTerrainOfTheViewsPlanRefreshesAndOnlyFlaggedRebuildsRun)
{
    struct Case {
        const char* what;
        bool terrain;
        uint8_t buildFlags;
        int refreshes;
        bool rebuilt;
    };
    const Case cases[] = {
        {"all valid, no terrain", false, 7, 0, false},
        {"all valid, a terrain", true, 7, 1, false},
        {"rooms invalid", true, 6, 1, true},
        {"decks owed, no terrain", false, 3, 0, true},
    };
    for (const bool threeD : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (threeD ? " (3D view)" : " (plan view)"));
            SheetRedrawSceneFixture f;
            auto terrain = std::make_unique<TerrainSpace::Terrain>();
            terrain->joinPlan(f.document.getFloorPlan(1));
            if (c.terrain) {
                f.document.getGenInfo()->setTerrain(terrain.get());
            }
            f.document.getGenInfo()->setBuildFlags(c.buildFlags);
            TovelView* view = threeD ? f.floorView : f.planView;
            TestWindow& window = threeD ? f.floorWindow : f.planWindow;
            const int refreshesBefore = window.refreshes;
            std::vector<std::string> steps;
            const StepRecorder previous =
                setStepRecorder([&steps](const std::string& step) { steps.push_back(step); });
            testing::internal::CaptureStderr();
            f.document.applyDefaults(view);
            const std::string report = testing::internal::GetCapturedStderr();
            setStepRecorder(previous);
            f.document.getGenInfo()->setTerrain(nullptr);

            int refreshes = 0;
            for (const std::string& step : steps) {
                refreshes += step == "Terrain::refresh" ? 1 : 0;
            }
            EXPECT_EQ(refreshes, c.refreshes);
            EXPECT_EQ(report.find("BuildRoofFloorsCeilings") != std::string::npos, c.rebuilt) << report;
            EXPECT_EQ(f.document.getGenInfo()->getBuildFlags() & 7, c.rebuilt ? 7 : c.buildFlags & 7);
            if (!c.rebuilt) {
                EXPECT_EQ(window.refreshes, refreshesBefore) << "nothing asks for drawing before a paint";
            }
        }
    }
}
