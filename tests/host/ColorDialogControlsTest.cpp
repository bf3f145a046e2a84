// Hue, saturation and luminance of the colour dialog, on its scale of 240.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/ColorDialogControls.h"

namespace {

// Converts known colours to hue, saturation and luminance and back, and checks the dialog's table
// of basic colours for duplicates and for the places of black and white. The two tests share no
// state. The expected values use a scale on which a full turn of hue is 240, so orange at 30
// degrees is 20.
TEST(ColorDialogScale, ColoursAndTheirHueSatLumMatchBothWays)
{
    struct Case {
        unsigned char r, g, b;
        host::HueSatLum hsl;
    };
    // Luminance is the mean of the largest and smallest channel on the 240 scale: 255, 128, 128
    // gives 191.5 / 255 * 240, about 180. Greys have no hue or saturation and are given 0 for
    // both.
    const std::vector<Case> cases = {
        {255, 0, 0, {0, 240, 120}},     {0, 255, 0, {80, 240, 120}},   {0, 0, 255, {160, 240, 120}},
        {255, 255, 255, {0, 0, 240}},   {0, 0, 0, {0, 0, 0}},          {255, 128, 0, {20, 240, 120}},
        {128, 0, 128, {200, 240, 60}},  {255, 128, 128, {0, 240, 180}},
    };
    for (const Case& c : cases) {
        const wxColour colour(c.r, c.g, c.b);
        const host::HueSatLum hsl = host::toHueSatLum(colour);
        EXPECT_EQ(hsl, c.hsl) << int(c.r) << "," << int(c.g) << "," << int(c.b) << " gave " << hsl.hue << ","
                              << hsl.sat << "," << hsl.lum;
        // Goes back from the expected values, not from the ones just computed, so an error in one
        // direction cannot hide an error in the other.
        const wxColour back = host::fromHueSatLum(c.hsl);
        // Whole steps of 240 cannot hold all 256 levels, so one level of difference is allowed:
        // luminance 60 at full saturation gives 127.5 where the colour had 128.
        EXPECT_NEAR(back.Red(), c.r, 1) << hsl.hue;
        EXPECT_NEAR(back.Green(), c.g, 1) << hsl.hue;
        EXPECT_NEAR(back.Blue(), c.b, 1) << hsl.hue;
    }
}

TEST(ColorDialogScale, TheBasicColoursAreFortyEightDistinctColours)
{
    std::vector<unsigned long> seen;
    for (int i = 0; i < host::ColorDialogControls::kBasicCount; ++i) {
        const unsigned long rgb = host::ColorDialogControls::basicColour(i).GetRGB();
        // Counting before the colour is added means a duplicate is reported at its second place in
        // the table.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), rgb), 0) << i;
        seen.push_back(rgb);
    }
    EXPECT_EQ(host::ColorDialogControls::basicColour(40), wxColour(0, 0, 0));
    EXPECT_EQ(host::ColorDialogControls::basicColour(47), wxColour(255, 255, 255));
}

} // namespace
