// A wall selected in Edit > Select Objects of the real program shows the
// handles of the line it is edited by, one at each end and one in the
// middle: the middle one drags the wall sideways, an end one stretches it
// along its line, and the plan saved then holds the wall where the drags
// left it.
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "openings/nwindow.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/WallPlans.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

namespace fs = std::filesystem;

namespace {

// The first row from the top down to the bottom with a dark pixel in the
// column, -1 for none.
int firstDarkRowIn(const road::Screenshot& shot, int x, int top, int bottom)
{
    for (int y = top; y <= bottom; ++y) {
        const uint32_t p = shot.at(x, y);
        if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 300) {
            return y;
        }
    }
    return -1;
}

} // namespace

TEST(WallHandlesRoad, ASelectedWallIsMovedAndStretchedByItsHandles)
{
    road::RoadSession session("road-wall-handles");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::string frame;
    std::string failure;
    const auto unselected = road::openLoneWallInSelectObjects(session, frame, failure);
    ASSERT_TRUE(unselected.has_value()) << failure;
    // The wall as drawn, 240 long and 24 thick; its line is the plan's x
    // axis, its upper face (the line it is edited by) 12 above it.
    const road::Box drawn = road::drawnBox(*unselected);
    ASSERT_GT(drawn.right - drawn.left, 100) << "the plan shows no wall";
    const double pixelsPerUnit = (drawn.right - drawn.left) / 240.0;
    const int midX = (drawn.left + drawn.right) / 2;

    // Selected by a click inside it, the wall shows a handle at each end of
    // its upper face and one in the middle, standing out above the face.
    session.click(midX, (drawn.top + drawn.bottom) / 2);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto selected = session.screenshot();
    ASSERT_TRUE(selected.has_value());
    EXPECT_TRUE(selected->savePng(road::artifactFolder() / "wall-handles-selected.png"));
    for (const int x : {drawn.left, midX, drawn.right}) {
        const road::Box above{x - 6, drawn.top - 6, x + 6, drawn.top - 1};
        EXPECT_GT(road::differingPixels(*unselected, *selected, above), 3) << "no handle above the face at x " << x;
    }

    // The middle handle dragged 40 pixels down: the wall follows sideways.
    session.waitPastDoubleClick();
    session.press(midX, drawn.top);
    session.moveHeld(midX, drawn.top, midX + 8, drawn.top + 40);
    session.release();
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto moved = session.screenshot();
    ASSERT_TRUE(moved.has_value());
    EXPECT_TRUE(moved->savePng(road::artifactFolder() / "wall-handles-moved.png"));
    const int face = firstDarkRowIn(*moved, drawn.left + 30, drawn.top - 20, drawn.bottom + 80);
    ASSERT_GT(face, drawn.top + 20) << "the wall did not move down";

    // Its end handle dragged 60 pixels on and 30 across: the wall is longer
    // by the 60, its end kept on its line.
    session.waitPastDoubleClick();
    session.press(drawn.right, face);
    session.moveHeld(drawn.right, face, drawn.right + 60, face + 30);
    session.release();
    session.settle();
    const fs::path saved = session.folder() / "plans" / "saved.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved));

    int walls = 0;
    pvector line;
    const std::string why = road::visitSavedFirstFloor(saved, [&](plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            if (const Wall* wall = floor.getWalls().getAt(i)) {
                ++walls;
                line = wall->getReferenceLine();
            }
        }
    });
    ASSERT_EQ(why, "");
    ASSERT_EQ(walls, 1);
    const Location2 start = line.getStart();
    const Location2 end = line.getEndPoint(ENDV);
    const double down = (face - drawn.top) / pixelsPerUnit;
    EXPECT_NEAR(start.x, 0.0, 0.5) << "the start moved along";
    EXPECT_NEAR(start.y, -down, 1.0) << "not moved sideways as dragged";
    EXPECT_NEAR(end.y, start.y, 1e-6) << "the end left the wall's line";
    EXPECT_NEAR(end.x, 240.0 + 60.0 / pixelsPerUnit, 1.5) << "not stretched as dragged";
}

