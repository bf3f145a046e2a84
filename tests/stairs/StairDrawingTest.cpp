// A stair section drawn in plan, read off an off-screen bitmap (one plan
// inch a pixel): the fill under the treads, the tread lines, the open
// sides, and the label and walk line as the section's flags ask.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "cad/cirArc.h"
#include "draw/DrawFixture.h"
#include "foundation/Units.h"
#include "model/fillStyle.h"
#include "stairs/StairFlights.h"
#include "stairs/lineBox.h"
#include "stairs/stairSection.h"
#include "stairs/stepObj.h"

namespace {

constexpr uint32_t kRed = draw_test::rgb(255, 0, 0);

// A flight from x = 20 along the row y = 60, laid out with 10.5-in treads
// and its steps built, filled in solid red.
std::unique_ptr<stairSection> drawnFlight(double length, double width = 36.0)
{
    auto section = flightThrough({{20, 60}, {20 + length, 60}});
    section->setWidth(width);
    StairSectionFields& f = section->fields();
    f.riserHeight = 7.0;
    f.heightToReach = 100.0;
    section->layoutTreads(nullptr, 168, true, 0);
    section->buildSteps();
    fillStyle fill;
    fill.setPattern(1);
    fill.setColor(byLayerColor(rgbColor(255, 0, 0)));
    fill.setFlags(0);
    section->setFill(fill);
    return section;
}

// The pixels of lines and text: neither the background nor the fill.
std::set<std::pair<int32_t, int32_t>> paintedBy(stairSection& section, bool singleColour = false)
{
    draw_test::Scene scene(200, 120);
    scene.context.setSingleColorMode(singleColour);
    section.drawObject(scene.context);
    std::set<std::pair<int32_t, int32_t>> ink;
    for (const auto& point : scene.target.painted()) {
        if (scene.target.at(point.first, point.second) != kRed) {
            ink.insert(point);
        }
    }
    return ink;
}

int countIn(const std::set<std::pair<int32_t, int32_t>>& painted, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (const auto& [x, y] : painted) {
        n += x >= x0 && x <= x1 && y >= y0 && y <= y1 ? 1 : 0;
    }
    return n;
}

int countRed(stairSection& section, bool singleColour = false)
{
    draw_test::Scene scene(200, 120);
    scene.context.setSingleColorMode(singleColour);
    section.drawObject(scene.context);
    int n = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 200; ++x) {
            n += scene.target.at(x, y) == kRed ? 1 : 0;
        }
    }
    return n;
}

TEST(StairDrawing, TheTreadsAreFilledOnlyOnABandWiderThanAHundredthAndNeverInSingleColour)
{
    const UnitSystemGuard imperial(false);
    auto wide = drawnFlight(105.0);
    ASSERT_EQ(wide->fields().numTreads, 10);
    EXPECT_GT(countRed(*wide), 10 * 20 * 8) << "the treads are not filled";
    auto thin = drawnFlight(105.0, 0.01);
    EXPECT_EQ(countRed(*thin), 0);
    // The lines of the thin band are still drawn.
    EXPECT_GT(countIn(paintedBy(*thin), 20, 58, 125, 62), 50);
    EXPECT_EQ(countRed(*wide, true), 0);
}

TEST(StairDrawing, TheTreadLinesCrossTheBandEvenlyWithTheTopLineLast)
{
    const UnitSystemGuard imperial(false);
    auto flight = drawnFlight(105.0);
    const auto painted = paintedBy(*flight);
    // Along a row just inside side 1 (y = 42), a line at every tread, 10.5
    // apart, and the top line at x = 125.
    for (int i = 0; i <= 10; ++i) {
        const int x = 20 + int(std::lround(10.5 * i));
        SCOPED_TRACE(i);
        EXPECT_GT(countIn(painted, x - 1, 44, x + 1, 50), 4);
    }
    EXPECT_EQ(countIn(painted, 126, 0, 199, 119), 0) << "something drawn beyond the top line";
}

TEST(StairDrawing, TheLabelShowsFromTwoTreadsAndTheWalkLineOnlyWhenAsked)
{
    const UnitSystemGuard imperial(false);
    // The walk line lies 12 in from side 1 (y = 42): y = 54. The label
    // stands 10 in along it, at x = 30.
    auto flight = drawnFlight(105.0);
    ASSERT_TRUE(flight->hasOptionBit(stairSection::kFlagShowLabel));
    ASSERT_FALSE(flight->hasOptionBit(stairSection::kFlagShowWalkLine));
    const auto labelled = paintedBy(*flight);
    flight->setOptionBit(stairSection::kFlagShowLabel, false);
    const auto plain = paintedBy(*flight);
    EXPECT_GT(countIn(labelled, 24, 44, 36, 53), countIn(plain, 24, 44, 36, 53) + 10) << "no label";
    // The walk line's own piece before the label: only with flag 29.
    EXPECT_EQ(countIn(plain, 21, 54, 23, 54), 0);
    flight->setOptionBit(stairSection::kFlagShowWalkLine, true);
    EXPECT_EQ(countIn(paintedBy(*flight), 21, 54, 23, 54), 3);

    // One tread shows neither.
    auto step = drawnFlight(10.5);
    ASSERT_EQ(step->fields().numTreads, 1);
    step->setOptionBit(stairSection::kFlagShowWalkLine, true);
    const auto withFlags = paintedBy(*step);
    step->setOptionBit(stairSection::kFlagShowLabel, false);
    step->setOptionBit(stairSection::kFlagShowWalkLine, false);
    EXPECT_EQ(withFlags, paintedBy(*step));
}

