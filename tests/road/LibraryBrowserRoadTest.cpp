// The library browser as a user meets it: a home whose user library holds a
// material "Oak Floor" in a folder "Floors"; Library > Library Browser...
// shows the docked browser with its five categories, Library > Library
// Search... finds the material (and not the "Pine Door" beside it) and
// counts it, picking it selects it in the tree and shows its thumbnail, and
// the search window, moved and closed, opens again where it was closed; a fixture "Stool" of the library, found the same way, is
// placed by a click in the plan, drawn there and saved as a symbol object;
// and the library keeps its rows after File > Exit.
#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "library/LibMgr.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryView.h"
#include "materials/matDesc.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/LibrarySearchSteps.h"
#include "road/UserLibrary.h"
#include "symbols/SymbolObject.h"
#include "symbols/baseSymbol.h"
#include "document/plan.h"
#include "library/libSymbolElement.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The names and data of every element, in id order.
std::vector<std::string> libraryRows(const fs::path& path)
{
    LibraryDatabase database(path.string());
    std::vector<std::string> rows;
    for (const auto& [id, name] : database.getElementNames()) {
        rows.push_back(std::to_string(id) + " " + name);
    }
    return rows;
}

// Kept after the run, beside the other road tests' pictures.
void keepPicture(const road::Screenshot& shot, const std::string& name)
{
    std::error_code error;
    fs::create_directories(OLVARO_ROAD_ARTIFACTS, error);
    shot.savePng(fs::path(OLVARO_ROAD_ARTIFACTS) / name);
}

// The reference text of a label whose first letter touches its box's top
// left corner ("T") cannot be told from that corner's background: such a
// label is taken from the row above a label that is read, holding ink of
// about that label's width and the same start.
std::optional<road::TextMatch> labelAbove(const road::Screenshot& shot, const std::string& below,
                                          const std::string& further)
{
    const road::Rect area{shot.width / 2, 0, shot.width, shot.height};
    const auto first = road::findText(shot, below, area);
    const auto second = road::findText(shot, further, area);
    if (!first || !second || second->y <= first->y) {
        return std::nullopt;
    }
    road::TextMatch above = *first;
    above.y = first->y - (second->y - first->y);
    int ink = 0;
    int left = above.x + above.width;
    for (int y = above.y; y < above.y + above.height; ++y) {
        for (int x = above.x - 4; x < above.x + above.width + 20 && x < shot.width; ++x) {
            if (shot.contains(x, y) && road::nearColour(shot.at(x, y), 0x000000, 200)) {
                ++ink;
                left = std::min(left, x);
            }
        }
    }
    if (ink < 60 || std::abs(left - above.x) > 2) {
        return std::nullopt;
    }
    return above;
}

// A label drawn light on the highlight of a selected row: read off the
// negative of the picture, whose area around the highlight (and the focus
// ring's dots at its edge) is given the highlight's colour first, so the
// label stands alone on it.
std::optional<road::TextMatch> findSelectedLabel(const road::Screenshot& shot, const std::string& text,
                                                 const road::Rect& area, uint32_t highlight)
{
    road::Rect lit{area.right, area.bottom, area.left, area.top};
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, shot.height); ++y) {
        for (int x = std::max(area.left, 0); x < std::min(area.right, shot.width); ++x) {
            if (road::nearColour(shot.at(x, y), highlight, 90)) {
                lit = road::Rect{std::min(lit.left, x), std::min(lit.top, y), std::max(lit.right, x + 1),
                                 std::max(lit.bottom, y + 1)};
            }
        }
    }
    if (lit.right <= lit.left || lit.bottom <= lit.top) {
        return std::nullopt;
    }
    // The focus ring's dots lie within the highlight's outer 3 pixels at the
    // left, top and right; the label reaches down to 2 pixels above its
    // bottom.
    constexpr int kRing = 3;
    road::Screenshot negative = shot;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const bool inside = x >= lit.left + kRing && x < lit.right - kRing && y >= lit.top + kRing &&
                                y < lit.bottom - 1;
            uint32_t& pixel = negative.pixels[static_cast<size_t>(y) * shot.width + x];
            pixel = ~(inside ? pixel : highlight) & 0xFFFFFFu;
        }
    }
    return road::findText(negative, text, road::Rect{lit.left - 8, lit.top - 4, lit.right + 8, lit.bottom + 4});
}

