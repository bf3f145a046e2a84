/*
 * Paints small previews of fill patterns, materials and pictures, and draws material patterns on
 * the faces of 3D views. The flat swatches share one path: a rectangle becomes a four-corner
 * outline in plan points, the ground is painted as a device polygon, and a prepared pattern is
 * drawn over it and clipped to the rectangle. Picture swatches go through one painter that falls
 * back to a text. The face routine instead keeps one static working pattern from call to call and
 * puts back the context's colour and weight where the context does not draw in 3D.
 */
#include "draw/PatternSwatch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "draw/ButtonFace.h"
#include "draw/PatternSetup.h"
#include "draw/ProgramResources.h"
#include "draw/drawingContext.h"
#include "draw/filePattern.h"
#include "draw/pattern.h"
#include "draw/windContext.h"
#include "error/VixException.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "foundation/transform3.h"
#include "host/DrawDevice.h"
#include "images/imageFiles.h"
#include "materials/matDesc.h"
#include "shell/StringTable.h"
#include "view3d/Draw3DContext.h"
#include "view3d/Face.h"
#include "view3d/GDI3DContext.h"

namespace {

constexpr const char* kPatternSwatchSource = "PaintPattern";
constexpr int kPatternSwatchNoMaterialText = 2827;
constexpr int kPatternSwatchNoPictureText = 2855;
constexpr int kPatternSwatchNoTextureText = 2853;
constexpr int32_t kNoFill = 65535;
constexpr double kSmallestSwatchSize = 2.220446e-15;

// The swatch size of one pattern unit, in pixels: 40 per rounded inch.
double swatchFactor()
{
    return 40.0 / gRoundUnitsPerInch;
}

// The size a material's own pattern is laid out at: its dimension A, else a
// foot in fine units.
double ownPatternSize(const matDesc& material)
{
    const int16_t a = material.getUnitHeight();
    return a < 1 ? 12.0 * gStepsPerInch : double(a);
}

std::vector<host::DevPoint> devicePoints(const std::vector<Location3>& outline)
{
    std::vector<host::DevPoint> out;
    for (const Location3& p : outline) {
        // Undoes the sign change made by swatchOutline: the plan point (0, 10, -20) becomes the
        // device point (10, 20).
        out.push_back({int32_t(std::lround(p.y)), int32_t(std::lround(-p.z))});
    }
    return out;
}

// The four edges of the outline with the selected pen, each from one corner
// to the next.
void drawBorder(host::Device& device, const std::vector<host::DevPoint>& corners)
{
    for (size_t k = 0; k < corners.size(); ++k) {
        const host::DevPoint& a = corners[k];
        // The remainder joins the last corner to the first: with four corners, k = 3 takes corner
        // 0 as its end.
        const host::DevPoint& b = corners[(k + 1) % corners.size()];
        device.moveTo(a.x, a.y);
        device.lineTo(b.x, b.y);
    }
}

// A one-pixel frame just inside the rectangle.
void frameRect(host::Device& device, const IntRect& r, const host::Brush& brush)
{
    // Right and bottom lie just outside the rectangle, so for a right edge of 10 the last strip
    // covers x from 9 to 10.
    device.fillRect({r.left, r.top, r.right, r.top + 1}, brush);
    device.fillRect({r.left, r.bottom - 1, r.right, r.bottom}, brush);
    device.fillRect({r.left, r.top, r.left + 1, r.bottom}, brush);
    device.fillRect({r.right - 1, r.top, r.right, r.bottom}, brush);
}

ContextRect toContextRectInPatternSwatch(const IntRect& r)
{
    return {double(r.left), double(r.top), double(r.right), double(r.bottom)};
}

// Draws the prepared pattern on the swatch: in its own pen when one is
// given, then the border in the pen that was selected before.
void drawSwatchPattern(drawingContext& context, pattern& fill, const std::vector<host::DevPoint>& corners,
                       const rgbColor* penColour, double originU, double originV)
{
    host::Device* device = context.getHDC();
    {
        // Held by pointer because the pen is optional. It goes at the end of this block, so the
        // earlier pen is back before the border is drawn.
        std::unique_ptr<drawingContext::penSelector> pen;
        if (penColour != nullptr) {
            pen = std::make_unique<drawingContext::penSelector>(context, host::PenStyle::Solid, 0, *penColour);
        }
        GDI3DContext through(context);
        fill.draw(through, originU, originV, false);
    }
    // The callers have already painted the outline with their polygon. It is drawn again only when
    // pattern lines in another colour may have crossed it.
    if (penColour != nullptr && device != nullptr) {
        drawBorder(*device, corners);
    }
}

} // namespace

