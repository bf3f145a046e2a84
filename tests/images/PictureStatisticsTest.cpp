// A picture's colour statistics, tint, masks chosen by kind and cut-out
// parts: what the material, billboard and picture box settings ask of it.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "foundation/rgbColor.h"
#include "images/imageObj.h"

namespace {

wxImage rowOf(const std::vector<rgbColor>& colours)
{
    wxImage image(static_cast<int>(colours.size()), 1);
    for (size_t x = 0; x < colours.size(); ++x) {
        image.SetRGB(static_cast<int>(x), 0, colours[x].red, colours[x].green, colours[x].blue);
    }
    return image;
}

rgbColor pixel(const imageObj& picture, int x, int y)
{
    const wxImage& image = picture.getWxImage();
    return rgbColor(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

double luminance(const rgbColor& c)
{
    return 0.299 * c.red + 0.587 * c.green + 0.114 * c.blue;
}

TEST(PictureTint, TheResultTakesTheColoursHueAndItsLightnessAroundTheAverageGrey)
{
    // Pure red on mid grey: the red channel carries the lightness of red's
    // grey (76) over its weight, green and blue are 0.
    {
        imageObj picture{rowOf({rgbColor(128, 128, 128), rgbColor(128, 128, 128)})};
        picture.tint(rgbColor(255, 0, 0));
        EXPECT_EQ(pixel(picture, 0, 0), rgbColor(254, 0, 0));
    }
    // A grey target has no saturation: the grey picture moves by the step
    // between its average and the target, light and dark kept.
    {
        imageObj picture{rowOf({rgbColor(90, 90, 90), rgbColor(110, 110, 110)})};
        picture.tint(rgbColor(150, 150, 150));
        EXPECT_EQ(pixel(picture, 0, 0), rgbColor(140, 140, 140));
        EXPECT_EQ(pixel(picture, 1, 0), rgbColor(160, 160, 160));
    }
    // Orange on a grey of the same lightness: the channels keep orange's
    // order and proportions, and the lightness is orange's grey.
    {
        const rgbColor orange(240, 160, 80);
        const int grey = static_cast<int>(std::lround(luminance(orange)));
        imageObj picture{rowOf({rgbColor(grey, grey, grey)})};
        picture.tint(orange);
        const rgbColor tinted = pixel(picture, 0, 0);
        EXPECT_NEAR(luminance(tinted), luminance(orange), 1.0);
        EXPECT_NEAR(double(tinted.green) / tinted.red, 160.0 / 240.0, 0.01);
        EXPECT_NEAR(double(tinted.blue) / tinted.red, 80.0 / 240.0, 0.01);
    }
}

TEST(PictureStatistics, TheAverageLeavesOutTheMaskAndAnAllMaskedPictureIsBlack)
{
    imageObj picture{rowOf({rgbColor(10, 20, 30), rgbColor(11, 21, 31), rgbColor(200, 0, 200)})};
    rgbColor average;
    ASSERT_TRUE(picture.averageColor(average));
    EXPECT_EQ(average, rgbColor(74, 14, 87));
    picture.getWxImage().SetMaskColour(200, 0, 200);
    ASSERT_TRUE(picture.averageColor(average));
    EXPECT_EQ(average, rgbColor(11, 21, 31)) << "half values round up";

    imageObj masked{rowOf({rgbColor(5, 5, 5)})};
    masked.getWxImage().SetMaskColour(5, 5, 5);
    ASSERT_TRUE(masked.averageColor(average));
    EXPECT_EQ(average, rgbColor(0, 0, 0));
    EXPECT_FALSE(imageObj().averageColor(average));
}

TEST(PictureStatistics, TheBordersMostFrequentColourCountsCornersTwiceAndTiesGoByColourOrder)
{
    // Three by three: the border holds blue at the four corners (each
    // counted twice: 8), red on the four edge middles (4); the middle pixel,
    // green, is not on a border.
    wxImage image(3, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            const bool corner = (x != 1) && (y != 1);
            image.SetRGB(x, y, corner ? 0 : 255, x == 1 && y == 1 ? 255 : 0, corner ? 255 : 0);
        }
    }
    imageObj picture{image};
    rgbColor found;
    ASSERT_TRUE(picture.mostFrequentBorderColor(found));
    EXPECT_EQ(found, rgbColor(0, 0, 255));

    // One row: each pixel is on the top and the bottom row (2), the ends
    // also on the two side columns (3). The ends tie: the one first in
    // colour order wins.
    imageObj row{rowOf({rgbColor(9, 9, 9), rgbColor(1, 2, 3), rgbColor(5, 5, 5)})};
    ASSERT_TRUE(row.mostFrequentBorderColor(found));
    EXPECT_EQ(found, rgbColor(5, 5, 5));
    EXPECT_FALSE(imageObj().mostFrequentBorderColor(found));
}

TEST(PictureMasks, TheTopRowsMostFrequentColourBecomesTheMaskTiesToTheSmallest)
{
    const rgbColor a(0, 0, 9);  // packed 9 * 65536
    const rgbColor b(200, 0, 0); // packed 200
    imageObj picture{rowOf({a, a, b, b})};
    picture.maskFromFirstRow();
    ASSERT_TRUE(picture.getWxImage().HasMask());
    EXPECT_EQ(picture.getWxImage().GetMaskRed(), 200);

    // A long row, sorted in parallel: the clear winner, then a tie between
    // two colours met equally often, which goes to the smaller value.
    std::vector<rgbColor> colours;
    for (int i = 0; i < 300; ++i) {
        colours.push_back(i % 3 == 0 ? rgbColor(7, 7, 7) : rgbColor(uint8_t(i), uint8_t(i / 2), 0));
    }
    imageObj longRow{rowOf(colours)};
    longRow.maskFromFirstRow();
    EXPECT_EQ(longRow.getWxImage().GetMaskGreen(), 7);
    std::vector<uint32_t> tie;
    for (uint32_t i = 0; i < 400; ++i) {
        tie.push_back(i % 2 == 0 ? 0x30201 : 0x10203);
    }
    EXPECT_EQ(mostFrequentPackedColour(tie), 0x10203u);
    EXPECT_EQ(mostFrequentPackedColour({}), 0u);

    // A picture that has its mask keeps it.
    imageObj masked{rowOf({a, a, b})};
    masked.getWxImage().SetMaskColour(1, 2, 3);
    masked.maskFromFirstRow();
    EXPECT_EQ(masked.getWxImage().GetMaskRed(), 1);
}

TEST(PictureMasks, TheMaskKindsAndUnmaskingPaintTheMaskPixels)
{
    const std::vector<rgbColor> row = {rgbColor(4, 4, 4), rgbColor(4, 4, 4), rgbColor(255, 255, 255)};
    struct Case {
        int kind;
        bool masked;
        rgbColor mask;
    } const cases[] = {
        {1, true, rgbColor(4, 4, 4)},        {2, true, rgbColor(255, 255, 255)}, {3, true, rgbColor(0, 0, 0)},
        {4, true, rgbColor(10, 20, 30)},     {0, false, rgbColor()},              {5, false, rgbColor()},
    };
    for (const Case& c : cases) {
        imageObj picture{rowOf(row)};
        picture.setMaskKind(c.kind, rgbColor(10, 20, 30));
        ASSERT_EQ(picture.getWxImage().HasMask(), c.masked) << c.kind;
        if (c.masked) {
            const wxImage& image = picture.getWxImage();
            EXPECT_EQ(rgbColor(image.GetMaskRed(), image.GetMaskGreen(), image.GetMaskBlue()), c.mask) << c.kind;
        }
    }

    imageObj picture{rowOf(row)};
    EXPECT_FALSE(picture.unmaskWithColor(rgbColor(1, 1, 1))) << "no mask to take off";
    picture.setMaskKind(1, rgbColor());
    EXPECT_TRUE(picture.unmaskWithColor(rgbColor(1, 2, 3)));
    EXPECT_FALSE(picture.getWxImage().HasMask());
    EXPECT_EQ(pixel(picture, 0, 0), rgbColor(1, 2, 3));
    EXPECT_EQ(pixel(picture, 1, 0), rgbColor(1, 2, 3));
    EXPECT_EQ(pixel(picture, 2, 0), rgbColor(255, 255, 255));
}

TEST(PictureParts, APartIsClippedToThePictureAndCarriesItsAlphaPlane)
{
    wxImage image(4, 3);
    std::vector<uint8_t> alpha;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            image.SetRGB(x, y, uint8_t(10 * x), uint8_t(10 * y), 0);
            alpha.push_back(uint8_t(16 * y + x));
        }
    }
    imageObj picture{image};
    picture.getAlpha() = alpha;
    picture.setJpegQuality(40);

    // Reaching past the right and bottom edges: cut at them.
    const imageObj part = picture.subImage(2, 1, 5, 5);
    ASSERT_TRUE(part.isOk());
    EXPECT_EQ(part.getWidth(), 2);
    EXPECT_EQ(part.getHeight(), 2);
    EXPECT_EQ(pixel(part, 0, 0), rgbColor(20, 10, 0));
    EXPECT_EQ(pixel(part, 1, 1), rgbColor(30, 20, 0));
    EXPECT_EQ(part.getAlpha(), (std::vector<uint8_t>{18, 19, 34, 35}));
    EXPECT_EQ(part.getJpegQuality(), imageObj::kDefaultJpegQuality);

    // A stale plane is not carried; a part wholly outside is empty.
    picture.getAlpha().resize(3);
    EXPECT_TRUE(picture.subImage(0, 0, 2, 2).getAlpha().empty());
    EXPECT_FALSE(picture.subImage(10, 10, 2, 2).isOk());
}

} // namespace
