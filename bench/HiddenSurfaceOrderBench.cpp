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
//
// The peer: OSMesa drawing the same projected faces with a depth buffer
// (DepthBufferCity/N). Its picture, each face in a colour of its own, is
// the check of both orderings: painted in that order in the same colours
// (a piece in its source face's), every pixel more than one pixel from every
// projected edge shows the same face in both pictures. The counters
// "sortWrong" and "bspWrong" count the pixels that do not.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <GL/osmesa.h>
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

constexpr int kPictureWidth = 1000;
constexpr int kPictureHeight = 800;

// The colour of a face of the city: one more than its place in the list.
using FaceColours = std::unordered_map<const Face*, uint32_t>;

FaceColours colourFaces(const City& city)
{
    FaceColours colours;
    for (size_t i = 0; i < city.faces.size(); ++i) {
        colours.emplace(city.faces[i], uint32_t(i + 1));
    }
    return colours;
}

// OSMesa's GL entry points, taken from OSMesa itself: the program's library
// links the system's GL, whose functions the bench must not call.
struct MesaGL {
    using Func = void (*)();
    template <typename T>
    static T get(const char* name)
    {
        return reinterpret_cast<T>(OSMesaGetProcAddress(name));
    }
    void (*viewport)(GLint, GLint, GLsizei, GLsizei) = get<decltype(viewport)>("glViewport");
    void (*matrixMode)(GLenum) = get<decltype(matrixMode)>("glMatrixMode");
    void (*loadIdentity)() = get<decltype(loadIdentity)>("glLoadIdentity");
    void (*ortho)(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble) = get<decltype(ortho)>("glOrtho");
    void (*enable)(GLenum) = get<decltype(enable)>("glEnable");
    void (*disable)(GLenum) = get<decltype(disable)>("glDisable");
    void (*depthFunc)(GLenum) = get<decltype(depthFunc)>("glDepthFunc");
    void (*clearColor)(GLfloat, GLfloat, GLfloat, GLfloat) = get<decltype(clearColor)>("glClearColor");
    void (*clearDepth)(GLdouble) = get<decltype(clearDepth)>("glClearDepth");
    void (*clear)(GLbitfield) = get<decltype(clear)>("glClear");
    void (*begin)(GLenum) = get<decltype(begin)>("glBegin");
    void (*end)() = get<decltype(end)>("glEnd");
    void (*colour)(GLubyte, GLubyte, GLubyte) = get<decltype(colour)>("glColor3ub");
    void (*vertex)(GLdouble, GLdouble, GLdouble) = get<decltype(vertex)>("glVertex3d");
    void (*finish)() = get<decltype(finish)>("glFinish");
    bool complete() const
    {
        return viewport && matrixMode && loadIdentity && ortho && enable && disable && depthFunc && clearColor &&
               clearDepth && clear && begin && end && colour && vertex && finish;
    }
};

// The city's faces drawn by OSMesa with a depth buffer, each in its colour;
// the picture's rows top-down, 0 where no face is.
class DepthBufferPicture {
public:
    DepthBufferPicture() : mBuffer(size_t(kPictureWidth) * kPictureHeight)
    {
        mContext = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
        mReady = mContext != nullptr &&
                 OSMesaMakeCurrent(mContext, mBuffer.data(), GL_UNSIGNED_BYTE, kPictureWidth, kPictureHeight);
        if (mReady) {
            mGL = std::make_unique<MesaGL>();
            mReady = mGL->complete();
        }
    }
    ~DepthBufferPicture()
    {
        if (mContext != nullptr) {
            OSMesaDestroyContext(mContext);
        }
    }
    DepthBufferPicture(const DepthBufferPicture&) = delete;
    DepthBufferPicture& operator=(const DepthBufferPicture&) = delete;

    bool ready() const { return mReady; }

    void draw(const City& city, const FaceColours& colours)
    {
        double low = INFINITY;
        double high = -INFINITY;
        for (const Face* face : city.faces) {
            for (const Location3& p : face->getProjected()) {
                low = std::min(low, p.z);
                high = std::max(high, p.z);
            }
        }
        const double span = high > low ? high - low : 1.0;
        MesaGL& gl = *mGL;
        gl.viewport(0, 0, kPictureWidth, kPictureHeight);
        gl.matrixMode(GL_PROJECTION);
        gl.loadIdentity();
        // Device x right, y down; the larger projected depth is nearer.
        gl.ortho(0.0, kPictureWidth, kPictureHeight, 0.0, -1.0, 1.0);
        gl.matrixMode(GL_MODELVIEW);
        gl.loadIdentity();
        gl.disable(GL_DITHER);
        gl.enable(GL_DEPTH_TEST);
        gl.depthFunc(GL_LESS);
        gl.clearColor(0.0f, 0.0f, 0.0f, 0.0f);
        gl.clearDepth(1.0);
        gl.clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const Face* face : city.faces) {
            const uint32_t id = colours.at(face);
            gl.colour(GLubyte(id >> 16), GLubyte(id >> 8), GLubyte(id));
            gl.begin(GL_POLYGON);
            for (const Location3& p : face->getProjected()) {
                gl.vertex(p.x, p.y, 2.0 * (p.z - low) / span - 1.0);
            }
            gl.end();
        }
        gl.finish();
    }

    // The colour at device pixel (x, y).
    uint32_t at(int x, int y) const
    {
        const uint32_t rgba = mBuffer[size_t(kPictureHeight - 1 - y) * kPictureWidth + size_t(x)];
        const auto* bytes = reinterpret_cast<const uint8_t*>(&rgba);
        return uint32_t(bytes[0]) << 16 | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]);
    }

