/*
 * Draws a rectangle of a plan view into an off-screen white bitmap and wraps the pixels in an SVG
 * document. A request is checked, its size is settled by a dialog or by an installed hook, and the
 * plan is then drawn through a copy of the view's transform refitted to the chosen pixel size. The
 * finished picture owns its pixels and carries a geometry, of which the SVG output reads the frame
 * alone. The hook is state shared by the whole process, and three drawing preferences are switched
 * off while the plan is drawn.
 */
#include "edit/PlanRegionPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <cairo-svg.h>
#include <cairo.h>

#include "shell/UserQuestions.h"
#include "document/PlanObjects.h"
#include "document/basePlan.h"
#include "draw/windContext.h"
#include "edit/WaitCursorManager.h"
#include "foundation/TransformTypes.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"
#include "images/PrintSettings.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"

namespace {

constexpr uint32_t kPlanRegionPictureWhitePixel = 0x00FFFFFF;
// A picture narrower than this many plan units is not worth making.
constexpr double kNarrowestPlanWidth = 12.0;
constexpr double kDefaultWidthInches = 6.0;
constexpr int32_t kFallbackDotsPerInch = 600;
// The largest picture made (ten inches square at 600 dots per inch), so that
// a size typed by mistake does not take the machine's memory.
constexpr double kMostPicturePixels = 6000.0 * 6000.0;
// The preferences of cached and buffered drawing, off while a picture is
// drawn so that the picture is drawn afresh from the plan.
constexpr int kPrefUseBitmapDrawCache = 157;

// An empty hook means the dialog is asked. Being a local static, it is constructed on first use,
// so it can be installed during static initialisation too.
PictureSizeHook& sizeHook()
{
    static PictureSizeHook hook;
    return hook;
}

// On entry the size holds the proposed values, and on true the chosen ones. An installed hook
// replaces the dialog completely.
bool askPictureSize(TovelView* view, double heightRatio, PictureSize& size)
{
    if (sizeHook()) {
        return sizeHook()(view, heightRatio, size);
    }
    return askPlanPictureSize(view, size.widthInches, heightRatio, size.lineWeight, size.dotsPerInch);
}

// Cairo hands over the document in pieces, in order, so each one is appended; the closure is the
// receiving string.
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Turns a preference off for a scope and puts its value back.
class FlagOffScope {
public:
    // The old value is read in the initialiser list, before the body overwrites it.
    explicit FlagOffScope(int number) : mNumber(number), mWas(getPrefMgr().getFlag(number))
    {
        getPrefMgr().setFlag(number, false);
    }
    ~FlagOffScope() { getPrefMgr().setFlag(mNumber, mWas); }
    FlagOffScope(const FlagOffScope&) = delete;
    FlagOffScope& operator=(const FlagOffScope&) = delete;

private:
    int mNumber;
    bool mWas;
};

// Hundredths of a millimetre in an inch.
constexpr double kFrameUnitsPerInch = 2540.0;
// The millimetres of an inch as the metafile's viewport takes them: the
// single-precision value of 25.4.
constexpr double kViewportMillimetresPerInch = static_cast<double>(25.4f);
// The resolution of the device that metafile pictures are made over.
constexpr int32_t kMetafileReferenceDotsPerInch = 96;
// Points in an inch, the unit of an SVG surface.
constexpr double kPointsPerInch = 72.0;

int32_t roundedUp(double value)
{
    return static_cast<int32_t>(std::ceil(value));
}

} // namespace

// For 6 x 4 inches at 96 dots per inch over a 96-dot reference, the frame is 15240 x 10160 and
// both the logical and viewport extents are 576 x 384. The single-precision 25.4 lies slightly
// below the true value, so the viewport product falls just short of 576 and rounding up lands on
// it; a product slightly above would give 577.
MetafileGeometry metafileGeometry(double widthInches, double heightInches, int32_t dotsPerInch,
                                  int32_t referenceDotsPerInch)
{
    MetafileGeometry geometry;
    geometry.frameWidth = roundedUp(widthInches * kFrameUnitsPerInch);
    geometry.frameHeight = roundedUp(heightInches * kFrameUnitsPerInch);
    geometry.logicalWidth = roundedUp(widthInches * dotsPerInch);
    geometry.logicalHeight = roundedUp(heightInches * dotsPerInch);
    if (referenceDotsPerInch > 0) {
        // The reference device's pixels per millimetre.
        const double perMillimetre = referenceDotsPerInch / 25.4;
        geometry.viewportWidth = roundedUp(widthInches * kViewportMillimetresPerInch * perMillimetre);
        geometry.viewportHeight = roundedUp(heightInches * kViewportMillimetresPerInch * perMillimetre);
    } else {
        geometry.viewportWidth = geometry.logicalWidth;
        geometry.viewportHeight = geometry.logicalHeight;
    }
    return geometry;
}

