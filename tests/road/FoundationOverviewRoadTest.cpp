// A house on a foundation as a person first sees it in 3D: four walls drawn
// with Build > Wall > Straight Wall in a new plan, Build > Floor > Build
// Foundation with its settings as they come, then 3D > Create Camera View >
// Full Overview. Down both sides of the house the walls' faces run on into
// the foundation walls' faces: no sky shows through a gap between them where
// the side of the floor (which ends at the walls' inner faces) stands back.
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "road/OverviewPicture.h"
#include "road/RoadPixels.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/ScreenChecks.h"

using namespace std::chrono_literals;

namespace {

// The first and last column of the house's pixels in a row of the picture;
// none when the row shows only sky.
std::optional<std::pair<int, int>> houseColumns(const road::Screenshot& shot, const road::Box& picture, int y)
{
    std::optional<std::pair<int, int>> columns;
    for (int x = picture.left; x <= picture.right; ++x) {
        if (!road::isSky(shot.at(x, y))) {
            columns = columns ? std::make_pair(columns->first, x) : std::make_pair(x, x);
        }
    }
    return columns;
}

// Where the house's outline turns back inwards on the way down its two
// sides: the overview looks down on the house from above a corner, so each
// side of the outline only steps outwards from the walls' top down to the
// foundation's footing (its widest rows); a row whose end lies inside the
// widest end above it by more than the tolerance shows the sky through a
// notch there. The rows of such notches, on either side.
std::vector<int> notchedRows(const road::Screenshot& shot, const road::Box& picture, const road::Box& house,
                             int tolerance)
{
    // The footing's widest row on each side: the last row reaching furthest out.
    int widestLeft = house.bottom;
    int widestRight = house.bottom;
    int left = house.right;
    int right = house.left;
    for (int y = house.top; y <= house.bottom; ++y) {
        if (const auto columns = houseColumns(shot, picture, y)) {
            if (columns->first <= left) {
                left = columns->first;
                widestLeft = y;
            }
            if (columns->second >= right) {
                right = columns->second;
                widestRight = y;
            }
        }
    }
    std::vector<int> notches;
    int outLeft = house.right;
    int outRight = house.left;
    for (int y = house.top; y <= std::max(widestLeft, widestRight); ++y) {
        const auto columns = houseColumns(shot, picture, y);
        if (!columns) {
            notches.push_back(y);
            continue;
        }
        const bool leftNotch = y <= widestLeft && columns->first > outLeft + tolerance;
        const bool rightNotch = y <= widestRight && columns->second < outRight - tolerance;
        if (leftNotch || rightNotch) {
            notches.push_back(y);
        }
        outLeft = std::min(outLeft, columns->first);
        outRight = std::max(outRight, columns->second);
    }
    return notches;
}

TEST(FoundationOverviewRoad, TheWallsOfAHouseOnAFoundationMeetTheFoundationWallsWithNoFloorBetween)
{
    road::RoadSession session("road-foundation-overview");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    road::drawStraightWalls(
        session, road::wallsRound({{cx - 200, cy - 120}, {cx + 200, cy - 120}, {cx + 200, cy + 120}, {cx - 200, cy + 120}}));
    ASSERT_EQ(road::buildFoundationWithDefaults(session), "");
    session.settle();

    // 3D > Create Camera View > Full Overview.
    road::chooseCreateCameraView(session, "o");
    const std::string overview = "Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(*frame, overview, 15s).find(overview), std::string::npos)
        << session.windowName(*frame);
    session.moveOffWindow();
    session.settle();
    const auto shown = session.screenshotWhen(road::showsWholeHouse);
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "foundation-overview.png"));
    const road::Box picture = road::skyBox(*shown);
    const road::Box house = road::nonSkyBox(*shown, picture);
    ASSERT_TRUE(road::fillsOneWay(house, picture)) << "the house is not fitted to the window";
    // Down both sides of the house the outline steps only outwards: the
    // walls' faces reach the foundation walls' faces, with no sky through a
    // gap between them where the floor's side stands back.
    const std::vector<int> notches = notchedRows(*shown, picture, house, 2);
    EXPECT_TRUE(notches.empty()) << notches.size() << " rows of the outline turn inwards, the first at "
                                 << (notches.empty() ? 0 : notches.front()) << " (the house from " << house.top
                                 << " to " << house.bottom << ")";
    EXPECT_TRUE(session.programRunning());
}

} // namespace
