// Loading the textures of a rendered view: N RGB pictures of S × S pixels,
// already converted, uploaded as mipmapped textures into a small window's
// OpenGL context, and the upload finished (glFinish) before the clock stops.
// Deleting the textures between iterations is not timed.
//
// BM_TexImageGenerateMipmap/S/N: the anchor: the same buffers uploaded with
//   glTexImage2D and their mipmaps made by glGenerateMipmap, with the same
//   wrapping and filters.
// BM_TextureManagerLoad/S/N: the texture manager's own load of N pending
//   material records holding those buffers (TextureManager::loadPendingById).
//
// Sizes: 256² at 10, 100 and 1,000 textures, 512² at 10 and 100, 2048² at 1
// and 10; more 2048² textures than that do not fit beside the other
// programs in software Mesa's memory. Needs a display (run it under Xvfb,
// with LIBGL_ALWAYS_SOFTWARE=1 and a fixed LP_NUM_THREADS for llvmpipe).
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#define GL_GLEXT_PROTOTYPES 1
#include <benchmark/benchmark.h>

#include <wx/frame.h>
#include <wx/glcanvas.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include "common/TestSupport.h"
#include "view3d/TextureManager.h"

namespace {

// The small window and its context, made once for the whole run.
bool makeContextCurrent()
{
    static wxGLContext* context = nullptr;
    static wxGLCanvas* canvas = nullptr;
    if (context != nullptr) {
        return canvas->SetCurrent(*context);
    }
    testing_support::ensureGui();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Textures", wxPoint(0, 0), wxSize(80, 80));
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(16).EndList();
    canvas = new wxGLCanvas(frame, attributes, wxID_ANY, wxPoint(0, 0), wxSize(32, 32));
    frame->Show();
    if (!testing_support::pumpEventsUntil([] { return canvas->IsShownOnScreen(); })) {
        return false;
    }
    context = new wxGLContext(canvas);
    return context->IsOK() && canvas->SetCurrent(*context);
}

// N pictures of side S, each with its own pattern, kept for the run.
const std::vector<std::shared_ptr<ImageBuffer>>& buffers(int32_t side, int32_t count)
{
    static std::map<std::pair<int32_t, int32_t>, std::vector<std::shared_ptr<ImageBuffer>>> made;
    auto& list = made[{side, count}];
    if (list.empty()) {
        for (int32_t n = 0; n < count; ++n) {
            auto image = std::make_shared<ImageBuffer>();
            image->format = ImageBuffer::kRGB;
            image->width = side;
            image->height = side;
            image->pixels.resize(static_cast<size_t>(side) * static_cast<size_t>(side) * 3);
            for (int32_t y = 0; y < side; ++y) {
                for (int32_t x = 0; x < side; ++x) {
                    uint8_t* pixel = &image->pixels[(static_cast<size_t>(y) * static_cast<size_t>(side) +
                                                     static_cast<size_t>(x)) * 3];
                    const bool dark = ((x / 16) + (y / 16) + n) % 2 == 0;
                    pixel[0] = static_cast<uint8_t>(dark ? 40 + (x & 15) : 220 - (y & 15));
                    pixel[1] = static_cast<uint8_t>((x * 3 + y * 5 + n * 7) & 0xFF);
                    pixel[2] = static_cast<uint8_t>(dark ? 90 : 160 + (n & 31));
                }
            }
            list.push_back(std::move(image));
        }
    }
    return list;
}

// The pictures of the benchmark's arguments (side, count) with the context
// made current; null after reporting when there is no context.
const std::vector<std::shared_ptr<ImageBuffer>>* prepare(benchmark::State& state)
{
    if (!makeContextCurrent()) {
        state.SkipWithError("no OpenGL context");
        return nullptr;
    }
    return &buffers(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
}

void BM_TexImageGenerateMipmap(benchmark::State& state)
{
    const auto* prepared = prepare(state);
    if (prepared == nullptr) {
        return;
    }
    const auto& images = *prepared;
    const auto count = static_cast<int64_t>(images.size());
    std::vector<GLuint> names(images.size(), 0);
    const GLint minify = chooseMinificationFilter(false);
    const GLint magnify = chooseMagnificationFilter(false);
    for (auto _ : state) {
        glGenTextures(static_cast<GLsizei>(names.size()), names.data());
        for (size_t i = 0; i < images.size(); ++i) {
            const ImageBuffer& image = *images[i];
            glBindTexture(GL_TEXTURE_2D, names[i]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, image.width, image.height, 0, image.format, GL_UNSIGNED_BYTE,
                         image.pixels.data());
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        glFinish();
        state.PauseTiming();
        glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
        glFinish();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_TextureManagerLoad(benchmark::State& state)
{
    const auto* prepared = prepare(state);
    if (prepared == nullptr) {
        return;
    }
    const auto& images = *prepared;
    const auto count = static_cast<int64_t>(images.size());
    TextureManager manager;
    for (size_t i = 0; i < images.size(); ++i) {
        TextureRecord record;
        record.image = images[i];
        record.tileWidth = 120.0;
        record.tileHeight = 120.0;
        manager.addById(static_cast<int16_t>(i), record);
    }
    for (auto _ : state) {
        const bool finished = manager.loadPendingById(1.0f, {});
        glFinish();
        state.PauseTiming();
        if (!finished || manager.hasPending()) {
            state.SkipWithError("a texture did not load");
            break;
        }
        for (const auto& [number, record] : manager.getMaterialRecords()) {
            manager.findById(number).release();
        }
        glFinish();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void textureSizes(benchmark::internal::Benchmark* bench)
{
    bench->Args({256, 10})->Args({256, 100})->Args({256, 1000});
    bench->Args({512, 10})->Args({512, 100});
    bench->Args({2048, 1})->Args({2048, 10});
    bench->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_TexImageGenerateMipmap)->Apply(textureSizes);
BENCHMARK(BM_TextureManagerLoad)->Apply(textureSizes);

} // namespace

BENCHMARK_MAIN();
