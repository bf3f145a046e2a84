// A floor's bounds, the order in which it paints its kinds of objects, its
// hit-test passes and the selection by rectangle.
#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "cad/cadDetail.h"
#include "document/Document.h"
#include "document/PlanObjects.h"
#include "document/SheetExtents.h"
#include "document/cadPlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/DrawFixture.h"
#include "foundation/BoundingBox.h"
#include "foundation/TransformTypes.h"
#include "foundation/devTrans.h"
#include "images/printContext.h"
#include "images/sheetSetup.h"
#include "foundation/pvector.h"
#include "model/FindInfo.h"
#include "model/layerSet.h"
#include "model/lobject.h"
#include "openings/door.h"
#include "rooms/room.h"
#include "roof/RoofPlaneFixture.h"
#include "terrain/Road.h"
#include "view3d/camera.h"
#include "wall/Wall.h"

namespace {

using draw_test::rgb;

// Every drawing the test objects do, in order.
std::vector<std::string>& drawLog()
{
    // A function-local static is built on first use and outlives each test, so the fixture's
    // constructor empties it, and tests that draw in a loop clear it again before each case.
    static std::vector<std::string> log;
    return log;
}

// Objects that paint a device rectangle in their colour and log their name.
struct Paint {
    std::string name;
    // Value-initialised to zeros, so an object given just a name has right equal to left and
    // paints nothing.
    ContextRect area{};
    rgbColor colour{0, 0, 0};
    void paint(drawingContext& context) const
    {
        // The name is logged before the area is looked at, so order tests can do without
        // rectangles and pixels.
        drawLog().push_back(name);
        if (area.right > area.left) {
            context.fillRectColor(area, colour);
        }
    }
};

// Objects at a fixed distance from any search point.
constexpr double kHitDistance = 1.0;

// Replaces the wall's drawing, hit-testing and measuring with fixed answers, so that a test's
// result depends on how the floor calls the wall and not on wall geometry.
class PaintedWall : public Wall {
public:
    PaintedWall(Paint paint, const pvector& line) : mPaint(std::move(paint)) { setReferenceLine(line); }
    void drawObject(drawingContext& context) override { mPaint.paint(context); }
    // Sets the distance and nothing else. The object pointer that FloorSearch::found() reads from
    // each result has to be filled in on the floor's side of the search.
    void findHit(FindInfo&, FindInfoResult& result) override { result.mDistance = kHitDistance; }
    void addToBounds(TovelView*, BoundingBox& box) const override
    {
        // Counts real measurements. A floor that answers from its cache leaves this number
        // unchanged, which is how the bounds test tells the two apart.
        ++boundsCalls;
        box.extendSegment(getReferenceLine());
    }
    // Mutable because addToBounds() is const and still has to count.
    mutable int boundsCalls = 0;

private:
    Paint mPaint;
};

class PaintedCabinet : public cabinet {
public:
    // The tests use kinds 0 and 1 for cabinets drawn in the base group, 2 for wall cabinets and 4
    // for soffits. With first set, the cabinet goes ahead of all those groups whatever its kind.
    PaintedCabinet(Paint paint, const pvector& depthLine, uint8_t kind, bool first = false)
        : mPaint(std::move(paint)), mFirst(first)
    {
        setDepthLine(depthLine);
        setKind(kind);
    }
    void draw(drawingContext& context) override { mPaint.paint(context); }
    // The paint stands for the whole cabinet, its label included.
    void drawLabel(drawingContext&) override {}
    bool drawsFirst() const override { return mFirst; }
    bool isExcludedFromHitTest() const override { return excluded; }
    void addToBounds(TovelView*, BoundingBox& box) const override { box.extendSegment(getDepthLine()); }
    void findHit(FindInfo&, FindInfoResult& result) override { result.mDistance = kHitDistance; }
    // Public and read at call time, so a test can exclude the cabinet after constructing it.
    bool excluded = false;

private:
    Paint mPaint;
    bool mFirst;
};

// Paints through drawFill() alone, so a log entry or pixel from this room shows that the floor ran
// its fill pass.
class PaintedRoom : public room {
public:
    explicit PaintedRoom(Paint paint) : mPaint(std::move(paint))
    {
        setFill(true);
        setRoomType(3);
    }
    void drawFill(drawingContext& context) override { mPaint.paint(context); }

private:
    Paint mPaint;
};

class HitCamera : public camera {
public:
    explicit HitCamera(Document* document) : camera(document) {}
    void findHit(FindInfo&, FindInfoResult& result) override { result.mDistance = kHitDistance; }
};

// A short line near the plan origin, which every window of the tests shows.
pvector nearOrigin(double x = 10.0)
{
    // A vertical segment 5 long, starting on y = 0. With the default x of 10 it lies inside the
    // fixture's 200 by 120 clip; other values of x move it sideways out of the window.
    return pvector(Location2(x, 0.0), Location2(x, 5.0));
}

// One document with floor 1 in it, and a scene to draw into. Members are destroyed in reverse
// order, so the scene, whose view points at the document, goes before the document does.
struct FloorFixture : ::testing::Test {
    FloorFixture()
    {
        drawLog().clear();
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        // The plan was handed over as a unique_ptr, so this is a borrowed pointer, fetched back
        // after the move and usable while the document keeps that floor.
        floor = document.getFloorPlan(1);
        scene.view.setDocument(&document);
    }
    Document document;
    plan* floor = nullptr;
    draw_test::Scene scene{200, 120};
    // The same size as the scene's 200 by 120 target.
    const DoubleRect clip{0.0, 0.0, 200.0, 120.0};
};

// --- Bounds ------------------------------------------------------------------------------------

TEST_F(FloorFixture, BoundsAnswerTheCacheForTheSameModeUntilInvalidated)
{
    // The raw pointer is kept beside the floor's own so that the test can read boundsCalls later.
    auto* wall = new PaintedWall({"wall"}, pvector(Location2(1, 2), Location2(11, 7)));
    floor->getWalls().setAt(0, wall);
    // The constructor argument is the mode the cache is kept for: 1 here, 3 further down.
    BoundingBox first(1);
    floor->addToBounds(&scene.view, first);
    ASSERT_TRUE(first.isValid());
    EXPECT_EQ(first.minX, 1.0);
    EXPECT_EQ(first.maxY, 7.0);

    // A second record holding other values gets the cached one, unmeasured.
    BoundingBox second(1);
    // If the floor merely extended the record it was given, minX would stay at -500. Equality with
    // the first record shows that the cached values replace what was there.
    second.extendXY(Location2(-500, -500));
    floor->addToBounds(&scene.view, second);
    EXPECT_EQ(second, first);
    EXPECT_EQ(wall->boundsCalls, 1);

    // Another mode measures again, as does a floor that changed.
    BoundingBox flat(3);
    floor->addToBounds(&scene.view, flat);
    EXPECT_EQ(wall->boundsCalls, 2);
    // The mode stays 3, so without this call the next request would be answered from the cache and
    // the count would stay at 2.
    floor->invalidateBounds();
    BoundingBox again(3);
    floor->addToBounds(&scene.view, again);
    EXPECT_EQ(wall->boundsCalls, 3);
}

// An object of the floor's picture (a roof plane, a platform) that covers a
// given stretch.
class BoxedObject : public lobject {
public:
    // Derives straight from lobject, so it stands for a picture object that is not a roof plane.
    explicit BoxedObject(const pvector& extent) : mExtent(extent) {}
    void addToBounds(TovelView*, BoundingBox& box) const override { box.extendSegment(mExtent); }

private:
    pvector mExtent;
};

// A foundation floor's extent is its walls and the outer roof planes on
// it; nothing else of its picture counts.
TEST_F(FloorFixture, AFoundationsExtentTakesInItsWallsAndTheRoofPlanesOnIt)
{
    floor->setFloorNumber(1);
    floor->setFoundationFloor(true);
    floor->getWalls().setAt(0, new PaintedWall({"wall"}, pvector(Location2(1, 2), Location2(11, 7))));
    // Far to the right of the wall: if it counted, maxX would be 320 instead of 11.
    floor->getPicture().addObject(new BoxedObject(pvector(Location2(300, -40), Location2(320, -20))));
    BoundingBox walls(0);
    floor->addToBounds(&scene.view, walls);
    ASSERT_TRUE(walls.isValid());
    EXPECT_EQ(walls.maxX, 11.0) << "a picture object that is no roof plane counts";

    // The picture takes a raw pointer, so the fixture's smart pointer gives up its hold with
    // release().
    floor->getPicture().addObject(roof_test::rectanglePlane(40.0, 30.0, 0.5, 100.0).release());
    // The earlier request in mode 0 filled the cache, so without this the new plane would go
    // unnoticed.
    floor->invalidateBounds();
    BoundingBox box(0);
    floor->addToBounds(&scene.view, box);
    ASSERT_TRUE(box.isValid());
    // The plane accounts for x from 0 to 40 and for y down to -30, while maxY stays at the wall's
    // 7. The box is therefore the union of both, still without the object at x = 300.
    EXPECT_NEAR(box.minX, 0.0, 1e-9);
    EXPECT_NEAR(box.maxX, 40.0, 1e-9);
    EXPECT_NEAR(box.minY, -30.0, 1e-9);
    EXPECT_NEAR(box.maxY, 7.0, 1e-9);
}

TEST_F(FloorFixture, TheSheetExtentsTakeInWhatTheFloorDrawsBesideItsWalls)
{
    // Fill Window fits the window to these extents: a roof plane's overhang
    // and a cabinet outside the walls must be inside them.
    floor->getWalls().setAt(0, new PaintedWall({"wall"}, pvector(Location2(1, 2), Location2(11, 7))));
    floor->getPicture().addObject(new BoxedObject(pvector(Location2(300, -40), Location2(320, -20))));
    // Lies left of and above everything else, so it decides minX (-200) and maxY (50), while the
    // picture object decides maxX (320) and minY (-40). None of the four sides comes from the
    // wall, so leaving out either kind of object fails the test.
    floor->getCabinets().setAt(0, new PaintedCabinet({"cabinet"}, pvector(Location2(-200, 50), Location2(-190, 50)), 1));
    floor->invalidateBounds();
    BoundingBox box(0);
    ASSERT_TRUE(getSheetExtents(*floor, scene.view, box));
    EXPECT_EQ(box.minX, -200.0);
    EXPECT_EQ(box.maxX, 320.0);
    EXPECT_EQ(box.minY, -40.0);
    EXPECT_EQ(box.maxY, 50.0);
}

// An object with a label beside it that keeps its width on the screen, as
// an object's name drawn at a fixed size does: its plan width shrinks as the
// view zooms in.
class ScreenLabelledObject : public lobject {
public:
    ScreenLabelledObject(const pvector& extent, double labelPixels) : mExtent(extent), mLabelPixels(labelPixels) {}
    void addToBounds(TovelView* view, BoundingBox& box) const override
    {
        box.extendSegment(mExtent);
        // Without a view there is no scale to turn pixels into plan units, so the extent is given
        // without its label.
        if (view != nullptr) {
            // Pixels per plan unit, made positive so that a mirrored axis cannot turn the label's
            // width negative. A label of 20 pixels takes 200 plan units at a scale of 0.1 but just
            // 2 at a scale of 10.
            const double scale = std::fabs(view->getTransform().getScaleX());
            const Location2 end = mExtent.getEndPoint(ENDV);
            box.extendXY(Location2(end.x + mLabelPixels / scale, end.y));
        }
    }

private:
    pvector mExtent;
    double mLabelPixels;
};

// Fill Window: the drawing with a margin of a fortieth of its larger side
// fills the window, centred, and the view fitted is the same from any scale
// it showed before, labels of a size on the screen included.
TEST_F(FloorFixture, FillingTheWindowGivesOneViewWhateverTheScaleBefore)
{
    // The drawing is 200 wide and 20 high without its label, which extends it to the right from x
    // = 100. Since the label's plan width depends on the scale, the extents change with the very
    // fit that is computed from them.
    floor->getPicture().addObject(
        new ScreenLabelledObject(pvector(Location2(-100, -10), Location2(100, 10)), 20.0));
    struct Start {
        double planWidth;
        double planHeight;
    };
    // All three have the window's 5 to 3 shape. They start far zoomed out, far zoomed in and in
    // between, so the label is at first much too wide, much too narrow or moderately off.
    const Start starts[] = {{2000.0, 1200.0}, {20.0, 12.0}, {400.0, 240.0}};
    std::vector<double> scales;
    for (const Start& start : starts) {
        scene.view.setTransform2D(devTrans(200.0, 120.0, start.planWidth, start.planHeight));
        // The view's scale has just changed, and bounds measured at the previous scale would hold
        // the wrong label width.
        floor->refresh();
        ASSERT_TRUE(fitSheetToView(*floor, scene.view)) << start.planWidth;
        scales.push_back(scene.view.getTransform().getScaleX());
        // The extents at the fitted scale span the width but for the margins
        // (the drawing is wider than the window's shape), centred up and down.
        floor->refresh();
        DoubleRect shown;
        ASSERT_TRUE(getSheetDeviceExtents(*floor, scene.view, shown));
        // With a margin of w / 40 on both sides, a drawing w pixels wide fills w * 42 / 40 = 200
        // pixels. So w is about 190.5 and each margin is 200 / 42, about 4.76 pixels.
        const double margin = 200.0 / 42.0;
        EXPECT_NEAR(shown.x0, margin, 1e-4) << start.planWidth;
        EXPECT_NEAR(shown.x1, 200.0 - margin, 1e-4) << start.planWidth;
        // Half of the window's height of 120. The fitted drawing is far lower than the window, so
        // the spare height must be shared equally above and below.
        EXPECT_NEAR((shown.y0 + shown.y1) / 2.0, 60.0, 1e-4) << start.planWidth;
    }
    for (const double scale : scales) {
        // The tolerance is relative to the scale itself, so it allows a tiny remainder from the
        // fitting but no dependence on the starting view.
        EXPECT_NEAR(scale, scales.front(), 1e-7 * scales.front());
    }

    // An empty sheet leaves the view as it was.
    Document other;
    other.setGenInfo(std::make_unique<genPlanInfo>(&other));
    other.setFloorPlan(1, std::make_unique<plan>(&other));
    // A scale not used by the loop above, so a view left over from an earlier fit could not pass
    // for an unchanged one.
    const devTrans before(200.0, 120.0, 50.0, 30.0);
    scene.view.setTransform2D(before);
    EXPECT_FALSE(fitSheetToView(*other.getFloorPlan(1), scene.view));
    EXPECT_EQ(scene.view.getTransform().getScaleX(), before.getScaleX());
}

// --- Drawing order -----------------------------------------------------------------------------

TEST_F(FloorFixture, CabinetsDrawInTheirGroupsFirstBaseWallThenSoffits)
{
    // The slots are filled out of drawing order on purpose, so drawing by slot number would fail.
    // Within the base group the slot order does hold: slot 2 comes before slot 4.
    floor->getCabinets().setAt(0, new PaintedCabinet({"wall cabinet"}, nearOrigin(), 2));
    floor->getCabinets().setAt(1, new PaintedCabinet({"soffit"}, nearOrigin(), 4));
    floor->getCabinets().setAt(2, new PaintedCabinet({"base"}, nearOrigin(), 0));
    // Has the same kind as the plain base cabinet in slot 2, so its place at the front can come
    // from drawsFirst() alone.
    floor->getCabinets().setAt(3, new PaintedCabinet({"under all"}, nearOrigin(), 0, true));
    floor->getCabinets().setAt(4, new PaintedCabinet({"second base"}, nearOrigin(), 1));
    floor->drawCabinets(scene.context, clip);
    EXPECT_EQ(drawLog(), (std::vector<std::string>{"under all", "base", "second base", "wall cabinet", "soffit"}));
}

TEST_F(FloorFixture, DrawingAreasReachTheirMarginBeyondTheWindow)
{
    // Length unit 1 (imperial): walls draw up to 37 beyond the window's
    // right side, cabinets up to 27.
    struct Case {
        double beyond;
        bool wallDrawn;
        bool cabinetDrawn;
    };
    // The distances lie one unit to either side of both limits: 26 and 28 around the cabinets' 27,
    // 36 and 38 around the walls' 37.
    for (const Case c : {Case{26.0, true, true}, Case{28.0, true, false}, Case{36.0, true, false},
                         Case{38.0, false, false}}) {
        drawLog().clear();
        // A fresh document for each case keeps objects and cached bounds of the previous distance
        // out of this one.
        Document local;
        local.setGenInfo(std::make_unique<genPlanInfo>(&local));
        local.setFloorPlan(1, std::make_unique<plan>(&local));
        plan& one = *local.getFloorPlan(1);
        // With the clip ending at 200, the first case puts both objects at x = 226.
        const double x = clip.x1 + c.beyond;
        one.getWalls().setAt(0, new PaintedWall({"wall"}, nearOrigin(x)));
        // Shallower than 47 integer units: only its own line counts.
        one.getCabinets().setAt(0, new PaintedCabinet({"cabinet"}, pvector(Location2(x, 0), Location2(x, 2)), 0));
        one.draw(scene.context, clip);
        const auto drawn = [](const std::string& name) {
            // Exactly one entry is asked for, so an object painted twice in one pass fails as
            // well.
            return std::count(drawLog().begin(), drawLog().end(), name) == 1;
        };
        EXPECT_EQ(drawn("wall"), c.wallDrawn) << c.beyond;
        EXPECT_EQ(drawn("cabinet"), c.cabinetDrawn) << c.beyond;
    }
}

TEST_F(FloorFixture, AllVisibleWallsDrawButOnlyTheCapacityIsNumbered)
{
    // Five more than the 1000 entries of the number array. With one slot emptied, 1004 walls
    // remain to be drawn, still more than the array can hold.
    constexpr int32_t kWalls = 1005;
    for (int32_t i = 0; i < kWalls; ++i) {
        floor->getWalls().setAt(i, new PaintedWall({"wall"}, nearOrigin()));
    }
    // An empty slot takes no number.
    delete floor->getWalls().getAt(3);
    // The wall was deleted just before, so the slot must be cleared before any pass walks the list
    // and meets the dangling pointer.
    floor->getWalls().setAt(3, nullptr);
    VisibleRect area{-100.0, 100.0, -100.0, 100.0, 0.0};
    std::vector<int32_t> numbers(1000, -1);
    // The result counts the entries written and stops at the capacity, while the log shows that
    // drawing goes on for the walls that got no entry.
    EXPECT_EQ(floor->drawWalls(scene.context, area, numbers.data(), 1000), 1000);
    EXPECT_EQ(drawLog().size(), size_t(kWalls - 1));
    EXPECT_EQ(numbers[2], 2);
    // The entries are slot indexes packed without gaps. Slot 3 is empty, so entry 3 holds slot 4,
    // and from there each entry is one ahead of its position, up to slot 1000 in entry 999.
    EXPECT_EQ(numbers[3], 4);
    EXPECT_EQ(numbers[999], 1000);
}

TEST_F(FloorFixture, AWallOutsideTheWindowDrawsWhenItsDoorSwingsIntoIt)
{
    // The wall runs along y = 0; the window lies 200 to 1000 to its right
    // (below, as the wall points along +x). A deep door on the right side
    // reaches in; on the left it does not, nor a shallow one.
    struct Case {
        int16_t side;
        double depth;
        int32_t counted;
    };
    // From the wall at y = 0, a door 250 deep on side 1 reaches y = -250, past the window's upper
    // edge at -200. A depth of 10 ends at -10, and side 0 opens towards positive y, away from the
    // window.
    for (const Case c : {Case{1, 250.0, 1}, Case{0, 250.0, 0}, Case{1, 10.0, 0}}) {
        drawLog().clear();
        Document local;
        local.setGenInfo(std::make_unique<genPlanInfo>(&local));
        local.setFloorPlan(1, std::make_unique<plan>(&local));
        plan& one = *local.getFloorPlan(1);
        auto* wall = new PaintedWall({"wall"}, pvector(Location2(0, 0), Location2(100, 0)));
        auto* swing = new door(&local);
        swing->setPositionAlong(50.0);
        swing->setWidth(30.0);
        swing->setDepth(c.depth);
        swing->setSide(c.side);
        // The link is made in both directions: the door knows its wall, and the wall's opening
        // list holds the door.
        swing->setWall(wall);
        wall->getOpeningList().push_back(swing);
        one.getWalls().setAt(0, wall);
        // The order is x from and to, then y from and to, so the window covers x from 0 to 100 and
        // y from -1000 to -200.
        VisibleRect area{0.0, 100.0, -1000.0, -200.0, 0.0};
        int32_t numbers[4] = {-1, -1, -1, -1};
        EXPECT_EQ(one.drawWalls(scene.context, area, numbers, 4), c.counted) << c.side << " " << c.depth;
        EXPECT_EQ(drawLog().size(), size_t(c.counted)) << c.side << " " << c.depth;
        // The single wall sits in slot 0. When it is not drawn, the entry must keep its initial
        // -1.
        EXPECT_EQ(numbers[0], c.counted == 1 ? 0 : -1);
    }
}

// Room fills paint under walls, cabinets over them; the reference floor
// covers the floor unless display setting 85 puts it underneath.
TEST_F(FloorFixture, PixelsShowFillsUnderWallsCabinetsOverThemAndTheReferenceFloor)
{
    const rgbColor red(255, 0, 0);
    const rgbColor blue(0, 0, 255);
    const rgbColor green(0, 160, 0);
    const rgbColor yellow(255, 255, 0);
    // The rectangles overlap in steps along the diagonal, so a few sample points are enough to
    // tell which layer ends on top: the fill covers 20 to 80, the wall 40 to 60, the cabinet 50 to
    // 70 and the reference floor's fill 0 to 45.
    floor->getRooms().setAt(0, new PaintedRoom({"fill", ContextRect{20, 20, 80, 80}, red}));
    floor->getWalls().setAt(0, new PaintedWall({"wall", ContextRect{40, 40, 60, 60}, blue}, nearOrigin()));
    floor->getCabinets().setAt(0,
                               new PaintedCabinet({"cabinet", ContextRect{50, 50, 70, 70}, green}, nearOrigin(), 0));
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    plan& reference = *document.getFloorPlan(2);
    reference.getRooms().setAt(0, new PaintedRoom({"reference", ContextRect{0, 0, 45, 45}, yellow}));

    struct Case {
        bool referenceShown;
        bool referenceBelow;
        // The point (42, 42) lies in the fill, the wall and the reference fill at once. It shows
        // the wall's blue unless the reference floor is drawn on top, which makes it yellow.
        uint32_t at42;
    };
    for (const Case c : {Case{false, false, rgb(0, 0, 255)}, Case{true, false, rgb(255, 255, 0)},
                         Case{true, true, rgb(0, 0, 255)}}) {
        // Each case draws into its own target, so no colour is left over from the case before.
        draw_test::Target target(200, 120);
        windContext context(&scene.view, target.holder);
        context.setLayerGroup(&scene.layers.mGroup);
        scene.view.setShowReference(c.referenceShown);
        scene.view.setReferenceFloor(2);
        floor->setDisplayOption(85, c.referenceBelow);
        floor->draw(context, clip);
        // Inside this floor's fill and the reference fill but outside the wall, so the colour
        // tells which of the two fills came last.
        EXPECT_EQ(target.at(25, 25), c.referenceShown && !c.referenceBelow ? rgb(255, 255, 0) : rgb(255, 0, 0));
        // Covered by the reference fill alone, so it is yellow whether that floor is drawn above
        // or below.
        EXPECT_EQ(target.at(5, 5), c.referenceShown ? rgb(255, 255, 0) : draw_test::kWhite);
        EXPECT_EQ(target.at(42, 42), c.at42) << c.referenceShown << c.referenceBelow;
        // Beyond the reference fill and left of the cabinet, this point has the wall over the room
        // fill. The next points add the cabinet, then leave just the fill, then nothing at all.
        EXPECT_EQ(target.at(45, 55), rgb(0, 0, 255));
        EXPECT_EQ(target.at(55, 55), rgb(0, 160, 0));
        EXPECT_EQ(target.at(75, 75), rgb(255, 0, 0));
        EXPECT_EQ(target.at(90, 90), draw_test::kWhite);
        // The view's reference display is its own again.
        EXPECT_EQ(scene.view.isShowingReference(), c.referenceShown);
    }
}

// --- Hit tests and rectangles ------------------------------------------------------------------

struct FloorSearch : FloorFixture {
    std::vector<lobject*> found(FindInfo& query)
    {
        std::vector<lobject*> objects;
        for (const FindInfoResult& hit : query.getResults()) {
            objects.push_back(hit.mObject);
        }
        return objects;
    }
    FindInfo query() const
    {
        FindInfo info(5.0);
        // The query holds a bare pointer. The fixture's shared_ptr keeps the layer set alive while
        // the query is used.
        info.mLayerSet = layers.get();
        return info;
    }
    // Initialised after the base fixture is complete, so the scene's view already exists here.
    std::shared_ptr<layerSet> layers = scene.view.getLayerSet();
};

TEST_F(FloorSearch, ExcludedCabinetsAndCamerasWithAnOpenViewAreNeverFound)
{
    auto* wall = new PaintedWall({"wall"}, nearOrigin());
    auto* kept = new PaintedCabinet({"kept"}, nearOrigin(), 0);
    auto* excluded = new PaintedCabinet({"excluded"}, nearOrigin(), 0);
    // Placed in the slot before the kept cabinet, so a pass that stopped at an excluded cabinet,
    // instead of skipping it, would miss the other one.
    excluded->excluded = true;
    floor->getWalls().setAt(0, wall);
    floor->getCabinets().setAt(0, excluded);
    floor->getCabinets().setAt(1, kept);
    auto* free = new HitCamera(&document);
    auto* viewed = new HitCamera(&document);
    cadPlan showing(&document);
    TovelView open;
    showing.setLinkedView(&open);
    // This camera leads to a plan with a linked view, which is what keeps it out of the results.
    // The other camera has no plan and is found.
    viewed->setCadPlan(&showing);
    floor->getCameras().push_back(viewed);
    floor->getCameras().push_back(free);

    FindInfo search = query();
    floor->findObjects(search);
    const std::vector<lobject*> hits = found(search);
    // Together with the single count of each wanted object below, a total of three proves that
    // neither the excluded cabinet nor the viewed camera is among the hits.
    EXPECT_EQ(hits.size(), 3u);
    for (const lobject* wanted : {static_cast<lobject*>(wall), static_cast<lobject*>(kept),
                                  static_cast<lobject*>(free)}) {
        EXPECT_EQ(std::count(hits.begin(), hits.end(), wanted), 1);
    }
    // The plan is a local of this test, while the camera stays in the fixture's floor, so the link
    // has to be cut before the plan goes out of scope.
    viewed->setCadPlan(nullptr);
}

TEST_F(FloorSearch, EveryPassHandsOnTheSharedResults)
{
    floor->getWalls().setAt(0, new PaintedWall({"wall"}, nearOrigin()));
    floor->getCabinets().setAt(0, new PaintedCabinet({"cabinet"}, nearOrigin(), 0));
    FindInfo search = query();
    // The pass returns a FindInfo by value, and the next pass is given that one. The hits still
    // show up in the original query, so both must refer to one list of results.
    const FindInfo afterWalls = floor->findInWalls(search);
    EXPECT_EQ(search.getResults().size(), 1u);
    floor->findInCabinets(afterWalls);
    EXPECT_EQ(search.getResults().size(), 2u);
}

TEST_F(FloorSearch, ARectangleOverTwoUnrelatedObjectsSelectsOnlyTheFirst)
{
    auto* wall = new PaintedWall({"wall"}, nearOrigin());
    auto* cabinetInside = new PaintedCabinet({"cabinet"}, nearOrigin(), 0);
    wall->attachToPlan(floor);
    cabinetInside->attachToPlan(floor);
    floor->getWalls().setAt(0, wall);
    floor->getCabinets().setAt(0, cabinetInside);
    BoundingBox everywhere(2);
    everywhere.extendPoint(Location3(-1000, -1000, -1000));
    everywhere.extendPoint(Location3(1000, 1000, 1000));
    std::vector<lobject*> picked;
    floor->collectObjectsInRect(scene.view, everywhere, picked, {});
    // Both objects lie within the rectangle, so the cabinet is left out because it does not belong
    // with the wall already picked, not because it was missed.
    EXPECT_EQ(picked, (std::vector<lobject*>{wall}));
    // A filter that refuses the wall lets the cabinet come first.
    picked.clear();
    // Returning false refuses an object before it can become the first pick, so the refused wall
    // does not keep the cabinet out.
    floor->collectObjectsInRect(scene.view, everywhere, picked, [wall](lobject* object) { return object != wall; });
    EXPECT_EQ(picked, (std::vector<lobject*>{cabinetInside}));
}

TEST(RoadCompanions, OnlyRoadPiecesGoTogether)
{
    TerrainSpace::Road road(nullptr, 0, 0, 0);
    TerrainSpace::Road other(nullptr, 0, 0, 0);
    TerrainSpace::RoadMarking marking(1);
    room plain;
    EXPECT_TRUE(TerrainSpace::isRoadPolylineCompanion(other, road));
    // Companions need not be of the same class: a marking goes with a road, as another road does.
    EXPECT_TRUE(TerrainSpace::isRoadPolylineCompanion(marking, road));
    // The room is tried on either side, since a check of one argument alone would let one of the
    // two orders through.
    EXPECT_FALSE(TerrainSpace::isRoadPolylineCompanion(plain, road));
    EXPECT_FALSE(TerrainSpace::isRoadPolylineCompanion(road, plain));
    // An object is not its own companion, even though its type would qualify.
    EXPECT_FALSE(TerrainSpace::isRoadPolylineCompanion(road, road));
}

// --- Lists -------------------------------------------------------------------------------------

TEST_F(FloorFixture, CadDetailsOutsideTheListAreNull)
{
    auto* detail = new cadDetail(&document);
    const int32_t slot = floor->addCadDetail(detail);
    // The size is one past the last valid index, the nearest index that has to give null. Together
    // with -1 it tests both ends of the list.
    const int32_t count = floor->getCadDetails().size();
    EXPECT_EQ(floor->getCadDetail(slot), detail);
    EXPECT_EQ(floor->getCadDetail(-1), nullptr);
    EXPECT_EQ(floor->getCadDetail(count), nullptr);
}

// --- Printing ---------------------------------------------------------------------------------

// A sheet object that notes, when it is drawn, the states printing puts its
// floor in.
class PrintWatcher : public lobject {
public:
    PrintWatcher(const plan& floor, bool throws) : mFloor(floor), mThrows(throws) {}
    // Without this an unrelated visibility rule could keep draw() from being called, and there
    // would be nothing to note.
    bool isDisplayed(const drawingContext&) const override { return true; }
    void draw(drawingContext& context) override
    {
        // Counted, and the states noted, before the possible throw, so the failing cases can be
        // checked in the same way as the others.
        ++drawn;
        floorPrinting = mFloor.getOwnerFlagBit0();
        transformPrinting = context.getTransform().isPrinting();
        setupPrinting = mFloor.getSheetSetup().isPrinting();
        // The exception leaves from the middle of the floor's drawing, where the printing states
        // are set, so it shows whether they are put back on that path too.
        if (mThrows) {
            throw std::runtime_error("the printer went away");
        }
    }
    int drawn = 0;
    bool floorPrinting = false;
    bool transformPrinting = false;
    bool setupPrinting = false;

private:
    const plan& mFloor;
    bool mThrows;
};

TEST_F(FloorFixture, PrintingMarksTheFloorAndPutsItsStatesBackAfterwards)
{
    struct Case {
        bool floorBefore;
        bool setupBefore;
        bool contextAsks;
        bool throws;
    };
    // The rows vary the states before printing and the context's request, and two of them throw.
    // In the row with nothing set beforehand and a request, a state that is not put back shows up
    // as true where false is expected.
    const Case cases[] = {
        {false, false, false, false}, {false, false, true, false}, {true, true, false, false},
        {true, false, true, false},   {false, false, true, true},  {true, true, true, true},
    };
    for (const Case c : cases) {
        // Four digits in the order of the fields: 0011 is the case where the context asks and the
        // drawing throws.
        const std::string label = std::to_string(c.floorBefore) + std::to_string(c.setupBefore) +
                                  std::to_string(c.contextAsks) + std::to_string(c.throws);
        PrintWatcher watcher(*floor, c.throws);
        // The list gets the address of a local object, so it is cleared below before the watcher
        // goes out of scope at the end of the pass.
        floor->getAnnotationList().push_back(&watcher);
        floor->setOwnerFlagBit0(c.floorBefore);
        floor->getSheetSetup().setPrinting(c.setupBefore);
        printContext context;
        context.setMarksSheetSetup(c.contextAsks);
        // A separate copy, so the mark that printing leaves on it does not reach the scene's own
        // transform and the next case.
        devTrans transform = scene.context.getTransform();
        scene.context.setVisibleRect(ContextRect{clip.x0, clip.y0, clip.x1, clip.y1});
        if (c.throws) {
            EXPECT_THROW(floor->preparePrint(context, scene.context, transform), std::runtime_error) << label;
        } else {
            floor->preparePrint(context, scene.context, transform);
        }
        floor->getAnnotationList().clear();
        ASSERT_EQ(watcher.drawn, 1) << label;
        EXPECT_TRUE(watcher.floorPrinting) << label;
        EXPECT_TRUE(watcher.transformPrinting) << label;
        // The sheet setup is marked when the context asks for it. A mark that was there already
        // stays in place even when the context does not ask.
        EXPECT_EQ(watcher.setupPrinting, c.setupBefore || c.contextAsks) << label;
        EXPECT_EQ(floor->getOwnerFlagBit0(), c.floorBefore) << label;
        EXPECT_EQ(floor->getSheetSetup().isPrinting(), c.setupBefore) << label;
        // Unlike the floor and its sheet setup, the caller's transform is not put back: it is
        // still marked as printing afterwards, even when the drawing threw.
        EXPECT_TRUE(transform.isPrinting()) << label;
    }
}

TEST_F(FloorFixture, TheTwoOwnerFlagsAreSetApart)
{
    EXPECT_FALSE(floor->getOwnerFlagBit0());
    EXPECT_FALSE(floor->getOwnerFlagBit1());
    floor->setOwnerFlagBit1(true);
    floor->setOwnerFlagBit0(true);
    // Clears one flag while the other is set; the second half does the same with the roles
    // exchanged. Writing the whole value instead of one bit would fail in one of the two.
    floor->setOwnerFlagBit0(false);
    EXPECT_FALSE(floor->getOwnerFlagBit0());
    EXPECT_TRUE(floor->getOwnerFlagBit1());
    floor->setOwnerFlagBit0(true);
    floor->setOwnerFlagBit1(false);
    EXPECT_TRUE(floor->getOwnerFlagBit0());
    EXPECT_FALSE(floor->getOwnerFlagBit1());
}

} // namespace

