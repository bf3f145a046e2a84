#pragma once
// Billboards: flat pictures standing in a plan. The picture can be drawn
// with one colour made transparent: the transparency its file carries, or a
// custom colour with a tolerance.
#include <cstdint>
#include <string>

#include "foundation/rgbColor.h"
#include "model/PendingObject.h"

class BillBoard : public PendingObject<BillBoard, "BillBoard", 66> {
public:
    explicit BillBoard(Document*) {}

    bool usesCustomTransparency() const { return mCustomTransparency; }
    void setUsesCustomTransparency(bool on) { mCustomTransparency = on; }
    const rgbColor& getTransparencyColor() const { return mTransparencyColor; }
    void setTransparencyColor(const rgbColor& colour) { mTransparencyColor = colour; }
    int32_t getTransparencyTolerance() const { return mTolerance; }
    void setTransparencyTolerance(int32_t tolerance) { mTolerance = tolerance; }

    const std::string& getImagePath() const { return mImagePath; }
    // Sets the picture's file; the picture is read from it when next drawn.
    void setImagePath(const std::string& path) { mImagePath = path; }

private:
    bool mCustomTransparency = false;
    rgbColor mTransparencyColor;
    int32_t mTolerance = 13;
    std::string mImagePath;
};