// Sizes below 1 become 1, so there is at least one pixel. The pixel count uses the clamped
// members, which works because they are declared before the vector. It is multiplied as size_t so
// that large sizes do not overflow 32 bits.
PlanRegionPicture::PlanRegionPicture(int32_t width, int32_t height)
    : mWidth(std::max(width, 1)), mHeight(std::max(height, 1)),
      mPixels(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight), kPlanRegionPictureWhitePixel)
{
}

std::string PlanRegionPicture::toSvg() const
{
    std::string svg;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, mWidth, mHeight);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return svg;
    }
    // Cairo requires a flush before its pixels are touched directly and a dirty mark afterwards;
    // without the mark it may paint from stale contents.
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int32_t y = 0; y < mHeight; ++y) {
        // The stride is in bytes and may include padding, so rows are copied one at a time instead
        // of as a single block.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        std::copy_n(mPixels.begin() + static_cast<ptrdiff_t>(y) * mWidth, mWidth, row);
    }
    cairo_surface_mark_dirty(image);

    // The document is as large as the frame; without one the pixels are
    // taken at 96 dots per inch.
    const double frameWidth = mGeometry.frameWidth > 0 ? mGeometry.frameWidth / kFrameUnitsPerInch * kPointsPerInch
                                                       : mWidth * kPointsPerInch / kMetafileReferenceDotsPerInch;
    // A frame height of 10160 gives 10160 / 2540 * 72 = 288 points; without a frame, 384 pixels
    // give 384 * 72 / 96 = 288 as well.
    const double frameHeight = mGeometry.frameHeight > 0
                                   ? mGeometry.frameHeight / kFrameUnitsPerInch * kPointsPerInch
                                   : mHeight * kPointsPerInch / kMetafileReferenceDotsPerInch;
    cairo_surface_t* document = cairo_svg_surface_create_for_stream(appendToString, &svg, frameWidth, frameHeight);
    cairo_t* cr = cairo_create(document);
    // From here one drawing unit is one picture pixel: 3600 pixels across 432 points scale by
    // 0.12.
    cairo_scale(cr, frameWidth / mWidth, frameHeight / mHeight);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    // Finishing writes out the rest of the document, so the string is complete, and the surface's
    // status final, only after this call.
    cairo_surface_finish(document);
    const bool finished = cairo_surface_status(document) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(document);
    cairo_surface_destroy(image);
    if (!drawn || !finished) {
        // A failure can leave part of a document in the string; callers recognise failure by an
        // empty result.
        svg.clear();
    }
    return svg;
}

bool PlanRegionPicture::writeSvg(const std::string& path) const
{
    const std::string svg = toSvg();
    if (svg.empty() || path.empty()) {
        return false;
    }
    // Written beside the target and renamed over it, so that a failed write
    // leaves an earlier file as it was.
    const std::filesystem::path target(path);
    std::filesystem::path temporary = target;
    // The suffix goes after the full name, as in area.svg.part, which keeps the temporary in the
    // target's directory, where a rename needs no copy between file systems.
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(svg.data(), static_cast<std::streamsize>(svg.size()));
        out.flush();
        // The flush pushes buffered data out first, so that a full disk shows here. A file that
        // could not be opened is caught here too, since writes to a failed stream do nothing.
        if (!out) {
            // Closed before removal because Windows does not normally delete a file that is still
            // open.
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code failure;
    // The stream's block has ended, so the file is closed by now. The error-code overload reports
    // failure without throwing, which lets the temporary be removed.
    std::filesystem::rename(temporary, target, failure);
    if (failure) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

// The previous hook is returned so that a caller can put it back; passing an empty one brings the
// dialog back.
PictureSizeHook setPictureSizeHook(PictureSizeHook hook)
{
    PictureSizeHook previous = std::move(sizeHook());
    sizeHook() = std::move(hook);
    return previous;
}

// The bitmap is shared with the device that draws into it, and its pixels are copied into the
// picture afterwards. Width and height below 1 are raised to 1.
std::unique_ptr<PlanRegionPicture> drawPlanPicture(basePlan& plan, TovelView& view, const devTrans& transform,
                                                   int32_t width, int32_t height, uint16_t lineWeight)
{
    auto bitmap = std::make_shared<host::Bitmap>(std::max(width, 1), std::max(height, 1));
    std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), kPlanRegionPictureWhitePixel);
    {
        // The inner block restores the preferences and ends the context before the pixels are
        // read, also when drawing throws.
        const FlagOffScope buffer2D(kPrefDoubleBuffer2D);
        const FlagOffScope buffer3D(kPrefDoubleBuffer3D);
        const FlagOffScope drawCache(kPrefUseBitmapDrawCache);
        auto holder = std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap));
        windContext context(&view, holder);
        context.setTransform(transform);
        context.setMetafileExport(true);
        context.setLineWeight(lineWeight);
        context.setPrintInColor(!view.isColorOff());
        drawSheetObjects(plan, context,
                         DoubleRect{0.0, 0.0, static_cast<double>(bitmap->width), static_cast<double>(bitmap->height)});
    }
    auto picture = std::make_unique<PlanRegionPicture>(bitmap->width, bitmap->height);
    picture->pixels() = bitmap->pixels;
    return picture;
}

