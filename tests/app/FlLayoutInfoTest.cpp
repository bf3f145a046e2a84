// The stored layout of a docked bar.
#include <gtest/gtest.h>

#include "shell/flLayoutInfo.h"
#include "document/baseIOStream.h"

TEST(FlLayoutInfo, WritesItsFieldsInOrderAndReadsThemBack)
{
    flLayoutInfo layout;
    layout.mDockedHorizontalSize = {1, 2};
    layout.mDockedVerticalSize = {3, 4};
    layout.mFloatingSize = {5, 6};
    layout.mFloatingX = -7;
    layout.mFloatingY = 8;
    layout.mAlignment = 9;
    layout.mRowNumber = -1;
    layout.mOffsetInRow = 11;
    layout.mName = "Bar";
    layout.mState = flLayoutInfo::kFloating;

    memoryBufferIOStream out;
    layout.write(out);
    // Eleven numbers, the name as count, characters and a zero byte, the state.
    ASSERT_EQ(out.bytes().size(), 11u * 4 + 4 + 3 + 1 + 4);
    EXPECT_EQ(out.bytes()[12 * 4 - 4 + 4], 'B');
    EXPECT_EQ(out.bytes()[44], 3); // the name's character count
    EXPECT_EQ(out.bytes()[24], 0xF9); // floating x, -7, little-endian

    memoryBufferIOStream in(out.bytes());
    flLayoutInfo back;
    back.read(in);
    EXPECT_EQ(back, layout);
    EXPECT_EQ(in.remaining(), 0u);
}

TEST(FlLayoutInfo, TruncatedRecordRaisesTheStreamError)
{
    memoryBufferIOStream out;
    libraryBrowserDefaultLayout().write(out);
    std::vector<uint8_t> bytes = out.bytes();
    bytes.resize(bytes.size() - 2);
    memoryBufferIOStream in(bytes);
    flLayoutInfo back;
    EXPECT_THROW(back.read(in), baseIOStream::exception);
}
