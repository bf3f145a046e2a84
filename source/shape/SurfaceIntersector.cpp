#include "shape/SurfaceIntersector.h"

#include <BRep_Builder.hxx>
#include <ElCLib.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_Surface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <IntTools_Curve.hxx>
#include <IntTools_FaceFace.hxx>
#include <IntTools_SequenceOfCurves.hxx>
#include <TopoDS_Edge.hxx>

#include <algorithm>
#include <cmath>
#include <optional>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "cad/polyLineTransform.h"
#include "foundation/Units.h"
#include "shape/Surface.h"

namespace {

constexpr double kIntersectTolerance = 1e-7;
// Ends closer than this meet (2^-23).
constexpr double kIntersectEndsMeet = 1.1920928955078125e-07;
constexpr double kIntersectPi = 3.141592653589793;
constexpr double kUnboundedReach = 5e9;

// A plan polyline being traced: open, edges appended as points come.
class TracedPolyline {
public:
    void addPoint(const Location2& point, bool joinPrevious)
    {
        if (joinPrevious && mPrevious) {
            if (!mPolyline) {
                mPolyline = std::make_shared<polyLineS>();
                mPolyline->setClosed(false);
            }
            mPolyline->appendEdge(new Line(pvector(*mPrevious, point)));
        }
        mPrevious = point;
    }
    void flushInto(std::vector<std::shared_ptr<polyLineS>>& results)
    {
        if (mPolyline) {
            results.push_back(std::move(mPolyline));
        }
        mPolyline.reset();
        mPrevious.reset();
    }

private:
    std::shared_ptr<polyLineS> mPolyline;
    std::optional<Location2> mPrevious;
};

// The parameters (u, v) of the point on the surface, from the parameter
// curve when there is one; nothing when they lie outside its bounds.
std::optional<Location2> parametersOn(const Surface& surface, const Handle(Geom2d_Curve)& curve, double t,
                                      const gp_Pnt& point)
{
    Location2 uv;
    if (!curve.IsNull()) {
        const gp_Pnt2d p = curve->Value(t);
        uv = Location2(p.X(), p.Y());
    } else {
        uv = surface.projectToParameters(Location3(point.X(), point.Y(), point.Z()));
    }
    if (!surface.normalizeParameters(uv.x, uv.y)) {
        return std::nullopt;
    }
    return uv;
}

// The point of the polyline nearest p (on its nearest edge, at p's
// projection along it) and how far along the polyline it lies.
struct PolylineFoot {
    Location2 point;
    double along = 0.0;
};

PolylineFoot nearestPointOf(const polyLine& polyline, const Location2& p)
{
    PolylineFoot foot{p, 0.0};
    const Line* nearest = findNearestEdge(polyline, p);
    if (nearest == nullptr) {
        return foot;
    }
    for (int32_t i = 0; i < polyline.numEdges(); ++i) {
        if (polyline.isEdgeSlotEmpty(i)) {
            continue;
        }
        const Line& edge = polyline.getLine(i);
        const pvector& segment = edge.getPvector();
        if (&edge == nearest) {
            const double along = std::clamp(segment.distanceAlong(STARTV, p), 0.0, segment.getLength());
            foot.point = segment.getPointAlong(along, STARTV);
            foot.along += along;
            break;
        }
        foot.along += segment.getLength();
    }
    return foot;
}

} // namespace

SurfaceIntersector::SurfaceIntersector(const Surface& surface1, const Surface& surface2)
    : mSurface1(&surface1), mSurface2(&surface2), mFaces(2)
{
    mFaces[0].step = kIntersectPi / 24.0;
    mFaces[1].step = kIntersectPi / 24.0;
}

SurfaceIntersector::~SurfaceIntersector() = default;

void SurfaceIntersector::setLimits(const Location3& a, const Location3& b)
{
    mHasLimits = true;
    mLimitA = a;
    mLimitB = b;
}

void SurfaceIntersector::run()
{
    BRep_Builder builder;
    builder.MakeFace(mFaces[0].face, mSurface1->getBasisSurface(), kIntersectTolerance);
    mFaces[0].step = mSurface1->getAngularDeflection();
    builder.MakeFace(mFaces[1].face, mSurface2->getBasisSurface(), kIntersectTolerance);
    mFaces[1].step = mSurface2->getAngularDeflection();

    IntTools_FaceFace meeting;
    meeting.SetParameters(Standard_False, Standard_True, Standard_True, kIntersectTolerance);
    meeting.Perform(mFaces[0].face, mFaces[1].face);
    if (!meeting.IsDone()) {
        return;
    }
    meeting.PrepareLines3D();
    const IntTools_SequenceOfCurves& curves = meeting.Lines();
    for (Standard_Integer i = 1; i <= curves.Length(); ++i) {
        const IntTools_Curve& found = curves(i);
        Handle(Geom_Curve) curve = found.Curve();
        if (curve.IsNull()) {
            continue;
        }
        double f = -kUnboundedReach;
        double l = kUnboundedReach;
        if (found.HasBounds()) {
            gp_Pnt p1;
            gp_Pnt p2;
            found.Bounds(f, l, p1, p2);
            if (f > l) {
                std::swap(f, l);
            }
        }
        if (const auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve)) {
            curve = trimmed->BasisCurve();
        }
        if (mHasLimits) {
            traceLimited(curve, found.FirstCurve2d(), found.SecondCurve2d(), f, l);
        } else {
            trace(curve, found.FirstCurve2d(), found.SecondCurve2d(), f, l);
        }
    }
    joinTouchingPolylines(mResults1);
    joinTouchingPolylines(mResults2);
}

