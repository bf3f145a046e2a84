#pragma once
// The polyline family: polyLine (an open or closed chain of owned Line
// edges), polyLineS (a closed-capable polyline with a chain of further loops,
// its holes) and polyLineS2 (a polyline with heights, material and kind).
//
// What exists so far (straight edges; arcs join later as Line subclasses):
//
// polyLine
//   polyLine(), polyLine(const polyLine&, bool withEdges), operator=, clone(),
//   cloneEmpty() (attributes, no edges)
//   ~polyLine(): deletes its edges
//   appendEdge(Line*) -> int32 slot; -1, with nothing changed, when the edge
//       still has a list index; the polyline owns the edge
//   insertEdge(Line*, int32 index) -> the new edge's slot (squeezes empty
//       slots out), removeEdgeAt, replaceEdge, joinEdgeAtEnd, addSegment,
//       insertArcBefore, bridgeGaps, closeWithEdge, setArcFlag, stepIndex,
//       straightenEdge, curveEdge, setFromPoints..., addPoint, copyEdgeRange
//   detachEdge(Line*, bool leaveIds) -> former slot or -1; caller owns edge
//   removeEdge(Line*) -> former slot or -1; caller owns edge; renumbers
//   deleteEdge(Line*): removeEdge, then delete
//   takeAllEdges() -> edges in chain order, all detached (caller owns them)
//   deleteAllEdges(), copyEdgesFrom(const polyLine&) (clones the edges)
//   attachAllEdges(bool resetWidths)
//   numEdges() (slots, empty ones included), getLine(i) (never null: an empty
//       or missing slot gives one shared default Line, not to be changed),
//   isEdgeSlotEmpty(i), getFirstLine() / getLastLine() (null when empty),
//   nextIndex(i) / prevIndex(i) (always wrap)
//   isClosed(), setClosed(bool) -> changed, clearCache(), recalculate()
//   canBeRelativeReferenceOwner(): while open
//   getArea() (signed, computed: positive clockwise with y up),
//   getSignedArea() (cached), fixOrientation() -> reversed, reverse()
//   cleanup and repair (removeShortEdges, removeRedundantEdges, closeGaps,
//       ...) and whole-polyline transforms: see their block below
//   sumEdges() / getPerimeter(), pointAtDistance(out point, t, out edge)
//   isInside(p), isInsideRegion(p), addToBounds(view, box), getBox2D(...)
//   getPosition() (centre: length-weighted mean of the edge midpoints)
//   read / write: the polyline record of the tagged object stream
//
// polyLineS
//   polyLineS(), polyLineS(const polyLine&) (copies edges),
//   polyLineS(const polyLine&, bool withEdges),
//   polyLineS(const polyLineS&, bool withHoles, bool withEdges), clone()
//   ~polyLineS(): a loop leaves its chain, an outer polyline deletes its loops
//   getNextLoop(), getContainer(), getFirstLoop() (the outer polyline),
//   getLoopBefore() (the loop whose next loop this is), isContained(),
//   isHole() / setHole(bool), addContained(loop, bool atEnd) -> taken,
//   removeFromContainer() -> 1 when unlinked, deleteLoop(loop) (unlinks and
//   deletes), deleteContainedChain(), countHoles()
//   isInsideRegion(p): inside the outline and inside none of its loops
//   static makeOfType(int16 type): a new object of the type as polyLineS
//   what reaches the holes or answers for a hole (polyLineHoles.cpp):
//   setOwner, releaseIdentity (both reach the edges too, as setDocument
//   does), attachToOwner, detachFromOwner, reshape, remapX, mirrorObject, findHit,
//   makeEditCopy, addMember, collectContainers, resetEnds, isSelectable,
//   deleteLoops; getFirstHoleAs<T>, getContainerAs<T>, setFromSegments
//
// polyLineS2
//   polyLineS2() (closed), polyLineS2(const polyLineS2&, bool withHoles, bool withEdges),
//   polyLineS2(const polyLine&), clone()
//   getElevation/setElevation, getThickness/setThickness, getPolyType/setPolyType
//   getFirstDirection(), getVertex0()
//   linkAsLoop(polyLineS2* loop) -> taken
//   releaseFromDocument(): the materials back from the document, then out
//       of picture and document with edges, holes and spline
//   read / write: its record after the polyLineS record
//
// Self-crossings, validation and necks: findSelfIntersection,
// splitSelfIntersecting, validate, splitAtNecks (polyLineValidate.cpp,
// polyLineNecks.cpp; the list operations in cad/polyLineValidate.h).
// Straight-edged copies: toSegments (polyLineSegments.cpp).
// Splitting: splitIntoSimplePieces(polygon, pieces, chordLength) (cad/polyLineSplit.h).
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "cad/ArcGeometry.h"
#include "cad/ArrowInterface.h"
#include "cad/BoxInterface.h"
#include "cad/Line.h"
#include "cabinets/ArchitecturalBlockComponent.h"
#include "foundation/BoundingBox.h"
#include "materials/MaterialObject.h"

class basePlan;
class cirArc;
class edit;
class managedDocument;
class Location3;
class Vector3;
class pictIO;
class picture;
class plan;
class polyLineS;
class polyLineS2;
class spline;

class polyLine : public BoxInterface, public LineArrowInterface {
public:
    static constexpr uint8_t kPolyClosed = 0x01;
    static constexpr uint8_t kPolyFlag1 = 0x02;
    static constexpr uint8_t kPolyAreaCached = 0x04;

    polyLine();
    explicit polyLine(int32_t reserved);
    polyLine(const polyLine& src, bool withEdges);
    polyLine(const polyLine& src) : polyLine(src, true) {}
    polyLine& operator=(const polyLine& src);
    ~polyLine() override;

    VISITABLE_AS(polyLine, BoxInterface)

    int16_t which() const override { return 36; }
    int16_t getRecordType() const override { return 36; }
    // 6242 for a gable or roof line, 6244 for a bearing line, else 6036.
    int32_t getTypeNameStringId() const override;
    int32_t getTypeNameStringId2() const override { return 6036; }
    // A copy with cloned edges; classes derived from polyLine that have no
    // copy of their own answer null.
    lobject* clone() const override;
    bool canAddToLibrary() const override { return true; }
    bool canChangeToArc() const override { return true; }
    bool canChangeToLine() const override { return true; }
    // A copy without edges (attributes only); classes derived from the
    // polyline family without a copy of their own answer null.
    virtual polyLine* cloneEmpty() const;

    // --- Edge list ------------------------------------------------------------
    virtual int32_t appendEdge(Line* edge);
    // appendEdge in two halves, for a caller that takes many edges into many
    // polylines and would rather visit each edge once, in memory order:
    // placeEdge makes the edge's own part of being appended to slot `slot`
    // of the polyline whose edgePlacement is given (owned by it, its layer
    // and document, its slot), changing nothing of the polyline;
    // adoptPlacedEdges then takes edges placed in slots 0, 1, ... into an
    // empty polyline in that order without reading them. Together the same
    // as appendEdge of each edge in turn (for edges in no list).
    // adoptPlacedEdges answers false, with nothing changed, when the
    // polyline has edges.
    struct EdgePlacement {
        polyLine* owner = nullptr;
        LayerID layer;
        // The type's default layer of an edge it owns: its own (a line
        // answers its owner's).
        LayerID typeLayer;
        managedDocument* document = nullptr;
        // The picture the edges join, with its document.
        picture* ownerPicture = nullptr;
    };
    EdgePlacement edgePlacement();
    static void placeEdge(const EdgePlacement& placement, Line& edge, int32_t slot);
    bool adoptPlacedEdges(std::span<Line* const> edges);
    virtual int32_t insertEdge(Line* edge, int32_t index);
    int32_t detachEdge(Line* edge, bool leaveIds);
    int32_t removeEdge(Line* edge);
    // removeEdge of the edge in a slot; -1 for an empty or missing slot.
    int32_t removeEdgeAt(int32_t index, bool leaveIds);
    // newEdge takes oldEdge's slot, edge record and layer; the caller
    // deletes oldEdge.
    void replaceEdge(Line* newEdge, Line* oldEdge);
    // Appends (which 1) or inserts first an edge, turning it round when
    // which equals endFlag and it reverses; answers its slot.
    int32_t joinEdgeAtEnd(Line* edge, int16_t& endFlag, int16_t which);
    int32_t addSegment(const pvector& segment, int16_t atEnd);
    cirArc* insertArcBefore(Line* before, cirArc* arc);
    // Bridges gaps wider than maxGap between neighbours with copies of the
    // later edge (at most 10); answers whether any was bridged.
    bool bridgeGaps(double maxGap);
    void closeWithEdge();
    virtual void setArcFlag();
    int32_t stepIndex(int32_t index, int16_t direction) const;
    void straightenEdge(int32_t index);
    void curveEdge(int32_t index, const ArcGeometry& arc);
    // The arc of a curved edge slot; false for a straight or empty one.
    bool getArcRecord(edit* context, int16_t end, int32_t edge, ArcGeometry& arc) const override;
    // A curved edge takes the arc with its neighbours following its ends; a
    // straight one becomes that arc.
    bool setEdgeArc(edit* context, int32_t edge, const ArcGeometry& arc) override;
    // Moves edges of another chain into this one (see the .cpp).
    virtual void copyEdgeRange(polyLine* chain, Line* startEdge, int16_t dirA, int16_t dirB);

