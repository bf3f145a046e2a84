#pragma once
// The path a user draws for a road or road marking: an open polyline that
// its road polyline owns and builds its outline around.
#include <cstdint>

#include "cad/polyLine.h"
#include "model/Visitor.h"

class edit;

namespace TerrainSpace {

class RoadPolyLine;

class RoadCenterLine : public polyLineS2 {
public:
    VISITABLE_AS(RoadCenterLine, polyLineS2)

    // An open line of one empty edge, on the owner's layer.
    explicit RoadCenterLine(lobject* owner);
    // A copy of the polyline for the owner.
    RoadCenterLine(lobject* owner, const polyLineS2& source);
    RoadCenterLine(const RoadCenterLine& other) = default;
    RoadCenterLine& operator=(const RoadCenterLine&) = delete;

    int16_t which() const override { return 254; }
    int16_t getRecordType() const override { return 254; }
    lobject* clone() const override { return new RoadCenterLine(*this); }
    // Picks of this kind are resolved on the centre line.
    static constexpr int32_t kPickPartKind = 9;
    int32_t getPickPartKind() const { return kPickPartKind; }

    // The road or marking it belongs to (not owned); null for a free copy.
    lobject* getOwnerRoad() const { return mOwner; }
    void setOwnerRoad(lobject* owner) { mOwner = owner; }
    // The owner, or the line itself without one.
    lobject* getRootOwner() { return mOwner != nullptr ? mOwner : this; }

    // Replaces the line by the stored one: a full polyline (older files: a
    // plain one and 28 bytes of its own that are dropped).
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override { return polyLineS2::write(stream); }
    // Updating the centre line updates its road (the line itself without
    // one).
    int32_t update(int32_t flags) override;
    // Taking over the edges of another road's centre line takes over that
    // road's joints too (each joined end turned round when the edges come
    // reversed, dirA equal to dirB); then the edges are taken.
    void copyEdgeRange(polyLine* chain, Line* startEdge, int16_t dirA, int16_t dirB) override;
    // The end (0 start, 1 far end) of the road's centre line was dragged and
    // dropped: dropped on another road of its kind (within the view's pick
    // distance, the roads measured against the dragged end edge, so that its
    // own road and roads of other kinds are not found) it is joined to that
    // road, end to end or at the side it enters. Answers the road whose
    // centre line carries the end afterwards; null when nothing was joined.
    RoadPolyLine* onEndDropped(edit& controller, int16_t end);
    // The same in a plan, within the pick distance given.
    RoadPolyLine* onEndDropped(basePlan& plan, int16_t end, double tolerance);

private:
    lobject* mOwner;
};

} // namespace TerrainSpace
