#pragma once
// A 3D segment as a start point and a lazily normalised Vector3: the 3D
// counterpart of pvector. Its end is start + direction * length. Ends are
// named by STARTV (0) and ENDV (1). Operations that need the unit direction
// normalise the vector in place first, which is why they are not const.
#include <cstdint>

#include "foundation/Location3.h"
#include "foundation/Vector3.h"
#include "foundation/pvector.h"

class baseIOStream;

class pvector3 {
public:
    // All zero.
    constexpr pvector3() = default;
    // From one point to the other, normalised.
    pvector3(const Location3& from, const Location3& to);
    pvector3(const Location3& start, const Vector3& vector) : mVector(vector), mStart(start) {}

    // A plan segment lifted to height z: its direction and length (marked
    // normalised) from the given start.
    static pvector3 fromPvector(const pvector& p, double z);
    // The start's x and y with the horizontal part of the vector.
    pvector toPvector() const;

    const Location3& getStart() const { return mStart; }
    const Vector3& getVector() const { return mVector; }

    // The start, or start + direction * length.
    Location3 getEndPoint(int16_t which) const { return which == ENDV ? mStart + mVector : mStart; }
    // The point at a distance from the start, or back from the end for ENDV.
    Location3 getPointAlong(double distance, int16_t which);
    // The signed distance of p's projection from the start, or from the end
    // back towards the start for ENDV.
    double distanceAlong(const Location3& p, int16_t which);
    // The distance of p from the infinite line.
    double distanceToLine(const Location3& p);
    // Start at the old end, the direction negated, the same length.
    pvector3 getReversed() const;
    // Moves one end along the line to p's projection; a resulting negative
    // length is kept as it is.
    void moveEndTo(int16_t which, const Location3& p);
    // Lengthens the segment at one end.
    void extendBy(int16_t which, double amount);

    // The crossing of the infinite line with the plane n . x = d (n taken as
    // a unit normal). When the line runs parallel to the plane (|cosine| below
    // 0.0001) parallel is set and the start is answered. The segment is
    // expected to be normalised already; when it is not, a failed check is
    // reported and the crossing is still computed.
    Location3 intersectPlane(const Location3& normal, double d, bool& parallel);
    // The part of this segment that the other's projection covers; noOverlap
    // is set (and the result runs backwards) when they do not overlap.
    pvector3 overlapWith(const pvector3& other, bool& noOverlap);
    // The point of this line that matches the other line in the two
    // coordinates that separate them best (for skew lines, not a true
    // crossing). failed is set, and (0, 0, 0) answered, for parallel lines.
    Location3 intersectLines(const pvector3& other, bool& failed);

    // The Vector3, then the start: doubles from version 1414 on, floats before.
    void read(baseIOStream& stream);

    // --- Edges of swept shapes --------------------------------------------------------
    // The direction and the length negated: the same end points, a negative
    // length marking an edge whose end lies behind its start.
    void flip() { mVector.negateAll(); }

private:
    Location3 unitDirection()
    {
        mVector.ensureNormalized();
        return {mVector.dx, mVector.dy, mVector.dz};
    }

    Vector3 mVector;
    Location3 mStart;
};

// The point where the line of the positioned vector meets the plane through
// the point with the given normal. A normal that is not marked as a unit
// vector is reported as a failed check (unless it has no length) and is then
// used as a unit normal. A line along the plane meets it nowhere: its start
// is answered.
Location3 planeLineIntersection(const Vector3& normal, const Location3& point, const pvector3& line);
