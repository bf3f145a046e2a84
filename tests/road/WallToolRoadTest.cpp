// A new user draws walls in the real program: Build > Wall > Straight Wall,
// four drags round a rectangle, each from the end of the last, Edit > Undo
// and the wall drawn again, the plan saved, closed and opened, and one wall
// broken in two with Build > Wall > Break Wall. What the saved files hold is
// read back through the program's own reader.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cad/PolygonInfo.h"

#include "document/plan.h"
#include "foundation/Units.h"
#include "road/FileDialogs.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/WallPlans.h"
#include "road/ScreenChecks.h"
#include "cad/Line.h"
#include "foundation/pvector.h"
#include "cad/picture.h"
#include "platform/frameBox.h"
#include "shell/StringTable.h"
#include "wall/Wall.h"
#include "wall/WallEditLine.h"
#include "wall/WallVertex.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* kStraightWallPrompt = "Draw exterior walls by pressing the left mouse button and dragging.";

// Build > Deck > Polygon Shaped Deck...: true when its settings dialog opened.
bool openPolygonDeckDialog(road::RoadSession& session)
{
    // Build gives its letter D to Deck and to Door, and which of the two a
    // letter reaches depends on the menu's earlier use: Deck is reached as
    // the item after the first (Wall) instead.
    // Home may find Wall highlighted already and change nothing on the
    // screen, so it is not a step of a menu walk that waits for a change.
    session.chooseMenu({"alt+b"});
    session.keys({"Home"});
    session.settle(1000ms);
    session.chooseMenu({"Down", "Right", "p"});
    return session.waitForWindow("^New Polygon Shaped Deck$", 10s).has_value();
}

// Types each value into the field right of its label in the open polygon
// deck dialog, then presses OK; answers "" or what could not be found.
std::string enterPolygonDeckValues(road::RoadSession& session,
                                   const std::vector<std::pair<std::string, std::string>>& fields)
{
    const std::string first = fields.front().first;
    std::optional<road::Screenshot> shot;
    session.screenshotWhen([&](const road::Screenshot&) {
        shot = session.screenshotWithMenus();
        return shot && road::findText(*shot, first, {0, 0, shot->width, shot->height}, 0.1);
    });
    if (!shot) {
        return "no screenshot of the dialog";
    }
    // The fields stand in one column right of the widest label.
    std::vector<road::TextMatch> labels;
    int fieldX = 0;
    for (const auto& field : fields) {
        const auto label = road::findText(*shot, field.first, {0, 0, shot->width, shot->height}, 0.1);
        if (!label) {
            return "the dialog shows no " + field.first;
        }
        labels.push_back(*label);
        fieldX = std::max(fieldX, label->x + label->width + 40);
    }
    const road::TextMatch* lowest = &labels.front();
    for (size_t i = 0; i < fields.size(); ++i) {
        const road::TextMatch& label = labels[i];
        if (label.y > lowest->y) {
            lowest = &label;
        }
        session.click(fieldX, label.y + label.height / 2);
        session.settle(500ms);
        session.keys({"ctrl+a"});
        session.typeText(fields[i].second);
        session.settle(500ms);
    }
    const auto ok = road::findText(*shot, "OK", {lowest->x - 20, lowest->y, shot->width, shot->height}, 0.1);
    if (!ok) {
        return "the dialog shows no OK";
    }
    session.click(ok->x + ok->width / 2, ok->y + ok->height / 2);
    return "";
}

// With the deck tool on after the dialog, a click in the middle of the plan
// places the deck there, and File > Save As keeps the plan at path.
bool placePolygonDeckAndSave(road::RoadSession& session, const std::string& frame, const road::Screenshot& empty,
                             const fs::path& path)
{
    session.settle();
    session.click(empty.width / 2, empty.height / 2);
    session.settle();
    fs::create_directories(path.parent_path());
    return road::saveAs(session, frame, path);
}

// The rectangle of four 12 thick walls round 240 by 160 with a furred wall 2
// thick laid against the inside of its bottom wall (y = 0), which links with
// the walls furring it, as in a plan of an older program; whether it was
// written.
bool writeRectangleWithFurredWall(const std::string& path)
{
    auto document = std::make_unique<Document>();
    document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
    document->setFloorPlan(1, std::make_unique<plan>(document.get()));
    road::addFourJoinedWalls(*document, 12.0);
    plan* floor = document->getFloorPlan(1);
    Wall* bottom = nullptr;
    for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
        Wall* wall = floor->getWalls().getAt(i);
        if (wall != nullptr && std::abs(wall->getEndPoint(0).y) < 1e-9 && std::abs(wall->getEndPoint(1).y) < 1e-9) {
            bottom = wall;
        }
    }
    if (bottom == nullptr) {
        return false;
    }
    bottom->setAttachesLikeFurred(true);
    auto* furred = new Wall();
    furred->initFromLine(pvector(Location2(6, 7), Location2(234, 7)), {}, {}, 2.0, floor, 8);
    furred->setDocument(*document);
    furred->setFurred(true);
    furred->updateAttachedWalls();
    return furred->getFurredHost(Location2(120, 7)) == bottom && document->saveToFile(path, true) == 0;
}

} // namespace

