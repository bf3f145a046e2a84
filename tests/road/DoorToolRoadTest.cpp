// A user places a hinged door in a wall in the real program: a wall drawn
// with Build > Wall > Straight Wall, then Build > Door > Hinged Door and a
// click on the wall. The plan shows the door's leaf standing open from one
// jamb with its swing arc, a quarter circle as wide as the door, on the side
// away from the wall's outside; the plan saved and read back holds the door
// open to 90 degrees, hinged at its first jamb.
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/plan.h"
#include "openings/door.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "wall/Wall.h"

namespace fs = std::filesystem;

namespace {

struct SavedDoor {
    std::string why;
    int doors = 0;
    double width = 0.0;
    double angle = -1.0;
    int16_t hinge = -1;
    int16_t swing = -1;
    int16_t wallClass = -1;
    int16_t type = -1;
    // Whether the swing-side face lies above the other on the screen
    // (greater plan y).
    bool swingFaceAbove = false;
};

SavedDoor readDoor(const fs::path& path)
{
    SavedDoor saved;
    saved.why = road::visitSavedPlan(path, [&saved](Document&, plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            const Wall* wall = floor.getWalls().getAt(i);
            if (wall == nullptr) {
                continue;
            }
            for (const lobject* object : wall->getOpeningList()) {
                const auto* placed = dynamic_cast<const door*>(object);
                if (placed == nullptr) {
                    continue;
                }
                ++saved.doors;
                saved.width = placed->getWidth();
                saved.angle = placed->getSwingAngle();
                saved.hinge = placed->getStoredHingeSide();
                saved.swing = placed->getSwingSide();
                saved.wallClass = placed->getSide();
                saved.type = placed->getDoorKind();
                saved.swingFaceAbove = placed->getJambPoint(0, saved.swing).y >
                                       placed->getJambPoint(0, static_cast<int16_t>(1 - saved.swing)).y;
            }
        }
    });
    return saved;
}

// How many of the points at the angles (degrees from the wall's direction,
// turned toward `down` on the screen) on the circle about the pivot are
// drawn, within a pixel.
int drawnOnArc(const road::Screenshot& shot, int pivotX, int pivotY, double radius, bool down, bool toRight)
{
    int drawn = 0;
    for (int degrees = 20; degrees <= 70; degrees += 10) {
        const double a = degrees * 3.141592653589793 / 180.0;
        const int x = pivotX + static_cast<int>(std::lround((toRight ? 1.0 : -1.0) * radius * std::cos(a)));
        const int y = pivotY + static_cast<int>(std::lround((down ? 1.0 : -1.0) * radius * std::sin(a)));
        bool near = false;
        for (int dx = -1; dx <= 1 && !near; ++dx) {
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                near = road::isDrawn(shot, x + dx, y + dy);
            }
        }
        drawn += near ? 1 : 0;
    }
    return drawn;
}

} // namespace

TEST(DoorToolRoad, AHingedDoorClickedOnAWallShowsItsLeafAndSwingArcAndIsSavedOpenTo90Degrees)
{
    road::RoadSession session("road-doortool");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;

    // A wall of ten feet, drawn from left to right (3.2 pixels to the inch).
    road::drawStraightWalls(session, {{cx - 192, cy, cx + 192, cy}});
    session.moveOffWindow();
    session.settle();
    const auto before = session.screenshot();
    ASSERT_TRUE(before.has_value());
    int top = -1;
    int bottom = -1;
    for (int y = cy - 40; y <= cy + 40; ++y) {
        if (road::isDrawn(*before, cx, y)) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    ASSERT_GT(bottom, top) << "no wall outlines across the middle of the drawn wall";

    // Build > Door > Hinged Door (the Build menu gives D to Deck and to
    // Door: the second D moves on to Door, Right opens it), a click on the
    // middle of the wall.
    session.chooseMenu({"alt+b", "d", "d", "Right", "d"});
    session.settle();
    session.click(cx, cy);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto placed = session.screenshot();
    ASSERT_TRUE(placed.has_value());
    EXPECT_TRUE(placed->savePng(road::artifactFolder() / "door-tool-placed.png"));

    // Inside the wall, where nothing was drawn before, the door's two jambs
    // now run across it.
    const int inside = (top + bottom) / 2;
    EXPECT_TRUE(road::drawnStretches(*before, inside, cx - 150, cx + 150).empty());
    const auto jambs = road::drawnStretches(*placed, inside, cx - 150, cx + 150);
    ASSERT_EQ(jambs.size(), 2u) << "no jambs across the wall where the door was placed";
    const int jamb0 = jambs[0].first;
    const int jamb1 = jambs[1].first;
    const double width = jamb1 - jamb0;
    EXPECT_NEAR(width, 36.0 * 3.2, 6.0);

    const fs::path saved = session.folder() / "plans" / "door.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    const SavedDoor door = readDoor(saved);
    EXPECT_EQ(door.why, "");
    ASSERT_EQ(door.doors, 1);
    EXPECT_EQ(door.type, 1);
    EXPECT_EQ(door.angle, 90.0);
    EXPECT_EQ(door.hinge, 0);
    // Away from the wall's outside, when the wall has one.
    if (door.wallClass == 0 || door.wallClass == 1) {
        EXPECT_EQ(door.swing, 1 - door.wallClass);
    }

    // The arc: a quarter circle as wide as the door about the first jamb
    // (the wall runs left to right) on the swing side's face, and on no
    // other quarter.
    const bool down = !door.swingFaceAbove;
    const int face = down ? bottom : top;
    const int otherFace = down ? top : bottom;
    EXPECT_GE(drawnOnArc(*placed, jamb0, face, width, down, true), 5) << "no swing arc on the swing side";
    EXPECT_LE(drawnOnArc(*placed, jamb0, otherFace, width, !down, true), 1) << "an arc on the wall's other side";
    EXPECT_LE(drawnOnArc(*placed, jamb1, face, width, down, false), 1) << "an arc about the other jamb";
    EXPECT_LE(drawnOnArc(*before, jamb0, face, width, down, true), 0);
    // The open leaf stands square to the wall at the first jamb.
    const int leafEnd = face + (down ? 1 : -1) * static_cast<int>(width * 0.8);
    bool leaf = false;
    for (int dx = -2; dx <= 3 && !leaf; ++dx) {
        leaf = road::isDrawn(*placed, jamb0 + dx, leafEnd);
    }
    EXPECT_TRUE(leaf) << "no open leaf at the first jamb";
    EXPECT_TRUE(session.programRunning());
}
