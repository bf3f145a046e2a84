#include "images/MetaFileBox.h"

#include "dialogs/MetaFileBoxDlg.h"
#include "document/baseIOStream.h"
#include "images/EnhMetaFile.h"

int32_t MetaFileBox::openDialog(edit& controller)
{
    MetaFileBoxDlg dialog(controller, nullptr);
    return dialog.doModal();
}

void MetaFileBox::setMetafileBytes(std::vector<uint8_t> bytes)
{
    mMetafile = std::move(bytes);
    metafileSizeFromHeader(mMetafile, mPictureWidth, mPictureHeight);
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
