// Framing one wall part (panels, rough openings, plates, studs and the
// framing of its openings) for walls of 10 to 1000 ft with 1 to 100 windows,
// beside making as many framing members in a plain loop; and the document's
// "Build Wall Framing" over a floor of 10^2 to 10^4 joined 10 ft walls with a
// window in every fourth, beside making that floor's members in a loop.
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "openings/nwindow.h"
#include "platform/frameBox.h"
#include "wall/Wall.h"
#include "wall/WallFraming.h"
#include "wall/WallVertex.h"
#include "wall/WallHeightSegment.h"
#include "wall/wallFrameSpec.h"

namespace {

struct FramedWallScene {
    FramedWallScene(double lengthFeet, int64_t windows)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.getGenInfo()->ensureWallFrameSpec();
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        const double length = lengthFeet * 12.0;
        wall = new Wall();
        wall->initFromLine(pvector(Location2(0, 0), Location2(length, 0)), {}, {}, 3.5, floor, 8);
        wall->setDocument(document);
        for (const int32_t kind : {WallHeightSegment::kBase, WallHeightSegment::kTop}) {
            WallHeightSegment segment(kind, kind == WallHeightSegment::kTop ? 96.0 : 0.0,
                                      kind == WallHeightSegment::kTop ? 96.0 : 0.0);
            segment.setPosition(0, 0.0);
            segment.setPosition(1, length);
            wall->getHeightSegments().push_back(segment);
        }
        // Windows 30 wide, evenly along the wall.
        const double step = length / static_cast<double>(windows);
        for (int64_t n = 0; n < windows; ++n) {
            auto* window = new nwindow(&document);
            window->setPositionAlong(step * (static_cast<double>(n) + 0.5));
            window->setWidth(30.0);
            window->setBottomHeight(36 * 16);
            window->setTopHeight(72 * 16);
            wall->addOpening(window, Wall::kAddQuiet, false);
        }
    }
    ~FramedWallScene()
    {
        if (cadDetail* detail = floor->getLinkedCadDetail(*wall)) {
            floor->removeCadDetail(detail);
            delete detail;
        }
    }

    Document document;
    plan* floor = nullptr;
    Wall* wall = nullptr;
};

