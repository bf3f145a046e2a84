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
//   appendEdge(Line*) -> int32 slot, -1 when the edge still has a list index;
//       the polyline owns the edge
//   insertEdge(Line*, int32 index) -> index (squeezes empty slots out)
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
//   removeRedundantEdges(double minLength) -> edges removed
//   sumEdges() / getPerimeter(), pointAtDistance(out point, t, out edge)
//   isInside(p), isInsideRegion(p), addToBounds(view, box), getBox2D(...)
//   getPosition() (centre: length-weighted mean of the edge midpoints)
//   read / write: the polyline record of the tagged object stream
//
// polyLineS
//   polyLineS(), polyLineS(const polyLine&) (copies edges),
//   polyLineS(const polyLineS&, bool withHoles, bool withEdges), clone()
//   ~polyLineS(): a loop leaves its chain, an outer polyline deletes its loops
//   getNextLoop(), getContainer(), getFirstLoop() (the outer polyline),
//   getLoopBefore() (the loop whose next loop this is), isContained(),
//   isHole() / setHole(bool), addContained(loop, bool atEnd) -> taken,
//   removeFromContainer() -> 1 when unlinked, deleteLoop(loop) (unlinks and
//   deletes), deleteContainedChain(), countHoles()
//   isInsideRegion(p): inside the outline and inside none of its loops
//   static makeOfType(int16 type): a new object of the type as polyLineS
//
// polyLineS2
//   polyLineS2() (closed), polyLineS2(const polyLineS2&, bool withHoles, bool withEdges),
//   polyLineS2(const polyLine&), clone()
//   getElevation/setElevation, getThickness/setThickness, getPolyType/setPolyType
//   getFirstDirection(), getVertex0()
//   linkAsLoop(polyLineS2* loop) -> taken
//   read / write: its record after the polyLineS record
//
// Splitting: splitIntoSimplePieces(polyLineS&) (cad/polyLineSplit.h).
#include <cstdint>
#include <vector>

#include "cad/BoxInterface.h"
#include "cad/Line.h"
#include "foundation/BoundingBox.h"

class polyLine : public BoxInterface {
public:
    static constexpr uint8_t kPolyClosed = 0x01;
    static constexpr uint8_t kPolyFlag1 = 0x02;
    static constexpr uint8_t kPolyAreaCached = 0x04;

    polyLine();
    polyLine(const polyLine& src, bool withEdges);
    polyLine(const polyLine& src) : polyLine(src, true) {}
    polyLine& operator=(const polyLine& src);
    ~polyLine() override;

    VISITABLE_AS(polyLine, BoxInterface)

    int16_t which() const override { return 36; }
    int16_t getRecordType() const override { return 36; }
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
    virtual int32_t insertEdge(Line* edge, int32_t index);
    int32_t detachEdge(Line* edge, bool leaveIds);
    int32_t removeEdge(Line* edge);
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
    virtual bool setClosed(bool closed);
    virtual void clearCache();
    // Sets the box to the bounding rectangle of the edges.
    virtual void recalculate();

    // --- Geometry ------------------------------------------------------------------
    virtual double getArea() const;
    double getSignedArea();
    bool fixOrientation();
    // Reverses the chain: edges in the other order, each reversed.
    virtual void reverse();
    // Repeatedly merges neighbouring collinear lines and removes edges
    // shorter than minLength (joining their neighbours at the midpoint of the
    // removed edge); answers how many edges went.
    int32_t removeRedundantEdges(double minLength);
    double sumEdges() const;
    virtual double getPerimeter() const { return sumEdges(); }
    // The point at distance t along the chain and its edge; beyond the end on
    // the extension of the last edge; (0, 0) and null without edges.
    virtual void pointAtDistance(Location2& point, double t, Line*& edge) const;
    // Crossing count of a vertical ray; no closing edge is added.
    virtual bool isInside(const Location2& p) const;
    virtual bool isInsideRegion(const Location2& p) const { return isInside(p); }
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    void getBox2D(double& left, double& top, double& right, double& bottom) const;
    Location2 getPosition() const override;
    // Handed on unchanged to the first edge; nothing without edges.
    void setEndEdge(int32_t value, const Location2& start, const Location2& end) override;

    // An open polyline holds the references of its edges' arrow ends.
    bool canBeRelativeReferenceOwner() const override { return !isClosed(); }

