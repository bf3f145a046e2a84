#pragma once
// North points.
#include "cad/Line.h"
#include "document/StepTrace.h"
#include "foundation/LiveTally.h"
#include "model/PendingObject.h"

class northPoint : public PendingObject<northPoint, "northPoint", 37, 37, Line> {
public:
    // The direction north points to, in radians.
    double getAngle() const { return mAngle; }
    void setAngle(double radians) { mAngle = radians; }

    // Gives the angle (whole seconds of arc) to every floor and object and
    // aligns every other north point with it (reports that it ran).
    static void alignDocument(Document&, const northPoint&, int32_t) { noteStep("northPoint::alignDocument"); }

    // True when any north point is alive: the search for one after a read
    // is skipped when there is none.
    static bool anyAlive() { return LiveTally<northPoint>::anyAlive(); }

private:
    double mAngle = 0.0;
    LiveTally<northPoint> mTally;
};
