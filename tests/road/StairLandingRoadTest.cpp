// Stairs as a person meets them in a plan: a plan holding two stair
// sections joined by a landing, written by the program's own writer, is
// opened with File > Open Plan...; the window shows the landing's outline
// between the two bands, the plan saved again reads back with the same
// links between sections and landing, and the materials list counts the
// carpet runner over both flights and across the landing. A staircase
// turning at its landing lists the landing's handrails out to where they
// join the flights' rails.
#include <array>
#include <chrono>
#include <cmath>
#include <sstream>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/fileIOStream.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "common/TestSupport.h"
#include "road/ExportedList.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/StairPlans.h"
#include "road/StairPixels.h"
#include "road/ScreenChecks.h"
#include "stairs/StairJunction.h"
#include "stairs/landEdge.h"
#include "stairs/landing.h"
#include "stairs/lineBox.h"
#include "stairs/stairSection.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The links of a floor's stairs: per section its two junction indexes, per
// landing edge the section and end it names.
struct StairLinks {
    std::vector<int32_t> junctions;
    std::vector<int32_t> edges;
    int sections = 0;
    int landings = 0;
    bool operator==(const StairLinks&) const = default;
};

StairLinks linksOf(plan& floor)
{
    StairLinks links;
    auto objects = floor.getPicture().getObjectList().objects();
    while (lobject* object = objects.next()) {
        if (auto* section = dynamic_cast<stairSection*>(object)) {
            ++links.sections;
            links.junctions.push_back(section->getPictureIndex());
            links.junctions.push_back(section->getJunctionIndex(0));
            links.junctions.push_back(section->getJunctionIndex(1));
        } else if (auto* platform = dynamic_cast<landing*>(object)) {
            ++links.landings;
            links.edges.push_back(platform->getPictureIndex());
            for (int32_t i = 0; i < platform->numEdges(); ++i) {
                const landEdge* record = platform->getEdgeRecord(i);
                links.edges.push_back(record != nullptr ? record->sectionIndex : -9);
                links.edges.push_back(record != nullptr ? record->sectionEnd : -9);
            }
        }
    }
    return links;
}

// Reads the plan the program saved, adds two flights along x joined by a
// landing, and writes the plan with the program's writer; the links
// written, or none with why in failure.
std::optional<StairLinks> writeStairPlan(const fs::path& from, const fs::path& to, std::string& failure)
{
    StairLinks links;
    failure = road::rewriteSavedPlan(from, to, [&links](Document& document, plan& floor) {
        const double u = gRoundUnitsPerInch;
        picture& shown = floor.getPicture();
        // Both flights carry a carpet runner as wide as they are.
        for (stairSection* flight : {road::addStraightFlight(shown, Location2(0, 0), Location2(100 * u, 0)),
                                     road::addStraightFlight(shown, Location2(136 * u, 0), Location2(236 * u, 0))}) {
            flight->fields().runnerWidth = int16_t(std::lround(36 * u / gFineIncrement));
        }
        if (makeJunctionAt(kDrawStairsMode, Location2(118 * u, 0), shown, &document) == nullptr) {
            return std::string("no landing was made between the flights");
        }
        links = linksOf(floor);
        return std::string();
    });
    if (!failure.empty()) {
        return std::nullopt;
    }
    return links;
}

// The middles of the runs of drawn pixels along a row of the box.
std::vector<int> drawnRunsAlong(const road::Screenshot& shot, const road::Box& box, int row)
{
    return road::drawnRunsAlongRow(shot, row, box.left, box.right);
}

// Whether every pixel between the two columns (ends left out) is drawn on
// the row or next to it.
bool drawnBetween(const road::Screenshot& shot, int row, int from, int to)
{
    for (int x = from + 2; x <= to - 2; ++x) {
        if (!road::isStairPixelDrawn(shot, x, row - 1) && !road::isStairPixelDrawn(shot, x, row) && !road::isStairPixelDrawn(shot, x, row + 1)) {
            return false;
        }
    }
    return true;
}

