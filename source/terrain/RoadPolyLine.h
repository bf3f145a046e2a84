#pragma once
// The outline a road or road marking is drawn and edited by: built from its
// centre line, half its width to either side of it, and closed across its
// ends; or, for an area road, the outline itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "cad/polyLine.h"
#include "model/Visitor.h"
#include "terrain/RoadCenterLine.h"
#include "terrain/TerrainFeature.h"

class dimenLine;

namespace TerrainSpace {

class RoadJoint;

// The settings that make a road: its width across (plan units) and its
// flag word; bit 1 and bit 4 mark two kinds of road that old files kept
// defaults for apart from the plain one.
struct RoadData {
    double width = 1.0;
    uint32_t roadFlags = 0;
};

class RoadPolyLine : public TerrainFeature {
public:
    VISITABLE_AS(RoadPolyLine, TerrainFeature)

    // Bit 0 of the flag word: an area road, edited by its outline.
    static constexpr uint32_t kAreaRoadFlag = 0x01;
    // Bit 5: the plan's defaults template; no copy keeps it.
    static constexpr uint32_t kDefaultsTemplateFlag = 0x20;
    // Bit 7: a median, an inner loop of a road that its rebuilds keep.
    static constexpr uint32_t kMedianFlag = 0x80;
    // Bit 8: set while the road is split; its joints are not refitted.
    static constexpr uint32_t kJointsSuspendedFlag = 0x100;

    RoadPolyLine();
    // A copy owns a copy of the centre line; it is no defaults template and
    // takes part in no joint.
    RoadPolyLine(const RoadPolyLine& other);
    RoadPolyLine& operator=(const RoadPolyLine&) = delete;
    // Deletes every joint it takes part in first.
    ~RoadPolyLine() override;
    lobject* clone() const override { return new RoadPolyLine(*this); }
    RoadPolyLine* asRoadPolyLine() override { return this; }
    // How many road polylines the process has made so far, by any
    // constructor: a reader that sees it unchanged across a read made none.
    static uint64_t madeCount();
    // A road of the same settings whose outline is the given shape, without
    // fill: the inner side of a ring road is made so.
    virtual RoadPolyLine* cloneWithShape(const polyLine& shape) const;
    // The line the road is defined by: an area road's outline, else the
    // centre line.
    polyLineS2& getDefiningLine();
    const polyLineS2& getDefiningLine() const;
    // The road polyline this one is a loop of: null when it is none's, and
    // null with a report when the polyline around it is no road polyline.
    RoadPolyLine* getOuterRoadPolyLine() const { return isContained() ? getContainerAs<RoadPolyLine>() : nullptr; }
    // The road and its centre line move to the layer together.
    void setLayerId(LayerID id) override;

    // The polyline along the road's middle (open, or closed for a ring
    // road); empty until the road is drawn.
    RoadCenterLine& getCentreLine() { return *mCentre; }
    const RoadCenterLine& getCentreLine() const { return *mCentre; }
    // What geometric edits act on: the outline itself when it is edited
    // directly, else the centre line (the outline is rebuilt after).
    polyLine& getGeometryPolyLine();
    RoadData& getRoadData() { return mRoadData; }
    const RoadData& getRoadData() const { return mRoadData; }
    // The width across the road; a width of 0 or less becomes 1, so that a
    // road never collapses onto its centre line.
    double getWidth() const { return mRoadData.width; }
    void setWidth(double width);
    uint32_t getRoadFlags() const { return mRoadData.roadFlags; }
    void setRoadFlags(uint32_t flags) { mRoadData.roadFlags = flags; }
    // An area road is edited by its outline rather than its centre line.
    bool isEditedByOutline() const { return (mRoadData.roadFlags & kAreaRoadFlag) != 0; }
    void setEditedByOutline(bool on);
    // The outline from the centre line: the left side forward, the right
    // side back, each side's edges meeting where their lines cross.
    // Each outline edge carries its road edge kind: left side, end cap,
    // right side, start cap.
    // A closed centre line (a ring road) gives no caps: the outer loop of
    // left-side edges and a contained loop (a free-outline road of its own)
    // of right-side edges.
    // What referred to an edge of the outline (a dimension's mark, an arrow
    // end) refers afterwards to the edge of the same index, or to nothing
    // when the outline has fewer edges now.
    void rebuildEdges();
    // The path the outline follows: the centre line's edges, or for a
    // spline centre line the edges of its curve.
    std::vector<Line*> getCentrePath() const;
    // A drawn road's centre line becomes a spline and the outline follows
    // its curve; a free outline becomes a spline itself, and the joints of
    // its ends go. Answers the road.
    lobject* convertToSpline(lobject*& leftover) override;
    // Before the outline is rebuilt: the inner loops it makes anew go (the
    // inner side of a ring road); medians stay.
    void rebuildLoops();
    // The outline becomes the road's own, edited directly: every edge of
    // every loop becomes an ordinary edge.
    void makeFreeOutline();
    // The road edge kind of an outline edge; an edge without a road edge
    // record is given one (an ordinary edge) first.
    static int16_t edgeKindOf(Line& edge);
    // A road of the same kind whose free outline takes the points given,
    // each edge of the kind (the inner loop of a ring road).
    RoadPolyLine* makeLoopFrom(const std::vector<Location2>& points, int16_t kind) const;
    // The outline's cap across the start (end 0) or the end (end 1); null,
    // with a trace, when the outline has none.
    Line* getEndEdge(int end) const;
    // The straight cap across the centre line's start (end 0) or end: through
    // its end point, square to its end edge, half the width to either side,
    // running the way the outline runs (from the right side to the left at
    // the start, from the left to the right at the end).
    pvector getCapLine(int end) const;
    // A drawn road's ends are its centre line's: the outline follows.
    void setEndEdge(int32_t value, const Location2& start, const Location2& end) override;

