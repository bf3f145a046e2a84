// The ceiling of a room deleted in the full overview, as a user meets it:
// Edit > Select Objects, the ceiling clicked, Edit > Delete; the overview
// shows into the room, the saved plan's room goes without its ceiling and
// shows none in 3D, and Edit > Undo brings the ceiling back into the file
// and into the overview.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/plan.h"
#include "platform/platForm.h"
#include "road/CommandChannel.h"
#include "road/OverviewPicture.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/RoofSteps.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/WallPlans.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

using road::kCopyCommand;

struct SavedCeiling {
    std::string why;
    int roomsWithoutCeiling = 0;
    int rooms = 0;
    int shownCeilings = 0; // top-storey ceilings the 3D views build
};

SavedCeiling readSavedCeiling(const fs::path& path)
{
    SavedCeiling saved;
    saved.why = road::visitSavedPlan(path, [&saved](Document&, plan& floor) {
        for (int32_t i = 0; i < floor.getRooms().size(); ++i) {
            const room* r = floor.getRooms().getAt(i);
            if (r == nullptr || !r->isWrittenAsRecord() || r->getRoomType() == RoomType::kExterior) {
                continue;
            }
            ++saved.rooms;
            saved.roomsWithoutCeiling += (r->getRoomFlags() & roomParam::kCeilingPresent) != 0 ? 1 : 0;
        }
        for (int32_t i = 0; i < floor.getPlatforms().size(); ++i) {
            const platForm* platform = floor.getPlatforms().getAt(i);
            if (platform != nullptr && platform->getPlatKind() == platForm::kTopCeiling &&
                (platform->getPlatFlags() & platForm::kExcludedFromList) == 0) {
                ++saved.shownCeilings;
            }
        }
    });
    return saved;
}

// Where the overview, looking down at the house from the front, shows the
// room's ceiling: the middle across, under a third down (the front wall
// fills the middle).
road::Point ceilingPoint(const road::Box& canvas)
{
    return road::Point{canvas.left + (canvas.right - canvas.left) * 0.5, canvas.top + (canvas.bottom - canvas.top) * 0.28};
}


} // namespace

TEST(CeilingDeletionRoad, EditDeleteOfTheCeilingInTheOverviewTakesItAwayAndUndoGivesItBack)
{
    road::RoadSession session("road-ceiling-deletion");
    ASSERT_TRUE(session.ready()) << session.failure();
    road::CommandChannel channel(session);
    const fs::path planPath = session.folder() / "box.plan";
    std::string frame;
    std::string failure;
    ASSERT_TRUE(road::openBoxPlanFullOverview(session, planPath, frame, failure).has_value()) << failure;
    ASSERT_TRUE(road::saveAgain(session, frame, planPath));
    const SavedCeiling opened = readSavedCeiling(planPath);
    ASSERT_EQ(opened.why, "");
    ASSERT_EQ(opened.rooms, 1);
    ASSERT_EQ(opened.roomsWithoutCeiling, 0);
    ASSERT_EQ(opened.shownCeilings, 1) << "the house has no ceiling to delete";

    session.moveOffWindow();
    session.settle();
    const auto before = session.screenshot();
    ASSERT_TRUE(before.has_value());
    EXPECT_TRUE(before->savePng(road::artifactFolder() / "ceiling-deletion-before.png"));
    const road::Box canvas = road::planCanvas(*before);
    ASSERT_FALSE(canvas.empty());
    const road::Point ceiling = ceilingPoint(canvas);

    // Edit > Select Objects ("&Select Objects" shares its letter with
    // "&Snap Settings"), the ceiling clicked, then Edit > Delete ("&Delete"
    // shares its letter with "Delete &Objects...").
    session.chooseMenu({"alt+e", "s", "Return"});
    session.settle();
    session.waitPastDoubleClick();
    session.click(static_cast<int>(ceiling.x), static_cast<int>(ceiling.y));
    session.settle();
    if (const auto clicked = session.screenshot()) {
        EXPECT_TRUE(clicked->savePng(road::artifactFolder() / "ceiling-deletion-selected.png"));
    }
    // Edit > Copy is offered once something is selected.
    channel.commands();
    ASSERT_TRUE(channel.enabled(kCopyCommand).value_or(false)) << "the click on the ceiling selected nothing";
    session.chooseMenu({"alt+e", "d", "Return"});
    session.settle();
    const std::vector<std::string> told = road::answerMessages(session, 1000ms);
    EXPECT_TRUE(told.empty()) << "Delete showed " << testing::PrintToString(told);
    session.moveOffWindow();
    session.settle();
    const auto deleted = session.screenshot();
    ASSERT_TRUE(deleted.has_value());
    EXPECT_TRUE(deleted->savePng(road::artifactFolder() / "ceiling-deletion-deleted.png"));
    // The overview shows into the room where the ceiling was.
    const road::Box where{static_cast<int>(ceiling.x) - 60, static_cast<int>(ceiling.y) - 30,
                          static_cast<int>(ceiling.x) + 60, static_cast<int>(ceiling.y) + 30};
    const int area = (where.right - where.left + 1) * (where.bottom - where.top + 1);
    EXPECT_GT(road::differingPixels(*before, *deleted, where), area / 4)
        << "the overview still shows the ceiling where it was";
    ASSERT_TRUE(road::saveAgain(session, frame, planPath));
    const SavedCeiling gone = readSavedCeiling(planPath);
    ASSERT_EQ(gone.why, "");
    EXPECT_EQ(gone.roomsWithoutCeiling, 1) << "the room still has its ceiling";
    EXPECT_EQ(gone.shownCeilings, 0) << "the saved plan still shows the ceiling";

    road::menu(session, "e", "u");
    session.settle();
    road::answerMessages(session, 1000ms);
    session.moveOffWindow();
    session.settle();
    const auto undone = session.screenshot();
    ASSERT_TRUE(undone.has_value());
    EXPECT_TRUE(undone->savePng(road::artifactFolder() / "ceiling-deletion-undone.png"));
    // The overview shows the ceiling again where it was, as before the deletion.
    EXPECT_LT(road::differingPixels(*before, *undone, where), area / 20)
        << "the overview does not show the ceiling again after Undo";
    ASSERT_TRUE(road::saveAgain(session, frame, planPath));
    const SavedCeiling back = readSavedCeiling(planPath);
    ASSERT_EQ(back.why, "");
    EXPECT_EQ(back.roomsWithoutCeiling, 0) << "Undo left the room without its ceiling";
    EXPECT_EQ(back.shownCeilings, 1) << "Undo did not bring the ceiling back into the plan";
}
