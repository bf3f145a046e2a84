#include "document/fileIOStream.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "foundation/FileUtils.h"

namespace {

constexpr uint64_t kProgressStrideMost = 4096;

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
    const bool reading = getAccess() == kAccessRead;
    if (!reading) {
        mBuffer = std::make_unique<char[]>(kBufferSize);
        std::setvbuf(mFile, mBuffer.get(), _IOFBF, kBufferSize);
    } else {
        // The stream's own block is the only buffer: whole blocks go from
        // the system into it.
        std::setvbuf(mFile, nullptr, _IONBF, 0);
    }
    posix_fadvise(fileno(mFile), 0, 0, POSIX_FADV_SEQUENTIAL);
    if (std::fseek(mFile, 0, SEEK_END) == 0) {
        const long end = std::ftell(mFile);
        mSize = end < 0 ? 0 : static_cast<uint64_t>(end);
    }
    std::fseek(mFile, 0, SEEK_SET);
    if (reading) {
        // A file without positions (a pipe) is read as asked, value by
        // value: reading ahead would wait for data nobody asked for.
        mPositioned = std::ftell(mFile) >= 0;
        if (mPositioned) {
            mBuffer = std::unique_ptr<char[]>(new char[kReadBlockSize]);
            restartBlockAt(0);
        }
        // The progress clock is asked once per hundredth of the file, and at
        // least once per 4 KiB read.
        setProgressStride(static_cast<int64_t>(std::min<uint64_t>(kProgressStrideMost, mSize / 100)));
    } else if (getAccess() == kAccessWrite) {
        // Not cleared: only the bytes written are ever handed on.
        mCache = std::unique_ptr<uint8_t[]>(new uint8_t[kWriteCacheSize]);
        openWriteWindow();
    }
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

uint64_t fileIOStream::readPosition() const
{
    return mBlockStart + static_cast<uint64_t>(mCursor - reinterpret_cast<uint8_t*>(mBuffer.get()));
}

void fileIOStream::restartBlockAt(uint64_t position)
{
    auto* block = reinterpret_cast<uint8_t*>(mBuffer.get());
    mBlockStart = position;
    // Reads only: the write end never lies ahead of the cursor. The
    // position is the block's start and the cursor's offset in it
    // (readPosition), and the length stays while the file is read.
    setWindow(block, block, block);
    setWindowOrigin(block, mBlockStart, mSize);
}

size_t fileIOStream::fillBlock()
{
    // The C stream stands at the end of the block read last.
    restartBlockAt(readPosition());
    const size_t got = std::fread(mBuffer.get(), 1, kReadBlockSize, mFile);
    mReadEnd = mCursor + got;
    return got;
}

void fileIOStream::skip(size_t count)
{
    requireFile();
    if (getAccess() == kAccessWrite) {
        absorbWriteWindow();
        mPosition += count;
        openWriteWindow();
        return;
    }
    if (getAccess() == kAccessRead && mPositioned) {
        if (count > remaining()) {
            throw exception(kReadPastEnd);
        }
        seek(readPosition() + count);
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
    if (getAccess() == kAccessWrite) {
        return std::max(mSize, tell());
    }
    return mSize;
}

void fileIOStream::seek(uint64_t position)
{
    requireFile();
    if (getAccess() == kAccessWrite) {
        // Going back to patch a length and forward again to the end stays
        // in the cache: the cursor moves. A window that ends at its cursor
        // (a write fault hook sees every write) is opened anew instead.
        uint8_t* const cache = mCache.get();
        if (mCursor != nullptr && mWriteEnd == cache + kWriteCacheSize) {
            const size_t offset = static_cast<size_t>(mCursor - cache);
            mPendingLength = std::max(mPendingLength, offset);
            mSize = std::max(mSize, mPendingStart + offset);
            if (position >= mPendingStart && position - mPendingStart <= mPendingLength) {
                mCursor = cache + (position - mPendingStart);
                return;
            }
        }
        absorbWriteWindow();
        mPosition = position;
        openWriteWindow();
        return;
    }
    if (getAccess() == kAccessRead && position > mSize) {
        throw exception(kReadPastEnd);
    }
    if (getAccess() == kAccessRead && mPositioned) {
        // Within the block the cursor moves; elsewhere the block starts
        // over at the position.
        auto* block = reinterpret_cast<uint8_t*>(mBuffer.get());
        const uint64_t blockEnd = mBlockStart + static_cast<uint64_t>(mReadEnd - block);
        if (position >= mBlockStart && position <= blockEnd) {
            mCursor = block + (position - mBlockStart);
            return;
        }
        if (std::fseek(mFile, static_cast<long>(position), SEEK_SET) != 0) {
            throw exception(kReadPastEnd);
        }
        restartBlockAt(position);
        return;
    }
    if (std::fseek(mFile, static_cast<long>(position), SEEK_SET) != 0) {
        throw exception(kReadPastEnd);
    }
}

uint64_t fileIOStream::tell() const
{
    requireFile();
    if (getAccess() == kAccessWrite) {
        return mCursor != nullptr ? mPendingStart + static_cast<uint64_t>(mCursor - mCache.get()) : mPosition;
    }
    if (getAccess() == kAccessRead && mPositioned) {
        return readPosition();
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
            openWriteWindow();
            throw exception(kReadPastEnd);
        }
        mPosition += count;
        openWriteWindow();
        return;
    }
    if (getAccess() == kAccessRead && mPositioned) {
        // What the block holds, then whole blocks: a run at least a block
        // long goes straight into the caller's buffer. A file that ends
        // first leaves the position at its end, as one fread of the run
        // would.
        auto* out = static_cast<uint8_t*>(buffer);
        size_t left = count;
        while (left > 0) {
            const size_t held = static_cast<size_t>(mReadEnd - mCursor);
            if (held > 0) {
                const size_t taken = std::min(held, left);
                std::memcpy(out, mCursor, taken);
                mCursor += taken;
                out += taken;
                left -= taken;
                continue;
            }
            if (left >= kReadBlockSize) {
                restartBlockAt(readPosition());
                const size_t got = std::fread(out, 1, left, mFile);
                mBlockStart += got;
                setWindowOrigin(reinterpret_cast<uint8_t*>(mBuffer.get()), mBlockStart, mSize);
                if (got != left) {
                    throw exception(kReadPastEnd);
                }
                break;
            }
            if (fillBlock() == 0) {
                throw exception(kReadPastEnd);
            }
        }
    } else if (std::fread(buffer, 1, count, mFile) != count) {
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
        absorbWriteWindow();
        writeCached(buffer, count);
        openWriteWindow();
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

void fileIOStream::absorbWriteWindow()
{
    if (getAccess() != kAccessWrite || mCursor == nullptr) {
        return;
    }
    const size_t offset = static_cast<size_t>(mCursor - mCache.get());
    mPendingLength = std::max(mPendingLength, offset);
    mPosition = mPendingStart + offset;
    mSize = std::max(mSize, mPosition);
    closeWindow();
}

void fileIOStream::openWriteWindow()
{
    if (getAccess() != kAccessWrite || mFile == nullptr || mCache == nullptr) {
        return;
    }
    if (mPendingLength == 0) {
        mPendingStart = mPosition;
    }
    if (mPosition < mPendingStart || mPosition > mPendingStart + mPendingLength) {
        return;
    }
    uint8_t* const cursor = mCache.get() + (mPosition - mPendingStart);
    // A write fault hook decides about each write, so each goes to write().
    setWindow(cursor, mCache.get(), writeFaultHook() ? cursor : mCache.get() + kWriteCacheSize);
}

void fileIOStream::writeCached(const void* buffer, size_t count)
{
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    while (count > 0) {
        const uint64_t pendingEnd = mPendingStart + mPendingLength;
        // Writers go back only to patch a length a little way behind: that
        // stays in the cache. Anywhere else, or at the end of a full cache,
        // the cache is written out first.
        if (mPosition < mPendingStart || mPosition > pendingEnd || mPosition - mPendingStart == kWriteCacheSize) {
            writePending();
            mPendingStart = mPosition;
        }
        const size_t offset = static_cast<size_t>(mPosition - mPendingStart);
        const size_t taken = std::min(count, kWriteCacheSize - offset);
        std::memcpy(mCache.get() + offset, bytes, taken);
        mPendingLength = std::max(mPendingLength, offset + taken);
        mPosition += taken;
        mSize = std::max(mSize, mPosition);
        bytes += taken;
        count -= taken;
    }
}

void fileIOStream::writePending()
{
    absorbWriteWindow();
    if (mPendingLength == 0) {
        return;
    }
    // Data that follows on from what the C stream wrote last needs no seek
    // (a pipe has none); going back needs one, and fails where there is none.
    const bool placed =
        mPendingStart == mFilePosition || std::fseek(mFile, static_cast<long>(mPendingStart), SEEK_SET) == 0;
    const bool written = placed && std::fwrite(mCache.get(), 1, mPendingLength, mFile) == mPendingLength;
    mPendingStart += mPendingLength;
    mFilePosition = written ? mPendingStart : UINT64_MAX;
    mPendingLength = 0;
    if (!written) {
        throw exception(kWriteFailed);
    }
}

uint64_t fileIOStream::remaining() const
{
    const uint64_t position = tell();
    const uint64_t length = size();
    return position < length ? length - position : 0;
}

void fileIOStream::flush()
{
    requireFile();
    writePending();
    const bool handed = std::fflush(mFile) == 0 && !isFileStepFaulted(FileStep::flush, mPath);
    if (!handed || (mCommit && !syncDescriptor(fileno(mFile), mPath))) {
        throw exception(kWriteFailed, "The file " + mPath + " could not be written.");
    }
    openWriteWindow();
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
    closeWindow();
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
    if (!stored || !replacement->install(mFolderForced)) {
        throw exception(kWriteFailed, "The file " + mPath + " could not be written.");
    }
}
