// A picture box of a 20-megapixel picture (5000 x 4000) turned 30 degrees,
// fitted into a 1000 x 800 pixel view: its first drawing
// (PictureBoxFirstDrawing: the turned copy made and drawn) and a repaint of
// the unchanged box (PictureBoxRepaint: the kept copy and its blended pixels
// drawn again), timed per drawing. Goal: a repaint under 5 % of the first
// drawing. The counter "prepared" is the number of copies the repaints made
// (0: none is made again).
//
// The peer: the toolkit turning the same picture by 30 degrees once
// (ToolkitRotate), the work a repaint must not repeat.
#include <cmath>
#include <cstdint>
#include <memory>

#include <benchmark/benchmark.h>

#include <wx/image.h>

#include "common/TestSupport.h"
#include "draw/DrawFixture.h"
#include "foundation/devTrans.h"
#include "foundation/pvector.h"
#include "images/bmpBox.h"
#include "images/imageObj.h"

namespace {

constexpr int kPictureWidth = 5000;
constexpr int kPictureHeight = 4000;
constexpr int32_t kViewWidth = 1000;
constexpr int32_t kViewHeight = 800;
constexpr double kTurn = M_PI / 6.0;

// A picture of bands of colour, so that no colour run is trivial.
const wxImage& bandedPicture()
{
    static const wxImage image = [] {
        testing_support::ensureGui();
        wxImage made(kPictureWidth, kPictureHeight, false);
        unsigned char* p = made.GetData();
        for (int y = 0; y < kPictureHeight; ++y) {
            for (int x = 0; x < kPictureWidth; ++x) {
                *p++ = static_cast<unsigned char>(x / 20);
                *p++ = static_cast<unsigned char>(y / 16);
                *p++ = static_cast<unsigned char>((x + y) / 36);
            }
        }
        return made;
    }();
    return image;
}

// The box over most of the view, its axis turned 30 degrees from the view's
// down direction.
struct TurnedBoxScene {
    TurnedBoxScene() : scene(kViewWidth, kViewHeight)
    {
        const devTrans transform(kViewWidth, kViewHeight, kViewWidth, kViewHeight);
        scene.view.setTransform(transform);
        scene.context.setTransform(transform);
        const Location2 centre(kViewWidth / 2.0, kViewHeight / 2.0);
        const double half = 280.0;
        const Location2 start(centre.x - half * std::sin(kTurn), centre.y - half * std::cos(kTurn));
        const Location2 end(centre.x + half * std::sin(kTurn), centre.y + half * std::cos(kTurn));
        box.setAxis(pvector(scene.context.deviceToPlan(start), scene.context.deviceToPlan(end)));
        box.setWidth(scene.context.toPlanLength(2.0 * half * kPictureWidth / kPictureHeight));
        const imageObj picture(bandedPicture());
        box.setImage(&picture);
    }
    draw_test::Scene scene;
    bmpBox box;
};

void PictureBoxFirstDrawing(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<TurnedBoxScene>();
        state.ResumeTiming();
        s->box.drawObject(s->scene.context);
        benchmark::DoNotOptimize(s->scene.target.at(kViewWidth / 2, kViewHeight / 2));
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(PictureBoxFirstDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);

void PictureBoxRepaint(benchmark::State& state)
{
    TurnedBoxScene s;
    s.box.drawObject(s.scene.context);
    const int32_t before = s.box.getPreparedCount();
    for (auto _ : state) {
        s.box.drawObject(s.scene.context);
        benchmark::DoNotOptimize(s.scene.target.at(kViewWidth / 2, kViewHeight / 2));
    }
    state.counters["prepared"] = s.box.getPreparedCount() - before;
}
BENCHMARK(PictureBoxRepaint)->Unit(benchmark::kMillisecond)->Iterations(100);

void ToolkitRotate(benchmark::State& state)
{
    const wxImage& picture = bandedPicture();
    for (auto _ : state) {
        const wxImage turned = picture.Rotate(kTurn, wxPoint(kPictureWidth / 2, kPictureHeight / 2), true);
        benchmark::DoNotOptimize(turned.GetWidth());
    }
}
BENCHMARK(ToolkitRotate)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
