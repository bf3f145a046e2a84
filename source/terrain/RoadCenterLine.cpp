// The centre line of roads and road markings.
#include "terrain/RoadCenterLine.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "document/basePlan.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "model/FindInfo.h"
#include "model/layerSet.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "terrain/RoadJoint.h"
#include "terrain/RoadPolyLine.h"

namespace TerrainSpace {

RoadCenterLine::RoadCenterLine(lobject* owner) : mOwner(owner)
{
    appendEdge(new Line());
    setClosed(false);
    if (owner != nullptr) {
        assignLayerId(owner->getEffectiveLayerId());
    }
}

RoadCenterLine::RoadCenterLine(lobject* owner, const polyLineS2& source) : polyLineS2(source), mOwner(owner) {}

baseIOStream& RoadCenterLine::read(baseIOStream& stream)
{
    deleteAllEdges();
    deleteContainedChain();
    if (stream.getVersion() >= kVersionRoadCentreLineFull) {
        polyLineS2::read(stream);
    } else {
        polyLineS::read(stream);
        stream.skip(28);
    }
    return stream;
}

int32_t RoadCenterLine::update(int32_t flags)
{
    if (auto* road = dynamic_cast<RoadPolyLine*>(mOwner)) {
        return road->update(flags);
    }
    return polyLineS2::update(flags);
}

void RoadCenterLine::copyEdgeRange(polyLine* chain, Line* startEdge, int16_t dirA, int16_t dirB)
{
    auto* other = dynamic_cast<RoadCenterLine*>(chain);
    auto* from = other != nullptr ? dynamic_cast<RoadPolyLine*>(other->getOwnerRoad()) : nullptr;
    auto* to = dynamic_cast<RoadPolyLine*>(mOwner);
    if (from != nullptr && to != nullptr) {
        retargetJoints(*from, *to, dirA == dirB);
    }
    polyLineS2::copyEdgeRange(chain, startEdge, dirA, dirB);
    recalculate();
}

namespace {

// The road end dropped at the search's point: joined to the road hit there.
RoadPolyLine* attachAtHit(RoadCenterLine& centre, FindInfo& search, basePlan& plan, int16_t end)
{
    auto* road = dynamic_cast<RoadPolyLine*>(centre.getOwnerRoad());
    const std::vector<Line*> edges = centre.getEdges();
    if (road == nullptr || edges.empty() || centre.isClosed()) {
        return nullptr;
    }
    Line* endEdge = end == 1 ? edges.back() : edges.front();
    search.mPoint = end == 1 ? endEdge->getEndPoint(ENDV) : endEdge->getStart();
    search.mPoint2 = search.mPoint;
    search.mPlan = &plan;
    const std::shared_ptr<layerSet> layers = plan.getLayerSet();
    search.mLayerSet = layers.get();
    // The roads measure themselves against the dragged end edge: the road
    // being edited is found only near its other end (and is then left as
    // it is), a road of another kind never.
    const std::vector<lobject*> exclude{endEdge};
    search.mExclude = &exclude;
    search.mDragged = endEdge;
    // Only roads and their centre lines are joined to.
    search.mFilter = [](lobject* object) {
        return dynamic_cast<RoadPolyLine*>(object) != nullptr || dynamic_cast<RoadCenterLine*>(object) != nullptr;
    };
    plan.findObjects(search);
    FindInfoResult hit(nullptr);
    search.takeBest(hit);
    search.mExclude = nullptr;
    search.mDragged = nullptr;
    auto* owner = dynamic_cast<polyLine*>(hit.mObject);
    if (owner == nullptr || hit.mSubObject == nullptr) {
        return nullptr;
    }
    // The sub-object of a road's hit is one of its edges, or of its centre
    // line's when one of its ends was hit.
    std::vector<Line*> hitEdges = owner->getEdges();
    if (auto* hitRoad = dynamic_cast<RoadPolyLine*>(owner)) {
        const std::vector<Line*> centreEdges = hitRoad->getCentreLine().getEdges();
        hitEdges.insert(hitEdges.end(), centreEdges.begin(), centreEdges.end());
    }
    const auto found = std::find(hitEdges.begin(), hitEdges.end(), static_cast<Line*>(hit.mSubObject));
    if (found == hitEdges.end()) {
        return nullptr;
    }
    RoadPolyLine* result = nullptr;
    const EndAttachment attached = attachEndToRoad(*road, end, **found, result);
    return attached == EndAttachment::JoinedEndToEnd || attached == EndAttachment::JoinedToSide ? result : nullptr;
}

} // namespace

RoadPolyLine* RoadCenterLine::onEndDropped(edit& controller, int16_t end)
{
    basePlan* plan = controller.getBasePlanPtr();
    if (plan == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "edit.getBasePlanPtr()");
        return nullptr;
    }
    FindInfo search(controller.getView());
    return attachAtHit(*this, search, *plan, end);
}

RoadPolyLine* RoadCenterLine::onEndDropped(basePlan& plan, int16_t end, double tolerance)
{
    FindInfo search(tolerance);
    return attachAtHit(*this, search, plan, end);
}

} // namespace TerrainSpace
