#pragma once
// The doubly connected edge list of the polygon engine: the boundaries of
// several closed polylines (lines and arcs, with holes) as vertices, pairs of
// opposite half-edges and faces. Every half-edge knows which input polylines
// contain the region on its right; a face lies to the right of each half-edge
// of its boundary, so outer boundaries run clockwise and holes
// counter-clockwise (x right, y up).
//
// One edge list lives for one attempt of one boolean operation: built from
// the polylines, prepared (arcs cut at their extremes, crossings made into
// vertices, coincident edges merged), swept into one planar subdivision,
// given the faces of the wanted region and written out as polylines. Every
// failed check throws DCELException; the caller destroys the list.
//
// Elements are numbered by four counters (vertices, half-edges, edge pairs,
// faces) that the boolean operations restart at 1; every set and sort of
// elements is by these ids, so results never depend on memory addresses.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "cad/PolygonBoolean.h"
#include "cad/SegmentGeometry.h"
#include "foundation/Location2.h"

class Line;
class polyLineS;
class DCEL;
class DCELEdgePair;
class DCELFace;
class DCELHalfEdge;
class DCELVertex;
namespace polygonEngine {
class RecordPool;
}

using DCELLineRef = std::shared_ptr<Line>;

// One input polyline's entry: whether a region lies outside it, and its index
// in the edge list's input list.
struct DCELAttribute {
    polyLineS* polyline = nullptr;
    bool outside = false;
    uint32_t faceId = 0;
};

class AttributeComparatorInterface {
public:
    explicit AttributeComparatorInterface(const DCELAttribute& reference) : mReference(reference) {}
    virtual ~AttributeComparatorInterface() = default;
    virtual bool match(const DCELAttribute& attribute) const = 0;

protected:
    DCELAttribute mReference;
};

// All three fields equal.
class AttributeComparator : public AttributeComparatorInterface {
public:
    using AttributeComparatorInterface::AttributeComparatorInterface;
    bool match(const DCELAttribute& attribute) const override;
};

// The same polyline.
class GeomPtrComparator : public AttributeComparatorInterface {
public:
    using AttributeComparatorInterface::AttributeComparatorInterface;
    bool match(const DCELAttribute& attribute) const override;
};

// The entries of an attribute list. Most operations have two inputs, so two
// entries live in the record itself; a longer list moves to the heap. Every
// half-edge holds two lists, so they are kept small: 32-bit counts, and the
// heap pointer shares the place of the entries it replaces.
class AttributeEntries {
public:
    AttributeEntries() : mInPlace() {}
    AttributeEntries(const AttributeEntries& other);
    AttributeEntries& operator=(const AttributeEntries& other);
    ~AttributeEntries();

    std::size_t size() const { return mSize; }
    bool empty() const { return mSize == 0; }
    DCELAttribute* begin() { return data(); }
    DCELAttribute* end() { return data() + mSize; }
    const DCELAttribute* begin() const { return data(); }
    const DCELAttribute* end() const { return data() + mSize; }
    DCELAttribute& operator[](std::size_t i) { return data()[i]; }
    const DCELAttribute& operator[](std::size_t i) const { return data()[i]; }
    DCELAttribute& back() { return data()[mSize - 1]; }
    const DCELAttribute& back() const { return data()[mSize - 1]; }
    void push_back(const DCELAttribute& attribute);
    // Removes one entry; the later ones move up in order.
    void erase(DCELAttribute* at);

private:
    static constexpr uint32_t kInPlace = 2;
    bool onHeap() const { return mCapacity > kInPlace; }
    DCELAttribute* data() { return onHeap() ? mHeap : mInPlace; }
    const DCELAttribute* data() const { return onHeap() ? mHeap : mInPlace; }
    // Room for at least `wanted` entries, the present ones kept.
    void reserveFor(uint32_t wanted);