void SurfaceIntersector::traceLimited(const Handle(Geom_Curve)& curve, const Handle(Geom2d_Curve)& on1,
                                      const Handle(Geom2d_Curve)& on2, double f, double l)
{
    GeomAPI_ProjectPointOnCurve toA(gp_Pnt(mLimitA.x, mLimitA.y, mLimitA.z), curve);
    GeomAPI_ProjectPointOnCurve toB(gp_Pnt(mLimitB.x, mLimitB.y, mLimitB.z), curve);
    if (toA.NbPoints() == 0 || toB.NbPoints() == 0) {
        return;
    }
    double tA = toA.LowerDistanceParameter();
    double tB = toB.LowerDistanceParameter();
    if (curve->IsPeriodic()) {
        const double period = curve->Period();
        double a = ElCLib::InPeriod(tA, f, f + period);
        double b = ElCLib::InPeriod(tB, a, a + period);
        bool reversed = false;
        if (b - a > kIntersectPi) {
            // The shorter way round, still traced from A towards B.
            a = ElCLib::InPeriod(tB, f, f + period);
            b = ElCLib::InPeriod(tA, a, a + period);
            reversed = true;
        }
        const auto tracePiece = [&](double lo, double hi) {
            if (reversed) {
                trace(curve, on1, on2, hi, lo);
            } else {
                trace(curve, on1, on2, lo, hi);
            }
        };
        if (a < l - kIntersectEndsMeet) {
            tracePiece(std::max(a, f), std::min(b, l));
        }
        const double a2 = a - period;
        const double b2 = b - period;
        if (b2 > f + kIntersectEndsMeet) {
            tracePiece(std::max(f, a2), std::min(b2, l));
        }
        return;
    }
    const bool swapped = tA > tB;
    if (swapped) {
        std::swap(tA, tB);
    }
    if (tB >= f + kIntersectEndsMeet && tA <= l - kIntersectEndsMeet) {
        const double lo = std::max(f, tA);
        const double hi = std::min(l, tB);
        if (swapped) {
            trace(curve, on1, on2, hi, lo);
        } else {
            trace(curve, on1, on2, lo, hi);
        }
    }
}

void SurfaceIntersector::trace(const Handle(Geom_Curve)& curve, const Handle(Geom2d_Curve)& on1,
                               const Handle(Geom2d_Curve)& on2, double t0, double t1)
{
    BRep_Builder builder;
    TopoDS_Edge edge;
    builder.MakeEdge(edge, curve, kIntersectTolerance);
    if (!on1.IsNull()) {
        builder.UpdateEdge(edge, on1, mFaces[0].face, kIntersectTolerance);
    }
    if (!on2.IsNull()) {
        builder.UpdateEdge(edge, on2, mFaces[1].face, kIntersectTolerance);
    }
    builder.Range(edge, std::min(t0, t1), std::max(t0, t1));
    std::vector<double> params;
    CurvedFaceMesher(edge, gRoundUnitsPerInch).sampleEdge(edge, mFaces, params);
    if (t0 > t1) {
        std::reverse(params.begin(), params.end());
    }
    TracedPolyline first;
    TracedPolyline second;
    bool previousInside = false;
    for (double t : params) {
        const gp_Pnt point = curve->Value(t);
        const std::optional<Location2> uv1 = parametersOn(*mSurface1, on1, t, point);
        const std::optional<Location2> uv2 = uv1 ? parametersOn(*mSurface2, on2, t, point) : std::nullopt;
        if (!uv1 || !uv2) {
            previousInside = false;
            first.flushInto(mResults1);
            second.flushInto(mResults2);
            continue;
        }
        first.addPoint(mSurface1->fromParameters(uv1->x, uv1->y), previousInside);
        if (mBuildSecond) {
            second.addPoint(mSurface2->fromParameters(uv2->x, uv2->y), previousInside);
        }
        previousInside = true;
    }
    first.flushInto(mResults1);
    second.flushInto(mResults2);
}

polyLineS* SurfaceIntersector::pickClosestPolyline(const Line& line,
                                                   const std::vector<std::shared_ptr<polyLineS>>& candidates)
{
    if (candidates.empty()) {
        return nullptr;
    }
    if (candidates.size() == 1) {
        return candidates.front().get();
    }
    const Location2 s = line.getEndPoint(STARTV);
    const Line* following = line.next(ENDV);
    const Location2 e = following != nullptr ? following->getEndPoint(STARTV) : line.getEndPoint(ENDV);
    polyLineS* best = nullptr;
    double bestScore = 0.0;
    PolylineFoot bestA;
    PolylineFoot bestB;
    for (const std::shared_ptr<polyLineS>& candidate : candidates) {
        const PolylineFoot a = nearestPointOf(*candidate, s);
        const PolylineFoot b = nearestPointOf(*candidate, e);
        const double score = s.distanceTo(a.point) + e.distanceTo(b.point);
        if (best == nullptr || score < bestScore) {
            best = candidate.get();
            bestScore = score;
            bestA = a;
            bestB = b;
        }
    }
    // The winner runs against the line when it reaches the point nearest
    // the line's end before the one nearest its start.
    if (bestB.along < bestA.along) {
        best->reverse();
    }
    return best;
}
