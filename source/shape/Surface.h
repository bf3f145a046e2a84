#pragma once
// A surface that editing and snapping work on: the plan's horizontal plane,
// or a face of an object edited in a 3D view. A point of a plane has
// parameters (u, v) along its two axes from its origin. The face of a curved
// wall is an upright cylinder: u is the place along the wall its radius
// through the point names, v the height.
#include <memory>
#include <optional>

#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/PointOnSurface.h"

class Surface : public ParametricSurface {
public:
    // The horizontal plane through the origin, u along x and v along y.
    Surface();
    // The plane through origin spanned by the two axes (not parallel).
    Surface(const Location3& origin, const Location3& uAxis, const Location3& vAxis);
    // The upright cylinder of the radius about the vertical axis through
    // axisPoint (its height the height of v = 0), trimmed to u in
    // [0, length]: u = 0 lies at startAngle (radians, counter-clockwise from
    // +x), and u grows by perRadian for each radian turned the way turning
    // (+1 counter-clockwise, -1 clockwise) says. Its normal (du x dv) looks
    // out of the circle when it turns counter-clockwise, into it otherwise.
    // It is seen from outside the circle (a wall's convex face) or from
    // inside it (a concave face).
    static Surface cylinder(const Location3& axisPoint, double radius, double startAngle, double turning,
                            double perRadian, double length, bool seenFromOutside);
    Surface(const Surface&) = default;
    Surface& operator=(const Surface&) = default;
    ~Surface() override = default;

    // The 3D point at parameters (u, v).
    Location3 getPoint(const Location2& parameters) const;
    // The parameters of a 3D point; a point off the plane gives those of its
    // foot on the plane, a point off a cylinder those of the cylinder's point
    // on its radius (the angles opposite the middle of the trimmed span
    // split between its two ends).
    Location2 toParameterPoint(const Location3& point) const;
    // The unit normal (u axis x v axis); a cylinder's at the middle of its
    // trimmed span.
    Location3 getNormal() const;
    // The unit normal at the parameters (a plane's is everywhere the same).
    Location3 getNormalAt(const Location2& parameters) const;
    // Where the line through start along direction meets the plane (either
    // side of start); nothing when the line runs parallel to it. Of a
    // cylinder's two crossings one ahead of start is taken before one behind,
    // then the one where the line meets the side the cylinder is seen from
    // (entering the circle for a cylinder seen from outside, leaving it for
    // one seen from inside), then the nearer; a line that passes the
    // cylinder by gives its point nearest the axis; nothing for a line along
    // the axis.
    std::optional<Location2> intersectRay(const Location3& start, const Location3& direction) const;

    bool isCylinder() const { return mCylinder; }
    // The longest step in u over which the straight piece between two
    // points of the surface stays within the tolerance of it: unbounded
    // (infinity) on a plane.
    double getStepWithin(double tolerance) const;
    // A cylinder's axis direction (up); a plane's normal.
    Location3 getAxis() const;

    Location3 evaluate(const Location2& parametric) const override { return getPoint(parametric); }
    Location2 parametersOf(const Location3& point) const override { return toParameterPoint(point); }

    // The same plane (or cylinder) with the same parameters.
    bool operator==(const Surface& other) const;

    // One shared horizontal plane through the origin, made on first use.
    static const std::shared_ptr<const Surface>& sharedDefault();

private:
    Location3 mOrigin;
    Location3 mUAxis{1.0, 0.0, 0.0};
    Location3 mVAxis{0.0, 1.0, 0.0};
    // A cylinder: mOrigin the axis point, the rest as cylinder() says.
    bool mCylinder = false;
    double mRadius = 0.0;
    double mStartAngle = 0.0;
    double mTurning = 1.0;
    double mPerRadian = 1.0;
    double mLength = 0.0;
    bool mSeenFromOutside = true;
};

// Whether two surfaces are one: the same object, or equal planes or
// cylinders.
bool sameSurface(const std::shared_ptr<const Surface>& a, const std::shared_ptr<const Surface>& b);