    uint32_t mSize = 0;
    uint32_t mCapacity = kInPlace;
    union {
        DCELAttribute mInPlace[kInPlace];
        DCELAttribute* mHeap;
    };
};

// An ordered list of attributes, indexed by face id.
class AttributeManager {
public:
    AttributeEntries entries;

    std::size_t size() const { return entries.size(); }
    void append(const DCELAttribute& attribute) { entries.push_back(attribute); }
    DCELAttribute& getAttribute(uint32_t faceId);
    // Copies the outside flags of an equally long list naming the same
    // polylines.
    void updateFrom(const AttributeManager& other);
    // Each crossing sets the flag of the entry with its face id.
    void applyCrossings(const AttributeManager& crossings);
    void assignInverted(const AttributeManager& other);
    bool containsAttribute(const DCELAttribute& attribute) const;
    // Opposite crossings of one input cancel; new inputs are appended.
    void mergeCrossings(const AttributeManager& other);
    // The index of the first entry the comparator matches, or -1.
    int find(const AttributeComparatorInterface& comparator) const;
};

class DCELVertex {
public:
    explicit DCELVertex(const Location2& where);
    DCELVertex(const Location2& where, int32_t givenId) : id(givenId), location(where) {}

    // Vertices come from a pool of their own (see DCELRecordPool.h).
    static void* operator new(std::size_t size);
    static void operator delete(void* record, std::size_t size);

    int32_t id;
    Location2 location;
    // The pairs that have this vertex as an end, by id.
    boost::container::small_vector<DCELEdgePair*, 4> incident;
    // The pairs the sweep found to the right of the vertex, nearest first.
    boost::container::small_vector<DCELEdgePair*, 1> edgesToRight;

    void addIncident(DCELEdgePair* pair);
    void removeIncident(DCELEdgePair* pair);
    // Links the arriving and leaving half-edges in counter-clockwise order.
    void updateIncidentEdgeConnections();
    void disconnectIncidentEdges();

};

class DCELHalfEdge {
public:
    DCELHalfEdge();
    ~DCELHalfEdge();
    DCELHalfEdge(const DCELHalfEdge&) = delete;
    DCELHalfEdge& operator=(const DCELHalfEdge&) = delete;

    DCELEdgePair* owner = nullptr;
    DCELHalfEdge* prev = nullptr;
    DCELHalfEdge* next = nullptr;
    DCELFace* face = nullptr;
    int32_t id;

private:
    // The geometry comes before the owning members below, so that those lie
    // together and taking the record down reads few cache lines.
    bool mGeometryValid = false;
    SegmentGeometry mGeometry;

public:
    // Input edges that collapsed to a point, written before and after. Few
    // edges have any, so the record holding them is made on first use.
    struct CollapsedLines {
        std::vector<DCELLineRef> leading;
        std::vector<DCELLineRef> trailing;
    };
    std::unique_ptr<CollapsedLines> collapsedLines;
    const std::vector<DCELLineRef>& leadingLines() const;
    const std::vector<DCELLineRef>& trailingLines() const;
    std::vector<DCELLineRef>& leadingLinesToFill();
    std::vector<DCELLineRef>& trailingLinesToFill();
    AttributeManager regionAttributes;
    AttributeManager crossingAttributes;
    std::unique_ptr<polyLineS> cachedPolyLine;

    DCELVertex* getOrigin() const;
    DCELVertex* getDestination() const;
    DCELHalfEdge* getCoEdge() const;
    SegmentGeometry& getGeometry() { return mGeometryValid ? mGeometry : rebuildGeometry(); }
    void invalidateGeometry() { mGeometryValid = false; }
    Line* getAttributeLine() const;
    bool isOrientedOppositAttrLine() const;
    // A new Line or cirArc for output, carrying the attribute Line's
    // properties.
    Line* createLine();
    DCELVertex* findRightmostVertexInLoop();
    // A new closed polyline along the cycle from this half-edge.
    polyLineS* createPolyLineSFromLoop(const polyLineS* model, bool reversed);

private:
    SegmentGeometry& rebuildGeometry();
};

