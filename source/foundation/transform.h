#pragma once
// The 2D affine transform of plan geometry: rotating, mirroring, scaling and
// placing objects, blocks and text. A 3x3 row-major matrix applied to column
// vectors (x, y, 1), and beside it the scale factors that were applied, so that
// code can ask for the scale without decomposing the matrix.
//
// The third row stays (0, 0, 1) in every operation except reading and copying,
// which take it as stored.
#include <cstdint>

#include "foundation/Location2.h"
#include "foundation/Vector2.h"

class pvector;
class transform3;
class baseIOStream;

class transform {
public:
    // The operations of applyOperation.
    static constexpr int16_t kTranslate = 2;
    static constexpr int16_t kScale = 3;
    static constexpr int16_t kRotate = 4;

    // The identity, scales 1.
    constexpr transform() = default;

    void setIdentity();
    // Copies the nine values and both scales.
    void copyValues(const transform& other) { *this = other; }

    // This becomes the inverse of other; the scales become their reciprocals.
    void makeInverse(const transform& other);
    // This becomes first x second: a point mapped by the product is mapped by
    // second, then by first. The scales are multiplied.
    void makeProduct(const transform& first, const transform& second);

    // Composes an operation after the transform: kTranslate by (a, b);
    // kScale by (a, b), where b exactly 0 means b = a; kRotate with a = cos and
    // b = sin of the angle. Other kinds do nothing.
    void applyOperation(int16_t kind, double a, double b);

    // The rotation about a centre by the angle of the given cosine and sine.
    void setRotationAbout(const Location2& centre, double cosine, double sine);
    // Turns from's direction onto to's about from's start, then moves from's
    // start onto to's start.
    void setFromSegments(const pvector& from, const pvector& to);

    // The counter-clockwise rotation in radians; exactly 0 when the matrix is
    // unrotated. Checks that the x scale is not 0.
    double getRotation() const;
    double getRotationDegrees() const;

    Location2 mapPoint(const Location2& p) const
    {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2], m[1][0] * p.x + m[1][1] * p.y + m[1][2]};
    }
    // The vector's image under the linear part. A vector shorter than 1e-7
    // keeps its length and only turns.
    Vector2 mapVector(const Vector2& v) const;
    // The start through mapPoint, the vector through mapVector.
    pvector mapSegment(const pvector& s) const;

    // The x-y part of a 3D transform: its rows and columns 0, 1 and 3.
    void fromTransform3(const transform3& t);

    // Row access: (*this)[row][column].
    double* operator[](int row) { return m[row]; }
    const double* operator[](int row) const { return m[row]; }
    double get(int row, int column) const { return m[row][column]; }

    // Stream form: the nine values row by row, then xscale and yscale (88
    // bytes). A stored NaN scale makes the transform the identity, reported as
    // damaged data.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    double xscale = 1.0;
    double yscale = 1.0;

private:
    double m[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
};

// The identity, for code that needs one to pass.
extern const transform gIdentityTransform;
