// A user measures between two walls in the real program: two parallel walls
// drawn with the wall tool, CAD > Dimension Lines > Manual Dimension and a
// drag across both; the dimension line is drawn with its number between the
// walls. One wall dragged further away in Select Objects: the number
// changes and the line stays where it was drawn. The saved plan, read back,
// holds the line with its marks on both walls, measuring the new distance;
// opened again it looks the same; dragged along with the tool again, the
// line is broken over its only gap and goes. A plan with such a line, opened and saved
// twice, keeps its bytes. A selected line's extension line dragged onto a
// farther wall, or onto a CAD line, measures to it. A selected line dragged
// by the handle on it moves across and is saved there.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dimensions/DimensionDefaults.h"
#include "dimensions/dimenLine.h"
#include "cad/Line.h"
#include "document/plan.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/WallPlans.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* kManualDimensionPrompt =
    "Draw a dimension line between (and perpendicular to) two or more objects.";

// What a saved plan holds of its dimension lines: how many, and of the
// first its marks' objects, its length and where it starts.
struct SavedDimension {
    std::string why;
    size_t lines = 0;
    size_t marks = 0;
    bool marksOnTwoWalls = false;
    double length = 0.0;
    Location2 start;
    // The x of every wall's reference line, in plan order.
    std::vector<double> wallX;
};

SavedDimension readSavedDimension(const fs::path& path)
{
    SavedDimension saved;
    saved.why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            if (const Wall* wall = floor.getWalls().getAt(i)) {
                saved.wallX.push_back(wall->getEndPoint(0).x);
            }
        }
        for (lobject* object : floor.getDimensionList()) {
            auto* line = dynamic_cast<dimenLine*>(object);
            if (line == nullptr) {
                continue;
            }
            if (++saved.lines > 1) {
                continue;
            }
            saved.marks = line->getMarks().size();
            saved.length = line->getLength();
            saved.start = line->getBaseSegment().getStart();
            if (saved.marks == 2) {
                const dimenMark& m0 = line->getMarks()[0];
                const dimenMark& m1 = line->getMarks()[1];
                const lobject* a = m0.object != nullptr ? m0.object : m0.getAttachedObject();
                const lobject* b = m1.object != nullptr ? m1.object : m1.getAttachedObject();
                saved.marksOnTwoWalls = a != nullptr && b != nullptr && a != b &&
                                        dynamic_cast<const Wall*>(a) != nullptr &&
                                        dynamic_cast<const Wall*>(b) != nullptr;
            }
        }
    });
    return saved;
}

// The dark pixels of the row between the columns.
int darkAlongRow(const road::Screenshot& shot, int row, int from, int to)
{
    int count = 0;
    for (int x = from; x <= to; ++x) {
        const uint32_t p = shot.at(x, row);
        if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 300) {
            ++count;
        }
    }
    return count;
}

// The dimension line is the longest dark row of the canvas: that row and
// its count of dark pixels.
std::pair<int, int> longestDarkRow(const road::Screenshot& shot, int canvasBottom, int canvasRight)
{
    int row = -1;
    int most = 0;
    for (int y = 120; y < canvasBottom; ++y) {
        const int dark = darkAlongRow(shot, y, 0, canvasRight);
        if (dark > most) {
            most = dark;
            row = y;
        }
    }
    return {row, most};
}

// The first and last dark columns of the row within the bounds; -1 each
// when none.
std::pair<int, int> darkSpan(const road::Screenshot& shot, int row, int from, int to)
{
    int first = -1;
    int last = -1;
    for (int x = from; x <= to; ++x) {
        const uint32_t p = shot.at(x, row);
        if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 300) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return {first, last};
}

// The dark pixels of a within the box that have no dark pixel of b within
// a pixel of them: what one picture shows and the other does not, allowing
// for the pixel a fit to the window may shift a drawing by.
int unmatchedDark(const road::Screenshot& a, const road::Screenshot& b, int left, int top, int right, int bottom)
{
    const auto dark = [](const road::Screenshot& shot, int x, int y) {
        const uint32_t p = shot.at(x, y);
        return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 300;
    };
    int count = 0;
    for (int y = top + 1; y < bottom; ++y) {
        for (int x = left + 1; x < right; ++x) {
            if (!dark(a, x, y)) {
                continue;
            }
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy) {
                for (int dx = -1; dx <= 1 && !matched; ++dx) {
                    matched = dark(b, x + dx, y + dy);
                }
            }
            count += matched ? 0 : 1;
        }
    }
    return count;
}

} // namespace

