// Backdrops: the stored record (the same at every version), copies and
// assignment, and the library preview with its thumbnail.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "draw/DrawFixture.h"
#include "foundation/TransformTypes.h"
#include "images/Backdrop.h"
#include "images/imageFiles.h"
#include "images/imageObj.h"

namespace {

// Writes an 8 by 8 picture of one colour, given as 0xRRGGBB, and returns its full path for the
// caller to load or set.
std::string pictureFile(const std::filesystem::path& folder, const std::string& name, uint32_t colour)
{
    const std::vector<uint32_t> pixels(64, colour);
    const std::string path = (folder / name).string();
    EXPECT_TRUE(savePixelsAsImageFile(8, 8, pixels, path));
    return path;
}

} // namespace

TEST(BackdropRecord, WriteAndReadKeepItsThreeValuesAtEveryVersion)
{
    Backdrop backdrop;
    backdrop.setPath("/pictures/dusk.png", false);
    backdrop.setFlag(1);
    backdrop.setSpans(270, 90);
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    backdrop.write(out);
    const std::vector<uint8_t> bytes = out.bytes();
    // The path, then the panorama byte, then the horizontal and vertical spans.
    const size_t text = 4 + std::string("/pictures/dusk.png").size() + 1;
    // The path is 18 characters and takes 4+18+1 = 23 bytes; one byte and two four-byte spans
    // follow, 32 in all.
    ASSERT_EQ(bytes.size(), text + 9);
    EXPECT_EQ(bytes[text], 1);
    // 270 is 0x010E, so the low byte 0x0E comes first and then 0x01. A span above 255 is used
    // because a smaller one would not show the byte order.
    EXPECT_EQ(bytes[text + 1], 270 & 0xFF);
    EXPECT_EQ(bytes[text + 2], 270 >> 8);
    EXPECT_EQ(bytes[text + 5], 90);
    for (const int32_t version : {kVersionNewest, 1000, 500}) {
        memoryBufferIOStream in(bytes);
        in.setVersion(version);
        Backdrop read;
        read.read(in);
        // Nothing may be left over: in a longer stream, a record read too short would put whatever
        // follows out of step.
        EXPECT_EQ(in.remaining(), 0u) << version;
        EXPECT_TRUE(read.isSameBackdrop(backdrop)) << version;
        EXPECT_EQ(read.getImagePath(), "/pictures/dusk.png");
        EXPECT_TRUE(read.isSphericalPanorama());
        EXPECT_EQ(read.getHorizontalAngle(), 270);
        EXPECT_EQ(read.getVerticalAngle(), 90);
    }
    // A cut record is refused and the backdrop keeps its values.
    for (size_t n = 0; n < bytes.size(); ++n) {
        // Cuts the record at every length from 0 to 31 bytes. Even when the path was read whole
        // and only a span is missing, the path must stay empty and the angle at its starting 360,
        // so values are taken over only once all have been read.
        memoryBufferIOStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
        Backdrop read;
        EXPECT_THROW(read.read(in), baseIOStream::exception) << n;
        EXPECT_EQ(read.getHorizontalAngle(), 360) << n;
        EXPECT_EQ(read.getImagePath(), "") << n;
    }
}

TEST(BackdropRecord, AssigningCopiesTheValuesAndToItselfChangesNothing)
{
    Backdrop library;
    library.setPath("/pictures/sky.jpg", false);
    library.setFlag(1);
    library.setSpans(180, 60);
    Backdrop document;
    EXPECT_FALSE(document.isSameBackdrop(library));
    document = library;
    EXPECT_TRUE(document.isSameBackdrop(library));
    EXPECT_EQ(document.getImagePath(), "/pictures/sky.jpg");
    Backdrop& same = document;
    // same is document itself. An assignment that emptied its own path before copying would lose
    // it here.
    document = same;
    EXPECT_TRUE(document.isSameBackdrop(library));
    EXPECT_EQ(document.getImagePath(), "/pictures/sky.jpg");
    // Each value tells backdrops apart.
    Backdrop other(library);
    EXPECT_TRUE(other.isSameBackdrop(library));
    other.setSpans(180, 61);
    EXPECT_FALSE(other.isSameBackdrop(library));
    // Set back before each change, so that just one value differs and a comparison that leaves it
    // out is caught.
    other = library;
    other.setFlag(0);
    EXPECT_FALSE(other.isSameBackdrop(library));
    other = library;
    // Only the case of one letter differs, so paths are compared exactly on every platform.
    other.setPath("/pictures/Sky.jpg", false);
    EXPECT_FALSE(other.isSameBackdrop(library));
}

TEST(BackdropPreview, UnframedItShowsTheThumbnailAndFramedThePictureInsideItsMargin)
{
    const std::filesystem::path folder = testing_support::makeTempFolder("backdrop-preview");
    const std::string picture = pictureFile(folder, "meadow.png", 0xFF0000u);
    // The thumbnail beside it: a JPEG under the ending ".thm".
    std::shared_ptr<imageObj> blue = loadImageFile(pictureFile(folder, "blue.png", 0x0000FFu), nullptr);
    ASSERT_NE(blue, nullptr);
    ASSERT_TRUE(saveImageAsJpeg(*blue, (folder / "meadow.thm").string()));
    Backdrop backdrop;
    backdrop.setPath(picture, false);
    EXPECT_EQ(backdrop.getPreviewPath(false), (folder / "meadow.thm").string());
    EXPECT_EQ(backdrop.getPreviewPath(true), picture);
    // Draws on a new 40 by 40 scene each time, so nothing of an earlier preview remains. It
    // returns one pixel from the middle and one near the corner, which lies in the margin when
    // framed.
    const auto draw = [&](bool framed) {
        draw_test::Scene s(40, 40);
        backdrop.drawPreview(s.context, IntRect{0, 0, 40, 40}, framed);
        return std::make_pair(s.target.at(20, 20), s.target.at(2, 2));
    };
    const auto [unframedMiddle, unframedCorner] = draw(false);
    // JPEG changes colours slightly, so the blue is tested by limits, while the red picture, a
    // PNG, is compared exactly further down.
    EXPECT_LT((unframedMiddle >> 16) & 0xFF, 40u) << "the blue thumbnail";
    EXPECT_GT(unframedMiddle & 0xFF, 200u);
    EXPECT_NE(unframedCorner, draw_test::kWhite) << "the whole rectangle";
    const auto [framedMiddle, framedCorner] = draw(true);
    EXPECT_EQ(framedMiddle, draw_test::rgb(255, 0, 0)) << "the picture itself";
    EXPECT_EQ(framedCorner, draw_test::kWhite) << "the margin";
    // Without a thumbnail, the picture.
    std::filesystem::remove(folder / "meadow.thm");
    // The path was not set again, so the thumbnail is looked for at each drawing and not
    // remembered.
    EXPECT_EQ(draw(false).first, draw_test::rgb(255, 0, 0));
    // A directory of the thumbnail's name is not a thumbnail.
    std::filesystem::create_directory(folder / "meadow.thm");
    EXPECT_EQ(backdrop.getPreviewPath(false), picture);
}
