// Clean-ups of section outlines before the roof is built: connectors in
// jogs, edges turned onto the plan angles of their walls, facing gables
// brought together, gable-line pieces reaching the eave they stop short of,
// edges lined up with an upper roof part, alcoves filled and eaves levelled.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "cad/Line.h"
#include "document/Document.h"
#include "foundation/Angles.h"
#include "foundation/Units.h"
#include "common/ReportWatch.h"
#include "roof/roofMaster.h"
#include "roof/roofParms.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"
#include "rooms/WallPlanFixture.h"
#include "rooms/room.h"

using testing_support::ReportWatch;

namespace {

const double kSixInTwelve = std::atan(0.5) * 180.0 / std::numbers::pi;
constexpr uint32_t kBearingGable = roofSurf::kVertical | roofSurf::kCornerBreaks;

// A clockwise section through the corners at height 100, every surface at
// six in twelve.
std::unique_ptr<roofSec> outlineOf(const std::vector<Location2>& corners)
{
    auto section = std::make_unique<roofSec>();
    for (size_t i = 0; i < corners.size(); ++i) {
        auto* surface = new roofSurf(Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
        surface->setPitchAngle(kSixInTwelve);
        surface->setBaseHeight(100.0);
        section->appendEdge(surface);
    }
    section->setClosed(true);
    section->setHeight(100.0);
    return section;
}

void makeGable(roofSurf& s, uint32_t extra = 0)
{
    s.setSurfFlags(kBearingGable | extra);
    s.setPitchAngle(90.0);
}

Location2 startOf(const roofSec& s, int32_t i)
{
    return s.getLine(i).getPvector().getStart();
}

Location2 endOf(const roofSec& s, int32_t i)
{
    return s.getLine(i).getPvector().getEndPoint(ENDV);
}

// Every edge starts where the one before it ends.
void expectClosed(const roofSec& s)
{
    for (int32_t i = 0; i < s.numEdges(); ++i) {
        const Location2 a = endOf(s, s.prevIndex(i));
        const Location2 b = startOf(s, i);
        EXPECT_NEAR(a.x, b.x, 1e-9) << "edge " << i;
        EXPECT_NEAR(a.y, b.y, 1e-9) << "edge " << i;
    }
}

} // namespace

TEST(RoofOutlineCleanups, AShortJogBetweenAGableAndAnEaveBecomesASquareConnectorWithTheEavesPitch)
{
    struct Case {
        double step;
        double skew;
        bool firstGable;
        bool secondGable;
        bool fixed;
    };
    // The bottom runs from x = 100 to 50 at y = step, steps down (skewed
    // by the amount along the bottom) and runs on to 0 at y = 0.
    const Case cases[] = {
        {1.0, 0.0, true, false, true},   {1.0, 0.5, true, false, true},  {1.0, 0.5, false, true, true},
        {1.0, 0.0, false, false, false}, {1.0, 0.0, true, true, false},  {2.5, 0.0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " " << c.skew << " " << c.firstGable << c.secondGable);
        auto s = outlineOf({{0, 0}, {0, 100}, {100, 100}, {100, c.step}, {50, c.step}, {50 - c.skew, 0}});
        if (c.firstGable) {
            makeGable(*s->surface(3));
        }
        if (c.secondGable) {
            makeGable(*s->surface(5));
        }
        roofSurf* eave = c.firstGable ? s->surface(5) : s->surface(3);
        if (!eave->isVertical()) {
            eave->setPitchAngle(30.0);
            eave->setSurfFlags(roofSurf::kCornerBreaks);
        }
        s->surface(4)->setPitchAngle(12.0);
        s->fixShortConnectors();
        roofSurf* r = s->surface(4);
        EXPECT_EQ((r->getSurfFlags() & roofSurf::kBreakSurface) != 0, c.fixed);
        if (!c.fixed) {
            EXPECT_EQ(r->getPitchAngle(), 12.0);
            continue;
        }
        EXPECT_EQ(r->getPitchAngle(), 30.0);
        EXPECT_NE(r->getSurfFlags() & roofSurf::kCornerBreaks, 0u);
        EXPECT_FALSE(r->isVertical());
        // Square to the two, from the gable's line towards the eave's: out
        // from a gable before it; a gable after it that stood out past the
        // eave is drawn in to 0.001 inside the eave's line.
        EXPECT_NEAR(r->getDirection(STARTV).dx, 0.0, 1e-9);
        EXPECT_NEAR(r->getDirection(STARTV).dy, c.firstGable ? -1.0 : 1.0, 1e-9);
        EXPECT_NEAR(r->getLength(), c.firstGable ? c.step : 0.001, 1e-9);
        EXPECT_NEAR(startOf(*s, 5).y, c.firstGable ? 0.0 : c.step + 0.001, 1e-9);
        expectClosed(*s);
    }
}

TEST(RoofOutlineCleanups, EdgesNearAPlanAngleTurnOntoItWhereAWallRunsThatWay)
{
    // The program fills the angle table as it starts.
    initStandardAngles();
    const auto offDegrees = [](double degrees, double length) {
        const double a = degrees * std::numbers::pi / 180.0;
        // The bottom eave runs from (length, 0) back towards the origin,
        // its end lifted by the angle.
        return outlineOf({{0, length * std::tan(a)}, {0, 100}, {length, 100}, {length, 0}});
    };
    struct Case {
        double degrees;
        double length;
        bool turned;
    };
    // 0.1 degrees off turns; 11.25 degrees (between two plan angles) is
    // beyond the tolerance; 1.15
    // degrees (0.02 rad) turns on a 100-unit edge but not on a 400-unit
    // one, whose far end would swing by 8 units.
    for (const Case c : {Case{0.1, 200.0, true}, Case{-0.1, 200.0, true}, Case{11.25, 200.0, false},
                         Case{1.1459, 100.0, true}, Case{1.1459, 400.0, false}}) {
        SCOPED_TRACE(testing::Message() << c.degrees << " " << c.length);
        auto s = offDegrees(c.degrees, c.length);
        s->snapEdgesToWallAngles(nullptr, false, 0.05);
        const Vector2 d = s->getLine(3).getDirection(STARTV);
        EXPECT_EQ(std::fabs(d.dy) < 1e-12, c.turned);
        expectClosed(*s);
        if (c.turned) {
            // A rising edge keeps its end, a falling one its start.
            const Location2 pivot = c.degrees > 0 ? endOf(*s, 3) : startOf(*s, 3);
            EXPECT_NEAR(pivot.y, c.degrees > 0 ? c.length * std::tan(c.degrees * std::numbers::pi / 180.0) : 0.0,
                        1e-9);
        }
    }

    // With walls asked for, only a straight wall at the angle lets it turn.
    for (const bool wallAlong : {true, false}) {
        rooms_test::WallPlan house;
        if (wallAlong) {
            house.wall({0, 0}, {200, 0});
        } else {
            house.wall({0, 0}, {200, 10});
        }
        auto s = offDegrees(0.1, 200.0);
        s->snapEdgesToWallAngles(house.floor, true, 0.05);
        EXPECT_EQ(std::fabs(s->getLine(3).getDirection(STARTV).dy) < 1e-12, wallAlong);
    }
}

namespace {

// A square ring 100 on a side round a court from 20 to 80, open to the
// right through a slot between y = 53 - gap and 53: the tips of its two
// arms are gables facing each other across the slot (edges 3 and 9).
std::unique_ptr<roofSec> ringOpenToTheRight(double gap)
{
    const double low = 53.0 - gap;
    auto s = outlineOf({{0, 0}, {0, 100}, {100, 100}, {100, 53}, {80, 53}, {80, 80}, {20, 80}, {20, 20}, {80, 20},
                        {80, low}, {100, low}, {100, 0}});
    makeGable(*s->surface(3));
    makeGable(*s->surface(9));
    return s;
}

} // namespace

TEST(RoofOutlineCleanups, AGableFacingAnotherAcrossANarrowSlotIsPushedOneUnitPastIt)
{
    struct Case {
        double gap;
        uint32_t extra;
        bool pushed;
    };
    for (const Case c : {Case{5.0, 0, true}, Case{11.5, 0, true}, Case{12.0, 0, false},
                         Case{5.0, roofSurf::kMergeVertical, false}}) {
        SCOPED_TRACE(testing::Message() << c.gap << " " << c.extra);
        auto s = ringOpenToTheRight(c.gap);
        s->surface(3)->setSurfFlags(s->surface(3)->getSurfFlags() | c.extra);
        s->separateFacingGables();
        const double y = startOf(*s, 3).y;
        if (c.pushed) {
            EXPECT_NEAR(y, 53.0 - c.gap - 1.0, 1e-9);
            EXPECT_NEAR(s->surface(3)->getGableShift(), c.gap + 1.0, 1e-9);
        } else {
            EXPECT_EQ(y, 53.0);
            EXPECT_EQ(s->surface(3)->getGableShift(), 0.0);
        }
        // The other gable stays where it was.
        EXPECT_EQ(startOf(*s, 9).y, 53.0 - c.gap);
        EXPECT_EQ(s->surface(9)->getGableShift(), 0.0);
        expectClosed(*s);
    }
    // A gable that was pushed once is not pushed again.
    auto s = ringOpenToTheRight(5.0);
    s->separateFacingGables();
    s->separateFacingGables();
    EXPECT_NEAR(startOf(*s, 3).y, 47.0, 1e-9);
}

TEST(RoofOutlineCleanups, AGableLinePieceReachesTheEaveItStopsShortOf)
{
    for (const double shortBy : {4.0, 5.9, 6.0, 8.0}) {
        SCOPED_TRACE(shortBy);
        // The right side is a gable-line piece from the top corner down to
        // shortBy above the bottom, then a connector of length 0 and the
        // rest of the wall as an eave.
        auto s = outlineOf({{0, 0}, {0, 100}, {100, 100}, {100, shortBy}, {100, shortBy}, {100, 0}});
        makeGable(*s->surface(2), roofSurf::kGableLinePiece);
        roofSurf* connector = s->surface(3);
        connector->setPvector(pvector({100, shortBy}, Vector2(-1.0, 0.0, 0.0)));
        connector->setSurfFlags(roofSurf::kBreakSurface);
        roofSurf* bottom = s->surface(5);
        bottom->setPitchAngle(40.0);
        bottom->setBaseHeight(90.0);
        bottom->setStopHeightFine(1234);
        s->extendGableLinePieces();
        const bool reached = shortBy < 6.0;
        EXPECT_NEAR(endOf(*s, 2).y, reached ? 0.0 : shortBy, 1e-9);
        EXPECT_NEAR(startOf(*s, 3).y, reached ? 0.0 : shortBy, 1e-9);
        EXPECT_NEAR(startOf(*s, 4).y, reached ? 0.0 : shortBy, 1e-9);
        EXPECT_EQ(connector->getLength(), 0.0);
        EXPECT_EQ(connector->getPitchAngle(), reached ? 40.0 : kSixInTwelve);
        EXPECT_EQ(connector->getBaseHeight(), reached ? 90.0 : 100.0);
        EXPECT_EQ(connector->getStopHeightFine(), reached ? 1234 : -1);
        EXPECT_NE(connector->getSurfFlags() & roofSurf::kBreakSurface, 0u);
        EXPECT_NE(s->surface(2)->getSurfFlags() & 0x4, 0u);
    }
}

TEST(RoofOutlineCleanups, AnEdgeAtAnotherEdgesUpperPitchLinesUpWithItsUpperPart)
{
    UnitSystemGuard units(false);
    const double fortyFive = 45.0;
    struct Case {
        double inset;
        double pitch;
        double expected;
        double eave;
    };
    // The lower eave (edge 5, y = 0) changes pitch 24 above its baseline,
    // 48 in from its line at six in twelve, to twelve in twelve: a 12/12
    // eave lines up with that upper part 24 in. One 2 units too far in
    // moves out there; one 2 units too far out stays and the lower eave
    // moves out instead; 4 off, or at another pitch, nothing moves.
    for (const Case c : {Case{26.0, fortyFive, 24.0, 0.0}, Case{22.0, fortyFive, 24.0, -2.0},
                         Case{28.0, fortyFive, 28.0, 0.0}, Case{26.0, 40.0, 26.0, 0.0}}) {
        SCOPED_TRACE(testing::Message() << c.inset << " " << c.pitch);
        auto s = outlineOf({{0, 0}, {0, 100}, {100, 100}, {100, c.inset}, {50, c.inset}, {50, 0}});
        roofSurf* lower = s->surface(5);
        lower->setStopHeightFine(int32_t(std::lround((100.0 + 24.0) / gFineIncrement)));
        lower->setUpperPitch(3072);
        s->surface(3)->setPitchAngle(c.pitch);
        s->alignPitchChangeEdges();
        const double upper = startOf(*s, 3).y;
        const double eave = startOf(*s, 5).y;
        // Whichever moved, they are aligned when expected.
        EXPECT_NEAR(upper - eave, c.expected, 1e-9);
        EXPECT_NEAR(eave, c.eave, 1e-9);
        expectClosed(*s);
    }
}

TEST(RoofOutlineCleanups, AlcovesNarrowerThanTheLeastSizeAreFilled)
{
    UnitSystemGuard units(false);
    const double foot = gUnitsPerFoot;
    struct Case {
        double width;
        double depth;
        bool filled;
    };
    // A notch in the bottom eave of a 40 x 30 ft outline, least alcove
    // size 3 ft.
    for (const Case c : {Case{2.0, 1.0, true}, Case{4.0, 1.0, false}, Case{2.0, 4.0, false}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.depth);
        const double w = 40 * foot;
        const double l = 20 * foot;
        const double r = l - c.width * foot;
        const double d = c.depth * foot;
        auto s = outlineOf({{0, 0}, {0, 30 * foot}, {w, 30 * foot}, {w, 0}, {l, 0}, {l, d}, {r, d}, {r, 0}});
        s->fillAlcoves(16.0, 3 * foot);
        ASSERT_EQ(s->numEdges(), c.filled ? 4 : 8);
        expectClosed(*s);
        if (c.filled) {
            EXPECT_NEAR(startOf(*s, 3).x, w, 1e-9);
            EXPECT_NEAR(endOf(*s, 3).x, 0.0, 1e-9);
            EXPECT_NEAR(endOf(*s, 3).y, 0.0, 1e-9);
        }
    }
    // A notch beside a gable is left.
    auto s = outlineOf({{0, 0}, {0, 30 * foot}, {40 * foot, 30 * foot}, {40 * foot, 0}, {20 * foot, 0},
                        {20 * foot, foot}, {18 * foot, foot}, {18 * foot, 0}});
    makeGable(*s->surface(3));
    s->fillAlcoves(16.0, 3 * foot);
    EXPECT_EQ(s->numEdges(), 8);
    // The further pieces of a section fill only alcoves narrower than the
    // overhang and 4 units (20 here): a 2 ft notch stays in a piece, an
    // 18-unit one goes; a hole is left alone.
    {
        const auto notched = [foot](double x, double width) {
            return outlineOf({{x, 0}, {x, 30 * foot}, {x + 40 * foot, 30 * foot}, {x + 40 * foot, 0},
                              {x + 20 * foot, 0}, {x + 20 * foot, foot}, {x + 20 * foot - width, foot},
                              {x + 20 * foot - width, 0}});
        };
        auto head = notched(0, 2 * foot);
        roofSec* wide = notched(100 * foot, 2 * foot).release();
        roofSec* narrow = notched(200 * foot, 18.0).release();
        roofSec* hole = notched(300 * foot, 18.0).release();
        hole->setHole(true);
        ASSERT_TRUE(head->addContained(wide, true));
        ASSERT_TRUE(head->addContained(narrow, true));
        ASSERT_TRUE(head->addContained(hole, true));
        head->fillChainAlcoves(16.0, 3 * foot);
        EXPECT_EQ(head->numEdges(), 4);
        EXPECT_EQ(wide->numEdges(), 8);
        EXPECT_EQ(narrow->numEdges(), 4);
        EXPECT_EQ(hole->numEdges(), 8);
    }
    // A small chamfer at a corner is squared off where the corner lies
    // within twice the overhang of both sides.
    auto chamfered = outlineOf({{0, 0}, {0, 100}, {90, 100}, {100, 90}, {100, 0}});
    chamfered->fillAlcoves(16.0, 3 * foot);
    ASSERT_EQ(chamfered->numEdges(), 4);
    EXPECT_NEAR(endOf(*chamfered, 1).x, 100.0, 1e-9);
    EXPECT_NEAR(endOf(*chamfered, 1).y, 100.0, 1e-9);
}

namespace {

// The height of the edge's fascia after the overhang pass: its baseline
// height less the rise of its overhang.
double fasciaOf(const roofSurf& s, double overhang)
{
    double rise = overhang * std::tan(s.getPitchAngle() * std::numbers::pi / 180.0);
    s.getOverhangRun(overhang, overhang, rise);
    return s.getBaseHeight() - rise;
}

} // namespace

TEST(RoofOutlineCleanups, EavesOfAnotherPitchMoveSoThatEveryFasciaMeetsOneHeight)
{
    UnitSystemGuard units(false);
    Document document;
    roofParms parms(&document);
    parms.setPitch(0.5);
    const double overhang = 12.0;
    parms.setLength(1, int16_t(std::lround(overhang / gFineIncrement)));
    parms.setFlagWord(0);
    struct Case {
        double pitch;
        double move;
    };
    // Steeper: the baseline moves out (overhang 6 instead of 12); flatter
    // (3 in 12): in by 12, and the section rises by its drop, 3.
    for (const Case c : {Case{45.0, -6.0}, Case{std::atan(0.25) * 180.0 / std::numbers::pi, 12.0}}) {
        SCOPED_TRACE(c.pitch);
        auto s = outlineOf({{0, 0}, {0, 100}, {200, 100}, {200, 0}});
        s->surface(3)->setPitchAngle(c.pitch);
        s->levelEaveHeights(parms);
        EXPECT_NEAR(startOf(*s, 3).y, c.move, 1e-9);
        EXPECT_NEAR(startOf(*s, 1).y, 100.0, 1e-9);
        expectClosed(*s);
        const double raise = c.move > 0 ? c.move * 0.25 : 0.0;
        EXPECT_NEAR(s->getHeight(), 100.0 + raise, 1e-9);
        const double level = 100.0 + raise - overhang * 0.5;
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(fasciaOf(*s->surface(i), overhang), level, 1e-9) << "edge " << i;
        }
    }
    // Every edge at the default pitch: nothing changes.
    auto plain = outlineOf({{0, 0}, {0, 100}, {200, 100}, {200, 0}});
    plain->levelEaveHeights(parms);
    EXPECT_EQ(startOf(*plain, 3).y, 0.0);
    EXPECT_EQ(plain->getHeight(), 100.0);
    // A move that would turn a neighbour round is not made: the flat eave
    // of a 10-unit jog would have to move in by 12.
    auto jog = outlineOf({{0, 0}, {0, 100}, {200, 100}, {200, 10}, {100, 10}, {100, 0}});
    jog->surface(5)->setPitchAngle(std::atan(0.25) * 180.0 / std::numbers::pi);
    EXPECT_TRUE(jog->surface(5)->wouldCollapseNeighbour(12.0));
    EXPECT_FALSE(jog->surface(5)->wouldCollapseNeighbour(8.0));
    jog->levelEaveHeights(parms);
    EXPECT_EQ(startOf(*jog, 5).y, 0.0);
    EXPECT_EQ(jog->getHeight(), 100.0);
}

