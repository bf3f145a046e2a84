// How walls answer dimension lines: the points a crossing or a parallel
// dimension finds on them, the marks they offer, where an attachment lies,
// on which side of a dimension it lies, the automatic dimensions along a
// wall (and how they are drawn), and the dimensions that follow a wall's
// ends.
#include <cmath>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "../draw/DrawFixture.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "common/ReportWatch.h"
#include "dimensions/TempDimen.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "foundation/devTrans.h"
#include "shell/TovelView.h"
#include "view3d/camera.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"
#include "WallTypeLines.h"

using namespace draw_test;
using testing_support::ReportWatch;

namespace {

constexpr double kDimensionTestPi = 3.141592653589793;

struct DimensionFloor : Scene {
    DimensionFloor() : Scene(200, 160)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.getGenInfo()->setWallResizeAbout(0);
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        view.setDocument(&document);
        view.setBasePlanPtr(floor);
        view.setPickTolerance(0.5);
        context.setTransform(devTrans());
    }
    ~DimensionFloor() { edit::destroy(controller); }
    Wall& addWall(Location2 a, Location2 b, WallVertexPtr start = {}, WallVertexPtr end = {})
    {
        auto* wall = new Wall();
        wall->initFromLine(pvector(a, b), start, end, 6.0, floor, 8);
        wall->setDocument(document);
        return *wall;
    }
    // A curved wall 6 thick on the circle about the centre, counter-clockwise
    // from angle a0 to a1.
    Wall& addCurvedWall(Location2 centre, double radius, double a0, double a1)
    {
        const Location2 a(centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0));
        const Location2 b(centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1));
        Wall& wall = addWall(a, b);
        wall.setReferenceLine(cirArc(centre, radius, a0, a1, false));
        return wall;
    }
    // A dimension from a to b of the kind, measuring nothing yet.
    static std::unique_ptr<dimenLine> across(Location2 a, Location2 b, int16_t kind = 0)
    {
        std::unique_ptr<dimenLine> line(dimenLine::makeMeasuring(pvector(a, b), 0.0, kind, nullptr));
        return line;
    }
    std::vector<dimenLine*> planDimensions() const
    {
        std::vector<dimenLine*> out;
        for (lobject* object : floor->getDimensionList()) {
            out.push_back(dynamic_cast<dimenLine*>(object));
        }
        return out;
    }

    Document document;
    plan* floor = nullptr;
    edit* controller = new edit(view);
};

struct Offered {
    int16_t code;
    Location2 point;
    int32_t vertex;
    int32_t part;
};

std::vector<Offered> offered(const dimenLine& line)
{
    std::vector<Offered> out;
    for (int32_t i = 0; i < line.getPointCount(); ++i) {
        const DimensionPoint& p = line.getPoint(i);
        out.push_back({p.pointId, p.point, p.words[0], p.words[3]});
    }
    return out;
}

TEST(WallDimension, ADimensionAcrossAStraightWallFindsOneSurfaceAndOfKindNineBoth)
{
    DimensionFloor scene;
    Wall& wall = scene.addWall({0, 0}, {120, 0});
    // Side 1 (right of the wall's direction) holds the dimension's start:
    // the surface there, 3 below the line.
    {
        auto line = DimensionFloor::across({60, -20}, {60, 20});
        wall.addDimensionPoints(*line, scene.view);
        const std::vector<Offered> points = offered(*line);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0].code, 5);
        EXPECT_NEAR(points[0].point.x, 60.0, 1e-9);
        EXPECT_NEAR(points[0].point.y, -3.0, 1e-9);
        EXPECT_EQ(points[0].part, wall.getCurrentPart());
    }
    // Started on side 0: the other surface.
    {
        auto line = DimensionFloor::across({30, 20}, {30, -20});
        wall.addDimensionPoints(*line, scene.view);
        const std::vector<Offered> points = offered(*line);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0].code, 4);
        EXPECT_NEAR(points[0].point.y, 3.0, 1e-9);
    }
    // Kind 9 measures the thickness: both surfaces.
    {
        auto line = DimensionFloor::across({60, -20}, {60, 20}, 9);
        wall.addDimensionPoints(*line, scene.view);
        const std::vector<Offered> points = offered(*line);
        ASSERT_EQ(points.size(), 2u);
        EXPECT_EQ(points[0].code, 4);
        EXPECT_EQ(points[1].code, 5);
        EXPECT_NEAR(points[0].point.y, 3.0, 1e-9);
        EXPECT_NEAR(points[1].point.y, -3.0, 1e-9);
    }
    // A dimension that passes beyond the wall's end finds nothing.
    {
        auto line = DimensionFloor::across({150, -20}, {150, 20});
        wall.addDimensionPoints(*line, scene.view);
        EXPECT_EQ(line->getPointCount(), 0);
    }
}

