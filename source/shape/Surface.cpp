#include "shape/Surface.h"

#include <Adaptor3d_CurveOnSurface.hxx>
#include <ElSLib.hxx>
#include <GCPnts_QuasiUniformDeflection.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <GeomAPI_IntCS.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "foundation/ExpressionFailed.h"
#include "foundation/segment3.h"
#include "shape/ParametricMapping.h"

struct Surface::Geometry {
    Handle(Geom_Surface) surface;
};

namespace {

constexpr double kSurfaceFullTurn = 6.283185307179586;

gp_Pnt toPnt(const Location3& p)
{
    return {p.x, p.y, p.z};
}

Location3 toLocation3(const gp_XYZ& p)
{
    return {p.X(), p.Y(), p.Z()};
}

void refuseNullSurface(const Handle(Geom_Surface)& surface)
{
    checkNotNull(!surface.IsNull(), "!surface.IsNull()", __FILE_NAME__, __LINE__);
}

auto copyOfSurface(const Handle(Geom_Surface)& surface) -> Handle(Geom_Surface)
{
    return Handle(Geom_Surface)::DownCast(surface->Copy());
}

bool sameXYZ(const gp_XYZ& a, const gp_XYZ& b)
{
    return a.X() == b.X() && a.Y() == b.Y() && a.Z() == b.Z();
}

bool sameAx3(const gp_Ax3& a, const gp_Ax3& b)
{
    return sameXYZ(a.Location().XYZ(), b.Location().XYZ()) && sameXYZ(a.Direction().XYZ(), b.Direction().XYZ()) &&
           sameXYZ(a.XDirection().XYZ(), b.XDirection().XYZ()) && sameXYZ(a.YDirection().XYZ(), b.YDirection().XYZ());
}

// Planes and cylinders compare by value (through their trims), any other
// surface only with itself.
bool sameSurfaceGeometry(const Handle(Geom_Surface)& a, const Handle(Geom_Surface)& b)
{
    if (a == b) {
        return true;
    }
    const auto ta = Handle(Geom_RectangularTrimmedSurface)::DownCast(a);
    const auto tb = Handle(Geom_RectangularTrimmedSurface)::DownCast(b);
    if (ta || tb) {
        if (!ta || !tb) {
            return false;
        }
        double a1 = 0, a2 = 0, a3 = 0, a4 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0;
        ta->Bounds(a1, a2, a3, a4);
        tb->Bounds(b1, b2, b3, b4);
        return a1 == b1 && a2 == b2 && a3 == b3 && a4 == b4 && sameSurfaceGeometry(ta->BasisSurface(), tb->BasisSurface());
    }
    const auto pa = Handle(Geom_Plane)::DownCast(a);
    const auto pb = Handle(Geom_Plane)::DownCast(b);
    if (pa && pb) {
        return sameAx3(pa->Position(), pb->Position());
    }
    const auto ca = Handle(Geom_CylindricalSurface)::DownCast(a);
    const auto cb = Handle(Geom_CylindricalSurface)::DownCast(b);
    if (ca && cb) {
        return ca->Radius() == cb->Radius() && sameAx3(ca->Position(), cb->Position());
    }
    return false;
}

// The parameters where the bounds have their middle, 0 along an unbounded
// direction.
void middleParameters(const Handle(Geom_Surface)& surface, double& u, double& v)
{
    double u1 = 0, u2 = 0, v1 = 0, v2 = 0;
    surface->Bounds(u1, u2, v1, v2);
    u = Precision::IsInfinite(u1) || Precision::IsInfinite(u2) ? 0.0 : (u1 + u2) / 2.0;
    v = Precision::IsInfinite(v1) || Precision::IsInfinite(v2) ? 0.0 : (v1 + v2) / 2.0;
}

Location3 normalAtParameters(const Handle(Geom_Surface)& surface, double u, double v)
{
    gp_Pnt p;
    gp_Vec du;
    gp_Vec dv;
    surface->D1(u, v, p, du, dv);
    const gp_Vec n = du.Crossed(dv);
    const double length = n.Magnitude();
    if (!(length > 0.0)) {
        return {};
    }
    return {n.X() / length, n.Y() / length, n.Z() / length};
}

// Brings a periodic value up to lo, then down to hi, by whole periods.
double intoPeriod(double value, double lo, double hi, double period)
{
    if (value < lo) {
        value += std::ceil((lo - value) / period) * period;
        while (value < lo) {
            value += period;
        }
    }
    if (value > hi) {
        value -= std::ceil((value - hi) / period) * period;
        while (value > hi) {
            value -= period;
        }
        // Stepping below the lower end means the bounds are narrower than
        // one period and the value lies in the gap: leave it above.
        if (value < lo) {
            value += period;
        }
    }
    return value;
}

} // namespace

