// Movie files: what the writer stores reads back as a whole AVI movie, calls
// out of order are refused, and a movie that cannot be completed never takes
// the place of the file it was to replace.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/AviReading.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "foundation/FileUtils.h"
#include "host/AviFile.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readAviMovie;

// The bitmap header of a 24-bit frame.
std::vector<uint8_t> frameFormat(int32_t width, int32_t height, uint16_t bits = 24)
{
    // Rows are padded to a multiple of four bytes: width 5 gives (15 + 3) & ~3 = 16, width 7 gives
    // 24. Three bytes per pixel are assumed whatever bits says.
    const uint32_t stride = (uint32_t(width) * 3 + 3) & ~3u;
    std::vector<uint8_t> header(40, 0);
    // Stores a 32-bit value low byte first, the byte order of a bitmap header, whatever the order
    // of the host.
    const auto put = [&header](size_t at, uint32_t value) {
        for (size_t i = 0; i < 4; ++i) {
            header[at + i] = uint8_t(value >> (8 * i));
        }
    };
    // The offsets are those of a 40-byte BITMAPINFOHEADER: its own size at 0, width at 4, height
    // at 8, planes at 12, bits per pixel at 14, image size at 20. Fields not set here stay zero,
    // which for the compression field means plain RGB.
    put(0, 40);
    put(4, uint32_t(width));
    put(8, uint32_t(height));
    header[12] = 1;
    // The low byte is enough for the depths used here, 24 and 32; the high byte at 15 stays zero.
    header[14] = uint8_t(bits);
    put(20, stride * uint32_t(height));
    return header;
}

// A frame of one colour, rows from the bottom up.
std::vector<uint8_t> frameOfColour(int32_t width, int32_t height, uint8_t red, uint8_t green, uint8_t blue)
{
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    // Starting from zero leaves the padding at the end of a row black, so a reader that took
    // padding for pixels would show it.
    std::vector<uint8_t> pixels(stride * size_t(height), 0);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* at = pixels.data() + stride * size_t(y) + size_t(x) * 3;
            at[0] = blue;
            at[1] = green;
            at[2] = red;
        }
    }
    return pixels;
}

// Describes a video stream of 15 frames a second, given the reader's scale of 1. The scale is not
// set here, so the tests see the default of AviStreamInfo.
host::AviStreamInfo streamOf(int16_t width, int16_t height)
{
    host::AviStreamInfo info;
    info.type = host::aviFourCC("vids");
    info.rate = 15;
    info.quality = 2500;
    // Four bytes per pixel, more than a 24-bit row needs: 5 by 3 gives 60, the value the first
    // test reads back.
    info.suggestedBufferSize = uint32_t(width) * uint32_t(height) * 4;
    info.frame[2] = width;
    info.frame[3] = height;
    info.name = "Tovel Wendmark Playback";
    return info;
}

// The files of the folder other than the target: what a failed write left.
std::vector<std::string> leftBeside(const fs::path& target)
{
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(target.parent_path())) {
        // The comparison works on whole paths, since directory entries carry the folder they were
        // listed from. The target must therefore be given with that same folder in front.
        if (entry.path() != target) {
            left.push_back(entry.path().filename().string());
        }
    }
    return left;
}

} // namespace

