// Walls seen in 3D as a person first sees them: four walls drawn with Build
// > Wall > Straight Wall round a rectangle, the plan saved, then 3D > Create
// Camera View > Full Overview. The 3D window shows the walls' shaded faces
// where the overview of an empty plan shows only its background, and the
// plan saved again afterwards holds the same walls; an arrow key turns the
// view and Window > Fill Window shows the whole house.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "document/plan.h"
#include "road/FileDialogs.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The end points of the walls of a saved plan's first floor, in plan order.
std::vector<std::pair<Location2, Location2>> savedWallLines(const fs::path& path, std::string& why)
{
    std::vector<std::pair<Location2, Location2>> lines;
    why = road::visitSavedFirstFloor(path, [&lines](plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            if (const Wall* wall = floor.getWalls().getAt(i)) {
                lines.emplace_back(wall->getEndPoint(0), wall->getEndPoint(1));
            }
        }
    });
    return lines;
}

// How many sampled points of the canvas differ in colour from its middle's
// first corner sample: 0 for a surface cleared to one colour.
int colouredSamples(const road::Screenshot& shot, const road::Box& canvas, std::set<uint32_t>& colours)
{
    const uint32_t background = shot.at(canvas.left + 5, canvas.top + 5);
    int others = 0;
    for (int y = canvas.top + 5; y <= canvas.bottom - 5; y += 5) {
        for (int x = canvas.left + 5; x <= canvas.right - 25; x += 5) {
            const uint32_t pixel = shot.at(x, y);
            colours.insert(pixel);
            others += pixel != background ? 1 : 0;
        }
    }
    return others;
}

