// Where a roof edge is split for the doors and windows along it that carry
// a gable over them, and the small gable roof over each.
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "common/StateGuards.h"
#include "foundation/Units.h"
#include "openings/OpeningGableRanges.h"
#include "openings/OpeningWallFixture.h"
#include "openings/nwindow.h"

namespace {

// The fixture's wall along x from (0, 0) to (120, 0), 6 thick; an opening
// of side code 0 looks out through face 1 (y = -3), so the roof edge along
// that face runs from (120, -3) to (0, -3), the outside on its left.
struct GableRangePlan : ::testing::Test, opening3d_test::WallFixture {
    // The windows leave the wall before they go.
    ~GableRangePlan() override
    {
        for (const std::unique_ptr<nwindow>& made : windows) {
            takeOut(*made);
        }
    }
    // A window of the width centred at x, with (by default) a gable over it.
    nwindow* window(double x, double width, bool gable = true)
    {
        windows.push_back(std::make_unique<nwindow>(document.get()));
        nwindow* made = windows.back().get();
        made->setSide(0);
        place(*made, x, width);
        if (gable) {
            EXPECT_TRUE(made->setGableOverOpening(2));
        }
        return made;
    }
    // The window leaves the wall, its marker with it.
    void remove(nwindow& made)
    {
        made.setGableOverOpening(1);
        takeOut(made);
    }
    std::vector<OpeningGableRange> ranges(const pvector& edge) { return getOpeningGableRanges(edge, *floor); }
    static pvector outerEdge() { return pvector(Location2(120, -3), Location2(0, -3)); }

    UnitSystemGuard units{false};
    std::vector<std::unique_ptr<nwindow>> windows;
};

struct ExpectedRange {
    double from;
    double to;
};

} // namespace

