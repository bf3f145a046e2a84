// A billboard as a person meets it: a plan written by the program with four
// walls and, in front of them, a picture standing upright (one colour)
// opens with File > Open Plan...; the plan shows the picture's symbol, and
// 3D > Create Camera View > Full Overview shows the picture's colour where
// it stands. Saved again, the plan keeps the billboard as it was.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/plan.h"
#include "images/BillBoard.h"
#include "images/imageFiles.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/WallPlans.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t kPictureColour = 0xE614C8u; // (230, 20, 200)

bool isPictureColour(uint32_t pixel)
{
    const int r = int((pixel >> 16) & 0xFF);
    const int g = int((pixel >> 8) & 0xFF);
    const int b = int(pixel & 0xFF);
    return r > g + 90 && b > g + 90;
}

bool isBillboardInk(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 600;
}

// The box of the ink inside the area.
road::Box inkBox(const road::Screenshot& shot, const road::Box& area)
{
    road::Box box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) {
            if (isBillboardInk(shot.at(x, y))) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

} // namespace

TEST(BillboardRoad, APlacedPictureShowsItsSymbolInPlanAndItsColourInTheOverview)
{
    road::RoadSession session("road-billboard");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const std::string picture = (folder / "figure.png").string();
    ASSERT_TRUE(savePixelsAsImageFile(16, 32, std::vector<uint32_t>(16 * 32, kPictureColour), picture));
    // Walls round 240 by 160 inches; the picture stands 60 inches in front
    // of the front wall, 60 wide and 96 high, facing away from the house.
    const fs::path path = folder / "billboard.plan";
    {
        auto document = road::documentWithFirstFloor();
        road::addFourJoinedWalls(*document, 6.0);
        plan& floor = *document->getFloorPlan(1);
        auto* board = new BillBoard(document.get());
        board->setImagePath(picture);
        board->setPosition(Location2(120.0, -60.0));
        board->setDirectionDegrees(270.0);
        board->setHeight(96 * 16);
        board->setWidth(60 * 16);
        floor.addBillboard(board);
        floor.setLayerDisplayed(BillBoard::kDefaultLayer, true);
        ASSERT_EQ(document->saveToFile(path.string(), true), 0);
    }

    std::string frame;
    std::string failure;
    const auto opened = road::openPlanInSelectObjects(session, path, frame, failure);
    ASSERT_TRUE(opened.has_value()) << failure;
    EXPECT_TRUE(opened->savePng(road::artifactFolder() / "billboard-plan.png"));
    // The walls alone are 246 wide and 166 deep; with the picture's circle
    // (radius 26) below them the drawing is about as deep as it is wide.
    road::Box canvas = road::planCanvas(*opened);
    canvas.right -= 30;
    canvas.bottom -= 20;
    const road::Box ink = inkBox(*opened, canvas);
    ASSERT_FALSE(ink.empty()) << "the plan shows nothing";
    const double deep = double(ink.bottom - ink.top) / double(ink.right - ink.left);
    EXPECT_GT(deep, 0.9) << "the picture's symbol does not show below the walls (" << deep << ")";
    // The symbol's I mark: ink down the middle column below the walls.
    const int middle = (ink.left + ink.right) / 2;
    int marked = 0;
    for (int y = ink.bottom - (ink.bottom - ink.top) / 6; y <= ink.bottom; ++y) {
        for (int x = middle - 2; x <= middle + 2; ++x) {
            if (isBillboardInk(opened->at(x, y))) {
                ++marked;
                break;
            }
        }
    }
    EXPECT_GT(marked, 5) << "no I mark in the picture's symbol";

    // 3D > Create Camera View > Full Overview: the picture's colour shows.
    road::chooseCreateCameraView(session, "o");
    const std::string overview = "billboard: Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(frame, overview, 15s).find(overview), std::string::npos)
        << session.windowName(frame);
    session.moveOffWindow();
    session.settle();
    const auto countColour = [](const road::Screenshot& s) {
        int n = 0;
        for (int y = 0; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) {
                n += isPictureColour(s.at(x, y)) ? 1 : 0;
            }
        }
        return n;
    };
    const auto shown = session.screenshotWhen([&](const road::Screenshot& s) { return countColour(s) > 100; });
    const auto seen = shown.has_value() ? shown : session.screenshot();
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->savePng(road::artifactFolder() / "billboard-overview.png"));
    ASSERT_TRUE(shown.has_value()) << "the picture's colour does not show in the overview";

    // File > Close closes the overview; saved again and read back, the
    // billboard as it was.
    road::menu(session, "f", "c");
    ASSERT_TRUE(session.waitForName(frame, "Olvaro 9.0 - [billboard: Floor Plan]", 10s)) << session.windowName(frame);
    session.settle();
    const fs::path again = folder / "billboard-again.plan";
    ASSERT_TRUE(road::saveAs(session, frame, again)) << session.windowName(frame);
    int boards = 0;
    const std::string why = road::visitSavedFirstFloor(again, [&](plan& floor) {
        for (const BillBoard* board : floor.getBillboards()) {
            ++boards;
            EXPECT_EQ(board->getImagePath(), picture);
            EXPECT_EQ(board->getPosition(), Location2(120.0, -60.0));
            EXPECT_EQ(board->getHeight(), 96 * 16);
            EXPECT_DOUBLE_EQ(board->getHalfWidth(), 30.0);
            EXPECT_EQ(board->getSymbolStyle(), BillBoard::kStyleOther);
        }
    });
    EXPECT_EQ(why, "");
    EXPECT_EQ(boards, 1);
    // Closed and opened again, the plan shows the symbol as before.
    road::menu(session, "f", "c");
    session.settle();
    ASSERT_TRUE(road::openPlan(session, frame, again)) << session.windowName(frame);
    session.settle();
    // Window > Fill Window, then the whole drawing in view, as it was opened
    // the first time.
    road::menu(session, "w", "f");
    session.settle();
    road::menu(session, "w", "o");
    session.moveOffWindow();
    session.settle();
    const auto reopened = session.screenshot();
    ASSERT_TRUE(reopened.has_value());
    EXPECT_TRUE(reopened->savePng(road::artifactFolder() / "billboard-reopened.png"));
    const road::Box inkAgain = inkBox(*reopened, canvas);
    ASSERT_FALSE(inkAgain.empty());
    EXPECT_GT(double(inkAgain.bottom - inkAgain.top) / double(inkAgain.right - inkAgain.left), 0.9);
    EXPECT_TRUE(session.programRunning());
}