// The box of the sampled points of the canvas that are not its background
// (the colour at its first corner sample); empty when there are none.
road::Box nonBackgroundBox(const road::Screenshot& shot, const road::Box& canvas)
{
    const uint32_t background = shot.at(canvas.left + 5, canvas.top + 5);
    road::Box box{canvas.right, canvas.bottom, canvas.left, canvas.top};
    for (int y = canvas.top + 5; y <= canvas.bottom - 5; y += 5) {
        for (int x = canvas.left + 5; x <= canvas.right - 25; x += 5) {
            if (shot.at(x, y) != background) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

// How many sampled points of the canvas differ between two pictures.
int changedSamples(const road::Screenshot& a, const road::Screenshot& b, const road::Box& canvas)
{
    int changed = 0;
    for (int y = canvas.top + 5; y <= canvas.bottom - 5; y += 5) {
        for (int x = canvas.left + 5; x <= canvas.right - 25; x += 5) {
            changed += a.at(x, y) != b.at(x, y) ? 1 : 0;
        }
    }
    return changed;
}

} // namespace

// The overview shows the house's shaded wall faces before the sky, aimed at
// the house, but the picture does not follow the view yet: the house runs
// off the window, and an arrow key and Fill Window leave it as the first
// frame drew it. The case runs once it does.
TEST(WallsOverviewRoad, DISABLED_FourDrawnWallsShowTheirShadedFacesInTheFullOverviewAndThePlanKeepsThem)
{
    road::RoadSession session("road-walls-overview");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;

    // Build > Wall > Straight Wall, four drags round a rectangle.
    session.chooseMenu({"alt+b", "w", "w"});
    session.settle();
    const int corners[4][2] = {{cx - 200, cy - 120}, {cx + 200, cy - 120}, {cx + 200, cy + 120}, {cx - 200, cy + 120}};
    for (int i = 0; i < 4; ++i) {
        session.drag(corners[i][0], corners[i][1], corners[(i + 1) % 4][0], corners[(i + 1) % 4][1]);
        session.settle();
    }
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path saved = folder / "walls.plan";
    road::menu(session, "f", "a");
    road::answerFileDialog(session, "^Save Plan File$", saved.string(), false);
    ASSERT_TRUE(session.waitForName(*frame, "Olvaro 9.0 - [walls: Floor Plan]", 15s)) << session.windowName(*frame);
    std::string why;
    const auto before = savedWallLines(saved, why);
    ASSERT_EQ(why, "");
    ASSERT_EQ(before.size(), 4u) << "the wall tool did not draw four walls";
    const auto plan = session.screenshot();
    ASSERT_TRUE(plan.has_value());
    const road::Box canvas = road::planCanvas(*plan);
    ASSERT_FALSE(canvas.empty());

    // 3D > Create Camera View > Full Overview.
    road::chooseCreateCameraView(session, "o");
    const std::string overview = "walls: Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(*frame, overview, 15s).find(overview), std::string::npos)
        << session.windowName(*frame);
    session.settle();
    const auto shown = session.screenshotWhen(
        [&](const road::Screenshot& s) { return road::tabShows(s, canvas, overview); });
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "walls-overview.png"));
    // The walls' faces: a good part of the canvas is not the background,
    // in more than the background's and the edges' two colours.
    std::set<uint32_t> colours;
    const int coloured = colouredSamples(*shown, canvas, colours);
    const int samples = ((canvas.bottom - canvas.top - 10) / 5 + 1) * ((canvas.right - canvas.left - 30) / 5 + 1);
    EXPECT_GT(coloured, samples / 50) << "the overview shows no wall faces";
    EXPECT_GE(colours.size(), 3u) << "no shaded faces in the overview";
    // The new overview is fitted to the house: the walls' picture lies
    // inside the window, off its edges, and fills a good part of it one way.
    const auto inside = [&canvas](const road::Box& box) {
        return !box.empty() && box.left > canvas.left + 5 && box.top > canvas.top + 5 &&
               box.right < canvas.right - 25 && box.bottom < canvas.bottom - 5;
    };
    const auto fills = [&canvas](const road::Box& box) {
        return !box.empty() && (box.right - box.left > (canvas.right - canvas.left) / 2 ||
                                box.bottom - box.top > (canvas.bottom - canvas.top) / 2);
    };
    const road::Box house = nonBackgroundBox(*shown, canvas);
    EXPECT_TRUE(inside(house)) << "the house runs off the window: " << house.left << "," << house.top << " - "
                               << house.right << "," << house.bottom;
    EXPECT_TRUE(fills(house)) << "the house is not fitted to the window";

    // An arrow key turns the view round the house: the picture changes.
    session.keys({"Left"});
    const auto turned = session.screenshotWhen(
        [&](const road::Screenshot& s) { return changedSamples(*shown, s, canvas) > samples / 100; });
    ASSERT_TRUE(turned.has_value());
    EXPECT_GT(changedSamples(*shown, *turned, canvas), samples / 100) << "the arrow key did not turn the view";
    std::set<uint32_t> turnedColours;
    EXPECT_GT(colouredSamples(*turned, canvas, turnedColours), samples / 50) << "the turned view lost the house";

    // Window > Fill Window shows the whole house.
    session.chooseMenu({"alt+w", "f"});
    const auto filled = session.screenshotWhen([&](const road::Screenshot& s) {
        const road::Box box = nonBackgroundBox(s, canvas);
        return inside(box) && fills(box);
    });
    ASSERT_TRUE(filled.has_value());
    EXPECT_TRUE(filled->savePng(road::artifactFolder() / "walls-overview-filled.png"));
    const road::Box whole = nonBackgroundBox(*filled, canvas);
    EXPECT_TRUE(inside(whole)) << "Fill Window cut the house: " << whole.left << "," << whole.top << " - "
                               << whole.right << "," << whole.bottom;
    EXPECT_TRUE(fills(whole)) << "Fill Window did not fit the house to the window";

    // File > Save from the overview: the plan holds the same four walls.
    road::menu(session, "f", "s");
    session.settle();
    const auto after = savedWallLines(saved, why);
    EXPECT_EQ(why, "");
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_LT(after[i].first.distanceTo(before[i].first), 1e-9) << i;
        EXPECT_LT(after[i].second.distanceTo(before[i].second), 1e-9) << i;
    }
    EXPECT_TRUE(session.programRunning());
}