std::unique_ptr<PlanRegionPicture> renderPlanRegionPicture(basePlan* plan, int32_t left, int32_t top, int32_t right,
                                                           int32_t bottom, TovelView* view, bool& cancelled)
{
    // Cleared first, so that a null result with this still false means that no picture could be
    // made, not that the user declined.
    cancelled = false;
    if (view == nullptr || plan == nullptr) {
        return nullptr;
    }
    if (view->getViewType() != 1 && view->getViewType() != 2) {
        return nullptr;
    }
    // A copy, so refitting it leaves the view on screen as it is.
    devTrans fitted = view->getTransform();
    fitted.setDeviceRect(DoubleRect{static_cast<double>(left), static_cast<double>(top), static_cast<double>(right),
                                    static_cast<double>(bottom)});
    const double deviceWidth = fitted.getXDev();
    const double deviceHeight = fitted.getYDev();
    const double scale = view->getTransform().getDevScale();
    // The scale is tested before it divides. At 20 pixels per plan unit, a box 200 pixels wide
    // covers 10 units and is refused, while 300 pixels cover 15 and pass.
    if (deviceHeight <= 0.0 || deviceWidth <= 0.0 || scale <= 0.0 || deviceWidth / scale < kNarrowestPlanWidth) {
        return nullptr;
    }

    PictureSize size;
    size.widthInches = kDefaultWidthInches;
    const double resolution = plan->getPrintSettings().lineWeightResolution;
    size.dotsPerInch = resolution > 0.0 && std::isfinite(resolution) ? static_cast<int32_t>(std::lround(resolution))
                                                                     : kFallbackDotsPerInch;
    // Height over width: the user chooses only a width, and the height follows from the box's
    // shape.
    const double aspect = deviceHeight / deviceWidth;
    if (!askPictureSize(view, aspect, size)) {
        cancelled = true;
        return nullptr;
    }
    const ScopedWaitCursorDisable waitCursorOff;
    const double pixelWidth = std::round(size.dotsPerInch * size.widthInches);
    const double pixelHeight = std::round(pixelWidth * aspect);
    // Worked out in doubles, so an oversized request is refused before the casts to 32 bits. The
    // negated test also rejects NaN. A 400 x 200 box at 6 inches and 600 dots per inch gives 3600
    // x 1800 pixels; exactly 6000 x 6000 is still accepted.
    if (!(pixelWidth >= 1.0 && pixelHeight >= 1.0) || pixelWidth * pixelHeight > kMostPicturePixels) {
        return nullptr;
    }
    fitted.setDeviceSize(pixelWidth, pixelHeight);
    std::unique_ptr<PlanRegionPicture> picture = drawPlanPicture(
        *plan, *view, fitted, static_cast<int32_t>(pixelWidth), static_cast<int32_t>(pixelHeight), size.lineWeight);
    // The metafile is made at the reference resolution; the drawing's
    // pixels then become its logical extent.
    MetafileGeometry geometry = metafileGeometry(size.widthInches, aspect * size.widthInches,
                                                 kMetafileReferenceDotsPerInch, kMetafileReferenceDotsPerInch);
    // In that example the frame is 15240 x 7620 and the viewport 576 x 288, while the logical
    // extent becomes 3600 x 1800.
    geometry.logicalWidth = picture->getWidth();
    geometry.logicalHeight = picture->getHeight();
    picture->setGeometry(geometry);
    return picture;
}
