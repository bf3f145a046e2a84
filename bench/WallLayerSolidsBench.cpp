// The OpenCASCADE solids of wall layers.
//
// BM_WallLayerSolids/N: N straight walls of a three-layer type, 12 long and
// 96 high, standing apart on one floor; every layer's outline and solid is
// built. Its anchor BM_WallLayerPrisms/N makes, for the same layers, the
// prism of the layer's side-0 face rectangle along the wall's normal with
// BRepPrimAPI_MakePrism, and for the first layer's wrap of each free wall
// end the prism of the end's cap.
//
// BM_JoinedWallSolids/N: N walls of a two-layer type meeting end to end on a
// grid (a window in every fourth), every layer's solid built. Its anchor
// BM_WallBoxes/N makes as many BRepPrimAPI_MakeBox boxes of the same layer
// sizes.
//
// BM_CurvedWallLayerSolids/N: N curved walls of the three-layer type,
// quarter circles of radius 30 joined end to end in rings of four, every
// layer's solid built between its two cylinders. Its anchor
// BM_CurvedWallLayerRevolutions/N turns, for the same layers, the layer's
// rectangle across the wall a quarter turn about the ring's axis with
// BRepPrimAPI_MakeRevol.
//
// Each reports the total volume made ("volume"), which must agree between
// a figure and its anchor where the shapes are the same, and the solids and
// faces made ("solids", "faces"). The volumes are summed with the timing
// paused in every figure and anchor alike: measuring a shape's volume is a
// check of what was built, not part of building it, and costs more the
// more faces the shape has.
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <gp_Ax1.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>
#include <benchmark/benchmark.h>

#include "../tests/wall/WallTypeLines.h"
#include "WallGrid.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "cad/cirArc.h"
#include "openings/opening.h"
#include "rooms/RoomTrace.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallPart.h"

namespace {

constexpr double kBenchWallHeight = 96.0;

double volumeOf(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

// The shapes one iteration of a figure or an anchor made: the solids and
// faces in them, and their volume.
struct ShapeTally {
    double volume = 0.0;
    int64_t solids = 0;
    int64_t faces = 0;
    void add(const TopoDS_Shape& shape)
    {
        volume += volumeOf(shape);
        for (TopExp_Explorer it(shape, TopAbs_SOLID); it.More(); it.Next()) {
            ++solids;
        }
        for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
            ++faces;
        }
    }
    void report(benchmark::State& state) const
    {
        state.counters["volume"] = volume;
        state.counters["solids"] = double(solids);
        state.counters["faces"] = double(faces);
    }
};

// The shapes an anchor makes in one iteration, kept until the next, as a
// wall keeps its layers' solids until they are built again. As with the
// walls, one round is made untimed first, so that every timed iteration
// lets the last round's shapes go and makes its own, however few
// iterations run; each is tallied with the timing paused.
struct AnchorShapes {
    explicit AnchorShapes(size_t expected) { shapes.reserve(expected); }
    std::vector<TopoDS_Shape> shapes;
    ShapeTally tally;
    // make adds one round's shapes to shapes.
    template <class Make>
    void run(benchmark::State& state, Make&& make)
    {
        make();
        for (auto _ : state) {
            shapes.clear();
            make();
            state.PauseTiming();
            tally = ShapeTally();
            for (const TopoDS_Shape& shape : shapes) {
                tally.add(shape);
            }
            benchmark::DoNotOptimize(tally.volume);
            state.ResumeTiming();
        }
        tally.report(state);
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
};

// Walls added one by one would each rebuild the floor's rooms, a cost that
// grows with the square of the count and is none of the solids': while this
// holds, a rebuild asked for does nothing (as during a rebuild).
struct RoomRebuildsHeld {
    RoomRebuildsHeld() { gRebuildingRooms = 1; }
    ~RoomRebuildsHeld() { gRebuildingRooms = 0; }
    RoomRebuildsHeld(const RoomRebuildsHeld&) = delete;
    RoomRebuildsHeld& operator=(const RoomRebuildsHeld&) = delete;
};

struct BenchFloor {
    BenchFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        genPlanInfo& info = *document.getGenInfo();
        info.clearWallTypes();
        info.addWallType(std::make_shared<WallType>());
        info.addWallType(wallTypeWithLines({0.0, 1.0, 5.0, 6.5}, 1));
        info.addWallType(wallTypeWithLines({0.0, 4.0, 6.0}, 0));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    Wall* addWall(const pvector& line, int16_t type, WallVertexPtr start = {}, WallVertexPtr end = {})
    {
        auto* wall = new Wall();
        wall->initFromLine(line, start, end, 6.0, floor, 8);
        wall->setWallTypeIndex(type);
        wall->setDocument(document);
        auto& segments = wall->getHeightSegments();
        segments.clear();
        WallHeightSegment segment;
        segment.init(WallHeightSegment::kTop, kBenchWallHeight, 0, 0.0, wall->getLength());
        segments.push_back(segment);
        segment.init(WallHeightSegment::kBase, 0.0, 0, 0.0, wall->getLength());
        segments.push_back(segment);
        walls.push_back(wall);
        return wall;
    }
    void buildAll()
    {
        for (Wall* wall : walls) {
            wall->getMainPart().buildLayerSolids();
        }
    }
    ShapeTally tallyAll() const
    {
        ShapeTally tally;
        for (Wall* wall : walls) {
            for (const WallLayerPiece& piece : wall->getMainPart().getLayerPieces()) {
                if (piece.hasSolid()) {
                    tally.add(piece.getSolid());
                }
            }
        }
        return tally;
    }
    void resetAll()
    {
        for (Wall* wall : walls) {
            wall->getMainPart().resetLayerPieces();
        }
    }
    // The floor's rooms are traced once, after the last wall, as after
    // reading a file, and its solids are built once; each iteration resets
    // the pieces untimed, builds them all (letting the last solids go), and
    // tallies them untimed.
    void run(benchmark::State& state)
    {
        gRebuildingRooms = 0;
        floor->rebuildRooms(kVersionNewest);
        buildAll();
        ShapeTally tally;
        for (auto _ : state) {
            state.PauseTiming();
            resetAll();
            state.ResumeTiming();
            buildAll();
            state.PauseTiming();
            tally = tallyAll();
            benchmark::DoNotOptimize(tally.volume);
            state.ResumeTiming();
        }
        tally.report(state);
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }

