// A plan of 2,000 walls (400 houses of five walls and two rooms each,
// bench/HouseGrid.h, saved into the run's folder through the program's
// writer) opened in the real program run in this process (File > Open's
// path, then Fill Window), and what a person waits for on it. Each
// benchmark beside its anchor:
//
// BM_HouseFullPaint: the anchor of the paints: the plan window paints its
//   whole client area into its own pixel buffer (background and every wall,
//   room and label), as after any invalidation.
// BM_HouseToolkitRepaint: the same window invalidated and repainted by the
//   toolkit at once (the full paint and the copy to the screen).
// BM_WallToolDragStep: one mouse move of a wall drag with the wall tool
//   (Build > Wall > Straight Wall), a new wall drawn from the corner of a
//   house in the middle of the plan into the gap beside it, and the repaint
//   it asks of the toolkit run at once. Moves alternate by one pixel. Beside
//   each step, timed apart from it, the toolkit's full repaint of the same
//   window: counters step_ms, repaint_ms and their ratio pair by pair.
// BM_RoomRebuildAfterMove: the room rebuild that follows one wall moved:
//   the dividing wall of a house in the middle moved by a foot (and back on
//   the next iteration), its joins done, then the rebuild of the floor's
//   rooms that the wall's change runs, timed alone.
// BM_WallMoveWithRooms: the whole change of that move as a drag's release
//   commits it: the wall moved and updated (joins, overlaps, rooms).
// BM_FloorRoomRebuild: their anchor: the full rebuild of the rooms of the
//   floor, every room made stale first (as one wall's change leaves the
//   rooms along it) and all of them found again.
// BM_OverviewFirstFrame: 3D > Full Overview from the plan window, timed
//   until the new rendered window has drawn its first frame (the floor's 3D
//   model built from the walls, the scene, the camera and the frame). One
//   iteration: the first frame of a process; repeat the process to repeat it.
// BM_PlainBoxesFirstFrame: its anchor: the same rendered window with its
//   floor model replaced by as many plain boxes as the floor has walls (each
//   the wall's footprint and height), timed for the first frame drawn after
//   the model changed.
//
// Needs a display (run it under Xvfb, with LIBGL_ALWAYS_SOFTWARE=1 and a
// fixed LP_NUM_THREADS for llvmpipe).
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "HouseGrid.h"
#include "PlanWindowBench.h"
#include "edit/mouseEvent.h"
#include "foundation/devTrans.h"
#include "host/KeyState.h"
#include "rooms/RoomTrace.h"
#include "shell/PrefMgr.h"
#include "view3d/Face.h"
#include "view3d/ui/Render3DWindow.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kHouses = 400;
constexpr int kBitmapDrawCachePref = 157;
// The house whose walls the edits change: the middle of the grid.
constexpr int kEditedHouse = kHouses / 2 + 10;

bench_houses::HousePlanFile gHouseFile;
bool gHouseFileMade = false;
CadWindow* gHouseWindow = nullptr;
Render3DWindow* gOverview = nullptr;
// Which way the edited wall moves next: to and fro over every run of the
// benchmarks that move it, so that it stays in its house.
bool gMoveForth = true;

double secondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

double medianOf(std::vector<double> values)
{
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2.0;
}

// The plan of houses, written once per run into the run's folder.
const bench_houses::HousePlanFile& houseFile()
{
    if (!gHouseFileMade) {
        gHouseFileMade = true;
        const char* root = std::getenv("OLVARO_TEST_ROOT");
        if (root == nullptr) {
            gHouseFile.failure = "the run has no folder of its own";
        } else {
            gHouseFile = bench_houses::writeHousePlan(root, kHouses);
        }
    }
    return gHouseFile;
}

// The plan window of the house plan, opened as File > Open opens a file,
// fitted with Fill Window; null (the state told why) when it did not open.
CadWindow* houseWindow(benchmark::State& state)
{
    if (gHouseWindow != nullptr) {
        return gHouseWindow;
    }
    const bench_houses::HousePlanFile& file = houseFile();
    if (!file.failure.empty()) {
        state.SkipWithError(file.failure.c_str());
        return nullptr;
    }
    gFrameWindow->SetSize(0, 0, 1280, 1000);
    testing_support::pumpEventsUntil([] { return false; }, 200);
    const size_t before = getChildWindows().size();
    if (!gFrameWindow->openFile(file.path.string(), false)) {
        state.SkipWithError("the plan of houses did not open");
        return nullptr;
    }
    testing_support::pumpEventsUntil([before] { return getChildWindows().size() > before; }, 10000);
    for (mdiWindow* child : getChildWindows()) {
        if (auto* window = dynamic_cast<CadWindow*>(child)) {
            gHouseWindow = window;
        }
    }
    if (gHouseWindow == nullptr) {
        state.SkipWithError("the plan of houses opened no plan window");
        return nullptr;
    }
    testing_support::pumpEventsUntil([] { return false; }, 300);
    bench_support::fillWindow(*gHouseWindow);
    return gHouseWindow;
}