std::vector<Location3> swatchOutline(const IntRect& rect)
{
    // The corners lie on the last pixels inside the rectangle, and y is negated because plan y
    // points up. Left 10, top 20, right 50, bottom 40 gives x from 10 to 49 and y from -20 to -39.
    return {Location3(0.0, rect.left, -rect.top), Location3(0.0, rect.right - 1, -rect.top),
            Location3(0.0, rect.right - 1, -(rect.bottom - 1)), Location3(0.0, rect.left, -(rect.bottom - 1))};
}

void paintPatternSwatch(drawingContext& dialogContext, const IntRect& itemRect, const Document* document,
                        int32_t kind, const rgbColor& colour, double scale, double angleDegrees)
{
    // The swatch's y axis points down: the two diagonal hatches change places.
    if (kind == 4) {
        kind = 5;
    } else if (kind == 5) {
        kind = 4;
    }
    // Smaller scales, zero and negative ones included, are drawn as 2.
    scale = std::max(scale, 2.0);
    windContext item(dialogContext);
    host::Device* device = item.getHDC();
    if (device == nullptr) {
        return;
    }
    // A named object, so the clipping lasts until the function returns.
    const drawingContext::clipRectSelector clip(item, toContextRectInPatternSwatch(itemRect));
    const std::vector<Location3> outline = swatchOutline(itemRect);
    const std::vector<host::DevPoint> corners = devicePoints(outline);
    // Kind 1 is the plain fill: the polygon in the colour itself, with no pattern to set up.
    if (kind == 1) {
        const drawingContext::brushSelector brush(item, colour);
        device->polygon(corners.data(), int(corners.size()));
        return;
    }
    // Every other kind gets a white ground first, so a return further down leaves an empty white
    // swatch.
    const drawingContext::brushSelector brush(item, rgbColor(255, 255, 255));
    device->polygon(corners.data(), int(corners.size()));
    const double size = gFineIncrement * scale * swatchFactor();
    if (size <= kSmallestSwatchSize) {
        return;
    }
    // "Use Default" and the kinds without lines show white; only a file
    // pattern that is drawn needs the document's table.
    if (kind < 1 || kind == kNoFill || kind > std::numeric_limits<int16_t>::max()) {
        return;
    }
    const genPlanInfo* defaults = nullptr;
    if (kind >= kFirstFilePatternKind) {
        // Only file patterns need the document; the generated kinds are drawn without one.
        if (document == nullptr) {
            throw VixException(kPatternSwatchSource, __LINE__, kVixNullPointer, "doc");
        }
        defaults = document->getGenInfo();
        if (defaults == nullptr) {
            throw VixException(kPatternSwatchSource, __LINE__, kVixNullPointer, "gI");
        }
    }
    patternHolder holder;
    // The cast keeps the value, since kinds above the int16_t maximum have returned already. The
    // size and angle passed here take effect only for generated kinds.
    setUpPattern(holder, document, 4, outline, int16_t(kind), size, size, angleDegrees, {});
    pattern* fill = holder.get();
    // Nothing was set up, for instance because the document has no file pattern of that index.
    if (fill == nullptr) {
        return;
    }
    // The device's y axis points down while the outline is in plan points.
    fill->setFlipY(true);
    fill->setSurfaceMapped(false);
    if (kind >= kFirstFilePatternKind) {
        const filePattern* entry = defaults->getFilePattern(kind - kFirstFilePatternKind);
        // setUpPattern copies a file pattern without scaling it, so its own scale and the swatch
        // size are applied here. An angle of 30 is passed on as 210.
        fill->scaleAndRotate((entry != nullptr ? entry->getScale() : 1.0) * size, angleDegrees + 180.0);
    }
    drawSwatchPattern(item, *fill, corners, &colour, 0.0, 0.0);
}

