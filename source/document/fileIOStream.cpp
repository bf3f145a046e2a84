#include "document/fileIOStream.h"

#include <unistd.h>

fileIOStream::fileIOStream(const std::string& path, Mode mode) : mPath(path), mMode(mode)
{
    mFile = std::fopen(path.c_str(), mode == Mode::Read ? "rb" : "wb");
    if (mFile == nullptr) {
        throw exception(kNoFile, "The file " + path + " could not be opened.");
    }
    if (mode == Mode::Read) {
        if (std::fseek(mFile, 0, SEEK_END) == 0) {
            const long end = std::ftell(mFile);
            mSize = end < 0 ? 0 : static_cast<uint64_t>(end);
        }
        std::fseek(mFile, 0, SEEK_SET);
    }
}

fileIOStream::~fileIOStream()
{
    if (mFile != nullptr) {
        std::fclose(mFile);
    }
}

void fileIOStream::read(void* buffer, size_t count)
{
    if (count == 0) {
        return;
    }
    if (mFile == nullptr || std::fread(buffer, 1, count, mFile) != count) {
        throw exception(kReadPastEnd);
    }
}

void fileIOStream::write(const void* buffer, size_t count)
{
    if (count == 0) {
        return;
    }
    if (mFile == nullptr || std::fwrite(buffer, 1, count, mFile) != count) {
        throw exception(kWriteFailed);
    }
    const uint64_t position = tell();
    if (position > mSize) {
        mSize = position;
    }
}

uint64_t fileIOStream::tell() const
{
    const long position = mFile ? std::ftell(mFile) : -1;
    if (position < 0) {
        // Taken as 0, the position would send a writer back to the start of
        // the file to patch a record length there.
        throw exception(mMode == Mode::Write ? kWriteFailed : kReadPastEnd,
                        "The position in the file " + mPath + " could not be found.");
    }
    return static_cast<uint64_t>(position);
}

void fileIOStream::seek(uint64_t position)
{
    if (mFile == nullptr || (mMode == Mode::Read && position > mSize) ||
        std::fseek(mFile, static_cast<long>(position), SEEK_SET) != 0) {
        throw exception(kReadPastEnd);
    }
}

uint64_t fileIOStream::remaining() const
{
    const uint64_t position = tell();
    return position < mSize ? mSize - position : 0;
}

void fileIOStream::flush()
{
    if (mFile == nullptr) {
        return;
    }
    if (std::fflush(mFile) != 0 || (mMode == Mode::Write && fsync(fileno(mFile)) != 0)) {
        throw exception(kWriteFailed);
    }
}

void fileIOStream::close()
{
    if (mFile == nullptr) {
        return;
    }
    const bool failed = std::fclose(mFile) != 0;
    mFile = nullptr;
    if (failed && mMode == Mode::Write) {
        throw exception(kWriteFailed);
    }
}
