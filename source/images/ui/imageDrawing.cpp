// Drawing pictures onto a context's device: the choice between scaling the
// whole picture and cutting out the part in sight first, and the blending of
// the scaled pixels with their transparency over the device's pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <wx/image.h>

#include "app/coreWindow.h"
#include "draw/drawingContext.h"
#include "foundation/TransformTypes.h"
#include "host/DrawDevice.h"
#include "images/EnhMetaFile.h"
#include "images/imageObj.h"
#include "shell/PrefMgr.h"

namespace {

// Angles closer to 0 than this count as none.
constexpr double kPictureNoAngle = 2.220446e-12;
// Pictures with more than this per cent of their bounds in sight are
// scaled whole; the others have the part in sight cut out first.
constexpr double kWholeAbovePercent = 10.0;

// Set while a grey copy of a picture is drawn, so that the copy is not made
// grey again.
int gGreyDrawing = 0;

ContextRect visibleRectOf(const host::Device& device)
{
    host::DevRect box;
    const host::RegionKind kind = device.getClipBox(box);
    if (kind == host::RegionKind::Null || kind == host::RegionKind::Error) {
        return ContextRect{0.0, 0.0, 0.0, 0.0};
    }
    return ContextRect{double(box.left), double(box.top), double(box.right), double(box.bottom)};
}

// The overlap of two rectangles whose tops are above their bottoms; empty
// ones have a right not above the left or a bottom not below the top.
ContextRect overlap(const ContextRect& a, const ContextRect& b)
{
    return ContextRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                       std::min(a.bottom, b.bottom)};
}

// A picture to be turned without transparency of its own gets a mask of a
// colour it does not use, so that the corners the turn uncovers are left
// out when it is drawn.
void maskForTurning(imageObj& copy, double angle)
{
    wxImage& image = copy.getWxImage();
    if (angle == 0.0 || image.HasMask() || copy.hasCompleteAlpha()) {
        return;
    }
    unsigned char r = 0;
    unsigned char g = 0;
    unsigned char b = 0;
    if (image.FindFirstUnusedColour(&r, &g, &b, 1, 0, 0)) {
        image.SetMaskColour(r, g, b);
    }
}

void drawWhole(const imageObj& picture, drawingContext& context, const Location2& centre, double scaleX,
               double scaleY, double angle)
{
    imageObj copy(picture);
    maskForTurning(copy, angle);
    if (!copy.fitResizeRotate(centre, scaleX, scaleY, angle)) {
        return;
    }
    const double scale = std::max(scaleX, scaleY);
    copy.drawScaled(context, copy.topLeftForCentre(centre, scale, scale), scale, scale);
}

void drawVisiblePart(const imageObj& picture, drawingContext& context, const ContextRect& visible,
                     const Location2& centre, double scaleX, double scaleY, double angle)
{
    imageObj copy(picture);
    maskForTurning(copy, angle);
    double fx = 1.0;
    double fy = 1.0;
    if (scaleX > scaleY) {
        fy = scaleY / scaleX;
    } else {
        fx = scaleX / scaleY;
    }
    const double scale = std::max(scaleX, scaleY);
    const int width = static_cast<int>(std::lround(copy.getWidth() * fx));
    const int height = static_cast<int>(std::lround(copy.getHeight() * fy));
    if (width <= 0 || height <= 0) {
        return;
    }
    copy.resize(width, height);
    if (angle != 0.0) {
        // Interpolated on the screen only: printed pictures keep their pixels.
        copy.rotate(angle, width / 2, height / 2, !context.isPrinting());
    }
    const double halfWidth = copy.getWidth() * scale / 2.0;
    const double halfHeight = copy.getHeight() * scale / 2.0;
    const ContextRect placed{centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight};
    const ContextRect inSight = overlap(placed, visible);
    if (inSight.right <= inSight.left || inSight.bottom <= inSight.top) {
        return;
    }
    // The window of the copy's pixels that is in sight, widened to whole
    // pixels and drawn where those pixels lie in the whole picture, so that
    // the part shows exactly what the whole picture would.
    const double x0 = std::max(0.0, (inSight.left - placed.left) / scale);
    const double y0 = std::max(0.0, (inSight.top - placed.top) / scale);
    const double x1 = std::min(double(copy.getWidth()), (inSight.right - inSight.left) / scale + x0);
    const double y1 = std::min(double(copy.getHeight()), (inSight.bottom - inSight.top) / scale + y0);
    const int left = static_cast<int>(std::floor(x0));
    const int top = static_cast<int>(std::floor(y0));
    const int across = std::min(copy.getWidth(), static_cast<int>(std::ceil(x1))) - left;
    const int down = std::min(copy.getHeight(), static_cast<int>(std::ceil(y1))) - top;
    if (across <= 0 || down <= 0) {
        return;
    }
    imageObj part = copy.subImage(left, top, across, down);
    if (!part.isOk()) {
        return;
    }
    const int shownWidth = static_cast<int>(std::lround(part.getWidth() * scale));
    const int shownHeight = static_cast<int>(std::lround(part.getHeight() * scale));
    if (shownWidth <= 0 || shownHeight <= 0) {
        return;
    }
    part.resize(shownWidth, shownHeight);
    part.drawScaled(context, Location2(placed.left + left * scale, placed.top + top * scale), 1.0, 1.0);
}

} // namespace

