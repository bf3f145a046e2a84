// A metafile box keeps its box and its picture in its record: what is
// written reads back the same, a record without data from earlier builds
// keeps the defaults, and damaged records are refused.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "common/MetafileBytes.h"
#include "document/baseIOStream.h"
#include "foundation/pvector.h"
#include "images/MetaFileBox.h"

namespace {

std::vector<uint8_t> recordOf(MetaFileBox& box)
{
    memoryBufferIOStream out;
    box.write(out);
    return out.bytes();
}

class FileBytes : public memoryBufferIOStream {
public:
    using memoryBufferIOStream::memoryBufferIOStream;
    bool isFileStream() const override { return true; }
};

MetaFileBox placedBox()
{
    MetaFileBox box;
    box.setAxis(pvector(Location2(10, 20), Vector2(0.6, 0.8, 50.0)));
    box.setWidth(25);
    box.setMetafileBytes(testing_support::metafileHeader(300, 150));
    return box;
}

} // namespace

TEST(MetaFileBoxRecord, TheBoxAndItsPictureReadBackAsWritten)
{
    MetaFileBox box = placedBox();
    EXPECT_EQ(box.getPictureWidth(), 300);
    EXPECT_EQ(box.getPictureHeight(), 150);
    const std::vector<uint8_t> bytes = recordOf(box);

    memoryBufferIOStream in(bytes);
    MetaFileBox back;
    back.read(in);
    EXPECT_EQ(in.tell(), bytes.size());
    EXPECT_NEAR(back.getAxis().getStart().distanceTo(Location2(10, 20)), 0.0, 1e-12);
    EXPECT_NEAR(back.getLength(), 50.0, 1e-12);
    EXPECT_NEAR(back.getWidth(), 25.0, 1e-12);
    EXPECT_EQ(back.getMetafileBytes(), box.getMetafileBytes());
    EXPECT_EQ(back.getPictureWidth(), 300);
    EXPECT_EQ(back.getPictureHeight(), 150);
    EXPECT_EQ(recordOf(back), bytes);

    // A stored count of 0 leaves the picture as it was.
    MetaFileBox empty;
    empty.setAxis(box.getAxis());
    const std::vector<uint8_t> withoutPicture = recordOf(empty);
    memoryBufferIOStream again(withoutPicture);
    back.read(again);
    EXPECT_EQ(back.getMetafileBytes(), box.getMetafileBytes());
    EXPECT_EQ(back.getPictureWidth(), 300);
}

TEST(MetaFileBoxRecord, BytesWithoutAMetafileHeaderGiveNoPictureSize)
{
    const std::vector<uint8_t> header = testing_support::metafileHeader(300, 150);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases{{"too short", std::vector<uint8_t>(header.begin(), header.begin() + 87)},
                            {"another record first", header},
                            {"no signature", header},
                            {"no reference millimetres", header},
                            {"a frame of no width", header}};
    cases[1].bytes[0] = 2;
    cases[2].bytes[40] = 0;
    cases[3].bytes[80] = cases[3].bytes[81] = 0;
    cases[4].bytes[32] = cases[4].bytes[33] = 0;
    for (Case& c : cases) {
        MetaFileBox box;
        box.setMetafileBytes(c.bytes);
        EXPECT_EQ(box.getPictureWidth(), 0) << c.what;
        EXPECT_EQ(box.getPictureHeight(), 0) << c.what;
        // The picture is kept as it came.
        EXPECT_EQ(box.getMetafileBytes(), c.bytes) << c.what;
    }
}

TEST(MetaFileBoxRecord, ARecordWithoutDataFromEarlierBuildsKeepsTheDefaults)
{
    FileBytes stream(std::vector<uint8_t>(8, 0));
    stream.pushRecordEnd(0);
    MetaFileBox back;
    const std::vector<uint8_t> before = recordOf(back);
    back.read(stream);
    stream.popRecordEnd();
    EXPECT_EQ(stream.tell(), 0u);
    EXPECT_EQ(recordOf(back), before);
}

TEST(MetaFileBoxRecord, DamagedRecordsAreRefused)
{
    MetaFileBox box = placedBox();
    const std::vector<uint8_t> whole = recordOf(box);
    // Cut in the box: a read past the end; cut in the picture: its count is
    // more than what follows.
    const size_t pictureAt = whole.size() - box.getMetafileBytes().size();
    for (size_t keep : {size_t(0), pictureAt / 2, pictureAt + 1, whole.size() - 1}) {
        memoryBufferIOStream in(std::vector<uint8_t>(whole.begin(), whole.begin() + long(keep)));
        MetaFileBox back;
        try {
            back.read(in);
            ADD_FAILURE() << "no stream error at " << keep;
        } catch (const baseIOStream::exception& error) {
            EXPECT_EQ(error.getCode(), keep < pictureAt ? baseIOStream::kReadPastEnd : baseIOStream::kBadData) << keep;
        }
    }
    // A count beyond what follows, or negative, is bad data and nothing is
    // allocated for it.
    const size_t countAt = whole.size() - box.getMetafileBytes().size() - 4;
    for (const int32_t count : {int32_t(0x7FFFFFFF), int32_t(-5)}) {
        std::vector<uint8_t> damaged = whole;
        for (int i = 0; i < 4; ++i) {
            damaged[countAt + i] = uint8_t(uint32_t(count) >> (8 * i));
        }
        memoryBufferIOStream in(damaged);
        MetaFileBox back;
        try {
            back.read(in);
            ADD_FAILURE() << "count " << count << " was taken";
        } catch (const baseIOStream::exception& error) {
            EXPECT_EQ(error.getCode(), baseIOStream::kBadData) << count;
        }
    }
    // Within a file record, a picture longer than the record is refused even
    // where the file goes on.
    std::vector<uint8_t> longer = whole;
    longer.resize(whole.size() + 64, 0);
    FileBytes file(longer);
    file.pushRecordEnd(whole.size() - 10);
    MetaFileBox back;
    EXPECT_THROW(back.read(file), baseIOStream::exception);
}
