#pragma once
// The common part of callouts: the point a callout stands for (where its
// leader points), set when the callout is placed, its text, the radius of its
// marker and the height of its characters. The colour, and whether the layer
// gives it, is the plan object's.
#include <cstdint>
#include <string>

#include "foundation/Location2.h"
#include "model/CADObject.h"

class calloutBase : public CADObject {
public:
    const Location2& getAnchorPoint() const { return mAnchor; }
    void setAnchorPoint(const Location2& point) { mAnchor = point; }

    // The marker's shape code (20 for a callout with a value, 22 for an
    // elevation point).
    int16_t getShape() const { return mShape; }
    void setShape(int16_t shape) { mShape = shape; }

    // The first text line.
    const std::string& getLine1() const { return mLine1; }
    void setLine1(const std::string& text) { mLine1 = text; }

    // The radius of the marker and the height of the text's characters, in
    // model units, kept as 32-bit floats like the stored values.
    float getMarkerRadius() const { return mMarkerRadius; }
    void setMarkerRadius(float radius) { mMarkerRadius = radius; }
    float getTextHeight() const { return mTextHeight; }
    void setTextHeight(float height) { mTextHeight = height; }

private:
    Location2 mAnchor;
    int16_t mShape = 0;
    std::string mLine1;
    float mMarkerRadius = 0.0f;
    float mTextHeight = 0.0f;
};