TEST(StairDrawing, ADownFlightDrawsBothOpenSidesWhereItsStepsStandAgainstWalls)
{
    const UnitSystemGuard imperial(false);
    auto flight = drawnFlight(105.0);
    for (int32_t i = 0; i < flight->getStepCount(); ++i) {
        flight->getStep(i)->setSideLink(0, 3);
        flight->getStep(i)->setSideLink(1, 4);
    }
    // Between two tread lines, on side 1 (y = 42) and side 0 (y = 78).
    const auto up = paintedBy(*flight);
    EXPECT_EQ(countIn(up, 33, 42, 38, 42), 0);
    EXPECT_EQ(countIn(up, 33, 78, 38, 78), 0);
    flight->fields().direction = 1;
    const auto down = paintedBy(*flight);
    EXPECT_EQ(countIn(down, 33, 42, 38, 42), 6);
    EXPECT_EQ(countIn(down, 33, 78, 38, 78), 6);
}

TEST(StairDrawing, SingleColourDrawsOnlyTheTreadLines)
{
    const UnitSystemGuard imperial(false);
    auto flight = drawnFlight(105.0);
    flight->setOptionBit(stairSection::kFlagShowWalkLine, true);
    const auto feedback = paintedBy(*flight, true);
    // No label and no walk line: nothing between the tread lines.
    EXPECT_EQ(countIn(feedback, 22, 50, 29, 75), 0);
    EXPECT_EQ(countIn(feedback, 33, 50, 38, 75), 0);
    EXPECT_GT(countIn(feedback, 40, 44, 42, 76), 20) << "the tread lines are not drawn";
}

TEST(StairDrawing, ACurvedStretchMarksItsCentreOnlyWhileThePlanShowsCentreMarks)
{
    const UnitSystemGuard imperial(false);
    TwoFloors floors(109.125, false);
    auto flight = drawnFlight(40.0);
    // On from (60, 60), a quarter turn about (60, 100).
    auto* turn = new cirArc(Location2(60, 100), 40.0, -std::acos(-1.0) / 2.0, 0.0, false);
    delete turn->setUtility(new lineBox());
    flight->appendEdge(turn);
    flight->layoutTreads(nullptr, 168, true, 0);
    flight->buildSteps();
    stairSection& section = floors.add(std::move(flight));
    const auto plain = paintedBy(section);
    EXPECT_EQ(countIn(plain, 57, 97, 63, 103), 0);
    floors.first->getPicture().setPickArcsByCentre(1);
    const auto marked = paintedBy(section);
    EXPECT_GT(countIn(marked, 57, 97, 63, 103), 4) << "no centre mark";
    // The mark is all that changes.
    EXPECT_EQ(countIn(marked, 0, 0, 199, 90), countIn(plain, 0, 0, 199, 90));
}

int countRedIn(stairSection& section, int x0, int y0, int x1, int y1)
{
    draw_test::Scene scene(200, 120);
    section.drawObject(scene.context);
    int n = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            n += scene.target.at(x, y) == kRed ? 1 : 0;
        }
    }
    return n;
}

TEST(StairDrawing, AFlaredStartIsFilledAndOutlinedOutToItsFlareAndThePlainBandIsNot)
{
    const UnitSystemGuard imperial(false);
    auto plain = drawnFlight(105.0);
    // Beyond side 0 (y = 78) near the start: nothing without a flare.
    EXPECT_EQ(countIn(paintedBy(*plain), 20, 80, 40, 84), 0);
    EXPECT_EQ(countRedIn(*plain, 20, 80, 40, 84), 0);

    auto flared = drawnFlight(105.0);
    // Side 0 flares 6 in out at the start, 3 in at the shoulder.
    flared->fields().flares[0][0] = {int16_t(-6 * 16), int16_t(-3 * 16)};
    flared->updateStaircase(nullptr);
    ASSERT_NE(flared->getOutline(), nullptr);
    ASSERT_NE(flared->getTreadPolygon(0), nullptr);
    const auto painted = paintedBy(*flared);
    // The first tread line reaches the flared corner (20, 84), the flare's
    // curve is drawn out there, and the treads inside it are filled.
    EXPECT_GT(countIn(painted, 19, 80, 21, 84), 2);
    EXPECT_GT(countIn(painted, 22, 80, 40, 84), 10);
    EXPECT_GT(countRedIn(*flared, 22, 79, 40, 82), 20);
    // Past the flare the band keeps its side.
    EXPECT_EQ(countIn(painted, 80, 80, 124, 84), 0);

    // The first step reaching 3 in beyond side 1 (y = 42): its curved end
    // shows there, and only in front of the second tread line.
    EXPECT_EQ(countIn(paintedBy(*plain), 18, 37, 40, 41), 0);
    plain->fields().extendedSteps = 1;
    plain->fields().stepReach = {int16_t(3 * 16), 0};
    plain->updateStaircase(nullptr);
    const auto extended = paintedBy(*plain);
    EXPECT_GT(countIn(extended, 18, 38, 24, 41), 3);
    EXPECT_GT(countRedIn(*plain, 19, 40, 22, 41), 0);
    EXPECT_EQ(countIn(extended, 32, 30, 124, 41), 0);
}