plan* houseFloor(benchmark::State& state)
{
    CadWindow* window = houseWindow(state);
    plan* floor = window != nullptr ? window->getViewPtr()->getPlanPtr() : nullptr;
    if (window != nullptr && floor == nullptr) {
        state.SkipWithError("the plan window shows no floor");
    }
    return floor;
}

// Keeps the draw cache preference for one benchmark.
class DrawCacheOff {
public:
    DrawCacheOff() : mWas(getPrefMgr().getFlag(kBitmapDrawCachePref)) { getPrefMgr().setFlag(kBitmapDrawCachePref, false); }
    ~DrawCacheOff() { getPrefMgr().setFlag(kBitmapDrawCachePref, mWas); }
    DrawCacheOff(const DrawCacheOff&) = delete;
    DrawCacheOff& operator=(const DrawCacheOff&) = delete;

private:
    bool mWas;
};

void countPlan(benchmark::State& state, plan& floor)
{
    state.counters["walls"] = floor.getWalls().countObjects();
    state.counters["rooms"] = bench_houses::countInteriorRooms(floor);
}

void BM_HouseFullPaint(benchmark::State& state)
{
    const DrawCacheOff cache;
    plan* floor = houseFloor(state);
    if (floor == nullptr) {
        return;
    }
    const WindowRect client = bench_support::clientRect(*gHouseWindow);
    for (auto _ : state) {
        gHouseWindow->invalidate();
        gHouseWindow->paintRect(client);
    }
    countPlan(state, *floor);
    state.counters["width"] = client.width();
    state.counters["height"] = client.height();
}

void BM_HouseToolkitRepaint(benchmark::State& state)
{
    const DrawCacheOff cache;
    plan* floor = houseFloor(state);
    if (floor == nullptr) {
        return;
    }
    for (auto _ : state) {
        bench_support::repaintWholeWindow(*gHouseWindow);
    }
    countPlan(state, *floor);
}

void sendMouse(mdiWindow& window, uint32_t message, bool held, const Location2& at)
{
    const int x = static_cast<int>(std::lround(at.x));
    const int y = static_cast<int>(std::lround(at.y));
    window.windowProc(message, held ? kMouseKeyLeft : 0, packMousePoint(x, y));
}

void BM_WallToolDragStep(benchmark::State& state)
{
    const DrawCacheOff cache;
    plan* floor = houseFloor(state);
    if (floor == nullptr) {
        return;
    }
    CadWindow& window = *gHouseWindow;
    window.windowProc(wm::kCommand, 360, 0);
    testing_support::pumpEventsUntil([&window] { return window.getEditInfo()->getMode() == 360; }, 5000);
    if (window.getEditInfo()->getMode() != 360) {
        state.SkipWithError("Straight Wall did not start the wall tool");
        return;
    }
    // From the top right corner of the house, out into the gap on its right.
    const int side = static_cast<int>(std::ceil(std::sqrt(double(kHouses))));
    const Location2 corner = bench_houses::houseCorner(kEditedHouse, side);
    const Location2 planStart(corner.x + bench_houses::kHouseWidth, corner.y + bench_houses::kHouseDepth);
    const devTrans& transform = window.getViewPtr()->getTransform();
    Location2 at = transform.planToDevice(planStart);
    const int32_t wallsBefore = floor->getWalls().countObjects();
    host::setKeyDown(host::Key::LeftButton, true);
    sendMouse(window, wm::kLButtonDown, true, at);
    for (int step = 1; step <= 8; ++step) {
        at.x += 4.0;
        sendMouse(window, wm::kMouseMove, true, at);
    }
    testing_support::pumpEventsUntil([] { return false; }, 100);
    if (window.getEditInfo()->getMoveEdit() == nullptr) {
        host::setKeyDown(host::Key::LeftButton, false);
        sendMouse(window, wm::kLButtonUp, false, at);
        state.SkipWithError("the press at the house's corner started no wall drag");
        return;
    }
    std::vector<double> steps;
    std::vector<double> repaints;
    std::vector<double> ratios;
    bool forth = true;
    for (auto _ : state) {
        at.y += forth ? 1.0 : -1.0;
        forth = !forth;
        const auto start = Clock::now();
        sendMouse(window, wm::kMouseMove, true, at);
        window.getCanvas()->Update();
        const auto stepped = Clock::now();
        bench_support::repaintWholeWindow(window);
        const auto repainted = Clock::now();
        const double step = secondsBetween(start, stepped);
        const double repaint = secondsBetween(stepped, repainted);
        state.SetIterationTime(step);
        steps.push_back(step);
        repaints.push_back(repaint);
        ratios.push_back(repaint > 0.0 ? step / repaint : 0.0);
    }
    host::setKeyDown(host::Key::LeftButton, false);
    sendMouse(window, wm::kLButtonUp, false, at);
    testing_support::pumpEventsUntil([] { return false; }, 100);
    if (floor->getWalls().countObjects() != wallsBefore + 1) {
        state.SkipWithError("the drag's release drew no wall");
    }
    window.windowProc(wm::kCommand, 359, 0);
    state.counters["step_ms"] = medianOf(steps) * 1e3;
    state.counters["repaint_ms"] = medianOf(repaints) * 1e3;
    state.counters["step_per_repaint"] = medianOf(ratios);
    countPlan(state, *floor);
}