TEST(ManualDimensionRoad, ADimensionDraggedAcrossTwoWallsFollowsTheWallWhenItMoves)
{
    road::RoadSession session("road-manual-dimension");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);

    // The first wall, upright on the screen; its saved length gives the
    // plan's scale, so that the second one is drawn 120 further right.
    const int leftX = cx - 200;
    road::drawStraightWalls(session, {{leftX, cy - 200, leftX, cy + 200}});
    const fs::path first = folder / "first.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, first)) << session.windowName(*frame);
    const road::SavedWalls one = road::readSavedWalls(first);
    ASSERT_EQ(one.why, "");
    ASSERT_EQ(one.walls, 1u);
    const double wallLength = one.lines[0].first.distanceTo(one.lines[0].second);
    ASSERT_GT(wallLength, 1.0);
    const double pixelsPerUnit = 400.0 / wallLength;
    const int rightX = leftX + static_cast<int>(std::lround(120.0 * pixelsPerUnit));
    road::drawStraightWalls(session, {{rightX, cy - 200, rightX, cy + 200}});
    session.moveOffWindow();
    session.settle();
    const auto walls = session.screenshot();
    ASSERT_TRUE(walls.has_value());

    // CAD > Dimension Lines > Manual Dimension: the status bar tells what
    // the tool does; a drag across both walls, below their middles.
    const road::Rect statusBar{0, empty->height - 60, empty->width, empty->height};
    const auto prompted = road::chooseToolUntilPrompted(session, {"alt+c", "i", "d"}, kManualDimensionPrompt, cx,
                                                        cy + 100, statusBar);
    ASSERT_TRUE(prompted.has_value());
    EXPECT_TRUE(road::findText(*prompted, kManualDimensionPrompt, statusBar).has_value())
        << "the status bar does not show the tool's prompt";
    const int lineY = cy + 100;
    session.drag(leftX - 80, lineY, rightX + 80, lineY, 12);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto drawn = session.screenshot();
    ASSERT_TRUE(drawn.has_value());
    EXPECT_TRUE(drawn->savePng(road::artifactFolder() / "manual-dimension-drawn.png"));
    // Between the walls: the line, and the number standing on it.
    const int inside = (rightX - leftX) / 2;
    EXPECT_GT(road::differingPixels(*walls, *drawn, leftX + 10, lineY - 2, rightX - 10, lineY + 2), inside)
        << "no dimension line between the walls";
    const int number = road::differingPixels(*walls, *drawn, leftX + inside / 2, lineY - 40,
                                             rightX - inside / 2, lineY - 3);
    EXPECT_GT(number, 15) << "no number above the line";
    // Beside each wall: its terminator and extension line.
    for (const int x : {leftX, rightX}) {
        EXPECT_GT(road::differingPixels(*walls, *drawn, x - 30, lineY - 14, x + 14, lineY + 14), 6)
            << "nothing drawn where the line meets the wall at x " << x;
    }
    // Not beyond the walls: the line starts and ends at them.
    EXPECT_EQ(road::differingPixels(*walls, *drawn, leftX - 80, lineY - 3, leftX - 30, lineY + 3), 0)
        << "the line runs on before the first wall";

    const fs::path measured = folder / "measured.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, measured)) << session.windowName(*frame);
    const SavedDimension before = readSavedDimension(measured);
    ASSERT_EQ(before.why, "");
    ASSERT_EQ(before.lines, 1u) << "the drag left no dimension line in the plan";
    EXPECT_EQ(before.marks, 2u);
    EXPECT_TRUE(before.marksOnTwoWalls) << "the marks do not name the two walls";
    ASSERT_EQ(before.wallX.size(), 2u);
    EXPECT_NEAR(before.length, std::fabs(before.wallX[1] - before.wallX[0]), 0.51)
        << "the line does not measure between the walls";

    // Select Objects: the right wall clicked above the line, then dragged
    // 24 further right by the middle handle its selection shows.
    road::chooseSelectObjects(session);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto unselected = session.screenshot();
    ASSERT_TRUE(unselected.has_value());
    session.click(rightX, cy - 120);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto selected = session.screenshot();
    ASSERT_TRUE(selected.has_value());
    EXPECT_TRUE(selected->savePng(road::artifactFolder() / "manual-dimension-wall-selected.png"));
    const auto [faceLeft, faceRight] = darkSpan(*unselected, cy, rightX - 20, rightX + 20);
    ASSERT_GE(faceLeft, 0) << "the right wall is not drawn";
    const int leftHandle = road::differingPixels(*unselected, *selected, faceLeft - 8, cy - 6, faceLeft - 1, cy + 6);
    const int rightHandle =
        road::differingPixels(*unselected, *selected, faceRight + 1, cy - 6, faceRight + 8, cy + 6);
    ASSERT_GT(leftHandle + rightHandle, 3) << "the selected wall shows no middle handle";
    const int handleX = rightHandle >= leftHandle ? faceRight : faceLeft;
    const int shift = static_cast<int>(std::lround(24.0 * pixelsPerUnit));
    session.waitPastDoubleClick();
    session.press(handleX, cy);
    session.moveHeld(handleX, cy, handleX + shift, cy + 4);
    session.release();
    session.settle();
    // A click on empty plan lets the wall go.
    session.waitPastDoubleClick();
    session.click(cx, cy - 300);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto moved = session.screenshot();
    ASSERT_TRUE(moved.has_value());
    EXPECT_TRUE(moved->savePng(road::artifactFolder() / "manual-dimension-moved.png"));
    // The number changed; the line still runs along its row and now reaches
    // the moved wall.
    EXPECT_GT(road::differingPixels(*drawn, *moved, leftX + inside / 2, lineY - 40, rightX + shift - inside / 2,
                                    lineY - 3),
              5)
        << "the number did not change";
    EXPECT_GT(darkAlongRow(*moved, lineY, faceLeft + 2, faceLeft + shift - 4), (shift - 6) / 2)
        << "the line does not reach the moved wall";
    EXPECT_GT(darkAlongRow(*moved, lineY, leftX + 10, rightX - 10), (rightX - leftX) / 2)
        << "the line left its row";

    const fs::path followed = folder / "followed.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, followed)) << session.windowName(*frame);
    const SavedDimension after = readSavedDimension(followed);
    ASSERT_EQ(after.why, "");
    ASSERT_EQ(after.lines, 1u);
    EXPECT_EQ(after.marks, 2u);
    EXPECT_TRUE(after.marksOnTwoWalls);
    ASSERT_EQ(after.wallX.size(), 2u);
    const double wallMoved = std::fabs(after.wallX[1] - after.wallX[0]) - std::fabs(before.wallX[1] - before.wallX[0]);
    EXPECT_NEAR(wallMoved, 24.0, 1.5) << "the wall was not dragged 24 further";
    EXPECT_NEAR(after.length - before.length, wallMoved, 1e-6) << "the line did not follow the wall";
    EXPECT_NEAR(after.start.y, before.start.y, 1e-6) << "the line moved off the row it was drawn on";
    EXPECT_NEAR(after.start.x, before.start.x, 1e-6) << "the line left the first wall";

    // Closed and opened again, fitted to the window like the plan before.
    road::menu(session, "w", "f");
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto fitted = session.screenshot();
    ASSERT_TRUE(fitted.has_value());
    EXPECT_TRUE(fitted->savePng(road::artifactFolder() / "manual-dimension-fitted.png"));
    road::menu(session, "f", "c");
    session.settle();
    ASSERT_TRUE(road::openPlan(session, *frame, followed)) << session.windowName(*frame);
    session.settle();
    road::menu(session, "w", "f");
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto reopened = session.screenshot();
    ASSERT_TRUE(reopened.has_value());
    EXPECT_TRUE(reopened->savePng(road::artifactFolder() / "manual-dimension-reopened.png"));
    const int canvasBottom = empty->height - 80;
    const int canvasRight = empty->width - 30;
    EXPECT_LT(unmatchedDark(*fitted, *reopened, 0, 120, canvasRight, canvasBottom), 20)
        << "the reopened plan lost some of its drawing";
    EXPECT_LT(unmatchedDark(*reopened, *fitted, 0, 120, canvasRight, canvasBottom), 20)
        << "the reopened plan shows more than the saved one";

    // The tool again, dragged along the line over its only gap: the line
    // is broken there, and with one mark left it goes.
    int row = -1;
    int most = 0;
    for (int y = 120; y < canvasBottom; ++y) {
        const int dark = darkAlongRow(*reopened, y, 0, canvasRight);
        if (dark > most) {
            most = dark;
            row = y;
        }
    }
    ASSERT_GT(most, 100) << "no dimension line across the reopened plan";
    const auto [lineFrom, lineTo] = darkSpan(*reopened, row, 0, canvasRight);
    const auto again = road::chooseToolUntilPrompted(session, {"alt+c", "i", "d"}, kManualDimensionPrompt, cx,
                                                     cy + 100, statusBar);
    ASSERT_TRUE(again.has_value());
    session.drag(lineFrom + 6, row, lineTo - 6, row, 12);
    session.settle();
    const fs::path broken = folder / "broken.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, broken)) << session.windowName(*frame);
    const SavedDimension gone = readSavedDimension(broken);
    ASSERT_EQ(gone.why, "");
    EXPECT_EQ(gone.lines, 0u) << "breaking the only gap left the line";
    EXPECT_TRUE(session.programRunning());
}