Surface::Surface() : Surface(Handle(Geom_Surface)(new Geom_Plane(gp_Ax3()))) {}

Surface::Surface(const Handle(Geom_Surface)& surface)
    : mGeometry(std::make_unique<Geometry>()), mMapping(std::make_shared<ParametricMapping>()),
      mAngularDeflection(cirArc::kDefaultSegmentAngle)
{
    mGeometry->surface = surface;
    refuseNullSurface(surface);
}

Surface::Surface(const Location3& origin, const Location3& uAxis, const Location3& vAxis) : Surface()
{
    const Location3 normal = uAxis.cross(vAxis);
    if (!(normal.magnitude() > 0.0)) {
        // Axes that span no plane: the horizontal plane through the origin.
        mGeometry->surface = new Geom_Plane(gp_Ax3(toPnt(origin), gp::DZ(), gp::DX()));
        return;
    }
    const gp_Ax3 frame(toPnt(origin), gp_Dir(normal.x, normal.y, normal.z), gp_Dir(uAxis.x, uAxis.y, uAxis.z));
    mGeometry->surface = new Geom_Plane(frame);
    // The plane's own parameters are lengths along its unit x and y; plan
    // (a, b) lies at a uAxis + b vAxis from the origin.
    const gp_XYZ x = frame.XDirection().XYZ();
    const gp_XYZ y = frame.YDirection().XYZ();
    const gp_XYZ u(uAxis.x, uAxis.y, uAxis.z);
    const gp_XYZ v(vAxis.x, vAxis.y, vAxis.z);
    const double a11 = u.Dot(x);
    const double a12 = v.Dot(x);
    const double a21 = u.Dot(y);
    const double a22 = v.Dot(y);
    if (a11 != 1.0 || a12 != 0.0 || a21 != 0.0 || a22 != 1.0) {
        gp_GTrsf2d forward;
        forward.SetValue(1, 1, a11);
        forward.SetValue(1, 2, a12);
        forward.SetValue(2, 1, a21);
        forward.SetValue(2, 2, a22);
        auto transform = std::make_shared<ParametricTransform>();
        transform->setTransform(forward);
        mMapping = std::move(transform);
    }
}

Surface Surface::cylinder(const Location3& axisPoint, double radius, double startAngle, double turning,
                          double perRadian, double length, bool seenFromOutside)
{
    // The kernel cylinder's angle grows counter-clockwise from its x
    // direction; a clockwise one reverses its y direction.
    gp_Ax3 frame(toPnt(axisPoint), gp::DZ(), gp_Dir(std::cos(startAngle), std::sin(startAngle), 0.0));
    if (turning < 0.0) {
        frame.YReverse();
    }
    Handle(Geom_Surface) geometry = new Geom_CylindricalSurface(frame, radius);
    const double span = length / perRadian;
    if (span > 0.0 && span < kSurfaceFullTurn) {
        geometry = new Geom_RectangularTrimmedSurface(geometry, 0.0, span, Standard_True);
    }
    Surface made(geometry);
    gp_GTrsf2d forward;
    forward.SetValue(1, 1, 1.0 / perRadian);
    auto transform = std::make_shared<ParametricTransform>();
    transform->setTransform(forward);
    made.mMapping = std::move(transform);
    made.mSeenFromOutside = seenFromOutside;
    return made;
}

Surface Surface::makePlane(const Location3& origin, const Location3& normal, const Location3& xDirection)
{
    return Surface(Handle(Geom_Surface)(new Geom_Plane(gp_Ax3(
        toPnt(origin), gp_Dir(normal.x, normal.y, normal.z), gp_Dir(xDirection.x, xDirection.y, xDirection.z)))));
}

