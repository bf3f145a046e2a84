#include "host/AviFile.h"

#include <algorithm>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

#include "foundation/FileUtils.h"

namespace host {

namespace {

// Sizes of the fixed parts of the layout.
constexpr uint32_t kMainHeaderSize = 56;
constexpr uint32_t kStreamHeaderSize = 56;
constexpr uint32_t kBitmapHeaderSize = 40;
// Main header flag: the file has an index.
constexpr uint32_t kAviHasIndex = 0x10;
// Index flag of a key frame.
constexpr uint32_t kAviIndexKeyFrame = 0x10;
// A RIFF file counts its size in 32 bits.
constexpr uint64_t kLargestRiffFile = std::numeric_limits<uint32_t>::max();

void appendU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t(value >> 8));
}

void appendU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(uint8_t((value >> shift) & 0xFF));
    }
}

uint32_t readU32At(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

uint16_t readU16At(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

// A chunk: its four letters, its size and its data, padded to an even size.
void appendChunk(std::vector<uint8_t>& out, uint32_t id, const std::vector<uint8_t>& data)
{
    appendU32(out, id);
    appendU32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() % 2 != 0) {
        out.push_back(0);
    }
}

// The bitmap header of a frame of the width and height, 24 bits a pixel,
// rows from the bottom up, each padded to four bytes.
std::vector<uint8_t> bitmapHeaderOfSize(int32_t width, int32_t height)
{
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    std::vector<uint8_t> header;
    appendU32(header, kBitmapHeaderSize);
    appendU32(header, static_cast<uint32_t>(width));
    appendU32(header, static_cast<uint32_t>(height));
    appendU16(header, 1);
    appendU16(header, 24);
    appendU32(header, 0);
    appendU32(header, stride * static_cast<uint32_t>(height));
    for (int i = 0; i < 4; ++i) {
        appendU32(header, 0);
    }
    return header;
}

} // namespace

AviFile::AviFile() = default;

AviFile::~AviFile()
{
    discard();
}