// Tools > Materials List > Calculate From All Floors, exported to the
// file; its text.
void exportList(road::RoadSession& session, const std::string& frame, const fs::path& exported, std::string& text)
{
    session.chooseMenu({"alt+t", "m", "f"});
    const std::string listed = session.waitForNameHolding(frame, "Material List", 20s);
    ASSERT_NE(listed.find("Material List"), std::string::npos) << listed;
    session.settle();
    ASSERT_TRUE(road::exportMaterialsList(session, exported)) << "the list was not exported";
    text = testing_support::readFile(exported);
}

// The quantities of an exported list's rows whose item names hold the
// name, added up.
double listedAmount(const std::string& text, const std::string& name)
{
    double amount = 0.0;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::vector<std::string> fields = road::tabFields(line);
        if (fields.size() >= 5 && fields[3].find(name) != std::string::npos) {
            amount += std::stod(fields[4]);
        }
    }
    return amount;
}

} // namespace

TEST(StairLandingRoad, AnOpenedPlanDrawsTheLandingBetweenBothBandsAndKeepsItsLinksWhenSaved)
{
    road::RoadSession session("road-stair-landing");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const fs::path folder = session.folder() / "plans";
    const fs::path base = folder / "base.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, base)) << session.windowName(*frame);
    const fs::path stairs = folder / "stairs.plan";
    const auto written = writeStairPlan(base, stairs, failure);
    ASSERT_TRUE(written.has_value()) << failure;
    ASSERT_EQ(written->sections, 2);
    ASSERT_EQ(written->landings, 1);

    ASSERT_TRUE(road::openPlan(session, *frame, stairs)) << session.windowName(*frame);
    session.settle();
    const auto shot = road::fillWindowShot(session, "stair-landing.png");
    ASSERT_TRUE(shot.has_value());
    const road::Box drawn = road::drawnBox(*shot);
    ASSERT_FALSE(drawn.empty()) << "nothing is drawn in the opened plan";
    // Across the middle of the staircase: the lower band's start, its tread
    // lines, its top at x = 100, the landing's far edge at 136, and the upper
    // band's treads on to 236 where the window shows it. The landing is the
    // widest stretch with nothing drawn inside.
    const int middle = (drawn.top + drawn.bottom) / 2;
    const std::vector<int> across = drawnRunsAlong(*shot, drawn, middle);
    ASSERT_GE(across.size(), 3u) << "the bands' ends and the landing's edges are not drawn";
    size_t gap = 0;
    for (size_t i = 1; i + 1 < across.size(); ++i) {
        if (across[i + 1] - across[i] > across[gap + 1] - across[gap]) {
            gap = i;
        }
    }
    ASSERT_GT(gap, 0u) << "no tread lines in the lower band";
    const std::vector<int> edges{across.front(), across[gap], across[gap + 1], across.back()};
    const double band = edges[1] - edges[0];
    const double platform = edges[2] - edges[1];
    ASSERT_GT(platform, 0.0);
    EXPECT_NEAR(band / platform, 100.0 / 36.0, 0.15) << band << " / " << platform;
    // The upper band's end, unless the window cuts it off.
    if (gap + 2 < across.size() && drawn.right < road::planCanvas(*shot).right - 40) {
        EXPECT_NEAR((edges[3] - edges[2]) / platform, 100.0 / 36.0, 0.15);
    }
    // The band is as high as the landing is deep: 36.
    EXPECT_NEAR((drawn.bottom - drawn.top) / platform, 1.0, 0.1);
    // Along both long sides: the lower band's side and the landing's edge.
    for (const int row : {drawn.top, drawn.bottom}) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(drawnBetween(*shot, row, edges[0], edges[1])) << "the lower band's side is not drawn";
        EXPECT_TRUE(drawnBetween(*shot, row, edges[1], edges[2])) << "the landing's outline is not drawn";
    }

    const fs::path again = folder / "stairs-again.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, again)) << session.windowName(*frame);
    std::optional<StairLinks> read;
    const std::string why = road::visitSavedFirstFloor(again, [&](plan& floor) { read = linksOf(floor); });
    ASSERT_EQ(why, "");
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(*read == *written) << "the links changed when the plan was opened and saved";

    // Tools > Materials List > Calculate From All Floors, exported: the
    // runner over each tread (its riser, nosing and tread depth, rounded up)
    // and across the landing (3 nominal in off each flight's edge, as wide
    // as the runner less its rounded edges: its area over the runner's
    // width), listed in metres in this metric plan.
    double expected = 0.0;
    bool metric = false;
    const std::string counted = road::visitSavedFirstFloor(again, [&](plan& floor) {
        metric = gUseMetric != 0;
        const double u = gRoundUnitsPerInch;
        const double fine = gFineIncrement;
        double width = 0.0;
        auto objects = floor.getPicture().getObjectList().objects();
        while (lobject* object = objects.next()) {
            if (const auto* flight = dynamic_cast<const stairSection*>(object)) {
                const StairSectionFields& f = flight->fields();
                const double depth = std::lround(f.treadWidth / fine + f.nosing);
                const double perTread = std::ceil((std::lround(f.riserHeight / fine) + f.nosing + depth) * fine - 1e-9);
                expected += perTread * f.numTreads;
                width = f.runnerWidth * fine;
            }
        }
        const double half = width / 2.0 > u ? width / 2.0 - u / 2.0 : width / 2.0;
        expected += std::round((36 * u - 6 * u) * 2.0 * half / width);
    });
    ASSERT_EQ(counted, "");
    ASSERT_TRUE(metric) << "the plan the program starts with is metric";
    ASSERT_GT(expected, 0.0);
    std::string text;
    ASSERT_NO_FATAL_FAILURE(exportList(session, *frame, folder / "stairs.TXT", text));
    EXPECT_NEAR(listedAmount(text, "Carpet runner") * 100.0, expected, 0.5) << text;
    EXPECT_TRUE(session.programRunning());
}