// Cuts a's old links and makes b follow a.
void linkHalfEdges(DCELHalfEdge* a, DCELHalfEdge* b);

class DCELEdgePair {
public:
    DCELEdgePair(DCELVertex* first, DCELVertex* second, DCELLineRef attributeLine, polyLineS* sourcePolyline);
    ~DCELEdgePair();
    DCELEdgePair(const DCELEdgePair&) = delete;
    DCELEdgePair& operator=(const DCELEdgePair&) = delete;
    // Pairs come from a pool of their own (see DCELRecordPool.h).
    static void* operator new(std::size_t size);
    static void operator delete(void* record, std::size_t size);

    int32_t id;
    // The pair's place in the edge list while the subdivision runs (beside
    // the id, so the two share one word).
    uint32_t subdivisionSlot = 0;
    DCELVertex* firstVertex;
    DCELVertex* secondVertex;

private:
    // The upper end once asked for, beside the ends it is one of.
    DCELVertex* mUpper = nullptr;

public:
    DCELLineRef attributeLine;
    // Identities of the input Lines this pair is a piece of, when it was cut
    // only for the engine's own sake (kept alive, compared by address).
    // Few pairs have any, so the list is made on first use. Beside the
    // attribute Line: the pair's own owning members share a cache line.
    std::unique_ptr<std::vector<std::shared_ptr<const Line>>> sourceLines;
    // Pieces cut from one plain straight Line share it rather than each
    // holding a copy cut to the piece (the output Lines take their geometry
    // from the half-edges, not from the attribute Line). A sharing piece
    // keeps the direction its own cut copy would run in, which decides how
    // its half-edges are oriented against the Line.
    bool sharesAttributeLine = false;
    // While the overlay sweep runs (no edge changes then): whether the
    // upward half-edge is straight, and its extent.
    bool sweepStraight = false;
    double sweepLeft = 0.0;
    double sweepRight = 0.0;
    double sweepBottom = 0.0;
    double sweepTop = 0.0;
    // Fills them in from the upward half-edge.
    void keepSweepExtent();
    double pieceDirectionX = 0.0;
    double pieceDirectionY = 0.0;
    // first: origin the first vertex; second: origin the second vertex.
    DCELHalfEdge halves[2];
    polyLineS* sourcePolyline;

    DCELVertex* getUpperVtx() { return mUpper != nullptr ? mUpper : findUpperVtx(); }
    DCELVertex* getLowerVtx() { return getUpperVtx() == firstVertex ? secondVertex : firstVertex; }
    DCELHalfEdge* getOutgoingEdge(DCELVertex* vertex)
    {
        return vertex == firstVertex ? &halves[0] : vertex == secondVertex ? &halves[1] : missingOutgoingEdge();
    }
    DCELHalfEdge* getCoEdge(DCELHalfEdge* half);
    DCELVertex* getOrigin(const DCELHalfEdge* half) const;
    DCELHalfEdge* upward() { return getOutgoingEdge(getLowerVtx()); }
    DCELHalfEdge* downward() { return getOutgoingEdge(getUpperVtx()); }
    // which 0 the first vertex, 1 the second.
    void replaceVertex(int which, DCELVertex* vertex);
    void setAttributeLine(DCELLineRef line)
    {
        attributeLine = std::move(line);
        sharesAttributeLine = false;
    }
    void addSourceLine(const std::shared_ptr<const Line>& line);
    void addSourceLines(const DCELEdgePair& other);
    bool sharesSourceLine(const DCELEdgePair& other) const;
    bool hasSourceLines() const { return sourceLines != nullptr && !sourceLines->empty(); }
    bool isStraight();

