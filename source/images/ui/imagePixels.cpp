// The pixel adjustments of a picture: grey, levels, contrast, brightness,
// tint, mirror and black-and-white dithering; its colour statistics, masks
// and cut-out parts.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <wx/image.h>

#include <omp.h>

#include "foundation/GeometryMath.h"
#include "foundation/VixUtil.h"
#include "images/ImageOperations.h"
#include "images/imageObj.h"

namespace {

constexpr double kRedWeight = 0.299;
constexpr double kGreenWeight = 0.587;
constexpr double kBlueWeight = 0.114;

// Calls the action with each pixel's three bytes that is not of the mask
// colour while the picture has a mask.
template <typename Action>
void forEachUnmaskedPixel(const wxImage& image, Action action)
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
        // Pixels of the exact mask colour are passed over, because a change to them would take
        // them out of the mask.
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
    // This offset keeps level 128 fixed whatever the gain: at contrast -50 the gain is 0.5 and the
    // offset 64, so 128 stays 128 while 0 rises to 64 and 200 falls to 164.
    adjustLevels(x, 128.0 - 128.0 * x);
}

// The value is a percentage of the full range: 20 adds 51 to each channel, and -100 takes every
// level to 0.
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
        // Stops at half the width, or each pair would be swapped twice and end where it began; the
        // middle column of an odd width stays put.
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

// Turns each pixel black or white by error diffusion with the Floyd-Steinberg weights. The
// brightness a pixel gains or loses by that choice is spread over neighbours not yet visited, so
// an area keeps its average. On a flat grey of 100 the first pixel shows 0 and passes 100 * 7 / 16
// = 43.75 to the right; the second then has 143.75 and shows 255.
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
    // Each pixel needs the errors of those before it, so these loops must run in this order and
    // cannot be split among threads as in mirror.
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
            // Tested on the source pixel, which stays unchanged because results go to output. A
            // mask pixel is written back in the mask colour.
            const bool isMask = masked && p[0] == mask[0] && p[1] == mask[1] && p[2] == mask[2];
            for (int channel = 0; channel < 3; ++channel) {
                output[3 * i + channel] = isMask ? mask[channel] : static_cast<unsigned char>(shown);
            }
        }
    }
    // The toolkit may release the old pixels here, so data must not be read after this call.
    mImage->SetData(output);
}

namespace {

// A channel scaled by alpha, rounded: full alpha keeps the channel.
uint8_t premultiplied(uint8_t channel, uint8_t alpha)
{
    // Adding 127 before the division rounds to the nearest value: 200 at alpha 128 gives (25600 +
    // 127) / 255 = 100. The product is computed as int, so it does not overflow a byte.
    return static_cast<uint8_t>((channel * alpha + 127) / 255);
}

} // namespace

// Packs the colours without alpha in one of two layouts. The DIB layout runs from the top row down
// in blue, green, red order, with each row filled with zeros to a multiple of four bytes: 5 pixels
// take 15 bytes and get 16. The other runs from the bottom row up in red, green, blue order
// without filling.
std::vector<uint8_t> imageObj::makeRgbBuffer(bool dibLayout) const
{
    if (!isOk()) {
        return {};
    }
    const size_t width = static_cast<size_t>(getWidth());
    const size_t height = static_cast<size_t>(getHeight());
    const unsigned char* data = mImage->GetData();
    const size_t rowBytes = dibLayout ? (3 * width + 3) / 4 * 4 : 3 * width;
    std::vector<uint8_t> buffer(rowBytes * height, 0);
    const auto rows = static_cast<int64_t>(height);
#pragma omp parallel for schedule(static)
    for (int64_t y = 0; y < rows; ++y) {
        const unsigned char* from = data + static_cast<size_t>(y) * width * 3;
        // In the plain layout the top row lands last: with 10 rows, row 0 goes to row 9. No two
        // source rows share a target, so the threads write to separate bytes.
        const size_t target = dibLayout ? static_cast<size_t>(y) : height - 1 - static_cast<size_t>(y);
        uint8_t* to = buffer.data() + target * rowBytes;
        for (size_t x = 0; x < width; ++x) {
            const unsigned char* p = from + 3 * x;
            to[3 * x] = dibLayout ? p[2] : p[0];
            to[3 * x + 1] = p[1];
            to[3 * x + 2] = dibLayout ? p[0] : p[2];
        }
    }
    return buffer;
}