    // --- Building from points ---------------------------------------------------
    void setFromPoints(const std::vector<Location2>& points, bool reversed, bool close);
    void setFromPointArray(const Location2* points, int32_t count, bool close);
    void setFromPoints3D(const Location3* points, int32_t count, bool close);
    static polyLine* makePolyLineFromPoints(const Location2* points, int32_t count);
    void addPoint(const Location2& point, bool atEnd);
    void deleteEdge(Line* edge);
    std::vector<Line*> takeAllEdges();
    void deleteAllEdges();
    void copyEdgesFrom(const polyLine& src);
    void attachAllEdges(bool resetWidths);

    int32_t numEdges() const override { return int32_t(mEdges.size()); }
    Line& getLine(int32_t index) const;
    bool isEdgeSlotEmpty(int32_t index) const;
    Line* getFirstLine() const;
    Line* getLastLine() const;
    virtual int32_t nextIndex(int32_t index) const;
    virtual int32_t prevIndex(int32_t index) const;
    // The occupied slots in chain order.
    std::vector<Line*> getEdges() const;

    // --- Flags and caches -------------------------------------------------------
    bool isClosed() const { return (mPolyFlags & kPolyClosed) != 0; }
    bool isOpen() const { return !isClosed(); }
    bool isAreaCached() const { return (mPolyFlags & kPolyAreaCached) != 0; }
    uint8_t getPolyFlags() const { return mPolyFlags; }
    bool getPolyFlag1() const { return (mPolyFlags & kPolyFlag1) != 0; }
    void setPolyFlag1(bool on) { mPolyFlags = on ? uint8_t(mPolyFlags | kPolyFlag1) : uint8_t(mPolyFlags & ~kPolyFlag1); }
    float getWidthA() const { return mWidthA; }
    float getWidthB() const { return mWidthB; }
    void setWidths(float a, float b) { mWidthA = a; mWidthB = b; }
    int32_t getExtraValue() const { return mExtraValue; }
    void setExtraValue(int32_t value) { mExtraValue = value; }
    int32_t getFirstFreeEdge() const { return mFirstFreeEdge; }
    int32_t getLegacyEdgeCount() const { return mLegacyEdgeCount; }
    void clearLegacyEdgeCount() { mLegacyEdgeCount = 0; }
    void markTouched() { mTouched = 1; }
    uint8_t getTouched() const { return mTouched; }
    // The box back to its start values, widths unset, caches dropped.
    void resetBox();
    virtual bool setClosed(bool closed);
    virtual void clearCache();
    // Sets the box to the bounding rectangle of the edges.
    virtual void recalculate();
    // recalculate from the bounds of the edges, as computeEdgeBounds makes
    // them, given by a caller that has them, without reading the edges.
    void recalculateFrom(const BoundingBox& edgeBounds);

    // --- Geometry ------------------------------------------------------------------
    virtual double getArea() const;
    double getSignedArea();
    bool fixOrientation();
    // Turns the outline counter-clockwise (negative signed area).
    bool orientNegative();
    // A closed outer outline of negative area is turned; answers whether.
    bool normalizeAfterIO();
    // Reverses the chain: edges in the other order, each reversed.
    virtual void reverse();
    double sumEdges() const;
    virtual double getPerimeter() const;
    // The point at distance t along the chain and its edge; beyond the end on
    // the extension of the last edge; (0, 0) and null without edges.
    virtual void pointAtDistance(Location2& point, double t, Line*& edge) const;
    // Crossing count of a vertical ray; no closing edge is added.
    virtual bool isInside(const Location2& p) const;
    virtual bool isInsideRegion(const Location2& p) const { return isInside(p); }
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    void getBox2D(double& left, double& top, double& right, double& bottom) const;
    Location2 getPosition() const override;
    // The mean of the edges' centres weighted by their lengths.
    Location2 getCentroid(bool boxLine) const;
    Location2 getEndVertex(int16_t which) const;
    void getVertices(std::vector<Location2>& points) const;
    Location2 getVertexCentroid() const;
    // The nearest point to p, its distance along the chain and its edge.
    void getNearestPoint(Location2& point, const Location2& p, double& along, Line*& edge,
                         bool extendOpenEnds) const;
    void nearestVertexToLine(Location2& point, const pvector& line, double& distance, Line*& edge) const;
    bool isPointOnOutline(const Location2& p, double tolerance) const;
    void edgesThroughPoint(const Location2& p, std::vector<pvector>& segments) const;
    void getExtentAlong(const pvector& axis, double& minAlong, double& maxAlong, double& minAcross,
                        double& maxAcross) const;
    bool isSameShape(const polyLine& other) const;
    // The same edges within tol, possibly starting at another edge.
    bool coincidesWith(const polyLine& other, double tolerance) const;
    // Moving the edge by a along its right normal stays short of the far
    // ends of its neighbours.
    static bool canOffsetEdge(const Line& edge, double a);
    // p is at edgeB's end and edgeA does not run on as edgeB's neighbour
    // there does.
    static bool isOpenJoint(const Line& edgeA, const Line& edgeB, int16_t end, const Location2& p);
    // The point at the fraction f of the way along the chain from pointA on
    // edgeA to pointB on edgeB.
    static void pointAlongChain(Location2& point, Line* edgeA, const Location2& pointA, Line* edgeB,
                                const Location2& pointB, double f, Line*& edge);
    // The crossing of the line with the outline nearest ref (see the .cpp).
    void intersectLineNearest(Location2& point, const Line& line, const Location2& ref, Line*& edge,
                              const CADObject* exclude) const;
    Line* findVerticalEdge() const;
    bool hasBackTrack() const;

