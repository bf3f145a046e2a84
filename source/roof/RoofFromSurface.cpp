// Roof planes made from the roof surfaces of the roof build.
#include "roof/RoofFromSurface.h"

#include <memory>
#include <vector>

#include "cad/PolylineCrossings.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "roof/Roof.h"
#include "roof/roofEd.h"
#include "roof/roofEdge.h"
#include "roof/roofSurf.h"

namespace {

// Baselines shorter than this have no direction.
constexpr double kShortestSurfaceBaseline = 1.1920929e-7;
// Roof edges store their lower-line offset in 1/256 of a plan unit.
constexpr double kLowerOffsetSteps = 256.0;

// A plane edge along the plan projection of the roof edge, its record
// taking the roof edge's values.
Line* planeEdgeFromRecord(const roofEdge& record)
{
    const Location3& a = record.mSegment.getStart();
    const Location3 b = record.mSegment.getEndPoint(ENDV);
    Line* edge = roofEd::makeEdgeLine(pvector(Location2(a.x, a.y), Location2(b.x, b.y)));
    auto* data = dynamic_cast<roofEd*>(edge->getUtility());
    data->setJoinedPlane(record.mKind);
    data->setFlag(roofEd::kFree, record.mEaveMatched);
    data->setFlag(roofEd::kJoined, record.mCornerCollapsed);
    data->setLowerOffset(record.mLowerOffset / kLowerOffsetSteps);
    data->setCut(0, record.mStartCut == Roof::kOldNoCut ? roofEd::kNoCut : record.mStartCut);
    data->setCut(1, record.mEndCut == Roof::kOldNoCut ? roofEd::kNoCut : record.mEndCut);
    return edge;
}

// A plane whose edges cross.
constexpr int32_t kCrossingEdgesMessage = 272003088;
// Crossings nearer an edge's end than this (units) are its corners.
constexpr double kCrossingEndReach = 0.5;
// The length of the mark along the edge (units).
constexpr double kCrossingMarkLength = 1.0;

// Whether the point lies farther than the reach from both ends of the edge.
bool crossingClearOfEnds(const Line& edge, const Location2& point, double reach)
{
    return edge.getStart().distanceTo(point) > reach && edge.getEndPoint(ENDV).distanceTo(point) > reach;
}

} // namespace

bool reportRoofPlaneCrossing(const Roof& plane)
{
    const double reach = kCrossingEndReach * gRoundUnitsPerInch;
    const int32_t n = plane.numEdges();
    std::vector<mergePoint> crossings;
    for (int32_t i = 0; i < n; ++i) {
        const Line& first = plane.getLine(i);
        for (int32_t j = i + 1; j < n; ++j) {
            const Line& second = plane.getLine(j);
            crossings.clear();
            findLineCrossings(first, second, crossings);
            for (const mergePoint& place : crossings) {
                const Location2 at(place.x, place.y);
                if (!crossingClearOfEnds(first, at, reach) || !crossingClearOfEnds(second, at, reach)) {
                    continue;
                }
                Vector2 along = first.getDirection(STARTV);
                along.length = kCrossingMarkLength * gRoundUnitsPerInch;
                const pvector mark(at, along);
                getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kCrossingEdgesMessage, &mark);
                return true;
            }
        }
    }
    return false;
}

void Roof::setFromSurface(const roofSurf& surface)
{
    pvector baseline = surface.getPvector();
    if (baseline.getLength() < kShortestSurfaceBaseline) {
        Vector2 v = baseline.getVector();
        v.length = gRoundUnitsPerInch;
        baseline = pvector(baseline.getStart(), v);
    }
    mBaseline.setPvector(baseline);
    mBaseHeight = surface.getBaseHeight();
    mPlaneD = surface.getPlaneD();
    const Location3& n = surface.normal();
    mNormal = {n.x, n.y, n.z};
    mPitchAngle = surface.getPitchAngle();
    mSlopeFromEnd = 0;
    mBaselineSlope = 0.0;
    mFloor = surface.getFloor();
    mFlags = surface.getSurfFlags();
    for (int32_t i = 0; i < kMaterialCount; ++i) {
        mMaterials[size_t(i)] = surface.getMaterial(i);
    }
    setSkylightFrame(surface.getSkylightFrameHeight(), surface.getSkylightFrameWidth());
    setFillStyleNumber(surface.getStyle());
    validate();
}

Roof* makeRoofPlaneFromSurface(const roofSurf& surface)
{
    if (surface.isVertical() || surface.getNumEdges() <= 0) {
        return nullptr;
    }
    auto plane = std::make_unique<Roof>();
    for (int32_t i = 0; i < surface.getNumEdges(); ++i) {
        plane->appendEdge(planeEdgeFromRecord(*surface.edge(i)));
    }
    if (plane->numEdges() < 3) {
        return nullptr;
    }
    plane->setSourceSurface(&surface);
    plane->setFromSurface(surface);
    return plane.release();
}