Surface::Surface(const Surface& other)
    : mGeometry(std::make_unique<Geometry>()), mMapping(other.mMapping->clone()),
      mAngularDeflection(other.mAngularDeflection), mSeenFromOutside(other.mSeenFromOutside)
{
    mGeometry->surface = copyOfSurface(other.mGeometry->surface);
}

Surface& Surface::operator=(const Surface& other)
{
    if (this != &other) {
        mGeometry->surface = copyOfSurface(other.mGeometry->surface);
        mMapping = other.mMapping->clone();
        mAngularDeflection = other.mAngularDeflection;
        mSeenFromOutside = other.mSeenFromOutside;
    }
    return *this;
}

Surface& Surface::operator=(Surface&& other) noexcept
{
    std::swap(mGeometry, other.mGeometry);
    std::swap(mMapping, other.mMapping);
    std::swap(mAngularDeflection, other.mAngularDeflection);
    std::swap(mSeenFromOutside, other.mSeenFromOutside);
    return *this;
}

Surface::~Surface() = default;

const Handle(Geom_Surface)& Surface::getSurface() const
{
    return mGeometry->surface;
}

void Surface::setSurface(const Handle(Geom_Surface)& surface)
{
    refuseNullSurface(surface);
    mGeometry->surface = surface;
}

Handle(Geom_Surface) basisSurfaceOf(const Handle(Geom_Surface)& surface)
{
    Handle(Geom_Surface) basis = surface;
    while (const auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(basis)) {
        basis = trimmed->BasisSurface();
    }
    return basis;
}

Handle(Geom_Surface) Surface::getBasisSurface() const
{
    return basisSurfaceOf(mGeometry->surface);
}

void Surface::setMapping(std::shared_ptr<ParametricMapping> mapping)
{
    if (mapping) {
        mMapping = std::move(mapping);
    }
}

Location2 Surface::toParameters(const Location2& plan) const
{
    return mMapping->toParameters(plan);
}

Location2 Surface::fromParameters(double u, double v) const
{
    return mMapping->fromParameters(u, v);
}

Location3 Surface::getPoint(const Location2& plan) const
{
    const Location2 uv = toParameters(plan);
    return toLocation3(mGeometry->surface->Value(uv.x, uv.y).XYZ());
}

Location3 Surface::getNormal(const Location2& plan) const
{
    const Location2 uv = toParameters(plan);
    return normalAtParameters(mGeometry->surface, uv.x, uv.y);
}

Location3 Surface::getNormal() const
{
    double u = 0.0;
    double v = 0.0;
    middleParameters(mGeometry->surface, u, v);
    return normalAtParameters(mGeometry->surface, u, v);
}

Location3 Surface::getDirection(const Location2& plan, const Location2& direction) const
{
    const Location2 d = mMapping->toParameterDirection(direction);
    const Location2 uv = toParameters(plan);
    gp_Pnt p;
    gp_Vec du;
    gp_Vec dv;
    mGeometry->surface->D1(uv.x, uv.y, p, du, dv);
    const gp_Vec result = gp_Vec(gp_Dir(du)) * d.x + gp_Vec(gp_Dir(dv)) * d.y;
    return {result.X(), result.Y(), result.Z()};
}

bool Surface::normalizeParameters(double& u, double& v) const
{
    double u1 = 0, u2 = 0, v1 = 0, v2 = 0;
    mGeometry->surface->Bounds(u1, u2, v1, v2);
    const Handle(Geom_Surface) basis = getBasisSurface();
    if (basis->IsUPeriodic()) {
        u = intoPeriod(u, u1, u2, basis->UPeriod());
    }
    if (basis->IsVPeriodic()) {
        v = intoPeriod(v, v1, v2, basis->VPeriod());
    }
    return u1 <= u && u <= u2 && v1 <= v && v <= v2;
}