    // --- Cleanup, repair and transforms -------------------------------------------
    // Removes zero-length edges, short end edges of an open polyline and
    // short or notch edges between neighbours that can meet; never empties
    // the polyline unless allowEmpty. Answers whether anything changed.
    bool removeShortEdges(double minLength, double shortLength, double reflexLength, bool allowEmpty);
    // Removes an edge by extending its neighbours to their crossing; false
    // when they cannot meet or a neighbour would become shorter than
    // minLength.
    bool collapseEdge(Line* edge, double minLength, bool alsoShortNeighbours);
    // Merges collinear and folded-back neighbours (lines parallel within
    // tolerance, arcs on one centre) and removes short edges, in passes
    // (at most 10); answers whether anything changed.
    bool removeRedundantEdges(double minLength, double tolerance, double shortLength);
    // Closes the gaps wider than tolerance (scaled by the unit) between
    // consecutive edges: their ends meet at the crossing of the two edges
    // where it is near, else a connecting line goes in (turn-marked when
    // asked). The first argument has no effect. 1 when a gap was closed.
    int16_t closeGaps(bool ignored, double tolerance, bool markInserted);
    // Clears the no-merge mark of edges whose neighbours no longer run on
    // straight from them.
    void clearStaleNoMerge();
    // Removes spikes thinner than width from a closed outline (flag bit 0:
    // only horizontal ones; bit 1: also fold-backs), recording up to 10
    // tips; -1 when the outline is thinner than width as a whole.
    int16_t removeThinSpikes(double width, Location2* tips, int16_t flags);
    // Lets every edge swallow a short neighbour whose far neighbour it can
    // meet within tolerance; answers whether anything changed.
    bool absorbShortNeighbours(double tolerance);
    // One step of the above at an end: 0 nothing, 1 the neighbour went, 2
    // the edge itself went too (it was left with no length).
    static int16_t absorbShortNeighbour(Line* edge, int16_t which, double tolerance);
    // Removes the shortest edge (under a tenth of each neighbour) where its
    // neighbours cross each other within their lengths.
    bool removeKnotEdge();
    // Repairs the neighbourhood of edge index where a neighbour has turned
    // round (a stored length below -0.0001): the edge is joined to the first
    // edge beyond it that it meets near both their ends and the edges between
    // go; with flipLengths a turned neighbour that stays gets a positive
    // length. index follows the edge. Answers the slot of the first removed
    // edge, -1 when none went, -2 when fewer than 3 edges are left.
    int32_t fixReversedEdges(int32_t& index, bool flipLengths);
    // Removes the small steps (a short edge between two edges that turn
    // opposite ways) of a closed outline of at least 8 edges; answers
    // whether anything changed.
    bool removeJogs(double maxLength);
    // A straight line into every gap between consecutive edges.
    void closeGapsWithLines();
    // Cuts off the loop between two edges that cross each other.
    virtual void cutCrossingLoops();
    // Drops stale marks, zero-length edges and gaps, then sets the box.
    int32_t update(int32_t flags) override;
    using BoxInterface::update;
    // Whole-polyline transforms: every edge follows, then the box.
    void move(const Location3& offset) override;
    void moveBy(const Vector2& offset) override;
    void transform(const ::transform& matrix) override;
    void scale(const Location2& centre, double sx, double sy) override;
    // A closed outline is reversed afterwards, keeping its orientation.
    void mirror(const pvector& axis) override;
    // Places the polyline: scaled about the origin by (a, b), transformed,
    // then moved by the offset (see polyLineHoles.cpp).
    virtual void reshape(double a, double b, const ::transform& matrix, const Location3& offset);
    // The picture lets go of the polyline: its edges, then the polyline.
    void detachFromOwner(picture* owner, int16_t flag) override;
    // The edges always share the polyline's picture and identity manager:
    // the polyline's own link (its arrow references answering to it), then
    // every edge in chain order, whose arrow references answer to the
    // polyline too.
    void setOwner(picture* owner, bool join) override;
    // The polyline's identity, then every edge's in slot order.
    void releaseIdentity() override;
    void setDocument(managedDocument& document) override;
    // Reverses the polyline, its arrow attachments staying at their ends.
    bool toggle(int16_t item) override;
    // Straight edges only: every point p becomes ((p.x - x0) sx, (p.y - y0)
    // sy); box and caches are left to the caller. 0, or -1 (reported, nothing
    // changed) when an edge is curved.
    virtual int32_t shiftAndScale(double x0, double y0, double sx, double sy);
    // Reverses the chain from both ends inwards; with keepFirst a closed
    // polyline keeps its first edge (reversed) in the first slot.
    virtual void reverse(bool keepFirst);
    // Every edge's x becomes (x - a) b + c; box and caches are left to the
    // caller.
    virtual void remapX(double a, double b, double c);
    // A polyline with heights of this outline (holes copied as its holes),
    // turned to a positive signed area; the caller owns it.
    polyLineS2* toPolyLine() const override;
    // A polyline with heights made from this one takes the holder's place
    // (the object held before, when another, is deleted); with index -1 it
    // is answered whole, otherwise emptied and given an open copy of edge
    // index only: the outline of that edge.
    polyLine* getOutlinePolyLine(polyLine*& holder, int32_t index) override;
    void swapEdges(int32_t i, int32_t j);
    // Every edge loses its edge record (all, or those of other types).
    virtual void dropEdgeRecords();
    virtual void keepEdgeRecordsOfType(int16_t type);
    // Gives the target this polyline's edges: a target edge lying along an
    // edge of this one (same direction and kind, within the unit of it, over
    // half its length) stays as the object and takes the edge's geometry;
    // the other target edges go. This polyline ends up empty.
    void transferEdgesTo(polyLineS* target);
    // The edge of slot index becomes the first, the order kept round.
    int32_t rotateToStartAt(int32_t index);
    // Parallel offsets of the whole polyline. offsetAllEdges moves every edge
    // by distance to its left (a line sideways, an arc by radius; locked
    // edges stay, and with skipLocked are not asked), offsets the box part
    // too and re-joins the edges (reconnectAllEdges); answers whether a
    // re-join turned an edge round. A distance of 0 changes nothing.
    // offsetOutline is offsetAllEdges(distance, false, false).
    void offsetOutline(double distance) override;
    bool offsetAllEdges(double distance, bool removeFlipped, bool skipLocked);

    // --- Edge lookups near a box or a point, profile test, copies for other plans ---
    // The line's bounds, widened by its half width, overlap the box
    // rectangle grown by margin on every side (touching does not count).
    bool edgeNearBox(const Line& line, double margin) const;
    // The edge whose hit distance to p is smallest (the first of equals),
    // an outer polyline's holes after its own edges; null without edges.
    Line* edgeAtPoint(const Location2& p) const;
    // 11 for a plain, closed or with-heights polyline whose straight-edged
    // copy, turned clockwise when closed, has a near-vertical edge or is
    // open; 255 otherwise.
    uint8_t getProfileCategory() const;
    // A full copy (holes included) whose edges carry no edge records; null
    // for classes without a copy of their own.
    virtual polyLine* copyWithoutEdgeRecords() const;

    virtual double getElevation() const { return 0.0; }
    virtual double getThickness() const { return 0.0; }
    virtual void setElevation(double) {}
    virtual void setThickness(double) {}
    double getHeight() const { return getThickness(); }
    // The polyline's own frame: the plan's unit axes, and the levels of its
    // bottom (the elevation less the thickness) and its top (the elevation).
    virtual void getLocalAxes(Location3& x, Location3& y, Location3& z, double& bottom, double& top) const;
    // False for kinds that are always closed: afterRead closes them.
    virtual bool mayBeOpen() const { return true; }
    // Whether a one-edge piece cut off this kind may stand as a free line.
    virtual bool allowsCloud() const { return true; }
    // A drafting polyline: none of the structural line kinds (CAD flag bits
    // 1 to 3) and neither arrow end attached to another object.
    virtual bool isPlainPolyline() const;
    // Asked by an edge before it joins at its free end `which`: a polyline
    // that does the join itself answers what was done (non-zero); 0 lets
    // the edge join by itself.
    virtual int16_t joinAtEdgeEnd(edit* editor, Line& edge, int16_t which, Line* lastJoined,
                                  CadChangeList* changes);
    // Whether two of the polyline's edges may become one; edges marked
    // against merging are refused before the polyline is asked.
    virtual bool canMerge(const Line& a, const Line& b) const;
    // Told of every edge that copyEdgesFrom and gap closing add: the
    // polyline's own edge record no longer fits the new edges and goes.
    virtual void setRoofSurface(Line* edge);
    // Appends the polyline itself (what collectObjects hands out).
    virtual void collectSelf(std::vector<lobject*>& objects);
    void collectObjects(std::vector<lobject*>& objects) override { collectSelf(objects); }
    // Handed on unchanged to the first edge; nothing without edges.
    void setEndEdge(int32_t value, const Location2& start, const Location2& end) override;

    // An open polyline holds the references of its edges' arrow ends.
    bool canBeRelativeReferenceOwner() const override { return !isClosed(); }

    // The "Polyline Specification" dialog with the line style, fill style and
    // arrow pages, only for a polyline that counts as a managed object (one
    // with arrows that is no structural line); its answer, else 0.
    int32_t openDialog(edit& controller) override;
    static constexpr int32_t kPolyLineDialogMask = 38;
    // No structural line flag, and arrows on the first edge.
    bool isManagedObject() const override { return (getFlags() & kStructuralLines) == 0 && hasArrows(); }

