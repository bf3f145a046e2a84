#include "document/fileIOStream.h"

#include <algorithm>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "foundation/FileUtils.h"

namespace {

const char* openMode(int32_t access)
{
    switch (access) {
    case baseIOStream::kAccessRead: return "rb";
    case baseIOStream::kAccessWrite: return "w+b";
    case baseIOStream::kAccessReadWrite: return "r+b";
    default: return nullptr;
    }
}

fileIOStream::WriteFaultHook& writeFaultHook()
{
    static fileIOStream::WriteFaultHook hook;
    return hook;
}

} // namespace

fileIOStream::WriteFaultHook fileIOStream::setWriteFaultHook(WriteFaultHook hook)
{
    return std::exchange(writeFaultHook(), std::move(hook));
}

fileIOStream::fileIOStream(const std::string& path, int32_t version, int32_t access, bool commit)
    : baseIOStream(version, access), mPath(path), mCommit(commit && access != kAccessRead)
{
    const char* mode = openMode(access);
    if (mode == nullptr || isFileInUse(path)) {
        return;
    }
    mFile = std::fopen(path.c_str(), mode);
    if (mFile == nullptr) {
        return;
    }
    prepareFile();
}

fileIOStream::fileIOStream(const std::string& path, int32_t version, ReplaceTarget, bool commit)
    : baseIOStream(version, kAccessWrite), mPath(path), mCommit(commit)
{
    if (isFileInUse(path)) {
        return;
    }
    auto replacement = std::make_unique<FileReplacement>();
    const int descriptor = replacement->create(path, 0666);
    if (descriptor < 0) {
        return;
    }
    mFile = ::fdopen(descriptor, "w+b");
    if (mFile == nullptr) {
        ::close(descriptor);
        return;
    }
    mReplacement = std::move(replacement);
    prepareFile();
}

void fileIOStream::prepareFile()
{
    mBuffer = std::make_unique<char[]>(kBufferSize);
    std::setvbuf(mFile, mBuffer.get(), _IOFBF, kBufferSize);
    posix_fadvise(fileno(mFile), 0, 0, POSIX_FADV_SEQUENTIAL);
    if (std::fseek(mFile, 0, SEEK_END) == 0) {
        const long end = std::ftell(mFile);
        mSize = end < 0 ? 0 : static_cast<uint64_t>(end);
    }
    std::fseek(mFile, 0, SEEK_SET);
}

fileIOStream::~fileIOStream()
{
    if (mFile != nullptr) {
        // A stream that is not closed keeps what it wrote, as far as it can.
        try {
            if (mReplacement == nullptr) {
                writePending();
            }
        } catch (const exception&) {
        }
        std::fclose(mFile);
    }
    // An uncommitted replacement removes its file here.
    mReplacement.reset();
}

void fileIOStream::requireFile() const
{
    if (mFile == nullptr) {
        throw exception(kNoFile, "The file " + mPath + " is not open.");
    }
}

void fileIOStream::skip(size_t count)
{
    requireFile();
    if (getAccess() == kAccessWrite) {
        mPosition += count;
        return;
    }
    if ((getAccess() == kAccessRead && count > remaining()) ||
        std::fseek(mFile, static_cast<long>(count), SEEK_CUR) != 0) {
        throw exception(kReadPastEnd);
    }
}

uint64_t fileIOStream::size() const
{
    requireFile();
    return mSize;
}

void fileIOStream::seek(uint64_t position)
{
    requireFile();
    if (getAccess() == kAccessWrite) {
        mPosition = position;
        return;
    }
    if ((getAccess() == kAccessRead && position > mSize) ||
        std::fseek(mFile, static_cast<long>(position), SEEK_SET) != 0) {
        throw exception(kReadPastEnd);
    }
}

uint64_t fileIOStream::tell() const
{
    requireFile();
    if (getAccess() == kAccessWrite) {
        return mPosition;
    }
    const long position = std::ftell(mFile);
    if (position < 0) {
        // Taken as 0, the position would send a writer back to the start of
        // the file to patch a record length there.
        throw exception(getAccess() == kAccessRead ? kReadPastEnd : kWriteFailed,
                        "The position in the file " + mPath + " could not be found.");
    }
    return static_cast<uint64_t>(position);
}

