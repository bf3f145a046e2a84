// The skylight tool in the real program: four walls get a hip roof from
// Build > Roof > Build Roof..., then Build > Roof > Skylight and a drag of
// 4 by 2 feet inside the long south plane puts a skylight into that plane,
// which the saved plan holds; a second drag reaching past the eave is
// refused with a message and saves nothing more, and the tool then goes on
// to make a skylight in the north plane. In Select Objects a double click
// on the first skylight's edge opens that skylight's dialog, whose OK keeps
// a frame width typed there in that skylight alone, after it showed the
// 2 by 4 inch frame; a click on the
// edge and Delete take that skylight away, and a click on a hip away from
// any hole picks the plane there, which Delete then takes out of the plan.
// A new skylight's rim is square to the roof.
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
// The road's plans are metric: a skylight frame of 2 by 4 inches is kept as
// 50 by 100 millimetres.
constexpr int kMetricFrameWidth = 50;
constexpr int kMetricFrameHeight = 100;

struct SavedSkylight {
    bool skylight = false;
    int edges = 0;
    int edgesWithRecord = 0;
    bool insideItsPlane = false;
    // The rim as its dialog shows it: "Square Sides".
    bool squareRim = false;
    // Along x and along y, in inches.
    double width = 0.0;
    double height = 0.0;
    // The frame sizes as stored (integer length steps; 0 for none yet).
    int frameWidth = 0;
    int frameHeight = 0;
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
                found.squareRim = hole->getRimKind() == Roof::kRimSquare;
                found.frameWidth = hole->getSkylightFrameWidth();
                found.frameHeight = hole->getSkylightFrameHeight();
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
    EXPECT_TRUE(skylight.squareRim) << "a new skylight's rim is not square to the roof";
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
    for (const SavedSkylight& placed : second.skylights) {
        EXPECT_EQ(placed.frameWidth, kMetricFrameWidth) << "a new skylight's frame is not 2 inches wide";
        EXPECT_EQ(placed.frameHeight, kMetricFrameHeight) << "a new skylight's frame is not 4 inches high";
    }