// A marquee over a plain cabinet selects it: the cabinet's bounds are its
// box, so a rectangle over the box meets it and one beside it does not.
TEST_F(FloorSearch, AMarqueeAroundAPlainCabinetSelectsIt)
{
    auto* box = new cabinet(Location2(50, 40), 24 * 16, 24 * 16, 84 * 16, 54 * 16, floor);
    box->setKind(cabinet::kWall);
    // addCabinet() returns the number under which the floor keeps the cabinet, and the cabinet has
    // to carry the same one.
    box->setSequenceNumber(floor->addCabinet(box));
    struct Case {
        double minX, maxX;
        bool picked;
    };
    // The cabinet is placed at x = 50. The marquee from 45 to 55 lies well within the one from 30
    // to 70 and must pick it just the same, while the one from 0 to 30 ends before reaching it.
    for (const Case& c : {Case{30, 70, true}, Case{45, 55, true}, Case{0, 30, false}}) {
        BoundingBox marquee(2);
        // The y range of 0 to 100 takes in the cabinet's y of 40, and the heights run from -1000
        // to 1000, so x alone decides the outcome.
        marquee.extendPoint(Location3(c.minX, 0, -1000));
        marquee.extendPoint(Location3(c.maxX, 100, 1000));
        std::vector<lobject*> picked;
        floor->collectObjectsInRect(scene.view, marquee, picked, {});
        EXPECT_EQ(picked, c.picked ? std::vector<lobject*>{box} : std::vector<lobject*>{}) << c.maxX;
    }
}
