// The description text of a library picture: the ".TXT" file beside it,
// written into the framed library preview in place of the picture, its
// lines cut to the preview's width and at most its first 1,024 bytes.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "draw/DrawFixture.h"
#include "images/BillBoard.h"
#include "images/imageFiles.h"
#include "images/imageObj.h"

namespace {

// Six pixels a character (a byte), as a fixed-pitch font would measure.
int32_t sixPixelsEach(const std::string& line)
{
    return static_cast<int32_t>(line.size()) * 6;
}

struct DescribedPicture {
    explicit DescribedPicture(const char* name)
    {
        folder = testing_support::makeTempFolder(name);
        picture = (folder / "maple.png").string();
        // A red picture and a blue thumbnail.
        EXPECT_TRUE(savePixelsAsImageFile(8, 8, std::vector<uint32_t>(64, 0xFF0000u), picture));
        const std::string bluePath = (folder / "blue.png").string();
        EXPECT_TRUE(savePixelsAsImageFile(8, 8, std::vector<uint32_t>(64, 0x0000FFu), bluePath));
        const std::shared_ptr<imageObj> blue = loadImageFile(bluePath, nullptr);
        EXPECT_NE(blue, nullptr);
        if (blue != nullptr) {
            EXPECT_TRUE(saveImageAsJpeg(*blue, (folder / "maple.thm").string()));
        }
        board.setImagePath(picture);
    }
    // The preview's pixels in a rectangle 160 wide.
    std::vector<uint32_t> preview(bool framed, int32_t height = 240)
    {
        draw_test::Scene s(160, height);
        board.drawPreview(s.context, IntRect{0, 0, 160, height}, framed);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < 160; ++x) {
                pixels.push_back(s.target.at(x, y));
            }
        }
        return pixels;
    }
    std::filesystem::path folder;
    std::string picture;
    BillBoard board{nullptr};
};

bool isPictureRed(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) < 60 && (pixel & 0xFF) < 60;
}

bool isThumbnailBlue(uint32_t pixel)
{
    return (pixel & 0xFF) > 200 && ((pixel >> 16) & 0xFF) < 60;
}

bool isTextInk(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 400;
}

int countPixels(const std::vector<uint32_t>& pixels, bool (*test)(uint32_t))
{
    int n = 0;
    for (const uint32_t p : pixels) {
        n += test(p) ? 1 : 0;
    }
    return n;
}

// The lowest row holding ink, -1 for none.
int lowestTextInk(const std::vector<uint32_t>& pixels)
{
    int lowest = -1;
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (isTextInk(pixels[i])) {
            lowest = static_cast<int>(i / 160);
        }
    }
    return lowest;
}

} // namespace

TEST(BillBoardDescription, LinesEndAtEitherLineEndAndAreCutToTheWidth)
{
    struct Case {
        const char* text;
        int32_t width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", 60, {}},
        {"oak", 60, {"oak"}},
        {"oak\nelm", 60, {"oak", "elm"}},
        {"oak\relm", 60, {"oak", "elm"}},
        {"oak\r\nelm", 60, {"oak", "elm"}},      // one line end
        {"oak\n\nelm", 60, {"oak", "", "elm"}},  // an empty line
        {"oak\r\n\r\nelm\n", 60, {"oak", "", "elm"}},
        {"\nelm", 60, {"", "elm"}},
        {"abcdefghij", 30, {"abcde", "fghij"}},  // five characters fit
        {"abcdefghijk\nxy", 30, {"abcde", "fghij", "k", "xy"}},
        {"abc", 0, {"a", "b", "c"}},             // one character at least
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BillBoard::wrapDescriptionText(c.text, c.width, sixPixelsEach), c.lines) << c.text;
    }
    // A character of two bytes is cut whole.
    const auto chars = [](const std::string& line) {
        int32_t n = 0;
        for (const char ch : line) {
            n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
        }
        return n * 6;
    };
    EXPECT_EQ(BillBoard::wrapDescriptionText("\xC3\xA4" "b\xC3\xB6", 12, chars),
              (std::vector<std::string>{"\xC3\xA4" "b", "\xC3\xB6"}));
}

