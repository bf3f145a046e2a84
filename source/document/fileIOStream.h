#pragma once
// A stream over a file on disk: plan and layout files, library exports.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/baseIOStream.h"

class FileReplacement;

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

    // Writing a new version of the file at path without touching it until the
    // new one is complete: the data goes to a file created exclusively beside
    // it, and commitReplacement() puts that file in place. A stream that ends
    // without commitReplacement() removes its file, so the old one stays as
    // it was. A target that another process holds leaves the stream without
    // a file, as above.
    struct ReplaceTarget {};
    static constexpr ReplaceTarget kReplaceTarget{};
    fileIOStream(const std::string& path, int32_t version, ReplaceTarget, bool commit);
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
    // For a replacing stream: closes the new file (forcing it onto the disk
    // with commit) and renames it over the target; throws kWriteFailed, and
    // removes the new file, when any of that fails.
    void commitReplacement();
    bool isReplacing() const { return mReplacement != nullptr; }

    const std::string& getPath() const { return mPath; }

    // Decides whether a write of count bytes at a position of the file at
    // path fails; the stream then throws kWriteFailed as a full disk would.
    // Lets tests break a write at any byte. Answers the hook it replaced.
    using WriteFaultHook = std::function<bool(const std::string& path, uint64_t position, size_t count)>;
    static WriteFaultHook setWriteFaultHook(WriteFaultHook hook);

private:
    void requireFile() const;
    // Buffering and the length, once the file is open.
    void prepareFile();
    // Streams that only write keep what they write in a cache of their own,
    // so that going back to patch a length does not flush the C stream.
    void writeCached(const void* buffer, size_t count);
    void writePending();
    // Hands what is written to the system (and with commit to the disk) and
    // closes the file; false when any step failed. The stream has no file
    // afterwards.
    bool storeAndClose();

    std::string mPath;
    std::FILE* mFile = nullptr;
    std::unique_ptr<char[]> mBuffer;
    bool mCommit = false;
    // The length of the data: the file's length when opened, grown by writes.
    uint64_t mSize = 0;
    std::unique_ptr<FileReplacement> mReplacement;
    static constexpr size_t kWriteCacheSize = size_t(1) << 20;
    // Writing: the position, and the bytes from mPendingStart on that are
    // not yet handed to the C stream.
    uint64_t mPosition = 0;
    uint64_t mPendingStart = 0;
    std::vector<uint8_t> mPending;
    // Where the C stream stands after the last cache write; unknown after
    // anything else.
    uint64_t mFilePosition = 0;
};
