// Framing one wall part (panels, rough openings, plates, studs and the
// framing of its openings) for walls of 10 to 1000 ft with 1 to 100 windows,
// beside making the same framing members in a plain loop in the same
// document (where each takes an id, as the framed members do); and the
// document's "Build Wall Framing" over a floor of 10^2 to 10^4 joined 10 ft
// walls with a window in every fourth, beside making that floor's members in
// a loop; that pass also counts the ids each rebuild takes (never given out
// again), by which the id table lengthens.
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "openings/nwindow.h"
#include "platform/frameBox.h"
#include "rooms/RoomTrace.h"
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

// The axis and width of a framed member, which the yardsticks make again.
struct MemberShape {
    pvector axis;
    double width = 0.0;
};

void appendMemberShapes(cadDetail& detail, std::vector<MemberShape>& shapes)
{
    for (const frameBox* member : framingMembersOf(detail.getPicture())) {
        shapes.push_back({member->getAxis(), member->getWidth()});
    }
}

// Makes the members in a picture of the document's floor, each taking its
// id from the document's table as the framed members do; the picture's end
// deletes them and frees their ids, as a rebuild deletes the old members.
void makeMembersInFloor(plan& floor, const MemberShape* shapes, size_t count)
{
    picture drawing(&floor);
    for (size_t n = 0; n < count; ++n) {
        frameBox* member = createFramingMember(shapes[n].axis, shapes[n].width, drawing);
        member->setKind(frameBox::Kind::isWallFraming, true);
    }
    benchmark::DoNotOptimize(drawing.getObjectList().size());
}

// The yardstick: the same members (their axes and widths) made in a plain
// loop in the same document, then deleted.
void BM_PlainMemberLoop(benchmark::State& state)
{
    FramedWallScene scene(static_cast<double>(state.range(0)), state.range(1));
    std::vector<MemberShape> shapes;
    if (cadDetail* detail = frameWallPart(*scene.wall, *scene.document.getGenInfo()->getWallFrameSpec())) {
        appendMemberShapes(*detail, shapes);
        scene.floor->removeCadDetail(detail);
        delete detail;
    }
    for (auto _ : state) {
        makeMembersInFloor(*scene.floor, shapes.data(), shapes.size());
    }
    state.counters["members"] = static_cast<double>(shapes.size());
    state.counters["perMember"] =
        benchmark::Counter(static_cast<double>(shapes.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A floor of joined 10 ft walls in a staircase (every joint a corner), a
// window in every fourth. Its rooms are found once, after all walls stand:
// a rebuild as each wall joins traces the growing chain anew, and the set-up
// of 10^3 walls took tens of seconds, far longer than the pass it sets up.
struct JoinedFramingFloor {
    explicit JoinedFramingFloor(int64_t walls)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.getGenInfo()->ensureWallFrameSpec();
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        const int16_t heldRebuilds = gRebuildingRooms;
        gRebuildingRooms = 1;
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
        gRebuildingRooms = heldRebuilds;
        floor->rebuildRooms(1, kVersionNewest);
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
    // Ids are not given out twice: each rebuild's members take new ones, and
    // the highest id in use (so the id table's length) grows with every
    // rebuild; measured outside the timed runs.
    const auto highestID = [&scene] {
        std::vector<int> ids;
        scene.document.getIDManager().collectIDs(ids);
        return ids.empty() ? 0.0 : static_cast<double>(ids.back());
    };
    scene.document.buildWallFraming();
    const double before = highestID();
    int64_t rebuilds = 0;
    for (auto _ : state) {
        scene.document.buildWallFraming();
        ++rebuilds;
    }
    const double after = highestID();
    state.counters["idsPerRebuild"] = rebuilds > 0 ? (after - before) / double(rebuilds) : 0.0;
    state.counters["idTable"] = static_cast<double>(scene.document.getIDManager().tableSize());
    state.counters["walls"] = static_cast<double>(state.range(0));
    state.counters["members"] = static_cast<double>(scene.memberCount());
    state.counters["perWall"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The yardstick: the floor's members (their axes and widths) made in a
// plain loop in the same document, one picture per wall.
void BM_FloorMemberLoop(benchmark::State& state)
{
    JoinedFramingFloor scene(state.range(0));
    scene.document.buildWallFraming();
    std::vector<MemberShape> shapes;
    std::vector<size_t> firsts{0};
    {
        std::vector<cadDetail*> details;
        auto all = scene.floor->getCadDetails().objects();
        while (cadDetail* detail = all.next()) {
            appendMemberShapes(*detail, shapes);
            firsts.push_back(shapes.size());
            details.push_back(detail);
        }
        for (cadDetail* detail : details) {
            scene.floor->removeCadDetail(detail);
            delete detail;
        }
    }
    for (auto _ : state) {
        for (size_t w = 0; w + 1 < firsts.size(); ++w) {
            makeMembersInFloor(*scene.floor, shapes.data() + firsts[w], firsts[w + 1] - firsts[w]);
        }
    }
    state.counters["walls"] = static_cast<double>(state.range(0));
    state.counters["members"] = static_cast<double>(shapes.size());
    state.counters["perWall"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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
