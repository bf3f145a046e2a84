// A line drawn in the real program, selected, and "Break Line" chosen from
// its context menu; a double click on the line then breaks it into two
// separate lines that meet where it was double-clicked. So is an arc the
// line was turned into ("Change Line/Arc"): two arcs of its circle. The plan
// saved through the file dialog is read back to see what the plan holds.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "cad/ArcGeometry.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/plan.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/PlanSteps.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// What the saved plan's first floor holds of CAD lines: its free lines and
// its polylines with their edge counts; why tells what went wrong reading.
struct SavedShapes {
    std::vector<pvector> freeLines;
    std::vector<int> polylineEdges;
    std::vector<ArcGeometry> freeArcs;
};

SavedShapes readSavedShapes(const fs::path& path, std::string& why)
{
    SavedShapes shapes;
    why = road::visitSavedPlan(
        path,
        [&shapes](Document&, plan& floor) {
            for (lobject* object : floor.getAnnotationList()) {
                if (auto* poly = dynamic_cast<polyLine*>(object)) {
                    shapes.polylineEdges.push_back(poly->numEdges());
                } else if (auto* arc = dynamic_cast<cirArc*>(object)) {
                    shapes.freeArcs.push_back(arc->getArcGeometry());
                } else if (auto* line = dynamic_cast<Line*>(object)) {
                    shapes.freeLines.push_back(line->getPvector());
                }
            }
        },
        true);
    return shapes;
}

void menuByKeys(road::RoadSession& session, const std::vector<std::string>& keys)
{
    for (const std::string& key : keys) {
        session.keys({key});
        session.settle(1000ms);
    }
}

bool changedFrom(const road::Screenshot& a, const road::Screenshot& b)
{
    return a.pixels != b.pixels;
}

// The program started on a new plan with one line drawn by a drag across the
// middle of the screen, 400 pixels long (CAD > Text > Text Line with
// Arrow); the frame's window and the screen before the drag.
struct DrawnLine {
    std::string frame;
    road::Screenshot empty;
    int cx = 0;
    int cy = 0;
};

std::optional<DrawnLine> startWithALine(road::RoadSession& session)
{
    if (!session.ready() || !session.startProgram()) {
        ADD_FAILURE() << session.failure();
        return std::nullopt;
    }
    const auto frame = session.waitForWindow("^Olvaro 9\\.0", 30s);
    if (!frame) {
        ADD_FAILURE() << "the main frame did not show";
        return std::nullopt;
    }
    session.settle();
    session.xdotool({"windowactivate", "--sync", *frame});

    // File > New Plan, CAD > Text > Text Line with Arrow, one drag.
    menuByKeys(session, {"alt+f", "n"});
    if (!road::answerNewPlanDialog(session)) {
        ADD_FAILURE() << "no Create New Plan dialog answered";
        return std::nullopt;
    }
    menuByKeys(session, {"alt+c", "t", "a"});
    const auto empty = session.screenshot();
    if (!empty) {
        ADD_FAILURE() << "no screenshot";
        return std::nullopt;
    }
    DrawnLine line{*frame, *empty, empty->width / 2, empty->height / 2};
    session.drag(line.cx - 200, line.cy, line.cx + 200, line.cy);
    // A busy program draws the line later than the drag ends.
    const auto drawn = session.screenshotWhen([&](const road::Screenshot& s) { return changedFrom(s, *empty); });
    if (!drawn || !changedFrom(*drawn, *empty)) {
        ADD_FAILURE() << "the drag drew no line";
        return std::nullopt;
    }
    session.settle();
    return line;
}

