#pragma once
// A chain of 3D segments (straight, or circular arcs in any plane), drawn
// through the view's 3D transform, joined and broken like a polyline and
// edited through a 2D view of it in an edit plane (PolyLine3DProxy). It is
// the base of the 3D molding polylines and is otherwise only a temporary
// copy: it has no type number of its own.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "cad/Arc3.h"
#include "foundation/Location3.h"
#include "foundation/pvector.h"
#include "model/CADObject.h"
#include "model/DimensionableInterface.h"
#include "model/SnapObject.h"

class PolyLine3DProxyConst;
class Polyline3DEditSurfaceData;
class basePlan;
class polyLine;
class transform3;
struct ObjectReference;
class Vector2;

// One segment: its ends, the arc it follows (none for a straight segment;
// the arc's ends are the segment's) and its flags.
class PolyLine3DSegment {
public:
    static constexpr uint8_t kVisible = 0x01;
    // Start, end (6 doubles), has-arc byte, flags byte.
    static constexpr size_t kStoredSizeStraight = 50;

    PolyLine3DSegment() = default;
    PolyLine3DSegment(const Location3& from, const Location3& to) : start(from), end(to) {}
    PolyLine3DSegment(const PolyLine3DSegment& other);
    PolyLine3DSegment& operator=(const PolyLine3DSegment& other);
    PolyLine3DSegment(PolyLine3DSegment&&) noexcept = default;
    PolyLine3DSegment& operator=(PolyLine3DSegment&&) noexcept = default;

    // Equal ends (exactly) and, when both have arcs, equal arcs.
    bool operator==(const PolyLine3DSegment& other) const;

    bool isVisible() const { return (flags & kVisible) != 0; }
    void setVisible(bool visible) { flags = uint8_t(visible ? (flags | kVisible) : (flags & ~kVisible)); }
    bool hasArc() const { return arc != nullptr; }

    double getLength() const;
    void addToBounds(BoundingBox& box) const;
    void translate(const Location3& offset);
    void transform(const transform3& t);
    void scale(const Location3& base, const Location3& factors);
    void mirror(const Location3& planeNormal, const Location3& planePoint);
    // Moves one end; an arc follows.
    void setStart(const Location3& p);
    void setEnd(const Location3& p);
    void reverse();
    double distanceTo(const Location3& p) const;

    Location3 start;
    Location3 end;
    std::unique_ptr<arc3> arc;
    uint8_t flags = kVisible;
};

// The segments and the closed flag. After every edit segment i ends where
// segment i + 1 starts, and a closed path's last segment ends at the first
// one's start.
struct PolyLine3DPath {
    static constexpr uint32_t kClosed = 0x01;

    std::vector<PolyLine3DSegment> segments;
    uint32_t flags = 0;

    bool isClosed() const { return (flags & kClosed) != 0; }
    void setClosed(bool closed) { flags = closed ? (flags | kClosed) : (flags & ~kClosed); }
    bool operator==(const PolyLine3DPath& other) const { return segments == other.segments; }
    // Every arc replaced by the straight chords of its tessellation.
    void tessellateArcs();
    // Drops the segments that start where they end (exactly).
    void removeDegenerateSegments();
    // Segment i's start, or for an index past the last the last end.
    Location3 getVertex(size_t i) const;
};

// The plane of an edit: a point of it, its unit axes and its normal
// (x × y).
struct PolyLine3DEditPlane {
    Location3 origin;
    Location3 xAxis{1, 0, 0};
    Location3 yAxis{0, 1, 0};
    Location3 normal{0, 0, 1};
};

class PolyLine3DObject : public CADObject, public DimensionableInterface, public SnapObject {
public:
    PolyLine3DObject();
    PolyLine3DObject(const PolyLine3DObject& other);
    PolyLine3DObject& operator=(const PolyLine3DObject&) = delete;
    ~PolyLine3DObject() override;

    VISITABLE_AS(PolyLine3DObject, CADObject)

