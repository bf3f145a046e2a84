// Converting a CAD object of a plan into an object of another kind built
// on its outline: what replaces it, what becomes of its holes, and what is
// left when nothing can be made.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/ObjectTraversal.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "common/GroupOwner.h"
#include "model/layerSet.h"
#include "shell/TovelView.h"
#include "symbols/sprinklerObject.h"
#include "terrain/ElevationLine.h"
#include "terrain/PolyLineConversion.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainFeature.h"

namespace {

// The corners run counterclockwise, so the signed area is positive; the area checks rely on that.
void addSquareEdges(polyLine& line, double x, double y, double side)
{
    const Location2 corners[] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    for (int i = 0; i < 4; ++i) {
        // The modulo joins the last corner back to the first: i = 3 gives an edge from corner 3 to
        // corner 0.
        line.appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
    }
    line.setClosed(true);
}

// A closed square at (x, 0) with two square holes a tenth of its side in
// from its lower edge, in the plan.
polyLineS2* addSquareWithTwoHoles(plan& floor, double x, double side)
{
    auto* square = new polyLineS2;
    addSquareEdges(*square, x, 0, side);
    for (int i = 0; i < 2; ++i) {
        auto* hole = new polyLineS2;
        // For x = 0 and side 100 the holes span 10 to 30 and 50 to 70 in x, both 10 to 30 in y:
        // inside the square and clear of each other.
        addSquareEdges(*hole, x + side * (0.1 + 0.4 * i), side * 0.1, side * 0.2);
        EXPECT_TRUE(square->linkAsLoop(hole));
    }
    // Only the outer square is added; the holes hang on it as loops and are not objects of the
    // plan's list themselves.
    floor.addObject(square);
    return square;
}

// Gives each test its own document with one floor and one square with two holes. The document owns
// the plan; floor and source are plain pointers, and source must not be used once a conversion has
// replaced it.
struct Conversion : ::testing::Test {
    Conversion()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        source = addSquareWithTwoHoles(*floor, 0, 100);
    }
    Document document;
    plan* floor = nullptr;
    polyLineS2* source = nullptr;
};

TEST_F(Conversion, AnElevationLineReplacesThePolylineWithoutItsHoles)
{
    lobject* made = convertPolyLine(source, PolyLineConversion::kElevationLine, nullptr, floor);
    auto* line = dynamic_cast<TerrainSpace::ElevationLine*>(made);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->countHoles(), 0);
    EXPECT_EQ(line->getNextLoop(), nullptr);
    EXPECT_TRUE(floor->holdsObject(line));
    EXPECT_GT(line->getSignedArea(), 0.0);
    // The full 10,000 of the outline: the two holes of 20 by 20 take nothing away.
    EXPECT_DOUBLE_EQ(std::fabs(line->getSignedArea()), 100.0 * 100.0);
}

