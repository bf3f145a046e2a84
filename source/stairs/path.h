#pragma once
// The walk line of a stair: a polyline whose edges carry stair line records,
// with the distances of the stair's two sides from it.
#include "cad/polyLine.h"

class path : public polyLineS {
public:
    using polyLineS::polyLineS;
    // The distances of the left and the right side from the walk line.
    double getLeftSide() const { return mLeftSide; }
    double getRightSide() const { return mRightSide; }
    void setSides(double left, double right)
    {
        mLeftSide = left;
        mRightSide = right;
    }
    double getWidth() const { return mLeftSide + mRightSide; }

private:
    double mLeftSide = 0.0;
    double mRightSide = 0.0;
};