namespace {

// The wall of the saved walls whose line runs along y = 0 (the bottom of
// the rectangle), -1 for none.
int bottomWallOf(const road::SavedWalls& walls)
{
    for (size_t i = 0; i < walls.lines.size(); ++i) {
        if (std::abs(walls.lines[i].first.y) < 1e-6 && std::abs(walls.lines[i].second.y) < 1e-6) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The rectangle of four walls 12 thick joined at the corners, written as a
// plan and opened in Select Objects, with where it is drawn: its outer faces
// 6 outside the centre lines of a 240 by 160 rectangle; plan y runs up the
// screen.
struct OpenedRectangle {
    fs::path folder;
    road::SavedWalls original;
    int bottom = -1;
    std::string frame;
    std::optional<road::Screenshot> unselected;
    road::Box drawn;
    double pixelsPerUnit = 0.0;
    // The line the bottom wall is edited by, where its handles sit.
    std::pair<Location2, Location2> edited;
    int lineY = 0;
    int middleX = 0;

    int screenX(double x) const { return static_cast<int>(std::lround(drawn.left + (x + 6.0) * pixelsPerUnit)); }
    int screenY(double y) const { return static_cast<int>(std::lround(drawn.bottom - (y + 6.0) * pixelsPerUnit)); }
};

// Writes and opens the rectangle; "" when it stands on the screen, else
// what went wrong.
std::string openRectangle(road::RoadSession& session, OpenedRectangle& r)
{
    r.folder = session.folder() / "plans";
    fs::create_directories(r.folder);
    const fs::path written = r.folder / "rectangle.plan";
    if (!road::writeFourJoinedWallsPlan(written.string(), 12.0)) {
        return "the rectangle was not written";
    }
    r.original = road::readSavedWalls(written);
    if (!r.original.why.empty()) {
        return r.original.why;
    }
    if (r.original.walls != 4u || r.original.wallsPerVertex != std::vector<size_t>{2, 2, 2, 2}) {
        return "the written rectangle is not four walls joined at four corners";
    }
    r.bottom = bottomWallOf(r.original);
    if (r.bottom < 0) {
        return "the rectangle has no bottom wall";
    }
    std::string failure;
    r.unselected = road::openPlanInSelectObjects(session, written, r.frame, failure);
    if (!r.unselected.has_value()) {
        return failure;
    }
    r.drawn = road::drawnBox(*r.unselected);
    if (r.drawn.right - r.drawn.left <= 100) {
        return "the plan shows no walls";
    }
    r.pixelsPerUnit = (r.drawn.right - r.drawn.left) / 252.0;
    r.edited = r.original.drawnLines[size_t(r.bottom)];
    r.lineY = r.screenY(r.edited.first.y);
    r.middleX = r.screenX((r.edited.first.x + r.edited.second.x) / 2.0);
    return "";
}

} // namespace

// A wall of a closed rectangle of walls, selected in the real program:
// dragged sideways by its middle handle it takes its corners along (the
// side walls follow it and the corners stay shared); Edit > Undo gives the
// plan back exactly, corners and all; stretched at a corner by its end
// handle, the wall runs on past the corner along its line and the wall it
// met there still meets it.
TEST(WallHandlesRoad, AWallOfARectangleMovedByItsHandleKeepsItsCornersUndoTakesItBackAndAStretchKeepsTheCornerMet)
{
    road::RoadSession session("road-wall-handles-corners");
    ASSERT_TRUE(session.ready()) << session.failure();
    OpenedRectangle r;
    const std::string opened = openRectangle(session, r);
    ASSERT_EQ(opened, "");
    const fs::path& folder = r.folder;
    const road::SavedWalls& original = r.original;
    const int bottom = r.bottom;
    std::string& frame = r.frame;
    const double pixelsPerUnit = r.pixelsPerUnit;
    const auto screenX = [&](double x) { return r.screenX(x); };
    const auto screenY = [&](double y) { return r.screenY(y); };
    const std::pair<Location2, Location2> edited = r.edited;
    const int lineY = r.lineY;
    const int middleX = r.middleX;
    const auto selectBottomWall = [&] {
        session.waitPastDoubleClick();
        session.click(middleX, screenY(0.0));
        session.settle();
        session.moveOffWindow();
        session.settle();
    };
    // A handle dragged from one point to another, then the plan saved under
    // the name: what the saved file holds.
    const auto dragAndSave = [&](int fromX, int fromY, int toX, int toY, const std::string& name) {
        session.waitPastDoubleClick();
        session.press(fromX, fromY);
        session.moveHeld(fromX, fromY, toX, toY);
        session.release();
        session.settle();
        const fs::path saved = folder / name;
        if (!road::saveAs(session, frame, saved)) {
            road::SavedWalls none;
            none.why = "not saved as " + name;
            return none;
        }
        return road::readSavedWalls(saved);
    };

    // The middle handle dragged 30 pixels into the rectangle.
    selectBottomWall();
    const road::SavedWalls afterMove = dragAndSave(middleX, lineY, middleX, lineY - 30, "moved.plan");
    ASSERT_EQ(afterMove.why, "");
    ASSERT_EQ(afterMove.walls, 4u);
    EXPECT_EQ(afterMove.wallsPerVertex, (std::vector<size_t>{2, 2, 2, 2})) << "a corner came loose";
    const std::pair<Location2, Location2> movedLine = afterMove.lines[size_t(bottom)];
    EXPECT_NEAR(movedLine.first.y, 30.0 / pixelsPerUnit, 1.0) << "not moved as dragged";
    EXPECT_NEAR(movedLine.second.y, movedLine.first.y, 1e-6);
    EXPECT_NEAR(movedLine.first.x, 0.0, 1e-6) << "the start left the side wall's line";
    EXPECT_NEAR(movedLine.second.x, 240.0, 1e-6) << "the end left the side wall's line";

    // Edit > Undo: the plan as it was opened, every wall and every corner.
    road::menu(session, "e", "u");
    session.settle();
    const fs::path undone = folder / "undone.plan";
    ASSERT_TRUE(road::saveAs(session, frame, undone));
    const road::SavedWalls afterUndo = road::readSavedWalls(undone);
    ASSERT_EQ(afterUndo.why, "");
    ASSERT_EQ(afterUndo.walls, 4u);
    EXPECT_EQ(afterUndo.wallsPerVertex, (std::vector<size_t>{2, 2, 2, 2})) << "Undo left a corner loose";
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_LT(afterUndo.lines[i].first.distanceTo(original.lines[i].first), 1e-9) << i;
        EXPECT_LT(afterUndo.lines[i].second.distanceTo(original.lines[i].second), 1e-9) << i;
        EXPECT_DOUBLE_EQ(afterUndo.thicknesses[i], original.thicknesses[i]) << i;
    }

    // Stretched at its end corner by 40 pixels along its line.
    selectBottomWall();
    const int endX = screenX(edited.second.x);
    const road::SavedWalls afterStretch = dragAndSave(endX, lineY, endX + 40, lineY, "stretched.plan");
    ASSERT_EQ(afterStretch.why, "");
    ASSERT_EQ(afterStretch.walls, 4u);
    // The wall runs on along its line by the dragged amount ...
    const std::pair<Location2, Location2> stretchedLine = afterStretch.lines[size_t(bottom)];
    EXPECT_LT(stretchedLine.first.distanceTo(Location2(0, 0)), 1e-6) << "the start moved";
    EXPECT_NEAR(stretchedLine.second.y, 0.0, 1e-6) << "the end left the wall's line";
    EXPECT_NEAR(stretchedLine.second.x, 240.0 + 40.0 / pixelsPerUnit, 1.5) << "not stretched as dragged";
    // ... the other walls stay where they were ...
    for (size_t i = 0; i < 4; ++i) {
        if (static_cast<int>(i) != bottom) {
            EXPECT_LT(afterStretch.lines[i].first.distanceTo(original.lines[i].first), 1e-9) << i;
            EXPECT_LT(afterStretch.lines[i].second.distanceTo(original.lines[i].second), 1e-9) << i;
        }
    }
    // ... the corner at its start is still shared, the wall it met at the
    // stretched corner meets it there on a vertex of both, and only the
    // wall's new end is free.
    EXPECT_EQ(afterStretch.wallsPerVertex, (std::vector<size_t>{1, 2, 2, 2, 2})) << "a corner came loose";
}

// A wall of a closed rectangle of walls, selected in the real program and
// turned a little by its turn handle (the triangle out beyond its end along
// its line): its ends stay joined to the side walls, which reach the turned
// wall's ends, so the saved plan still has four walls meeting two by two at
// four shared corners.
TEST(WallHandlesRoad, AWallOfARectangleTurnedByItsTurnHandleKeepsItsCorners)
{
    road::RoadSession session("road-wall-handles-turn");
    ASSERT_TRUE(session.ready()) << session.failure();
    OpenedRectangle r;
    const std::string opened = openRectangle(session, r);
    ASSERT_EQ(opened, "");
    const road::Box& drawn = r.drawn;
    const road::Screenshot& unselected = *r.unselected;
    const int lineY = r.lineY;
    const int middleX = r.middleX;

    session.waitPastDoubleClick();
    session.click(middleX, r.screenY(0.0));
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto selected = session.screenshot();
    ASSERT_TRUE(selected.has_value());
    EXPECT_TRUE(selected->savePng(road::artifactFolder() / "wall-handles-turn-selected.png"));
    // The turn handle: what selecting drew farthest out along the line's
    // row beyond the rectangle.
    int handleX = -1;
    for (int x = drawn.right + 4; x < selected->width; ++x) {
        if (road::differingPixels(unselected, *selected, x, lineY - 2, x, lineY + 2) > 0) {
            handleX = x;
        }
    }
    ASSERT_GT(handleX, drawn.right + 4) << "no turn handle out along the wall's line";
    // Pressed in the middle of the triangle along the line, where the
    // pixels of the scale it is drawn at cannot put the press off it.
    int handleLeft = handleX;
    while (handleLeft - 1 > drawn.right + 4 &&
           road::differingPixels(unselected, *selected, handleLeft - 1, lineY - 2, handleLeft - 1, lineY + 2) > 0) {
        --handleLeft;
    }
    handleX = (handleLeft + handleX) / 2;

    // Turned by about 2 degrees about the wall's middle: the ends move about
    // 4 across, less than the walls' thickness.
    const int up = static_cast<int>(std::lround((handleX - middleX) * std::tan(2.0 * M_PI / 180.0)));
    ASSERT_GE(up, 4);
    session.waitPastDoubleClick();
    session.press(handleX, lineY);
    session.moveHeld(handleX, lineY, handleX, lineY - up);
    session.release();
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto turnedShot = session.screenshot();
    ASSERT_TRUE(turnedShot.has_value());
    EXPECT_TRUE(turnedShot->savePng(road::artifactFolder() / "wall-handles-turned.png"));
    const fs::path saved = r.folder / "turned.plan";
    ASSERT_TRUE(road::saveAs(session, r.frame, saved));
    const road::SavedWalls turned = road::readSavedWalls(saved);
    ASSERT_EQ(turned.why, "");
    ASSERT_EQ(turned.walls, 4u);
    EXPECT_EQ(turned.wallsPerVertex, (std::vector<size_t>{2, 2, 2, 2})) << "a corner came loose";
    const std::pair<Location2, Location2> line = turned.lines[size_t(r.bottom)];
    const double angle = std::atan2(line.second.y - line.first.y, line.second.x - line.first.x);
    EXPECT_GT(angle, 0.5 * M_PI / 180.0) << "the wall did not turn";
    EXPECT_LT(angle, 4.0 * M_PI / 180.0) << "turned further than dragged";
}

namespace {

// A curved wall of the tests below: a quarter turn of radius 120 about the
// origin, 6 thick, bulging up the screen, with a 20 wide window 165 round
// from its start (15 short of the arc's 188.5 and 5 past its chord's 169.7).
constexpr double kCurvedRadius = 120.0;
constexpr double kCurvedThickness = 6.0;
constexpr double kCurvedWindowAt = 165.0;
constexpr double kCurvedWindowWidth = 20.0;
const double kEighthTurn = std::acos(-1.0) / 4.0;

// The curved wall written as a plan and opened in Select Objects, with where
// it is drawn.
struct OpenedCurvedWall {
    fs::path folder;
    road::SavedWalls original;
    std::string frame;
    std::optional<road::Screenshot> unselected;
    road::Box drawn;
    double pixelsPerUnit = 0.0;
    // The end handle, at the end of the line the wall is edited by, on the
    // screen.
    int endX = 0;
    int endY = 0;

