// The 3D backdrop settings: defaults, techniques without entries, the
// stored form and damaged input.
#include <vector>

#include <gtest/gtest.h>

#include "common/ByteBuilder.h"
#include "document/baseIOStream.h"
#include "platform/BackdropSettings.h"

namespace {

using BackdropBytes = testing_support::ByteBuilder;

TEST(BackdropSettingsRecord, DefaultsShowCameraViewsWithFiveTechniques)
{
    const BackdropSettings settings;
    EXPECT_EQ(settings.getColor(), rgbColor(192, 255, 255));
    EXPECT_FALSE(settings.showInElevations());
    EXPECT_FALSE(settings.showInOrthographicOverviews());
    EXPECT_TRUE(settings.showInCameraViews());
    EXPECT_FALSE(settings.showInPerspectiveOverviews());
    std::vector<int32_t> shown;
    for (int32_t technique = -1; technique <= 10; ++technique) {
        if (settings.showsTechnique(technique)) {
            shown.push_back(technique);
        }
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 2, 5, 6, 7}));
    EXPECT_EQ(settings.getTechniques().size(), 9u);
}

TEST(BackdropSettingsRecord, StoredFormRoundTripsAndACountOfZeroEmptiesTheMap)
{
    BackdropSettings settings;
    settings.setColor(rgbColor(1, 2, 3));
    settings.setFlag(BackdropSettings::kInElevations, 1);
    settings.setTechnique(9, true);
    memoryBufferIOStream out;
    settings.write(out);
    memoryBufferIOStream in(out.bytes());
    BackdropSettings back;
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_TRUE(back == settings);
    EXPECT_TRUE(back.showsTechnique(9));

    BackdropBytes empty;
    empty.u8(10).u8(20).u8(30).u8(1).u8(0).u8(0).u8(1).i32(0);
    memoryBufferIOStream none(empty.data);
    back.read(none);
    EXPECT_TRUE(back.getTechniques().empty());
    EXPECT_FALSE(back.showsTechnique(0));
    EXPECT_TRUE(back.showInPerspectiveOverviews());

    // A repeated technique keeps the last value.
    BackdropBytes twice;
    twice.u8(10).u8(20).u8(30).u8(0).u8(0).u8(0).u8(0).i32(2).i32(4).u8(1).i32(4).u8(0);
    memoryBufferIOStream repeated(twice.data);
    back.read(repeated);
    ASSERT_EQ(back.getTechniques().size(), 1u);
    EXPECT_FALSE(back.showsTechnique(4));
}

TEST(BackdropSettingsRecord, DamagedOrCutRecordsAreRefusedAndChangeNothing)
{
    BackdropSettings settings;
    settings.setColor(rgbColor(1, 2, 3));
    memoryBufferIOStream out;
    settings.write(out);
    const std::vector<uint8_t> bytes = out.bytes();
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        memoryBufferIOStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)));
        BackdropSettings back;
        EXPECT_THROW(back.read(in), baseIOStream::exception) << cut;
        EXPECT_TRUE(back == BackdropSettings()) << cut;
    }
    std::vector<uint8_t> huge = bytes;
    huge[7] = 0xFF;
    huge[8] = 0xFF;
    huge[9] = 0xFF;
    huge[10] = 0x7F;
    memoryBufferIOStream in(huge);
    BackdropSettings back;
    EXPECT_THROW(back.read(in), baseIOStream::exception);
}

} // namespace
