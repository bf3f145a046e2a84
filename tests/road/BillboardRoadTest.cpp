// A billboard as a person meets it: a plan written by the program with four
// walls and, in front of them, a picture standing upright (one colour)
// opens with File > Open Plan...; the plan shows the picture's symbol, and
// 3D > Create Camera View > Full Overview shows the picture's colour where
// it stands. Saved again, the plan keeps the billboard as it was.
// The core library's River Birch stands beside it: the overview shows its
// leaves, and the ground and walls round them where its picture is clear.
// A plant picture placed in front of the same walls with Terrain > Plant >
// Create Plant Image... is selected with a click in its symbol, made half
// as large by dragging its resize handle and turned by dragging its rotate
// handle: the plan shows the symbol half as wide, and the saved plan keeps
// the new size and direction.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/plan.h"
#include "images/BillBoard.h"
#include "images/imageFiles.h"
#include "library/CoreLibrary.h"
#include "library/LibMgr.h"
#include "library/LibraryDatabase.h"
#include "library/libraryManager.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/WallPlans.h"
#include "shell/AppPaths.h"
#include "symbols/plantImage.h"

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

// The session's folder of plans.
fs::path plansFolder(road::RoadSession& session)
{
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    return folder;
}

// Four walls round 240 by 160 inches on the first floor.
std::unique_ptr<Document> fourWallsPlan()
{
    auto document = road::documentWithFirstFloor();
    road::addFourJoinedWalls(*document, 6.0);
    return document;
}

// Leaves of the core library's River Birch (98, 150, 60), lit or shaded.
bool isBirchLeaf(uint32_t pixel)
{
    const int r = int((pixel >> 16) & 0xFF);
    const int g = int((pixel >> 8) & 0xFF);
    const int b = int(pixel & 0xFF);
    return g > r + 15 && g > b + 25;
}

// A copy of the plant the program's core library holds under the name.
plantImage* coreLibraryPlant(Document& document, const std::string& name)
{
    const fs::path file = fs::path(getInstalledCoreLibrariesFolder()) / kCoreLibraryFileName;
    if (!fs::exists(file)) {
        return nullptr;
    }
    plantImage* made = nullptr;
    {
        LibraryDatabase database(file.string());
        for (const auto& [id, itemName] : database.getElementNames()) {
            if (itemName != name) {
                continue;
            }
            const auto element = database.loadLibraryElement(id);
            const auto* stored = element ? dynamic_cast<const plantImage*>(element->getObject().get()) : nullptr;
            if (stored != nullptr) {
                made = static_cast<plantImage*>(stored->clone());
                made->moveToDocument(document);
                made->reloadImage();
            }
        }
    }
    LibraryDatabaseManager::terminate();
    return made;
}

} // namespace

