// The edge lines a rendered view draws over its faces: the vector view's
// plain lines (through display lists), the hand-drawn strokes of the
// watercolor and line-drawing techniques, silhouettes, and the section lines
// of elevations.
#include <GL/gl.h>

#include <wx/timer.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/GeometryMath.h"
#include "foundation/devTrans3.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "view3d/GLEntryPoints.h"
#include "view3d/LineRenderStrategy.h"
#include "view3d/Render3DContext.h"
#include "view3d/RenderContextScope.h"
#include "view3d/RenderLineSetups.h"
#include "view3d/RenderUtil.h"
#include "view3d/ui/RenderWindowState.h"
#include "view3d/camera.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"


namespace {

constexpr int kQualityTimerMs = 1000;
constexpr int32_t kLineCancelStride = 1000;
constexpr int32_t kEdgeLineGroup = 2;
// Normals within this of zero count as seen edge-on.
constexpr double kEdgeOnTolerance = 1.1920929e-6;

// Pushes OpenGL attributes and pops them at its end.
struct GLAttributeScope {
    explicit GLAttributeScope(GLbitfield mask) { glPushAttrib(mask); }
    ~GLAttributeScope() { glPopAttrib(); }
    GLAttributeScope(const GLAttributeScope&) = delete;
    GLAttributeScope& operator=(const GLAttributeScope&) = delete;
};

class QualityTimer final : public wxTimer {
public:
    explicit QualityTimer(Render3DWindow& window) : mWindow(window) {}
    void Notify() override { mWindow.onTimer(Render3DWindow::kQualityTimer); }

private:
    Render3DWindow& mWindow;
};

Location3 scaledNormal(const Vector3& normal)
{
    if (normal.isNormalized()) {
        return Location3(normal.dx * normal.length, normal.dy * normal.length, normal.dz * normal.length);
    }
    return Location3(normal.dx, normal.dy, normal.dz);
}

Location3 unitTowards(const Location3& from, const Location3& to)
{
    Location3 d(to.x - from.x, to.y - from.y, to.z - from.z);
    const double length = d.magnitude();
    return length > 0.0 ? Location3(d.x / length, d.y / length, d.z / length) : d;
}

} // namespace

bool Render3DWindow::isQualityTimerRunning() const
{
    return mState->qualityTimer != nullptr && mState->qualityTimer->IsRunning();
}

int32_t Render3DWindow::getLineFacesDrawn() const
{
    return mState->lineFacesDrawn;
}

void Render3DWindow::invalidateLineLists()
{
    for (const std::shared_ptr<DisplayList>& list : mState->listGroups[static_cast<size_t>(kEdgeLineGroup)]) {
        list->valid = 0;
    }
}

void Render3DWindow::onTimer(int id)
{
    if (id != kQualityTimer) {
        return;
    }
    if (mState->qualityTimer != nullptr) {
        mState->qualityTimer->Stop();
    }
    // A camera still moving by a held key repaints anyway; the lists are
    // rebuilt once it stands still.
    if (isSpinning() || isNavigationDragActive()) {
        return;
    }
    invalidateLineLists();
    refreshWindow();
}

void Render3DWindow::drawVectorLines()
{
    State& state = *mState;
    if (mMode != 6 && mMode != 7 && mMode != 8) {
        return;
    }
    {
        // The width factor the render context would give lines now.
        const Render3DContext probe;
        const TovelView* view = getViewPtr();
        const double factor = view != nullptr && view->getViewScene() != nullptr ? probe.getLineWeightScale() : 1.0;
        if (!nearlyEqual(factor, state.lastLineWidth, 1000.0)) {
            const std::vector<std::shared_ptr<DisplayList>>& lines =
                state.listGroups[static_cast<size_t>(kEdgeLineGroup)];
            const bool compiled = std::any_of(lines.begin(), lines.end(),
                                              [](const std::shared_ptr<DisplayList>& list) { return list->valid != 0; });
            if (compiled) {
                if (state.qualityTimer == nullptr) {
                    state.qualityTimer = std::make_shared<QualityTimer>(*this);
                }
                state.qualityTimer->StartOnce(kQualityTimerMs);
            }
        }
        state.lastLineWidth = factor;
    }
    glDisable(GL_TEXTURE_2D);
    if (mMode == 6) {
        drawFaceGroup(state.lists.opaqueFaces, kEdgeLineGroup);
    } else {
        drawFaceLines(state.lists.opaqueFaces, false);
    }
    drawFaceLines(state.lists.opaqueFaces, true);
    drawSceneLineRecords();
    glEnable(GL_TEXTURE_2D);
}

