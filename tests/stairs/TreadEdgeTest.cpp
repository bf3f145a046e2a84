// The marks of tread outline edges: written and read back, read from files
// before the objects lost their padding, and cut short.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "common/ByteBuilder.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "stairs/treadEdge.h"

namespace {

TEST(TreadEdgeRecord, TheTwoMarksRoundTripAndOlderFilesSkipTheirPadding)
{
    treadEdge front;
    front.setFlag(treadEdge::kFlag0, true);
    memoryBufferIOStream out(kVersionNewest, 0, 64);
    front.write(out);
    ASSERT_EQ(out.bytes().size(), 1u);
    memoryBufferIOStream in(out.bytes());
    in.setVersion(kVersionNewest);
    treadEdge read;
    read.read(in);
    EXPECT_TRUE(read.isNosing());
    EXPECT_FALSE(read.isTreadBack());

    // Before version 300 four bytes come first; only the two marks are taken.
    testing_support::ByteBuilder old;
    old.u32(0xDEADBEEF).u8(0xFE);
    memoryBufferIOStream oldIn(old.get());
    oldIn.setVersion(kVersionObjectUnpadded - 1);
    treadEdge back;
    back.read(oldIn);
    EXPECT_EQ(oldIn.tell(), 5);
    EXPECT_EQ(back.getFlags(), treadEdge::kFlag1);
    EXPECT_EQ(back.getUtilityType(), 7);
    EXPECT_EQ(back.getRecordType(), 279);

    // A record cut before its flag byte throws the stream's error.
    memoryBufferIOStream cut(std::vector<uint8_t>{});
    cut.setVersion(kVersionNewest);
    treadEdge lost;
    EXPECT_ANY_THROW(lost.read(cut));
}

TEST(TreadEdgeRecord, AnEdgeAskedForItsTreadMarkGetsAClearOneInPlaceOfAnyOtherRecord)
{
    std::unique_ptr<Line> edge(Line::withLineBox());
    ASSERT_EQ(edge->getUtility()->getUtilityType(), 4);
    EXPECT_FALSE(edge->getTreadEdgeFlag0());
    const utility* record = edge->getUtility();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getUtilityType(), 7);
}

} // namespace