namespace {

// A plan of parallel walls at the x positions, 120 long, and a dimension
// line across the first two with a mark on each wall's facing surface;
// whether it was written, and where the second mark's extension line ends
// (its handle). With cadLineX also a CAD line parallel to the walls there.
bool writeWallsWithDimensionPlan(const std::string& path, const std::vector<double>& xs, Location2* secondHandle,
                                 const std::optional<double>& cadLineX = std::nullopt)
{
    auto document = road::documentWithFirstFloor();
    plan* floor = document->getFloorPlan(1);
    if (cadLineX.has_value()) {
        // A CAD line standing as long as the walls.
        floor->addObject(new Line(pvector(Location2(*cadLineX, -60), Location2(*cadLineX, 60))));
    }
    std::vector<Wall*> walls;
    for (const double x : xs) {
        auto* wall = new Wall();
        wall->initFromLine(pvector(Location2(x, -60), Location2(x, 60)), {}, {}, 6.0, floor, 8);
        wall->setDocument(*document);
        wall->update(Wall::kUpdateInPlan);
        walls.push_back(wall);
    }
    auto* line = new dimenLine(document.get(), nullptr);
    line->setPlan(floor);
    line->setDimensionKind(dimenLine::kDimenManual);
    line->setBaseSegment(pvector(Location2(-30, 10), Location2(150, 10)));
    for (size_t i = 0; i < 2; ++i) {
        dimenMark mark = dimenLine::makeMark(walls[i], 5);
        mark.part = int16_t(walls[i]->getCurrentPart());
        mark.setAttachedObject(walls[i]);
        line->getMarks().push_back(mark);
    }
    if (line->normalizeMarks() != 0 || line->getMarks().size() != 2) {
        delete line;
        return false;
    }
    if (secondHandle != nullptr) {
        const dimenMark& second = line->getMarks()[1];
        *secondHandle = second.mDistance != 0.0 ? second.getExtensionLine(floor, *line).getEndPoint(ENDV)
                                                : line->markLinePoint(1);
    }
    floor->getDimensionList().push_back(line);
    return document->saveToFile(path, true) == 0;
}

// A plan of two parallel walls 120 apart and a dimension line across them
// with a mark on each wall's facing surface; whether it was written.
bool writeTwoWallsWithDimensionPlan(const std::string& path)
{
    return writeWallsWithDimensionPlan(path, {0.0, 120.0}, nullptr);
}

std::string fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// While the Manual Dimension tool is dragged on past the last wall it
// crosses, a straight guide runs from the end of the line it would build to
// the pointer; the line built on release ends at the wall, without it.
TEST(ManualDimensionRoad, DraggedOnPastTheLastWallTheToolShowsAGuideToThePointerUntilTheRelease)
{
    road::RoadSession session("road-manual-dimension-guide");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    const int leftX = cx - 250;
    const int rightX = cx;
    road::drawStraightWalls(session, {{leftX, cy - 200, leftX, cy + 200}});
    road::drawStraightWalls(session, {{rightX, cy - 200, rightX, cy + 200}});
    session.moveOffWindow();
    session.settle();
    const auto walls = session.screenshot();
    ASSERT_TRUE(walls.has_value());

    const road::Rect statusBar{0, empty->height - 60, empty->width, empty->height};
    ASSERT_TRUE(road::chooseToolUntilPrompted(session, {"alt+c", "i", "d"}, kManualDimensionPrompt, cx, cy + 100,
                                              statusBar)
                    .has_value());
    // Pressed left of the first wall, held 200 pixels past the second and a
    // little lower: the drag runs two degrees off the row, so that its
    // guide stands apart from the crosshair's row through the pointer.
    const int pressX = leftX - 80;
    const int lineY = cy + 100;
    const int pointerX = rightX + 200;
    const int pointerY = lineY + 20;
    const auto dragRow = [&](int x) {
        return lineY + static_cast<int>(std::lround(double(pointerY - lineY) * double(x - pressX) /
                                                    double(pointerX - pressX)));
    };
    // The pixels within a pixel of the drag's row that differ from the plan
    // of the walls alone, right of the second wall and at least four rows
    // from the crosshair.
    const auto guidePixels = [&](const road::Screenshot& shot) {
        int count = 0;
        for (int x = rightX + 30; x < pointerX; ++x) {
            const int y = dragRow(x);
            if (pointerY - y < 4) {
                break;
            }
            count += road::differingPixels(*walls, shot, x, y - 1, x, y + 1);
        }
        return count;
    };
    session.waitPastDoubleClick();
    session.press(pressX, lineY);
    session.moveHeld(pressX, lineY, pointerX, pointerY, 12);
    session.settle();
    const auto held = session.screenshot();
    ASSERT_TRUE(held.has_value());
    EXPECT_TRUE(held->savePng(road::artifactFolder() / "manual-dimension-guide-held.png"));
    // The line that would be built, between the walls, and the guide on
    // past the second wall towards the pointer.
    const int middleX = (leftX + rightX) / 2;
    EXPECT_GT(road::differingPixels(*walls, *held, middleX - 40, dragRow(middleX) - 2, middleX + 40,
                                    dragRow(middleX) + 2),
              40)
        << "no line between the walls while dragging";
    EXPECT_GT(guidePixels(*held), 50) << "no guide from the line's end to the pointer";
    session.release();
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto released = session.screenshot();
    ASSERT_TRUE(released.has_value());
    EXPECT_TRUE(released->savePng(road::artifactFolder() / "manual-dimension-guide-released.png"));
    EXPECT_GT(road::differingPixels(*walls, *released, middleX - 40, dragRow(middleX) - 2, middleX + 40,
                                    dragRow(middleX) + 2),
              40)
        << "the line was not built";
    EXPECT_EQ(guidePixels(*released), 0) << "the guide stayed after the release";
}

TEST(ManualDimensionRoad, APlanWithADimensionBetweenTwoWallsIsSavedBackAsItWasRead)
{
    road::RoadSession session("road-dimension-file");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path written = folder / "measured.plan";
    ASSERT_TRUE(writeTwoWallsWithDimensionPlan(written.string()));
    const SavedDimension fixture = readSavedDimension(written);
    ASSERT_EQ(fixture.why, "");
    ASSERT_EQ(fixture.lines, 1u);
    ASSERT_TRUE(fixture.marksOnTwoWalls);

    std::string frame;
    std::string failure;
    const auto shown = road::openPlanInSelectObjects(session, written, frame, failure);
    ASSERT_TRUE(shown.has_value()) << failure;
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "dimension-file-opened.png"));
    // Saved once by the program, and that plan opened and saved again: the
    // second save holds the same bytes as the first.
    const fs::path first = folder / "first.plan";
    ASSERT_TRUE(road::saveAs(session, frame, first)) << session.windowName(frame);
    road::menu(session, "f", "c");
    session.settle();
    ASSERT_TRUE(road::openPlan(session, frame, first)) << session.windowName(frame);
    session.settle();
    const fs::path second = folder / "second.plan";
    ASSERT_TRUE(road::saveAs(session, frame, second)) << session.windowName(frame);
    const SavedDimension saved = readSavedDimension(second);
    ASSERT_EQ(saved.why, "");
    ASSERT_EQ(saved.lines, 1u);
    EXPECT_TRUE(saved.marksOnTwoWalls);
    EXPECT_NEAR(saved.length, fixture.length, 1e-9);
    EXPECT_NEAR(saved.start.x, fixture.start.x, 1e-9);
    EXPECT_NEAR(saved.start.y, fixture.start.y, 1e-9);
    const std::string a = fileBytes(first);
    const std::string b = fileBytes(second);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.size(), b.size());
    EXPECT_TRUE(a == b) << "the plan saved again differs from the one it was read from";
    EXPECT_TRUE(session.programRunning());
}