TEST(WallToolRoad, FourDragsDrawAClosedRectangleOfWallsThatShareTheirCornersUndoAndBreakIncluded)
{
    road::RoadSession session("road-walltool");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;

    // Build > Wall > Straight Wall; over the plan the status bar tells what
    // the tool does.
    const road::Rect statusBar{0, empty->height - 60, empty->width, empty->height};
    const auto prompted =
        road::chooseToolUntilPrompted(session, {"alt+b", "w", "w"}, kStraightWallPrompt, cx, cy - 300, statusBar);
    ASSERT_TRUE(prompted.has_value());
    EXPECT_TRUE(road::findText(*prompted, kStraightWallPrompt, statusBar).has_value())
        << "the status bar does not show the wall tool's prompt";

    // Four drags round a rectangle, each starting on the end of the last.
    const int corners[4][2] = {{cx - 200, cy - 120}, {cx + 200, cy - 120}, {cx + 200, cy + 120}, {cx - 200, cy + 120}};
    for (int i = 0; i < 4; ++i) {
        const int* from = corners[i];
        const int* to = corners[(i + 1) % 4];
        session.drag(from[0], from[1], to[0], to[1]);
        session.settle();
    }

    // Edit > Undo takes the last wall back: a plan saved now holds three.
    road::menu(session, "e", "u");
    session.settle();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path undone = folder / "undone.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, undone)) << session.windowName(*frame);
    const road::SavedWalls afterUndo = road::readSavedWalls(undone);
    EXPECT_EQ(afterUndo.why, "");
    EXPECT_EQ(afterUndo.walls, 3u) << "Edit > Undo did not take the last wall back";

    // The wall is drawn again, and the plan saved under another name.
    road::drawStraightWalls(session, {{corners[3][0], corners[3][1], corners[0][0], corners[0][1]}});
    const fs::path walls = folder / "walls.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, walls)) << session.windowName(*frame);

    const road::SavedWalls rectangle = road::readSavedWalls(walls);
    EXPECT_EQ(rectangle.why, "");
    ASSERT_EQ(rectangle.walls, 4u);
    // Four corners, each shared by the two walls that meet there.
    EXPECT_EQ(rectangle.wallsPerVertex, (std::vector<size_t>{2, 2, 2, 2}));
    // Head to tail: each wall starts where the one before it ends.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_LT(rectangle.lines[i].second.distanceTo(rectangle.lines[(i + 1) % 4].first), 1e-6) << i;
    }

    // Build > Wall > Break Wall, a click in the middle of the top wall, and
    // File > Save: five walls. (An opened plan is shown fitted to its walls,
    // so the wall is broken where it was drawn, before the plan is closed.)
    session.chooseMenu({"alt+b", "w", "b"});
    session.settle();
    session.click(cx, cy - 120);
    session.settle();
    road::menu(session, "f", "s");
    session.settle();
    const road::SavedWalls broken = road::readSavedWalls(walls);
    EXPECT_EQ(broken.why, "");
    EXPECT_EQ(broken.walls, 5u) << "Break Wall did not break the clicked wall";
    // The break is a corner of its own, shared by the two halves.
    EXPECT_EQ(broken.wallsPerVertex, (std::vector<size_t>{2, 2, 2, 2, 2}));

    // Closed and opened again, the plan comes back with its five walls.
    road::menu(session, "f", "c");
    session.settle();
    ASSERT_TRUE(road::openPlan(session, *frame, walls)) << session.windowName(*frame);
    session.settle();
    road::menu(session, "f", "s");
    session.settle();
    EXPECT_EQ(road::readSavedWalls(walls).walls, 5u) << "the reopened plan lost a wall";
    EXPECT_TRUE(session.programRunning());
}

TEST(WallToolRoad, ADragEndingNearAnotherWallsEndJoinsItThere)
{
    road::RoadSession session("road-wallsnap");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;

    // One wall across the plan; then a second one drawn up towards the first
    // wall's start, released a few pixels short of it and beside it.
    road::drawStraightWalls(session, {{cx - 200, cy, cx + 200, cy}, {cx - 214, cy + 150, cx - 214, cy + 14}});

    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path joined = folder / "joined.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, joined)) << session.windowName(*frame);
    const road::SavedWalls saved = road::readSavedWalls(joined);
    EXPECT_EQ(saved.why, "");
    ASSERT_EQ(saved.walls, 2u);
    // The second wall ends on the first wall's start, and the two share that
    // corner.
    EXPECT_LT(saved.lines[1].second.distanceTo(saved.lines[0].first), 1e-6)
        << "the released end did not snap to the wall end near it: (" << saved.lines[1].second.x << ", "
        << saved.lines[1].second.y << ") and (" << saved.lines[0].first.x << ", " << saved.lines[0].first.y << ")";
    EXPECT_EQ(saved.wallsPerVertex, (std::vector<size_t>{1, 1, 2}));
    EXPECT_TRUE(session.programRunning());
}