Location2 Surface::projectToParameters(const Location3& point) const
{
    const Handle(Geom_Surface) basis = getBasisSurface();
    double u = 0.0;
    double v = 0.0;
    if (const auto plane = Handle(Geom_Plane)::DownCast(basis)) {
        ElSLib::PlaneParameters(plane->Position(), toPnt(point), u, v);
        return {u, v};
    }
    if (const auto cylinder = Handle(Geom_CylindricalSurface)::DownCast(basis)) {
        ElSLib::CylinderParameters(cylinder->Position(), cylinder->Radius(), toPnt(point), u, v);
        return {u, v};
    }
    GeomAPI_ProjectPointOnSurf projection(toPnt(point), basis);
    if (projection.NbPoints() > 0) {
        projection.LowerDistanceParameters(u, v);
        return {u, v};
    }
    return {point.x, point.y};
}

Location2 Surface::toParameterPoint(const Location3& point) const
{
    Location2 uv = projectToParameters(point);
    const Handle(Geom_Surface) basis = getBasisSurface();
    if (basis->IsUPeriodic() && basis != mGeometry->surface) {
        double u1 = 0, u2 = 0, v1 = 0, v2 = 0;
        mGeometry->surface->Bounds(u1, u2, v1, v2);
        const double middle = (u1 + u2) / 2.0;
        uv.x = middle + std::remainder(uv.x - middle, basis->UPeriod());
    }
    return fromParameters(uv.x, uv.y);
}

Location2 Surface::intersectRay(const segment3& ray, bool& missed, bool forwardOnly) const
{
    missed = true;
    const Location3& d = ray.getOffset();
    const Handle(Geom_Line) line = new Geom_Line(toPnt(ray.getStart()), gp_Dir(d.x, d.y, d.z));
    GeomAPI_IntCS crossing(line, mGeometry->surface);
    Location2 result;
    if (!crossing.IsDone()) {
        return result;
    }
    double best = DBL_MAX;
    for (Standard_Integer i = 1; i <= crossing.NbPoints(); ++i) {
        double u = 0.0;
        double v = 0.0;
        double w = 0.0;
        crossing.Parameters(i, u, v, w);
        if (!normalizeParameters(u, v) || (forwardOnly && w < 0.0)) {
            continue;
        }
        if (w < best) {
            best = w;
            result = fromParameters(u, v);
            missed = false;
        }
    }
    return result;
}

std::optional<Location2> Surface::intersectRay(const Location3& start, const Location3& direction) const
{
    const Handle(Geom_Surface) basis = getBasisSurface();
    if (const auto cylinder = Handle(Geom_CylindricalSurface)::DownCast(basis)) {
        const gp_Pnt axis = cylinder->Location();
        const double radius = cylinder->Radius();
        const double sx = start.x - axis.X();
        const double sy = start.y - axis.Y();
        const double a = direction.x * direction.x + direction.y * direction.y;
        if (a <= 1e-24 * direction.dot(direction)) {
            return std::nullopt;
        }
        const double b = 2.0 * (sx * direction.x + sy * direction.y);
        const double c = sx * sx + sy * sy - radius * radius;
        const double discriminant = b * b - 4.0 * a * c;
        if (discriminant < 0.0) {
            // Passing the cylinder by: the line's point nearest the axis.
            return toParameterPoint(start + direction.scaled(-b / (2.0 * a)));
        }
        const double root = std::sqrt(discriminant);
        const double crossings[2] = {(-b - root) / (2.0 * a), (-b + root) / (2.0 * a)};
        // Ahead of start before behind it, the side the cylinder is seen
        // from before the other (the first crossing enters the circle), then
        // the nearer.
        std::optional<Location2> best;
        int bestRank = 4;
        double bestDistance = 0.0;
        for (int i = 0; i < 2; ++i) {
            const double t = crossings[i];
            const bool seenSide = (i == 0) == mSeenFromOutside;
            const int rank = (t >= 0.0 ? 0 : 2) + (seenSide ? 0 : 1);
            if (!best || rank < bestRank || (rank == bestRank && std::fabs(t) < bestDistance)) {
                best = toParameterPoint(start + direction.scaled(t));
                bestRank = rank;
                bestDistance = std::fabs(t);
            }
        }
        return best;
    }
    if (const auto plane = Handle(Geom_Plane)::DownCast(basis)) {
        const gp_Pln pln = plane->Pln();
        const Location3 normal = toLocation3(pln.Axis().Direction().XYZ());
        const Location3 origin = toLocation3(pln.Location().XYZ());
        const double denominator = normal.dot(direction);
        if (std::fabs(denominator) <= 1e-12 * direction.magnitude()) {
            return std::nullopt;
        }
        const double t = normal.dot(origin.difference(start)) / denominator;
        return toParameterPoint(start + direction.scaled(t));
    }
    if (!(direction.magnitude() > 0.0)) {
        return std::nullopt;
    }
    bool missed = true;
    const Location2 hit = intersectRay(segment3(start, direction), missed, false);
    if (missed) {
        return std::nullopt;
    }
    return hit;
}