    // Whether the point lies within half the width of the centre line's
    // first (last) point, exactly half a width counting as within; never
    // for a road edited by its outline. The centre-line edge at that end
    // comes back with it.
    bool isNearStart(const Location2& point, Line** edge = nullptr) const { return isNearEnd(0, point, edge); }
    bool isNearEnd(const Location2& point, Line** edge = nullptr) const { return isNearEnd(1, point, edge); }
    bool isNearEnd(int16_t end, const Location2& point, Line** edge) const;

    // Every joint this road takes part in, as the joined road or the road
    // joined into.
    const std::vector<RoadJoint*>& getJoints() const { return mJoints; }
    // Whether this road takes the other as joined onto it: roads of one
    // class.
    virtual bool canJoinWith(const RoadPolyLine& other) const;
    // Either road edited by its outline, or both exactly as wide.
    bool hasSameWidth(const RoadPolyLine& other) const;
    // Called before and after the cap of the end is fitted to a joint, and
    // after a joint at the end went.
    virtual void onCapFitting(int16_t) {}
    // Called after every rebuild of the outline.
    virtual void onOutlineRebuilt() {}
    virtual void onCapFitted(int16_t, Line&) {}
    virtual void onJointRemoved(int16_t) {}
    // Joining its picture (a read road is placed) makes the stored joints
    // whose other road is placed already.
    void attachToOwner(picture* owner, int16_t flag) override;
    // Makes the joints read with the road (and those old files name by the
    // roads joined) whose other road is there: the road is at slot own, and
    // the other roads are found by their slots.
    void restoreJoints(int32_t own, const std::function<RoadPolyLine*(int32_t)>& roadAtSlot);
    // The slot a joint names the road by: its place in its picture, or, for
    // a road in a plan's object list (that of the plan given, else its own
    // plan), its place among the objects listed there.
    int32_t getJointSlot(const basePlan* listing) const;

    // An end of a drawn road is its centre line's: the joint at that end
    // goes, the centre line's end moves and the outline follows.
    void setEndPoint(int16_t which, const Location2& point, int16_t flags) override;

    // Brings the road up to date: a drawn road's centre line is tidied and
    // the outline rebuilt from it, a free outline's joints are fitted again;
    // then the outline is tidied as any polyline.
    int32_t update(int32_t flags) override;
    using TerrainFeature::update;

    // Moving, turning, scaling and mirroring a road act on its centre line
    // and rebuild the outline; a road edited by its outline moves that.
    void move(const Location3& offset) override;
    void moveBy(const Vector2& offset) override;
    void transform(const ::transform& matrix) override;
    void scale(const Location2& centre, double sx, double sy) override;
    void mirror(const pvector& axis) override;

    // A drawn road shows selected as its outline without an edge of its own
    // marked (the edit's selected edge is a centre-line edge), then the marks
    // of the selected centre-line edge; a free outline as a polyline.
    using TerrainFeature::drawSelected;
    void drawSelected(drawingContext& context, edit& controller) override;
    // The centre line joins and leaves the picture with its road.
    void setOwner(picture* owner, bool join) override;

    // The outline's edges and the centre line's are made known to the
    // plan's document, so that dimensions can name either.
    void addRelativeReferences(basePlan* plan) override;
    using TerrainFeature::addRelativeReferences;

    // The temporary dimensions of the edge of the outline under the edit's
    // point (the edit's selected edge is a centre-line edge): the edit's
    // selected line and edge are that edge while they are drawn, and are
    // put back after.
    void drawDimensionEditFeedback(edit& controller) override;

    // Snapping to a drawn road finds its centre line's points first (its
    // ends, middles and vertices), then the outline's.
    bool getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                         Location2& result) const override;

    // Switching the unit system's sizes scales the road (its centre line)
    // and its width with it: 2.5 times for the larger sizes (index 1), 0.4
    // times for the smaller.
    void setSizeIndex(int16_t index) override;