// Select Objects ("&Select Objects" before "&Snap Settings"), a click on
// the object at the point selects it, and the item of its context menu is
// chosen. On a busy machine the mode can come after the click: then the
// menu is closed and both are tried once more. False when the menu shows no
// such item.
bool chooseFromContextMenu(road::RoadSession& session, int x, int y, const std::string& text)
{
    std::optional<road::TextMatch> item;
    for (int attempt = 0; attempt < 2 && !item; ++attempt) {
        if (attempt > 0) {
            session.keys({"Escape"});
            session.settle();
        }
        menuByKeys(session, {"alt+e", "s", "Return"});
        session.settle();
        const auto unselected = session.screenshot();
        if (!unselected) {
            return false;
        }
        session.click(x, y);
        session.screenshotWhen([&](const road::Screenshot& s) { return changedFrom(s, *unselected); });
        session.settle();
        session.waitPastDoubleClick();
        session.click(x, y, 3);
        session.screenshotWhen([&](const road::Screenshot&) {
            const auto withMenus = session.screenshotWithMenus();
            item = withMenus ? road::findText(*withMenus, text, {0, 0, withMenus->width, withMenus->height})
                             : std::nullopt;
            return item.has_value();
        });
    }
    if (!item) {
        return false;
    }
    session.click(item->x + item->width / 2, item->y + item->height / 2);
    session.settle();
    session.waitPastDoubleClick();
    return true;
}

// The double click that breaks what Break Line was chosen for; no dialog
// opens for it. The screen afterwards is kept as the picture named.
void doubleClickToBreak(road::RoadSession& session, int x, int y, const std::string& picture)
{
    session.moveMouse(x, y);
    std::this_thread::sleep_for(100ms);
    session.xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    std::this_thread::sleep_for(200ms);
    session.moveOffWindow();
    session.settle();
    const auto broken = session.screenshot();
    ASSERT_TRUE(broken.has_value());
    EXPECT_TRUE(broken->savePng(session.folder() / picture));
    EXPECT_TRUE(session.programRunning());
    for (const std::string& name : session.visibleWindowNames()) {
        EXPECT_EQ(name.find("Specification"), std::string::npos) << name;
    }
}

// File > Save As into the session's folder, under the name given (without
// its ending); the path, or nullopt when the plan was not saved.
std::optional<fs::path> saveInSessionFolder(road::RoadSession& session, const std::string& frame,
                                            const std::string& name)
{
    const fs::path path = session.folder() / "plans" / (name + ".plan");
    session.xdotool({"windowactivate", "--sync", frame});
    if (!road::saveAs(session, frame, path)) {
        ADD_FAILURE() << "not saved: " << session.windowName(frame);
        return std::nullopt;
    }
    if (!fs::exists(path)) {
        ADD_FAILURE() << "no file at " << path;
        return std::nullopt;
    }
    return path;
}

// Edit > Undo, then File > Save over the plan's file; false when the file
// was not written again.
bool undoAndSaveAgain(road::RoadSession& session, const std::string& frame, const fs::path& path)
{
    road::menu(session, "e", "u");
    session.settle();
    session.moveOffWindow();
    session.settle();
    return road::saveAgain(session, frame, path);
}

// The one free arc a saved plan holds, when it holds just that: on the
// circle given, from start to end.
void expectTheOneArc(const SavedShapes& saved, const ArcGeometry& circle, const Location2& start, const Location2& end,
                     const std::string& after)
{
    EXPECT_TRUE(saved.polylineEdges.empty()) << after << ": " << saved.polylineEdges.size() << " polylines";
    EXPECT_TRUE(saved.freeLines.empty()) << after << ": " << saved.freeLines.size() << " straight lines";
    ASSERT_EQ(saved.freeArcs.size(), 1u) << after << ": not the one arc";
    const ArcGeometry& arc = saved.freeArcs.front();
    const double near = 1e-9 * circle.radius;
    EXPECT_NEAR(arc.radius, circle.radius, near) << after;
    EXPECT_NEAR(arc.center.distanceTo(circle.center), 0.0, near) << after;
    EXPECT_EQ(arc.direction, circle.direction) << after;
    EXPECT_NEAR(arc.pointAt(STARTV).distanceTo(start), 0.0, near) << after;
    EXPECT_NEAR(arc.pointAt(ENDV).distanceTo(end), 0.0, near) << after;
}

} // namespace

