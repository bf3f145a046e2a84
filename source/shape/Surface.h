#pragma once
// A surface on which plan geometry lies: the plan's horizontal plane, a
// face of an object edited in a 3D view, a roof plane or the face of a
// curved wall. It couples a kernel surface with a ParametricMapping that
// turns plan points (Location2) into the surface's (u, v) parameters and
// back, and with the angular deflection used when curves on it are sampled.
// Copies are deep: they never share geometry or mapping.
//
// The kernel types are only named here, so that including this header does
// not pull the kernel into every editing file; callers that reach the
// geometry include its headers themselves.
#include <memory>
#include <optional>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/PointOnSurface.h"

namespace opencascade {
template <class T>
class handle;
}
class Geom_Surface;
class Geom2d_Curve;
class Line;
class ParametricMapping;
class segment3;

class Surface : public ParametricSurface {
public:
    // The horizontal plane through the origin, u along x and v along y.
    Surface();
    // The kernel surface with the identity mapping; a null handle is refused
    // with a runtime error.
    explicit Surface(const opencascade::handle<Geom_Surface>& surface);
    // The plane through origin spanned by the two axes (not parallel): plan
    // point (a, b) lies at origin + a uAxis + b vAxis, whatever the axes'
    // lengths and angle.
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
    // The plane through origin with the unit normal and x direction; plan
    // points are its own parameters.
    static Surface makePlane(const Location3& origin, const Location3& normal, const Location3& xDirection);

    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    // Takes the other's parts, giving it these in exchange.
    Surface& operator=(Surface&& other) noexcept;
    ~Surface() override;

    // --- The parts ------------------------------------------------------------
    const opencascade::handle<Geom_Surface>& getSurface() const;
    // Replaces the geometry only; a null handle is refused.
    void setSurface(const opencascade::handle<Geom_Surface>& surface);
    // The geometry, or the surface a rectangular trim was cut from.
    opencascade::handle<Geom_Surface> getBasisSurface() const;
    const ParametricMapping& getMapping() const { return *mMapping; }
    // Installs the mapping, shared with the caller from then on.
    void setMapping(std::shared_ptr<ParametricMapping> mapping);
    double getAngularDeflection() const { return mAngularDeflection; }
    void setAngularDeflection(double angle) { mAngularDeflection = angle; }

    // --- Mapping and evaluation -------------------------------------------------
    Location2 toParameters(const Location2& plan) const;
    Location2 fromParameters(double u, double v) const;
    // The 3D point at a plan point.
    Location3 getPoint(const Location2& plan) const;
    // The unit normal (du x dv) at a plan point; zero at a singular point.
    Location3 getNormal(const Location2& plan) const;
    Location3 getNormalAt(const Location2& plan) const { return getNormal(plan); }
    // The unit normal where the surface's bounds have their middle (or at
    // parameter 0 along an unbounded direction): a plane's everywhere, a
    // trimmed cylinder's at the middle of its span.
    Location3 getNormal() const;
    // A plan direction at a plan point as a 3D direction along the surface.
    Location3 getDirection(const Location2& plan, const Location2& direction) const;
    // Brings periodic parameters into the bounds; whether (u, v) lies on
    // the surface.
    bool normalizeParameters(double& u, double& v) const;
    // The parameters of the surface's point nearest a 3D point.
    Location2 projectToParameters(const Location3& point) const;
    // The plan point of the surface's point nearest a 3D point. On a
    // bounded span of a periodic surface the parameter is taken within half
    // a period of the span's middle, so that points beyond either end of a
    // curved wall's face give plan points beyond that end.
    Location2 toParameterPoint(const Location3& point) const;
    // The plan point where the ray (its start, its offset the direction)
    // first meets the surface; missed and (0, 0) when it does not. With
    // forwardOnly hits behind the start do not count; without it the
    // smallest signed distance wins.
    Location2 intersectRay(const segment3& ray, bool& missed, bool forwardOnly) const;
    // Where the line through start along direction meets the plane (either
    // side of start); nothing when the line runs parallel to it. Of a
    // cylinder's two crossings one ahead of start is taken before one behind,
    // then the one where the line meets the side the cylinder is seen from
    // (entering the circle for a cylinder seen from outside, leaving it for
    // one seen from inside), then the nearer; a line that passes the
    // cylinder by gives its point nearest the axis; nothing for a line along
    // the axis. Other surfaces take the nearest crossing either side.
    std::optional<Location2> intersectRay(const Location3& start, const Location3& direction) const;
    // Moves the geometry; the mapping moves its plan origin along.
    void translate(const Location3& offset);
    // Same mapping and deflection; the geometries are not compared.
    bool hasSameParameterization(const Surface& other) const;

    // --- Curves on the surface ----------------------------------------------------
    opencascade::handle<Geom2d_Curve> makePCurve(const Line& edge, double& first, double& last) const;
    std::unique_ptr<Line> makePlanEdge(const opencascade::handle<Geom2d_Curve>& curve, double first,
                                       double last) const;
    // Appends the 3D points of the plan edge on the surface, from its start
    // to its end, within the deflection: a straight edge on a plane gives
    // its two ends.
    void sampleCurve(const Line& edge, double deflection, std::vector<Location3>& points) const;

    // --- Editing helpers ------------------------------------------------------------
    bool isCylinder() const;
    // The longest step in u over which the straight piece between two
    // points of the surface stays within the tolerance of it: unbounded
    // (infinity) but on a cylinder.
    double getStepWithin(double tolerance) const;
    // A cylinder's axis direction; a plane's normal.
    Location3 getAxis() const;

    Location3 evaluate(const Location2& parametric) const override { return getPoint(parametric); }
    Location2 parametersOf(const Location3& point) const override { return toParameterPoint(point); }

    // The same geometry (planes and cylinders by value, other surfaces by
    // identity), mapping, deflection and side seen from.
    bool operator==(const Surface& other) const;

    // One shared horizontal plane through the origin, made on first use.
    static const std::shared_ptr<const Surface>& sharedDefault();

private:
    struct Geometry;
    std::unique_ptr<Geometry> mGeometry;
    std::shared_ptr<ParametricMapping> mMapping;
    double mAngularDeflection;
    // Which side of a cylinder a view meets first.
    bool mSeenFromOutside = true;
};

// The surface a rectangular trim was cut from (through nested trims), else
// the surface itself.
opencascade::handle<Geom_Surface> basisSurfaceOf(const opencascade::handle<Geom_Surface>& surface);

// Whether two surfaces are one: the same object, or equal planes or
// cylinders.
bool sameSurface(const std::shared_ptr<const Surface>& a, const std::shared_ptr<const Surface>& b);
