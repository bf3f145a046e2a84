// A roof plane moved by hand: a plan holding a roof plane with a hole, a
// skylight and a soffit under its eave, and a ceiling plane beside it, is
// opened with File > Open Plan...; in Select Objects the roof plane is
// dragged by its middle and the plan saved with File > Save As.... The saved
// plane's baseline, hole, skylight and soffit all went the way of the drag
// by the same amount, and the ceiling plane is written with the bytes it was
// read with. Opened again, the plan draws every outline where it was saved.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"
#include "road/RoofPlans.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/ScreenMap.h"
#include "roof/Roof.h"
#include "roof/roofBaseline.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// What a saved plan holds of the dragged plan's objects.
struct SavedDraggedPlan {
    int planes = 0;
    int ceilings = 0;
    Location2 baselineStart;
    std::vector<Location2> plane, hole, skylight, soffit, ceiling;
    std::vector<uint8_t> ceilingBytes;
};

std::vector<Location2> dragCornersOf(const polyLine& outline)
{
    std::vector<Location2> corners;
    for (const Line* edge : outline.getEdges()) {
        corners.push_back(edge->getStart());
    }
    return corners;
}

SavedDraggedPlan readSavedDraggedPlan(const fs::path& path, std::string& why)
{
    SavedDraggedPlan saved;
    why = road::visitSavedFirstFloor(path, [&saved](plan& floor) {
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* roof = dynamic_cast<Roof*>(objects.getAt(i));
            if (roof == nullptr || roof->isContained()) {
                continue;
            }
            if (roof->isSoffit()) {
                saved.soffit = dragCornersOf(*roof);
            } else if (roof->isCeilingPlane()) {
                ++saved.ceilings;
                saved.ceiling = dragCornersOf(*roof);
                memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
                out.setFileLike(true);
                roof->writeObject(out);
                saved.ceilingBytes = out.bytes();
            } else {
                ++saved.planes;
                saved.plane = dragCornersOf(*roof);
                saved.baselineStart = roof->getBaseline().getEndPoint(STARTV);
                for (polyLineS* loop = roof->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
                    const auto* inner = dynamic_cast<const Roof*>(loop);
                    (inner != nullptr && inner->isSkylight() ? saved.skylight : saved.hole) = dragCornersOf(*loop);
                }
            }
        }
    });
    return saved;
}

// The plan point's pixel under the map.
std::pair<int, int> dragOnScreen(const road::ScreenMap& map, const Location2& p)
{
    return {map.x(p.x), map.y(p.y)};
}

// Drawn pixels (not white) within r of the pixel.
int dragDrawnNear(const road::Screenshot& shot, std::pair<int, int> at, int r)
{
    int drawn = 0;
    for (int y = at.second - r; y <= at.second + r; ++y) {
        for (int x = at.first - r; x <= at.first + r; ++x) {
            drawn += shot.contains(x, y) && (shot.at(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
        }
    }
    return drawn;
}

// The map that puts the plan box [minX, maxX] x [minY, maxY] on the drawn
// box of the screen; scale 0 when the two boxes are not alike in shape.
road::ScreenMap dragMapOnto(const road::Box& drawn, double minX, double maxX, double minY, double maxY)
{
    road::ScreenMap map;
    const double sx = (maxX - minX) / double(drawn.right - drawn.left);
    const double sy = (maxY - minY) / double(drawn.bottom - drawn.top);
    if (!(sx > 0.0) || std::fabs(sx - sy) > 0.05 * sx) {
        map.scale = 0.0;
        return map;
    }
    map.scale = (sx + sy) / 2.0;
    map.originX = drawn.left - minX / map.scale;
    map.originY = drawn.top + maxY / map.scale;
    return map;
}

// Of the pixels along the side from a to b (its ends left out), the share
// with a drawn pixel within one pixel: about half on a dashed outline, none
// where nothing is drawn.
double dragDrawnAlong(const road::Screenshot& shot, const road::ScreenMap& map, const Location2& a, const Location2& b)
{
    const int steps = std::max(4, static_cast<int>(map.pixels(a.distanceTo(b))));
    int drawn = 0;
    int seen = 0;
    for (int i = 2; i <= steps - 2; ++i) {
        const double t = double(i) / steps;
        drawn += dragDrawnNear(shot, dragOnScreen(map, Location2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t)), 1) > 0 ? 1 : 0;
        ++seen;
    }
    return seen > 0 ? double(drawn) / seen : 0.0;
}

// The outline's sides, each drawn along at least a third of its length.
void dragExpectOutlineDrawn(const road::Screenshot& shot, const road::ScreenMap& map, const std::vector<Location2>& corners,
                        const char* what)
{
    for (size_t i = 0; i < corners.size(); ++i) {
        const Location2& a = corners[i];
        const Location2& b = corners[(i + 1) % corners.size()];
        EXPECT_GT(dragDrawnAlong(shot, map, a, b), 0.33)
            << what << ": side " << i << " from " << a.x << ", " << a.y << " is not drawn";
    }
}

} // namespace

