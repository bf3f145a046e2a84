// A user places a base cabinet in the real program: a wall drawn with
// Build > Wall > Straight Wall, then Build > Cabinet > Base Cabinet and a
// click 6 inches from the wall. The cabinet's box stands with its back on
// the wall's surface, and the plan saved and read back through the
// program's own reader holds a base cabinet whose back names the wall. The
// cabinet, picked with a click, copied and pasted near the wall, gives a
// copy placed against the wall too; the Full Overview turned to their side
// shows both, countertop and body, in front of the wall.
// Inside a room of four walls the click places a cabinet as well, and two
// side by side there share one countertop. Dragged, a cabinet's whole box
// follows the pointer.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "document/Document.h"
#include "document/plan.h"
#include "road/OverviewPicture.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

bool isCabinetToolPixel(const road::Screenshot& shot, int x, int y)
{
    return shot.contains(x, y) && (shot.at(x, y) & 0xFFFFFF) != 0xFFFFFF;
}

// The first drawn row going up from a row, within a reach.
std::optional<int> firstCabinetPixelAbove(const road::Screenshot& shot, int x, int from, int reach)
{
    for (int y = from; y >= from - reach; --y) {
        if (isCabinetToolPixel(shot, x, y)) {
            return y;
        }
    }
    return std::nullopt;
}

// Draws a wall of ten feet across the middle (a new plan shows 3.2 pixels
// to the inch) and answers the screen with it and the row of the wall's
// upper surface: the first drawn row above its middle.
std::optional<std::pair<road::Screenshot, int>> drawMiddleWall(road::RoadSession& session, int cx, int cy)
{
    road::drawStraightWalls(session, {{cx - 192, cy, cx + 192, cy}});
    session.moveOffWindow();
    session.settle();
    // A busy machine can paint the wall after the screen first looked quiet.
    auto shot = session.screenshotWhen(
        [&](const road::Screenshot& now) { return firstCabinetPixelAbove(now, cx + 100, cy, 40).has_value(); });
    if (!shot.has_value()) {
        return std::nullopt;
    }
    const auto surface = firstCabinetPixelAbove(*shot, cx + 100, cy, 40);
    if (!surface.has_value()) {
        return std::nullopt;
    }
    int top = *surface;
    while (isCabinetToolPixel(*shot, cx + 100, top - 1)) {
        --top;
    }
    return std::make_pair(std::move(*shot), top);
}

// Draws four walls round a room of ten feet by eight whose lower wall runs
// along the middle, and answers the screen with them and the row of the
// lower wall's inner surface: the first drawn row going down from the
// room's middle.
std::optional<std::pair<road::Screenshot, int>> drawRoom(road::RoadSession& session, int cx, int cy)
{
    road::drawStraightWalls(
        session, road::wallsRound({{cx - 192, cy - 307}, {cx + 192, cy - 307}, {cx + 192, cy}, {cx - 192, cy}}));
    session.moveOffWindow();
    session.settle();
    auto shot = session.screenshotWhen([&](const road::Screenshot& now) {
        for (int y = cy - 150; y < cy + 20; ++y) {
            if (isCabinetToolPixel(now, cx + 100, y)) {
                return true;
            }
        }
        return false;
    });
    if (!shot.has_value()) {
        return std::nullopt;
    }
    int top = cy - 150;
    while (top < cy + 20 && !isCabinetToolPixel(*shot, cx + 100, top)) {
        ++top;
    }
    if (top >= cy + 20) {
        return std::nullopt;
    }
    return std::make_pair(std::move(*shot), top);
}

struct SavedToolCabinet {
    std::string why;
    bool metric = false;
    int cabinets = 0;
    int16_t type = -1;
    int kind = -1;
    int32_t backLink = -2;
    int16_t backSide = -1;
    int32_t wallIndex = -1;
    int walls = 0;
    double width = 0.0;
    double depth = 0.0;
    double backY = 0.0;
    double wallY = 0.0;
    double wallDirectionY = 1.0;
    double wallThickness = 0.0;
    double directionY = 0.0;
};