    // The floor goes without rebuilding its rooms as each wall leaves.
    ~BenchFloor() { gRebuildingRooms = 1; }

    // First, so that it is let go last, after the document.
    RoomRebuildsHeld held;
    Document document;
    plan* floor = nullptr;
    std::vector<Wall*> walls;
};

void BM_WallLayerSolids(benchmark::State& state)
{
    BenchFloor bench;
    for (const pvector& line : bench_walls::makeWallLines(state.range(0))) {
        bench.addWall(line, 1);
    }
    bench.run(state);
}
BENCHMARK(BM_WallLayerSolids)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);

void BM_WallLayerPrisms(benchmark::State& state)
{
    const std::vector<pvector> lines = bench_walls::makeWallLines(state.range(0));
    const double offsets[] = {0.0, 1.0, 5.0, 6.5};
    AnchorShapes made(lines.size() * 5);
    made.run(state, [&] {
        for (const pvector& line : lines) {
            const Location2 a = line.getStart();
            const Location2 b = line.getEndPoint(ENDV);
            const double length = line.getLength();
            const double dx = (b.x - a.x) / length;
            const double dy = (b.y - a.y) / length;
            // Toward side 1: the line's right normal.
            const double nx = dy;
            const double ny = -dx;
            // The face rectangle at offset o from `from` to `to` along the
            // wall, swept t toward side 1.
            auto addPrism = [&](double o, double t, double from, double to) {
                const gp_Pnt p0(a.x + dx * from + nx * o, a.y + dy * from + ny * o, 0.0);
                const gp_Pnt p1(a.x + dx * to + nx * o, a.y + dy * to + ny * o, 0.0);
                BRepBuilderAPI_MakePolygon face(p0, p1, gp_Pnt(p1.X(), p1.Y(), kBenchWallHeight),
                                                gp_Pnt(p0.X(), p0.Y(), kBenchWallHeight), Standard_True);
                BRepBuilderAPI_MakeFace planar(face.Wire(), Standard_True);
                BRepPrimAPI_MakePrism prism(planar.Face(), gp_Vec(nx * t, ny * t, 0.0));
                made.shapes.push_back(prism.Shape());
            };
            for (int layer = 0; layer < 3; ++layer) {
                const double o = offsets[layer] - 3.25;
                const double t = offsets[layer + 1] - offsets[layer];
                // The first layer wraps both free ends, one layer thick
                // beyond each, across the whole wall.
                const double wrap = layer == 0 ? t : 0.0;
                addPrism(o, t, -wrap, length + wrap);
                if (layer == 0) {
                    addPrism(o + t, offsets[3] - offsets[1], -wrap, 0.0);
                    addPrism(o + t, offsets[3] - offsets[1], length, length + wrap);
                }
            }
        }
    });
}
BENCHMARK(BM_WallLayerPrisms)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);

