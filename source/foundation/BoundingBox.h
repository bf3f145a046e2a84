#pragma once
// An axis-aligned box. A box of kind kAllAxes tracks x, y and z; any other
// kind tracks x and y only (its z bounds are carried but not required). A new
// box is empty: every minimum at +DBL_MAX and every maximum at -DBL_MAX, so
// that the first point extended by sets both bounds.
#include <array>
#include <cfloat>
#include <cstdint>

#include "foundation/Location3.h"

class Location2;
class genTrans;
class pvector;
struct TwoThreeTrans;

class BoundingBox {
public:
    static constexpr int32_t kAllAxes = 2;

    explicit BoundingBox(int32_t boxKind = kAllAxes, uint8_t ownerFlag1 = 0, uint8_t ownerFlag2 = 0)
        : kind(boxKind), flag1(ownerFlag1), flag2(ownerFlag2)
    {
    }

    // True when every tracked bound has been set.
    bool isValid() const;

    void extendXY(const Location2& p);
    void extendPoint(const Location3& p);
    void extendBox(const BoundingBox& other);
    // Both ends of the segment, in x and y.
    void extendSegment(const pvector& segment);
    // The circle's points at both angles and each of its four axis points
    // whose angle, shifted by whole turns, falls between them (radians,
    // fromAngle up to toAngle).
    void extendArc(double fromAngle, double toAngle, const Location2& centre, double radius);

    // Every minimum minus d, every maximum plus d.
    void inflate(double d);
    // Both bounds of each axis plus the point's component.
    void translate(const Location3& p);

    // False only when the two are apart in x or in y; touching counts as
    // overlapping.
    bool overlapsXY(const BoundingBox& other) const
    {
        return !(other.maxX < minX || maxX < other.minX || other.maxY < minY || maxY < other.minY);
    }

    // The kind and the six bounds exactly equal; the owner's flags take no part.
    bool operator==(const BoundingBox& other) const
    {
        return kind == other.kind && minX == other.minX && maxX == other.maxX && minY == other.minY &&
               maxY == other.maxY && minZ == other.minZ && maxZ == other.maxZ;
    }

    // The eight corners, x varying fastest, then y, then z.
    std::array<Location3, 8> getCorners() const;

    // The two bytes the owner keeps with the box: one it reads, one it writes.
    uint8_t getFlag1() const { return flag1; }
    void setFlag2(uint8_t value) { flag2 = value; }

    // --- Circles, 3D overlap and device rectangles ------------------------------------
    // The circle's four axis points centre +- (|r|, 0) and centre +- (0, |r|).
    void extendCircle(const Location2& centre, double radius);
    // False only when the two are apart along one of the three axes;
    // touching counts as overlapping.
    bool overlaps(const BoundingBox& other) const
    {
        return overlapsXY(other) && !(other.maxZ < minZ || maxZ < other.minZ);
    }
    // The device rectangle (left, top, right, bottom) around the box's
    // corners: the four plan corners through the 2D transform when the view
    // is 2D only or the box is a plan box, else the eight corners through the
    // 3D projection; one unit larger on the right and bottom unless the
    // transform's exact-bounds byte is set. Nothing is written for a box
    // without extent.
    void toDeviceRect(double rect[4], const TwoThreeTrans& trans) const;

    double minX = DBL_MAX;
    double maxX = -DBL_MAX;
    double minY = DBL_MAX;
    double maxY = -DBL_MAX;
    double minZ = DBL_MAX;
    double maxZ = -DBL_MAX;
    int32_t kind = kAllAxes;
    uint8_t flag1 = 0;
    uint8_t flag2 = 0;
};

// The box mapped through a transform: the box around the images of its
// corners (four in 2D, eight with z), of the same kind.
BoundingBox mapBox(const BoundingBox& box, const genTrans& mapping);
