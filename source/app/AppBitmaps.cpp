#include <algorithm>
#include <cctype>

#include "app/applicationManager.h"

namespace {

// The checkerboard shown behind transparent colours: squares of eight
// pixels, white and light grey, two a side.
std::unique_ptr<host::Bitmap> makeCheckerboard()
{
    constexpr int32_t kSquare = 8;
    constexpr uint32_t kLight = 0x00FFFFFF;
    constexpr uint32_t kDark = 0x00C0C0C0;
    auto picture = std::make_unique<host::Bitmap>(2 * kSquare, 2 * kSquare);
    for (int32_t y = 0; y < picture->height; ++y) {
        for (int32_t x = 0; x < picture->width; ++x) {
            const bool dark = ((x / kSquare) + (y / kSquare)) % 2 != 0;
            picture->pixels[size_t(y) * size_t(picture->width) + size_t(x)] = dark ? kDark : kLight;
        }
    }
    return picture;
}

} // namespace

std::unique_ptr<host::Bitmap> applicationManager::loadBitmapResource(const std::string& name)
{
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    if (key == "CHECKER") {
        return makeCheckerboard();
    }
    return nullptr;
}
