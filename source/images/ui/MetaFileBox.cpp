#include "images/MetaFileBox.h"

#include <cmath>
#include <limits>

#include "dialogs/MetaFileBoxDlg.h"
#include "document/baseIOStream.h"

namespace {

// The fields of a metafile's header record that give its picture size.
constexpr size_t kHeaderBytes = 88;
constexpr uint32_t kHeaderRecordType = 1;
constexpr uint32_t kMetafileSignature = 0x464D4520; // " EMF"

int32_t int32At(const std::vector<uint8_t>& bytes, size_t offset)
{
    return int32_t(uint32_t(bytes[offset]) | (uint32_t(bytes[offset + 1]) << 8) | (uint32_t(bytes[offset + 2]) << 16) |
                   (uint32_t(bytes[offset + 3]) << 24));
}

// One side of the picture in the pixels of the device it was made for: the
// frame's extent (hundredths of a millimetre) times that device's pixels per
// millimetre; 0 when the header gives no sound size.
int32_t pictureSide(int32_t frameLow, int32_t frameHigh, int32_t devicePixels, int32_t deviceMillimetres)
{
    if (devicePixels <= 0 || deviceMillimetres <= 0) {
        return 0;
    }
    const double side = (double(frameHigh) - double(frameLow)) * devicePixels / (100.0 * deviceMillimetres);
    if (!(side > 0.0) || side > double(std::numeric_limits<int32_t>::max())) {
        return 0;
    }
    return int32_t(std::lround(side));
}

} // namespace

int32_t MetaFileBox::openDialog(edit& controller)
{
    MetaFileBoxDlg dialog(controller, nullptr);
    return dialog.doModal();
}

void MetaFileBox::setMetafileBytes(std::vector<uint8_t> bytes)
{
    mMetafile = std::move(bytes);
    mPictureWidth = 0;
    mPictureHeight = 0;
    if (mMetafile.size() < kHeaderBytes || uint32_t(int32At(mMetafile, 0)) != kHeaderRecordType ||
        uint32_t(int32At(mMetafile, 40)) != kMetafileSignature) {
        return;
    }
    const int32_t width = pictureSide(int32At(mMetafile, 24), int32At(mMetafile, 32), int32At(mMetafile, 72),
                                      int32At(mMetafile, 80));
    const int32_t height = pictureSide(int32At(mMetafile, 28), int32At(mMetafile, 36), int32At(mMetafile, 76),
                                       int32At(mMetafile, 84));
    if (width > 0 && height > 0) {
        mPictureWidth = width;
        mPictureHeight = height;
    }
}

baseIOStream& MetaFileBox::read(baseIOStream& stream)
{
    // Earlier builds wrote these records without data.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    BoxInterface::read(stream);
    const int32_t count = stream.readInt32();
    stream.checkCount(count, 1);
    if (stream.hasRecordLength() && uint64_t(count) > stream.bytesLeftInRecord()) {
        throw baseIOStream::exception(baseIOStream::kBadData, "A metafile is longer than its record.");
    }
    if (count > 0) {
        std::vector<uint8_t> bytes(static_cast<size_t>(count));
        stream.readBytes(bytes.data(), bytes.size());
        setMetafileBytes(std::move(bytes));
    }
    return stream;
}

baseIOStream& MetaFileBox::write(baseIOStream& stream)
{
    BoxInterface::write(stream);
    stream.writeInt32(int32_t(mMetafile.size()));
    if (!mMetafile.empty()) {
        stream.writeBytes(mMetafile.data(), mMetafile.size());
    }
    return stream;
}
