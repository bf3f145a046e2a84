#pragma once
// The set-up of one text drawing: the font made for the text's size and
// baseline on the device and selected, the text colour and alignment; while
// it lives it is the top of the context's stack of text set-ups, from which
// the context takes the metrics that place each character. Set-ups nest and
// restore in reverse order.
#include <memory>
#include <string>

#include "foundation/Location2.h"
#include "foundation/rgbColor.h"
#include "host/DrawDevice.h"
#include "text/fontObj.h"

class drawingContext;
class FontMetrics;

class fontClass {
public:
    // Options: the text is drawn rotated; upside-down baselines are not
    // turned and the size is taken as its absolute value.
    static constexpr int kRotated = 0x01;
    static constexpr int kKeepUpsideDown = 0x02;
    // Raster operations that choose the text colour.
    static constexpr int kRasterBlack = 1;
    static constexpr int kRasterNotXor = 10;
    static constexpr int kRasterWhite = 16;

    // The full set-up. baseline: the direction the text runs in on the plan
    // (null: no font is made, only the colour is set); size: the text height
    // in plan units (a negative size allows upside-down text); scale: device
    // units per plan unit with its sign (negative for a mirrored y axis).
    fontClass(drawingContext& context, const fontObj& font, const rgbColor& colour, int rasterOp,
              const Location2* baseline, double size, double scale, int options);
    // A text running at direction degrees counter-clockwise, never turned
    // upright; scale 0 takes the context's. Its size is the em height of
    // the device font, as the plan labels drawn this way were laid out.
    fontClass(drawingContext& context, const fontObj& font, int placement, const rgbColor& colour, int weight,
              double direction, double size, double scale = 0.0);
    ~fontClass();
    fontClass(const fontClass&) = delete;
    fontClass& operator=(const fontClass&) = delete;

    double getSize() const { return mSize; }
    // Half the size, negative when the text reads flipped; 1.667 times its
    // absolute value.
    double getHalfHeight() const { return mHalfHeight; }
    double getHalfHeightScaled() const { return mHalfHeightScaled; }
    // 1 when the baseline points backwards on the device.
    int16_t getFlipped() const { return mFlipped; }
    // The font selected (its height is the negative pixel height); a zero
    // height when there was no baseline.
    const host::FontDesc& getLogFont() const { return mSelectedLogFont; }
    const fontObj& getFont() const { return mFont; }
    // The output precision the font asks for: 3 (strokes) for "Modern",
    // else the process-wide choice, 4 (TrueType preferred) until a rotated
    // text asks for 7 (TrueType only); the clipping precision is 2.
    uint8_t getOutputPrecision() const { return mOutputPrecision; }
    static constexpr uint8_t kClipPrecision = 2;
    // 2 while a plan area is drawn into a metafile, else 0.
    static void setOutputMode(int mode);
    static int getOutputMode();
    const host::FontMetricsRecord& getMetrics() const { return *mMetrics; }
    // The width of a text in plan units at the set-up's size.
    double getTextWidth(const std::string& text) const;
    // The distance from a text's position to its baseline, plan units.
    double getBaselineOffset() const { return mMetrics->ascent * mSize; }

private:
    fontClass(drawingContext& context, const fontObj& font, const rgbColor& colour, int rasterOp,
              const Location2* baseline, double size, double scale, int options, bool sizeIsEm);

    drawingContext& mContext;
    // The size is the device font's em rather than scaled by the face.
    bool mSizeIsEm;
    fontObj mFont;
    double mSize;
    double mHalfHeight = 0.0;
    double mHalfHeightScaled = 0.0;
    int16_t mFlipped = 0;
    uint8_t mOutputPrecision = 0;
    const host::FontMetricsRecord* mMetrics;
    const FontMetrics* mTextMetrics;
    fontClass* mNext;
    host::FontDesc mSavedFont;
    host::FontDesc mSelectedLogFont;
    host::Font* mCreatedFont = nullptr;
    host::DeviceObject* mPreviousFont = nullptr;
    host::DeviceColor mSavedTextColor = 0;
    uint32_t mSavedAlign = 0;
};

// 1 for a direction along +x, 2 along +y, negated for the opposite sense,
// 0 for any other.
int textAxisCode(const Location2& direction);
// Whether a baseline reads backwards on the device at a signed scale: never
// straight up (+y), always straight down, otherwise when it runs towards -x
// on the device (or straight down it at the side).
bool isFlipped(const Location2& direction, double scale);
// The escapement in tenths of a degree of a baseline; turned to read
// upright unless upside-down text is allowed; negated for a negative scale
// except at 900.
int32_t textEscapement(const Location2& direction, bool upsideDownAllowed, double scale);
// The plan size of n device units at a scale, never below the minimum.
double divideByScaleAtLeast(double scale, double minimum, double n);
