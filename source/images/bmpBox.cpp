/*
 * Keeps a raster picture in a plan box, from finding its file to drawing and storing it. A box
 * holds a path and, once loaded, a decoded picture; drawing loads on demand, asks for a prepared
 * copy when the picture is adjusted, turned or stretched, and paints it clipped to the box. The
 * loaded flag records that a load was tried, not that it succeeded, so a null picture is a normal
 * state that the methods check for. Reading and writing share one field order, with older layouts
 * handled by version. The functions at the end build boxes and place them in a view's plan.
 */
#include "images/bmpBox.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "draw/drawingContext.h"
#include "edit/EditObjectCopy.h"
#include "foundation/GeometryMath.h"
#include "foundation/devTrans.h"
#include "images/ImagePathLookup.h"
#include "images/MetaFileBox.h"
#include "images/PictureChooser.h"
#include "images/imageFiles.h"
#include "images/imageObj.h"
#include "materials/MaterialImageCollector.h"
#include "model/managedObject.h"
#include "shell/TovelView.h"
#include "shell/WindowRect.h"

namespace {

// The length of the fixed path field of the oldest records.
constexpr size_t kFixedPathBytes = 260;
// The share of the view a new picture box covers in its limiting direction.
constexpr double kFitShare = 0.85;
// Scales and angles this close (in units of the last place) draw the same.
constexpr double kSameDrawing = 1000000.0;

// The result keeps its dot and is lower case, so "Photo.JPG" gives ".jpg". The lambda takes an
// unsigned char because tolower is undefined for negative values, which bytes above 127 can be as
// plain char.
std::string pictureBoxExtension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

bool isRegularFile(const std::string& path)
{
    // With an error code the query reports an unreachable path as false instead of throwing.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

} // namespace

// --- ImageBox ------------------------------------------------------------------------------

ImageBox::ImageBox()
{
    setBoxFlag4(false);
}

ImageBox::ImageBox(const ImageBox& other) = default;

EditObjectCopy ImageBox::makeEditCopy() const
{
    std::shared_ptr<lobject> copy(clone());
    if (auto* box = dynamic_cast<ImageBox*>(copy.get())) {
        box->setBoxFlag4(true);
        box->setOwner(getPicture(), false);
    }
    return EditObjectCopy(std::move(copy));
}

void ImageBox::fitToView(TovelView* view)
{
    // Set before the checks, so an early return still leaves the box with the default axis; its
    // width is then unchanged.
    setAxis(getDefaultBox());
    if (view == nullptr) {
        return;
    }
    const auto [w, h] = getContentSize();
    const WindowRect device = view->getDeviceRect();
    const double deviceWidth = device.width();
    const double deviceHeight = device.height();
    const double scale = view->getTransform().getDevScale();
    if (w <= 0 || h <= 0 || deviceWidth <= 0.0 || deviceHeight <= 0.0 || !(scale > 0.0)) {
        return;
    }
    // Device pixels per content unit in the limiting direction. Content of 400 by 200 in a view of
    // 800 by 600 compares 0.5 with 0.33, so the width limits and u is 800 / 400 = 2. The next step
    // makes it 1.7 at a view scale of 1, and the box becomes 680 by 340, which is 85 % of the
    // view's width.
    double u = double(w) / deviceWidth < double(h) / deviceHeight ? deviceHeight / h : deviceWidth / w;
    u = u * kFitShare / scale;
    const pvector& axis = getAxis();
    setAxis(pvector(axis.getStart(), Vector2(axis.getVector().dx, axis.getVector().dy, h * u)));
    setWidth(w * u);
    const Location2 centre = view->getTransform().deviceToPlan(
        Location2((device.left + device.right) / 2.0, (device.top + device.bottom) / 2.0));
    // The move comes last because it is measured from the position of the box at its final size.
    const Location2 position = getPosition();
    moveBy(Vector2(centre.x - position.x, centre.y - position.y));
}

// --- bmpBox --------------------------------------------------------------------------------

bmpBox::bmpBox()
{
    resetNew();
}

// The picture is copied deeply, so changes to one box's picture do not reach the other. The draw
// cache and its counter are left out on purpose of the member list: they start empty and the copy
// prepares its own picture when it is drawn.
bmpBox::bmpBox(const bmpBox& other)
    : ImageBox(other), mLoaded(other.mLoaded), mEmbedded(other.mEmbedded), mBlackWhite(other.mBlackWhite),
      mGrey(other.mGrey), mMirrored(other.mMirrored), mContrast(other.mContrast), mBrightness(other.mBrightness),
      mImage(other.mImage != nullptr ? std::make_unique<imageObj>(*other.mImage) : nullptr), mFile(other.mFile)
{
}

bmpBox::~bmpBox() = default;

// The axis keeps its start and length and only its direction is replaced. The path in mFile is not
// touched.
void bmpBox::resetNew()
{
    mImage.reset();
    const double length = getLength();
    setAxis(pvector(getAxis().getStart(), Vector2(0.0, -1.0, length)));
    mLoaded = false;
    mEmbedded = false;
    mBlackWhite = false;
    mGrey = false;
    mMirrored = false;
    mContrast = 0;
    mBrightness = 0;
}

void bmpBox::setFile(const std::string& path)
{
    mFile.setFile(path, kPictureFileKind);
    // By now the new path is stored, even when the embedded picture stays because no file is
    // there.
    if (!isRegularFile(path) && mEmbedded && mImage != nullptr) {
        return;
    }
    mImage.reset();
    loadImage(path);
}

void bmpBox::loadImage(const std::string& documentPath, bool allowAsk)
{
    // Set before anything can fail: ensureLoaded then does not repeat a failed search at each
    // drawing.
    mLoaded = true;
    std::string path = getPath();
    if (path.empty()) {
        if (!allowAsk || !askPictureFile(path) || path.empty()) {
            return;
        }
        mFile.setFile(path, kPictureFileKind);
    }
    if (!isRegularFile(path)) {
        // The file beside the document, then wherever the picture folders
        // hold it.
        std::string found;
        // For a document in /plans and a stored path /old/brick.png this tries /plans/brick.png.
        if (!documentPath.empty()) {
            const std::filesystem::path beside =
                std::filesystem::path(documentPath).parent_path() / fileString(path).getFileName();
            if (isRegularFile(beside.string())) {
                found = beside.string();
            }
        }
        if (found.empty()) {
            found = resolveImagePath(path, allowAsk);
        }
        // The new place is stored in the box, so later loads and the written record use it. When
        // nothing was found the old path stays, and the load below is tried with it.
        if (!found.empty() && found != path) {
            path = found;
            mFile.setFile(path, kPictureFileKind);
        }
    }
    // Decoded into a local first; the box takes it over only when it loaded properly, and
    // otherwise ends with no picture rather than a broken one.
    auto image = std::make_unique<imageObj>(path, false);
    mImage.reset();
    if (!image->getLoadFailed() && image->isOk()) {
        mImage = std::move(image);
    }
}

// Despite the name, the result is the document's file name, or an empty string without a document.
// loadImage takes the parent folder from it.
std::string bmpBox::documentFolderPath() const
{
    const picture* holder = getPicture();
    const basePlan* plan = holder != nullptr ? holder->getOwner() : nullptr;
    const Document* document = plan != nullptr ? plan->getDocument() : nullptr;
    if (document == nullptr) {
        // A box of a sheet's own list belongs to the sheet's document by its
        // identity.
        const auto* managed = dynamic_cast<const ManagedObject*>(this);
        if (managed != nullptr && managed->hasManager()) {
            // The cast gives null when the manager is not a document, which ends in the empty
            // result.
            document = dynamic_cast<const Document*>(&managed->getManager());
        }
    }
    return document != nullptr ? document->getFileName() : std::string();
}

void bmpBox::ensureLoaded()
{
    if (!mLoaded) {
        loadImage(documentFolderPath(), false);
    }
}

// The image stays the caller's. Null also marks the box as loaded and embedded, so ensureLoaded
// will not fetch a picture from the path afterwards.
void bmpBox::setImage(const imageObj* image)
{
    mImage = image != nullptr ? std::make_unique<imageObj>(*image) : nullptr;
    mLoaded = true;
    mEmbedded = true;
}

std::pair<int32_t, int32_t> bmpBox::getContentSize() const
{
    if (mImage == nullptr) {
        return {0, 0};
    }
    return {mImage->getWidth(), mImage->getHeight()};
}

pvector bmpBox::getDefaultBox() const
{
    // One unit long and pointing down the plan, the direction in which a picture shows upright.
    return pvector(Location2(0.0, 0.0), Vector2(0.0, -1.0, 1.0));
}

bool bmpBox::isLossy() const
{
    return mImage != nullptr && mImage->isLossyType();
}

void bmpBox::setStoredAsJpeg(bool jpeg)
{
    if (mImage != nullptr) {
        mImage->setFileType(jpeg ? 17 : 15);
    }
}

int32_t bmpBox::getJpegQuality() const
{
    // 75 is the answer without a picture; setJpegQuality has no effect in that state.
    return mImage != nullptr ? mImage->getJpegQuality() : 75;
}

void bmpBox::setJpegQuality(int32_t quality)
{
    if (mImage != nullptr) {
        mImage->setJpegQuality(quality);
    }
}

bool bmpBox::isDrawnGrey(const drawingContext& context) const
{
    return mGrey || drawsPicturesGrey(context);
}

// A box 200 device pixels wide showing a picture 400 pixels wide gives 0.5. The checks keep an
// empty picture from dividing by zero, and callers must expect 0.
double bmpBox::getScaleX(const drawingContext& context) const
{
    if (mImage == nullptr || !mImage->isOk() || mImage->getWidth() <= 0) {
        return 0.0;
    }
    return context.toDeviceLength(getWidth()) / mImage->getWidth();
}

double bmpBox::getScaleY(const drawingContext& context) const
{
    if (mImage == nullptr || !mImage->isOk() || mImage->getHeight() <= 0) {
        return 0.0;
    }
    return context.toDeviceLength(getLength()) / mImage->getHeight();
}

// For an axis of (0, -1) atan2 gives -90 degrees; where the view leaves that angle alone, adding
// the quarter turn gives 0.
double bmpBox::getDrawAngle(const drawingContext& context) const
{
    const Vector2 direction = getAxisDirection(STARTV);
    // The picture's top lies at the axis's start: a box whose axis points
    // down the plan shows its picture upright.
    return context.toDeviceAngle(std::atan2(direction.dy, direction.dx)) + M_PI / 2.0;
}

// The grey part depends on the context, so the same box can count as adjusted on one device and
// not on another.
bool bmpBox::isAdjusted(const drawingContext& context) const
{
    return mBlackWhite || mContrast != 0 || mBrightness != 0 || mMirrored || isDrawnGrey(context);
}

bool bmpBox::needsTransform(const drawingContext& context) const
{
    if (isAdjusted(context)) {
        return true;
    }
    const double scaleY = getScaleY(context);
    // A zero scale gives an aspect of 0, which differs from 1 and so counts as needing a
    // transform.
    const double aspect = scaleY != 0.0 ? getScaleX(context) / scaleY : 0.0;
    return !nearlyEqual(getDrawAngle(context), 0.0, kSameDrawing) || !nearlyEqual(aspect, 1.0, kSameDrawing);
}

// The caller must have checked that mImage is there. The returned picture stays owned by the box
// and may be replaced by the next call, so it must not be kept.
const imageObj* bmpBox::preparedImage(const drawingContext& context, const Location2& centre, double scaleX,
                                      double scaleY, double angle)
{
    const bool adjusted = isAdjusted(context);
    const double aspect = scaleY != 0.0 ? scaleX / scaleY : 0.0;
    // Equal scales of 0.5 and 0.5 have aspect 1 and use the picture directly, whatever the zoom;
    // 0.6 and 0.5 have aspect 1.2 and need a copy.
    if (!adjusted && nearlyEqual(angle, 0.0, kSameDrawing) && nearlyEqual(aspect, 1.0, kSameDrawing)) {
        return mImage.get();
    }
    const bool grey = isDrawnGrey(context);
    DrawCache& cache = mDrawCache;
    // Compares the grey actually drawn, not mGrey, because a context can force grey. Drawing the
    // same box alternately on a forcing and a colour context therefore makes the copy anew each
    // time.
    if (cache.image != nullptr && cache.blackWhite == mBlackWhite && cache.grey == grey &&
        cache.mirrored == mMirrored && cache.contrast == mContrast && cache.brightness == mBrightness &&
        nearlyEqual(cache.aspect, aspect, kSameDrawing) && nearlyEqual(cache.angle, angle, kSameDrawing)) {
        return cache.image.get();
    }
    cache.blackWhite = mBlackWhite;
    cache.grey = grey;
    cache.mirrored = mMirrored;
    cache.contrast = mContrast;
    cache.brightness = mBrightness;
    cache.aspect = aspect;
    cache.angle = angle;
    // The adjustments work on a copy, since they alter pixels and mImage has to stay as loaded for
    // storing and for later settings.
    cache.image = std::make_unique<imageObj>(*mImage);
    imageObj& copy = *cache.image;
    if (mMirrored) {
        copy.mirror();
    }
    if (grey) {
        copy.toGrey();
    }
    if (mContrast != 0) {
        copy.adjustContrast(mContrast);
    }
    if (mBrightness != 0) {
        copy.adjustBrightness(mBrightness);
    }
    // Dithering follows contrast and brightness because it needs their grey and colour tones;
    // applied earlier, it would leave them little but black and white to work on.
    if (mBlackWhite) {
        copy.ditherBlackWhite();
    }
    ++mPreparedCount;
    // Only the aspect and the turn go into the copy; the zoom is applied as
    // it is drawn, so zooming and panning reuse it.
    if (!copy.fitResizeRotate(centre, scaleX, scaleY, angle)) {
        // The keys above already describe this request, so the failed copy must go: with a null
        // image the next call tries again instead of returning it as a match.
        cache.image.reset();
        return nullptr;
    }
    copy.setKeepDib(true);
    return cache.image.get();
}

void bmpBox::drawObject(drawingContext& context)
{
    // Loading comes first so that this drawing already has the picture. The fill goes under the
    // picture and the outline over it, so the picture does not hide the edge.
    ensureLoaded();
    drawFill(context);
    drawPicture(context);
    drawOutline(context, false);
}

void bmpBox::drawPicture(drawingContext& context)
{
    if (mImage == nullptr || !mImage->isOk() || context.getHDC() == nullptr) {
        return;
    }
    const std::array<Location2, 4> corners = getCorners();
    // Held in a named local so that it lives until the drawing below is done; a temporary would be
    // destroyed at once.
    const drawingContext::clipRegionSelector clip(context, std::vector<Location2>(corners.begin(), corners.end()));
    const double scaleX = getScaleX(context);
    const double scaleY = getScaleY(context);
    const double angle = getDrawAngle(context);
    const Location2 centre = context.planToDevice(getPosition());
    const imageObj* shown = preparedImage(context, centre, scaleX, scaleY, angle);
    if (shown == nullptr) {
        return;
    }
    // One scale serves both directions because the copy already carries the stretch. For a picture
    // of 100 by 100 at scales 0.5 and 0.25 the larger, 0.5, is used; an unturned copy has to be
    // 100 by 50 to show as 50 by 25.
    const double scale = std::max(scaleX, scaleY);
    shown->drawScaled(context, shown->topLeftForCentre(centre, scale, scale), scale, scale);
}

void bmpBox::drawSelected(drawingContext& context, int16_t)
{
    drawOutline(context, false);
}

void bmpBox::drawSelected(drawingContext& context, edit&)
{
    drawOutline(context, false);
}

// The base class mirrors the box, while the picture is only flagged and flipped later in
// preparedImage. Toggling makes a second mirroring cancel the first.
void bmpBox::mirror(const pvector& axis)
{
    ImageBox::mirror(axis);
    mMirrored = !mMirrored;
}

void bmpBox::collectMaterialImages(MaterialImageCollector& collector, int32_t extra) const
{
    // The path is collected for embedded pictures too, as long as it is not empty.
    const std::string path = getPath();
    if (!path.empty()) {
        collector.addImageFile(path);
    }
    ImageBox::collectMaterialImages(collector, extra);
}

baseIOStream& bmpBox::read(baseIOStream& stream)
{
    // Earlier builds of this program wrote these records without data.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    const int32_t v = stream.getVersion();
    ImageBox::read(stream);
    readPicturePart(stream, v);
    return stream;
}

// The skips add up by version: one below all three skip thresholds passes over 6 + 8 + 4 + 2 + 16
// = 36 bytes before the path. The reads must stay in this order, since each starts where the last
// one ended.
void bmpBox::readPicturePart(baseIOStream& stream, int32_t v)
{
    if (v < kVersionPictureBoxOldPadding) {
        stream.skip(6);
    }
    if (v < kVersionPictureBoxAdjustments) {
        stream.skip(8);
    }
    if (v < kVersionPictureBoxOldPadding) {
        stream.skip(4);
    }
    if (v < kVersionPictureBoxOldSkip) {
        stream.skip(2);
    }
    if (v < kVersionPictureBoxOldPadding) {
        stream.skip(16);
    }
    std::string path;
    if (v >= kVersionPictureBoxPathString) {
        path = stream.readString();
    } else {
        // The whole field is consumed whatever the path's length, and a path filling it without a
        // zero byte is taken at its full 260 bytes.
        std::array<char, kFixedPathBytes> field{};
        stream.readBytes(field.data(), field.size());
        path.assign(field.data(), std::find(field.begin(), field.end(), '\0'));
    }
    mFile.setFile(path, kPictureFileKind);
    mLoaded = false;
    mImage.reset();
    // The cache is compared by adjustments, aspect and angle, not by picture, so a copy of the
    // former picture has to be dropped here.
    mDrawCache.image.reset();
    mEmbedded = false;
    if (v >= kVersionPictureBoxEmbedded) {
        mEmbedded = stream.readBool();
        if (mEmbedded) {
            auto image = std::make_unique<imageObj>();
            image->read(stream);
            mImage = image->isOk() ? std::move(image) : nullptr;
            // Set even when the embedded picture is unusable, so the file at the path is not tried
            // in its place.
            mLoaded = true;
        }
    }
    // Without a document the box stays unloaded, and ensureLoaded fetches the picture at first
    // use.
    if (!mLoaded && stream.getDocument() != nullptr) {
        loadImage(stream.getDocument()->getFileName());
    }
    // Older records lack these fields, so they are cleared first; otherwise a box read into again
    // would keep its former settings.
    mBlackWhite = false;
    mBrightness = 0;
    mContrast = 0;
    mGrey = false;
    mMirrored = false;
    if (v >= kVersionPictureBoxAdjustments) {
        mBlackWhite = stream.readBool();
        // Out-of-range values are limited, so a stored 250 becomes 100. Brightness precedes
        // contrast, as in write.
        mBrightness = std::clamp(stream.readInt32(), -100, 100);
        mContrast = std::clamp(stream.readInt32(), -100, 100);
        mGrey = stream.readBool();
    }
    if (v >= kVersionPictureBoxMirror) {
        mMirrored = stream.readBool();
    }
}

// The order must match the newest branch of readPicturePart, as the fields carry no names.
baseIOStream& bmpBox::write(baseIOStream& stream)
{
    ImageBox::write(stream);
    stream.writeString(getPath());
    stream.writeBool(mEmbedded);
    if (mEmbedded) {
        // setEmbedded only sets a flag, so the picture may not have been loaded yet. If there
        // still is none, an empty image is written, because the reader expects one after a true
        // flag.
        ensureLoaded();
        const imageObj empty;
        (mImage != nullptr ? *mImage : empty).write(stream);
    }
    stream.writeBool(mBlackWhite);
    stream.writeInt32(mBrightness);
    stream.writeInt32(mContrast);
    stream.writeBool(mGrey);
    stream.writeBool(mMirrored);
    return stream;
}

// --- Making boxes --------------------------------------------------------------------------

bmpBox* createBmpBoxFromFile(const std::string& path)
{
    // The caller owns the box, which is returned even when its picture could not be loaded.
    auto* box = new bmpBox();
    box->setFile(path);
    return box;
}

ImageBox* createPictureBoxFromFile(const std::string& path)
{
    static const std::array<const char*, 7> kPictureExtensions{".jpg", ".png", ".thm", ".bmp", ".gif", ".tif", ".pcx"};
    // The choice goes by the extension alone; the file's content is not looked at here.
    const std::string extension = pictureBoxExtension(path);
    if (std::find(kPictureExtensions.begin(), kPictureExtensions.end(), extension) != kPictureExtensions.end()) {
        return createBmpBoxFromFile(path);
    }
    if (extension == ".emf" || extension == ".wmf") {
        return createMetaFileBoxFromFile(path);
    }
    return nullptr;
}

bmpBox* createBmpBoxFromImage(TovelView* view, const imageObj* image)
{
    basePlan* plan = view != nullptr ? view->getBasePlanPtr() : nullptr;
    if (plan == nullptr || image == nullptr || image->getLoadFailed() || !image->isOk()) {
        return nullptr;
    }
    auto box = std::make_unique<bmpBox>();
    box->setAxis(pvector(Location2(0.0, 0.0), Vector2(0.0, -1.0, 0.0)));
    box->setWidth(0.0);
    box->setImage(image);
    const auto [w, h] = box->getContentSize();
    if (h > 0) {
        box->setWidth(double(w) * box->getLength() / h);
    }
    // The cast holds because placeImageBox returns the very box it was given, or null.
    return static_cast<bmpBox*>(placeImageBox(view, std::move(box)));
}

ImageBox* placeImageBox(TovelView* view, std::unique_ptr<ImageBox> box)
{
    basePlan* plan = view != nullptr ? view->getBasePlanPtr() : nullptr;
    if (plan == nullptr || box == nullptr) {
        return nullptr;
    }
    box->fitToView(view);
    // Comes before the layer is asked for, so that getLayerId sees the box as set up for this
    // plan.
    box->initForPlan(plan, plan);
    LayerID layer;
    box->getLayerId(layer);
    if (!view->ensureLayerUsable(layer)) {
        // Returning here deletes the box, as the unique_ptr still owns it; nothing has been added
        // to the plan yet.
        return nullptr;
    }
    plan->addObject(box.get());
    // Ownership is given up only after the add, and the caller receives a pointer to the box now
    // in the plan.
    return box.release();
}