void Surface::translate(const Location3& offset)
{
    mGeometry->surface =
        Handle(Geom_Surface)::DownCast(mGeometry->surface->Translated(gp_Vec(offset.x, offset.y, offset.z)));
    mMapping->shiftOrigin(Location2(offset.x, offset.y));
}

bool Surface::hasSameParameterization(const Surface& other) const
{
    return mMapping->isSame(*other.mMapping) && mAngularDeflection == other.mAngularDeflection;
}

Handle(Geom2d_Curve) Surface::makePCurve(const Line& edge, double& first, double& last) const
{
    return mMapping->makePCurve(edge, first, last);
}

std::unique_ptr<Line> Surface::makePlanEdge(const Handle(Geom2d_Curve)& curve, double first, double last) const
{
    return mMapping->makePlanEdge(curve, first, last);
}

void Surface::sampleCurve(const Line& edge, double deflection, std::vector<Location3>& points) const
{
    if (!edge.isArc() && !Handle(Geom_Plane)::DownCast(mGeometry->surface).IsNull()) {
        points.push_back(getPoint(edge.getEndPoint(STARTV)));
        points.push_back(getPoint(edge.getEndPoint(ENDV)));
        return;
    }
    try {
        double first = 0.0;
        double last = 0.0;
        const Handle(Geom2d_Curve) curve = makePCurve(edge, first, last);
        const Adaptor3d_CurveOnSurface onSurface(new Geom2dAdaptor_Curve(curve),
                                                 new GeomAdaptor_Surface(mGeometry->surface));
        GCPnts_QuasiUniformDeflection sampler(onSurface, deflection, first, last, GeomAbs_C1);
        if (!sampler.IsDone()) {
            return;
        }
        // The parameter curve runs from the edge's end to its start.
        for (Standard_Integer i = sampler.NbPoints(); i >= 1; --i) {
            points.push_back(toLocation3(sampler.Value(i).XYZ()));
        }
    } catch (const Standard_Failure&) {
        // The points found so far stay; a curve the kernel cannot sample
        // gives no more.
    }
}

bool Surface::isCylinder() const
{
    return !Handle(Geom_CylindricalSurface)::DownCast(getBasisSurface()).IsNull();
}

double Surface::getStepWithin(double tolerance) const
{
    const auto cylinder = Handle(Geom_CylindricalSurface)::DownCast(getBasisSurface());
    if (cylinder.IsNull() || !(cylinder->Radius() > 0.0)) {
        return std::numeric_limits<double>::infinity();
    }
    // The chord of a turn a lies r (1 - cos(a / 2)) from its arc.
    const double radius = cylinder->Radius();
    const double t = std::min(std::fabs(tolerance), radius);
    return 2.0 * std::acos(1.0 - t / radius) / std::fabs(mMapping->uScale());
}

Location3 Surface::getAxis() const
{
    if (const auto cylinder = Handle(Geom_CylindricalSurface)::DownCast(getBasisSurface())) {
        return toLocation3(cylinder->Axis().Direction().XYZ());
    }
    return getNormal();
}

bool Surface::operator==(const Surface& other) const
{
    return mSeenFromOutside == other.mSeenFromOutside && mAngularDeflection == other.mAngularDeflection &&
           mMapping->isSame(*other.mMapping) && sameSurfaceGeometry(mGeometry->surface, other.mGeometry->surface);
}

const std::shared_ptr<const Surface>& Surface::sharedDefault()
{
    static const std::shared_ptr<const Surface> surface = std::make_shared<const Surface>();
    return surface;
}

bool sameSurface(const std::shared_ptr<const Surface>& a, const std::shared_ptr<const Surface>& b)
{
    if (a == b) {
        return true;
    }
    return a && b && *a == *b;
}
