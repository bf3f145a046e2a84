// Rooms found from walls drawn in the real program: four walls drawn with
// Build > Wall > Straight Wall round a rectangle make a room, which a click
// inside it in Edit > Select Objects selects, its selected outline on the
// walls' inner faces; a fifth wall across splits it, and a click in each
// half selects only that half. The saved plan holds the two rooms and the
// loop round the outside with their areas.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/plan.h"
#include "road/FileDialogs.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "rooms/room.h"
#include "wall/Wall.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

bool isPaper(uint32_t pixel)
{
    return (pixel & 0xFFFFFF) == 0xFFFFFF;
}

// The first pixel that is not white from (x, y) on in the direction
// (dx, dy), within limit steps; -1 when there is none. The position along
// the direction's axis is answered.
int firstInkFrom(const road::Screenshot& shot, int x, int y, int dx, int dy, int limit)
{
    for (int step = 1; step <= limit; ++step) {
        const int px = x + dx * step;
        const int py = y + dy * step;
        if (!shot.contains(px, py)) {
            return -1;
        }
        if (!isPaper(shot.at(px, py))) {
            return dx != 0 ? px : py;
        }
    }
    return -1;
}

// The inner faces of the walls round (x, y) as the unselected plan shows
// them: the first ink left, right, above and below the point.
road::Box innerFacesRound(const road::Screenshot& shot, int x, int y)
{
    return road::Box{firstInkFrom(shot, x, y, -1, 0, 600), firstInkFrom(shot, x, y, 0, -1, 600),
                     firstInkFrom(shot, x, y, 1, 0, 600), firstInkFrom(shot, x, y, 0, 1, 600)};
}

struct Changed {
    int total = 0;
    int outside = 0;
    // Changed pixels within two pixels of each face: left, top, right, bottom.
    int onFace[4] = {0, 0, 0, 0};
};

// Where the selected screen differs from the unselected one, measured
// against the faces of a room: the selected outline lies on them.
Changed changedAgainst(const road::Screenshot& before, const road::Screenshot& after, const road::Box& faces,
                       const road::Box& canvas)
{
    Changed changed;
    for (int y = canvas.top; y <= canvas.bottom; ++y) {
        for (int x = canvas.left; x <= canvas.right; ++x) {
            if (!before.contains(x, y) || before.at(x, y) == after.at(x, y)) {
                continue;
            }
            ++changed.total;
            const bool within = x >= faces.left - 2 && x <= faces.right + 2 && y >= faces.top - 2 &&
                                y <= faces.bottom + 2;
            if (!within) {
                ++changed.outside;
                continue;
            }
            changed.onFace[0] += std::abs(x - faces.left) <= 2;
            changed.onFace[1] += std::abs(y - faces.top) <= 2;
            changed.onFace[2] += std::abs(x - faces.right) <= 2;
            changed.onFace[3] += std::abs(y - faces.bottom) <= 2;
        }
    }
    return changed;
}

std::string describe(const Changed& c)
{
    return "changed " + std::to_string(c.total) + ", outside " + std::to_string(c.outside) + ", on faces " +
           std::to_string(c.onFace[0]) + "/" + std::to_string(c.onFace[1]) + "/" + std::to_string(c.onFace[2]) +
           "/" + std::to_string(c.onFace[3]);
}

// Selects what lies under (x, y) in Select Objects, the pointer then taken
// off the window: the screen before and after the click.
std::pair<std::optional<road::Screenshot>, std::optional<road::Screenshot>> clickToSelect(road::RoadSession& session,
                                                                                            int x, int y)
{
    // Edit > Select Objects. Its letter is also Snap Settings', and which of
    // the two a letter lands on depends on where the menu's highlight was:
    // the item is reached from the menu's end instead (Default Settings...,
    // Edit Area, Snap Settings, Select Objects).
    for (const char* key : {"alt+e", "End", "Up", "Up", "Up", "Return"}) {
        session.keys({key});
        session.settle(1000ms);
    }
    session.moveOffWindow();
    session.settle();
    auto before = session.screenshot();
    session.click(x, y);
    session.settle();
    session.moveOffWindow();
    session.settle();
    auto after = session.screenshot();
    // Escape leaves nothing selected for the next step.
    session.keys({"Escape"});
    session.settle();
    return {before, after};
}

