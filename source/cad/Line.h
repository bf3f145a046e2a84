#pragma once
// The CAD line: a straight edge whose geometry is one pvector (start, unit
// direction, length).
#include "foundation/pvector.h"
#include "model/CADObject.h"
#include "model/PendingObject.h"

class windContext;

class Line : public PendingObject<Line, "Line", 31, 31, CADObject> {
public:
    Line() = default;
    explicit Line(const pvector& segment) : mSegment(segment) {}

    const pvector& getPvector() const { return mSegment; }
    void setPvector(const pvector& segment) { mSegment = segment; }

    // The box line of a line is its segment.
    const pvector& getBox() const override { return mSegment; }

    // Draws the line's midpoint marker into a window context.
    void drawMarker(windContext& context) const { mSegment.drawMidpointCircle(context); }

private:
    pvector mSegment;
};
