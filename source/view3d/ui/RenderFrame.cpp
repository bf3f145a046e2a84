// The frame of a rendered 3D view: the renderer's default OpenGL state, the
// standard frame with its ambient light and sun, the pass over the face
// lists, and the emission of one face with its material; then the scene
// preparation that sorts the floors' faces into the face lists.
#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <memory>
#include <utility>

#include <GL/gl.h>

#include "document/genPlanInfo.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "foundation/devTrans3.h"
#include "foundation/transform3.h"
#include "platform/BackdropSettings.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "view3d/RenderScene.h"
#include "view3d/RenderTriangulation.h"
#include "view3d/RenderUtil.h"
#include "view3d/RenderVertexNormals.h"
#include "view3d/ui/RenderWindowState.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

namespace {

constexpr int kPrefUseWireFrame = 221;

// Vertices straight to OpenGL.
class GLVertexSink final : public RenderVertexSink {
public:
    void begin(bool triangles) override { glBegin(triangles ? GL_TRIANGLES : GL_POLYGON); }
    void vertex(const RenderVertex& vertex, bool withTexCoords) override
    {
        if (vertex.hasNormal != 0) {
            glNormal3f(vertex.normal[0], vertex.normal[1], vertex.normal[2]);
        }
        if (withTexCoords) {
            const float* uv = vertex.texCoords();
            glTexCoord2f(uv[0], uv[1]);
        }
        glVertex3f(vertex.position[0], vertex.position[1], vertex.position[2]);
    }
    void end() override { glEnd(); }
};

GLenum polygonModeOf(int32_t code)
{
    switch (code) {
    case 1: return GL_POINT;
    case 2: return GL_LINE;
    default: return GL_FILL;
    }
}

// The unit normal of a face, computed from its vertices when the face has
// none yet.
Vector3 unitFaceNormal(const Face& face)
{
    const Vector3& stored = face.getNormal();
    if (stored.isNormalized() && stored.length != 0.0) {
        return stored.unitVector();
    }
    return face.computeNormal();
}

// The frame's totals: what its lists hold and what it drew outside them.
void countFrameFaces(Render3DWindow::State& state)
{
    state.triangles = state.triangleCounts.total();
    state.surfaces = state.surfaceCounts.total();
}

} // namespace

bool Render3DWindow::isLightingOn() const
{
    return !drawsVectorView() && mState->options.lighting;
}

void Render3DWindow::setupGLState()
{
    State& state = *mState;
    RenderOptions& options = state.options;
    glDisable(GL_DITHER);
    setBaseDrawState();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (mMode == 6) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.0f, 1.0f);
    } else if (mMode == 7 || mMode == 8) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 2.0f);
    }
    if (mMode == 8) {
        options.textures = false;
        options.lighting = false;
        options.smoothShading = false;
        options.useTriangles = false;
        options.shadows = false;
    } else {
        options.lighting = true;
        options.smoothShading = true;
    }
    state.frontPolygonMode = options.wireframe ? 2 : 3;
    if (state.backPolygonMode == 0) {
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
    } else if (state.frontPolygonMode == 0) {
        glCullFace(GL_FRONT);
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
    glPolygonMode(GL_FRONT, polygonModeOf(state.frontPolygonMode));
    glPolygonMode(GL_BACK, polygonModeOf(state.backPolygonMode));
    glShadeModel(options.smoothShading ? GL_SMOOTH : GL_FLAT);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDepthFunc(GL_LESS);
    const OpenGLVersion version = currentOpenGLVersion();
    if (isLightingOn()) {
        glEnable(GL_LIGHTING);
        if (version >= OpenGLVersion(1, 2)) {
            glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
        }
    } else {
        glDisable(GL_LIGHTING);
    }
    // Normals stay unit length whatever scale the camera's transform has.
    glEnable(GL_NORMALIZE);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_TEXTURE_2D);
    if (version >= OpenGLVersion(1, 3)) {
        if (state.multisample) {
            glEnable(GL_MULTISAMPLE);
        } else {
            glDisable(GL_MULTISAMPLE);
        }
    }
    if (options.fog) {
        const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
        glFogfv(GL_FOG_COLOR, grey);
        glEnable(GL_FOG);
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogf(GL_FOG_START, options.fogStart);
        glFogf(GL_FOG_END, options.fogEnd);
    } else {
        glDisable(GL_FOG);
    }
}

