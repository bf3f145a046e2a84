// The skylight tool in the real program: four walls get a hip roof from
// Build > Roof > Build Roof..., then Build > Roof > Skylight and a drag of
// 4 by 2 feet inside the long south plane puts a skylight into that plane,
// which the saved plan holds; a second drag reaching past the eave is
// refused with a message and saves nothing more, and the tool then goes on
// to make a skylight in the north plane.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/RoofSteps.h"
#include "road/SavedPlans.h"
#include "roof/Roof.h"
#include "roof/roofEd.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// At the plan's first zoom a foot is 38.4 pixels (3.2 to the inch).
constexpr double kPixelsPerFoot = 38.4;

struct SavedSkylight {
    bool skylight = false;
    int edges = 0;
    int edgesWithRecord = 0;
    bool insideItsPlane = false;
    // Along x and along y, in inches.
    double width = 0.0;
    double height = 0.0;
};

struct SavedRoof {
    std::string why;
    int planes = 0;
    std::vector<SavedSkylight> skylights;
};

SavedRoof readSavedRoof(const fs::path& path)
{
    SavedRoof saved;
    saved.why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        const SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* plane = dynamic_cast<Roof*>(objects.getAt(i));
            if (plane == nullptr || plane->isContained() || plane->isSoffit() || plane->isCeilingPlane()) {
                continue;
            }
            ++saved.planes;
            for (polyLineS* loop = plane->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
                const auto* hole = dynamic_cast<const Roof*>(loop);
                if (hole == nullptr) {
                    continue;
                }
                SavedSkylight found;
                found.skylight = hole->isSkylight();
                double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
                for (const Line* edge : hole->getEdges()) {
                    ++found.edges;
                    found.edgesWithRecord += dynamic_cast<const roofEd*>(edge->getUtility()) != nullptr ? 1 : 0;
                    const Location2 p = edge->getStart();
                    minX = std::min(minX, p.x);
                    maxX = std::max(maxX, p.x);
                    minY = std::min(minY, p.y);
                    maxY = std::max(maxY, p.y);
                }
                found.insideItsPlane = plane->containsPolygon(*hole) > 0.0;
                const double unitsPerInch = gUseMetric != 0 ? 2.54 : 1.0;
                found.width = (maxX - minX) / unitsPerInch;
                found.height = (maxY - minY) / unitsPerInch;
                saved.skylights.push_back(found);
            }
        }
    });
    return saved;
}


} // namespace

TEST(SkylightToolRoad, ADragInARoofPlaneMakesASkylightAndADragPastTheEaveIsRefusedWithAMessage)
{
    road::RoadSession session("road-skylight-tool");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    const int hx = 240;
    const int hy = 180;
    road::drawWallRectangle(session, cx, cy, hx, hy);

    ASSERT_EQ(road::buildRoofWithReturn(session, *frame, cx), "");
    road::answerMessages(session, 1500ms);
    const fs::path path = session.folder() / "plans" / "skylight-tool.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, path)) << session.windowName(*frame);
    const SavedRoof roofed = readSavedRoof(path);
    ASSERT_EQ(roofed.why, "");
    ASSERT_EQ(roofed.planes, 4) << "a hip roof over the four walls";
    ASSERT_TRUE(roofed.skylights.empty());

    // Build > Roof > Skylight, and a drag from right to left and bottom to
    // top of 4 feet along the south wall by 2 feet up the slope, inside the
    // south plane: from over the overhang across the wall into the house.
    session.xdotool({"windowactivate", "--sync", *frame});
    session.settle(1000ms);
    session.chooseMenu({"alt+b", "r", "s"});
    session.settle(1000ms);
    const int left = cx - int(std::lround(2 * kPixelsPerFoot));
    const int right = cx + int(std::lround(2 * kPixelsPerFoot));
    const int bottom = cy + hy + 28;
    const int top = bottom - int(std::lround(2 * kPixelsPerFoot));
    session.drag(right, bottom, left, top, 12);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto drawn = session.screenshot();
    ASSERT_TRUE(drawn.has_value());
    EXPECT_TRUE(drawn->savePng(road::artifactFolder() / "skylight-tool-drawn.png"));
    // The skylight's outline shows in the plan: its top edge crosses the
    // empty roof between the ridge and the wall.
    EXPECT_GT(road::darkPixels(*drawn, cx - 10, top - 2, cx + 10, top + 2), 5) << "no skylight edge on the screen";
    EXPECT_EQ(road::darkPixels(*empty, cx - 10, top - 2, cx + 10, top + 2), 0);
    ASSERT_TRUE(road::saveAgain(session, *frame, path));
    const SavedRoof drawnRoof = readSavedRoof(path);
    ASSERT_EQ(drawnRoof.why, "");
    ASSERT_EQ(drawnRoof.skylights.size(), 1u) << "the drag made no skylight";
    const SavedSkylight& skylight = drawnRoof.skylights.front();
    EXPECT_TRUE(skylight.skylight);
    EXPECT_EQ(skylight.edges, 4);
    EXPECT_EQ(skylight.edgesWithRecord, 4);
    EXPECT_TRUE(skylight.insideItsPlane);
    EXPECT_NEAR(skylight.width, 48.0, 3.0);
    EXPECT_NEAR(skylight.height, 24.0, 3.0);

    // A drag from inside across the eave: "Information", and nothing new.
    session.xdotool({"windowactivate", "--sync", *frame});
    session.settle(1000ms);
    session.chooseMenu({"alt+b", "r", "s"});
    session.settle(1000ms);
    session.drag(cx - 200, cy + hy + 10, cx - 120, cy + hy + 110, 12);
    const auto message = session.waitForWindow("^Information$", 10s);
    ASSERT_TRUE(message.has_value()) << "no message for a skylight past the eave; shown:" << road::otherWindows(session);
    const auto shownMessage = session.screenshot();
    if (shownMessage.has_value()) {
        EXPECT_TRUE(shownMessage->savePng(road::artifactFolder() / "skylight-tool-refused.png"));
    }
    session.xdotool({"windowactivate", "--sync", *message});
    session.keys({"Return"});
    ASSERT_TRUE(session.waitForName(*message, "", 10s));
    session.settle();
    ASSERT_TRUE(road::saveAgain(session, *frame, path));
    const SavedRoof refused = readSavedRoof(path);
    ASSERT_EQ(refused.why, "");
    EXPECT_EQ(refused.skylights.size(), 1u) << "the refused skylight was saved";

    // The tool goes on after the message: a drag in the north plane makes a
    // second skylight.
    session.drag(cx - 40, cy - hy + 20, cx + 40, cy - hy + 60, 12);
    session.settle();
    ASSERT_TRUE(road::saveAgain(session, *frame, path));
    const SavedRoof second = readSavedRoof(path);
    ASSERT_EQ(second.why, "");
    ASSERT_EQ(second.skylights.size(), 2u) << "the tool made nothing after the message";
    EXPECT_TRUE(second.skylights[0].insideItsPlane && second.skylights[1].insideItsPlane);
}
