// Muntin patterns: the blocks of a window's glazed areas, written with or
// without their blocks, and read back in every layout.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cadBlock.h"
#include "cad/cadBlockInst.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "model/TaggedObjectStream.h"
#include "openings/muntinData.h"

namespace {

std::unique_ptr<cadBlockInst> instanceOf(int32_t blockId)
{
    auto instance = std::make_unique<cadBlockInst>();
    instance->setBlockId(blockId);
    return instance;
}

std::unique_ptr<muntinData> readBack(const std::vector<uint8_t>& bytes, int32_t version = 0)
{
    memoryBufferIOStream in(bytes);
    in.setFileLike(true);
    if (version != 0) {
        in.setVersion(version);
    }
    std::unique_ptr<lobject> read(readObject(in));
    EXPECT_EQ(in.tell(), bytes.size());
    auto* typed = dynamic_cast<muntinData*>(read.get());
    if (typed != nullptr) {
        read.release();
    }
    return std::unique_ptr<muntinData>(typed);
}

// The data of a record written as a tagged object with marker and length.
std::vector<uint8_t> recordData(muntinData& muntins)
{
    memoryBufferIOStream out;
    out.setFileLike(true);
    muntins.writeObject(out);
    const std::vector<uint8_t>& bytes = out.bytes();
    return std::vector<uint8_t>(bytes.begin() + 8, bytes.end());
}

} // namespace

TEST(MuntinData, ANewPatternHasNoBlocksAndWritesItselfInstancesOnlyWithUnitRatios)
{
    muntinData fresh;
    EXPECT_EQ(fresh.countBlocks(), 0);
    EXPECT_EQ(fresh.getMuntinFlags(), 0u);
    EXPECT_EQ(fresh.getXRatio(), 1.0F);
    EXPECT_EQ(fresh.getYRatio(), 1.0F);
    const std::vector<uint8_t> data = recordData(fresh);
    ASSERT_EQ(data.size(), 16u);
    uint32_t flags = 0;
    float x = 0.0F;
    float y = 0.0F;
    int32_t count = -1;
    std::memcpy(&flags, data.data(), 4);
    std::memcpy(&x, data.data() + 4, 4);
    std::memcpy(&y, data.data() + 8, 4);
    std::memcpy(&count, data.data() + 12, 4);
    EXPECT_EQ(flags, muntinData::kInstancesOnly);
    EXPECT_EQ(x, 1.0F);
    EXPECT_EQ(y, 1.0F);
    EXPECT_EQ(count, 0);
}

TEST(MuntinData, InstancesOfDocumentBlocksComeBackInTheirAreasWithoutBlocks)
{
    muntinData muntins;
    muntins.setBlock(0, instanceOf(4));
    muntins.setBlock(3, instanceOf(7));
    muntins.setXRatio(2.5F);
    memoryBufferIOStream out;
    out.setFileLike(true);
    muntins.writeObject(out);
    std::unique_ptr<muntinData> back = readBack(out.bytes());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getMuntinFlags() & muntinData::kInstancesOnly, muntinData::kInstancesOnly);
    EXPECT_EQ(back->countBlocks(), 2);
    ASSERT_NE(back->getBlock(0), nullptr);
    ASSERT_NE(back->getBlock(3), nullptr);
    EXPECT_EQ(back->getBlock(0)->getBlockId(), 4);
    EXPECT_EQ(back->getBlock(3)->getBlockId(), 7);
    EXPECT_EQ(back->getBlock(1), nullptr);
    EXPECT_EQ(back->getOwnBlock(0), nullptr);
    EXPECT_EQ(back->getXRatio(), 2.5F);
}

