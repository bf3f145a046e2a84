// Stencil shadows: occluders and shadow lights (the window's shadow manager),
// the shadow volumes drawn into the stencil buffer and the lit passes.
#include "view3d/RenderShadows.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <GL/gl.h>
#include <GL/glu.h>

#include "shell/StatusText.h"
#include "document/Document.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "host/TickCount.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "symbols/baseSymbol.h"
#include "view3d/Face.h"
#include "view3d/OpenglLight.h"
#include "view3d/RenderContextScope.h"
#include "view3d/RenderMaterials.h"
#include "view3d/RenderOptions.h"
#include "view3d/RenderScene.h"
#include "view3d/RenderUtil.h"
#include "view3d/ui/RenderWindowState.h"

namespace {

constexpr int kShadowingText = 2881;
constexpr int kShadowSmoothingText = 2882;
constexpr int kShadowObjectsText = 2884;
constexpr int kShadowCompleteText = 2886;
// Progress and the cancel test come at most this often (ms).
constexpr int32_t kShadowProgressMs = 100;
// Corners closer than this in every coordinate are one point.
constexpr float kShadowPointMatch = 0.001f;
// The window depth of the plane that closes volumes at the camera.
constexpr double kNearCapDepth = 0.01;
// The bit of a symbol's flag word that makes it cast shadows outdoors.
constexpr uint32_t kSymbolCastsShadows = 0x40000;
constexpr float kSoftShadowDirectionStep = 0.01f;
constexpr float kSoftShadowPositionStep = 2.0f;

using Point3 = std::array<float, 3>;
using Point3d = std::array<double, 3>;

Point3 glPointOf(const Location3& p)
{
    Point3 out{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
    toGlAxes(out.data());
    return out;
}

bool nearlyEqualShadowPoints(const Point3& a, const Point3& b)
{
    return std::fabs(a[0] - b[0]) < kShadowPointMatch && std::fabs(a[1] - b[1]) < kShadowPointMatch &&
           std::fabs(a[2] - b[2]) < kShadowPointMatch;
}

bool isZeroShadowVector(const Point3& v)
{
    return nearlyEqualShadowPoints(v, Point3{0.0f, 0.0f, 0.0f});
}

void normalizeShadowVector(Point3& v)
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0.0f) {
        v = {v[0] / length, v[1] / length, v[2] / length};
    }
}

bool isTwoSidedOccluder(const Face& face)
{
    return face.hasFlag(Face::kTwoSided) || face.hasFlag(Face::kPickBothSides);
}

bool neverCastsByKind(const Face& face)
{
    if (face.hasFlag(Face::kHiddenUnfiltered)) {
        return true;
    }
    switch (face.mKind) {
    case 25: case 26: case 27: case 30: case 33: case 45: case 50: case 64: case 84: case 90: case 99:
    case 101: case 102: case 113:
        return true;
    default:
        return face.hasFlag(Face::kSpecialPen);
    }
}

bool alwaysCastsByKind(const Face& face)
{
    switch (face.mKind) {
    case 51: case 52: case 62: case 63: case 70: case 75: case 76: case 94: case 95: case 96: case 97: case 98:
    case 112:
        return true;
    default:
        return false;
    }
}

void vertexOf(const Point3& p)
{
    glVertex3f(p[0], p[1], p[2]);
}

void vertexOf(const Point3d& p)
{
    glVertex3d(p[0], p[1], p[2]);
}

void setLightColour(uint32_t glLight, float ambient, float shine)
{
    const auto light = static_cast<GLenum>(glLight);
    const float black[4] = {ambient, ambient, ambient, 1.0f};
    const float colour[4] = {shine, shine, shine, 1.0f};
    glLightfv(light, GL_AMBIENT, black);
    glLightfv(light, GL_DIFFUSE, colour);
    glLightfv(light, GL_SPECULAR, colour);
}

// Where the segment a..b meets the plane (a, b, c, d); false when it runs
// along it.
bool segmentMeetsPlane(const Point3d& a, const Point3d& b, const std::array<double, 4>& plane, Point3d& out)
{
    const double da = plane[0] * a[0] + plane[1] * a[1] + plane[2] * a[2] + plane[3];
    const double db = plane[0] * b[0] + plane[1] * b[1] + plane[2] * b[2] + plane[3];
    const double denominator = da - db;
    if (std::fabs(denominator) < 1e-12) {
        return false;
    }
    const double t = da / denominator;
    out = {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
    return true;
}

Point3d toDouble(const Point3& p)
{
    return {p[0], p[1], p[2]};
}

} // namespace