TEST(WallDimension, ADimensionAlongAWallFindsItsEndsUnlessAWallAcrossEndsThere)
{
    DimensionFloor scene;
    Wall& wall = scene.addWall({0, 0}, {120, 0});
    dimenLine::setAttachmentMargin(2.0);
    // 4 above the line: within half the thickness plus the margin.
    {
        auto line = DimensionFloor::across({-10, 4}, {130, 4});
        wall.addDimensionPoints(*line, scene.view);
        const std::vector<Offered> points = offered(*line);
        ASSERT_EQ(points.size(), 2u);
        EXPECT_EQ(points[0].code, 4);
        EXPECT_EQ(points[0].vertex, 0);
        EXPECT_NEAR(points[0].point.x, 0.0, 1e-9);
        EXPECT_NEAR(points[0].point.y, 3.0, 1e-9);
        EXPECT_EQ(points[1].vertex, 1);
        EXPECT_NEAR(points[1].point.x, 120.0, 1e-9);
    }
    // 6 above it: too far.
    {
        auto line = DimensionFloor::across({-10, 6}, {130, 6});
        wall.addDimensionPoints(*line, scene.view);
        EXPECT_EQ(line->getPointCount(), 0);
    }
    // A wall leaving the end across the dimension: that end adds nothing.
    scene.addWall({120, 0}, {120, 80}, wall.getVertices().back());
    {
        auto line = DimensionFloor::across({-10, 4}, {130, 4});
        wall.addDimensionPoints(*line, scene.view);
        const std::vector<Offered> points = offered(*line);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0].vertex, 0);
    }
    dimenLine::setAttachmentMargin(0.0);
}

TEST(WallDimension, ADimensionThroughACurvedWallsCentreFindsBothCrossings)
{
    DimensionFloor scene;
    // From -135 to 135 degrees about (0, 0): the arc holds (0, -60) and
    // (0, 60).
    Wall& wall = scene.addCurvedWall({0, 0}, 60.0, -0.75 * kDimensionTestPi, 0.75 * kDimensionTestPi);
    ASSERT_TRUE(wall.isCurved());
    auto line = DimensionFloor::across({0, -100}, {0, 100});
    wall.addDimensionPoints(*line, scene.view);
    const std::vector<Offered> points = offered(*line);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_LT(points[0].code, Wall::kCrossingCodeStep);
    EXPECT_EQ(points[1].code, points[0].code + Wall::kCrossingCodeStep);
    EXPECT_NEAR(std::fabs(points[0].point.y + 60.0), 3.0, 1e-9) << "near the first crossing";
    EXPECT_NEAR(std::fabs(points[1].point.y - 60.0), 3.0, 1e-9) << "near the second crossing";

    // Only half the circle: one crossing.
    DimensionFloor half;
    Wall& upper = half.addCurvedWall({0, 0}, 60.0, 0.1, kDimensionTestPi - 0.1);
    auto one = DimensionFloor::across({0, -100}, {0, 100});
    upper.addDimensionPoints(*one, half.view);
    const std::vector<Offered> single = offered(*one);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_GT(single[0].code, Wall::kCrossingCodeStep);
}