namespace {

// A 200 x 100 outline whose bottom eave has a bay 40 wide and `depth`
// deep set out from it, between x = 80 and 120: its sides (edges 4 and 6)
// bearing gables, its front (edge 5) asking for the slope to run on down.
// The eave left of the bay lies at y = leftEave, the one right of it at 0;
// both rise by `slant` to their far ends.
std::unique_ptr<roofSec> bayOf(double depth, double leftEave = 0.0, double slant = 0.0)
{
    auto s = outlineOf({{0, leftEave + slant}, {0, 100}, {200, 100}, {200, slant}, {120, 0}, {120, -depth},
                        {80, -depth}, {80, leftEave}});
    makeGable(*s->surface(4));
    makeGable(*s->surface(6));
    s->surface(5)->setSurfFlags(roofSurf::kExtendSlopeDown);
    return s;
}

} // namespace

TEST(RoofOutlineCleanups, ABayWhoseFrontExtendsTheSlopeBecomesALoweredSectionClosedByAGable)
{
    roofMaster master;
    roofSec* s = bayOf(10.0).release();
    master.insertSorted(s);
    roofSurf* front = s->surface(5);
    const ReportWatch reports;
    EXPECT_EQ(s->extendSlopesDownward(true), 1);
    EXPECT_TRUE(reports.added().empty());
    // The main section is the rectangle again, its bottom eave straight.
    ASSERT_EQ(s->numEdges(), 4);
    EXPECT_NEAR(startOf(*s, 3).x, 200.0, 1e-9);
    EXPECT_NEAR(endOf(*s, 3).x, 0.0, 1e-9);
    EXPECT_NEAR(endOf(*s, 3).y, 0.0, 1e-9);
    expectClosed(*s);
    // The bay is a section of its own, lowered by the slope over its depth
    // (six in twelve over 10), closed by a gable on the eave line.
    const std::vector<roofSec*> sections = master.presentSections();
    ASSERT_EQ(sections.size(), 2u);
    const roofSec* bay = sections[0] == s ? sections[1] : sections[0];
    ASSERT_EQ(bay->numEdges(), 4);
    expectClosed(*bay);
    EXPECT_NEAR(bay->getHeight(), 95.0, 1e-9);
    const roofSurf* gable = bay->surface(0);
    EXPECT_TRUE(gable->isVertical());
    EXPECT_EQ(gable->getPitchAngle(), 90.0);
    EXPECT_NEAR(gable->getStart().y, 0.0, 1e-9);
    EXPECT_NEAR(gable->getLength(), 40.0, 1e-9);
    EXPECT_EQ(front->getOwnerPolyLine(), bay);
    for (int32_t i = 0; i < bay->numEdges(); ++i) {
        EXPECT_NEAR(bay->surface(i)->getBaseHeight(), 95.0, 1e-9);
    }
}