bool isShadowLight(const OpenglLight& light)
{
    return light.range >= 1.0f && light.on && light.enabled && light.intensity >= kDimmestShadowLight &&
           light.castsShadows;
}

bool isLightBehind(const OpenglLight& light, const std::array<float, 3>& centre, const std::array<float, 3>& normal)
{
    Point3 q{};
    if (light.isPositional()) {
        q = {light.position[0], light.position[1], light.position[2]};
    } else {
        q = {-10000.0f * light.direction[0], -10000.0f * light.direction[1], -10000.0f * light.direction[2]};
    }
    return (q[0] - centre[0]) * normal[0] + (q[1] - centre[1]) * normal[1] + (q[2] - centre[2]) * normal[2] < 0.0f;
}

bool isWithinLightRange(const OpenglLight& light, const Face& face)
{
    if (!light.isPositional()) {
        return true;
    }
    for (const Location3& vertex : face.getVertices()) {
        const Point3 p = glPointOf(vertex);
        const float dx = p[0] - light.position[0];
        const float dy = p[1] - light.position[1];
        const float dz = p[2] - light.position[2];
        if (std::sqrt(dx * dx + dy * dy + dz * dz) > light.range) {
            return false;
        }
    }
    return true;
}

std::array<float, 3> softShadowJitter(int32_t pass, float scale)
{
    if (pass < 0 || pass > 7) {
        return {0.0f, 0.0f, 0.0f};
    }
    return {(pass & 4) != 0 ? -scale : scale, (pass & 2) != 0 ? -scale : scale, (pass & 1) != 0 ? -scale : scale};
}

std::vector<uint32_t> shadowStencilBits(int32_t stencilBits, int32_t shadowLights, bool& saveMasks)
{
    saveMasks = stencilBits < shadowLights;
    std::vector<uint32_t> bits;
    uint32_t bit = 1;
    for (int32_t i = 0; i < shadowLights; ++i) {
        if (saveMasks && bit > 1) {
            bit = 1;
        }
        bits.push_back(bit);
        bit *= 2;
    }
    return bits;
}

std::string shadowProgressText(int32_t progressValue, int32_t occluderCount, int32_t lightEntries, int32_t passes,
                               int32_t accumulationPass)
{
    double done = 0.0;
    if (occluderCount > 0 && lightEntries > 0) {
        done = progressValue * 100.0 / occluderCount / lightEntries;
    }
    double percent = done;
    int text = kShadowingText;
    if (passes != 0) {
        percent = accumulationPass * 100.0 / passes + done / passes;
        text = kShadowSmoothingText;
    }
    return loadResourceString(text) + std::to_string(static_cast<long long>(std::lround(percent))) +
           loadResourceString(kShadowCompleteText);
}

// --- The manager ---------------------------------------------------------------------

ShadowManager::ShadowManager(Render3DWindow* window, int32_t lights, int32_t capacity)
    : m_oglview(window), options(window != nullptr ? &window->getOptions() : nullptr), maxl(lights), maxo(capacity)
{
    if (maxl < 1 || maxo < 1) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "maxl > 0 && maxo > 0");
    }
    occluders.resize(static_cast<size_t>(std::max(maxo, 0)));
}

ShadowManager::~ShadowManager() = default;

void ShadowManager::clearOccluders()
{
    for (auto& occluder : occluders) {
        occluder.reset();
    }
    occluderCount = 0;
}

bool ShadowManager::addOccluder(Face* face)
{
    if (face == nullptr || occluderCount >= maxo) {
        return false;
    }
    const int32_t n = face->getVertexCount();
    if (n <= 0) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "surf->getVertexCount() > 0");
        return false;
    }
    auto occluder = std::make_unique<ShadowOccluder>();
    occluder->face = face;
    float sum[3] = {0.0f, 0.0f, 0.0f};
    for (const Location3& p : face->getVertices()) {
        sum[0] += static_cast<float>(p.x);
        sum[1] += static_cast<float>(p.y);
        sum[2] += static_cast<float>(p.z);
    }
    occluder->centre = {sum[0] / n, sum[1] / n, sum[2] / n};
    toGlAxes(occluder->centre.data());
    const Vector3& normal = face->getNormal();
    occluder->normal = {static_cast<float>(normal.dx), static_cast<float>(normal.dy), static_cast<float>(normal.dz)};
    toGlAxes(occluder->normal.data());
    if (isZeroShadowVector(occluder->normal)) {
        return false;
    }
    occluders[size_t(occluderCount)] = std::move(occluder);
    ++occluderCount;
    return true;
}