    // --- Arrow ends (polyLineArrows.cpp) ---------------------------------------------
    // A polyline has no arrow record of its own: getters answer from the first
    // edge (the end attachment and point from the last), setters give every
    // edge the value, so that the arrowheads show at the chain's free ends.
    // Without edges the getters answer the plan defaults and nothing.
    bool canHaveArrows() const override;
    bool hasArrows() const override;
    void setHasArrows(bool on, const basePlan* plan) override;
    int16_t getArrowKind(const basePlan* plan) const override;
    void setArrowKind(int16_t kind) override;
    byLayerColor getArrowColor(const basePlan* plan) const override;
    void setArrowColor(const byLayerColor& colour) override;
    int16_t getArrowSize(const basePlan* plan) const override;
    void setArrowSize(int16_t size) override;
    bool getArrowBothEnds() const override;
    void setArrowBothEnds(bool on) override;
    bool getArrowFlag() const override;
    void setArrowFlag(bool on) override;
    const RelativeReference& getEndAttachment() const override;
    void setEndAttachment(const RelativeReference& reference) override;
    Location2 getArrowEndPoint() const override;
    const RelativeReference& getStartAttachment() const override;
    void setStartAttachment(const RelativeReference& reference) override;
    Location2 getArrowStartPoint() const override;
    // A leader follows the objects its ends are attached to: the end edge
    // slides to the moved point and its neighbour stretches (a one-edge
    // polyline, or a snapping reference, moves the end alone). Only while
    // the first edge has arrows; true when anything moved.
    bool targetChanged(lobject& target) override;
    bool dependsOn(const lobject& object) const override;

    // --- Dimensions (polyLineDimensions.cpp) -----------------------------------------
    // A polyline has no dimension points of its own: its edges offer theirs,
    // recorded with the polyline as their owner, when the view asks for
    // dimension points or end marks and the polyline is shown there (a spline
    // offers none).
    void addDimensionPoints(dimenLine& line, TovelView& view) override;
    // The marks of every edge in slot order.
    void getDimensionMarks(const dimenLine& line, std::vector<dimenMark>& marks) override;
    // (0, 0): the polyline's marks name an edge, which answers for itself.
    Location2 getDimensionPoint(int16_t kind) const override;
    // Every edge, in chain order, can be named by the document's dimensions.
    void addRelativeReferences(basePlan* plan) override;
    // The plan's dimensions let go of every edge, then the polyline leaves
    // its plan.
    void deleteFromPlan() override;
    // A dimension mark read from a file of the version, which names an edge
    // by its slot, is attached to that edge: a negative slot means the
    // first, one beyond the edges the last (nothing without edges), and an
    // empty slot leaves the mark as it is.
    void resolveDimensionMark(dimenMark& mark, int32_t version) const;