TEST(WallToolRoad, ADragEndingJustBesideTheMiddleOfAnotherWallsSurfaceEndsOnThatMiddle)
{
    road::RoadSession session("road-wallmiddle");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;

    // One wall across the plan, its middle off the screen's centre; then,
    // with Edit > Snap Settings > Angle Snaps off (they would keep the new
    // wall upright instead), a second wall drawn up towards that middle,
    // released a few pixels to one side of it and short of the wall.
    road::drawStraightWalls(session, {{cx - 200, cy, cx + 170, cy}});
    session.chooseMenu({"alt+e", "s", "s", "Right", "a"});
    session.settle();
    road::drawStraightWalls(session, {{cx - 12, cy + 150, cx - 12, cy + 8}});

    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path saved = folder / "middle.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    const road::SavedWalls walls = road::readSavedWalls(saved);
    EXPECT_EQ(walls.why, "");
    ASSERT_EQ(walls.walls, 2u);
    // The released end snapped to the middle of the near surface of the
    // first wall, and the join then carried the wall on along its own line
    // onto the first wall's line: the line the second drag drew (the plan
    // draws walls by their outer surfaces) crosses that surface at its
    // middle.
    const double wallY = walls.lines[0].first.y;
    EXPECT_NEAR(walls.lines[1].second.y, wallY, 1e-6);
    const auto& [start, end] = walls.drawnLines[1];
    const double surfaceY = wallY + (start.y < wallY ? -0.5 : 0.5) * walls.thicknesses[0];
    const double crossingX = start.x + (end.x - start.x) * (surfaceY - start.y) / (end.y - start.y);
    const double middle = (walls.lines[0].first.x + walls.lines[0].second.x) / 2.0;
    EXPECT_NEAR(crossingX, middle, 1e-6)
        << "the released end did not snap to the middle of the wall's surface: the wall from (" << start.x << ", "
        << start.y << ") to (" << end.x << ", " << end.y << ") crosses the surface at x " << crossingX
        << ", the first wall from (" << walls.lines[0].first.x << ", " << wallY << ") to ("
        << walls.lines[0].second.x << ", " << walls.lines[0].second.y << ")";
    EXPECT_TRUE(session.programRunning());
}

TEST(WallToolRoad, AWallDrawnInLineWithAnotherAndLetGoBesideItsStartLinesUpWithItsOuterSurface)
{
    road::RoadSession session("road-walloffset");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;

    // One wall drawn left to right: its outer surface lies along the drag,
    // its inner surface about a thickness below it on the screen.
    road::drawStraightWalls(session, {{cx - 100, cy, cx + 200, cy}});
    // Angle snaps off (they would hold the new wall level by themselves);
    // a second wall drawn the same way along the same row towards the first
    // wall's start, then let go just before that start and 9 pixels below
    // the row: nearer to the end of the first wall's inner surface than to
    // its outer surface, which is the line the new wall is drawn by.
    session.chooseMenu({"alt+e", "s", "s", "Right", "a"});
    session.settle();
    session.chooseMenu({"alt+b", "w", "w"});
    session.settle();
    session.press(cx - 300, cy);
    session.moveHeld(cx - 300, cy, cx - 130, cy);
    session.moveHeld(cx - 130, cy, cx - 102, cy + 9, 1);
    session.release();
    session.settle();

    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path saved = folder / "inline.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    const road::SavedWalls walls = road::readSavedWalls(saved);
    EXPECT_EQ(walls.why, "");
    ASSERT_GE(walls.walls, 1u);
    ASSERT_LE(walls.walls, 2u);
    // The new wall ended on the first wall's outer surface at its start:
    // the two lie in one line (or became one wall) and meet there.
    double lowest = 1e300, highest = -1e300;
    for (const auto& [from, to] : walls.lines) {
        for (const Location2& p : {from, to}) {
            lowest = std::min(lowest, p.y);
            highest = std::max(highest, p.y);
        }
    }
    EXPECT_LT(highest - lowest, 1e-6) << "the walls do not lie in one line: their ends span " << lowest << " to "
                                      << highest;
    if (walls.walls == 2u) {
        EXPECT_EQ(walls.wallsPerVertex, (std::vector<size_t>{1, 1, 2})) << "the two walls do not meet";
    }
    EXPECT_TRUE(session.programRunning());
}

TEST(WallToolRoad, AWallDrawnTowardsAnotherAndLetGoJustOffLevelBesideItEndsLevelOnIt)
{
    road::RoadSession session("road-wallguide");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;

    // One wall drawn down the plan; then, with the angle snaps on as a new
    // plan has them, a second one drawn level towards it and let go just
    // short of it, 3 pixels below the row it started on: the guide through
    // its start holds it level, and it ends where that guide meets the
    // first wall.
    session.chooseMenu({"alt+b", "w", "w"});
    session.settle();
    session.drag(cx, cy - 200, cx, cy + 200);
    session.settle();
    session.press(cx - 300, cy + 40);
    session.moveHeld(cx - 300, cy + 40, cx - 60, cy + 40);
    session.moveHeld(cx - 60, cy + 40, cx - 4, cy + 43, 1);
    session.release();
    session.settle();

    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path saved = folder / "guide.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    const road::SavedWalls walls = road::readSavedWalls(saved);
    EXPECT_EQ(walls.why, "");
    ASSERT_EQ(walls.walls, 2u);
    const auto& [start, end] = walls.drawnLines[1];
    EXPECT_NEAR(end.y, start.y, 1e-6) << "the second wall is not level: from (" << start.x << ", " << start.y
                                      << ") to (" << end.x << ", " << end.y << ")";
    // Joined there, it ends on the first wall's line.
    const double firstX = walls.lines[0].first.x;
    EXPECT_NEAR(walls.lines[1].second.x, firstX, 1e-6);
    EXPECT_TRUE(session.programRunning());
}

