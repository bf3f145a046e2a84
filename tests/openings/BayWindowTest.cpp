// Bay windows: placing a new bay in a wall, the walls it builds from width,
// depth and side angle, the edits of width and depth, and its record in
// today's layout and in older ones.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "../draw/DrawFixture.h"
#include "common/ByteBuilder.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WallHeights.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "model/TaggedObjectStream.h"
#include "openings/bayWindow.h"
#include "openings/BumpOutWindow.h"
#include "openings/bowWindow.h"
#include "model/layerSet.h"
#include "model/FindInfo.h"
#include "openings/OpeningGableRanges.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "platform/platForm.h"
#include "roof/RoofPlanes.h"
#include "roof/RoofTestPlanes.h"
#include "rooms/WallPlanFixture.h"
#include "cad/picture.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"
#include "wall/WallTypeLines.h"
#include "wall/WallVertex.h"

namespace {

using testing_support::ReportWatch;

struct BayBytes : testing_support::LittleEndianBytes<BayBytes> {};

struct BayPlan {
    std::unique_ptr<Document> document = std::make_unique<Document>();
    plan* floor = nullptr;
    Wall* wall = nullptr;

    explicit BayPlan(double thickness = 6.0)
    {
        document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
        document->setFloorPlan(1, std::make_unique<plan>(document.get()));
        floor = document->getFloorPlan(1);
        wall = new Wall();
        wall->initFromLine(pvector(Location2(0, 0), Location2(240, 0)), {}, {}, thickness, floor, 8);
        wall->initForPlan(floor, floor);
        floor->getWalls().setAt(floor->getWalls().getFirstFree(), wall);
    }

    // A bay placed at 120 on side 0, listed by the wall.
    bayWindow* place(double requested, int16_t side = 0)
    {
        auto* bay = new bayWindow(document.get(), 120.0, requested, side, wall);
        wall->addOpening(bay, 0, true);
        return bay;
    }

    // The wall standing from 0 to 108 and a bay placed into it at 120 on
    // side 0, its top at 80.
    bayWindow* placeUnderTallWall(double requested)
    {
        testing_support::setWallHeights(*wall, 0.0, 108.0);
        bayWindow* bay = place(requested);
        wall->update(Wall::kUpdateInPlan);
        testing_support::setWallHeights(*wall, 0.0, 108.0);
        bay->setTopHeight(80 * 16);
        bay->updateWallHeights();
        return bay;
    }
};

double lengthOf(const Wall& wall)
{
    return wall.getLength();
}

// Each of the bay's units stands in the middle of its wall's span, no wider
// than the span and wider than the least given (the side walls' and the
// front's).
void expectUnitsInTheirSpans(const bayWindow& bay, double sideLeast, double frontLeast)
{
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(::testing::Message() << "wall " << i);
        double centre = 0.0;
        double available = 0.0;
        ASSERT_TRUE(bay.getWallSpan(i, 0, centre, available));
        const nwindow* window = bay.getElement(i);
        ASSERT_NE(window, nullptr);
        EXPECT_GT(window->getWidth(), i == bayWindow::CENTRAL ? frontLeast : sideLeast);
        EXPECT_LE(window->getWidth(), available + 1e-9);
        EXPECT_NEAR(window->getPositionAlong(), centre, 1e-9);
    }
}

} // namespace

TEST(BayPlacing, TheRequestedWidthDecidesWhetherAndHowWideAndDeepTheBayIs)
{
    UnitSystemGuard units(false);
    struct Case {
        double requested;
        bool refused;
        double width;
        double depth;
        bool widened;  // wider than the width given, for its front's unit
    };
    const Case cases[] = {
        {28.0, false, 28.0, 8.0, true},
        {27.9, true, 0.0, 0.0, false},
        {36.0, false, 36.0, 8.0, false},
        {60.0, false, 50.0, 12.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        BayPlan home;
        const ReportWatch watch;
        bayWindow* bay = home.place(c.requested);
        EXPECT_EQ(watch.countCode(272028002), c.refused ? 1 : 0);
        if (c.widened) {
            // The front wall of the narrowest bay (9.5 in) keeps no room for
            // its unit past the trim allowance and the plan's default
            // window's half-inch rough opening at each end: the bay widens
            // under an inch, until its front unit is half an inch wide.
            EXPECT_GT(bay->getWidth(), c.width);
            EXPECT_LT(bay->getWidth(), c.width + 1.0);
            EXPECT_NEAR(bay->getElement(bayWindow::CENTRAL)->getWidth(), 0.5, 1e-9);
        } else {
            EXPECT_DOUBLE_EQ(bay->getWidth(), c.width);
        }
        EXPECT_EQ(bay->canBuild(), !c.refused);
        if (c.refused) {
            // Neither built nor drawn: its walls never got a length.
            for (Wall* wall : bay->getWalls()) {
                EXPECT_EQ(wall->getLength(), 0.0);
            }
            continue;
        }
        EXPECT_DOUBLE_EQ(bay->getDepth(), c.depth);
        // Three walls, each with a window that fills its span.
        ASSERT_EQ(bay->getWalls().size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const nwindow* window = bay->getElement(i);
            ASSERT_NE(window, nullptr) << i;
            EXPECT_EQ(window->getWall(), bay->getSideWall(i));
            EXPECT_EQ(bay->getSideWall(i)->getOwner(), bay);
            EXPECT_GT(window->getWidth(), 0.0) << i;
        }
    }
    // A railing and a curved wall take no bay.
    {
        BayPlan home;
        home.wall->setRailing(true);
        const ReportWatch watch;
        bayWindow* bay = home.place(60.0);
        EXPECT_EQ(watch.countCode(272028006), 1);
        EXPECT_EQ(bay->getWidth(), 0.0);
    }
}

TEST(BayGeometry, SideWallsLeaveTheHostWallAtTheSideAngleAndTheFrontJoinsThem)
{
    UnitSystemGuard units(false);
    for (const int16_t side : {int16_t(0), int16_t(1)}) {
        SCOPED_TRACE(side);
        BayPlan home;
        bayWindow* bay = home.place(60.0, side);
        EXPECT_NEAR(bay->getSideSin(), side == 0 ? 0.70710678 : -0.70710678, 1e-7);
        EXPECT_NEAR(bay->getMitreFactor(), 0.41421356, 1e-7);
        const Wall& start = *bay->getSideWall(bayWindow::STARTV);
        const Wall& end = *bay->getSideWall(bayWindow::ENDV);
        const Wall& front = *bay->getSideWall(bayWindow::CENTRAL);
        // The side walls start m = 3 tan(22.5) inside the opening's ends.
        const double m = 3.0 * 0.41421356;
        EXPECT_NEAR(start.getEndPoint(0).x, 120.0 - 25.0 + m, 1e-6);
        EXPECT_NEAR(end.getEndPoint(1).x, 120.0 + 25.0 - m, 1e-6);
        // Depth 12 out of the wall's face: side 0 stands out of its right
        // (-y), side 1 out of its left (+y).
        const double out = side == 0 ? -12.0 : 12.0;
        EXPECT_NEAR(start.getEndPoint(1).y, out, 1e-6);
        EXPECT_NEAR(front.getEndPoint(0).y, out, 1e-6);
        EXPECT_NEAR(lengthOf(start), 12.0 / 0.70710678, 1e-6);
        EXPECT_NEAR(lengthOf(front), 50.0 - 2.0 * m - 24.0, 1e-6);
        // One chain: the front shares its vertices with both side walls.
        EXPECT_EQ(start.getEndVertex(1), front.getEndVertex(0));
        EXPECT_EQ(front.getEndVertex(1), end.getEndVertex(0));
        EXPECT_NE(start.getEndVertex(0), end.getEndVertex(1));
    }
    // A 90-degree bay: side walls the depth long, half the host thickness
    // inside the opening's ends.
    BayPlan home;
    bayWindow* bay = home.place(60.0);
    bay->setSideAngle(90.0);
    // As a plan read from a file may hold it (an edit would take it deeper
    // for its side walls' units).
    bay->setDepth(12.0);
    bay->rebuild();
    const Wall& start = *bay->getSideWall(bayWindow::STARTV);
    EXPECT_NEAR(lengthOf(start), 12.0, 1e-9);
    EXPECT_NEAR(start.getEndPoint(0).x, 95.0 + 3.0, 1e-9);
    EXPECT_NEAR(bay->getSideWall(bayWindow::ENDV)->getEndPoint(1).x, 145.0 - 3.0, 1e-9);
}

TEST(BayGeometry, ASideAngleOfZeroOrAHalfTurnIsReportedAndTheWallsStayAsTheyWere)
{
    UnitSystemGuard units(false);
    BayPlan home;
    bayWindow* bay = home.place(60.0);
    std::vector<pvector> before;
    for (Wall* wall : bay->getWalls()) {
        before.push_back(wall->getReferenceLine());
    }
    for (const double cosine : {1.0, -1.0}) {
        SCOPED_TRACE(cosine);
        const ReportWatch watch(true);
        bay->setSideCos(cosine);
        bay->buildWalls();
        EXPECT_GE(watch.count("314013761") + watch.count("314013762"), 1);
        const std::vector<Wall*> walls = bay->getWalls();
        for (size_t i = 0; i < walls.size(); ++i) {
            const pvector line = walls[i]->getReferenceLine();
            EXPECT_TRUE(std::isfinite(line.getVector().length));
            EXPECT_DOUBLE_EQ(line.getVector().length, before[i].getVector().length) << i;
            EXPECT_DOUBLE_EQ(line.getStart().x, before[i].getStart().x) << i;
        }
        EXPECT_DOUBLE_EQ(bay->getWidth(), 50.0);
    }
    // A bay never built keeps width 0.
    bayWindow fresh(home.document.get());
    fresh.setWall(home.wall);
    fresh.setWidth(50.0);
    fresh.setDepth(12.0);
    fresh.setSideCos(1.0);
    {
        const ReportWatch watch(true);
        fresh.buildWalls();
    }
    EXPECT_EQ(fresh.getWidth(), 0.0);
    EXPECT_FALSE(fresh.canBuild());
    fresh.setWall(nullptr);
    // The angle entry keeps the angle strictly inside.
    for (const double degrees : {0.0, 180.0, -30.0, 200.0}) {
        bay->setSideAngle(degrees);
        EXPECT_LT(std::fabs(bay->getSideCos()), 1.0) << degrees;
        EXPECT_TRUE(std::isfinite(bay->getSideWall(bayWindow::STARTV)->getLength())) << degrees;
    }
}

TEST(BayGeometry, WidthAndDepthEditsKeepWithinWhatTheAngleAllows)
{
    UnitSystemGuard units(false);
    BayPlan home;
    bayWindow* bay = home.place(60.0);
    bay->changeWidth(60.0);
    EXPECT_DOUBLE_EQ(bay->getWidth(), 60.0);
    bay->changeDepth(1200.0);
    const double s = std::fabs(bay->getSideSin());
    const double c = bay->getSideCos();
    EXPECT_NEAR(bay->getDepth(), (60.0 - 12.0) * s / c / 2.0, 1e-9);
    EXPECT_NEAR(bay->getSideWall(bayWindow::STARTV)->getEndPoint(1).y, -bay->getDepth(), 1e-9);
    bay->changeDepth(1.0);
    EXPECT_NEAR(bay->getDepth(), 8.0, 1e-12);
    bay->changeWidth(5.0);
    EXPECT_EQ(bay->getWidth(), 0.0);
    bay->changeDepth(12.0);
    bay->changeWidth(7.0);
    EXPECT_GE(bay->getWidth(), 2.0 * bay->getDepth() * c / s + 12.0 - 1e-9);
    // A window wider than its span is narrowed to it; widening the bay
    // widens the window with the span.
    const double narrow = bay->getElement(bayWindow::CENTRAL)->getWidth();
    bay->changeWidth(80.0);
    double centre = 0.0;
    double available = 0.0;
    ASSERT_TRUE(bay->getWallSpan(bayWindow::CENTRAL, 0, centre, available));
    EXPECT_GT(available, narrow);
    EXPECT_NEAR(bay->getElement(bayWindow::CENTRAL)->getWidth(), available, 1e-9);
    EXPECT_NEAR(bay->getElement(bayWindow::CENTRAL)->getPositionAlong(), centre, 1e-9);
}

// A new side angle keeps the front wall as long as the width and depth
// edits keep it (a foot less the two mitre shifts, or more): the depth comes
// down to what the width allows at the angle, and where even the shallowest
// depth does not fit the bay widens. The front unit keeps a width of its own.
TEST(BayGeometry, ANewSideAngleKeepsTheFrontWallLongEnoughForItsUnit)
{
    UnitSystemGuard units(false);
    struct Case {
        double degrees;
        double requested;
        int16_t side;
        double depth;  // after the angle
        double width;  // after the angle
    };
    const double tan30 = std::tan(30.0 * Vector2::kPi / 180.0);
    const double tan20 = std::tan(20.0 * Vector2::kPi / 180.0);
    const Case cases[] = {
        // Too deep for 48 in at 30 degrees: the depth comes down, the width stays.
        {30.0, 48.0, 0, (48.0 - 12.0) * tan30 / 2.0, 48.0},
        {30.0, 48.0, 1, (48.0 - 12.0) * tan30 / 2.0, 48.0},
        // Angles the depth fits at keep both.
        {45.0, 48.0, 0, 12.0, 48.0},
        {60.0, 48.0, 1, 12.0, 48.0},
        {45.0, 60.0, 1, 12.0, 50.0},
        // Even the shallowest depth (8 in) is too deep: the bay widens.
        {20.0, 48.0, 0, 8.0, 2.0 * 8.0 / tan20 + 12.0},
        {30.0, 36.0, 1, 8.0, 2.0 * 8.0 / tan30 + 12.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.degrees << " degrees, " << c.requested << " in, side " << c.side);
        BayPlan home;
        bayWindow* bay = home.place(c.requested, c.side);
        bay->setSideAngle(c.degrees);
        EXPECT_NEAR(bay->getDepth(), c.depth, 1e-9);
        EXPECT_NEAR(bay->getWidth(), c.width, 1e-9);
        const double half = c.degrees * Vector2::kPi / 360.0;
        const double m = 3.0 * std::tan(half);
        const Wall& front = *bay->getSideWall(bayWindow::CENTRAL);
        const double expected = bay->getWidth() - 2.0 * m - 2.0 * bay->getDepth() / std::tan(2.0 * half);
        EXPECT_NEAR(lengthOf(front), expected, 1e-6);
        EXPECT_GE(lengthOf(front), 12.0 - 2.0 * m - 1e-6);
        // The front stands parallel to the host wall, the depth out of it.
        const double out = c.side == 0 ? -bay->getDepth() : bay->getDepth();
        EXPECT_NEAR(front.getEndPoint(0).y, out, 1e-6);
        EXPECT_NEAR(front.getEndPoint(1).y, out, 1e-6);
        EXPECT_GT(front.getEndPoint(1).x, front.getEndPoint(0).x) << "the front wall runs backwards";
        // Every unit, the front one too, is wider than 0 and within its span.
        expectUnitsInTheirSpans(*bay, 0.5, 0.5);
    }
}

// At every side angle the bay may be turned to, from its flattest to its
// steepest, each of its three walls keeps a unit: a side wall's at least a
// quarter of a foot wide, the front's wider than half an inch, each within
// its span. The side walls leave the opening's ends in order and the front
// wall joins their ends a depth out. Angles outside come to the nearest
// one allowed.
TEST(BayGeometry, AtEverySideAngleEachWallKeepsAUnit)
{
    UnitSystemGuard units(false);
    struct Case {
        double degrees;
        double kept;
    };
    const Case cases[] = {{15.0, 15.0}, {30.0, 30.0}, {45.0, 45.0}, {60.0, 60.0}, {75.0, 75.0},
                          {89.0, 89.0}, {90.0, 90.0}, {5.0, 15.0}, {120.0, 90.0}, {170.0, 90.0}};
    for (const Case& c : cases) {
        for (const int16_t side : {int16_t(0), int16_t(1)}) {
            for (const double requested : {30.0, 48.0, 60.0}) {
                SCOPED_TRACE(::testing::Message() << c.degrees << " degrees, side " << side << ", " << requested << " in");
                BayPlan home;
                bayWindow* bay = home.place(requested, side);
                bay->setSideAngle(c.degrees);
                EXPECT_NEAR(bay->getSideCos(), std::cos(c.kept * Vector2::kPi / 180.0), 1e-9);
                const Wall& start = *bay->getSideWall(bayWindow::STARTV);
                const Wall& end = *bay->getSideWall(bayWindow::ENDV);
                const Wall& front = *bay->getSideWall(bayWindow::CENTRAL);
                EXPECT_LT(start.getEndPoint(0).x, end.getEndPoint(1).x) << "the side walls cross";
                EXPECT_GT(front.getEndPoint(1).x, front.getEndPoint(0).x) << "the front wall runs backwards";
                const double out = side == 0 ? -bay->getDepth() : bay->getDepth();
                EXPECT_NEAR(front.getEndPoint(0).y, out, 1e-6);
                EXPECT_NEAR(front.getEndPoint(1).y, out, 1e-6);
                EXPECT_NEAR(lengthOf(start), bay->getDepth() / std::sin(c.kept * Vector2::kPi / 180.0), 1e-6);
                expectUnitsInTheirSpans(*bay, 3.0 - 1e-9, 0.5);
            }
        }
    }
}

namespace {

// A 30-degree bay 48 in wide in the plan, drawn 8 pixels to the inch: the
// pixels it paints.
struct DrawnShallowBay : draw_test::Scene {
    DrawnShallowBay() : Scene(400, 300)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        devTrans eightToTheInch;
        eightToTheInch.scaleBy(8.0, 8.0);
        context.setTransform(eightToTheInch);
        wall = new Wall();
        wall->initFromLine(pvector(Location2(-20, 25), Location2(70, 25)), {}, {}, 6.0, floor, 8);
        wall->initForPlan(floor, floor);
        floor->getWalls().setAt(floor->getWalls().getFirstFree(), wall);
        bay = new bayWindow(&document, 45.0, 48.0, 0, wall);
        wall->addOpening(bay, 0, true);
        bay->setSideAngle(30.0);
        std::vector<LayerID> layers = {bay->getEffectiveLayerId(), wall->getEffectiveLayerId()};
        for (int i = 0; i < 3; ++i) {
            layers.push_back(bay->getSideWall(i)->getEffectiveLayerId());
            if (const nwindow* unit = bay->getElement(i)) {
                layers.push_back(unit->getEffectiveLayerId());
            }
        }
        // Walls shown by their outlines, without fills or layer lines.
        layers.push_back(LayerID(-23));
        layers.push_back(LayerID(-17));
        for (const LayerID id : layers) {
            context.getLayerSpec(id)->setColor(rgbColor(255, 0, 0));
            context.setLayerDisplayed(id, true);
        }
        context.setLayerDisplayed(LayerID(-75), false);
        context.setLayerDisplayed(LayerID(-21), false);
    }
    Document document;
    plan* floor = nullptr;
    Wall* wall = nullptr;
    bayWindow* bay = nullptr;
};

} // namespace