TEST(WallDimension, AStraightWallOffersThreeMarksAndResolvesThemOnItsLines)
{
    DimensionFloor scene;
    Wall& wall = scene.addWall({0, 0}, {120, 0});
    auto line = DimensionFloor::across({100, -20}, {100, 20});
    std::vector<dimenMark> marks(2);
    wall.getDimensionMarks(*line, marks);
    ASSERT_EQ(marks.size(), 3u);
    const int16_t codes[] = {4, 1, 5};
    const double ys[] = {3.0, 0.0, -3.0};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(marks[i].object, &wall);
        EXPECT_EQ(marks[i].kind, codes[i]);
        EXPECT_EQ(marks[i].vertex, 1) << "the vertex nearest the dimension";
        EXPECT_EQ(marks[i].part, wall.getCurrentPart());
        EXPECT_NEAR(marks[i].point.x, 100.0, 1e-9);
        EXPECT_NEAR(marks[i].point.y, ys[i], 1e-9);
    }
    // Codes the wall does not know are left to the kind alone.
    Location2 point;
    EXPECT_FALSE(wall.getAttachPoint(point, *line, dimenLine::makeMark(&wall, 104)));
    EXPECT_EQ(wall.getDimensionPoint(104), Location2(0, 0));
}

TEST(WallDimension, LayerLinePointsGiveTheLineEndsAndJunctionsAndTheOriginBeyondTheLast)
{
    DimensionFloor scene;
    genPlanInfo& info = *scene.document.getGenInfo();
    info.clearWallTypes();
    info.addWallType(std::make_shared<WallType>());
    info.addWallType(wallTypeWithLines({0.0, 1.0, 5.0, 6.0}, 1));
    Wall& wall = scene.addWall({0, 0}, {120, 0});
    wall.setWallTypeIndex(1);
    // A wall meeting side 0 (above) in the middle.
    auto middle = std::make_shared<WallVertex>(Location2(60, 0));
    wall.insertVertexOrdered(middle);
    Wall& branch = scene.addWall({60, 0}, {60, 80}, middle);
    branch.setWallTypeIndex(1);
    wall.invalidateLayerLines();
    // Measured above: the first boundary's line (side 0), its two ends and
    // the two ends of the pieces where the branch meets it.
    auto line = DimensionFloor::across({-10, 20}, {130, 20});
    wall.addJunctionDimensionPoints(*line, Location2(50, 20), scene.view);
    const std::vector<Offered> points = offered(*line);
    struct Expected {
        int16_t code;
        int32_t index;
        Location2 point;
    };
    const Expected expected[] = {
        {300, 0, {0, 3}}, {301, 2, {120, 3}}, {305, 1, {57, 3}}, {304, 1, {63, 3}}};
    ASSERT_EQ(points.size(), std::size(expected));
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].code, expected[i].code) << i;
        EXPECT_EQ(points[i].vertex, expected[i].index) << i;
        EXPECT_NEAR(points[i].point.distanceTo(expected[i].point), 0.0, 1e-9) << i;
    }
    // Measured below: the last boundary's line, which nothing meets.
    auto below = DimensionFloor::across({-10, -20}, {130, -20});
    wall.addJunctionDimensionPoints(*below, Location2(50, -20), scene.view);
    const std::vector<Offered> under = offered(*below);
    ASSERT_EQ(under.size(), 2u);
    EXPECT_EQ(under[0].code, 200);
    EXPECT_NEAR(under[0].point.distanceTo(Location2(0, -3)), 0.0, 1e-9);
    EXPECT_EQ(under[1].code, 201);
    EXPECT_NEAR(under[1].point.distanceTo(Location2(120, -3)), 0.0, 1e-9);
    // Resolved again by its count; a count beyond the junctions of the
    // side gives the origin.
    dimenMark junction = dimenLine::makeMark(&wall, 304);
    junction.vertex = 1;
    Location2 at;
    ASSERT_TRUE(wall.getAttachPoint(at, *line, junction));
    EXPECT_NEAR(at.distanceTo(Location2(63, 3)), 0.0, 1e-9);
    junction.vertex = 3;
    ASSERT_TRUE(wall.getAttachPoint(at, *line, junction));
    EXPECT_EQ(at, Location2(0, 0));
    junction.kind = 204;
    at = Location2(5, 5);
    ASSERT_TRUE(wall.getAttachPoint(at, *line, junction));
    EXPECT_EQ(at, Location2(0, 0));
}