SavedToolCabinet readToolCabinet(const fs::path& path)
{
    SavedToolCabinet saved;
    saved.why = road::visitSavedPlan(path, [&saved](Document& document, plan& floor) {
        saved.metric = document.isMetric();
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            if (floor.getWalls().getAt(i) != nullptr) {
                saved.wallIndex = i;
                ++saved.walls;
            }
        }
        for (int32_t i = 0; i < floor.getCabinets().size(); ++i) {
            const cabinet* cab = floor.getCabinets().getAt(i);
            if (cab == nullptr) {
                continue;
            }
            ++saved.cabinets;
            saved.type = cab->which();
            saved.kind = cab->getKind();
            saved.backLink = cab->getAgainstSeq(2);
            saved.backSide = cab->getAgainstSide(2);
            saved.width = cab->getWidth() * (saved.metric ? 0.1 : 0.0625);
            saved.depth = cab->getDepthLine().getLength();
            saved.backY = cab->getDepthLine().getStart().y;
            saved.directionY = cab->getFrontDirection().dy;
        }
        // The wall the back names, or the last one when it names none.
        const int32_t against = saved.backLink >= 0 && saved.backLink < 10000 ? saved.backLink : saved.wallIndex;
        if (const Wall* wall = against >= 0 ? floor.getWalls().getAt(against) : nullptr) {
            saved.wallY = wall->getPVector().getStart().y;
            saved.wallDirectionY = wall->getPVector().getVector().dy;
            saved.wallThickness = wall->getThickness();
        }
    });
    return saved;
}

// The colours of a new plan's cabinets in the 3D overview: the countertop's
// green and the brown of the cabinet body, lit or shaded (the sky is cyan,
// the walls grey and cream).
bool isCountertopPixel(uint32_t pixel)
{
    const int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
    return g > r + 25 && g > b + 60;
}

bool isCabinetBodyPixel(uint32_t pixel)
{
    const int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
    return r < 0xC0 && r >= g && r > b + 20;
}