// In plan the shallow bay's front wall shows its unit: drawn with the unit,
// the bay paints pixels across the front wall that it leaves white with the
// unit made 0 wide.
TEST(BayPlanDrawing, AShallowBaysFrontWallShowsItsUnit)
{
    UnitSystemGuard units(false);
    draw_test::WindUtilGuard windUtil;
    DrawnShallowBay shown;
    EXPECT_GT(shown.bay->getElement(bayWindow::CENTRAL)->getWidth(), 0.5);
    shown.bay->drawObject(shown.context);
    DrawnShallowBay bare;
    bare.bay->getElement(bayWindow::CENTRAL)->setWidth(0.0);
    bare.bay->getElement(bayWindow::CENTRAL)->update();
    bare.bay->drawObject(bare.context);
    EXPECT_FALSE(shown.target.painted().empty()) << "the bay drew nothing";
    // Where the two pictures differ: round the front wall's middle only.
    const Wall& front = *shown.bay->getSideWall(bayWindow::CENTRAL);
    const Location2 middle = front.getPointAlong(front.getLength() / 2.0);
    int differing = 0;
    for (int32_t y = 0; y < 300; ++y) {
        for (int32_t x = 0; x < 400; ++x) {
            if (shown.target.at(x, y) == bare.target.at(x, y)) {
                continue;
            }
            ++differing;
            const double px = x / 8.0;
            EXPECT_LT(std::fabs(px - middle.x), front.getLength() / 2.0 + 0.5) << x << "," << y;
        }
    }
    EXPECT_GT(differing, 20) << "the front unit is not drawn";
}

TEST(BayRecord, ABayWrittenTodayComesBackWithItsWallsWindowsAndOptions)
{
    UnitSystemGuard units(false);
    BayPlan home;
    bayWindow* bay = home.place(60.0);
    bay->setBumpOutFlags(0x80000050u);
    bay->setReserved(2.5);
    memoryBufferIOStream out;
    bay->writeObject(out);
    memoryBufferIOStream in(out.bytes());
    in.setCurrentPlan(home.floor);
    std::unique_ptr<lobject> read(readObject(in));
    auto* back = dynamic_cast<bayWindow*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(in.tell(), out.bytes().size());
    EXPECT_EQ(back->getBumpOutFlags(), 0x80000050u);
    EXPECT_EQ(back->getReserved(), 2.5);
    EXPECT_EQ(back->getSideCos(), bay->getSideCos());
    EXPECT_EQ(back->getSideSin(), bay->getSideSin());
    EXPECT_EQ(back->getMitreFactor(), bay->getMitreFactor());
    EXPECT_EQ(back->getWidth(), bay->getWidth());
    EXPECT_EQ(back->getDepth(), bay->getDepth());
    EXPECT_EQ(back->getTopHeight(), bay->getTopHeight());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Wall& a = *bay->getSideWall(i);
        const Wall& b = *back->getSideWall(i);
        EXPECT_EQ(b.getReferenceLine().getStart(), a.getReferenceLine().getStart());
        EXPECT_EQ(b.getReferenceLine().getVector().length, a.getReferenceLine().getVector().length);
        // Each wall holds exactly its one window, read again.
        ASSERT_EQ(b.getOpeningList().size(), 1u);
        ASSERT_NE(back->getElement(i), nullptr);
        EXPECT_EQ(back->getElement(i)->getWidth(), bay->getElement(i)->getWidth());
        EXPECT_EQ(b.getOwner(), back);
    }
    EXPECT_EQ(back->getSideWall(0)->getEndVertex(1), back->getSideWall(2)->getEndVertex(0));
    back->setWall(nullptr);
}