void fileIOStream::read(void* buffer, size_t count)
{
    requireFile();
    if (count == 0) {
        return;
    }
    if (getAccess() == kAccessWrite) {
        writePending();
        mFilePosition = UINT64_MAX;
        if (std::fseek(mFile, static_cast<long>(mPosition), SEEK_SET) != 0 ||
            std::fread(buffer, 1, count, mFile) != count) {
            throw exception(kReadPastEnd);
        }
        mPosition += count;
        return;
    }
    if (std::fread(buffer, 1, count, mFile) != count) {
        throw exception(kReadPastEnd);
    }
    if (count > 4) {
        reportProgress();
    }
}

void fileIOStream::write(const void* buffer, size_t count)
{
    requireFile();
    if (count == 0) {
        return;
    }
    if (writeFaultHook() && writeFaultHook()(mPath, tell(), count)) {
        throw exception(kWriteFailed);
    }
    if (getAccess() == kAccessWrite) {
        writeCached(buffer, count);
        return;
    }
    if (std::fwrite(buffer, 1, count, mFile) != count) {
        throw exception(kWriteFailed);
    }
    const uint64_t position = tell();
    if (position > mSize) {
        mSize = position;
    }
}

void fileIOStream::writeCached(const void* buffer, size_t count)
{
    const uint64_t pendingEnd = mPendingStart + mPending.size();
    // Writers go back only to patch a length a little way behind: that stays
    // in the cache. Anywhere else the cache is written out first.
    if (mPosition < mPendingStart || mPosition > pendingEnd ||
        (mPosition == pendingEnd && mPending.size() >= kWriteCacheSize)) {
        writePending();
        mPendingStart = mPosition;
    }
    const size_t offset = static_cast<size_t>(mPosition - mPendingStart);
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    const size_t overlap = std::min(count, mPending.size() - offset);
    std::copy(bytes, bytes + overlap, mPending.begin() + static_cast<std::ptrdiff_t>(offset));
    mPending.insert(mPending.end(), bytes + overlap, bytes + count);
    mPosition += count;
    mSize = std::max(mSize, mPosition);
}

void fileIOStream::writePending()
{
    if (mPending.empty()) {
        return;
    }
    // Data that follows on from what the C stream wrote last needs no seek
    // (a pipe has none); going back needs one, and fails where there is none.
    const bool placed =
        mPendingStart == mFilePosition || std::fseek(mFile, static_cast<long>(mPendingStart), SEEK_SET) == 0;
    const bool written = placed && std::fwrite(mPending.data(), 1, mPending.size(), mFile) == mPending.size();
    mPendingStart += mPending.size();
    mFilePosition = written ? mPendingStart : UINT64_MAX;
    mPending.clear();
    if (!written) {
        throw exception(kWriteFailed);
    }
}

uint64_t fileIOStream::remaining() const
{
    const uint64_t position = tell();
    return position < mSize ? mSize - position : 0;
}

void fileIOStream::flush()
{
    requireFile();
    writePending();
    const bool handed = std::fflush(mFile) == 0 && !isFileStepFaulted(FileStep::flush, mPath);
    if (!handed || (mCommit && !syncDescriptor(fileno(mFile), mPath))) {
        throw exception(kWriteFailed, "The file " + mPath + " could not be written.");
    }
}

bool fileIOStream::storeAndClose()
{
    // Each step runs even after an earlier one failed, so that the file is
    // closed in every case; any failure fails the whole.
    bool stored = true;
    try {
        writePending();
    } catch (const exception&) {
        stored = false;
    }
    stored = std::fflush(mFile) == 0 && !isFileStepFaulted(FileStep::flush, mPath) && stored;
    stored = (!mCommit || syncDescriptor(fileno(mFile), mPath)) && stored;
    stored = std::fclose(mFile) == 0 && !isFileStepFaulted(FileStep::close, mPath) && stored;
    mFile = nullptr;
    mBuffer.reset();
    return stored;
}

void fileIOStream::close()
{
    requireFile();
    if (!storeAndClose() && getAccess() != kAccessRead) {
        throw exception(kWriteFailed, "The file " + mPath + " could not be written.");
    }
}

void fileIOStream::commitReplacement()
{
    requireFile();
    if (mReplacement == nullptr) {
        throw exception(kWriteFailed, "The file " + mPath + " is not being replaced.");
    }
    const bool stored = storeAndClose();
    // Without install() the replacement removes its file when it ends, and
    // the target stays as it was.
    const std::unique_ptr<FileReplacement> replacement = std::move(mReplacement);
    if (!stored || !replacement->install()) {
        throw exception(kWriteFailed, "The file " + mPath + " could not be written.");
    }
}
