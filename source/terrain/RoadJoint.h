#pragma once
// Where the end of one road meets the side of another (a T-junction): the
// joined road's end cap lies exactly on a piece of the other road's
// outline, and both outlines are kept so through every rebuild of either
// road. The joint is listed by both roads and leaves both when it goes.
#include <cstdint>

class Line;

namespace TerrainSpace {

class RoadPolyLine;

class RoadJoint {
public:
    // Line flag bits a joint sets: the edge lies on a joint; the other road
    // accepts this one.
    static constexpr uint8_t kOnJoint = 0x10;
    static constexpr uint8_t kAccepted = 0x01;

    // Joins the end (0 start, 1 far end) of the joined road onto the edge
    // of the target road's outline. Unless loading (the outlines were
    // stored fitted), the cap is fitted to the edge and both edges marked.
    RoadJoint(RoadPolyLine& joined, int16_t end, RoadPolyLine& target, Line* edge, bool loading);
    RoadJoint(const RoadJoint&) = delete;
    RoadJoint& operator=(const RoadJoint&) = delete;
    // Unmarks the edges (the target's pieces merge back) and leaves both
    // roads.
    ~RoadJoint();

    RoadPolyLine* getJoinedRoad() const { return mJoined; }
    int16_t getEnd() const { return mEnd; }
    RoadPolyLine* getTargetRoad() const { return mTarget; }
    Line* getTargetEdge() const { return mTargetEdge; }
    // The target's outline is about to be thrown away.
    void forgetTargetEdge() { mTargetEdge = nullptr; }

    // Fits the joint again after the examined road (either of the two)
    // changed: finds the target edge anew, refits the cap and marks both.
    // False when the joined road's end edge no longer meets the target: the
    // caller deletes the joint.
    bool revalidate(RoadPolyLine& examined, bool silent);

private:
    void fitCapToEdge();
    void markEdges();
    void unmarkEdges();
    bool findTargetEdge();

    RoadPolyLine* mJoined;
    int16_t mEnd;
    RoadPolyLine* mTarget;
    Line* mTargetEdge;
    // Set while the joined road is being destroyed: it is not recalculated.
    bool mJoinedGoing = false;
    bool mTargetGoing = false;
    // Set when a road's destruction takes the joint: no plan is told.
    bool mQuiet = false;

    friend class RoadPolyLine;
};

// Makes a joint unless the end is already joined or the edge already
// carries a joint; answers the joint, or null.
RoadJoint* makeRoadJoint(RoadPolyLine& joined, int16_t end, RoadPolyLine& target, Line* edge, bool loading);
// The road that end of the road is joined into; null for none.
RoadPolyLine* findJointAtEnd(const RoadPolyLine& road, int16_t end);
// The road whose end is joined onto the target's edge; null for none.
RoadPolyLine* findJointOnEdge(const RoadPolyLine& target, const Line* edge);
// The road joined at the outline's edge, with the index of the joining edge
// on that road's outline (-1 for none): for a cap the road its end is joined
// into, for any other edge the road whose end lies on it; null for none.
RoadPolyLine* getJoinedRoad(const RoadPolyLine& road, const Line* edge, int32_t& otherEdge);
// Refits every joint of the road (nothing while its joints are
// suspended); a joint that no longer fits is deleted.
void revalidateJoints(RoadPolyLine& road, bool silent);
// Clears the target edge of every joint the road is the target of.
void forgetJointEdges(RoadPolyLine& road);
// The end of the joined road dropped onto the target's side: the end edge
// of the centre line ends where it crosses the target's outline, and a joint
// is made there. False when it crosses none or no joint could be made.
bool snapEndToSide(RoadPolyLine& joined, int16_t end, RoadPolyLine& target);

} // namespace TerrainSpace
