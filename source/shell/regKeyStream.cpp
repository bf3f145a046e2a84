/*
 * Buffers one stored value in memory between construction and destruction. The constructor either
 * puts the version at the front of an empty buffer or loads the stored bytes and takes the version
 * off them, so callers start right behind it. Writes collect in the buffer, and the destructor
 * hands them to the store, which must therefore outlive the stream.
 */
#include "shell/regKeyStream.h"

#include "error/MessagingSystem.h"
#include "host/SettingsStore.h"

namespace {
constexpr long long kRegKeyStreamTraceNoKey = 314002874;
constexpr long long kRegKeyStreamTraceBadSize = 314002350;
} // namespace

regKeyStream::regKeyStream(host::SettingsStore* store, const std::string& key, const std::string& valueName,
                           Direction direction)
    : mStore(store), mKey(key), mValueName(valueName), mDirection(direction),
      mBuffer(std::make_unique<memoryBufferIOStream>())
{
    setVersion(kPrefStreamVersion);
    if (mStore == nullptr) {
        reportInternalError("PrefMgr", __LINE__, kRegKeyStreamTraceNoKey);
        return;
    }
    if (direction == out) {
        // Set before the version is written, because write drops everything while this flag is
        // false.
        mWriteSucceeded = true;
        writeInt32(kPrefStreamVersion);
        return;
    }
    const std::optional<host::StoredValue> value = mStore->query(mKey, mValueName);
    if (!value || value->kind != host::StoredKind::binary || value->bytes.size() > kPrefStreamBufferSize) {
        return;
    }
    mBuffer = std::make_unique<memoryBufferIOStream>(value->bytes);
    if (value->bytes.size() < sizeof(int32_t)) {
        // Too short to hold its version: damaged, read like a missing value.
        reportInternalError("PrefMgr", __LINE__, kRegKeyStreamTraceBadSize);
        return;
    }
    const int32_t version = readInt32();
    setVersion(version);
    // Older versions pass and are told apart by setVersion; a newer one leaves the stream invalid.
    mReadValid = version <= kPrefStreamVersion;
    if (direction == inout) {
        mWriteSucceeded = true;
    }
}

regKeyStream::~regKeyStream()
{
    if (mDirection == in) {
        return;
    }
    if (mStore == nullptr || !mWriteSucceeded) {
        reportInternalError("PrefMgr", __LINE__, kRegKeyStreamTraceNoKey);
        return;
    }
    // The whole buffer is stored in one call, version first, so a value is never stored in part.
    mStore->set(mKey, mValueName, {host::StoredKind::binary, mBuffer->bytes()});
}

bool regKeyStream::isValid() const
{
    VIX_ASSERT(getDirection() == in || getDirection() == inout);
    return mReadValid;
}

void regKeyStream::read(void* buffer, size_t count)
{
    mBuffer->read(buffer, count);
}

// The limit itself still fits: at position 16296 a write of 4 bytes ends at 16300 and is kept, one
// of 5 is dropped.
void regKeyStream::write(const void* buffer, size_t count)
{
    // Once a write was dropped the value is incomplete: it stays unstored
    // even when later, smaller writes fit.
    if (!mWriteSucceeded || mBuffer->tell() + count > kPrefStreamBufferSize) {
        mWriteSucceeded = false;
        return;
    }
    mBuffer->write(buffer, count);
}

uint64_t regKeyStream::tell() const
{
    return mBuffer->tell();
}

void regKeyStream::seek(uint64_t position)
{
    mBuffer->seek(position);
}

uint64_t regKeyStream::remaining() const
{
    return mBuffer->remaining();
}

uint64_t regKeyStream::size() const
{
    return mBuffer->size();
}