    // Splits at a vertex on the edge: this pair keeps the upper part, the
    // answered new pair is the lower part.
    DCELEdgePair* split(DCEL& list, DCELVertex* vertex);
    void makeYMonotone(DCEL& list);
    bool isCoincident(DCELEdgePair& other);
    bool isBefore(DCELEdgePair& other);
    void mergeInto(DCELEdgePair& kept, DCEL& list);
    // Signed horizontal distance from the edge to the vertex on its line
    // (positive when the edge lies to the left).
    double horizDistToVtx(DCELVertex* vertex);

private:
    DCELVertex* findUpperVtx();
    [[noreturn]] static DCELHalfEdge* missingOutgoingEdge();
};

class DCELFace {
public:
    DCELFace(DCELHalfEdge* outerBoundary, const AttributeManager& attributes, int selection);

    int32_t id;
    DCELHalfEdge* outer;
    std::vector<DCELHalfEdge*> inner;
    int selectionFlag;
    AttributeManager attributes;

    void setContainedAttr(const DCELAttribute& attribute);
    // The outline with its holes, or null.
    polyLineS* createPolyLineS(const polyLineS* model, int outputMode);
};

// The order of the sweep's event points: larger y first, then smaller x.
struct EventPoint {
    explicit EventPoint(DCELVertex* where);
    void addEdgeForWhichThisIsUpperEndpt(DCELEdgePair* pair);

    DCELVertex* vertex;
    // The vertex's place, kept beside it for the queue's comparisons.
    Location2 at;
    boost::container::small_vector<DCELEdgePair*, 4> upperEdges;
};
bool eventPointBefore(const EventPoint& a, const EventPoint& b);

// The order of the sweep status at the vertex being handled.
class EdgeAboutVertexSorter {
public:
    struct VtxIterHolder {
        DCELVertex* mpVtx = nullptr;
        // The pairs' sweep extents are filled in.
        bool sweepExtents = false;
    };
    explicit EdgeAboutVertexSorter(std::shared_ptr<VtxIterHolder> holder) : mHolder(std::move(holder)) {}
    bool operator()(DCELEdgePair* a, DCELEdgePair* b) const;
    // The order of two distinct entries that their x extents leave open.
    bool orderAtVertex(DCELEdgePair* a, DCELEdgePair* b) const;
    DCELVertex* getVertex() const;

private:
    std::shared_ptr<VtxIterHolder> mHolder;
};

class DCEL {
public:
    // Input i gets face id i.
    explicit DCEL(const PolyLineSPtrList& polylines);
    ~DCEL();
    DCEL(const DCEL&) = delete;
    DCEL& operator=(const DCEL&) = delete;

    static void resetIdCounters();
    // The counters' next values, in the order vertex, half-edge, pair, face.
    static void peekIdCounters(int32_t counters[4]);
    // The vertex and pair records of this thread handed out and not yet
    // given back (tests check that a list gives back all it took).
    static std::size_t recordsInUse();

    // Tests compare the sweep-cost forms of the subdivision and the sweep
    // with the direct all-pairs forms; off in the program.
    static void setUseQuadraticForms(bool on);
    static bool usesQuadraticForms();
    // Tests lower how far a piece of an edge may stray from the edge before
    // the subdivision compares it with every pair (0 makes every piece a
    // stray); it is never raised above its own limit. A negative value
    // restores that limit.
    static void setPieceDriftLimit(double limit);
    // Tests make the subdivision seek the edges near each other by its
    // sweeps alone, never first by overlapping boxes; off in the program.
    static void setSeekNearEdgesBySweepsOnly(bool on);
    // Tests make the sweep take its events from the ordered queue alone,
    // never from one sort of them; off in the program.
    static void setOrderEventsByQueueOnly(bool on);