    lobject* clone() const override { return getPolyLine(); }
    // A new copy of the same class.
    virtual PolyLine3DObject* getPolyLine() const;

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    bool isManagedObject() const override { return false; }
    // The segment nearest the pick in the view (the one nearest the viewer
    // among those within the tolerance, widened to the pick margin): kind
    // 2, its index. A 3D view that is no elevation answers distance 0.
    void findHit(FindInfo& info, FindInfoResult& result) override;
    // Each segment as lines in the plan, arcs by their chords.
    void drawObject(drawingContext& context) override;
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    void addPathBounds(BoundingBox& box) const;
    const pvector& getBox() const override;
    Location2 getPosition() const override;
    void move(const Location3& offset) override;
    void transform(const ::transform& matrix) override;
    virtual void transform3D(const transform3& matrix);
    // (p, a) as the CAD part scales; every segment about (p.x, p.y, 0) by
    // (a, b, a), b = a when it is 0.
    virtual void scaleAbout(const Location2& p, double a, double b);
    // In the vertical plane through the line.
    virtual void mirror(const Location2& lineStart, const Vector2& lineDirection);
    int32_t numEdges() const override { return int32_t(mPath.segments.size()); }
    // Edge edits run on a proxy in the segment's edit plane; a changing one
    // writes its edges back.
    int32_t offsetEdge(int32_t edge, double distance, edit* context = nullptr) override;
    pvector getEdgeBox(int32_t edge) const override;
    // The end points and end edits work in the edit plane of the segment at
    // that end (0 the first, else the last); the edge edits in the plane of
    // their segment. Invalid indices change nothing.
    void setEndPoint(int16_t end, const Location2& point, int16_t flags) override;
    Location2 getEndPoint(int16_t end) const override;
    void setEndEdge(int32_t value, const Location2& start, const Location2& end) override;
    // What the proxy's curve edit answers in place of itself gives the
    // proxy its edges and is deleted; the object stays (null).
    lobject* curveEdge(int32_t edge) override;
    lobject* curveEdgeAtEnd(int32_t edge, bool atEnd) override;
    // Answers the object itself.
    lobject* endEdgeOperation(int32_t edge, int16_t end, const Location2& point, int16_t flags) override;
    void edgeOperation(int32_t edge, int16_t operation) override;
    pvector getEdgeBox(int32_t edge, int16_t end) const override;
    bool edgeOperation2(int32_t edge, int16_t operation) override;
    bool insertVertex(int32_t edge, const Location2& point) override;
    // Every edge edit of the polyline tools is offered.
    bool canEditEdges() const override { return true; }
    bool canMoveEnds() const override { return true; }
    bool canCurveEdges() const override { return true; }
    bool canStraightenEdges() const override { return true; }
    // A valid straight segment.
    bool edgeQuery(int32_t edge, int16_t query) override;
    // The first segment (atEnd false) or the last.
    bool edgeQueryAtEnd(int32_t edge, int16_t query, bool atEnd) override;
    // Straightens the segment; there is no edge object to hand out.
    Line* getEdge(int32_t edge) override;
    Line* getEdgeAtEnd(int32_t edge, bool atEnd) override;
    bool is3D() const override { return true; }
    bool isSelectable() const override { return false; }
    // No dialog of its own.
    int32_t openDialog(edit&) override { return 0; }
    // The projection of the path through the plan's 3D transform (the
    // identity without one), with the CAD attributes.
    polyLineS2* toPolyLine() const override { return toPolyLine(nullptr); }
    polyLineS2* toPolyLine(const basePlan* plan) const;
    void registerWithDocument(basePlan* plan, bool skip) override;
    // The CAD part's moves with the floor plan behind the plan; nothing
    // without one.
    void moveToPlan(basePlan* target, basePlan* source) override;
    void joinPlan(basePlan* target) override;

    // The surface of the segment nearest the point (the first on ties): the
    // plan and its index; index -1 without segments.
    Polyline3DEditSurfaceData closestPoint(basePlan* plan, const Location3& point) const;
    // The edge the reference's sub-index names, projected into the
    // object's plan; the zero line with direction (0, 1) and the failure
    // flag set when there is no such edge.
    pvector resolveReference(const ObjectReference& record, bool& failed) const;
    pvector resolveReference(const ObjectReference& record) const override;
    // The plan of the object's picture; null in none.
    basePlan* getOwnerPlan() const;
    // A view of the object in the edit plane of its first segment.
    std::unique_ptr<PolyLine3DProxyConst> makeEditProxy();
    // The segment a pick at the point of the find record finds in the
    // object's plan (-1 for none).
    int32_t getEditInfo(FindInfo& info);
    // --- Dimensions: the path seen in the plan of the view (a view scene
    // through its 3D transform), as a polyline of the same attributes whose
    // edges answer; what they hand out names this object and the edge.
    // Points only when the object is shown in the view and the view asks
    // for dimension points or end marks.
    void addDimensionPoints(dimenLine& line, TovelView& view) override;
    void getDimensionMarks(const dimenLine& line, std::vector<dimenMark>& marks) override;
    Location2 getDimensionPoint(int16_t kind) const override;
    double distanceToDimensionPoint(const dimenLine& line, int16_t kind) const override;
    // The edge the mark names (else the one whose end lies nearest the
    // mark's point) places it.
    bool getAttachPoint(Location2& point, const dimenLine& line, const dimenMark& mark) const override;
    // The CAD feedback with the plan defaults' temporary dimension setting;
    // an edit without plan defaults is an internal fault (VixException).
    void drawDimensionEditFeedback(edit& controller) override;
    Vector2 getEditedLineVector(const edit& controller) const override;
    // The path as a polyline in the plan (null: the object's own plan).
    std::unique_ptr<polyLine> makePlanPolyLine(const basePlan* plan) const;