TEST(BillboardRoad, APlacedPictureShowsItsSymbolInPlanAndItsColourInTheOverview)
{
    road::RoadSession session("road-billboard");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = plansFolder(session);
    const std::string picture = (folder / "figure.png").string();
    ASSERT_TRUE(savePixelsAsImageFile(16, 32, std::vector<uint32_t>(16 * 32, kPictureColour), picture));
    // Walls round 240 by 160 inches; the picture stands 60 inches in front
    // of the front wall, 60 wide and 96 high, facing away from the house.
    const fs::path path = folder / "billboard.plan";
    {
        auto document = fourWallsPlan();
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
    EXPECT_GT(countColour(*seen), 100) << "the picture's colour does not show in the overview";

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

TEST(BillboardRoad, APlacedPlantPictureIsResizedAndTurnedByItsHandles)
{
    road::RoadSession session("road-billboard-edit");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = plansFolder(session);
    const fs::path path = folder / "plant.plan";
    {
        auto document = fourWallsPlan();
        plan& floor = *document->getFloorPlan(1);
        floor.setLayerDisplayed(BillBoard::kDefaultLayer, true);
        LayerID plants;
        plantImage(document.get()).getTypeLayerId(plants);
        floor.setLayerDisplayed(plants, true);
        ASSERT_EQ(document->saveToFile(path.string(), true), 0);
    }

    std::string frame;
    std::string failure;
    const auto opened = road::openPlanInSelectObjects(session, path, frame, failure);
    ASSERT_TRUE(opened.has_value()) << failure;
    road::Box canvas = road::planCanvas(*opened);
    canvas.right -= 30;
    canvas.bottom -= 20;
    // The walls give the scale: their outer faces run 246 inches across,
    // their top at y = 163.
    const road::Box walls = inkBox(*opened, canvas);
    ASSERT_FALSE(walls.empty()) << "the plan shows nothing";
    const double perInch = double(walls.right - walls.left) / 246.0;
    ASSERT_GT(perInch, 0.5);
    const auto screenX = [&](double x) { return int(std::lround(walls.left + (x + 3.0) * perInch)); };
    const auto screenY = [&](double y) { return int(std::lround(walls.top + (163.0 - y) * perInch)); };
    const auto inches = [&](double n) { return int(std::lround(n * perInch)); };
    // The plant goes 60 inches in front of the front wall's middle.
    const Location2 centre(120.0, -60.0);
    const int cx = screenX(centre.x);
    const int cy = screenY(centre.y);

    // Terrain > Plant > Create Plant Image...: a click opens the new plant's
    // dialog, OK keeps its defaults (10 feet high and wide, facing up the
    // plan), and the next click places it.
    session.chooseMenu({"alt+r", "p"});
    const auto menus = session.screenshotWithMenus();
    ASSERT_TRUE(menus.has_value());
    const auto create = road::findText(*menus, "Create Plant Image...", {0, 0, menus->width, menus->height}, 0.1);
    ASSERT_TRUE(create.has_value()) << "no Create Plant Image... item";
    session.click(create->x + create->width / 2, create->y + create->height / 2);
    session.settle();
    session.click(cx, cy);
    const auto dialog = session.waitForWindow("^Plant Image Specification$", 10s);
    ASSERT_TRUE(dialog.has_value()) << "no plant image dialog; shown: " << road::otherWindows(session);
    session.settle();
    session.keys({"Return"});
    ASSERT_TRUE(session.waitForName(*dialog, "", 5s)) << "the plant image dialog stays open";
    session.settle();
    session.click(cx, cy);
    session.settle();
    session.keys({"Escape"});
    road::chooseSelectObjects(session);
    session.moveOffWindow();
    session.settle();

    // Its symbol: a circle of radius 224/256 of the half width (60 inches)
    // with the I mark, round the point clicked.
    const int around = inches(75.0);
    const road::Box near{cx - around, cy - around, cx + around, std::min(canvas.bottom, cy + around)};
    const auto placed = session.screenshot();
    ASSERT_TRUE(placed.has_value());
    EXPECT_TRUE(placed->savePng(road::artifactFolder() / "billboard-edit-placed.png"));
    const road::Box before = inkBox(*placed, {near.left, walls.bottom + 2, near.right, near.bottom});
    ASSERT_FALSE(before.empty()) << "no plant symbol where the plant was placed";
    const double wideBefore = (before.right - before.left) / perInch;
    EXPECT_NEAR(wideBefore, 2.0 * 60.0 * 224.0 / 256.0, 4.0) << "the plant's symbol is not its default size";
    EXPECT_NEAR((before.left + before.right) / 2.0, cx, 3.0) << "the plant is not where it was placed";

    // A click inside the symbol selects the plant; its resize handle shows
    // at the end of its plane, 60 inches left of the centre (it faces up
    // the screen). Dragged in to 30 inches, the plant is half as large.
    const int insideX = cx + inches(20.0);
    const int insideY = cy + inches(15.0);
    session.click(insideX, insideY);
    session.settle();
    const auto selected = session.screenshot();
    ASSERT_TRUE(selected.has_value());
    EXPECT_TRUE(selected->savePng(road::artifactFolder() / "billboard-edit-selected.png"));
    session.drag(cx - inches(60.0), cy, cx - inches(30.0), cy, 10);
    session.settle();
    // Escape leaves the selection; the plant is drawn as it now is.
    session.keys({"Escape"});
    session.moveOffWindow();
    session.settle();
    const auto resized = session.screenshot();
    ASSERT_TRUE(resized.has_value());
    EXPECT_TRUE(resized->savePng(road::artifactFolder() / "billboard-edit-resized.png"));
    const road::Box after = inkBox(*resized, {near.left, walls.bottom + 2, near.right, near.bottom});
    ASSERT_FALSE(after.empty());
    const double wideAfter = (after.right - after.left) / perInch;
    EXPECT_NEAR(wideAfter, 2.0 * 30.0 * 224.0 / 256.0, 4.0)
        << "the symbol did not shrink with the drag (" << wideBefore << " then " << wideAfter << " inches)";
    EXPECT_NEAR((after.left + after.right) / 2.0, cx, 3.0) << "the symbol did not shrink about its centre";

    // Selected again, its rotate handle lies along its direction, up the
    // screen beyond the symbol: the ink furthest up the centre column
    // between the symbol and the walls. Dragged a quarter turn round the
    // centre to the right, the plant faces +x.
    session.click(insideX - inches(5.0), insideY - inches(3.0));
    session.settle();
    const auto handles = session.screenshot();
    ASSERT_TRUE(handles.has_value());
    EXPECT_TRUE(handles->savePng(road::artifactFolder() / "billboard-edit-handles.png"));
    int handleY = -1;
    for (int y = cy - inches(27.0); y > walls.bottom + 2 && handleY < 0; --y) {
        bool ink = false;
        for (int x = cx - 2; x <= cx + 2; ++x) {
            ink = ink || (handles->at(x, y) & 0xFFFFFF) != 0xFFFFFF;
        }
        // The first blank run after ink ends the handle.
        if (!ink && (handles->at(cx, y + 1) & 0xFFFFFF) != 0xFFFFFF) {
            handleY = y + 1;
        }
    }
    ASSERT_GT(handleY, 0) << "no rotate handle above the plant";
    const int reach = cy - handleY;
    session.drag(cx, handleY + 1, cx + reach, cy, 12);
    session.settle();
    session.keys({"Escape"});
    session.moveOffWindow();
    session.settle();
    const auto turned = session.screenshot();
    ASSERT_TRUE(turned.has_value());
    EXPECT_TRUE(turned->savePng(road::artifactFolder() / "billboard-edit-turned.png"));

    const fs::path again = folder / "plant-edited.plan";
    ASSERT_TRUE(road::saveAs(session, frame, again)) << session.windowName(frame);
    int plants = 0;
    const std::string why = road::visitSavedFirstFloor(again, [&](plan& floor) {
        for (const BillBoard* board : floor.getBillboards()) {
            ASSERT_NE(dynamic_cast<const plantImage*>(board), nullptr);
            ++plants;
            EXPECT_NEAR(board->getHalfWidth(), 30.0, 1.5);
            EXPECT_NEAR(board->getHeight(), 60 * 16, 48);
            EXPECT_NEAR(board->getPosition().distanceTo(centre), 0.0, 3.0);
            // A quarter turn: from facing +y to facing +x (within the
            // pointer's few pixels).
            EXPECT_GT(board->getAxis().getVector().dx, std::cos(5.0 * Vector2::kPi / 180.0))
                << board->getAxis().getVector().dx << ", " << board->getAxis().getVector().dy;
        }
    });
    EXPECT_EQ(why, "");
    EXPECT_EQ(plants, 1);
    EXPECT_TRUE(session.programRunning());
}

TEST(BillboardRoad, TheCoreLibrarysTreeShowsItsLeavesInTheOverviewWithTheSkyRoundThem)
{
    road::RoadSession session("road-billboard-tree");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = plansFolder(session);
    // The walls of the first test; the tree 60 inches in front of the front
    // wall's left end.
    const fs::path path = folder / "tree.plan";
    {
        auto document = fourWallsPlan();
        plan& floor = *document->getFloorPlan(1);
        plantImage* birch = coreLibraryPlant(*document, "River Birch");
        ASSERT_NE(birch, nullptr) << "no River Birch in the core library";
        birch->setPosition(Location2(-60.0, -60.0));
        birch->setDirectionDegrees(270.0);
        floor.addBillboard(birch);
        LayerID plants;
        birch->getTypeLayerId(plants);
        floor.setLayerDisplayed(plants, true);
        ASSERT_EQ(document->saveToFile(path.string(), true), 0);
    }
    std::string frame;
    std::string failure;
    const auto opened = road::openPlanInSelectObjects(session, path, frame, failure);
    ASSERT_TRUE(opened.has_value()) << failure;
    road::chooseCreateCameraView(session, "o");
    const std::string overview = "tree: Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(frame, overview, 15s).find(overview), std::string::npos)
        << session.windowName(frame);
    session.moveOffWindow();
    session.settle();
    const road::Box canvas = road::planCanvas(*opened);
    const auto leafBox = [&](const road::Screenshot& s) {
        road::Box box{canvas.right, canvas.bottom, canvas.left, canvas.top};
        int n = 0;
        for (int y = canvas.top; y <= canvas.bottom; ++y) {
            for (int x = canvas.left; x <= canvas.right; ++x) {
                if (isBirchLeaf(s.at(x, y))) {
                    ++n;
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y);
                    box.bottom = std::max(box.bottom, y);
                }
            }
        }
        return std::make_pair(n, box);
    };
    const auto seen = session.screenshotWhen([&](const road::Screenshot& s) { return leafBox(s).first > 2000; });
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->savePng(road::artifactFolder() / "billboard-tree-overview.png"));
    const auto [leaves, box] = leafBox(*seen);
    ASSERT_GT(leaves, 2000) << "the tree's leaves do not show in the overview";
    // The crown is round: the corners of the box round its leaves show the
    // sky, as the view's far corner does, not the picture's clear ground.
    const uint32_t sky = seen->at(canvas.left + 8, canvas.top + 8);
    EXPECT_EQ(seen->at(box.left + 2, box.top + 2), sky);
    EXPECT_EQ(seen->at(box.right - 2, box.top + 2), sky);
    EXPECT_GT(box.bottom - box.top, 50) << leaves;
    EXPECT_TRUE(session.programRunning());
}