// Builds four bytes per pixel with the bottom row first. Straight gives red, green, blue, alpha
// with unscaled colours; otherwise the order is blue, green, red, alpha with the colours
// multiplied by alpha. Padding raises each side to a multiple of 8 and centres the picture.
std::vector<uint8_t> imageObj::makeRgbaBuffer(bool straight, bool padToEight) const
{
    if (!isOk()) {
        return {};
    }
    const size_t width = static_cast<size_t>(getWidth());
    const size_t height = static_cast<size_t>(getHeight());
    const bool padded = padToEight && (width % 8 != 0 || height % 8 != 0);
    const size_t bufferWidth = padded ? (width + 7) / 8 * 8 : width;
    const size_t bufferHeight = padded ? (height + 7) / 8 * 8 : height;
    // With an odd padding the extra row comes before the picture, the extra
    // column after it.
    const size_t firstRow = (bufferHeight - height + 1) / 2;
    // A picture of 13 by 13 becomes 16 by 16: two buffer rows precede it and one follows, one
    // column precedes it and two follow.
    const size_t firstColumn = (bufferWidth - width) / 2;
    const bool planeAlpha = hasCompleteAlpha();
    // A complete plane wins over the mask. With the mask alone a pixel is either fully opaque or
    // fully transparent.
    const bool masked = !planeAlpha && mImage->HasMask();
    const uint8_t mask[3] = {masked ? mImage->GetMaskRed() : uint8_t(0), masked ? mImage->GetMaskGreen() : uint8_t(0),
                             masked ? mImage->GetMaskBlue() : uint8_t(0)};
    std::vector<uint8_t> buffer(bufferWidth * bufferHeight * 4, 0);
    if (masked && padded) {
        for (size_t i = 0; i < bufferWidth * bufferHeight; ++i) {
            buffer[4 * i] = straight ? mask[0] : mask[2];
            buffer[4 * i + 1] = mask[1];
            buffer[4 * i + 2] = straight ? mask[2] : mask[0];
        }
    }
    const unsigned char* data = mImage->GetData();
    const auto rows = static_cast<int64_t>(height);
#pragma omp parallel for schedule(static)
    for (int64_t y = 0; y < rows; ++y) {
        const size_t row = static_cast<size_t>(y);
        const size_t target = firstRow + (height - 1 - row);
        uint8_t* to = buffer.data() + (target * bufferWidth + firstColumn) * 4;
        for (size_t x = 0; x < width; ++x) {
            const size_t i = row * width + x;
            const unsigned char* p = data + 3 * i;
            uint8_t alpha = 255;
            if (planeAlpha) {
                alpha = mAlpha[i];
            } else if (masked && p[0] == mask[0] && p[1] == mask[1] && p[2] == mask[2]) {
                alpha = 0;
            }
            uint8_t* q = to + 4 * x;
            if (straight) {
                q[0] = p[0];
                q[1] = p[1];
                q[2] = p[2];
            } else {
                q[0] = premultiplied(p[2], alpha);
                q[1] = premultiplied(p[1], alpha);
                q[2] = premultiplied(p[0], alpha);
            }
            q[3] = alpha;
        }
    }
    return buffer;
}

// Carries the toolkit's colour mask over into the alpha plane. Without keepAlpha it builds a plane
// of 0 and 255, but leaves a complete one alone, so loaded alpha is not lost. With keepAlpha it
// sets masked pixels to 0 and leaves the other values, as rotate needs.
void imageObj::applyMaskToAlpha(bool keepAlpha)
{
    if (!isOk() || !mImage->HasMask()) {
        return;
    }
    if (hasCompleteAlpha() && !keepAlpha) {
        return;
    }
    const size_t count = static_cast<size_t>(getWidth()) * static_cast<size_t>(getHeight());
    mAlpha.resize(count, 0);
    const unsigned char red = mImage->GetMaskRed();
    const unsigned char green = mImage->GetMaskGreen();
    const unsigned char blue = mImage->GetMaskBlue();
    const unsigned char* data = mImage->GetData();
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = data + 3 * i;
        if (p[0] == red && p[1] == green && p[2] == blue) {
            mAlpha[i] = 0;
        } else if (!keepAlpha) {
            mAlpha[i] = 255;
        }
    }
}

