/*
 * Streams the printer set-up as two byte blocks behind the lobject part, device mode first and
 * device names second. Nothing in the stream marks which block is which, so read and write must
 * keep the same order. Both go through one pair of helpers that share the size-then-bytes form.
 */
#include "images/printerSetupInfo.h"

#include "document/baseIOStream.h"
#include "model/Visitor.h"

namespace {

// A block as its int32 size and its bytes; the size is checked against the
// data that follows before the block is made.
std::vector<uint8_t> readBlock(baseIOStream& stream)
{
    const int32_t size = stream.readInt32();
    // Must come before the cast below: a stored size of -1 would otherwise become an enormous
    // size_t.
    stream.checkCount(size, 1);
    std::vector<uint8_t> block(static_cast<size_t>(size));
    if (!block.empty()) {
        stream.readBytes(block.data(), block.size());
    }
    return block;
}

void writeBlock(baseIOStream& stream, const std::vector<uint8_t>& block)
{
    stream.writeInt32(static_cast<int32_t>(block.size()));
    if (!block.empty()) {
        stream.writeBytes(block.data(), block.size());
    }
}

} // namespace

bool printerSetupInfo::accept(BaseVisitor& visitor) const
{
    return visiting::acceptAs<printerSetupInfo, lobject>(*this, visitor);
}

bool printerSetupInfo::accept(BaseVisitor& visitor)
{
    return visiting::acceptAs<printerSetupInfo, lobject>(*this, visitor);
}

baseIOStream& printerSetupInfo::read(baseIOStream& stream)
{
    lobject::read(stream);
    std::vector<uint8_t> deviceMode = readBlock(stream);
    std::vector<uint8_t> deviceNames = readBlock(stream);
    mDeviceMode = std::move(deviceMode);
    mDeviceNames = std::move(deviceNames);
    return stream;
}

baseIOStream& printerSetupInfo::write(baseIOStream& stream)
{
    lobject::write(stream);
    writeBlock(stream, mDeviceMode);
    writeBlock(stream, mDeviceNames);
    return stream;
}
