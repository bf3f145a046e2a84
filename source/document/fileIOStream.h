#pragma once
// A stream over a file on disk: plan and layout files, library exports.
#include <cstdio>
#include <memory>
#include <string>

#include "document/baseIOStream.h"

class fileIOStream : public baseIOStream {
public:
    // The C stream's buffer.
    static constexpr size_t kBufferSize = 32768;

    // Opens the file for the access (read, write: created or emptied,
    // read/write: existing), read sequentially through a buffer of
    // kBufferSize bytes. With commit, flush and close also force written
    // data onto the disk. A file that another process holds (an exclusive
    // lock on it), one that cannot be opened and an unknown access leave the
    // stream without a file: isOk() is false and every operation throws
    // kNoFile.
    fileIOStream(const std::string& path, int32_t version, int32_t access, bool commit);
    ~fileIOStream() override;

    bool isFileStream() const override { return true; }
    void skip(size_t count) override;
    uint64_t size() const override;
    void seek(uint64_t position) override;
    uint64_t tell() const override;
    bool isOk() const override { return mFile != nullptr; }
    void read(void* buffer, size_t count) override;
    void write(const void* buffer, size_t count) override;
    uint64_t remaining() const override;

    // Hands written data to the system, and with commit to the disk; throws
    // kWriteFailed when that fails.
    void flush();
    // Closes the file (flushing as flush does); throws kWriteFailed when
    // written data could not be stored. Afterwards the stream has no file.
    void close();

    const std::string& getPath() const { return mPath; }

private:
    void requireFile() const;

    std::string mPath;
    std::FILE* mFile = nullptr;
    std::unique_ptr<char[]> mBuffer;
    bool mCommit = false;
    // The length of the data: the file's length when opened, grown by writes.
    uint64_t mSize = 0;
};
