// The house road of a new user in the real program, driven only with keys,
// menu letters and the mouse: a new plan, the walls of a small house drawn
// with the wall tool (a closed rectangle and a dividing wall), the two rooms
// found by themselves and selected with a click, Undo and Redo of the
// dividing wall, the floors and ceilings made from the rooms, the 3D
// overview, the materials list of all floors, Save As, Close, Open Plan,
// Exit and a new start that opens the house from the recent item. Each step
// is checked on the screen and in the file the program saved, read back
// through the program's own reader.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/plan.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "road/ExportedList.h"
#include "road/FileDialogs.h"
#include "road/OverviewPicture.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenMap.h"
#include "road/ScreenChecks.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* kHouseWallPrompt = "Draw exterior walls by pressing the left mouse button and dragging.";

bool isHouseBackground(uint32_t pixel)
{
    return (pixel & 0xFFFFFF) == 0xFFFFFF;
}


// The drawn pixels on the screen's canvas.
int drawnPixelsOn(const road::Screenshot& shot)
{
    const road::Box canvas = road::planCanvas(shot);
    int count = 0;
    for (int y = canvas.top; y <= canvas.bottom - 20; ++y) {
        for (int x = canvas.left; x <= canvas.right - 30; ++x) {
            count += isHouseBackground(shot.at(x, y)) ? 0 : 1;
        }
    }
    return count;
}

// The twice signed area of a polygon (shoelace), positive counter-clockwise.
double shoelace(const std::vector<Location2>& points)
{
    double twice = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Location2& a = points[i];
        const Location2& b = points[(i + 1) % points.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}

// The corners of an axis-parallel box, as a sorted list for comparing
// outlines whatever their start and direction.
std::vector<std::pair<double, double>> sortedCorners(const std::vector<Location2>& points)
{
    std::vector<std::pair<double, double>> corners;
    for (const Location2& p : points) {
        corners.emplace_back(std::round(p.x * 1000.0) / 1000.0, std::round(p.y * 1000.0) / 1000.0);
    }
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    return corners;
}

struct SavedWall {
    Location2 start;
    Location2 end;
    double thickness = 0;
    double top = 0;
    double bottom = 0;
    // Its vertices that no other wall lists.
    size_t loneVertices = 0;
};

struct SavedRoom {
    std::vector<Location2> outline;
    double interiorArea = 0;
    double floorHeight = 0;
};

struct SavedPlatform {
    int32_t kind = 0;
    double elevation = 0;
    double underside = 0;
    std::vector<Location2> outline;
    // Edges whose record names the wall they run along, half its thickness
    // off its centre line.
    size_t edgesNamingTheirWall = 0;
};

// What a saved house holds: its walls, the rooms they close, the platforms
// made from the rooms.
struct SavedHouse {
    std::string why;
    bool metric = false;
    std::vector<SavedWall> walls;
    std::vector<SavedRoom> rooms;
    std::vector<SavedPlatform> platforms;
    size_t vertices = 0;
};

bool edgeNamesItsWall(plan& floor, const Line& edge)
{
    const platEd* record = platEd::of(edge);
    const Wall* wall = record != nullptr && record->wallNo >= 0 ? floor.getWalls().getAt(record->wallNo) : nullptr;
    if (wall == nullptr) {
        return false;
    }
    const pvector line = edge.getPvector();
    const Vector2 along = line.getVector();
    const Vector2 wallWay = wall->getDirection();
    const Location2 middle = line.getPointAlong(line.getLength() / 2.0, STARTV);
    const Location2 a = wall->getEndPoint(0);
    const double off = (middle.x - a.x) * wallWay.dy - (middle.y - a.y) * wallWay.dx;
    return std::fabs(along.dx * wallWay.dy - along.dy * wallWay.dx) < 1e-9 &&
           std::fabs(std::fabs(off) - wall->getThickness() / 2.0) < 1e-6;
}

SavedHouse readHouse(const fs::path& path)
{
    SavedHouse house;
    house.why = road::visitSavedPlan(
        path,
        [&house](Document& document, plan& floor) {
            house.metric = document.isMetric();
            std::set<WallVertex*> vertices;
            for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
                const Wall* wall = floor.getWalls().getAt(i);
                if (wall == nullptr) {
                    continue;
                }
                SavedWall saved;
                saved.start = wall->getEndPoint(0);
                saved.end = wall->getEndPoint(1);
                saved.thickness = wall->getThickness();
                bool failed = false;
                const Location2 middle = wall->getPointAlong(wall->getLength() / 2.0);
                saved.top = wall->getHeightAt(middle, 1, 2, failed);
                saved.bottom = wall->getHeightAt(middle, 2, 2, failed);
                for (const WallVertexPtr& vertex : wall->getVertices()) {
                    vertices.insert(vertex.get());
                    saved.loneVertices += vertex->getWalls().size() < 2 ? 1 : 0;
                }
                house.walls.push_back(saved);
            }
            house.vertices = vertices.size();
            for (int32_t i = 0; i < floor.getRooms().size(); ++i) {
                room* r = floor.getRooms().getAt(i);
                if (r == nullptr || !r->isValid() || r->getSignedArea() <= 0.0) {
                    continue;
                }
                house.rooms.push_back({r->getPlainOutline(), r->getInteriorArea(), getRoomFloorLevel(r, &floor, true)});
            }
            for (int32_t i = 0; i < floor.getPlatforms().size(); ++i) {
                platForm* p = floor.getPlatforms().getAt(i);
                if (p == nullptr) {
                    continue;
                }
                SavedPlatform saved{p->getPlatKind(), p->getElevation(), p->getUnderside(), {}};
                for (int32_t e = 0; e < p->numEdges(); ++e) {
                    if (!p->isEdgeSlotEmpty(e)) {
                        saved.outline.push_back(p->getLine(e).getPvector().getEndPoint(0));
                        saved.edgesNamingTheirWall += edgeNamesItsWall(floor, p->getLine(e)) ? 1 : 0;
                    }
                }
                house.platforms.push_back(saved);
            }
        },
        true);
    return house;
}

