#include "images/Backdrop.h"

#include <filesystem>
#include <system_error>

#include "document/baseIOStream.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/TransformTypes.h"
#include "images/ImagePathLookup.h"
#include "images/imageFiles.h"
#include "materials/MaterialImageCollector.h"

namespace {
// A preview that cannot draw its picture.
constexpr long long kPreviewNotDrawn = 314007703;
// The margin of a framed preview.
constexpr int32_t kFrameInset = 5;
} // namespace

Backdrop::Backdrop(const Backdrop& other)
    : lobject(other), mPanoramic(other.mPanoramic), mHorizontalSpan(other.mHorizontalSpan),
      mVerticalSpan(other.mVerticalSpan), mFile(other.mFile)
{
}

Backdrop& Backdrop::operator=(const Backdrop& other)
{
    if (this != &other) {
        mPanoramic = other.mPanoramic;
        mHorizontalSpan = other.mHorizontalSpan;
        mVerticalSpan = other.mVerticalSpan;
        mFile = other.mFile;
    }
    return *this;
}

void Backdrop::setPath(const std::string& path, bool reload)
{
    mFile.setFile(path, kImageFileKind);
    if (reload) {
        reloadImage();
    }
}

void Backdrop::reloadImage()
{
    const std::string path = getImagePath();
    if (path.empty()) {
        return;
    }
    const std::string found = resolveImagePath(path, false);
    if (found != path) {
        mFile.setFile(found, kImageFileKind);
    }
}

void Backdrop::collectMaterialImages(MaterialImageCollector& collector, int32_t) const
{
    const std::string path = getImagePath();
    if (path.empty()) {
        return;
    }
    // Where the picture is now, as a reload would find it.
    collector.addImageFile(resolveImagePath(path, false));
}

baseIOStream& Backdrop::write(baseIOStream& stream)
{
    stream.writeString(getImagePath());
    stream.writeUInt8(mPanoramic ? 1 : 0);
    stream.writeInt32(mHorizontalSpan);
    stream.writeInt32(mVerticalSpan);
    return stream;
}

baseIOStream& Backdrop::read(baseIOStream& stream)
{
    const std::string path = stream.readString();
    const bool panoramic = stream.readUInt8() != 0;
    const int32_t horizontal = stream.readInt32();
    const int32_t vertical = stream.readInt32();
    setPath(path, false);
    mPanoramic = panoramic;
    mHorizontalSpan = horizontal;
    mVerticalSpan = vertical;
    return stream;
}

bool Backdrop::isSameBackdrop(const Backdrop& other) const
{
    return mPanoramic == other.mPanoramic && mHorizontalSpan == other.mHorizontalSpan &&
           mVerticalSpan == other.mVerticalSpan && getImagePath() == other.getImagePath();
}

std::string Backdrop::getPreviewPath(bool framed) const
{
    const std::string path = getImagePath();
    if (framed || path.empty()) {
        return path;
    }
    const std::string thumbnail = findThumbnailBeside(path);
    return thumbnail.empty() ? path : thumbnail;
}

void Backdrop::drawPreview(drawingContext& context, const IntRect& rectangle)
{
    drawPreview(context, rectangle, false);
}

void Backdrop::drawPreview(drawingContext& context, const IntRect& rectangle, bool framed)
{
    reloadImage();
    host::Device* device = context.getHDC();
    if (device == nullptr) {
        return;
    }
    IntRect inside = rectangle;
    if (framed) {
        inside = {rectangle.left + kFrameInset, rectangle.top + kFrameInset, rectangle.right - kFrameInset,
                  rectangle.bottom - kFrameInset};
    }
    const std::string path = getPreviewPath(framed);
    if (path.empty() || inside.right <= inside.left || inside.bottom <= inside.top) {
        return;
    }
    PictureTransparency whole;
    whole.opaque = true;
    if (!drawImageFileFitted(*device, path, inside, whole)) {
        reportInternalErrorCode("source/backdrop", __LINE__, kPreviewNotDrawn);
    }
}
