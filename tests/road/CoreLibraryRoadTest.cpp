// The core library as a new user meets it: in a fresh home, Library >
// Library Browser... shows the core library under the core libraries'
// category, its folders of cabinets, doors, fireplaces, windows, fixtures, furniture, materials,
// outdoor objects and plants on the screen, the fixtures and doors inside
// their folders, each fixture's thumbnail its label, the hinged door's thumbnail
// and preview its elevation above its label; with internal errors
// shown, none on the way; the bathtub picked in the tree and clicked into the plan is drawn there, the
// base cabinet clicked by a wall stands against it, the hinged door clicked
// onto the wall goes into it, the outlet onto the wall, and the saved plan
// holds them all.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "openings/door.h"
#include "shape/firePlaceC.h"
#include "road/LibrarySearchSteps.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/StoredSettings.h"
#include "road/ScreenChecks.h"
#include "symbols/SymbolObject.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

void keepCoreLibraryPicture(const road::Screenshot& shot, const std::string& name)
{
    std::error_code error;
    fs::create_directories(OLVARO_ROAD_ARTIFACTS, error);
    shot.savePng(fs::path(OLVARO_ROAD_ARTIFACTS) / name);
}

// The browser's half of the screen.
road::Rect coreBrowserArea(const road::Screenshot& shot)
{
    return road::Rect{shot.width / 2, 0, shot.width, shot.height};
}

// Each label found below `top` (and right of `left`) in the browser, in the
// order asked; what is missing is named in `missing`.
std::vector<road::TextMatch> coreLabelsBelow(const road::Screenshot& shot, const std::vector<std::string>& labels,
                                             int top, int left, std::string& missing)
{
    std::vector<road::TextMatch> found;
    missing.clear();
    const road::Rect area{left, top, shot.width, shot.height};
    for (const std::string& label : labels) {
        if (auto match = road::findText(shot, label, area)) {
            found.push_back(*match);
        } else {
            missing += " \"" + label + "\"";
        }
    }
    return found;
}

// "Import" clicked: the selection leaves the library's rows, whose labels
// then all read dark on light.
bool clickImportCategory(road::RoadSession& session)
{
    const auto shot = session.screenshot();
    if (!shot) {
        return false;
    }
    const auto import = road::findText(*shot, "Import", coreBrowserArea(*shot));
    if (!import) {
        return false;
    }
    session.click(import->x + import->width / 2, import->y + import->height / 2);
    session.settle();
    return true;
}

// A folder of the tree opened (clicked, then Right): the labels read in the
// rows under it, each in its row (row 1 the first under the folder) and
// inside it; the screen taken; what failed in `failure`. The selection stays
// on the folder, so its items read dark on light.
struct OpenedFolder {
    std::optional<road::Screenshot> shot;
    std::vector<road::TextMatch> items;
};
OpenedFolder openCoreFolder(road::RoadSession& session, const road::TextMatch& folder,
                            const std::vector<std::pair<std::string, int>>& rows, int rowHeight,
                            std::string& failure)
{
    using namespace std::chrono_literals;
    session.click(folder.x + folder.width / 2, folder.y + folder.height / 2);
    session.settle();
    session.keys({"Right"});
    session.settle(1000ms);
    std::vector<std::string> names;
    for (const auto& [name, row] : rows) {
        names.push_back(name);
    }
    OpenedFolder opened;
    bool shown = false;
    std::string missing;
    opened.shot = session.screenshotWhen([&](const road::Screenshot& shot) {
        // Above the thumbnails, which show the same names.
        opened.items = coreLabelsBelow(shot, names, folder.y + folder.height / 2, folder.x + 4, missing);
        shown = missing.empty();
        for (size_t i = 0; shown && i < opened.items.size(); ++i) {
            shown = std::abs(opened.items[i].y - (folder.y + rows[i].second * rowHeight)) <= 2 &&
                    std::abs(opened.items[i].x - (folder.x + rowHeight - 7)) <= 9;
        }
        return shown;
    });
    failure = !opened.shot ? "no screenshot"
              : shown      ? ""
                           : "its items are not a level inside it in their rows (unread:" + missing + ")";
    return opened;
}

// A folder opened as openCoreFolder opens it, its screen kept as the
// picture, then its item `pick` (an index into `rows`) clicked in the tree;
// what failed in `failure`.
OpenedFolder pickCoreItem(road::RoadSession& session, const road::TextMatch& folder,
                          const std::vector<std::pair<std::string, int>>& rows, size_t pick, int rowHeight,
                          const std::string& picture, std::string& failure)
{
    OpenedFolder opened = openCoreFolder(session, folder, rows, rowHeight, failure);
    if (opened.shot) {
        keepCoreLibraryPicture(*opened.shot, picture);
    }
    if (!failure.empty()) {
        return opened;
    }
    const road::TextMatch& item = opened.items[pick];
    session.click(item.x + item.width / 2, item.y + item.height / 2);
    session.settle();
    return opened;
}

