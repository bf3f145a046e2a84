#include "text/fontClass.h"

#include <algorithm>
#include <cmath>

#include "draw/drawingContext.h"
#include "foundation/VixUtil.h"
#include "text/FontMetrics.h"
#include "text/FontMetricsCache.h"

host::Font* createFontWithFallback(host::FontDesc& desc);

namespace {

constexpr double kHalfHeightScale = 1.667;

// The output precision fonts ask for, raised for good by the first rotated
// text; the text output mode.
uint8_t gOutputPrecision = 4;
int gTextOutputMode = 0;
constexpr double kPixelHeightLimit = 536870911.0;

Location2 directionOfDegrees(double degrees)
{
    const double radians = degrees * M_PI / 180.0;
    return Location2(std::cos(radians), std::sin(radians));
}

// The face the device selects: the part before a comma ("Arial,Bold").
std::string selectedFace(const std::string& face)
{
    return face.substr(0, std::min(face.find(','), size_t(31)));
}

} // namespace

int textAxisCode(const Location2& direction)
{
    if (direction.y == 0.0 && direction.x != 0.0) {
        return direction.x > 0.0 ? 1 : -1;
    }
    if (direction.x == 0.0 && direction.y != 0.0) {
        return direction.y > 0.0 ? 2 : -2;
    }
    return 0;
}

bool isFlipped(const Location2& direction, double scale)
{
    const int axis = textAxisCode(direction);
    if (axis == 2) {
        return false;
    }
    if (axis == -2) {
        return true;
    }
    const double a = direction.x * scale;
    if (a > 0.001) {
        return false;
    }
    return !(std::fabs(a) <= 0.001 && direction.y > 0.0);
}

int32_t textEscapement(const Location2& direction, bool upsideDownAllowed, double scale)
{
    double angle = 0.0;
    if (std::fabs(direction.x) >= 0.01 || std::fabs(direction.y) >= 0.01) {
        angle = std::atan2(direction.y, direction.x) * 180.0 / M_PI;
    }
    if (!upsideDownAllowed) {
        if (angle > 90.0) {
            angle -= 180.0;
        } else if (angle < -90.0) {
            angle += 180.0;
        }
    } else if (angle < 0.0) {
        angle += 360.0;
    }
    int32_t escapement = toInt(angle * 10.0);
    if (scale < 0.0 && escapement != 900) {
        escapement = -escapement;
    }
    return escapement;
}

double divideByScaleAtLeast(double scale, double minimum, double n)
{
    const double s = std::fabs(scale);
    return s > 0.0 ? std::max(n / s, minimum) : minimum;
}

fontClass::fontClass(drawingContext& context, const fontObj& font, const rgbColor& colour, int rasterOp,
                     const Location2* baseline, double size, double scale, int options)
    : fontClass(context, font, colour, rasterOp, baseline, size, scale, options, false)
{
}