struct SavedRooms {
    std::string why;
    std::vector<int> types;
    // Interior areas of the typed-255 rooms, smallest first, and the signed
    // area of the outer loop.
    std::vector<double> interiorAreas;
    double outerSignedArea = 0.0;
    // The walls' centre lines and thicknesses, in plan order.
    std::vector<std::pair<Location2, Location2>> lines;
    std::vector<double> thicknesses;
};

SavedRooms readSavedRooms(const fs::path& path)
{
    SavedRooms saved;
    saved.why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        for (int32_t i = 0; i < floor.getRooms().size(); ++i) {
            const room* r = floor.getRooms().getAt(i);
            if (r == nullptr) {
                continue;
            }
            saved.types.push_back(r->getRoomType());
            if (r->getRoomType() == 0) {
                saved.outerSignedArea = r->getSignedArea();
            } else {
                saved.interiorAreas.push_back(r->getInteriorArea());
            }
        }
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            const Wall* wall = floor.getWalls().getAt(i);
            if (wall != nullptr) {
                saved.lines.emplace_back(wall->getEndPoint(0), wall->getEndPoint(1));
                saved.thicknesses.push_back(wall->getThickness());
            }
        }
    });
    std::sort(saved.types.begin(), saved.types.end());
    std::sort(saved.interiorAreas.begin(), saved.interiorAreas.end());
    return saved;
}

// The walls of a block of cells, upright and level ones apart. A wall drawn
// by a drag is measured by its outer surface, the face on the left of its
// line's run: that face lies on the line dragged and the wall's body on its
// right, so two walls dragged along the same line stand on either side of
// it when they run opposite ways.
struct BlockLines {
    std::string why;
    // For each upright wall the x of its centre line and of its outer
    // surface; for each level one the y of both.
    std::vector<std::pair<double, double>> upright;
    std::vector<std::pair<double, double>> level;
};

BlockLines blockLines(const SavedRooms& saved)
{
    BlockLines block;
    for (size_t i = 0; i < saved.lines.size(); ++i) {
        const auto& [from, to] = saved.lines[i];
        const double length = from.distanceTo(to);
        const double half = saved.thicknesses[i] / 2.0;
        if (length <= 0.0) {
            block.why = "wall " + std::to_string(i) + " has no length";
        } else if (std::fabs(from.x - to.x) < 1e-9) {
            block.upright.emplace_back(from.x, from.x - (to.y - from.y) / length * half);
        } else if (std::fabs(from.y - to.y) < 1e-9) {
            block.level.emplace_back(from.y, from.y + (to.x - from.x) / length * half);
        } else {
            block.why = "wall " + std::to_string(i) + " is neither upright nor level";
        }
    }
    return block;
}

// The saved walls' lines, for a failure's message.
std::string describeWalls(const SavedRooms& saved)
{
    std::string text;
    for (const auto& [from, to] : saved.lines) {
        text += "\n  (" + std::to_string(from.x) + ", " + std::to_string(from.y) + ") to (" + std::to_string(to.x) +
                ", " + std::to_string(to.y) + ")";
    }
    return text;
}

// The centre lines of the columns or rows, one a line of the grid dragged
// (first at `origin`, then a `step` further each in the direction of
// `sense`): each wall's outer surface must stand on one of those lines, to
// within `slack`, and the walls on a line share one centre line. Empty with
// a reason when they do not.
std::pair<std::vector<double>, std::string> gridLines(const std::vector<std::pair<double, double>>& walls,
                                                      double origin, double step, double sense, int lines,
                                                      double slack)
{
    constexpr double kClose = 1e-6;
    std::vector<std::optional<double>> centres(static_cast<size_t>(lines));
    for (const auto& [centre, surface] : walls) {
        const double at = (surface - origin) * sense / step;
        const long line = std::lround(at);
        if (line < 0 || line >= lines || std::fabs(surface - (origin + sense * double(line) * step)) > slack) {
            return {{}, "a wall's outer surface at " + std::to_string(surface) + " stands " + std::to_string(at) +
                            " steps from the first line dragged"};
        }
        std::optional<double>& known = centres[size_t(line)];
        if (known && std::fabs(*known - centre) > kClose) {
            return {{}, "line " + std::to_string(line) + " has walls centred at " + std::to_string(*known) + " and " +
                            std::to_string(centre)};
        }
        known = centre;
    }
    std::vector<double> found;
    for (const auto& centre : centres) {
        if (centre) {
            found.push_back(*centre);
        }
    }
    return {found, ""};
}

} // namespace