// The box of the countertop's pixels inside a box of the picture.
road::Box countertopBox(const road::Screenshot& shot, const road::Box& within)
{
    road::Box box{within.right + 1, within.bottom + 1, within.left - 1, within.top - 1};
    int count = 0;
    for (int y = within.top; y <= within.bottom; ++y) {
        for (int x = within.left; x <= within.right; ++x) {
            if (isCountertopPixel(shot.at(x, y))) {
                ++count;
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    // A few stray pixels are no countertop.
    return count > 200 ? box : road::Box{};
}

} // namespace

TEST(CabinetToolRoad, ABaseCabinetClickedBesideAWallStandsAgainstItAndIsSavedWithItsBackLink)
{
    road::RoadSession session("road-cabinettool");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;

    const auto wall = drawMiddleWall(session, cx, cy);
    ASSERT_TRUE(wall.has_value()) << "no wall drawn";
    const road::Screenshot& withWall = wall->first;
    const int top = wall->second;
    // Nothing above the wall yet.
    EXPECT_FALSE(firstCabinetPixelAbove(withWall, cx, top - 3, 120).has_value());

    // Build > Cabinet > Base Cabinet, a click 6 inches above the wall.
    session.chooseMenu({"alt+b", "c", "b"});
    session.settle();
    session.click(cx, top - 19);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto placed = session.screenshot();
    ASSERT_TRUE(placed.has_value());
    EXPECT_TRUE(placed->savePng(road::artifactFolder() / "cabinet-tool-base.png"));

    // The box: its front 24 inches (77 pixels) above the wall's surface,
    // its sides 12 inches (38 pixels) to each side of the click, its back
    // on the surface.
    // (Beside the label, which stands in the middle of the box.)
    const auto front = firstCabinetPixelAbove(*placed, cx + 30, top - 3, 120);
    ASSERT_TRUE(front.has_value()) << "no cabinet drawn above the wall";
    EXPECT_NEAR(*front, top - 77, 3);
    // Found from outside in: the face indicator and the label stand inside.
    const int middle = *front + 3;
    int left = cx - 80;
    while (left < cx && !isCabinetToolPixel(*placed, left, middle)) {
        ++left;
    }
    int right = cx + 80;
    while (right > cx && !isCabinetToolPixel(*placed, right, middle)) {
        --right;
    }
    EXPECT_NEAR(left, cx - 38, 3);
    EXPECT_NEAR(right, cx + 38, 3);
    // The sides run down to the wall: no gap between box and surface.
    for (int y = *front; y < top; ++y) {
        EXPECT_TRUE(isCabinetToolPixel(*placed, left, y)) << "left side, row " << y;
    }
    // The label is drawn inside the box.
    int labelPixels = 0;
    for (int y = *front + 5; y < top - 3; ++y) {
        for (int x = left + 5; x < right - 5; ++x) {
            labelPixels += isCabinetToolPixel(*placed, x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(labelPixels, 20);
    // Outside the box the screen is as it was.
    EXPECT_EQ(road::differingPixels(withWall, *placed, cx - 150, top - 150, cx - 45, top - 3), 0);

    const fs::path saved = session.folder() / "plans" / "cabinet.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    const SavedToolCabinet cab = readToolCabinet(saved);
    EXPECT_EQ(cab.why, "");
    ASSERT_EQ(cab.cabinets, 1);
    EXPECT_EQ(cab.type, 15);
    EXPECT_EQ(cab.kind, 0);
    // The back stands against the wall: its list number and its side.
    EXPECT_EQ(cab.backLink, cab.wallIndex);
    EXPECT_GE(cab.wallIndex, 0);
    const double inch = cab.metric ? 2.5 : 1.0;
    EXPECT_NEAR(cab.depth, 24.0 * inch, 0.01 * inch) << "metric " << cab.metric;
    EXPECT_NEAR(std::fabs(cab.backY - cab.wallY), cab.wallThickness / 2.0, 1e-6);
    // It faces away from the wall, up the screen.
    EXPECT_NEAR(std::fabs(cab.directionY), 1.0, 1e-9);

    // Selected with a click inside it, copied with Edit > Copy and pasted
    // with Edit > Paste > Paste and a click 22 inches to the right and 6
    // inches above the wall: the copy's middle lands there, and the copy is
    // placed as a new cabinet, its back on the wall's surface rather than
    // in the wall, pushed out of the 2 inches it overlaps the cabinet it
    // was copied from to stand beside it.
    session.chooseMenu({"alt+e", "s", "Return"});
    session.click(left + 6, *front + 8);
    session.settle();
    session.chooseMenu({"alt+e", "c"});
    session.settle();
    session.waitPastDoubleClick();
    session.click(cx - 300, top - 200);
    session.settle();
    session.chooseMenu({"alt+e", "p", "p", "Right", "p"});
    session.click(cx + 70, top - 19);
    session.settle();
    session.waitPastDoubleClick();
    session.click(cx - 300, top - 200);
    session.moveOffWindow();
    session.settle();
    const auto pastedShot = session.screenshot();
    ASSERT_TRUE(pastedShot.has_value());
    EXPECT_TRUE(pastedShot->savePng(road::artifactFolder() / "cabinet-tool-pasted.png"));
    // Its front 24 inches (77 pixels) above the wall's surface (beside its
    // label), its far side 48 inches (154 pixels) from the first one's left
    // side.
    const auto pastedFront = firstCabinetPixelAbove(*pastedShot, cx + 108, top - 3, 120);
    ASSERT_TRUE(pastedFront.has_value()) << "no pasted cabinet drawn above the wall";
    EXPECT_NEAR(*pastedFront, top - 77, 3);
    int pastedRight = cx + 200;
    while (pastedRight > cx + 40 && !isCabinetToolPixel(*pastedShot, pastedRight, middle)) {
        --pastedRight;
    }
    EXPECT_NEAR(pastedRight - left, 154, 3);
    EXPECT_FALSE(firstCabinetPixelAbove(*pastedShot, cx + 150, top - 3, 120).has_value());
    const fs::path pastedPlan = session.folder() / "plans" / "cabinet-pasted.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, pastedPlan)) << session.windowName(*frame);
    const SavedToolCabinet copy = readToolCabinet(pastedPlan);
    EXPECT_EQ(copy.why, "");
    ASSERT_EQ(copy.cabinets, 2);
    // The last in the list is the copy: against the wall, on its surface.
    EXPECT_EQ(copy.backLink, copy.wallIndex);
    EXPECT_NEAR(std::fabs(copy.backY - copy.wallY), copy.wallThickness / 2.0, 1e-6);
    EXPECT_NEAR(std::fabs(copy.directionY), 1.0, 1e-9);

    // 3D > Create Camera View > Full Overview: it looks at the wall from
    // behind, so the left arrow orbits the camera half round (18 steps of
    // 10 degrees) to the side the cabinets stand on.
    const auto planShot = session.screenshot();
    ASSERT_TRUE(planShot.has_value());
    const road::Box canvas = road::planCanvas(*planShot);
    ASSERT_FALSE(canvas.empty());
    road::chooseCreateCameraView(session, "o");
    const std::string overview = "cabinet-pasted: Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(*frame, overview, 15s).find(overview), std::string::npos)
        << session.windowName(*frame);
    session.moveOffWindow();
    session.settle();
    const auto behind = session.screenshotWhen([&](const road::Screenshot& s) {
        const road::Box picture = road::skyBox(s);
        return road::tabShows(s, canvas, overview) && road::liesInside(road::nonSkyBox(s, picture), picture, 3);
    });
    ASSERT_TRUE(behind.has_value());
    const road::Box behindPicture = road::skyBox(*behind);
    ASSERT_TRUE(road::liesInside(road::nonSkyBox(*behind, behindPicture), behindPicture, 3))
        << "the overview does not show the wall inside the window";
    // Seen from behind the wall hides the cabinets: no countertop shows.
    EXPECT_TRUE(countertopBox(*behind, road::nonSkyBox(*behind, behindPicture)).empty());
    session.keys(std::vector<std::string>(18, "Left"));
    session.moveOffWindow();
    const auto facing = session.screenshotWhen([&](const road::Screenshot& s) {
        const road::Box picture = road::skyBox(s);
        const road::Box house = road::nonSkyBox(s, picture);
        return road::liesInside(house, picture, 3) && !countertopBox(s, house).empty();
    });
    ASSERT_TRUE(facing.has_value());
    EXPECT_TRUE(facing->savePng(road::artifactFolder() / "cabinet-tool-overview.png"));
    const road::Box picture = road::skyBox(*facing);
    const road::Box house = road::nonSkyBox(*facing, picture);
    const road::Box counter = countertopBox(*facing, house);
    ASSERT_FALSE(counter.empty()) << "no countertop shows in front of the wall";
    // The two tops side by side span 48 of the wall's 120 inches and stand
    // in front of its left part (seen from this side, the cabinets' end of
    // the wall).
    const int houseWidth = house.right - house.left + 1;
    const int topWidth = counter.right - counter.left + 1;
    EXPECT_GT(topWidth, houseWidth * 3 / 10) << "the countertop is " << topWidth << " of " << houseWidth;
    EXPECT_LT(topWidth, houseWidth * 7 / 10) << "the countertop is " << topWidth << " of " << houseWidth;
    EXPECT_LT((counter.left + counter.right) / 2, (house.left + house.right) / 2);
    // Under the tops, the cabinets' bodies: their doors and drawers fill
    // much of each column down from the countertop.
    const int height = house.bottom - counter.bottom;
    for (const int x : {counter.left + topWidth / 4, counter.left + topWidth / 2, counter.left + topWidth * 3 / 4}) {
        int body = 0;
        for (int y = counter.bottom; y <= house.bottom; ++y) {
            body += isCabinetBodyPixel(facing->at(x, y)) ? 1 : 0;
        }
        EXPECT_GT(body, height / 4) << "column " << x;
    }

    // File > Open Plan of the first plan saved, then File > Save As at once:
    // the cabinet opened from the file still stands against its wall, and
    // the plan saved again keeps its back link.
    ASSERT_TRUE(road::openPlan(session, *frame, saved)) << session.windowName(*frame);
    session.settle();
    const fs::path reopened = session.folder() / "plans" / "cabinet-reopened.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, reopened)) << session.windowName(*frame);
    const SavedToolCabinet again = readToolCabinet(reopened);
    EXPECT_EQ(again.why, "");
    ASSERT_EQ(again.cabinets, 1);
    EXPECT_EQ(again.backLink, again.wallIndex);
    EXPECT_GE(again.wallIndex, 0);
    EXPECT_EQ(again.backSide, cab.backSide);
    EXPECT_TRUE(session.programRunning());
}

// Inside a closed room the click belongs to the cabinet tool, not to the
// room around it: Build > Cabinet > Base Cabinet and a click 6 inches in
// from the room's lower wall place a cabinet against that wall.
TEST(CabinetToolRoad, ABaseCabinetClickedInsideARoomBesideAWallIsPlacedAgainstIt)
{
    road::RoadSession session("road-cabinetroom");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;

    const auto room = drawRoom(session, cx, cy);
    ASSERT_TRUE(room.has_value()) << "no room drawn";
    const road::Screenshot& withRoom = room->first;
    const int top = room->second;
    EXPECT_FALSE(firstCabinetPixelAbove(withRoom, cx + 30, top - 3, 100).has_value());

    session.chooseMenu({"alt+b", "c", "b"});
    session.settle();
    session.click(cx, top - 19);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto placed = session.screenshot();
    ASSERT_TRUE(placed.has_value());
    EXPECT_TRUE(placed->savePng(road::artifactFolder() / "cabinet-tool-room.png"));
    // The box's front 24 inches (77 pixels) above the wall's surface.
    const auto front = firstCabinetPixelAbove(*placed, cx + 30, top - 3, 100);
    ASSERT_TRUE(front.has_value()) << "no cabinet drawn inside the room";
    EXPECT_NEAR(*front, top - 77, 3);
    // The room is not selected: its far wall's surface looks as it did.
    EXPECT_EQ(road::differingPixels(withRoom, *placed, cx - 150, cy - 300, cx + 150, cy - 150), 0);

    const fs::path saved = session.folder() / "plans" / "cabinet-room.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    const SavedToolCabinet cab = readToolCabinet(saved);
    EXPECT_EQ(cab.why, "");
    EXPECT_EQ(cab.walls, 4);
    ASSERT_EQ(cab.cabinets, 1);
    EXPECT_EQ(cab.type, 15);
    EXPECT_EQ(cab.kind, 0);
    // Its back stands on the lower wall's surface, facing into the room.
    ASSERT_GE(cab.backLink, 0);
    EXPECT_NEAR(cab.wallDirectionY, 0.0, 1e-9) << "the back names a side wall, not one across";
    const double inch = cab.metric ? 2.5 : 1.0;
    EXPECT_NEAR(cab.depth, 24.0 * inch, 0.01 * inch);
    EXPECT_NEAR(std::fabs(cab.backY - cab.wallY), cab.wallThickness / 2.0, 1e-6);
    EXPECT_NEAR(std::fabs(cab.directionY), 1.0, 1e-9);
    EXPECT_TRUE(session.programRunning());
}

namespace {

struct SavedPair {
    std::string why;
    bool metric = false;
    int walls = 0;
    std::vector<double> widths;
    std::vector<double> depths;
    std::vector<double> backX;
};

SavedPair readCabinetPair(const fs::path& path)
{
    SavedPair saved;
    saved.why = road::visitSavedPlan(path, [&saved](Document& document, plan& floor) {
        saved.metric = document.isMetric();
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            saved.walls += floor.getWalls().getAt(i) != nullptr ? 1 : 0;
        }
        for (int32_t i = 0; i < floor.getCabinets().size(); ++i) {
            if (const cabinet* cab = floor.getCabinets().getAt(i)) {
                saved.widths.push_back(cab->getWidth() * (saved.metric ? 0.1 : 0.0625));
                saved.depths.push_back(cab->getDepthLine().getLength());
                saved.backX.push_back(cab->getDepthLine().getStart().x);
            }
        }
    });
    return saved;
}

int paintedRows(const road::Screenshot& shot, int x, int from, int to)
{
    int count = 0;
    for (int y = from; y <= to; ++y) {
        count += isCabinetToolPixel(shot, x, y) ? 1 : 0;
    }
    return count;
}

} // namespace

// Two base cabinets side by side against a room's wall show as one run
// under one countertop outline; the plan saved holds both with their sizes.
TEST(CabinetToolRoad, TwoBaseCabinetsSideBySideShowOneCountertopAndAreSavedWithTheirSizes)
{
    road::RoadSession session("road-cabinetpair");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    const auto room = drawRoom(session, cx, cy);
    ASSERT_TRUE(room.has_value()) << "no room drawn";
    const int top = room->second;

    // Build > Cabinet > Base Cabinet twice: 6 inches above the wall,
    // the second 24 inches to the right of the first.
    for (const int x : {cx, cx + 77}) {
        session.chooseMenu({"alt+b", "c", "b"});
        session.settle();
        session.click(x, top - 19);
        session.settle();
    }
    session.moveOffWindow();
    session.settle();
    const auto placed = session.screenshot();
    ASSERT_TRUE(placed.has_value());
    EXPECT_TRUE(placed->savePng(road::artifactFolder() / "cabinet-pair.png"));
    // Going up beside the labels: the boxes' front, a gap as deep as the
    // countertop's overhang, then the countertop's front.
    const auto boxFront = firstCabinetPixelAbove(*placed, cx - 30, top - 3, 120);
    ASSERT_TRUE(boxFront.has_value()) << "no cabinet drawn above the wall";
    int gap = *boxFront;
    while (isCabinetToolPixel(*placed, cx - 30, gap - 1)) {
        --gap;
    }
    const auto counterFront = firstCabinetPixelAbove(*placed, cx - 30, gap - 1, 10);
    ASSERT_TRUE(counterFront.has_value()) << "no countertop drawn in front of the boxes";
    // Both outer ends are drawn down to the wall, 48 inches (154 pixels)
    // apart give or take the overhang; found from outside in.
    const int middle = (*boxFront + top) / 2;
    int left = cx - 80;
    while (left < cx && !isCabinetToolPixel(*placed, left, middle)) {
        ++left;
    }
    // (Inside the room's right wall, 60 inches from the middle.)
    int right = cx + 150;
    while (right > cx + 77 && !isCabinetToolPixel(*placed, right, middle)) {
        --right;
    }
    EXPECT_NEAR(right - left, 154, 10);
    EXPECT_GT(paintedRows(*placed, left, *boxFront, top - 2), (top - *boxFront) * 2 / 3);
    EXPECT_GT(paintedRows(*placed, right, *boxFront, top - 2), (top - *boxFront) * 2 / 3);
    // One countertop: no outline between the two in front of the boxes.
    int seam = 0;
    for (int x = cx + 35; x <= cx + 42; ++x) {
        seam += paintedRows(*placed, x, *counterFront + 1, gap - 1);
    }
    EXPECT_EQ(seam, 0);
    // Its front runs on across the seam.
    EXPECT_TRUE(isCabinetToolPixel(*placed, cx + 38, *counterFront) ||
                isCabinetToolPixel(*placed, cx + 38, *counterFront + 1) ||
                isCabinetToolPixel(*placed, cx + 38, *counterFront - 1));

    // The walls and both cabinets, 24 inches wide and deep, side by side.
    const auto expectPair = [](const fs::path& path) {
        const SavedPair pair = readCabinetPair(path);
        EXPECT_EQ(pair.why, "") << path;
        EXPECT_EQ(pair.walls, 4) << path;
        ASSERT_EQ(pair.widths.size(), 2U) << path;
        const double inch = pair.metric ? 2.5 : 1.0;
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_NEAR(pair.widths[i], 24.0 * inch, 0.01) << path << " " << i;
            EXPECT_NEAR(pair.depths[i], 24.0 * inch, 0.01 * inch) << path << " " << i;
        }
        // Side by side: their backs 24 inches apart.
        EXPECT_NEAR(std::fabs(pair.backX[1] - pair.backX[0]), 24.0 * inch, 0.5 * inch) << path;
    };
    const fs::path saved = session.folder() / "plans" / "cabinets.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    expectPair(saved);

    // File > Close and File > Open Plan...: the program reads both cabinets
    // back; saved again from there, the plan still holds them as they were.
    road::menu(session, "f", "c");
    ASSERT_TRUE(session.waitForName(*frame, "Olvaro 9.0", 10s)) << session.windowName(*frame);
    session.settle();
    ASSERT_TRUE(road::openPlan(session, *frame, saved)) << session.windowName(*frame);
    session.settle();
    const auto reopened = session.screenshot();
    ASSERT_TRUE(reopened.has_value());
    EXPECT_TRUE(reopened->savePng(road::artifactFolder() / "cabinet-pair-reopened.png"));
    const fs::path again = session.folder() / "plans" / "cabinets-again.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, again)) << session.windowName(*frame);
    expectPair(again);

    EXPECT_TRUE(session.programRunning());
}

// While a placed cabinet is dragged, the picture that follows the pointer
// is its whole box: the back and both sides show, none cancelled by the
// selection outline drawn over the same lines.
TEST(CabinetToolRoad, ADraggedCabinetShowsItsWholeBoxWhileHeld)
{
    road::RoadSession session("road-cabinetdrag");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    const auto wall = drawMiddleWall(session, cx, cy);
    ASSERT_TRUE(wall.has_value()) << "no wall drawn";
    const int top = wall->second;
    session.chooseMenu({"alt+b", "c", "b"});
    session.settle();
    session.click(cx, top - 19);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto placed = session.screenshot();
    ASSERT_TRUE(placed.has_value());
    const auto front = firstCabinetPixelAbove(*placed, cx + 30, top - 3, 120);
    ASSERT_TRUE(front.has_value()) << "no cabinet drawn above the wall";

    // Select mode and a click inside the box select it; its move handle
    // stands on the middle of its front. The handle is pressed and the
    // pointer held 200 pixels higher, in empty plan.
    session.chooseMenu({"alt+e", "s", "Return"});
    session.settle();
    session.click(cx - 32, *front + 8);
    session.settle();
    const int shift = 200;
    const int grabX = cx;
    const int grabY = *front + 3;
    session.waitPastDoubleClick();
    session.press(grabX, grabY);
    session.moveHeld(grabX, grabY, grabX, grabY - shift, 12);
    session.settle();
    const auto held = session.screenshot();
    ASSERT_TRUE(held.has_value());
    EXPECT_TRUE(held->savePng(road::artifactFolder() / "cabinet-drag-held.png"));
    session.release();
    session.settle();

    // The moved box: its front 77 pixels above its back, its sides 38
    // pixels to each side of its middle (as placed), all 200 pixels up.
    // The front runs under the pointer's cross-hair, which hides it here;
    // the back and the sides are the box's own lines.
    const int backRow = top - shift;
    const int frontRow = *front - shift;
    auto rowCovered = [&](int around) {
        int best = 0;
        for (int y = around - 4; y <= around + 4; ++y) {
            int count = 0;
            for (int x = cx - 30; x <= cx + 30; ++x) {
                count += isCabinetToolPixel(*held, x, y) ? 1 : 0;
            }
            best = std::max(best, count);
        }
        return best;
    };
    auto columnCovered = [&](int around) {
        int best = 0;
        for (int x = around - 2; x <= around + 2; ++x) {
            int count = 0;
            for (int y = frontRow + 5; y <= backRow - 5; ++y) {
                count += isCabinetToolPixel(*held, x, y) ? 1 : 0;
            }
            best = std::max(best, count);
        }
        return best;
    };
    const int sideLength = backRow - frontRow - 9;
    EXPECT_GT(rowCovered(backRow), 55) << "back";
    EXPECT_GT(columnCovered(cx - 38), sideLength * 9 / 10) << "left side";
    EXPECT_GT(columnCovered(cx + 38), sideLength * 9 / 10) << "right side";
    EXPECT_TRUE(session.programRunning());
}
