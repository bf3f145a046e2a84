// Frames of a rendered 3D view holding N triangles, in the real program run
// in this process (File > New Plan, 3D > Full Overview, the triangles put
// into the floor's 3D model): one frame per iteration, drawn, presented and
// finished, as a paint draws it.
//
// BM_PlainLoop/N: the anchor: the same triangles drawn from one vertex
//   buffer in a context of its own on the window's surface, with the same
//   light and the same presenting.
// BM_RenderWindow/N: the window's own paint: its default state, the per-frame
//   preparation (nothing to do while the model is unchanged), the frame with
//   its ambient light and sun; the faces belong to objects of 100 faces each,
//   as a plan's objects hold theirs, so an unchanged frame calls one display
//   list per object (the first frame, before the timing, compiles them).
// BM_RenderWindowDirect/N: the same with display lists off: every face sent
//   with its material on every frame.
//
// Needs a display (run it under Xvfb, with LIBGL_ALWAYS_SOFTWARE=1 and a
// fixed LP_NUM_THREADS for llvmpipe).
#include <cmath>
#include <memory>
#include <vector>

#define GL_GLEXT_PROTOTYPES 1
#include <benchmark/benchmark.h>

#include <wx/glcanvas.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include "PlanWindowBench.h"
#include "foundation/devTrans3.h"
#include "model/lobject.h"
#include "view3d/Face.h"
#include "view3d/ui/Render3DWindow.h"
#include "view3d/RenderOptions.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

namespace {

CadWindow* gPlanWindow = nullptr;
Render3DWindow* gRenderWindow = nullptr;
int64_t gTriangles = 0;
// The objects the faces belong to; they stay for the whole run.
std::vector<lobject*> gOwners;
constexpr size_t kFacesPerObject = 100;

Render3DWindow* openOverview()
{
    if (gRenderWindow != nullptr) {
        return gRenderWindow;
    }
    gPlanWindow = bench_support::openNewPlan();
    if (gPlanWindow == nullptr) {
        return nullptr;
    }
    const size_t before = getChildWindows().size();
    gPlanWindow->getViewPtr()->getBasePlanPtr()->openOverview(395, true, gPlanWindow->getViewPtr(), 0);
    testing_support::pumpEventsUntil([before] { return getChildWindows().size() > before; }, 5000);
    for (mdiWindow* child : getChildWindows()) {
        if (auto* rendered = dynamic_cast<Render3DWindow*>(child)) {
            gRenderWindow = rendered;
        }
    }
    if (gRenderWindow != nullptr) {
        testing_support::pumpEventsUntil([] { return gRenderWindow->getFrameCount() > 0; }, 5000);
    }
    return gRenderWindow;
}

// Triangles facing the eye in a grid over the middle of the window, at the
// device depth -1; their corners in plan coordinates, three per triangle.
std::vector<Location3> gridTriangles(const devTrans3& view, int64_t count, double width, double height)
{
    std::vector<Location3> corners;
    const auto side = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(count))));
    const double stepX = width * 0.8 / static_cast<double>(side);
    const double stepY = height * 0.8 / static_cast<double>(side);
    for (int64_t i = 0; i < count; ++i) {
        const double x = width * 0.1 + stepX * static_cast<double>(i % side);
        const double y = height * 0.1 + stepY * static_cast<double>(i / side);
        for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {stepX * 0.9, 0.0}, {0.0, stepY * 0.9}}) {
            corners.push_back(view.deviceToPlan3(Location3(x + dx, y + dy, -1.0)));
        }
    }
    return corners;
}

