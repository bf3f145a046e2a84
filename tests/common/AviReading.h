#pragma once
// A small reader of RIFF AVI movies for tests: the main and stream headers,
// the frame format, the frames of the first stream and the index, with the
// first thing that does not hold together named; and a cap on the size of
// written files that makes a movie's writes fail.
#include <csignal>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace testing_support {

// Caps the size of the files the process writes while it lives, so that a
// write beyond it fails as on a full disk.
class FileSizeCap {
public:
    explicit FileSizeCap(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &mSaved);
        mSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit cap = mSaved;
        cap.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &cap);
    }
    ~FileSizeCap()
    {
        setrlimit(RLIMIT_FSIZE, &mSaved);
        std::signal(SIGXFSZ, mSignal);
    }
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;

private:
    rlimit mSaved{};
    void (*mSignal)(int) = SIG_DFL;
};

struct AviFrame {
    uint32_t id = 0;
    uint32_t size = 0;
    // Where its data starts in the file.
    size_t at = 0;
};

struct AviIndexEntry {
    uint32_t id = 0;
    uint32_t flags = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
};

struct AviMovieRead {
    // Empty when the file holds together.
    std::string failure;
    std::vector<uint8_t> bytes;
    uint32_t totalFrames = 0;
    uint32_t mainWidth = 0;
    uint32_t mainHeight = 0;
    uint32_t streams = 0;
    uint32_t streamCount = 0;
    uint32_t streamType = 0;
    uint32_t handler = 0;
    uint32_t scale = 0;
    uint32_t rate = 0;
    uint32_t length = 0;
    uint32_t suggestedBufferSize = 0;
    uint32_t quality = 0;
    int16_t frame[4] = {0, 0, 0, 0};
    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    std::vector<AviFrame> frames;
    std::vector<AviIndexEntry> index;
    // Where the "movi" letters stand.
    size_t moviAt = 0;

    uint32_t u32(size_t at) const
    {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    }
    uint16_t u16(size_t at) const { return uint16_t(bytes[at] | bytes[at + 1] << 8); }
    // The pixel (red, green, blue) of a frame at x, y from the top.
    void pixel(size_t frameIndex, int32_t x, int32_t y, uint8_t rgb[3]) const
    {
        const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
        const size_t at = frames[frameIndex].at + stride * size_t(height - 1 - y) + size_t(x) * 3;
        rgb[0] = bytes[at + 2];
        rgb[1] = bytes[at + 1];
        rgb[2] = bytes[at];
    }
};

inline std::string fourCCText(uint32_t id)
{
    std::string text;
    for (int shift = 0; shift < 32; shift += 8) {
        text.push_back(static_cast<char>((id >> shift) & 0xFF));
    }
    return text;
}

inline uint32_t fourCCOf(const char (&text)[5])
{
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
           uint32_t(uint8_t(text[3])) << 24;
}

namespace avi_reading {

// Walks the chunks between begin and end, as they lie inside a list.
inline void readChunks(AviMovieRead& movie, size_t begin, size_t end, const std::string& within)
{
    size_t at = begin;
    while (movie.failure.empty() && at < end) {
        if (at + 8 > end) {
            movie.failure = "a chunk header runs past its list " + within;
            return;
        }
        const uint32_t id = movie.u32(at);
        const uint32_t size = movie.u32(at + 4);
        const size_t data = at + 8;
        if (data + size > end) {
            movie.failure = "chunk " + fourCCText(id) + " runs past its list " + within;
            return;
        }
        if (id == fourCCOf("LIST")) {
            if (size < 4) {
                movie.failure = "a list without a kind";
                return;
            }
            const uint32_t kind = movie.u32(data);
            if (kind == fourCCOf("movi")) {
                movie.moviAt = data;
            }
            readChunks(movie, data + 4, data + size, fourCCText(kind));
        } else if (id == fourCCOf("avih") && size >= 56) {
            movie.totalFrames = movie.u32(data + 16);
            movie.streams = movie.u32(data + 24);
            movie.mainWidth = movie.u32(data + 32);
            movie.mainHeight = movie.u32(data + 36);
        } else if (id == fourCCOf("strh") && size >= 56) {
            ++movie.streamCount;
            movie.streamType = movie.u32(data);
            movie.handler = movie.u32(data + 4);
            movie.scale = movie.u32(data + 20);
            movie.rate = movie.u32(data + 24);
            movie.length = movie.u32(data + 32);
            movie.suggestedBufferSize = movie.u32(data + 36);
            movie.quality = movie.u32(data + 40);
            for (int i = 0; i < 4; ++i) {
                movie.frame[i] = static_cast<int16_t>(movie.u16(data + 48 + 2 * size_t(i)));
            }
        } else if (id == fourCCOf("strf") && size >= 40) {
            movie.width = static_cast<int32_t>(movie.u32(data + 4));
            movie.height = static_cast<int32_t>(movie.u32(data + 8));
            movie.bitCount = movie.u16(data + 14);
            movie.compression = movie.u32(data + 16);
            movie.imageSize = movie.u32(data + 20);
        } else if (id == fourCCOf("strn")) {
            for (size_t i = data; i < data + size && movie.bytes[i] != 0; ++i) {
                movie.name.push_back(static_cast<char>(movie.bytes[i]));
            }
        } else if (id == fourCCOf("00db") || id == fourCCOf("00dc")) {
            movie.frames.push_back({id, size, data});
        } else if (id == fourCCOf("idx1")) {
            for (size_t i = data; i + 16 <= data + size; i += 16) {
                movie.index.push_back({movie.u32(i), movie.u32(i + 4), movie.u32(i + 8), movie.u32(i + 12)});
            }
        }
        at = data + size + size % 2;
    }
}

} // namespace avi_reading

// Reads the movie file and checks that its parts hold together: the RIFF
// size, the chunk sizes, one index entry per frame pointing at that frame,
// the frame counts of both headers.
inline AviMovieRead readAviMovie(const std::string& path)
{
    AviMovieRead movie;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        movie.failure = "no file " + path;
        return movie;
    }
    movie.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (movie.bytes.size() < 12 || movie.u32(0) != fourCCOf("RIFF") || movie.u32(8) != fourCCOf("AVI ")) {
        movie.failure = "not a RIFF AVI file";
        return movie;
    }
    if (movie.u32(4) != movie.bytes.size() - 8) {
        movie.failure = "the RIFF size is not the file's";
        return movie;
    }
    avi_reading::readChunks(movie, 12, movie.bytes.size(), "AVI");
    if (!movie.failure.empty()) {
        return movie;
    }
    if (movie.moviAt == 0) {
        movie.failure = "no movi list";
    } else if (movie.index.size() != movie.frames.size()) {
        movie.failure = "the index does not list every frame";
    } else if (movie.totalFrames != movie.frames.size() || movie.length != movie.frames.size()) {
        movie.failure = "the headers do not count the frames";
    } else {
        for (size_t i = 0; i < movie.frames.size(); ++i) {
            const AviIndexEntry& entry = movie.index[i];
            if (entry.id != movie.frames[i].id || entry.size != movie.frames[i].size ||
                movie.moviAt + entry.offset + 8 != movie.frames[i].at) {
                movie.failure = "index entry " + std::to_string(i) + " does not point at its frame";
                break;
            }
        }
    }
    return movie;
}

} // namespace testing_support