namespace {

// The runs of dark pixels along a row, as first and last columns; dark
// pixels up to 30 columns apart count as one run.
std::vector<std::pair<int, int>> darkRuns(const road::Screenshot& shot, int row, int from, int to)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = from; x <= to; ++x) {
        const uint32_t p = shot.at(x, row);
        const bool dark = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 300;
        if (!dark) {
            continue;
        }
        // A wall's two faces, close together, make one run.
        if (!runs.empty() && runs.back().second >= x - 30) {
            runs.back().second = x;
        } else {
            runs.emplace_back(x, x);
        }
    }
    return runs;
}

// Which of the floor's walls (by plan order) the saved line's marks name.
struct SavedMarkWalls {
    std::string why;
    size_t lines = 0;
    std::vector<int> walls;
    double length = 0.0;
};

SavedMarkWalls readSavedMarkWalls(const fs::path& path)
{
    SavedMarkWalls saved;
    saved.why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        std::vector<const Wall*> walls;
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            if (const Wall* wall = floor.getWalls().getAt(i)) {
                walls.push_back(wall);
            }
        }
        for (lobject* object : floor.getDimensionList()) {
            auto* line = dynamic_cast<dimenLine*>(object);
            if (line == nullptr || ++saved.lines > 1) {
                continue;
            }
            saved.length = line->getLength();
            for (const dimenMark& mark : line->getMarks()) {
                const lobject* marked = mark.object != nullptr ? mark.object : mark.getAttachedObject();
                int index = -1;
                for (size_t i = 0; i < walls.size(); ++i) {
                    index = walls[i] == marked ? static_cast<int>(i) : index;
                }
                saved.walls.push_back(index);
            }
        }
    });
    return saved;
}

} // namespace