TEST(BreakRoad, ADoubleClickWithBreakLineChosenBreaksTheLineIntoTwoSeparateLines)
{
    road::RoadSession session("road-break");
    const std::optional<DrawnLine> line = startWithALine(session);
    ASSERT_TRUE(line.has_value());
    const int cx = line->cx;
    const int cy = line->cy;
    ASSERT_TRUE(chooseFromContextMenu(session, cx - 100, cy, "Break Line"))
        << "the line's context menu shows no Break Line";

    // The double click, on the line right of the middle.
    doubleClickToBreak(session, cx + 60, cy, "broken.png");

    const std::optional<fs::path> path = saveInSessionFolder(session, line->frame, "broken");
    ASSERT_TRUE(path.has_value());

    std::string why;
    const SavedShapes saved = readSavedShapes(*path, why);
    EXPECT_EQ(why, "");
    EXPECT_TRUE(saved.polylineEdges.empty()) << "a joint was left: " << saved.polylineEdges.size() << " polylines";
    ASSERT_EQ(saved.freeLines.size(), 2u) << "the line did not come apart into two";
    const pvector& a = saved.freeLines[0];
    const pvector& b = saved.freeLines[1];
    const Location2 aEnd = a.getEndPoint(ENDV);
    const Location2 bEnd = b.getEndPoint(ENDV);
    // The two pieces meet at one point and together are the drawn line.
    const double meet = std::min({aEnd.distanceTo(b.getStart()), bEnd.distanceTo(a.getStart())});
    EXPECT_LT(meet, 1e-9);
    const double whole = a.getVector().length + b.getVector().length;
    const double outer = std::max(a.getStart().distanceTo(bEnd), b.getStart().distanceTo(aEnd));
    EXPECT_NEAR(whole, outer, 1e-9);
    // The break is where the double click was: 260 of the 400 pixels along.
    const double first = aEnd.distanceTo(b.getStart()) < 1e-9 ? a.getVector().length : b.getVector().length;
    EXPECT_NEAR(first / whole, 260.0 / 400.0, 0.02);

    // Edit > Undo gives back the one line the double click broke.
    ASSERT_TRUE(undoAndSaveAgain(session, line->frame, *path));
    const SavedShapes undone = readSavedShapes(*path, why);
    EXPECT_EQ(why, "");
    EXPECT_TRUE(undone.polylineEdges.empty()) << "Undo left " << undone.polylineEdges.size() << " polylines";
    ASSERT_EQ(undone.freeLines.size(), 1u) << "Undo did not give back the one line";
    EXPECT_NEAR(undone.freeLines.front().getVector().length, whole, 1e-9);
}

