#pragma once
// A flat surface that editing and snapping work on: the plan's horizontal
// plane, or a face of an object edited in a 3D view. A point of the surface
// has parameters (u, v) along its two axes from its origin.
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
    Surface(const Surface&) = default;
    Surface& operator=(const Surface&) = default;
    ~Surface() override = default;

    // The 3D point at parameters (u, v).
    Location3 getPoint(const Location2& parameters) const;
    // The parameters of a 3D point; a point off the plane gives those of its
    // foot on the plane.
    Location2 toParameterPoint(const Location3& point) const;
    // The unit normal (u axis x v axis).
    Location3 getNormal() const;
    // Where the line through start along direction meets the plane (either
    // side of start); nothing when the line runs parallel to it.
    std::optional<Location2> intersectRay(const Location3& start, const Location3& direction) const;

    Location3 evaluate(const Location2& parametric) const override { return getPoint(parametric); }
    Location2 parametersOf(const Location3& point) const override { return toParameterPoint(point); }

    // The same plane with the same parameters.
    bool operator==(const Surface& other) const;

    // One shared horizontal plane through the origin, made on first use.
    static const std::shared_ptr<const Surface>& sharedDefault();

private:
    Location3 mOrigin;
    Location3 mUAxis{1.0, 0.0, 0.0};
    Location3 mVAxis{0.0, 1.0, 0.0};
};

// Whether two surfaces are one: the same object, or equal planes.
bool sameSurface(const std::shared_ptr<const Surface>& a, const std::shared_ptr<const Surface>& b);