namespace {

// Reads the plan the program saved, adds a flight along x whose landing
// turns the staircase left into a flight going up along y, both with
// balusters 10 nominal in wide (the rails run 5 in inside their sides and
// the landing's edges), and writes the plan with the program's writer:
// "" when written, else why not.
std::string writeTurningStairPlan(const fs::path& from, const fs::path& to)
{
    return road::rewriteSavedPlan(from, to, [](Document& document, plan& floor) {
        const double u = gRoundUnitsPerInch;
        picture& shown = floor.getPicture();
        for (stairSection* flight :
             {road::addStraightFlight(shown, Location2(0, 0), Location2(100 * u, 0)),
              road::addStraightFlight(shown, Location2(118 * u, 18 * u), Location2(118 * u, 118 * u))}) {
            flight->fields().balusterWidth = int16_t(std::lround(10 * u / gFineIncrement));
        }
        if (makeJunctionAt(kDrawStairsMode, Location2(118 * u, 0), shown, &document) == nullptr) {
            return std::string("no landing was made between the flights");
        }
        return std::string();
    });
}

} // namespace

namespace {

// What the program lists of a staircase plan: its Handrail total (cm), and
// from the plan as the program saved it again the flights' own rails over
// their treads and the model units of a rounded inch.
struct ListedStairRails {
    double handrailCm = 0.0;
    double flightsRail = 0.0;
    double unit = 0.0;
    int flights = 0;
};

// Starts the program, has the writer add the staircase to the plan the
// program saved, opens it with File > Open Plan, saves it again and exports
// the materials list.
void listStairRails(const char* name, const std::string& stem,
                    std::string (*write)(const fs::path& from, const fs::path& to), ListedStairRails& listed)
{
    road::RoadSession session(name);
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const fs::path folder = session.folder() / "plans";
    const fs::path base = folder / "base.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, base)) << session.windowName(*frame);
    const fs::path stairs = folder / (stem + ".plan");
    ASSERT_EQ(write(base, stairs), "");
    ASSERT_TRUE(road::openPlan(session, *frame, stairs)) << session.windowName(*frame);
    session.settle();
    const fs::path again = folder / (stem + "-again.plan");
    ASSERT_TRUE(road::saveAs(session, *frame, again)) << session.windowName(*frame);

    std::string text;
    ASSERT_NO_FATAL_FAILURE(exportList(session, *frame, folder / (stem + ".TXT"), text));
    listed.handrailCm = listedAmount(text, "Handrail") * 100.0;
    bool metric = false;
    const std::string counted = road::visitSavedFirstFloor(again, [&](plan& floor) {
        metric = gUseMetric != 0;
        listed.unit = gRoundUnitsPerInch;
        auto objects = floor.getPicture().getObjectList().objects();
        while (lobject* object = objects.next()) {
            if (const auto* flight = dynamic_cast<const stairSection*>(object)) {
                double rail = 0.0;
                int32_t balusters = 0;
                int32_t newels = 0;
                std::array<int32_t, 2> open{};
                flight->countRailingParts(rail, balusters, newels, open);
                listed.flightsRail += std::round(rail);
                ++listed.flights;
            }
        }
    });
    ASSERT_EQ(counted, "");
    ASSERT_EQ(listed.flights, 2);
    ASSERT_TRUE(metric) << "the plan the program starts with is metric";
    EXPECT_TRUE(session.programRunning()) << text;
}

} // namespace