// Makes a colour the mask and rewrites the alpha plane from it. The distance is the sum of the
// three channel differences, and a pixel at exactly the tolerance still counts as masked: 250,
// 250, 250 is 15 away from white, so a tolerance of 15 takes it and 14 does not.
void imageObj::maskFromColor(uint8_t red, uint8_t green, uint8_t blue, int tolerance, bool snap)
{
    if (!isOk()) {
        return;
    }
    const size_t count = static_cast<size_t>(getWidth()) * static_cast<size_t>(getHeight());
    if (mAlpha.size() < count) {
        mAlpha.resize(count);
    }
    mImage->SetMaskColour(red, green, blue);
    // Fetched after SetMaskColour, because that call can give the image its own copy of shared
    // pixels and so move them.
    unsigned char* data = mImage->GetData();
    for (size_t i = 0; i < count; ++i) {
        unsigned char* p = data + 3 * i;
        const int difference = std::abs(p[0] - red) + std::abs(p[1] - green) + std::abs(p[2] - blue);
        if (difference > tolerance) {
            mAlpha[i] = 255;
            continue;
        }
        mAlpha[i] = 0;
        // The toolkit's mask matches one exact colour, so near pixels join it only when they are
        // repainted; without snap they are transparent in the plane alone.
        if (snap) {
            p[0] = red;
            p[1] = green;
            p[2] = blue;
        }
    }
}

namespace {

// The alpha plane as a grey picture, so that it goes through the same
// resampling as the colours and stays aligned with them pixel for pixel.
wxImage alphaAsGrey(const std::vector<uint8_t>& alpha, int width, int height)
{
    // The new picture's pixels are not cleared, so the plane must cover them all: callers pass a
    // complete plane with the size it belongs to.
    wxImage grey(width, height, false);
    unsigned char* data = grey.GetData();
    for (size_t i = 0; i < alpha.size(); ++i) {
        data[3 * i] = data[3 * i + 1] = data[3 * i + 2] = alpha[i];
    }
    return grey;
}

void alphaFromGrey(const wxImage& grey, std::vector<uint8_t>& alpha)
{
    const size_t count = static_cast<size_t>(grey.GetWidth()) * static_cast<size_t>(grey.GetHeight());
    alpha.assign(count, 0);
    const unsigned char* data = grey.GetData();
    for (size_t i = 0; i < count; ++i) {
        alpha[i] = data[3 * i];
    }
}

// The turn the picture's own rule gives: exact quarter and half turns, else
// the general rotation.
wxImage turnedPicture(const wxImage& image, double angle, int centreX, int centreY, bool interpolate)
{
    // Computed angles seldom hit a quarter turn exactly, hence the small tolerance. The exact
    // turns only move pixels and blend none. An angle such as 3 pi / 2 matches no case and takes
    // the general rotation.
    constexpr double kNear = 100.0 * std::numeric_limits<double>::epsilon();
    if (std::fabs(angle - M_PI / 2.0) < kNear) {
        return image.Rotate90(false);
    }
    if (std::fabs(angle + M_PI / 2.0) < kNear) {
        return image.Rotate90(true);
    }
    if (std::fabs(std::fabs(angle) - M_PI) < kNear) {
        return image.Rotate90(true).Rotate90(true);
    }
    return image.Rotate(angle, wxPoint(centreX, centreY), interpolate);
}

} // namespace

void imageObj::resize(int width, int height)
{
    if (!isOk() || (width == getWidth() && height == getHeight())) {
        return;
    }
    // Asked before the rescale, since afterwards the picture has new dimensions and the old plane
    // no longer fits them.
    const bool planeComplete = hasCompleteAlpha();
    const int oldWidth = getWidth();
    const int oldHeight = getHeight();
    mImage->Rescale(width, height, wxIMAGE_QUALITY_NORMAL);
    if (planeComplete) {
        wxImage grey = alphaAsGrey(mAlpha, oldWidth, oldHeight);
        grey.Rescale(width, height, wxIMAGE_QUALITY_NORMAL);
        alphaFromGrey(grey, mAlpha);
    }
}