    int screenX(double x) const
    {
        return static_cast<int>(std::lround((drawn.left + drawn.right) / 2.0 + x * pixelsPerUnit));
    }
    int screenY(double y) const
    {
        return static_cast<int>(std::lround(drawn.top + (kCurvedRadius + kCurvedThickness / 2.0 - y) * pixelsPerUnit));
    }
};

// Writes and opens the curved wall; "" when it stands on the screen, else
// what went wrong.
std::string openCurvedWall(road::RoadSession& session, OpenedCurvedWall& c)
{
    c.folder = session.folder() / "plans";
    fs::create_directories(c.folder);
    const fs::path written = c.folder / "curved.plan";
    {
        auto document = std::make_unique<Document>();
        document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
        document->setFloorPlan(1, std::make_unique<plan>(document.get()));
        plan* floor = document->getFloorPlan(1);
        const cirArc arc(Location2(0, 0), kCurvedRadius, kEighthTurn, 3.0 * kEighthTurn, false);
        auto* wall = new Wall();
        wall->initFromLine(arc.getPvector(), {}, {}, kCurvedThickness, floor, 8);
        wall->setDocument(*document);
        wall->setReferenceLine(arc);
        wall->rebuildOwnVertices();
        for (WallHeightSegment& segment : wall->getHeightSegments()) {
            segment.setPosition(1, wall->getLength());
        }
        auto* window = new nwindow(document.get());
        window->setPositionAlong(kCurvedWindowAt);
        window->setWidth(kCurvedWindowWidth);
        window->setBottomHeight(36 * 16);
        window->setTopHeight(72 * 16);
        if (wall->addOpening(window, Wall::kAddQuiet, false) == 0) {
            return "the window did not go into the wall";
        }
        wall->update(Wall::kUpdateInPlan);
        if (document->saveToFile(written.string(), true) != 0) {
            return "the plan was not written";
        }
    }
    c.original = road::readSavedWalls(written);
    if (!c.original.why.empty()) {
        return c.original.why;
    }
    if (c.original.walls != 1u) {
        return "the written plan does not hold the one wall";
    }
    std::string failure;
    c.unselected = road::openPlanInSelectObjects(session, written, c.frame, failure);
    if (!c.unselected.has_value()) {
        return failure;
    }
    c.drawn = road::drawnBox(*c.unselected);
    if (c.drawn.right - c.drawn.left <= 100) {
        return "the plan shows no wall";
    }
    // The drawn band runs between the outer face's ends across, and from the
    // outer face's crown down to the inner face's ends.
    const double outer = kCurvedRadius + kCurvedThickness / 2.0;
    c.pixelsPerUnit = (c.drawn.right - c.drawn.left) / (2.0 * outer * std::cos(kEighthTurn));
    c.endX = c.screenX(c.original.drawnLines[0].second.x);
    c.endY = c.screenY(c.original.drawnLines[0].second.y);
    return "";
}

// Selects the curved wall by a click on its crown, then drags a handle from
// one point of the screen to another and saves the plan under the name.
fs::path dragCurvedWallHandle(road::RoadSession& session, OpenedCurvedWall& c, int fromX, int fromY, int toX, int toY,
                              const std::string& name)
{
    session.waitPastDoubleClick();
    session.click(c.screenX(0.0), c.screenY(kCurvedRadius));
    session.settle();
    session.moveOffWindow();
    session.settle();
    session.waitPastDoubleClick();
    session.press(fromX, fromY);
    session.moveHeld(fromX, fromY, toX, toY);
    session.release();
    session.settle();
    const fs::path saved = c.folder / name;
    return road::saveAs(session, c.frame, saved) ? saved : fs::path();
}

// What a saved plan holds of its one curved wall.
struct SavedCurvedWall {
    std::string why;
    int walls = 0;
    bool curved = false;
    double length = 0.0;
    ArcGeometry arc;
    std::vector<double> windows;
};

SavedCurvedWall readCurvedWall(const fs::path& saved)
{
    SavedCurvedWall read;
    read.why = road::visitSavedFirstFloor(saved, [&](plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            if (const Wall* wall = floor.getWalls().getAt(i)) {
                ++read.walls;
                read.curved = wall->isCurved();
                read.length = wall->getLength();
                if (const auto* arc = dynamic_cast<const cirArc*>(&wall->getRefLine())) {
                    read.arc = arc->getArcGeometry();
                }
                for (const lobject* object : wall->getOpeningList()) {
                    if (const auto* placed = dynamic_cast<const opening*>(object); placed != nullptr) {
                        read.windows.push_back(placed->getPositionAlong());
                    }
                }
            }
        }
    });
    return read;
}

} // namespace