TEST(MuntinData, OnePrivateBlockMakesEveryInstanceCarryItsBlockAndTheCopyOwnsItsOwn)
{
    muntinData muntins;
    muntins.setBlock(1, std::make_unique<cadBlockInst>(), std::make_unique<cadBlock>());
    muntins.setBlock(2, instanceOf(5));
    muntins.setBlock(4, std::make_unique<cadBlockInst>(), std::make_unique<cadBlock>());
    ASSERT_NE(muntins.getBlock(1)->getBlock(), nullptr);
    memoryBufferIOStream out;
    out.setFileLike(true);
    muntins.writeObject(out);
    EXPECT_EQ(muntins.getMuntinFlags() & muntinData::kInstancesOnly, 0u);
    std::unique_ptr<muntinData> back = readBack(out.bytes());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->countBlocks(), 3);
    EXPECT_NE(back->getOwnBlock(1), nullptr);
    EXPECT_NE(back->getOwnBlock(4), nullptr);
    EXPECT_EQ(back->getBlock(1)->getBlock(), back->getOwnBlock(1));
    // The instance of a document block had no block to carry here; it
    // comes back naming its block.
    ASSERT_NE(back->getBlock(2), nullptr);
    EXPECT_EQ(back->getOwnBlock(2), nullptr);
    EXPECT_EQ(back->getBlock(2)->getBlockId(), 5);

    muntinData copy(muntins);
    EXPECT_EQ(copy.countBlocks(), 2) << "an instance without a block to copy is left out";
    ASSERT_NE(copy.getOwnBlock(1), nullptr);
    EXPECT_NE(copy.getOwnBlock(1), muntins.getOwnBlock(1));
    EXPECT_EQ(copy.getBlock(1)->getBlock(), copy.getOwnBlock(1));
}

TEST(MuntinData, ATakenSlotIsReplacedAfterTheReportAndIndicesAndRatiosAreChecked)
{
    testing_support::ReportWatch watch(true);
    muntinData muntins;
    muntins.setBlock(2, instanceOf(1));
    muntins.setBlock(2, instanceOf(9));
    EXPECT_EQ(watch.count("314007807"), 1);
    EXPECT_EQ(muntins.getBlock(2)->getBlockId(), 9);
    EXPECT_EQ(muntins.countBlocks(), 1);
    EXPECT_EQ(muntins.getBlock(10), nullptr);
    EXPECT_EQ(muntins.getBlock(-1), nullptr);
    muntins.setBlock(10, instanceOf(3));
    EXPECT_EQ(muntins.countBlocks(), 1);
    EXPECT_GE(watch.count("index >= 0 && index < MaxMuntinBlock"), 3);
    muntins.setYRatio(0.0F);
    EXPECT_EQ(watch.count("yratio != 0.0"), 1);
    EXPECT_EQ(muntins.getYRatio(), 0.0F);
    muntins.deleteBlock(2);
    EXPECT_EQ(muntins.countBlocks(), 0);
}

TEST(MuntinData, Version900KeepsNoInstancesInTheRecordAnd901DoesAndABadCountIsRefused)
{
    muntinData muntins;
    muntins.setBlock(0, instanceOf(2));
    memoryBufferIOStream out;
    out.setFileLike(true);
    muntins.writeObject(out);
    std::vector<uint8_t> bytes = out.bytes();
    // The record's data alone, as an older file holds it: the flags, the
    // ratios, a count of one and a word that follows.
    std::vector<uint8_t> head(20, 0);
    const uint32_t flags = muntinData::kInstancesOnly;
    const float one = 1.0F;
    const int32_t counted = 0;
    const int32_t after = 12345;
    std::memcpy(head.data(), &flags, 4);
    std::memcpy(head.data() + 4, &one, 4);
    std::memcpy(head.data() + 8, &one, 4);
    std::memcpy(head.data() + 12, &counted, 4);
    std::memcpy(head.data() + 16, &after, 4);
    for (const int32_t version : {900, 901}) {
        SCOPED_TRACE(version);
        memoryBufferIOStream in(head);
        in.setVersion(version);
        muntinData old;
        old.setBlock(0, instanceOf(1));
        old.read(in);
        EXPECT_EQ(old.countBlocks(), 0);
        EXPECT_EQ(old.getMuntinFlags(), flags);
        // Up to 900 the instances follow in records of their own: the count
        // is not the pattern's.
        EXPECT_EQ(in.tell(), version == 900 ? 12u : 16u);
    }

    for (const int32_t count : {11, -1, 2}) {
        SCOPED_TRACE(count);
        std::vector<uint8_t> damaged = bytes;
        std::memcpy(damaged.data() + 8 + 12, &count, 4);
        memoryBufferIOStream in(damaged);
        in.setFileLike(true);
        std::unique_ptr<lobject> read(readObject(in));
        EXPECT_EQ(read, nullptr);
        EXPECT_EQ(in.tell(), damaged.size());
    }
}
