#pragma once
// Callouts.
#include <cstddef>
#include <vector>

#include "foundation/Location2.h"

#include "model/CADObject.h"
#include "model/PendingObject.h"

class callout : public PendingObject<callout, "callout", 27, 27, CADObject> {
public:
    callout(Document*, std::nullptr_t) {}

    // The circle of the callout and the directions of its arrows, in
    // degrees.
    const Location2& getCentre() const { return mCentre; }
    void setCentre(const Location2& centre) { mCentre = centre; }
    double getRadius() const { return mRadius; }
    void setRadius(double radius) { mRadius = radius; }
    const std::vector<double>& getArrowAngles() const { return mArrowAngles; }
    void setArrowAngles(std::vector<double> angles) { mArrowAngles = std::move(angles); }

    // The shape of the callout; shapes above 19 carry no arrows to drag.
    int32_t getShapeCode() const { return mShapeCode; }
    void setShapeCode(int32_t code) { mShapeCode = code; }

    // The size setting and the flag byte that the callout defaults carry.
    int32_t getSizeSetting() const { return mSizeSetting; }
    void setSizeSetting(int32_t size) { mSizeSetting = size; }
    uint8_t getFlagSetting() const { return mFlagSetting; }
    void setFlagSetting(uint8_t flag) { mFlagSetting = flag; }

private:
    int32_t mShapeCode = 0;
    int32_t mSizeSetting = 0;
    uint8_t mFlagSetting = 0;
    Location2 mCentre;
    double mRadius = 0.0;
    std::vector<double> mArrowAngles;
};