TEST(WallToolRoad, AWallStartedNearACornerAndLetGoJustOffLevelEndsLevelWithTheCorner)
{
    road::RoadSession session("road-wallcorner");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;

    // A corner: one wall drawn up the plan, a second on from its end up and
    // to the right. Then a third pressed a few pixels off the corner, drawn
    // level to the right and let go 3 pixels above the corner's row: its
    // start moves onto the corner, the angle guides follow it there, and
    // the level guide through the corner holds the end.
    road::drawStraightWalls(session, {{cx, cy + 200, cx, cy}, {cx, cy, cx + 150, cy - 150}});
    session.press(cx + 4, cy + 5);
    session.moveHeld(cx + 4, cy + 5, cx + 200, cy + 5);
    session.moveHeld(cx + 200, cy + 5, cx + 300, cy - 3, 1);
    session.release();
    session.settle();

    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path saved = folder / "corner.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    const road::SavedWalls walls = road::readSavedWalls(saved);
    EXPECT_EQ(walls.why, "");
    ASSERT_EQ(walls.walls, 3u);
    const Location2 corner = walls.lines[0].second;
    const auto& [start, end] = walls.lines[2];
    EXPECT_LT(start.distanceTo(corner), 1e-6) << "the third wall does not start on the corner (" << corner.x << ", "
                                              << corner.y << "): (" << start.x << ", " << start.y << ")";
    EXPECT_NEAR(end.y, corner.y, 1e-6) << "the third wall is not level with the corner: from (" << start.x << ", "
                                       << start.y << ") to (" << end.x << ", " << end.y << ")";
    EXPECT_GT(end.x - start.x, 0.0);
    EXPECT_TRUE(session.programRunning());
}

// Build > Deck > Polygon Shaped Deck: the settings dialog questions 300
// sides, takes 6, and a click in the plan builds six railings joined at
// their corners round it.
TEST(WallToolRoad, APolygonShapedDeckOfSixSidesBuildsSixJoinedRailingsWhereTheClickIs)
{
    road::RoadSession session("road-polygon-deck");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;

    const char* const kManySides = "A polygon with 300 sides may take a long time to draw and use much memory.";
    ASSERT_TRUE(openPolygonDeckDialog(session)) << "no polygon deck dialog";
    ASSERT_EQ(enterPolygonDeckValues(session, {{"Number of Sides:", "300"}}), "");
    std::optional<road::Screenshot> warned;
    session.screenshotWhen([&](const road::Screenshot&) {
        warned = session.screenshotWithMenus();
        return warned && road::findText(*warned, kManySides, {0, 0, warned->width, warned->height}, 0.1);
    });
    ASSERT_TRUE(warned && road::findText(*warned, kManySides, {0, 0, warned->width, warned->height}, 0.1))
        << "300 sides were not questioned";
    session.keys({"Escape"});
    session.settle();
    ASSERT_TRUE(session.waitForWindow("^New Polygon Shaped Deck$", 2s).has_value()) << "Cancel closed the dialog";
    ASSERT_EQ(enterPolygonDeckValues(session, {{"Number of Sides:", "6"}}), "");
    const fs::path deck = session.folder() / "plans" / "deck.plan";
    ASSERT_TRUE(placePolygonDeckAndSave(session, *frame, *empty, deck)) << session.windowName(*frame);
    const road::SavedWalls saved = road::readSavedWalls(deck);
    EXPECT_EQ(saved.why, "");
    EXPECT_EQ(saved.walls, 6u);
    EXPECT_EQ(saved.wallsPerVertex, (std::vector<size_t>(6, 2)));
    EXPECT_TRUE(session.programRunning());
}

