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
    // The C stream's buffer (streams that read and write the same file).
    static constexpr size_t kBufferSize = 32768;
    // The stream's own block: reading streams take this much of the file at
    // a time and hand out values from it.
    static constexpr size_t kReadBlockSize = 65536;

    // Opens the file for the access (read, write: created or emptied,
    // read/write: existing), read sequentially through a buffer. With commit, flush and close also force written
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
    // Whether commitReplacement() forces the target's folder onto the disk
    // (by default it does): a file of the session only, such as an undo
    // snapshot, needs its name on the disk no more than its data.
    void setFolderForced(bool forced) { mFolderForced = forced; }

    const std::string& getPath() const { return mPath; }

    // Decides whether a write of count bytes at a position of the file at
    // path fails; the stream then throws kWriteFailed as a full disk would.
    // Lets tests break a write at any byte. Answers the hook it replaced.
    using WriteFaultHook = std::function<bool(const std::string& path, uint64_t position, size_t count)>;
    static WriteFaultHook setWriteFaultHook(WriteFaultHook hook);

protected:
    bool reportsReadProgress() const override { return true; }

private:
    void requireFile() const;
    // Buffering and the length, once the file is open.
    void prepareFile();
    // Streams that only write keep what they write in a cache of their own
    // (mCache, from file position mPendingStart on), so that going back to
    // patch a length does not flush the C stream; the window writes into
    // that cache.
    void writeCached(const void* buffer, size_t count);
    void writePending();
    // Takes the position and the cache's length back from the window and
    // closes it; opens it again at the position, where that lies in the
    // cache (without a write fault hook, every write goes to write()).
    void absorbWriteWindow();
    void openWriteWindow();
    // Reading streams: the position from the window, the block read anew
    // from a position, and the block's next part of the file.
    uint64_t readPosition() const;
    void restartBlockAt(uint64_t position);
    size_t fillBlock();
    // Hands what is written to the system (and with commit to the disk) and
    // closes the file; false when any step failed. The stream has no file
    // afterwards.
    bool storeAndClose();

    std::string mPath;
    std::FILE* mFile = nullptr;
    std::unique_ptr<char[]> mBuffer;
    bool mCommit = false;
    bool mFolderForced = true;
    // The length of the data: the file's length when opened, grown by writes.
    uint64_t mSize = 0;
    std::unique_ptr<FileReplacement> mReplacement;
    static constexpr size_t kWriteCacheSize = size_t(1) << 20;
    // Writing: the position (while the window is closed), and the bytes
    // from mPendingStart on that are not yet handed to the C stream.
    uint64_t mPosition = 0;
    uint64_t mPendingStart = 0;
    size_t mPendingLength = 0;
    std::unique_ptr<uint8_t[]> mCache;
    // Where the C stream stands after the last cache write; unknown after
    // anything else.
    uint64_t mFilePosition = 0;
    // Reading: the file position of the block's first byte, and whether the
    // file has positions at all (a pipe has none).
    uint64_t mBlockStart = 0;
    bool mPositioned = true;
};
