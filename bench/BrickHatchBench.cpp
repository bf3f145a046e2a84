// A brick hatch through the pattern engine against a plain cairo loop over
// the same pieces.
//
// BM_BrickHatch/N: the brick pattern of a material (36 high, 120 long, joint
//   6, in sixteenths) filling a rectangle tall enough for about N pattern
//   pieces (courses and the joints between bricks), drawn through a 3D
//   context over a window context on the drawing device's pixel buffer.
// BM_CairoBrickPieces/N: the pieces that hatch collects, stroked one by one
//   by cairo on an RGB24 image surface without antialiasing, one pixel wide.
// Both count pieces, so one run gives the ratio.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "LineBenchSupport.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "draw/pattern.h"
#include "draw/windContext.h"
#include "foundation/Units.h"
#include "host/DrawDevice.h"
#include "materials/matDesc.h"
#include "shell/TovelView.h"
#include "view3d/GDI3DContext.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// How many pixels of a white picture the drawing changed: both figures
// should draw about as much.
template <typename Pixels>
double changedPixels(const Pixels& pixels, size_t count)
{
    size_t changed = 0;
    for (size_t i = 0; i < count; ++i) {
        changed += (pixels[i] & kWhite) != kWhite ? 1 : 0;
    }
    return double(changed);
}

using bench_lines::kHeight;
using bench_lines::kWidth;

constexpr double kRectangleWidth = 1200.0;

struct Piece {
    Location2 from;
    Location2 to;
};

// The rectangle in the engine's plane: the pattern's u and v are the
// points' y and z.
std::vector<Location3> rectangle(double height)
{
    return {Location3(0.0, 20.0, 20.0), Location3(0.0, 20.0 + kRectangleWidth, 20.0),
            Location3(0.0, 20.0 + kRectangleWidth, 20.0 + height), Location3(0.0, 20.0, 20.0 + height)};
}

class BrickScene {
public:
    BrickScene()
        : mBitmap(std::make_shared<host::Bitmap>(kWidth, kHeight)),
          mHolder(std::make_shared<host::DCHolder>(std::make_unique<host::Device>(mBitmap)))
    {
        mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
        mView.setDocument(&mDocument);
        mContext = std::make_unique<windContext>(&mView, mHolder);
        matDesc brick;
        brick.setMaterialType(1);
        brick.setUnitHeight(36);
        brick.setUnitLength(120);
        brick.setJoint(6);
        mSavedFine = gFineIncrement;
        gFineIncrement = 0.0625;
        mReady = mPattern.generateForMaterial(brick, 1.0, 0);
    }
    ~BrickScene() { gFineIncrement = mSavedFine; }

    bool ready() const { return mReady; }

    // Hatches the rectangle; with collect the pieces are handed back instead
    // of drawn.
    std::vector<Piece> hatch(double height, bool collect)
    {
        const std::vector<Location3> outline = rectangle(height);
        mPattern.setPolygon(int32_t(outline.size()), outline, outline);
        GDI3DContext through(*mContext);
        drawingContext::layerSelector layer(*mContext, 0, 1, 0, rgbColor(0, 0, 0));
        mPattern.draw(through, 0.0, 0.0, collect);
        std::vector<Piece> pieces;
        if (collect) {
            std::vector<patternPlotLine> lines;
            mPattern.takePlotLines(lines);
            for (const patternPlotLine& line : lines) {
                pieces.push_back({Location2(line.start.x, line.start.y), Location2(line.end.x, line.end.y)});
            }
        }
        return pieces;
    }

    // The rectangle's height that gives about count pieces (the pieces grow
    // with the number of courses).
    double heightFor(size_t count)
    {
        const double probe = 100.0;
        const size_t perProbe = hatch(probe, true).size();
        return perProbe == 0 ? probe : probe * double(count) / double(perProbe);
    }

    host::Bitmap& bitmap() { return *mBitmap; }

private:
    std::shared_ptr<host::Bitmap> mBitmap;
    std::shared_ptr<host::DCHolder> mHolder;
    Document mDocument;
    TovelView mView;
    std::unique_ptr<windContext> mContext;
    pattern mPattern;
    double mSavedFine = 0.0;
    bool mReady = false;
};

void BM_BrickHatch(benchmark::State& state)
{
    BrickScene scene;
    if (!scene.ready()) {
        state.SkipWithError("the brick pattern was not generated");
        return;
    }
    const double height = scene.heightFor(size_t(state.range(0)));
    const size_t pieces = scene.hatch(height, true).size();
    std::fill(scene.bitmap().pixels.begin(), scene.bitmap().pixels.end(), kWhite);
    for (auto _ : state) {
        scene.hatch(height, false);
        benchmark::DoNotOptimize(scene.bitmap().pixels.data());
    }
    state.counters["pixels"] = changedPixels(scene.bitmap().pixels, scene.bitmap().pixels.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(pieces));
}

void BM_CairoBrickPieces(benchmark::State& state)
{
    BrickScene scene;
    if (!scene.ready()) {
        state.SkipWithError("the brick pattern was not generated");
        return;
    }
    const std::vector<Piece> pieces = scene.hatch(scene.heightFor(size_t(state.range(0))), true);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_paint(cr);
    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
    for (auto _ : state) {
        for (const Piece& piece : pieces) {
            cairo_move_to(cr, piece.from.x, piece.from.y);
            cairo_line_to(cr, piece.to.x, piece.to.y);
            cairo_stroke(cr);
        }
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_surface_flush(surface);
    state.counters["pixels"] = changedPixels(reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface)),
                                             size_t(kWidth) * size_t(kHeight));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(pieces.size()));
}

} // namespace

BENCHMARK(BM_BrickHatch)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoBrickPieces)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