namespace {

// What the deck test needs of a framing member, kept past the read document.
struct DeckMember {
    double width = 0.0;
    double length = 0.0;
    double top = 0.0;
    double underside = 0.0;
    bool floor = false;
    std::string name;
    pvector axis;
};

// The framing members of a floor plan by kind, and how many lack the deck
// mark.
struct DeckMembers {
    std::vector<DeckMember> planks, joists, rims, beams, posts;
    size_t notDeck = 0;
    size_t count() const { return planks.size() + joists.size() + rims.size() + beams.size() + posts.size(); }
};

DeckMembers deckMembersOf(plan& floor)
{
    DeckMembers found;
    const auto& list = floor.getPicture().getObjectList();
    for (int32_t i = 0; i < list.size(); ++i) {
        const auto* member = dynamic_cast<const frameBox*>(list.getAt(i));
        if (member == nullptr) {
            continue;
        }
        found.notDeck += member->getKind(frameBox::Kind::isDeck) ? 0 : 1;
        const DeckMember kept{member->getWidth(),
                              member->getAxis().getLength(),
                              member->getEndHeight(STARTV),
                              member->getEndHeight(STARTV) - member->getDepth(),
                              member->getKind(frameBox::Kind::isFloor),
                              loadResourceString(member->getTypeNameStringId()),
                              member->getAxis()};
        if (member->getKind(frameBox::Kind::isPlank)) {
            found.planks.push_back(kept);
        } else if (member->isBeam()) {
            found.beams.push_back(kept);
        } else if (member->isPost()) {
            found.posts.push_back(kept);
        } else if (member->getKind(frameBox::Kind::isRimJoist)) {
            found.rims.push_back(kept);
        } else if (!member->getKind(frameBox::Kind::isBlocking)) {
            found.joists.push_back(kept);
        }
    }
    return found;
}

} // namespace

