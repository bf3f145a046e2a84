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

private:
    Location2 mCentre;
    double mRadius = 0.0;
    std::vector<double> mArrowAngles;
};