void BM_JoinedWallSolids(benchmark::State& state)
{
    BenchFloor bench;
    std::map<std::pair<double, double>, WallVertexPtr> points;
    int64_t index = 0;
    for (const pvector& line : bench_walls::makeJoinedWallLines(state.range(0))) {
        const Location2 a = line.getStart();
        const Location2 b = line.getEndPoint(ENDV);
        WallVertexPtr start = points[{a.x, a.y}];
        WallVertexPtr end = points[{b.x, b.y}];
        Wall* wall = bench.addWall(line, 2, start, end);
        points[{a.x, a.y}] = wall->getVertices().front();
        points[{b.x, b.y}] = wall->getVertices().back();
        if (index++ % 4 == 0) {
            auto* window = new opening();
            window->setPositionAlong(wall->getLength() / 2.0);
            window->setWidth(6.0);
            window->setBottomHeight(36 * 16);
            window->setTopHeight(72 * 16);
            wall->addOpening(window, 0, false);
        }
    }
    bench.run(state);
}
BENCHMARK(BM_JoinedWallSolids)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);

void BM_WallBoxes(benchmark::State& state)
{
    const int64_t count = state.range(0);
    AnchorShapes made(size_t(count) * 2);
    made.run(state, [&] {
        for (int64_t i = 0; i < count; ++i) {
            // The two layers of a 20-long wall, 4 and 2 thick.
            BRepPrimAPI_MakeBox core(gp_Pnt(20.0 * double(i), 0.0, 0.0), 20.0, 4.0, kBenchWallHeight);
            BRepPrimAPI_MakeBox outer(gp_Pnt(20.0 * double(i), 4.0, 0.0), 20.0, 2.0, kBenchWallHeight);
            made.shapes.push_back(core.Shape());
            made.shapes.push_back(outer.Shape());
        }
    });
}
BENCHMARK(BM_WallBoxes)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);

constexpr double kRingRadius = 30.0;
constexpr double kQuarterTurn = 1.5707963267948966;

// The centre of the ring that curved wall i belongs to: rings of four on a
// grid of 100-unit cells.
Location2 ringCentre(int64_t i, int64_t rings)
{
    const auto side = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(rings))));
    const int64_t ring = i / 4;
    return Location2(100.0 * static_cast<double>(ring % side), 100.0 * static_cast<double>(ring / side));
}

void BM_CurvedWallLayerSolids(benchmark::State& state)
{
    BenchFloor bench;
    const int64_t count = state.range(0);
    const int64_t rings = (count + 3) / 4;
    WallVertexPtr first;
    WallVertexPtr previous;
    for (int64_t i = 0; i < count; ++i) {
        const Location2 centre = ringCentre(i, rings);
        const double from = kQuarterTurn * static_cast<double>(i % 4);
        const double to = from + kQuarterTurn;
        const Location2 a(centre.x + kRingRadius * std::cos(from), centre.y + kRingRadius * std::sin(from));
        const Location2 b(centre.x + kRingRadius * std::cos(to), centre.y + kRingRadius * std::sin(to));
        const bool closes = i % 4 == 3;
        Wall* wall = bench.addWall(pvector(a, b), 1, i % 4 == 0 ? WallVertexPtr{} : previous,
                                   closes ? first : WallVertexPtr{});
        wall->setReferenceLine(cirArc(centre, kRingRadius, from, to, false));
        if (i % 4 == 0) {
            first = wall->getVertices().front();
        }
        previous = wall->getVertices().back();
    }
    bench.run(state);
}
BENCHMARK(BM_CurvedWallLayerSolids)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);

void BM_CurvedWallLayerRevolutions(benchmark::State& state)
{
    const int64_t count = state.range(0);
    const int64_t rings = (count + 3) / 4;
    const double offsets[] = {0.0, 1.0, 5.0, 6.5};
    AnchorShapes made(size_t(count) * 3);
    made.run(state, [&] {
        for (int64_t i = 0; i < count; ++i) {
            const Location2 centre = ringCentre(i, rings);
            const double from = kQuarterTurn * static_cast<double>(i % 4);
            const double c = std::cos(from);
            const double s = std::sin(from);
            // Turning counter-clockwise, side 0 (the first layer) is toward
            // the centre.
            for (int layer = 0; layer < 3; ++layer) {
                const double inner = kRingRadius - 3.25 + offsets[layer];
                const double outer = kRingRadius - 3.25 + offsets[layer + 1];
                const gp_Pnt p0(centre.x + inner * c, centre.y + inner * s, 0.0);
                const gp_Pnt p1(centre.x + outer * c, centre.y + outer * s, 0.0);
                BRepBuilderAPI_MakePolygon face(p0, p1, gp_Pnt(p1.X(), p1.Y(), kBenchWallHeight),
                                                gp_Pnt(p0.X(), p0.Y(), kBenchWallHeight), Standard_True);
                BRepBuilderAPI_MakeFace planar(face.Wire(), Standard_True);
                const gp_Ax1 axis(gp_Pnt(centre.x, centre.y, 0.0), gp_Dir(0.0, 0.0, 1.0));
                BRepPrimAPI_MakeRevol turned(planar.Face(), axis, kQuarterTurn);
                made.shapes.push_back(turned.Shape());
            }
        }
    });
}
BENCHMARK(BM_CurvedWallLayerRevolutions)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
