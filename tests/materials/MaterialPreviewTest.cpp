// The preview of a material: its colour swatch, its picture fitted into the
// box, and the text shown when the picture cannot be loaded.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include "common/TestSupport.h"
#include "common/ZipArchive.h"
#include "draw/DrawFixture.h"
#include "materials/matDesc.h"

using draw_test::rgb;

namespace {

// The fill expected beside a fitted picture and behind the text. Pixels are compared exactly, so a
// change of the fill colour in the preview needs the same change here.
constexpr uint32_t kButtonFace = rgb(240, 240, 240);
constexpr uint32_t kBlue = rgb(0, 0, 255);
constexpr uint32_t kGreen = rgb(0, 255, 0);

// A picture file 4 pixels wide and 2 high: blue on the left, green on the
// right.
std::string twoColourPicture()
{
    // wxImage keeps one list of handlers for the whole process and deletes them itself. The check
    // avoids adding a second PNG handler when several tests run in one process.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    wxImage image(4, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Columns 0 and 1 get blue 255, columns 2 and 3 green 255.
            image.SetRGB(x, y, 0, x < 2 ? 0 : 255, x < 2 ? 255 : 0);
        }
    }
    const std::filesystem::path path = testing_support::makeTempFolder("preview") / "wood.png";
    EXPECT_TRUE(image.SaveFile(wxString::FromUTF8(path.string().c_str()), wxBITMAP_TYPE_PNG));
    return path.string();
}

// A picture of one colour, as the bytes of its PNG file.
std::vector<uint8_t> plainPicture(int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), r, g, b);
    wxMemoryOutputStream out;
    // PNG keeps colours without loss, which lets the tests compare pixels exactly.
    EXPECT_TRUE(image.SaveFile(out, wxBITMAP_TYPE_PNG));
    std::vector<uint8_t> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

matDesc coloured(const std::string& texture)
{
    matDesc material;
    material.setName("Oak");
    // A darker red than the 255 used for the thumbnails, so a check can tell the swatch from a
    // thumbnail.
    material.setColour(rgbColor(200, 0, 0));
    material.setTexture(texture, false);
    return material;
}

} // namespace

TEST(MaterialPreview, WithoutATextureTheSwatchFillsTheBox)
{
    draw_test::Scene scene(80, 60);
    matDesc material = coloured("");
    // The right and bottom edges are exclusive: the box covers x 10 to 49 and y 10 to 39, which
    // are the 40 by 30 pixels counted below. The corner pixel has the swatch colour, so a swatch
    // on its own gets no black frame.
    material.drawPreview(scene.context, IntRect{10, 10, 50, 40});
    EXPECT_EQ(scene.target.at(10, 10), rgb(200, 0, 0));
    EXPECT_EQ(scene.target.at(49, 39), rgb(200, 0, 0));
    EXPECT_EQ(scene.target.at(50, 20), draw_test::kWhite);
    EXPECT_EQ(scene.target.at(20, 40), draw_test::kWhite);
    EXPECT_EQ(scene.target.painted().size(), 40u * 30u);
}

TEST(MaterialPreview, APictureIsFittedCentredWithItsAspectKept)
{
    draw_test::Scene scene(80, 40);
    matDesc material = coloured(twoColourPicture());
    // 60 by 20: the 4 by 2 picture becomes 40 by 20, 10 pixels in from each side.
    material.drawPreview(scene.context, IntRect{0, 0, 60, 20});
    EXPECT_EQ(scene.target.at(5, 10), kButtonFace);
    EXPECT_EQ(scene.target.at(54, 10), kButtonFace);
    // At ten times the size, the two blue columns cover x 10 to 29 and the two green ones x 30 to
    // 49. Checking both sides of the border also shows that scaling does not mix the colours
    // there.
    EXPECT_EQ(scene.target.at(10, 10), kBlue);
    EXPECT_EQ(scene.target.at(29, 10), kBlue);
    EXPECT_EQ(scene.target.at(30, 10), kGreen);
    EXPECT_EQ(scene.target.at(49, 10), kGreen);
    EXPECT_EQ(scene.target.at(50, 10), kButtonFace);
    // The box is framed in black over everything.
    for (const auto& [x, y] : {std::pair{0, 10}, std::pair{59, 10}, std::pair{30, 0}, std::pair{30, 19}}) {
        EXPECT_EQ(scene.target.at(x, y), draw_test::kBlack) << x << "," << y;
    }
    EXPECT_EQ(scene.target.at(60, 10), draw_test::kWhite);

    // Split: the swatch on the left, the picture in the right half, inset.
    draw_test::Scene split(80, 40);
    material.drawPreview(split.context, IntRect{0, 0, 80, 40}, true);
    // The swatch runs up to x 39 without a frame. White at x 40 is the untouched scene in the gap,
    // and black at x 42 is the frame around the picture's part.
    EXPECT_EQ(split.target.at(10, 20), rgb(200, 0, 0));
    EXPECT_EQ(split.target.at(39, 20), rgb(200, 0, 0));
    EXPECT_EQ(split.target.at(40, 20), draw_test::kWhite);
    EXPECT_EQ(split.target.at(42, 20), draw_test::kBlack);
    EXPECT_EQ(split.target.at(50, 20), kBlue) << "a square box is filled";
    EXPECT_EQ(split.target.at(70, 20), kGreen);
}

