// Sections matched to each other before they are built: edges along one
// line, and facing edges of different roof groups.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "roof/RoofSectionMatching.h"
#include "roof/roofMaster.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"

namespace {

// A clockwise section through the corners at the height, every edge
// bearing, in the master.
roofSec* addSection(roofMaster& master, const std::vector<Location2>& corners, double height = 100.0, int16_t group = 0)
{
    auto* section = new roofSec();
    for (size_t i = 0; i < corners.size(); ++i) {
        auto* surface = new roofSurf(Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
        surface->setSurfFlags(roofSurf::kCornerBreaks);
        surface->setPitchAngle(26.5);
        section->appendEdge(surface);
    }
    section->setClosed(true);
    section->setHeight(height);
    section->setGroup(group);
    master.insertSorted(section);
    return section;
}

// The edge's start and end, y of a horizontal one.
double edgeY(const roofSec& s, int32_t i)
{
    return s.getLine(i).getPvector().getStart().y;
}

} // namespace

TEST(RoofSectionMatching, EdgesAlongOneLineWithinTheToleranceMeet)
{
    struct Case {
        const char* what;
        double upperFrom, upperTo, gap;
        double lowerY, upperY;
    };
    // The lower section's bottom edge runs along y = 0 from x = 100 to 0;
    // the upper one's lies the gap below it between its two x.
    const Case cases[] = {
        {"80 % along it, 0.3 apart: the line midway", 10, 90, 0.3, -0.15, -0.15},
        {"70 % along it, 0.3 apart: the longer one's line", 10, 80, 0.3, 0.0, 0.0},
        {"0.6 apart: left as they are", 10, 90, 0.6, 0.0, -0.6},
        {"overlapping by a twentieth: left as they are", 95, 195, 0.3, 0.0, -0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        roofMaster master;
        roofSec* lower = addSection(master, {{0, 0}, {0, 100}, {100, 100}, {100, 0}});
        roofSec* upper = addSection(master, {{c.upperFrom, -c.gap}, {c.upperFrom, 80}, {c.upperTo, 80}, {c.upperTo, -c.gap}},
                                    150.0);
        matchSectionEdges(master, 0.5);
        EXPECT_NEAR(edgeY(*lower, 3), c.lowerY, 1e-9);
        EXPECT_NEAR(lower->getLine(3).getPvector().getEndPoint(ENDV).y, c.lowerY, 1e-9);
        EXPECT_NEAR(edgeY(*upper, 3), c.upperY, 1e-9);
        // The neighbours follow the moved edges.
        EXPECT_NEAR(lower->getLine(2).getPvector().getEndPoint(ENDV).y, c.lowerY, 1e-9);
        EXPECT_NEAR(upper->getLine(0).getPvector().getStart().y, c.upperY, 1e-9);
        EXPECT_NEAR(upper->getLine(3).getPvector().getLength(), c.upperTo - c.upperFrom, 1e-9);
    }
}

TEST(RoofSectionMatching, AShortEdgeOfTheLowerSectionAlongTheHigherOnesBecomesAGable)
{
    for (const double lowerHeight : {50.0, 200.0}) {
        roofMaster master;
        addSection(master, {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, 100.0);
        // A lower section inside whose 8-unit bottom edge runs along the
        // high one's bottom edge, the same way.
        roofSec* low = addSection(master, {{40, 0}, {40, 30}, {48, 30}, {48, 0}}, lowerHeight);
        matchSectionEdges(master, 0.5);
        const auto* along = dynamic_cast<const roofSurf*>(&low->getLine(3));
        ASSERT_NE(along, nullptr);
        EXPECT_EQ(along->isVertical(), lowerHeight < 100.0) << lowerHeight;
        EXPECT_EQ(along->getPitchAngle(), lowerHeight < 100.0 ? 90.0 : 26.5);
    }
}

TEST(RoofSectionMatching, FacingBearingEdgesOfTwoRoofGroupsCloseUpToTwentyFourUnits)
{
    struct Case {
        double gap;
        int16_t group;
        bool moves;
    };
    for (const Case c : {Case{10, 1, true}, Case{24, 1, true}, Case{30, 1, false}, Case{10, 0, false}}) {
        roofMaster master;
        roofSec* left = addSection(master, {{0, 0}, {0, 100}, {100, 100}, {100, 0}});
        // Its left edge (x = 100 + gap, going up) faces the first one's
        // right edge (going down).
        const double x = 100 + c.gap;
        roofSec* right = addSection(master, {{x, 20}, {x, 80}, {x + 40, 80}, {x + 40, 20}}, 100.0, c.group);
        alignFacingEdgesOfGroups(master);
        const auto* facing = dynamic_cast<const roofSurf*>(&right->getLine(0));
        ASSERT_NE(facing, nullptr);
        const double now = facing->getPvector().getStart().x;
        EXPECT_NEAR(now, c.moves ? 100.0 : x, 1e-9) << c.gap << " " << c.group;
        EXPECT_EQ((facing->getSurfFlags() & roofSurf::kCornerBreaks) != 0, !c.moves) << c.gap;
        EXPECT_NEAR(right->getLine(3).getPvector().getEndPoint(ENDV).x, now, 1e-9);
        EXPECT_NEAR(left->getLine(2).getPvector().getStart().x, 100.0, 1e-9);
    }
}

TEST(RoofSectionCleanups, EavesOfOnePitchThatJogByUnderThreeUnitsMoveOntoOneLine)
{
    struct Case {
        double jog;
        double secondPitch;
        bool aligned;
    };
    const double sixInTwelve = std::atan(0.5) * 180.0 / 3.14159265358979323846;
    const double sixPointOne = std::atan(6.1 / 12.0) * 180.0 / 3.14159265358979323846;
    for (const Case c : {Case{2.0, sixInTwelve, true}, Case{-2.0, sixInTwelve, true}, Case{4.0, sixInTwelve, false},
                         Case{2.0, sixPointOne, false}}) {
        roofMaster master;
        // The bottom eave runs from x = 100 to 50 at y = jog, then on from
        // 50 to 0 at y = 0.
        roofSec* s = addSection(master, {{0, 0}, {0, 100}, {100, 100}, {100, c.jog}, {50, c.jog}, {50, 0}});
        for (int32_t i = 0; i < s->numEdges(); ++i) {
            s->surface(i)->setPitchAngle(sixInTwelve);
        }
        s->surface(5)->setPitchAngle(c.secondPitch);
        s->alignParallelEdges();
        const double first = s->getLine(3).getPvector().getStart().y;
        const double second = s->getLine(5).getPvector().getStart().y;
        EXPECT_EQ(std::fabs(first - second) < 1e-9, c.aligned) << c.jog << " " << c.secondPitch;
        // Whichever moved, the outline stays closed and no edge turned.
        EXPECT_NEAR(s->getLine(2).getPvector().getEndPoint(ENDV).y, first, 1e-9);
        EXPECT_NEAR(s->getLine(0).getPvector().getStart().y, s->getLine(5).getPvector().getEndPoint(ENDV).y, 1e-9);
    }
}

TEST(RoofSectionCleanups, ShortEdgesBecomeConnectorsOrGoIntoTheirNeighbours)
{
    // The bottom runs from x = 100 to 50 at y = step, a step down, then on
    // to 0 at y = 0.
    struct Case {
        double step;
        bool firstVertical, secondVertical, connectorBefore;
        bool connectorAfter;
    };
    const Case cases[] = {
        {1.0, true, false, false, true},  {1.0, false, true, false, true}, {1.0, false, false, true, true},
        {1.0, true, true, true, false},   {2.0, true, false, false, false},
    };
    for (const Case& c : cases) {
        roofMaster master;
        roofSec* s = addSection(master, {{0, 0}, {0, 100}, {100, 100}, {100, c.step}, {50, c.step}, {50, 0}});
        s->surface(3)->setSurfFlags(c.firstVertical ? roofSurf::kVertical : 0u);
        s->surface(5)->setSurfFlags(c.secondVertical ? roofSurf::kVertical : 0u);
        s->surface(4)->setSurfFlags(c.connectorBefore ? roofSurf::kBreakSurface : 0u);
        s->markShortEdgesBetween(1.5);
        EXPECT_EQ((s->surface(4)->getSurfFlags() & roofSurf::kBreakSurface) != 0, c.connectorAfter)
            << c.step << c.firstVertical << c.secondVertical;
    }

    // A 2-unit sliver that continues the bottom edge goes into the longer
    // edge before it; a 3-unit one stays.
    for (const double sliver : {2.0, 3.0}) {
        roofMaster master;
        roofSec* s = addSection(master, {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {sliver, 0}});
        s->absorbShortEdges(2.1);
        EXPECT_EQ(s->numEdges(), sliver < 2.1 ? 4 : 5) << sliver;
        EXPECT_NEAR(s->getLine(3).getPvector().getEndPoint(ENDV).x, sliver < 2.1 ? 0.0 : sliver, 1e-9);
    }
    // A short edge never goes into a shorter one: the 1-unit piece after
    // the 2-unit one goes into it instead.
    roofMaster master;
    roofSec* s = addSection(master, {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {98, 0}, {97, 0}});
    const Line* two = &s->getLine(3);
    s->absorbShortEdges(2.1);
    ASSERT_EQ(s->numEdges(), 5);
    EXPECT_EQ(&s->getLine(3), two);
    EXPECT_NEAR(two->getPvector().getEndPoint(ENDV).x, 97.0, 1e-9);
}
