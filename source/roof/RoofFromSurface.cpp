// Roof planes made from the roof surfaces of the roof build.
#include "roof/RoofFromSurface.h"

#include <memory>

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

} // namespace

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