// The picture of a placed object in the browser's preview: the box of the
// long runs of green (its faces in the default material) in the browser's
// half, which the tree's small icons have none of; empty when none shows.
road::Box previewPicture(const road::Screenshot& shot, int top = 0, int bottom = -1)
{
    road::Box box{shot.width, shot.height, -1, -1};
    for (int y = top; y < (bottom < 0 ? shot.height : bottom); ++y) {
        int run = 0;
        for (int x = shot.width / 2; x < shot.width; ++x) {
            const uint32_t pixel = shot.at(x, y);
            const int red = int((pixel >> 16) & 0xFF);
            const int green = int((pixel >> 8) & 0xFF);
            const int blue = int(pixel & 0xFF);
            run = green > red + 15 && green > blue + 15 ? run + 1 : 0;
            if (run >= 30) {
                box = {std::min(box.left, x - run + 1), std::min(box.top, y), std::max(box.right, x),
                       std::max(box.bottom, y)};
            }
        }
    }
    return box;
}

// The browser's two white panes below its tree, the thumbnails' and the
// preview's, down a column near the browser's right edge, from a row of the
// tree (`from`) on: the white runs after the tree's lower edge, at least
// 40 rows high each, as wide as the white across their second rows (above
// any picture in them); empty boxes where they are not found.
std::pair<road::Box, road::Box> browserPanes(const road::Screenshot& shot, int from)
{
    const int x = shot.width - 60;
    std::vector<road::Box> runs;
    int start = -1;
    bool pastTree = false;
    for (int y = from; y < shot.height; ++y) {
        const bool white = shot.at(x, y) == 0xFFFFFF;
        if (!white && !pastTree) {
            pastTree = true;
        }
        if (!pastTree) {
            continue;
        }
        if (white && start < 0) {
            start = y;
        } else if (!white && start >= 0) {
            if (y - start >= 40) {
                // Across, the white of the pane's second row.
                const int middle = start + 1;
                int left = x;
                while (left > 0 && shot.at(left - 1, middle) == 0xFFFFFF) {
                    --left;
                }
                int right = x;
                while (right + 1 < shot.width && shot.at(right + 1, middle) == 0xFFFFFF) {
                    ++right;
                }
                runs.push_back(road::Box{left, start, right, y - 1});
            }
            start = -1;
        }
    }
    runs.resize(2);
    return {runs[0], runs[1]};
}

// The font of the thumbnails' labels.
const std::string kThumbnailLabelFont = "Liberation Sans 15px";

// The pixels of a box that are not white.
int inkIn(const road::Screenshot& shot, const road::Box& box)
{
    int ink = 0;
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            ink += shot.contains(x, y) && shot.at(x, y) != 0xFFFFFF ? 1 : 0;
        }
    }
    return ink;
}

// The box of the black lines drawn in a pane above the row `above`, when
// there are enough of them to be a drawing; nullopt otherwise.
std::optional<road::Rect> drawingAbove(const road::Screenshot& shot, const road::Box& pane, int above)
{
    const road::Box area{pane.left, pane.top, pane.right, above - 1};
    if (pane.empty() || area.empty() || inkIn(shot, area) < 200) {
        return std::nullopt;
    }
    return road::inkBox(shot, road::Rect{area.left, area.top, area.right + 1, area.bottom + 1}, 0x000000);
}

} // namespace

