/*
 * Moves typed values, byte runs and texts between memory and a stream, turning damaged counts,
 * overruns and a cancelled dialog into coded exceptions. Transfers that fit the inline window
 * never reach this code; the rest arrive at the virtual read and write, directly or through the
 * slow run functions. The fixed-buffer stream keeps no window and counts its own position. The
 * vector streams derive their position from the window's cursor while one is open, so a change of
 * position or vector size has to end in setPosition, which rebuilds the window.
 */
#include "document/baseIOStream.h"

#include <cstring>
#include <typeinfo>
#include <vector>

#include "shell/ProgressShow.h"
#include "document/Document.h"
#include "error/MessagingSystem.h"
#include "foundation/TextEncoding.h"
#include "host/TickCount.h"

namespace {

const char* defaultText(int code)
{
    switch (code) {
    case baseIOStream::kReadPastEnd: return "Read past the end of the data.";
    case baseIOStream::kBadData: return "The data is damaged.";
    case baseIOStream::kNotAPlanFile: return "The file is not a plan file.";
    case baseIOStream::kVersionRefused: return "The file version cannot be read.";
    case baseIOStream::kCancelled: return "Cancelled.";
    case baseIOStream::kNoFile: return "The file could not be opened.";
    case baseIOStream::kWriteFailed: return "Writing failed.";
    default: return "Stream error.";
    }
}

} // namespace

baseIOStream::exception::exception(int code, std::string text)
    : mCode(code), mText(text.empty() ? defaultText(code) : std::move(text))
{
}

// Starting the clock here means the first progress report waits until more than 100 ms after
// construction.
baseIOStream::baseIOStream() : mLastProgressTick(host::getTickCount()) {}

baseIOStream::baseIOStream(int32_t version, int32_t access)
    : mVersion(version), mAccess(access), mLastProgressTick(host::getTickCount())
{
}

baseIOStream::~baseIOStream() = default;

int32_t baseIOStream::setVersion(int32_t version)
{
    mVersion = version;
    return version;
}

// Unbinding with null leaves the compact flag as the last document set it.
void baseIOStream::setDocument(Document* document)
{
    mDocument = document;
    if (document != nullptr) {
        mCompactObjects = document->isWritingUndo();
    }
}

// At most one of the two documents should be set. With both, the assertion is reported and the
// bound document still wins.
managedDocument* baseIOStream::getManagedDocument() const
{
    if (mDocument != nullptr) {
        if (mManagedDocument != nullptr) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "mManagedDocument == NULL");
        }
        return mDocument;
    }
    return mManagedDocument;
}

void baseIOStream::reportProgress()
{
    if (mProgress == nullptr || host::ticksSince(mLastProgressTick) <= 100) {
        return;
    }
    const uint64_t total = size();
    // The tick is renewed before the dialog is called, so the interval counts from the start of a
    // report. At byte 50 of 200 the dialog gets 25.0.
    mLastProgressTick = host::getTickCount();
    if (total != 0 && !mProgress->setValue(static_cast<double>(tell()) / static_cast<double>(total) * 100.0)) {
        throw exception(kCancelled);
    }
}

void baseIOStream::reportWindowProgress()
{
    // The credit is refilled even when the stream reports nothing; otherwise every later windowed
    // read of more than four bytes would come back here. With a stride of 1000, reads of 8 bytes
    // return after 125 of them. The credit starts at 0, so the first such read is due at once.
    mProgressCredit = mProgressStride;
    if (reportsReadProgress()) {
        reportProgress();
    }
}

// Reached when a run does not fit the window. Byte-wise streams get one call per byte, so a run
// may fail after its first bytes have been stored.
void baseIOStream::readBytesSlow(void* buffer, size_t count)
{
    if (!transfersByteWise()) {
        read(buffer, count);
        return;
    }
    auto* bytes = static_cast<uint8_t*>(buffer);
    for (size_t i = 0; i < count; ++i) {
        read(bytes + i, 1);
    }
}

