// The floor faces of one room on a platform, built into a 3D model:
//
// BM_LShapedRoomFloor: an L-shaped room, whose floor piece is not a
// rectangle, so that the tidy of its pieces looks for slivers and narrow
// places on it. Its anchor BM_RectangularRoomFloor is a rectangular room of
// the same walls' kind, whose piece the tidy passes at once. The goal: the
// L-shaped floor within twice the rectangular one, as before the tidy
// dropped slivers.
//
// BM_HalfRoundRoomFloor: a room inside a curved wall, whose floor piece has
// a round edge and so always goes through the tidy's clean-up, on round
// bands. Its anchor is BM_RectangularRoomFloor too; the figure says what a
// room along a curved wall costs over a plain one.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "cad/cirArc.h"
#include "document/plan.h"
#include "foundation/pvector.h"
#include "platform/platForm.h"
#include "rooms/room.h"
#include "view3d/plan3D.h"
#include "JoinedWallFloor.h"

namespace {

constexpr int32_t kVersion = 1537;

struct RoomFloor {
    std::unique_ptr<Document> document;
    plan* floor = nullptr;
    room* inside = nullptr;
    bench_walls::GridPoints points;
};

// Walls round the corners, the room they close found, and a platform under
// it that counts for its floor.
std::unique_ptr<RoomFloor> makeRoomFloor(const std::vector<Location2>& corners, const Location2& within,
                                         const Location2* centre = nullptr)
{
    auto made = std::make_unique<RoomFloor>();
    made->document = std::make_unique<Document>();
    made->document->setGenInfo(std::make_unique<genPlanInfo>(made->document.get()));
    made->document->setFloorPlan(1, std::make_unique<plan>(made->document.get()));
    made->floor = made->document->getFloorPlan(1);
    std::vector<pvector> lines;
    for (size_t i = 0; i < corners.size(); ++i) {
        lines.emplace_back(corners[i], corners[(i + 1) % corners.size()]);
    }
    // With a centre the last wall runs round it, from the last corner back
    // to the first.
    if (centre != nullptr) {
        lines.pop_back();
    }
    bench_walls::addJoinedWalls(*made->floor, lines, made->points);
    if (centre != nullptr) {
        const int16_t before = gRebuildingRooms;
        gRebuildingRooms = 1;
        cirArc arc;
        arc.setFromChord(pvector(corners.back(), corners.front()), *centre, 1);
        auto* wall = new Wall;
        wall->setReferenceLine(arc);
        wall->setThickness(1.0);
        wall->getVertices() = {made->points[{corners.back().x, corners.back().y}],
                               made->points[{corners.front().x, corners.front().y}]};
        for (const WallVertexPtr& vertex : wall->getVertices()) {
            vertex->addWall(wall, false);
        }
        wall->moveToPlan(made->floor, nullptr);
        gRebuildingRooms = before;
    }
    made->floor->rebuildRooms(1, kVersion);
    made->inside = made->floor->findRoomAt(within, -1, nullptr);
    auto* under = new platForm();
    under->setFromPoints({{-3, -3}, {243, -3}, {243, 243}, {-3, 243}}, false, true);
    if (under->getArea() < 0.0) {
        under->reverse();
    }
    under->setPlatKind(2);
    under->setElevation(made->inside != nullptr ? made->inside->getFloorElevation() : 0.0);
    under->setPlatFlags(0x80);
    under->setInteriorPoint(within);
    made->floor->addPlatform(under, -1);
    return made;
}

void buildFloorFaces(benchmark::State& state, const std::vector<Location2>& corners,
                     const Location2& within = {60, 60}, const Location2* centre = nullptr)
{
    const std::unique_ptr<RoomFloor> made = makeRoomFloor(corners, within, centre);
    if (made->inside == nullptr) {
        state.SkipWithError("no room found inside the walls");
        return;
    }
    size_t faces = 0;
    {
        plan3D model(made->floor, made->document->getGenInfo());
        made->inside->addSurfaceFaces(model, false);
        faces = model.getFaces().size();
    }
    if (faces != 1) {
        state.SkipWithError("the floor is not one face");
        return;
    }
    for (auto _ : state) {
        plan3D model(made->floor, made->document->getGenInfo());
        made->inside->addSurfaceFaces(model, false);
        benchmark::DoNotOptimize(model.getFaces().size());
    }
}

void BM_LShapedRoomFloor(benchmark::State& state)
{
    buildFloorFaces(state, {{0, 0}, {240, 0}, {240, 120}, {120, 120}, {120, 240}, {0, 240}});
}

void BM_RectangularRoomFloor(benchmark::State& state)
{
    buildFloorFaces(state, {{0, 0}, {240, 0}, {240, 240}, {0, 240}});
}

void BM_HalfRoundRoomFloor(benchmark::State& state)
{
    const Location2 centre(120, 0);
    buildFloorFaces(state, {{0, 0}, {240, 0}}, {120, 60}, &centre);
}

} // namespace

BENCHMARK(BM_HalfRoundRoomFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LShapedRoomFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RectangularRoomFloor)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
