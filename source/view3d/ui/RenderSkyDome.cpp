// The sky dome: the texture size the driver takes, the band's angles and
// its quads, and the render window's drawing of a panoramic backdrop.
#include "view3d/RenderSkyDome.h"

#include <algorithm>
#include <cmath>

#include <GL/gl.h>

#include "document/genPlanInfo.h"
#include "foundation/devTrans3.h"
#include "images/Backdrop.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "shell/fileString.h"
#include "view3d/RenderUtil.h"
#include "view3d/ui/RenderWindowState.h"
#include "view3d/ScreenOverlay.h"
#include "view3d/TextureManager.h"
#include "view3d/viewScene.h"

namespace {

constexpr float kSkyPi = 3.14159265358979f;

float skyRadians(float degrees)
{
    return degrees * kSkyPi / 180.0f;
}

// Whether the driver takes a square RGB texture of the side.
bool driverTakesSquareTexture(int32_t side)
{
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGB8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLint components = 0;
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_COMPONENTS, &components);
    return components == GL_RGB8;
}

} // namespace

int32_t largestSquareTextureSize(const std::function<bool(int32_t)>& accepts)
{
    int32_t side = kLargestSkyTexture;
    while (side >= 8 && !accepts(side)) {
        side /= 2;
    }
    return side >= 8 ? side : 0;
}

std::array<float, 2> skyBandPolarRange(int32_t verticalAngle)
{
    const int32_t start = (180 - verticalAngle / 2) / 2;
    const int32_t end = start + verticalAngle / 2;
    return {std::clamp(static_cast<float>(start), 0.0f, 180.0f), std::clamp(static_cast<float>(end), 0.0f, 180.0f)};
}

void drawSkyBand(const std::array<float, 3>& c, float radius, int32_t slices, int32_t stacks, int32_t horizontalAngle,
                 int32_t verticalAngle)
{
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    const std::array<float, 2> band = skyBandPolarRange(verticalAngle);
    const float across = verticalAngle > 0 ? static_cast<float>(horizontalAngle) / 360.0f : 360.0f;
    const auto corner = [&](float u, float v, float polar, float around) {
        glTexCoord2f(u, v);
        glVertex3f(c[0] + radius * std::sin(polar) * std::cos(around), c[1] + radius * std::cos(polar),
                   c[2] + radius * std::sin(polar) * std::sin(around));
    };
    for (int32_t i = 0; i < slices; ++i) {
        const float t0 = static_cast<float>(i) / static_cast<float>(slices);
        const float t1 = static_cast<float>(i + 1) / static_cast<float>(slices);
        const float theta0 = skyRadians(360.0f * t0);
        const float theta1 = skyRadians(360.0f * t1);
        for (int32_t j = 0; j < stacks; ++j) {
            const float s0 = static_cast<float>(j) / static_cast<float>(stacks);
            const float s1 = static_cast<float>(j + 1) / static_cast<float>(stacks);
            const float phi0 = skyRadians(band[0] + s0 * (band[1] - band[0]));
            const float phi1 = skyRadians(band[0] + s1 * (band[1] - band[0]));
            glBegin(GL_QUADS);
            corner(across * t0, 1.0f - s0, phi0, theta0);
            corner(across * t0, 1.0f - s1, phi1, theta0);
            corner(across * t1, 1.0f - s1, phi1, theta1);
            corner(across * t1, 1.0f - s0, phi0, theta1);
            glEnd();
        }
    }
}

float Render3DWindow::backdropBrightness() const
{
    const TovelView* view = getViewPtr();
    const genPlanInfo* settings = view != nullptr ? view->getGenInfo() : nullptr;
    if (mState->options.sunlight || settings == nullptr) {
        return 1.0f;
    }
    return static_cast<float>(settings->getLightLevels()[2]) / 100.0f;
}

bool Render3DWindow::drawSkyDome(const Backdrop& backdrop)
{
    State& state = *mState;
    TovelView* view = getViewPtr();
    const fileString file(backdrop.getImagePath());
    if (view == nullptr || view->getGenInfo() == nullptr || (!file.exists() && file.getArchivePath().empty())) {
        return false;
    }
    const float brightness = backdropBrightness();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    setMaterial(-1, false, -1.0f);
    glEnable(GL_TEXTURE_2D);
    BackdropScreenOverlay& overlay = *state.backdropOverlay;
    if (overlay.areTilesMade()) {
        overlay.ScreenOverlay::releaseTextures();
    }
    const int32_t side = largestSquareTextureSize(driverTakesSquareTexture);
    if (side == 0) {
        return false;
    }
    overlay.setImage(backdrop.getImagePath(), side, side, brightness, imagesInGrey());
    const std::shared_ptr<ImageBuffer>& image = overlay.getImage();
    if (image == nullptr) {
        return false;
    }
    if (overlay.hasNewImage() || !overlay.hasDomeTexture()) {
        overlay.releaseDomeTextures();
        const uint32_t name = newGLTexture();
        overlay.setDomeTexture(name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, getPrefMgr().getInt(kPrefMaxTextFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const GLenum format = image->bytesPerPixel() == 4 ? GL_RGBA : GL_RGB;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, image->width, image->height, 0, format, GL_UNSIGNED_BYTE,
                     image->pixels.data());
        overlay.clearNewImage();
    } else {
        glBindTexture(GL_TEXTURE_2D, overlay.getDomeTextures().front());
    }
    std::array<float, 3> centre{0.0f, 0.0f, 0.0f};
    if (const viewScene* scene = view->getViewScene(); scene != nullptr) {
        const Location3 eye = view->getDevTrans3().getEyePoint();
        centre = {static_cast<float>(eye.x), static_cast<float>(eye.y), static_cast<float>(eye.z)};
        toGlAxes(centre.data());
    }
    // The picture as it is, whatever colour the last face left.
    glColor3f(1.0f, 1.0f, 1.0f);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    drawSkyBand(centre, kSkyDomeRadius, kSkyDomeSlices, kSkyDomeStacks, backdrop.getHorizontalAngle(),
                backdrop.getVerticalAngle());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    if (isLightingOn()) {
        glEnable(GL_LIGHTING);
    }
    return true;
}
