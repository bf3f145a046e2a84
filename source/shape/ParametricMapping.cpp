#include "shape/ParametricMapping.h"

#include <ElCLib.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <gp_Ax22d.hxx>
#include <gp_Dir2d.hxx>
#include <gp_Pnt2d.hxx>

#include <cfloat>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <typeinfo>

#include "cad/Line.h"
#include "cad/cirArc.h"

namespace {

constexpr double kMappingPi = 3.141592653589793;
constexpr double kMappingTwoPi = 6.283185307179586;

Location2 planPointOf(const ParametricMapping& mapping, const gp_Pnt2d& p)
{
    return mapping.fromParameters(p.X(), p.Y());
}

// A straight plan edge from a to b.
std::unique_ptr<Line> straightPlanEdge(const Location2& a, const Location2& b)
{
    return std::make_unique<Line>(pvector(a, b));
}

bool sameTrsf(const gp_GTrsf2d& a, const gp_GTrsf2d& b)
{
    const gp_Mat2d& ma = a.VectorialPart();
    const gp_Mat2d& mb = b.VectorialPart();
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 2; ++c) {
            if (ma.Value(r, c) != mb.Value(r, c)) {
                return false;
            }
        }
    }
    return a.TranslationPart().X() == b.TranslationPart().X() && a.TranslationPart().Y() == b.TranslationPart().Y();
}

} // namespace

std::shared_ptr<ParametricMapping> ParametricMapping::clone() const
{
    return std::make_shared<ParametricMapping>();
}

bool ParametricMapping::isSame(const ParametricMapping& other) const
{
    return typeid(*this) == typeid(other);
}

Location2 ParametricMapping::toParameters(const Location2& plan) const
{
    return plan;
}

Location2 ParametricMapping::fromParameters(double u, double v) const
{
    return {u, v};
}

Location2 ParametricMapping::toParameterDirection(const Location2& direction) const
{
    const gp_Dir2d d(direction.x, direction.y);
    return {d.X(), d.Y()};
}

void ParametricMapping::shiftOrigin(const Location2&) {}

Handle(Geom2d_Curve) ParametricMapping::makePCurve(const Line& edge, double& first, double& last) const
{
    if (edge.isArc()) {
        const ArcGeometry& arc = static_cast<const cirArc&>(edge).getArcGeometry();
        first = arc.angle[ENDV];
        last = arc.angle[STARTV];
        bool sense = arc.direction == 0;
        const Location2 c = toParameters(arc.center);
        double su = uScale();
        double sv = vScale();
        if (sv < 0.0) {
            sense = !sense;
            first = -first;
            last = -last;
            sv = -sv;
        }
        if (su < 0.0) {
            sense = !sense;
            first = kMappingPi - first;
            last = kMappingPi - last;
            su = -su;
        }
        const gp_Pnt2d centre(c.x, c.y);
        Handle(Geom2d_Curve) curve;
        if (su == sv) {
            curve = new Geom2d_Circle(gp_Ax2d(centre, gp_Dir2d(1.0, 0.0)), arc.radius * su, sense);
        } else if (sv < su) {
            curve = new Geom2d_Ellipse(gp_Ax2d(centre, gp_Dir2d(1.0, 0.0)), arc.radius * su, arc.radius * sv, sense);
        } else {
            curve = new Geom2d_Ellipse(gp_Ax2d(centre, gp_Dir2d(0.0, 1.0)), arc.radius * sv, arc.radius * su, sense);
            first -= kMappingPi / 2.0;
            last -= kMappingPi / 2.0;
        }
        if (!sense) {
            first = -first;
            last = -last;
        }
        if (last >= first) {
            ElCLib::AdjustPeriodic(0.0, kMappingTwoPi, 0.0, first, last);
        } else {
            ElCLib::AdjustPeriodic(0.0, kMappingTwoPi, 0.0, last, first);
        }
        return curve;
    }
    const Location2 start = edge.getEndPoint(STARTV);
    const Line* following = edge.next(ENDV);
    const Location2 end = following != nullptr ? following->getEndPoint(STARTV) : edge.getEndPoint(ENDV);
    const Location2 a = toParameters(end);
    const Location2 b = toParameters(start);
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    first = 0.0;
    last = std::hypot(dx, dy);
    if (last < DBL_MIN) {
        dx = 1.0;
        dy = 0.0;
    }
    return new Geom2d_Line(gp_Pnt2d(a.x, a.y), gp_Dir2d(dx, dy));
}