    DCELVertex* findOrAddVertex(const Location2& where);
    // The same answer (and the same id taken) as findOrAddVertex, without
    // the search when the point is exactly where an end of a or b lies: no
    // other vertex lies within the tolerance of a vertex.
    DCELVertex* findOrAddVertexAtEnds(const Location2& where, const DCELEdgePair& a, const DCELEdgePair& b);
    void addEdgePair(DCELEdgePair* pair);
    // A new pair from the list's own pool, the record new would give; the
    // list destroys it with its other pairs once it is added.
    DCELEdgePair* makeEdgePair(DCELVertex* first, DCELVertex* second, DCELLineRef attributeLine,
                               polyLineS* sourcePolyline);
    void discardFaces();
    void removeIsolatedVertices();
    void removeUnlinkedEdgePairs();

    DCELFace* createFaceFromFaceData(polyLineS* polyline, const DCELAttribute& attribute);
    DCELHalfEdge* createLoopFromPolyline(polyLineS* loop, const DCELAttribute& attribute);

    void consolidateCoincidentEdges();
    void subdivideIntersectingEdges();
    void rejoinYMonotoneEdges();

    void computeOverlay();
    void planeSweep();

    void findBoundaryCycles(std::vector<DCELHalfEdge*>& result);
    void recomputeFaces(const AttributeManager& query, int selection, int side);
    void createPolyLines(PolyLineSPtrList& results, int outputMode);

    const std::vector<DCELVertex*>& getVertices() const { return mVertices; }
    const std::vector<DCELEdgePair*>& getEdgePairs() const { return mEdgePairs; }
    const std::vector<std::unique_ptr<DCELFace>>& getFaces() const { return mFaces; }
    const AttributeManager& getAttributeList() const { return mAttributeList; }
    const AttributeManager& getAttributeBase() const { return mAttributeBase; }
    polyLineS* getTemplatePolyline() const { return mTemplate; }

    // Called by split with the pair that was split and the new pair (the
    // subdivision keeps track of the pieces of each edge).
    void pairWasSplit(DCELEdgePair* split, DCELEdgePair* created);
    // Whether a sweep has filled the vertices' lists of edges to the right.
    bool hasEdgesToRight() const { return mHasEdgesToRight; }

private:
    struct LoopCursor {
        DCELHalfEdge* previous = nullptr;
        DCELHalfEdge* coNext = nullptr;
        DCELHalfEdge* first = nullptr;
        DCELHalfEdge* coLast = nullptr;
    };
    DCELEdgePair* addEdge(DCELVertex* from, DCELVertex* to, const DCELLineRef& line, polyLineS* source,
                          LoopCursor& cursor, std::deque<DCELLineRef>& pending, const DCELAttribute& attribute);
    void subdivideAllPairs();
    void subdivideNearPairs();
    void comparePairs(std::size_t k, std::size_t i);
    void destroyPair(DCELEdgePair* pair, bool cutLinks);

    // This thread's record pools, looked up once for the list's life.
    polygonEngine::RecordPool* mVertexPool;
    polygonEngine::RecordPool* mPairPool;
    std::vector<DCELVertex*> mVertices;
    // The vertices by cells eight point tolerances wide: an open-addressed
    // table of cells, each the head of a chain of vertices.
    struct VertexCell {
        uint64_t key = 0;
        int32_t head = -1;
    };
    struct VertexLink {
        Location2 at;
        DCELVertex* vertex;
        int32_t id;
        int32_t next;
    };
    std::vector<VertexCell> mVertexCells;
    std::vector<VertexLink> mVertexLinks;
    std::size_t mUsedVertexCells = 0;
    VertexCell* findVertexCell(uint64_t key, bool add);
    std::vector<DCELEdgePair*> mEdgePairs;
    std::vector<std::unique_ptr<DCELFace>> mFaces;
    polyLineS* mTemplate = nullptr;
    PolyLineSPtrList mInputs;
    AttributeManager mAttributeList;
    AttributeManager mAttributeBase;
    // Set while the sweep-cost subdivision indexes new pairs.
    struct PairIndex;
    PairIndex* mPairIndex = nullptr;
    bool mHasEdgesToRight = false;
};
