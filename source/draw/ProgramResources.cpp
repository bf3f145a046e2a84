#include "draw/ProgramResources.h"

#include <algorithm>
#include <cctype>

std::unique_ptr<host::Bitmap> makeCheckerboardPicture()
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

std::unique_ptr<host::Bitmap> loadProgramPicture(const std::string& name)
{
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    if (key == "CHECKER") {
        return makeCheckerboardPicture();
    }
    return nullptr;
}

host::Font* createPlainFont(int32_t height, int32_t width, int32_t weight, const std::string& face)
{
    host::FontDesc desc;
    desc.height = height;
    desc.width = width;
    desc.weight = weight;
    desc.setFace(face);
    return host::createFont(desc);
}