    // --- Loops (answered by polyLineS) ---------------------------------------------
    virtual bool isHole() const { return false; }
    virtual bool isContained() const { return false; }
    bool isNotContained() const { return !isContained(); }

    // --- Persistence --------------------------------------------------------------------
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // The first version whose polyline record this reader takes; older
    // records are stepped over.
    static constexpr int32_t kOldestReadVersion = 1413;

protected:
    void computeEdgeBounds(BoundingBox& box) const;

private:
    void squeezeSlots();

    std::vector<Line*> mEdges;
    int32_t mFirstFreeEdge = 0;
    float mWidthA = -1.0f;
    float mWidthB = -1.0f;
    int32_t mExtraValue = 0;
    double mSignedArea = 0.0;
    uint8_t mPolyFlags = 0;
    uint8_t mTouched = 0;
    mutable BoundingBox mEdgeBounds{0, 1, 0};
};

class polyLineS : public polyLine {
public:
    polyLineS() = default;
    explicit polyLineS(const polyLine& src) : polyLine(src, true) {}
    polyLineS(const polyLineS& src, bool withHoles, bool withEdges);
    polyLineS(const polyLineS& src) : polyLineS(src, true, true) {}
    polyLineS& operator=(const polyLineS&) = delete;
    ~polyLineS() override;

    VISITABLE_AS(polyLineS, polyLine)

    int16_t which() const override { return 48; }
    int16_t getRecordType() const override { return 48; }
    lobject* clone() const override;
    polyLine* cloneEmpty() const override;

    // --- Loops ----------------------------------------------------------------
    polyLineS* getNextLoop() const { return mContained; }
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
    int32_t removeFromContainer();
    // Unlinks a loop of this polyline and deletes it.
    void deleteLoop(polyLineS* loop);
    void deleteContainedChain();
    int32_t countHoles() const;
    void clearCache() override;
    bool isInsideRegion(const Location2& p) const override;

    static polyLineS* makeOfType(int16_t type);

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

protected:
    // A copy of this polyline with its edges and without loops, to become a
    // loop of a copied chain; null for classes without such a copy.
    virtual polyLineS* copyAsLoop() const;

private:
    polyLineS* mContained = nullptr;
    polyLineS* mContainer = this;
    bool mIsHole = false;
};

class polyLineS2 : public polyLineS {
public:
    // A new polyLineS2 is closed.
    polyLineS2() { setClosed(true); }
    polyLineS2(const polyLineS2& src, bool withHoles, bool withEdges);
    polyLineS2(const polyLineS2& src) : polyLineS2(src, true, true) {}
    // A copy of the polyline's edges, closed as the polyline is.
    explicit polyLineS2(const polyLine& src) : polyLineS(src) { setClosed(src.isClosed()); }
    polyLineS2& operator=(const polyLineS2&) = delete;

    VISITABLE_AS(polyLineS2, polyLineS)

    int16_t which() const override { return 49; }
    int16_t getRecordType() const override { return 49; }
    lobject* clone() const override;
    polyLine* cloneEmpty() const override;

    double getElevation() const { return mElevation; }
    void setElevation(double elevation) { mElevation = elevation; }
    double getThickness() const { return mThickness; }
    void setThickness(double thickness) { mThickness = thickness; }
    uint8_t getPolyType() const { return mPolyType; }
    void setPolyType(uint8_t type) { mPolyType = type; }

    // The unit direction of the first edge; (1, 0) without edges.
    Vector2 getFirstDirection() const;
    // The start of the first edge; (0, 0) without edges.
    Location2 getVertex0() const;
    // Links a polyline as a further loop (last); false when refused.
    bool linkAsLoop(polyLineS2* loop) { return addContained(loop, true); }

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

protected:
    polyLineS* copyAsLoop() const override;

private:
    void copyFieldsFrom(const polyLineS2& src);

    int32_t mTypeValue1 = 0;
    int32_t mTypeValue2 = 0;
    int32_t mTypeValue3 = 0;
    uint16_t mMaterialNumber = 0x8000;
    uint8_t mPolyType = 0;
    int32_t mElevationUnits = 0;
    double mElevation = 0.0;
    double mThickness = 0.0;
    uint16_t mFlags = 0;
    uint8_t mDefaultBits = 0;
};
