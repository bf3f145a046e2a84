// Material numbers of old files are brought to today's numbering.
#include <gtest/gtest.h>

#include "materials/upgradeMaterialIndex.h"

// The cases sit on both sides of each limit: in a version 143 file 46 becomes 65 and 199 becomes
// 218, a step of 19, while 45 and 200 stay; 255 turns into 0x8000 up to version 199.
TEST(UpgradeMaterialIndex, OldNumbersMoveAndTheOldDefaultBecomesTheNewOne)
{
    struct Case {
        uint16_t stored;
        int32_t version;
        uint16_t expected;
    };
    const Case cases[] = {
        {45, 143, 45},     {46, 143, 65},     {199, 143, 218},   {200, 143, 200},
        {255, 143, 0x8000}, {255, 199, 0x8000}, {255, 200, 255},  {46, 144, 46},
        {199, 150, 199},   {0, 100, 0},       {0x8000, 100, 0x8000},
    };
    for (const Case& c : cases) {
        uint16_t material = c.stored;
        upgradeMaterialIndex(material, c.version);
        EXPECT_EQ(material, c.expected) << c.stored << " in a file of version " << c.version;
    }
}