// The line turned into an arc from its context menu, and the arc broken by
// a double click on it: the saved plan holds two separate arcs of the arc's
// circle that meet where it was double-clicked and together are the arc.
TEST(BreakRoad, ADoubleClickWithBreakLineChosenBreaksAnArcIntoTwoArcsOfItsCircle)
{
    road::RoadSession session("road-break-arc");
    const std::optional<DrawnLine> line = startWithALine(session);
    ASSERT_TRUE(line.has_value());
    const int cx = line->cx;
    const int cy = line->cy;
    const auto straight = session.screenshot();
    ASSERT_TRUE(straight.has_value());
    ASSERT_TRUE(chooseFromContextMenu(session, cx - 100, cy, "Change Line/Arc"))
        << "the line's context menu shows no Change Line/Arc";
    session.moveOffWindow();
    const auto curved = session.screenshotWhen([&](const road::Screenshot& s) { return changedFrom(s, *straight); });
    ASSERT_TRUE(curved && changedFrom(*curved, *straight)) << "the line did not change";
    session.settle();
    const auto arced = session.screenshot();
    ASSERT_TRUE(arced.has_value());
    EXPECT_TRUE(arced->savePng(session.folder() / "arc.png"));

    // The arc over the 400 pixels of the line has its centre 400 pixels
    // off the line's middle: 60 pixels right of the middle it runs about
    // 43 pixels beside the line. The row where it is drawn there, on
    // either side.
    const int breakX = cx + 60;
    std::optional<int> arcRow;
    for (int off = 0; off <= 12 && !arcRow; ++off) {
        for (const int row : {cy - 43 - off, cy - 43 + off, cy + 43 - off, cy + 43 + off}) {
            if (arced->contains(breakX, row) && arced->at(breakX, row) != line->empty.at(breakX, row)) {
                arcRow = row;
                break;
            }
        }
    }
    ASSERT_TRUE(arcRow.has_value()) << "no arc drawn beside the line";

    ASSERT_TRUE(chooseFromContextMenu(session, breakX, *arcRow, "Break Line"))
        << "the arc's context menu shows no Break Line";
    doubleClickToBreak(session, breakX, *arcRow, "broken-arc.png");

    const std::optional<fs::path> path = saveInSessionFolder(session, line->frame, "broken-arc");
    ASSERT_TRUE(path.has_value());

    std::string why;
    const SavedShapes saved = readSavedShapes(*path, why);
    EXPECT_EQ(why, "");
    EXPECT_TRUE(saved.polylineEdges.empty()) << "a joint was left: " << saved.polylineEdges.size() << " polylines";
    EXPECT_TRUE(saved.freeLines.empty()) << saved.freeLines.size() << " straight lines";
    ASSERT_EQ(saved.freeArcs.size(), 2u) << "the arc did not come apart into two arcs";
    const ArcGeometry& a = saved.freeArcs[0];
    const ArcGeometry& b = saved.freeArcs[1];
    // Both lie on one circle and turn one way.
    const double radius = a.radius;
    EXPECT_NEAR(b.radius, radius, 1e-9 * radius);
    EXPECT_NEAR(a.center.distanceTo(b.center), 0.0, 1e-9 * radius);
    EXPECT_EQ(a.direction, b.direction);
    // They meet at one point on it; their outer ends are the line's ends,
    // and the circle is the one Change Line/Arc put over that line.
    const bool aFirst = a.pointAt(ENDV).distanceTo(b.pointAt(STARTV)) < 1e-9 * radius;
    const ArcGeometry& first = aFirst ? a : b;
    const ArcGeometry& second = aFirst ? b : a;
    const Location2 start = first.pointAt(STARTV);
    const Location2 end = second.pointAt(ENDV);
    const Location2 at = first.pointAt(ENDV);
    EXPECT_NEAR(at.distanceTo(second.pointAt(STARTV)), 0.0, 1e-9 * radius) << "the halves do not meet";
    const double chord = start.distanceTo(end);
    EXPECT_NEAR(radius, chord * std::sqrt(1.25), 1e-6 * radius);
    // Together they are the arc, whose sweep over the line is below a half
    // turn.
    const double whole = 2.0 * radius * std::asin(chord / (2.0 * radius));
    EXPECT_NEAR(first.getLength() + second.getLength(), whole, 1e-9 * whole);
    // The break is where the double click was: seen along the line, 260 of
    // its 400 pixels from its start.
    const double along = ((at.x - start.x) * (end.x - start.x) + (at.y - start.y) * (end.y - start.y)) / (chord * chord);
    EXPECT_NEAR(along, 260.0 / 400.0, 0.02);

    // Edit > Undo gives back the one arc the break made two of.
    ASSERT_TRUE(undoAndSaveAgain(session, line->frame, *path));
    expectTheOneArc(readSavedShapes(*path, why), a, start, end, "Undo of the break");
    EXPECT_EQ(why, "");

    // The arc deleted (Edit > Delete) and the deletion undone: the one arc
    // again.
    road::chooseSelectObjects(session);
    const auto unselected = session.screenshot();
    ASSERT_TRUE(unselected.has_value());
    session.click(breakX, *arcRow);
    session.screenshotWhen([&](const road::Screenshot& s) { return changedFrom(s, *unselected); });
    session.settle();
    session.chooseMenu({"alt+e", "d", "Return"});
    session.settle();
    ASSERT_TRUE(road::saveAgain(session, line->frame, *path));
    const SavedShapes deleted = readSavedShapes(*path, why);
    EXPECT_EQ(why, "");
    EXPECT_TRUE(deleted.freeArcs.empty() && deleted.freeLines.empty() && deleted.polylineEdges.empty())
        << "Edit > Delete left " << deleted.freeArcs.size() << " arcs, " << deleted.freeLines.size() << " lines";
    ASSERT_TRUE(undoAndSaveAgain(session, line->frame, *path));
    expectTheOneArc(readSavedShapes(*path, why), a, start, end, "Undo of the deletion");
    EXPECT_EQ(why, "");
}
