// A railing seen in 3D as a person meets it: Build > Wall > Straight Railing
// dragged across the plan, then 3D > Create Camera View > Full Overview. The
// railing's newels and rails show where it projects, and between its
// balusters the background shows through: it is no solid wall.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "document/plan.h"
#include "openings/platOpen.h"
#include "road/FileDialogs.h"
#include "road/OverviewPicture.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(RailingOverviewRoad, AStraightRailingShowsItsNewelsAndRailsWithTheSkyBetweenItsBalusters)
{
    road::RoadSession session("road-railing-overview");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;

    // Build > Wall > Straight Railing, one drag across the plan.
    session.chooseMenu({"alt+b", "w", "r"});
    session.settle();
    session.drag(cx - 250, cy, cx + 250, cy);
    session.settle();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path saved = folder / "railing.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    int railings = 0;
    double length = 0.0;
    // The railing's platform openings as saved: left and right ends.
    std::vector<std::pair<double, double>> openings;
    const std::string why = road::visitSavedFirstFloor(saved, [&](plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            if (const Wall* wall = floor.getWalls().getAt(i); wall != nullptr && wall->isRailing()) {
                ++railings;
                length = wall->getLength();
                for (const lobject* object : wall->getOpeningList()) {
                    if (const auto* gap = dynamic_cast<const platOpen*>(object); gap != nullptr && gap->isAutomatic()) {
                        openings.emplace_back(gap->getLeftEnd(), gap->getRightEnd());
                    }
                }
            }
        }
    });
    ASSERT_EQ(why, "");
    ASSERT_EQ(railings, 1) << "the railing tool did not draw one railing";
    // Drawn on one floor level, it is open over its whole length and 3
    // nominal inches beyond each end (7.5 cm in a metric plan).
    ASSERT_EQ(openings.size(), 1u) << "the drawn railing laid out no platform opening";
    const double reach = -openings[0].first;
    EXPECT_TRUE(std::fabs(reach - 3.0) < 1e-6 || std::fabs(reach - 7.5) < 1e-6) << reach;
    EXPECT_NEAR(openings[0].second, length + reach, 1e-6);
    // Long enough for newels between its ends (every 8 feet).
    ASSERT_GT(length, 16.0 * 12.0) << "the railing is " << length << " long";
    const auto planShot = session.screenshot();
    ASSERT_TRUE(planShot.has_value());
    const road::Box canvas = road::planCanvas(*planShot);
    ASSERT_FALSE(canvas.empty());

    // 3D > Create Camera View > Full Overview.
    road::chooseCreateCameraView(session, "o");
    const std::string overview = "railing: Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(*frame, overview, 15s).find(overview), std::string::npos)
        << session.windowName(*frame);
    session.moveOffWindow();
    session.settle();
    const auto shown = session.screenshotWhen([&](const road::Screenshot& s) {
        if (!road::tabShows(s, canvas, overview)) {
            return false;
        }
        const road::Box picture = road::skyBox(s);
        const road::Box railing = road::nonSkyBox(s, picture);
        return !railing.empty() && road::liesInside(railing, picture, 3);
    });
    const auto seen = shown.has_value() ? shown : session.screenshot();
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->savePng(road::artifactFolder() / "railing-overview.png"));
    ASSERT_TRUE(shown.has_value()) << "the railing does not show inside the window";
    const road::Box picture = road::skyBox(*shown);
    const road::Box railing = road::nonSkyBox(*shown, picture);
    // Within the railing's box: its members (not sky), and sky between them.
    int members = 0;
    int sky = 0;
    for (int y = railing.top; y <= railing.bottom; ++y) {
        for (int x = railing.left; x <= railing.right; ++x) {
            if (road::isSky(shown->at(x, y))) {
                ++sky;
            } else {
                ++members;
            }
        }
    }
    const int area = (railing.right - railing.left + 1) * (railing.bottom - railing.top + 1);
    EXPECT_GT(railing.right - railing.left, (picture.right - picture.left) / 3) << "the railing is not fitted";
    EXPECT_GT(members, area / 10) << "too little of the railing shows";
    EXPECT_GT(sky, area / 5) << "no background between the balusters: the railing is drawn solid";
    // The sky shows through in many places along the railing, not only at
    // its ends: count the runs of sky along the middle row of the box.
    int runs = 0;
    bool inSky = false;
    const int middle = (railing.top + railing.bottom) / 2;
    for (int x = railing.left; x <= railing.right; ++x) {
        const bool skyHere = road::isSky(shown->at(x, middle));
        runs += skyHere && !inSky ? 1 : 0;
        inSky = skyHere;
    }
    EXPECT_GE(runs, 10) << "the background shows in too few gaps along the railing";
    EXPECT_TRUE(session.programRunning());
}
