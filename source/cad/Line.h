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
    // Moves one end (0 the start, 1 the end), keeping the other.
    void setEndPoint(int end, const Location2& point);
    // The outline points references measure from: midpoint, start and end.
    void addPositionTo(std::vector<Location2>& points) const override;

    // A line holds the references of its arrow ends.
    bool canBeRelativeReferenceOwner() const override { return true; }
    // When the object is the target of an arrow end, that end follows it,
    // and then the other end is resolved again too; true when an end moved.
    bool targetChanged(lobject& target) override;
    // The object is the target of one of the arrow ends.
    bool dependsOn(const lobject& object) const override;

    // Distance from the search point to the segment: across the line beside
    // it, to the nearer end beyond it.
    void findHit(FindInfo& info, FindInfoResult& result) override;

    // Draws the line's midpoint marker into a window context.
    void drawMarker(windContext& context) const { mSegment.drawMidpointCircle(context); }

private:
    pvector mSegment;
};