void BM_FrameWallPart(benchmark::State& state)
{
    FramedWallScene scene(static_cast<double>(state.range(0)), state.range(1));
    const wallFrameSpec& spec = *scene.document.getGenInfo()->getWallFrameSpec();
    cadDetail* detail = nullptr;
    for (auto _ : state) {
        detail = frameWallPart(*scene.wall, spec);
        benchmark::DoNotOptimize(detail);
    }
    // Counted once after the runs: every run makes the same members, and
    // counting them walks the picture, which the yardstick does not.
    const size_t members = detail != nullptr ? framingMembersOf(detail->getPicture()).size() : 0;
    state.counters["members"] = static_cast<double>(members);
    state.counters["perMember"] =
        benchmark::Counter(static_cast<double>(members), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The yardstick: the same number of members made and placed in a picture,
// then deleted, as the rebuild deletes them.
void BM_PlainMemberLoop(benchmark::State& state)
{
    size_t members = 0;
    {
        FramedWallScene scene(static_cast<double>(state.range(0)), state.range(1));
        members = framingMembersOf(frameWallPart(*scene.wall, *scene.document.getGenInfo()->getWallFrameSpec())->getPicture()).size();
    }
    plan floor(nullptr);
    for (auto _ : state) {
        picture drawing(&floor);
        for (size_t n = 0; n < members; ++n) {
            const double x = 0.75 + 16.0 * static_cast<double>(n);
            frameBox* member = createFramingMember(pvector(Location2(x, 1.5), Location2(x, 93.0)), 1.5, drawing);
            member->setKind(frameBox::Kind::isWallFraming, true);
        }
        benchmark::DoNotOptimize(drawing.getObjectList().size());
    }
    state.counters["members"] = static_cast<double>(members);
    state.counters["perMember"] =
        benchmark::Counter(static_cast<double>(members), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A floor of joined 10 ft walls in a staircase (every joint a corner), a
// window in every fourth.
struct JoinedFramingFloor {
    explicit JoinedFramingFloor(int64_t walls)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.getGenInfo()->ensureWallFrameSpec();
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        Location2 at(0, 0);
        auto vertex = std::make_shared<WallVertex>(at);
        for (int64_t n = 0; n < walls; ++n) {
            const Location2 next = n % 2 == 0 ? Location2(at.x + 120.0, at.y) : Location2(at.x, at.y + 120.0);
            auto end = std::make_shared<WallVertex>(next);
            auto* wall = new Wall();
            wall->initFromLine(pvector(at, next), vertex, end, 3.5, floor, 8);
            wall->setDocument(document);
            for (const int32_t kind : {WallHeightSegment::kBase, WallHeightSegment::kTop}) {
                const double h = kind == WallHeightSegment::kTop ? 96.0 : 0.0;
                WallHeightSegment segment(kind, h, h);
                segment.setPosition(0, 0.0);
                segment.setPosition(1, 120.0);
                wall->getHeightSegments().push_back(segment);
            }
            if (n % 4 == 3) {
                auto* window = new nwindow(&document);
                window->setPositionAlong(60.0);
                window->setWidth(30.0);
                window->setBottomHeight(36 * 16);
                window->setTopHeight(72 * 16);
                wall->addOpening(window, Wall::kAddQuiet, false);
            }
            at = next;
            vertex = end;
        }
    }
    ~JoinedFramingFloor()
    {
        std::vector<cadDetail*> details;
        auto all = floor->getCadDetails().objects();
        while (cadDetail* detail = all.next()) {
            details.push_back(detail);
        }
        for (cadDetail* detail : details) {
            floor->removeCadDetail(detail);
            delete detail;
        }
    }
    size_t memberCount()
    {
        size_t members = 0;
        auto all = floor->getCadDetails().objects();
        while (cadDetail* detail = all.next()) {
            members += framingMembersOf(detail->getPicture()).size();
        }
        return members;
    }

    Document document;
    plan* floor = nullptr;
};

void BM_BuildWallFraming(benchmark::State& state)
{
    JoinedFramingFloor scene(state.range(0));
    for (auto _ : state) {
        scene.document.buildWallFraming();
    }
    state.counters["walls"] = static_cast<double>(state.range(0));
    state.counters["members"] = static_cast<double>(scene.memberCount());
    state.counters["perWall"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The yardstick: the floor's members made in a plain loop, one picture per
// wall, as many members as the pass makes.
void BM_FloorMemberLoop(benchmark::State& state)
{
    size_t members = 0;
    {
        JoinedFramingFloor scene(state.range(0));
        scene.document.buildWallFraming();
        members = scene.memberCount();
    }
    const size_t walls = static_cast<size_t>(state.range(0));
    const size_t perWall = (members + walls - 1) / walls;
    plan floor(nullptr);
    for (auto _ : state) {
        for (size_t w = 0; w < walls; ++w) {
            picture drawing(&floor);
            for (size_t n = 0; n < perWall; ++n) {
                const double x = 0.75 + 16.0 * static_cast<double>(n);
                frameBox* member = createFramingMember(pvector(Location2(x, 1.5), Location2(x, 93.0)), 1.5, drawing);
                member->setKind(frameBox::Kind::isWallFraming, true);
            }
            benchmark::DoNotOptimize(drawing.getObjectList().size());
        }
    }
    state.counters["walls"] = static_cast<double>(walls);
    state.counters["members"] = static_cast<double>(members);
    state.counters["perWall"] =
        benchmark::Counter(static_cast<double>(walls), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void wallSizes(benchmark::internal::Benchmark* bench)
{
    bench->Args({10, 1})->Args({100, 1})->Args({100, 10})->Args({1000, 1})->Args({1000, 10})->Args({1000, 100});
}

} // namespace

BENCHMARK(BM_FrameWallPart)->Apply(wallSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainMemberLoop)->Apply(wallSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildWallFraming)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorMemberLoop)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