TEST(CoreLibraryRoad, AFreshHomeShowsTheCoreLibraryInTheBrowserAndPlacesABathtubABaseCabinetADoorAndAnOutlet)
{
    road::RoadSession session("road-core-library");
    ASSERT_TRUE(session.ready()) << session.failure();
    // "Display Internal Errors" on: an internal error on the way shows as a
    // message.
    ASSERT_TRUE(road::storeFlagSetting(session, "Display Internal Errors", true));
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    road::menu(session, "l", "l");
    session.settle();
    std::optional<road::TextMatch> import;
    const auto docked = session.screenshotWhen([&](const road::Screenshot& shot) {
        import = road::findText(shot, "Import", road::Rect{shot.width / 2, 0, shot.width, shot.height / 3});
        return import.has_value();
    });
    ASSERT_TRUE(docked.has_value() && import.has_value()) << "no docked library browser";
    road::widenDockedBrowser(session, *docked, *import);

    // The core libraries' category stands two rows above "User Libraries":
    // it is reached from there with the keys and opened, and so is the
    // library inside it.
    const auto categories = session.screenshot();
    ASSERT_TRUE(categories.has_value());
    const auto user = road::findText(*categories, "User Libraries", coreBrowserArea(*categories));
    ASSERT_TRUE(user.has_value()) << "no \"User Libraries\"";
    session.click(user->x + user->width / 2, user->y + user->height / 2);
    session.settle();
    for (const char* key : {"Up", "Up", "Right", "Down", "Right"}) {
        session.keys({key});
        session.settle(1000ms);
    }
    ASSERT_TRUE(clickImportCategory(session)) << "no \"Import\" after the library opened";
    // The tree shows a library's folders by name: "Cabinets", "Doors",
    // "Doorways", "Electrical", "Fireplaces", "Fixtures", "Furniture",
    // "Materials", "Outdoor", "Plants", "Windows". The screen
    // reader tells a label from its row only where its first letter starts
    // with an upright stroke and no letter reaches below the line at its
    // end: the others ("Cabinets", "Outdoor", "Windows", the library's own
    // name) are
    // known by their rows' ink, in their places among those it reads, all of
    // them inside the category above "Manufacturer Libraries".
    const std::vector<std::string> folderNames = {"Doors",    "Doorways",  "Electrical", "Fireplaces",
                                                  "Fixtures", "Furniture", "Materials",  "Plants"};
    std::optional<road::TextMatch> manufacturers;
    std::vector<road::TextMatch> folders;
    std::string missing;
    bool shown = false;
    const auto opened = session.screenshotWhen([&](const road::Screenshot& shot) {
        manufacturers = road::findText(shot, "Manufacturer Libraries", coreBrowserArea(shot));
        if (!manufacturers) {
            missing = " \"Manufacturer Libraries\"";
            return false;
        }
        folders = coreLabelsBelow(shot, folderNames, 0, manufacturers->x + 4, missing);
        shown = missing.empty();
        return shown;
    });
    ASSERT_TRUE(opened.has_value());
    keepCoreLibraryPicture(*opened, "core-library-folders.png");
    ASSERT_TRUE(shown) << "the browser does not show" << missing;
    ASSERT_EQ(folders.size(), folderNames.size());
    const int rowHeight = folders[1].y - folders[0].y;
    ASSERT_GT(rowHeight, 10);
    // Rows below the first folder read: Cabinets -1, Doors 0, Doorways 1,
    // Electrical 2, Fireplaces 3, Fixtures 4, Furniture 5, Materials 6,
    // Outdoor 7, Plants 8, Windows 9; the library's name -2.
    const int rows[] = {0, 1, 2, 3, 4, 5, 6, 8};
    for (size_t i = 0; i < folders.size(); ++i) {
        EXPECT_NEAR(folders[i].y, folders[0].y + rows[i] * rowHeight, 2) << folderNames[i];
        EXPECT_NEAR(folders[i].x, folders[0].x, 2) << folderNames[i] << " is a folder of the library";
    }
    EXPECT_NEAR(manufacturers->y, folders[0].y + 10 * rowHeight, 2) << "the library's rows end the category";
    // Two levels inside the category.
    EXPECT_GT(folders[0].x, manufacturers->x + rowHeight);
    const auto rowInk = [&](int row, int left) {
        int ink = 0;
        const int top = folders[0].y + row * rowHeight;
        for (int y = top; y < top + folders[0].height; ++y) {
            for (int x = left; x < left + 100 && x < opened->width; ++x) {
                ink += road::nearColour(opened->at(x, y), 0x000000, 200) ? 1 : 0;
            }
        }
        return ink;
    };
    EXPECT_GT(rowInk(-1, folders[0].x), 100) << "\"Cabinets\"";
    EXPECT_GT(rowInk(7, folders[0].x), 100) << "\"Outdoor\"";
    EXPECT_GT(rowInk(9, folders[0].x), 100) << "\"Windows\"";
    EXPECT_GT(rowInk(-2, folders[0].x - rowHeight), 150) << "the library's name in the row above its folders";

    // "Fixtures" opened shows its items in the rows under it, a level
    // inside it (the selection stays on "Fixtures": its items read dark on
    // light).
    const road::TextMatch fixtures = folders[4];
    const OpenedFolder fixtureItems = openCoreFolder(
        session, fixtures,
        {{"Bathroom Sink", 1}, {"Bathtub", 2}, {"Dishwasher", 3}, {"Kitchen Sink", 5}, {"Refrigerator", 7}}, rowHeight,
        failure);
    ASSERT_TRUE(fixtureItems.shot.has_value());
    keepCoreLibraryPicture(*fixtureItems.shot, "core-library-fixtures.png");
    ASSERT_TRUE(failure.empty()) << "\"Fixtures\": " << failure;
    const std::vector<road::TextMatch>& items = fixtureItems.items;
    // Its items are sized boxes without a shape: each cell of the
    // thumbnails below the tree shows its label, and drawing them raised no
    // error.
    const std::vector<std::string> fixtureNames = {"Bathroom Sink", "Bathtub",      "Dishwasher", "Dryer",
                                                   "Kitchen Sink",  "Range",        "Refrigerator", "Shower",
                                                   "Toilet",        "Washer",       "Water Heater"};
    std::string unlabelled;
    const auto fixtureCells = session.screenshotWhen([&](const road::Screenshot& shot) {
        // Below the tree, from the top of the thumbnails' pane (the labels
        // break its white further down).
        const road::Box pane = browserPanes(shot, fixtures.y).first;
        unlabelled.clear();
        for (const std::string& name : fixtureNames) {
            if (pane.empty() || !road::findPlainText(shot, name, kThumbnailLabelFont,
                                                     road::Rect{pane.left, pane.top, pane.right + 1, shot.height})) {
                unlabelled += " \"" + name + "\"";
            }
        }
        return unlabelled.empty();
    });
    ASSERT_TRUE(fixtureCells.has_value());
    keepCoreLibraryPicture(*fixtureCells, "core-library-fixture-thumbnails.png");
    EXPECT_EQ(unlabelled, "") << "cells without their label";

    // The bathtub picked in the tree; a click in the plan places it.
    const road::TextMatch bathtub = items[1];
    session.click(bathtub.x + bathtub.width / 2, bathtub.y + bathtub.height / 2);
    session.settle();
    // Its cell and the preview draw it (its label alone), with no message.
    EXPECT_EQ(road::answerMessages(session, 1000ms), std::vector<std::string>{})
        << "messages while the fixtures' cells drew and the bathtub was picked";
    const road::Box canvas = road::planCanvas(*fixtureItems.shot);
    const int placeX = canvas.left + (canvas.right - canvas.left) / 4;
    const int placeY = (canvas.top + canvas.bottom) / 2;
    // The pointer comes into the plan, as a user's does on the way.
    session.moveMouse(placeX, placeY);
    session.settle();
    const auto placing = road::clickToPlace(session, placeX, placeY);
    ASSERT_TRUE(placing.has_value());
    const road::Screenshot& unplaced = placing->before;
    const road::Screenshot& placed = placing->after;
    keepCoreLibraryPicture(placed, "core-library-placed.png");
    const road::Box drawn = road::changedBox(unplaced, placed, canvas);
    ASSERT_FALSE(drawn.empty()) << "nothing drawn where the bathtub was placed";
    EXPECT_GT(road::differingPixels(unplaced, placed, canvas), 100);
    EXPECT_TRUE(drawn.left <= placeX + 60 && drawn.right >= placeX - 60) << "not where it was clicked";
    // Placing an item without a shape is no fault either.
    EXPECT_EQ(road::answerMessages(session, 500ms), std::vector<std::string>{}) << "messages on placing the bathtub";

    // A wall drawn across the plan, then the hinged door of "Doors" (its
    // items a level inside it, by name: Bifold, Double Hinged, Garage,
    // Hinged, Pocket, Sliding) clicked onto the wall goes into it.
    const int wallY = canvas.top + (canvas.bottom - canvas.top) / 4;
    const int wallLeft = canvas.left + 60;
    const int wallRight = canvas.left + (canvas.right - canvas.left) * 3 / 4;
    road::drawStraightWalls(session, {{wallLeft, wallY, wallRight, wallY}});
    road::chooseSelectObjects(session);
    // The wall as drawn (the drag's ends snap to the grid): its outlines
    // across a column.
    const auto wallAcross = [&](const road::Screenshot& shot, int x) {
        std::pair<int, int> edges{-1, -1};
        for (int y = wallY - 30; y <= wallY + 30; ++y) {
            if (road::isDrawn(shot, x, y)) {
                edges.first = edges.first < 0 ? y : edges.first;
                edges.second = y;
            }
        }
        return edges;
    };

    // "Cabinets" (the row above "Doors") opened shows "Base Cabinet" first;
    // picked there, a click just below the wall stands a base cabinet
    // against the wall's face, drawn there.
    const road::TextMatch cabinetsFolder{folders[0].x, folders[0].y - rowHeight, folders[0].width, folders[0].height};
    const OpenedFolder cabinetList =
        pickCoreItem(session, cabinetsFolder, {{"Base Cabinet", 1}, {"Full Height Cabinet", 2}}, 0, rowHeight,
                     "core-library-cabinets.png", failure);
    ASSERT_TRUE(failure.empty()) << "\"Cabinets\": " << failure;
    // The base cabinet picked, its thumbnail (the one cell of the pane
    // below the tree) shows its picture, and so does the preview below.
    int cellInk = 0;
    int previewInk = 0;
    const auto cabinetCells = session.screenshotWhen([&](const road::Screenshot& shot) {
        const auto [pane, preview] = browserPanes(shot, cabinetsFolder.y);
        cellInk = pane.empty() ? 0 : inkIn(shot, pane);
        previewInk = preview.empty() ? 0 : inkIn(shot, preview);
        return cellInk > 2000 && previewInk > 2000;
    });
    ASSERT_TRUE(cabinetCells.has_value());
    keepCoreLibraryPicture(*cabinetCells, "core-library-cabinet-thumbnails.png");
    EXPECT_GT(cellInk, 2000) << "the base cabinet's thumbnail is blank";
    EXPECT_GT(previewInk, 2000) << "the preview shows no picture of the base cabinet";
    // Left of where the outlet goes, in the part of the wall the browser
    // leaves in sight.
    const int cabinetX = wallLeft + (wallRight - wallLeft) / 8;
    const auto [cabinetWallTop, cabinetWallBottom] = wallAcross(*cabinetList.shot, cabinetX);
    ASSERT_GE(cabinetWallTop, 0) << "no wall drawn across the cabinet's column";
    session.moveMouse(cabinetX, cabinetWallBottom + 40);
    session.settle();
    const auto cabinetPlacing = road::clickToPlace(session, cabinetX, cabinetWallBottom + 3);
    ASSERT_TRUE(cabinetPlacing.has_value());
    keepCoreLibraryPicture(cabinetPlacing->after, "core-library-cabinet-placed.png");
    // The plan's part left of the browser.
    const road::Box planShown{canvas.left, canvas.top, (wallLeft + wallRight) / 2, canvas.bottom};
    const road::Box cabinetDrawn = road::changedBox(cabinetPlacing->before, cabinetPlacing->after, planShown);
    ASSERT_FALSE(cabinetDrawn.empty()) << "nothing drawn where the base cabinet was placed";
    EXPECT_GT(road::differingPixels(cabinetPlacing->before, cabinetPlacing->after, planShown), 100);
    // Round the click, out from the wall's face on the side clicked (its
    // label may lie over the wall, nothing beyond it).
    EXPECT_TRUE(cabinetDrawn.left <= cabinetX && cabinetDrawn.right >= cabinetX) << "not where it was clicked";
    EXPECT_GE(cabinetDrawn.top, cabinetWallTop - 2) << "it stands in front of the wall, not behind it";
    EXPECT_GT(cabinetDrawn.bottom, cabinetWallBottom + 10) << "it reaches out from the wall";
    road::chooseSelectObjects(session);
    // The folder closed again: the folders below it stand where they were.
    session.click(cabinetsFolder.x + cabinetsFolder.width / 2, cabinetsFolder.y + cabinetsFolder.height / 2);
    session.settle();
    session.keys({"Left"});
    session.settle(1000ms);

    // The fireplace of "Fireplaces", clicked just above the wall, stands
    // against the wall's other face, drawn there.
    const road::TextMatch fireplacesFolder = folders[3];
    const OpenedFolder fireplaceList =
        pickCoreItem(session, fireplacesFolder, {{"Fireplace", 1}}, 0, rowHeight, "core-library-fireplaces.png", failure);
    ASSERT_TRUE(failure.empty()) << "\"Fireplaces\": " << failure;
    // Between the outlet's place and the door's.
    const int fireplaceX = wallLeft + (wallRight - wallLeft) * 3 / 8;
    const auto [fireplaceWallTop, fireplaceWallBottom] = wallAcross(*fireplaceList.shot, fireplaceX);
    ASSERT_GE(fireplaceWallTop, 0) << "no wall drawn across the fireplace's column";
    session.moveMouse(fireplaceX, fireplaceWallTop - 40);
    session.settle();
    const auto fireplacePlacing = road::clickToPlace(session, fireplaceX, fireplaceWallTop - 3);
    ASSERT_TRUE(fireplacePlacing.has_value());
    keepCoreLibraryPicture(fireplacePlacing->after, "core-library-fireplace-placed.png");
    const road::Box fireplaceDrawn = road::changedBox(fireplacePlacing->before, fireplacePlacing->after, planShown);
    ASSERT_FALSE(fireplaceDrawn.empty()) << "nothing drawn where the fireplace was placed";
    EXPECT_GT(road::differingPixels(fireplacePlacing->before, fireplacePlacing->after, planShown), 100);
    EXPECT_TRUE(fireplaceDrawn.left <= fireplaceX && fireplaceDrawn.right >= fireplaceX) << "not where it was clicked";
    EXPECT_LE(fireplaceDrawn.bottom, fireplaceWallBottom + 2) << "it stands in front of the wall, not behind it";
    EXPECT_LT(fireplaceDrawn.top, fireplaceWallTop - 10) << "it reaches out from the wall";
    // The library's fireplace is twice as wide as its base cabinet.
    const double widthRatio = double(fireplaceDrawn.right - fireplaceDrawn.left + 1) /
                              double(cabinetDrawn.right - cabinetDrawn.left + 1);
    EXPECT_TRUE(widthRatio > 1.5 && widthRatio < 2.5) << "drawn " << widthRatio << " times the cabinet's width";
    road::chooseSelectObjects(session);
    // With another mode chosen, a press in the browser's preview pane (the
    // pane below the thumbnails, the fireplace's picture among them) starts
    // placing it again, and a drag there (as a user turning the preview
    // makes) leaves the plan taking the next click: a fireplace in the open
    // floor below the bathtub.
    const auto previewed = session.screenshot();
    ASSERT_TRUE(previewed.has_value());
    const auto [thumbnailPane, previewPane] = browserPanes(*previewed, fireplacesFolder.y);
    ASSERT_FALSE(thumbnailPane.empty() || previewPane.empty()) << "no thumbnails and preview below the tree";
    const road::Box thumbnail = previewPicture(*previewed, thumbnailPane.top, thumbnailPane.bottom);
    ASSERT_FALSE(thumbnail.empty()) << "the browser shows no picture of the fireplace";
    // The preview pane shows the fireplace picked in 3D too.
    EXPECT_FALSE(previewPicture(*previewed, previewPane.top, previewPane.bottom).empty())
        << "the preview shows no picture of the fireplace";
    // On the fireplace's picture in the pane, where a user turns it.
    const int previewX = (previewPane.left + previewPane.right) / 2;
    const int previewY = (previewPane.top + previewPane.bottom) / 2;
    session.click(previewX, previewY);
    session.settle();
    session.drag(previewX, previewY, previewX + 40, previewY + 10);
    session.settle();
    const int freeX = placeX;
    const int freeY = drawn.bottom + 120;
    session.moveMouse(freeX, freeY);
    session.settle();
    const auto freePlacing = road::clickToPlace(session, freeX, freeY);
    ASSERT_TRUE(freePlacing.has_value());
    keepCoreLibraryPicture(freePlacing->after, "core-library-fireplace-again.png");
    const road::Box freeDrawn = road::changedBox(freePlacing->before, freePlacing->after, planShown);
    ASSERT_FALSE(freeDrawn.empty()) << "the plan took no click after the preview was used";
    EXPECT_TRUE(freeDrawn.left <= freeX && freeDrawn.right >= freeX && freeDrawn.top <= freeY + 60 &&
                freeDrawn.bottom >= freeY - 60)
        << "not where it was clicked";
    EXPECT_GT(freeDrawn.top, drawn.bottom) << "nothing else changed";
    road::chooseSelectObjects(session);
    session.click(fireplacesFolder.x + fireplacesFolder.width / 2, fireplacesFolder.y + fireplacesFolder.height / 2);
    session.settle();
    session.keys({"Left"});
    session.settle(1000ms);

    const road::TextMatch doors = folders[0];
    // The hinged door picked.
    pickCoreItem(session, doors, {{"Bifold Door", 1}, {"Double Hinged Door", 2}, {"Hinged Door", 4}, {"Pocket Door", 5}},
                 2, rowHeight, "core-library-doors.png", failure);
    ASSERT_TRUE(failure.empty()) << "\"Doors\": " << failure;
    // Its thumbnail (the one cell of the pane below the tree) and the
    // preview below it show the door's elevation above its label, taller
    // than wide as the door stands.
    std::optional<road::Rect> doorCell;
    std::optional<road::Rect> doorPreview;
    const auto doorPictures = session.screenshotWhen([&](const road::Screenshot& shot) {
        const auto [pane, preview] = browserPanes(shot, doors.y);
        const auto label = pane.empty() ? std::nullopt
                                        : road::findPlainText(shot, "Hinged Door", kThumbnailLabelFont,
                                                              road::Rect{pane.left, pane.top, pane.right + 1, pane.bottom + 1});
        if (!label) {
            return false;
        }
        doorCell = drawingAbove(shot, pane, label->y - 2);
        // The preview's label stands at the pane's foot.
        doorPreview = drawingAbove(shot, preview, preview.bottom - label->height - 2);
        return doorCell.has_value() && doorPreview.has_value();
    });
    ASSERT_TRUE(doorPictures.has_value());
    keepCoreLibraryPicture(*doorPictures, "core-library-door-thumbnails.png");
    for (const auto& [picture, pane] : {std::pair{doorCell, "thumbnail"}, std::pair{doorPreview, "preview"}}) {
        ASSERT_TRUE(picture.has_value()) << "the hinged door's " << pane << " shows no drawing above its label";
        const int wide = picture->right - picture->left;
        const int high = picture->bottom - picture->top;
        EXPECT_GT(high, wide * 3 / 2) << "the " << pane << "'s drawing is " << wide << " x " << high;
        EXPECT_GT(wide, 20) << "the " << pane << "'s drawing is " << wide << " x " << high;
    }
    // The wall as drawn (the drag's ends snap to the grid): the middle of
    // its outlines across the door's column.
    const int doorX = (wallLeft + wallRight) / 2;
    session.moveOffWindow();
    session.settle();
    const auto withWall = session.screenshot();
    ASSERT_TRUE(withWall.has_value());
    const auto [wallTop, wallBottom] = wallAcross(*withWall, doorX);
    ASSERT_GE(wallTop, 0) << "no wall drawn across the door's column";
    const int doorY = (wallTop + wallBottom) / 2;
    session.moveMouse(doorX, doorY + 40);
    session.settle();
    const auto doorPlacing = road::clickToPlace(session, doorX, doorY);
    ASSERT_TRUE(doorPlacing.has_value());
    keepCoreLibraryPicture(doorPlacing->after, "core-library-door-placed.png");
    EXPECT_GT(road::differingPixels(doorPlacing->before, doorPlacing->after, canvas), 100)
        << "nothing drawn where the door was placed";

    // "Electrical", found again below the doors now shown (its items by
    // name: 220V Outlet, Ceiling Light, Duplex Outlet, Floor Outlet, ...),
    // and its duplex outlet clicked onto the wall goes onto it.
    std::optional<road::TextMatch> electricalFolder;
    const auto withDoors = session.screenshotWhen([&](const road::Screenshot& shot) {
        electricalFolder =
            road::findText(shot, "Electrical", road::Rect{folders[0].x - 4, doors.y + 2, shot.width, shot.height});
        return electricalFolder.has_value();
    });
    ASSERT_TRUE(withDoors.has_value() && electricalFolder.has_value()) << "\"Electrical\" is not shown";
    // The duplex outlet picked.
    pickCoreItem(session, *electricalFolder, {{"Duplex Outlet", 3}, {"Floor Outlet", 4}}, 0, rowHeight,
                 "core-library-electrical.png", failure);
    ASSERT_TRUE(failure.empty()) << "\"Electrical\": " << failure;
    const int outletX = (wallLeft + doorX) / 2;
    session.moveMouse(outletX, doorY + 40);
    session.settle();
    const auto outletPlacing = road::clickToPlace(session, outletX, doorY);
    ASSERT_TRUE(outletPlacing.has_value());
    keepCoreLibraryPicture(outletPlacing->after, "core-library-outlet-placed.png");
    EXPECT_GT(road::differingPixels(outletPlacing->before, outletPlacing->after, canvas), 20)
        << "nothing drawn where the outlet was placed";

    const fs::path saved = session.folder() / "plans" / "bathtub.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    std::vector<std::string> symbols;
    int others = 0;
    struct SavedCabinet {
        int kind = -1;
        double depth = 0;
        double fromWallLine = 0;
        double endFromWallLine = 0;
        double width = 0;
        bool fireplace = false;
    };
    std::vector<SavedCabinet> plainCabinets;
    double wallThickness = 0;
    std::vector<int> doorKinds;
    std::vector<double> doorWidths;
    std::vector<std::string> onWalls;
    EXPECT_EQ(road::visitSavedFirstFloor(saved,
                                         [&](plan& floor) {
                                             const auto& cabinets = floor.getCabinets();
                                             for (int32_t i = 0; i < cabinets.size(); ++i) {
                                                 const cabinet* each = cabinets.getAt(i);
                                                 const auto* symbol = dynamic_cast<const SymbolObject*>(each);
                                                 if (symbol != nullptr && symbol->getLinkedSymbol() != nullptr) {
                                                     symbols.push_back(symbol->getLinkedSymbol()->getName());
                                                 } else if (each != nullptr && symbol == nullptr) {
                                                     const pvector& depthLine = each->getDepthLine();
                                                     plainCabinets.push_back(
                                                         {static_cast<int>(each->getKind()), depthLine.getLength(),
                                                          depthLine.getStart().y, depthLine.getEndPoint(ENDV).y,
                                                          each->getWidth() / double(gLengthSubdivisions),
                                                          dynamic_cast<const firePlaceC*>(each) != nullptr});
                                                 } else {
                                                     others += each != nullptr ? 1 : 0;
                                                 }
                                             }
                                             auto& walls = floor.getWalls();
                                             // The one wall drawn runs along x: distances from its
                                             // line are differences of y.
                                             if (walls.size() == 1 && walls.getAt(0) != nullptr) {
                                                 const Wall* wall = walls.getAt(0);
                                                 wallThickness = wall->getThickness();
                                                 const double lineY = wall->getReferenceLine().getStart().y;
                                                 for (SavedCabinet& each : plainCabinets) {
                                                     each.fromWallLine -= lineY;
                                                     each.endFromWallLine -= lineY;
                                                 }
                                             }
                                             for (int32_t i = 0; i < walls.size(); ++i) {
                                                 const Wall* wall = walls.getAt(i);
                                                 for (const lobject* held :
                                                      wall != nullptr ? wall->getOpeningList()
                                                                      : std::vector<lobject*>()) {
                                                     if (const auto* placed = dynamic_cast<const door*>(held)) {
                                                         doorKinds.push_back(placed->getDoorKind());
                                                         doorWidths.push_back(placed->getWidth());
                                                     }
                                                 }
                                                 if (wall == nullptr) {
                                                     continue;
                                                 }
                                                 for (const lobject* held : wall->getMountedObjects()) {
                                                     const auto* item = dynamic_cast<const Electrical*>(held);
                                                     if (item != nullptr && item->getSymbol() != nullptr) {
                                                         onWalls.push_back(item->getSymbol()->getName());
                                                     }
                                                 }
                                             }
                                         }),
              "");
    EXPECT_EQ(symbols, std::vector<std::string>{"Bathtub"}) << "the saved plan holds the placed bathtub";
    EXPECT_EQ(others, 0);
    // One base cabinet, 60 cm deep, and two fireplaces of the library's
    // 48 inches: the cabinet and the first fireplace each with its back on
    // a face of the wall (one on each side) and its front away from the
    // wall, the other fireplace in the open floor.
    ASSERT_EQ(plainCabinets.size(), 3u) << "the saved plan holds the base cabinet and the two fireplaces";
    // The cabinet first, then the fireplaces from the wall outwards.
    std::sort(plainCabinets.begin(), plainCabinets.end(), [](const SavedCabinet& a, const SavedCabinet& b) {
        return a.fireplace != b.fireplace ? !a.fireplace : std::abs(a.fromWallLine) < std::abs(b.fromWallLine);
    });
    const SavedCabinet& base = plainCabinets[0];
    const SavedCabinet& fireplace = plainCabinets[1];
    EXPECT_FALSE(base.fireplace);
    EXPECT_TRUE(fireplace.fireplace);
    EXPECT_TRUE(plainCabinets[2].fireplace);
    EXPECT_NEAR(plainCabinets[2].width, 120.0, 0.1);
    EXPECT_GT(std::abs(plainCabinets[2].fromWallLine), 200.0) << "the second fireplace stands in the open";
    EXPECT_EQ(base.kind, cabinet::kBase);
    EXPECT_NEAR(base.depth, 60.0, 1.5);
    EXPECT_NEAR(fireplace.width, 120.0, 0.1) << "the library's 48 inches in the plan's centimetres, as the door's";
    ASSERT_GT(wallThickness, 0.0);
    for (const SavedCabinet* each : {&base, &fireplace}) {
        SCOPED_TRACE(each->fireplace ? "the fireplace" : "the base cabinet");
        EXPECT_NEAR(std::abs(each->fromWallLine), wallThickness / 2.0, 0.5) << "backed against the wall";
        EXPECT_NEAR(std::abs(each->endFromWallLine), wallThickness / 2.0 + each->depth, 1.5)
            << "its front away from the wall";
    }
    EXPECT_LT(base.fromWallLine * fireplace.fromWallLine, 0.0) << "on the sides clicked";
    EXPECT_EQ(doorKinds, std::vector<int>{door::kKindHinged}) << "and the hinged door in its wall";
    // The library's 36 inch door in the new plan's centimetres.
    ASSERT_EQ(doorWidths.size(), 1u);
    EXPECT_NEAR(doorWidths.front(), 90.0, 0.01);
    EXPECT_EQ(onWalls, std::vector<std::string>{"Duplex Outlet"}) << "and the outlet on the wall";
    EXPECT_TRUE(road::answerMessages(session, 500ms).empty()) << "no message on the way";
}