// Takes a movie through the full order of calls (open, createStream, setFormat, writeSample,
// close), then checks the stored file with a separate reader.
TEST(AviFile, FramesReadBackWithTheirHeadersAndIndex)
{
    const fs::path folder = testing_support::makeTempFolder("avi-frames");
    const fs::path path = folder / "walk.avi";
    // The target exists beforehand, so the test can tell when it is replaced: its old text must
    // still be there after the last frame and before close.
    testing_support::writeFile(path, "an earlier movie");
    host::AviFile file;
    ASSERT_EQ(file.open(path.string()), host::kAviOk);
    ASSERT_EQ(file.createStream(streamOf(5, 3)), host::kAviOk);
    ASSERT_EQ(file.setFormat(frameFormat(5, 3)), host::kAviOk);
    // The last colour has three different channels, so a swap of red and blue, or of either with
    // green, would show in it.
    const uint8_t colours[3][3] = {{255, 0, 0}, {0, 200, 0}, {10, 20, 30}};
    for (int i = 0; i < 3; ++i) {
        const std::vector<uint8_t> frame = frameOfColour(5, 3, colours[i][0], colours[i][1], colours[i][2]);
        // Samples are numbered from 0 without gaps. The last argument marks a key frame and comes
        // back as flag 0x10 in the index.
        ASSERT_EQ(file.writeSample(i, frame.data(), frame.size(), true), host::kAviOk) << i;
    }
    EXPECT_EQ(testing_support::readFile(path), "an earlier movie") << "the target stays until the movie is whole";
    ASSERT_EQ(file.close(), host::kAviOk);
    EXPECT_FALSE(file.isOpen());
    EXPECT_TRUE(leftBeside(path).empty());

    const testing_support::AviMovieRead movie = readAviMovie(path.string());
    // The reader's failure text is checked first, because the fields below mean nothing if the
    // movie could not be parsed.
    ASSERT_EQ(movie.failure, "");
    EXPECT_EQ(movie.streamCount, 1u);
    EXPECT_EQ(movie.streams, 1u);
    EXPECT_EQ(testing_support::fourCCText(movie.streamType), "vids");
    EXPECT_EQ(movie.handler, 0u);
    EXPECT_EQ(movie.scale, 1u);
    EXPECT_EQ(movie.rate, 15u);
    EXPECT_EQ(movie.quality, 2500u);
    EXPECT_EQ(movie.suggestedBufferSize, 60u);
    EXPECT_EQ(movie.frame[2], 5);
    EXPECT_EQ(movie.frame[3], 3);
    EXPECT_EQ(movie.name, "Tovel Wendmark Playback");
    EXPECT_EQ(movie.width, 5);
    EXPECT_EQ(movie.height, 3);
    EXPECT_EQ(movie.mainWidth, 5u);
    EXPECT_EQ(movie.bitCount, 24);
    ASSERT_EQ(movie.frames.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(movie.frames[i].size, 48u) << "rows of 15 bytes padded to 16";
        EXPECT_EQ(movie.index[i].flags, 0x10u) << "each frame a key frame";
        uint8_t rgb[3];
        // Column 4 is the last of the row and lies next to the zero padding byte, so a wrong row
        // size would be likely to give a wrong colour here.
        movie.pixel(i, 4, 2, rgb);
        EXPECT_EQ(rgb[0], colours[i][0]);
        EXPECT_EQ(rgb[1], colours[i][1]);
        EXPECT_EQ(rgb[2], colours[i][2]);
    }
}

// Walks one object through its states, trying at each the calls that do not belong there. A
// refused call must leave the state as it was, since the next accepted call builds on it.
TEST(AviFile, CallsOutOfOrderAndFormatsItCannotStoreAreRefused)
{
    const fs::path folder = testing_support::makeTempFolder("avi-order");
    const std::vector<uint8_t> frame = frameOfColour(2, 2, 1, 2, 3);
    {
        host::AviFile file;
        EXPECT_EQ(file.createStream(streamOf(2, 2)), host::kAviBadCall) << "no file";
        EXPECT_EQ(file.close(), host::kAviBadCall);
        ASSERT_EQ(file.open((folder / "a.avi").string()), host::kAviOk);
        EXPECT_EQ(file.open((folder / "b.avi").string()), host::kAviBadCall) << "one file at a time";
        EXPECT_EQ(file.setFormat(frameFormat(2, 2)), host::kAviBadCall) << "no stream";
        // Succeeds on a.avi although a second open was refused just before: the refusal did not
        // disturb the file already open.
        ASSERT_EQ(file.createStream(streamOf(2, 2)), host::kAviOk);
        EXPECT_EQ(file.createStream(streamOf(2, 2)), host::kAviBadCall) << "one stream";
        EXPECT_EQ(file.writeSample(0, frame.data(), frame.size(), true), host::kAviBadCall) << "no format";
        // Neither refused header counts as the format being set, which is why the good header that
        // follows is still accepted. The second one is 20 bytes, half the length of a bitmap
        // header.
        EXPECT_EQ(file.setFormat(frameFormat(2, 2, 32)), host::kAviUnsupportedFormat);
        EXPECT_EQ(file.setFormat(std::vector<uint8_t>(20, 0)), host::kAviUnsupportedFormat);
        ASSERT_EQ(file.setFormat(frameFormat(2, 2)), host::kAviOk);
        EXPECT_EQ(file.setFormat(frameFormat(2, 2)), host::kAviBadCall) << "the format is set once";
        EXPECT_EQ(file.writeSample(1, frame.data(), frame.size(), true), host::kAviBadCall) << "not the next";
        // Sample 0 is the one that is due, so it is the null data with a size of 12 that is
        // refused here.
        EXPECT_EQ(file.writeSample(0, nullptr, 12, true), host::kAviBadCall);
        // Left without closing: nothing is kept.
    }
    EXPECT_FALSE(fs::exists(folder / "a.avi"));
    // An empty folder also proves that the refused b.avi was not created and that no temporary
    // file outlived the object.
    EXPECT_TRUE(fs::is_empty(folder));

    // A movie stopped before its first frame is still a movie, of no
    // frames, whose format tells the stream's frame size.
    host::AviFile file;
    ASSERT_EQ(file.open((folder / "empty.avi").string()), host::kAviOk);
    ASSERT_EQ(file.createStream(streamOf(7, 4)), host::kAviOk);
    // Closing without setFormat is allowed once a stream exists; the reader then finds a format of
    // the stream's 7 by 4.
    ASSERT_EQ(file.close(), host::kAviOk);
    const testing_support::AviMovieRead movie = readAviMovie((folder / "empty.avi").string());
    ASSERT_EQ(movie.failure, "");
    EXPECT_TRUE(movie.frames.empty());
    EXPECT_EQ(movie.width, 7);
    EXPECT_EQ(movie.height, 4);
    // Seven pixels take 21 bytes, padded to 24, and four rows make 96.
    EXPECT_EQ(movie.imageSize, 96u);

    // The object can be opened again after a close, and an open that fails leaves it closed.
    EXPECT_EQ(file.open((folder / "missing" / "x.avi").string()), host::kAviFileFailed) << "no such folder";
    EXPECT_FALSE(file.isOpen());
}

