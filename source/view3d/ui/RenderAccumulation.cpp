// The glass-house frame and accumulated (smoothed) frames of a rendered view.
#include <GL/gl.h>

#include <array>

#include "shell/StatusText.h"
#include "document/genPlanInfo.h"
#include "foundation/VixUtil.h"
#include "platform/BackdropSettings.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "view3d/LineRenderStrategy.h"
#include "view3d/OpenGLInfo.h"
#include "view3d/RenderDisplayLists.h"
#include "view3d/RenderJitter.h"
#include "view3d/RenderUtil.h"
#include "view3d/ui/RenderWindowState.h"
#include "view3d/camera.h"
#include "view3d/viewScene.h"

namespace {

// Keeps the hand-drawn strokes of the passes for the frame's overlay while
// it lives.
struct StrokeRecording {
    StrokeRecording()
    {
        gRecordStrokes = true;
        gRecordedStrokes.clear();
    }
    ~StrokeRecording()
    {
        gRecordStrokes = false;
        gRecordedStrokes.clear();
    }
    StrokeRecording(const StrokeRecording&) = delete;
    StrokeRecording& operator=(const StrokeRecording&) = delete;
};

} // namespace

int32_t Render3DWindow::getAccumulationPass() const
{
    return mState->accumulationPass;
}

bool Render3DWindow::accumulationAvailable() const
{
    const State& state = *mState;
    const int kind = state.multisample ? 0 : (state.options.doubleBuffer ? 2 : 1);
    try {
        return getOpenGLInfo().choice(kind).found != 0;
    } catch (const std::exception&) {
        return false;
    }
}

void Render3DWindow::readBackMatrices()
{
    State& state = *mState;
    glGetDoublev(GL_MODELVIEW_MATRIX, state.modelViewMatrix);
    glGetDoublev(GL_PROJECTION_MATRIX, state.projectionMatrix);
    glGetIntegerv(GL_VIEWPORT, state.viewportInts);
}

void Render3DWindow::drawBackground()
{
    if (drawsVectorView()) {
        drawVectorBackground();
        return;
    }
    const TovelView* view = getViewPtr();
    genPlanInfo* settings = view != nullptr ? view->getGenInfo() : nullptr;
    const rgbColor colour = settings != nullptr ? settings->get3DDisplay().getColor() : rgbColor(0, 0, 0);
    mState->background = colour;
    glClearColor(colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f, 0.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

std::array<float, 4> Render3DWindow::glassHouseFaceColour() const
{
    const TovelView* view = getViewPtr();
    const viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    const camera* eye = scene != nullptr ? scene->getCamera() : nullptr;
    if (eye == nullptr) {
        return {0.5f, 0.5f, 0.5f, 0.0f};
    }
    const camera::GlassHouseParams& glass = eye->getTechniqueBlocks().glassHouse;
    // OpenGL clamps the lightened colour to 1.
    return {glass.color.red + 0.5f, glass.color.green + 0.5f, glass.color.blue + 0.5f,
            toFloat(glass.opacity)};
}

void Render3DWindow::drawGlassHouseFrame()
{
    State& state = *mState;
    state.lights.disableAll();
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
    glDisable(GL_CLIP_PLANE2);
    drawBackground();
    applyClipPlanes();
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_MATERIAL);
    glMatrixMode(GL_MODELVIEW);
    glInitNames();
    glPushName(0);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDepthFunc(GL_LESS);
    glShadeModel(GL_FLAT);
    drawFaceLines(state.lists.translucentFaces, true);
    if (state.mainList == nullptr) {
        state.mainList = std::make_shared<DisplayList>();
        state.mainList->window = this;
    }
    if (state.listsChanged) {
        state.mainList->valid = 0;
    }
    compileOrCall(*state.mainList, [this] { drawGlassHouseFaces(); });
    drawSceneLineRecords();
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
    glDisable(GL_CLIP_PLANE2);
    applyClipPlanes();
    state.listsChanged = false;
}

void Render3DWindow::drawGlassHouseFaces()
{
    State& state = *mState;
    const uint32_t name = state.mainList != nullptr ? state.mainList->name : 0;
    state.triangleCounts.reset(name);
    drawFaceLines(state.lists.translucentFaces, false);
    glEnable(GL_BLEND);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_FALSE);
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT, GL_FILL);
    glDisable(GL_CULL_FACE);
    const std::array<float, 4> colour = glassHouseFaceColour();
    glColor4f(colour[0], colour[1], colour[2], colour[3]);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POLYGON_OFFSET_LINE);
    glPolygonOffset(1.0f, 1.0f);
    const bool names = sendsSelectionNames();
    for (Face* face : state.lists.translucentFaces) {
        if (face == nullptr) {
            continue;
        }
        if (names) {
            glPushName(static_cast<GLuint>(face->mListIndex));
        }
        glBegin(GL_POLYGON);
        for (const Location3& vertex : face->getVertices()) {
            glVertex3f(static_cast<float>(vertex.x), static_cast<float>(vertex.z), static_cast<float>(-vertex.y));
        }
        glEnd();
        if (names) {
            glPopName();
        }
    }
    state.triangleCounts.add(name, static_cast<int32_t>(state.lists.translucentFaces.size()));
    glDisable(GL_POLYGON_OFFSET_LINE);
    glDepthMask(GL_TRUE);
}

bool Render3DWindow::drawAccumulated(const std::function<bool()>& cancelled)
{
    State& state = *mState;
    glReadBuffer(state.options.doubleBuffer ? GL_BACK : GL_FRONT);
    if (mMode == 1) {
        clearToBackground();
        readBackMatrices();
    }
    const StrokeRecording recording;
    const int32_t n = accumulationPassCount(state.options.passes);
    if (n < 1) {
        return mMode == 1 ? (drawGlassHouseFrame(), true) : drawStandardFrame();
    }
    const float weight = 1.0f / static_cast<float>(n);
    glClear(GL_ACCUM_BUFFER_BIT);
    const JitterTable table = chooseJitterTable(n);
    const auto stopRequested = [&] { return cancelled ? cancelled() : isCancelRequested(); };
    for (int32_t i = 0; i < n; ++i) {
        const std::array<float, 2>& offset = table.entries[i];
        loadCameraMatrices(offset[0], offset[1]);
        state.accumulationPass = i;
        bool stop = false;
        if (mMode == 1) {
            drawGlassHouseFrame();
            stop = stopRequested();
        } else {
            stop = !drawStandardFrame() || stopRequested();
        }
        if (stop) {
            // The pass drawn stands in for the passes left out.
            callAccumulation(GL_ACCUM, static_cast<float>(n - i) * weight);
            callAccumulation(GL_RETURN, 1.0f);
            return false;
        }
        callAccumulation(GL_ACCUM, weight);
        if (!state.options.shadows) {
            setMainStatusText(smoothingProgressText(smoothingPercent(i, n)));
        }
    }
    callAccumulation(GL_RETURN, 1.0f);
    return true;
}
