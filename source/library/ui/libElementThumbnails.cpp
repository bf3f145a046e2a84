// Library elements drawn as thumbnails: the folder picture, an object's
// preview, the name label, and the 2D bitmap the toolbar buttons show.
#include <algorithm>
#include <exception>
#include <memory>

#include "draw/ProgramResources.h"
#include "draw/drawingContext.h"
#include "draw/windContext.h"
#include "error/VixException.h"
#include "foundation/BoundingBox.h"
#include "foundation/devTrans3.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"
#include "library/LibMgr.h"
#include "library/LibraryBrowserLayout.h"
#include "library/libElement.h"
#include "library/libSymbolElement.h"
#include "library/libraryManager.h"
#include "materials/SurfaceMaterialPass.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "view3d/ui/LibraryRender.h"
#include "view3d/plan3D.h"

namespace library_thumbnails {

namespace {

// The folder picture when the program has no "FOLDER" bitmap: a yellow
// folder with its tab on a see-through grey square, 32 pixels a side.
std::unique_ptr<host::Bitmap> makeFolderPicture()
{
    constexpr int32_t kSide = 32;
    constexpr uint32_t kBack = 0x00C0C0C0;
    constexpr uint32_t kBody = 0x00F0C850;
    constexpr uint32_t kEdge = 0x00806020;
    auto picture = std::make_unique<host::Bitmap>(kSide, kSide);
    std::fill(picture->pixels.begin(), picture->pixels.end(), kBack);
    auto put = [&](int32_t x, int32_t y, uint32_t colour) {
        picture->pixels[size_t(y) * kSide + size_t(x)] = colour;
    };
    for (int32_t y = 6; y < 28; ++y) {
        for (int32_t x = 2; x < 30; ++x) {
            const bool tab = y < 10 && x > 13;
            if (tab) {
                continue;
            }
            const bool edge = y == 6 || y == 27 || x == 2 || x == 29 || (y == 9 && x > 13);
            put(x, y, edge ? kEdge : kBody);
        }
    }
    return picture;
}

std::unique_ptr<host::Bitmap> loadFolderPicture()
{
    if (auto picture = loadProgramPicture("FOLDER")) {
        return picture;
    }
    return makeFolderPicture();
}

host::DeviceColor toDeviceColor(uint32_t rgb)
{
    return host::makeDeviceColor(uint8_t((rgb >> 16) & 0xFF), uint8_t((rgb >> 8) & 0xFF), uint8_t(rgb & 0xFF));
}

// The bitmap's top-left square (its height a side) stretched onto the
// square at (x, y), nearest pixel, as a plain copy.
void stretchSquare(host::Device& device, const host::Bitmap& picture, int32_t x, int32_t y, int32_t side)
{
    const int32_t source = std::min(picture.height, picture.width);
    if (source <= 0 || side <= 0) {
        return;
    }
    for (int32_t row = 0; row < side; ++row) {
        const int32_t sy = int32_t(int64_t(row) * source / side);
        for (int32_t column = 0; column < side; ++column) {
            const int32_t sx = int32_t(int64_t(column) * source / side);
            device.setPixel(x + column, y + row, toDeviceColor(picture.pixels[size_t(sy) * size_t(picture.width) + size_t(sx)]));
        }
    }
}

// The look of an object's picture: from the front left, a little above.
constexpr double kPictureAzimuth = -35.0;
constexpr double kPictureZenith = 65.0;

} // namespace

bool buildPictureFaces(lobject& object, plan3D& model, BoundingBox& box)
{
    try {
        object.build3DFaces(model);
    } catch (const VixException&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
    for (const std::unique_ptr<Face>& face : model.getFaces()) {
        if (face == nullptr) {
            continue;
        }
        for (const Location3& vertex : face->getVertices()) {
            box.extendPoint(vertex);
        }
    }
    return box.isValid();
}

bool renderObjectPicture(LibraryRender& renderer, lobject& object, plan* floorPlan, genPlanInfo* defaults,
                         int32_t width, int32_t height, const PictureView& view)
{
    if (width < 1 || height < 1) {
        return false;
    }
    plan3D model(floorPlan, defaults);
    BoundingBox box;
    if (!buildPictureFaces(object, model, box)) {
        return false;
    }
    // The faces take the materials their parts name, as in a 3D view:
    // without them a cabinet's faces draw nothing.
    applySurfaceMaterials(model);
    std::vector<std::unique_ptr<Face>>& faces = model.getFaces();
    const Location3 centre((box.minX + box.maxX) / 2.0, (box.minY + box.maxY) / 2.0, (box.minZ + box.maxZ) / 2.0);
    const double extent = std::max({box.maxX - box.minX, box.maxY - box.minY, box.maxZ - box.minZ, 1.0});
    devTrans3 camera(width, height);
    camera.setOrthoSize(extent);
    const double zenith = std::clamp(kPictureZenith - view.tilt, 0.0, 180.0);
    camera.placeCamera(centre, 2.0 * extent, kPictureAzimuth + view.spin, zenith);
    camera.updateMatrices();
    camera.fitToExtents(box);
    if (view.zoom > 0.0 && view.zoom != 1.0) {
        camera.setScale(camera.getScaleX() * view.zoom);
    }
    fitCameraDepthRange(camera, box);
    renderer.render(width, height, camera, faces, defaults);
    return true;
}

void drawThumbnailLabel(drawingContext& context, const std::string& text, IntRect& box)
{
    host::Device* device = context.getHDC();
    if (device == nullptr) {
        return;
    }
    host::Font* font = createPlainFont(15);
    host::DeviceObject* previousFont = device->select(font);
    const host::DeviceColor previousColour = device->setTextColor(0);
    const host::BackgroundMode previousMode = device->setBackgroundMode(host::BackgroundMode::Transparent);
    const uint32_t previousAlign = device->setTextAlign(host::align::kLeft | host::align::kTop);
    std::string first = text;
    std::string second;
    if (const size_t at = first.find('@'); at != std::string::npos) {
        second = first.substr(at + 1);
        first.resize(at);
    }
    host::TextMetrics metrics;
    device->getTextMetrics(metrics);
    drawLabelLinesAboveBottom(*device, box, metrics.height > 0 ? metrics.height : 15, first, second);
    device->setTextAlign(previousAlign);
    device->setBackgroundMode(previousMode);
    device->setTextColor(previousColour);
    device->select(previousFont);
    host::deleteObject(font);
}

void drawLabel(const libElement& element, drawingContext& context, int32_t left, int32_t top, int32_t right,
               int32_t bottom, int32_t& labelTop)
{
    if (bottom - top < kMinimumLabelCellHeight || right == left ||
        !libraryManager::hasAttribute(library_browser::kShowItemLabels)) {
        return;
    }
    IntRect box{left, top, right, bottom};
    drawThumbnailLabel(context, element.getName(false), box);
    labelTop = box.bottom;
}

void drawThumbnail(const libElement& element, drawingContext& context, IntRect rectangle, bool withLabel,
                   int32_t extra)
{
    if (const auto* symbol = dynamic_cast<const libSymbolElement*>(&element); symbol != nullptr && element.isItem()) {
        symbol->drawThumbnail(context, rectangle, withLabel, extra);
        return;
    }
    const auto* objectElement = dynamic_cast<const libObjectElement*>(&element);
    if (element.isItem() && objectElement == nullptr) {
        return;
    }
    if (objectElement != nullptr && !element.isItem()) {
        return;
    }
    if (withLabel) {
        int32_t labelTop = rectangle.bottom;
        drawLabel(element, context, rectangle.left, rectangle.top, rectangle.right, rectangle.bottom, labelTop);
        if (rectangle.right - rectangle.left < 3 || labelTop - rectangle.top < 3) {
            return;
        }
        rectangle.bottom = labelTop;
    }
    if (objectElement == nullptr) {
        host::Device* device = context.getHDC();
        if (device == nullptr) {
            return;
        }
        const int32_t width = rectangle.right - rectangle.left;
        const int32_t height = rectangle.bottom - rectangle.top;
        const int32_t side = std::min(width, height);
        const int32_t offset = (std::max(width, height) - side) / 2;
        const int32_t x = rectangle.left + (width > height ? offset : 0);
        const int32_t y = rectangle.top + (height > width ? offset : 0);
        const std::unique_ptr<host::Bitmap> picture = loadFolderPicture();
        stretchSquare(*device, *picture, x, y, side);
        return;
    }
    if (objectElement->getObject()) {
        objectElement->getObject()->drawPreview(context, rectangle);
    }
}

std::unique_ptr<host::Bitmap> generateBitmap(const libElement& element, int32_t width, int32_t height)
{
    if (width < 1 || height < 1) {
        return nullptr;
    }
    // The drawing device owns its pixels here: the picture is drawn straight
    // into the bitmap, with no window made for it.
    auto bitmap = std::make_shared<host::Bitmap>(width, height);
    std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), kThumbnailBackground);
    {
        auto holder = std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap));
        windContext context(getFrontView(), holder);
        context.setTransform(devTrans());
        drawThumbnail(element, context, IntRect{0, 0, width, height}, false, 0);
    }
    auto result = std::make_unique<host::Bitmap>(width, height);
    result->pixels = bitmap->pixels;
    return result;
}

} // namespace library_thumbnails

bool libElement::drawWindowPreview(LibraryRender&, TovelView&, int32_t, int32_t, double, double, double)
{
    return false;
}

bool libObjectElement::drawWindowPreview(LibraryRender& renderer, TovelView& front, int32_t width, int32_t height,
                                         double orbit, double tilt, double zoom)
{
    if (!getObject()) {
        return false;
    }
    // The picture takes its turns in degrees.
    constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
    const library_thumbnails::PictureView view{orbit * kDegreesPerRadian, tilt * kDegreesPerRadian, zoom};
    return library_thumbnails::renderObjectPicture(renderer, *getObject(), front.getPlanPtr(), front.getGenInfo(),
                                                   width, height, view);
}