bool Render3DWindow::drawFaceLines(const std::vector<Face*>& faces, bool silhouettesOnly,
                                   const std::function<bool()>& cancelled)
{
    State& state = *mState;
    state.lineFacesDrawn = 0;
    // Lines carry no normals: they are drawn in their own colour (the scope
    // ends after the context, which draws what its strategy still holds).
    const GLAttributeScope unlit(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDepthFunc(GL_LEQUAL);
    Render3DContext context;
    TovelView* view = getViewPtr();
    context.setTarget(view);
    const viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    LineViewState seen;
    std::copy(std::begin(state.viewportInts), std::end(state.viewportInts), seen.viewport.begin());
    std::copy(std::begin(state.modelViewMatrix), std::end(state.modelViewMatrix), seen.modelView.begin());
    std::copy(std::begin(state.projectionMatrix), std::end(state.projectionMatrix), seen.projection.begin());
    const std::unique_ptr<Render3DContextLineSetup> setup =
        makeLineSetup(mMode, scene != nullptr ? scene->getCamera() : nullptr, seen);
    if (setup == nullptr && mMode != 6) {
        return true;
    }
    if (setup != nullptr) {
        setup->applyTo(context);
    }
    const bool queries = isHandDrawnTechnique() && currentOpenGLVersion() >= OpenGLVersion(1, 5);
    const bool names = sendsSelectionNames();
    for (size_t i = 0; i < faces.size(); ++i) {
        if (i % kLineCancelStride == 0 && (cancelled ? cancelled() : isCancelRequested())) {
            return false;
        }
        Face* face = faces[i];
        if (face == nullptr || (queries && isFaceOccluded(*face))) {
            continue;
        }
        const size_t floor = face->mFloor >= 0 ? static_cast<size_t>(face->mFloor) : state.floorModels.size();
        plan3D* model = floor < state.floorModels.size() ? state.floorModels[floor] : nullptr;
        if (names) {
            glPushName(static_cast<GLuint>(face->mListIndex));
        }
        drawFaceEdges(context, *face, model != nullptr ? &model->getFaces() : nullptr, silhouettesOnly);
        if (names) {
            glPopName();
        }
        ++state.lineFacesDrawn;
    }
    return true;
}

bool Render3DWindow::isFaceOccluded(Face& face)
{
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    GLuint query = 0;
    glGenQueries(1, &query);
    const int32_t samples = countPassingSamples(query, [&] {
        drawFace(face, -1, -1, false, false);
        if (mState->crossSectionAxis == 6 && isTwoSidedFace(face)) {
            drawFace(face, -1, -1, false, true);
        }
    });
    glDeleteQueries(1, &query);
    glPopAttrib();
    return samples == 0;
}

void Render3DWindow::drawFaceEdges(Render3DContext& context, Face& face,
                                   const std::vector<std::unique_ptr<Face>>* model, bool silhouettesOnly)
{
    TovelView* view = getViewPtr();
    viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    if (scene == nullptr) {
        return;
    }
    if (silhouettesOnly) {
        if (!face.hasFlag(Face::kNeighboursValid) || face.getVertices().empty()) {
            return;
        }
        const camera* eye = scene->getCamera();
        Location3 e;
        if (eye == nullptr || !eye->isPerspective()) {
            e = view->getDevTrans3().getViewDirection();
        } else {
            e = unitTowards(face.getVertices().front(), eye->getEyeLocation());
        }
        const double m = scaledNormal(face.getNormal()).dot(e);
        const std::vector<int32_t>& adjacent = face.getAdjacent();
        const size_t flagged = std::min(adjacent.size(), static_cast<size_t>(Face::kFlaggedEdges));
        for (size_t i = 0; i < flagged && model != nullptr; ++i) {
            const int32_t across = adjacent[i];
            if (across < 0 || static_cast<size_t>(across) >= model->size()) {
                continue;
            }
            const Face* neighbour = (*model)[static_cast<size_t>(across)].get();
            if (neighbour == nullptr) {
                continue;
            }
            if (neighbour->getFlag(0) != 0) {
                face.setEdgeDrawn(static_cast<int32_t>(i), false);
                continue;
            }
            const double u = scaledNormal(neighbour->getNormal()).dot(e);
            bool silhouette = false;
            if (mMode == 1) {
                silhouette = m > 0.0 && u < 0.0;
            } else {
                silhouette = (m >= 0.0) != (u >= 0.0) || std::fabs(m) < kEdgeOnTolerance ||
                             std::fabs(u) < kEdgeOnTolerance;
            }
            face.setEdgeDrawn(static_cast<int32_t>(i), silhouette);
        }
    }
    scene->drawFaceEdges(face, view, context, mMode == 1, silhouettesOnly);
}

void Render3DWindow::drawSceneLineRecords()
{
    TovelView* view = getViewPtr();
    viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    if (scene == nullptr) {
        return;
    }
    std::vector<viewScene::ClipPlaneRecord>& records = scene->getClipPlanes();
    const bool any = std::any_of(records.begin(), records.end(),
                                 [](const viewScene::ClipPlaneRecord& record) { return !record.segments.empty(); });
    if (!any) {
        return;
    }
    const GLAttributeScope unlit(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    Render3DContext context;
    context.setTarget(view);
    const bool names = sendsSelectionNames();
    for (const viewScene::ClipPlaneRecord& record : records) {
        for (const viewScene::SectionSegment& segment : record.segments) {
            if (segment.face == nullptr) {
                continue;
            }
            if (names) {
                glPushName(static_cast<GLuint>(segment.face->mListIndex));
            }
            scene->drawEdgeLine(*segment.face, context, segment.start, segment.end);
            if (names) {
                glPopName();
            }
        }
    }
}