std::unique_ptr<Line> ParametricMapping::makePlanEdge(const Handle(Geom2d_Curve)& given, double first,
                                                      double last) const
{
    Handle(Geom2d_Curve) curve = given;
    if (const Handle(Geom2d_TrimmedCurve) trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(curve)) {
        curve = trimmed->BasisCurve();
    }
    const double su = uScale();
    const double sv = vScale();
    if (const Handle(Geom2d_Circle) circle = Handle(Geom2d_Circle)::DownCast(curve); circle && std::fabs(su) == std::fabs(sv)) {
        // Mirrors keep a circle a circle, as makePCurve made it.
        const gp_Ax22d& placement = circle->Position();
        const Location2 centre = planPointOf(*this, circle->Location());
        // The circle's parameters first become angles in the parameter
        // plane (an indirect circle runs them backwards), then the mirrors
        // of the mapping are undone in the reverse order makePCurve applies
        // them, each turning the arc's sense.
        bool sense = placement.XDirection().Crossed(placement.YDirection()) > 0.0;
        const double t0 = gp_Dir2d(1.0, 0.0).Angle(placement.XDirection());
        double g = t0 + (sense ? first : -first);
        double h = t0 + (sense ? last : -last);
        double scale = su;
        if (su < 0.0) {
            sense = !sense;
            g = kMappingPi - g;
            h = kMappingPi - h;
            scale = -su;
        }
        if (sv < 0.0) {
            sense = !sense;
            g = -g;
            h = -h;
        }
        return std::make_unique<cirArc>(centre, circle->Radius() / scale, h, g, sense);
    }
    return straightPlanEdge(planPointOf(*this, curve->Value(last)), planPointOf(*this, curve->Value(first)));
}

std::shared_ptr<ParametricMapping> ParametricTransform::clone() const
{
    return std::make_shared<ParametricTransform>(*this);
}

bool ParametricTransform::isSame(const ParametricMapping& other) const
{
    const auto* transform = dynamic_cast<const ParametricTransform*>(&other);
    return transform != nullptr && sameTrsf(mForward, transform->mForward) &&
           sameTrsf(mInverse, transform->mInverse);
}

Location2 ParametricTransform::toParameters(const Location2& plan) const
{
    gp_XY p(plan.x, plan.y);
    mForward.Transforms(p);
    return {p.X(), p.Y()};
}

Location2 ParametricTransform::fromParameters(double u, double v) const
{
    gp_XY p(u, v);
    mInverse.Transforms(p);
    return {p.X(), p.Y()};
}

Location2 ParametricTransform::toParameterDirection(const Location2& direction) const
{
    gp_XY d = gp_Dir2d(direction.x, direction.y).XY();
    d.Multiply(mForward.VectorialPart());
    const gp_Dir2d result(d);
    return {result.X(), result.Y()};
}

double ParametricTransform::uScale() const
{
    return mForward.Value(1, 1);
}

double ParametricTransform::vScale() const
{
    return mForward.Value(2, 2);
}

void ParametricTransform::shiftOrigin(const Location2& offset)
{
    gp_GTrsf2d back;
    back.SetTranslationPart(gp_XY(-offset.x, -offset.y));
    mForward.Multiply(back);
    mInverse = mForward.Inverted();
}

void ParametricTransform::setTransform(const gp_GTrsf2d& forward)
{
    mForward = forward;
    mInverse = forward.Inverted();
}

// --- The sheared cylinder ------------------------------------------------------------------

ShearedCylinderMapping::ShearedCylinderMapping(double radius, const Location3& circleAxis,
                                               const Location3& extrusionDirection)
    : mRadius(radius)
{
    const auto unit = [](const Location3& v) {
        const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        return l > 0.0 ? Location3(v.x / l, v.y / l, v.z / l) : Location3(0.0, 0.0, 1.0);
    };
    const Location3 a = unit(circleAxis);
    const Location3 d = unit(extrusionDirection);
    const double dot = a.x * d.x + a.y * d.y + a.z * d.z;
    mB = radius * std::fabs(dot);
    mC = std::sqrt(std::max(0.0, radius * radius - mB * mB));
    if (dot < 0.0) {
        mC = -mC;
    }
}

std::shared_ptr<ParametricMapping> ShearedCylinderMapping::clone() const
{
    return std::make_shared<ShearedCylinderMapping>(*this);
}

Location2 ShearedCylinderMapping::fromParameters(double u, double v) const
{
    constexpr double kTurn = 2.0 * std::numbers::pi;
    constexpr double kStep = std::numbers::pi / 16.0;
    const double t = v + mC * std::sin(u);
    double phi = std::fmod(u, kTurn);
    if (phi < 0.0) {
        phi += kTurn;
    }
    if (!(phi < kTurn) || !std::isfinite(phi)) {
        phi = 0.0;
    }
    double s = 0.0;
    double x = mRadius;
    double y = 0.0;
    for (int i = 1; i * kStep < phi; ++i) {
        const double nx = mRadius * std::cos(i * kStep);
        const double ny = mB * std::sin(i * kStep);
        s += std::hypot(nx - x, ny - y);
        x = nx;
        y = ny;
    }
    s += std::hypot(mRadius * std::cos(phi) - x, mB * std::sin(phi) - y);
    return {s, t};
}