class HouseRoad : public ::testing::Test {
protected:
    road::RoadSession session{"road-house"};
    std::string frame;
    fs::path folder = session.folder() / "plans";

    road::Screenshot shot() { return road::screenshotOrFail(session); }

    // File > Save As... under the name, and the frame's title naming it.
    void saveAs(const fs::path& path)
    {
        ASSERT_TRUE(road::saveAs(session, frame, path)) << session.windowName(frame);
        session.settle();
        // The keys go to the frame again, not to where the dialog left them.
        session.xdotool({"windowactivate", "--sync", frame});
        session.settle(1000ms);
    }

    // File > Open Plan... of the file, and the frame's title naming it.
    void open(const fs::path& path)
    {
        ASSERT_TRUE(road::openPlan(session, frame, path)) << session.windowName(frame);
        session.settle();
        session.xdotool({"windowactivate", "--sync", frame});
        session.settle(1000ms);
    }

    // File > Close of the window in front; the frame names the one left.
    void closeWindow(const std::string& left)
    {
        road::menu(session, "f", "c");
        ASSERT_TRUE(session.waitForName(frame, left, 10s)) << session.windowName(frame);
        session.settle();
    }

    // File > Save, waiting until the file was written again.
    void save(const fs::path& path)
    {
        const auto before = fs::last_write_time(path);
        const std::string bytesBefore = testing_support::readFile(path);
        road::menu(session, "f", "s");
        for (int i = 0; i < 50; ++i) {
            std::this_thread::sleep_for(100ms);
            if (fs::last_write_time(path) != before || testing_support::readFile(path) != bytesBefore) {
                break;
            }
        }
        session.settle();
    }

    // No window came up that the user did not ask for.
    void expectOnlyTheProgramsWindows(const std::string& when)
    {
        for (const std::string& name : session.visibleWindowNames()) {
            EXPECT_EQ(name.rfind("Olvaro 9.0", 0), 0u) << "a window came up " << when << ": " << name;
            if (name.rfind("Olvaro 9.0", 0) != 0) {
                // What it says is kept for the run's record.
                if (const auto seen = session.screenshotWithMenus()) {
                    seen->savePng(road::artifactFolder() / "house-unasked-window.png");
                }
            }
        }
    }
};

} // namespace