bool drawsPicturesGrey(const drawingContext& context)
{
    return !getPrefMgr().getFlag(kPrefAlwaysDisplayImagesInColor) && context.isColorOffView();
}

Location2 imageObj::topLeftForCentre(const Location2& centre, double scaleX, double scaleY) const
{
    return Location2(centre.x - getWidth() * scaleX / 2.0, centre.y - getHeight() * scaleY / 2.0);
}

double imageObj::visiblePercent(const ContextRect& visible, const Location2& centre, double scaleX, double scaleY,
                                double angle) const
{
    const double width = getWidth() * scaleX;
    const double height = getHeight() * scaleY;
    if (!isOk() || width <= 0.0 || height <= 0.0) {
        return 0.0;
    }
    // The bounds of the turned rectangle.
    const double c = std::fabs(std::cos(angle));
    const double s = std::fabs(std::sin(angle));
    const double halfWidth = (width * c + height * s) / 2.0;
    const double halfHeight = (width * s + height * c) / 2.0;
    const ContextRect bounds{centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight};
    const ContextRect inSight = overlap(bounds, visible);
    if (inSight.right <= inSight.left || inSight.bottom <= inSight.top) {
        return 0.0;
    }
    return (inSight.right - inSight.left) / (bounds.right - bounds.left) * (inSight.bottom - inSight.top) /
           (bounds.bottom - bounds.top) * 100.0;
}

PictureDrawPath imageObj::draw(drawingContext& context, const Location2& centre, double scaleX, double scaleY,
                               double angle) const
{
    host::Device* device = context.getHDC();
    if (device == nullptr || !isOk()) {
        return PictureDrawPath::None;
    }
    if (gGreyDrawing == 0 && drawsPicturesGrey(context)) {
        imageObj grey(*this);
        grey.toGrey();
        ++gGreyDrawing;
        const PictureDrawPath path = grey.draw(context, centre, scaleX, scaleY, angle);
        --gGreyDrawing;
        return path;
    }
    if (std::fabs(angle) < kPictureNoAngle) {
        angle = 0.0;
    }
    const ContextRect visible = visibleRectOf(*device);
    const double percent = visiblePercent(visible, centre, scaleX, scaleY, angle);
    if (percent > kWholeAbovePercent) {
        drawWhole(*this, context, centre, scaleX, scaleY, angle);
        return PictureDrawPath::Whole;
    }
    if (percent > 0.0) {
        drawVisiblePart(*this, context, visible, centre, scaleX, scaleY, angle);
        return PictureDrawPath::VisiblePart;
    }
    return PictureDrawPath::None;
}

void imageObj::drawScaled(drawingContext& context, const Location2& topLeft, double scaleX, double scaleY) const
{
    if (context.getRasterOp() != host::RasterOp::Black || !isOk()) {
        drawScaledColor(context, topLeft, scaleX, scaleY);
        return;
    }
    // The black silhouette: white stays white and becomes the mask colour,
    // every other colour turns black, and every pixel that is not wholly
    // transparent becomes opaque.
    imageObj silhouette(mImage->ConvertToMono(255, 255, 255));
    silhouette.getWxImage().SetMaskColour(255, 255, 255);
    silhouette.mAlpha = mAlpha;
    for (uint8_t& alpha : silhouette.mAlpha) {
        alpha = alpha != 0 ? 255 : 0;
    }
    silhouette.drawScaledColor(context, topLeft, scaleX, scaleY);
}

void imageObj::drawFittedToWindow(drawingContext& context, const coreWindow* window, const IntRect* rect) const
{
    if (window == nullptr || !isOk()) {
        return;
    }
    const IntRect client = window->getClientArea();
    const IntRect& around = rect != nullptr ? *rect : client;
    const double scaleX = double(client.right - client.left) / getWidth();
    const double scaleY = double(client.bottom - client.top) / getHeight();
    // Half the rectangle's width and height, as the thumbnails are placed.
    const Location2 centre((around.right - around.left) / 2.0, (around.bottom - around.top) / 2.0);
    draw(context, centre, scaleX, scaleY, 0.0);
}

