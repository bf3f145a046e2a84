// A user draws four walls, builds a new floor over them with Build > Floor >
// Build New Floor..., derived from the first floor (the question's first
// answer), which copies the four walls up to it; the saved plan holds
// on floor 2 the ceiling of the room below and the floor of its own room,
// the ceiling of that room on top, and the attic floor as its topmost plan.
// A wall moved and the plan saved again still leave one attic floor.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/plan.h"
#include "platform/platForm.h"
#include "road/FileDialogs.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "wall/Wall.h"

namespace fs = std::filesystem;

namespace {

// What a saved plan holds above its first floor.
struct SavedFloors {
    std::string why;
    int32_t floorCount = 0;
    int32_t attics = 0;
    bool topmostIsAttic = false;
    // The platform kinds on floor 2, in list order.
    std::vector<int32_t> secondFloorKinds;
    // The ends of floor 2's walls, in list order.
    std::vector<double> secondFloorWallEnds;
};

SavedFloors readSavedFloors(const fs::path& path)
{
    SavedFloors saved;
    saved.why = road::visitSavedPlan(path, [&saved](Document& document, plan&) {
        saved.floorCount = document.getFloorCount();
        const plan* topmost = nullptr;
        for (int32_t f = 1; f < document.getFloorCount(); ++f) {
            if (const plan* floor = document.getFloorPlan(f)) {
                topmost = floor;
                saved.attics += floor->isAtticFloor() ? 1 : 0;
            }
        }
        saved.topmostIsAttic = topmost != nullptr && topmost->isAtticFloor();
        if (plan* second = document.getFloorPlan(2)) {
            SparsePtrArray<Wall*>& walls = second->getWalls();
            for (int32_t i = 0; i < walls.size(); ++i) {
                if (const Wall* wall = walls.getAt(i)) {
                    for (const int16_t end : {0, 1}) {
                        saved.secondFloorWallEnds.push_back(wall->getEndPoint(end).x);
                        saved.secondFloorWallEnds.push_back(wall->getEndPoint(end).y);
                    }
                }
            }
            SparsePtrArray<platForm*>& platforms = second->getPlatforms();
            for (int32_t i = 0; i < platforms.size(); ++i) {
                if (const platForm* p = platforms.getAt(i)) {
                    saved.secondFloorKinds.push_back(p->getPlatKind());
                }
            }
        }
    });
    return saved;
}

int countKind(const std::vector<int32_t>& kinds, int32_t kind)
{
    int n = 0;
    for (const int32_t k : kinds) {
        n += k == kind ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(NewFloorRoad, ANewFloorOverFourWallsGetsItsPlatformsAndOneAtticFloorAboveIt)
{
    road::RoadSession session("road-new-floor");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    const std::vector<road::WallDrag> rectangle =
        road::wallsRound({{cx - 200, cy - 120}, {cx + 200, cy - 120}, {cx + 200, cy + 120}, {cx - 200, cy + 120}});
    road::drawStraightWalls(session, rectangle);

    // Build > Floor > Build New Floor...: the new floor derived from the first, as its question offers first:
    // the first floor's outer walls copied up.
    ASSERT_TRUE(road::buildNewFloorFromBelow(session)) << "Build New Floor asked nothing";

    const fs::path folder = session.folder() / "plans";
    const fs::path path = folder / "two-floors.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, path)) << session.windowName(*frame);
    session.settle();
    const SavedFloors first = readSavedFloors(path);
    ASSERT_EQ(first.why, "");
    EXPECT_EQ(countKind(first.secondFloorKinds, platForm::kCeilingBelow), 1) << "the floor-1 room's ceiling";
    EXPECT_EQ(countKind(first.secondFloorKinds, platForm::kFloor), 1) << "the floor of floor 2's room";
    EXPECT_EQ(countKind(first.secondFloorKinds, platForm::kTopCeiling), 1) << "floor 2's room's ceiling";
    EXPECT_EQ(first.secondFloorKinds.size(), 3u);
    EXPECT_EQ(first.secondFloorWallEnds.size(), 16u) << "four walls on floor 2";
    EXPECT_EQ(first.floorCount, 4) << "floors 1 and 2 and the attic";
    EXPECT_TRUE(first.topmostIsAttic);
    EXPECT_EQ(first.attics, 1);

    // The top wall of floor 2 moved 48 pixels up by its middle handle, and
    // the plan saved again: still one attic floor, on top.
    // Edit > Select Objects.
    session.xdotool({"windowactivate", "--sync", *frame});
    session.settle(std::chrono::milliseconds(1000));
    road::menu(session, "e", "s");
    session.settle(std::chrono::milliseconds(1000));
    session.keys({"Return"});
    session.settle();
    session.click(cx, cy - 120);
    session.settle();
    session.waitPastDoubleClick();
    session.press(cx, cy - 120);
    session.moveHeld(cx, cy - 120, cx, cy - 168);
    session.release();
    session.settle();
    ASSERT_TRUE(road::saveOverItself(session, path)) << "File > Save did not write the plan";
    const SavedFloors again = readSavedFloors(path);
    ASSERT_EQ(again.why, "");
    EXPECT_EQ(again.secondFloorWallEnds.size(), first.secondFloorWallEnds.size());
    EXPECT_NE(again.secondFloorWallEnds, first.secondFloorWallEnds) << "no wall of floor 2 was moved";
    EXPECT_EQ(again.floorCount, 4);
    EXPECT_TRUE(again.topmostIsAttic);
    EXPECT_EQ(again.attics, 1);
    EXPECT_TRUE(session.programRunning());
}