fontClass::fontClass(drawingContext& context, const fontObj& font, const rgbColor& colour, int rasterOp,
                     const Location2* baseline, double size, double scale, int options, bool sizeIsEm)
    : mContext(context),
      mSizeIsEm(sizeIsEm),
      mFont(font),
      mSize(size),
      mMetrics(sizeIsEm ? &findFontMetrics(font) : &findSizedFontMetrics(font)),
      mTextMetrics(&findTextMetrics(font)),
      mNext(context.getTextStyle()),
      mSavedFont(context.getFont())
{
    if ((options & kRotated) != 0) {
        gOutputPrecision = 7;
    }
    mOutputPrecision = mFont.getFaceName() == "Modern" ? 3 : gOutputPrecision;
    const bool upsideDownAllowed = size <= 0.0 || (options & kKeepUpsideDown) != 0;
    if ((options & kKeepUpsideDown) != 0) {
        mSize = std::fabs(size);
    }
    rgbColor textColour = colour;
    // Contexts that do not draw in colour draw text in grey or in black.
    if (!context.isPrintInColor()) {
        if (context.isColorOffGrayscale()) {
            const auto grey = uint8_t(std::lround(0.299 * textColour.red + 0.587 * textColour.green +
                                                  0.114 * textColour.blue));
            textColour = rgbColor(grey, grey, grey);
        } else if (!(textColour.red == 255 && textColour.green == 255 && textColour.blue == 255)) {
            textColour = rgbColor(0, 0, 0);
        }
    }
    if (rasterOp == kRasterBlack) {
        textColour = rgbColor(0, 0, 0);
    } else if (rasterOp == kRasterWhite) {
        textColour = rgbColor(255, 255, 255);
    } else if (rasterOp == kRasterNotXor && size >= 0.0) {
        textColour = context.getBackgroundColor();
    }
    if (baseline != nullptr) {
        const double deviceScale = scale != 0.0 ? scale : context.toDeviceLength(1.0);
        host::FontDesc desc = mFont.makeFontDesc(0);
        desc.escapement = textEscapement(*baseline, upsideDownAllowed, deviceScale);
        desc.orientation = desc.escapement;
        const double emPerSize = mSizeIsEm ? 1.0 : mTextMetrics->heightScale();
        double h = std::fabs(size) * emPerSize * std::fabs(deviceScale);
        h = std::clamp(h, -kPixelHeightLimit, kPixelHeightLimit);
        int32_t pixels = toInt(h);
        if (pixels == 0) {
            pixels = 1;
        }
        desc.height = -pixels;
        desc.weight = mFont.isBold() ? host::kFontWeightBold : host::kFontWeightNormal;
        desc.setFace(selectedFace(mFont.getFaceName()));
        mSelectedLogFont = desc;
        mHalfHeight = std::fabs(size) / 2.0;
        if (h < 0.0 || deviceScale < 0.0) {
            mHalfHeight = -mHalfHeight;
        }
        mHalfHeightScaled = kHalfHeightScale * std::fabs(mHalfHeight);
        mFlipped = size < 0.0 ? 0 : (isFlipped(*baseline, deviceScale) ? 1 : 0);
        if (mFlipped == 1) {
            mHalfHeight = -mHalfHeight;
        }
        mCreatedFont = createFontWithFallback(desc);
        context.setFont(desc);
    }
    if (host::Device* device = context.getHDC()) {
        mSavedTextColor =
            device->setTextColor(host::makeDeviceColor(textColour.red, textColour.green, textColour.blue));
        if (mCreatedFont != nullptr) {
            mPreviousFont = device->select(mCreatedFont);
            mSavedAlign = device->setTextAlign(host::align::kUpdateCurrentPosition | host::align::kLeft |
                                               host::align::kBaseline);
        }
    }
    context.setTextStyle(this);
}

fontClass::fontClass(drawingContext& context, const fontObj& font, int /*placement*/, const rgbColor& colour,
                     int /*weight*/, double direction, double size, double scale)
    : fontClass(context, font, colour, -1, std::make_unique<Location2>(directionOfDegrees(direction)).get(),
                std::fabs(size), scale, kKeepUpsideDown, true)
{
}

fontClass::~fontClass()
{
    if (host::Device* device = mContext.getHDC()) {
        device->setTextColor(mSavedTextColor);
        if (mCreatedFont != nullptr) {
            if (mPreviousFont != nullptr) {
                device->select(mPreviousFont);
            }
            device->setTextAlign(mSavedAlign);
        }
    }
    host::deleteObject(mCreatedFont);
    mContext.setFont(mSavedFont);
    mContext.setTextStyle(mNext);
}

void fontClass::setOutputMode(int mode)
{
    gTextOutputMode = mode;
}

int fontClass::getOutputMode()
{
    return gTextOutputMode;
}

double fontClass::getTextWidth(const std::string& text) const
{
    if (mSizeIsEm) {
        // Whole advances, as the text is placed character by character.
        double width = 0.0;
        for (unsigned char c : text) {
            width += mMetrics->advance[c];
        }
        return width * std::fabs(mSize);
    }
    return mTextMetrics->textWidth(text, mSize);
}
