#include "document/baseIOStream.h"

#include <cstring>
#include <vector>

#include "foundation/TextEncoding.h"

namespace {

const char* defaultText(int code)
{
    switch (code) {
    case baseIOStream::kReadPastEnd: return "Read past the end of the data.";
    case baseIOStream::kBadData: return "The data is damaged.";
    case baseIOStream::kCancelled: return "Cancelled.";
    case baseIOStream::kNoFile: return "The file could not be opened.";
    case baseIOStream::kWriteFailed: return "Writing failed.";
    default: return "Stream error.";
    }
}

template <class Unsigned>
Unsigned readLittleEndian(baseIOStream& stream)
{
    uint8_t bytes[sizeof(Unsigned)];
    stream.read(bytes, sizeof bytes);
    Unsigned value = 0;
    for (size_t i = 0; i < sizeof bytes; ++i) {
        value |= static_cast<Unsigned>(bytes[i]) << (8 * i);
    }
    return value;
}

template <class Unsigned>
void writeLittleEndian(baseIOStream& stream, Unsigned value)
{
    uint8_t bytes[sizeof(Unsigned)];
    for (size_t i = 0; i < sizeof bytes; ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    stream.write(bytes, sizeof bytes);
}

} // namespace

baseIOStream::exception::exception(int code, std::string text)
    : mCode(code), mText(text.empty() ? defaultText(code) : std::move(text))
{
}

baseIOStream::~baseIOStream() = default;

void baseIOStream::skip(size_t count)
{
    if (count > remaining()) {
        throw exception(kReadPastEnd);
    }
    seek(tell() + count);
}

void baseIOStream::popRecordEnd()
{
    if (!mRecordEnds.empty()) {
        mRecordEnds.pop_back();
    }
}

uint64_t baseIOStream::bytesLeftInRecord() const
{
    if (!hasRecordLength()) {
        return 0;
    }
    const uint64_t position = tell();
    return position < mRecordEnds.back() ? mRecordEnds.back() - position : 0;
}

void baseIOStream::checkCount(int64_t count, size_t itemSize) const
{
    if (count < 0) {
        throw exception(kBadData, "A stored count is negative.");
    }
    if (itemSize != 0 && static_cast<uint64_t>(count) > remaining() / itemSize) {
        throw exception(kBadData, "A stored count is larger than the data that follows.");
    }
}

uint8_t baseIOStream::readUInt8()
{
    return readLittleEndian<uint8_t>(*this);
}

int16_t baseIOStream::readInt16()
{
    return static_cast<int16_t>(readLittleEndian<uint16_t>(*this));
}

int32_t baseIOStream::readInt32()
{
    return static_cast<int32_t>(readLittleEndian<uint32_t>(*this));
}

int64_t baseIOStream::readInt64()
{
    return static_cast<int64_t>(readLittleEndian<uint64_t>(*this));
}

float baseIOStream::readFloat()
{
    const uint32_t bits = readLittleEndian<uint32_t>(*this);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double baseIOStream::readDouble()
{
    const uint64_t bits = readLittleEndian<uint64_t>(*this);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string baseIOStream::readString()
{
    const int32_t length = readInt32();
    if (length < 0) {
        throw exception(kBadData, "A stored text has a negative length.");
    }
    checkCount(int64_t(length) + 1, 1);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    read(text.data(), text.size());
    text.resize(static_cast<size_t>(length));
    // The stored NUL ends the text; anything after an earlier NUL is not text.
    text.resize(std::strlen(text.c_str()));
    return toUtf8FromStored(text);
}

void baseIOStream::writeUInt8(uint8_t value)
{
    writeLittleEndian<uint8_t>(*this, value);
}

void baseIOStream::writeInt16(int16_t value)
{
    writeLittleEndian<uint16_t>(*this, static_cast<uint16_t>(value));
}

void baseIOStream::writeInt32(int32_t value)
{
    writeLittleEndian<uint32_t>(*this, static_cast<uint32_t>(value));
}

void baseIOStream::writeInt64(int64_t value)
{
    writeLittleEndian<uint64_t>(*this, static_cast<uint64_t>(value));
}

void baseIOStream::writeFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeLittleEndian<uint32_t>(*this, bits);
}

void baseIOStream::writeDouble(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeLittleEndian<uint64_t>(*this, bits);
}

void baseIOStream::writeString(const std::string& text)
{
    if (text.size() > 0x7FFFFFFEu) {
        throw exception(kWriteFailed, "A text is too long to be stored.");
    }
    writeInt32(static_cast<int32_t>(text.size()));
    write(text.c_str(), text.size() + 1);
}

void memoryIOStream::read(void* buffer, size_t count)
{
    if (count > remaining()) {
        throw exception(kReadPastEnd);
    }
    if (count != 0) {
        std::memcpy(buffer, mBytes.data() + mPosition, count);
    }
    mPosition += count;
}

void memoryIOStream::write(const void* buffer, size_t count)
{
    if (count == 0) {
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    const size_t end = mPosition + count;
    if (end > mBytes.size()) {
        mBytes.resize(end);
    }
    std::memcpy(mBytes.data() + mPosition, bytes, count);
    mPosition = end;
}

void memoryIOStream::seek(uint64_t position)
{
    if (position > mBytes.size()) {
        throw exception(kReadPastEnd);
    }
    mPosition = static_cast<size_t>(position);
}