bool ShadowManager::addLight(const OpenglLight* light)
{
    if (light == nullptr || light->glLight < 1 || static_cast<int32_t>(shadowLights.size()) >= maxl) {
        return false;
    }
    ShadowLight entry;
    // The copy shares the OpenGL light of the original: letting it go must
    // not switch that light off.
    entry.light = std::shared_ptr<OpenglLight>(new OpenglLight(*light), [](OpenglLight* copy) {
        copy->glLight = -1;
        delete copy;
    });
    entry.light->colour = {1.0f, 1.0f, 1.0f};
    shadowLights.push_back(std::move(entry));
    return true;
}

int32_t ShadowManager::countShadowLights() const
{
    return static_cast<int32_t>(std::count_if(shadowLights.begin(), shadowLights.end(),
                                              [](const ShadowLight& s) { return isShadowLight(*s.light); }));
}

int32_t ShadowManager::firstShadowLight() const
{
    for (size_t i = 0; i < shadowLights.size(); ++i) {
        if (isShadowLight(*shadowLights[i].light)) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

bool ShadowManager::castsShadowFor(const ShadowOccluder* occluder, const ShadowLight& light) const
{
    if (occluder == nullptr || occluder->face == nullptr) {
        return false;
    }
    const bool behind = isLightBehind(*light.light, occluder->centre, occluder->normal);
    return (isTwoSidedOccluder(*occluder->face) || !behind) && isWithinLightRange(*light.light, *occluder->face);
}

bool ShadowManager::prepareLight(ShadowLight& entry)
{
    entry.m_buffer.reset();
    const OpenglLight& light = *entry.light;
    directional = !light.isPositional();
    const bool soft = options != nullptr && options->passes != 0 && options->softShadows;
    const int32_t pass = m_oglview != nullptr ? m_oglview->getAccumulationPass() : 0;
    if (directional) {
        lightDirection = {light.direction[0], light.direction[1], light.direction[2]};
        normalizeShadowVector(lightDirection);
        if (soft) {
            const Point3 jitter = softShadowJitter(pass, kSoftShadowDirectionStep);
            for (int i = 0; i < 3; ++i) {
                lightDirection[size_t(i)] += jitter[size_t(i)];
            }
        }
    } else {
        lightPosition = {light.position[0], light.position[1], light.position[2]};
        if (soft) {
            const Point3 jitter = softShadowJitter(pass, kSoftShadowPositionStep);
            for (int i = 0; i < 3; ++i) {
                lightPosition[size_t(i)] += jitter[size_t(i)];
            }
        }
    }
    return true;
}

void ShadowManager::drawScene(int32_t)
{
    if (m_oglview == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "m_oglview != NULL");
        return;
    }
    m_oglview->drawScenePass();
}

bool ShadowManager::drawFrame(int32_t accumulationPass)
{
    const bool transparency = options != nullptr && options->transparency;
    if (m_oglview != nullptr) {
        m_oglview->setAccumulationPass(accumulationPass);
    }
    bool ok = prepareFrame();
    if (ok) {
        ok = drawShadowedLights();
    }
    glEnable(GL_LIGHTING);
    glDisable(GL_STENCIL_TEST);
    if (ok && options != nullptr && options->showShadowVolumes) {
        ok = drawAllVolumes();
    }
    if (ok && options != nullptr && options->showShadowLines) {
        ok = drawShadowLines();
    }
    if (ok && options != nullptr && options->showShadowBuffers) {
        ok = drawShadowBuffers();
    }
    if (options != nullptr) {
        options->transparency = transparency;
    }
    return ok;
}

bool ShadowManager::prepareFrame()
{
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, frameViewport);
    const int32_t x = frameViewport[0];
    const int32_t y = frameViewport[1];
    const int32_t w = frameViewport[2];
    const int32_t h = frameViewport[3];
    if (w <= 9 || h <= 9) {
        return false;
    }
    const double windowPoints[4][2] = {{double(x), double(y)},
                                       {double(x), double(y + h)},
                                       {double(x + w), double(y + h)},
                                       {double(x + w), double(y)}};
    for (int i = 0; i < 4; ++i) {
        Point3d& c = nearCorners[size_t(i)];
        gluUnProject(windowPoints[i][0], windowPoints[i][1], kNearCapDepth, modelView, projection, frameViewport,
                     &c[0], &c[1], &c[2]);
    }
    const Point3d& c0 = nearCorners[0];
    const Point3d& c1 = nearCorners[1];
    const Point3d& c2 = nearCorners[2];
    nearCentre = {(c0[0] + c2[0]) / 2.0, (c0[1] + c2[1]) / 2.0, (c0[2] + c2[2]) / 2.0};
    const Point3d a{c0[0] - c1[0], c0[1] - c1[1], c0[2] - c1[2]};
    const Point3d b{c1[0] - c2[0], c1[1] - c2[1], c1[2] - c2[2]};
    Point3d n{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (length > 0.0) {
        n = {n[0] / length, n[1] / length, n[2] / length};
    }
    nearNormal = n;
    nearPlane = {n[0], n[1], n[2], -(n[0] * c0[0] + n[1] * c0[1] + n[2] * c0[2])};
    GLint stencil = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    const int32_t lights = countShadowLights();
    if (stencil <= 0 || lights <= 0) {
        return false;
    }
    lightBits = shadowStencilBits(stencil, lights, saveMasks);
    bufferWidth = w;
    bufferHeight = h;
    return bufferWidth > 0 && bufferHeight > 0;
}

bool ShadowManager::drawShadowedLights()
{
    if (!buildAllStencils()) {
        glClear(GL_DEPTH_BUFFER_BIT);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glEnable(GL_LIGHTING);
        glDisable(GL_STENCIL_TEST);
        return false;
    }
    const int32_t first = firstShadowLight();
    if (first < 0 || !drawFirstLight(shadowLights[size_t(first)])) {
        return false;
    }
    uint32_t bit = 2;
    for (size_t i = size_t(first) + 1; i < shadowLights.size(); ++i) {
        if (!isShadowLight(*shadowLights[i].light)) {
            continue;
        }
        if (!drawAdditiveLight(shadowLights[i], bit)) {
            return false;
        }
        bit *= 2;
    }
    return true;
}

bool ShadowManager::buildAllStencils()
{
    glStencilMask(~0u);
    glClear(GL_STENCIL_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    lightCounter = 0;
    uint32_t bit = 1;
    for (ShadowLight& light : shadowLights) {
        if (!isShadowLight(*light.light)) {
            continue;
        }
        if (!buildStencilForLight(light, bit)) {
            return false;
        }
        bit *= 2;
    }
    showProgress();
    return true;
}

bool ShadowManager::buildStencilForLight(ShadowLight& light, uint32_t bit)
{
    if (saveMasks && bit > 1) {
        glClear(GL_STENCIL_BUFFER_BIT);
        bit = 1;
    }
    ++lightCounter;
    prepareLight(light);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_LIGHTING);
    glClear(GL_DEPTH_BUFFER_BIT);
    drawScene(1);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(bit);
    glDisable(GL_CULL_FACE);
    uint32_t clock = host::getTickCount();
    bool result = true;
    for (int32_t k = 0; k < occluderCount; ++k) {
        progressValue = (lightCounter - 1) * occluderCount + k + 1;
        const ShadowOccluder* occluder = occluders[size_t(k)].get();
        if (!castsShadowFor(occluder, light)) {
            continue;
        }
        const uint32_t now = host::getTickCount();
        if (static_cast<int32_t>(now - clock) > kShadowProgressMs || now < clock) {
            clock = now;
            showProgress();
            if (m_oglview != nullptr && m_oglview->isCancelRequested()) {
                result = false;
                break;
            }
        }
        glDepthMask(GL_FALSE);
        glStencilFunc(GL_ALWAYS, 1, 1);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
        drawShadowVolume(light, *occluder);
        // Pixels already in shadow get the near plane's depth, so that later
        // volumes cannot flip them back: a light's shadow is the union of
        // its occluders' shadows.
        glDepthMask(GL_TRUE);
        coverShadowedPixels(bit);
    }
    glEnable(GL_CULL_FACE);
    if (light.m_buffer) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "!slight.m_buffer");
    }
    if (saveMasks && bufferWidth > 0 && bufferHeight > 0) {
        auto mask = std::make_shared<std::vector<uint8_t>>(size_t(bufferWidth) * size_t(bufferHeight));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, bufferWidth, bufferHeight, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, mask->data());
        light.m_buffer = std::move(mask);
    }
    return result;
}

