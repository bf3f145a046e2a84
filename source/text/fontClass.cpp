#include "text/fontClass.h"

#include <cmath>

#include "text/FontMetricsCache.h"
#include "draw/drawingContext.h"
#include "foundation/VixUtil.h"
#include "text/fontObj.h"

host::Font* createFontWithFallback(host::FontDesc& desc);

fontClass::fontClass(drawingContext& context, const fontObj& font, int /*placement*/, const rgbColor& colour,
                     int weight, double direction, double size, double scale)
    : mContext(context),
      mSize(std::fabs(size)),
      mMetrics(&findFontMetrics(font)),
      mSavedStyle(context.getTextStyle()),
      mSavedFont(context.getFont())
{
    const double deviceScale = scale != 0.0 ? scale : context.toDeviceLength(1.0);
    host::FontDesc desc;
    desc.height = -std::max(1, toInt(mSize * std::fabs(deviceScale)));
    desc.escapement = toInt(direction * 10.0);
    desc.orientation = desc.escapement;
    desc.weight = weight > 0 ? weight : font.getWeight();
    desc.setFace(font.getFaceName());
    mFont = createFontWithFallback(desc);
    context.setFont(desc);
    if (host::Device* device = context.getHDC()) {
        mPreviousFont = device->select(mFont);
        mSavedTextColor = device->setTextColor(host::makeDeviceColor(colour.red, colour.green, colour.blue));
        mSavedAlign = device->setTextAlign(host::align::kUpdateCurrentPosition | host::align::kLeft |
                                           host::align::kBaseline);
    }
    context.setTextStyle(this);
}

fontClass::~fontClass()
{
    if (host::Device* device = mContext.getHDC()) {
        if (mPreviousFont != nullptr) {
            device->select(mPreviousFont);
        }
        device->setTextColor(mSavedTextColor);
        device->setTextAlign(mSavedAlign);
    }
    host::deleteObject(mFont);
    mContext.setFont(mSavedFont);
    mContext.setTextStyle(mSavedStyle);
}

double fontClass::getTextWidth(const std::string& text) const
{
    double width = 0.0;
    for (unsigned char c : text) {
        width += mMetrics->advance[c];
    }
    return width * mSize;
}