// The angle is in radians. A turn can change the size of the picture, so a complete plane is
// turned in the same way and rebuilt at the new size.
void imageObj::rotate(double angle, int centreX, int centreY, bool interpolate)
{
    if (!isOk() || std::fabs(angle) < 100.0 * std::numeric_limits<double>::epsilon()) {
        return;
    }
    const bool planeComplete = hasCompleteAlpha();
    const int oldWidth = getWidth();
    const int oldHeight = getHeight();
    *mImage = turnedPicture(*mImage, angle, centreX, centreY, interpolate);
    if (planeComplete) {
        // The uncovered corners of the grey copy come out black: transparent.
        const wxImage grey = turnedPicture(alphaAsGrey(mAlpha, oldWidth, oldHeight), angle, centreX, centreY, interpolate);
        alphaFromGrey(grey, mAlpha);
        // Corners that the turn uncovers take the mask colour in a masked picture. This makes such
        // pixels transparent while the rest keep their turned alpha.
        applyMaskToAlpha(true);
    }
}

// Returns the centre less half the final size, which is read again after the turn. A 100 by 50
// picture scaled by 2 and 1 becomes 200 by 50, and with centre (300, 300) and no turn the result
// is (200, 275). When ok comes back false, the picture is unchanged.
Location2 imageObj::resizeAndRotate(const Location2& centre, double scaleX, double scaleY, double angle,
                                    bool interpolate, bool& ok)
{
    const long width = std::lround(getWidth() * scaleX);
    const long height = std::lround(getHeight() * scaleY);
    if (!isOk() || width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) {
        ok = false;
        return Location2(0.0, 0.0);
    }
    resize(static_cast<int>(width), static_cast<int>(height));
    if (angle != 0.0) {
        rotate(angle, static_cast<int>(width) / 2, static_cast<int>(height) / 2, interpolate);
    }
    ok = true;
    return Location2(centre.x - getWidth() / 2, centre.y - getHeight() / 2);
}

// Keeps the proportion of the two scales but brings the larger to 1, so positive scales do not
// enlarge the picture before the turn: 4 and 2 become 1 and 0.5, and 100 by 100 pixels become 100
// by 50. Zero is refused because it could be a divisor.
bool imageObj::fitResizeRotate(const Location2& centre, double scaleX, double scaleY, double angle)
{
    if (scaleX == 0.0 || scaleY == 0.0) {
        return false;
    }
    bool ok = false;
    if (scaleX > scaleY) {
        resizeAndRotate(centre, 1.0, scaleY / scaleX, angle, true, ok);
    } else {
        resizeAndRotate(centre, scaleX / scaleY, 1.0, angle, true, ok);
    }
    return ok;
}

// Makes the picture grey, shifts it so that its average matches the brightness of the colour, then
// splits each grey level into channels in the colour's proportions. For (200, 100, 50) the
// brightness is 124, kMid is 0.5, kLow is 0.25 and norm is 1 / 0.621, about 1.61. A pixel that
// stands at 124 after the shift gets a lightness of about 200, and so comes out near 200, 100, 50.
void imageObj::tint(const rgbColor& colour)
{
    if (!isOk()) {
        return;
    }
    toGrey();
    rgbColor average;
    averageColor(average);
    const double target = toUnsignedChar(kRedWeight * colour.red + kGreenWeight * colour.green +
                                         kBlueWeight * colour.blue);
    // After toGrey the three channels are equal, so red stands for all of them.
    const double offset = target - average.red;
    // The target's channels by value: which of two equal ones takes which
    // role does not change the result.
    const double values[3] = {double(colour.red), double(colour.green), double(colour.blue)};
    const double weights[3] = {kRedWeight, kGreenWeight, kBlueWeight};
    int order[3] = {0, 1, 2};
    std::sort(order, order + 3, [&values](int a, int b) { return values[a] < values[b]; });
    const int low = order[0];
    const int mid = order[1];
    const int high = order[2];
    // The two tests keep a black colour from dividing by zero here and a grey one in the next
    // step. Both end with factors of 1, which leaves the picture grey.
    const double saturation = nearlyEqual(values[high], 0.0, 10000.0) ? 0.0 : 1.0 - values[low] / values[high];
    const double hue = nearlyEqual(values[high], values[low], 10000.0)
                           ? 0.0
                           : (values[mid] - values[low]) / (values[high] - values[low]);
    const double kMid = (1.0 - saturation) + hue * saturation;
    const double kLow = 1.0 - saturation;
    // Makes up for the darkening by kMid and kLow: the weighted brightness of the result equals
    // the grey level it came from, as long as nothing is clamped or rounded.
    const double norm = 1.0 / (kMid * weights[mid] + weights[high] + kLow * weights[low]);
    unsigned char* data = mImage->GetData();
    const size_t count = static_cast<size_t>(getWidth()) * static_cast<size_t>(getHeight());
    for (size_t i = 0; i < count; ++i) {
        unsigned char* p = data + 3 * i;
        const double lightness = (p[0] + offset) * norm;
        p[high] = levelled(lightness);
        p[mid] = levelled(lightness * kMid);
        p[low] = levelled(lightness * kLow);
    }
}

