// A user draws a straight stair from the first floor up to the second with
// Build > Stairs > Straight Stairs: the stair shows its treads across the band
// and "UP" near its start, reaches the second floor's floor, and comes back
// whole from the saved plan; a second flight drawn at right angles and a
// click between the two makes a landing, which is selected and saved.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/StairPixels.h"
#include "road/ScreenChecks.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

struct SavedSection {
    Location2 start;
    Location2 end;
    double width = 0.0;
    int16_t numTreads = 0;
    int16_t staircaseRisers = 0;
    double riserHeight = 0.0;
    double staircaseBottom = 0.0;
    double staircaseRise = 0.0;
    int32_t steps = 0;
    int32_t junctions[2] = {-1, -1};
};

struct SavedStairs {
    std::string why;
    std::vector<SavedSection> sections;
    int landings = 0;
    double secondFloorElevation = 0.0;
    double firstFloorElevation = 0.0;
};

SavedStairs readSavedStairs(const fs::path& path)
{
    SavedStairs saved;
    saved.why = road::visitSavedPlan(path, [&saved](Document& document, plan& floor) {
        saved.firstFloorElevation = floor.getFloorElevation();
        if (const plan* second = document.getFloorPlan(2)) {
            saved.secondFloorElevation = second->getFloorElevation();
        }
        auto objects = floor.getPicture().getObjectList().objects();
        while (lobject* object = objects.next()) {
            if (const auto* section = dynamic_cast<const stairSection*>(object)) {
                SavedSection s;
                s.start = section->getEndPoint(0);
                s.end = section->getEndPoint(1);
                s.width = section->getWidth();
                const StairSectionFields& f = section->fields();
                s.numTreads = f.numTreads;
                s.staircaseRisers = f.staircaseRisers;
                s.riserHeight = f.riserHeight;
                s.staircaseBottom = f.staircaseBottom;
                s.staircaseRise = f.staircaseRise;
                s.steps = section->getStepCount();
                s.junctions[0] = section->getJunctionIndex(0);
                s.junctions[1] = section->getJunctionIndex(1);
                saved.sections.push_back(s);
            } else if (dynamic_cast<const landing*>(object) != nullptr) {
                ++saved.landings;
            }
        }
    });
    return saved;
}

} // namespace

