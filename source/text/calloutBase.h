#pragma once
// The common part of callouts: the point a callout stands for (where its
// leader points), set when the callout is placed.
#include <cstdint>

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

private:
    Location2 mAnchor;
    int16_t mShape = 0;
};