// A square deck of 10 ft sides placed in a new plan (no floor below) is
// framed in its own plan when the click builds it: planks cover it, joists
// and rims carry them and beams lie under the joists, all deck members. At
// floor level nothing lies below the beams for posts. The road session's
// plan is metric (its locale), where a bare number is read in millimetres:
// 10 ft is typed as 3048 mm. Then Build Foundation puts a floor below, and a
// second such deck placed beside the first frames both decks again into the
// foundation's plan: there the beams stand on posts at most 8 ft apart
// reaching down to the foundation's floor, and the decks' floor keeps only
// the planks.
TEST(WallToolRoad, APolygonShapedDeckOfFourTenFootSidesIsFramedAndOverAFoundationStandsOnPosts)
{
    road::RoadSession session("road-framed-deck");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    ASSERT_TRUE(openPolygonDeckDialog(session)) << "no polygon deck dialog";
    ASSERT_EQ(enterPolygonDeckValues(session, {{"Number of Sides:", "4"}, {"Side Length:", "3048mm"}}), "");
    const fs::path deck = session.folder() / "framed.plan";
    ASSERT_TRUE(placePolygonDeckAndSave(session, *frame, *empty, deck)) << session.windowName(*frame);

    DeckMembers members;
    // The plan's inch (as its sizes round it, and exactly) and the railings'
    // lengths, read while its units hold.
    double inch = 0.0;
    double exactInch = 0.0;
    std::vector<double> railings;
    // How far the plan's wall reference setting puts the railings' reference
    // lines inside the square typed.
    double inset = 0.0;
    const std::string why = road::visitSavedFirstFloor(deck, [&](plan& floor) {
        inch = gRoundUnitsPerInch;
        exactInch = gUnitsPerInch;
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            if (const Wall* wall = floor.getWalls().getAt(i)) {
                railings.push_back(wall->getEndPoint(STARTV).distanceTo(wall->getEndPoint(ENDV)));
                inset = PolygonInfo::referenceLineOffset(*floor.getGenInfo(), wall->getThickness());
            }
        }
        members = deckMembersOf(floor);
    });
    ASSERT_EQ(why, "");
    ASSERT_EQ(railings.size(), 4u);
    for (const double length : railings) {
        EXPECT_NEAR(length + 2.0 * inset, 120.0 * exactInch, 1e-6)
            << "a railing of " << length << " inside by " << inset << ", inch " << exactInch;
    }
    EXPECT_EQ(members.notDeck, 0u) << "framing members without the deck mark";
    ASSERT_FALSE(members.planks.empty()) << "the deck was not planked";
    EXPECT_FALSE(members.joists.empty()) << "no deck joists";
    EXPECT_FALSE(members.rims.empty()) << "no rims";
    EXPECT_FALSE(members.beams.empty()) << "no beams";
    EXPECT_TRUE(members.posts.empty()) << "posts under a deck at floor level";

    // The planks: "Deck plank" floor members 5.5 in wide as the plan's units
    // round it (a row ripped along an edge is narrower), together covering
    // the square inside the railings but for their gaps.
    double plankArea = 0.0;
    size_t fullWidth = 0;
    double plankUnderside = 1e300;
    for (const DeckMember& plank : members.planks) {
        EXPECT_TRUE(plank.floor);
        EXPECT_EQ(plank.name, "Deck plank");
        EXPECT_LE(plank.width, 5.5 * inch + 0.25 * inch);
        fullWidth += std::fabs(plank.width - 5.5 * inch) <= 0.25 * inch ? 1 : 0;
        plankArea += plank.width * plank.length;
        plankUnderside = std::min(plankUnderside, plank.underside);
    }
    EXPECT_GE(fullWidth * 5, members.planks.size() * 4)
        << fullWidth << " of " << members.planks.size() << " planks 5.5 in wide";
    const double square = 120.0 * exactInch - 2.0 * inset;
    EXPECT_NEAR(plankArea, square * square * 5.5 / 5.6875, 0.06 * square * square)
        << members.planks.size() << " planks";

    // Joists, rims and beams lie under the planks, the beams under the joists.
    double joistUnderside = 1e300;
    for (const std::vector<DeckMember>* under : {&members.joists, &members.rims, &members.beams}) {
        for (const DeckMember& member : *under) {
            EXPECT_LE(member.top, plankUnderside + 1e-6);
            if (under != &members.beams) {
                joistUnderside = std::min(joistUnderside, member.underside);
            }
        }
    }
    for (const DeckMember& beam : members.beams) {
        EXPECT_LE(beam.top, joistUnderside + 1e-6);
    }

    // Build > Floor > Build Foundation, then back up to the first floor.
    ASSERT_EQ(road::buildFoundationWithDefaults(session), "");
    session.settle();
    session.chooseMenu({"alt+t", "r", "u"});
    session.moveOffWindow();
    session.settle();
    const auto shown = session.screenshot();
    ASSERT_TRUE(shown.has_value());
    const int cx = shown->width / 2;
    const int cy = shown->height / 2;
    const auto first = road::inkBox(*shown, {cx - 500, cy - 400, cx + 500, cy + 400}, 0x000000);
    ASSERT_TRUE(first.has_value()) << "the first deck is not shown";
    // The same deck again (the dialog keeps the sizes last given) left of
    // the first, clear of it by an eighth of its width.
    const int side = first->right - first->left;
    const int x = first->left - side / 8 - side / 2;
    ASSERT_GT(x - side / 2, 10) << "no room for the second deck: the first spans " << first->left << " to "
                                << first->right;
    ASSERT_TRUE(openPolygonDeckDialog(session)) << "no polygon deck dialog";
    ASSERT_EQ(enterPolygonDeckValues(session, {{"Number of Sides:", "4"}}), "");
    session.settle();
    session.click(x, (first->top + first->bottom) / 2);
    session.settle();
    const fs::path founded = session.folder() / "founded.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, founded)) << session.windowName(*frame);

    DeckMembers above;
    DeckMembers below;
    size_t railingCount = 0;
    double foundationBase = 0.0;
    const std::string read = road::visitSavedPlan(founded, [&](Document& document, plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            railingCount += floor.getWalls().getAt(i) != nullptr ? 1 : 0;
        }
        above = deckMembersOf(floor);
        if (plan* foundation = document.getFloorPlan(0)) {
            below = deckMembersOf(*foundation);
            foundationBase = foundation->getFloorElevation();
        }
    });
    ASSERT_EQ(read, "");
    EXPECT_EQ(railingCount, 8u) << "railings of the two decks";
    // The first floor keeps the planks of both decks and nothing else.
    EXPECT_GT(above.planks.size(), members.planks.size());
    EXPECT_EQ(above.count(), above.planks.size()) << "framing left on the deck's floor";
    EXPECT_EQ(below.notDeck, 0u);
    EXPECT_TRUE(below.planks.empty());
    EXPECT_GE(below.joists.size(), members.joists.size());
    EXPECT_GE(below.rims.size(), members.rims.size());
    ASSERT_GE(below.beams.size(), members.beams.size());
    ASSERT_FALSE(below.posts.empty()) << "no posts under the beams";
    // Every beam stands on posts at most 8 ft apart, each under the beam's
    // line, from its underside down to the foundation's floor.
    const double foot = 12.0 * exactInch;
    for (const DeckMember& beam : below.beams) {
        std::vector<double> stations;
        for (const DeckMember& post : below.posts) {
            const Location2 at = post.axis.getStart();
            const double along = beam.axis.distanceAlong(STARTV, at);
            if (beam.axis.projectPoint(at).distanceTo(at) > 1e-6 || along < -1e-6 || along > beam.length + 1e-6) {
                continue;
            }
            stations.push_back(along);
            EXPECT_NEAR(post.top, beam.underside, 1e-6);
            EXPECT_NEAR(post.underside, foundationBase, 1e-6);
        }
        ASSERT_FALSE(stations.empty()) << "a beam of " << beam.length << " without posts";
        std::sort(stations.begin(), stations.end());
        stations.insert(stations.begin(), 0.0);
        stations.push_back(beam.length);
        for (size_t i = 1; i < stations.size(); ++i) {
            EXPECT_LE(stations[i] - stations[i - 1], 8.0 * foot + 1e-6) << "posts of a beam of " << beam.length;
        }
    }
    EXPECT_TRUE(session.programRunning());
}