// Masked pixels do not count. A picture with nothing but masked pixels gives black and true, while
// an empty picture gives false; hasUnmaskedPixels tells that black from a measured one.
bool imageObj::averageColor(rgbColor& out) const
{
    if (!isOk() || getWidth() < 1 || getHeight() < 1) {
        return false;
    }
    double sums[3] = {0.0, 0.0, 0.0};
    size_t counted = 0;
    forEachUnmaskedPixel(*mImage, [&](const unsigned char* p) {
        for (int channel = 0; channel < 3; ++channel) {
            sums[channel] += p[channel];
        }
        ++counted;
    });
    if (counted == 0) {
        out = rgbColor(0, 0, 0);
        return true;
    }
    const auto mean = [counted](double sum) {
        return static_cast<uint8_t>(std::lround(std::min(255.0, sum / double(counted))));
    };
    out = rgbColor(mean(sums[0]), mean(sums[1]), mean(sums[2]));
    return true;
}

bool imageObj::hasUnmaskedPixels() const
{
    if (!isOk() || getWidth() < 1 || getHeight() < 1) {
        return false;
    }
    size_t counted = 0;
    forEachUnmaskedPixel(*mImage, [&](const unsigned char*) { ++counted; });
    return counted > 0;
}

bool getImageFileAverageColor(const std::string& path, rgbColor& out)
{
    imageObj picture;
    if (!picture.loadFromPath(path) || !picture.isOk()) {
        return false;
    }
    return picture.averageColor(out);
}

bool imageObj::unmaskWithColor(const rgbColor& colour)
{
    if (!isOk() || !mImage->HasMask()) {
        return false;
    }
    paintMaskPixels(*mImage, colour);
    return true;
}

namespace {

// The thread count the sort splits for, read once.
int sortThreads()
{
    static const int threads = omp_get_max_threads();
    return threads;
}

// Splits a long enough range at its middle element and sorts the halves on
// either side in two sections, each of which may split again while threads
// are left; short ranges, and the deepest calls, sort directly.
void parallelSortRange(uint32_t* first, uint32_t* last, int depth)
{
    const std::ptrdiff_t count = last - first;
    // The depth starts at 1 and doubles with each split: with 8 threads the depths 1, 2 and 4
    // split, and at depth 8 up to 8 ranges are sorted directly.
    if (count < 50 || depth >= sortThreads()) {
        std::sort(first, last);
        return;
    }
    uint32_t* middle = first + count / 2;
    // Puts the middle element in its final place, with nothing greater before it and nothing
    // smaller after it. The halves can then be sorted apart without a merge, and the middle is
    // left out of both.
    std::nth_element(first, middle, last);
#pragma omp parallel sections
    {
#pragma omp section
        parallelSortRange(first, middle, depth * 2);
#pragma omp section
        parallelSortRange(middle + 1, last, depth * 2);
    }
}

void parallelSort(std::vector<uint32_t>& values)
{
    const int levels = omp_get_max_active_levels();
    // Sections nested in sections get threads of their own only while the limit on active levels
    // allows it. The earlier limit is put back afterwards, since the setting reaches beyond this
    // sort.
    omp_set_max_active_levels(std::numeric_limits<int>::max());
    parallelSortRange(values.data(), values.data() + values.size(), 1);
    omp_set_max_active_levels(levels);
}

// Red sits in the lowest byte: (1, 2, 3) becomes 0x030201. maskFromFirstRow takes the colour apart
// in the same order.
uint32_t packedPixel(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
}

} // namespace

