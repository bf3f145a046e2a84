// The files that go with a picture object or a backdrop: the ".thm"
// thumbnail beside a picture inside a zip package, and the picture file
// itself among the files an element takes along (a library export).
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/ZipArchive.h"
#include "draw/DrawFixture.h"
#include "images/Backdrop.h"
#include "images/BillBoard.h"
#include "images/ImagePathLookup.h"
#include "images/imageFiles.h"
#include "images/imageObj.h"
#include "shell/fileString.h"

namespace {

// The bytes of a one-colour picture: PNG, or JPEG for a thumbnail.
std::vector<uint8_t> pictureBytes(const std::filesystem::path& folder, const std::string& name, uint32_t colour,
                                  bool jpeg)
{
    // The name must differ between calls that share a folder, or a later picture overwrites the
    // earlier file.
    const std::string png = (folder / (name + ".png")).string();
    EXPECT_TRUE(savePixelsAsImageFile(8, 8, std::vector<uint32_t>(64, colour), png));
    std::string file = png;
    if (jpeg) {
        // The JPEG is made from the PNG read back, since saveImageAsJpeg takes a loaded picture
        // and not raw pixels.
        const std::shared_ptr<imageObj> picture = loadImageFile(png, nullptr);
        EXPECT_NE(picture, nullptr);
        file = (folder / (name + ".jpg")).string();
        // An expectation does not stop the function, so a failed load has to be kept from being
        // dereferenced here.
        if (picture != nullptr) {
            EXPECT_TRUE(saveImageAsJpeg(*picture, file));
        }
    }
    const std::string bytes = testing_support::readFile(file);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Draws the preview into a 40 x 40 scene and returns the pixel at its centre, away from any frame
// at the edges. An object that is neither a Backdrop nor a BillBoard draws nothing.
uint32_t middleOfPreview(lobject& object, bool framed)
{
    draw_test::Scene s(40, 40);
    if (auto* backdrop = dynamic_cast<Backdrop*>(&object)) {
        backdrop->drawPreview(s.context, IntRect{0, 0, 40, 40}, framed);
    } else if (auto* board = dynamic_cast<BillBoard*>(&object)) {
        board->drawPreview(s.context, IntRect{0, 0, 40, 40}, framed);
    }
    return s.target.at(20, 20);
}

// JPEG may shift a colour slightly, so the thumbnail is recognised by ranges: 0x0000FF passes with
// blue 255 and red 0, while the picture's 0xFF0000 fails with blue 0. Green is not looked at.
bool isBluish(uint32_t pixel)
{
    return (pixel & 0xFF) > 200 && ((pixel >> 16) & 0xFF) < 60;
}

} // namespace

// The picture is red and its thumbnail blue, so a single pixel tells which of the two a preview
// drew. The same archive serves the Backdrop and the BillBoard.
TEST(PictureCompanionFiles, AThumbnailInsideAZipPackageIsShownUnframed)
{
    UnitSystemGuard imperial(false);
    const std::filesystem::path folder = testing_support::makeTempFolder("picture-zip-thumbnail");
    const std::string package = (folder / "trees.zip").string();
    // Only oak has a .thm member of the same folder and stem; elm is the case without one.
    ASSERT_TRUE(testing_support::writeZipArchive(
        package, {{"trees/oak.png", pictureBytes(folder, "red", 0xFF0000u, false)},
                  {"trees/oak.thm", pictureBytes(folder, "blue", 0x0000FFu, true)},
                  {"trees/elm.png", pictureBytes(folder, "red2", 0xFF0000u, false)}}));
    const std::string oak = package + "#zip:trees/oak.png";
    const std::string elm = package + "#zip:trees/elm.png";
    EXPECT_EQ(findThumbnailBeside(oak), package + "#zip:trees/oak.thm");
    EXPECT_EQ(findThumbnailBeside(elm), "") << "no thumbnail member";

    Backdrop backdrop;
    backdrop.setPath(oak, false);
    EXPECT_EQ(backdrop.getPreviewPath(false), package + "#zip:trees/oak.thm");
    EXPECT_TRUE(isBluish(middleOfPreview(backdrop, false))) << "unframed: the thumbnail";
    EXPECT_EQ(middleOfPreview(backdrop, true), draw_test::rgb(255, 0, 0)) << "framed: the picture";
    BillBoard board(nullptr);
    board.setImagePath(oak);
    EXPECT_TRUE(isBluish(middleOfPreview(board, false))) << "unframed: the thumbnail";
    EXPECT_EQ(middleOfPreview(board, true), draw_test::rgb(255, 0, 0)) << "framed: the picture";
    // The same board has just shown oak, so red here also proves that oak's thumbnail is not
    // carried over to the new path.
    board.setImagePath(elm);
    EXPECT_EQ(middleOfPreview(board, false), draw_test::rgb(255, 0, 0)) << "without a thumbnail, the picture";

    // A package that is not a regular file holds no thumbnail, and a pipe
    // of a package's name is not opened (it would wait for a writer).
    std::filesystem::create_directory(folder / "folder.zip");
    EXPECT_EQ(findThumbnailBeside((folder / "folder.zip").string() + "#zip:trees/oak.png"), "");
    const std::string pipe = (folder / "pipe.zip").string();
    // If one of the calls below opened the pipe for reading, the test would hang instead of
    // failing.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(findThumbnailBeside(pipe + "#zip:trees/oak.png"), "");
    EXPECT_FALSE(fileString(pipe + "#zip:trees/oak.png").existsInArchive());
    EXPECT_EQ(loadImageFile(pipe + "#zip:trees/oak.png", nullptr), nullptr);
}

// Both objects are asked twice, first without a path and then with one, so that an unset picture
// is shown to add no empty entry to the list.
TEST(PictureCompanionFiles, APictureObjectAndABackdropTakeTheirPictureAlong)
{
    UnitSystemGuard imperial(false);
    const std::filesystem::path folder = testing_support::makeTempFolder("picture-companions");
    const std::string picture = (folder / "walker.png").string();
    ASSERT_TRUE(savePixelsAsImageFile(4, 4, std::vector<uint32_t>(16, 0x00FF00u), picture));

    BillBoard board(nullptr);
    std::vector<std::string> files;
    board.getMaterialImageFiles(files);
    EXPECT_TRUE(files.empty()) << "no picture, no file";
    board.setImagePath(picture);
    board.getMaterialImageFiles(files);
    EXPECT_EQ(files, (std::vector<std::string>{picture}));

    Backdrop backdrop;
    // The list still holds the board's picture, which would fail the check for an empty list
    // below.
    files.clear();
    backdrop.getMaterialImageFiles(files);
    EXPECT_TRUE(files.empty());
    backdrop.setPath(picture, false);
    backdrop.getMaterialImageFiles(files);
    EXPECT_EQ(files, (std::vector<std::string>{picture}));
}
