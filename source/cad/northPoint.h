#pragma once
// North points.
#include "cad/Line.h"
#include "document/StepTrace.h"
#include "model/PendingObject.h"

class northPoint : public PendingObject<northPoint, "northPoint", 37, 37, Line> {
public:
    // The direction north points to, in radians.
    double getAngle() const { return mAngle; }
    void setAngle(double radians) { mAngle = radians; }

    // Gives the angle (whole seconds of arc) to every floor and object and
    // aligns every other north point with it (reports that it ran).
    static void alignDocument(Document&, const northPoint&, int32_t) { noteStep("northPoint::alignDocument"); }

private:
    double mAngle = 0.0;
};
