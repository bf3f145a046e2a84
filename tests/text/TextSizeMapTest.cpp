// The exact sizes behind a rich text's twips: rounding to ten, the round
// trip of a chosen size, the stream and its damaged forms.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "document/baseIOStream.h"
#include "text/RichText.h"
#include "text/TextSizeMap.h"

// Checks that the map files each exact size in inches under its twips rounded to a multiple of
// ten, so nearby twips give back the first size stored. Writing and reading must reproduce the
// map, and a read that fails must leave its target as it was. The last test carries the same rules
// over to a rich text, where the stream's version decides whether sizes follow the RTF.
TEST(TextSizeMap, TwipsRoundToTenUpwardsFromFiveAndNegativeOnesTowardsZero)
{
    const std::vector<std::pair<int32_t, int32_t>> cases = {
        {0, 0}, {144, 140}, {145, 150}, {149, 150}, {141, 140}, {-144, -140}, {-146, -140}, {-150, -150}};
    for (const auto& [twips, key] : cases) {
        EXPECT_EQ(TextSizeMap::keyOf(twips), key) << twips;
    }
}

TEST(TextSizeMap, SizesSurviveTheRoundTripThroughTwips)
{
    TextSizeMap map;
    EXPECT_EQ(map.inchesForTwips(144), 0.1);
    EXPECT_EQ(map.lookupInches(140), 0.1);
    // 141 shares key 140, so the stored 0.1 comes back rather than 141 / 1440, about 0.0979.
    EXPECT_EQ(map.inchesForTwips(141), 0.1);
    EXPECT_EQ(map.size(), 1u);

    TextSizeMap chosen;
    EXPECT_EQ(chosen.twipsForInches(0.125), 180);
    EXPECT_EQ(chosen.lookupInches(180), 0.125);
    // Within half a point: the same key.
    EXPECT_EQ(chosen.twipsForInches(0.1251), 180);
    EXPECT_EQ(chosen.lookupInches(180), 0.125);
    EXPECT_EQ(chosen.size(), 1u);
    // A size of its own beyond half a point.
    EXPECT_EQ(chosen.twipsForInches(0.25), 360);
    EXPECT_EQ(chosen.inchesForTwips(362), 0.25);
    // A size of 0 is key 0, the answer for none, and is simply stored again.
    EXPECT_EQ(chosen.twipsForInches(0.0), 0);
    EXPECT_EQ(chosen.twipsForInches(0.0), 0);
    // An unknown size also answers 0, so the result alone can't tell it from a stored size of 0.
    EXPECT_EQ(chosen.findTwips(3.0), 0);
}

TEST(TextSizeMap, StreamHoldsTheCountAndThePairsAndRefusesDamage)
{
    TextSizeMap empty;
    memoryBufferIOStream out;
    empty.write(out);
    EXPECT_EQ(out.bytes(), (std::vector<uint8_t>{0, 0, 0, 0}));

    TextSizeMap map;
    map.twipsForInches(0.125);
    map.twipsForInches(1.0 / 3.0);
    memoryBufferIOStream full;
    map.write(full);
    const std::vector<uint8_t> bytes = full.bytes();
    // A 4-byte count, then 12 bytes a pair: a 4-byte key before an 8-byte size.
    ASSERT_EQ(bytes.size(), 4u + 2 * 12);
    {
        memoryBufferIOStream in(bytes);
        TextSizeMap back;
        // This entry must be gone after the read, which replaces the contents instead of merging.
        back.set(9.0, 900);
        back.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_FALSE(back != map);
    }
    TextSizeMap other = map;
    other.set(0.126, 180);
    EXPECT_TRUE(other != map);

    // The entry set beforehand shows that a refused read changes nothing.
    const auto refused = [](std::vector<uint8_t> data, const char* why) {
        memoryBufferIOStream in(std::move(data));
        TextSizeMap kept;
        kept.set(9.0, 900);
        EXPECT_THROW(kept.read(in), baseIOStream::exception) << why;
        EXPECT_EQ(kept.size(), 1u) << why;
        EXPECT_EQ(kept.lookupInches(900), 9.0) << why;
    };
    refused(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), "cut");
    std::vector<uint8_t> many = bytes;
    // At 12 bytes a pair this claims 6442450944 bytes, more than 32 bits can hold.
    const int32_t count = 1 << 29;
    std::memcpy(many.data(), &count, 4);
    refused(many, "a count beyond the bytes");
    std::vector<uint8_t> negative = bytes;
    const int32_t minus = -1;
    std::memcpy(negative.data(), &minus, 4);
    refused(negative, "a negative count");
    std::vector<uint8_t> nan = bytes;
    const double bad = std::numeric_limits<double>::quiet_NaN();
    // Offset 8 skips the count and the first key.
    std::memcpy(nan.data() + 8, &bad, 8);
    refused(nan, "a size not a number");
}

TEST(RichTextValue, SizesAreReadFromTheVersionThatStoresThemAndTakePartInEquality)
{
    RichText text("{\\rtf1 Hello}");
    text.sizes().twipsForInches(0.25);
    memoryBufferIOStream out;
    text.write(out);
    const std::vector<uint8_t> bytes = out.bytes();
    // The RTF part takes 4 + 13 + 1 = 18 bytes; the count and one pair follow.
    ASSERT_EQ(bytes.size(), 4u + 13 + 1 + 4 + 12);
    {
        memoryBufferIOStream in(bytes);
        in.setVersion(1487);
        RichText back;
        back.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(back, text);
    }
    {
        // Older texts end after their RTF.
        memoryBufferIOStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 18));
        in.setVersion(1486);
        RichText back;
        // Reading an older text must clear sizes already present.
        back.sizes().set(1.0, 1440);
        back.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(back.getRtf(), "{\\rtf1 Hello}");
        EXPECT_TRUE(back.getSizes().empty());
        EXPECT_NE(back, text);
    }
    // The cuts fall in the first four bytes, in the RTF and in the last size. The last throws only
    // because a stream with no version set reads the sizes too.
    for (const size_t keep : {size_t(2), size_t(10), bytes.size() - 3}) {
        memoryBufferIOStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(keep)));
        RichText kept("{\\rtf1 kept}");
        EXPECT_THROW(kept.read(in), baseIOStream::exception) << keep;
        EXPECT_EQ(kept.getRtf(), "{\\rtf1 kept}") << keep;
    }
}