    // Whether this loop stands alone: it lies in no other loop, or the
    // road it lies in is edited by its outline.
    bool isFreeOrOuter() const;
    // Picks by the search mode: an inner loop of a drawn road is never
    // found by a mode-2 search; a mode-1 search inside a drawn outer road
    // finds its centre line at distance 0 (with the centre-line edge under
    // the point); mode 3 tests the outline alone; otherwise the joint-aware
    // test below, and in modes 2 and 5 the index of the centre-line edge
    // under the point.
    void findHit(FindInfo& info, FindInfoResult& result) override;
    // The pick of a search that may name a dragged object (the end edge of
    // a road's centre line, say; D its road). Never a hit for a road of
    // another kind than D or for an inner loop of D. For a dragged
    // centre-line edge: a road of D's kind and width is hit at distance 0
    // at an end of its centre line within half its width of the point (part
    // 0 or 1, with its centre-line edge), unless that end is joined already
    // or is the dragged edge's own (part 3, no hit); else at distance 0
    // where the dragged edge enters its outline (with the edge entered);
    // else D itself is no hit. Otherwise the outline, counted as just
    // within the tolerance anywhere inside an outer road other than D.
    void findJointAwareHit(FindInfo& info, FindInfoResult& result);

    // A joint as it is stored: the road whose end is joined, that end, the
    // road it is joined into and the edge of that road's outline, the roads
    // by their slots in the picture.
    struct StoredJoint {
        int32_t joined = -1;
        int16_t end = 0;
        int32_t target = -1;
        int32_t edge = -1;
    };
    const std::vector<StoredJoint>& getStoredJoints() const { return mStoredJoints; }
    // The roads old files name as joined at the start (end 0) and the end.
    int32_t getLegacyJoinedId(int end) const { return mLegacyJoined[end == 0 ? 0 : 1]; }
    void setLegacyJoinedIds(int32_t start, int32_t end)
    {
        mLegacyJoined[0] = start;
        mLegacyJoined[1] = end;
    }

    // The centre line, the terrain feature part, the width, the flag word
    // and the joints (files older than 508: the two joined-road ids). Files
    // older than 1369 make an area road's outline free again. Damaged input
    // throws a stream error.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // A record of a file that carries its length but no data: earlier
    // builds of this program wrote roads and markings so. Such a record
    // reads as a new road or marking.
    static bool isEmptyRecord(const baseIOStream& stream);
    // The parts of that stream for the road's older layouts.
    void readCentreAndFeature(baseIOStream& stream, bool withFeature);
    void readJoints(baseIOStream& stream);
    void writeJoints(baseIOStream& stream) const;
    // After the flag word is read: files older than 1369 make the outline
    // of an area road free again.
    void convertAreaRoad(int32_t version);

protected:
    // A copy whose outline takes the shape's edges (its closed flag too);
    // with areaRoad it becomes a road edited by that outline.
    RoadPolyLine(const RoadPolyLine& other, const polyLine& shape, bool areaRoad);
    // The outline becomes copies of the shape's edges, open or closed as it.
    void takeShape(const polyLine& shape);

private:
    // What refers to an edge of the outline while it is rebuilt: a
    // dimension's mark, or an arrow end of a reference holder (by its id),
    // with the loop (0 the outline, 1 on its rebuilt inner loops) and the
    // index of the edge.
    struct HeldReference {
        dimenLine* dimension = nullptr;
        size_t mark = 0;
        uint32_t holder = 0;
        int16_t end = 0;
        size_t loop = 0;
        size_t index = 0;
    };
    // The loops a rebuild makes anew: the outline and its inner loops but
    // the medians.
    std::vector<polyLine*> rebuiltLoops();
    // Lets go of every reference into the rebuilt loops and answers them.
    std::vector<HeldReference> holdOutlineReferences();
    // Points each held reference at the edge of the same loop and index
    // now, or at nothing when the loop has no such edge any more.
    void restoreOutlineReferences(const std::vector<HeldReference>& held);
    // The outline of the rebuild, without the references.
    void rebuildOutline();

    std::unique_ptr<RoadCenterLine> mCentre;
    RoadData mRoadData;
    // Makes one stored joint, the other road found by its slot.
    void restoreJoint(int32_t own, const std::function<RoadPolyLine*(int32_t)>& roadAtSlot,
                      const StoredJoint& stored);

    std::vector<StoredJoint> mStoredJoints;
    int32_t mLegacyJoined[2] = {-1, -1};
    std::vector<RoadJoint*> mJoints;

    friend class RoadJoint;
};

// After a plan's objects were read: the roads among them make the joints
// they were stored with, each road named by its place among the objects.
void restoreListedRoadJoints(std::vector<lobject*>& list);

// After a plan was read: the medians that files older than 679 kept as
// roads of their own become loops of the roads around them and leave the
// plan's list.
void attachReadMedians(basePlan& plan);

} // namespace TerrainSpace