void exitProgram(road::RoadSession& session, const std::string& frame)
{
    session.xdotool({"windowactivate", "--sync", frame});
    session.keys({"alt+f"});
    session.settle(1000ms);
    session.keys({"x"});
}

} // namespace

TEST(LibraryBrowserRoad, TheBrowserShowsTheLibrariesAndTheSearchSelectsWhatItFinds)
{
    road::RoadSession session("road-library-browser");
    ASSERT_TRUE(session.ready()) << session.failure();

    // A first run makes the fixed libraries; the user library then gets its
    // material and a fixture, as an earlier session would have left it.
    auto material = std::make_shared<matDesc>();
    material->setName("Oak Floor");
    material->setColour(rgbColor(150, 90, 40));
    libObjectElement element(material, true);
    element.setName("Oak Floor");
    element.setKind(8);
    // A fixture without a plan block: placed, it draws its outline.
    auto stool = std::make_shared<baseSymbol>(nullptr);
    stool->setDimension(0, 30);
    stool->setDimension(1, 22);
    stool->setDimension(2, 36);
    stool->setSymbolKind(0);
    stool->setName("Stool");
    libSymbolElement fixture(stool);
    fixture.setName("Stool");
    fixture.setKind(0);
    // A second material the search for "oak" must not list.
    auto pine = std::make_shared<matDesc>();
    pine->setName("Pine Door");
    libObjectElement pineDoor(pine, true);
    pineDoor.setName("Pine Door");
    pineDoor.setKind(8);
    std::string failure;
    const auto userLibrary = road::fillUserLibrary(
        session, {{&element, {"Floors"}}, {&fixture, {"Fixtures"}}, {&pineDoor, {"Doors"}}}, failure);
    ASSERT_TRUE(userLibrary.has_value()) << failure;
    const std::vector<std::string> rowsBefore = libraryRows(*userLibrary);
    ASSERT_EQ(rowsBefore.size(), 3u);

    std::optional<road::Screenshot> empty;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    road::menu(session, "l", "l");
    session.settle();
    // The pane is widened to read the long category names.
    std::optional<road::TextMatch> root;
    const auto docked = session.screenshotWhen([&](const road::Screenshot& shot) {
        root = road::findText(shot, "Import", road::Rect{shot.width / 2, 0, shot.width, shot.height / 3});
        return root.has_value();
    });
    ASSERT_TRUE(docked.has_value() && root.has_value()) << "no docked library browser";
    road::widenDockedBrowser(session, *docked, *root);
    // A click on "Export" moves the selection off the root (whose highlight
    // lies against the first category); "Export" is then read where it was.
    std::optional<road::TextMatch> exportLabel;
    {
        const auto shot = session.screenshot();
        ASSERT_TRUE(shot.has_value());
        exportLabel = road::findText(*shot, "Export", road::Rect{shot->width / 2, 0, shot->width, shot->height});
        ASSERT_TRUE(exportLabel.has_value()) << "no \"Export\" category";
        session.click(exportLabel->x + exportLabel->width / 2, exportLabel->y + exportLabel->height / 2);
        session.settle();
    }
    const std::vector<std::string> categories = {"Tovel Wendmark Libraries", "Manufacturer Libraries",
                                                 "User Libraries", "Import", "Export"};
    std::vector<road::TextMatch> found;
    std::string missing;
    const auto shown = session.screenshotWhen([&](const road::Screenshot& shot) {
        found.clear();
        missing.clear();
        for (const std::string& text : categories) {
            if (text == "Export") {
                found.push_back(*exportLabel);
                continue;
            }
            auto match = road::findText(shot, text, road::Rect{shot.width / 2, 0, shot.width, shot.height});
            if (!match && text == categories.front()) {
                match = labelAbove(shot, "Manufacturer Libraries", "User Libraries");
            }
            if (match) {
                found.push_back(*match);
            } else {
                missing += " \"" + text + "\"";
            }
        }
        return missing.empty();
    });
    ASSERT_TRUE(shown.has_value());
    keepPicture(*shown, "library-browser.png");
    ASSERT_EQ(found.size(), categories.size()) << "the browser does not show" << missing;
    for (size_t i = 1; i < found.size(); ++i) {
        EXPECT_GT(found[i].y, found[i - 1].y) << categories[i] << " below " << categories[i - 1];
        EXPECT_NEAR(found[i].x, found[0].x, 2) << "the categories are siblings";
    }
    const int treeLeft = found[0].x;

    // Library > Library Search..., "oak", Search; the row it lists picked.
    std::string searchFailure;
    const auto search = road::searchAndPickFirst(session, "oak", "Oak Floor", "library-browser-search.png", searchFailure);
    ASSERT_TRUE(search.has_value()) << searchFailure;
    // The user moves the window aside; under the list it counts the one find.
    const auto placedBox = road::searchWindowBox(session, *search);
    ASSERT_TRUE(placedBox.has_value());
    session.xdotool({"windowmove", "--sync", *search, std::to_string(std::max(0, placedBox->left - 180)),
                     std::to_string(std::max(0, placedBox->top - 120))});
    session.settle();
    const auto searchBox = road::searchWindowBox(session, *search);
    ASSERT_TRUE(searchBox.has_value());
    std::optional<road::TextMatch> count;
    std::optional<road::TextMatch> closeButton;
    session.screenshotWhen([&](const road::Screenshot&) {
        const auto withDialogs = session.screenshotWithMenus();
        if (!withDialogs) {
            return false;
        }
        withDialogs->savePng(fs::path(OLVARO_ROAD_ARTIFACTS) / "library-search-count.png");
        // The count stands at the top of the results, which may lie above
        // the place the window manager gives by up to a title bar's height.
        const road::Rect window{searchBox->left, std::max(0, searchBox->top - 40), searchBox->right, searchBox->bottom};
        count = road::findText(*withDialogs, "Number Of Items: 1", window);
        // The button's label, read below the count, where the buttons stand.
        if (count) {
            const road::Rect buttons{searchBox->left, count->y + count->height, searchBox->right, searchBox->bottom};
            closeButton = road::findText(*withDialogs, "Close", buttons, 0.1);
        }
        return count.has_value() && closeButton.has_value();
    });
    EXPECT_GT(std::abs(searchBox->left - placedBox->left) + std::abs(searchBox->top - placedBox->top), 50)
        << "the window did not move";
    ASSERT_TRUE(count.has_value()) << "the search window does not show \"Number Of Items: 1\"";
    ASSERT_TRUE(closeButton.has_value());
    // "Close" closes it; opened again, it stands where it closed.
    session.click(closeButton->x + closeButton->width / 2, closeButton->y + closeButton->height / 2);
    session.settle();
    EXPECT_FALSE(session.waitForWindow("^Library Search$", 1500ms).has_value()) << "the search window stays";
    road::menu(session, "l", "s");
    const auto reopened = session.waitForWindow("^Library Search$", 10s);
    ASSERT_TRUE(reopened.has_value()) << "Library > Library Search... opens no window";
    session.settle(1000ms);
    const auto reopenedBox = road::searchWindowBox(session, *reopened);
    ASSERT_TRUE(reopenedBox.has_value());
    EXPECT_NEAR(reopenedBox->left, searchBox->left, 2);
    EXPECT_NEAR(reopenedBox->top, searchBox->top, 2);
    // The search window goes; the tree shows the selected material.
    session.xdotool({"windowunmap", *reopened});
    session.settle();
    // The tree opens "Floors" under "User Libraries" and selects the item
    // under it (drawn in the highlight's colours, so found by them); the
    // thumbnail pane and the preview show the material's colour.
    std::optional<road::TextMatch> floors;
    std::optional<road::TextMatch> oakFloor;
    int highlighted = 0;
    std::vector<std::pair<int, int>> colourRuns;
    const auto selected = session.screenshotWhen([&](const road::Screenshot& shot) {
        floors = road::findText(shot, "Floors", road::Rect{treeLeft - 40, 0, shot.width, shot.height});
        if (!floors) {
            return false;
        }
        const int rowHeight = found[3].y - found[2].y;
        highlighted = 0;
        for (int y = floors->y + rowHeight / 2; y < floors->y + rowHeight + rowHeight / 2; ++y) {
            for (int x = floors->x + 4; x < floors->x + 120 && x < shot.width; ++x) {
                highlighted += road::nearColour(shot.at(x, y), 0x3584E4, 90) ? 1 : 0;
            }
        }
        colourRuns.clear();
        const int column = (treeLeft + shot.width) / 2;
        for (int y = 0; y < shot.height; ++y) {
            const bool coloured = road::nearColour(shot.at(column, y), 0x965A28, 40);
            if (coloured && (colourRuns.empty() || colourRuns.back().second != y - 1)) {
                colourRuns.emplace_back(y, y);
            } else if (coloured) {
                colourRuns.back().second = y;
            }
        }
        oakFloor = findSelectedLabel(shot, "Oak Floor",
                                     road::Rect{floors->x, floors->y + rowHeight / 2, shot.width / 2 + shot.width / 3,
                                                floors->y + rowHeight + rowHeight / 2},
                                     0x3584E4);
        return highlighted > 200 && colourRuns.size() >= 2 && oakFloor.has_value();
    });
    ASSERT_TRUE(selected.has_value());
    keepPicture(*selected, "library-browser-selected.png");
    ASSERT_TRUE(floors.has_value()) << "the tree does not open the folder \"Floors\"";
    EXPECT_GT(floors->x, treeLeft) << "inside User Libraries";
    EXPECT_GT(floors->y, found[2].y) << "under User Libraries";
    EXPECT_GT(highlighted, 200) << "no item selected under \"Floors\"";
    ASSERT_TRUE(oakFloor.has_value()) << "the tree does not show \"Oak Floor\" under \"Floors\"";
    EXPECT_GT(oakFloor->x, floors->x) << "inside \"Floors\"";
    int behindLabel = 0;
    for (int y = oakFloor->y; y < oakFloor->y + oakFloor->height; ++y) {
        for (int x = oakFloor->x; x < oakFloor->x + oakFloor->width; ++x) {
            behindLabel += road::nearColour(selected->at(x, y), 0x3584E4, 90) ? 1 : 0;
        }
    }
    EXPECT_GT(2 * behindLabel, oakFloor->width * oakFloor->height)
        << "\"Oak Floor\" is the selected row";
    ASSERT_GE(colourRuns.size(), 2u) << "the thumbnail and the preview of the material";
    for (const auto& [top, bottom] : colourRuns) {
        EXPECT_GT(bottom - top, 20) << "a picture of the material, not a stray pixel";
        EXPECT_GT(top, floors->y) << "below the tree";
    }

    // Library > Library Search... again, "stool": picking the fixture starts
    // placing it, and a click in the plan places it there. The material's
    // pick left its command for when the pointer comes back into the plan:
    // the pointer goes there first.
    {
        const auto shot = session.screenshot();
        ASSERT_TRUE(shot.has_value());
        const road::Box plan = road::planCanvas(*shot);
        session.moveMouse((plan.left + plan.right) / 2, (plan.top + plan.bottom) / 2);
        session.settle();
    }
    const auto again = road::searchAndPickFirst(session, "stool", "Stool", "library-browser-search-stool.png", searchFailure);
    ASSERT_TRUE(again.has_value()) << searchFailure;
    session.xdotool({"windowunmap", *again});
    session.settle();
    const auto beforeStool = session.screenshot();
    ASSERT_TRUE(beforeStool.has_value());
    const road::Box canvas = road::planCanvas(*beforeStool);
    // Left in the canvas, clear of the docked browser.
    const auto placing =
        road::clickToPlace(session, canvas.left + (canvas.right - canvas.left) / 4, (canvas.top + canvas.bottom) / 2);
    ASSERT_TRUE(placing.has_value());
    keepPicture(placing->after, "library-browser-placed.png");
    EXPECT_GT(road::differingPixels(placing->before, placing->after, canvas), 100)
        << "nothing drawn where the stool was placed";
    const fs::path saved = session.folder() / "plans" / "stool.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    std::vector<std::pair<int16_t, std::string>> objects;
    EXPECT_EQ(road::visitSavedFirstFloor(saved,
                                         [&](plan& floor) {
                                             const auto& cabinets = floor.getCabinets();
                                             for (int32_t i = 0; i < cabinets.size(); ++i) {
                                                 if (const cabinet* each = cabinets.getAt(i)) {
                                                     const auto* symbol = dynamic_cast<const SymbolObject*>(each);
                                                     objects.emplace_back(
                                                         each->which(),
                                                         symbol != nullptr && symbol->getLinkedSymbol() != nullptr
                                                             ? symbol->getLinkedSymbol()->getName()
                                                             : std::string());
                                                 }
                                             }
                                         }),
              "");
    EXPECT_EQ(objects, (std::vector<std::pair<int16_t, std::string>>{{123, "Stool"}}))
        << "the saved plan holds the placed stool";

    exitProgram(session, *frame);
    const auto status = session.waitForProgramExit(20s);
    ASSERT_TRUE(status.has_value()) << "the program did not end after File > Exit";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(libraryRows(*userLibrary), rowsBefore) << "the library keeps its rows";
}