// The dividing wall of the edited house, found before the first move
// (after it the wall stands a foot off its line now and then); null (the
// state told why) when there is none or it left the floor.
Wall* editedWall(benchmark::State& state, plan& floor)
{
    static Wall* found = bench_houses::dividingWall(floor, kEditedHouse, kHouses);
    bool onFloor = false;
    for (int32_t i = 0; i < floor.getWalls().size() && found != nullptr && !onFloor; ++i) {
        onFloor = floor.getWalls().getAt(i) == found;
    }
    if (!onFloor) {
        state.SkipWithError("the edited house has no dividing wall");
        return nullptr;
    }
    return found;
}

// Moves the wall by a foot along x, to and fro, and runs its change with
// the room rebuild held back (the floor is left owing it).
void moveHeldBack(Wall& wall, bool forth)
{
    const int16_t before = gRebuildingRooms;
    gRebuildingRooms = 1;
    wall.move(Location3(forth ? 12.0 : -12.0, 0.0, 0.0));
    wall.update();
    gRebuildingRooms = before;
}

void BM_RoomRebuildAfterMove(benchmark::State& state)
{
    plan* floor = houseFloor(state);
    Wall* wall = floor != nullptr ? editedWall(state, *floor) : nullptr;
    if (wall == nullptr) {
        return;
    }
    for (auto _ : state) {
        moveHeldBack(*wall, gMoveForth);
        gMoveForth = !gMoveForth;
        const auto start = Clock::now();
        wall->rebuildRoomsAfterChange();
        state.SetIterationTime(secondsBetween(start, Clock::now()));
    }
    countPlan(state, *floor);
}

void BM_WallMoveWithRooms(benchmark::State& state)
{
    plan* floor = houseFloor(state);
    Wall* wall = floor != nullptr ? editedWall(state, *floor) : nullptr;
    if (wall == nullptr) {
        return;
    }
    for (auto _ : state) {
        wall->move(Location3(gMoveForth ? 12.0 : -12.0, 0.0, 0.0));
        wall->update();
        gMoveForth = !gMoveForth;
    }
    countPlan(state, *floor);
}

void BM_FloorRoomRebuild(benchmark::State& state)
{
    plan* floor = houseFloor(state);
    if (floor == nullptr) {
        return;
    }
    for (auto _ : state) {
        // Every room of the floor stale, as one wall's change leaves the
        // rooms along it: the rebuild finds them all again.
        for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
            if (Wall* wall = floor->getWalls().getAt(i)) {
                wall->invalidateRooms();
            }
        }
        floor->setRoomsDirty(1);
        floor->rebuildRooms(1, kVersionNewest);
    }
    countPlan(state, *floor);
}

// 3D > Full Overview from the house's plan window; the seconds until the
// rendered window drew its first frame, or a negative number.
double openOverview()
{
    CadWindow& window = *gHouseWindow;
    const size_t before = getChildWindows().size();
    const auto start = Clock::now();
    window.windowProc(wm::kCommand, 395, 0);
    auto drawn = [before] {
        if (getChildWindows().size() <= before) {
            return false;
        }
        for (mdiWindow* child : getChildWindows()) {
            auto* rendered = dynamic_cast<Render3DWindow*>(child);
            if (rendered != nullptr && rendered->getFrameCount() > 0) {
                gOverview = rendered;
                return true;
            }
        }
        return false;
    };
    if (!testing_support::pumpEventsUntil(drawn, 60000)) {
        return -1.0;
    }
    return secondsBetween(start, Clock::now());
}