    // --- Snapping ------------------------------------------------------------------
    // The snap point of the kind nearest the point over the edges in chain
    // order.
    bool getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                         Location2& result) const override;
    // Snap candidates at the vertices (an open polyline's start first), moved
    // by the drag, for polylines of fewer than 11 slots while object snapping
    // and end-point snapping are both on.
    void addEndPointSnapTargets(SnapTargetList& targets) const override;
    // With CAD flag bit 0 set a drag of the polyline tries its first
    // kind-1 target before the first kind-0 one, when that comes earlier.
    bool adjustsSnapAlgorithms() const override;
    void adjustSnapAlgorithms(SnapAlgorithmList& algorithms) override;

    // --- Moving edges and vertices -----------------------------------------------
    // Status of moveEdge and reconnectEdge: both neighbours re-joined; a
    // neighbour pushed past its far end (its direction changed); an end
    // without neighbour or that could not be re-joined; (moveEdge) an empty
    // slot, or a clamped move that was shortened or refused.
    static constexpr int16_t kEdgeMoved = 0;
    static constexpr int16_t kNeighbourTurned = 1;
    static constexpr int16_t kEndNotJoined = -1;
    static constexpr int16_t kMoveClamped = 2;
    // Moves edge index (the edge count stands for edge 0) by distance along
    // its right normal, a fixed-centre arc by changing its radius, and
    // re-joins its neighbours. Mode 2 clamps the move so that no neighbour
    // is reversed.
    int16_t moveEdge(int32_t index, double distance, int16_t mode);
    // Moves both ends of the edge and of its neighbours to their crossings.
    int16_t reconnectEdge(Line* edge);
    // Moves edge index parallel by distance along its right normal (a locked
    // edge stays) and joins it to both neighbours; answers 0.
    int16_t offsetEdge(int32_t index, double distance);
    // The edit form: on a polyline face surface the index is the face (1
    // the top: elevation and thickness rise by distance; 3 the bottom: the
    // thickness rises; any other answers index - 3); otherwise edge index
    // moves by distance along its left normal and small gaps are closed
    // (answers whether any was; -1 for an index outside the list).
    int32_t offsetEdge(int32_t index, double distance, edit* context) override;
    // Joins every edge to the next; with removeFlipped, edges that turned
    // round are collapsed. Answers whether any edge turned round.
    bool reconnectAllEdges(bool removeFlipped);
    // Moves the edges run[0]..run[1] along the right normal of edge
    // referenceIndex and re-joins the outer neighbours.
    void moveEdgeRun(int32_t referenceIndex, const int32_t run[2], double distance);
    // Moves edge index by distance along its right normal; neighbours that
    // the edge passes over become zero-length edges at the junction.
    void offsetEdgeSwallowing(int32_t index, double distance);
    // Zero-length corner edges at the ends of edge index where it runs on
    // straight (or straight back) into its neighbour; bit 0 at the start,
    // bit 1 at the end.
    uint16_t insertCornerEdges(int32_t index, double side, double tolerance, int32_t flags);
    int32_t detachEdgeAt(int32_t index, bool leaveIds) { return isEdgeSlotEmpty(index) ? -1 : detachEdge(&getLine(index), leaveIds); }
    // Called after vertex vertexIndex (the start of edge vertexIndex) moved
    // by the displacement; classes with control points of their own follow.
    virtual void setVertex(int32_t vertexIndex, const Vector2& displacement);
    // Moves end which of edge index to the point, the neighbours following;
    // non-zero when the propagation ran deeper than the edge count.
    uint8_t propagateVertexMove(int32_t index, int16_t which, const Location2& point, uint32_t& depth, bool follow);
    // The arcs in chain order from the first edge.
    void collectArcs(std::vector<cirArc*>& arcs) const;
    // Moves the vertex between edge index and edge index + 1: by moving the
    // two edges parallel until both pass through the point (byOffset), or by
    // setting the two ends there.
    int32_t moveVertex(edit* context, int32_t index, const Location2& point, bool byOffset);
    void moveVertex(int corner, const Location2& point) override { moveVertex(nullptr, corner, point, false); }
    // Fillets the corner after edge `edge` so that the fillet passes through
    // the point; at arc arcIndex, the arc's corner is made again first.
    void dragEdge(int32_t edge, const Location2& point, int32_t arcIndex = -1) override;
    bool canDragEdges() const override { return true; }
    // The edge of a slot as a segment (an arc's chord): an index below 0
    // means the last slot, one at or past the end slot 0; an empty slot is
    // a failed check and gives the unit segment along x from the origin.
    pvector getEdgeBox(int32_t edge) const override;
    using BoxInterface::getEdgeBox;
    // Every edge that lies on a side of a wall for layer fromLayer moves to
    // that wall's boundary of layer toLayer (Line::fitToWallSide); answers
    // how many edges moved.
    int32_t fitEdgesToWallSides(basePlan& plan, int16_t side, int16_t fromLayer, int16_t toLayer, bool flip);
    // The first edge's start (which 0) or the last edge's end; (0, 0) without.
    Location2 getEndPoint(int16_t which) const override;
    void setEndPoint(int16_t which, const Location2& point, int16_t flags) override;
    // Handed to the first (which 0) or last edge; an object the edge answers
    // in its place takes its slot. Answers the polyline.
    lobject* endEdgeOperation(int32_t edge, int16_t which, const Location2& point, int16_t flags) override;
    // Arc number arcIndex (chain order) takes the geometry, its neighbours
    // following; nothing for an index outside the arcs.
    void setArcGeometry(const ArcGeometry& arc, int32_t arcIndex);
    // Arc number arcIndex, counted from the end when fromEnd is 1.
    void getArcGeometry(ArcGeometry& arc, int16_t fromEnd, int32_t arcIndex) const;

    // --- Joining the ends to touching lines -----------------------------------------
    // Every edge in chain order auto-joins both its ends (Line::autoJoinEnds);
    // stops, answering true, at the first edge that joined (the polyline may
    // then be gone) or once the polyline or the edge just handled stands in
    // the change list. False when no edge joined.
    bool autoJoinEnds(edit* editor, CadChangeList* changes);

    // --- Self-crossings and validation (polyLineValidate.cpp) ------------------------
    struct Crossing {
        Line* edgeA = nullptr;
        Line* edgeB = nullptr;
        Location2 point;
    };
    // The first point where two edges cross (neighbours only where an arc
    // meets its neighbour a second time); all null and (0, 0) without one.
    Crossing findSelfIntersection() const;
    // A crossing in the polyline or, for an outer polyline, in a hole.
    bool hasSelfIntersection() const;
    // The next edge after edge, round the end, longer than minLength; null
    // when there is none other.
    Line* nextLongEdge(Line* edge, double minLength) const;
    // Splits both crossing edges at the point and moves the edges between
    // the two second halves into a new polyline of this class, which is
    // answered (the caller owns it; null for a class without an empty copy).
    polyLine* splitAtCrossing(Line* a, Line* b, const Location2& point);
    // Splits the polyline (it stays the first piece) into pieces that do not
    // cross themselves, appended to out; pieces that lose their area go.
    void splitSelfIntersecting(std::vector<polyLine*>& out);
    // Checks a region outline; true when it has a defect, reported with
    // report. A plain polyline has none.
    virtual bool validate(bool report);
    // A new closed polyline with straight edges only: arcs become pieces
    // whose inner vertices lie on multiples of their angle step (see
    // polyLineSegments.cpp); the caller owns it.
    virtual polyLineS* toSegments(double minStep, double chordLength, double maxLength) const;

    // --- Loops (answered by polyLineS) ---------------------------------------------
    virtual bool isHole() const { return false; }
    virtual bool isContained() const { return false; }
    bool isNotContained() const { return !isContained(); }
    // The next polyline of a hole chain; a plain polyline has none.
    virtual polyLineS* getNextLoop() const { return nullptr; }
    virtual polyLineS* getNextLoop2() const { return nullptr; }
    // Deletes every edge (and, for an outer polyline, every hole).
    virtual void deleteLoops() { deleteAllEdges(); }
    virtual bool hasNoSolid() const { return false; }
    // Closed and filled with a pattern.
    virtual bool isFilledClosed() const { return isClosed() && getFillStyleNumber() > 0; }
    // Told that the polyline is a result of a boolean combination of
    // polylines; nothing by default.
    virtual void afterBooleanOperation() {}
    // Told the slot of an edge whose geometry changed; nothing by default.
    virtual void edgeChanged(int32_t) {}
    // How near an end must come to join an edge: twice the pick tolerance.
    virtual double getJoinDistance() const;
    // A new closed-capable polyline holding copies of src's edges.
    static polyLineS* newPolyLineS(const polyLine& src);

    // --- Hits (polyLineHit.cpp) -----------------------------------------------------------
    // The nearest edge in chain order (the first of equals) gives distance,
    // part and edge; a filled outline is hit from inside.
    void findHit(FindInfo& info, FindInfoResult& result) override;
    // The bounds pre-test, only for searches in a view, and not for a
    // polyline with arcs in mode 5 or in a picture whose flag byte has bit 4
    // set.
    bool rejectByBounds(FindInfo& info, FindInfoResult& result) override;
    // In modes 2 and 5 a point inside the filled area is a hit just within
    // the tolerance.
    void refineHit(FindInfo& info, FindInfoResult& result) override;
    // An edge meets the rectangle, or the rectangle lies in the filled area.
    bool hitTest(TovelView& view, const BoundingBox& pickBox, int16_t kind) override;
    // Never while closed; a plain polyline with CAD flag bit 0 set keeps its
    // own edges from joining it.
    bool canJoinWith(const lobject& other) const override;

    // --- Drawing (polyLineDraw.cpp) ----------------------------------------------------------
    // The fill, then the outline; nothing without edge slots.
    void drawObject(drawingContext& context) override;
    // What selection and edit code draws the polyline through.
    virtual void drawWith(drawingContext& context);
    // The area fill, painted from cached simple pieces.
    void drawFill(drawingContext& context);
    // The edges as one path (a closed outline starts and ends at the end of
    // its first edge).
    void drawOutline(drawingContext& context);
    // The polygon through the edges' start points in the own fill.
    virtual void drawFilled(drawingContext& context);
    // The area in the selection highlight colour, a hole (with hole) in the
    // background colour.
    virtual void drawSelectionFill(drawingContext& context, bool hole);
    // The outline's edges in the selection highlight colour.
    void drawHighlight(drawingContext& context);
    using BoxInterface::drawSelected;
    // The highlighted area (or the side face the controller edits), the
    // outline, the marks of the selected edge and, for a polyline with a
    // thickness, its bottom outline joined to the top by vertical lines.
    void drawSelected(drawingContext& context, edit& controller) override;
    // Whether the controller may show the polyline filled: closed outer
    // loops on the plan surface or the top or bottom face; in an elevation
    // of a CAD plan, only one of the same plan.
    virtual bool canFill(const edit& controller) const;
    // An edge by kind: without a side-face surface on the context the edge
    // of that slot (all zero past the slots); on the side face over edge a,
    // that face's side in face coordinates, 0 its start rising through the
    // thickness, 1 its top, 2 its end falling, 3 its bottom back to the
    // start (all zero for other kinds).
    using BoxInterface::getEdge;
    void getEdge(pvector& out, edit* context, int32_t kind) const override;
    // The side face over the edge nearest the face's centre; empty for a top
    // or bottom face or when there is no edge.
    void getFaceEditSurface(std::shared_ptr<FindInfoData>& out, const TovelView& view,
                            const Face& face) const override;

    // --- Equality (PolyLineEquality.cpp) ------------------------------------------------
    // A plain polyline equals another of exactly its class that draws and
    // writes the same: the box part, the widths, the extra value, the stored
    // area, the flags and, edge by edge in chain order, equal edges. Classes
    // derived from polyLine compare by their own, or never.
    bool isEqualTo(const lobject& other) const override;

    // --- Persistence --------------------------------------------------------------------
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    void convertAfterRead(pictIO& file) override;
    void afterRead(baseIOStream& stream) override;
    void afterWrite(baseIOStream& stream) override;
    // One edge of a stream before version 943: type code and record; an
    // object that is no line is reported and throws the integer 1.
    virtual Line* makeEdgeFromRecord(baseIOStream& stream);
    // One edge as a tagged object; null for nothing or another class.
    virtual Line* readEdgeObject(baseIOStream& stream, bool marked);
    // The type tag an edge is written with.
    virtual int16_t edgeRecordTag(const Line& edge) const { return edge.getRecordType(); }

protected:
    // The fields every polyline stores, its edges among them (see isEqualTo);
    // a helper, so that derived classes do not inherit a comparison that
    // skips their own fields.
    bool isSamePolyLinePart(const polyLine& other) const;
    void computeEdgeBounds(BoundingBox& box) const;
    // Reads one legacy edge record of an old record file (types 31 and 40);
    // null for any other record.
    static Line* readLegacyEdgeRecord(pictIO& file, int16_t type, bool& noChainWord);
    // The next record of an old record file as an edge (a line or an arc
    // record); any other record is left for the next reader and gives null.
    static Line* takeLegacyEdgeRecord(pictIO& file, bool& noChainWord);

private:
    void squeezeSlots();
    // An edge entering the polyline takes its owner, picture link and layer
    // (and, when asked, the polyline's document); one leaving it loses its
    // owner and leaves the picture.
    void takeInEdge(Line* edge, bool joinDocument);
    static void takeInEdge(const EdgePlacement& placement, Line& edge);
    void letGoOfEdge(Line* edge, bool leaveIds);
    int32_t removeEdge(Line* edge, bool leaveIds);

    std::vector<Line*> mEdges;
    int32_t mFirstFreeEdge = 0;
    float mWidthA = -1.0f;
    float mWidthB = -1.0f;
    int32_t mExtraValue = 0;
    int32_t mLegacyEdgeCount = 0;
    double mSignedArea = 0.0;
    uint8_t mPolyFlags = 0;
    uint8_t mTouched = 0;
    // While set, removeEdge leaves the emptied slot in place instead of
    // renumbering every later edge; a sweep that removes many edges closes
    // the slots itself as it goes.
    bool mHoldSlots = false;
    mutable BoundingBox mEdgeBounds{0, 1, 0};
    // The fill cache: simple straight-edged pieces covering the area, built
    // for the plan length mFillPieceScale of 8 device units (0 when empty).
    std::vector<std::unique_ptr<polyLineS>> mFillPieces;
    double mFillPieceScale = 0.0;
};