// One window: the stretch its marker covers (the window and a foot beyond
// each jamb), measured from the edge's start, and a gable roof out from the
// edge by half that, its last side back along the edge.
TEST_F(GableRangePlan, OneWindowGivesTheStretchOfItsMarkerAndAGableRoofOutFromTheWall)
{
    const nwindow* hole = window(60.0, 30.0);
    const std::vector<OpeningGableRange> found = ranges(outerEdge());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].hole, hole);
    EXPECT_EQ(found[0].options, 0u);
    // The marker reaches from x = 33 to 87.
    EXPECT_NEAR(found[0].from, 33.0, 1e-9);
    EXPECT_NEAR(found[0].to, 87.0, 1e-9);
    const std::vector<Location2>& g = found[0].gable;
    ASSERT_EQ(g.size(), 4u);
    const Location2 expected[] = {{87, -3}, {87, -30}, {33, -30}, {33, -3}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(g[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(g[i].y, expected[i].y, 1e-9) << i;
    }
    // The same edge the other way round has the marker inside it: none.
    EXPECT_TRUE(ranges(outerEdge().getReversed()).empty());
    // Along the other face the marker lies inside the edge.
    EXPECT_TRUE(ranges(pvector(Location2(0, 3), Location2(120, 3))).empty());
    // A roof edge more than two feet in from the marker takes none.
    EXPECT_TRUE(ranges(pvector(Location2(120, 13), Location2(0, 13))).empty());
    EXPECT_EQ(ranges(pvector(Location2(120, 11), Location2(0, 11))).size(), 1u);
}

// Only openings with a gable marker count; neighbours whose markers
// overlap share the overlap at its middle.
TEST_F(GableRangePlan, WindowsSideBySideShareTheOverlapOfTheirMarkers)
{
    struct Case {
        const char* what;
        std::vector<double> centres;
        std::vector<bool> gables;
        std::vector<ExpectedRange> expected;
        bool stretched = false;
    };
    const Case cases[] = {
        // Markers from 8 to 52 and 48 to 92 (along the edge from x = 120).
        {"overlapping", {30.0, 70.0}, {true, true}, {{28.0, 70.0}, {70.0, 112.0}}},
        {"apart", {30.0, 90.0}, {true, true}, {{8.0, 52.0}, {68.0, 112.0}}},
        {"one without a gable", {30.0, 70.0}, {false, true}, {{28.0, 72.0}}},
        // A marker the user drew out over its neighbour's takes the whole.
        {"one marker over the other", {30.0, 70.0}, {true, true}, {{0.0, 120.0}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<nwindow*> made;
        for (size_t i = 0; i < c.centres.size(); ++i) {
            made.push_back(window(c.centres[i], 20.0, c.gables[i]));
        }
        if (c.stretched) {
            // The first marker drawn out over the wall's whole length.
            auto* line = dynamic_cast<Line*>(floor->getPicture().getObjectList().getAt(made[0]->findGableLine()));
            ASSERT_NE(line, nullptr);
            line->setPvector(pvector(Location2(0, -12), Location2(120, -12)));
        }
        const std::vector<OpeningGableRange> found = ranges(outerEdge());
        ASSERT_EQ(found.size(), c.expected.size());
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_NEAR(found[i].from, c.expected[i].from, 1e-9) << i;
            EXPECT_NEAR(found[i].to, c.expected[i].to, 1e-9) << i;
            EXPECT_NEAR(found[i].gable[1].y, -3.0 - (c.expected[i].to - c.expected[i].from) / 2.0, 1e-9) << i;
        }
        for (nwindow* each : made) {
            remove(*each);
        }
    }
}

// At a corner the marker reaches past the edge: the stretch stops at the
// edge's end, and one that would leave less than 6 in of the edge beside
// it runs on to the end.
TEST_F(GableRangePlan, AWindowAtACornerStretchesToTheEdgesEnd)
{
    struct Case {
        double centre;
        ExpectedRange expected;
    };
    // Windows 20 wide: markers 44 long.
    const Case cases[] = {
        {12.0, {86.0, 120.0}},  // marker from -10: past the end
        {27.0, {71.0, 120.0}},  // from 5: the 5 left beside it go too
        {29.0, {69.0, 113.0}},  // from 7: kept
        {112.0, {0.0, 30.0}},   // at the start: past it
        {96.0, {0.0, 46.0}},    // 2 from the start: those go too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centre);
        nwindow* made = window(c.centre, 20.0);
        const std::vector<OpeningGableRange> found = ranges(outerEdge());
        ASSERT_EQ(found.size(), 1u);
        EXPECT_NEAR(found[0].from, c.expected.from, 1e-9);
        EXPECT_NEAR(found[0].to, c.expected.to, 1e-9);
        remove(*made);
    }
    // Along a roof edge that ends at x = 60 a marker that reaches 2 past
    // its end, or lies beyond it, gives none.
    for (const double centre : {40.0, 30.0}) {
        SCOPED_TRACE(centre);
        nwindow* made = window(centre, 20.0);
        EXPECT_TRUE(ranges(pvector(Location2(120, -3), Location2(60, -3))).empty());
        EXPECT_EQ(ranges(pvector(Location2(120, -3), Location2(50, -3))).size(), centre == 40.0 ? 1u : 0u);
        remove(*made);
    }
}

// The marker over an opening stands a foot out from the wall's centre on
// the face that looks outside (face 1, y = -3, for side code 0; face 0,
// y = 3, for side code 1): the side code counts the faces the other way
// round from the wall's surface offsets.
TEST_F(GableRangePlan, TheMarkerStandsOutsideTheFaceThatLooksOutside)
{
    for (const int16_t side : {0, 1}) {
        SCOPED_TRACE(side);
        nwindow* made = window(60.0, 30.0);
        remove(*made);
        made->setSide(side);
        place(*made, 60.0, 30.0);
        ASSERT_TRUE(made->setGableOverOpening(2));
        const auto* line = dynamic_cast<const Line*>(floor->getPicture().getObjectList().getAt(made->findGableLine()));
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(line->getStart().y, side == 0 ? -12.0 : 12.0, 1e-9);
        EXPECT_NEAR(line->getPvector().getEndPoint(ENDV).y, side == 0 ? -12.0 : 12.0, 1e-9);
        remove(*made);
    }
}
