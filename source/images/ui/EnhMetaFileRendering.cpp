// The turned drawing of vector pictures: the metafile rendered to a picture
// whose untouched pixels are transparent, turned with the toolkit and kept
// for the size and direction it was made for.
#include <algorithm>
#include <cmath>
#include <memory>

#include <wx/image.h>

#include "draw/drawingContext.h"
#include "host/DrawDevice.h"
#include "images/EnhMetaFile.h"
#include "images/imageObj.h"

namespace {

// The longer side of the rendering, on screens and for high resolution.
constexpr double kRenderedSide = 1536.0;
constexpr double kRenderedSideHigh = 4096.0;
// Directions this close (in each component) count as the same.
constexpr double kSameRenderedDirection = 0.0001;
constexpr double kSameRenderedSize = 2.22e-15;

// The metafile played onto a w x h picture; the pixels it leaves untouched
// take a colour the picture does not use, which becomes its mask colour.
std::unique_ptr<imageObj> renderToImage(const EnhMetaFile& metafile, int width, int height)
{
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    const auto plain = std::make_shared<host::Bitmap>(width, height);
    auto render = [&](uint32_t background) {
        std::fill(plain->pixels.begin(), plain->pixels.end(), background);
        host::Device device(plain);
        metafile.playInto(device, Location2(0.0, 0.0), Location2(width, height));
        wxImage image(width, height, false);
        unsigned char* out = image.GetData();
        for (const uint32_t pixel : plain->pixels) {
            *out++ = static_cast<unsigned char>(pixel >> 16);
            *out++ = static_cast<unsigned char>(pixel >> 8);
            *out++ = static_cast<unsigned char>(pixel);
        }
        return image;
    };
    wxImage first = render(0xFFFFFFu);
    unsigned char r = 1;
    unsigned char g = 0;
    unsigned char b = 0;
    first.FindFirstUnusedColour(&r, &g, &b, 1, 0, 0);
    wxImage image = render((uint32_t(r) << 16) | (uint32_t(g) << 8) | b);
    image.SetMaskColour(r, g, b);
    return std::make_unique<imageObj>(image);
}

} // namespace

EnhMetaFile::EnhMetaFile() = default;

EnhMetaFile::EnhMetaFile(const EnhMetaFile& other) : mBytes(other.mBytes) {}

EnhMetaFile& EnhMetaFile::operator=(const EnhMetaFile& other)
{
    if (this != &other) {
        mBytes = other.mBytes;
        clearRendering();
    }
    return *this;
}

EnhMetaFile::~EnhMetaFile() = default;

void EnhMetaFile::clearRendering()
{
    mRendering.reset();
    mRenderedDirection = Location2();
    mRenderedSize = Location2();
}

void EnhMetaFile::drawRotated(drawingContext& context, const Location2& direction, const Location2& centre,
                              const Location2& size, bool highResolution)
{
    host::Device* device = context.getHDC();
    if (device == nullptr || size.x < 1.0 || size.y < 1.0 || getWidth() <= 0 || getHeight() <= 0) {
        return;
    }
    // The render size: the longer side held to the limit, the shorter in
    // proportion.
    const double limit = highResolution ? kRenderedSideHigh : kRenderedSide;
    const bool wide = size.x > size.y;
    const double longer = wide ? size.x : size.y;
    const double shorter = wide ? size.y : size.x;
    const double newLonger = std::ceil(std::min(longer, limit));
    const double newShorter = std::round(std::ceil(newLonger * shorter / longer));
    const Location2 rendered = wide ? Location2(newLonger, newShorter) : Location2(newShorter, newLonger);
    const bool sameDirection = std::fabs(direction.x - mRenderedDirection.x) <= kSameRenderedDirection &&
                               std::fabs(direction.y - mRenderedDirection.y) <= kSameRenderedDirection;
    const bool sameSize = std::hypot(rendered.x - mRenderedSize.x, rendered.y - mRenderedSize.y) <= kSameRenderedSize;
    if (mRendering == nullptr || !sameDirection || !sameSize) {
        mRendering = renderToImage(*this, int(rendered.x), int(rendered.y));
        if (mRendering == nullptr) {
            clearRendering();
            return;
        }
        // Turned on the screen as the direction turns the width: the device's
        // rows run down, so the toolkit's counter-clockwise turn is taken
        // the other way round.
        mRendering->rotate(-std::atan2(direction.y, direction.x), mRendering->getWidth() / 2,
                           mRendering->getHeight() / 2, true);
        mRenderedDirection = direction;
        mRenderedSize = rendered;
        ++mRenderCount;
    }
    // The bounds of the turned rectangle, which the turned picture fills.
    const Location2 u(direction.x * size.x / 2.0, direction.y * size.x / 2.0);
    const Location2 v(-direction.y * size.y / 2.0, direction.x * size.y / 2.0);
    double left = centre.x;
    double top = centre.y;
    double right = centre.x;
    double bottom = centre.y;
    for (const double su : {-1.0, 1.0}) {
        for (const double sv : {-1.0, 1.0}) {
            const double x = centre.x + su * u.x + sv * v.x;
            const double y = centre.y + su * u.y + sv * v.y;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    mRendering->drawScaled(context, Location2(left, top), (right - left) / mRendering->getWidth(),
                           (bottom - top) / mRendering->getHeight());
}