int32_t AviFile::open(const std::string& path)
{
    if (isOpen()) {
        return kAviBadCall;
    }
    discard();
    mHasStream = false;
    mInfo = AviStreamInfo();
    mFormat.clear();
    mHeadersWritten = false;
    mFailed = false;
    mSize = 0;
    mMoviListAt = 0;
    mLargestSample = 0;
    mIndex.clear();
    mReplacement = std::make_unique<FileReplacement>();
    mDescriptor = mReplacement->create(path, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
    if (mDescriptor < 0) {
        mReplacement.reset();
        return kAviFileFailed;
    }
    mPath = path;
    return kAviOk;
}

int32_t AviFile::createStream(const AviStreamInfo& info)
{
    if (!isOpen() || mHasStream) {
        return kAviBadCall;
    }
    mInfo = info;
    mHasStream = true;
    return kAviOk;
}

int32_t AviFile::setFormat(const std::vector<uint8_t>& format)
{
    if (!isOpen() || !mHasStream || mHeadersWritten) {
        return kAviBadCall;
    }
    if (format.size() < kBitmapHeaderSize || readU32At(format, 0) != kBitmapHeaderSize ||
        readU16At(format, 14) != 24 || readU32At(format, 16) != 0) {
        return kAviUnsupportedFormat;
    }
    mFormat = format;
    return writeHeaders();
}

int32_t AviFile::writeHeaders()
{
    const uint32_t width = readU32At(mFormat, 4);
    const uint32_t height = readU32At(mFormat, 8);
    std::vector<uint8_t> mainHeader;
    appendU32(mainHeader, mInfo.rate > 0 ? 1000000u * std::max(mInfo.scale, 1u) / mInfo.rate : 0);
    appendU32(mainHeader, 0);
    appendU32(mainHeader, 0);
    appendU32(mainHeader, kAviHasIndex);
    appendU32(mainHeader, 0); // total frames, known at the end
    appendU32(mainHeader, 0);
    appendU32(mainHeader, 1);
    appendU32(mainHeader, mInfo.suggestedBufferSize);
    appendU32(mainHeader, width);
    appendU32(mainHeader, height);
    for (int i = 0; i < 4; ++i) {
        appendU32(mainHeader, 0);
    }
    std::vector<uint8_t> streamHeader;
    appendU32(streamHeader, mInfo.type);
    appendU32(streamHeader, mInfo.handler);
    appendU32(streamHeader, mInfo.flags);
    appendU16(streamHeader, mInfo.priority);
    appendU16(streamHeader, mInfo.language);
    appendU32(streamHeader, mInfo.initialFrames);
    appendU32(streamHeader, mInfo.scale);
    appendU32(streamHeader, mInfo.rate);
    appendU32(streamHeader, mInfo.start);
    appendU32(streamHeader, 0); // length, known at the end
    appendU32(streamHeader, mInfo.suggestedBufferSize);
    appendU32(streamHeader, mInfo.quality);
    appendU32(streamHeader, mInfo.sampleSize);
    for (const int16_t side : mInfo.frame) {
        appendU16(streamHeader, static_cast<uint16_t>(side));
    }
    std::vector<uint8_t> name(mInfo.name.begin(), mInfo.name.end());
    name.push_back(0);

    std::vector<uint8_t> streamList;
    appendU32(streamList, aviFourCC("strl"));
    appendChunk(streamList, aviFourCC("strh"), streamHeader);
    appendChunk(streamList, aviFourCC("strf"), mFormat);
    appendChunk(streamList, aviFourCC("strn"), name);
    std::vector<uint8_t> headerList;
    appendU32(headerList, aviFourCC("hdrl"));
    appendChunk(headerList, aviFourCC("avih"), mainHeader);
    appendChunk(headerList, aviFourCC("LIST"), streamList);

    std::vector<uint8_t> bytes;
    appendU32(bytes, aviFourCC("RIFF"));
    appendU32(bytes, 0); // the file's size, known at the end
    appendU32(bytes, aviFourCC("AVI "));
    appendChunk(bytes, aviFourCC("LIST"), headerList);
    mMoviListAt = bytes.size();
    appendU32(bytes, aviFourCC("LIST"));
    appendU32(bytes, 0); // the frames' size, known at the end
    appendU32(bytes, aviFourCC("movi"));
    if (!writeBytes(bytes)) {
        return kAviFileFailed;
    }
    mHeadersWritten = true;
    return kAviOk;
}

int32_t AviFile::writeSample(int32_t position, const uint8_t* data, size_t size, bool keyFrame)
{
    if (!isOpen() || mFailed || !mHeadersWritten || position != getSampleCount()) {
        return kAviBadCall;
    }
    if (data == nullptr && size > 0) {
        return kAviBadCall;
    }
    // The frame, its padding and its index entry must fit the 32-bit sizes.
    const uint64_t padded = size + size % 2;
    if (mSize + 8 + padded + 16 * (mIndex.size() + 1) + 8 > kLargestRiffFile) {
        return kAviFileFailed;
    }
    std::vector<uint8_t> chunk;
    chunk.reserve(8 + padded);
    appendU32(chunk, aviFourCC("00db"));
    appendU32(chunk, static_cast<uint32_t>(size));
    chunk.insert(chunk.end(), data, data + size);
    if (size % 2 != 0) {
        chunk.push_back(0);
    }
    // Index offsets count from the "movi" letters.
    const uint32_t offset = static_cast<uint32_t>(mSize - (mMoviListAt + 8));
    if (!writeBytes(chunk)) {
        return kAviFileFailed;
    }
    mIndex.push_back({keyFrame ? kAviIndexKeyFrame : 0u, offset, static_cast<uint32_t>(size)});
    mLargestSample = std::max(mLargestSample, static_cast<uint32_t>(size));
    return kAviOk;
}

int32_t AviFile::close()
{
    if (!isOpen()) {
        return kAviBadCall;
    }
    // A file with a frame or header that was not written whole is never put
    // in place.
    int32_t result = mFailed ? kAviFileFailed : kAviOk;
    if (result == kAviOk && !mHeadersWritten) {
        if (!mHasStream) {
            discard();
            return kAviBadCall;
        }
        // A movie without frames still tells the size its frames would have.
        mFormat = bitmapHeaderOfSize(std::max(mInfo.frame[2] - mInfo.frame[0], 0),
                                     std::max(mInfo.frame[3] - mInfo.frame[1], 0));
        result = writeHeaders();
    }
    if (result == kAviOk) {
        const uint64_t moviEnd = mSize;
        std::vector<uint8_t> index;
        appendU32(index, aviFourCC("idx1"));
        appendU32(index, static_cast<uint32_t>(16 * mIndex.size()));
        for (const IndexEntry& entry : mIndex) {
            appendU32(index, aviFourCC("00db"));
            appendU32(index, entry.flags);
            appendU32(index, entry.offset);
            appendU32(index, entry.size);
        }
        const uint32_t frames = static_cast<uint32_t>(mIndex.size());
        // Main header: total frames (offset 16 of its data, after the
        // "RIFF", size, "AVI ", "LIST", size, "hdrl", "avih" and size).
        constexpr uint64_t kMainHeaderData = 32;
        // Stream header: its data follows the main header, the "LIST",
        // size, "strl", "strh" and size.
        constexpr uint64_t kStreamHeaderData = kMainHeaderData + kMainHeaderSize + 20;
        const bool written = writeBytes(index) && writeAt(4, static_cast<uint32_t>(mSize - 8)) &&
                             writeAt(mMoviListAt + 4, static_cast<uint32_t>(moviEnd - mMoviListAt - 8)) &&
                             writeAt(kMainHeaderData + 16, frames) && writeAt(kStreamHeaderData + 32, frames) &&
                             (mInfo.suggestedBufferSize != 0 ||
                              (writeAt(kMainHeaderData + 28, mLargestSample) &&
                               writeAt(kStreamHeaderData + 36, mLargestSample)));
        static_assert(kStreamHeaderSize == 56);
        if (!written) {
            result = kAviFileFailed;
        }
    }
    // Each step is taken and checked, whatever came before: the descriptor
    // must be closed in every case.
    const bool synced = result == kAviOk && syncDescriptor(mDescriptor, mPath);
    const bool closed = closeDescriptor(mDescriptor, mPath);
    mDescriptor = -1;
    if (result == kAviOk && (!synced || !closed)) {
        result = kAviFileFailed;
    }
    if (result == kAviOk && !mReplacement->install()) {
        result = kAviFileFailed;
    }
    discard();
    return result;
}

void AviFile::discard()
{
    if (mDescriptor >= 0) {
        ::close(mDescriptor);
        mDescriptor = -1;
    }
    if (mReplacement != nullptr) {
        mReplacement->discard();
        mReplacement.reset();
    }
}

bool AviFile::writeBytes(const std::vector<uint8_t>& bytes)
{
    if (!writeAll(mDescriptor, bytes.data(), bytes.size())) {
        mFailed = true;
        return false;
    }
    mSize += bytes.size();
    return true;
}

bool AviFile::writeAt(uint64_t offset, uint32_t value)
{
    std::vector<uint8_t> bytes;
    appendU32(bytes, value);
    if (::pwrite(mDescriptor, bytes.data(), bytes.size(), static_cast<off_t>(offset)) !=
        static_cast<ssize_t>(bytes.size())) {
        mFailed = true;
        return false;
    }
    return true;
}

} // namespace host