bool ShadowManager::isBehindNearPlane(const std::array<float, 3>& p) const
{
    return (p[0] - nearCentre[0]) * nearNormal[0] + (p[1] - nearCentre[1]) * nearNormal[1] +
               (p[2] - nearCentre[2]) * nearNormal[2] <
           0.0;
}

bool ShadowManager::extrudeVertex(std::array<float, 3>& far, std::array<float, 3>& near, float distance)
{
    const auto inch = static_cast<float>(gRoundUnitsPerInch);
    if (directional) {
        normalizeShadowVector(lightDirection);
        for (size_t i = 0; i < 3; ++i) {
            far[i] = near[i] + distance * lightDirection[i];
            near[i] += lightDirection[i] * inch;
        }
        return true;
    }
    Point3 v{near[0] - lightPosition[0], near[1] - lightPosition[1], near[2] - lightPosition[2]};
    if (isZeroShadowVector(v)) {
        return false;
    }
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (size_t i = 0; i < 3; ++i) {
        far[i] = lightPosition[i] + v[i] * distance / length;
        near[i] += v[i] / length * 0.25f * inch;
    }
    return true;
}

bool ShadowManager::projectToNearPlane(std::array<double, 3>& out, const std::array<float, 3>& p) const
{
    const Point3d from = toDouble(p);
    const Point3d to{from[0] + 10.0 * nearNormal[0], from[1] + 10.0 * nearNormal[1], from[2] + 10.0 * nearNormal[2]};
    return segmentMeetsPlane(from, to, nearPlane, out);
}

