// Ordering the faces of a perspective view of a city of boxes for painting:
// the depth sort (DepthSortCity/N) and the BSP tree (BspCity/N), N faces of
// 10^3 to 10^5. The cost per face should grow slowly: at most 15 times the
// time for 10 times the faces.
//
// The ordered city drawn on a 1000 x 800 pixel buffer: painted with hidden
// surfaces removed (PaintCity/N: fills and edges), and as hidden lines
// (HiddenLinesCity/N: the visible pieces of the edges found and drawn as
// plot lines). Hidden lines should stay within 3 times the painting and grow
// at most 15 times for 10 times the faces.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "document/Document.h"
#include "document/plan.h"
#include "foundation/devTrans3.h"
#include "foundation/segment3.h"
#include "host/DebugOutput.h"
#include "shell/PrefMgr.h"
#include "draw/windContext.h"
#include "images/PlotLineArray.h"
#include "host/DrawDevice.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

namespace {

constexpr int kPrefUseBsp = 218;

struct City {
    std::unique_ptr<Document> document = std::make_unique<Document>();
    std::unique_ptr<viewScene> scene;
    plan3D* model = nullptr;
    std::vector<Face*> faces;

    explicit City(int64_t faceCount)
    {
        document->setFloorPlan(0, std::make_unique<plan>(document.get()));
        scene = std::make_unique<viewScene>(document.get(), document->getFloorPlan(0), 9, false, false);
        model = document->getFloorPlan(0)->getPlan3D();
        devTrans3 view(1000.0, 800.0);
        CameraPlacement camera;
        camera.viewSegment = segment3(Location3(-300.0, -300.0, 400.0), Location3(600.0, 600.0, -400.0));
        camera.perspective = true;
        camera.fieldOfView = 1.0;
        camera.nearDist = 1.0;
        view.placeFromCamera(camera);
        view.setGeneration(1);
        scene->setConv3D(view);
        const int64_t boxes = faceCount / 5;
        int64_t side = 1;
        while (side * side < boxes) {
            ++side;
        }
        for (int64_t b = 0; b < boxes; ++b) {
            const double x = double(b % side) * 30.0;
            const double y = double(b / side) * 30.0;
            const double h = 10.0 + double((b * 7919) % 60);
            addBox(x, y, x + 20.0, y + 20.0, h);
        }
        for (auto& face : model->getFaces()) {
            if (face != nullptr) {
                face->projectParallel(*scene->getConv3DMutable(), scene->getConv3DMutable()->getComposite());
                faces.push_back(face.get());
            }
        }
        scene->setSceneTransform(scene->getConv3DMutable()->getComposite());
    }

    // The four walls and the roof, looking outwards.
    void addBox(double x0, double y0, double x1, double y1, double h)
    {
        const Location3 walls[4][4] = {
            {{x0, y0, 0}, {x0, y0, h}, {x1, y0, h}, {x1, y0, 0}},
            {{x1, y0, 0}, {x1, y0, h}, {x1, y1, h}, {x1, y1, 0}},
            {{x1, y1, 0}, {x1, y1, h}, {x0, y1, h}, {x0, y1, 0}},
            {{x0, y1, 0}, {x0, y1, h}, {x0, y0, h}, {x0, y0, 0}},
        };
        for (const auto& wall : walls) {
            model->addPolygonFace(wall, nullptr, 4, false, -1, 51, 0, nullptr, false);
        }
        const Location3 roof[4] = {{x0, y0, h}, {x0, y1, h}, {x1, y1, h}, {x1, y0, h}};
        model->addPolygonFace(roof, nullptr, 4, false, -1, 51, 0, nullptr, false);
    }
};

void orderCity(benchmark::State& state, bool useBsp)
{
    host::DebugOutputSink quiet = host::setDebugOutputSink([](const std::string&) {});
    const bool saved = getPrefMgr().getFlag(kPrefUseBsp);
    getPrefMgr().setFlag(kPrefUseBsp, useBsp);
    City city(state.range(0));
    const double rect[4] = {0.0, 0.0, 1000.0, 800.0};
    size_t ordered = 0;
    for (auto _ : state) {
        std::vector<Face*> list = city.faces;
        city.scene->sortFaces(nullptr, list, rect);
        ordered = list.size();
        state.PauseTiming();
        viewScene::clearFaceList(list);
        state.ResumeTiming();
    }
    state.counters["ordered"] = double(ordered);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    getPrefMgr().setFlag(kPrefUseBsp, saved);
    host::setDebugOutputSink(quiet);
}

void DepthSortCity(benchmark::State& state)
{
    orderCity(state, false);
}

void BspCity(benchmark::State& state)
{
    orderCity(state, true);
}

void drawOrderedCity(benchmark::State& state, bool hiddenLines)
{
    host::DebugOutputSink quiet = host::setDebugOutputSink([](const std::string&) {});
    City city(state.range(0));
    const double rect[4] = {0.0, 0.0, 1000.0, 800.0};
    std::vector<Face*> list = city.faces;
    city.scene->sortFaces(nullptr, list, rect);
    auto bitmap = std::make_shared<host::Bitmap>(1000, 800);
    auto holder = std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap));
    TovelView view;
    windContext context(&view, holder);
    city.scene->setRemoveHiddenLines(hiddenLines);
    PlotLineArray lines;
    for (auto _ : state) {
        if (hiddenLines) {
            // What removeHiddenLinesInBatch does, with the lines kept here.
            city.scene->removeHiddenLines(nullptr, list, 0, list.size(), context, lines);
            lines.draw(context, -1, 1.0, 1.0, 0.0, 0.0);
        } else {
            city.scene->drawFaces(nullptr, list, context, 0);
        }
    }
    state.counters["faces"] = double(list.size());
    state.counters["lines"] = double(lines.getLineCount());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    viewScene::clearFaceList(list);
    host::setDebugOutputSink(quiet);
}

void PaintCity(benchmark::State& state)
{
    drawOrderedCity(state, false);
}

void HiddenLinesCity(benchmark::State& state)
{
    drawOrderedCity(state, true);
}

} // namespace

BENCHMARK(PaintCity)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(HiddenLinesCity)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(DepthSortCity)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BspCity)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
