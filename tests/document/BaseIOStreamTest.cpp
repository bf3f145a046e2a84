#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/TestSupport.h"
#include "document/baseIOStream.h"
#include "document/fileIOStream.h"

namespace {

int errorCodeOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const baseIOStream::exception& error) {
        return error.getCode();
    }
    return -1;
}

} // namespace

TEST(BaseIOStream, ValuesAreLittleEndianFieldByField)
{
    memoryIOStream out;
    out.writeInt16(0x1234);
    out.writeInt32(-2);
    out.writeDouble(1.5);
    out.writeString("ab");
    const std::vector<uint8_t> expected = {0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F,
                                           2,    0,    0,    0,    'a',  'b',  0};
    EXPECT_EQ(out.bytes(), expected);

    memoryIOStream in(out.bytes());
    EXPECT_EQ(in.readInt16(), 0x1234);
    EXPECT_EQ(in.readInt32(), -2);
    EXPECT_EQ(in.readDouble(), 1.5);
    EXPECT_EQ(in.readString(), "ab");
    EXPECT_EQ(in.remaining(), 0u);
}

TEST(BaseIOStream, DamagedTextsAreRefusedAsBadData)
{
    struct Case {
        std::vector<uint8_t> bytes;
        int code;
    };
    const Case cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF}, baseIOStream::kBadData},       // length -1
        {{0x00, 0x00, 0x00, 0x80}, baseIOStream::kBadData},       // most negative length
        {{0x10, 0x00, 0x00, 0x00, 'a'}, baseIOStream::kBadData},  // longer than the data
        {{0x02, 0x00}, baseIOStream::kReadPastEnd},              // no whole length
    };
    for (const Case& c : cases) {
        memoryIOStream in(c.bytes);
        EXPECT_EQ(errorCodeOf([&] { in.readString(); }), c.code);
    }
}

TEST(BaseIOStream, TextOfOlderProgramsIsTakenAsWindows1252)
{
    memoryIOStream in(std::vector<uint8_t>{4, 0, 0, 0, 'C', 'a', 'f', 0xE9, 0});
    EXPECT_EQ(in.readString(), "Caf\xC3\xA9");
    memoryIOStream euro(std::vector<uint8_t>{1, 0, 0, 0, 0x80, 0});
    EXPECT_EQ(euro.readString(), "\xE2\x82\xAC");
}

TEST(BaseIOStream, CountsAreCheckedAgainstWhatFollows)
{
    memoryIOStream in(std::vector<uint8_t>(16, 0));
    EXPECT_NO_THROW(in.checkCount(2, 8));
    EXPECT_EQ(errorCodeOf([&] { in.checkCount(3, 8); }), baseIOStream::kBadData);
    EXPECT_EQ(errorCodeOf([&] { in.checkCount(-1, 1); }), baseIOStream::kBadData);
    EXPECT_EQ(errorCodeOf([&] { in.checkCount(int64_t(1) << 62, 8); }), baseIOStream::kBadData);
}

TEST(FileIOStream, WritesReadsAndKnowsItIsAFile)
{
    const auto path = testing_support::makeTempFolder("filestream") / "data.bin";
    {
        fileIOStream out(path.string(), fileIOStream::Mode::Write);
        EXPECT_TRUE(out.isFileStream());
        out.writeInt32(7);
        out.writeString("plan");
        out.close();
    }
    fileIOStream in(path.string(), fileIOStream::Mode::Read);
    EXPECT_EQ(in.remaining(), 4u + 4u + 5u);
    EXPECT_EQ(in.readInt32(), 7);
    EXPECT_EQ(in.readString(), "plan");
    EXPECT_EQ(errorCodeOf([&] { in.readInt16(); }), baseIOStream::kReadPastEnd);
    EXPECT_EQ(errorCodeOf([] { fileIOStream missing("/nonexistent/folder/x.plan", fileIOStream::Mode::Read); }),
              baseIOStream::kNoFile);
}

TEST(FileIOStream, APositionThatCannotBeFoundIsAnErrorNotZero)
{
    // A pipe has no position: telling it fails, and the stream says so
    // instead of answering the start of the file.
    const auto path = testing_support::makeTempFolder("filestream-pipe") / "pipe";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Held open for reading and writing, the pipe opens at once either way.
    const int held = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    struct Case {
        fileIOStream::Mode mode;
        int code;
    };
    for (const Case& c : {Case{fileIOStream::Mode::Write, baseIOStream::kWriteFailed},
                          Case{fileIOStream::Mode::Read, baseIOStream::kReadPastEnd}}) {
        fileIOStream stream(path.string(), c.mode);
        EXPECT_EQ(errorCodeOf([&] { stream.tell(); }), c.code);
        if (c.mode == fileIOStream::Mode::Write) {
            // A write cannot learn where it ended either.
            EXPECT_EQ(errorCodeOf([&] { stream.writeInt32(1); }), baseIOStream::kWriteFailed);
        }
    }
    ::close(held);
}