private:
    std::vector<uint32_t> mBuffer;
    OSMesaContext mContext = nullptr;
    bool mReady = false;
    std::unique_ptr<MesaGL> mGL;
};

// The pixels within one pixel of a projected edge of the city's faces.
std::vector<uint8_t> nearEdges(const City& city)
{
    std::vector<uint8_t> near(size_t(kPictureWidth) * kPictureHeight, 0);
    const auto mark = [&near](double x, double y) {
        const int cx = int(std::floor(x));
        const int cy = int(std::floor(y));
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = cx + dx;
                const int py = cy + dy;
                if (px >= 0 && py >= 0 && px < kPictureWidth && py < kPictureHeight) {
                    near[size_t(py) * kPictureWidth + size_t(px)] = 1;
                }
            }
        }
    };
    for (const Face* face : city.faces) {
        const std::vector<Location3>& points = face->getProjected();
        for (size_t i = 0; i < points.size(); ++i) {
            const Location3& a = points[i];
            const Location3& b = points[(i + 1) % points.size()];
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            // Edges far off the picture are left out.
            if (!(length < 1e5)) {
                continue;
            }
            const int steps = int(std::ceil(length * 2.0)) + 1;
            for (int k = 0; k <= steps; ++k) {
                const double t = double(k) / steps;
                mark(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
            }
        }
    }
    return near;
}

// The faces of an ordering painted back to front, each in its source
// face's colour; how many pixels away from every edge then show another
// face than the depth buffer.
int64_t wrongPixels(City& city, bool useBsp, const FaceColours& colours, const DepthBufferPicture& peer,
                    const std::vector<uint8_t>& near)
{
    const bool saved = getPrefMgr().getFlag(kPrefUseBsp);
    getPrefMgr().setFlag(kPrefUseBsp, useBsp);
    std::vector<Face*> list = city.faces;
    const double rect[4] = {0.0, 0.0, double(kPictureWidth), double(kPictureHeight)};
    city.scene->sortFaces(nullptr, list, rect);
    getPrefMgr().setFlag(kPrefUseBsp, saved);
    auto bitmap = std::make_shared<host::Bitmap>(kPictureWidth, kPictureHeight);
    std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), 0u);
    host::Device device(bitmap);
    device.select(host::getStockObject(host::StockObject::NullPen));
    std::vector<host::DevPoint> points;
    for (Face* face : list) {
        const Face* source = city.scene->resolveFace(face);
        const auto known = colours.find(source);
        if (known == colours.end()) {
            continue;
        }
        const uint32_t id = known->second;
        host::Brush* brush = host::createSolidBrush(host::makeDeviceColor(uint8_t(id >> 16), uint8_t(id >> 8),
                                                                          uint8_t(id)));
        host::DeviceObject* previous = device.select(brush);
        points.clear();
        for (const Location3& p : face->getProjected()) {
            points.push_back({int32_t(std::lround(p.x)), int32_t(std::lround(p.y))});
        }
        device.polygon(points.data(), int(points.size()));
        device.select(previous);
        host::deleteObject(brush);
    }
    viewScene::clearFaceList(list);
    int64_t wrong = 0;
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            const size_t at = size_t(y) * kPictureWidth + size_t(x);
            if (near[at] == 0 && (bitmap->pixels[at] & 0xFFFFFFu) != peer.at(x, y)) {
                ++wrong;
            }
        }
    }
    return wrong;
}

void DepthBufferCity(benchmark::State& state)
{
    host::DebugOutputSink quiet = host::setDebugOutputSink([](const std::string&) {});
    City city(state.range(0));
    const FaceColours colours = colourFaces(city);
    DepthBufferPicture picture;
    if (!picture.ready()) {
        state.SkipWithError("no OSMesa context");
        host::setDebugOutputSink(quiet);
        return;
    }
    for (auto _ : state) {
        picture.draw(city, colours);
    }
    const std::vector<uint8_t> near = nearEdges(city);
    state.counters["compared"] = double(std::count(near.begin(), near.end(), uint8_t(0)));
    state.counters["sortWrong"] = double(wrongPixels(city, false, colours, picture, near));
    state.counters["bspWrong"] = double(wrongPixels(city, true, colours, picture, near));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    host::setDebugOutputSink(quiet);
}

} // namespace

BENCHMARK(DepthBufferCity)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintCity)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(HiddenLinesCity)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(DepthSortCity)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BspCity)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
