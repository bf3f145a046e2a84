// Reading the screenshots the road tests take of the X server.
#include <string>

#include <gtest/gtest.h>

#include "road/RoadSession.h"

namespace {

// A window dump of 2 x 1 pixels as the X server writes it: big-endian header,
// no colour map, 32-bit little-endian pixels.
std::string tinyDump(uint32_t left, uint32_t right, size_t cut = 0)
{
    std::string bytes;
    auto put = [&](uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>((value >> shift) & 0xFF);
        }
    };
    // The first word, 104, is the whole header's length: these 25 words of 4 bytes plus the 4 name
    // bytes appended below.
    const uint32_t header[25] = {104, 7, 2, 24, 2, 1, 0, 0, 32, 0, 32, 32, 8, 4, 0xFF0000, 0xFF00, 0xFF, 8,
                                 0,   0, 2, 1, 0, 0, 0};
    for (uint32_t value : header) {
        put(value);
    }
    bytes += std::string("root", 4);
    for (uint32_t pixel : {left, right}) {
        for (int i = 0; i < 4; ++i) {
            // Lowest byte first, unlike the header: 0x00123456 goes out as 56 34 12 00.
            bytes += static_cast<char>((pixel >> (8 * i)) & 0xFF);
        }
    }
    // The cut comes off the end, so it shortens the pixels and leaves the header whole; it must
    // not exceed the 112 bytes built.
    bytes.resize(bytes.size() - cut);
    return bytes;
}

} // namespace

TEST(WindowDump, ReadsPixelsInTheServersByteOrder)
{
    const auto shot = road::parseWindowDump(tinyDump(0x00123456, 0x00FF0080));
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->width, 2);
    EXPECT_EQ(shot->height, 1);
    EXPECT_EQ(shot->at(0, 0), 0x123456u);
    EXPECT_EQ(shot->at(1, 0), 0xFF0080u);
}

TEST(WindowDump, RefusesCutAndForeignBytes)
{
    std::string why;
    EXPECT_FALSE(road::parseWindowDump(tinyDump(1, 2, 1), &why).has_value());
    EXPECT_EQ(why, "window dump cut short");
    // Fifty zero bytes have no valid version either, so the expected message also pins that the
    // length is checked first.
    EXPECT_FALSE(road::parseWindowDump(std::string(50, '\0'), &why).has_value());
    EXPECT_EQ(why, "window dump shorter than its header");
    std::string wrongVersion = tinyDump(1, 2);
    // The version is the second big-endian word, bytes 4 to 7, so its low byte is at index 7.
    wrongVersion[7] = 6;
    EXPECT_FALSE(road::parseWindowDump(wrongVersion, &why).has_value());
    EXPECT_EQ(why, "not a ZPixmap window dump of version 7");
}