TEST_F(HouseRoad, ANewUserDrawsAHouseFindsItsRoomsListsItsMaterialsSavesAndFindsItAgain)
{
    ASSERT_TRUE(session.ready()) << session.failure();
    fs::create_directories(folder);

    // 1. File > New Plan; Build > Wall > Straight Wall, whose prompt the
    // status bar shows over the plan.
    const auto started = session.startAndActivate();
    ASSERT_TRUE(started.has_value()) << "the main frame did not show";
    frame = *started;
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    ASSERT_TRUE(session.waitForName(frame, "Olvaro 9.0 - [Untitled 1: Floor Plan]", 10s)) << session.windowName(frame);
    session.settle();
    const road::Screenshot empty = shot();
    EXPECT_EQ(drawnPixelsOn(empty), 0) << "a new plan is empty";
    const int cx = empty.width / 2;
    const int cy = empty.height / 2;
    const road::Rect statusBar{0, empty.height - 60, empty.width, empty.height};
    const auto prompted =
        road::chooseToolUntilPrompted(session, {"alt+b", "w", "w"}, kHouseWallPrompt, cx, cy - 320, statusBar);
    ASSERT_TRUE(prompted.has_value());
    EXPECT_TRUE(road::findText(*prompted, kHouseWallPrompt, statusBar).has_value())
        << "the status bar does not show the wall tool's prompt";

    // 2. Four drags round a rectangle, each from the end of the last, and a
    // fifth from the middle of the top wall to the middle of the bottom one.
    const int halfWidth = 308;
    const int halfHeight = 231;
    const int left = cx - halfWidth, right = cx + halfWidth, top = cy - halfHeight, bottom = cy + halfHeight;
    const int corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (int i = 0; i < 4; ++i) {
        session.drag(corners[i][0], corners[i][1], corners[(i + 1) % 4][0], corners[(i + 1) % 4][1]);
        session.settle();
    }
    session.drag(cx, top, cx, bottom);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const road::Screenshot drawn = shot();
    EXPECT_TRUE(drawn.savePng(road::artifactFolder() / "house-plan.png"));
    EXPECT_TRUE(road::findText(drawn, kHouseWallPrompt, statusBar).has_value())
        << "the status bar no longer shows the wall tool's prompt";
    expectOnlyTheProgramsWindows("while the walls were drawn");

    // The plan as saved now: five walls round two rooms.
    const fs::path drawnPlan = folder / "drawn.plan";
    saveAs(drawnPlan);
    const SavedHouse divided = readHouse(drawnPlan);
    ASSERT_EQ(divided.why, "");
    ASSERT_GE(divided.walls.size(), 5u);
    const SavedWall& first = divided.walls.front();
    const double foot = divided.metric ? 30.48 : 12.0;
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const SavedWall& wall : divided.walls) {
        for (const Location2& p : {wall.start, wall.end}) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    // The plan draws walls by their outer surfaces: the drags ran along the
    // rectangle's outside, half a thickness beyond the walls' centre lines.
    // From that, the plan's units per screen pixel.
    const double t = first.thickness;
    road::ScreenMap map;
    map.scale = (maxX - minX + t) / double(right - left);
    map.originX = left - (minX - t / 2) / map.scale;
    map.originY = top + (maxY + t / 2) / map.scale;
    ASSERT_GT(map.scale, 0.0);
    // About 16 by 12 feet outside.
    EXPECT_NEAR((maxX - minX + t) / foot, 16.0, 0.5);
    EXPECT_NEAR((maxY - minY + t) / foot, 12.0, 0.5);
    // The dividing wall: the one whose ends both lie inside the rectangle's
    // width, from the top wall's line to the bottom wall's.
    const SavedWall* divider = nullptr;
    for (const SavedWall& wall : divided.walls) {
        if (std::fabs(wall.start.x - wall.end.x) < 1e-6 && wall.start.x > minX + 1.0 && wall.start.x < maxX - 1.0) {
            divider = &wall;
        }
    }
    ASSERT_NE(divider, nullptr) << "no dividing wall was saved";
    EXPECT_NEAR(std::min(divider->start.y, divider->end.y), minY, 1e-6);
    EXPECT_NEAR(std::max(divider->start.y, divider->end.y), maxY, 1e-6);
    for (const SavedWall& wall : divided.walls) {
        EXPECT_DOUBLE_EQ(wall.thickness, t);
        // Every wall end is joined: no vertex is a wall's alone.
        EXPECT_EQ(wall.loneVertices, 0u);
    }
    const double dividerX = divider->start.x;

    // On the screen each wall shows its two outlines: across its middle,
    // twice as many runs of drawn pixels as walls crossed.
    const int outlineReach = static_cast<int>(std::ceil(map.pixels(t))) + 6;
    const int midLeftX = map.x((minX + dividerX) / 2.0);
    const int midRightX = map.x((dividerX + maxX) / 2.0);
    const int midY = map.y((minY + maxY) / 2.0);
    // Top and bottom walls, left and right of the divider.
    for (int x : {midLeftX, midRightX}) {
        for (double wallY : {minY, maxY}) {
            EXPECT_EQ(road::drawnRuns(drawn, x, map.y(wallY) - outlineReach, 0, 1, 2 * outlineReach + 1), 2)
                << "across the wall at y " << wallY << ", x pixel " << x;
        }
    }
    // Left, divider and right walls.
    for (double wallX : {minX, dividerX, maxX}) {
        EXPECT_EQ(road::drawnRuns(drawn, map.x(wallX) - outlineReach, midY, 1, 0, 2 * outlineReach + 1), 2)
            << "across the wall at x " << wallX;
    }
    // Clean corners: from each outer corner inward along the diagonal only
    // the outer and the inner corner are met.
    {
        const int reach = static_cast<int>(map.pixels(t)) * 4;
        const int half = static_cast<int>(std::floor(map.pixels(t / 2.0)));
        const int outerLeft = map.x(minX) - half, outerRight = map.x(maxX) + half;
        const int outerTop = map.y(maxY) - half, outerBottom = map.y(minY) + half;
        // Each walk starts a few pixels outside the outer corner.
        auto cornerRuns = [&](int x, int y, int dx, int dy) {
            return road::drawnRuns(drawn, x - 3 * dx, y - 3 * dy, dx, dy, reach);
        };
        EXPECT_EQ(cornerRuns(outerLeft, outerTop, 1, 1), 2);
        EXPECT_EQ(cornerRuns(outerRight, outerTop, -1, 1), 2);
        EXPECT_EQ(cornerRuns(outerLeft, outerBottom, 1, -1), 2);
        EXPECT_EQ(cornerRuns(outerRight, outerBottom, -1, -1), 2);
    }
    // T junctions: along the long wall's centre line over the divider
    // nothing is drawn (no outline across the junction).
    for (double wallY : {minY, maxY}) {
        EXPECT_EQ(road::drawnRuns(drawn, map.x(dividerX) - outlineReach, map.y(wallY), 1, 0, 2 * outlineReach + 1), 0)
            << "a line across the junction at y " << wallY;
    }
    // Across a long wall over the divider's centre line only its outer line
    // is drawn: its inner line breaks at the T (and nothing runs down the
    // divider's middle).
    auto runsAcrossLongWallAtDivider = [&](const road::Screenshot& screen, double wallY) {
        return road::drawnRuns(screen, map.x(dividerX), map.y(wallY) - outlineReach, 0, 1, 2 * outlineReach + 1);
    };
    for (double wallY : {minY, maxY}) {
        EXPECT_EQ(runsAcrossLongWallAtDivider(drawn, wallY), 1) << "the inner line is not broken at the T at y " << wallY;
    }

    // 3. Two rooms, found by themselves, follow the walls' inner surfaces:
    // their outlines and areas are those of the boxes between the walls.
    const std::vector<std::vector<Location2>> expectedRooms = {
        {Location2(minX + t / 2, minY + t / 2), Location2(dividerX - t / 2, minY + t / 2),
         Location2(dividerX - t / 2, maxY - t / 2), Location2(minX + t / 2, maxY - t / 2)},
        {Location2(dividerX + t / 2, minY + t / 2), Location2(maxX - t / 2, minY + t / 2),
         Location2(maxX - t / 2, maxY - t / 2), Location2(dividerX + t / 2, maxY - t / 2)},
    };
    // 0.01 square inch in the plan's units.
    const double areaTolerance = 0.01 * (divided.metric ? 2.54 * 2.54 : 1.0);
    ASSERT_EQ(divided.rooms.size(), 2u);
    std::set<int> matched;
    for (const SavedRoom& found : divided.rooms) {
        for (int k = 0; k < 2; ++k) {
            if (sortedCorners(found.outline) == sortedCorners(expectedRooms[size_t(k)])) {
                matched.insert(k);
                EXPECT_NEAR(found.interiorArea, std::fabs(shoelace(expectedRooms[size_t(k)])), areaTolerance);
                EXPECT_NEAR(std::fabs(shoelace(found.outline)), std::fabs(shoelace(expectedRooms[size_t(k)])),
                            areaTolerance);
            }
        }
    }
    EXPECT_EQ(matched.size(), 2u) << "the rooms' outlines are not the walls' inner surfaces";

    // 5. The two rooms stand at one floor and one ceiling height: they share
    // one floor along the house's inner wall faces at their floor height and
    // one ceiling at the walls' top.
    const std::vector<Location2> houseInside = {
        Location2(minX + t / 2, minY + t / 2), Location2(maxX - t / 2, minY + t / 2),
        Location2(maxX - t / 2, maxY - t / 2), Location2(minX + t / 2, maxY - t / 2)};
    auto expectPlatformsOfRooms = [&](const SavedHouse& house, const std::string& when) {
        SCOPED_TRACE(when);
        size_t floors = 0, ceilings = 0;
        for (const SavedPlatform& platform : house.platforms) {
            floors += platform.kind == 2 ? 1 : 0;
            ceilings += platform.kind == 3 ? 1 : 0;
        }
        EXPECT_EQ(floors, 1u);
        EXPECT_EQ(ceilings, 1u);
        ASSERT_FALSE(house.rooms.empty());
        bool floorFound = false, ceilingFound = false;
        for (const SavedPlatform& platform : house.platforms) {
            if (sortedCorners(platform.outline) != sortedCorners(houseInside)) {
                continue;
            }
            if (platform.kind == 2) {
                floorFound = true;
                for (const SavedRoom& found : house.rooms) {
                    EXPECT_NEAR(platform.elevation, found.floorHeight, 1e-9);
                }
                EXPECT_EQ(platform.edgesNamingTheirWall, platform.outline.size())
                    << "a floor edge that does not name the wall it runs along";
            } else if (platform.kind == 3) {
                ceilingFound = true;
                ASSERT_FALSE(house.walls.empty());
                EXPECT_NEAR(platform.underside, house.walls.front().top, 1e-9);
            }
        }
        EXPECT_TRUE(floorFound) << "no floor along the house's inner faces";
        EXPECT_TRUE(ceilingFound) << "no ceiling along the house's inner faces";
    };
    expectPlatformsOfRooms(divided, "after the walls were drawn");

    // A click inside each room, near its side, selects it in Edit > Select
    // Objects: its outline is drawn selected.
    // (Two items of the Edit menu share the letter: it goes to the first,
    // Return takes it.)
    road::menu(session, "e", "s");
    session.settle(1000ms);
    session.keys({"Return"});
    session.settle();
    session.moveOffWindow();
    session.settle();
    const road::Screenshot unselected = shot();
    EXPECT_EQ(road::differingPixels(unselected, drawn, road::planCanvas(drawn)), 0)
        << "the Edit menu did not close on the plan as it was";
    // Farther in than the pick distance (12 pixels): nearer, the wall beside
    // is the object picked.
    const int insideBy = 20;
    for (int k = 0; k < 2; ++k) {
        const double roomLeft = k == 0 ? minX + t / 2 : dividerX + t / 2;
        const double roomRight = k == 0 ? dividerX - t / 2 : maxX - t / 2;
        const int clickX = map.x(roomLeft) + insideBy;
        session.click(clickX, midY);
        session.settle();
        const road::Screenshot selected = shot();
        EXPECT_TRUE(selected.savePng(session.folder() / ("room-" + std::to_string(k) + "-selected.png")));
        // The room's sides, between its corners, look other than before.
        int changedAlong = 0, samples = 0;
        for (int y = map.y(maxY - t / 2) + 8; y <= map.y(minY + t / 2) - 8; y += 4) {
            for (int x : {map.x(roomLeft), map.x(roomRight)}) {
                ++samples;
                bool changed = false;
                for (int dx = -2; dx <= 2 && !changed; ++dx) {
                    changed = selected.at(x + dx, y) != unselected.at(x + dx, y);
                }
                changedAlong += changed ? 1 : 0;
            }
        }
        EXPECT_GT(changedAlong, samples * 8 / 10) << "room " << k << " is not shown selected";
        // The other room's far side is not.
        const int otherX = k == 0 ? map.x(maxX - t / 2) : map.x(minX + t / 2);
        EXPECT_EQ(road::differingPixels(selected, unselected, otherX - 2, midY - 40, otherX + 2, midY + 40), 0)
            << "the other room is shown selected too";
        session.keys({"Escape"});
        session.settle();
    }
    expectOnlyTheProgramsWindows("while the rooms were selected");

    // 4. Edit > Undo takes the dividing wall back: one room; Edit > Redo
    // gives it back with the two rooms.
    road::menu(session, "e", "u");
    session.settle();
    save(drawnPlan);
    const SavedHouse undone = readHouse(drawnPlan);
    ASSERT_EQ(undone.why, "");
    EXPECT_EQ(undone.walls.size(), 4u) << "Undo did not take the dividing wall back";
    EXPECT_EQ(undone.vertices, 4u);
    ASSERT_EQ(undone.rooms.size(), 1u);
    const std::vector<Location2> wholeRoom = {Location2(minX + t / 2, minY + t / 2), Location2(maxX - t / 2, minY + t / 2),
                                              Location2(maxX - t / 2, maxY - t / 2), Location2(minX + t / 2, maxY - t / 2)};
    EXPECT_EQ(sortedCorners(undone.rooms.front().outline), sortedCorners(wholeRoom));
    EXPECT_NEAR(undone.rooms.front().interiorArea, std::fabs(shoelace(wholeRoom)), areaTolerance);
    expectPlatformsOfRooms(undone, "after Undo");
    const road::Screenshot afterUndo = shot();
    EXPECT_EQ(road::drawnRuns(afterUndo, map.x(dividerX) - outlineReach, midY, 1, 0, 2 * outlineReach + 1), 0)
        << "the dividing wall is still shown after Undo";
    // The breaks close: both lines of the long walls run on where the T was.
    for (double wallY : {minY, maxY}) {
        EXPECT_EQ(runsAcrossLongWallAtDivider(afterUndo, wallY), 2) << "the break at y " << wallY << " stays after Undo";
    }

    road::menu(session, "e", "r");
    session.settle();
    save(drawnPlan);
    const SavedHouse redone = readHouse(drawnPlan);
    ASSERT_EQ(redone.why, "");
    EXPECT_EQ(redone.walls.size(), divided.walls.size()) << "Redo did not give the dividing wall back";
    ASSERT_EQ(redone.rooms.size(), 2u);
    for (const SavedRoom& found : redone.rooms) {
        EXPECT_TRUE(sortedCorners(found.outline) == sortedCorners(expectedRooms[0]) ||
                    sortedCorners(found.outline) == sortedCorners(expectedRooms[1]));
    }
    expectPlatformsOfRooms(redone, "after Redo");
    const road::Screenshot afterRedo = shot();
    EXPECT_EQ(road::drawnRuns(afterRedo, map.x(dividerX) - outlineReach, midY, 1, 0, 2 * outlineReach + 1), 2)
        << "the dividing wall is not shown after Redo";

    // 6. 3D > Create Camera View > Full Overview: the house in 3D, its walls'
    // faces where they project and the background round them; a drag and an
    // arrow key turn it, Window > Fill Window shows it whole.
    const road::Box canvas = road::planCanvas(afterRedo);
    auto openOverview = [&](const std::string& planName) -> std::optional<road::Screenshot> {
        session.xdotool({"windowactivate", "--sync", frame});
        session.settle(1000ms);
        road::chooseCreateCameraView(session, "o");
        const std::string name = session.waitForNameHolding(frame, "Full Overview", 20s);
        EXPECT_NE(name.find(planName + ": Orthographic Full Overview"), std::string::npos) << name;
        if (name.find("Full Overview") == std::string::npos) {
            if (const auto seen = session.screenshotWithMenus()) {
                seen->savePng(road::artifactFolder() / ("house-no-overview-" + planName + ".png"));
            }
        }

        session.moveOffWindow();
        session.settle();
        // Once the window has its size the house lies inside it.
        const auto tab = [&](const road::Screenshot& s) {
            return road::tabShows(s, canvas, planName + ": Orthographic Full Overview");
        };
        if (auto fitted = session.screenshotWhen([&](const road::Screenshot& s) {
                const road::Box picture = road::skyBox(s);
                return tab(s) && road::liesInside(road::nonSkyBox(s, picture), picture, 3);
            })) {
            return fitted;
        }
        return session.screenshotWhen(tab);
    };
    const auto overview = openOverview("drawn");
    ASSERT_TRUE(overview.has_value());
    EXPECT_TRUE(overview->savePng(road::artifactFolder() / "house-3d.png"));
    expectOnlyTheProgramsWindows("when the overview opened");
    {
        // The whole house in the window, the sky all round it.
        const road::Box picture = road::skyBox(*overview);
        const road::Box house = road::nonSkyBox(*overview, picture);
        EXPECT_TRUE(road::liesInside(house, picture, 3))
            << "the house runs off the window: " << house.left << "," << house.top << " - " << house.right << ","
            << house.bottom << " in " << picture.left << "," << picture.top << " - " << picture.right << ","
            << picture.bottom;
        EXPECT_TRUE(road::fillsOneWay(house, picture)) << "the house is not fitted to the window";
        // The walls' faces where the walls project, seen from the side the
        // overview camera stands on (a third of the way round from the
        // plan's right, looking down under 30 degrees), none of the sky there
        // and only sky elsewhere.
        std::vector<road::WallBody> bodies;
        for (const SavedWall& wall : redone.walls) {
            bodies.push_back({wall.start, wall.end, wall.thickness, wall.bottom, wall.top});
        }
        // The floors and ceilings show as slabs of their thickness within
        // the walls, a box each.
        for (const SavedPlatform& platform : redone.platforms) {
            if (!platform.outline.empty()) {
                bodies.push_back(road::slabBodyOver(platform.outline, platform.underside, platform.elevation));
            }
        }
        const road::OutlineComparison compared =
            road::compareWithOutline(*overview, picture, house, bodies, 120.0, 30.0, 4.0);
        const int grid = ((picture.right - picture.left) / 5) * ((picture.bottom - picture.top) / 5);
        EXPECT_GT(compared.insideSamples, grid / 10);
        EXPECT_GT(compared.outsideSamples, grid / 20);
        // The floor and ceiling slabs stand in from the walls' outer faces by
        // the walls' thickness, so the hull of the bodies bridges a notch
        // that wide above the walls' tops and below their bottoms: only
        // there may sky show.
        EXPECT_LE(compared.skyInside, compared.insideSamples / 50)
            << "sky where the walls project (" << compared.insideSamples << " samples inside)";
        EXPECT_EQ(compared.houseOutside, 0) << "the house where no wall projects";
        EXPECT_NEAR(compared.aspectRatio, 1.0, 0.03) << "the picture is not the walls' parallel projection";
        std::set<uint32_t> colours;
        for (int y = house.top; y <= house.bottom; y += 3) {
            for (int x = house.left; x <= house.right; x += 3) {
                colours.insert(overview->at(x, y) & 0xFFFFFF);
            }
        }
        EXPECT_GE(colours.size(), 3u) << "no shaded faces";

        // A drag across the window orbits the camera: the picture changes,
        // the house still in it.
        const int mx = (picture.left + picture.right) / 2;
        const int my = (picture.top + picture.bottom) / 2;
        const auto changedFrom = [&](const road::Screenshot& before) {
            return [&, before](const road::Screenshot& s) {
                return road::differingPixels(before, s, picture) > grid / 4;
            };
        };
        session.drag(mx, my, mx + 120, my, 12);
        session.moveOffWindow();
        const auto dragged = session.screenshotWhen(changedFrom(*overview));
        ASSERT_TRUE(dragged.has_value()) << "the drag did not turn the view";
        session.settle();
        const auto afterDrag = session.screenshot();
        ASSERT_TRUE(afterDrag.has_value());
        EXPECT_FALSE(road::nonSkyBox(*afterDrag, picture).empty()) << "the turned view lost the house";
        // An arrow key turns it again.
        session.keys({"Left"});
        const auto turned = session.screenshotWhen(changedFrom(*afterDrag));
        ASSERT_TRUE(turned.has_value()) << "the arrow key did not turn the view";
        EXPECT_FALSE(road::nonSkyBox(*turned, picture).empty()) << "the turned view lost the house";
        // Window > Fill Window shows the whole house, fitted to the window.
        session.chooseMenu({"alt+w", "f"});
        session.settle();
        const auto filled = session.screenshotWhen(road::showsWholeHouseFitted);
        if (const auto seen = filled.has_value() ? filled : session.screenshot()) {
            EXPECT_TRUE(seen->savePng(road::artifactFolder() / "house-3d-filled.png"));
        }
        EXPECT_TRUE(filled.has_value()) << "Fill Window did not show the whole house fitted to the window";
    }
    // File > Close closes the overview; the plan is in front again.
    road::menu(session, "f", "c");
    ASSERT_TRUE(session.waitForName(frame, "Olvaro 9.0 - [drawn: Floor Plan]", 10s)) << session.windowName(frame);
    session.settle();

    // 7. Tools > Materials List > Calculate From All Floors: the list holds
    // the walls' row, its running length that of the walls drawn, and the
    // rooms' wall surfaces.
    session.chooseMenu({"alt+t", "m", "f"});
    const std::string listed = session.waitForNameHolding(frame, "Material List", 20s);
    ASSERT_NE(listed.find("Material List"), std::string::npos) << listed;
    session.settle();
    // The rooms' floors and ceilings have their materials: the list shows
    // no message of its own.
    if (session.waitForWindow("^Error$", 3s)) {
        if (const auto seen = session.screenshotWithMenus()) {
            seen->savePng(road::artifactFolder() / "house-materials-message.png");
        }
        ADD_FAILURE() << "the materials list showed a message box";
    }
    expectOnlyTheProgramsWindows("when the materials list opened");
    const fs::path exported = session.folder() / "house.TXT";
    ASSERT_TRUE(road::exportMaterialsList(session, exported)) << "the list was not exported";
    session.settle();
    {
        std::istringstream lines(testing_support::readFile(exported));
        std::string line;
        std::vector<std::vector<std::string>> wallRows;
        while (std::getline(lines, line)) {
            const std::vector<std::string> fields = road::tabFields(line);
            if (fields.size() > 4 && fields[2].find("high Wall") != std::string::npos) {
                wallRows.push_back(fields);
            }
        }
        // The floor and ceiling of the two rooms: one row of the plan's
        // floor material and one of its ceiling material, each the shared
        // platforms' area, and no surface without a material.
        std::istringstream all(testing_support::readFile(exported));
        std::vector<std::vector<std::string>> floorRows;
        std::vector<std::vector<std::string>> ceilingRows;
        while (std::getline(all, line)) {
            EXPECT_EQ(line.find("Unknown Material"), std::string::npos) << line;
            const std::vector<std::string> fields = road::tabFields(line);
            if (fields.size() > 4 && fields[3].ends_with("' Floor")) {
                floorRows.push_back(fields);
            }
            if (fields.size() > 4 && fields[3].find("' Ceiling") != std::string::npos) {
                ceilingRows.push_back(fields);
            }
        }
        // The rooms' wallboard sheets stand beside the wall rows.
        {
            std::istringstream listedRows(testing_support::readFile(exported));
            std::vector<std::vector<std::string>> wallboard;
            while (std::getline(listedRows, line)) {
                const std::vector<std::string> fields = road::tabFields(line);
                const std::string id = fields.empty() ? "" : fields[0].substr(fields[0].starts_with('"') ? 1 : 0);
                if (fields.size() > 4 && id.rfind("WB", 0) == 0 && fields[3] == "Wallboard") {
                    wallboard.push_back(fields);
                }
            }
            ASSERT_EQ(wallboard.size(), 1u) << testing_support::readFile(exported);
            EXPECT_GT(std::stoi(wallboard.front()[4]), 0) << wallboard.front()[4];
        }
        ASSERT_EQ(floorRows.size(), 1u) << "the rooms' floors are one row of the floor material";
        ASSERT_EQ(ceilingRows.size(), 1u) << "the rooms' ceilings are one row of the ceiling material:\n"
                                          << testing_support::readFile(exported);
        // Counted in square metres or feet of the plan's square units: the
        // area of the one floor the two rooms share, the house's inside with
        // the divider's footprint.
        const double sharedFloorArea = std::fabs(shoelace(houseInside));
        const double squareUnit = redone.metric ? 10000.0 : 144.0;
        EXPECT_NEAR(std::stod(floorRows.front()[4]), sharedFloorArea / squareUnit, 0.01) << floorRows.front()[3];
        EXPECT_EQ(floorRows.front()[4], ceilingRows.front()[4]) << "floors and ceilings of the same rooms";
        double drawnLength = 0;
        for (const SavedWall& wall : redone.walls) {
            drawnLength += wall.start.distanceTo(wall.end);
        }
        ASSERT_EQ(wallRows.size(), 1u) << "the walls of one height are one row";
        const std::vector<std::string>& row = wallRows.front();
        EXPECT_NE(row[2].find(redone.metric ? "mm high Wall" : " high Wall"), std::string::npos) << row[2];
        EXPECT_EQ(row[3], "Adjustable Thickness (wood frame)");
        ASSERT_GT(row.size(), 6u);
        // Counted in whole plan units per wall, shown in metres or feet.
        const double shownUnit = redone.metric ? 100.0 : 12.0;
        EXPECT_EQ(row[6], redone.metric ? "M" : "EA");
        EXPECT_NEAR(std::stod(row[4]), drawnLength / shownUnit, (0.5 * double(redone.walls.size()) + 1.0) / shownUnit);
    }
    road::menu(session, "f", "c");
    ASSERT_TRUE(session.waitForName(frame, "Olvaro 9.0 - [drawn: Floor Plan]", 10s)) << session.windowName(frame);
    session.settle();

    // 8. File > Save As house.plan, File > Close, File > Open Plan...: the
    // same walls, joins, rooms and platforms; saved again unchanged, the
    // same bytes.
    const fs::path housePlan = folder / "house.plan";
    saveAs(housePlan);
    const SavedHouse saved = readHouse(housePlan);
    ASSERT_EQ(saved.why, "");
    closeWindow("Olvaro 9.0");
    open(housePlan);
    expectOnlyTheProgramsWindows("when the house was opened");
    const fs::path againPlan = folder / "again.plan";
    saveAs(againPlan);
    {
        // Saved again unchanged, the reopened house is the same bytes.
        const std::string first = testing_support::readFile(housePlan);
        const std::string again = testing_support::readFile(againPlan);
        EXPECT_EQ(testing_support::firstDifference(first, again), "");
        if (first != again) {
            std::error_code ignored;
            fs::copy_file(housePlan, road::artifactFolder() / "house-saved.plan", fs::copy_options::overwrite_existing,
                          ignored);
            fs::copy_file(againPlan, road::artifactFolder() / "house-saved-again.plan",
                          fs::copy_options::overwrite_existing, ignored);
        }
    }
    const SavedHouse reopened = readHouse(againPlan);
    ASSERT_EQ(reopened.why, "");
    ASSERT_EQ(reopened.walls.size(), saved.walls.size());
    for (size_t i = 0; i < saved.walls.size(); ++i) {
        EXPECT_TRUE(reopened.walls[i].start == saved.walls[i].start && reopened.walls[i].end == saved.walls[i].end) << i;
        EXPECT_EQ(reopened.walls[i].loneVertices, 0u) << i;
    }
    EXPECT_EQ(reopened.vertices, saved.vertices);
    ASSERT_EQ(reopened.rooms.size(), 2u);
    for (size_t i = 0; i < saved.rooms.size(); ++i) {
        EXPECT_EQ(sortedCorners(reopened.rooms[i].outline), sortedCorners(saved.rooms[i].outline)) << i;
        EXPECT_DOUBLE_EQ(reopened.rooms[i].interiorArea, saved.rooms[i].interiorArea) << i;
    }
    ASSERT_EQ(reopened.platforms.size(), saved.platforms.size());
    expectPlatformsOfRooms(reopened, "after the house was opened again");
    // The overview of the reopened house, at the same window size, shows
    // the picture of the first one pixel for pixel.
    const auto overviewAgain = openOverview("again");
    ASSERT_TRUE(overviewAgain.has_value());
    expectOnlyTheProgramsWindows("when the overview of the reopened house opened");
    EXPECT_EQ(overviewAgain->width, overview->width);
    EXPECT_EQ(overviewAgain->height, overview->height);
    EXPECT_EQ(road::differingPixels(*overview, *overviewAgain, canvas), 0)
        << "the reopened house's overview differs from the first";
    road::menu(session, "f", "c");
    ASSERT_TRUE(session.waitForName(frame, "Olvaro 9.0 - [again: Floor Plan]", 10s)) << session.windowName(frame);
    session.settle();
    // 9. File > Exit asks nothing of a saved plan; started again, the File
    // menu's first recent item opens the house.
    road::menu(session, "f", "x");
    const auto status = session.waitForProgramExit(20s);
    ASSERT_TRUE(status.has_value()) << "the program did not end after File > Exit";
    EXPECT_EQ(*status, 0);
    ASSERT_TRUE(session.startProgram());
    const auto restarted = session.waitForWindow("^Olvaro 9\\.0", 30s);
    ASSERT_TRUE(restarted.has_value()) << "the main frame did not show again";
    frame = *restarted;
    session.settle();
    session.xdotool({"windowactivate", "--sync", frame});
    road::menu(session, "f", "1");
    ASSERT_TRUE(session.waitForName(frame, "Olvaro 9.0 - [again: Floor Plan]", 15s)) << session.windowName(frame);
    session.moveOffWindow();
    session.settle();
    const road::Screenshot recent = shot();
    EXPECT_TRUE(recent.savePng(session.folder() / "recent.png"));
    EXPECT_GT(drawnPixelsOn(recent), drawnPixelsOn(afterRedo) / 2) << "the house opened from the recent item shows no walls";
    expectOnlyTheProgramsWindows("after the new start");
    road::menu(session, "f", "x");
    const auto second = session.waitForProgramExit(20s);
    ASSERT_TRUE(second.has_value()) << "the program did not end after the second File > Exit";
    EXPECT_EQ(*second, 0);
}