namespace {

// Opens the plan (walls or a CAD line standing at plan x 0, 120 and 240, a
// line across the first two whose second extension line ends at handlePlan)
// in Select Objects, selects the line, drags that handle onto whatever
// stands at x 240 and saves the plan as moved.plan beside it: the saved
// path, empty when a step failed (a test failure tells which).
fs::path dragSecondExtensionToTheThird(road::RoadSession& session, const fs::path& written,
                                       const Location2& handlePlan, const std::string& shotName)
{
    std::string frame;
    std::string failure;
    const auto shown = road::openPlanInSelectObjects(session, written, frame, failure);
    EXPECT_TRUE(shown.has_value()) << failure;
    if (!shown.has_value()) {
        return {};
    }
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / (shotName + "-opened.png")));
    const int canvasBottom = shown->height - 80;
    const int canvasRight = shown->width - 30;
    // The dimension line is the longest dark row; what stands at the three
    // places crosses rows well above it, as three runs of dark pixels.
    const auto [row, most] = longestDarkRow(*shown, canvasBottom, canvasRight);
    EXPECT_GT(most, 60) << "no dimension line drawn";
    std::vector<std::pair<int, int>> runs;
    int wallRow = -1;
    for (int y = row - 80; y > 120 && runs.size() != 3; y -= 4) {
        runs = darkRuns(*shown, y, 0, canvasRight);
        wallRow = y;
    }
    EXPECT_EQ(runs.size(), 3u) << "the three are not found above the line";
    if (most <= 60 || runs.size() != 3) {
        return {};
    }
    const double x0 = 0.5 * (runs[0].first + runs[0].second);
    const double x2 = 0.5 * (runs[2].first + runs[2].second);
    const double scale = (x2 - x0) / 240.0;
    EXPECT_GT(scale, 0.5);
    const int handleX = static_cast<int>(std::lround(x0 + handlePlan.x * scale));
    const int handleY = row - static_cast<int>(std::lround((handlePlan.y - 10.0) * scale));
    const int farX = static_cast<int>(std::lround(x2));

    // The line clicked between the walls, away from its number: selected.
    session.click(static_cast<int>(std::lround(x0 + 30.0 * scale)), row);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto selected = session.screenshot();
    EXPECT_TRUE(selected.has_value());
    if (!selected.has_value()) {
        return {};
    }
    EXPECT_TRUE(selected->savePng(road::artifactFolder() / (shotName + "-selected.png")));
    EXPECT_GT(road::differingPixels(*shown, *selected, handleX - 8, handleY - 8, handleX + 8, handleY + 8), 3)
        << "no handle where the second extension line ends (" << handleX << ", " << handleY << "), wall row "
        << wallRow << "; the click changed "
        << road::differingPixels(*shown, *selected, 0, 120, canvasRight, canvasBottom) << " pixels";

    // That handle dragged onto the third.
    session.waitPastDoubleClick();
    session.press(handleX, handleY);
    session.moveHeld(handleX, handleY, farX, handleY, 10);
    session.release();
    session.settle();
    session.waitPastDoubleClick();
    session.click(static_cast<int>(std::lround(x0 + 120.0 * scale)), row - static_cast<int>(std::lround(90 * scale)));
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto moved = session.screenshot();
    EXPECT_TRUE(moved.has_value());
    if (!moved.has_value()) {
        return {};
    }
    EXPECT_TRUE(moved->savePng(road::artifactFolder() / (shotName + "-moved.png")));
    // The line now runs on between the second and the third.
    const int secondRight = runs[1].second;
    const int thirdLeft = runs[2].first;
    EXPECT_GT(thirdLeft - secondRight, 20);
    EXPECT_LT(darkAlongRow(*shown, row, secondRight + 4, thirdLeft - 4), (thirdLeft - secondRight) / 4)
        << "the line already ran past the second wall";
    EXPECT_GT(darkAlongRow(*moved, row, secondRight + 4, thirdLeft - 4), (thirdLeft - secondRight) / 2)
        << "the line does not reach the third";

    const fs::path saved = written.parent_path() / "moved.plan";
    EXPECT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    return fs::exists(saved) ? saved : fs::path();
}

} // namespace

TEST(ManualDimensionRoad, AnExtensionLineDraggedOntoAFartherWallMeasuresToIt)
{
    road::RoadSession session("road-dimension-extension");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path written = folder / "three-walls.plan";
    Location2 handlePlan;
    ASSERT_TRUE(writeWallsWithDimensionPlan(written.string(), {0.0, 120.0, 240.0}, &handlePlan));
    const SavedMarkWalls fixture = readSavedMarkWalls(written);
    ASSERT_EQ(fixture.why, "");
    ASSERT_EQ(fixture.walls, (std::vector<int>{0, 1}));

    const fs::path saved = dragSecondExtensionToTheThird(session, written, handlePlan, "dimension-extension");
    ASSERT_FALSE(saved.empty());
    const SavedMarkWalls after = readSavedMarkWalls(saved);
    ASSERT_EQ(after.why, "");
    ASSERT_EQ(after.lines, 1u);
    EXPECT_EQ(after.walls, (std::vector<int>{0, 2})) << "the moved mark does not name the third wall";
    EXPECT_NEAR(after.length, 240.0, 6.1) << "the line does not measure to the third wall";
    EXPECT_TRUE(session.programRunning());
}

TEST(ManualDimensionRoad, AnExtensionLineDraggedOntoACadLineMeasuresToIt)
{
    road::RoadSession session("road-dimension-extension-cad");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path written = folder / "walls-and-cad-line.plan";
    Location2 handlePlan;
    ASSERT_TRUE(writeWallsWithDimensionPlan(written.string(), {0.0, 120.0}, &handlePlan, 240.0));

    const fs::path saved = dragSecondExtensionToTheThird(session, written, handlePlan, "dimension-extension-cad");
    ASSERT_FALSE(saved.empty());
    size_t lines = 0;
    std::vector<bool> onCadLine;
    double length = 0.0;
    const std::string why = road::visitSavedFirstFloor(saved, [&](plan& floor) {
        for (lobject* object : floor.getDimensionList()) {
            auto* line = dynamic_cast<dimenLine*>(object);
            if (line == nullptr || ++lines > 1) {
                continue;
            }
            length = line->getLength();
            for (const dimenMark& mark : line->getMarks()) {
                const lobject* marked = mark.object != nullptr ? mark.object : mark.getAttachedObject();
                onCadLine.push_back(dynamic_cast<const Line*>(marked) != nullptr);
            }
        }
    });
    ASSERT_EQ(why, "");
    ASSERT_EQ(lines, 1u);
    EXPECT_EQ(onCadLine, (std::vector<bool>{false, true})) << "the moved mark does not name the CAD line";
    EXPECT_NEAR(length, 240.0, 3.1) << "the line does not measure to the CAD line";
    EXPECT_TRUE(session.programRunning());
}

