// A box of walls on a flat built terrain, as a new user makes it: Terrain >
// Create Terrain Perimeter, four walls drawn round a room in its middle,
// Terrain > Build Terrain, then 3D > Create Camera View > Full Overview.
// The ground is cut out under the house and meets it: nowhere does the sky
// show through the ground round the house's foot.
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "road/OverviewPicture.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"

using namespace std::chrono_literals;

namespace {

// Sky pixels inside the picture's ground and house: on each row, those
// between the first and the last pixel that is not sky. The rows start a
// sixth of the way down the model, below where the house may stand out
// over the ground's far edge.
int skyInsideTheModel(const road::Screenshot& shot, const road::Box& picture, const road::Box& model)
{
    int holes = 0;
    for (int y = model.top + (model.bottom - model.top) / 6; y <= model.bottom; ++y) {
        int first = -1;
        int last = -1;
        for (int x = picture.left; x <= picture.right; ++x) {
            if (!road::isSky(shot.at(x, y))) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        for (int x = first; first >= 0 && x <= last; ++x) {
            holes += road::isSky(shot.at(x, y)) ? 1 : 0;
        }
    }
    return holes;
}

} // namespace

TEST(TerrainFootRoad, AHouseOnABuiltTerrainStandsOnTheGroundWithNoSkyAtItsFoot)
{
    road::RoadSession session("road-terrain-foot");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const std::optional<std::string> frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;

    session.chooseMenu({"alt+r", "t"});
    session.settle(1500ms);
    const auto site = session.screenshot();
    ASSERT_TRUE(site.has_value());
    const int row = site->height / 2;
    const auto [left, right] = road::darkEndsAcross(*site, row);
    ASSERT_GT(right - left, 100) << "the terrain's sides were not found across the view";
    const int cx = (left + right) / 2;
    const int half = (right - left) / 8;
    road::drawStraightWalls(session, road::wallsRound({{cx - half, row - half},
                                                       {cx + half, row - half},
                                                       {cx + half, row + half},
                                                       {cx - half, row + half}}));
    session.keys({"Escape"});
    session.settle();

    session.chooseMenu({"alt+r", "b"});
    const auto end = std::chrono::steady_clock::now() + 30s;
    session.settle(1000ms);
    while (!road::otherWindows(session).empty() && std::chrono::steady_clock::now() < end) {
        session.settle(500ms);
    }
    EXPECT_EQ(road::otherWindows(session), "") << "the build left a window open";

    const auto planShot = session.screenshot();
    ASSERT_TRUE(planShot.has_value());
    const road::Box canvas = road::planCanvas(*planShot);
    road::chooseCreateCameraView(session, "o");
    const std::string overview = "Untitled 1: Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(*frame, overview, 20s).find(overview), std::string::npos)
        << session.windowName(*frame);
    session.moveOffWindow();
    const auto shown = session.screenshotWhen([&](const road::Screenshot& s) {
        if (!road::tabShows(s, canvas, overview)) {
            return false;
        }
        const road::Box picture = road::skyBox(s);
        return !picture.empty() && !road::nonSkyBox(s, picture).empty();
    });
    const auto seen = shown.has_value() ? shown : session.screenshot();
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->savePng(road::artifactFolder() / "terrain-foot.png"));
    ASSERT_TRUE(shown.has_value()) << "the overview shows nothing but sky";
    const road::Box picture = road::skyBox(*shown);
    const road::Box model = road::nonSkyBox(*shown, picture);
    ASSERT_GT(model.right - model.left, (picture.right - picture.left) / 3) << "the ground does not fill the picture";
    EXPECT_EQ(skyInsideTheModel(*shown, picture, model), 0) << "the sky shows through the ground at the house's foot";
    EXPECT_TRUE(session.programRunning());
}