TEST(WallDimension, AVertexPointTakesTheLineOfTheCodeThereAndAlongAWallTheMarkStaysAtItsVertex)
{
    DimensionFloor scene;
    Wall& wall = scene.addWall({0, 0}, {120, 0});
    auto middle = std::make_shared<WallVertex>(Location2(60, 0));
    wall.insertVertexOrdered(middle);
    Wall& branch = scene.addWall({60, 0}, {60, 80}, middle);
    (void)branch;
    // The ends: the code's line at the vertex.
    EXPECT_NEAR(wall.getDimensionPointAtVertex(0, 4, 1).distanceTo(Location2(0, 3)), 0.0, 1e-9);
    EXPECT_NEAR(wall.getDimensionPointAtVertex(2, 5, 1).distanceTo(Location2(120, -3)), 0.0, 1e-9);
    EXPECT_NEAR(wall.getDimensionPointAtVertex(2, 1, 1).distanceTo(Location2(120, 0)), 0.0, 1e-9);
    // The inner vertex: the branch's reference line starts on this wall's;
    // no end of its side-0 surface line lies on this wall's, which then
    // answers its own line's end.
    EXPECT_NEAR(wall.getDimensionPointAtVertex(1, 1, 1).distanceTo(Location2(60, 0)), 0.0, 1e-9);
    EXPECT_NEAR(wall.getDimensionPointAtVertex(1, 4, 1).distanceTo(Location2(120, 3)), 0.0, 1e-9);
    // A dimension along the wall keeps an end mark at its vertex.
    auto along = DimensionFloor::across({-10, 20}, {130, 20});
    dimenMark end = dimenLine::makeMark(&wall, 5);
    end.vertex = 2;
    Location2 at;
    ASSERT_TRUE(wall.getAttachPoint(at, *along, end));
    EXPECT_NEAR(at.distanceTo(Location2(120, -3)), 0.0, 1e-9);
}

TEST(WallDimension, ALayerLineReachesTheWallAcrossOnlyWhereMoreThanTwoWallsMeet)
{
    DimensionFloor scene;
    Wall& wall = scene.addWall({0, 0}, {120, 0});
    Wall& across = scene.addWall({120, 0}, {120, 80}, wall.getVertices().back());
    Line shortLine(pvector(Location2(0, 3), Location2(100, 3)));
    // A corner of two walls: unchanged.
    wall.extendLineToJoinedWalls(shortLine);
    EXPECT_NEAR(shortLine.getPvector().getEndPoint(ENDV).distanceTo(Location2(100, 3)), 0.0, 1e-9);
    // A third wall on in line: the end reaches the nearer face across.
    scene.addWall({120, 0}, {240, 0}, wall.getVertices().back());
    ASSERT_EQ(wall.getEndVertex(1)->getWalls().size(), 3u);
    wall.extendLineToJoinedWalls(shortLine);
    EXPECT_NEAR(shortLine.getPvector().getEndPoint(ENDV).distanceTo(Location2(117, 3)), 0.0, 1e-9);
    EXPECT_NEAR(shortLine.getPvector().getStart().distanceTo(Location2(0, 3)), 0.0, 1e-9);
    // An end already on one of those faces stays.
    Line onFace(pvector(Location2(0, 3), Location2(123, 3)));
    wall.extendLineToJoinedWalls(onFace);
    EXPECT_NEAR(onFace.getPvector().getEndPoint(ENDV).distanceTo(Location2(123, 3)), 0.0, 1e-9);
    (void)across;
}

TEST(WallDimension, TheSideOfAnAttachmentFollowsTheDimensionAndATemporaryOneGetsNone)
{
    DimensionFloor scene;
    Wall& wall = scene.addWall({0, 0}, {120, 0});
    // A dimension along x: a point above it lies to its left (negative).
    auto along = DimensionFloor::across({-10, 0}, {130, 0});
    auto up = DimensionFloor::across({60, -20}, {60, 20});
    dimenMark surface = dimenLine::makeMark(&wall, 4);
    EXPECT_NEAR(wall.getDimensionSide(*up, surface), 0.0, 1e-9) << "the crossing lies on the dimension";
    surface.vertex = 1;
    EXPECT_NEAR(wall.getDimensionSide(*along, surface), -3.0, 1e-9);
    EXPECT_EQ(wall.getDimensionSide(*along, dimenLine::makeMark(&wall, 204)), 0.0);
    // The reference line crossed exactly: 1, not 0.
    EXPECT_EQ(wall.getDimensionSide(*up, dimenLine::makeMark(&wall, 1)), 1.0);
    auto temporary = DimensionFloor::across({-10, 0}, {130, 0}, TempDimen::kKind);
    EXPECT_EQ(wall.getDimensionSide(*temporary, surface), 0.0);
}

