#include "images/MetaFileBox.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "dialogs/MetaFileBoxDlg.h"
#include "document/baseIOStream.h"
#include "draw/drawingContext.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/pvector.h"
#include "images/EnhMetaFile.h"

namespace {

// Device directions closer than this to straight up the screen count as
// unturned.
constexpr double kUnturned = 2.22e-15;

} // namespace

pvector MetaFileBox::getDefaultBox() const
{
    return pvector(Location2(0.0, 0.0), Location2(0.0, 1.0));
}

void MetaFileBox::drawObject(drawingContext& context)
{
    drawFill(context);
    drawMetafile(context);
    drawOutline(context, true);
}

void MetaFileBox::drawMetafile(drawingContext& context)
{
    host::Device* device = context.getHDC();
    if (device == nullptr || !mPlayed.isOk()) {
        return;
    }
    const std::array<Location2, 4> corners = getCorners();
    const drawingContext::clipRegionSelector clip(context, std::vector<Location2>(corners.begin(), corners.end()));
    const Location2 a = context.planToDevice(getAxis().getEndPoint(STARTV));
    const Location2 b = context.planToDevice(getAxis().getEndPoint(ENDV));
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double across = context.toDeviceLength(getWidth());
    if (!(length > 0.0) || !(across > 0.0)) {
        return;
    }
    // The picture's top lies at the axis's end: a box whose axis runs up the
    // screen shows it upright, and is played as vectors.
    // The direction of the picture's width: right for an upright box.
    const Location2 widthDirection(-(b.y - a.y) / length, (b.x - a.x) / length);
    const Location2 centre((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
    if (std::fabs(std::atan2(widthDirection.y, widthDirection.x)) >= kUnturned) {
        mPlayed.drawRotated(context, widthDirection, centre, Location2(across, length), false);
        return;
    }
    mPlayed.playInto(*device, Location2(centre.x - across / 2.0, std::min(a.y, b.y)), Location2(across, length));
}

MetaFileBox* createMetaFileBoxFromFile(const std::string& path)
{
    const std::unique_ptr<EnhMetaFile> metafile = loadMetafile(path);
    if (metafile == nullptr) {
        getMessagingSystem().report("source/metafilebox", __LINE__, kError, MetaFileBox::kUnreadableMetafileMessage,
                                    nullptr, {}, {path});
        return nullptr;
    }
    auto* box = new MetaFileBox();
    box->setAxis(box->getDefaultBox());
    box->setMetafileBytes(metafile->getBytes());
    return box;
}

int32_t MetaFileBox::openDialog(edit& controller)
{
    MetaFileBoxDlg dialog(controller, nullptr);
    return dialog.doModal();
}

void MetaFileBox::setMetafileBytes(std::vector<uint8_t> bytes)
{
    mMetafile = std::move(bytes);
    metafileSizeFromHeader(mMetafile, mPictureWidth, mPictureHeight);
    if (!mPlayed.assign(mMetafile)) {
        mPlayed = EnhMetaFile();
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
