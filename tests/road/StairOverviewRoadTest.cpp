// A stair seen in 3D as a person meets it: a second floor built, a straight
// stair dragged on the first floor with Build > Stairs > Straight Stairs,
// then 3D > Create Camera View > Full Overview. The stair shows where it
// stands, and along the flight its faces change shade once per tread: the
// treads and the risers between them step up toward the second floor.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "road/OverviewPicture.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "stairs/stairSection.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The changes of colour along a line of pixels from one point to another,
// counting only runs of at least `least` pixels of one colour that is not
// sky (a change of shade, not an edge line or a stray pixel).
int shadeChangesAlong(const road::Screenshot& shot, int x0, int y0, int x1, int y1, int least)
{
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    std::vector<uint32_t> runs;
    uint32_t current = 0;
    int length = 0;
    auto close = [&] {
        if (length >= least && (runs.empty() || runs.back() != current)) {
            runs.push_back(current);
        }
    };
    for (int i = 0; i <= steps; ++i) {
        const int x = x0 + (steps == 0 ? 0 : (x1 - x0) * i / steps);
        const int y = y0 + (steps == 0 ? 0 : (y1 - y0) * i / steps);
        const uint32_t pixel = shot.at(x, y) & 0xFFFFFF;
        if (road::isSky(pixel)) {
            close();
            length = 0;
            continue;
        }
        if (length > 0 && pixel == current) {
            ++length;
        } else {
            close();
            current = pixel;
            length = 1;
        }
    }
    close();
    return runs.empty() ? 0 : int(runs.size()) - 1;
}

} // namespace

TEST(StairOverviewRoad, AStraightStairShowsInTheOverviewWithItsTreadsSteppingUpToTheSecondFloor)
{
    road::RoadSession session("road-stair-overview");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    road::dragStairUnderNewFloor(session, cx, cy);

    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path saved = folder / "stairs.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    int sections = 0;
    int treads = 0;
    const std::string why = road::visitSavedPlan(saved, [&](Document&, plan& floor) {
        auto objects = floor.getPicture().getObjectList().objects();
        while (lobject* object = objects.next()) {
            if (const auto* section = dynamic_cast<const stairSection*>(object)) {
                ++sections;
                treads = section->fields().numTreads;
            }
        }
    });
    ASSERT_EQ(why, "");
    ASSERT_EQ(sections, 1) << "the drag made no stair section";
    ASSERT_GT(treads, 5);
    const auto planShot = session.screenshot();
    ASSERT_TRUE(planShot.has_value());
    const road::Box canvas = road::planCanvas(*planShot);
    ASSERT_FALSE(canvas.empty());

    // 3D > Create Camera View > Full Overview.
    road::chooseCreateCameraView(session, "o");
    const std::string overview = "stairs: Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(*frame, overview, 15s).find(overview), std::string::npos)
        << session.windowName(*frame);
    session.moveOffWindow();
    session.settle();
    const auto shown = session.screenshotWhen([&](const road::Screenshot& s) {
        if (!road::tabShows(s, canvas, overview)) {
            return false;
        }
        const road::Box picture = road::skyBox(s);
        const road::Box stair = road::nonSkyBox(s, picture);
        return !stair.empty() && road::liesInside(stair, picture, 3);
    });
    const auto seen = shown.has_value() ? shown : session.screenshot();
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->savePng(road::artifactFolder() / "stair-overview.png"));
    ASSERT_TRUE(shown.has_value()) << "the stair does not show inside the window";
    const road::Box picture = road::skyBox(*shown);
    const road::Box stair = road::nonSkyBox(*shown, picture);
    // Fitted to the window, the stair fills it one way.
    EXPECT_TRUE(road::fillsOneWay(stair, picture)) << "the stair is not fitted to the window";

    // Along the flight (the line between the box's far corners the stair
    // runs along, whichever way the overview turns it), the shade changes
    // from tread to riser and back: about twice per tread, and at least once.
    int best = 0;
    const int inset = 4;
    for (const auto& [ax, ay, bx, by] :
         {std::array<int, 4>{stair.left + inset, stair.bottom - inset, stair.right - inset, stair.top + inset},
          std::array<int, 4>{stair.left + inset, stair.top + inset, stair.right - inset, stair.bottom - inset},
          std::array<int, 4>{stair.left + inset, (stair.top + stair.bottom) / 2, stair.right - inset,
                             (stair.top + stair.bottom) / 2}}) {
        best = std::max(best, shadeChangesAlong(*shown, ax, ay, bx, by, 2));
    }
    EXPECT_GE(best, treads) << "too few changes of shade along the flight: no steps";
    // Balusters standing on the treads split some of them further.
    EXPECT_LE(best, 6 * treads + 4) << "more changes of shade than the steps give";
    EXPECT_TRUE(session.programRunning());
}
