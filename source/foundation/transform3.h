#pragma once
// The 3D homogeneous transform of the 3D views, cameras, extrusions and
// solids: a 4x4 row-major matrix applied to column vectors (x, y, z, 1), with
// the scale factors that were applied beside it. The fourth row is
// (0, 0, 0, 1) for affine transforms and something else for projections.
// It is also a plan object, so that the object stream can store it.
#include <array>
#include <cstdint>

#include "foundation/Location3.h"
#include "foundation/TransformTypes.h"
#include "model/lobject.h"

class transform;
class baseIOStream;
class gp_Trsf;
class segment3;

class transform3 : public lobject {
public:
    static constexpr int16_t kTypeNumber = 82;

    // The axis kinds of rotate.
    static constexpr int16_t kAxisX = 0;
    static constexpr int16_t kAxisY = 1;
    static constexpr int16_t kAxisZ = 2;

    // The identity, scales 1.
    transform3() = default;
    transform3(const transform3&) = default;
    transform3& operator=(const transform3&) = default;
    ~transform3() override = default;
    // Embeds a 2D transform: its x and y rows and columns go to rows and
    // columns 0 and 1, its translation column and third row to column and
    // row 3; z stays untouched.
    explicit transform3(const ::transform& t);

    int16_t which() const override { return kTypeNumber; }

    void setIdentity();
    // The sixteen values row by row; the scales are not touched.
    void setMatrix(const std::array<double, 16>& values);
    double get(int row, int column) const { return m[row][column]; }

    Location3 getTranslation() const { return {m[0][3], m[1][3], m[2][3]}; }
    // The four sums row_i . (x, y, z, 1).
    std::array<double, 4> mapHomogeneous(const Location3& p) const;
    // The homogeneous image divided by w; w exactly 0 gives (0, 0, 0).
    Location3 transformPoint(const Location3& p) const;
    // Through the upper-left 3x3 part only.
    Location3 transformVector(const Location3& v) const;
    // The start by transformPoint, the offset by transformVector.
    segment3 transformSegment(const segment3& s) const;
    // A plane (its point as the start, its normal as the offset): the point by
    // transformPoint; the normal by the 3x3 part of the inverse of the
    // transposed matrix.
    segment3 transformPlane(const segment3& plane) const;

    // Scales rows 0, 1, 2 (scaling after the transform) and the stored scales.
    void scale(double a, double b, double c);
    using lobject::scale;
    // This becomes R . this, the rotation applied after the transform. Axis
    // kinds other than kAxisX, kAxisY, kAxisZ do nothing.
    void rotate(int16_t axisKind, double radians);
    void rotateDegrees(int16_t axisKind, double degrees);

    // The rotation about a direction through the origin (Rodrigues). An
    // all-zero axis gives the identity with scales 1; otherwise the scales are
    // kept.
    void setRotationAboutAxis(const Location3& axis, double radians);
    // The rotation turning direction a onto direction b.
    void setRotationBetween(const Location3& a, const Location3& b);
    // The rotation about the axis that turns the part of `from` perpendicular
    // to it onto that part of `to`; nothing when they already agree or when
    // either part is zero.
    void setTwistAbout(const Location3& axis, const Location3& from, const Location3& to);

    // Inverts in place; the scales become their reciprocals. A singular matrix
    // is reported as an internal error and left as it is (false).
    bool invert();
    // An inverted copy; a singular matrix gives the uninverted copy.
    transform3 makeInverse() const;
    // A copy with rows and columns exchanged.
    transform3 makeTransposed() const;
    // The scales and the sixteen values equal within 100 units of the last place.
    bool isEqual(const transform3& other) const;

    // Fills an OpenCASCADE transformation with the first three rows. False
    // (trsf unchanged) when OpenCASCADE refuses the matrix.
    bool toOcctTransform(gp_Trsf& trsf) const;

    // Stream form: the object part (empty in current streams), the sixteen
    // values row by row, then the three scales, all doubles (152 bytes). Older
    // forms are read as their version stored them.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    double xscale = 1.0;
    double yscale = 1.0;
    double zscale = 1.0;

private:
    double m[4][4] = {{1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}};
};

// The 4x4 product a . b (b applied first); scales multiplied componentwise.
transform3 operator*(const transform3& a, const transform3& b);

transform3 makeTranslation3(const Location3& p);
// The diagonal (px, py, pz, 1); the stored scales stay 1.
transform3 makeScale3(const Location3& p);
// The right-handed rotations about the axes.
transform3 makeRotationX3(double radians);
transform3 makeRotationY3(double radians);
transform3 makeRotationZ3(double radians);
// The rotation about an axis through a centre; the identity for a zero angle
// or a zero axis.
transform3 makeRotationAbout3(const Location3& centre, const Location3& axis, double radians);
// Turns the source line onto the target line's direction, twists the source
// direction onto the target direction about it, then moves by the difference
// of the two line points (the lines' starts). The rotations act about the
// origin.
void makeAlignment3(const segment3& sourceLine, const Location3& sourceDirection, const segment3& targetLine,
                    const Location3& targetDirection, transform3& out);
// Parallel and perspective projections over rect = {left, top, right, bottom}
// from nearDistance to farDistance; the identity for degenerate boxes.
transform3 makeOrtho3(const DoubleRect& rect, double nearDistance, double farDistance);
transform3 makeFrustum3(const DoubleRect& rect, double nearDistance, double farDistance);
// The camera matrix of an eye looking at a target with an up direction.
transform3 makeLookAt3(const Location3& eye, const Location3& target, const Location3& up);
