#pragma once
// A stream over a file on disk: plan and layout files, library exports.
#include <cstdio>
#include <string>

#include "document/baseIOStream.h"

class fileIOStream : public baseIOStream {
public:
    enum class Mode { Read, Write };

    // Opens the file; throws kNoFile when it cannot be opened.
    fileIOStream(const std::string& path, Mode mode);
    ~fileIOStream() override;

    void read(void* buffer, size_t count) override;
    void write(const void* buffer, size_t count) override;
    uint64_t tell() const override;
    void seek(uint64_t position) override;
    uint64_t remaining() const override;
    bool isFileStream() const override { return true; }

    // Flushes written data to the disk; throws kWriteFailed when that fails.
    void flush();
    // Closes the file; throws kWriteFailed when written data could not be stored.
    void close();

    const std::string& getPath() const { return mPath; }

private:
    std::string mPath;
    std::FILE* mFile = nullptr;
    Mode mMode;
    uint64_t mSize = 0;
};