// A plan with a furred wall laid against the inside of a rectangle's wall is
// opened, and a wall drawn with Build > Wall > Straight Wall from the middle
// of the rectangle down to the furred wall: the room beside it closes only
// through an invisible wall from the drawn wall's end to the wall behind the
// furring, which the saved plan holds, made by the program and as thick as
// the drawn wall.
TEST(WallToolRoad, AWallDrawnUpToAFurredWallGetsAnInvisibleConnectorToTheWallBehindInTheSavedPlan)
{
    road::RoadSession session("road-wall-furred");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path written = folder / "furred.plan";
    ASSERT_TRUE(writeRectangleWithFurredWall(written.string()));
    std::string frame;
    std::string failure;
    const auto opened = road::openPlanInSelectObjects(session, written, frame, failure);
    ASSERT_TRUE(opened.has_value()) << failure;
    const road::Box drawn = road::drawnBox(*opened);
    ASSERT_GT(drawn.right - drawn.left, 100) << "the plan shows no walls";
    // The box runs over the rectangle's outer faces, 252 units across.
    const double pixelsPerUnit = (drawn.right - drawn.left) / 252.0;
    const auto screenX = [&](double x) {
        return static_cast<int>(std::lround(drawn.left + (x + 6.0) * pixelsPerUnit));
    };
    const auto screenY = [&](double y) {
        return static_cast<int>(std::lround(drawn.bottom - (y + 6.0) * pixelsPerUnit));
    };

    road::drawStraightWalls(session, {{screenX(120), screenY(100), screenX(120), screenY(8)}});
    const fs::path saved = folder / "connected.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);

    // What the saved floor holds, taken while the read document stands.
    struct Found {
        size_t walls = 0;
        size_t invisible = 0;
        size_t connectors = 0;
        bool drawnWall = false;
        // The drawn wall meets the furred wall on a vertex of both.
        bool drawnMeetsFurred = false;
        // The connector runs from that vertex to a vertex of the wall behind,
        // straight across to it, as thick as the drawn wall and of its type.
        bool startsAtMeeting = false;
        bool endsOnWallBehind = false;
        double endY = -1.0;
        double endXOff = -1.0;
        double thickness = 0.0;
        double drawnThickness = -1.0;
        int32_t typeIndex = -1;
        int32_t drawnTypeIndex = -2;
        // Every wall's line, kind and vertices, for the messages.
        std::string listed;
    } found;
    const std::string why = road::visitSavedFirstFloor(saved, [&found](plan& floor) {
        const Wall* furred = nullptr;
        const Wall* bottom = nullptr;
        const Wall* drawnWall = nullptr;
        const Wall* connector = nullptr;
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            const Wall* wall = floor.getWalls().getAt(i);
            if (wall == nullptr) {
                continue;
            }
            ++found.walls;
            const Location2 a = wall->getEndPoint(0);
            const Location2 b = wall->getEndPoint(1);
            found.listed += "(" + std::to_string(a.x) + ", " + std::to_string(a.y) + ")-(" + std::to_string(b.x) +
                            ", " + std::to_string(b.y) + ")" + (wall->isFurred() ? " furred" : "") +
                            (wall->isInvisible() ? " invisible" : "") + (wall->isAutoGenerated() ? " made" : "");
            for (const WallVertexPtr& vertex : wall->getVertices()) {
                found.listed += " v(" + std::to_string(vertex->getLocation().x) + ", " +
                                std::to_string(vertex->getLocation().y) + ") of " +
                                std::to_string(vertex->getWalls().size());
            }
            found.listed += "; ";
            if (wall->isFurred()) {
                furred = wall;
            } else if (wall->isInvisible()) {
                ++found.invisible;
                if (wall->isAutoGenerated()) {
                    ++found.connectors;
                    connector = wall;
                }
            } else if (std::abs(a.y) < 1e-9 && std::abs(b.y) < 1e-9) {
                bottom = wall;
            } else if (std::abs(a.x - b.x) < 1e-6 && a.x > 20.0 && a.x < 220.0) {
                drawnWall = wall;
            }
        }
        if (furred == nullptr || bottom == nullptr || drawnWall == nullptr) {
            return;
        }
        found.drawnWall = true;
        found.drawnThickness = drawnWall->getThickness();
        found.drawnTypeIndex = drawnWall->getWallTypeIndex();
        const WallVertex* meeting = nullptr;
        for (const WallVertexPtr& vertex : drawnWall->getVertices()) {
            if (furred->usesVertex(vertex.get())) {
                meeting = vertex.get();
            }
        }
        found.drawnMeetsFurred = meeting != nullptr;
        if (meeting == nullptr || connector == nullptr) {
            return;
        }
        found.startsAtMeeting = connector->usesVertex(meeting);
        const WallVertex* far = connector->getEndVertex(connector->getEndVertex(0) == meeting ? 1 : 0);
        found.endsOnWallBehind = far != nullptr && bottom->usesVertex(far);
        if (far != nullptr) {
            found.endY = far->getLocation().y;
            found.endXOff = std::abs(far->getLocation().x - meeting->getLocation().x);
        }
        found.thickness = connector->getThickness();
        found.typeIndex = connector->getWallTypeIndex();
    });
    ASSERT_EQ(why, "");
    ASSERT_TRUE(found.drawnWall) << "no upright wall was drawn inside the rectangle: " << found.listed;
    EXPECT_EQ(found.walls, 7u) << "four walls, the furred wall, the drawn wall and one connector: " << found.listed;
    ASSERT_TRUE(found.drawnMeetsFurred) << "the drawn wall did not join the furred wall: " << found.listed;
    ASSERT_EQ(found.connectors, 1u) << found.listed;
    EXPECT_EQ(found.invisible, 1u) << found.listed;
    EXPECT_TRUE(found.startsAtMeeting) << "the connector does not start where the drawn wall meets: " << found.listed;
    EXPECT_TRUE(found.endsOnWallBehind) << "the connector does not reach the wall behind the furring: " << found.listed;
    EXPECT_NEAR(found.endY, 0.0, 1e-9);
    EXPECT_NEAR(found.endXOff, 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(found.thickness, found.drawnThickness);
    EXPECT_EQ(found.typeIndex, found.drawnTypeIndex);
    EXPECT_TRUE(session.programRunning());
}

