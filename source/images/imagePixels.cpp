// The pixel adjustments of a picture: grey, levels, contrast, brightness,
// mirror and black-and-white dithering.
#include <algorithm>
#include <utility>
#include <vector>

#include <wx/image.h>

#include "foundation/VixUtil.h"
#include "images/imageObj.h"

namespace {

constexpr double kRedWeight = 0.299;
constexpr double kGreenWeight = 0.587;
constexpr double kBlueWeight = 0.114;

// Calls the action with each pixel's three bytes that is not of the mask
// colour while the picture has a mask.
template <typename Action>
void forEachUnmaskedPixel(wxImage& image, Action action)
{
    if (!image.IsOk()) {
        return;
    }
    const bool masked = image.HasMask();
    const unsigned char maskRed = masked ? image.GetMaskRed() : 0;
    const unsigned char maskGreen = masked ? image.GetMaskGreen() : 0;
    const unsigned char maskBlue = masked ? image.GetMaskBlue() : 0;
    unsigned char* data = image.GetData();
    const size_t count = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    for (size_t i = 0; i < count; ++i) {
        unsigned char* p = data + 3 * i;
        if (masked && p[0] == maskRed && p[1] == maskGreen && p[2] == maskBlue) {
            continue;
        }
        action(p);
    }
}

unsigned char levelled(double value)
{
    return toUnsignedChar(std::clamp(value, 0.0, 255.0));
}

} // namespace

void imageObj::toGrey()
{
    forEachUnmaskedPixel(*mImage, [](unsigned char* p) {
        const unsigned char grey = toUnsignedChar(kGreenWeight * p[1] + kRedWeight * p[0] + kBlueWeight * p[2]);
        p[0] = p[1] = p[2] = grey;
    });
}

void imageObj::adjustLevels(double gain, double offset)
{
    forEachUnmaskedPixel(*mImage, [gain, offset](unsigned char* p) {
        for (int channel = 0; channel < 3; ++channel) {
            p[channel] = levelled(offset + gain * p[channel]);
        }
    });
}

void imageObj::adjustContrast(int contrast)
{
    const double x = contrast < 0 ? (contrast + 100) / 100.0 : 128.0 * contrast / 100.0;
    adjustLevels(x, 128.0 - 128.0 * x);
}

void imageObj::adjustBrightness(int brightness)
{
    adjustLevels(1.0, brightness / 100.0 * 255.0);
}

void imageObj::mirror()
{
    if (!isOk()) {
        return;
    }
    const int width = getWidth();
    const int height = getHeight();
    unsigned char* data = mImage->GetData();
#pragma omp parallel for schedule(static)
    for (int y = 0; y < height; ++y) {
        unsigned char* row = data + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
        for (int x = 0; x < width / 2; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                std::swap(row[3 * x + channel], row[3 * (width - 1 - x) + channel]);
            }
        }
    }
    if (hasCompleteAlpha()) {
        uint8_t* alpha = mAlpha.data();
#pragma omp parallel for schedule(static)
        for (int y = 0; y < height; ++y) {
            uint8_t* row = alpha + static_cast<size_t>(y) * static_cast<size_t>(width);
            std::reverse(row, row + width);
        }
    }
}

void imageObj::ditherBlackWhite()
{
    if (!isOk()) {
        return;
    }
    const int width = getWidth();
    const int height = getHeight();
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    const unsigned char* data = mImage->GetData();
    std::vector<double> error(count, 0.0);
    // Owned by the toolkit image once it is handed over.
    auto* output = static_cast<unsigned char*>(malloc(count * 3));
    if (output == nullptr) {
        return;
    }
    const bool masked = mImage->HasMask();
    const unsigned char mask[3] = {masked ? mImage->GetMaskRed() : uint8_t(0),
                                   masked ? mImage->GetMaskGreen() : uint8_t(0),
                                   masked ? mImage->GetMaskBlue() : uint8_t(0)};
    const auto spread = [&](int x, int y, double amount) {
        if (x >= 0 && x < width && y < height) {
            error[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] += amount;
        }
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            const unsigned char* p = data + 3 * i;
            const double value = (p[0] + p[1] + p[2]) / 3.0 + error[i];
            const double shown = value >= 128.0 ? 255.0 : 0.0;
            const double e = value - shown;
            spread(x + 1, y, e * 7.0 / 16.0);
            spread(x - 1, y + 1, e * 3.0 / 16.0);
            spread(x, y + 1, e * 5.0 / 16.0);
            spread(x + 1, y + 1, e * 1.0 / 16.0);
            const bool isMask = masked && p[0] == mask[0] && p[1] == mask[1] && p[2] == mask[2];
            for (int channel = 0; channel < 3; ++channel) {
                output[3 * i + channel] = isMask ? mask[channel] : static_cast<unsigned char>(shown);
            }
        }
    }
    mImage->SetData(output);
}