void Render3DWindow::loadCameraMatrices(float jitterX, float jitterY)
{
    TovelView* view = getViewPtr();
    if (view == nullptr) {
        return;
    }
    const devTrans3& transform = view->getDevTrans3();
    // The projection: device pixels (y down) from the view's screen and
    // projection matrices, deep enough for the whole scene.
    BoundingBox scene;
    const viewScene* shown = view->getViewScene();
    const bool bounded = shown != nullptr && shown->getExtents(scene);
    // The drawn rectangle of the device: the whole client area, or the
    // damaged part a partial repaint draws.
    const std::array<int32_t, 8>& viewport = mState->viewport;
    loadViewProjection(transform, viewport[0], viewport[7] - viewport[1], viewport[2], viewport[7] - viewport[3],
                       projectionDepthRange(transform, bounded ? &scene : nullptr), jitterX, jitterY);
    loadModelView(transform.getView());
}

bool Render3DWindow::drawScene()
{
    State& state = *mState;
    if (state.drawingScene) {
        return false;
    }
    const struct DrawingFlag {
        bool& flag;
        explicit DrawingFlag(bool& f) : flag(f) { flag = true; }
        ~DrawingFlag() { flag = false; }
    } drawing(state.drawingScene);
    loadCameraMatrices();
    if (state.options.passes > 0 && accumulationAvailable()) {
        return drawAccumulated();
    }
    if (mMode == 1) {
        clearToBackground();
        readBackMatrices();
        drawGlassHouseFrame();
        return true;
    }
    return drawStandardFrame();
}

rgbColor Render3DWindow::frameBackground() const
{
    if (drawsVectorView()) {
        return WindUtilState::getBackgroundColor();
    }
    const TovelView* view = getViewPtr();
    genPlanInfo* settings = view != nullptr ? view->getGenInfo() : nullptr;
    return settings != nullptr ? settings->get3DDisplay().getColor() : rgbColor(0, 0, 0);
}

