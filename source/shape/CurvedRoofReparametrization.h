#pragma once
// The mapping of a curved (barrel) roof plane's surface: u is the angle
// round the cylinder's axis, v the position along the axis in multiples of
// the axis direction. Plan points are lifted to the axis origin's height.
#include "shape/ParametricMapping.h"

class CurvedRoofReparametrization : public ParametricMapping {
public:
    // The axis direction (horizontal, not normalised) and origin, the
    // radial direction e1 and the up direction e2 (both unit vectors), and
    // the signed radius (negative for a curve bending the other way).
    CurvedRoofReparametrization(const Location3& axisDirection, const Location3& origin, const Location3& e1,
                                const Location3& e2, double radius);

    std::shared_ptr<ParametricMapping> clone() const override;
    // Any other curved roof mapping, whatever its values.
    bool isSame(const ParametricMapping& other) const override;
    // A point farther than the radius from the axis along e1 maps to u = 0
    // (on the e1 side) or pi.
    Location2 toParameters(const Location2& plan) const override;
    Location2 fromParameters(double u, double v) const override;
    Location2 toParameterDirection(const Location2& direction) const override;
    void shiftOrigin(const Location2& offset) override;
    // A straight edge becomes the curve v = A cos u + B, approximated by a
    // B-spline over [ua, ub] (ua the smaller angle of its ends) running from
    // the image of its end to that of its start; an edge along the axis or
    // square to it, and arcs, are the base mapping's.
    Handle(Geom2d_Curve) makePCurve(const Line& edge, double& first, double& last) const override;

    const Location3& getOrigin() const { return mOrigin; }
    double getRadius() const { return mRadius; }

private:
    Location3 mAxisDirection;
    Location3 mOrigin;
    Location3 mE1;
    Location3 mE2;
    double mRadius;
};
