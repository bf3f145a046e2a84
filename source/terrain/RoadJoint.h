#pragma once
// Where the end of one road meets the side of another (a T-junction): the
// joined road's end cap lies exactly on a piece of the other road's
// outline, and both outlines are kept so through every rebuild of either
// road. The joint is listed by both roads and leaves both when it goes.
#include <cstdint>

class Line;
class Location2;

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

    // Puts the road in place of `from` wherever the joint names it (the
    // joined end turned round when swapEnd and `from` was the joined road)
    // and lists the joint with it; answers whether the joint still joins two
    // roads.
    bool moveToRoad(RoadPolyLine& from, RoadPolyLine& to, bool swapEnd);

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
// suspended); a joint that no longer fits is deleted, unless the road was
// just split and the joint fits the new road made of its other part: then
// the joint moves there.
void revalidateJoints(RoadPolyLine& road, bool silent, RoadPolyLine* newRoad = nullptr);
// Moves every joint of one road to the other (the joined end turned round
// when swapEnd); a joint left joining a road to itself goes.
void retargetJoints(RoadPolyLine& from, RoadPolyLine& to, bool swapEnd);
// Splits a drawn road's centre line at the point (on one of its edges or at
// a vertex inside it): the road keeps the part before it, a new road of the
// same kind next to it takes the part after it, and each joint stays with
// the piece that still meets it. Null, with a trace, when nothing was split.
RoadPolyLine* splitAtPoint(RoadPolyLine& road, const Location2& point);
// Where the end edge (the joined road's at that end) enters the target's
// outline: of its crossings with the outline that run in at that end, the
// one nearest its other end; false for none.
bool findSideCrossing(const RoadPolyLine& target, const Line& endEdge, int16_t end, Location2& point,
                      Line*& crossed);
// The open end of a drawn road dropped near an end or a vertex of another
// drawn road of its kind and width: the two centre lines become one, the
// joined road's (it is the road being edited; the target goes and its
// joints move to the joined road). At a
// vertex inside the target's centre line, the target is split there when
// the end runs on more nearly along one of the two edges than the two run
// along each other; the part not joined meets the joined road at its side.
// Answers the road that remains, or null when nothing was joined.
RoadPolyLine* joinEndToEnd(RoadPolyLine& joined, int16_t end, RoadPolyLine& target);
// How a dropped end was attached.
enum class EndAttachment { None, Unchanged, JoinedEndToEnd, JoinedToSide };
// The end of a drawn road dropped on the line of another road (an edge of
// its outline or its centre line): joined end to end where that can be
// done, else joined at the side it enters. The road whose centre line
// carries the end afterwards comes back in `result`.
EndAttachment attachEndToRoad(RoadPolyLine& joined, int16_t end, const Line& hit, RoadPolyLine*& result);
// Clears the target edge of every joint the road is the target of.
void forgetJointEdges(RoadPolyLine& road);
// The end of the joined road dropped onto the target's side: the end edge
// of the centre line ends where it crosses the target's outline, and a joint
// is made there. False when it crosses none or no joint could be made.
bool snapEndToSide(RoadPolyLine& joined, int16_t end, RoadPolyLine& target);

} // namespace TerrainSpace
