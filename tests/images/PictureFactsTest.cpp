// What the program reads from a picture file besides its pixels: its mean
// colour (masked pixels left out) and the physical size it records, in the
// length steps of the unit system in force; files that do not load change
// nothing.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "common/TestSupport.h"
#include "foundation/Units.h"
#include "foundation/rgbColor.h"
#include "images/imageFiles.h"
#include "images/imageObj.h"

namespace {

std::string save(const wxImage& image, const std::string& name, wxBitmapType type)
{
    if (wxImage::FindHandler(type) == nullptr) {
        wxInitAllImageHandlers();
    }
    const std::filesystem::path path = testing_support::makeTempFolder("picture-facts") / name;
    EXPECT_TRUE(image.SaveFile(wxString::FromUTF8(path.string().c_str()), type));
    return path.string();
}

TEST(PictureFacts, TheMeanLeavesOutThePicturesMaskColour)
{
    // Three red pixels and a transparent one, which a PNG file keeps in its
    // alpha channel: loaded, it becomes the mask.
    wxImage image(2, 2);
    image.SetRGB(wxRect(0, 0, 2, 2), 200, 0, 0);
    image.SetRGB(1, 1, 0, 255, 0);
    image.SetAlpha();
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            image.SetAlpha(x, y, x == 1 && y == 1 ? 0 : 255);
        }
    }
    const std::string masked = save(image, "masked.png", wxBITMAP_TYPE_PNG);
    rgbColor colour(1, 2, 3);
    ASSERT_TRUE(getImageFileAverageColor(masked, colour));
    EXPECT_EQ(colour, rgbColor(200, 0, 0));

    image.ClearAlpha();
    const std::string plain = save(image, "plain.png", wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(getImageFileAverageColor(plain, colour));
    // 600 / 4 = 150 red, 255 / 4 = 63.75 green, rounded.
    EXPECT_EQ(colour, rgbColor(150, 64, 0));
}

TEST(PictureFacts, AFileThatDoesNotLoadLeavesTheColourAndHasNoSize)
{
    const std::filesystem::path folder = testing_support::makeTempFolder("picture-facts");
    testing_support::writeFile(folder / "broken.png", "\x89PNG\r\n\x1a\n truncated");
    for (const std::string& path : {(folder / "broken.png").string(), (folder / "missing.png").string()}) {
        rgbColor colour(1, 2, 3);
        EXPECT_FALSE(getImageFileAverageColor(path, colour)) << path;
        EXPECT_EQ(colour, rgbColor(1, 2, 3));
        int32_t width = -1;
        int32_t height = -1;
        EXPECT_FALSE(getImagePhysicalSize(path, width, height)) << path;
        EXPECT_EQ(width, -1);
    }
}

TEST(PictureFacts, ThePhysicalSizeIsInLengthStepsOfTheUnitsInForce)
{
    wxImage image(20, 10);
    image.SetOption(wxIMAGE_OPTION_RESOLUTIONUNIT, wxIMAGE_RESOLUTION_CM);
    image.SetOption(wxIMAGE_OPTION_RESOLUTIONX, 10);
    image.SetOption(wxIMAGE_OPTION_RESOLUTIONY, 10);
    const std::string sized = save(image, "sized.png", wxBITMAP_TYPE_PNG);
    int32_t width = 0;
    int32_t height = 0;
    {
        // 2 cm by 1 cm: 20 by 10 millimetres.
        UnitSystemGuard metric(true);
        ASSERT_TRUE(getImagePhysicalSize(sized, width, height));
        EXPECT_EQ(width, 20);
        EXPECT_EQ(height, 10);
    }
    {
        // 0.787 and 0.394 inches: 12.6 and 6.3 sixteenths.
        UnitSystemGuard imperial(false);
        ASSERT_TRUE(getImagePhysicalSize(sized, width, height));
        EXPECT_EQ(width, 13);
        EXPECT_EQ(height, 6);
    }
    const std::string unsized = save(wxImage(4, 4), "unsized.png", wxBITMAP_TYPE_PNG);
    EXPECT_FALSE(getImagePhysicalSize(unsized, width, height));
}

// The toolkit's list of picture handlers, put back whole afterwards.
struct HandlerListGuard {
    HandlerListGuard() = default;
    HandlerListGuard(const HandlerListGuard&) = delete;
    HandlerListGuard& operator=(const HandlerListGuard&) = delete;
    ~HandlerListGuard()
    {
        wxInitAllImageHandlers();
        if (wxImage::FindHandler(wxBITMAP_TYPE_BMP) == nullptr) {
            wxImage::AddHandler(new wxBMPHandler);
        }
    }
};

// A picture opened earlier adds the handler of its own kind alone: a file of
// another kind read afterwards must still find its reader.
TEST(PictureFacts, AFileOfAnotherKindReadsAfterAPictureAddedOnlyItsOwnHandler)
{
    UnitSystemGuard metric(true);
    HandlerListGuard restore;
    for (const wxBitmapType type : {wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_TIFF}) {
        wxImage image(20, 10);
        image.SetOption(wxIMAGE_OPTION_RESOLUTIONUNIT, wxIMAGE_RESOLUTION_CM);
        image.SetOption(wxIMAGE_OPTION_RESOLUTIONX, 10);
        image.SetOption(wxIMAGE_OPTION_RESOLUTIONY, 10);
        const std::string path = save(image, type == wxBITMAP_TYPE_JPEG ? "other.jpg" : "other.tif", type);
        wxImage::CleanUpHandlers();
        wxImage::AddHandler(new wxBMPHandler);
        wxImage::AddHandler(new wxPNGHandler);
        int32_t width = 0;
        int32_t height = 0;
        ASSERT_TRUE(getImagePhysicalSize(path, width, height)) << path;
        EXPECT_EQ(width, 20) << path;
        EXPECT_EQ(height, 10) << path;
    }
}

} // namespace
