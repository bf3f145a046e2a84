#include "document/fileIOStream.h"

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
    if ((getAccess() == kAccessRead && position > mSize) ||
        std::fseek(mFile, static_cast<long>(position), SEEK_SET) != 0) {
        throw exception(kReadPastEnd);
    }
}

uint64_t fileIOStream::tell() const
{
    requireFile();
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
    if (std::fwrite(buffer, 1, count, mFile) != count) {
        throw exception(kWriteFailed);
    }
    const uint64_t position = tell();
    if (position > mSize) {
        mSize = position;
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
    if (std::fflush(mFile) != 0 || (mCommit && fsync(fileno(mFile)) != 0)) {
        throw exception(kWriteFailed);
    }
}

void fileIOStream::close()
{
    requireFile();
    bool failed = std::fflush(mFile) != 0 || (mCommit && fsync(fileno(mFile)) != 0);
    failed = std::fclose(mFile) != 0 || failed;
    mFile = nullptr;
    mBuffer.reset();
    if (failed && getAccess() != kAccessRead) {
        throw exception(kWriteFailed);
    }
}

void fileIOStream::commitReplacement()
{
    requireFile();
    if (mReplacement == nullptr) {
        throw exception(kWriteFailed, "The file " + mPath + " is not being replaced.");
    }
    bool failed = std::fflush(mFile) != 0 || (mCommit && fsync(fileno(mFile)) != 0);
    failed = std::fclose(mFile) != 0 || failed;
    mFile = nullptr;
    mBuffer.reset();
    const std::unique_ptr<FileReplacement> replacement = std::move(mReplacement);
    if (failed || !replacement->install()) {
        throw exception(kWriteFailed, "The file " + mPath + " could not be written.");
    }
}
