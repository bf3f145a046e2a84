// A user places a hinged door in a wall in the real program: a wall drawn
// with Build > Wall > Straight Wall, then Build > Door > Hinged Door and a
// click on the wall. The plan shows the door's leaf standing open from one
// jamb with its swing arc, a quarter circle as wide as the door, on the side
// away from the wall's outside; the plan saved and read back holds the door
// open to 90 degrees, hinged at its first jamb. Selected in Edit > Select
// Objects, the door's swing handle dragged round to the other jamb closes
// the leaf: its arc goes, and the plan saves it closed.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/plan.h"
#include "openings/door.h"
#include "road/DoorPlans.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "wall/Wall.h"

namespace fs = std::filesystem;

namespace {

using road::PlacedDoor;
using road::SavedDoor;
using road::placeHingedDoor;
using road::readDoor;

// How many of the points at the angles (degrees from the wall's direction,
// turned toward `down` on the screen) on the circle about the pivot are
// drawn, within `near` pixels. Arcs about both jambs cross at 60 degrees, so
// a check for an arc's absence keeps to one pixel; the face row and the
// rounding of an arc drawn downward may differ by one more.
int drawnOnArc(const road::Screenshot& shot, int pivotX, int pivotY, double radius, bool down, bool toRight,
               int reach = 1)
{
    int drawn = 0;
    for (int degrees = 20; degrees <= 70; degrees += 10) {
        const double a = degrees * 3.141592653589793 / 180.0;
        const int x = pivotX + static_cast<int>(std::lround((toRight ? 1.0 : -1.0) * radius * std::cos(a)));
        const int y = pivotY + static_cast<int>(std::lround((down ? 1.0 : -1.0) * radius * std::sin(a)));
        bool near = false;
        for (int dx = -reach; dx <= reach && !near; ++dx) {
            for (int dy = -reach; dy <= reach && !near; ++dy) {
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
    PlacedDoor placedDoor;
    ASSERT_EQ(placeHingedDoor(session, placedDoor), "");
    const auto& frame = placedDoor.frame;
    const auto& placed = placedDoor.placed;
    const auto& before = placedDoor.before;
    const int top = placedDoor.top;
    const int bottom = placedDoor.bottom;
    const int jamb0 = placedDoor.jamb0;
    const int jamb1 = placedDoor.jamb1;
    const double width = placedDoor.width;
    EXPECT_TRUE(placed->savePng(road::artifactFolder() / "door-tool-placed.png"));

    const fs::path saved = session.folder() / "plans" / "door.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    const SavedDoor door = readDoor(saved);
    EXPECT_EQ(door.why, "");
    ASSERT_EQ(door.doors, 1);
    EXPECT_EQ(door.type, 1);
    EXPECT_EQ(door.angle, 90.0);
    EXPECT_EQ(door.hinge, 0);
    // 36 inches wide in an exterior wall, 30 in an interior one.
    EXPECT_NEAR(width, (door.wallClass > 1 ? 30.0 : 36.0) * 3.2, 6.0);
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

TEST(DoorToolRoad, TheSwingHandleDraggedToTheOtherJambClosesTheLeafAndItsArcGoes)
{
    road::RoadSession session("road-doorswing");
    ASSERT_TRUE(session.ready()) << session.failure();
    PlacedDoor placed;
    ASSERT_EQ(placeHingedDoor(session, placed), "");
    const int jamb0 = placed.jamb0;
    const int width = static_cast<int>(placed.width);
    // The side the leaf stands open on.
    const auto leafAt = [&](const road::Screenshot& shot, int row) {
        for (int dx = -2; dx <= 3; ++dx) {
            if (road::isDrawn(shot, jamb0 + dx, row)) {
                return true;
            }
        }
        return false;
    };
    const bool down = leafAt(*placed.placed, placed.bottom + width * 4 / 5);
    ASSERT_NE(down, leafAt(*placed.placed, placed.top - width * 4 / 5)) << "no open leaf on one side of the wall";
    const int face = down ? placed.bottom : placed.top;
    const int sense = down ? 1 : -1;
    ASSERT_GE(drawnOnArc(*placed.placed, jamb0, face, width, down, true), 5) << "no swing arc before the drag";

    // Edit > Select Objects and a click on the door, inside its wall.
    road::chooseSelectObjects(session);
    session.click(placed.cx, (placed.top + placed.bottom) / 2);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto selected = session.screenshot();
    ASSERT_TRUE(selected.has_value());
    EXPECT_TRUE(selected->savePng(road::artifactFolder() / "door-swing-selected.png"));
    // The swing handle: what the selection added beside the open leaf,
    // beyond the wall's face.
    long sumY = 0;
    long sumX = 0;
    int count = 0;
    for (int step = 20; step <= width + 12; ++step) {
        const int y = face + sense * step;
        for (int x = jamb0 - 8; x <= jamb0 + 8; ++x) {
            // The selection greys the leaf's own lines; the handle is drawn
            // where nothing was.
            if (selected->contains(x, y) && !road::isDrawn(*placed.placed, x, y) &&
                selected->at(x, y) != placed.placed->at(x, y)) {
                sumX += x;
                sumY += y;
                ++count;
            }
        }
    }
    ASSERT_GT(count, 3) << "no swing handle on the open leaf";
    const int handleX = static_cast<int>(sumX / count);
    const int handleY = static_cast<int>(sumY / count);

    // Dragged round to the other jamb on the same face: the leaf closes.
    session.waitPastDoubleClick();
    session.press(handleX, handleY);
    session.moveHeld(handleX, handleY, jamb0 + width, face, 12);
    session.release();
    session.settle();
    session.keys({"Escape"});
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto closed = session.screenshot();
    ASSERT_TRUE(closed.has_value());
    EXPECT_TRUE(closed->savePng(road::artifactFolder() / "door-swing-closed.png"));
    EXPECT_LE(drawnOnArc(*closed, jamb0, face, width, down, true), 1) << "the swing arc is still drawn";
    EXPECT_FALSE(leafAt(*closed, face + sense * width * 4 / 5)) << "the leaf still stands open";

    const fs::path saved = session.folder() / "plans" / "closed.plan";
    ASSERT_TRUE(road::saveAs(session, placed.frame, saved)) << session.windowName(placed.frame);
    const SavedDoor door = readDoor(saved);
    EXPECT_EQ(door.why, "");
    ASSERT_EQ(door.doors, 1);
    EXPECT_NEAR(door.angle, 0.0, 2.0) << "the saved leaf is not closed";
    EXPECT_EQ(door.hinge, 0) << "the leaf moved to the other jamb";
    EXPECT_TRUE(session.programRunning());
}

TEST(DoorToolRoad, ChangeSwingSideOpensTheDoorTowardTheWallsOtherFaceAndChangeHingeSideHangsItOnTheOtherJamb)
{
    road::RoadSession session("road-doorsides");
    ASSERT_TRUE(session.ready()) << session.failure();
    PlacedDoor placed;
    ASSERT_EQ(placeHingedDoor(session, placed), "");
    const int jamb0 = placed.jamb0;
    const int jamb1 = placed.jamb1;
    const int width = static_cast<int>(placed.width);
    const bool down = drawnOnArc(*placed.placed, jamb0, placed.bottom, width, true, true, 2) >= 5;
    ASSERT_NE(down, drawnOnArc(*placed.placed, jamb0, placed.top, width, false, true, 2) >= 5)
        << "no swing arc on one side of the wall";
    const fs::path folder = session.folder() / "plans";
    ASSERT_TRUE(road::saveAs(session, placed.frame, folder / "placed.plan"));
    const SavedDoor first = readDoor(folder / "placed.plan");
    ASSERT_EQ(first.doors, 1) << first.why;

    // Edit > Select Objects, a click on the door and its "Change Swing Side".
    road::chooseSelectObjects(session);
    const int inside = (placed.top + placed.bottom) / 2;
    session.click(placed.cx, inside);
    session.settle();
    ASSERT_TRUE(road::chooseFromObjectMenu(session, placed.cx, inside, "Change Swing Side"))
        << "the door's menu shows no Change Swing Side";
    session.keys({"Escape"});
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto swung = session.screenshot();
    ASSERT_TRUE(swung.has_value());
    EXPECT_TRUE(swung->savePng(road::artifactFolder() / "door-swing-side.png"));
    // The arc about the same jamb, now beyond the wall's other face.
    const int oldFace = down ? placed.bottom : placed.top;
    const int newFace = down ? placed.top : placed.bottom;
    EXPECT_GE(drawnOnArc(*swung, jamb0, newFace, width, !down, true, 2), 5) << "no arc on the wall's other side";
    EXPECT_LE(drawnOnArc(*swung, jamb0, oldFace, width, down, true), 1) << "the arc stayed where it was";
    ASSERT_TRUE(road::saveAs(session, placed.frame, folder / "swung.plan"));
    const SavedDoor flipped = readDoor(folder / "swung.plan");
    EXPECT_EQ(flipped.why, "");
    ASSERT_EQ(flipped.doors, 1);
    EXPECT_EQ(flipped.swing, 1 - first.swing) << "the saved swing side is not flipped";
    EXPECT_EQ(flipped.hinge, first.hinge);
    EXPECT_EQ(flipped.angle, 90.0);

    // "Change Opening/Hinge Side": the leaf and its arc move to the other
    // jamb, on the same face.
    session.click(placed.cx, inside);
    session.settle();
    ASSERT_TRUE(road::chooseFromObjectMenu(session, placed.cx, inside, "Change Opening/Hinge Side"))
        << "the door's menu shows no Change Opening/Hinge Side";
    session.keys({"Escape"});
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto hung = session.screenshot();
    ASSERT_TRUE(hung.has_value());
    EXPECT_TRUE(hung->savePng(road::artifactFolder() / "door-hinge-side.png"));
    EXPECT_GE(drawnOnArc(*hung, jamb1, newFace, width, !down, false, 2), 5) << "no arc about the other jamb";
    EXPECT_LE(drawnOnArc(*hung, jamb0, newFace, width, !down, true), 1) << "the arc stayed about the first jamb";
    ASSERT_TRUE(road::saveAs(session, placed.frame, folder / "hung.plan"));
    const SavedDoor moved = readDoor(folder / "hung.plan");
    EXPECT_EQ(moved.why, "");
    ASSERT_EQ(moved.doors, 1);
    EXPECT_EQ(moved.hinge, 1 - first.hinge) << "the saved hinge side is not moved";
    EXPECT_EQ(moved.swing, flipped.swing);
    EXPECT_TRUE(session.programRunning());
}

TEST(DoorToolRoad, AGarageDoorClickedOnAWallWithLessThanTwoFeetFreeIsRefusedWithItsMessage)
{
    road::RoadSession session("road-doorgarage");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    // A wall of 20 inches (3.2 pixels to the inch): less than its length is
    // free for an opening.
    road::drawStraightWalls(session, {{cx - 32, cy, cx + 32, cy}});
    session.moveOffWindow();
    session.settle();

    // Build > Door > Garage Door and a click on the wall's middle.
    session.chooseMenu({"alt+b", "d", "d", "Right", "g"});
    session.settle();
    session.click(cx, cy);
    const auto shown = road::dialogShowing(session, {"A garage door needs at least 2 feet of free wall. There is not enough room here."});
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "door-garage-refused.png"));
    EXPECT_TRUE(road::findText(*shown, "A garage door needs at least 2 feet of free wall. There is not enough room here.", {0, 0, shown->width, shown->height}, 0.1))
        << "no message that the garage door needs two feet";
    const std::vector<std::string> answered = road::answerMessages(session, std::chrono::seconds(5));
    EXPECT_EQ(answered.size(), 1u);
    session.settle();

    const fs::path saved = session.folder() / "plans" / "garage.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    const SavedDoor door = readDoor(saved);
    EXPECT_EQ(door.why, "");
    EXPECT_EQ(door.doors, 0) << "a garage door was placed";
    EXPECT_TRUE(session.programRunning());
}

// The door's size label stands beside it in the opening labels' navy: at
// its middle, out from the wall by the plan's door label offset on the side
// away from its swing when the wall is an exterior one, placed on the wall
// line when it is an interior one (the lone wall drawn here is); the saved
// plan keeps that offset and the label shown.
TEST(DoorToolRoad, APlacedDoorShowsItsSizeLabelAtItsMiddleOutFromAnExteriorWallOnTheSideAwayFromItsSwing)
{
    road::RoadSession session("road-doorlabel");
    ASSERT_TRUE(session.ready()) << session.failure();
    PlacedDoor placedDoor;
    ASSERT_EQ(placeHingedDoor(session, placedDoor), "");
    const road::Screenshot& placed = *placedDoor.placed;
    const road::Screenshot& before = *placedDoor.before;
    EXPECT_TRUE(placed.savePng(road::artifactFolder() / "door-label-placed.png"));
    const fs::path saved = session.folder() / "plans" / "door-label.plan";
    ASSERT_TRUE(road::saveAs(session, placedDoor.frame, saved)) << session.windowName(placedDoor.frame);
    const SavedDoor door = readDoor(saved);
    ASSERT_EQ(door.why, "");
    ASSERT_EQ(door.doors, 1);
    EXPECT_TRUE(door.labelShown);
    const bool exterior = door.wallClass == 0 || door.wallClass == 1;
    if (!exterior) {
        EXPECT_EQ(door.labelAcross, 0);
    } else {
        EXPECT_NE(door.labelAcross, 0);
    }

    // Label ink in bands of rows beside the wall, at the door's middle.
    const int middle = (placedDoor.jamb0 + placedDoor.jamb1) / 2;
    const int reach = static_cast<int>(placedDoor.width / 2.0);
    const auto inkBetween = [&](const road::Screenshot& shot, int fromRow, int toRow, int left, int right) {
        int ink = 0;
        for (int y = std::min(fromRow, toRow); y <= std::max(fromRow, toRow); ++y) {
            for (int x = left; x <= right; ++x) {
                ink += shot.contains(x, y) && road::isOpeningLabelInk(shot.at(x, y)) ? 1 : 0;
            }
        }
        return ink;
    };
    const bool swingDown = !door.swingFaceAbove;
    const int swingFace = swingDown ? placedDoor.bottom : placedDoor.top;
    const int otherFace = swingDown ? placedDoor.top : placedDoor.bottom;
    const int outward = swingDown ? -1 : 1;
    const int band = static_cast<int>(placedDoor.width);
    EXPECT_EQ(inkBetween(before, placedDoor.top - band, placedDoor.bottom + band, middle - reach, middle + reach), 0);
    if (exterior) {
        EXPECT_GT(inkBetween(placed, otherFace + outward, otherFace + outward * band, middle - reach, middle + reach),
                  5)
            << "no label out from the wall on the side away from the swing";
        EXPECT_EQ(inkBetween(placed, swingFace - outward, swingFace - outward * band, placedDoor.jamb0 - reach,
                             placedDoor.jamb1 + reach),
                  0)
            << "a label on the swing side";
    } else {
        // The text hangs from its place on the wall line: beside the wall,
        // within a band of the door's width.
        EXPECT_GT(inkBetween(placed, placedDoor.top - band, placedDoor.bottom + band, middle - reach, middle + reach),
                  5)
            << "no label at the door's middle";
    }
    // Far along the wall from the door there is none.
    EXPECT_EQ(inkBetween(placed, placedDoor.top - band, placedDoor.bottom + band, placedDoor.jamb1 + band,
                         placedDoor.jamb1 + 2 * band),
              0);
    EXPECT_TRUE(session.programRunning());
}
