// The mapping of curved roof surfaces and the parameter curves of their
// straight plan edges.
#include "shape/CurvedRoofReparametrization.h"

#include <AdvApprox_ApproxAFunction.hxx>
#include <AdvApprox_EvaluatorFunction.hxx>
#include <AdvApprox_PrefAndRec.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_HArray1OfInteger.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_HArray2OfPnt2d.hxx>

#include <algorithm>
#include <cmath>

#include "cad/Line.h"

namespace {

// Ends closer than this in u or v give the base mapping's straight line.
constexpr double kRoofCurveSameParameter = 1e-7;
constexpr double kRoofCurveTolerance = 1e-7;
constexpr int kRoofCurveMaxDegree = 14;
constexpr int kRoofCurveMaxSegments = 30;
constexpr double kRoofCurveCutWeight = 5.0;

// The curve (t, A cos t + B) and its first derivative. Each approximation
// has its own evaluator, so curves built on different threads keep their
// own coefficients.
class RoofCurveEvaluator : public AdvApprox_EvaluatorFunction {
public:
    RoofCurveEvaluator(double a, double b) : mA(a), mB(b) {}
    void Evaluate(Standard_Integer* dimension, Standard_Real[2], Standard_Real* parameter,
                  Standard_Integer* derivative, Standard_Real* result, Standard_Integer* errorCode) override
    {
        *errorCode = 0;
        if (*dimension != 2) {
            *errorCode = 1;
            return;
        }
        const double t = *parameter;
        switch (*derivative) {
        case 0:
            result[0] = t;
            result[1] = mA * std::cos(t) + mB;
            break;
        case 1:
            result[0] = 1.0;
            result[1] = -mA * std::sin(t);
            break;
        default:
            *errorCode = 1;
            break;
        }
    }

private:
    double mA;
    double mB;
};

} // namespace

CurvedRoofReparametrization::CurvedRoofReparametrization(const Location3& axisDirection, const Location3& origin,
                                                         const Location3& e1, const Location3& e2, double radius)
    : mAxisDirection(axisDirection), mOrigin(origin), mE1(e1), mE2(e2), mRadius(radius)
{
}

std::shared_ptr<ParametricMapping> CurvedRoofReparametrization::clone() const
{
    return std::make_shared<CurvedRoofReparametrization>(*this);
}

bool CurvedRoofReparametrization::isSame(const ParametricMapping& other) const
{
    return dynamic_cast<const CurvedRoofReparametrization*>(&other) != nullptr;
}

Location2 CurvedRoofReparametrization::toParameters(const Location2& plan) const
{
    const Location3 d(plan.x - mOrigin.x, plan.y - mOrigin.y, 0.0);
    // Farther from the axis than the radius, the point takes the angle of
    // the nearer side (0 or pi).
    const double x = d.dot(mE1);
    const double u = std::atan2(std::sqrt(std::max(0.0, mRadius * mRadius - x * x)), x);
    const Location3 n = mE1.cross(mE2);
    const double along = n.dot(mAxisDirection);
    const double v = along != 0.0 ? n.dot(d) / along : 0.0;
    return {u, v};
}

Location2 CurvedRoofReparametrization::fromParameters(double u, double v) const
{
    const double r = std::fabs(mRadius) * std::cos(u);
    return {mOrigin.x + v * mAxisDirection.x + r * mE1.x, mOrigin.y + v * mAxisDirection.y + r * mE1.y};
}

Location2 CurvedRoofReparametrization::toParameterDirection(const Location2& direction) const
{
    const Location3 n = mE1.cross(mE2);
    const double g = direction.x * mE1.x + direction.y * mE1.y;
    const double h = direction.x * n.x + direction.y * n.y;
    const double first = mRadius > 0.0 ? -g : g;
    const double length = std::hypot(first, h);
    if (!(length > 0.0)) {
        return ParametricMapping::toParameterDirection(direction);
    }
    return {first / length, h / length};
}

void CurvedRoofReparametrization::shiftOrigin(const Location2& offset)
{
    mOrigin.x += offset.x;
    mOrigin.y += offset.y;
}

Handle(Geom2d_Curve) CurvedRoofReparametrization::makePCurve(const Line& edge, double& first, double& last) const
{
    if (edge.isArc()) {
        return ParametricMapping::makePCurve(edge, first, last);
    }
    const Location2 start = edge.getEndPoint(STARTV);
    const Line* following = edge.next(ENDV);
    const Location2 end = following != nullptr ? following->getEndPoint(STARTV) : edge.getEndPoint(ENDV);
    const Location2 e = toParameters(end);
    const Location2 s = toParameters(start);
    if (std::fabs(s.x - e.x) < kRoofCurveSameParameter || std::fabs(s.y - e.y) < kRoofCurveSameParameter) {
        return ParametricMapping::makePCurve(edge, first, last);
    }
    const bool startFirst = s.x < e.x;
    const Location2 a = startFirst ? s : e;
    const Location2 b = startFirst ? e : s;
    // Along a straight plan edge v runs linearly with cos u.
    const double slope = (b.y - a.y) / (std::cos(b.x) - std::cos(a.x));
    const double offset = a.y - slope * std::cos(a.x);
    first = a.x;
    last = b.x;
    try {
        RoofCurveEvaluator evaluator(slope, offset);
        Handle(TColStd_HArray1OfReal) none;
        Handle(TColStd_HArray1OfReal) tolerance = new TColStd_HArray1OfReal(1, 1);
        tolerance->SetValue(1, kRoofCurveTolerance);
        TColStd_Array1OfReal cuts(1, 2);
        cuts.SetValue(1, a.x);
        cuts.SetValue(2, b.x);
        const AdvApprox_PrefAndRec cutting(cuts, cuts, kRoofCurveCutWeight);
        AdvApprox_ApproxAFunction approximation(0, 1, 0, none, tolerance, none, a.x, b.x, GeomAbs_C1,
                                                kRoofCurveMaxDegree, kRoofCurveMaxSegments, evaluator, cutting);
        if (!approximation.HasResult()) {
            return ParametricMapping::makePCurve(edge, first, last);
        }
        const Handle(TColgp_HArray2OfPnt2d) poles2 = approximation.Poles2d();
        const Handle(TColStd_HArray1OfReal) knots = approximation.Knots();
        const Handle(TColStd_HArray1OfInteger) mults = approximation.Multiplicities();
        const int poleCount = approximation.NbPoles();
        const int knotCount = knots->Length();
        TColgp_Array1OfPnt2d poles(1, poleCount);
        TColStd_Array1OfReal knotValues(1, knotCount);
        TColStd_Array1OfInteger multiplicities(1, knotCount);
        for (int i = 1; i <= poleCount; ++i) {
            // Reversed when the start had the smaller angle, so that the
            // curve runs from the end's image to the start's.
            const int from = startFirst ? poleCount + 1 - i : i;
            // One row a pole, one column a 2D component.
            poles.SetValue(i, poles2->Value(poles2->LowerRow() + from - 1, poles2->LowerCol()));
        }
        for (int i = 1; i <= knotCount; ++i) {
            const int from = startFirst ? knotCount + 1 - i : i;
            const double k = knots->Value(knots->Lower() + from - 1);
            knotValues.SetValue(i, startFirst ? a.x + b.x - k : k);
            multiplicities.SetValue(i, mults->Value(mults->Lower() + from - 1));
        }
        return new Geom2d_BSplineCurve(poles, knotValues, multiplicities, approximation.Degree());
    } catch (const Standard_Failure&) {
        return ParametricMapping::makePCurve(edge, first, last);
    }
}