    // Select Objects, and a double click on the south skylight's top edge:
    // its dialog shows the 2 by 4 inch frame in the plan's millimetres, and
    // a width typed there goes into that skylight alone.
    road::chooseSelectObjects(session);
    const auto dialog = road::doubleClickFor(session, cx, top, "^Roof Hole/Skylight Specification$");
    ASSERT_TRUE(dialog.has_value()) << "the double click opened no skylight dialog; shown:"
                                    << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *dialog});
    session.settle(1000ms);
    const auto shownDialog =
        road::dialogShowing(session, {"Skylight Frame", "Frame Width", "Frame Height", "50 mm", "100 mm", "OK"});
    ASSERT_TRUE(shownDialog.has_value()) << "the skylight dialog does not show its 50 by 100 mm frame";
    EXPECT_TRUE(shownDialog->savePng(road::artifactFolder() / "skylight-tool-dialog.png"));
    ASSERT_TRUE(road::typeIntoLabelledField(session, *shownDialog, "Frame Width", "Frame Height", "75"));
    ASSERT_TRUE(road::clickShownText(session, *shownDialog, "OK"));
    ASSERT_TRUE(road::waitWindowGone(session, "^Roof Hole/Skylight Specification$")) << "OK did not close the dialog";
    session.settle();
    ASSERT_TRUE(road::saveAgain(session, *frame, path));
    const SavedRoof framed = readSavedRoof(path);
    ASSERT_EQ(framed.why, "");
    ASSERT_EQ(framed.planes, 4);
    ASSERT_EQ(framed.skylights.size(), 2u);
    int south = -1;
    for (size_t i = 0; i < framed.skylights.size(); ++i) {
        // The south skylight is 4 feet wide, the north one about 2.
        if (framed.skylights[i].width > 40.0) {
            south = int(i);
        }
    }
    ASSERT_GE(south, 0) << "the south skylight is gone";
    const SavedSkylight& opened = framed.skylights[size_t(south)];
    const SavedSkylight& other = framed.skylights[size_t(1 - south)];
    EXPECT_EQ(opened.frameWidth, 75) << "the typed frame width was not kept";
    EXPECT_EQ(opened.frameHeight, kMetricFrameHeight) << "the frame height changed";
    EXPECT_EQ(other.frameWidth, kMetricFrameWidth) << "the dialog changed the other skylight";
    EXPECT_EQ(other.frameHeight, kMetricFrameHeight);

    // A click on the same edge selects the skylight alone: Delete takes it
    // and leaves its plane.
    session.xdotool({"windowactivate", "--sync", *frame});
    session.settle(1000ms);
    session.waitPastDoubleClick();
    session.click(cx, top);
    session.settle();
    const auto picked = session.screenshot();
    if (picked.has_value()) {
        EXPECT_TRUE(picked->savePng(road::artifactFolder() / "skylight-tool-picked.png"));
    }
    session.keys({"Delete"});
    session.settle();
    road::answerMessages(session, 1000ms);
    ASSERT_TRUE(road::saveAgain(session, *frame, path));
    const SavedRoof unpicked = readSavedRoof(path);
    ASSERT_EQ(unpicked.why, "");
    EXPECT_EQ(unpicked.planes, 4) << "the click on the skylight's edge picked its plane";
    ASSERT_EQ(unpicked.skylights.size(), 1u) << "the skylight was not deleted";
    EXPECT_LT(unpicked.skylights.front().width, 40.0) << "the south skylight stayed and the north one went";

    // A click on the hip between the south and the east plane, away from
    // every hole, picks one of those planes as before: the hip runs at 45
    // degrees in from the eave's corner, 18 inches out from the walls'. The
    // picked plane shows filled; the south plane's middle, empty before,
    // fills when it is the one, and the north plane's stays empty.
    const auto beforePlane = session.screenshot();
    ASSERT_TRUE(beforePlane.has_value());
    const int overhang = int(std::lround(1.5 * kPixelsPerFoot));
    session.waitPastDoubleClick();
    session.click(cx + hx + overhang - 110, cy + hy + overhang - 110);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto planePicked = session.screenshot();
    ASSERT_TRUE(planePicked.has_value());
    EXPECT_TRUE(planePicked->savePng(road::artifactFolder() / "skylight-tool-plane-picked.png"));
    const auto drawnIn = [](const road::Screenshot& shot, int left, int topRow, int rightEnd, int bottomRow) {
        int count = 0;
        for (int y = topRow; y <= bottomRow; ++y) {
            for (int x = left; x <= rightEnd; ++x) {
                count += road::isDrawn(shot, x, y) ? 1 : 0;
            }
        }
        return count;
    };
    const int southTop = cy + hy - 100;
    const int southBottom = cy + hy - 60;
    const int northTop = cy - hy + 80;
    const int northBottom = cy - hy + 120;
    const int area = 81 * 41;
    EXPECT_EQ(drawnIn(*beforePlane, cx - 40, southTop, cx + 40, southBottom), 0) << "the south plane showed picked";
    EXPECT_GT(drawnIn(*planePicked, cx - 40, southTop, cx + 40, southBottom), area * 9 / 10)
        << "the click on the hip did not pick the south plane";
    EXPECT_EQ(drawnIn(*planePicked, cx - 40, northTop, cx + 40, northBottom), 0) << "the north plane shows picked";

    // Delete takes the picked plane out of the plan: the saved file keeps
    // the other three.
    session.keys({"Delete"});
    session.settle();
    road::answerMessages(session, 1000ms);
    session.moveOffWindow();
    session.settle();
    const auto planeDeleted = session.screenshot();
    ASSERT_TRUE(planeDeleted.has_value());
    EXPECT_TRUE(planeDeleted->savePng(road::artifactFolder() / "skylight-tool-plane-deleted.png"));
    // The south plane's eave, drawn across the middle before, is gone from
    // the screen.
    const int eave = cy + hy + overhang;
    EXPECT_GT(drawnIn(*beforePlane, cx - 40, eave - 2, cx + 40, eave + 2), 10) << "no south eave before";
    EXPECT_EQ(drawnIn(*planeDeleted, cx - 40, eave - 2, cx + 40, eave + 2), 0) << "the deleted plane still shows";
    ASSERT_TRUE(road::saveAgain(session, *frame, path));
    const SavedRoof threePlanes = readSavedRoof(path);
    ASSERT_EQ(threePlanes.why, "");
    EXPECT_EQ(threePlanes.planes, 3) << "Delete left the picked roof plane in the plan";
}