TEST(RoofOutlineCleanups, ABayThatCannotTakeTheSlopeOnDownIsReportedOnceAndOnlyWhenAsked)
{
    struct Case {
        const char* what;
        std::unique_ptr<roofSec> (*make)();
        int32_t code;
    };
    const Case cases[] = {
        {"front is a gable",
         [] {
             auto s = bayOf(10.0);
             makeGable(*s->surface(5), roofSurf::kExtendSlopeDown);
             return s;
         },
         272009050},
        {"half a unit deep", [] { return bayOf(0.5); }, 272009051},
        {"a sloped side",
         [] {
             auto s = bayOf(10.0);
             s->surface(4)->setSurfFlags(0);
             s->surface(4)->setPitchAngle(kSixInTwelve);
             return s;
         },
         272009052},
        {"eaves not in line", [] { return bayOf(10.0, 0.5); }, 272009053},
        {"no eave in line", [] { return bayOf(10.0, 0.0, 5.0); }, 272009054},
        {"eaves reaching over the front",
         [] {
             // The bay's sides lean in: the eaves beside it end 2 inside
             // the front's ends.
             auto s = outlineOf({{0, 0}, {0, 100}, {200, 100}, {200, 0}, {118, 0}, {120, -10}, {80, -10}, {82, 0}});
             makeGable(*s->surface(4));
             makeGable(*s->surface(6));
             s->surface(5)->setSurfFlags(roofSurf::kExtendSlopeDown);
             return s;
         },
         272009054},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool firstPass : {true, false}) {
            roofMaster master;
            roofSec* s = c.make().release();
            master.insertSorted(s);
            const ReportWatch reports;
            EXPECT_EQ(s->extendSlopesDownward(firstPass), 0);
            EXPECT_EQ(reports.countCode(c.code), firstPass ? 1 : 0);
            EXPECT_EQ(reports.added().size(), firstPass ? 1u : 0u);
            EXPECT_EQ(s->numEdges(), 8);
            EXPECT_EQ(master.presentSections().size(), 1u);
        }
    }
    // Two bays, the first with a sloped side: the second still splits off,
    // and the first is reported once although the scan starts again after
    // the split.
    roofMaster master;
    roofSec* s = outlineOf({{0, 0}, {0, 100}, {200, 100}, {200, 0}, {170, 0}, {170, -10}, {140, -10}, {140, 0},
                            {60, 0}, {60, -10}, {30, -10}, {30, 0}})
                     .release();
    master.insertSorted(s);
    makeGable(*s->surface(6));
    makeGable(*s->surface(8));
    makeGable(*s->surface(10));
    s->surface(5)->setSurfFlags(roofSurf::kExtendSlopeDown);
    s->surface(9)->setSurfFlags(roofSurf::kExtendSlopeDown);
    const ReportWatch reports;
    EXPECT_EQ(s->extendSlopesDownward(true), 1);
    EXPECT_EQ(reports.countCode(272009052), 1);
    EXPECT_EQ(s->numEdges(), 8);
    EXPECT_EQ(master.presentSections().size(), 2u);
}