TEST(WallDimension, AutomaticDimensionsOfALoneWallAreDroppedAndBetweenWallsAcrossKept)
{
    {
        DimensionFloor scene;
        Wall& wall = scene.addWall({40, 60}, {160, 60});
        wall.buildAutoDimensions(*scene.controller);
        EXPECT_TRUE(scene.floor->getDimensionList().empty()) << "both ends on the wall itself";
    }
    DimensionFloor scene;
    Wall& wall = scene.addWall({40, 60}, {160, 60});
    Wall& left = scene.addWall({40, 60}, {40, 140}, wall.getVertices().front());
    Wall& right = scene.addWall({160, 60}, {160, 140}, wall.getVertices().back());
    wall.buildAutoDimensions(*scene.controller);
    const std::vector<dimenLine*> dimensions = scene.planDimensions();
    ASSERT_EQ(dimensions.size(), 1u);
    const dimenLine& kept = *dimensions[0];
    std::set<const lobject*> measured;
    for (const dimenMark& mark : kept.getMarks()) {
        measured.insert(mark.object);
    }
    EXPECT_TRUE(measured.count(&left) && measured.count(&right));
    // Between the inner faces of the two walls across, on the side they
    // stand on, 6 off the wall's surface.
    EXPECT_NEAR(kept.getLength(), 114.0, 1e-6);
    EXPECT_GT(kept.getLength(), 0.0);
    EXPECT_NEAR(kept.getBaseSegment().getStart().y, 69.0, 1e-6);
    EXPECT_NEAR(kept.getBaseSegment().getStart().x, 43.0, 1e-6);

    // Drawn, it shows along its line between the walls, and nowhere else.
    {
        drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
        dimensions[0]->drawObject(scene.context);
    }
    int alongLine = 0;
    int elsewhere = 0;
    for (const auto& [x, y] : scene.target.painted()) {
        if (x >= 43 && x <= 157 && std::abs(y - 69) <= 1) {
            ++alongLine;
        } else if (x < 35 || x > 165) {
            ++elsewhere;
        }
    }
    EXPECT_GT(alongLine, 100);
    EXPECT_EQ(elsewhere, 0);

    // The wall across at the end moves 10 out: the dimension follows it.
    right.offsetWall(10.0);
    EXPECT_EQ(dimensions[0]->update(0), 0);
    EXPECT_NEAR(kept.getLength(), 124.0, 1e-6);
    EXPECT_NEAR(kept.getMarks().back().point.x, 167.0, 1e-6);
    EXPECT_NEAR(kept.getBaseSegment().getStart().y, 69.0, 1e-6);
}

TEST(WallDimension, AutomaticDimensionsWithoutPlanDefaultsReportTheCheck)
{
    DimensionFloor scene;
    Wall& wall = scene.addWall({40, 60}, {160, 60});
    TovelView bare;
    edit* controller = new edit(bare);
    ReportWatch watch(true);
    wall.buildAutoDimensions(*controller);
    EXPECT_EQ(watch.count("edit_.getView().getGenInfo()"), 1);
    EXPECT_TRUE(scene.floor->getDimensionList().empty());
    edit::destroy(controller);
}