TEST(StairLandingRoad, ATurningStairsListsTheLandingsHandrailsOutToWhereTheyJoinTheFlightsRails)
{
    ListedStairRails listed;
    ASSERT_NO_FATAL_FAILURE(listStairRails("road-stair-landing-turn", "turning", writeTurningStairPlan, listed));
    // Each flight's rail over its treads, and the landing's along its two
    // free sides (x = 136 and y = -18), 5 in in: from the upper flight's
    // outer rail, which it meets end to end at y = 18, round the far corner
    // to the lower flight's outer rail at x = 100: 31 in each. Stopping
    // short at the flights' edges instead, each would be about 4.5 in
    // shorter.
    const double u = listed.unit;
    EXPECT_NEAR(listed.handrailCm, listed.flightsRail + 2.0 * std::round(36 * u - 5 * u), 2.5);
}

namespace {

// A U-turn: a flight along x, a landing, and a flight back along y = -50,
// 14 in beside it; balusters 10 in wide. The lower flight has no landing
// newels on its side at the gap, so its rail keeps no piece on to the
// landing's.
std::string writeUTurnStairPlan(const fs::path& from, const fs::path& to)
{
    return road::rewriteSavedPlan(from, to, [](Document& document, plan& floor) {
        const double u = gRoundUnitsPerInch;
        picture& shown = floor.getPicture();
        stairSection* lower = road::addStraightFlight(shown, Location2(0, 0), Location2(100 * u, 0));
        stairSection* upper = road::addStraightFlight(shown, Location2(100 * u, -50 * u), Location2(0, -50 * u));
        for (stairSection* flight : {lower, upper}) {
            flight->fields().balusterWidth = int16_t(std::lround(10 * u / gFineIncrement));
        }
        lower->setOptionBit(stairSection::kFlagLandingNewels0 + 1, false);
        lower->setOptionBit(stairSection::kFlagLandingNewels0 + 3, false);
        if (makeJunctionAt(kDrawStairsMode, Location2(118 * u, -25 * u), shown, &document) == nullptr) {
            return std::string("no landing was made between the flights");
        }
        return std::string();
    });
}

} // namespace

TEST(StairLandingRoad, AUTurnWhoseFlightCannotJoinTheGapsRailListsOneRailFromFlightToFlightAcrossIt)
{
    ListedStairRails listed;
    ASSERT_NO_FATAL_FAILURE(listStairRails("road-stair-landing-uturn", "uturn", writeUTurnStairPlan, listed));
    // The flights' rails over their treads; the landing's along its top
    // and bottom edges (31 in each, from the flights' outer rails) and its
    // far edge (76 in); across the gap one rail from the lower flight's
    // inner rail end straight to the upper's, 24 in (5 in inside each
    // flight's side). A gap rail that ran on to one flight and stopped at
    // the other would list a different length.
    double expected = listed.flightsRail;
    for (const double inches : {31.0, 76.0, 31.0, 24.0}) {
        expected += std::round(inches * listed.unit);
    }
    EXPECT_NEAR(listed.handrailCm, expected, 2.5);
}