// Walls deleted with Edit > Delete and never taken back stay kept for Undo
// until their plan closes: File > Close answered No closes the plan, the
// program goes on with a new one, and File > Exit answered No ends it with
// status 0.
TEST(WallToolRoad, APlanClosedAfterEditDeleteOfItsWallsLetsTheProgramGoOnAndExitCleanly)
{
    road::RoadSession session("road-walltool-close");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    road::drawStraightWalls(session, road::wallsRound({{cx - 200, cy - 120},
                                                       {cx + 200, cy - 120},
                                                       {cx + 200, cy + 120},
                                                       {cx - 200, cy + 120}}));
    // Edit > Select Objects, a click on the wall, Edit > Delete. "&Delete"
    // shares its letter with "&Default Settings...", and the letter moves on
    // from the item the menu last had: the item is clicked where the open
    // menu shows it.
    const auto deleteWallAt = [&](int x, int y) {
        road::chooseSelectObjects(session);
        session.click(x, y);
        session.settle();
        session.keys({"alt+e"});
        session.settle(1000ms);
        std::optional<road::TextMatch> item;
        session.screenshotWhen([&](const road::Screenshot&) {
            const auto withMenus = session.screenshotWithMenus();
            item = withMenus ? road::findText(*withMenus, "Delete", {0, 0, withMenus->width, withMenus->height})
                             : std::nullopt;
            return item.has_value();
        });
        ASSERT_TRUE(item.has_value()) << "the Edit menu shows no Delete";
        session.click(item->x + item->width / 2, item->y + item->height / 2);
        session.settle();
    };
    // The question's No button, clicked where it shows (its label has no
    // letter underlined).
    const auto answerNo = [&](const std::string& question) {
        session.xdotool({"windowactivate", "--sync", question});
        std::optional<road::TextMatch> no;
        session.screenshotWhen([&](const road::Screenshot&) {
            const auto asked = session.screenshotWithMenus();
            no = asked ? road::findText(*asked, "No", {0, 0, asked->width, asked->height}, 0.1) : std::nullopt;
            return no.has_value();
        });
        ASSERT_TRUE(no.has_value()) << "the question shows no No";
        session.click(no->x + no->width / 2, no->y + no->height / 2);
    };
    ASSERT_NO_FATAL_FAILURE(deleteWallAt(cx, cy - 120));
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path saved = folder / "three.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, saved)) << session.windowName(*frame);
    EXPECT_EQ(road::readSavedWalls(saved).walls, 3u) << "Edit > Delete did not take the top wall away";
    // A second wall deleted and left unsaved: Close asks, No closes the plan.
    ASSERT_NO_FATAL_FAILURE(deleteWallAt(cx + 200, cy));
    road::menu(session, "f", "c");
    const auto question = session.waitForWindow("^Olvaro$", 10s);
    ASSERT_TRUE(question.has_value()) << "File > Close did not ask to save the changed plan"
                                      << (session.programRunning() ? "; shown:" + road::otherWindows(session)
                                                                   : "; the program ended");
    ASSERT_NO_FATAL_FAILURE(answerNo(*question));
    ASSERT_TRUE(session.waitForName(*frame, "Olvaro 9.0", 10s))
        << session.windowName(*frame)
        << (session.programRunning() ? "; shown:" + road::otherWindows(session) : "; the program ended");
    session.settle();
    ASSERT_TRUE(session.programRunning()) << "closing the plan ended the program";
    EXPECT_EQ(road::readSavedWalls(saved).walls, 3u) << "No wrote the plan";

    // The program goes on with a new plan: a wall drawn and deleted, then
    // File > Exit, No.
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    const std::string second = session.waitForNameHolding(*frame, ": Floor Plan]", 10s);
    ASSERT_NE(second.find(": Floor Plan]"), std::string::npos) << second;
    session.settle();
    road::drawStraightWalls(session, {{cx - 200, cy, cx + 200, cy}});
    ASSERT_NO_FATAL_FAILURE(deleteWallAt(cx, cy));
    road::menu(session, "f", "x");
    const auto atExit = session.waitForWindow("^Olvaro$", 10s);
    ASSERT_TRUE(atExit.has_value()) << "File > Exit did not ask to save the changed plan";
    ASSERT_NO_FATAL_FAILURE(answerNo(*atExit));
    const auto status = session.waitForProgramExit(20s);
    ASSERT_TRUE(status.has_value()) << "the program did not end after File > Exit";
    EXPECT_EQ(*status, 0);
}