TEST(MaterialPreview, APictureThatCannotLoadShowsNoTexture)
{
    draw_test::Scene scene(120, 40);
    // The folder is made but the file is not, so the path is well formed and loading it fails.
    const std::filesystem::path missing = testing_support::makeTempFolder("preview") / "gone.jpg";
    matDesc material = coloured(missing.string());
    material.drawPreview(scene.context, IntRect{0, 0, 120, 40});
    EXPECT_EQ(scene.target.at(3, 3), kButtonFace);
    EXPECT_EQ(scene.target.at(0, 0), draw_test::kBlack);
    // The text is drawn centred in the box.
    int text = 0;
    // Start values outside the scene, so the first text pixel found replaces all four. If no text
    // were drawn, the width check below would fail too.
    int minX = 999, maxX = -1, minY = 999, maxY = -1;
    // Leaves out the outermost pixel on every side: the black frame would otherwise count as text
    // and stretch the extent to the whole box.
    for (int y = 1; y < 39; ++y) {
        for (int x = 1; x < 119; ++x) {
            if (scene.target.at(x, y) != kButtonFace) {
                ++text;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    EXPECT_GT(text, 20);
    EXPECT_GT(maxX - minX, 30) << "a few words wide";
    // The middle of x 0 to 119 is 59.5 and of y 0 to 39 is 19.5. The tolerance allows for letters
    // whose ink is not spread evenly around the centre.
    EXPECT_NEAR((minX + maxX) / 2.0, 59.5, 3.0);
    EXPECT_NEAR((minY + maxY) / 2.0, 19.5, 4.0);
}

TEST(MaterialPreview, AThumbnailBesideThePictureIsPreferredAndTheRotationTurnsIt)
{
    const std::string texture = twoColourPicture();
    const std::filesystem::path thumbnail = std::filesystem::path(texture).replace_extension(".thm");
    wxImage red(2, 2);
    red.SetRGB(wxRect(0, 0, 2, 2), 255, 0, 0);
    // The file holds PNG data under the .thm extension, so the type is passed explicitly and the
    // preview has to load it despite its name.
    ASSERT_TRUE(red.SaveFile(wxString::FromUTF8(thumbnail.string().c_str()), wxBITMAP_TYPE_PNG));
    matDesc material = coloured(texture);

    draw_test::Scene plain(40, 40);
    material.drawPreview(plain.context, IntRect{0, 0, 40, 40});
    EXPECT_EQ(plain.target.at(10, 20), rgb(255, 0, 0)) << "the thumbnail";
    EXPECT_EQ(plain.target.at(30, 20), rgb(255, 0, 0));

    // A material that tints its picture shows the picture itself.
    material.setBlend(true);
    material.setColour(rgbColor(255, 255, 255));
    draw_test::Scene blended(40, 40);
    material.drawPreview(blended.context, IntRect{0, 0, 40, 40});
    EXPECT_EQ(blended.target.at(10, 20), kBlue);
    EXPECT_EQ(blended.target.at(30, 20), kGreen);

    // A quarter turn puts the two halves above each other.
    material.setTextureRotation(90);
    draw_test::Scene turned(40, 40);
    material.drawPreview(turned.context, IntRect{0, 0, 40, 40});
    const uint32_t top = turned.target.at(20, 10);
    const uint32_t bottom = turned.target.at(20, 30);
    // Either direction of turning is accepted; what matters is that the halves now differ from top
    // to bottom.
    EXPECT_TRUE((top == kBlue && bottom == kGreen) || (top == kGreen && bottom == kBlue)) << top << " " << bottom;
    // Both sides of the upper half have the same colour. Kept in proportion, the turned picture
    // would be 20 wide and end at x 29, so the match at x 30 shows that it fills the square box.
    EXPECT_EQ(turned.target.at(10, 10), top);
    EXPECT_EQ(turned.target.at(30, 10), top);
}

TEST(MaterialPreview, PicturesAndThumbnailsInsideAnArchive)
{
    const std::filesystem::path folder = testing_support::makeTempFolder("preview-archive");
    const std::string withThumbnail = (folder / "pack.zip").string();
    // Picture and thumbnail have different colours, so one pixel in the middle tells which of them
    // was drawn.
    ASSERT_TRUE(testing_support::writeZipArchive(withThumbnail, {{"tex/wood.png", plainPicture(4, 4, 0, 0, 255)},
                                                                 {"tex/wood.thm", plainPicture(2, 2, 255, 0, 0)}}));
    const std::string pictureOnly = (folder / "bare.zip").string();
    ASSERT_TRUE(testing_support::writeZipArchive(pictureOnly, {{"tex/wood.png", plainPicture(4, 4, 0, 0, 255)}}));

    // The texture names the archive's path, then "#zip:", then the entry, spelled as it was
    // written into the archive.
    matDesc inPack = coloured(withThumbnail + "#zip:tex/wood.png");
    draw_test::Scene thumbnail(40, 40);
    inPack.drawPreview(thumbnail.context, IntRect{0, 0, 40, 40});
    EXPECT_EQ(thumbnail.target.at(20, 20), rgb(255, 0, 0)) << "the thumbnail beside the picture in the archive";

    matDesc bare = coloured(pictureOnly + "#zip:tex/wood.png");
    draw_test::Scene picture(40, 40);
    bare.drawPreview(picture.context, IntRect{0, 0, 40, 40});
    EXPECT_EQ(picture.target.at(20, 20), kBlue) << "without a thumbnail the picture itself";
}