namespace {

// The saved plan's walls (reference x of each, in plan order) and its first
// dimension line's segment lengths.
struct SavedMove {
    std::string why;
    std::vector<double> wallX;
    std::vector<double> segments;
};

SavedMove readSavedMove(const fs::path& path)
{
    SavedMove saved;
    saved.why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            if (const Wall* wall = floor.getWalls().getAt(i)) {
                saved.wallX.push_back(wall->getEndPoint(0).x);
            }
        }
        for (lobject* object : floor.getDimensionList()) {
            auto* line = dynamic_cast<dimenLine*>(object);
            if (line == nullptr || !saved.segments.empty()) {
                continue;
            }
            const std::vector<dimenMark>& marks = line->getMarks();
            for (size_t i = 1; i < marks.size(); ++i) {
                saved.segments.push_back(marks[i].mPosition - marks[i - 1].mPosition);
            }
        }
    });
    return saved;
}

} // namespace

TEST(ManualDimensionRoad, ATypedValueOfTheSelectedWallsTemporaryDimensionMovesTheWall)
{
    road::RoadSession session("road-dimension-value");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path written = folder / "two-walls.plan";
    ASSERT_TRUE(writeTwoWallsWithDimensionPlan(written.string()));

    std::string frame;
    std::string failure;
    const auto shown = road::openPlanInSelectObjects(session, written, frame, failure);
    ASSERT_TRUE(shown.has_value()) << failure;
    const int canvasBottom = shown->height - 80;
    const int canvasRight = shown->width - 30;
    const auto [row, most] = longestDarkRow(*shown, canvasBottom, canvasRight);
    ASSERT_GT(most, 60) << "no dimension line drawn";
    std::vector<std::pair<int, int>> runs;
    int wallRow = -1;
    for (int y = row - 80; y > 120 && runs.size() != 2; y -= 4) {
        runs = darkRuns(*shown, y, 0, canvasRight);
        wallRow = y;
    }
    ASSERT_EQ(runs.size(), 2u) << "the two walls are not found above the line";
    const double x0 = 0.5 * (runs[0].first + runs[0].second);
    const double x1 = 0.5 * (runs[1].first + runs[1].second);
    const double scale = (x1 - x0) / 120.0;
    ASSERT_GT(scale, 0.5);

    // The second wall clicked: its temporary dimension runs to the first.
    session.click(static_cast<int>(std::lround(x1)), wallRow);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto selected = session.screenshot();
    ASSERT_TRUE(selected.has_value());
    EXPECT_TRUE(selected->savePng(road::artifactFolder() / "dimension-value-selected.png"));
    // The temporary line is the row between the walls that changed most; its
    // number the changed pixels off that row in the middle.
    const int left = runs[0].second + 6;
    const int right = runs[1].first - 6;
    int lineRow = -1;
    int changedMost = 0;
    for (int y = 120; y < canvasBottom; ++y) {
        if (std::abs(y - row) <= 2) {
            continue;
        }
        const int changed = road::differingPixels(*shown, *selected, left, y, right, y);
        if (changed > changedMost) {
            changedMost = changed;
            lineRow = y;
        }
    }
    ASSERT_GT(changedMost, (right - left) / 2) << "no temporary dimension between the walls";
    int top = canvasBottom;
    int bottom = -1;
    int first = canvasRight;
    int last = -1;
    const int middle = (left + right) / 2;
    for (int y = lineRow - 40; y <= lineRow + 40; ++y) {
        if (std::abs(y - lineRow) <= 1 || std::abs(y - row) <= 2) {
            continue;
        }
        for (int x = middle - 60; x <= middle + 60; ++x) {
            if (shown->at(x, y) != selected->at(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    ASSERT_GE(bottom, top) << "no number on the temporary dimension (line row " << lineRow << ")";
    const int numberX = (first + last) / 2;
    const int numberY = (top + bottom) / 2;

    // The number clicked, 144 typed, Enter.
    session.waitPastDoubleClick();
    session.click(numberX, numberY);
    session.settle();
    // The edit box stands just above the number, showing its value.
    const auto box = session.screenshot();
    ASSERT_TRUE(box.has_value());
    EXPECT_TRUE(box->savePng(road::artifactFolder() / "dimension-value-box.png"));
    EXPECT_GT(road::differingPixels(*selected, *box, numberX - 10, numberY - 60, numberX + 80, numberY), 50)
        << "no edit box above the number";
    session.keys({"ctrl+a"});
    session.typeText("144");
    session.keys({"Return"});
    session.settle();
    session.waitPastDoubleClick();
    session.click(static_cast<int>(std::lround(x0 + 60.0 * scale)), row - static_cast<int>(std::lround(110 * scale)));
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto moved = session.screenshot();
    ASSERT_TRUE(moved.has_value());
    EXPECT_TRUE(moved->savePng(road::artifactFolder() / "dimension-value-moved.png"));
    // The second wall now stands 24 further right: the segment measured
    // 120 between the walls' reference lines.
    const std::vector<std::pair<int, int>> after = darkRuns(*moved, wallRow, 0, canvasRight);
    ASSERT_EQ(after.size(), 2u) << "the walls are not two runs any more";
    const double movedX = 0.5 * (after[1].first + after[1].second);
    EXPECT_NEAR(movedX - x0, 144.0 * scale, 3.0) << "the wall did not move so that the segment reads 144";
    // The hand-drawn line's number changed with it.
    EXPECT_GT(road::differingPixels(*shown, *moved, left, row - 30, right, row - 2), 10);

    const fs::path saved = folder / "moved.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    const SavedMove result = readSavedMove(saved);
    ASSERT_EQ(result.why, "");
    ASSERT_EQ(result.wallX.size(), 2u);
    EXPECT_NEAR(result.wallX[0], 0.0, 1e-9);
    EXPECT_NEAR(result.wallX[1], 144.0, 1e-6);
    ASSERT_FALSE(result.segments.empty());
    EXPECT_NEAR(result.segments.back(), 144.0, 1e-6) << "the hand-drawn line's outer segment";
    EXPECT_TRUE(session.programRunning());
}

TEST(ManualDimensionRoad, ADoubleClickedLineShowsItsPagesAndTheDimensionDefaultsTurnTheNumberToWholeInches)
{
    road::RoadSession session("road-dimension-dialogs");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path written = folder / "half-inch.plan";
    // The walls 120 1/2 apart: the line reads 10' 1/2".
    ASSERT_TRUE(writeWallsWithDimensionPlan(written.string(), {0.0, 120.5}, nullptr));
    std::string frame;
    std::string failure;
    const auto shown = road::openPlanInSelectObjects(session, written, frame, failure);
    ASSERT_TRUE(shown.has_value()) << failure;
    const int canvasBottom = shown->height - 80;
    const int canvasRight = shown->width - 30;
    const auto [row, most] = longestDarkRow(*shown, canvasBottom, canvasRight);
    ASSERT_GT(most, 60) << "no dimension line drawn";
    const auto [lineLeft, lineRight] = darkSpan(*shown, row, 0, canvasRight);
    ASSERT_GT(lineRight - lineLeft, 100);

    // A double click on the line, away from its number.
    const int onLineX = lineLeft + (lineRight - lineLeft) / 6;
    auto sheet = road::doubleClickFor(session, onLineX, row, "^Dimension Line Specification$");
    ASSERT_TRUE(sheet.has_value()) << "the double click opened no dimension dialog" << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *sheet});
    session.settle(1000ms);
    const auto pages = road::dialogShowing(session, {"Dimension", "Extensions", "Cancel"});
    ASSERT_TRUE(pages.has_value());
    EXPECT_TRUE(pages->savePng(road::artifactFolder() / "dimension-dialogs-sheet.png"));
    ASSERT_TRUE(road::clickShownText(session, *pages, "Cancel"));
    for (const auto end = std::chrono::steady_clock::now() + 10s;
         session.waitForWindow("^Dimension Line Specification$", 200ms) && std::chrono::steady_clock::now() < end;) {
    }
    ASSERT_FALSE(session.waitForWindow("^Dimension Line Specification$", 200ms).has_value());
    session.xdotool({"windowactivate", "--sync", frame});
    session.settle(1000ms);
    session.click(canvasRight - 40, canvasBottom - 40);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto before = session.screenshot();
    ASSERT_TRUE(before.has_value());

    // Edit > Default Settings... > Dimension: the sixteenths unchecked, OK.
    const auto settings = road::openDefaultSettings(session);
    ASSERT_TRUE(settings.has_value()) << road::otherWindows(session);
    // "Dimension" is the tree's second entry: a click in the tree's empty
    // part below the entries, Home and Down reach it.
    auto tree = road::dialogShowing(session, {"Done", "Edit..."});
    ASSERT_TRUE(tree.has_value());
    const auto doneText = road::findText(*tree, "Done", {0, 0, tree->width, tree->height}, 0.1);
    ASSERT_TRUE(doneText.has_value());
    session.click(doneText->x, doneText->y - 40);
    session.settle(500ms);
    for (const char* key : {"Home", "Down"}) {
        session.keys({key});
        session.settle(500ms);
    }
    tree = road::dialogShowing(session, {"Edit..."});
    ASSERT_TRUE(tree.has_value());
    ASSERT_TRUE(road::clickShownText(session, *tree, "Edit..."));
    const auto defaults = session.waitForWindow("^Dimension Defaults$", 10s);
    ASSERT_TRUE(defaults.has_value()) << "no Dimension Defaults: " << road::otherWindows(session);
    session.xdotool({"windowactivate", "--sync", *defaults});
    session.settle(1000ms);
    const auto dialog = road::dialogShowing(session, {"Locate Interior Wall Dimensions At:", "OK"});
    ASSERT_TRUE(dialog.has_value());
    EXPECT_TRUE(dialog->savePng(road::artifactFolder() / "dimension-dialogs-defaults.png"));
    const auto box = road::findMarkedLabel(*dialog, "Display Dimensions to 1/16 Inch Accuracy",
                                           {0, 0, dialog->width, dialog->height}, 0.1);
    ASSERT_TRUE(box.has_value()) << "no sixteenths box";
    session.click(box->x + box->width / 2, box->y + box->height / 2);
    session.settle(500ms);
    ASSERT_TRUE(road::clickShownText(session, *dialog, "OK"));
    for (const auto end = std::chrono::steady_clock::now() + 10s;
         session.waitForWindow("^Dimension Defaults$", 200ms) && std::chrono::steady_clock::now() < end;) {
    }
    session.xdotool({"windowactivate", "--sync", *settings});
    session.settle(1000ms);
    const auto done = road::dialogShowing(session, {"Done"});
    ASSERT_TRUE(done.has_value());
    ASSERT_TRUE(road::clickShownText(session, *done, "Done"));
    session.settle(1000ms);
    session.moveOffWindow();
    session.settle();
    const auto after = session.screenshot();
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->savePng(road::artifactFolder() / "dimension-dialogs-whole-inches.png"));
    // The number above the line changed (the half inch went).
    EXPECT_GT(road::differingPixels(*before, *after, lineLeft + 10, row - 30, lineRight - 10, row - 2), 10)
        << "the line's number did not change";

    const fs::path saved = folder / "whole-inches.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    int denominator = -1;
    const std::string why = road::visitSavedFirstFloor(saved, [&denominator](plan& floor) {
        DimensionDefaults stored;
        floor.getDimensionDefaults(stored);
        denominator = stored.getPrimaryFormat(nullptr).mDenominator;
    });
    ASSERT_EQ(why, "");
    EXPECT_EQ(denominator, 1) << "the plan keeps sixteenths";
    EXPECT_TRUE(session.programRunning());
}

namespace {

// The runs of columns along a row where two pictures differ, as first and
// last columns.
std::vector<std::pair<int, int>> changedRuns(const road::Screenshot& a, const road::Screenshot& b, int row, int right)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x <= right; ++x) {
        if (a.at(x, row) == b.at(x, row)) {
            continue;
        }
        if (!runs.empty() && runs.back().second == x - 1) {
            runs.back().second = x;
        } else {
            runs.emplace_back(x, x);
        }
    }
    return runs;
}