// The curved wall with its window near its end, past where the straight
// line between its ends would reach: its end handle dragged in toward its
// start shortens the wall round its arc, and the window, still within the
// arc, stays in the saved plan.
TEST(WallHandlesRoad, ACurvedWallShortenedByItsEndHandleKeepsTheWindowNearItsEnd)
{
    road::RoadSession session("road-wall-handles-curved");
    ASSERT_TRUE(session.ready()) << session.failure();
    OpenedCurvedWall c;
    ASSERT_EQ(openCurvedWall(session, c), "");

    // The end handle dragged 8 in toward the start.
    const int toX = c.endX + static_cast<int>(std::lround(8.0 * c.pixelsPerUnit));
    const fs::path saved = dragCurvedWallHandle(session, c, c.endX, c.endY, toX, c.endY, "saved.plan");
    ASSERT_FALSE(saved.empty()) << "the plan was not saved";

    const SavedCurvedWall read = readCurvedWall(saved);
    ASSERT_EQ(read.why, "");
    ASSERT_EQ(read.walls, 1);
    EXPECT_TRUE(read.curved);
    const double arcLength = kCurvedRadius * 2.0 * kEighthTurn;
    EXPECT_LT(read.length, arcLength - 4.0) << "the end handle did not shorten the wall";
    EXPECT_GT(read.length, kCurvedWindowAt + kCurvedWindowWidth / 2.0) << "the drag took the wall past the window";
    ASSERT_EQ(read.windows.size(), 1u) << "the window near the end went with the drag";
    EXPECT_NEAR(read.windows[0], kCurvedWindowAt, 1e-6) << "the window moved along the wall";
}

