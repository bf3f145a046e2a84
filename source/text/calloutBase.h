#pragma once
// The common part of callouts: the point a callout stands for (where its
// leader points), set when the callout is placed.
#include "foundation/Location2.h"
#include "model/CADObject.h"

class calloutBase : public CADObject {
public:
    const Location2& getAnchorPoint() const { return mAnchor; }
    void setAnchorPoint(const Location2& point) { mAnchor = point; }

private:
    Location2 mAnchor;
};
