#pragma once
// A point tied to a parametric surface: it may know its parametric location
// (u, v), its 3D location, or both, and derives the one it lacks through the
// surface. Asking for something that cannot be derived throws a runtime error
// naming the missing member.
#include <memory>
#include <optional>

#include "foundation/Location2.h"
#include "foundation/Location3.h"

// What a point needs of the surface it lies on: evaluation at a parametric
// location and the surface's own mapping of a 3D point to its parameters.
// The parametric solids implement it for their surfaces.
class ParametricSurface {
public:
    virtual ~ParametricSurface() = default;
    // The 3D point at (u, v), given as x = u, y = v.
    virtual Location3 evaluate(const Location2& parametric) const = 0;
    // The parameters (u, v) of a 3D point of the surface.
    virtual Location2 parametersOf(const Location3& point) const = 0;
};

class PointOnSurface {
public:
    PointOnSurface() = default;
    PointOnSurface(std::shared_ptr<const ParametricSurface> surface, const Location2& parametric)
        : mSurface(std::move(surface)), mParametric(parametric)
    {
    }
    PointOnSurface(std::shared_ptr<const ParametricSurface> surface, const Location3& location)
        : mSurface(std::move(surface)), m3DLoc(location)
    {
    }

    // A point that knows both locations (a point found on the surface).
    PointOnSurface(std::shared_ptr<const ParametricSurface> surface, const Location2& parametric,
                   const Location3& location)
        : mSurface(std::move(surface)), mParametric(parametric), m3DLoc(location)
    {
    }

    // The surface evaluated at the parametric location; needs both.
    Location3 get3DLocation() const;
    // The 3D location mapped to the surface's parameters; needs both.
    Location2 getParametricLocation() const;
    // The surface the point lies on, shared with the other points on it (two
    // points lie on the same surface when these compare equal).
    const std::shared_ptr<const ParametricSurface>& getSurface() const;

private:
    std::shared_ptr<const ParametricSurface> mSurface;
    std::optional<Location2> mParametric;
    std::optional<Location3> m3DLoc;
};
