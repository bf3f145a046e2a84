// A user draws a room on the first floor, builds the second from it,
// drags a straight stair up inside the first floor's room, selects it and
// chooses Auto Stairwell from its context menu: the saved plan's second
// floor holds the stairwell walls round the stair, an open-below room
// labelled "STAIRWELL" over it, and its floor is open there.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "platform/platForm.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "rooms/room.h"
#include "stairs/stairSection.h"
#include "text/textObj.h"
#include "wall/Wall.h"

namespace fs = std::filesystem;

namespace {

struct SavedStairwell {
    std::string why;
    int32_t secondFloorWalls = 0;
    int32_t stairwellLabels = 0;
    int16_t roomTypeOverStair = -1;
    bool floorOverStair = true;
    bool floorBesideStair = false;
    int32_t floorHoles = 0;
    bool stairFound = false;
};

int32_t countWalls(plan& floor)
{
    int32_t count = 0;
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        count += walls.getAt(i) != nullptr ? 1 : 0;
    }
    return count;
}

bool buildsFloorAt(plan& floor, const Location2& point)
{
    const platForm* found = findPlanPlatformAt(floor, point, 2);
    return found != nullptr && !found->hasPlatFlag(platForm::kNoFaces);
}

SavedStairwell readSavedStairwell(const fs::path& path)
{
    SavedStairwell saved;
    saved.why = road::visitSavedPlan(path, [&saved](Document& document, plan& first) {
        plan* second = document.getFloorPlan(2);
        const stairSection* stair = nullptr;
        SparsePtrArray<lobject*>& objects = first.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size() && stair == nullptr; ++i) {
            stair = dynamic_cast<const stairSection*>(objects.getAt(i));
        }
        if (second == nullptr || stair == nullptr) {
            return;
        }
        saved.stairFound = true;
        saved.secondFloorWalls = countWalls(*second);
        SparsePtrArray<lobject*>& above = second->getPicture().getObjectList();
        for (int32_t i = 0; i < above.size(); ++i) {
            const auto* text = dynamic_cast<const textObj*>(above.getAt(i));
            saved.stairwellLabels += text != nullptr && text->getText() == "STAIRWELL" ? 1 : 0;
        }
        const Location2 a = stair->getEndPoint(0);
        const Location2 b = stair->getEndPoint(1);
        const Location2 middle{0.5 * (a.x + b.x), 0.5 * (a.y + b.y)};
        if (room* over = room::findAt(*second, middle)) {
            saved.roomTypeOverStair = over->getRoomType();
        }
        // Beside the stair, a band width off its middle to one side.
        const double off = stair->getWidth();
        const Location2 beside{middle.x, middle.y + off};
        saved.floorOverStair = buildsFloorAt(*second, middle);
        saved.floorBesideStair = buildsFloorAt(*second, beside);
        SparsePtrArray<platForm*>& platforms = second->getPlatforms();
        for (int32_t i = 0; i < platforms.size(); ++i) {
            platForm* p = platforms.getAt(i);
            if (p != nullptr && p->getPlatKind() == platForm::kFloor && !p->hasPlatFlag(platForm::kNoFaces)) {
                saved.floorHoles += p->countHoles();
            }
        }
    });
    return saved;
}

} // namespace

TEST(StairwellRoad, AutoStairwellOverADrawnStairOpensTheFloorAboveAndLabelsTheStairwell)
{
    road::RoadSession session("road-stairwell");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    const std::vector<road::WallDrag> rectangle =
        road::wallsRound({{cx - 260, cy - 160}, {cx + 260, cy - 160}, {cx + 260, cy + 160}, {cx - 260, cy + 160}});
    road::drawStraightWalls(session, rectangle);
    // Build New Floor (its walls derived from the room below), back down to
    // floor 1, and the stair dragged from left to right through the middle.
    road::dragStairUnderNewFloor(session, cx, cy);

    const fs::path folder = session.folder() / "plans";
    const fs::path before = folder / "before-stairwell.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, before)) << session.windowName(*frame);
    const SavedStairwell drawn = readSavedStairwell(before);
    ASSERT_EQ(drawn.why, "");
    ASSERT_TRUE(drawn.stairFound) << "no stair on floor 1 or no floor 2";
    EXPECT_EQ(drawn.secondFloorWalls, 4);
    EXPECT_TRUE(drawn.floorOverStair) << "a drawn stair alone leaves the floor above whole";

    // Edit > Select Objects, a click on the stair's band off its walk line,
    // then its context menu's Auto Stairwell.
    std::vector<std::string> told;
    ASSERT_EQ(road::chooseAutoStairwellAt(session, cx, cy - 8, told), "");
    EXPECT_TRUE(told.empty()) << told.front();

    const fs::path after = folder / "stairwell.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, after)) << session.windowName(*frame);
    const SavedStairwell made = readSavedStairwell(after);
    ASSERT_EQ(made.why, "");
    ASSERT_TRUE(made.stairFound);
    EXPECT_EQ(made.secondFloorWalls, 8) << "four stairwell walls round the stair";
    EXPECT_EQ(made.stairwellLabels, 1);
    EXPECT_EQ(made.roomTypeOverStair, RoomType::kOpenBelow);
    EXPECT_FALSE(made.floorOverStair) << "floor 2's floor still covers the stair";
    EXPECT_TRUE(made.floorBesideStair);
    EXPECT_EQ(made.floorHoles, 1) << "floor 2's floor has no hole over the stair";
    EXPECT_TRUE(session.programRunning());
}