TEST(WallDimension, TheDimensionsAtAWallsEndsFollowItAndTheirMarksThereAreRelative)
{
    DimensionFloor scene;
    Wall& wall = scene.addWall({0, 0}, {120, 0});
    Wall& other = scene.addWall({120, 0}, {120, 80}, wall.getVertices().back());
    Wall& apart = scene.addWall({0, 100}, {120, 100});
    ASSERT_EQ(wall.getEndVertex(1), other.getEndVertex(0));
    // Measures to the other wall's start (the shared vertex), to the far
    // wall, and to the other wall's end.
    auto* atJoin = new dimenLine(nullptr, nullptr);
    dimenMark joined = dimenLine::makeMark(&other, 4);
    joined.vertex = 0;
    atJoin->getMarks() = {joined, dimenLine::makeMark(&apart, 5)};
    auto* atFarEnd = new dimenLine(nullptr, nullptr);
    dimenMark far = dimenLine::makeMark(&other, 4);
    far.vertex = 1;
    atFarEnd->getMarks() = {far};
    scene.floor->getDimensionList().push_back(atJoin);
    scene.floor->getDimensionList().push_back(atFarEnd);

    std::vector<dimenLine*> references;
    EXPECT_TRUE(wall.collectEndDimensions(references));
    ASSERT_EQ(references.size(), 1u);
    EXPECT_EQ(references[0], atJoin);
    EXPECT_EQ(atJoin->getMarks()[0].relative, 1);
    EXPECT_EQ(atJoin->getMarks()[1].relative, 0);
    EXPECT_EQ(atFarEnd->getMarks()[0].relative, 0);
    // Asked again, nothing new.
    EXPECT_FALSE(wall.collectEndDimensions(references));
    // The relative references of the wall hold it too.
    std::vector<dimenLine*> all;
    wall.addRelativeReferences(scene.floor, all);
    EXPECT_EQ(all, references);
}

TEST(WallDimension, ACurvedWallsCrossingCodeMovesToTheCrossingBothEndsOfTheDimensionLieOn)
{
    DimensionFloor scene;
    // About (0, 0), radius 60, from -135 to 135 degrees: it crosses the
    // y axis at (0, -60) and (0, 60).
    Wall& wall = scene.addCurvedWall({0, 0}, 60.0, -0.75 * kDimensionTestPi, 0.75 * kDimensionTestPi);
    Wall& straight = scene.addWall({200, 0}, {320, 0});
    struct Case {
        Location2 from, to;
        int16_t code, expected;
        const char* what;
    };
    const Case cases[] = {
        {{0, 10}, {0, 100}, 4, 24, "both ends ahead of the centre: the second crossing"},
        {{0, 10}, {0, 100}, 1, 21, "the reference line too"},
        {{0, 10}, {0, 100}, 27, 27, "already the second crossing"},
        {{0, -100}, {0, -10}, 25, 5, "both ends behind the centre: the first crossing"},
        {{0, -100}, {0, -10}, 5, 5, "already the first crossing"},
        {{0, -100}, {0, 100}, 4, 4, "through the centre: as named"},
        {{0, -100}, {0, 100}, 24, 24, "through the centre, second crossing"},
        {{0, 10}, {0, 100}, 0, 0, "the centre is no crossing"},
        {{0, 10}, {0, 100}, 200, 200, "a layer line point is no crossing"},
        {{0, 10}, {0, 100}, 8, 8, "no code of the near range"},
    };
    for (const Case& c : cases) {
        auto line = DimensionFloor::across(c.from, c.to);
        int16_t code = c.code;
        wall.adjustDimensionKind(*line, code);
        EXPECT_EQ(code, c.expected) << c.what;
        int16_t onStraight = c.code;
        straight.adjustDimensionKind(*line, onStraight);
        EXPECT_EQ(onStraight, c.code) << "a straight wall keeps " << c.what;
    }

    // A dimension of the wall's thickness at its upper crossing, its marks
    // named for the lower one: rebuilt, it stays at the upper crossing.
    auto line = DimensionFloor::across({0, 56}, {0, 64});
    line->getMarks() = {dimenLine::makeMark(&wall, 4), dimenLine::makeMark(&wall, 5)};
    line->rebuild();
    EXPECT_EQ(line->getMarks()[0].kind, 24);
    EXPECT_EQ(line->getMarks()[1].kind, 25);
    EXPECT_NEAR(line->getLength(), 6.0, 1e-9);
    const double low = std::min(line->getBaseSegment().getStart().y, line->getEndPoint().y);
    const double high = std::max(line->getBaseSegment().getStart().y, line->getEndPoint().y);
    EXPECT_NEAR(low, 57.0, 1e-9);
    EXPECT_NEAR(high, 63.0, 1e-9);
}