// Walks the edges of one polyline from a given edge, forwards or backwards,
// once round a closed polyline and to the end of an open one, skipping empty
// slots; an object that is no polyline edge is returned once.
class polyLineIterator {
public:
    polyLineIterator() = default;
    polyLineIterator(CADObject* start, bool backwards) { reset(start, backwards); }

    void reset(CADObject* start, bool backwards);
    // The next edge, null at the end.
    CADObject* nextObject();
    // nextObject as a line (a lone object that is no line gives null).
    Line* next() { return dynamic_cast<Line*>(nextObject()); }
    // Every edge returned is taken out of the polyline, which opens.
    void setRemoveAsWalked(bool on) { mRemoveAsWalked = on ? 1 : 0; }

private:
    CADObject* finish();

    polyLine* mPolyLine = nullptr;
    CADObject* mLoneObject = nullptr;
    int32_t mCount = -1;
    int16_t mBackwards = 4;
    int32_t mStartIndex = -1;
    int32_t mIndex = -1;
    int16_t mRemoveAsWalked = 0;
};

class polyLineS : public polyLine {
public:
    polyLineS() = default;
    explicit polyLineS(const polyLine& src) : polyLine(src, true) {}
    // The polyline's fields without its edges (withEdges false), or with
    // copies of them.
    polyLineS(const polyLine& src, bool withEdges) : polyLine(src, withEdges) {}
    polyLineS(const polyLineS& src, bool withHoles, bool withEdges);
    polyLineS(const polyLineS& src) : polyLineS(src, true, true) {}
    // The polyline's assignment and the hole flag; the chain stays.
    polyLineS& operator=(const polyLineS& src);
    ~polyLineS() override;

    VISITABLE_AS(polyLineS, polyLine)

    int16_t which() const override { return 48; }
    int16_t getRecordType() const override { return 48; }
    lobject* clone() const override;
    polyLine* cloneEmpty() const override;

    // The clean-up by two widths: the region with its holes is offset by
    // first (negative: inward), then by second, then back by their sum.
    // With first -w and second 2w, strips narrower than 2w vanish and
    // notches and cracks narrower than 2w close, while wider parts keep their
    // outline (square corners exactly). The outlines that remain, each with
    // its holes chained, go to results (emptied first). False for an open
    // polyline or when the polygon engine failed.
    bool cleanUp(double first, double second, std::vector<std::shared_ptr<polyLineS>>& results) const;

    // --- Loops ----------------------------------------------------------------
    polyLineS* getNextLoop() const override { return mContained; }
    polyLineS* getNextLoop2() const override { return mContained; }
    // The first hole, or the outer polyline, as one of the family's classes;
    // one of another class is reported and gives null.
    template <class T>
    T* getFirstHoleAs() const
    {
        return checkedChainLink<T>(mContained);
    }
    template <class T>
    T* getContainerAs() const
    {
        return checkedChainLink<T>(mContainer);
    }
    polyLineS* getContainer() const { return mContainer; }
    // The outer polyline of the chain this polyline is in.
    polyLineS* getFirstLoop() const { return mContainer; }
    polyLineS* getLoopBefore() const;
    bool isContained() const override { return mContainer != this; }
    bool isHole() const override { return mIsHole; }
    void setHole(bool hole) { mIsHole = hole; }
    // Makes loop a further loop of this polyline, first or last. Refused
    // when loop is null or this, when this polyline is itself a loop, or when
    // loop has loops of its own.
    bool addContained(polyLineS* loop, bool atEnd);
    // A loop missing from its container's chain is reported (272003978)
    // and becomes its own container.
    int32_t removeFromContainer();
    // Takes every edge and the hole chain of src (this polyline's own edges
    // and holes are deleted first) and its closed state; src is left empty.
    // Nothing happens for src itself or a hole.
    virtual void takeOver(polyLineS& src);
    // Unlinks a loop of this polyline and deletes it.
    void deleteLoop(polyLineS* loop);
    void deleteContainedChain();
    // The edges go, and the holes with them.
    void deleteLoops() override;
    // Holes of classes that answer true are left out when the chain is
    // written.
    virtual bool skipWhenWritten() const { return false; }
    // One straight edge per segment, as the segments stand; then closed.
    void setFromSegments(const pvector* segments, int32_t count);
    int32_t countHoles() const;
    void clearCache() override;
    // An outer polyline draws itself and its holes; a hole draws itself
    // only in single-colour mode.
    void drawObject(drawingContext& context) override;
    void drawHoles(drawingContext& context);
    bool isInsideRegion(const Location2& p) const override;

    static polyLineS* makeOfType(int16_t type);

    // 1.0 when every vertex of other lies inside this outline and no vertex
    // of this outline lies strictly inside other, else -1.0.
    double containsPolygon(const polyLine& other) const;
    // Whether two holes of this hole's outer polyline overlap.
    bool holesOverlap() const;
    // The message update reports when two holes overlap.
    virtual int32_t holesOverlapMessage() const { return 272004888; }
    // Reports overlapping holes, then the polyline's update.
    int32_t update(int32_t flags) override;
    using polyLine::update;
    // The outline's transform, then, on an outer polyline, every hole's.
    void move(const Location3& offset) override;
    void moveBy(const Vector2& offset) override;
    void transform(const ::transform& matrix) override;
    void scale(const Location2& centre, double sx, double sy) override;
    void mirror(const pvector& axis) override;
    static bool holeOutlinesOverlap(const polyLineS& a, const polyLineS& b);
    // Appends copies of the source's edges from e1 forwards to e2, the first
    // starting at p1 and the last ending at p2 (reversed: turned and in the
    // other order); a null edge is the source's edge nearest its point.
    // Answers the number appended.
    int32_t copyRange(const Location2& p1, Line* e1, const Location2& p2, Line* e2, const polyLine& source,
                      bool reversed);
    bool isProperPolygon() const;

    // --- Validation, necks and straight pieces (polyLineValidate.cpp) ----------------
    bool validate(bool report) override;
    // Locked outlines are checked for crossings whatever their fill.
    bool isLocked() const override { return false; }
    // Holes converted after the outline, in order.
    polyLineS* toSegments(double minStep, double chordLength, double maxLength) const override;
    // Splits the outline at its necks (narrower than width over more than
    // minLength), joins holes that touch it through a neck, and gives each
    // piece the holes it contains; the pieces (this polyline among them when
    // it survives, else deleted) are appended to out. A hole does nothing.
    void splitAtNecks(std::vector<polyLine*>& out, double minLength, double width, bool alwaysJoinHoles);
    // splitAtNecks of list[index]: the first piece takes its place (null for
    // none), the others are appended.
    static void splitListEntryAtNecks(std::vector<polyLine*>& list, int32_t index, double minLength, double width,
                                      bool alwaysJoinHoles);

    // --- Repairs along the whole chain (polyLineChainRepair.cpp) ------------------
    // transferEdgesTo for the outline and then hole by hole; holes the
    // target lacks move over to its chain.
    void transferEdgesAndHoles(polyLineS* target);
    // For this polyline and the later ones of its chain: when removing edges
    // shorter than 0.0001 changed it, every edge's turn mark is set anew.
    void refreshTurnMarkers();
    // For this polyline and the later ones of its chain: clears line flag 1
    // and deletes every zero-length edge that does not carry line flag 2.
    void removeZeroLengthEdges();
    bool hasEdgeShorterThan(double length) const;
    // Null when no edge is shorter than length, else a full copy without
    // zero-length edges and with redundant edges merged.
    polyLineS* withoutShortEdges(double length) const;
    void setArcFlag() override;
    // The hole whose position is nearest the object's; the first of equals.
    polyLineS* nearestHole(const lobject& object) const;