void Render3DWindow::clearToBackground()
{
    const TovelView* view = getViewPtr();
    const viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    rgbColor colour = WindUtilState::getBackgroundColor();
    if (scene != nullptr && scene->hasPerspectiveCamera()) {
        genPlanInfo* settings = view->getGenInfo();
        colour = settings != nullptr ? settings->get3DDisplay().getColor() : rgbColor(0, 0, 0);
    }
    glClearColor(colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f, 0.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool Render3DWindow::drawStandardFrame()
{
    State& state = *mState;
    glGetDoublev(GL_MODELVIEW_MATRIX, state.modelViewMatrix);
    glGetDoublev(GL_PROJECTION_MATRIX, state.projectionMatrix);
    glGetIntegerv(GL_VIEWPORT, state.viewportInts);
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
    glDisable(GL_CLIP_PLANE2);
    // The background over the whole frame: the plan's 3D background (its
    // sky colour) behind a rendered model, black for a plan without
    // settings; the drawing background behind the vector view's lines.
    state.background = frameBackground();
    glClearColor(state.background.red / 255.0f, state.background.green / 255.0f, state.background.blue / 255.0f,
                 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!drawBackdrop() && drawsVectorView()) {
        drawVectorBackground();
    }
    drawCADOverlay(true);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (mMode == 8) {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    }
    applyClipPlanes();
    const std::array<float, 4> ambient = ambientLight();
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient.data());
    if (isLightingOn()) {
        state.lights.setupAll(state.options.attenuation);
    } else {
        state.lights.disableAll();
    }
    loadTextures();
    if (state.options.shadows && isLightingOn()) {
        if (!drawShadowedFrame()) {
            return false;
        }
    } else {
        drawScenePass();
    }
    if (mMode == 8) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    drawCADOverlay(false);
    return true;
}

void Render3DWindow::drawScenePass()
{
    drawFaceLists();
    drawVectorLines();
    mState->listsChanged = false;
    glFinish();
}

void Render3DWindow::drawFaceLists()
{
    State& state = *mState;
    glMatrixMode(GL_MODELVIEW);
    glInitNames();
    glPushName(0);
    const auto resetCaches = [&state] {
        state.lastMaterial = -999;
        state.lastTexture = -999;
    };
    resetCaches();
    // What the lists hold stays counted under their names; drawing outside
    // them is counted again each pass.
    if (state.options.displayLists) {
        state.triangleCounts.reset(0);
        state.surfaceCounts.reset(0);
    } else {
        state.triangleCounts.clear();
        state.surfaceCounts.clear();
    }
    state.compilingList = 0;
    drawFaceGroup(state.lists.opaqueFaces, 0);
    drawFaceGroup(state.lists.texturedFaces, 1);
    resetCaches();
    if (state.options.showImages) {
        drawImageFaces();
    }
    resetCaches();
    const bool blend = state.options.transparency;
    if (blend) {
        GLboolean blending = GL_FALSE;
        glGetBooleanv(GL_BLEND, &blending);
        if (blending == GL_TRUE) {
            countFrameFaces(state);
            return;
        }
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    }
    drawTexturedFaceList(state.lists.translucentTexturedFaces);
    drawPlainFaceList(state.lists.translucentFaces);
    if (blend) {
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
        glDepthMask(GL_TRUE);
    }
    countFrameFaces(state);
}

bool Render3DWindow::sendsSelectionNames() const
{
    // A name between the faces of a display list keeps the driver from
    // joining their triangles into one draw (a list of names replays several
    // times slower than the faces sent directly), so lists hold no names.
    // Drawing for picking by selection names draws with lists off.
    return mState->compilingList == 0;
}

void Render3DWindow::drawPlainFaceList(const std::vector<Face*>& faces)
{
    glDisable(GL_TEXTURE_2D);
    const bool names = sendsSelectionNames();
    for (Face* face : faces) {
        if (names) {
            glPushName(static_cast<GLuint>(face->mListIndex));
        }
        const int32_t material = faceMaterialNumber(*face);
        drawFace(*face, material, -1, false, false);
        if (isTwoSidedFace(*face)) {
            drawFace(*face, material, -1, false, true);
        }
        if (names) {
            glPopName();
        }
    }
}

void Render3DWindow::drawTexturedFaceList(const std::vector<Face*>& faces)
{
    glEnable(GL_TEXTURE_2D);
    const bool names = sendsSelectionNames();
    for (Face* face : faces) {
        if (names) {
            glPushName(static_cast<GLuint>(face->mListIndex));
        }
        const int32_t material = faceMaterialNumber(*face);
        drawFace(*face, material, face->mMaterialIndex, false, false);
        if (isTwoSidedFace(*face)) {
            drawFace(*face, material, face->mMaterialIndex, false, true);
        }
        if (names) {
            glPopName();
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_ALPHA_TEST);
    mState->lastTexture = -999;
    glDisable(GL_TEXTURE_2D);
}

void Render3DWindow::setMaterial(int32_t material, bool textured, float emission)
{
    State& state = *mState;
    if (material == state.lastMaterial && emission < 0.0f) {
        return;
    }
    const OglMaterial& chosen = state.materials.find(material);
    if (!isLightingOn() || (state.frontPolygonMode != 3 && state.backPolygonMode != 3)) {
        glColor3f(chosen.colour[0], chosen.colour[1], chosen.colour[2]);
    } else {
        const GLMaterialParams params = GLMaterialParams::build(chosen, textured, state.emissionPass ? emission : 0.0f);
        for (const auto& [side, mode] : {std::pair{GL_FRONT, state.frontPolygonMode}, {GL_BACK, state.backPolygonMode}}) {
            if (mode != 3) {
                continue;
            }
            glMaterialfv(side, GL_DIFFUSE, params.diffuse);
            glMaterialfv(side, GL_AMBIENT, params.ambient);
            glMaterialfv(side, GL_SPECULAR, params.specular);
            glMaterialfv(side, GL_EMISSION, params.emission);
            glMateriali(side, GL_SHININESS, std::clamp(params.shininess, 0, 128));
        }
    }
    state.lastMaterial = material;
}

void Render3DWindow::setFaceMaterial(const Face& face, int32_t material, bool textured)
{
    const FaceMaterialChoice choice =
        chooseFaceMaterial(face, material, mState->interior, mState->options.sunlight,
                           face.mKind == 26 && nearestLightIsOn(face));
    setMaterial(choice.material, textured, choice.emission);
}

void Render3DWindow::drawFace(Face& face, int32_t material, int32_t texture, bool triangulate, bool reversed)
{
    State& state = *mState;
    TovelView* view = getViewPtr();
    if (view == nullptr || view->getViewScene() == nullptr) {
        return;
    }
    if (drawsVectorView()) {
        state.textureCoordinates = false;
        if (reversed && face.hasFlag(16) && !face.hasFlag(13)) {
            return;
        }
        const rgbColor colour = WindUtilState::getBackgroundColor();
        glColor3d(colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0);
    } else {
        // A face whose material's texture is loaded draws with the texture
        // over a white material; others draw in their material's colour.
        state.textureCoordinates = texture >= 0 && bindMaterialTexture(texture);
        setFaceMaterial(face, material, state.textureCoordinates);
    }
    const int32_t n = face.getVertexCount();
    if (n < 3) {
        return;
    }
    std::vector<RenderVertex> vertices(static_cast<size_t>(n));
    const Vector3 normal = unitFaceNormal(face);
    const double sign = reversed ? -1.0 : 1.0;
    float glNormal[3] = {static_cast<float>(sign * normal.dx), static_cast<float>(sign * normal.dy),
                         static_cast<float>(sign * normal.dz)};
    toGlAxes(glNormal);
    // Polygons cut into triangles are cut in their own plane.
    const bool planeCoordinates = !drawsVectorView() && !state.textureCoordinates && n > 4;
    std::vector<std::array<float, 2>> plane;
    if (planeCoordinates) {
        plane = facePlaneCoordinates(face, normal, 20.0);
    }
    std::vector<std::array<float, 2>> textureUV;
    // The triangulation cuts polygons in the plane of their texture
    // coordinates, with the vertices counter-clockwise: a mapping that runs
    // them the other way is sent mirrored in u and mirrored back by the
    // texture matrix.
    bool mirroredU = false;
    if (state.textureCoordinates) {
        faceTextureCoordinates(face, texture, textureUV);
        if (n > 4) {
            double area = 0.0;
            for (int32_t i = 0; i < n; ++i) {
                const auto& a = textureUV[static_cast<size_t>(reversed ? n - 1 - i : i)];
                const int32_t next = (i + 1) % n;
                const auto& b = textureUV[static_cast<size_t>(reversed ? n - 1 - next : next)];
                area += static_cast<double>(a[0]) * b[1] - static_cast<double>(b[0]) * a[1];
            }
            mirroredU = area < 0.0;
        }
    }
    // Smooth faces take each corner's normal averaged with the faces round
    // it in their floor's model.
    plan3D* smoothModel = nullptr;
    if (!drawsVectorView() && state.options.smoothFaces && face.hasFlag(Face::kNeighboursValid) && face.mFloor >= 0 &&
        static_cast<size_t>(face.mFloor) < state.floorModels.size()) {
        smoothModel = state.floorModels[static_cast<size_t>(face.mFloor)];
    }
    for (int32_t i = 0; i < n; ++i) {
        const int32_t k = reversed ? n - 1 - i : i;
        const Location3& point = face.getVertices()[static_cast<size_t>(k)];
        float position[3] = {static_cast<float>(point.x), static_cast<float>(point.y), static_cast<float>(point.z)};
        toGlAxes(position);
        RenderVertex& vertex = vertices[static_cast<size_t>(i)];
        vertex.setPosition(position[0], position[1], position[2]);
        if (smoothModel != nullptr) {
            const std::array<float, 3> corner = computeVertexNormal(face, reversed, k, smoothModel->getFaces());
            vertex.setNormal(corner[0], corner[1], corner[2]);
        } else if (!drawsVectorView()) {
            vertex.setNormal(glNormal[0], glNormal[1], glNormal[2]);
        }
        if (state.textureCoordinates) {
            const std::array<float, 2>& uv = textureUV[static_cast<size_t>(k)];
            vertex.setTexCoords(mirroredU ? -uv[0] : uv[0], uv[1]);
        } else if (planeCoordinates) {
            const std::array<float, 2>& uv = plane[static_cast<size_t>(k)];
            vertex.setTexCoords(reversed ? -uv[0] : uv[0], uv[1]);
        }
    }
    TriangleSettings settings;
    settings.maxTriangleSize = state.options.maxTriangleSize;
    settings.unitInch = gRoundUnitsPerInch;
    settings.texCoords = state.textureCoordinates;
    settings.wireFrame = getPrefMgr().getFlag(kPrefUseWireFrame);
    GLVertexSink sink;
    uint32_t count = 0;
    if (mirroredU) {
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glScalef(-1.0f, 1.0f, 1.0f);
        glMatrixMode(GL_MODELVIEW);
    }
    const bool sent = emitPolygon(sink, settings, vertices.data(), n, triangulate, &count);
    if (mirroredU) {
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
    }
    state.triangleCounts.addToCompilingList(static_cast<int32_t>(count));
    if (sent && !reversed) {
        state.surfaceCounts.addToCompilingList(1);
    }
}
