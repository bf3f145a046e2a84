#pragma once
// A 3D segment given by its two end points, the start then the end: the
// geometric part of a 3D polyline's path segments.
#include "foundation/Location3.h"

class BoundingBox;
class segment3;
class transform3;
class baseIOStream;

class endPoints3 {
public:
    constexpr endPoints3() = default;
    constexpr endPoints3(const Location3& start, const Location3& end) : mStart(start), mEnd(end) {}

    const Location3& getStart() const { return mStart; }
    const Location3& getEnd() const { return mEnd; }

    // Both points exactly equal.
    bool operator==(const endPoints3& other) const
    {
        return mStart.x == other.mStart.x && mStart.y == other.mStart.y && mStart.z == other.mStart.z &&
               mEnd.x == other.mEnd.x && mEnd.y == other.mEnd.y && mEnd.z == other.mEnd.z;
    }

    double getLength() const { return mStart.distanceTo(mEnd); }
    // The distance from p to the segment: to the nearer end when p's
    // projection falls outside it, else to the line.
    double distanceTo(const Location3& p) const;
    // Exchanges the two points.
    void reverse();

    void translate(const Location3& p);
    void transformBy(const transform3& t);
    void scaleAbout(const Location3& centre, const Location3& factors);
    void mirrorInPlane(const segment3& plane);
    // Extends the box by both points.
    void addToBoundingBox(BoundingBox& box) const;

    // Stream form: the start, then the end (six doubles).
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

private:
    Location3 mStart;
    Location3 mEnd;
};