TEST(RoomSelectRoad, AClickInsideFourWallsSelectsTheirRoomAndAWallAcrossSplitsItInTwo)
{
    road::RoadSession session("road-roomselect");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    const road::Box canvas = road::planCanvas(*empty);

    // Build > Wall > Straight Wall, four drags round a rectangle.
    // About 16 by 12 ft in a new plan's scale.
    const int halfWidth = 122;
    const int halfHeight = 91;
    road::drawStraightWalls(session, road::wallsRound({{cx - halfWidth, cy - halfHeight},
                                                       {cx + halfWidth, cy - halfHeight},
                                                       {cx + halfWidth, cy + halfHeight},
                                                       {cx - halfWidth, cy + halfHeight}}));

    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path four = folder / "four.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, four)) << session.windowName(*frame);
    const SavedRooms one = readSavedRooms(four);
    ASSERT_EQ(one.why, "");
    ASSERT_EQ(one.lines.size(), 4u);
    // One room inside and the loop round the outside; the room is not
    // typed yet.
    EXPECT_EQ(one.types, (std::vector<int>{0, 255}));

    // A click inside selects the room: its outline shows on the inner faces.
    const auto [before, after] = clickToSelect(session, cx, cy);
    ASSERT_TRUE(before.has_value() && after.has_value());
    after->savePng(road::artifactFolder() / "room-select-one.png");
    const road::Box faces = innerFacesRound(*before, cx, cy);
    ASSERT_TRUE(faces.left > 0 && faces.top > 0 && faces.right > 0 && faces.bottom > 0);
    const Changed selected = changedAgainst(*before, *after, faces, canvas);
    EXPECT_EQ(selected.outside, 0) << describe(selected);
    for (const int count : selected.onFace) {
        EXPECT_GT(count, 100) << describe(selected);
    }

    // A fifth wall across, from the top wall to the bottom one, and a click
    // in each half: only that half shows selected.
    road::drawStraightWalls(session, {{cx, cy - halfHeight, cx, cy + halfHeight}});
    for (const int side : {-1, 1}) {
        const int x = cx + side * halfWidth / 2;
        const auto [unselected, picked] = clickToSelect(session, x, cy);
        ASSERT_TRUE(unselected.has_value() && picked.has_value());
        picked->savePng(road::artifactFolder() /
                        (std::string("room-select-") + (side < 0 ? "left" : "right") + ".png"));
        unselected->savePng(road::artifactFolder() /
                            (std::string("room-unselected-") + (side < 0 ? "left" : "right") + ".png"));
        const road::Box half = innerFacesRound(*unselected, x, cy);
        // The half's faces: the wall across stands between the outer walls.
        EXPECT_GT(half.right - half.left, 20);
        EXPECT_LT(half.right - half.left, faces.right - faces.left - 20);
        const Changed shown = changedAgainst(*unselected, *picked, half, canvas);
        EXPECT_EQ(shown.outside, 0) << side << ": " << describe(shown);
        for (const int count : shown.onFace) {
            EXPECT_GT(count, 50) << side << ": " << describe(shown);
        }
    }

    // Saved, the plan holds the two halves, untyped, and the outer loop;
    // each half's interior area is the area between its walls' inner faces.
    const fs::path five = folder / "five.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, five)) << session.windowName(*frame);
    const SavedRooms two = readSavedRooms(five);
    ASSERT_EQ(two.why, "");
    ASSERT_EQ(two.lines.size(), 5u);
    EXPECT_EQ(two.types, (std::vector<int>{0, 255, 255}));
    double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
    double across = 0.0;
    for (const auto& [from, to] : two.lines) {
        left = std::min({left, from.x, to.x});
        right = std::max({right, from.x, to.x});
        bottom = std::min({bottom, from.y, to.y});
        top = std::max({top, from.y, to.y});
    }
    const double t = two.thicknesses.front();
    for (size_t i = 0; i < two.lines.size(); ++i) {
        EXPECT_DOUBLE_EQ(two.thicknesses[i], t);
        const auto& [from, to] = two.lines[i];
        if (std::fabs(from.x - to.x) < 1e-6 && from.x > left + 1.0 && from.x < right - 1.0) {
            across = from.x;
        }
    }
    ASSERT_GT(across, left);
    const double height = top - bottom - t;
    std::vector<double> expected = {(across - left - t) * height, (right - across - t) * height};
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(two.interiorAreas.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(two.interiorAreas[i], expected[i], 1e-6 * expected[i]) << i;
    }
    // The outer loop runs the other way round the outer faces.
    const double outside = (right - left + t) * (top - bottom + t);
    EXPECT_NEAR(two.outerSignedArea, -outside, 1e-6 * outside);
    EXPECT_TRUE(session.programRunning());
}

