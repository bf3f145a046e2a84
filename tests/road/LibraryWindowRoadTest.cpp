// A window symbol of the library as a user meets it: the user library holds
// a window symbol, a red panel; four walls drawn round a rectangle of a new
// plan, the symbol found by Library > Library Search... and picked shows
// in the browser (the thumbnail draws its outline, the preview its red
// panel), and clicked onto the front wall goes into it as a window drawn
// by the symbol (the saved
// plan's window carries it, with its mesh), and 3D > Create Camera View >
// Full Overview shows the panel's red in the wall, where the same view
// showed none before.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/PanelSymbol.h"
#include "document/plan.h"
#include "library/libSymbolElement.h"
#include "materials/MaterialObject.h"
#include "openings/nwindow.h"
#include "road/LibrarySearchSteps.h"
#include "road/OverviewPicture.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/UserLibrary.h"
#include "symbols/openSymbol.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The library's kind of window elements.
constexpr int32_t kWindowElementKind = 3;

bool isPanelRed(uint32_t c)
{
    return int(c >> 16 & 255) > 150 && int(c >> 8 & 255) < 90 && int(c & 255) < 90;
}

// The panel's red pixels in the 3D picture (the sky and what stands in
// it) and the box they take.
struct RedSeen {
    int count = 0;
    road::Box box;
    road::Box house;
};
RedSeen redInOverview(const road::Screenshot& s)
{
    RedSeen seen;
    const road::Box picture = road::skyBox(s);
    seen.house = road::nonSkyBox(s, picture);
    if (picture.empty()) {
        return seen;
    }
    seen.box = {picture.right + 1, picture.bottom + 1, picture.left - 1, picture.top - 1};
    for (int y = picture.top; y <= picture.bottom; ++y) {
        for (int x = picture.left; x <= picture.right; ++x) {
            if (isPanelRed(s.at(x, y))) {
                ++seen.count;
                seen.box = {std::min(seen.box.left, x), std::min(seen.box.top, y), std::max(seen.box.right, x),
                            std::max(seen.box.bottom, y)};
            }
        }
    }
    return seen;
}

// The docked browser's panes right of the plan's canvas as a pick leaves
// them: the thumbnail's line drawing of the panel (its two long sides, dark
// vertical runs) and the preview's rendered panel (its red).
struct PanesSeen {
    int sides = 0;     // dark vertical runs of 60 pixels or more, above the red
    int apart = 0;     // from the first such run to the last
    int longest = 0;   // the longest run's length
    int red = 0;
    road::Box redBox;
};
PanesSeen pickedPanesSeen(const road::Screenshot& s, int left)
{
    PanesSeen seen;
    seen.redBox = {s.width, s.height, -1, -1};
    for (int y = 0; y < s.height; ++y) {
        for (int x = left; x < s.width; ++x) {
            const uint32_t c = s.at(x, y);
            if (int(c >> 16 & 255) > 100 && int(c >> 8 & 255) < 60 && int(c & 255) < 60) {
                ++seen.red;
                seen.redBox = {std::min(seen.redBox.left, x), std::min(seen.redBox.top, y),
                               std::max(seen.redBox.right, x), std::max(seen.redBox.bottom, y)};
            }
        }
    }
    const int above = seen.red > 0 ? seen.redBox.top : s.height;
    int first = -1;
    int last = -1;
    int previous = -2;
    for (int x = left; x < s.width; ++x) {
        int run = 0;
        int longest = 0;
        for (int y = 0; y < above; ++y) {
            run = road::nearColour(s.at(x, y), 0x000000, 120) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest < 60) {
            continue;
        }
        // A line two pixels wide is one side.
        seen.sides += x == previous + 1 ? 0 : 1;
        previous = x;
        first = first < 0 ? x : first;
        last = x;
        seen.longest = std::max(seen.longest, longest);
    }
    seen.apart = first >= 0 ? last - first : 0;
    return seen;
}

// The overview once its whole house shows inside the window.
std::optional<road::Screenshot> houseShown(road::RoadSession& session)
{
    session.moveOffWindow();
    session.settle();
    return session.screenshotWhen([](const road::Screenshot& s) {
        const road::Box picture = road::skyBox(s);
        return !picture.empty() && road::liesInside(road::nonSkyBox(s, picture), picture, 3);
    });
}