namespace {

// The swatch: the button face, the picture (stretched over the rectangle, or
// as large as fits keeping its shape and centred, turned by the angle) or
// without one the text centred, and a black frame.
void paintSwatch(host::Device& device, const IntRect& rect, const imageObj* picture, const std::string& text,
                 double degrees, bool stretch)
{
    device.fillRect(rect, host::Brush(host::BrushStyle::Solid, toDeviceColor(kButtonFaceColor)));
    const int32_t pictureWidth = imageWidth(picture);
    const int32_t pictureHeight = imageHeight(picture);
    // A picture without width or height counts as none, which also keeps the divisions below from
    // dividing by zero.
    if (picture != nullptr && pictureWidth > 0 && pictureHeight > 0) {
        IntRect shown = rect;
        if (!stretch) {
            const double width = rect.right - rect.left;
            const double height = rect.bottom - rect.top;
            // The smaller ratio lets both sides fit: a 200 by 100 picture in a 100 by 100
            // rectangle gets 0.5, is drawn 100 by 50, and starts 25 pixels below the top.
            const double scale = std::min(width / pictureWidth, height / pictureHeight);
            const double drawnWidth = pictureWidth * scale;
            const double drawnHeight = pictureHeight * scale;
            shown.left = rect.left + int32_t(std::lround((width - drawnWidth) / 2.0));
            shown.top = rect.top + int32_t(std::lround((height - drawnHeight) / 2.0));
            // Measured from the rounded left edge, so the rounding of the position does not change
            // the drawn width.
            shown.right = shown.left + int32_t(std::lround(drawnWidth));
            shown.bottom = shown.top + int32_t(std::lround(drawnHeight));
        }
        drawImageInto(device, *picture, shown, degrees);
    } else if (!text.empty()) {
        int32_t cx = 0;
        int32_t cy = 0;
        device.getTextExtent(text, cx, cy);
        // The previous mode is kept and put back after the text, because the device belongs to the
        // caller.
        const host::BackgroundMode mode = device.setBackgroundMode(host::BackgroundMode::Transparent);
        // Text larger than the rectangle gives a negative margin and starts outside it.
        device.textOut(rect.left + (rect.right - rect.left - cx) / 2, rect.top + (rect.bottom - rect.top - cy) / 2,
                       text);
        device.setBackgroundMode(mode);
    }
    // Drawn last so that the frame lies over the picture. The stock brush is only borrowed from
    // the host and is not freed here.
    frameRect(device, rect, *static_cast<host::Brush*>(host::getStockObject(host::StockObject::BlackBrush)));
}

} // namespace

void paintPictureSwatch(host::Device& device, const IntRect& rect, const imageObj* picture, const std::string& text)
{
    paintSwatch(device, rect, picture, text, 0.0, true);
}

void drawMaterialSwatch(drawingContext& context, const IntRect& rect, matDesc* material)
{
    host::Device* device = context.getHDC();
    if (device == nullptr) {
        return;
    }
    // The shared pointer keeps the texture alive while it is painted. A missing material, or one
    // without a texture, leaves it null, and the text is shown.
    const std::shared_ptr<imageObj> texture =
        material != nullptr && !material->hasNoTexture() ? material->getTextureImage() : nullptr;
    paintSwatch(*device, rect, texture.get(), loadResourceString(kPatternSwatchNoTextureText),
                material != nullptr ? material->getTextureRotation() : 0.0, false);
}

