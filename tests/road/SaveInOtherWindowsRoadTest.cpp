// File > Save with a window in front that shows no floor plan: a materials
// list saves its plan as the plan window does, with no error and its title
// kept, and a 3D view saves without its title changing (the name the program
// gives its camera at the first drawing does not come into it). In each case the plan file is
// taken away first, so that only the save can have written the one read
// back, and it must hold the house's walls.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/plan.h"
#include "road/CommandChannel.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/WallPlans.h"
#include "shell/CommandIds.h"
#include "wall/Wall.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int kFullOverviewCommand = 395;
constexpr int kMaterialsFromAllFloorsCommand = 568;

struct OpenedHouse {
    fs::path path;
    std::string frame;
    std::string failure;
};

OpenedHouse openHouse(road::RoadSession& session)
{
    OpenedHouse house;
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    house.path = folder / "house.plan";
    if (!road::writeFourJoinedWallsInNewPlan(house.path.string(), 6.0)) {
        house.failure = "the house could not be written";
        return house;
    }
    if (!road::openPlanInSelectObjects(session, house.path, house.frame, house.failure).has_value() &&
        house.failure.empty()) {
        house.failure = "the house did not open";
    }
    return house;
}

// The number of walls on the first floor of the saved plan, or -1 when the
// file cannot be read.
int savedWallCount(const fs::path& path)
{
    int walls = -1;
    const std::string why = road::visitSavedPlan(path, [&walls](Document& document, plan&) {
        plan* floor = document.getFloorPlan(1);
        if (floor == nullptr) {
            return;
        }
        walls = 0;
        for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
            walls += floor->getWalls().getAt(i) != nullptr ? 1 : 0;
        }
    });
    return why.empty() ? walls : -1;
}

// Waits until the program is idle and no window other than the frame has
// shown for a moment; the names of those that showed.
std::string windowsShownUntilIdle(road::RoadSession& session, road::CommandChannel& channel)
{
    std::string shown;
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < until) {
        const std::string open = road::otherWindows(session);
        if (!open.empty()) {
            return open;
        }
        if (channel.running() == 0) {
            session.settle();
            return road::otherWindows(session);
        }
        std::this_thread::sleep_for(50ms);
    }
    return "(the program was still busy after 5 s)";
}


// Opens the house, then the window of the command, which must come to the
// front under the title with no message; then takes the plan file away and
// saves as save does it: no message may show, the title must stay and the
// file must hold the house's walls.
void saveInTheWindowOf(const std::string& name, int command, const std::string& title,
                       const std::function<void(road::RoadSession&, road::CommandChannel&)>& save)
{
    road::RoadSession session(name);
    ASSERT_TRUE(session.ready()) << session.failure();
    road::CommandChannel channel(session);
    const OpenedHouse house = openHouse(session);
    ASSERT_EQ(house.failure, "");

    ASSERT_TRUE(channel.run(command));
    EXPECT_TRUE(session.waitForName(house.frame, title, 20s)) << session.windowName(house.frame);
    ASSERT_EQ(windowsShownUntilIdle(session, channel), "") << "the window opened with a message";
    // The window has drawn itself (a 3D view's drawing names its camera).
    session.settle();
    EXPECT_EQ(session.windowName(house.frame), title);

    std::error_code error;
    ASSERT_TRUE(fs::remove(house.path, error)) << error.message();
    save(session, channel);
    const std::string shown = windowsShownUntilIdle(session, channel);
    if (!shown.empty()) {
        if (const auto shot = session.screenshot()) {
            shot->savePng(road::artifactFolder() / (name + "-message.png"));
        }
    }
    EXPECT_EQ(shown, "") << "the save showed a message";
    EXPECT_EQ(session.windowName(house.frame), title) << "the save changed the window's title";
    EXPECT_EQ(savedWallCount(house.path), 4) << "the plan was not saved with its four walls";
}

} // namespace

TEST(SaveInOtherWindowsRoad, SaveWithTheMaterialsListInFrontWritesThePlanWithoutAnErrorAndKeepsTheTitle)
{
    // The list's own menus and keys offer no Save; sent to the window in
    // front as a menu sends it, it must save the plan, not fail.
    saveInTheWindowOf("road-save-materials-list", kMaterialsFromAllFloorsCommand,
                      "Olvaro 9.0 - [house: Material List - Untitled]",
                      [](road::RoadSession&, road::CommandChannel& channel) { ASSERT_TRUE(channel.run(kCommandSave)); });
}

TEST(SaveInOtherWindowsRoad, AFullOverviewsTitleStaysAsTheWindowOpenedThroughFileSave)
{
    saveInTheWindowOf("road-save-overview", kFullOverviewCommand, "Olvaro 9.0 - [house: Orthographic Full Overview]",
                      [](road::RoadSession& session, road::CommandChannel&) { road::menu(session, "f", "s"); });
}