    // --- What reaches the holes -------------------------------------------------------
    void ownerChanged() override;
    void moveToPlan(basePlan* plan, basePlan* sourcePlan) override;
    void joinPlan(basePlan* plan) override;
    void setDocument(managedDocument& document) override;
    void setOwner(picture* owner, bool join) override;
    void releaseIdentity() override;
    void dropEdgeRecords() override;
    // The copy that goes to another plan: a full copy, but without edge
    // records for any target other than a floor plan of a plan document.
    virtual polyLine* getPolyLineFor(basePlan* target) const;
    // The polyline and every later loop of its chain tell the edge records
    // of their edges each edge's index.
    static void renumberEdgeRecords(polyLineS* first);
    void keepEdgeRecordsOfType(int16_t type) override;
    // A hole belongs to its outer polyline.
    lobject* getOwner() const override;
    // A hole is written inside its outer polyline's record only.
    bool isWrittenAsRecord() const override { return isNotContained(); }
    bool isClosed2() const override { return isNotContained(); }
    bool isMember() const override;
    bool mayBeOpen() const override { return mContained == nullptr; }
    // (polyLineHoles.cpp) Taken into a picture, an outer polyline brings its
    // holes that have no slot yet; let go, it takes its holes out first.
    void attachToOwner(picture* owner, int16_t flag) override;
    void detachFromOwner(picture* owner, int16_t flag) override;
    // The outline's placing, then every hole's.
    void reshape(double a, double b, const ::transform& matrix, const Location3& offset) override;
    void remapX(double a, double b, double c) override;
    // An outer polyline mirrors itself and its holes; a hole is mirrored
    // with its outer polyline only.
    void mirrorObject(const pvector& axis) override;
    // An outer polyline's holes are asked after its outline; a nearer hole
    // gives the answer (the outer polyline stays the object hit).
    void findHit(FindInfo& info, FindInfoResult& result) override;
    // A hole is edited as the matching hole of its outer polyline's copy.
    EditObjectCopy makeEditCopy() const override;
    void addMember(std::vector<polyLine*>& members) override;
    void collectContainers(std::vector<lobject*>& containers) const override;
    // A hole leaves its chain.
    void resetEnds(edit* editor, std::vector<lobject*>* changes = nullptr) override;
    // Only an outer polyline can be picked.
    bool isSelectable() const override;

    // --- Chain links with their class check ---------------------------------------
    // Links next as the loop after this one. Linking this polyline to itself
    // is refused; unless noCheck, a loop of another class is reported (and
    // still linked).
    void setContained(polyLineS* next, bool noCheck);
    // Makes outer the container; unless noCheck, one of another class is
    // reported (and still taken).
    void setContainer(polyLineS* outer, bool noCheck);
    // Puts an object of outer's class, holding the hole's attributes, edges
    // and hole flag, in the hole's place in its chain and in its picture, and
    // deletes the hole; answers the replacement (null, nothing changed, for
    // a polyline that is no hole of outer or a class without an empty copy).
    static polyLineS* convertHoleClass(polyLineS* hole, polyLineS* outer);
    // Every hole of an outer polyline of the picture takes its outer
    // polyline's class and runs counter-clockwise (negative signed area).
    static void normalizeHoles(picture& pict);
    // A copy of src as an object of this polyline's class: src's clone when
    // it is of the class already, else an empty copy of this polyline (its
    // fields) holding src's edges, and an outer src's holes converted the
    // same way, unfilled; null for a class without an empty copy.
    polyLine* copyAsClassOf(const polyLine& src) const;

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    void convertAfterRead(pictIO& file) override;
    // A record of a file before version 404 whose chain word is 0 continues
    // the chain of the polyline read before it.
    void linkLegacyChain();

    // (PolyLineEquality.cpp) Equal outlines of exactly this class, with the
    // same hole flag and, loop by loop, equal holes as they are written.
    bool isEqualTo(const lobject& other) const override;

protected:
    // A copy of this polyline with its edges and without loops, to become a
    // loop of a copied chain; null for classes without such a copy.
    virtual polyLineS* copyAsLoop() const;
    // One loop of a chain against the loop in its place in another chain of
    // the same class: the polyline's fields and the hole flag; classes with
    // fields of their own add them.
    virtual bool isSameLoop(const polyLineS& other) const;
    // This chain against another, loop by loop as the chain is written.
    bool isSameChain(const polyLineS& other) const;

private:
    template <class T>
    static T* checkedChainLink(polyLineS* link)
    {
        if (link == nullptr) {
            return nullptr;
        }
        T* typed = dynamic_cast<T*>(link);
        if (typed == nullptr) {
            reportChainLinkClass();
        }
        return typed;
    }
    static void reportChainLinkClass();

    polyLineS* mContained = nullptr;
    polyLineS* mContainer = this;
    bool mIsHole = false;
};

class polyLineS2 : public polyLineS, public ArchitecturalBlockComponent, public MaterialObject {
public:
    // The object's owner is the block it belongs to; the block link is set
    // through the polyline's ArchitecturalBlockComponent part.
    using lobject::getOwner;
    static constexpr uint16_t kOwnsSpline = 0x0004;
    static constexpr uint8_t kElevationDefault = 0x01;
    static constexpr uint8_t kThicknessDefault = 0x02;
    static constexpr uint8_t kThirdDefault = 0x04;
    static constexpr uint16_t kDefaultMaterial = 0x8000;

    // A new polyLineS2 is closed.
    polyLineS2() { setClosed(true); }
    polyLineS2(const polyLineS2& src, bool withHoles, bool withEdges);
    polyLineS2(const polyLineS2& src) : polyLineS2(src, true, true) {}
    // A copy of the polyline's edges, closed as the polyline is.
    explicit polyLineS2(const polyLine& src) : polyLineS(src) { setClosed(src.isClosed()); }
    // An open polyline holding a copy of the line or arc as its one edge,
    // with the object's attributes.
    explicit polyLineS2(const CADObject* object);
    // The polyline's assignment, the hole flag, the materials and every
    // field; the chain stays.
    polyLineS2& operator=(const polyLineS2& src);

    VISITABLE_AS(polyLineS2, polyLineS)

    int16_t which() const override { return 49; }
    int16_t getRecordType() const override { return 49; }
    lobject* clone() const override;
    polyLine* cloneEmpty() const override;
    // The name of the kind; the class name is always 6049.
    int32_t getTypeNameStringId() const override;
    int32_t getTypeNameStringId2() const override { return 6049; }

    double getElevation() const override { return mElevation; }
    void setElevation(double elevation) override { mElevation = elevation; }
    double getThickness() const override { return mThickness; }
    void setThickness(double thickness) override { mThickness = thickness; }
    uint8_t getPolyType() const { return mPolyType; }
    void setPolyType(uint8_t type) { mPolyType = type; }
    uint16_t getMaterialNumber() const { return mMaterialNumber; }
    void setMaterialNumber(uint16_t number) { mMaterialNumber = number; }
    uint16_t getPolyFlagsWord() const { return mFlags; }
    // The spline bit follows the attached spline alone.
    void setPolyFlagsWord(uint16_t flags) { mFlags = uint16_t((flags & ~kOwnsSpline) | (mFlags & kOwnsSpline)); }
    uint8_t getDefaultBits() const { return mDefaultBits; }
    void setDefaultBits(uint8_t bits) { mDefaultBits = uint8_t(bits & 0x07); }
    int32_t getTypeValue(int index) const;
    void setTypeValue(int index, int32_t value);
    int32_t getElevationUnits() const { return mElevationUnits; }
    void setElevationUnits(int32_t units) { mElevationUnits = units; }
    bool isSpline() const override { return (mFlags & kOwnsSpline) != 0; }
    bool isNotSpline() const override { return !isSpline(); }