void imageObj::drawScaledColor(drawingContext& context, const Location2& topLeft, double scaleX,
                               double scaleY) const
{
    host::Device* device = context.getHDC();
    if (device == nullptr || !isOk()) {
        return;
    }
    const int width = getWidth();
    const int height = getHeight();
    const int shownWidth = static_cast<int>(std::lround(width * scaleX));
    const int shownHeight = static_cast<int>(std::lround(height * scaleY));
    if (shownWidth <= 0 || shownHeight <= 0) {
        return;
    }
    // Blue, green, red premultiplied and alpha, rows bottom-up: the alpha
    // from the plane, else the mask.
    std::vector<uint8_t> made;
    if (!mKeepDib || mKeptPixels.empty()) {
        made = makeRgbaBuffer(false, false);
    }
    if (mKeepDib && mKeptPixels.empty()) {
        mKeptPixels = std::move(made);
    }
    const std::vector<uint8_t>& pixels = mKeepDib ? mKeptPixels : made;
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return;
    }
    const int left = static_cast<int>(std::lround(topLeft.x));
    const int top = static_cast<int>(std::lround(topLeft.y));
    host::DevRect clip;
    device->getClipBox(clip);
    const int firstX = std::max(left, clip.left);
    const int lastX = std::min(left + shownWidth, clip.right);
    const int firstY = std::max(top, clip.top);
    const int lastY = std::min(top + shownHeight, clip.bottom);
    for (int y = firstY; y < lastY; ++y) {
        // The picture row under the middle of the device row.
        const int row = std::min(height - 1, static_cast<int>((y - top + 0.5) * height / shownHeight));
        const uint8_t* line = pixels.data() + static_cast<size_t>(height - 1 - row) * width * 4;
        for (int x = firstX; x < lastX; ++x) {
            const int column = std::min(width - 1, static_cast<int>((x - left + 0.5) * width / shownWidth));
            const uint8_t* p = line + static_cast<size_t>(column) * 4;
            const int alpha = p[3];
            if (alpha == 0) {
                continue;
            }
            int red = p[2];
            int green = p[1];
            int blue = p[0];
            if (alpha < 255) {
                const int64_t under = device->getPixel(x, y);
                if (under < 0) {
                    continue;
                }
                const host::DeviceColor behind = static_cast<host::DeviceColor>(under);
                red += ((behind & 0xFF) * (255 - alpha) + 127) / 255;
                green += (((behind >> 8) & 0xFF) * (255 - alpha) + 127) / 255;
                blue += (((behind >> 16) & 0xFF) * (255 - alpha) + 127) / 255;
            }
            device->setPixel(x, y,
                             host::makeDeviceColor(static_cast<uint8_t>(std::min(red, 255)),
                                                   static_cast<uint8_t>(std::min(green, 255)),
                                                   static_cast<uint8_t>(std::min(blue, 255))));
        }
    }
}

bool drawImageInRect(drawingContext& context, const IntRect& rect, imageObj& picture, int angleDegrees, bool stretch,
                     int maskKind, const rgbColor* maskColour, int tolerance, bool mirror)
{
    if (!picture.isOk()) {
        return false;
    }
    // The last column and row of the rectangle are left free.
    const double fitWidth = rect.right - rect.left - 1;
    const double fitHeight = rect.bottom - rect.top - 1;
    const double angle = angleDegrees * M_PI / 180.0;
    const double c = std::fabs(std::cos(angle));
    const double s = std::fabs(std::sin(angle));
    double scaleX = fitWidth / (picture.getWidth() * c + picture.getHeight() * s);
    double scaleY = fitHeight / (picture.getWidth() * s + picture.getHeight() * c);
    if (!stretch) {
        scaleX = scaleY = std::min(scaleX, scaleY);
    }
    const Location2 centre(rect.left + fitWidth / 2.0, rect.top + fitHeight / 2.0);
    const rgbColor colour = maskColour != nullptr ? *maskColour : rgbColor(0, 0, 0);
    if (maskKind == 5) {
        picture.maskFromColor(colour.red, colour.green, colour.blue, tolerance, false);
    } else {
        picture.setMaskKind(maskKind, colour);
    }
    if (mirror) {
        picture.mirror();
    }
    picture.draw(context, centre, scaleX, scaleY, angle);
    return true;
}

bool drawImageFileInRect(drawingContext& context, const IntRect& rect, const std::string& path, int angleDegrees,
                         bool stretch, int maskKind, const rgbColor* maskColour, int tolerance, bool mirror)
{
    imageObj picture(path, true);
    if (drawImageInRect(context, rect, picture, angleDegrees, stretch, maskKind, maskColour, tolerance, mirror)) {
        return true;
    }
    return drawMetafileFileInRect(path, rect, context);
}

bool drawMetafileFileInRect(const std::string& path, const IntRect& rect, drawingContext& context)
{
    host::Device* device = context.getHDC();
    if (device == nullptr) {
        return false;
    }
    const std::unique_ptr<EnhMetaFile> metafile = loadMetafile(path);
    if (metafile == nullptr || !metafile->isOk()) {
        return false;
    }
    metafile->playInto(*device, Location2(rect.left, rect.top),
                       Location2(rect.right - rect.left, std::abs(rect.bottom - rect.top)));
    return true;
}