// The window's floor model holds exactly the triangles of the count.
Render3DWindow* prepare(benchmark::State& state, std::vector<Location3>& corners)
{
    Render3DWindow* window = openOverview();
    if (window == nullptr) {
        state.SkipWithError("3D > Full Overview opened no rendered window");
        return nullptr;
    }
    viewScene* scene = window->getViewPtr()->getViewScene();
    plan3D* model = scene != nullptr ? scene->getPlan3D() : nullptr;
    if (model == nullptr) {
        state.SkipWithError("the overview has no floor model");
        return nullptr;
    }
    const wxSize size = window->getRenderCanvas()->GetClientSize();
    corners = gridTriangles(window->getViewPtr()->getDevTrans3(), state.range(0), size.x, size.y);
    if (gTriangles != state.range(0)) {
        model->getFaces().clear();
        for (size_t i = 0; i + 2 < corners.size(); i += 3) {
            auto face = std::make_unique<Face>(0);
            // Clockwise on the screen: the side the eye sees.
            face->getVertices() = {corners[i], corners[i + 1], corners[i + 2]};
            const size_t object = i / 3 / kFacesPerObject;
            while (gOwners.size() <= object) {
                gOwners.push_back(new lobject);
            }
            face->setOwner(gOwners[object]);
            model->appendFace(std::move(face));
        }
        scene->markRenderWindowsForRebuild();
        gTriangles = state.range(0);
        window->paint();
    }
    return window;
}

void renderFrames(benchmark::State& state, bool displayLists)
{
    std::vector<Location3> corners;
    Render3DWindow* window = prepare(state, corners);
    if (window == nullptr) {
        return;
    }
    window->getOptions().displayLists = displayLists;
    // The first frame compiles what later frames call.
    window->paint();
    int64_t drawn = 0;
    for (auto _ : state) {
        drawn += window->paint() ? 1 : 0;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kIsRate);
    state.counters["drawn"] = static_cast<double>(drawn) / static_cast<double>(state.iterations());
}

void BM_RenderWindow(benchmark::State& state)
{
    renderFrames(state, true);
}

void BM_RenderWindowDirect(benchmark::State& state)
{
    renderFrames(state, false);
}

void BM_PlainLoop(benchmark::State& state)
{
    std::vector<Location3> corners;
    Render3DWindow* window = prepare(state, corners);
    if (window == nullptr) {
        return;
    }
    auto* canvas = dynamic_cast<wxGLCanvas*>(window->getRenderCanvas());
    if (canvas == nullptr) {
        state.SkipWithError("no OpenGL surface");
        return;
    }
    wxGLContext context(canvas);
    if (!context.IsOK() || !canvas->SetCurrent(context)) {
        state.SkipWithError("no context of its own");
        return;
    }
    const devTrans3& view = window->getViewPtr()->getDevTrans3();
    std::vector<float> vertices;
    vertices.reserve(corners.size() * 6);
    for (const Location3& corner : corners) {
        const Location3 device = view.planToDevice3(corner);
        for (const double value : {device.x, device.y, device.z, 0.0, 0.0, 1.0}) {
            vertices.push_back(static_cast<float>(value));
        }
    }
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    const wxSize size = canvas->GetClientSize();
    glViewport(0, 0, size.x, size.y);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, size.x, size.y, 0.0, -1.0, 3.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), nullptr);
    glNormalPointer(GL_FLOAT, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
    const auto count = static_cast<GLsizei>(corners.size());
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, count);
        canvas->SwapBuffers();
        glFinish();
    }
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDeleteBuffers(1, &buffer);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

int main(int argc, char** argv)
{
    for (const int count : {1000, 10000, 100000}) {
        // 100 frames each, timed by the clock on the wall: the driver's
        // threads draw while this one waits.
        for (const auto& [name, function] :
             {std::pair{"BM_PlainLoop", &BM_PlainLoop}, std::pair{"BM_RenderWindow", &BM_RenderWindow},
              std::pair{"BM_RenderWindowDirect", &BM_RenderWindowDirect}}) {
            benchmark::RegisterBenchmark(name, function)
                ->Arg(count)
                ->Iterations(100)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    return bench_support::runBenchmarksInProgram(argc, argv);
}