    // --- The smooth outline (polyLineSpline.cpp) ----------------------------------------
    ~polyLineS2() override;
    // The spline of a spline polyline with its curve sampled afresh when it
    // was out of date; null for a plain polyline.
    spline* getCurrentSpline() const;
    spline* getSplinePtr() const { return mSplinePtr; }
    // The spline of a spline polyline, else null.
    spline* getSplineIfAny() const { return isSpline() ? mSplinePtr : nullptr; }
    // Replaces the spline (the old one is deleted); the spline bit stays.
    void setSpline(spline* s);
    // A spline being deleted lets go of its owner.
    void splineDeleted(spline* s);
    // Becomes a spline polyline; answers the object.
    lobject* convertToSpline(lobject*& leftover) override;
    // A spline polyline's spline comes along as a copy.
    void takeOver(polyLineS& src) override;
    // The spline's curve as straight edges; the spline and the holes go.
    void flattenSpline();
    void clearCache() override;
    void drawObject(drawingContext& context) override;
    void reverse(bool keepFirst) override;
    using polyLine::reverse;
    void moveBy(const Vector2& offset) override;
    void transform(const ::transform& matrix) override;
    void scale(const Location2& centre, double sx, double sy) override;
    void mirror(const pvector& axis) override;
    void remapX(double a, double b, double c) override;
    // Files before the spline moved into the polyline's record: the spline's
    // record follows.
    void convertAfterRead(pictIO& file) override;
    // A spline polyline measures, hits and bounds its curve: its area,
    // perimeter, points along it, inside test, hits and extent are those of
    // the spline.
    double getArea() const override;
    double getPerimeter() const override;
    void pointAtDistance(Location2& point, double t, Line*& edge) const override;
    bool isInside(const Location2& p) const override;
    bool hitTest(TovelView& view, const BoundingBox& pickBox, int16_t kind) override;
    // The hit of the outline with the spline's distance.
    void findHit(FindInfo& info, FindInfoResult& result) override;
    // A spline polyline's highlighted area is its curve's; when selected it
    // shows its curve's selection under its own.
    void drawSelectionFill(drawingContext& context, bool hole) override;
    void drawSelected(drawingContext& context, edit& controller) override;
    using polyLineS::drawSelected;
    // A moved vertex carries the spline's handles on both sides of it along.
    void setVertex(int32_t vertexIndex, const Vector2& displacement) override;
    // A moved end (0 the start, 1 the end) carries the spline's handle there
    // along; a spline polyline without its spline is the null-pointer error.
    void setEndPoint(int16_t which, const Location2& point, int16_t flags) override;
    // The handles of each edge keep their share of the edge's length.
    void offsetOutline(double distance) override;
    // The curve of the edge at the index is fitted again to the edge as it
    // is now: an edge without control points takes the default ones, and
    // the curve is rebuilt. Throws unless this is a spline polyline with its
    // spline and the edge exists.
    void updateSplineSegment(int32_t index);
    // After an edit: the polyline is brought up to date and its spline's
    // curve rebuilt (nothing more without a spline).
    void afterEdit();
    // Always closed kinds answer false.
    bool mayBeOpen() const override;
    bool isMaterialsListPolyline() const { return mPolyType == 18; }
    // The materials-list categories (bit k for category k) that a
    // calculation over this polyline's area keeps; without a mask it keeps
    // every category. Held in memory only.
    bool hasCategoryMask() const { return mHasCategoryMask; }
    uint32_t getCategoryMask() const { return mCategoryMask; }
    void setCategoryMask(uint32_t mask)
    {
        mCategoryMask = mask;
        mHasCategoryMask = true;
    }
    void clearCategoryMask()
    {
        mCategoryMask = 0xFFFFFFFFu;
        mHasCategoryMask = false;
    }
    // Materials-list polylines, holes and the kinds 6 and 7 never count as
    // managed objects; others as any polyline.
    bool isManagedObject() const override
    {
        return !isMaterialsListPolyline() && !isHole() && mPolyType != 6 && mPolyType != 7 &&
               polyLine::isManagedObject();
    }
    void makeMaterialsListPolyline() { mPolyType = 18; }
    // Clears line flag 3 on every edge (the wall-side marks).
    void clearWallEdgeMarks();
    // Sets line flag 3 on the edges that run along a wall of the floor for
    // more than half their length, on the wall's surface (kind 0), on its
    // layer line (kind 1) or on either (kind 2); clears it on the others.
    void markWallEdges(plan& floor, int16_t kind);
    // Clears the seam mark of every edge.
    void clearSeamMarks();
    bool isLocked() const override { return mPolyType == 14 || mPolyType == 19; }
    // Smooth outlines and kind 0 are drafting polylines; every other kind is not.
    bool isPlainPolyline() const override { return isSpline() || mPolyType == 0; }
    // Room areas keep edges apart whose room-side marks or no-molding marks
    // differ; every other kind merges freely.
    bool canMerge(const Line& a, const Line& b) const override;
    // Two edges agree on their room-line side marks and on carrying a
    // molding.
    static bool roomMarksAgree(const Line& a, const Line& b);
    int32_t holesOverlapMessage() const override { return mPolyType == 6 || mPolyType == 7 ? 272004887 : 272004888; }

    // The start values of every field.
    void resetFields();
    // The kinds whose update marks their edges along walls of a floor plan.
    bool marksWallEdges() const;

    // The heights, flags, kind values, material and kind of another
    // polyLineS2; a countertop loses its cabinet.
    void copyTypeFields(const polyLine& src);

    // The elevation grows by the offset's height; edges and holes move.
    void move(const Location3& offset) override;
    void reshape(double a, double b, const ::transform& matrix, const Location3& offset) override;
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    int32_t update(int32_t flags) override;
    using polyLine::update;
    // A hole-flagged polyline in no chain becomes the first hole of the
    // enclosing polyline of its kind in its picture (or in the objects
    // given); answers whether it found one.
    bool becomeHoleOfEnclosing(const std::vector<lobject*>* candidates = nullptr);
    // Hooks of that search: whether a candidate takes the polyline as a hole;
    // whether every candidate is offered (chooseContainer keeps the one it
    // wants in chosen) instead of the first being taken.
    virtual bool acceptsHole(const polyLineS2& hole) const;
    virtual bool keepsSearchingForContainer() const { return false; }
    virtual void chooseContainer(polyLineS2* candidate, polyLineS2*& chosen) const { chosen = candidate; }

    // The spline follows the polyline and its holes into and out of
    // pictures and documents.
    void setOwner(picture* owner, bool join) override;
    void releaseIdentity() override;
    void setDocument(managedDocument& document) override;
    // The materials go back to the object's own list from the document it
    // belongs to (that of its block's plan when it is in a block, else its
    // identity manager, else its plan's), then it leaves the picture and
    // the document with its edges, holes and spline.
    void releaseFromDocument() override;
    // A member of an architectural block only takes the new plan's picture
    // as its picture link; any other polyline moves with its holes. Then the
    // materials move from the old plan's document to the new one's.
    void moveToPlan(basePlan* plan, basePlan* sourcePlan) override;
    // The polyline's block part while it belongs to an architectural block,
    // else none. Copies belong to no block.
    ArchitecturalBlockComponent* getOwnerLink() const override;
    ArchitecturalBlockComponent* getOwnerLink2() const override { return getOwnerLink(); }

    // The unit direction of the first edge; (1, 0) without edges.
    Vector2 getFirstDirection() const;
    // The start of the first edge; (0, 0) without edges.
    Location2 getVertex0() const;
    // Links a polyline as a further loop (last); false when refused.
    bool linkAsLoop(polyLineS2* loop) { return addContained(loop, true); }

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // (PolyLineEquality.cpp) Equal chains of exactly this class: every loop
    // also with the same heights, kind, kind values, flags, default bits,
    // materials and, for a smooth outline, the same spline.
    bool isEqualTo(const lobject& other) const override;

protected:
    polyLineS* copyAsLoop() const override;
    bool isSameLoop(const polyLineS& other) const override;

private:
    void copyFieldsFrom(const polyLineS2& src);
    // The source's spline, copied for this polyline, or none.
    void copySplineFrom(const polyLineS2& src);
    void deleteSpline();
    void readMaterialPart(baseIOStream& stream);
    void writeMaterialPart(baseIOStream& stream) const;

    int32_t mTypeValue1 = 0;
    int32_t mTypeValue2 = 0;
    int32_t mTypeValue3 = 0;
    uint16_t mMaterialNumber = kDefaultMaterial;
    uint8_t mPolyType = 0;
    int32_t mElevationUnits = 0;
    double mElevation = 0.0;
    double mThickness = 0.0;
    uint16_t mFlags = 0;
    uint8_t mDefaultBits = 0;
    uint32_t mCategoryMask = 0xFFFFFFFFu;
    bool mHasCategoryMask = false;
    spline* mSplinePtr = nullptr;
};

// Every loop of negative area in the list becomes a hole of the first loop
// of larger positive area that contains it and leaves the list; null entries
// go. The caller keeps the loops that remain.
void assignHolesToOuterLoops(std::vector<polyLineS*>& loops);
