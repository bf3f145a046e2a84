/*
 * Exercises a table of byte buffers reached by index, checking which indices pass and how the flag
 * and integer views resize the stored bytes they read.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/prefValueTable.h"

TEST(PrefValueTable, CheckIndexAcceptsOnly0To231)
{
    prefValueTable table;
    for (const int bad : {232, -1, 1000}) {
        try {
            table.checkIndex(bad);
            FAIL() << bad;
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "Out of range.");
        }
    }
    EXPECT_NO_THROW(table.checkIndex(231));
    EXPECT_NO_THROW(table.checkIndex(0));
}

TEST(PrefValueTable, FlagViewNormalisesTheBufferToOneByte)
{
    prefValueTable table;
    EXPECT_EQ(table.getBool(12), 0);
    EXPECT_EQ(table.buffer(12).size(), 1u);

    // The flag view keeps the first byte, 7, and drops 8 and 9.
    table.buffer(13) = {7, 8, 9};
    EXPECT_EQ(table.getBool(13), 7);
    EXPECT_EQ(table.buffer(13).size(), 1u);

    // getBool gives a reference into the buffer, so assigning to it stores the byte.
    table.getBool(14) = 1;
    EXPECT_EQ(table.buffer(14), std::vector<uint8_t>{1});
}

TEST(PrefValueTable, IntegerViewIsLittleEndianAndZeroExtended)
{
    prefValueTable table;
    table.buffer(20) = {0x01, 0x02};
    EXPECT_EQ(table.getInt(20), 0x0201);
    EXPECT_EQ(table.buffer(20).size(), 4u);
    // The fifth byte, 0x55, plays no part: four 0xFF bytes read as -1.
    table.buffer(21) = {0xFF, 0xFF, 0xFF, 0xFF, 0x55};
    EXPECT_EQ(table.getInt(21), -1);
    table.setInt(22, 0x11223344);
    EXPECT_EQ(table.buffer(22), (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11}));
}
