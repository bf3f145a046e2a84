#pragma once
// Plot lines: flat 2D line segments, each with its own colour, weight and
// kind, as the hidden-line drawing of a 3D view makes them and draws them
// onto a context. The array keeps the kinds' default weights and colours.
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/rgbColor.h"
#include "model/TypedObject.h"

class drawingContext;

// A visible piece of a 3D edge as the hidden-line removal works on it: two
// ends in projected coordinates (device x, device y, depth), a colour, flag
// bits (kSpecialPen drawn broken, kHidden set by the clipping, kPoint the
// ends are one point), a line style and the line weight (negative for the
// array's default).
struct PlotSegment {
    static constexpr uint32_t kPoint = 0x1;
    static constexpr uint32_t kSpecialPen = 0x2;
    static constexpr uint32_t kHidden = 0x4;
    Location3 start;
    Location3 end;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    // Without a colour of its own the line takes its kind's default.
    bool colourByLayer = true;
    uint32_t flags = 0;
    int32_t lineStyle = 0;
    int16_t pen = 0;
};

// One 2D line.
struct PlotLine {
    static constexpr uint32_t kPattern = 0x01;
    static constexpr uint32_t kCenterLine = 0x02;
    static constexpr uint32_t kShort = 0x04;
    static constexpr uint32_t kDefaultColor = 0x08;
    static constexpr uint32_t kDefaultWeight = 0x10;
    static constexpr uint32_t kPoint = 0x20;
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    byLayerColor color;
    uint32_t mBits = kDefaultColor | kDefaultWeight;
    // -1 draws with the kind's default weight.
    int16_t weight = -1;

    PlotLine() = default;
    // The segment's x and y (the depths are dropped); a broken segment
    // becomes a centre line; a negative weight takes the default.
    explicit PlotLine(const PlotSegment& segment);
};

class PlotLineArray : public TypedObject<PlotLineArray, "PlotLineArray", 0, 112> {
public:
    PlotLineArray() = default;
    lobject* clone() const override { return new PlotLineArray(*this); }

    // Reads every stored layout the stream's version names; a damaged or cut
    // record throws and leaves the array as it was.
    baseIOStream& read(baseIOStream& stream) override;
    // Writes the newest layout.
    baseIOStream& write(baseIOStream& stream) override;
    explicit PlotLineArray(size_t capacity) { mLines.reserve(capacity); }

    size_t getLineCount() const { return mLines.size(); }
    const std::vector<PlotLine>& getLines() const { return mLines; }
    void reserve(size_t count) { mLines.reserve(count); }
    // Empties the lines and puts the default weights and colours back.
    void reset();
    // Empties the lines and keeps the defaults.
    void clearLines() { mLines.clear(); }
    // Both kinds' default colour.
    void setDefaultColours(const rgbColor& colour)
    {
        edgeColor = colour;
        patternColor = colour;
    }
    // Every line takes its kind's default colour.
    void useDefaultColours();
    // Moves every line's ends through the mapping.
    void mapEnds(const std::function<Location2(const Location2&)>& mapping);
    void append(const PlotSegment& segment) { mLines.emplace_back(segment); }
    // Removes the lines shorter than the length (in their own coordinates),
    // keeping the order of the others; answers how many went.
    size_t dropShorterThan(double length);

    // Draws every line (or only line index when index >= 0) through
    // x' = scaleX x + offsetX, y' = scaleY y + offsetY into the context's
    // coordinates; a new pen is made only when colour or weight change.
    void draw(drawingContext& context, int32_t index, double scaleX, double scaleY, double offsetX,
              double offsetY) const;

    int16_t edgeWeight = 2;
    int16_t patternWeight = 1;
    rgbColor edgeColor = rgbColor(0, 0, 0);
    rgbColor patternColor = rgbColor(0, 0, 0);
    // Lines of these weights are drawn greyed on screen; 0 and 0 mark none.
    int16_t edgeMarkWeight = 0;
    int16_t patternMarkWeight = 0;
    // Kept and stored with the array; nothing else looks at it.
    bool arrayFlag = true;

private:
    std::vector<PlotLine> mLines;
};
