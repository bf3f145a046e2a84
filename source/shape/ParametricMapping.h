#pragma once
// How the plan coordinates of geometry lying on a surface correspond to the
// surface's own (u, v) parameters. The base mapping is the identity (plan x
// and y are u and v); ParametricTransform applies an affine map and its
// inverse. Both turn a plan edge (a Line or a cirArc) into a parameter curve
// and back: a parameter curve runs from the edge's END to its START, and an
// edge made back from a curve runs from the curve's last parameter to its
// first. Wires, faces and curve sampling on surfaces rely on that sense.
#include <Geom2d_Curve.hxx>
#include <gp_GTrsf2d.hxx>

#include <memory>

#include "foundation/Location2.h"
#include "foundation/Location3.h"

class Line;

class ParametricMapping {
public:
    virtual ~ParametricMapping() = default;

    virtual std::shared_ptr<ParametricMapping> clone() const;
    // The base mapping is the same as any other of its exact type.
    virtual bool isSame(const ParametricMapping& other) const;
    // Plan point to (u, v), given as x = u, y = v.
    virtual Location2 toParameters(const Location2& plan) const;
    virtual Location2 fromParameters(double u, double v) const;
    // A plan direction as a unit direction in parameters; a zero direction
    // raises Standard_ConstructionError.
    virtual Location2 toParameterDirection(const Location2& direction) const;
    virtual double uScale() const { return 1.0; }
    virtual double vScale() const { return 1.0; }
    // Moves the plan origin by the offset, so that a plan point moved by it
    // keeps its parameters; the identity ignores it.
    virtual void shiftOrigin(const Location2& offset);

    // The plan edge as a parameter curve over [first, last], running from
    // the edge's end to its start.
    virtual Handle(Geom2d_Curve) makePCurve(const Line& edge, double& first, double& last) const;
    // A new plan edge (a Line, or a cirArc for a circle under equal scales)
    // from the curve's point at last to its point at first.
    std::unique_ptr<Line> makePlanEdge(const Handle(Geom2d_Curve)& curve, double first, double last) const;
};

// An affine map of the plan onto the parameters, kept with its inverse.
class ParametricTransform : public ParametricMapping {
public:
    ParametricTransform() = default;

    std::shared_ptr<ParametricMapping> clone() const override;
    // Another transform with exactly the same coefficients and translations
    // both ways.
    bool isSame(const ParametricMapping& other) const override;
    Location2 toParameters(const Location2& plan) const override;
    Location2 fromParameters(double u, double v) const override;
    Location2 toParameterDirection(const Location2& direction) const override;
    // The axis scales of the forward map; off-diagonal terms are not seen.
    double uScale() const override;
    double vScale() const override;
    void shiftOrigin(const Location2& offset) override;

    // Plan to parameters; the inverse follows.
    void setTransform(const gp_GTrsf2d& forward);
    const gp_GTrsf2d& getForward() const { return mForward; }

private:
    gp_GTrsf2d mForward;
    gp_GTrsf2d mInverse;
};

// The extrusion of a circle of radius r (unit axis a) along a unit direction
// d, unrolled for curved roofs whose generators slant: u is the angle round
// the circle, v the distance along the extrusion. b = r |d . a| and c =
// sqrt(r^2 - b^2), negative when d runs against a. Plan points are its
// parameters (the base's toParameters).
class ShearedCylinderMapping : public ParametricMapping {
public:
    ShearedCylinderMapping(double radius, const Location3& circleAxis, const Location3& extrusionDirection);

    std::shared_ptr<ParametricMapping> clone() const override;
    // (s, t): s the length round the ellipse (r cos θ, b sin θ) from θ = 0
    // up to u taken modulo a full turn, in chords of a 32nd of a turn (the
    // last one shorter), and t = v + c sin u.
    Location2 fromParameters(double u, double v) const override;

    double getRadius() const { return mRadius; }
    double getB() const { return mB; }
    double getC() const { return mC; }

private:
    double mRadius;
    double mB;
    double mC;
};