bool ShadowManager::crossNearPlane(std::array<double, 3>& out, const std::array<float, 3>& a,
                                   const std::array<float, 3>& b) const
{
    return segmentMeetsPlane(toDouble(a), toDouble(b), nearPlane, out);
}

bool ShadowManager::drawClippedQuad(const std::array<std::array<float, 3>, 4>& corners, const std::array<bool, 4>& behind)
{
    std::vector<Point3d> front;
    std::vector<Point3d> back;
    for (size_t i = 0; i < 4; ++i) {
        const size_t j = (i + 1) % 4;
        if (behind[i]) {
            Point3d projected{};
            if (!projectToNearPlane(projected, corners[i])) {
                return false;
            }
            back.push_back(projected);
        } else {
            front.push_back(toDouble(corners[i]));
        }
        if (behind[i] != behind[j]) {
            Point3d crossing{};
            if (!crossNearPlane(crossing, corners[i], corners[j])) {
                return false;
            }
            front.push_back(crossing);
            back.push_back(crossing);
        }
    }
    const auto drawPart = [](const std::vector<Point3d>& points, float r, float g, float b) {
        if (points.size() < 3) {
            return;
        }
        glColor3f(r, g, b);
        glBegin(points.size() == 3 ? GL_TRIANGLES : points.size() == 4 ? GL_QUADS : GL_POLYGON);
        for (const Point3d& p : points) {
            vertexOf(p);
        }
        glEnd();
    };
    drawPart(front, 0.2f, 0.8f, 0.4f);
    drawPart(back, 1.0f, 0.8f, 0.4f);
    return true;
}

void ShadowManager::drawNearCap(const std::vector<std::array<float, 3>>& points, const std::vector<uint8_t>& flags,
                                uint8_t mask)
{
    const size_t n = points.size();
    if (n == 0) {
        return;
    }
    glColor3f(0.2f, 0.8f, 1.0f);
    glBegin(GL_POLYGON);
    size_t previous = n - 1;
    for (size_t i = 0; i < n; ++i) {
        if (flags[i] == 0) {
            continue;
        }
        Point3d p{};
        if ((flags[i] & mask) != (flags[previous] & mask) && crossNearPlane(p, points[previous], points[i])) {
            vertexOf(p);
        }
        if ((flags[i] & mask) != 0 && projectToNearPlane(p, points[i])) {
            vertexOf(p);
        }
        previous = i;
    }
    glEnd();
}