void drawPictureSwatch(host::Device& device, const IntRect& rect, const std::string& path)
{
    // An empty path is not loaded at all; a null picture leads to the text.
    const std::shared_ptr<imageObj> picture = path.empty() ? nullptr : loadImageFile(path, nullptr);
    paintPictureSwatch(device, rect, picture.get(), loadResourceString(kPatternSwatchNoPictureText));
}

void paintMaterialSwatch(drawingContext& context, const IntRect& rect, const matDesc* material)
{
    host::Device* device = context.getHDC();
    if (device == nullptr) {
        return;
    }
    if (material == nullptr) {
        paintPictureSwatch(*device, rect, nullptr, loadResourceString(kPatternSwatchNoMaterialText));
        return;
    }
    device->fillRect(rect, host::Brush(host::BrushStyle::Solid, toDeviceColor(kButtonFaceColor)));
    const drawingContext::clipRectSelector clip(context, toContextRectInPatternSwatch(rect));
    const std::vector<Location3> outline = swatchOutline(rect);
    const std::vector<host::DevPoint> corners = devicePoints(outline);
    const drawingContext::brushSelector brush(context, material->getColour());
    device->polygon(corners.data(), int(corners.size()));
    // Pixels for one pattern unit, a tenth of what swatchFactor gives; both kinds of material
    // pattern below are scaled by it.
    const double g = 4.0 / gRoundUnitsPerInch;
    pattern fill;
    if (material->getMaterialType() > matDesc::kLastBuiltInType) {
        const pattern* own = material->getCustomPattern();
        // The swatch then stays in the plain material colour painted above.
        if (own == nullptr) {
            return;
        }
        // A copy, so that scaling does not alter the material's own pattern. The polygon follows
        // the assignment, which would otherwise overwrite it.
        fill = *own;
        fill.setPolygonAfterReset(4, outline, {});
        fill.scaleAndRotate(material->getPatternScale() * ownPatternSize(*material) * gFineIncrement * g, 0.0);
    } else {
        // Generated patterns take their scale and angle in generateForMaterial, so they need no
        // scaleAndRotate.
        fill.setPolygon(4, outline, {});
        if (!fill.generateForMaterial(*material, g, material->getPatternAngle())) {
            return;
        }
    }
    fill.setDashSpacingOnAxes(false);
    fill.setSurfaceMapped(false);
    fill.setFlipY(true);
    const rgbColor& penColour = material->getPatternColour();
    // Black stands for the pen already selected in the context; any other colour gets a pen of its
    // own and a redrawn border.
    const bool ownPen = !(penColour == rgbColor(0, 0, 0));
    drawSwatchPattern(context, fill, corners, ownPen ? &penColour : nullptr, material->getPatternOriginX(),
                      material->getPatternOriginY());
}

void fillCheckerboard(drawingContext& context, const IntRect& rect)
{
    host::Device* device = context.getHDC();
    const std::unique_ptr<host::Bitmap> picture = makeCheckerboardPicture();
    // Besides missing objects this turns away empty pictures, whose size would be a zero divisor
    // in the remainders below.
    if (device == nullptr || picture == nullptr || picture->width <= 0 || picture->height <= 0 ||
        rect.right <= rect.left || rect.bottom <= rect.top) {
        return;
    }
    // The picture is laid as a brush is: its tiles line up with the device
    // origin whatever the rectangle.
    const host::DevPoint origin = device->getViewportOrigin();
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        // C++ remainders take the sign of the dividend, so the height is added and the remainder
        // taken again: with height 8, a sum of -3 gives -3, then 5, and the row is 5.
        const int32_t row = ((y + origin.y) % picture->height + picture->height) % picture->height;
        for (int32_t x = rect.left; x < rect.right; ++x) {
            const int32_t column = ((x + origin.x) % picture->width + picture->width) % picture->width;
            // The pixels are stored row by row, so the row is multiplied by the picture's width.
            const uint32_t pixel = picture->pixels[size_t(row) * size_t(picture->width) + size_t(column)];
            device->setPixel(x, y, host::pixelToDeviceColor(pixel));
        }
    }
}