TEST(BillBoardDescription, FramedThePreviewShowsTheTextAndUnframedTheThumbnail)
{
    UnitSystemGuard imperial(false);
    DescribedPicture maple("billboard-description");
    // Without a text, framed shows the picture.
    EXPECT_GT(countPixels(maple.preview(true), isPictureRed), 1000);
    EXPECT_EQ(BillBoard::findDescriptionText(maple.picture), "");
    testing_support::writeFile(maple.folder / "maple.TXT", "Red maple\r\nAcer rubrum\r\n\r\nGrows to 60 feet.");
    EXPECT_EQ(BillBoard::findDescriptionText(maple.picture), (maple.folder / "maple.TXT").string());
    const std::vector<uint32_t> framed = maple.preview(true);
    EXPECT_EQ(countPixels(framed, isPictureRed), 0) << "framed: the text instead of the picture";
    EXPECT_EQ(countPixels(framed, isThumbnailBlue), 0);
    const int ink = countPixels(framed, isTextInk);
    EXPECT_GT(ink, 50) << "no text written";
    // Four lines, the third empty: the ink ends within the fourth line, a
    // line lower than without the empty one.
    const int lowest = lowestTextInk(framed);
    EXPECT_GT(lowest, 40);
    EXPECT_LT(lowest, 100);
    testing_support::writeFile(maple.folder / "maple.TXT", "Red maple\r\nAcer rubrum\r\nGrows to 60 feet.");
    EXPECT_GT(lowest - lowestTextInk(maple.preview(true)), 10) << "the empty line took no room";
    testing_support::writeFile(maple.folder / "maple.TXT", "Red maple\r\nAcer rubrum\r\n\r\nGrows to 60 feet.");
    // Unframed, the thumbnail.
    const std::vector<uint32_t> unframed = maple.preview(false);
    EXPECT_GT(countPixels(unframed, isThumbnailBlue), 1000);
    EXPECT_EQ(countPixels(unframed, isPictureRed), 0);
}

TEST(BillBoardDescription, OnlyTheFirstKilobyteIsShownAndWideLinesGoOnBelow)
{
    UnitSystemGuard imperial(false);
    DescribedPicture maple("billboard-description-long");
    // Forty lines of 31 bytes and their line ends: 1,280 bytes.
    std::string text;
    for (int i = 0; i < 40; ++i) {
        text += std::string(31, static_cast<char>('a' + i % 26)) + "\n";
    }
    ASSERT_EQ(text.size(), 1280u);
    const auto shown = [&](const std::string& written) {
        testing_support::writeFile(maple.folder / "maple.TXT", written);
        // Tall enough for every line.
        return maple.preview(true, 2000);
    };
    const std::vector<uint32_t> whole = shown(text);
    EXPECT_EQ(whole, shown(text.substr(0, 1024))) << "more than the first 1,024 bytes shown";
    EXPECT_NE(whole, shown(text.substr(0, 960))) << "less than the first 1,024 bytes shown";
    // No ink in the margin right of the text: a line too wide goes on below.
    const std::vector<uint32_t> wide = shown(std::string(200, 'm'));
    int right = 0;
    for (size_t i = 0; i < wide.size(); ++i) {
        if (isTextInk(wide[i])) {
            right = std::max(right, static_cast<int>(i % 160));
        }
    }
    EXPECT_LE(right, 155);
    EXPECT_GT(lowestTextInk(wide), 20) << "the wide line does not go on below";
    // A folder of the text's name is not a text.
    std::filesystem::remove(maple.folder / "maple.TXT");
    std::filesystem::create_directory(maple.folder / "maple.txt");
    EXPECT_EQ(BillBoard::findDescriptionText(maple.picture), "");
    EXPECT_GT(countPixels(maple.preview(true), isPictureRed), 1000);
}