// A block of three by two cells drawn with Build > Wall > Straight Wall,
// one drag a wall: first the rows, each cell's stretch from the end of the
// last, then the columns up across them. Saved after the rows and after
// every wall of the columns, the plan holds an untyped room in every cell
// closed so far and the outer loop round them.
TEST(RoomSelectRoad, ABlockOfCellsDrawnWallByWallHasARoomInEveryClosedCellAfterEachWall)
{
    road::RoadSession session("road-roomblock");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::optional<road::Screenshot> empty;
    std::string failure;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    ASSERT_TRUE(frame.has_value()) << failure;
    const int columns = 3;
    const int rows = 2;
    const int cell = 120;
    const int left = empty->width / 2 - columns * cell / 2;
    const int top = empty->height / 2 - rows * cell / 2;
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    int saves = 0;
    auto roomsSaved = [&]() {
        const fs::path path = folder / ("block" + std::to_string(saves++) + ".plan");
        EXPECT_TRUE(road::saveAs(session, *frame, path)) << session.windowName(*frame);
        return readSavedRooms(path);
    };

    std::vector<road::WallDrag> rowDrags;
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            rowDrags.push_back({left + i * cell, top + j * cell, left + (i + 1) * cell, top + j * cell});
        }
    }
    road::drawStraightWalls(session, rowDrags);
    const SavedRooms open = roomsSaved();
    ASSERT_EQ(open.why, "");
    EXPECT_TRUE(open.types.empty()) << "rows alone close no cell";
    // The rows run from the first column's line dragged to the last: their
    // length gives the plan distance of a cell's pixels.
    const BlockLines rowsOnly = blockLines(open);
    ASSERT_EQ(rowsOnly.why, "");
    ASSERT_TRUE(rowsOnly.upright.empty());
    ASSERT_FALSE(open.lines.empty());
    double firstColumn = 1e300, lastColumn = -1e300, firstRow = -1e300;
    for (const auto& [from, to] : open.lines) {
        firstColumn = std::min({firstColumn, from.x, to.x});
        lastColumn = std::max({lastColumn, from.x, to.x});
    }
    for (const auto& [centre, surface] : rowsOnly.level) {
        firstRow = std::max(firstRow, surface);
    }
    const double step = (lastColumn - firstColumn) / columns;
    ASSERT_GT(step, 0.0);
    // The rows meet nothing but one another: the plan's snap grid (whole
    // inches) puts their starts, and the length of every stretch, on it.
    constexpr double kSnapStep = 1.0;
    constexpr double kExact = 1e-6;
    const auto onTheGrid = [](double value) { return std::fabs(value - std::round(value / kSnapStep) * kSnapStep) < kExact; };
    for (const auto& [from, to] : open.lines) {
        EXPECT_TRUE(onTheGrid(from.x) && onTheGrid(from.y) && onTheGrid(to.x) && onTheGrid(to.y))
            << "a row's end is off the snap grid" << describeWalls(open);
    }
    {
        const auto [rowCentres, why] = gridLines(rowsOnly.level, firstRow, step, -1.0, rows + 1, kExact);
        EXPECT_EQ(why, "") << "the rows do not stand a cell's drag apart";
        EXPECT_EQ(rowCentres.size(), size_t(rows + 1));
    }

    for (int i = 0; i <= columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            road::drawStraightWalls(session, {{left + i * cell, top + j * cell, left + i * cell, top + (j + 1) * cell}});
            const SavedRooms saved = roomsSaved();
            ASSERT_EQ(saved.why, "");
            // The cells left of this column are closed, and in this column's
            // left cells those up to this wall.
            const int closed = i == 0 ? 0 : (i - 1) * rows + j + 1;
            std::vector<int> expected;
            if (closed > 0) {
                expected.push_back(0);
                expected.insert(expected.end(), size_t(closed), 255);
            }
            EXPECT_EQ(saved.types, expected) << "after column " << i << ", wall " << j;
            if (closed > 0 && saved.interiorAreas.size() == size_t(closed)) {
                // One room a cell: no room spans two cells.
                EXPECT_GT(saved.interiorAreas.front(), 0.6 * saved.interiorAreas.back())
                    << "after column " << i << ", wall " << j;
            }
            // Every wall's outer surface stands on the line dragged, the
            // lines a cell's pixels apart. The first column's wall, started
            // at the first row's start, runs up into it (one chain of walls)
            // and so stands right of its line, inside the block, and the
            // wall below continues it; the other columns run down and stand
            // left of theirs: the first column's cells are a wall's
            // thickness narrower than the others. The rows stand on the
            // snap grid, and so do the first and the last column, which
            // start on the rows' ends; the columns between start on a row's
            // face where the press was (a point on a wall wins over the
            // grid), off the grid's line by less than a snap step.
            const BlockLines block = blockLines(saved);
            ASSERT_EQ(block.why, "") << "after column " << i << ", wall " << j;
            const auto [columnCentres, columnWhy] =
                gridLines(block.upright, firstColumn, step, 1.0, columns + 1, kSnapStep);
            const auto [rowCentres, rowWhy] = gridLines(block.level, firstRow, step, -1.0, rows + 1, kExact);
            ASSERT_EQ(columnWhy, "") << "after column " << i << ", wall " << j << describeWalls(saved);
            ASSERT_EQ(rowWhy, "") << "after column " << i << ", wall " << j << describeWalls(saved);
            ASSERT_EQ(columnCentres.size(), size_t(i + 1))
                << "after column " << i << ", wall " << j << describeWalls(saved);
            ASSERT_EQ(rowCentres.size(), size_t(rows + 1)) << "after column " << i << ", wall " << j;
            for (const auto& [centre, surface] : block.upright) {
                const long line = std::lround((surface - firstColumn) / step);
                if (line == 0 || line == columns) {
                    EXPECT_TRUE(onTheGrid(surface))
                        << "column " << line << " is off the snap grid" << describeWalls(saved);
                }
            }
            // Each closed cell's interior area is the area between its
            // walls' faces.
            const double t = saved.thicknesses.front();
            std::vector<double> cellAreas;
            for (int c = 0; c < i; ++c) {
                for (int r = 0; r < rows && cellAreas.size() < size_t(closed); ++r) {
                    cellAreas.push_back((columnCentres[size_t(c + 1)] - columnCentres[size_t(c)] - t) *
                                        (rowCentres[size_t(r)] - rowCentres[size_t(r + 1)] - t));
                }
            }
            std::sort(cellAreas.begin(), cellAreas.end());
            ASSERT_EQ(saved.interiorAreas.size(), cellAreas.size()) << "after column " << i << ", wall " << j;
            for (size_t k = 0; k < cellAreas.size(); ++k) {
                EXPECT_NEAR(saved.interiorAreas[k], cellAreas[k], 1e-6 * cellAreas[k])
                    << "after column " << i << ", wall " << j << ", cell " << k;
            }
        }
    }
    EXPECT_TRUE(session.programRunning());
}
