// Billboard pictures in a vector 3D view: N picture faces (10^3 and 10^4)
// of billboards sharing 10 picture files, each face's picture found in the
// program-wide cache of prepared pictures and drawn onto its screen
// quadrilateral of a 1000 x 800 pixel buffer, the whole view drawn twice
// from an empty cache (BillboardFacesCached/N). The counters: pictures
// prepared in the first drawing (10) and in the second (0: nothing is
// loaded or prepared again).
//
// The peer: the same quadrilaterals drawn with the 10 pictures loaded and
// prepared once beforehand and no lookup (BillboardFacesPreloaded/N): the
// drawing alone. The cache should cost little beside it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchFolders.h"
#include "common/TestSupport.h"
#include "foundation/Units.h"
#include "host/DrawDevice.h"
#include "images/BillBoard.h"
#include "images/BillboardImageCache.h"
#include "images/imageFiles.h"
#include "images/imageObj.h"
#include "view3d/Face.h"

namespace {

constexpr int kPictures = 10;
constexpr int32_t kWidth = 1000;
constexpr int32_t kHeight = 800;

struct BillboardView {
    explicit BillboardView(int64_t count)
        : bitmap(std::make_shared<host::Bitmap>(kWidth, kHeight)),
          holder(std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap)))
    {
        const auto folder = testing_support::makeTempFolder("billboard-faces");
        for (int i = 0; i < kPictures; ++i) {
            const uint32_t colour = 0x102030u * uint32_t(i + 1);
            std::vector<uint32_t> pixels(64 * 128, colour);
            // A see-through border, as plant pictures have.
            for (int x = 0; x < 64; ++x) {
                pixels[size_t(x)] = 0xFFFFFFu;
            }
            const std::string path = (folder / ("plant" + std::to_string(i) + ".png")).string();
            savePixelsAsImageFile(64, 128, pixels, path);
            paths.push_back(path);
            BillBoard board(nullptr);
            board.setImagePath(path);
            preloaded.push_back(prepareBillboardImage(board, false));
        }
        for (int64_t i = 0; i < count; ++i) {
            auto board = std::make_unique<BillBoard>(nullptr);
            board->setImagePath(paths[size_t(i % kPictures)]);
            auto face = std::make_unique<Face>(4);
            face->setOwner(board.get());
            // Scattered over the view, 12 to 40 pixels wide.
            const double x = double((i * 7919) % (kWidth - 60));
            const double y = double((i * 104729) % (kHeight - 90));
            const double w = 12.0 + double(i % 29);
            face->getProjected() = {Location3(x + w, y + 2 * w, 0), Location3(x, y + 2 * w, 0), Location3(x, y, 0),
                                    Location3(x + w, y, 0)};
            boards.push_back(std::move(board));
            faces.push_back(std::move(face));
        }
    }
    ~BillboardView()
    {
        for (auto& face : faces) {
            face->setOwner(nullptr);
        }
    }

    static std::array<Location2, 4> corners(const Face& face)
    {
        const std::vector<Location3>& s = face.getProjected();
        return {Location2(s[2].x, s[2].y), Location2(s[3].x, s[3].y), Location2(s[0].x, s[0].y),
                Location2(s[1].x, s[1].y)};
    }

    std::shared_ptr<host::Bitmap> bitmap;
    host::DCHolderPtr holder;
    std::vector<std::string> paths;
    std::vector<std::shared_ptr<imageObj>> preloaded;
    std::vector<std::unique_ptr<BillBoard>> boards;
    std::vector<std::unique_ptr<Face>> faces;
};

void BillboardFacesCached(benchmark::State& state)
{
    bench_support::BenchFolders folders;
    BillboardView view(state.range(0));
    host::Device& device = *view.holder->get();
    BillboardImageCache& cache = BillboardImageCache::instance();
    size_t first = 0;
    size_t second = 0;
    for (auto _ : state) {
        cache.clear();
        for (int pass = 0; pass < 2; ++pass) {
            cache.resetPreparedCount();
            for (const auto& face : view.faces) {
                const std::shared_ptr<imageObj> picture = findBillboardFaceImage(*face, false);
                if (picture != nullptr) {
                    drawImageOnQuad(device, *picture, BillboardView::corners(*face), PictureTransparency{});
                }
            }
            (pass == 0 ? first : second) = cache.getPreparedCount();
        }
        benchmark::DoNotOptimize(view.bitmap->pixels.data());
    }
    state.counters["preparedFirst"] = double(first);
    state.counters["preparedSecond"] = double(second);
    cache.clear();
}

void BillboardFacesPreloaded(benchmark::State& state)
{
    bench_support::BenchFolders folders;
    BillboardView view(state.range(0));
    host::Device& device = *view.holder->get();
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t i = 0; i < view.faces.size(); ++i) {
                drawImageOnQuad(device, *view.preloaded[i % kPictures], BillboardView::corners(*view.faces[i]),
                                PictureTransparency{});
            }
        }
        benchmark::DoNotOptimize(view.bitmap->pixels.data());
    }
}

} // namespace

BENCHMARK(BillboardFacesCached)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BillboardFacesPreloaded)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
