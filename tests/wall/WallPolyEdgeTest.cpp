// The edge record of wall polygons in streams of every version.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "common/ReportWatch.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "foundation/Units.h"
#include "wall/wPolyEdge.h"

namespace {

using testing_support::ReportWatch;

std::vector<uint8_t> written(wPolyEdge& record)
{
    std::vector<uint8_t> buffer(64, 0);
    buffIOStream out(buffer.data(), int32_t(buffer.size()), kVersionNewest, baseIOStream::kAccessWrite);
    record.write(out);
    buffer.resize(size_t(out.tell()));
    return buffer;
}

TEST(WallPolyEdgeStream, EighteenBytesCarryEveryFlagPattern)
{
    wPolyEdge record;
    record.setOffset(-2.5);
    record.setValue2(7.25);
    record.setEdgeFlags(wPolyEdge::kStartEnd | wPolyEdge::kTopEdge);
    const std::vector<uint8_t> bytes = written(record);
    ASSERT_EQ(bytes.size(), 18u);
    double offset = 0.0;
    std::memcpy(&offset, bytes.data(), 8);
    EXPECT_EQ(offset, -2.5);
    // Flag 7 goes to bit 1 of byte B, flag 9 to its bit 2; byte A is clear.
    EXPECT_EQ(bytes[8], 0);
    EXPECT_EQ(bytes[9], 0x02 | 0x04);
    double value2 = 0.0;
    std::memcpy(&value2, bytes.data() + 10, 8);
    EXPECT_EQ(value2, 7.25);

    for (uint16_t flags = 0; flags < (1u << 11); ++flags) {
        wPolyEdge out;
        out.setEdgeFlags(flags);
        std::vector<uint8_t> buffer = written(out);
        wPolyEdge back;
        buffIOStream in(buffer.data(), int32_t(buffer.size()), kVersionNewest, baseIOStream::kAccessRead);
        back.read(in);
        ASSERT_EQ(back.getEdgeFlags(), flags) << flags;
    }
}

TEST(WallPolyEdgeStream, OlderVersionsReadWhatTheyStored)
{
    // Before 1259: ten words, the first the offset in integer units and the
    // second the old flag; then byte A from 1218.
    std::vector<uint8_t> buffer(64, 0);
    {
        buffIOStream out(buffer.data(), int32_t(buffer.size()), kVersionWallPolyEdgeOffset - 1,
                         baseIOStream::kAccessWrite);
        out.writeInt16(-24);
        out.writeInt16(1);
        for (int i = 0; i < 8; ++i) {
            out.writeInt16(int16_t(100 + i));
        }
        // Byte A: bit 0 and bit 7 (flag 8); its bit 5 (flag 6) is replaced
        // by the old flag.
        out.writeUInt8(0x81);
    }
    wPolyEdge old;
    old.setEdgeFlags(wPolyEdge::kStartEnd);
    buffIOStream in(buffer.data(), int32_t(buffer.size()), kVersionWallPolyEdgeOffset - 1, baseIOStream::kAccessRead);
    old.read(in);
    EXPECT_EQ(in.tell(), 21u);
    EXPECT_DOUBLE_EQ(old.getOffset(), -24 * gFineIncrement);
    EXPECT_EQ(old.getEdgeFlags(), uint16_t(0x1 | (1u << 8) | wPolyEdge::kOldFileFlag));

    // Before 1218 there is no byte A; the old flag stays clear on a zero.
    std::vector<uint8_t> oldest(64, 0);
    wPolyEdge first;
    buffIOStream early(oldest.data(), int32_t(oldest.size()), kVersionWallPolyEdgeFlags - 1, baseIOStream::kAccessRead);
    first.read(early);
    EXPECT_EQ(early.tell(), 20u);
    EXPECT_EQ(first.getEdgeFlags(), 0);

    // Byte B from 1327, the second value from 1353.
    struct Case {
        int32_t version;
        size_t bytes;
    };
    for (const Case c : {Case{kVersionWallPolyEdgeEnds - 1, 9u}, Case{kVersionWallPolyEdgeValue2 - 1, 10u},
                         Case{kVersionWallPolyEdgeValue2, 18u}}) {
        std::vector<uint8_t> data(64, 0);
        wPolyEdge record;
        buffIOStream read(data.data(), int32_t(data.size()), c.version, baseIOStream::kAccessRead);
        record.read(read);
        EXPECT_EQ(read.tell(), c.bytes) << c.version;
    }
}

TEST(WallPolyEdgeStream, ARecordDestroyedWhileItsEdgeHoldsItIsReported)
{
    ReportWatch watch(true);
    {
        Line edge;
        edge.getOrCreateWallPolyEdge();
    }
    EXPECT_EQ(watch.count("314008117"), 0);
    {
        Line edge;
        auto* record = new wPolyEdge();
        record->setOwnerObject(&edge);
        delete record;
    }
    EXPECT_EQ(watch.count("314008117"), 1);
}

} // namespace