void baseIOStream::writeBytesSlow(const void* buffer, size_t count)
{
    if (!transfersByteWise()) {
        write(buffer, count);
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    for (size_t i = 0; i < count; ++i) {
        write(bytes + i, 1);
    }
}

// An absent value leaves the holder as it was, including any earlier value in it.
bool baseIOStream::readOptionalValue(std::unique_ptr<int32_t>& holder)
{
    if (readUInt8() == 0) {
        return false;
    }
    if (!holder) {
        holder = std::make_unique<int32_t>(-1);
    }
    *holder = readInt32();
    return true;
}

void baseIOStream::skip(size_t count)
{
    // Checking against the remaining bytes first also keeps the sum below from wrapping for a huge
    // count.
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
    // A reader already past the end gets 0 instead of a wrapped difference: with the end at 120,
    // position 100 gives 20 and position 130 gives 0.
    return position < mRecordEnds.back() ? mRecordEnds.back() - position : 0;
}

void baseIOStream::checkCount(int64_t count, size_t itemSize) const
{
    if (count < 0) {
        throw exception(kBadData, "A stored count is negative.");
    }
    // Dividing avoids the overflow that count times itemSize could have. With 10 bytes left and
    // items of 4, two fit and a count of 3 throws. An itemSize of 0 leaves only the sign check.
    if (itemSize != 0 && static_cast<uint64_t>(count) > remaining() / itemSize) {
        throw exception(kBadData, "A stored count is larger than the data that follows.");
    }
}

std::string baseIOStream::readString()
{
    const int32_t length = readInt32();
    if (length < 0) {
        throw exception(kBadData, "A stored text has a negative length.");
    }
    // Runs before the allocation, so a damaged length cannot request a huge string. The sum is
    // made in 64 bits because the largest int32 plus one would overflow.
    checkCount(int64_t(length) + 1, 1);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    readBytes(text.data(), text.size());
    text.resize(static_cast<size_t>(length));
    // The stored NUL ends the text; anything after an earlier NUL is not text.
    text.resize(std::strlen(text.c_str()));
    return toUtf8FromStored(text);
}

void baseIOStream::writeString(const std::string& text)
{
    // The limit keeps the length plus its NUL within int32: 0x7FFFFFFE bytes of text make a run of
    // 0x7FFFFFFF.
    if (text.size() > 0x7FFFFFFEu) {
        throw exception(kWriteFailed, "A text is too long to be stored.");
    }
    writeInt32(static_cast<int32_t>(text.size()));
    writeBytes(text.c_str(), text.size() + 1);
}

namespace {

[[noreturn]] void throwReadPastEnd()
{
    throw baseIOStream::exception(baseIOStream::kReadPastEnd);
}

} // namespace

// A negative capacity becomes 0, since fits() casts capacity minus position to an unsigned type
// and needs it never to be negative.
buffIOStream::buffIOStream(void* buffer, int32_t capacity, int32_t version, int32_t access)
    : baseIOStream(version, access), mBuffer(static_cast<uint8_t*>(buffer)), mCapacity(capacity < 0 ? 0 : capacity)
{
}

void buffIOStream::resetBuffer(void* buffer, int32_t capacity)
{
    mBuffer = static_cast<uint8_t*>(buffer);
    mCapacity = capacity < 0 ? 0 : capacity;
    mPosition = 0;
}

void buffIOStream::skip(size_t count)
{
    if (!fits(count)) {
        throwReadPastEnd();
    }
    mPosition += static_cast<int32_t>(count);
}

void buffIOStream::seek(uint64_t position)
{
    // Compared in 64 bits before narrowing: with a capacity of 100, position 4294967301 stops at
    // 100, where a plain cast would have given 5.
    mPosition = position > static_cast<uint64_t>(mCapacity) ? mCapacity : static_cast<int32_t>(position);
}

void buffIOStream::read(void* buffer, size_t count)
{
    if (!fits(count)) {
        throwReadPastEnd();
    }
    if (count != 0) {
        std::memcpy(buffer, mBuffer + mPosition, count);
    }
    mPosition += static_cast<int32_t>(count);
}

void buffIOStream::write(const void* buffer, size_t count)
{
    if (!fits(count)) {
        throw exception(kWriteFailed, "The buffer is full.");
    }
    if (count != 0) {
        std::memcpy(mBuffer + mPosition, buffer, count);
    }
    mPosition += static_cast<int32_t>(count);
}

Dyn_BuffIOStream::Dyn_BuffIOStream(std::vector<uint8_t>& bytes, int32_t version, int32_t access)
    : baseIOStream(version, access), mBytes(bytes)
{
    // The window opens with the first transfer, once the stream's own class
    // is known.
}

void Dyn_BuffIOStream::openWindow()
{
    // A class derived further may have its own read or write (to fail on
    // purpose, to count): its values then all go through them. The answer
    // is kept once it is no: the class of an object that is further derived
    // than these two stays so (while a base is being built, its class is
    // one of the two), and asking again would cost more than each value's
    // copy.
    if (!mOwnTransfers) {
        const std::type_info& type = typeid(*this);
        mOwnTransfers = type != typeid(memoryBufferIOStream) && type != typeid(Dyn_BuffIOStream) &&
                        (mWindowedType == nullptr || type != *mWindowedType);
    }
    if (mBytes.empty() || mOwnTransfers) {
        closeWindow();
        return;
    }
    // Both ends are the vector's size, not its reserved capacity, so a write that would grow the
    // vector leaves the window and reaches write(), which resizes it.
    uint8_t* const start = mBytes.data();
    uint8_t* const end = start + mBytes.size();
    setWindow(start + mPosition, end, end);
}

// The position must not exceed the vector's size; callers clamp or check it first. It is stored
// before the window opens because openWindow starts the cursor from it, and it answers for the
// position while no window is open.
void Dyn_BuffIOStream::setPosition(size_t position)
{
    mPosition = position;
    openWindow();
}

void Dyn_BuffIOStream::skip(size_t count)
{
    if (count > remaining()) {
        throwReadPastEnd();
    }
    setPosition(position() + count);
}

void Dyn_BuffIOStream::seek(uint64_t position)
{
    setPosition(position > mBytes.size() ? mBytes.size() : static_cast<size_t>(position));
}

void Dyn_BuffIOStream::read(void* buffer, size_t count)
{
    if (count > remaining()) {
        throwReadPastEnd();
    }
    const size_t start = position();
    if (count != 0) {
        std::memcpy(buffer, mBytes.data() + start, count);
    }
    setPosition(start + count);
}

void Dyn_BuffIOStream::write(const void* buffer, size_t count)
{
    if (count == 0) {
        return;
    }
    // Taken before the resize: the position is the cursor minus the vector's data pointer, and
    // growing may move the data. With 10 bytes and position 8, writing 4 resizes to 12 and ends at
    // 12. Writing inside the vector never shortens it.
    const size_t start = position();
    const size_t end = start + count;
    if (end > mBytes.size()) {
        mBytes.resize(end);
    }
    std::memcpy(mBytes.data() + start, buffer, count);
    setPosition(end);
}

memoryBufferIOStream::memoryBufferIOStream() : memoryBufferIOStream(kVersionNewest, kAccessReadWrite, 0) {}

// The owning base is listed first and so built first, which lets the stream base bind its
// reference to a vector that already exists.
memoryBufferIOStream::memoryBufferIOStream(std::vector<uint8_t> bytes)
    : stream_detail::OwnedBytes{std::move(bytes)}, Dyn_BuffIOStream(mOwnedBytes, kVersionNewest, kAccessReadWrite)
{
}

memoryBufferIOStream::memoryBufferIOStream(int32_t version, int32_t access, size_t initialCapacity)
    : Dyn_BuffIOStream(mOwnedBytes, version, access)
{
    // Reserving changes no size: the stream still holds 0 bytes, and reads throw until something
    // is written.
    mOwnedBytes.reserve(initialCapacity);
}

void memoryBufferIOStream::seek(uint64_t position)
{
    if (position > mOwnedBytes.size()) {
        throwReadPastEnd();
    }
    setPosition(static_cast<size_t>(position));
}

void memoryBufferIOStream::assign(const void* bytes, size_t count)
{
    mOwnedBytes.clear();
    // Closes the window over the cleared bytes and rewinds, so the write starts at 0. The source
    // must not lie in this stream's own bytes, which are cleared before the copy.
    setPosition(0);
    write(bytes, count);
    setPosition(0);
}

void memoryBufferIOStream::copyTo(void* buffer)
{
    // Saved because the read needs position 0 to cover all the bytes and leaves the position at
    // the end.
    const uint64_t position = tell();
    setPosition(0);
    read(buffer, mOwnedBytes.size());
    setPosition(static_cast<size_t>(position));
}