TEST(RoofPlaneDragRoad, ADraggedRoofPlaneTakesItsHoleSkylightAndSoffitAlongAndLeavesTheCeilingPlane)
{
    road::RoadSession session("road-roof-plane-drag");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path start = session.folder() / "plans" / "roof-drag.plan";
    fs::create_directories(start.parent_path());
    const road::DraggedRoofPlan shape;
    ASSERT_TRUE(road::writeDraggedRoofPlan(start, shape));
    std::string why;
    const SavedDraggedPlan written = readSavedDraggedPlan(start, why);
    ASSERT_EQ(why, "");
    ASSERT_EQ(written.planes, 1);
    ASSERT_EQ(written.ceilings, 1);
    ASSERT_EQ(written.hole.size(), 4u);
    ASSERT_EQ(written.skylight.size(), 4u);
    ASSERT_EQ(written.soffit.size(), 4u);

    std::string frame;
    std::string failure;
    const auto before = road::openPlanInSelectObjects(session, start, frame, failure);
    ASSERT_TRUE(before.has_value()) << failure;
    EXPECT_TRUE(before->savePng(road::artifactFolder() / "roof-drag-opened.png"));

    // The drawn pixels are the outlines' box: the ceiling plane's left side
    // to the roof plane's right, its eave at the top, both planes' lower
    // sides at the bottom. (Soffits are not drawn in plan.)
    const road::Box drawn = road::drawnBox(*before);
    ASSERT_FALSE(drawn.empty()) << "nothing is drawn";
    const road::ScreenMap map = dragMapOnto(drawn, -180.0, 240.0, -160.0, 0.0);
    ASSERT_GT(map.scale, 0.0) << "the drawn box " << drawn.left << "," << drawn.top << " - " << drawn.right << ","
                              << drawn.bottom << " is not the plan's";
    dragExpectOutlineDrawn(*before, map, shape.plane, "plane");
    dragExpectOutlineDrawn(*before, map, shape.hole, "hole");
    dragExpectOutlineDrawn(*before, map, shape.skylight, "skylight");
    dragExpectOutlineDrawn(*before, map, shape.ceiling, "ceiling plane");

    // Select the plane by a click on its left side, then drag it by its
    // move handle at its middle.
    const auto [sx, sy] = dragOnScreen(map, Location2(0, -80));
    session.click(sx, sy);
    session.settle();
    const auto selected = session.screenshot();
    ASSERT_TRUE(selected.has_value());
    EXPECT_TRUE(selected->savePng(road::artifactFolder() / "roof-drag-selected.png"));
    const auto [mx, my] = dragOnScreen(map, Location2(120, -80));
    EXPECT_GT(dragDrawnNear(*selected, {mx, my}, 4), dragDrawnNear(*before, {mx, my}, 4)) << "no move handle at the middle";
    session.waitPastDoubleClick();
    const int moveX = 60;
    const int moveY = 45;
    session.drag(mx, my, mx + moveX, my + moveY, 12);
    session.settle();
    session.waitPastDoubleClick();
    session.click(map.x(-120), map.y(-20));
    session.settle();
    const auto dragged = session.screenshot();
    ASSERT_TRUE(dragged.has_value());
    EXPECT_TRUE(dragged->savePng(road::artifactFolder() / "roof-drag-dragged.png"));

    const fs::path saved = session.folder() / "plans" / "roof-dragged.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    const SavedDraggedPlan after = readSavedDraggedPlan(saved, why);
    ASSERT_EQ(why, "");
    ASSERT_EQ(after.planes, 1) << "the drag made or lost a roof plane";
    ASSERT_EQ(after.ceilings, 1);
    ASSERT_EQ(after.plane.size(), 4u);
    ASSERT_EQ(after.hole.size(), 4u) << "the hole was lost";
    ASSERT_EQ(after.skylight.size(), 4u) << "the skylight was lost";
    ASSERT_EQ(after.soffit.size(), 4u) << "the soffit was lost";

    // The baseline went the way of the drag, as far as the mouse went (a
    // few pixels either way for the grid's snap).
    const double dx = after.baselineStart.x - written.baselineStart.x;
    const double dy = after.baselineStart.y - written.baselineStart.y;
    EXPECT_NEAR(dx, moveX * map.scale, 4.0 * map.scale);
    EXPECT_NEAR(dy, -moveY * map.scale, 4.0 * map.scale);
    ASSERT_GT(std::hypot(dx, dy), 10.0 * map.scale) << "the plane did not move";
    // The outline, its hole, its skylight and its soffit moved just as far.
    const auto movedBy = [&](const std::vector<Location2>& was, const std::vector<Location2>& now, const char* what) {
        ASSERT_EQ(was.size(), now.size()) << what;
        for (size_t i = 0; i < was.size(); ++i) {
            EXPECT_NEAR(now[i].x - was[i].x, dx, 1e-6) << what << " corner " << i;
            EXPECT_NEAR(now[i].y - was[i].y, dy, 1e-6) << what << " corner " << i;
        }
    };
    movedBy(written.plane, after.plane, "plane");
    movedBy(written.hole, after.hole, "hole");
    movedBy(written.skylight, after.skylight, "skylight");
    movedBy(written.soffit, after.soffit, "soffit");
    EXPECT_EQ(after.ceiling, written.ceiling);
    EXPECT_EQ(after.ceilingBytes, written.ceilingBytes) << "the ceiling plane is not written as it was read";

    // Opened again (a copy, so that the program reads it from the file): the
    // outlines are drawn where they were saved, and nothing where the
    // plane's sides were.
    const fs::path copy = session.folder() / "plans" / "roof-reopened.plan";
    std::error_code copied;
    fs::copy_file(saved, copy, fs::copy_options::overwrite_existing, copied);
    ASSERT_FALSE(copied) << copied.message();
    ASSERT_TRUE(road::openPlan(session, frame, copy)) << session.windowName(frame);
    session.settle();
    // The new window fits the plan to its edges, where the scroll bar's
    // margin would hide the plane's far side: zoomed out with the wheel
    // about the canvas's middle, the whole picture stands inside it.
    {
        const auto fitted = session.screenshot();
        ASSERT_TRUE(fitted.has_value());
        const road::Box canvas = road::planCanvas(*fitted);
        session.wheel((canvas.left + canvas.right) / 2, (canvas.top + canvas.bottom) / 2, false, 6);
        session.settle();
    }
    session.moveOffWindow();
    session.settle();
    const auto reopened = session.screenshot();
    ASSERT_TRUE(reopened.has_value());
    EXPECT_TRUE(reopened->savePng(road::artifactFolder() / "roof-drag-reopened.png"));
    const road::Box reDrawn = road::drawnBox(*reopened);
    ASSERT_FALSE(reDrawn.empty());
    const double minX = -180.0;
    const double maxX = 240.0 + dx;
    const double minY = std::min(-160.0 + dy, -160.0);
    const double maxY = std::max(0.0 + dy, -40.0);
    const road::ScreenMap reMap = dragMapOnto(reDrawn, minX, maxX, minY, maxY);
    ASSERT_GT(reMap.scale, 0.0) << "the reopened plan is not drawn where it was saved";
    dragExpectOutlineDrawn(*reopened, reMap, after.plane, "plane");
    dragExpectOutlineDrawn(*reopened, reMap, after.hole, "hole");
    dragExpectOutlineDrawn(*reopened, reMap, after.skylight, "skylight");
    dragExpectOutlineDrawn(*reopened, reMap, after.ceiling, "ceiling plane");
    // The plane's left side and its hole's left side as they were before the
    // drag cross nothing drawn now.
    EXPECT_EQ(dragDrawnAlong(*reopened, reMap, shape.plane[3], shape.plane[0]), 0.0) << "the plane still shows where it was";
    EXPECT_EQ(dragDrawnAlong(*reopened, reMap, shape.hole[3], shape.hole[0]), 0.0) << "the hole still shows where it was";
}