// The curved wall's end handle dragged out and down the screen, across its
// line: the wall's start stays exactly where it was, the end of the line the
// wall is edited by goes where the handle was dropped, and the arc keeps its
// quarter turn. On the screen the band now ends at the drop point and still
// starts where it did.
TEST(WallHandlesRoad, ACurvedWallsEndHandleDraggedAcrossMovesOnlyThatEnd)
{
    road::RoadSession session("road-wall-handles-curved-end");
    ASSERT_TRUE(session.ready()) << session.failure();
    OpenedCurvedWall c;
    ASSERT_EQ(openCurvedWall(session, c), "");

    const Location2 start = c.original.lines[0].first;
    const Location2 end = c.original.drawnLines[0].second;
    // About 10 out to the left and 14 down, in whole pixels.
    const int toX = c.endX - static_cast<int>(std::lround(10.0 * c.pixelsPerUnit));
    const int toY = c.endY + static_cast<int>(std::lround(14.0 * c.pixelsPerUnit));
    const Location2 dropped(end.x + (toX - c.endX) / c.pixelsPerUnit, end.y - (toY - c.endY) / c.pixelsPerUnit);
    const fs::path saved = dragCurvedWallHandle(session, c, c.endX, c.endY, toX, toY, "dragged.plan");
    ASSERT_FALSE(saved.empty()) << "the plan was not saved";

    // The plan as the user left it, the selection cleared by a click on the
    // empty plan below the wall.
    session.waitPastDoubleClick();
    session.click(c.screenX(0.0), c.drawn.bottom + 40);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto after = session.screenshot();
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->savePng(road::artifactFolder() / "wall-handles-curved-end-dragged.png"));

    const road::SavedWalls walls = road::readSavedWalls(saved);
    ASSERT_EQ(walls.why, "");
    ASSERT_EQ(walls.walls, 1u);
    const SavedCurvedWall read = readCurvedWall(saved);
    ASSERT_EQ(read.why, "");
    ASSERT_TRUE(read.curved);
    EXPECT_LT(walls.lines[0].first.distanceTo(start), 1e-9) << "the start moved with the end";
    // The drop point meets nothing: the plan's snap grid (whole inches)
    // takes the end to its nearest point.
    const Location2 droppedEnd = walls.drawnLines[0].second;
    const std::string where = " (" + std::to_string(droppedEnd.x) + ", " + std::to_string(droppedEnd.y) +
                              "), dropped at (" + std::to_string(dropped.x) + ", " + std::to_string(dropped.y) + ")";
    EXPECT_NEAR(droppedEnd.x, std::round(droppedEnd.x), 1e-9) << "the end is off the snap grid" << where;
    EXPECT_NEAR(droppedEnd.y, std::round(droppedEnd.y), 1e-9) << "the end is off the snap grid" << where;
    EXPECT_LE(std::fabs(droppedEnd.x - dropped.x), 0.5 + 1.0 / c.pixelsPerUnit)
        << "the end is not where its handle was dropped" << where;
    EXPECT_LE(std::fabs(droppedEnd.y - dropped.y), 0.5 + 1.0 / c.pixelsPerUnit)
        << "the end is not where its handle was dropped" << where;
    EXPECT_NEAR(read.arc.getSweep(), 2.0 * kEighthTurn, 1e-9) << "the arc changed its shape";
    EXPECT_GT(std::fabs(read.arc.radius - kCurvedRadius), 1.0) << "the drag did not reshape the arc";

    // The band's drawn lines reach the drop point and have left the old end;
    // its end line at the start still crosses the wall's start (it turns
    // about it a little, as the arc's circle changed).
    const auto darkIn = [&](const road::Screenshot& shot, int x, int y, int reach) {
        int dark = 0;
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                if (shot.contains(x + dx, y + dy) && (shot.at(x + dx, y + dy) & 0xFFFFFF) != 0xFFFFFF) {
                    ++dark;
                }
            }
        }
        return dark;
    };
    EXPECT_GT(darkIn(*after, toX, toY, 2), 0) << "no wall drawn at the drop point";
    EXPECT_EQ(darkIn(*after, c.endX, c.endY, 2), 0) << "the wall is still drawn at its old end";
    EXPECT_GT(darkIn(*c.unselected, c.screenX(start.x), c.screenY(start.y), 1), 0) << "no end line at the start";
    EXPECT_GT(darkIn(*after, c.screenX(start.x), c.screenY(start.y), 1), 0) << "the start's end line moved";
}