void drawFaceMaterialPattern(Draw3DContext& context3D, Face* face, const genPlanInfo* defaults,
                             const FaceContext* faceContext, std::vector<patternPlotLine>* plotLinesOut, bool collect,
                             const transform3& transform, int lineWeightMode)
{
    // A negative index means that the face has no material to look up.
    if (face == nullptr || face->mMaterialIndex < 0) {
        return;
    }
    const matDesc* material = face->getMaterial(defaults);
    if (material == nullptr || !material->drawsSurfacePattern()) {
        return;
    }
    // Kept from face to face: a 3D view draws many.
    static pattern working;
    const bool own = material->getMaterialType() > matDesc::kLastBuiltInType;
    if (!own) {
        int32_t angle = material->getPatternAngle();
        // A turned face has its pattern angle moved by a quarter turn: 45 becomes 135 and 135
        // becomes 45.
        if (face->mRotate) {
            if (std::abs(angle) < 90) {
                angle += 90;
            } else if (angle >= 90) {
                angle -= 90;
            }
        }
        // The static pattern still holds the previous face's data, so it is cleared before this
        // face is set.
        working.reset();
        working.setFace(face);
        if (!working.generateForMaterial(*material, 1.0, angle)) {
            return;
        }
    } else {
        if (material->getCustomPattern() == nullptr) {
            return;
        }
        // The assignment replaces everything left from the previous face, so the face has to be
        // set after it.
        working = *material->getCustomPattern();
        working.setFace(face);
    }
    working.setOutputTransform(transform);
    working.setDashSpacingOnAxes(false);
    // The returns above come before any change to the context, so they have nothing to put back.
    const uint16_t savedWeight = context3D.getLineWeight();
    int16_t penWidth = 0;
    // Otherwise the context's weight is left alone and the pen width stays 0.
    if (lineWeightMode == 1 && context3D.isThickLines()) {
        context3D.setLineWeight(material->getPatternLineWeight());
        penWidth = toShort(double(material->getPatternLineWeight()) * context3D.getLineWeightScale());
    }
    const rgbColor savedColour = context3D.getColor();
    if (context3D.acceptsColor()) {
        const rgbColor colour =
            collect ? material->getPatternColour() : material->getShadedPatternColour(face->getShadeLevel());
        context3D.setColor(colour);
        context3D.setLineStyle(0);
        // Black at width 0 selects no new pen, and neither does collecting.
        if (!collect && (!(colour == rgbColor(0, 0, 0)) || penWidth != 0)) {
            context3D.selectSolidPen(penWidth, colour);
        }
    }
    // Only custom patterns are scaled here, by the same product as in paintMaterialSwatch but
    // without its pixel factor; generated ones were laid out by generateForMaterial.
    if (own) {
        working.scaleAndRotate(material->getPatternScale() * ownPatternSize(*material) * gFineIncrement, 0.0);
    }
    working.draw(context3D, material->getPatternOriginX(), material->getPatternOriginY(), collect, faceContext);
    context3D.endDrawing();
    // A context that draws in 3D keeps the new colour and weight after the call.
    if (!context3D.drawsIn3D()) {
        context3D.setColor(savedColour);
        context3D.setLineWeight(savedWeight);
    }
    if (collect) {
        // Taken even when nobody wants them: the working pattern lives on.
        std::vector<patternPlotLine> unwanted;
        working.takePlotLines(plotLinesOut != nullptr ? *plotLinesOut : unwanted);
    }
}
