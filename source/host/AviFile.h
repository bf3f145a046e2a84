#pragma once
// A movie file in the RIFF AVI layout with one video stream of uncompressed
// frames, each a key frame, followed by an index. The file is written beside
// its target and put in its place only when it is complete: a recording that
// fails never destroys an earlier movie of the same name, and never leaves a
// part of one behind.
//
// Every call answers a result: 0 for success, else one of the codes below,
// which the caller reports.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FileReplacement;

namespace host {

constexpr int32_t kAviOk = 0;
// The file could not be created, written, flushed, closed or put in place,
// or it would grow beyond what the layout's 32-bit sizes can hold.
constexpr int32_t kAviFileFailed = -1;
// A frame this writer cannot store: no 40-byte bitmap header, or pixel data
// that does not fill the size the header gives.
constexpr int32_t kAviUnsupportedFormat = -2;
// A call out of order: no file or stream, a sample not at the next position,
// a second stream or format.
constexpr int32_t kAviBadCall = -3;

// The stream header of the file, as the "strh" chunk holds it.
struct AviStreamInfo {
    uint32_t type = 0; // four letters, first letter in the low byte
    uint32_t handler = 0;
    uint32_t flags = 0;
    uint16_t priority = 0;
    uint16_t language = 0;
    uint32_t initialFrames = 0;
    uint32_t scale = 1;
    uint32_t rate = 0;
    uint32_t start = 0;
    uint32_t suggestedBufferSize = 0;
    uint32_t quality = 0;
    uint32_t sampleSize = 0;
    // Left, top, right and bottom of the frame.
    int16_t frame[4] = {0, 0, 0, 0};
    std::string name;
};

// The four letters as the file stores them.
constexpr uint32_t aviFourCC(const char (&text)[5])
{
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
           uint32_t(uint8_t(text[3])) << 24;
}

class AviFile {
public:
    AviFile();
    // A file that was not closed is removed.
    ~AviFile();
    AviFile(const AviFile&) = delete;
    AviFile& operator=(const AviFile&) = delete;

    // Creates the new file for the path; nothing is written yet.
    int32_t open(const std::string& path);
    // The one video stream of the file.
    int32_t createStream(const AviStreamInfo& info);
    // The format of the stream's frames: a 40-byte bitmap header (24 bits a
    // pixel, no compression) and its colour table. The file's headers are
    // written with it.
    int32_t setFormat(const std::vector<uint8_t>& format);
    // One frame at the next position, stored as one sample.
    int32_t writeSample(int32_t position, const uint8_t* data, size_t size, bool keyFrame);
    // Writes the index and the final sizes, flushes and closes the file and
    // puts it in place of the target; a file without a format gets the
    // format of a frame of the stream's frame size. A failure leaves the
    // target as it was. The file is closed afterwards in every case.
    int32_t close();
    // Removes the new file unless it was put in place.
    void discard();

    bool isOpen() const { return mDescriptor >= 0; }
    bool hasStream() const { return mHasStream; }
    int32_t getSampleCount() const { return static_cast<int32_t>(mIndex.size()); }

private:
    struct IndexEntry {
        uint32_t flags;
        uint32_t offset;
        uint32_t size;
    };
    bool writeBytes(const std::vector<uint8_t>& bytes);
    bool writeAt(uint64_t offset, uint32_t value);
    int32_t writeHeaders();

    std::unique_ptr<FileReplacement> mReplacement;
    std::string mPath;
    int mDescriptor = -1;
    bool mHasStream = false;
    AviStreamInfo mInfo;
    std::vector<uint8_t> mFormat;
    bool mHeadersWritten = false;
    // A write failed: the file is incomplete.
    bool mFailed = false;
    uint64_t mSize = 0;
    // Where the headers keep what is known only at the end.
    uint64_t mMoviListAt = 0;
    uint32_t mLargestSample = 0;
    std::vector<IndexEntry> mIndex;
};

} // namespace host