TEST_F(Conversion, EachCodeThatDropsHolesReplacesThePolylineByItsKindOnTheOutlineAlone)
{
    struct Case {
        const char* name;
        int32_t code;
        bool (*isKind)(const lobject*);
    };
    const Case cases[] = {
        {"a terrain", PolyLineConversion::kTerrain,
         [](const lobject* o) { return dynamic_cast<const TerrainSpace::Terrain*>(o) != nullptr; }},
        {"an elevation line", PolyLineConversion::kElevationLine,
         [](const lobject* o) { return dynamic_cast<const TerrainSpace::ElevationLine*>(o) != nullptr; }},
        {"a terrain feature", PolyLineConversion::kTerrainFeature,
         [](const lobject* o) { return dynamic_cast<const TerrainSpace::TerrainFeature*>(o) != nullptr; }},
        {"a sprinkler line", PolyLineConversion::kSprinklerLine,
         [](const lobject* o) { return dynamic_cast<const SprinklerLine*>(o) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh source with two holes for each code.
        polyLineS2* own = addSquareWithTwoHoles(*floor, 200, 50);
        // Without this, the later check for zero holes would prove nothing if the source had none
        // to begin with.
        ASSERT_EQ(own->countHoles(), 2);
        testing_support::ReportWatch watch;
        lobject* made = convertPolyLine(own, c.code, nullptr, floor);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(c.isKind(made));
        EXPECT_EQ(watch.count("false"), 0);
        // From here own serves only as an address to look up; it is not dereferenced after the
        // conversion.
        EXPECT_FALSE(floor->holdsObject(own));
        EXPECT_TRUE(floor->holdsObject(made));
        auto* line = dynamic_cast<polyLineS*>(made);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->countHoles(), 0);
        EXPECT_EQ(line->getNextLoop(), nullptr);
        // A sprinkler line is a connection, which is never closed.
        EXPECT_EQ(line->isClosed(), c.code != PolyLineConversion::kSprinklerLine);
        // The open sprinkler line too keeps all four edges, so its outline still encloses 50 by
        // 50.
        EXPECT_EQ(line->numEdges(), 4);
        EXPECT_DOUBLE_EQ(line->getSignedArea(), 50.0 * 50.0);
        // Taken out before it is deleted, so the plan keeps no pointer to a dead object and the
        // next code starts from the same plan.
        floor->removeObject(made);
        delete made;
    }
}

TEST_F(Conversion, ATerrainMadeFromTheViewShowsItsLayerThere)
{
    testing_support::GroupOwner layers;
    // The document outlives this local object, so the holder is set back to null at the end of the
    // test.
    document.setPlanHolder(&layers);
    TovelView view;
    view.setDocument(&document);
    view.setBasePlanPtr(floor);
    // A temporary terrain tells which layer a new terrain uses, without putting one into the plan.
    const LayerID layer = TerrainSpace::Terrain().getEffectiveLayerId();
    // Hidden first, so that finding the layer displayed later shows the conversion's effect.
    view.setLayerDisplayed(layer, false);
    ASSERT_FALSE(view.isLayerDisplayed(layer));
    auto* terrain = dynamic_cast<TerrainSpace::Terrain*>(convertPolyLine(source, PolyLineConversion::kTerrain, &view, floor));
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->getEffectiveLayerId(), layer);
    EXPECT_TRUE(view.isLayerDisplayed(layer));
    floor->removeObject(terrain);
    delete terrain;
    document.setPlanHolder(nullptr);
}

TEST_F(Conversion, APlainCopyKeepsTheHoles)
{
    auto* copy = dynamic_cast<polyLineS2*>(convertPolyLine(source, PolyLineConversion::kPlainPolyLine, nullptr, floor));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->countHoles(), 2);
    EXPECT_TRUE(floor->holdsObject(copy));
}

TEST_F(Conversion, WhenNothingIsMadeThePolylineStaysWholeWithItsHoles)
{
    struct Case {
        const char* name;
        int32_t code;
        int failedChecks;
    };
    const Case cases[] = {
        {"an unknown code", 'z', 1},
        {"a code that would keep the holes but makes nothing", 101, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ReportWatch watch;
        // Both cases use the same source, which works only because a failed conversion leaves it
        // in the plan with its holes.
        EXPECT_EQ(convertPolyLine(source, c.code, nullptr, floor), nullptr);
        EXPECT_EQ(watch.count("false"), c.failedChecks);
        EXPECT_TRUE(floor->holdsObject(source));
        EXPECT_EQ(source->countHoles(), 2);
    }
    // Without a plan (a CAD object does not know its own) nothing happens
    // either.
    polyLineS2 loose;
    // Lives on the stack and is in no plan, and the call below names none, so there is nowhere to
    // put a result.
    addSquareEdges(loose, 0, 0, 10);
    EXPECT_EQ(convertPolyLine(&loose, PolyLineConversion::kElevationLine, nullptr), nullptr);
}

TEST_F(Conversion, AnotherCadObjectIsConvertedThroughAnOutlineThatDoesNotStay)
{
    auto* edge = new Line(pvector(Location2(0, 0), Location2(50, 0)));
    floor->addObject(edge);
    lobject* made = convertPolyLine(edge, PolyLineConversion::kPlainPolyLine, nullptr, floor);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(floor->holdsObject(made));
    // The outline made on the way is in no list of the plan, and the line
    // went: the addSquareEdges and the converted line are all it holds.
    int32_t objects = 0;
    floor->forEachObject([&](lobject&) { ++objects; }, VisitReach::plain);
    // A leftover outline or the original line would make it three. The square's two holes do not
    // count as objects of their own.
    EXPECT_EQ(objects, 2);
}

} // namespace
