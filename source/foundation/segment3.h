#pragma once
// A 3D segment kept as the raw offset from its start to its end and the
// start: six doubles, end = start + offset. The same record serves as a line
// (the offset is its direction, of any magnitude) and as a plane (the offset
// is its normal and the point lies in it). Ends are named by STARTV (0) and
// ENDV (1). No operation divides by zero: a zero offset has the zero vector
// as its unit direction.
#include <array>
#include <cstdint>
#include <optional>

#include "foundation/Location3.h"
#include "foundation/pvector.h"

class pvector3;
class transform3;
class baseIOStream;

class segment3 {
public:
    constexpr segment3() = default;
    constexpr segment3(const Location3& start, const Location3& offset) : mOffset(offset), mStart(start) {}

    const Location3& getStart() const { return mStart; }
    const Location3& getOffset() const { return mOffset; }

    // The start, or start + offset.
    Location3 getEndPoint(int16_t which) const { return which == ENDV ? mStart + mOffset : mStart; }
    // Start at the old end, the offset negated.
    segment3 getReversed() const { return segment3(mStart + mOffset, mOffset.negated()); }
    // Moves the start; the offset is unchanged.
    void translate(const Location3& p) { mStart += p; }
    // The offset through the transform's 3x3 part, the start through its
    // point map.
    void transformBy(const transform3& t);
    // Mirrors the segment in a plane.
    void mirrorInPlane(const segment3& plane);

    // The point at a distance from the start, or back from the end for ENDV.
    Location3 getPointAlong(double distance, int16_t which) const;
    // The signed distance of p's projection from the start, or from the end
    // back towards the start for ENDV. As a plane: the signed distance of p
    // from it.
    double distanceAlong(const Location3& p, int16_t which) const;
    // The distance of p from the infinite line.
    double distanceToLine(const Location3& p) const;
    // The same distance squared, computed without normalising the offset;
    // never below 0.
    double squaredDistanceToLine(const Location3& p) const;
    // The square root of squaredDistanceToLine.
    double sqrtSquaredDistanceToLine(const Location3& p) const;

    // Moves one end along the line to p's projection; a negative resulting
    // length turns the offset.
    void moveEndTo(int16_t which, const Location3& p);
    // The same; flipped tells whether the resulting length was negative, so
    // that the offset now points the other way.
    void moveEndToChecked(int16_t which, const Location3& p, bool& flipped);
    // Lengthens the segment at one end.
    void extendBy(int16_t which, double amount);

    // The part of this segment that the other's projection covers; noOverlap
    // is set (and the result runs backwards) when they do not overlap.
    segment3 overlapWith(const segment3& other, bool& noOverlap) const;
    // The overlap's length, or minus the gap between them.
    double signedOverlapLength(const segment3& other) const;
    // The point of this line that matches the other line in the two
    // coordinates that separate them best (for skew lines, not a true
    // crossing). failed is set, and (0, 0, 0) answered, for parallel lines.
    Location3 intersectLines(const segment3& other, bool& failed) const;

    // The offset as a normalised Vector3 from the same start.
    pvector3 toPvector3() const;

    // As a plane: turns the normal so that p lies on its positive side.
    void orientTowards(const Location3& p);
    // The signed distance of p from the plane through this line that contains
    // the direction w; normal receives that plane's unit normal.
    double signedDistanceFromPlaneThrough(const Location3& w, const Location3& p, Location3& normal) const;
    // As a plane: the three vertices of a face lying in it, the start first,
    // ordered counter-clockwise seen from the side the normal points to (the
    // face's Newell normal is the unit normal). Nothing for a zero normal.
    std::optional<std::array<Location3, 3>> makeFace() const;

    // Stream form: the offset, then the start (six doubles).
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

private:
    Location3 unitOffset() const { return mOffset.normalized(); }
    // The projections of the other's ends on this line, in ascending order.
    void projectEnds(const segment3& other, double& low, double& high) const;

    Location3 mOffset;
    Location3 mStart;
};

// p mirrored in the plane.
Location3 mirrorPointInPlane(const Location3& p, const segment3& plane);
// The crossing of a line with a plane (normal n through the plane's point).
// parallel is set, and the plane's point answered, when n . direction is
// exactly 0.
Location3 intersectLineWithPlane(const segment3& plane, const segment3& line, bool& parallel);
// The crossing of a line with the plane n . x = d (n taken as a unit
// normal); parallel is set, and the line's point answered, when the line runs
// parallel to the plane within 1000 units of the last place.
Location3 intersectLineWithPlaneEq(const segment3& line, const Location3& n, double d, bool& parallel);
// The line where the planes n1 . x = d1 and n2 . x = d2 meet (normals taken
// as unit): a point of it as the start and its unit direction as the offset.
// Parallel planes, and planes with a zero normal, give the all-zero record.
segment3 intersectPlanes(const Location3& n1, double d1, const Location3& n2, double d2);
// The plane through p that bisects the angle between directions a and b
// (the mitre plane where a path bends from a to b): its normal runs along
// unit a - unit b. Directions pointing the same way give the plane
// perpendicular to them; opposite directions the plane perpendicular to a.
segment3 bisectingPlane(const Location3& a, const Location3& b, const Location3& p);