// The saved plan's first dimension line: its base line's start and length.
struct SavedLinePlace {
    std::string why;
    size_t lines = 0;
    Location2 start;
    double length = 0.0;
};

SavedLinePlace readSavedLinePlace(const fs::path& path)
{
    SavedLinePlace saved;
    saved.why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        for (lobject* object : floor.getDimensionList()) {
            auto* line = dynamic_cast<dimenLine*>(object);
            if (line == nullptr || ++saved.lines > 1) {
                continue;
            }
            saved.start = line->getBaseSegment().getStart();
            saved.length = line->getLength();
        }
    });
    return saved;
}

} // namespace

TEST(ManualDimensionRoad, ASelectedLineDraggedByTheHandleOnItMovesAcrossAndIsSavedThere)
{
    road::RoadSession session("road-dimension-edge");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path written = folder / "measured.plan";
    ASSERT_TRUE(writeTwoWallsWithDimensionPlan(written.string()));
    const SavedLinePlace before = readSavedLinePlace(written);
    ASSERT_EQ(before.why, "");
    ASSERT_EQ(before.lines, 1u);

    std::string frame;
    std::string failure;
    const auto shown = road::openPlanInSelectObjects(session, written, frame, failure);
    ASSERT_TRUE(shown.has_value()) << failure;
    EXPECT_TRUE(shown->savePng(road::artifactFolder() / "dimension-edge-opened.png"));
    const int canvasBottom = shown->height - 80;
    const int canvasRight = shown->width - 30;
    const auto [row, most] = longestDarkRow(*shown, canvasBottom, canvasRight);
    ASSERT_GT(most, 60) << "no dimension line drawn";
    std::vector<std::pair<int, int>> runs;
    for (int y = row - 80; y > 120 && runs.size() != 2; y -= 4) {
        runs = darkRuns(*shown, y, 0, canvasRight);
    }
    ASSERT_EQ(runs.size(), 2u) << "the two walls are not found above the line";
    const double x0 = 0.5 * (runs[0].first + runs[0].second);
    const double x1 = 0.5 * (runs[1].first + runs[1].second);
    const double scale = (x1 - x0) / 120.0;
    ASSERT_GT(scale, 0.5);

    // The line clicked between the walls, away from its number: selected.
    // Its edge handle is the square the selection adds on the line itself.
    session.click(static_cast<int>(std::lround(x0 + 30.0 * scale)), row);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto selected = session.screenshot();
    ASSERT_TRUE(selected.has_value());
    EXPECT_TRUE(selected->savePng(road::artifactFolder() / "dimension-edge-selected.png"));
    // A few rows above the line the square is wider than the diamonds of
    // the extension lines, which narrow toward their tips.
    const std::vector<std::pair<int, int>> aboveLine = changedRuns(*shown, *selected, row - 4, canvasRight);
    std::pair<int, int> square{-1, -2};
    std::string seen;
    for (const auto& run : aboveLine) {
        seen += " " + std::to_string(run.first) + "-" + std::to_string(run.second);
        if (run.second - run.first > square.second - square.first) {
            square = run;
        }
    }
    ASSERT_GE(square.second - square.first, 7) << "no square handle on the selected line (row " << row
                                               << "); changes 4 rows above it:" << seen;
    const int grabX = (square.first + square.second) / 2;
    const int grabY = row;

    // That handle dragged 40 pixels down, and the line let go.
    constexpr int kDrag = 40;
    session.waitPastDoubleClick();
    session.press(grabX, grabY);
    session.moveHeld(grabX, grabY, grabX, grabY + kDrag, 10);
    session.release();
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto dragged = session.screenshot();
    ASSERT_TRUE(dragged.has_value());
    EXPECT_TRUE(dragged->savePng(road::artifactFolder() / "dimension-edge-dragged.png"));
    session.waitPastDoubleClick();
    session.click(canvasRight - 40, 140);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto moved = session.screenshot();
    ASSERT_TRUE(moved.has_value());
    EXPECT_TRUE(moved->savePng(road::artifactFolder() / "dimension-edge-moved.png"));

    // Still selected after the drag, the line shows its handle on it where
    // it was pressed, ready for the next drag.
    std::pair<int, int> again{-1, -2};
    for (const auto& run : changedRuns(*moved, *dragged, row + kDrag - 4, canvasRight)) {
        if (run.second - run.first > again.second - again.first) {
            again = run;
        }
    }
    EXPECT_GE(again.second - again.first, 7) << "no square handle on the dragged line";
    EXPECT_NEAR((again.first + again.second) / 2, grabX, 3) << "the handle left the place it was dragged by";

    // The screen: between the walls the line now runs 40 pixels lower, and
    // no longer where it stood.
    const int from = runs[0].second + 6;
    const int to = runs[1].first - 6;
    ASSERT_GT(to - from, 40);
    const auto darkNear = [&](const road::Screenshot& shot, int centre) {
        int best = 0;
        for (int y = centre - 2; y <= centre + 2; ++y) {
            best = std::max(best, darkAlongRow(shot, y, from, to));
        }
        return best;
    };
    EXPECT_GT(darkNear(*moved, row + kDrag), (to - from) / 2) << "the line is not drawn where it was dragged";
    EXPECT_LT(darkNear(*shown, row + kDrag), (to - from) / 4) << "a line already ran where it was dragged";
    EXPECT_LT(darkAlongRow(*moved, row, from, to), (to - from) / 4) << "the line still runs where it stood";

    // The saved plan: the same line, as long, lying the dragged distance
    // lower (plan y grows up the screen).
    const fs::path saved = folder / "moved.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    const SavedLinePlace after = readSavedLinePlace(saved);
    ASSERT_EQ(after.why, "");
    ASSERT_EQ(after.lines, 1u);
    EXPECT_NEAR(after.length, before.length, 1e-6);
    EXPECT_NEAR(after.start.x, before.start.x, 1e-6);
    EXPECT_NEAR(before.start.y - after.start.y, kDrag / scale, 1.5 / scale)
        << "the line does not lie where it was dragged";
    EXPECT_TRUE(session.programRunning());
}