// The columns, within the rows from y0 to y1, that hold ink.
std::set<int32_t> inkedColumns(const std::set<std::pair<int32_t, int32_t>>& painted, int y0, int y1)
{
    std::set<int32_t> columns;
    for (const auto& [x, y] : painted) {
        if (y >= y0 && y <= y1) {
            columns.insert(x);
        }
    }
    return columns;
}

TEST(StairDrawing, TheFlareTicksStandOutOfBothSidesWhereTheFlaresLeaveTheBand)
{
    const UnitSystemGuard imperial(false);
    // The band runs from y = 42 (side 1) to y = 78 (side 0). On a plain
    // one-edge flight the flares of both ends would leave the band in its
    // middle (x = 72.5): the end's tick stands 4 screen units beside the
    // start's. Each tick reaches from 4 to 12 screen units out.
    auto flight = drawnFlight(105.0);
    const auto feedback = paintedBy(*flight, true);
    for (const auto& [y0, y1] : {std::pair{83, 89}, std::pair{31, 37}}) {
        const std::set<int32_t> columns = inkedColumns(feedback, y0, y1);
        ASSERT_EQ(columns.size(), 2u) << "rows " << y0 << " to " << y1;
        EXPECT_NEAR(*columns.begin(), 72.5, 1.0);
        EXPECT_NEAR(*columns.rbegin(), 76.5, 1.0);
    }
    // Nothing nearer the band than 4 units, nothing beyond 12.
    EXPECT_EQ(countIn(feedback, 0, 79, 199, 80), 0);
    EXPECT_EQ(countIn(feedback, 0, 92, 199, 119), 0);
    EXPECT_EQ(countIn(feedback, 0, 0, 199, 28), 0);
    // The plan drawing itself shows no ticks.
    EXPECT_EQ(countIn(paintedBy(*flight), 0, 82, 199, 119), 0);

    // A flare start 12 in along side 0 moves that side's start tick 6 in
    // on (to 12 + half the rest); apart from the end's tick it stays there.
    flight->fields().flareStart[0] = int16_t(12 * 16);
    const auto started = paintedBy(*flight, true);
    const std::set<int32_t> side0 = inkedColumns(started, 83, 89);
    ASSERT_EQ(side0.size(), 2u);
    EXPECT_NEAR(*side0.begin(), 72.5, 1.0);
    EXPECT_NEAR(*side0.rbegin(), 78.5, 1.0);
    const std::set<int32_t> side1 = inkedColumns(started, 31, 37);
    ASSERT_EQ(side1.size(), 2u);
    EXPECT_NEAR(*side1.rbegin(), 76.5, 1.0);
}

} // namespace

TEST(StairDrawing, TheRailingsShowOverTheOpenSidesOnlyWhenTheSectionShowsItsRailing)
{
    const UnitSystemGuard imperial(false);
    // Balusters 10 in wide stand the rails 5 in inside the sides (y = 42
    // and 78): 2-in rails between rows 46 and 48, and 72 and 74.
    auto flight = drawnFlight(105.0);
    flight->fields().balusterWidth = 160;
    const auto hidden = paintedBy(*flight);
    flight->setRailingByte(uint8_t(flight->getRailingByte() | stairSection::kRailingBit1));
    const auto shown = paintedBy(*flight);
    for (const auto& [y0, y1] : {std::pair{45, 49}, std::pair{71, 75}}) {
        SCOPED_TRACE(y0);
        EXPECT_GE(countIn(shown, 25, y0, 120, y1), countIn(hidden, 25, y0, 120, y1) + 150) << "no rail";
    }
    // Side 1 (y = 42) without its railing flag has no rail, side 0 keeps
    // its own; single colour shows none.
    flight->setOptionBit(stairSection::kFlagRailing0 + 1, false);
    const auto oneSide = paintedBy(*flight);
    EXPECT_EQ(countIn(oneSide, 25, 45, 120, 49), countIn(hidden, 25, 45, 120, 49));
    EXPECT_GE(countIn(oneSide, 25, 71, 120, 75), countIn(hidden, 25, 71, 120, 75) + 150);
    EXPECT_EQ(paintedBy(*flight, true), paintedBy(*drawnFlight(105.0), true));
}