namespace {

// A lean-to 100 wide (its eave at x = 0, at 3 in 12 from height 96, gables
// at its ends and against the wall at x = 100) against a taller section to
// its right whose eave runs along that wall at the given height; the wall
// edges of both are knee-wall edges.
struct KneeWall {
    roofMaster master;
    roofSec* low = nullptr;
    roofSec* high = nullptr;

    explicit KneeWall(double highHeight, double highWidth = 100.0, double lowHeight = 96.0, double lowSlope = 0.25)
    {
        auto lean = outlineOf({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
        lean->setHeight(lowHeight);
        for (int32_t i = 0; i < 4; ++i) {
            lean->surface(i)->setBaseHeight(lowHeight);
            if (i == 0) {
                lean->surface(i)->setPitchAngle(std::atan(lowSlope) * 180.0 / std::numbers::pi);
            } else {
                lean->surface(i)->setSurfFlags(roofSurf::kVertical);
                lean->surface(i)->setPitchAngle(90.0);
            }
        }
        lean->surface(2)->setSurfFlags(roofSurf::kVertical | roofSurf::kKneeWall);
        auto tall = outlineOf({{100, 0}, {100, 100}, {100 + highWidth, 100}, {100 + highWidth, 0}});
        tall->setHeight(highHeight);
        for (int32_t i = 0; i < 4; ++i) {
            tall->surface(i)->setBaseHeight(highHeight);
        }
        tall->surface(0)->setSurfFlags(roofSurf::kKneeWall);
        low = lean.release();
        high = tall.release();
        master.insertSorted(low);
        master.insertSorted(high);
    }
};

} // namespace

TEST(RoofOutlineCleanups, AKneeWallCarriesTheLowRoofOnToTheHigherEavesHeight)
{
    KneeWall house(140.0);
    const ReportWatch reports;
    house.low->joinKneeWalls(true);
    EXPECT_TRUE(reports.added().empty());
    // At 3 in 12 from 96 the lean-to reaches 140 at x = 176: both the
    // gable and the higher eave move there.
    EXPECT_NEAR(startOf(*house.low, 2).x, 176.0, 1e-9);
    EXPECT_NEAR(startOf(*house.high, 0).x, 176.0, 1e-9);
    EXPECT_NEAR(96.0 + 0.25 * startOf(*house.low, 2).x, house.high->surface(0)->getBaseHeight(), 1e-9);
    expectClosed(*house.low);
    expectClosed(*house.high);
    EXPECT_NE(house.low->getSecFlags() & roofSec::kLimitSet, 0);
    EXPECT_NEAR(house.low->getLimitHeight(), 139.99, 1e-9);
    EXPECT_EQ(house.high->getSecFlags() & roofSec::kLimitSet, 0);
    // Joined once: the higher section's edge finds nothing more to do.
    house.high->joinKneeWalls(true);
    EXPECT_NEAR(startOf(*house.high, 0).x, 176.0, 1e-9);
    EXPECT_TRUE(reports.added().empty());
}

// The higher roof steps out 76 from the knee wall, just as far as the
// join moves its eave: the step's edge is left without length, and the
// eave and the wall beyond the step become one edge.
TEST(RoofOutlineCleanups, AKneeWallJoinThatBringsEdgesIntoOneLineMergesThem)
{
    // Joined from the low roof, then from the high one (whose own list of
    // knee-wall edges loses one to the merge).
    for (const bool fromHigh : {false, true}) {
        SCOPED_TRACE(fromHigh);
        KneeWall house(140.0);
        house.master.removeSection(house.high);
        delete house.high;
        auto stepped = outlineOf({{100, 0}, {100, 100}, {176, 100}, {176, 120}, {300, 120}, {300, 0}});
        for (int32_t i = 0; i < stepped->numEdges(); ++i) {
            stepped->surface(i)->setBaseHeight(140.0);
        }
        stepped->setHeight(140.0);
        stepped->surface(0)->setSurfFlags(roofSurf::kKneeWall);
        stepped->surface(2)->setSurfFlags(roofSurf::kKneeWall);
        house.high = stepped.release();
        house.master.insertSorted(house.high);
        const ReportWatch reports;
        (fromHigh ? house.high : house.low)->joinKneeWalls(true);
        EXPECT_TRUE(reports.added().empty());
        ASSERT_EQ(house.high->numEdges(), 4);
        const roofSurf* eave = nullptr;
        for (int32_t i = 0; i < 4; ++i) {
            if (startOf(*house.high, i).x == 176.0 && startOf(*house.high, i).y == 0.0) {
                eave = house.high->surface(i);
            }
        }
        ASSERT_NE(eave, nullptr);
        EXPECT_NEAR(eave->getPvector().getEndPoint(ENDV).x, 176.0, 1e-9);
        EXPECT_NEAR(eave->getPvector().getEndPoint(ENDV).y, 120.0, 1e-9);
        // The whole eave takes the low roof's pitch.
        EXPECT_NEAR(eave->getPitchAngle(), std::atan(0.25) * 180.0 / std::numbers::pi, 1e-9);
        expectClosed(*house.high);
        EXPECT_NEAR(startOf(*house.low, 2).x, 176.0, 1e-9);
        EXPECT_EQ(house.low->numEdges(), 4);
        expectClosed(*house.low);
    }
    // Edges of different roofs in one line stay apart.
    auto mixed = outlineOf({{0, 0}, {0, 50}, {0, 100}, {200, 100}, {200, 0}});
    mixed->surface(1)->setPitchAngle(45.0);
    mixed->mergeCollinearEdges(0.0015, 0.0001);
    EXPECT_EQ(mixed->numEdges(), 5);
    mixed->surface(1)->setPitchAngle(kSixInTwelve);
    mixed->mergeCollinearEdges(0.0015, 0.0001);
    EXPECT_EQ(mixed->numEdges(), 4);
    expectClosed(*mixed);
}

TEST(RoofOutlineCleanups, AKneeWallThatCannotBeJoinedIsReported)
{
    struct Case {
        const char* what;
        void (*spoil)(KneeWall&);
        int32_t code;
    };
    const Case cases[] = {
        {"no higher section", [](KneeWall& h) { h.high->surface(0)->setPvector(pvector(Location2(100, 20), Location2(100, 100))); },
         272009041},
        {"the higher eave stops short",
         [](KneeWall& h) { h.high->surface(0)->setPvector(pvector(Location2(100, 0), Location2(100, 80))); }, 272009041},
        {"the other section is lower", [](KneeWall& h) { h.high->setHeight(90.0); }, 272009041},
        {"a bearing gable", [](KneeWall& h) { h.low->surface(2)->setSurfFlags(h.low->surface(2)->getSurfFlags() | roofSurf::kCornerBreaks); },
         272009042},
        {"a sloped end", [](KneeWall& h) {
             h.low->surface(1)->setSurfFlags(0);
             h.low->surface(1)->setPitchAngle(20.0);
         },
         272009043},
        {"no eave across", [](KneeWall& h) { h.low->surface(0)->setSurfFlags(roofSurf::kVertical); }, 272009044},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool report : {true, false}) {
            KneeWall house(140.0);
            c.spoil(house);
            const ReportWatch reports;
            house.low->joinKneeWalls(report);
            EXPECT_EQ(reports.countCode(c.code), report ? 1 : 0);
            EXPECT_EQ(reports.added().size(), report ? 1u : 0u);
            EXPECT_NEAR(startOf(*house.low, 2).x, 100.0, 1e-9);
        }
    }
    // A higher section too narrow to give up 76 units: tried again after
    // the others and then reported once, nothing moved.
    KneeWall narrow(140.0, 50.0);
    const ReportWatch reports;
    narrow.low->joinKneeWalls(true);
    EXPECT_EQ(reports.countCode(272009045), 1);
    EXPECT_EQ(reports.added().size(), 1u);
    EXPECT_NEAR(startOf(*narrow.low, 2).x, 100.0, 1e-9);
    EXPECT_NEAR(startOf(*narrow.high, 0).x, 100.0, 1e-9);
    // A lean-to stepped back half way up: of its two eaves the nearer one
    // to the wall (at x = 30, 70 from it) sets the run: 106 past the wall.
    {
        roofMaster master;
        auto lean = outlineOf({{0, 0}, {0, 40}, {30, 40}, {30, 100}, {100, 100}, {100, 0}});
        lean->setHeight(96.0);
        for (int32_t i = 0; i < lean->numEdges(); ++i) {
            roofSurf* e = lean->surface(i);
            e->setBaseHeight(96.0);
            const bool eave = i == 0 || i == 2;
            e->setSurfFlags(eave ? 0u : roofSurf::kVertical);
            e->setPitchAngle(eave ? std::atan(0.25) * 180.0 / std::numbers::pi : 90.0);
        }
        lean->surface(4)->setSurfFlags(roofSurf::kVertical | roofSurf::kKneeWall);
        auto tall = outlineOf({{100, 0}, {100, 100}, {400, 100}, {400, 0}});
        tall->setHeight(140.0);
        for (int32_t i = 0; i < 4; ++i) {
            tall->surface(i)->setBaseHeight(140.0);
        }
        tall->surface(0)->setSurfFlags(roofSurf::kKneeWall);
        roofSec* low = lean.release();
        roofSec* high = tall.release();
        master.insertSorted(low);
        master.insertSorted(high);
        low->joinKneeWalls(true);
        EXPECT_NEAR(startOf(*low, 4).x, 206.0, 1e-9);
        EXPECT_NEAR(startOf(*high, 0).x, 206.0, 1e-9);
    }
    // A higher eave the lean-to already reaches at the wall: nothing moves.
    KneeWall reached(120.0);
    reached.low->joinKneeWalls(true);
    EXPECT_NEAR(startOf(*reached.low, 2).x, 100.0, 1e-9);
}

TEST(RoofOutlineCleanups, AKneeWallWhoseLowRoofWouldComeTooCloseToTheCeilingBesideItIsReported)
{
    // A room under the lean-to, its ceiling the lean-to's baseline.
    rooms_test::WallPlan plan;
    plan.loop({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    room* under = plan.floor->findRoomAt(Location2(50, 50), 1, nullptr);
    ASSERT_NE(under, nullptr);
    const double ceiling = under->getCeilingElevation();
    struct Case {
        double slope;
        bool joined;
    };
    // At 1 in 12 the lean-to stands 8.3 above the ceiling at the wall,
    // less than 13: refused. At 3 in 12, 25 above it: joined.
    for (const Case c : {Case{1.0 / 12.0, false}, Case{0.25, true}}) {
        SCOPED_TRACE(c.slope);
        KneeWall house(ceiling + 44.0, 100.0, ceiling, c.slope);
        house.low->setFloor(1);
        house.high->setFloor(1);
        const ReportWatch reports;
        house.low->joinKneeWalls(true, &plan.document);
        EXPECT_EQ(reports.countCode(272009046), c.joined ? 0 : 1);
        EXPECT_NEAR(startOf(*house.low, 2).x, c.joined ? 176.0 : 100.0, 1e-9);
    }
}

namespace {

// Roof defaults with a 12-unit gable overhang (18 at the eaves).
struct GableDefaults {
    UnitSystemGuard units{false};
    Document document;
    roofParms parms{&document};
    GableDefaults()
    {
        parms.setPitch(0.5);
        parms.setLength(1, int16_t(std::lround(18.0 / gFineIncrement)));
        parms.setLength(5, int16_t(std::lround(12.0 / gFineIncrement)));
        parms.setFlagWord(0);
    }
};

int32_t fineOf(double units)
{
    return int32_t(std::lround(units / gFineIncrement));
}

} // namespace

// The left end of a 200 x 100 outline is a bearing gable; its neighbours
// turn away from it, so it moves out by its overhang and the eaves beside
// it run on to it. What moves and what stays, by the gable's settings.
TEST(RoofOutlineCleanups, ABearingGableMovesOutByItsOverhangAndTheEavesRunOnToIt)
{
    GableDefaults d;
    struct Case {
        const char* name;
        uint32_t flags;
        double pitch;
        int32_t ownRun;
        double earlierOffset;
        int32_t stop;
        double x;
        int32_t stopAfter;
    };
    const uint32_t gable = kBearingGable;
    const Case cases[] = {
        {"the gable overhang", gable, 90.0, -1, 0.0, -1, -12.0, -1},
        {"its own overhang", gable, 90.0, fineOf(6.0), 0.0, -1, -6.0, -1},
        {"an earlier offset and the overhang", gable, 90.0, -1, 4.0, -1, -16.0, -1},
        {"an upper pitch starting 40 up starts 12 lower", gable, 90.0, -1, 0.0, fineOf(40.0), -12.0, fineOf(28.0)},
        {"an upper pitch starting below its rise", gable, 90.0, -1, 0.0, fineOf(10.0), 0.0, fineOf(10.0)},
        {"moved out already", gable | roofSurf::kMovedOutAsGable, 90.0, -1, 0.0, -1, 0.0, -1},
        {"vertical, not bearing", roofSurf::kVertical, 90.0, -1, 0.0, -1, 0.0, -1},
        {"a sloped bearing edge", roofSurf::kCornerBreaks, kSixInTwelve, -1, 0.0, -1, 0.0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = outlineOf({{0, 0}, {0, 100}, {200, 100}, {200, 0}});
        roofSurf& e = *s->surface(0);
        e.setSurfFlags(c.flags);
        e.setPitchAngle(c.pitch);
        e.setRunFine(c.ownRun);
        e.setEdgeOffset(c.earlierOffset);
        e.setStopHeightFine(c.stop);
        // Rise 12 in 12 above the stop height.
        e.setUpperPitch(3072);
        const bool moves = c.x != 0.0;
        EXPECT_EQ(e.lowerGableWallEave(d.parms, false, {s.get()}), !moves);
        EXPECT_NEAR(startOf(*s, 0).x, c.x, 1e-9);
        EXPECT_NEAR(endOf(*s, 0).x, c.x, 1e-9);
        // The eaves beside it now reach it; the far end stays.
        EXPECT_NEAR(endOf(*s, 3).x, c.x, 1e-9);
        EXPECT_NEAR(startOf(*s, 1).x, c.x, 1e-9);
        EXPECT_EQ(startOf(*s, 2).x, 200.0);
        expectClosed(*s);
        EXPECT_EQ(e.getStopHeightFine(), c.stopAfter);
        if (moves) {
            EXPECT_NE(e.getSurfFlags() & roofSurf::kMovedOutAsGable, 0u);
            EXPECT_EQ(e.getEdgeOffset(), 0.0);
        } else {
            EXPECT_EQ(e.getEdgeOffset(), c.earlierOffset);
        }
        EXPECT_FALSE(e.isGableOverhangRefused());
    }
    // Levelling the eaves gives the gables their overhang first; a second
    // run moves them no further.
    auto s = outlineOf({{0, 0}, {0, 100}, {200, 100}, {200, 0}});
    makeGable(*s->surface(0));
    makeGable(*s->surface(2));
    s->levelEaveHeights(d.parms, {s.get()});
    s->levelEaveHeights(d.parms, {s.get()});
    EXPECT_NEAR(startOf(*s, 0).x, -12.0, 1e-9);
    EXPECT_NEAR(startOf(*s, 2).x, 212.0, 1e-9);
    EXPECT_NEAR(startOf(*s, 1).y, 100.0, 1e-9);
    EXPECT_NEAR(startOf(*s, 3).y, 0.0, 1e-9);
    EXPECT_EQ(s->getHeight(), 100.0);
    expectClosed(*s);
}

// A gable at the bottom of a notch has neighbours that turn towards it; a
// gable with another section in its overhang is kept at its wall, and the
// slopes beside it are told to give it no rake.
TEST(RoofOutlineCleanups, AGableInANotchOrWithAnotherSectionInItsOverhangStaysAtItsWall)
{
    GableDefaults d;
    // The notch's end, edge 4, from (150, 60) down to (150, 40).
    auto notch = outlineOf({{0, 0}, {0, 100}, {200, 100}, {200, 60}, {150, 60}, {150, 40}, {200, 40}, {200, 0}});
    makeGable(*notch->surface(4));
    EXPECT_TRUE(notch->surface(4)->lowerGableWallEave(d.parms, false, {notch.get()}));
    EXPECT_EQ(startOf(*notch, 4).x, 150.0);
    EXPECT_FALSE(notch->surface(4)->isGableOverhangRefused());
    // Counting neighbours, a gable between two eaves that are no
    // connectors stays too.
    auto counted = outlineOf({{0, 0}, {0, 100}, {200, 100}, {200, 0}});
    makeGable(*counted->surface(0));
    EXPECT_TRUE(counted->surface(0)->lowerGableWallEave(d.parms, true, {counted.get()}));
    EXPECT_EQ(startOf(*counted, 0).x, 0.0);

    // A second building to the left of the gable, its near side at x = -gap.
    struct Case {
        double gap;
        bool free;
    };
    for (const Case c : {Case{1.0, false}, Case{12.0, false}, Case{12.5, true}, Case{40.0, true}}) {
        SCOPED_TRACE(c.gap);
        auto s = outlineOf({{0, 0}, {0, 100}, {200, 100}, {200, 0}});
        auto other = outlineOf({{-c.gap - 100, 20}, {-c.gap - 100, 80}, {-c.gap, 80}, {-c.gap, 20}});
        makeGable(*s->surface(0));
        roofSurf& e = *s->surface(0);
        const std::vector<roofSec*> sections{s.get(), other.get()};
        EXPECT_EQ(e.checkGableWallClearance(d.parms, sections), c.free);
        EXPECT_EQ(startOf(*s, 0).x, 0.0) << "the check moves nothing";
        s->levelEaveHeights(d.parms, sections);
        EXPECT_NEAR(startOf(*s, 0).x, c.free ? -12.0 : 0.0, 1e-9);
        EXPECT_EQ((e.getSurfFlags() & roofSurf::kMovedOutAsGable) != 0, c.free);
        EXPECT_EQ(e.isGableOverhangRefused(), !c.free);
        EXPECT_EQ(startOf(*other, 3).x, -c.gap);
        expectClosed(*s);
    }
}

// Along a knee wall: the gable beside the knee-wall edge of a low roof is
// kept when the high roof running along that edge has a gable beside it
// still at its wall; when the high roof's gable was moved out already and
// something blocks the overhang, that gable goes back to its wall.
TEST(RoofOutlineCleanups, AGableBesideAKneeWallWaitsForTheGableOfTheRoofAlongIt)
{
    GableDefaults d;
    for (const bool highMovedOut : {false, true}) {
        SCOPED_TRACE(highMovedOut);
        auto low = outlineOf({{0, 0}, {0, 100}, {200, 100}, {200, 0}});
        makeGable(*low->surface(0));
        low->surface(3)->setSurfFlags(roofSurf::kKneeWall);
        // The high roof shares the knee-wall line y = 0, running the same
        // way; its left end is a gable.
        auto high = outlineOf({{0, 0}, {0, 50}, {200, 50}, {200, 0}});
        makeGable(*high->surface(0));
        const std::vector<roofSec*> sections{low.get(), high.get()};
        if (highMovedOut) {
            ASSERT_FALSE(high->surface(0)->lowerGableWallEave(d.parms, false, {high.get()}));
            ASSERT_NEAR(startOf(*high, 0).x, -12.0, 1e-9);
        }
        EXPECT_FALSE(low->surface(0)->checkGableWallClearance(d.parms, sections));
        EXPECT_EQ(startOf(*low, 0).x, 0.0);
        // Either way the high roof's gable ends at its wall, unmarked.
        EXPECT_NEAR(startOf(*high, 0).x, 0.0, 1e-9);
        EXPECT_EQ(high->surface(0)->getSurfFlags() & roofSurf::kMovedOutAsGable, 0u);
        expectClosed(*high);
    }
    // Without the knee wall mark the high roof's gable is nothing to the
    // low one: the overhang is free.
    auto low = outlineOf({{0, 0}, {0, 100}, {200, 100}, {200, 0}});
    makeGable(*low->surface(0));
    auto high = outlineOf({{0, 0}, {0, 50}, {200, 50}, {200, 0}});
    makeGable(*high->surface(0));
    EXPECT_TRUE(low->surface(0)->checkGableWallClearance(d.parms, {low.get(), high.get()}));
}

// Gables beside eaves whose overhang runs out farther than the gable
// overhang: one moved out goes on to the eaves' overhang, one that was not
// records it as its offset; equal overhangs and gables with an offset
// already are left.
TEST(RoofOutlineCleanups, AGableIsTrimmedToTheOverhangOfTheEavesBesideIt)
{
    struct Case {
        const char* name;
        double gable;
        bool lowered;
        double earlierOffset;
        double x;
        double offset;
    };
    const Case cases[] = {
        {"moved out by 12, on to 18", 12.0, true, 0.0, -18.0, 0.0},
        {"moved out by 18 already", 18.0, true, 0.0, -18.0, 0.0},
        {"at its wall: the offset recorded", 12.0, false, 0.0, 0.0, -18.0},
        {"at its wall, the overhangs equal", 18.0, false, 0.0, 0.0, 0.0},
        {"an offset of its own", 12.0, false, 5.0, 0.0, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitSystemGuard units(false);
        Document document;
        roofParms& parms = document.getRoofParms();
        parms.setPitch(0.5);
        parms.setLength(1, int16_t(std::lround(18.0 / gFineIncrement)));
        parms.setLength(5, int16_t(std::lround(c.gable / gFineIncrement)));
        parms.setFlagWord(0);
        auto s = outlineOf({{0, 0}, {0, 100}, {200, 100}, {200, 0}});
        makeGable(*s->surface(0));
        roofSurf& e = *s->surface(0);
        for (int32_t i = 1; i < 4; ++i) {
            s->surface(i)->sharesPitchAroundLoop(parms);
        }
        if (c.lowered) {
            ASSERT_FALSE(e.lowerGableWallEave(parms, false, {s.get()}));
        }
        e.setEdgeOffset(c.earlierOffset);
        s->adjustEavesAtGableOverhangs(document);
        EXPECT_NEAR(startOf(*s, 0).x, c.x, 1e-9);
        EXPECT_NEAR(e.getEdgeOffset(), c.offset, 1e-9);
        EXPECT_EQ(startOf(*s, 2).x, 200.0);
        expectClosed(*s);
    }
}