// The curved wall broken with Build > Wall > Break Wall by a click on its
// crown: the saved plan holds two curved walls on the old circle, turning
// the same way, meeting at the crown, with the window on the far one at its
// place round the arc.
TEST(WallHandlesRoad, ACurvedWallBrokenAtItsCrownIsSavedAsTwoArcsOfItsCircle)
{
    road::RoadSession session("road-wall-break-curved");
    ASSERT_TRUE(session.ready()) << session.failure();
    OpenedCurvedWall c;
    ASSERT_EQ(openCurvedWall(session, c), "");

    session.chooseMenu({"alt+b", "w", "b"});
    session.settle();
    session.click(c.screenX(0.0), c.screenY(kCurvedRadius));
    session.settle();
    const auto broken = session.screenshot();
    ASSERT_TRUE(broken.has_value());
    EXPECT_TRUE(broken->savePng(road::artifactFolder() / "wall-break-curved.png"));
    const fs::path saved = c.folder / "broken.plan";
    ASSERT_TRUE(road::saveAs(session, c.frame, saved)) << session.windowName(c.frame);

    struct Piece {
        bool curved = false;
        double length = 0.0;
        ArcGeometry arc;
        Location2 start;
        Location2 end;
        std::vector<double> windows;
    };
    std::vector<Piece> pieces;
    const std::string why = road::visitSavedFirstFloor(saved, [&](plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            if (const Wall* wall = floor.getWalls().getAt(i)) {
                Piece piece;
                piece.curved = wall->isCurved();
                piece.length = wall->getLength();
                piece.start = wall->getEndPoint(0);
                piece.end = wall->getEndPoint(1);
                if (const auto* arc = dynamic_cast<const cirArc*>(&wall->getRefLine())) {
                    piece.arc = arc->getArcGeometry();
                }
                for (const lobject* object : wall->getOpeningList()) {
                    if (const auto* placed = dynamic_cast<const opening*>(object); placed != nullptr) {
                        piece.windows.push_back(placed->getPositionAlong());
                    }
                }
                pieces.push_back(piece);
            }
        }
    });
    ASSERT_EQ(why, "");
    ASSERT_EQ(pieces.size(), 2u) << "Break Wall did not break the curved wall";
    // The piece that starts where the wall started comes first.
    const Location2 wallStart(kCurvedRadius * std::cos(kEighthTurn), kCurvedRadius * std::sin(kEighthTurn));
    if (pieces[1].start.distanceTo(wallStart) < pieces[0].start.distanceTo(wallStart)) {
        std::swap(pieces[0], pieces[1]);
    }
    const double arcLength = kCurvedRadius * 2.0 * kEighthTurn;
    for (const Piece& piece : pieces) {
        EXPECT_TRUE(piece.curved);
        EXPECT_NEAR(piece.arc.center.distanceTo(Location2(0, 0)), 0.0, 1e-6);
        EXPECT_NEAR(piece.arc.radius, kCurvedRadius, 1e-6);
        EXPECT_EQ(piece.arc.direction, 1) << "a piece turns the other way";
        EXPECT_GT(piece.length, 0.25 * arcLength);
    }
    EXPECT_NEAR(pieces[0].length + pieces[1].length, arcLength, 1e-6) << "the pieces do not make up the arc";
    EXPECT_LT(pieces[0].start.distanceTo(wallStart), 1e-6);
    EXPECT_LT(pieces[0].end.distanceTo(pieces[1].start), 1e-6) << "the pieces do not meet";
    ASSERT_TRUE(pieces[0].windows.empty());
    ASSERT_EQ(pieces[1].windows.size(), 1u) << "the window did not go with the far piece";
    EXPECT_NEAR(pieces[1].windows[0], kCurvedWindowAt - pieces[0].length, 1e-6) << "the window moved round the arc";
    EXPECT_TRUE(session.programRunning());
}