// Runs five failures, two by a limit on file size and three by a fault in one step of the close.
// In all of them close must report the failure, leave the object closed and leave the earlier
// movie as the folder's sole file.
TEST(AviFile, AFailedWriteFlushCloseOrRenameKeepsTheEarlierFile)
{
    // A row is 120 bytes, so a frame is 3600. Under the cap of 5000 the headers and one frame fit,
    // but two frames, 7200 bytes, do not.
    const std::vector<uint8_t> frame = frameOfColour(40, 30, 9, 8, 7);
    struct Case {
        const char* name;
        // Bytes the process may write to a file; 0 for no cap.
        rlim_t cap;
        bool fails[4]; // flush (sync), close, rename, unused
    };
    // In the same order as Case::fails, so that index i names the same step in both.
    const FileStep steps[] = {FileStep::sync, FileStep::close, FileStep::rename};
    for (const Case& c : {Case{"headers written", 100, {}}, Case{"frame written", 5000, {}},
                          Case{"flush", 0, {true, false, false, false}}, Case{"close", 0, {false, true, false, false}},
                          Case{"rename", 0, {false, false, true, false}}}) {
        SCOPED_TRACE(c.name);
        const fs::path folder = testing_support::makeTempFolder("avi-fails");
        const fs::path path = folder / "walk.avi";
        testing_support::writeFile(path, "an earlier movie");
        // Returning true makes the step fail. The fault is set after the earlier movie is written,
        // so it bears on the AVI writer alone.
        testing_support::HookGuard<FileStepFault> fault(setFileStepFault, [&](FileStep step, const std::string&) {
            for (size_t i = 0; i < 3; ++i) {
                if (steps[i] == step && c.fails[i]) {
                    return true;
                }
            }
            return false;
        });
        host::AviFile file;
        ASSERT_EQ(file.open(path.string()), host::kAviOk);
        ASSERT_EQ(file.createStream(streamOf(40, 30)), host::kAviOk);
        int32_t failed = host::kAviOk;
        {
            // The cap lives in this block, so its object is gone before close and the reads that
            // follow. An empty optional leaves the size unlimited for the fault cases.
            std::optional<testing_support::FileSizeCap> cap;
            if (c.cap > 0) {
                cap.emplace(c.cap);
            }
            failed = file.setFormat(frameFormat(40, 30));
            // Stops at the first failure and keeps its code, so failed tells what the first
            // refused call answered.
            for (int i = 0; i < 3 && failed == host::kAviOk; ++i) {
                failed = file.writeSample(i, frame.data(), frame.size(), true);
            }
        }
        // In the capped cases close has to fail because of the earlier write, which the object
        // must therefore remember.
        const int32_t closed = file.close();
        if (c.cap == 100) {
            EXPECT_EQ(failed, host::kAviFileFailed) << "the headers do not fit";
        } else if (c.cap > 0) {
            EXPECT_EQ(failed, host::kAviFileFailed) << "the second frame does not fit";
        } else {
            EXPECT_EQ(failed, host::kAviOk);
        }
        EXPECT_EQ(closed, host::kAviFileFailed);
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(testing_support::readFile(path), "an earlier movie");
        EXPECT_TRUE(leftBeside(path).empty());
    }
}