TEST(StairToolRoad, ADraggedStairShowsItsTreadsAndUpReachesTheFloorAboveAndComesBackWhole)
{
    road::RoadSession session("road-stair-tool");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    road::dragStairUnderNewFloor(session, cx, cy);

    const fs::path folder = session.folder() / "plans";
    const fs::path one = folder / "one-flight.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, one)) << session.windowName(*frame);
    const SavedStairs first = readSavedStairs(one);
    ASSERT_EQ(first.why, "");
    ASSERT_EQ(first.sections.size(), 1u) << "the drag made no stair section";
    const SavedSection& flight = first.sections[0];
    EXPECT_NEAR(flight.start.y, flight.end.y, 1e-9) << "a level drag gives a level flight";
    EXPECT_GT(flight.end.x, flight.start.x);
    ASSERT_GT(flight.numTreads, 1);
    EXPECT_EQ(flight.steps, flight.numTreads + 1) << "steps are rebuilt when the plan is read";
    // The staircase climbs from the first floor to the second floor's floor,
    // every riser its rise over its count.
    EXPECT_NEAR(flight.staircaseBottom, first.firstFloorElevation, 1e-6);
    EXPECT_NEAR(flight.staircaseBottom + flight.staircaseRise, first.secondFloorElevation, 1e-6);
    ASSERT_GT(flight.staircaseRisers, 0);
    EXPECT_EQ(flight.staircaseRisers, flight.numTreads + 1);
    EXPECT_NEAR(flight.riserHeight, flight.staircaseRise / flight.staircaseRisers, 1e-9);

    // Window > Fill Window: the band fills the window's width. Along a row
    // through the band, away from the label, the tread lines are evenly
    // spaced from the bottom line to the top line.
    session.click(cx, empty->height - 40);
    session.settle();
    const auto shot = road::fillWindowShot(session, "stair-tool.png");
    ASSERT_TRUE(shot.has_value());
    const road::Box drawn = road::drawnBox(*shot);
    ASSERT_FALSE(drawn.empty()) << "nothing is drawn";
    EXPECT_GT(drawn.right - drawn.left, shot->width * 3 / 4) << "Fill Window did not fit the stair to the window";
    const double length = flight.end.x - flight.start.x;
    const double ppu = (drawn.right - drawn.left) / length;
    ASSERT_GT(ppu, 0.0);
    // Side 0 (the left of one walking up) is at the top of the screen: a
    // row a quarter of the width in from it holds no label and no walk line.
    const int sideRow = (drawn.top + drawn.bottom) / 2 - int(std::lround(flight.width * 0.3 * ppu));
    const std::vector<int> lines = road::drawnRunsAlongRow(*shot, sideRow, drawn.left, drawn.right);
    ASSERT_EQ(int(lines.size()), flight.numTreads + 1) << "tread lines across the band at row " << sideRow;
    const double spacing = double(lines.back() - lines.front()) / flight.numTreads;
    for (size_t i = 1; i < lines.size(); ++i) {
        EXPECT_NEAR(lines[i] - lines[i - 1], spacing, 2.0) << "tread line " << i;
    }
    // "UP" stands near the start, between the first tread lines: more drawn
    // rows there than the one row of the arrow further on.
    auto drawnRowsBetween = [&](int from, int to) {
        int rows = 0;
        for (int y = drawn.top + 2; y <= drawn.bottom - 2; ++y) {
            bool any = false;
            for (int x = from; x <= to && !any; ++x) {
                any = road::isStairPixelDrawn(*shot, x, y);
            }
            rows += any ? 1 : 0;
        }
        return rows;
    };
    const int labelFrom = drawn.left + int(std::lround(4.0 * gRoundUnitsPerInch * ppu));
    const int labelTo = drawn.left + int(std::lround(16.0 * gRoundUnitsPerInch * ppu));
    const int labelRows = drawnRowsBetween(labelFrom, labelTo);
    const int middle = (drawn.left + drawn.right) / 2;
    const int arrowRows = drawnRowsBetween(middle - 3, middle + 3);
    EXPECT_GE(labelRows, arrowRows + 4) << "no label near the start: " << labelRows << " rows against " << arrowRows;

    // Zoomed out with the wheel about the band's middle, so that a second
    // flight at right angles past the first one's top fits in the window.
    session.wheel((drawn.left + drawn.right) / 2, (drawn.top + drawn.bottom) / 2, false, 14);
    session.settle();
    const auto zoomedOut = session.screenshot();
    ASSERT_TRUE(zoomedOut.has_value());
    const road::Box band = road::drawnBox(*zoomedOut);
    ASSERT_FALSE(band.empty()) << "nothing is drawn after zooming out";
    const double bandPpu = (band.right - band.left) / length;
    ASSERT_LT(bandPpu, ppu) << "the wheel did not zoom out";

    // A second flight dragged up the screen at right angles, starting past
    // the first one's top and to its left, then a click between the two:
    // a landing joins them.
    const int bandMiddle = (band.top + band.bottom) / 2;
    auto screenX = [&](double x) { return int(std::lround(band.left + (x - flight.start.x) * bandPpu)); };
    auto screenY = [&](double y) { return int(std::lround(bandMiddle - (y - flight.start.y) * bandPpu)); };
    const double w = flight.width;
    const double secondX = flight.end.x + w / 2.0;
    const double secondY = flight.start.y + w / 2.0;
    session.press(screenX(secondX), screenY(secondY));
    session.moveHeld(screenX(secondX), screenY(secondY), screenX(secondX), screenY(secondY + 0.8 * length), 12);
    session.release();
    session.settle();
    session.waitPastDoubleClick();
    session.click(screenX(flight.end.x + 0.1 * w), screenY(flight.start.y + 0.2 * w));
    session.settle();
    const auto joined = session.screenshot();
    ASSERT_TRUE(joined.has_value());
    joined->savePng(road::artifactFolder() / "stair-tool-landing.png");
    // The landing's far side: drawn across the first flight's band row where
    // the band alone drew nothing.
    const int farSide = screenX(flight.end.x + w);
    const int bandSideRow = bandMiddle - int(std::lround(flight.width * 0.3 * bandPpu));
    bool farSideDrawn = false;
    for (int x = farSide - 3; x <= farSide + 3 && !farSideDrawn; ++x) {
        farSideDrawn = road::isStairPixelDrawn(*joined, x, bandSideRow);
    }
    EXPECT_TRUE(farSideDrawn) << "no landing drawn beyond the first flight's top";
    // The new landing is selected: inside it, away from its lines and the
    // click, the plan shows the selection highlight over the background.
    const uint32_t highlight = road::feedbackColour(0xE0E0E0, 0xFFFFFF);
    const int insideX = screenX(flight.end.x + 0.7 * w);
    const int insideY = screenY(flight.start.y - 0.3 * w);
    int highlighted = 0;
    for (int y = insideY - 2; y <= insideY + 2; ++y) {
        for (int x = insideX - 2; x <= insideX + 2; ++x) {
            highlighted += road::nearColour(joined->at(x, y), highlight, 12) ? 1 : 0;
        }
    }
    EXPECT_GE(highlighted, 20) << "the new landing is not shown selected at " << insideX << "," << insideY;

    // Saved and read back: two sections and the landing between them, one
    // staircase from the first floor to the second floor's floor.
    const fs::path two = folder / "two-flights.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, two)) << session.windowName(*frame);
    const SavedStairs reread = readSavedStairs(two);
    ASSERT_EQ(reread.why, "");
    ASSERT_EQ(reread.sections.size(), 2u);
    EXPECT_EQ(reread.landings, 1);
    for (const SavedSection& section : reread.sections) {
        EXPECT_EQ(section.steps, section.numTreads + 1);
        EXPECT_NEAR(section.staircaseBottom + section.staircaseRise, reread.secondFloorElevation, 1e-6);
        EXPECT_NEAR(section.riserHeight, section.staircaseRise / section.staircaseRisers, 1e-9);
    }
    EXPECT_EQ(reread.sections[0].staircaseRisers,
              reread.sections[0].numTreads + 1 + reread.sections[1].numTreads + 1);
    EXPECT_GE(reread.sections[0].junctions[1], 0) << "the first flight's top is not joined";
    EXPECT_GE(reread.sections[1].junctions[0], 0) << "the second flight's start is not joined";
    EXPECT_TRUE(session.programRunning());
}