void ShadowManager::drawShadowVolume(const ShadowLight& light, const ShadowOccluder& occluder)
{
    const Face* face = occluder.face;
    if (face == nullptr) {
        return;
    }
    const bool flip =
        isTwoSidedOccluder(*face) && isLightBehind(*light.light, occluder.centre, occluder.normal);
    const size_t n = static_cast<size_t>(face->getVertexCount());
    std::vector<Point3> near(n);
    std::vector<Point3> far(n);
    std::vector<uint8_t> flags(n, 0);
    bool nearBehind = false;
    bool farBehind = false;
    const bool clip = options != nullptr && options->clipShadowVolumes;
    for (size_t i = 0; i < n; ++i) {
        near[i] = glPointOf(face->getVertices()[i]);
        if (!extrudeVertex(far[i], near[i], light.light->range)) {
            continue;
        }
        flags[i] = 1;
        if (clip) {
            if (isBehindNearPlane(near[i])) {
                flags[i] |= 2;
                nearBehind = true;
            }
            if (isBehindNearPlane(far[i])) {
                flags[i] |= 4;
                farBehind = true;
            }
        }
    }
    glDisable(GL_LIGHTING);
    for (size_t e = 0; e < n; ++e) {
        size_t i = e;
        size_t j = (e + 1) % n;
        if (flip) {
            std::swap(i, j);
        }
        if (flags[i] == 0 || flags[j] == 0 || nearlyEqualShadowPoints(near[i], near[j])) {
            continue;
        }
        const std::array<Point3, 4> quad{near[i], far[i], far[j], near[j]};
        const std::array<bool, 4> behind{(flags[i] & 2) != 0, (flags[i] & 4) != 0, (flags[j] & 4) != 0,
                                         (flags[j] & 2) != 0};
        if (behind[0] || behind[1] || behind[2] || behind[3]) {
            drawClippedQuad(quad, behind);
        } else {
            glColor3f(0.2f, 0.8f, 0.4f);
            glBegin(GL_QUADS);
            for (const Point3& p : quad) {
                vertexOf(p);
            }
            glEnd();
        }
    }
    if (farBehind) {
        drawNearCap(far, flags, 4);
    }
    if (nearBehind) {
        drawNearCap(near, flags, 2);
    }
    glEnable(GL_LIGHTING);
}

bool ShadowManager::drawNearQuad()
{
    glColor3f(0.2f, 0.8f, 0.8f);
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 0.0f, 1.0f);
    for (const Point3d& c : nearCorners) {
        vertexOf(c);
    }
    glEnd();
    glFlush();
    return true;
}

void ShadowManager::coverShadowedPixels(uint32_t bit)
{
    // Where the light's bit is set, whatever lies there.
    glStencilFunc(GL_LESS, 0, bit);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDepthFunc(GL_ALWAYS);
    drawNearQuad();
    glDepthFunc(GL_LESS);
}

