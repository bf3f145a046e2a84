// A picture named with one extension is found under another when only that
// one exists, the extensions tried in a fixed order (JPEG first).
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "images/ImagePathLookup.h"

namespace {

TEST(PictureLookup, AnotherExtensionIsTriedInOrderAndJpegWins)
{
    struct Case {
        const char* what;
        std::vector<std::string> present;
        const char* found; // nullptr: none
    };
    const Case cases[] = {
        {"only a JPEG", {".jpg"}, ".jpg"},
        {"a JPEG and a PNG", {".png", ".jpg"}, ".jpg"},
        {"a PNG and a bitmap", {".bmp", ".png"}, ".png"},
        {"only a PCX", {".pcx"}, ".pcx"},
        {"a file of another kind", {".txt"}, nullptr},
        {"nothing", {}, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::filesystem::path folder = testing_support::makeTempFolder("picture-lookup-" + std::to_string(++n));
        for (const std::string& extension : c.present) {
            testing_support::writeFile(folder / ("brick" + extension), "x");
        }
        const std::string stem = (folder / "brick").string();
        const auto [found, path] = findWithOtherExtension(stem);
        EXPECT_EQ(found, c.found != nullptr) << c.what;
        if (c.found != nullptr) {
            EXPECT_EQ(path, stem + c.found) << c.what;
        }
    }
}

TEST(PictureLookup, AMissingBitmapResolvesToTheJpegBesideIt)
{
    forgetFoundImagePaths();
    const std::filesystem::path folder = testing_support::makeTempFolder("picture-lookup-resolve");
    testing_support::writeFile(folder / "brick-208.jpg", "x");
    EXPECT_EQ(resolveImagePath((folder / "brick-208.bmp").string(), false), (folder / "brick-208.jpg").string());
    // A path that exists is answered as it is.
    EXPECT_EQ(resolveImagePath((folder / "brick-208.jpg").string(), false), (folder / "brick-208.jpg").string());
    forgetFoundImagePaths();
}

} // namespace
