#pragma once
// The set-up of one text drawing: the font made for the text's size on the
// device and selected, the text colour and alignment; while it lives it is
// the context's text style, from which the context takes the metrics that
// place each character.
#include <memory>
#include <string>

#include "foundation/rgbColor.h"
#include "host/DrawDevice.h"

class drawingContext;
class fontObj;

class fontClass {
public:
    // size: the text height in plan units; direction: degrees counter-
    // clockwise; scale: device units per plan unit (the context's when 0).
    fontClass(drawingContext& context, const fontObj& font, int placement, const rgbColor& colour, int weight,
              double direction, double size, double scale = 0.0);
    ~fontClass();
    fontClass(const fontClass&) = delete;
    fontClass& operator=(const fontClass&) = delete;

    double getSize() const { return mSize; }
    const host::FontMetricsRecord& getMetrics() const { return *mMetrics; }
    // The width of a text in plan units.
    double getTextWidth(const std::string& text) const;
    // The distance from a text's position to its baseline, plan units.
    double getBaselineOffset() const { return mMetrics->ascent * mSize; }

private:
    drawingContext& mContext;
    double mSize;
    const host::FontMetricsRecord* mMetrics;
    fontClass* mSavedStyle;
    host::FontDesc mSavedFont;
    host::Font* mFont = nullptr;
    host::DeviceObject* mPreviousFont = nullptr;
    host::DeviceColor mSavedTextColor = 0;
    uint32_t mSavedAlign = 0;
};