TEST(BayRecord, ACutRecordFailsWithAStreamErrorAndTheObjectAfterItIsRead)
{
    UnitSystemGuard units(false);
    BayPlan home;
    bayWindow* bay = home.place(60.0);
    memoryBufferIOStream whole;
    bay->writeObject(whole, false);
    const std::vector<uint8_t> body = whole.bytes();
    for (const size_t cut : {size_t(20), body.size() / 2, body.size() - 1}) {
        SCOPED_TRACE(cut);
        memoryBufferIOStream in(std::vector<uint8_t>(body.begin(), body.begin() + std::ptrdiff_t(cut)));
        in.setCurrentPlan(home.floor);
        EXPECT_THROW(readObject(in, false), baseIOStream::exception);
    }
    // In a file the damaged bay is left out and the window after it kept.
    memoryBufferIOStream file;
    file.setFileLike(true);
    bay->writeObject(file);
    const size_t bayEnd = file.bytes().size();
    nwindow after(home.document.get());
    after.setWidth(30.0);
    after.writeObject(file);
    std::vector<uint8_t> bytes = file.bytes();
    // Take 12 bytes off the end of the bay's record and tell its length so.
    const size_t dropped = 12;
    int32_t length = 0;
    std::memcpy(&length, bytes.data() + 4, 4);
    length -= int32_t(dropped);
    std::memcpy(bytes.data() + 4, &length, 4);
    bytes.erase(bytes.begin() + std::ptrdiff_t(bayEnd - dropped), bytes.begin() + std::ptrdiff_t(bayEnd));
    memoryBufferIOStream back(bytes);
    back.setFileLike(true);
    back.setCurrentPlan(home.floor);
    const ReportWatch watch;
    // What could be read of the bay is told as damaged.
    std::unique_ptr<lobject> lost(readObject(back));
    EXPECT_EQ(watch.countCode(272030113), 1);
    std::unique_ptr<lobject> kept(readObject(back));
    auto* window = dynamic_cast<nwindow*>(kept.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getWidth(), 30.0);
    EXPECT_EQ(back.tell(), bytes.size());
    if (auto* partial = dynamic_cast<bayWindow*>(lost.get())) {
        partial->setWall(nullptr);
    }
}

namespace {

// The bytes a reader of the version takes of a part that holds nothing.
template <class Read>
std::vector<uint8_t> bayEmptyPartAt(int32_t version, Read read)
{
    memoryBufferIOStream in(std::vector<uint8_t>(8192, 0));
    in.setVersion(version);
    read(in);
    return std::vector<uint8_t>(static_cast<size_t>(in.tell()), 0);
}

// A wall record of an old layout that holds nothing but its line.
std::vector<uint8_t> oldWallRecord(int32_t version, const Location2& start, const Location2& end)
{
    std::vector<uint8_t> bytes = bayEmptyPartAt(version, [](baseIOStream& s) { Wall().read(s); });
    BayBytes line;
    const Vector2 v(start, end);
    line.f64(start.x).f64(start.y).f64(v.dx).f64(v.dy).f64(v.length);
    std::copy(line.get().begin(), line.get().end(), bytes.begin());
    return bytes;
}

struct OldBay {
    int32_t version;
    int16_t flags16 = -2;
    int32_t flags32 = 0x41;
    std::vector<uint8_t> bytes(basePlan* floor) const
    {
        BayBytes b;
        b.append(bayEmptyPartAt(version, [floor](baseIOStream& s) {
            s.setCurrentPlan(floor);
            nwindow(nullptr).opening::read(s);
        }));
        b.f64(0.707106781).f64(0.707106781);
        b.append(oldWallRecord(version, {96, 0}, {105, 9}));
        // Before 1257 the end side wall ran from the host wall to the front.
        b.append(oldWallRecord(version, {144, 0}, {135, 9}));
        b.append(oldWallRecord(version, {105, 9}, {135, 9}));
        b.f64(0.41421356).f64(0.0);
        if (version <= kVersionBumpOutUntaggedWindows) {
            for (int i = 0; i < 3; ++i) {
                b.append(bayEmptyPartAt(version, [](baseIOStream& s) { nwindow(nullptr).read(s); }));
            }
        } else if (version >= kVersionBumpOutTaggedWindows) {
            // Three empty slots: tagged objects that are not stored.
            for (int i = 0; i < 3; ++i) {
                b.i16(int16_t(0xABCD)).i16(-1);
            }
        }
        if (version >= kVersionBumpOutFlagsWide) {
            b.i32(flags32);
        } else {
            b.i16(flags16);
        }
        return b.get();
    }
};

} // namespace

TEST(BayRecord, OlderLayoutsGiveTheWallsInChainOrderTheOptionWordAndTheirWindows)
{
    UnitSystemGuard units(false);
    struct Case {
        int32_t version;
        bool endReversed; // the end side wall turned round
        uint32_t flags;
        bool windows;
    };
    const Case cases[] = {
        {1256, true, 0x41, false},
        {1255, true, 0x41, false},
        {500, true, 0x41, false},
        {313, true, 0xFFFFFFFEu, true},
        {300, true, 0xFFFFFFFEu, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        BayPlan home;
        const std::vector<uint8_t> bytes = OldBay{c.version}.bytes(home.floor);
        memoryBufferIOStream in(bytes);
        in.setVersion(c.version);
        in.setCurrentPlan(home.floor);
        bayWindow bay(home.document.get());
        bay.read(in);
        EXPECT_EQ(in.tell(), bytes.size());
        EXPECT_EQ(bay.getBumpOutFlags(), c.flags);
        const Wall& end = *bay.getSideWall(bayWindow::ENDV);
        if (c.endReversed) {
            EXPECT_NEAR(end.getEndPoint(0).x, 135.0, 1e-9);
            EXPECT_NEAR(end.getEndPoint(1).x, 144.0, 1e-9);
        }
        // The chain runs start wall, front, end wall.
        EXPECT_EQ(bay.getSideWall(bayWindow::CENTRAL)->getEndVertex(1), end.getEndVertex(0));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(bay.getElement(i) != nullptr, c.windows) << i;
        }
        // Old files kept tops under four feet that today stand at eight.
        if (c.version < kVersionOpeningLongHeights) {
            EXPECT_EQ(bay.getTopHeight(), 96 * 16);
        }
    }
}

TEST(BayFootprint, TheCopyHasItsOwnWallsWindowsAndFloorSurface)
{
    UnitSystemGuard units(false);
    BayPlan home;
    bayWindow* bay = home.place(60.0);
    std::unique_ptr<lobject> copied(bay->clone());
    auto* copy = dynamic_cast<bayWindow*>(copied.get());
    ASSERT_NE(copy, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(copy->getSideWall(i), bay->getSideWall(i));
        EXPECT_EQ(copy->getSideWall(i)->getOwner(), copy);
        ASSERT_NE(copy->getElement(i), nullptr);
        EXPECT_NE(copy->getElement(i), bay->getElement(i));
        EXPECT_EQ(copy->getElement(i)->getWall(), copy->getSideWall(i));
    }
    EXPECT_NE(&copy->getFloorSurface(), &bay->getFloorSurface());
    EXPECT_EQ(copy->getFloorSurface().getOwner(), copy);
    EXPECT_EQ(copy->getSideWall(0)->getEndVertex(1), copy->getSideWall(2)->getEndVertex(0));
    EXPECT_NE(copy->getSideWall(0)->getEndVertex(1), bay->getSideWall(0)->getEndVertex(1));
    // The rooms read a footprint round the bay's inner faces, closed on the
    // host wall's other face (y = 3).
    const std::vector<Location2>& points = bay->getFootprint();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_NEAR(points.front().y, 3.0, 1e-9);
    EXPECT_NEAR(points.back().y, 3.0, 1e-9);
    EXPECT_LT(points[1].y, 0.0);
    EXPECT_EQ(bay->getFootprintSide(), 0);
    copy->setWall(nullptr);
}

TEST(BayFootprint, DeletingABayMakesTheRoomsAtItsHostWallBeFoundAgain)
{
    UnitSystemGuard units(false);
    BayPlan home;
    bayWindow* bay = home.place(60.0);
    const int32_t before = home.document->getRoomInvalidations();
    bay->deleteFromPlan();
    EXPECT_GT(home.document->getRoomInvalidations(), before);
    EXPECT_TRUE(home.wall->getOpeningList().empty());
}

namespace {

// A house of one room, 240 by 192, with a bay or a bow 48 wide added to its
// front wall out of the house; with the wall updated after the add, as the
// tools do, or by the add alone.
struct HouseWithABumpOut {
    rooms_test::WallPlan house;
    Wall* front = nullptr;
    BumpOutWindow* unit = nullptr;

    HouseWithABumpOut(bool bow, bool updateWall)
    {
        const std::vector<Wall*> walls = house.loop({{0, 0}, {240, 0}, {240, 192}, {0, 192}});
        front = walls.front();
        house.floor->rebuildRooms(1, kVersionNewest);
        for (const int16_t side : {int16_t(0), int16_t(1)}) {
            const double along = front->getDistanceAlong(Location2(120.0, 0.0));
            std::unique_ptr<BumpOutWindow> made;
            if (bow) {
                made = std::make_unique<bowWindow>(&house.document, along, 48.0, side, front, 4);
            } else {
                made = std::make_unique<bayWindow>(&house.document, along, 48.0, side, front);
            }
            made->setWall(front);
            made->rebuild();
            const std::vector<Wall*> own = made->getWallChain();
            if (own.size() > 1 && own[own.size() / 2]->getEndPoint(0).y < 0.0) {
                unit = made.release();
                break;
            }
            made->setWall(nullptr);
        }
        if (unit != nullptr) {
            front->addOpening(unit, 0, true);
            if (updateWall) {
                front->update(Wall::kUpdateInPlan);
            }
        }
    }
    // The inside room's interior area after the floor's next rebuild.
    double roomAreaAfterRebuild()
    {
        house.floor->rebuildRooms(0, kVersionNewest);
        for (room* r : house.rooms()) {
            if (r->getRoomType() != RoomType::kExterior) {
                return r->getInteriorArea();
            }
        }
        return 0.0;
    }
};

} // namespace

// A bay or bow window added to a wall by the add alone (no update of the
// wall after it) still has the room it opens onto traced again with it at
// the floor's next rebuild: the room takes the unit's floor in as it does
// when the wall is updated after the add, as the tools do.
TEST(BayFootprint, ABayOrBowAddedToAWallHasTheRoomItOpensOntoTracedAgainWithIt)
{
    UnitSystemGuard units(false);
    for (const bool bow : {false, true}) {
        SCOPED_TRACE(bow ? "bow" : "bay");
        HouseWithABumpOut placed(bow, true);
        HouseWithABumpOut added(bow, false);
        ASSERT_NE(placed.unit, nullptr);
        ASSERT_NE(added.unit, nullptr);
        const double plain = 234.0 * 186.0;
        const double expected = placed.roomAreaAfterRebuild();
        ASSERT_GT(expected, plain + 100.0) << "the room takes the unit in";
        EXPECT_NEAR(added.roomAreaAfterRebuild(), expected, 1e-6);
    }
}

namespace {

bowWindow* placeBow(BayPlan& home, double requested, int sections)
{
    auto* bow = new bowWindow(home.document.get(), 120.0, requested, 0, home.wall, sections);
    home.wall->addOpening(bow, 0, true);
    return bow;
}

} // namespace

