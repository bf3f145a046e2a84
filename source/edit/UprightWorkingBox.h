#pragma once
// While an upright text is worked on (drawn, its outline or fill painted),
// the box it shows in the plan: the stored box turned about its position so
// that it reads level in the view of its last drawing, with the upright flag
// cleared. The stored box and the flag come back when the work ends.
#include "foundation/pvector.h"

class textObj;

class UprightWorkingBox {
public:
    // A text that is not upright is used as it is.
    explicit UprightWorkingBox(textObj& text);
    ~UprightWorkingBox();
    UprightWorkingBox(const UprightWorkingBox&) = delete;
    UprightWorkingBox& operator=(const UprightWorkingBox&) = delete;

    // The angle the box is turned by, radians (counter-clockwise in the plan).
    double turn() const { return mTurn; }

private:
    textObj& mText;
    bool mUpright = false;
    double mTurn = 0.0;
    pvector mStored;
    pvector mTurned;
};