TEST(WallDimension, AMarksPlaceAlongTheDimensionFollowsTheWallNotTheStoredPoint)
{
    DimensionFloor scene;
    Wall& wall = scene.addWall({0, 0}, {120, 0});
    auto line = DimensionFloor::across({60, -20}, {60, 20});
    dimenMark surface = dimenLine::makeMark(&wall, 5);
    surface.vertex = 1;
    dimenMark reference = dimenLine::makeMark(&wall, 1);
    reference.vertex = 1;
    // Surface 3 below the reference line: 17 from the dimension's start.
    EXPECT_NEAR(wall.measureAlong(*line, surface), 17.0, 1e-9);
    EXPECT_NEAR(line->markPosition(surface), 17.0, 1e-9);
    EXPECT_NEAR(line->markPosition(reference), 20.0, 1e-9);
    // The stored point is left behind when the wall moves; its place along
    // the line is not.
    surface.point = Location2(60, -3);
    wall.offsetWall(10.0);
    const double moved = line->markPosition(surface);
    EXPECT_NEAR(std::fabs(moved - 17.0), 10.0, 1e-9);
    EXPECT_NEAR(line->distanceAlong(surface.point), 17.0, 1e-9);
}

TEST(WallDimension, InA3DViewADimensionNearTheWallsFaceAndNotBehindTheCameraFindsItsPoints)
{
    DimensionFloor scene;
    Wall& wall = scene.addWall({0, 0}, {120, 0});
    viewScene picture(&scene.document, scene.floor);
    camera eye(&scene.document);
    picture.setCamera(&eye);
    scene.view.setViewScene(&picture);
    dimenLine::setAttachmentMargin(2.0);
    struct Case {
        Location2 from, to;
        int16_t kind;
        Location2 camera;
        bool withCamera, invisible;
        int expected;     // points offered
        int layerPoints;  // of them, layer line points (200-305)
        const char* what;
    };
    const Case cases[] = {
        {{-10, 4}, {130, 4}, 0, {60, -200}, true, false, 4, 2, "along the wall: its ends and its side's layer line"},
        {{-10, 4}, {130, 4}, 0, {60, 200}, true, false, 0, 0, "the wall on the far side of the camera's line"},
        {{-10, 4}, {130, 4}, 0, {60, -200}, false, false, 0, 0, "no camera"},
        {{-10, 4}, {130, 4}, 4, {60, -200}, true, false, 0, 0, "a vertical dimension"},
        {{-10, 4}, {130, 4}, 14, {60, -200}, true, false, 0, 0, "an elevation's vertical dimension"},
        {{-10, 4}, {130, 4}, 0, {60, -200}, true, true, 0, 0, "an invisible wall"},
        {{-10, 400}, {130, 400}, 0, {60, -200}, true, false, 0, 0, "too far from the wall's face"},
        {{60, -20}, {60, 20}, 0, {60, -200}, true, false, 1, 0, "across the wall: the surface it starts at"},
    };
    for (const Case& c : cases) {
        eye.setPosition(c.camera);
        picture.setCamera(c.withCamera ? &eye : nullptr);
        wall.setInvisible(c.invisible);
        auto line = DimensionFloor::across(c.from, c.to, c.kind);
        wall.addSurfaceDimensionPoints(*line, scene.view);
        const std::vector<Offered> points = offered(*line);
        int layer = 0;
        for (const Offered& p : points) {
            layer += p.code >= 200 ? 1 : 0;
        }
        EXPECT_EQ(int(points.size()), c.expected) << c.what;
        EXPECT_EQ(layer, c.layerPoints) << c.what;
        if (c.expected == 1) {
            EXPECT_EQ(points[0].code, 5) << c.what;
            EXPECT_NEAR(points[0].point.y, -3.0, 1e-9) << "on the wall's surface, not its reference line";
        }
    }
    wall.setInvisible(false);
    scene.view.setViewScene(nullptr);
    dimenLine::setAttachmentMargin(0.0);
}

} // namespace
