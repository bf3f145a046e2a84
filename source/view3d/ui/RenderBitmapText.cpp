#include "view3d/RenderBitmapText.h"

#include <algorithm>
#include <exception>
#include <memory>

#include <GL/glu.h>

#include "view3d/GLEntryPoints.h"

#include "error/MessagingSystem.h"
#include "host/DrawDevice.h"
#include "view3d/ui/Render3DWindow.h"
#include "view3d/RenderUtil.h"
#include "view3d/ScreenOverlay.h"

namespace {

constexpr long long kTextDrawingFailed = 314000644;
// The tiled layout: margins, the column step and the largest row step.
constexpr int32_t kTileMargin = 10;
constexpr int32_t kTileColumnStep = 350;
constexpr int32_t kTileRowStepLimit = 200;

// The raster position in window pixels for the time it lives.
class ScopedOpenGL2DPosition {
public:
    ScopedOpenGL2DPosition(int32_t x, int32_t y, int32_t width, int32_t height)
        : mOld(currentOpenGLVersion() < OpenGLVersion(1, 4))
    {
        if (!mOld) {
            glWindowPos2i(x, y);
            return;
        }
        pushWindowProjection(width, height);
        glRasterPos2i(x, y);
    }
    ~ScopedOpenGL2DPosition()
    {
        if (mOld) {
            glMatrixMode(GL_PROJECTION);
            glPopMatrix();
            glMatrixMode(GL_MODELVIEW);
            glPopMatrix();
        }
    }
    ScopedOpenGL2DPosition(const ScopedOpenGL2DPosition&) = delete;
    ScopedOpenGL2DPosition& operator=(const ScopedOpenGL2DPosition&) = delete;

private:
    bool mOld;
};

// The text as RGBA rows, bottom row first: the colour, its alpha the
// coverage of the glyphs times the opacity.
std::vector<uint8_t> textImage(const host::Device& device, const std::string& text, int32_t cx, int32_t cy,
                               const std::array<float, 3>& colour, float alpha)
{
    auto target = std::make_shared<host::Bitmap>(cx, cy);
    std::fill(target->pixels.begin(), target->pixels.end(), 0x00FFFFFFu);
    host::Device drawing(target);
    drawing.select(device.current(host::ObjectKind::Font));
    drawing.setBackgroundMode(host::BackgroundMode::Transparent);
    drawing.setTextColor(host::makeDeviceColor(0, 0, 0));
    drawing.textOut(0, 0, text);
    std::vector<uint8_t> rgba(static_cast<size_t>(cx) * static_cast<size_t>(cy) * 4);
    const auto byte = [](float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (int32_t row = 0; row < cy; ++row) {
        for (int32_t x = 0; x < cx; ++x) {
            const uint32_t pixel = target->pixels[static_cast<size_t>((cy - 1 - row) * cx + x)];
            // Black on white: the darker, the more of the glyph.
            const float coverage = 1.0f - static_cast<float>(pixel & 0xFFu) / 255.0f;
            uint8_t* out = &rgba[(static_cast<size_t>(row) * static_cast<size_t>(cx) + static_cast<size_t>(x)) * 4];
            out[0] = byte(colour[0]);
            out[1] = byte(colour[1]);
            out[2] = byte(colour[2]);
            out[3] = byte(coverage * alpha);
        }
    }
    return rgba;
}

} // namespace

std::vector<std::pair<int32_t, int32_t>> bitmapTextPlaces(int32_t cx, int32_t cy, int32_t width, int32_t height,
                                                          bool tiled, BitmapTextRect& rect)
{
    std::vector<std::pair<int32_t, int32_t>> places;
    if (!tiled) {
        const int32_t x = (width - cx) / 2;
        const int32_t y = (height - cy) / 2;
        places.emplace_back(x, y);
        rect = {x, y + cy, x + cx, y};
        return places;
    }
    const int32_t half = height / 2;
    const int32_t rowStep = half <= kTileRowStepLimit ? half : kTileRowStepLimit;
    int32_t row = 0;
    for (int32_t y = kTileMargin; y < height && rowStep > 0; y += rowStep, ++row) {
        const int32_t first = row % 2 == 0 ? kTileMargin : kTileMargin + kTileColumnStep / 2;
        for (int32_t x = first; x < width; x += kTileColumnStep) {
            places.emplace_back(x, y);
        }
    }
    rect = {kTileMargin, height, width, kTileMargin};
    return places;
}

BitmapTextRect drawBitmapText(host::Device& device, const std::string& text, int32_t width, int32_t height,
                              const std::array<float, 3>& colour, float alpha, bool tiled)
{
    BitmapTextRect rect;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    try {
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_COLOR_MATERIAL);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        int32_t cx = 0;
        int32_t cy = 0;
        if (!text.empty() && device.getTextExtent(text, cx, cy) && cx > 0 && cy > 0) {
            const std::vector<uint8_t> image = textImage(device, text, cx, cy, colour, alpha);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            for (const auto& [x, y] : bitmapTextPlaces(cx, cy, width, height, tiled, rect)) {
                const ScopedOpenGL2DPosition at(x, y, width, height);
                glDrawPixels(cx, cy, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
            }
            glFlush();
        }
    } catch (const std::exception&) {
        reportInternalError(__FILE_NAME__, __LINE__, kTextDrawingFailed);
    }
    glPopAttrib();
    return rect;
}

// --- The render window's messages ---------------------------------------------------------------

BitmapTextRect Render3DWindow::drawCenteredMessage(const std::string& text, int32_t width, int32_t height)
{
    if (text.empty()) {
        return {};
    }
    host::FontDesc desc;
    desc.height = 24;
    desc.width = 8;
    desc.weight = host::kFontWeightNormal;
    desc.setFace("Arial");
    host::Font font(desc);
    host::Device device(std::make_shared<host::Bitmap>(1, 1));
    host::DeviceObject* previous = device.select(&font);
    const BitmapTextRect rect = drawBitmapText(device, text, width, height, {0.0f, 0.0f, 0.0f}, 1.0f, false);
    if (previous != nullptr) {
        device.select(previous);
    }
    return rect;
}