struct SavedSymbolWindows {
    std::string why;
    int windows = 0;
    int drawnBySymbol = 0;
    int withMesh = 0;
    double width = 0.0;
};

SavedSymbolWindows readSymbolWindows(const fs::path& path)
{
    SavedSymbolWindows saved;
    saved.why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            const Wall* wall = floor.getWalls().getAt(i);
            if (wall == nullptr) {
                continue;
            }
            for (lobject* object : wall->getOpeningList()) {
                const auto* window = dynamic_cast<const nwindow*>(object);
                if (window == nullptr || window->which() != 10) {
                    continue;
                }
                ++saved.windows;
                saved.width = window->getWidth();
                if (const openSymbol* symbol = window->getOpeningSymbol()) {
                    ++saved.drawnBySymbol;
                    saved.withMesh += symbol->getMesh(true) != nullptr ? 1 : 0;
                }
            }
        }
    });
    return saved;
}

} // namespace

TEST(LibraryWindowRoad, AWindowSymbolFromTheLibraryClickedIntoAWallShowsItsPanelInTheOverview)
{
    road::RoadSession session("road-library-window");
    ASSERT_TRUE(session.ready()) << session.failure();
    // The symbol, made in inches: a panel 36 wide and 48 high whose faces
    // take its own plain red. The new plan measures in centimetres, where it
    // stands 90 wide.
    auto panel = std::make_shared<openSymbol>(nullptr);
    testing_support::shapeAsPanel(*panel, 36.0, 4.0, 48.0, MaterialObject::kUseDefault, nullptr);
    panel->setSymbolKind(kWindowElementKind);
    testing_support::colourPanel(*panel, "Panel Red", rgbColor(255, 0, 0));
    libSymbolElement element(panel);
    element.setName("Red Panel Window");
    element.setKind(kWindowElementKind);
    element.setMetric(false);
    element.syncWithSymbol();
    std::string failure;
    ASSERT_TRUE(road::fillUserLibrary(session, {{&element, {"Windows"}}}, failure).has_value()) << failure;

    std::optional<road::Screenshot> empty;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const auto docked = road::showDockedBrowser(session);
    ASSERT_TRUE(docked.has_value()) << "no docked library browser";
    const road::Box canvas = road::planCanvas(*docked);
    ASSERT_FALSE(canvas.empty());
    const int cx = (canvas.left + canvas.right) / 2;
    const int cy = (canvas.top + canvas.bottom) / 2;
    const int hx = std::min(160, (canvas.right - canvas.left) / 3);
    const int hy = std::min(100, (canvas.bottom - canvas.top) / 3);
    road::drawStraightWalls(
        session, road::wallsRound({{cx - hx, cy - hy}, {cx + hx, cy - hy}, {cx + hx, cy + hy}, {cx - hx, cy + hy}}));
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path saved = folder / "library-window.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);

    // The walls in the Full Overview: no red yet.
    road::chooseCreateCameraView(session, "o");
    const std::string overview = "library-window: Orthographic Full Overview";
    ASSERT_NE(session.waitForNameHolding(*frame, overview, 15s).find(overview), std::string::npos)
        << session.windowName(*frame);
    const auto before = houseShown(session);
    ASSERT_TRUE(before.has_value()) << "the overview does not show the house";
    EXPECT_TRUE(before->savePng(road::artifactFolder() / "library-window-before.png"));
    const RedSeen bare = redInOverview(*before);
    ASSERT_FALSE(bare.house.empty());
    EXPECT_EQ(bare.count, 0) << "red in the overview before the window";

    // Back in the plan: the symbol found, picked and clicked onto the
    // middle of the front wall. Picked, the browser's thumbnail draws the
    // panel's outline from the front, 36 by 48, and its preview the red
    // panel below it, where both panes were empty.
    ASSERT_TRUE(road::clickTab(session, "library-window: Floor Plan"));
    session.settle();
    session.moveMouse(cx, cy);
    session.settle();
    // The browser's panes lie left of its tree's labels by less than the
    // tree's indent, right of the plan window's scroll bar.
    const auto importLabel =
        road::findText(*docked, "Import", road::Rect{docked->width / 2, 0, docked->width, docked->height / 3});
    ASSERT_TRUE(importLabel.has_value());
    const int browserLeft = importLabel->x - 70;
    {
        const auto unpicked = session.screenshot();
        ASSERT_TRUE(unpicked.has_value());
        const PanesSeen empty = pickedPanesSeen(*unpicked, browserLeft);
        EXPECT_EQ(empty.sides, 0) << "a drawing in the browser before the pick";
        EXPECT_EQ(empty.red, 0) << "red in the browser before the pick";
    }
    const auto search =
        road::searchAndPickFirst(session, "red panel", "Red Panel Window", "library-window-search.png", failure);
    ASSERT_TRUE(search.has_value()) << failure;
    session.xdotool({"windowunmap", *search});
    session.settle();
    {
        const auto shown = session.screenshotWhen([browserLeft](const road::Screenshot& s) {
            const PanesSeen panes = pickedPanesSeen(s, browserLeft);
            return panes.sides == 2 && panes.red > 2000;
        });
        const auto picked = shown.has_value() ? shown : session.screenshot();
        ASSERT_TRUE(picked.has_value());
        EXPECT_TRUE(picked->savePng(road::artifactFolder() / "library-window-browser.png"));
        const PanesSeen panes = pickedPanesSeen(*picked, browserLeft);
        EXPECT_EQ(panes.sides, 2) << "the thumbnail does not draw the panel's two sides";
        if (panes.sides == 2) {
            EXPECT_NEAR(double(panes.apart) / panes.longest, 36.0 / 48.0, 0.12)
                << panes.apart << " apart, " << panes.longest << " long";
        }
        EXPECT_GT(panes.red, 2000) << "the preview shows no red panel";
        if (panes.red > 0) {
            const road::Box& red = panes.redBox;
            const int spanned = (red.right - red.left + 1) * (red.bottom - red.top + 1);
            EXPECT_GT(panes.red, spanned * 6 / 10) << "the red is no panel";
            EXPECT_GT(red.bottom - red.top, red.right - red.left) << "the panel stands taller than wide";
        }
    }
    session.moveMouse(cx, cy);
    session.settle();
    session.click(cx, cy + hy);
    session.settle();
    road::menu(session, "f", "s");
    session.settle();
    const SavedSymbolWindows placed = readSymbolWindows(saved);
    ASSERT_EQ(placed.why, "");
    ASSERT_EQ(placed.windows, 1) << "no window went into the wall";
    EXPECT_EQ(placed.drawnBySymbol, 1) << "the window is not drawn by the library's symbol";
    EXPECT_EQ(placed.withMesh, 1) << "the window's symbol has no mesh";
    EXPECT_NEAR(placed.width, 90.0, 0.01) << "the window is not as wide as its symbol";

    // The overview again: the panel's red stands in the front wall, in the
    // house's picture.
    ASSERT_TRUE(road::clickTab(session, overview));
    const auto after = session.screenshotWhen([](const road::Screenshot& s) { return redInOverview(s).count > 40; });
    const auto seenShot = after.has_value() ? after : houseShown(session);
    ASSERT_TRUE(seenShot.has_value());
    EXPECT_TRUE(seenShot->savePng(road::artifactFolder() / "library-window-after.png"));
    const RedSeen withWindow = redInOverview(*seenShot);
    EXPECT_GT(withWindow.count, 40) << "the overview shows no panel in the wall";
    if (withWindow.count > 0) {
        EXPECT_TRUE(road::liesInside(withWindow.box, withWindow.house, 0)) << "the red is not in the house";
        // One panel filling its hole: the red is most of the box it spans
        // (its top and bottom run aslant in the view).
        const road::Box& red = withWindow.box;
        const int spanned = (red.right - red.left + 1) * (red.bottom - red.top + 1);
        EXPECT_GT(withWindow.count, spanned * 6 / 10) << "the red does not fill the box it spans";
        // The front wall is the near one: the panel shows in the house's
        // lower half.
        EXPECT_GT((red.top + red.bottom) / 2, (withWindow.house.top + withWindow.house.bottom) / 2);
    }
    EXPECT_TRUE(session.programRunning());
}
