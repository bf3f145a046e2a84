#pragma once
// A box in space given as a corner and its three edge vectors: the frame
// every plan object reports for 3D editing, the parameters of the box
// solid, and the accumulator of oriented extents of a selection. Its six
// sides are named by side handles.
#include <cstdint>

#include "foundation/Location3.h"
#include "foundation/pvector.h"
#include "model/HandleSide.h"

class BoundingBox;
class baseIOStream;
class drawingContext;
class transform3;

// A point or vector as three little-endian doubles.
Location3 readLocation3(baseIOStream& stream);
// The turn of OrientedBox3::turnedTo, about the origin.
transform3 turnOfAngles(double azimuth, double elevation, double roll);
void writeLocation3(baseIOStream& stream, const Location3& p);

// Side codes: -X 0, +X 1, +Y 2, -Y 3, none 4, +Z 7, -Z 8. The handles
// stand for the sides as an object faced from the front sees them: Right
// is -X, Left +X, Back +Y, Front -Y, Top +Z, Bottom -Z.
constexpr int32_t kBoxSideNone = 4;
// The handle of a side code; None for codes that name no side.
HandleSide boxSideHandle(int32_t code);
// The code of a handle; kBoxSideNone for None.
int32_t boxSideCode(HandleSide side);
// The side that lies across an edge (0 left, 1 top, 2 right, 3 bottom) of
// a side, in the side's own face coordinates.
HandleSide adjacentBoxSide(HandleSide side, int32_t edge);

struct OrientedBox3 {
    // The corner the three edges start from.
    Location3 origin;
    // The width, depth and height edges; each vector's magnitude is the
    // box's size along it. They need not be unit nor orthogonal.
    Location3 x;
    Location3 y;
    Location3 z;

    // Origin, x, y and z, three doubles each: 96 bytes.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    Location3 getCenter() const { return origin + (x + y + z).scaled(0.5); }
    // Extends an axis-aligned box by the eight corners.
    void addCornersTo(BoundingBox& box) const;
    // The frame of an axis-aligned box; false, and the frame unchanged,
    // when the box was never extended.
    bool setFromBounds(const BoundingBox& box);

    void translate(const Location3& offset) { origin = origin + offset; }
    // The origin through the whole transform, the edges through its linear
    // part.
    void transform(const transform3& t);
    // Componentwise about the centre, edges by the same factors.
    void scaleAbout(const Location3& centre, const Location3& factors);
    // Reflects the frame in the plane of the normal through the point; the
    // width and depth edges change places so that the frame stays
    // right-handed and spans the mirrored box.
    void mirror(const Location3& normal, const Location3& point);

    // The twelve edges as seen from above; edges offset by an edge the line
    // of sight runs along, or of no length, are left out so that no line is
    // drawn twice.
    void draw(drawingContext& context) const;

    // Grows the box along its own edge directions until it holds the point.
    void extendToInclude(const Location3& point);
    // Extends the accumulator by the eight corners; with initialise, the
    // accumulator is first moved to this box's centre.
    void addExtentTo(OrientedBox3& accumulator, bool initialise) const;

    // Azimuth of the width edge in the ground plane, its elevation from it
    // and the roll of the depth edge about it (radians).
    void getAngles(double& azimuth, double& elevation, double& roll) const;
    // The frame with its edges' lengths, turned about its origin corner: the
    // width edge to the azimuth in the ground plane and raised by the
    // elevation, the depth edge rolled about it. The edges come out square
    // to each other and right-handed.
    OrientedBox3 turnedTo(double azimuth, double elevation, double roll) const;

    // The side an outward direction points to: the first of x, y, z whose
    // unit edge makes a dot product beyond 1/sqrt(3) with it.
    int32_t sideCodeOf(const Location3& direction) const;
    HandleSide sideHandleOf(const Location3& direction) const { return boxSideHandle(sideCodeOf(direction)); }

    // Edge `index` of a side in the side's own face coordinates: the side
    // is the rectangle [0, p] x [0, q], p along its u direction and q along
    // v. Edge 0 runs up from (0, 0), 1 along the top from (0, q), 2 down
    // from (p, q), 3 back from (p, 0); any other index is edge 0. A handle
    // that names no side gives the edges of the unit square.
    pvector getSideEdge(HandleSide side, int32_t index) const;
    // The side as a corner and two edge vectors, as it is highlighted;
    // false for None.
    bool getSideFace(HandleSide side, Location3& corner, Location3& first, Location3& second) const;
};