TEST(BowPlacing, ABowNeedsEightInchesASectionAndTakesAtMostFourteen)
{
    UnitSystemGuard units(false);
    struct Case {
        double requested;
        int sections;
        bool refused;
        double width;
        int built;
        bool windowsFit; // the sections leave their windows a width
    };
    const Case cases[] = {
        {40.0, 5, false, 40.0, 5, true},
        {39.9, 5, true, 0.0, 5, false},
        {100.0, 5, false, 70.0, 5, true},
        {60.0, 1, false, 14.0, 2, false},
        {400.0, 25, false, 350.0, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        BayPlan home(6.0);
        home.wall->setReferenceLine(pvector(Location2(0, 0), Location2(480, 0)));
        const ReportWatch watch;
        bowWindow* bow = placeBow(home, c.requested, c.sections);
        EXPECT_EQ(watch.countCode(272028002), c.refused ? 1 : 0);
        EXPECT_DOUBLE_EQ(bow->getWidth(), c.width);
        if (c.refused) {
            continue;
        }
        ASSERT_EQ(bow->getSectionCount(), c.built);
        // Every section holds a copy of the master window, and consecutive
        // sections share their joints.
        for (int i = 0; i < c.built; ++i) {
            ASSERT_NE(bow->getElement(i), nullptr) << i;
            EXPECT_EQ(bow->getElement(i)->getWidth() > 0.0, c.windowsFit) << i;
            EXPECT_EQ(bow->getElement(i)->getWall(), bow->getSection(i));
            if (i > 0) {
                EXPECT_EQ(bow->getSection(i - 1)->getEndVertex(1), bow->getSection(i)->getEndVertex(0));
                EXPECT_NE(bow->getElement(i), bow->getElement(0));
            }
        }
        EXPECT_EQ(bow->getElement(c.built), nullptr);
    }
}

TEST(BowGeometry, TheSectionsAreChordsOfTheArcThroughTheOpeningsEndsAndTheApex)
{
    UnitSystemGuard units(false);
    BayPlan home(6.0);
    bowWindow* bow = placeBow(home, 60.0, 4);
    bow->changeWidth(60.0);
    bow->changeDepth(12.0);
    ASSERT_DOUBLE_EQ(bow->getWidth(), 60.0);
    const double a = bow->getSectionAngle();
    const double k = 3.0 / std::cos(a / 2.0);
    // R = (3600 + 576) / 96 before the joints move onto the wall's face.
    EXPECT_NEAR(bow->getBowRadius() + k, 43.5, 1e-9);
    EXPECT_NEAR(a, 2.0 * std::acos(31.5 / 43.5) / 4.0, 1e-12);
    EXPECT_NEAR(bow->getSideCos(), std::cos(a), 1e-12);
    EXPECT_NEAR(bow->getSideSin(), -std::sin(a), 1e-12);
    // Every joint on the circle about the centre; the middle joint of an
    // even count at the apex, as deep as the bow.
    for (int i = 0; i < 4; ++i) {
        const Location2 end = bow->getSection(i)->getEndPoint(1);
        if (i < 3) {
            EXPECT_NEAR(end.distanceTo(bow->getArcCenter()), bow->getBowRadius(), 1e-9) << i;
        }
    }
    EXPECT_NEAR(bow->getDepth(), 12.0, 1e-12);
    const Location2 apex = bow->getSection(1)->getEndPoint(1);
    EXPECT_NEAR(apex.x, 120.0, 1e-9);
    // Side 0 stands out of the wall's right (-y), past its face at -3.
    EXPECT_LT(apex.y, -3.0);
    // An odd count's middle chord lies inside the apex.
    bowWindow* odd = placeBow(home, 60.0, 3);
    odd->changeWidth(60.0);
    const double oa = odd->getSectionAngle();
    EXPECT_NEAR(odd->getDepth(), 12.0 - odd->getBowRadius() * (1.0 - std::cos(oa / 2.0)), 1e-9);
}

TEST(BowGeometry, WidthEditsKeepToTheSectionsAndWindowsTheyCanHold)
{
    UnitSystemGuard units(false);
    BayPlan home(6.0);
    bowWindow* bow = placeBow(home, 56.0, 4);
    const pvector before = bow->getSection(0)->getReferenceLine();
    bow->changeWidth(11.0);
    EXPECT_EQ(bow->getWidth(), 0.0);
    // No rebuild: the sections stay.
    EXPECT_EQ(bow->getSection(0)->getReferenceLine().getStart(), before.getStart());
    bow->changeWidth(30.0);
    EXPECT_DOUBLE_EQ(bow->getWidth(), 40.0);
    bow->changeWidth(56.0);
    // Windows under six inches would come out: the width stays.
    bow->changeWidth(40.0);
    if (bow->getElement(0)->getWidth() < 6.0) {
        ADD_FAILURE() << "a window under six inches was kept";
    }
    const double kept = bow->getWidth();
    bow->changeWidth(41.0);
    EXPECT_GE(bow->getElement(0)->getWidth(), 6.0);
    EXPECT_GE(bow->getWidth(), std::min(kept, 41.0));
}

TEST(BowRecord, ABowWrittenTodayKeepsItsSectionsAndALowTopReadsAsEightFeet)
{
    UnitSystemGuard units(false);
    BayPlan home(6.0);
    bowWindow* bow = placeBow(home, 70.0, 5);
    bow->setBumpOutFlags(0x220u);
    bow->setTopHeight(40 * 16);
    memoryBufferIOStream out;
    bow->writeObject(out);
    memoryBufferIOStream in(out.bytes());
    in.setCurrentPlan(home.floor);
    std::unique_ptr<lobject> read(readObject(in));
    auto* back = dynamic_cast<bowWindow*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(in.tell(), out.bytes().size());
    EXPECT_EQ(back->getTopHeight(), 96 * 16);
    EXPECT_EQ(back->getBumpOutFlags(), 0x220u);
    ASSERT_EQ(back->getSectionCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(back->getSection(i)->getReferenceLine().getStart(), bow->getSection(i)->getReferenceLine().getStart());
        ASSERT_NE(back->getElement(i), nullptr);
        EXPECT_EQ(back->getSection(i)->getOwner(), back);
    }
    EXPECT_EQ(back->getSection(0)->getEndVertex(1), back->getSection(1)->getEndVertex(0));
    EXPECT_EQ(back->getArcCenter(), bow->getArcCenter());
    EXPECT_EQ(back->getSectionAngle(), bow->getSectionAngle());
    // A count beyond twenty sections is damage.
    std::vector<uint8_t> bytes = out.bytes();
    memoryBufferIOStream whole;
    bow->writeObject(whole, false);
    std::vector<uint8_t> body = whole.bytes();
    memoryBufferIOStream cut(std::vector<uint8_t>(body.begin(), body.begin() + std::ptrdiff_t(body.size() / 2)));
    cut.setCurrentPlan(home.floor);
    EXPECT_THROW(readObject(cut, false), baseIOStream::exception);
}

TEST(BowRecord, OlderLayoutsReadTheirCountAndMasterWindowAndMakeTheSectionsAgain)
{
    UnitSystemGuard units(false);
    struct Case {
        int32_t version;
        bool masterWindow;
        int sections;
        int windows;
    };
    // 1259 and 1000 keep a tagged master window and regenerate the sections;
    // 600 keeps no window and its count right after the sine.
    const Case cases[] = {{1259, true, 3, 3}, {1000, true, 4, 4}, {600, false, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        BayPlan home(6.0);
        BayBytes b;
        b.append(bayEmptyPartAt(c.version, [&home](baseIOStream& s) {
            s.setCurrentPlan(home.floor);
            nwindow(nullptr).opening::read(s);
        }));
        b.f64(0.0).f64(0.0).f64(30.0).f64(12.0);
        b.append(oldWallRecord(c.version, {96, 0}, {100, -8}));
        b.f64(-0.3);
        if (c.masterWindow) {
            if (c.version >= kVersionTaggedObjectMarker) {
                b.i16(int16_t(0xABCD));
            }
            b.i16(10);
            b.append(bayEmptyPartAt(c.version, [](baseIOStream& s) { nwindow(nullptr).read(s); }));
        }
        b.i16(int16_t(c.sections));
        b.f64(0.3).f64(0.95).f64(0.1).f64(0.0).i32(0x10);
        memoryBufferIOStream in(b.get());
        in.setVersion(c.version);
        in.setCurrentPlan(home.floor);
        auto* bow = new bowWindow(home.document.get());
        bow->setWall(home.wall);
        bow->read(in);
        EXPECT_EQ(in.tell(), b.size());
        EXPECT_EQ(bow->getTopHeight(), 96 * 16);
        EXPECT_EQ(bow->getBumpOutFlags(), 0x10u);
        EXPECT_EQ(bow->getSectionCount(), c.sections);
        EXPECT_EQ(int(bow->getWindows().size()), c.windows);
        home.wall->addOpening(bow, Wall::kAddQuiet, false);
    }
}

// However a bay's size is set (placed by the tool, a box window, a width or
// a depth edit, at any side angle or at an angle past square read from a
// file) each of its walls keeps a unit at least half an inch wide, within
// its span. Where the walls have that room the sizes are the ones given;
// otherwise the bay only ever widens or comes out further.
TEST(BayGeometry, HoweverItsSizeIsSetEachWallOfABayKeepsAUnit)
{
    UnitSystemGuard units(false);
    enum class Path { Place, Box, Width, Depth };
    struct Case {
        Path path;
        double requested;  // the width placed
        double degrees;    // turned to after placing; 0 keeps the new bay's 45
        double value;      // the width or depth edit
        double width;      // at least
        double depth;      // at least
        bool exact;        // both as given
    };
    const double tan30 = std::tan(30.0 * Vector2::kPi / 180.0);
    const Case cases[] = {
        {Path::Place, 28.0, 0.0, 0.0, 28.0, 8.0, false},
        {Path::Place, 28.5, 0.0, 0.0, 28.5, 8.0, false},
        {Path::Place, 30.0, 0.0, 0.0, 30.0, 8.0, true},
        {Path::Place, 39.9, 0.0, 0.0, 39.9, 8.0, true},
        {Path::Place, 40.0, 0.0, 0.0, 40.0, 12.0, false},
        {Path::Place, 60.0, 0.0, 0.0, 50.0, 12.0, true},
        // Placed first: the narrowest box keeps the width its placing gave.
        {Path::Box, 28.0, 0.0, 0.0, 28.0, 18.0, false},
        {Path::Box, 60.0, 0.0, 0.0, 50.0, 18.0, true},
        // The narrowest a width edit leaves at the depth: a foot of front
        // less the host's mitres, which the trim takes.
        {Path::Width, 48.0, 0.0, 7.0, 2.0 * 12.0 + 12.0, 12.0, false},
        {Path::Width, 48.0, 30.0, 7.0, 2.0 * (36.0 * tan30 / 2.0) / tan30 + 12.0, 36.0 * tan30 / 2.0, false},
        {Path::Width, 48.0, 60.0, 7.0, 2.0 * 12.0 * tan30 + 12.0, 12.0, false},
        {Path::Width, 48.0, 90.0, 7.0, 12.0, 16.125, false},
        {Path::Width, 48.0, 0.0, 40.0, 40.0, 12.0, true},
        // The deepest and shallowest depth edits, at flat and steep angles.
        {Path::Depth, 60.0, 0.0, 1200.0, 50.0, (50.0 - 12.0) / 2.0, false},
        {Path::Depth, 60.0, 0.0, 1.0, 50.0, 8.0, true},
        {Path::Depth, 60.0, 0.0, 10.0, 50.0, 10.0, true},
        {Path::Depth, 48.0, 60.0, 1.0, 48.0, 8.0, false},
        {Path::Depth, 48.0, 60.0, 10.0, 48.0, 10.0, true},
        {Path::Depth, 48.0, 75.0, 1.0, 48.0, 8.0, false},
        {Path::Depth, 48.0, 90.0, 1.0, 48.0, 8.0, false},
        {Path::Depth, 48.0, 90.0, 12.0, 48.0, 12.0, false},
        {Path::Depth, 48.0, 90.0, 30.0, 48.0, 30.0, true},
        {Path::Depth, 30.0, 90.0, 1200.0, 30.0, 120.0, true},
    };
    for (const Case& c : cases) {
        for (const int16_t side : {int16_t(0), int16_t(1)}) {
            SCOPED_TRACE(::testing::Message() << "path " << int(c.path) << ", " << c.requested << " in at "
                                              << c.degrees << " degrees, edit " << c.value << ", side " << side);
            BayPlan home;
            bayWindow* bay = home.place(c.requested, side);
            if (c.degrees > 0.0) {
                bay->setSideAngle(c.degrees);
            }
            switch (c.path) {
            case Path::Place:
                break;
            case Path::Box:
                bay->setBoxStyle();
                break;
            case Path::Width:
                bay->changeWidth(c.value);
                break;
            case Path::Depth:
                bay->changeDepth(c.value);
                break;
            }
            if (c.exact) {
                EXPECT_NEAR(bay->getWidth(), c.width, 1e-9);
                EXPECT_NEAR(bay->getDepth(), c.depth, 1e-9);
            } else {
                EXPECT_GE(bay->getWidth(), c.width - 1e-9);
                EXPECT_GE(bay->getDepth(), c.depth - 1e-9);
            }
            const Wall& start = *bay->getSideWall(bayWindow::STARTV);
            const Wall& end = *bay->getSideWall(bayWindow::ENDV);
            const Wall& front = *bay->getSideWall(bayWindow::CENTRAL);
            EXPECT_LT(start.getEndPoint(0).x, end.getEndPoint(1).x) << "the side walls cross";
            EXPECT_GT(front.getEndPoint(1).x, front.getEndPoint(0).x) << "the front wall runs backwards";
            EXPECT_NEAR(std::fabs(front.getEndPoint(0).y), bay->getDepth(), 1e-6);
            expectUnitsInTheirSpans(*bay, 0.5 - 1e-9, 0.5 - 1e-9);
        }
    }
}

// A bay read from a file standing past square keeps a unit in each wall
// through a width and a depth edit, and keeps its angle.
TEST(BayGeometry, ABayPastSquareKeepsAUnitInEachWallThroughItsEdits)
{
    UnitSystemGuard units(false);
    const double c = std::cos(120.0 * Vector2::kPi / 180.0);
    for (const int16_t side : {int16_t(0), int16_t(1)}) {
        for (const bool widthFirst : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "side " << side << (widthFirst ? ", width first" : ""));
            BayPlan home;
            bayWindow* bay = home.place(48.0, side);
            bay->setSideCos(c);
            bay->rebuild();
            if (widthFirst) {
                bay->changeWidth(36.0);
            }
            bay->changeDepth(8.0);
            EXPECT_DOUBLE_EQ(bay->getSideCos(), c);
            EXPECT_GE(bay->getDepth(), 8.0);
            expectUnitsInTheirSpans(*bay, 0.5 - 1e-9, 0.5 - 1e-9);
        }
    }
}

TEST(BayGeometry, TheHoleInTheHostWallHasABottomOnlyOverTheFloorAndATopOnlyUnderTheCeiling)
{
    UnitSystemGuard units(false);
    BayPlan home;
    bayWindow* bay = home.place(60.0);
    const auto kinds = [bay](int16_t side) {
        std::vector<int32_t> found;
        for (const bayWindow::HoleFace& face : bay->getHoleFaces(side)) {
            found.push_back(face.kind);
            EXPECT_EQ(face.outline.size(), 4u);
        }
        return found;
    };
    // On the floor: no bottom face on either side.
    ASSERT_EQ(bay->getBottomHeight(), 0);
    for (const int16_t side : {int16_t(0), int16_t(1)}) {
        for (const int32_t kind : kinds(side)) {
            EXPECT_NE(kind, bayWindow::HoleFace::kBottom) << side;
        }
    }
    // Raised: the hole has its bottom, a foot below the bay's on its own
    // side (the wall's right, face 1).
    bay->setBottomHeight(24 * 16);
    for (const int16_t side : {int16_t(0), int16_t(1)}) {
        bool bottom = false;
        for (const bayWindow::HoleFace& face : bay->getHoleFaces(side)) {
            if (face.kind == bayWindow::HoleFace::kBottom) {
                bottom = true;
                double floor = 0.0;
                double ceiling = 0.0;
                double low = 0.0;
                double high = 0.0;
                bay->getRoomHeightLimits(floor, ceiling, low, high);
                EXPECT_NEAR(face.height, side == 1 ? low - 12.0 - 1.0 / 16 : low + 1.0 / 16, 1e-9) << side;
            }
        }
        EXPECT_TRUE(bottom) << side;
    }
    // The bay's windows know they belong to a bay.
    EXPECT_TRUE(bay->getElement(0)->isBayWindowComponent());
    EXPECT_FALSE(bay->getElement(0)->isBowWindowComponent());
    nwindow loose(home.document.get());
    EXPECT_FALSE(loose.isBayWindowComponent());
    // Without a host wall, no faces.
    bayWindow fresh(home.document.get());
    EXPECT_TRUE(fresh.getHoleFaces(0).empty());
}

// A click on any of a bay's or a bow's small walls, where they stand out of
// the host wall, finds the unit; a click beside them finds nothing.
TEST(BayPick, AClickOnASmallWallFindsTheUnit)
{
    UnitSystemGuard units(false);
    for (const bool bow : {false, true}) {
        SCOPED_TRACE(bow);
        BayPlan home;
        opening* unit = nullptr;
        if (bow) {
            unit = new bowWindow(home.document.get(), 120.0, 100.0, 0, home.wall, 5);
            home.wall->addOpening(unit, 0, true);
        } else {
            unit = home.place(60.0);
        }
        ASSERT_TRUE(unit->canBuild());
        const auto* bump = dynamic_cast<const BumpOutWindow*>(unit);
        ASSERT_NE(bump, nullptr);
        layerSet layers;
        const auto findAt = [&](const Location2& point) {
            FindInfo info(1.0);
            info.mLayerSet = &layers;
            info.mPoint = point;
            home.floor->findObjects(info);
            FindInfoResult best(nullptr);
            info.takeBest(best);
            return best.mObject;
        };
        int walls = 0;
        for (const Wall* small : bump->getWalls()) {
            if (small == nullptr || small->getLength() <= 0.0) {
                continue;
            }
            ++walls;
            // Half way along, beyond the host wall's faces (3 from its line).
            const Location2 at = small->getPointAlong(small->getLength() * 0.5);
            ASSERT_GT(std::fabs(at.y), 3.5);
            EXPECT_EQ(findAt(at), unit) << at.x << "," << at.y;
        }
        EXPECT_GE(walls, 3);
        // Twice as far out as the unit reaches, nothing is there.
        const Location2 middle = bump->getWalls()[bow ? 2 : 1]->getPointAlong(0.0);
        EXPECT_EQ(findAt(Location2(middle.x, middle.y * 3.0)), nullptr);
    }
}

// The label of each of a bay's windows finds the bay, unless the bay shows
// one label of its own.
TEST(BayPick, AClickOnTheLabelOfOneOfItsWindowsFindsTheBay)
{
    UnitSystemGuard units(false);
    BayPlan home;
    bayWindow* bay = home.place(60.0);
    ASSERT_TRUE(bay->canBuild());
    nwindow* front = bay->getElement(1);
    ASSERT_NE(front, nullptr);
    // Dragged well out in front of the bay.
    front->setLabelOffsets(0, static_cast<int16_t>(std::lround(-40.0 / gFineIncrement)));
    const Location2 label = front->getLabelPosition();
    layerSet layers;
    const auto findAt = [&](const Location2& point) {
        FindInfo info(1.0);
        info.mLayerSet = &layers;
        info.mPoint = point;
        home.floor->findObjects(info);
        FindInfoResult best(nullptr);
        info.takeBest(best);
        return best.mObject;
    };
    EXPECT_EQ(findAt(label), bay);
    bay->setStateFlags(mullOpening::kOneLabelFlag, true);
    EXPECT_EQ(findAt(label), nullptr);
}

// A window in a side of a bay is the bay's own: deleting it only closes it
// (no width, the side's window mark cleared) and it stays in its side; the
// windows of a bow's sections are not deleted at all.
TEST(BayFootprint, DeletingAWindowOfABaySideClosesItAndABowsWindowStays)
{
    UnitSystemGuard units(false);
    BayPlan home;
    bayWindow* bay = home.place(60.0);
    Wall* side = bay->getSideWall(0);
    ASSERT_NE(side, nullptr);
    ASSERT_FALSE(side->getOpeningList().empty());
    auto* window = dynamic_cast<nwindow*>(side->getOpeningList().front());
    ASSERT_NE(window, nullptr);
    window->setWidth(12.0);
    side->setWallFlags(side->getWallFlags() | 0x1u);
    window->deleteFromPlan();
    ASSERT_FALSE(side->getOpeningList().empty());
    EXPECT_EQ(side->getOpeningList().front(), window);
    EXPECT_EQ(window->getWall(), side);
    EXPECT_EQ(window->getWidth(), 0.0);
    EXPECT_EQ(side->getWallFlags() & 0x1u, 0u);

    BayPlan other(6.0);
    auto* bow = new bowWindow(other.document.get(), 120.0, 60.0, 0, other.wall, 4);
    other.wall->addOpening(bow, 0, true);
    nwindow* element = bow->getElement(1);
    ASSERT_NE(element, nullptr);
    const double width = element->getWidth();
    element->deleteFromPlan();
    EXPECT_EQ(bow->getElement(1), element);
    EXPECT_EQ(element->getWall(), bow->getSection(1));
    EXPECT_EQ(element->getWidth(), width);
}


namespace {

// Whether the point (x, z) lies inside the face's outline seen along y.
bool coversAlongY(const Face& face, double x, double z)
{
    const std::vector<Location3>& points = face.getVertices();
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Location3& a = points[i];
        const Location3& b = points[j];
        if ((a.z > z) != (b.z > z) && x < (b.x - a.x) * (z - a.z) / (b.z - a.z) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

} // namespace

// In 3D the bay's three small walls stand out of the host wall's outer face
// with a window in each, and the host wall is open behind them up to the
// bay's top, where the hole's top face closes it under the wall above.
TEST(Bay3D, TheSmallWallsStandOutWithTheirWindowsAndTheHostIsOpenBehindThem)
{
    UnitSystemGuard units(false);
    BayPlan home;
    bayWindow* bay = home.placeUnderTallWall(60.0);
    ASSERT_EQ(bay->getOutFace(), 1);
    const double top = bay->getTopHeight() * gFineIncrement;
    ASSERT_GT(top, 48.0);
    ASSERT_LT(top, 108.0);

    plan3D model(home.floor, home.document->getGenInfo());
    home.wall->build3DFaces(model);
    // The host's surface on the bay's side is y = -3; the front wall's
    // outer face lies a depth and half a thickness beyond the wall line.
    for (int element = 0; element < bay->getElementCount(); ++element) {
        const Wall* small = bay->getSideWall(element);
        const opening* window = bay->getElement(element);
        ASSERT_NE(small, nullptr);
        ASSERT_NE(window, nullptr);
        double wallLowest = 1e300;
        int wallFaces = 0;
        int windowFaces = 0;
        double windowMiddle = 0.0;
        for (const auto& face : model.getFaces()) {
            if (face == nullptr) {
                continue;
            }
            if (face->getOwnerObject() == small) {
                ++wallFaces;
                for (const Location3& p : face->getVertices()) {
                    wallLowest = std::min(wallLowest, p.y);
                }
            } else if (face->getOwnerObject() == window) {
                ++windowFaces;
                windowMiddle += face->getCentroid().y;
            }
        }
        EXPECT_GT(wallFaces, 0) << element;
        ASSERT_GT(windowFaces, 0) << element;
        // The window stands in its small wall, out beyond the host's face.
        EXPECT_LT(windowMiddle / windowFaces, -3.0) << element;
        EXPECT_LT(wallLowest, element == bayWindow::CENTRAL ? -12.0 : -6.0) << element;
    }
    EXPECT_NEAR(bay->getSideWall(bayWindow::CENTRAL)->getEndPoint(0).y, -12.0, 1e-9);

    // Seen along y, no face of the host covers the hole's middle under the
    // bay's top; above it the wall stands.
    int below = 0;
    int above = 0;
    for (const auto& face : model.getFaces()) {
        if (face == nullptr || face->getOwnerObject() != home.wall) {
            continue;
        }
        below += coversAlongY(*face, 120.0, top / 2.0) ? 1 : 0;
        above += coversAlongY(*face, 120.0, (top + 108.0) / 2.0) ? 1 : 0;
    }
    EXPECT_EQ(below, 0);
    EXPECT_GT(above, 0);
    // The hole's top faces, at the hole's top on either side of the wall
    // line, look down into it.
    std::array<int, 2> tops = {0, 0};
    for (const auto& face : model.getFaces()) {
        if (face == nullptr || face->getOwnerObject() != bay || int32_t(face->mKind) != bayWindow::HoleFace::kTop) {
            continue;
        }
        const int16_t side = face->getCentroid().y > 0.0 ? int16_t(0) : int16_t(1);
        ++tops[size_t(side)];
        double floor = 0.0, ceiling = 0.0, holeTop = 0.0, holeBottom = 0.0;
        ASSERT_TRUE(bay->getHoleLimits(floor, ceiling, holeTop, holeBottom, side));
        for (const Location3& p : face->getVertices()) {
            EXPECT_NEAR(p.z, holeTop, 1e-9) << side;
        }
        EXPECT_LT(face->computeNormal().dz, 0.0) << "the top looks down into the hole";
    }
    EXPECT_EQ(tops[0], 1);
    EXPECT_EQ(tops[1], 1);
    // No bottom faces for a bay on the floor.
    EXPECT_EQ(std::count_if(model.getFaces().begin(), model.getFaces().end(),
                            [](const auto& face) {
                                return face != nullptr && int32_t(face->mKind) == bayWindow::HoleFace::kBottom;
                            }),
              0);
}

// A bow's sections stand along its arc in 3D, each with its window, out
// beyond the host wall's face.
TEST(Bay3D, ABowsSectionsStandAlongItsArcWithTheirWindows)
{
    UnitSystemGuard units(false);
    BayPlan home;
    testing_support::setWallHeights(*home.wall, 0.0, 108.0);
    bowWindow* bow = placeBow(home, 100.0, 5);
    home.wall->update(Wall::kUpdateInPlan);
    testing_support::setWallHeights(*home.wall, 0.0, 108.0);
    ASSERT_EQ(bow->getSectionCount(), 5);
    plan3D model(home.floor, home.document->getGenInfo());
    home.wall->build3DFaces(model);
    for (int s = 0; s < bow->getSectionCount(); ++s) {
        const Wall* section = bow->getSection(s);
        const opening* window = bow->getElement(s);
        ASSERT_NE(section, nullptr);
        ASSERT_NE(window, nullptr);
        int sectionFaces = 0;
        int windowFaces = 0;
        double lowest = 1e300;
        for (const auto& face : model.getFaces()) {
            if (face == nullptr) {
                continue;
            }
            if (face->getOwnerObject() == section) {
                ++sectionFaces;
                for (const Location3& p : face->getVertices()) {
                    lowest = std::min(lowest, p.y);
                }
            }
            windowFaces += face->getOwnerObject() == window ? 1 : 0;
        }
        EXPECT_GT(sectionFaces, 0) << s;
        EXPECT_GT(windowFaces, 0) << s;
        // Every section reaches out past the host wall's face at y = -3.
        EXPECT_LT(lowest, -3.0) << s;
    }
}

// Under a lean-to roof rising across the host wall toward the house, the
// top of the bay's hole on the face it stands out of keeps only the part
// where the roof stands over the top; a roof above the top all across
// leaves it whole, one under the top at the wall line takes it away, and
// a roof sloping along the wall leaves it whole.
TEST(Bay3D, TheHolesTopUnderARoofKeepsThePartTheRoofStandsOver)
{
    UnitSystemGuard units(false);
    // The lean-to across the wall rises from y = -60 at its base height; the
    // one along the wall falls from x = 0 and passes the top between the
    // wall line and the surface.
    struct Case {
        const char* name;
        double base;
        bool alongWall;
        int expect; // 0 no top face, 1 whole, 2 cut short
    };
    for (const Case& c : {Case{"no roof", -1.0, false, 1}, Case{"high roof", 60.0, false, 1},
                          Case{"crossing roof", 30.0, false, 2}, Case{"low roof", 20.0, false, 0},
                          Case{"roof along the wall", 186.0, true, 1}}) {
        SCOPED_TRACE(c.name);
        BayPlan home;
        bayWindow* bay = home.placeUnderTallWall(60.0);
        const std::vector<bayWindow::HoleFace> open = bay->getHoleFaces(1);
        Roof* roof = nullptr;
        if (c.base >= 0.0) {
            roof = c.alongWall ? roof_test::planeOver({{0, -60}, {0, 60}, {240, 60}, {240, -60}}, {0, 60}, {0, -60},
                                                      45.0, c.base)
                               : roof_test::planeOver({{0, -60}, {0, 60}, {240, 60}, {240, -60}}, {240, -60},
                                                      {0, -60}, 45.0, c.base);
            home.floor->getPicture().addObject(roof);
        }
        const std::vector<bayWindow::HoleFace> faces = bay->getHoleFaces(1);
        const auto topOf = [](const std::vector<bayWindow::HoleFace>& list) -> const bayWindow::HoleFace* {
            for (const bayWindow::HoleFace& face : list) {
                if (face.kind == bayWindow::HoleFace::kTop) {
                    return &face;
                }
            }
            return nullptr;
        };
        const bayWindow::HoleFace* before = topOf(open);
        ASSERT_NE(before, nullptr);
        ASSERT_EQ(before->outline.size(), 4u);
        const bayWindow::HoleFace* after = topOf(faces);
        if (c.expect == 0) {
            EXPECT_EQ(after, nullptr);
            continue;
        }
        ASSERT_NE(after, nullptr);
        ASSERT_EQ(after->outline.size(), 4u);
        // Points 0 and 3 stay on the wall line.
        for (const size_t i : {size_t(0), size_t(3)}) {
            EXPECT_NEAR(after->outline[i].distanceTo(before->outline[i]), 0.0, 1e-9) << i;
        }
        if (c.expect == 1) {
            for (const size_t i : {size_t(1), size_t(2)}) {
                EXPECT_NEAR(after->outline[i].distanceTo(before->outline[i]), 0.0, 1e-9) << i;
            }
            continue;
        }
        // Cut short: the face's outer edge lies where the roof, falling from
        // its height over the wall line to that at the wall's surface,
        // passes the top.
        double surface = 0.0;
        ASSERT_EQ(findRoofPlaneAbove(*home.document, before->outline[1], surface, after->height - 48.0, true), roof);
        const double line = roof->getHeightAt(before->outline[0].x, before->outline[0].y, Roof::kReferenceSurface) - 2.0;
        ASSERT_LT(surface, after->height);
        ASSERT_GT(line, after->height);
        const double fraction = (after->height - surface) / (line - surface);
        for (const auto& [moved, fixed] : {std::pair{size_t(1), size_t(0)}, std::pair{size_t(2), size_t(3)}}) {
            const double whole = before->outline[moved].distanceTo(before->outline[fixed]);
            EXPECT_NEAR(after->outline[moved].distanceTo(before->outline[fixed]), whole * (1.0 - fraction), 1e-9);
        }
        // The other face, where the roof rises toward the surface, keeps
        // its top whole.
        ASSERT_NE(topOf(bay->getHoleFaces(0)), nullptr);
    }
}


// The stretches along a line that faces cover, and whether they cover
// [from, to] without a gap.
bool coveredWithoutGap(std::vector<std::pair<double, double>> stretches, double from, double to)
{
    std::sort(stretches.begin(), stretches.end());
    double reached = from;
    for (const auto& [a, b] : stretches) {
        if (a > reached + 1e-6) {
            break;
        }
        reached = std::max(reached, b);
    }
    return reached >= to - 1e-6;
}

// Each window of a bay in a layered wall stands in its small wall, turned
// with it: seen along the wall, the window's outside trim lies where the
// small walls' outer surface stands behind it, up to the corners where the
// front wall meets the side walls, which close on the outside.
TEST(Bay3D, EachWindowsOutsideTrimHasItsSmallWallsOuterFaceBehindIt)
{
    // Siding, studs and drywall in inches; the same in centimetres, where
    // the trim is wider against the wall's thickness.
    struct Case {
        bool metric;
        std::vector<double> lines;
        double requested, wallTop, bayTop;
    };
    // A metric plan's defaults set the pick distance of its units.
    testing_support::PickDistanceGuard pick;
    for (const Case& c : {Case{false, {0.0, 1.0, 5.0, 6.5}, 60.0, 108.0, 80.0},
                          Case{true, {0.0, 1.5, 8.5, 10.0}, 150.0, 270.0, 200.0}}) {
        SCOPED_TRACE(c.metric);
        UnitSystemGuard units(c.metric);
        const std::vector<double>& lines = c.lines;
        BayPlan home(lines.back());
        genPlanInfo& info = *home.document->getGenInfo();
        info.addWallType(wallTypeWithLines(lines, 1));
        home.wall->setWallTypeIndex(int16_t(info.getWallTypeCount() - 1));
        testing_support::setWallHeights(*home.wall, 0.0, c.wallTop);
        bayWindow* bay = home.place(c.requested);
        home.wall->update(Wall::kUpdateInPlan);
        testing_support::setWallHeights(*home.wall, 0.0, c.wallTop);
        bay->setTopHeight(int32_t(std::lround(c.bayTop / gFineIncrement)));
        bay->updateWallHeights();
        ASSERT_GT(bay->getWidth(), 0.0);
        ASSERT_EQ(bay->getSideWall(bayWindow::STARTV)->getLayerCount(1), 4);
        ASSERT_NEAR(bay->getSideWall(bayWindow::STARTV)->getThickness(), lines.back(), 1e-9);
        plan3D model(home.floor, home.document->getGenInfo());
        home.wall->build3DFaces(model);
        const std::vector<Wall*> smalls = bay->getWalls();
        const Wall* front = bay->getSideWall(bayWindow::CENTRAL);
        const Location2 frontMiddle = front->getPointAlong(front->getLength() / 2.0);
        const Location2 onHost = home.wall->getPointAlong(bay->getPositionAlong());
        const Location2 inside((frontMiddle.x + onHost.x) / 2.0, (frontMiddle.y + onHost.y) / 2.0);
        for (int element = 0; element < bay->getElementCount(); ++element) {
            SCOPED_TRACE(element);
            const Wall* small = bay->getSideWall(element);
            const opening* window = bay->getElement(element);
            ASSERT_NE(window, nullptr);
            const Location2 start = small->getEndPoint(0);
            const Vector2 u = small->getUnitDirection();
            const double half = small->getThickness() / 2.0;
            // Across the wall, positive toward its outside (away from the bay).
            const double outward = (-(inside.x - start.x) * u.dy + (inside.y - start.y) * u.dx) > 0.0 ? -1.0 : 1.0;
            const auto along = [&](const Location3& p) { return (p.x - start.x) * u.dx + (p.y - start.y) * u.dy; };
            const auto across = [&](const Location3& p) {
                return outward * (-(p.x - start.x) * u.dy + (p.y - start.y) * u.dx);
            };
            double trimFrom = 1e300;
            double trimTo = -1e300;
            double deepest = 0.0;
            std::vector<std::pair<double, double>> surface;
            for (const auto& face : model.getFaces()) {
                if (face == nullptr) {
                    continue;
                }
                if (face->getOwnerObject() == window) {
                    for (const Location3& p : face->getVertices()) {
                        deepest = std::max(deepest, std::fabs(across(p)));
                        if (across(p) > half + 1e-6) {
                            trimFrom = std::min(trimFrom, along(p));
                            trimTo = std::max(trimTo, along(p));
                        }
                    }
                    continue;
                }
                if (std::find(smalls.begin(), smalls.end(), face->getOwnerObject()) == smalls.end()) {
                    continue;
                }
                double a = 1e300;
                double b = -1e300;
                bool onSurface = !face->getVertices().empty();
                for (const Location3& p : face->getVertices()) {
                    onSurface = onSurface && std::fabs(across(p) - half) < 1e-6;
                    a = std::min(a, along(p));
                    b = std::max(b, along(p));
                }
                if (onSurface) {
                    surface.emplace_back(a, b);
                }
            }
            ASSERT_LT(trimFrom, trimTo) << "no outside trim";
            // Turned with its wall: the window's faces keep near the wall's
            // faces, not spread across it as a window square to the host would.
            EXPECT_LT(deepest, half + 3.0 * gRoundUnitsPerInch);
            EXPECT_TRUE(coveredWithoutGap(surface, trimFrom, trimTo))
                << "the trim from " << trimFrom << " to " << trimTo << " stands out past the outer face";
            // The outer surface reaches the outer corner at the front.
            const double mitre = half * bay->getMitreFactor();
            const double corner = element == bayWindow::STARTV ? small->getLength() + mitre : -mitre;
            if (element != bayWindow::CENTRAL) {
                EXPECT_TRUE(coveredWithoutGap(surface, std::min(corner, trimFrom), std::max(corner, trimTo)))
                    << "the outer corner at " << corner << " is open";
            } else {
                EXPECT_TRUE(coveredWithoutGap(surface, -mitre, small->getLength() + mitre));
            }
        }
    }
}

namespace {

// The height of the kind (1 top, 2 bottom) a small wall has at its end.
double heightAtEnd(const Wall& wall, int16_t end, int32_t kind)
{
    bool failed = false;
    const double height = wall.getHeightAt(wall.getEndPoint(end), kind, 0, failed);
    EXPECT_FALSE(failed);
    return height;
}

} // namespace

// A bay whose top meets the ceiling has its small walls' tops under the
// roof over them: a lean-to rising toward the house brings each wall's top
// down to the underside of the roof at its ends, sloping the side walls; a
// roof above the top, or less than two inches under it, leaves the top; a
// bay whose top stays under the ceiling looks for no roof.
TEST(BayHeights, TheSmallWallsTopsComeDownToTheRoofOverThem)
{
    UnitSystemGuard units(false);
    struct Case {
        const char* name;
        // The lean-to's height at y = -60, none when negative; its rafters'
        // underside stands 5.5 / cos 45 lower, at the front wall (y = -12)
        // base + 48 - 7.78.
        double base;
        double bayTop;
        bool underRoof;
    };
    for (const Case& c : {Case{"no roof", -1.0, 108.0, false}, Case{"low roof", 30.0, 108.0, true},
                          Case{"high roof", 70.0, 108.0, false}, Case{"roof an inch under", 66.8, 108.0, false},
                          Case{"top under the ceiling", 30.0, 80.0, false}}) {
        SCOPED_TRACE(c.name);
        BayPlan home;
        bayWindow* bay = home.placeUnderTallWall(60.0);
        Roof* roof = nullptr;
        if (c.base >= 0.0) {
            roof = roof_test::planeOver({{0, -60}, {0, 60}, {240, 60}, {240, -60}}, {240, -60}, {0, -60}, 45.0,
                                        c.base);
            home.floor->getPicture().addObject(roof);
        }
        bay->setTopHeight(int32_t(std::lround(c.bayTop / gFineIncrement)));
        bay->updateWallHeights();
        const double flat = c.bayTop < 108.0 - 1.0 ? c.bayTop + 4.0 : c.bayTop;
        for (int element = 0; element < bay->getElementCount(); ++element) {
            const Wall* small = bay->getSideWall(element);
            for (const int16_t end : {int16_t(0), int16_t(1)}) {
                const Location2 at = small->getEndPoint(end);
                const double expected =
                    c.underRoof ? roof->getHeightAt(at.x, at.y, Roof::kBottomOfRafters) : flat;
                EXPECT_NEAR(heightAtEnd(*small, end, 1), expected, 1e-6) << element << " end " << end;
                EXPECT_NEAR(heightAtEnd(*small, end, 2), 0.0, 1e-9) << element << " end " << end;
            }
        }
        if (c.underRoof) {
            // The roof over the front wall stands lower than over the host's
            // line: the side walls fall toward the front.
            const Wall* start = bay->getSideWall(bayWindow::STARTV);
            EXPECT_GT(heightAtEnd(*start, 0, 1), heightAtEnd(*start, 1, 1) + 6.0);
        }
    }
}

// A bay standing on the floor of a layered wall reaches down through the
// floor platform under it, by the platform's thickness; in a wall of one
// layer, or with no platform under it, it stands on the floor.
TEST(BayHeights, ABayOnTheFloorOfALayeredWallReachesThroughThePlatformUnderIt)
{
    UnitSystemGuard units(false);
    struct Case {
        const char* name;
        bool layered;
        bool platform;
        double bottom;
    };
    for (const Case& c : {Case{"layered on a platform", true, true, -10.0}, Case{"one layer", false, true, 0.0},
                          Case{"no platform", true, false, 0.0}}) {
        SCOPED_TRACE(c.name);
        BayPlan home(6.5);
        genPlanInfo& info = *home.document->getGenInfo();
        info.addWallType(c.layered ? wallTypeWithLines({0.0, 1.0, 5.0, 6.5}, 1) : wallTypeWithLines({0.0, 6.5}, 0));
        home.wall->setWallTypeIndex(int16_t(info.getWallTypeCount() - 1));
        if (c.platform) {
            // A floor ten inches thick under the house and the bay.
            auto* floor = new platForm();
            floor->setFromPoints({{-20.0, -60.0}, {260.0, -60.0}, {260.0, 120.0}, {-20.0, 120.0}}, false, true);
            floor->setPlatKind(platForm::kFloor);
            floor->setThicknessSteps(160);
            home.floor->getPlatforms().setAt(home.floor->getPlatforms().size(), floor);
        }
        bayWindow* bay = home.placeUnderTallWall(60.0);
        ASSERT_EQ(bay->getBottomHeight(), 0);
        for (int element = 0; element < bay->getElementCount(); ++element) {
            const Wall* small = bay->getSideWall(element);
            for (const int16_t end : {int16_t(0), int16_t(1)}) {
                EXPECT_NEAR(heightAtEnd(*small, end, 2), c.bottom, 1e-9) << element << " end " << end;
            }
        }
    }
}

// The box window tool makes a bay whose side walls leave the wall square to
// it, a foot and a half deep, starting half the wall's thickness inside the
// opening's ends; the bay tool's sides turn 45 degrees and stand a foot out.
TEST(BayPlacing, TheBoxWindowToolMakesABayWithSquareSidesAFootAndAHalfDeep)
{
    UnitSystemGuard units(false);
    struct Case {
        int32_t command;
        double sideCos;
        double depth;
    };
    for (const Case& c : {Case{343, 0.0, 18.0}, Case{342, 0.707106781, 12.0}}) {
        SCOPED_TRACE(c.command);
        // A room whose outside lies below its bottom wall.
        rooms_test::WallPlan house;
        const std::vector<Wall*> walls = house.loop({{0, 0}, {240, 0}, {240, 180}, {0, 180}});
        house.document.makeAllPlats();
        Wall* host = walls.front();
        const double half = host->getThickness() / 2.0;
        std::unique_ptr<opening> made(
            host->createOpening(Location2(120.0, 0.0), 0, c.command, nullptr, nullptr, false));
        auto* bay = dynamic_cast<bayWindow*>(made.get());
        ASSERT_NE(bay, nullptr);
        EXPECT_NEAR(bay->getSideCos(), c.sideCos, 1e-9);
        EXPECT_NEAR(bay->getDepth(), c.depth, 1e-9);
        ASSERT_NEAR(bay->getWidth(), 50.0, 1e-9);
        const double p = bay->getPositionAlong();
        const Wall* start = bay->getSideWall(bayWindow::STARTV);
        const Wall* end = bay->getSideWall(bayWindow::ENDV);
        const Wall* front = bay->getSideWall(bayWindow::CENTRAL);
        const Vector2 across = start->getUnitDirection();
        // Out of the host wall on the outside it was clicked from, the
        // front wall parallel to it a depth away.
        EXPECT_NEAR(std::fabs(across.dy), std::sqrt(1.0 - c.sideCos * c.sideCos), 1e-9);
        EXPECT_NEAR(std::fabs(front->getEndPoint(0).y), c.depth, 1e-9);
        EXPECT_NEAR(front->getEndPoint(0).y, front->getEndPoint(1).y, 1e-9);
        if (c.command == 343) {
            EXPECT_NEAR(start->getLength(), 18.0, 1e-9);
            EXPECT_NEAR(end->getLength(), 18.0, 1e-9);
            EXPECT_NEAR(start->getEndPoint(0).x, p - 25.0 + half, 1e-9);
            EXPECT_NEAR(end->getEndPoint(1).x, p + 25.0 - half, 1e-9);
            EXPECT_NEAR(front->getLength(), 50.0 - 2.0 * half, 1e-9);
            EXPECT_LT(front->getEndPoint(0).y, 0.0) << "not on the outside";
        }
        // Each of the three walls holds its window.
        for (int element = 0; element < bay->getElementCount(); ++element) {
            ASSERT_NE(bay->getElement(element), nullptr) << element;
            EXPECT_GT(bay->getElement(element)->getWidth(), 0.0) << element;
        }
    }
}

namespace {

// How far the point lies from the line through the section's surface on
// the side.
double offSurface(const Wall& section, int16_t side, const Location2& p)
{
    const Location2 a = section.getEndPoint(0);
    const Vector2 right = section.getRightNormal();
    const double across = (p.x - a.x) * right.dx + (p.y - a.y) * right.dy;
    return std::fabs(across - section.getSurfaceOffset(side, 1));
}

} // namespace

// In 3D a raised bow closes its hole in the host wall with a bottom over
// its floor, and one whose top stays under the ceiling with a top: on each
// side of the host wall a face at the hole's limit there, its outline along
// the sections' surface on that side, meeting at their joints. A bow on the
// floor has no bottom, one up to the ceiling no top, one drawn simplified
// neither.
TEST(Bay3D, ABowsHoleHasABottomAndATopAlongItsSectionsSurface)
{
    UnitSystemGuard units(false);
    struct Case {
        const char* name;
        double bottom, top;
        bool simplified;
        // On face 0 of the host wall, then on face 1, the one the bow stands
        // out of.
        std::array<std::vector<int32_t>, 2> kinds;
    };
    const int32_t bottomKind = BumpOutWindow::HoleFace::kBottom;
    const int32_t topKind = BumpOutWindow::HoleFace::kTop;
    // Up to the ceiling, the hole on face 0 stops a fine length under it,
    // under the sliver of wall left there.
    for (const Case& c :
         {Case{"raised, under the ceiling", 24.0, 80.0, false, {{{bottomKind, topKind}, {bottomKind, topKind}}}},
          Case{"on the floor", 0.0, 80.0, false, {{{topKind}, {topKind}}}},
          Case{"up to the ceiling", 24.0, 108.0, false, {{{bottomKind, topKind}, {bottomKind}}}},
          Case{"simplified", 24.0, 80.0, true, {}}}) {
        SCOPED_TRACE(c.name);
        BayPlan home;
        testing_support::setWallHeights(*home.wall, 0.0, 108.0);
        bowWindow* bow = placeBow(home, 100.0, 5);
        home.wall->update(Wall::kUpdateInPlan);
        testing_support::setWallHeights(*home.wall, 0.0, 108.0);
        bow->setBottomHeight(int32_t(std::lround(c.bottom * 16)));
        bow->setTopHeight(int32_t(std::lround(c.top * 16)));
        bow->setSimplified(!c.simplified);
        ASSERT_EQ(bow->isSimplified(), c.simplified);
        const int n = bow->getSectionCount();
        ASSERT_EQ(n, 5);
        plan3D model(home.floor, home.document->getGenInfo());
        home.wall->build3DFaces(model);
        std::array<std::vector<int32_t>, 2> found;
        for (const auto& face : model.getFaces()) {
            if (face == nullptr || face->getOwnerObject() != bow) {
                continue;
            }
            const int32_t kind = int32_t(face->mKind);
            ASSERT_TRUE(kind == bottomKind || kind == topKind) << kind;
            const std::vector<Location3>& points = face->getVertices();
            ASSERT_EQ(points.size(), size_t(n + 1));
            // Which side's face: the one whose sections' surface it follows,
            // each point on a section's surface line, the joints on two.
            const auto holding = [&](int16_t side, const Location3& point) {
                int count = 0;
                for (int k = 0; k < n; ++k) {
                    count += offSurface(*bow->getSection(k), side, Location2(point.x, point.y)) < 1e-6 ? 1 : 0;
                }
                return count;
            };
            const int16_t side = holding(0, points[0]) > 0 ? 0 : 1;
            found[size_t(side)].push_back(kind);
            double floor = 0.0, ceiling = 0.0, holeTop = 0.0, holeBottom = 0.0;
            ASSERT_TRUE(bow->getHoleLimits(floor, ceiling, holeTop, holeBottom, side));
            int held = 0;
            for (const Location3& point : points) {
                EXPECT_NEAR(point.z, kind == bottomKind ? holeBottom : holeTop, 1e-9) << side;
                EXPECT_GT(holding(side, point), 0) << side << ": " << point.x << ", " << point.y;
                held += holding(side, point);
            }
            EXPECT_EQ(held, 2 * n) << side;
            EXPECT_EQ(face->computeNormal().dz > 0.0, kind == bottomKind) << "the bottom looks up, the top down";
        }
        ASSERT_EQ(bow->getOutFace(), 1);
        for (const int16_t side : {int16_t(0), int16_t(1)}) {
            std::sort(found[size_t(side)].begin(), found[size_t(side)].end());
            EXPECT_EQ(found[size_t(side)], c.kinds[size_t(side)]) << side;
        }
    }
}

// A bow drawn simplified stands on its host wall without cutting it: seen
// along y the wall covers the bow's middle below its top, where it is open
// behind a bow drawn in full.
TEST(Bay3D, ABowDrawnSimplifiedLeavesItsHostWallWhole)
{
    UnitSystemGuard units(false);
    for (const bool simplified : {false, true}) {
        SCOPED_TRACE(simplified);
        BayPlan home;
        testing_support::setWallHeights(*home.wall, 0.0, 108.0);
        bowWindow* bow = placeBow(home, 100.0, 5);
        home.wall->update(Wall::kUpdateInPlan);
        testing_support::setWallHeights(*home.wall, 0.0, 108.0);
        bow->setSimplified(!simplified);
        const double top = bow->getTopHeight() * gFineIncrement;
        ASSERT_GT(top, 48.0);
        plan3D model(home.floor, home.document->getGenInfo());
        home.wall->build3DFaces(model);
        int covering = 0;
        for (const auto& face : model.getFaces()) {
            if (face != nullptr && face->getOwnerObject() == home.wall) {
                covering += coversAlongY(*face, 120.0, top / 2.0) ? 1 : 0;
            }
        }
        EXPECT_EQ(covering > 0, simplified);
    }
}

// Under a valley running across the front wall's middle (two planes rising
// away from it on either side, above halfway up the bay) the front wall's
// top comes down to the roof over its middle, not only to the roof over its
// ends.
TEST(BayHeights, AValleyOverTheFrontWallsMiddleBringsItsTopDownThere)
{
    UnitSystemGuard units(false);
    BayPlan home;
    bayWindow* bay = home.placeUnderTallWall(60.0);
    Roof* west =
        roof_test::planeOver({{0, -60}, {0, 60}, {120, 60}, {120, -60}}, {120, 60}, {120, -60}, 45.0, 70.0);
    Roof* east =
        roof_test::planeOver({{120, -60}, {120, 60}, {240, 60}, {240, -60}}, {120, -60}, {120, 60}, 45.0, 70.0);
    home.floor->getPicture().addObject(west);
    home.floor->getPicture().addObject(east);
    bay->setTopHeight(108 * 16);
    bay->updateWallHeights();
    const Wall* front = bay->getSideWall(bayWindow::CENTRAL);
    const Location2 middle = front->getPointAlong(front->getLength() / 2.0);
    ASSERT_NEAR(middle.x, 120.0, 1e-9);
    const double valley = east->getHeightAt(middle.x, middle.y, Roof::kBottomOfRafters);
    const Location2 a = front->getEndPoint(0);
    const Location2 b = front->getEndPoint(1);
    // The ends stand under the roof alike, the middle lower.
    const double atEnds = west->getHeightAt(a.x, a.y, Roof::kBottomOfRafters);
    ASSERT_NEAR(atEnds, east->getHeightAt(b.x, b.y, Roof::kBottomOfRafters), 1e-9);
    ASSERT_LT(valley, atEnds - 6.0);
    for (const int16_t end : {int16_t(0), int16_t(1)}) {
        EXPECT_NEAR(heightAtEnd(*front, end, 1), valley, 1e-6) << end;
    }
}

namespace {

// Whether the point lies on the face of the small wall away from the
// unit's middle at (120, 0).
bool onOuterFace(const Wall& small, const Location2& p)
{
    const Location2 a = small.getEndPoint(0);
    const Vector2 u = small.getUnitDirection();
    const double across = (p.x - a.x) * -u.dy + (p.y - a.y) * u.dx;
    const double middle = (120.0 - a.x) * -u.dy + (0.0 - a.y) * u.dx;
    return std::fabs(std::fabs(across) - small.getThickness() / 2.0) < 1e-6 && across * middle < 0.0;
}

} // namespace

// The roof edge along the host wall's outer face (y = -3, running toward -x
// so the outside lies on its left) is split where a bay's or bow's outer
// faces meet it. A unit under the ceiling gets a small roof over its outer
// outline, bearing on its small walls a third of a foot over its top; one as
// tall as the room gets a full gable whose bump is that outline. An edge
// with the unit on its right, along the other face, or too short to hold the
// unit gives none.
TEST(BayRoofRange, ABayOrBowGivesTheStretchBetweenItsOuterFacesAndItsOutline)
{
    UnitSystemGuard units(false);
    struct Case {
        const char* name;
        int sections;  // 0 a box window
        double top;
        bool full;
    };
    for (const Case& c : {Case{"box under the ceiling", 0, 80.0, false}, Case{"box to the ceiling", 0, 108.0, true},
                          Case{"bow under the ceiling", 5, 80.0, false}, Case{"bow to the ceiling", 5, 108.0, true}}) {
        SCOPED_TRACE(c.name);
        BayPlan home;
        testing_support::setWallHeights(*home.wall, 0.0, 108.0);
        BumpOutWindow* unit = nullptr;
        if (c.sections == 0) {
            bayWindow* bay = home.place(60.0);
            bay->setBoxStyle();
            unit = bay;
        } else {
            auto* bow = new bowWindow(home.document.get(), 120.0, 100.0, 0, home.wall, c.sections);
            home.wall->addOpening(bow, 0, true);
            unit = bow;
        }
        home.wall->update(Wall::kUpdateInPlan);
        testing_support::setWallHeights(*home.wall, 0.0, 108.0);
        unit->setTopHeight(int32_t(std::lround(c.top / gFineIncrement)));
        unit->updateWallHeights();
        const pvector edge(Location2(240, -3), Location2(0, -3));
        const std::vector<OpeningGableRange> found = getOpeningGableRanges(edge, *home.floor);
        ASSERT_EQ(found.size(), 1u);
        const OpeningGableRange& range = found[0];
        EXPECT_EQ(range.hole, unit);
        EXPECT_EQ(range.options, c.full ? kOpeningFullGable : 0u);
        EXPECT_EQ(range.hipped, !c.full);
        EXPECT_NEAR(range.rise, c.full ? 0.0 : 4.0, 1e-9);
        const std::vector<Location2>& outline = c.full ? range.bump : range.gable;
        EXPECT_TRUE((c.full ? range.gable : range.bump).empty());
        const std::vector<Wall*> chain = unit->getWallChain();
        ASSERT_EQ(outline.size(), chain.size() + 1);
        // From the stretch's start to its end along the edge, on the face
        // line at both ends, each corner on the outer faces of the two walls
        // that meet there, the walls' outer faces in the edge's order.
        EXPECT_NEAR(outline.front().x, 240.0 - range.from, 1e-6);
        EXPECT_NEAR(outline.back().x, 240.0 - range.to, 1e-6);
        EXPECT_NEAR(outline.front().y, -3.0, 1e-6);
        EXPECT_NEAR(outline.back().y, -3.0, 1e-6);
        EXPECT_GT(range.to - range.from, 40.0);
        for (size_t i = 0; i < chain.size(); ++i) {
            const Wall& small = *chain[chain.size() - 1 - i];
            EXPECT_TRUE(onOuterFace(small, outline[i])) << i;
            EXPECT_TRUE(onOuterFace(small, outline[i + 1])) << i;
        }
        if (c.sections == 0) {
            // The box's side walls stand half their thickness inside the
            // opening's ends at 95 and 145, its front 18 out from the wall
            // line: the outer faces on the ends and 21 out.
            const Location2 box[] = {{145, -3}, {145, -21}, {95, -21}, {95, -3}};
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_NEAR(outline[i].x, box[i].x, 1e-6) << i;
                EXPECT_NEAR(outline[i].y, box[i].y, 1e-6) << i;
            }
        }
        EXPECT_TRUE(getOpeningGableRanges(pvector(Location2(0, -3), Location2(240, -3)), *home.floor).empty());
        EXPECT_TRUE(getOpeningGableRanges(pvector(Location2(0, 3), Location2(240, 3)), *home.floor).empty());
        EXPECT_TRUE(getOpeningGableRanges(pvector(Location2(240, -3), Location2(130, -3)), *home.floor).empty());
    }
}

// A box window (outer faces from x = 95 to 145 on the wall's face, 18 out)
// and roof edges along the face that end under it, where the roof of the
// room beside ends at the wall between the two. Under the ceiling, the edge
// holding the middle of the box's stretch (x = 120, counted on the edge
// that starts there, not the one that ends there) gives the stretch clipped
// to the edge and a small roof over the whole box; the other gives none.
// One as tall as the room needs the eave carried down round it, which no
// edge ending under it can do: none.
TEST(BayRoofRange, AUnitReachingPastTheEdgesEndIsRoofedWholeFromTheEdgeHoldingItsMiddle)
{
    UnitSystemGuard units(false);
    struct Case {
        double start;  // the edge runs from x = start to x = end along y = -3
        double end;
        double top;
        bool found;
        double from;  // the stretch, along the edge from its start
        double to;
    };
    const Case cases[] = {
        {240, 0, 80, true, 95, 145},   // the whole wall: the box wholly on it
        {240, 110, 80, true, 95, 130}, // ends 15 short of the box's far side
        {240, 130, 80, false, 0, 0},   // ends before the box's middle
        {240, 120, 80, false, 0, 0},   // ends at its middle
        {120, 0, 80, true, 0, 25},     // starts at its middle
        {125, 0, 80, true, 0, 30},
        {115, 0, 80, false, 0, 0},
        {240, 110, 108, false, 0, 0},  // as tall as the room
        {125, 0, 108, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end << ", top " << c.top);
        BayPlan home;
        testing_support::setWallHeights(*home.wall, 0.0, 108.0);
        bayWindow* bay = home.place(60.0);
        bay->setBoxStyle();
        home.wall->update(Wall::kUpdateInPlan);
        testing_support::setWallHeights(*home.wall, 0.0, 108.0);
        bay->setTopHeight(int32_t(std::lround(c.top / gFineIncrement)));
        bay->updateWallHeights();
        const std::vector<OpeningGableRange> found =
            getOpeningGableRanges(pvector(Location2(c.start, -3), Location2(c.end, -3)), *home.floor);
        ASSERT_EQ(found.size(), c.found ? 1u : 0u);
        if (!c.found) {
            continue;
        }
        const OpeningGableRange& range = found[0];
        EXPECT_EQ(range.hole, bay);
        EXPECT_NEAR(range.from, c.from, 1e-6);
        EXPECT_NEAR(range.to, c.to, 1e-6);
        EXPECT_EQ(range.options, 0u);
        EXPECT_TRUE(range.hipped);
        EXPECT_NEAR(range.rise, 4.0, 1e-9);
        EXPECT_TRUE(range.bump.empty());
        EXPECT_EQ(range.pastEdge, c.to - c.from < 50.0 - 1e-6);
        const Location2 box[] = {{145, -3}, {145, -21}, {95, -21}, {95, -3}};
        ASSERT_EQ(range.gable.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(range.gable[i].x, box[i].x, 1e-6) << i;
            EXPECT_NEAR(range.gable[i].y, box[i].y, 1e-6) << i;
        }
    }
}