    // --- Snapping -----------------------------------------------------------------
    using CADObject::getObject;
    void getIntersections(SnapObject& other, const ::transform& toPlan, std::vector<Location2>& points) override;
    void getIntersectionsWith(lobject& object, const ::transform& toPlan, std::vector<Location2>& points) override;
    // Of every segment seen in the plan: kind 0 its end nearer the point,
    // kind 1 its midpoint (an arc's on the arc), kind 17 its point nearest
    // the point; the nearest candidate closer than the tolerance wins.
    bool getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                         Location2& result) const override;

    // Same class and an equal path.
    virtual bool isSameGeometry(const lobject& other) const;
    virtual double getPickMargin(const basePlan* plan) const;
    // The segments in the opposite order, each reversed.
    virtual void reverse();
    // Joins the other at the ends (0 start, 1 end): this end meets the
    // other's end. False for ends outside {0, 1}.
    virtual bool joinEnds(int32_t thisEnd, PolyLine3DObject& other, int32_t otherEnd);
    // The other's segments follow this path's end, and the other is
    // deleted; with itself, the path is closed.
    virtual void append(PolyLine3DObject& other);

    // --- The path ---------------------------------------------------------------
    PolyLine3DPath& getPath() { return mPath; }
    const PolyLine3DPath& getPath() const { return mPath; }
    Location3 getVertex(size_t i) const { return mPath.getVertex(i); }
    void prependPoint(const Location3& p);
    void appendPoint(const Location3& p);
    bool hasArc(size_t i) const { return i < mPath.segments.size() && mPath.segments[i].hasArc(); }
    bool isClosed() const { return mPath.isClosed(); }
    void setClosed(bool closed) { mPath.setClosed(closed); }
    bool isVisible(size_t i) const { return i >= mPath.segments.size() || mPath.segments[i].isVisible(); }
    void setVisible(size_t i, bool visible);
    // Straight visible segments between the points; the closed flag stays.
    void setFromPoints(const std::vector<Location3>& points);
    void tessellateArcs() { mPath.tessellateArcs(); }
    void removeDegenerateSegments() { mPath.removeDegenerateSegments(); }

    // Joins the open ends with those of other open 3D polylines of the
    // plan that meet them (the plan's 3D view, depth the nearest). The
    // registered object survives: it takes the path the neighbour's join
    // would make, and the neighbour is deleted, so that whoever registered
    // the object keeps a live object. True when it took one in.
    bool joinAtEnds(basePlan* plan);
    // Joins the chains of the list end to end where their ends lie within
    // the tolerance in space, through the join function (A, B, A's end, B's
    // end), which answers whether it took B into A; a chain joined to itself
    // closes. The entries taken in leave the list.
    using JoinFunction = bool (*)(PolyLine3DObject& a, PolyLine3DObject& b, int32_t aEnd, int32_t bEnd);
    static void joinChains(std::vector<PolyLine3DObject*>& chains, double tolerance, JoinFunction join);
    // The break tool's pick: at a vertex of the picked segment the path
    // breaks there (breakAt); elsewhere on it the segment is split at the
    // pick and the object answers itself. Null without a hit.
    PolyLine3DObject* breakAtPick(FindInfo& info);
    // Splits segment i where the view point q falls on it in the view: an
    // arc at its nearest point, a straight segment at the same fraction of
    // its projection. The new segment follows i with i's visibility.
    void splitSegment(size_t i, const transform3& view, const Location2& q);
    // Opens a closed path at vertex b (the object itself), or splits an
    // open one there (the copy holding segments 0..b-1, added to the same
    // picture); null for an object in no picture or b outside 1..n-1 (any
    // b for a closed path).
    PolyLine3DObject* breakAt(int32_t b);
    // The plane in which segment `index` (-1: 0) is edited; none without
    // segments. viewDirection is the camera's for elevation views.
    std::optional<PolyLine3DEditPlane> makeEditSurface(int32_t index,
                                                       const Location3& viewDirection = {0, 0, 1}) const;

protected:
    // The segment at the path's start (false) or end; -1 without segments.
    int32_t endSegmentIndex(bool atEnd) const;

    PolyLine3DPath mPath;
    mutable pvector mBoxLine;
};

// Reads one segment of the version's layout; every count and byte that the
// record carries is checked.
void readPolyLine3DPath(baseIOStream& stream, PolyLine3DPath& path);
void writePolyLine3DPath(baseIOStream& stream, const PolyLine3DPath& path);