void BM_OverviewFirstFrame(benchmark::State& state)
{
    plan* floor = houseFloor(state);
    if (floor == nullptr) {
        return;
    }
    for (auto _ : state) {
        if (gOverview != nullptr) {
            state.SkipWithError("the overview is open already: one first frame a process");
            break;
        }
        const double seconds = openOverview();
        if (seconds < 0.0) {
            state.SkipWithError("3D > Full Overview drew no frame within a minute");
            break;
        }
        state.SetIterationTime(seconds);
    }
    if (gOverview != nullptr) {
        if (plan3D* model = gOverview->getViewPtr()->getViewScene()->getPlan3D()) {
            state.counters["faces"] = static_cast<double>(model->getFaces().size());
        }
    }
    countPlan(state, *floor);
}

// The six faces of a box standing on the line's footprint (thickness across
// it) from bottom to top, each wound counter-clockwise seen from outside.
void appendBox(plan3D& model, const pvector& line, double thickness, double bottom, double top)
{
    const Location2 a = line.getStart();
    const Location2 b = line.getEndPoint(ENDV);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length <= 0.0) {
        return;
    }
    const double nx = -(b.y - a.y) / length * thickness / 2.0;
    const double ny = (b.x - a.x) / length * thickness / 2.0;
    const std::array<Location2, 4> foot{Location2(a.x - nx, a.y - ny), Location2(b.x - nx, b.y - ny),
                                        Location2(b.x + nx, b.y + ny), Location2(a.x + nx, a.y + ny)};
    auto low = [&](int i) { return Location3(foot[size_t(i)].x, foot[size_t(i)].y, bottom); };
    auto high = [&](int i) { return Location3(foot[size_t(i)].x, foot[size_t(i)].y, top); };
    std::vector<std::vector<Location3>> faces{{low(0), low(3), low(2), low(1)}, {high(0), high(1), high(2), high(3)}};
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        faces.push_back({low(i), low(j), high(j), high(i)});
    }
    for (std::vector<Location3>& corners : faces) {
        auto face = std::make_unique<Face>(0);
        face->getVertices() = std::move(corners);
        model.appendFace(std::move(face));
    }
}

void BM_PlainBoxesFirstFrame(benchmark::State& state)
{
    plan* floor = houseFloor(state);
    if (floor == nullptr) {
        return;
    }
    if (gOverview == nullptr && openOverview() < 0.0) {
        state.SkipWithError("3D > Full Overview drew no frame within a minute");
        return;
    }
    viewScene* scene = gOverview->getViewPtr()->getViewScene();
    plan3D* model = scene != nullptr ? scene->getPlan3D() : nullptr;
    if (model == nullptr || model->getFaces().empty()) {
        state.SkipWithError("the overview has no floor model");
        return;
    }
    // The walls' height range, from the faces the overview drew.
    double bottom = std::numeric_limits<double>::max();
    double top = std::numeric_limits<double>::lowest();
    for (const std::unique_ptr<Face>& face : model->getFaces()) {
        for (const Location3& corner : face->getVertices()) {
            bottom = std::min(bottom, corner.z);
            top = std::max(top, corner.z);
        }
    }
    int64_t boxes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model->getFaces().clear();
        boxes = 0;
        for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
            if (const Wall* wall = floor->getWalls().getAt(i)) {
                appendBox(*model, wall->getReferenceLine(), wall->getThickness(), bottom, top);
                ++boxes;
            }
        }
        scene->markRenderWindowsForRebuild();
        state.ResumeTiming();
        const auto start = Clock::now();
        const bool drew = gOverview->paint();
        state.SetIterationTime(secondsBetween(start, Clock::now()));
        if (!drew) {
            state.SkipWithError("the rendered window drew no frame");
            break;
        }
    }
    state.counters["boxes"] = static_cast<double>(boxes);
    state.counters["faces"] = static_cast<double>(model->getFaces().size());
}

} // namespace

int main(int argc, char** argv)
{
    for (const auto& [name, function] : {std::pair{"BM_HouseFullPaint", &BM_HouseFullPaint},
                                         std::pair{"BM_HouseToolkitRepaint", &BM_HouseToolkitRepaint},
                                         std::pair{"BM_FloorRoomRebuild", &BM_FloorRoomRebuild},
                                         std::pair{"BM_WallMoveWithRooms", &BM_WallMoveWithRooms}}) {
        benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_RoomRebuildAfterMove", BM_RoomRebuildAfterMove)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    // The drag ends in a new wall: it runs after the benchmarks of the plan
    // as saved.
    benchmark::RegisterBenchmark("BM_WallToolDragStep", BM_WallToolDragStep)
        ->Iterations(200)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_OverviewFirstFrame", BM_OverviewFirstFrame)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PlainBoxesFirstFrame", BM_PlainBoxesFirstFrame)
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return bench_support::runBenchmarksInProgram(argc, argv);
}