bool ShadowManager::restoreMask(const std::vector<uint8_t>& mask)
{
    if (mask.empty() || bufferWidth <= 0 || bufferHeight <= 0 ||
        mask.size() < size_t(bufferWidth) * size_t(bufferHeight)) {
        return false;
    }
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, bufferWidth, 0, bufferHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRasterPos2i(0, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(bufferWidth, bufferHeight, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, mask.data());
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    return true;
}

void ShadowManager::lightOn(const ShadowLight& entry)
{
    const OpenglLight& light = *entry.light;
    glEnable(static_cast<GLenum>(light.glLight));
    setLightColour(static_cast<uint32_t>(light.glLight), 0.0f, light.intensity);
}

void ShadowManager::lightOff(const ShadowLight& entry)
{
    const OpenglLight& light = *entry.light;
    glDisable(static_cast<GLenum>(light.glLight));
    setLightColour(static_cast<uint32_t>(light.glLight), 0.0f, 0.0f);
}

void ShadowManager::baseLightsOnly()
{
    for (const ShadowLight& entry : shadowLights) {
        if (isShadowLight(*entry.light)) {
            lightOff(entry);
        } else {
            lightOn(entry);
        }
    }
}

bool ShadowManager::drawFirstLight(const ShadowLight& light)
{
    baseLightsOnly();
    if (light.m_buffer) {
        showProgress();
        restoreMask(*light.m_buffer);
    }
    glClear(GL_DEPTH_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_LIGHTING);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    lightOn(light);
    glStencilFunc(GL_EQUAL, 0, 1);
    showProgress();
    drawScene(2);
    lightOff(light);
    glStencilFunc(GL_NOTEQUAL, 0, 1);
    showProgress();
    drawScene(3);
    return true;
}

bool ShadowManager::drawAdditiveLight(const ShadowLight& light, uint32_t bit)
{
    if (light.m_buffer) {
        glDisable(GL_STENCIL_TEST);
        showProgress();
        restoreMask(*light.m_buffer);
        bit = 1;
    }
    float ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    if (m_oglview != nullptr) {
        m_oglview->setEmissionPass(false);
    }
    for (const ShadowLight& entry : shadowLights) {
        if (!isShadowLight(*entry.light)) {
            lightOff(entry);
        }
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthFunc(GL_LEQUAL);
    lightOn(light);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(bit);
    glStencilFunc(GL_EQUAL, 0, bit);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    showProgress();
    drawScene(4);
    lightOff(light);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    if (m_oglview != nullptr) {
        m_oglview->setEmissionPass(true);
    }
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDepthFunc(GL_LESS);
    return true;
}

void ShadowManager::showProgress()
{
    if (options == nullptr) {
        return;
    }
    const int32_t pass = m_oglview != nullptr ? m_oglview->getAccumulationPass() : 0;
    setMainStatusText(shadowProgressText(progressValue, occluderCount, static_cast<int32_t>(shadowLights.size()),
                                         options->passes, pass));
}

bool ShadowManager::drawAllVolumes()
{
    for (ShadowLight& light : shadowLights) {
        if (!isShadowLight(*light.light)) {
            continue;
        }
        prepareLight(light);
        for (int32_t k = 0; k < occluderCount; ++k) {
            if (castsShadowFor(occluders[size_t(k)].get(), light)) {
                drawShadowVolume(light, *occluders[size_t(k)]);
            }
        }
    }
    return true;
}

bool ShadowManager::drawShadowLines()
{
    for (const ShadowLight& entry : shadowLights) {
        if (!isShadowLight(*entry.light)) {
            continue;
        }
        const OpenglLight& light = *entry.light;
        for (int32_t k = 0; k < occluderCount; ++k) {
            const ShadowOccluder* occluder = occluders[size_t(k)].get();
            if (!castsShadowFor(occluder, entry)) {
                continue;
            }
            glDisable(GL_LIGHTING);
            glColor3f(1.0f, 0.0f, 0.0f);
            glBegin(GL_LINES);
            for (const Location3& vertex : occluder->face->getVertices()) {
                const Point3 v = glPointOf(vertex);
                Point3 end{};
                if (light.isPositional()) {
                    Point3 d{v[0] - light.position[0], v[1] - light.position[1], v[2] - light.position[2]};
                    normalizeShadowVector(d);
                    end = {light.position[0] + light.range * d[0], light.position[1] + light.range * d[1],
                           light.position[2] + light.range * d[2]};
                } else {
                    Point3 d{light.direction[0], light.direction[1], light.direction[2]};
                    normalizeShadowVector(d);
                    end = {v[0] + light.range * d[0], v[1] + light.range * d[1], v[2] + light.range * d[2]};
                }
                vertexOf(v);
                vertexOf(end);
            }
            glEnd();
            glEnable(GL_LIGHTING);
        }
    }
    return true;
}

bool ShadowManager::drawShadowBuffers()
{
    uint32_t bit = 1;
    for (const ShadowLight& light : shadowLights) {
        if (!isShadowLight(*light.light)) {
            continue;
        }
        if (light.m_buffer) {
            restoreMask(*light.m_buffer);
            bit = 1;
        }
        glDisable(GL_LIGHTING);
        glEnable(GL_STENCIL_TEST);
        coverShadowedPixels(bit);
        glEnable(GL_LIGHTING);
        glDisable(GL_STENCIL_TEST);
        glDepthFunc(GL_LESS);
        bit *= 2;
    }
    return true;
}

// --- The window's side ---------------------------------------------------------------

ShadowManager* Render3DWindow::getShadowManager() const
{
    return mState->shadows.get();
}

bool Render3DWindow::areShadowCastersReady() const
{
    return mState->shadowCastersReady;
}

void Render3DWindow::setEmissionPass(bool on)
{
    mState->emissionPass = on;
    mState->lastMaterial = -999;
}

void Render3DWindow::setAccumulationPass(int32_t pass)
{
    mState->accumulationPass = pass;
}

bool Render3DWindow::castsShadow(const Face& face, bool translucent) const
{
    const State& state = *mState;
    if (state.options.allFacesCastShadows) {
        return true;
    }
    if (neverCastsByKind(face)) {
        return false;
    }
    if (alwaysCastsByKind(face)) {
        return true;
    }
    if (!state.interior) {
        const auto* symbol = dynamic_cast<const baseSymbol*>(face.getOwnerObject());
        if (symbol != nullptr && (symbol->getSymbolFlags() & kSymbolCastsShadows) != 0) {
            return true;
        }
    }
    if (!translucent || faceMaterialAlpha(face) >= 0.5f) {
        return isFaceInScope(face);
    }
    return false;
}

float Render3DWindow::faceMaterialAlpha(const Face& face) const
{
    return mState->materials.find(faceMaterialNumber(face)).alpha;
}

void Render3DWindow::createShadowManager()
{
    State& state = *mState;
    state.shadowCastersReady = false;
    showStatusText(kShadowingText);
    const TovelView* view = getViewPtr();
    const Document* document = view != nullptr ? view->getDocument() : nullptr;
    if (document == nullptr || document->getFloorCount() == 0) {
        return;
    }
    int32_t faces = 0;
    for (const int32_t count : state.floorFaceCounts) {
        faces += count;
    }
    if (faces == 0) {
        return;
    }
    state.shadows = std::make_unique<ShadowManager>(this, state.lights.getMaxLights(), faces);
    if (collectShadowOccluders()) {
        state.shadowCastersReady = true;
    }
}

bool Render3DWindow::collectShadowOccluders()
{
    State& state = *mState;
    const TovelView* view = getViewPtr();
    if (!state.options.shadows || view == nullptr || view->getViewScene() == nullptr) {
        return false;
    }
    if (state.shadows == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "shadman != NULL");
        return false;
    }
    ShadowManager& manager = *state.shadows;
    manager.clearOccluders();
    uint32_t last = host::getTickCount();
    const auto collect = [&](const std::vector<Face*>& faces, bool translucent) {
        for (Face* face : faces) {
            if (face != nullptr && castsShadow(*face, translucent)) {
                manager.addOccluder(face);
            }
            const uint32_t now = host::getTickCount();
            if (static_cast<int32_t>(now - last) <= kShadowProgressMs && now >= last) {
                continue;
            }
            last = now;
            if (isCancelRequested()) {
                return false;
            }
            setMainStatusText(loadResourceString(kShadowingText) + std::to_string(manager.getOccluderCount()) +
                              loadResourceString(kShadowObjectsText));
        }
        return true;
    };
    if (!collect(state.lists.opaqueFaces, false) || !collect(state.lists.texturedFaces, false) ||
        !collect(state.lists.translucentFaces, true) || !collect(state.lists.translucentTexturedFaces, true)) {
        return false;
    }
    return manager.getOccluderCount() > 0;
}

void Render3DWindow::recollectShadowCasters()
{
    State& state = *mState;
    if (state.shadows != nullptr && state.options.shadows) {
        state.shadowCastersReady = collectShadowOccluders();
    } else {
        state.shadowCastersReady = false;
    }
}

bool Render3DWindow::setShadowLights()
{
    State& state = *mState;
    if (state.shadows == nullptr) {
        return false;
    }
    state.shadows->clearLights();
    for (int32_t i = 0; i < state.lights.size(); ++i) {
        state.shadows->addLight(state.lights.get(i));
    }
    return state.shadows->countShadowLights() > 0;
}

bool Render3DWindow::drawShadowedFrame()
{
    State& state = *mState;
    if (!state.shadowCastersReady) {
        createShadowManager();
    }
    if (state.shadowCastersReady) {
        setShadowLights();
    }
    GLint stencil = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    if (state.shadowCastersReady && state.shadows != nullptr && state.shadows->countShadowLights() > 0 &&
        stencil > 0) {
        return state.shadows->drawFrame(state.accumulationPass);
    }
    drawScenePass();
    return true;
}