// Sorting brings equal colours together, so one walk over the runs finds the longest. Only a
// strictly longer run replaces the best, so a tie goes to the smallest packed value: 5, 3, 5, 3, 9
// gives 3. An empty list gives 0.
uint32_t mostFrequentPackedColour(std::vector<uint32_t> colours)
{
    if (colours.empty()) {
        return 0;
    }
    parallelSort(colours);
    uint32_t best = colours.front();
    size_t bestRun = 0;
    for (size_t i = 0; i < colours.size();) {
        size_t j = i;
        while (j < colours.size() && colours[j] == colours[i]) {
            ++j;
        }
        if (j - i > bestRun) {
            bestRun = j - i;
            best = colours[i];
        }
        i = j;
    }
    return best;
}

uint32_t mostFrequentTopRowColour(const wxImage& image)
{
    std::vector<uint32_t> row(static_cast<size_t>(std::max(0, image.GetWidth())));
    const unsigned char* p = image.GetData();
    for (size_t x = 0; x < row.size(); ++x, p += 3) {
        row[x] = packedPixel(p);
    }
    return mostFrequentPackedColour(std::move(row));
}

// A mask that is already set wins, so a repeated call changes nothing. Only the toolkit's mask is
// set; the alpha plane is not touched.
void imageObj::maskFromFirstRow()
{
    if (!isOk() || mImage->HasMask() || getWidth() <= 0) {
        return;
    }
    const uint32_t colour = mostFrequentTopRowColour(*mImage);
    mImage->SetMaskColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// Kind 1 keeps a mask that is already there, while 2, 3 and 4 replace it. The colour argument
// matters for kind 4 alone, and other kinds change nothing.
void imageObj::setMaskKind(int kind, const rgbColor& colour)
{
    if (!isOk()) {
        return;
    }
    switch (kind) {
    case 1:
        maskFromFirstRow();
        break;
    case 2:
        mImage->SetMaskColour(255, 255, 255);
        break;
    case 3:
        mImage->SetMaskColour(0, 0, 0);
        break;
    case 4:
        mImage->SetMaskColour(colour.red, colour.green, colour.blue);
        break;
    default:
        break;
    }
}

bool imageObj::mostFrequentBorderColor(rgbColor& out) const
{
    if (!isOk() || getWidth() < 1 || getHeight() < 1) {
        return false;
    }
    const int width = getWidth();
    const int height = getHeight();
    const unsigned char* data = mImage->GetData();
    // Keyed red, then green, then blue, so the walk runs in colour order.
    std::map<uint32_t, size_t> counts;
    const auto count = [&](int x, int y) {
        const unsigned char* p = data + 3 * (static_cast<size_t>(y) * static_cast<size_t>(width) + size_t(x));
        ++counts[uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2])];
    };
    for (int x = 0; x < width; ++x) {
        count(x, 0);
        count(x, height - 1);
    }
    for (int y = 0; y < height; ++y) {
        count(0, y);
        count(width - 1, y);
    }
    uint32_t best = 0;
    size_t bestCount = 0;
    for (const auto& [colour, n] : counts) {
        // Ascending order and the strict comparison settle a tie for the smallest value, in which
        // red weighs most.
        if (n > bestCount) {
            best = colour;
            bestCount = n;
        }
    }
    out = rgbColor(uint8_t(best >> 16), uint8_t(best >> 8), uint8_t(best));
    return true;
}

// The part is built from bare pixels, so the file type, JPEG quality and name size are not carried
// over from this picture. A request that reaches over the edge is clipped: x = -10 with a width of
// 30 becomes x = 0 with a width of 20.
imageObj imageObj::subImage(int x, int y, int width, int height) const
{
    if (!isOk()) {
        return imageObj();
    }
    const wxRect inside = wxRect(x, y, width, height).Intersect(wxRect(0, 0, getWidth(), getHeight()));
    imageObj part(cutImageRect(*mImage, inside));
    if (part.isOk() && hasCompleteAlpha()) {
        // Cutting moves no pixel: the plane is cut at the same rectangle.
        std::vector<uint8_t>& alpha = part.getAlpha();
        alpha.resize(static_cast<size_t>(inside.width) * static_cast<size_t>(inside.height));
        for (int row = 0; row < inside.height; ++row) {
            const uint8_t* from =
                mAlpha.data() + static_cast<size_t>(inside.y + row) * static_cast<size_t>(getWidth()) + size_t(inside.x);
            std::copy(from, from + inside.width, alpha.begin() + static_cast<std::ptrdiff_t>(row) * inside.width);
        }
    }
    return part;
}
