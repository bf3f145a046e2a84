// The records of the edge list, its construction from closed polylines and
// the splitting of an edge at a vertex.
#include "cad/DoublyConnectedEdgeList.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <functional>
#include <utility>

#include "cad/DCELException.h"
#include "cad/DCELRecordPool.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "error/MessagingSystem.h"


namespace dcelRecords {

// The four counters are shared by the edge lists and start at 1. They only move forward until
// resetIdCounters sets them back, and one pair uses up one pair id and two half-edge ids.
int32_t gNextVertexId = 1;
int32_t gNextHalfEdgeId = 1;
int32_t gNextEdgePairId = 1;
int32_t gNextFaceId = 1;
bool gQuadraticForms = false;

constexpr double kRecordsPi = 3.141592653589793;

// Incident lists are ordered by creation id rather than by address, so the order does not depend
// on where the pools place the records.
bool byId(const DCELEdgePair* a, const DCELEdgePair* b)
{
    return a->id < b->id;
}

// Cuts the arc at a point of its circle: the arc keeps the part up to the
// point, the answered copy holds the rest.
DCELLineRef cutArcAt(cirArc& arc, const Location2& point)
{
    DCELLineRef rest(static_cast<Line*>(arc.clone()));
    // The ends, centre and direction are read before the first setFromChord. Once the arc is
    // shortened, its end is the cut point and the rest could no longer be built from it.
    const Location2 from = arc.getStart();
    const Location2 to = arc.getEndPoint(ENDV);
    const Location2 centre = arc.getCenter();
    const int16_t direction = arc.getArcGeometry().direction;
    arc.setFromChord(pvector(from, point), centre, direction);
    static_cast<cirArc&>(*rest).setFromChord(pvector(point, to), centre, direction);
    return rest;
}

polygonEngine::RecordPool& vertexPool()
{
    // Each thread has its own pool, built at its first use. A DCEL keeps the address of the pool
    // of the thread that constructed it, so the list has to be destroyed before that thread ends.
    thread_local polygonEngine::RecordPool pool(sizeof(DCELVertex));
    return pool;
}

polygonEngine::RecordPool& pairPool()
{
    thread_local polygonEngine::RecordPool pool(sizeof(DCELEdgePair));
    return pool;
}

} // namespace dcelRecords


// --- Record storage -------------------------------------------------------------

namespace dcelRecords {

// Records of the pool's own size come from it; anything else (a class
// derived from the record) from the heap.
void* takeRecord(polygonEngine::RecordPool& pool, std::size_t size, std::size_t recordSize)
{
    return size == recordSize ? pool.take() : ::operator new(size);
}

// The size is the only mark of where the memory came from, so it must be the size that takeRecord
// was asked for. Otherwise a heap block would enter the pool, or a pool slot would be handed to
// the global delete.
void giveRecord(polygonEngine::RecordPool& pool, void* record, std::size_t size, std::size_t recordSize)
{
    if (size == recordSize) {
        pool.give(record);
    } else {
        ::operator delete(record);
    }
}

// The record new would make, from a pool the caller already holds: an edge
// list looks its thread's pools up once rather than at every record.
template <typename Record, typename... Args>
Record* makeRecord(polygonEngine::RecordPool& pool, Args&&... args)
{
    void* memory = pool.take();
    try {
        // The global placement form skips the record's own operator new, which would look up the
        // thread's pool again and take a second slot.
        return ::new (memory) Record(std::forward<Args>(args)...);
    } catch (...) {
        // A constructor can throw, for instance when an incident list has to grow. The slot goes
        // back first, so that the pool's live count stays right.
        pool.give(memory);
        throw;
    }
}

// What delete does to a record of the pool's own class.
template <typename Record>
void dropRecord(polygonEngine::RecordPool& pool, Record* record)
{
    // The destructor runs before the slot is given back, because from then on the pool may hand
    // the memory out again.
    record->~Record();
    pool.give(record);
}

} // namespace dcelRecords

// Counts the vertices and edge pairs that live in the calling thread's pools, whichever list made
// them. Records of derived classes lie on the heap and are not counted.
std::size_t DCEL::recordsInUse()
{
    return dcelRecords::vertexPool().live() + dcelRecords::pairPool().live();
}

// The new pair is already entered at both vertices by its constructor, but not in mEdgePairs. The
// caller passes it to addEdgePair, or the destructor of the list will not release it.
DCELEdgePair* DCEL::makeEdgePair(DCELVertex* first, DCELVertex* second, DCELLineRef attributeLine,
                                 polyLineS* sourcePolyline)
{
    return dcelRecords::makeRecord<DCELEdgePair>(*mPairPool, first, second, std::move(attributeLine), sourcePolyline);
}

void* DCELVertex::operator new(std::size_t size)
{
    return dcelRecords::takeRecord(dcelRecords::vertexPool(), size, sizeof(DCELVertex));
}

void DCELVertex::operator delete(void* record, std::size_t size)
{
    dcelRecords::giveRecord(dcelRecords::vertexPool(), record, size, sizeof(DCELVertex));
}

void* DCELEdgePair::operator new(std::size_t size)
{
    return dcelRecords::takeRecord(dcelRecords::pairPool(), size, sizeof(DCELEdgePair));
}

void DCELEdgePair::operator delete(void* record, std::size_t size)
{
    dcelRecords::giveRecord(dcelRecords::pairPool(), record, size, sizeof(DCELEdgePair));
}

// --- Attributes -----------------------------------------------------------------

bool AttributeComparator::match(const DCELAttribute& attribute) const
{
    // Polyline, side and face must all agree here. GeomPtrComparator looks at the polyline alone,
    // which lets mergeCrossings find an entry for the same outline with the opposite side.
    return attribute.polyline == mReference.polyline && attribute.outside == mReference.outside &&
           attribute.faceId == mReference.faceId;
}

bool GeomPtrComparator::match(const DCELAttribute& attribute) const
{
    return attribute.polyline == mReference.polyline;
}

// The assignment reads the size, the capacity and the kind of storage, so the members have to
// describe an empty in-place list before it runs.
AttributeEntries::AttributeEntries(const AttributeEntries& other) : mInPlace()
{
    *this = other;
}

AttributeEntries& AttributeEntries::operator=(const AttributeEntries& other)
{
    if (this != &other) {
        // With the size at zero, reserveFor has no old entries to carry over when it grows.
        // Storage that is already large enough is kept and reused.
        mSize = 0;
        reserveFor(other.mSize);
        std::copy(other.begin(), other.end(), data());
        mSize = other.mSize;
    }
    return *this;
}

AttributeEntries::~AttributeEntries()
{
    if (onHeap()) {
        delete[] mHeap;
    }
}

void AttributeEntries::reserveFor(uint32_t wanted)
{
    if (wanted <= mCapacity) {
        return;
    }
    // Doubling keeps repeated push_back calls cheap, while a larger request is met exactly: from a
    // capacity of 4, asking for 5 gives 8 and asking for 20 gives 20.
    const uint32_t capacity = std::max(wanted, mCapacity * 2);
    auto* grown = new DCELAttribute[capacity];
    // The entries are copied out and the old block is freed before mHeap and mCapacity change,
    // since until then begin(), end() and onHeap() must describe the old storage.
    std::copy(begin(), end(), grown);
    if (onHeap()) {
        delete[] mHeap;
    }
    mHeap = grown;
    mCapacity = capacity;
}

void AttributeEntries::push_back(const DCELAttribute& attribute)
{
    // Taken first: the entry may be one of this list's own.
    const DCELAttribute added = attribute;
    reserveFor(mSize + 1);
    data()[mSize] = added;
    ++mSize;
}

// Closes the gap by moving the later entries down one place, so their order is kept. The pointer
// must name an entry of this list. The capacity stays, and pointers to later entries now see their
// successors.
void AttributeEntries::erase(DCELAttribute* at)
{
    std::copy(at + 1, end(), at);
    --mSize;
}

// The face id is used as a position. That holds for the full lists, where entry i was appended
// with face id i, but not for a list of crossings, which may hold the entry of face 2 in first
// place.
DCELAttribute& AttributeManager::getAttribute(uint32_t faceId)
{
    dcelAssert(faceId < entries.size(), "AttributeManager::getAttribute() - invalid FaceID");
    return entries[faceId];
}

// Takes over the sides only. Both lists must name the same polylines in the same order, which is
// checked entry by entry.
void AttributeManager::updateFrom(const AttributeManager& other)
{
    dcelAssert(entries.size() == other.entries.size(),
               "AttributeManager::updateFrom() - number of attributes inconsistent.");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        dcelAssert(entries[i].polyline == other.entries[i].polyline,
                   "AttributeManager::updateFrom() - expected attributes to match.");
        entries[i].outside = other.entries[i].outside;
    }
}

// The argument is a short list of changes and this one a full list. A crossing with face id 2 and
// outside false sets entries[2].outside to false and leaves the other entries as they are.
void AttributeManager::applyCrossings(const AttributeManager& crossings)
{
    for (const DCELAttribute& crossing : crossings.entries) {
        getAttribute(crossing.faceId).outside = crossing.outside;
    }
}

// Copies the list and flips each side. The constructor of DCEL uses it to turn "inside each
// polyline" into the starting state "outside all of them".
void AttributeManager::assignInverted(const AttributeManager& other)
{
    entries = other.entries;
    for (DCELAttribute& attribute : entries) {
        attribute.outside = !attribute.outside;
    }
}

bool AttributeManager::containsAttribute(const DCELAttribute& attribute) const
{
    return find(AttributeComparator(attribute)) >= 0;
}

// Answers the position of the first match, or -1. Callers must test the sign before they use it as
// an index.
int AttributeManager::find(const AttributeComparatorInterface& comparator) const
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (comparator.match(entries[i])) {
            return int(i);
        }
    }
    return -1;
}

// An outline that is not yet known is added, and the same outline with the same side is kept once.
// With opposite sides the two cancel: merging {P, outside} into {P, inside} leaves no entry for P,
// as going in and out again changes nothing.
void AttributeManager::mergeCrossings(const AttributeManager& other)
{
    for (const DCELAttribute& attribute : other.entries) {
        const int found = find(GeomPtrComparator(attribute));
        if (found < 0) {
            entries.push_back(attribute);
        } else if (entries[std::size_t(found)].outside != attribute.outside) {
            entries.erase(entries.begin() + found);
        }
    }
}

// --- Vertices ---------------------------------------------------------------------

DCELVertex::DCELVertex(const Location2& where) : id(dcelRecords::gNextVertexId++), location(where) {}

// Keeps the list sorted by id and free of duplicates. With pairs 3 and 7 present, 5 goes between
// them and a second 7 changes nothing, so a pair that both starts and ends here is entered once.
void DCELVertex::addIncident(DCELEdgePair* pair)
{
    const auto at = std::lower_bound(incident.begin(), incident.end(), pair, dcelRecords::byId);
    if (at == incident.end() || *at != pair) {
        incident.insert(at, pair);
    }
}

// A pair that is not in the list is passed over. destroyPair relies on this when both ends of a
// pair are the same vertex and it is removed twice.
void DCELVertex::removeIncident(DCELEdgePair* pair)
{
    const auto at = std::lower_bound(incident.begin(), incident.end(), pair, dcelRecords::byId);
    if (at != incident.end() && *at == pair) {
        incident.erase(at);
    }
}

// Makes b follow a while keeping next and prev mirror images of each other. If a led to x and y
// led to b, then x->prev and y->next become null. An old neighbour that has already been linked
// elsewhere no longer points back and is left alone.
void linkHalfEdges(DCELHalfEdge* a, DCELHalfEdge* b)
{
    if (a->next != nullptr && a->next != b && a->next->prev == a) {
        a->next->prev = nullptr;
    }
    if (b->prev != nullptr && b->prev != a && b->prev->next == b) {
        b->prev->next = nullptr;
    }
    a->next = b;
    b->prev = a;
}

// Rebuilds the links around this vertex from geometry alone: the pairs are sorted by the direction
// in which they leave, and the half-edge arriving along one pair is followed by the one leaving
// along the next. The vertex must have at least one pair. Links at the far ends of the pairs are
// not touched.
void DCELVertex::updateIncidentEdgeConnections()
{
    dcelAssert(!incident.empty(),
               "DCELVertex::updateIncidentEdgeConnections() - expected vertex to have incident edge pairs.");
    const std::size_t count = incident.size();
    // The pairs with their start directions' keys, each taken once.
    struct Outgoing {
        DCELEdgePair* pair;
        polygonEngine::StartDirectionKey key;
    };
    boost::container::small_vector<Outgoing, 8> sorted;
    sorted.reserve(count);
    for (DCELEdgePair* pair : incident) {
        dcelAssert(pair != nullptr, "IncidentEdgePairSorter::operator() - comparing bad DCELEdgePair.");
        sorted.push_back({pair, {}});
    }
    // Two pairs need no order: the links are arriving(a) -> leaving(b) and
    // arriving(b) -> leaving(a), whichever comes first, and the two commute.
    // A link sets its own two fields and clears only a field that still
    // points back at one of its own two half-edges. The four half-edges
    // differ, so the links set different fields; a field one link clears
    // and the other sets ends with the other's value in either order, and
    // when one link's clearing makes the other skip a clear, that skipped
    // field is one the first link sets.
    if (count > 2) {
        for (Outgoing& entry : sorted) {
            entry.key = polygonEngine::startDirectionKeyOf(entry.pair->getOutgoingEdge(this)->getGeometry(), false);
        }
        const auto before = [](const Outgoing& a, const Outgoing& b) {
            return polygonEngine::compareStartDirectionKeys(a.key, b.key, false);
        };
        if (count <= 16) {
            // A vertex has few pairs: a stable insertion sort needs no buffer.
            for (std::size_t k = 1; k < count; ++k) {
                const Outgoing moving = sorted[k];
                std::size_t at = k;
                // The comparison is strict, so pairs that leave in the same direction keep their
                // order by id. The stable sort in the other branch gives the same result.
                while (at > 0 && before(moving, sorted[at - 1])) {
                    sorted[at] = sorted[at - 1];
                    --at;
                }
                sorted[at] = moving;
            }
        } else {
            std::stable_sort(sorted.begin(), sorted.end(), before);
        }
    }
    // The first pair follows the last one, which closes the ring. With p0, p1 and p2 sorted, the
    // links are p2 to p0, p0 to p1 and p1 to p2. A single pair is its own predecessor, so its
    // arriving half-edge turns back into its leaving one.
    for (std::size_t k = 0; k < count; ++k) {
        DCELEdgePair* a = sorted[k == 0 ? count - 1 : k - 1].pair;
        DCELEdgePair* b = sorted[k].pair;
        DCELHalfEdge* leaving = b->getOutgoingEdge(this);
        DCELHalfEdge* arriving = a->getCoEdge(a->getOutgoingEdge(this));
        dcelAssert(leaving != nullptr && arriving != nullptr,
                   "DCELVertex::updateIncidentEdgeConnections() - bad previous or next edge.");
        linkHalfEdges(arriving, leaving);
    }
}

// Clears only the links that pass through this vertex: prev of each leaving half-edge and next of
// each arriving one. The pairs stay in the incident list, so updateIncidentEdgeConnections can
// join them again afterwards.
void DCELVertex::disconnectIncidentEdges()
{
    for (DCELEdgePair* pair : incident) {
        dcelAssert(pair != nullptr, "DCELVertex::disconnectIncidentEdges() - bad incident edge.");
        dcelAssert(pair->firstVertex == this || pair->secondVertex == this,
                   "DCELVertex::disconnectIncidentEdges() - edge is not incident to this vertex");
        DCELHalfEdge* leaving = pair->getOutgoingEdge(this);
        DCELHalfEdge* arriving = pair->getCoEdge(leaving);
        if (leaving->prev != nullptr) {
            // The neighbour's field is cleared only while it still points back here. It may have
            // been linked to another half-edge in the meantime, and that link must survive.
            if (leaving->prev->next == leaving) {
                leaving->prev->next = nullptr;
            }
            leaving->prev = nullptr;
        }
        if (arriving->next != nullptr) {
            if (arriving->next->prev == arriving) {
                arriving->next->prev = nullptr;
            }
            arriving->next = nullptr;
        }
    }
}

// --- Half-edges ------------------------------------------------------------------

DCELHalfEdge::DCELHalfEdge() : id(dcelRecords::gNextHalfEdgeId++) {}

DCELHalfEdge::~DCELHalfEdge() = default;

DCELVertex* DCELHalfEdge::getOrigin() const
{
    return owner->getOrigin(this);
}

DCELVertex* DCELHalfEdge::getDestination() const
{
    // The first half runs from firstVertex to secondVertex and the second half runs back. A half
    // knows which one it is by its address inside the owner, so a pair must stay where it was
    // constructed.
    return this == &owner->halves[0] ? owner->secondVertex : owner->firstVertex;
}

DCELHalfEdge* DCELHalfEdge::getCoEdge() const
{
    return this == &owner->halves[0] ? &owner->halves[1] : &owner->halves[0];
}

namespace {
const std::vector<DCELLineRef> kNoCollapsedLines;
} // namespace

// Without collapsed lines the readers get one shared empty vector, so a query allocates nothing.
// The ToFill versions below create the storage and are meant for writing.
const std::vector<DCELLineRef>& DCELHalfEdge::leadingLines() const
{
    return collapsedLines != nullptr ? collapsedLines->leading : kNoCollapsedLines;
}

const std::vector<DCELLineRef>& DCELHalfEdge::trailingLines() const
{
    return collapsedLines != nullptr ? collapsedLines->trailing : kNoCollapsedLines;
}

std::vector<DCELLineRef>& DCELHalfEdge::leadingLinesToFill()
{
    if (collapsedLines == nullptr) {
        collapsedLines = std::make_unique<CollapsedLines>();
    }
    return collapsedLines->leading;
}

std::vector<DCELLineRef>& DCELHalfEdge::trailingLinesToFill()
{
    if (collapsedLines == nullptr) {
        collapsedLines = std::make_unique<CollapsedLines>();
    }
    return collapsedLines->trailing;
}

Line* DCELHalfEdge::getAttributeLine() const
{
    return owner->attributeLine.get();
}

// The sign of the dot product of the half-edge's chord with the line's direction decides. A chord
// of (4, 0) against a line of (-10, 0) gives -40, so they are opposite. A product of zero, as for
// an edge that ends where it starts, counts as not opposite.
bool DCELHalfEdge::isOrientedOppositAttrLine() const
{
    const Line* line = getAttributeLine();
    dcelAssert(line != nullptr, "DCELHalfEdge::isOrientedOppositAttrLine() - edge does not have an attribute Line.");
    const Location2& from = getOrigin()->location;
    const Location2& to = getDestination()->location;
    if (owner->sharesAttributeLine) {
        // A shared Line still spans the whole uncut edge, so after a split the direction stored
        // for this piece is asked instead.
        return (to.x - from.x) * owner->pieceDirectionX + (to.y - from.y) * owner->pieceDirectionY < 0.0;
    }
    const Vector2& d = line->getPvector().getVector();
    return (to.x - from.x) * d.dx + (to.y - from.y) * d.dy < 0.0;
}

// Derives the geometry from the current positions of the vertices, not from the line's own ends,
// because a vertex may lie slightly off them. The attribute line contributes only the radius, the
// turning sense and a centre to start from.
SegmentGeometry& DCELHalfEdge::rebuildGeometry()
{
    const Location2& from = getOrigin()->location;
    const Location2& to = getDestination()->location;
    mGeometry.setStraight(from, to);
    // Only a cirArc answers isArc (and no class derives from it): the test
    // costs less than a cast.
    const Line* attribute = getAttributeLine();
    if (const auto* arc = attribute != nullptr && attribute->isArc() ? static_cast<const cirArc*>(attribute) : nullptr) {
        const double r = std::fabs(arc->getRadius());
        // A radius within the tolerance adds no curvature, which also keeps the division below
        // from meeting a zero.
        if (r > polygonEngine::kPointTolerance) {
            double curvature = 1.0 / r;
            // Curvature is positive for a counter-clockwise arc and changes sign again for a
            // half-edge that runs against it. A clockwise arc of radius 4 gives -0.25 along its
            // direction and 0.25 against it.
            if (arc->isClockwise()) {
                curvature = -curvature;
            }
            if (isOrientedOppositAttrLine()) {
                curvature = -curvature;
            }
            mGeometry.curvature = curvature;
        }
        // A closed loop of one edge (a whole circle) has no chord to find
        // its centre from: it keeps the arc's own centre.
        mGeometry.centre = from == to ? arc->getCenter() : polygonEngine::arcCentreFromChord(from, to, r, arc->getCenter());
        // Curvature and centre were written directly, so values cached from the straight form must
        // not be used again.
        mGeometry.clearCaches();
    }
    mGeometryValid = true;
    return mGeometry;
}

// The caller owns the answered Line. It follows the direction of this half-edge, which can be
// opposite to that of the attribute line; split reverses it where that matters.
Line* DCELHalfEdge::createLine()
{
    return getGeometry().createLine(getAttributeLine());
}

// --- Edge pairs --------------------------------------------------------------------

DCELEdgePair::DCELEdgePair(DCELVertex* first, DCELVertex* second, DCELLineRef line, polyLineS* source)
    : id(dcelRecords::gNextEdgePairId++), firstVertex(first), secondVertex(second), attributeLine(std::move(line)),
      sourcePolyline(source)
{
    halves[0].owner = this;
    halves[1].owner = this;
    // The id has to be set by now, since the vertex sorts its pairs by it. If both ends are the
    // same vertex, the second call changes nothing.
    first->addIncident(this);
    second->addIncident(this);
}

DCELEdgePair::~DCELEdgePair() = default;

// Stores the answer in mUpper. The vertices must differ by more than the tiny tolerance in at
// least one coordinate, or neither can be called the upper one. replaceVertex clears the stored
// answer.
DCELVertex* DCELEdgePair::findUpperVtx()
{
    const Location2& a = firstVertex->location;
    const Location2& b = secondVertex->location;
    dcelAssert(!(std::fabs(a.x - b.x) <= polygonEngine::kTinyTolerance && std::fabs(a.y - b.y) <= polygonEngine::kTinyTolerance),
               "DCELEdgePair::getUpperVtx() - vertices are too close together to determine upper and lower.");
    mUpper = polygonEngine::isAbove(a, b, polygonEngine::kTinyTolerance) ? firstVertex : secondVertex;
    return mUpper;
}

// This always throws; the return type only lets the call stand where a half-edge is expected.
DCELHalfEdge* DCELEdgePair::missingOutgoingEdge()
{
    throw DCELException("DCELEdgePair::getOutgoingEdge() - this edge pair does not contain 'vtx' ");
}

DCELHalfEdge* DCELEdgePair::getCoEdge(DCELHalfEdge* half)
{
    dcelAssert(half == &halves[0] || half == &halves[1],
               "DCELEdgePair::getCoEdge() - halfEdge not contained by this edge pair.");
    return half == &halves[0] ? &halves[1] : &halves[0];
}

DCELVertex* DCELEdgePair::getOrigin(const DCELHalfEdge* half) const
{
    dcelAssert(half == &halves[0] || half == &halves[1],
               "DCELEdgePair::getOrigin() - halfEdge not contained by this edge pair.");
    return half == &halves[0] ? firstVertex : secondVertex;
}

// Moves one end of the pair: 0 means the first vertex, any other value the second. The next and
// prev links are left as they were, so the caller has to join the half-edges anew, as split does.
void DCELEdgePair::replaceVertex(int which, DCELVertex* vertex)
{
    DCELVertex*& end = which == 0 ? firstVertex : secondVertex;
    DCELVertex* other = which == 0 ? secondVertex : firstVertex;
    // If both ends are the same vertex, the other end still needs the entry in its incident list.
    if (end != other) {
        end->removeIncident(this);
    }
    end = vertex;
    vertex->addIncident(this);
    // The upper vertex and the geometry of both halves follow from the positions of the ends, so
    // all of them have to be worked out again.
    mUpper = nullptr;
    halves[0].invalidateGeometry();
    halves[1].invalidateGeometry();
}

void DCELEdgePair::addSourceLine(const std::shared_ptr<const Line>& line)
{
    if (sourceLines == nullptr) {
        sourceLines = std::make_unique<std::vector<std::shared_ptr<const Line>>>();
    }
    // Lines are compared by identity, not by shape: two equal Lines at different addresses are
    // both kept.
    for (const auto& known : *sourceLines) {
        if (known == line) {
            return;
        }
    }
    sourceLines->push_back(line);
}

void DCELEdgePair::addSourceLines(const DCELEdgePair& other)
{
    if (other.sourceLines == nullptr) {
        return;
    }
    for (const auto& line : *other.sourceLines) {
        addSourceLine(line);
    }
}

// Tells whether the two pairs come from one and the same line, such as the parts of an arc that
// createLoopFromPolyline cut. A pair without recorded sources shares none.
bool DCELEdgePair::sharesSourceLine(const DCELEdgePair& other) const
{
    if (sourceLines == nullptr || other.sourceLines == nullptr) {
        return false;
    }
    for (const auto& mine : *sourceLines) {
        for (const auto& theirs : *other.sourceLines) {
            if (mine == theirs) {
                return true;
            }
        }
    }
    return false;
}

bool DCELEdgePair::isStraight()
{
    // An exact test is enough, as rebuildGeometry assigns a curvature only for arcs whose radius
    // exceeds the point tolerance. One half will do, since the halves differ at most in its sign.
    return halves[0].getGeometry().curvature == 0.0;
}

// This pair keeps the part from the vertex to its upper end, and the answered new pair takes the
// part from the lower end to the vertex. The list owns the new pair. Other edges that meet at the
// vertex are not linked here; updateIncidentEdgeConnections does that.
DCELEdgePair* DCELEdgePair::split(DCEL& list, DCELVertex* vertex)
{
    DCELVertex* upper = getUpperVtx();
    DCELVertex* lower = getLowerVtx();
    DCELHalfEdge* down = getOutgoingEdge(upper);
    DCELHalfEdge* up = getOutgoingEdge(lower);
    SegmentGeometry first;
    SegmentGeometry second;
    // The upward half-edge is cut, so first is the lower piece and second the upper one.
    up->getGeometry().splitAt(vertex->location, first, second);
    if (first.isArc()) {
        // The vertex may lie off the circle by up to the point tolerance
        // (it was unified with a vertex nearby): each piece keeps the radius
        // and takes the centre that fits its own chord, as the half-edges'
        // geometry will.
        const double r = first.getRadius();
        first.centre = polygonEngine::arcCentreFromChord(first.start, first.end, r, first.centre);
        second.centre = polygonEngine::arcCentreFromChord(second.start, second.end, r, second.centre);
        first.clearCaches();
        second.clearCaches();
    }
    // This must be asked before the line and the ends change, as the answer compares the two.
    const bool opposite = up->isOrientedOppositAttrLine();
    DCELLineRef lowerLine;
    double lowerDirectionX = 0.0;
    double lowerDirectionY = 0.0;
    // The type must be exactly Line. An object of a derived class gets a line of its own for each
    // piece.
    const bool share = !first.isArc() && !second.isArc() && typeid(*attributeLine) == typeid(Line);
    if (share) {
        // Both pieces keep the plain Line; each remembers the direction of
        // the chord its own copy would have had (reversed with the Line).
        const Vector2 lowerDirection(first.start, first.end);
        const Vector2 upperDirection(second.start, second.end);
        // Keeps the answer of isOrientedOppositAttrLine through the cut. If the Line ran against
        // the upward half-edge and the lower piece goes from (0,0) to (3,0), the stored direction
        // is (-3,0); the new upward chord (3,0) gives -9 with it, so the halves still count as
        // opposite.
        const double sign = opposite ? -1.0 : 1.0;
        lowerLine = attributeLine;
        lowerDirectionX = sign * lowerDirection.dx;
        lowerDirectionY = sign * lowerDirection.dy;
        sharesAttributeLine = true;
        pieceDirectionX = sign * upperDirection.dx;
        pieceDirectionY = sign * upperDirection.dy;
    } else {
        // The lower piece is made while attributeLine is still whole, because a branch below may
        // cut that very object down to the upper piece.
        lowerLine.reset(first.createLine(attributeLine.get()));
        if (opposite) {
            lowerLine->reverse();
        }
    }
    if (share) {
        // Both pieces keep the Line (set above).
    } else if (!second.isArc() && attributeLine.use_count() == 1 && !attributeLine->isArc()) {
        // A straight Line held by this pair alone becomes the upper piece
        // itself: the same as a copy of it cut to the piece.
        attributeLine->setPvector(pvector(second.start, second.end));
        // The piece was set from lower to upper, so it is turned back if the old Line ran the
        // other way.
        if (opposite) {
            attributeLine->reverse();
        }
        // The Line now describes this piece alone, so its own direction is used again in place of
        // the stored one.
        sharesAttributeLine = false;
    } else {
        DCELLineRef upperLine(second.createLine(attributeLine.get()));
        if (opposite) {
            upperLine->reverse();
        }
        // The pair is given a new line instead of having the old one changed, which other holders
        // of it may still use.
        setAttributeLine(std::move(upperLine));
    }
    // The outer neighbours at the lower end are noted first, since the links made below overwrite
    // up->prev and down->next.
    DCELHalfEdge* before = up->prev;
    DCELHalfEdge* after = down->next;

    auto* made = list.makeEdgePair(lower, vertex, std::move(lowerLine), sourcePolyline);
    if (share) {
        made->sharesAttributeLine = true;
        made->pieceDirectionX = lowerDirectionX;
        made->pieceDirectionY = lowerDirectionY;
    }
    list.addEdgePair(made);
    // The lower end of this pair moves up to the vertex. This also takes the pair out of the lower
    // vertex's incident list, where the new pair has replaced it.
    replaceVertex(lower == firstVertex ? 0 : 1, vertex);

    DCELHalfEdge* newUp = &made->halves[0];
    DCELHalfEdge* newDown = &made->halves[1];
    if (before != nullptr) {
        linkHalfEdges(before, newUp);
    }
    // The way up now reads before, newUp, up and the way down reads down, newDown, after. A
    // missing neighbour at the lower end leaves that end of the chain open.
    linkHalfEdges(newUp, up);
    linkHalfEdges(down, newDown);
    if (after != nullptr) {
        linkHalfEdges(newDown, after);
    }

    // Cutting an edge does not change what lies on either side of it, so each new half takes the
    // face and the attributes of the half it continues.
    newUp->face = up->face;
    newUp->regionAttributes = up->regionAttributes;
    newUp->crossingAttributes = up->crossingAttributes;
    // Leading lines belong to the start of the upward half-edge, which is now the start of newUp,
    // so they move there. The trailing lines of the downward half move to newDown for the same
    // reason. The lines at the upper end stay with this pair.
    if (up->collapsedLines != nullptr && !up->collapsedLines->leading.empty()) {
        newUp->leadingLinesToFill() = std::move(up->collapsedLines->leading);
        // A vector that has been moved from may hold anything, so it is emptied explicitly.
        up->collapsedLines->leading.clear();
    }
    newDown->face = down->face;
    newDown->regionAttributes = down->regionAttributes;
    newDown->crossingAttributes = down->crossingAttributes;
    if (down->collapsedLines != nullptr && !down->collapsedLines->trailing.empty()) {
        newDown->trailingLinesToFill() = std::move(down->collapsedLines->trailing);
        down->collapsedLines->trailing.clear();
    }
    if (sourceLines != nullptr) {
        // Both pieces get the full list of sources, so sharesSourceLine still recognises them as
        // parts of one line.
        made->sourceLines = std::make_unique<std::vector<std::shared_ptr<const Line>>>(*sourceLines);
    }
    // The list is told last, when the ends, links and attributes of both pieces are complete.
    list.pairWasSplit(this, made);
    return made;
}

// --- Faces -------------------------------------------------------------------------

DCELFace::DCELFace(DCELHalfEdge* outerBoundary, const AttributeManager& list, int selection)
    : id(dcelRecords::gNextFaceId++), outer(outerBoundary), selectionFlag(selection), attributes(list)
{
}

void DCELFace::setContainedAttr(const DCELAttribute& attribute)
{
    dcelAssert(attribute.faceId < attributes.size(),
               "DCELFace::setContainedAttr() - attribute id not consistent with contained attributes.");
    // The list must be a full one, in which the position and the face id agree. Only the side
    // changes, so the entry keeps its polyline.
    DCELAttribute& entry = attributes.entries[attribute.faceId];
    dcelAssert(entry.faceId == attribute.faceId, "DCELFace::setContainedAttr() - mismatched attributes.");
    entry.outside = attribute.outside;
}

// --- The edge list --------------------------------------------------------------------

void DCEL::resetIdCounters()
{
    // Reset only while no living list is still to change: an incident list finds its pairs by id,
    // and two living pairs with one id at the same vertex could not be told apart by the search.
    dcelRecords::gNextVertexId = 1;
    dcelRecords::gNextHalfEdgeId = 1;
    dcelRecords::gNextEdgePairId = 1;
    dcelRecords::gNextFaceId = 1;
}

// Fills in the next ids for vertices, half-edges, edge pairs and faces, in that order, without
// using any up.
void DCEL::peekIdCounters(int32_t counters[4])
{
    counters[0] = dcelRecords::gNextVertexId;
    counters[1] = dcelRecords::gNextHalfEdgeId;
    counters[2] = dcelRecords::gNextEdgePairId;
    counters[3] = dcelRecords::gNextFaceId;
}

void DCEL::setUseQuadraticForms(bool on)
{
    dcelRecords::gQuadraticForms = on;
}

bool DCEL::usesQuadraticForms()
{
    return dcelRecords::gQuadraticForms;
}

// Works in two passes: the first orients the polylines and gives each an attribute, the second
// builds the faces and edges. The order matters because each edge and face copies mAttributeBase,
// which must already have an entry for every input.
DCEL::DCEL(const PolyLineSPtrList& polylines)
    : mVertexPool(&dcelRecords::vertexPool()), mPairPool(&dcelRecords::pairPool()), mInputs(polylines)
{
    for (std::size_t i = 0; i < polylines.size(); ++i) {
        polyLineS* poly = polylines[i].get();
        dcelAssert(poly != nullptr, "DCEL::DCEL - bad polyline.");
        // Outlines run clockwise and holes counter-clockwise, whatever the
        // input's own orientation.
        if (poly->getSignedArea() < 0.0) {
            // This turns the given polyline itself, so the caller sees the new orientation too. An
            // outline of area -12 is reversed; one of zero area is left as it is, while a hole of
            // zero area is reversed.
            poly->reverse();
        }
        for (polyLineS* hole = poly->getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
            if (hole->getSignedArea() >= 0.0) {
                hole->reverse();
            }
        }
        // The face id is the size of the list before the append, so position and id agree. The
        // side is "inside", as seen from the polyline's own face.
        mAttributeList.append({poly, false, uint32_t(mAttributeList.size())});
        dcelAssert(mAttributeList.entries.back().faceId == i, "DCEL::DCEL() - mismatched FaceID");
    }
    // With two inputs the base reads outside, outside. The face of the first one starts from it
    // and then has entry 0 set to inside.
    mAttributeBase.assignInverted(mAttributeList);
    // Room for about twice as many vertices and pairs as the inputs have
    // edges (each crossing adds a vertex and two pairs), so that the lists
    // and the table of vertex cells grow seldom if at all while the edges
    // are added and cut.
    std::size_t edges = 0;
    for (const auto& poly : polylines) {
        for (const polyLineS* loop = poly.get(); loop != nullptr; loop = loop->getNextLoop()) {
            // A negative count is taken as none; converted as it stands, it would become a huge
            // size.
            edges += std::size_t(std::max(loop->numEdges(), 0));
        }
    }
    mVertices.reserve(2 * edges);
    mVertexLinks.reserve(2 * edges);
    mEdgePairs.reserve(2 * edges);
    // The table size stays a power of two, because slots are found with a mask. For 100 edges it
    // doubles from 64 to 512, the first size not below 400, so the 200 vertices provided for fill
    // less than half of it.
    std::size_t cells = 64;
    while (cells < 4 * edges) {
        cells *= 2;
    }
    mVertexCells.resize(cells);
    for (std::size_t i = 0; i < polylines.size(); ++i) {
        polyLineS* poly = polylines[i].get();
        if (i == 0) {
            mTemplate = poly;
        }
        const DCELAttribute attribute = mAttributeList.getAttribute(uint32_t(i));
        dcelAssert(attribute.polyline == poly, "DCEL::DCEL() - attribute geometry doesn't refer to polyline.");
        // An open polyline yields no face, but it keeps its attribute entry, so the ids of the
        // inputs after it still match their positions.
        createFaceFromFaceData(poly, attribute);
    }
}

DCEL::~DCEL()
{
    // In the order the records lie in memory, which their pools hand out in
    // blocks: the walk over them reads ahead instead of jumping about.
    polygonEngine::sortByAddress(mEdgePairs);
    // The pairs are dropped without being taken out of their vertices or neighbours, since those
    // records go as well. destroyPair is for removing a single pair from a list that lives on.
    for (DCELEdgePair* pair : mEdgePairs) {
        dcelRecords::dropRecord(*mPairPool, pair);
    }
    polygonEngine::sortByAddress(mVertices);
    for (DCELVertex* vertex : mVertices) {
        dcelRecords::dropRecord(*mVertexPool, vertex);
    }
}

namespace dcelRecords {

// A search box is two tolerances wide and a cell eight, so a lookup usually needs one cell per
// axis and two only where the box lies across a border.
constexpr double kVertexCell = 8.0 * polygonEngine::kPointTolerance;

int64_t vertexCellOf(double c)
{
    // Rounding down keeps the cells equally wide on both sides of zero: -0.5 falls in cell -1,
    // where cutting off the fraction would put it in cell 0.
    const double cell = std::floor(c / kVertexCell);
    // Converting a double beyond the range of the integer type is undefined, so far-off
    // coordinates are gathered in the outermost cells.
    return cell < -4e18 ? int64_t(-4e18) : cell > 4e18 ? int64_t(4e18) : int64_t(cell);
}

// Cell keys are never 0 (the mark of an empty slot).
uint64_t vertexCellKey(int64_t x, int64_t y)
{
    // Two cells may get the same key: cell (0, 0) is moved from 0 to 1, which is also the key of
    // cell (0, 1). Their vertices then share one chain, which does no harm, as findOrAddVertex
    // compares the real coordinates.
    const uint64_t key = (uint64_t(x) << 32) ^ (uint64_t(y) & 0xffffffffull) ^ (uint64_t(y) >> 32 << 16);
    return key == 0 ? 1 : key;
}

std::size_t vertexCellSlot(uint64_t key, std::size_t mask)
{
    // Neighbouring cells have nearly equal keys and the mask keeps only the low bits, so the bits
    // are mixed first to spread the cells over the table.
    uint64_t h = key + 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    return std::size_t(h ^ (h >> 31)) & mask;
}

} // namespace dcelRecords

// A hash table with linear probing. Without add, an unknown key gives null. The answered pointer
// holds only until the next call with add, which may move the table to new storage.
DCEL::VertexCell* DCEL::findVertexCell(uint64_t key, bool add)
{
    // At least half the slots stay empty, which keeps the probing short and ensures that it ends.
    // A table of 64 takes 32 cells and grows to 128 before another is added.
    if (add && (mUsedVertexCells + 1) * 2 > mVertexCells.size()) {
        std::vector<VertexCell> old(std::max<std::size_t>(64, mVertexCells.size() * 2));
        old.swap(mVertexCells);
        const std::size_t mask = mVertexCells.size() - 1;
        for (const VertexCell& cell : old) {
            if (cell.key != 0) {
                // A larger table has a different mask, so each cell has to be placed anew. It
                // takes the head of its chain along, and the links themselves stay where they are.
                std::size_t slot = dcelRecords::vertexCellSlot(cell.key, mask);
                while (mVertexCells[slot].key != 0) {
                    slot = (slot + 1) & mask;
                }
                mVertexCells[slot] = cell;
            }
        }
    }
    if (mVertexCells.empty()) {
        return nullptr;
    }
    const std::size_t mask = mVertexCells.size() - 1;
    std::size_t slot = dcelRecords::vertexCellSlot(key, mask);
    // An empty slot proves that the key is absent. This works because a used slot is never emptied
    // again, even when its chain has lost its last vertex.
    while (mVertexCells[slot].key != 0) {
        if (mVertexCells[slot].key == key) {
            return &mVertexCells[slot];
        }
        slot = (slot + 1) & mask;
    }
    if (!add) {
        return nullptr;
    }
    ++mUsedVertexCells;
    mVertexCells[slot].key = key;
    return &mVertexCells[slot];
}

DCELVertex* DCEL::findOrAddVertex(const Location2& where)
{
    // The new vertex takes its id whether or not it is kept.
    const int32_t id = dcelRecords::gNextVertexId++;
    // Of the vertices within the tolerance in both coordinates, the one of
    // least x, the earliest made among equal x.
    const double left = where.x - polygonEngine::kPointTolerance;
    const double right = where.x + polygonEngine::kPointTolerance;
    const VertexLink* best = nullptr;
    const int64_t x0 = dcelRecords::vertexCellOf(left);
    const int64_t x1 = dcelRecords::vertexCellOf(right);
    const int64_t y0 = dcelRecords::vertexCellOf(where.y - polygonEngine::kPointTolerance);
    const int64_t y1 = dcelRecords::vertexCellOf(where.y + polygonEngine::kPointTolerance);
    // A vertex within the tolerance may lie just across a cell border, so each cell touched by the
    // box is searched, not only the one that holds the point.
    for (int64_t cx = x0; cx <= x1; ++cx) {
        for (int64_t cy = y0; cy <= y1; ++cy) {
            const VertexCell* cell = findVertexCell(dcelRecords::vertexCellKey(cx, cy), false);
            for (int32_t link = cell != nullptr ? cell->head : -1; link >= 0; link = mVertexLinks[std::size_t(link)].next) {
                const VertexLink& entry = mVertexLinks[std::size_t(link)];
                const Location2& at = entry.at;
                // The order of a chain does not matter, as the choice goes by x and then by id.
                // Meeting the same chain twice, when two cells share a key, does not change the
                // result either.
                if (at.x >= left && at.x <= right && std::fabs(at.y - where.y) <= polygonEngine::kPointTolerance &&
                    (best == nullptr || at.x < best->at.x || (at.x == best->at.x && entry.id < best->id))) {
                    best = &entry;
                }
            }
        }
    }
    if (best != nullptr) {
        // The vertex found keeps its own position, so an edge that ends here is drawn to it, not
        // the other way round.
        return best->vertex;
    }
    auto* vertex = dcelRecords::makeRecord<DCELVertex>(*mVertexPool, where, id);
    VertexCell* cell =
        findVertexCell(dcelRecords::vertexCellKey(dcelRecords::vertexCellOf(where.x), dcelRecords::vertexCellOf(where.y)), true);
    // The new link goes to the front of its cell's chain. Links refer to each other by index,
    // since pointers would break when the vector grows.
    mVertexLinks.push_back({where, vertex, id, cell->head});
    cell->head = int32_t(mVertexLinks.size() - 1);
    mVertices.push_back(vertex);
    return vertex;
}

DCELVertex* DCEL::findOrAddVertexAtEnds(const Location2& where, const DCELEdgePair& a, const DCELEdgePair& b)
{
    for (DCELVertex* end : {a.firstVertex, a.secondVertex, b.firstVertex, b.secondVertex}) {
        if (end->location.x == where.x && end->location.y == where.y) {
            // An id is used up here as well, so the numbering of later vertices is the same as if
            // findOrAddVertex had been called.
            ++dcelRecords::gNextVertexId;
            return end;
        }
    }
    return findOrAddVertex(where);
}

void DCEL::addEdgePair(DCELEdgePair* pair)
{
    if (pair != nullptr) {
        mEdgePairs.push_back(pair);
    }
}

void DCEL::discardFaces()
{
    for (DCELEdgePair* pair : mEdgePairs) {
        // The half-edges point to faces that the list owns, so these pointers are cleared before
        // the faces are destroyed.
        pair->halves[0].face = nullptr;
        pair->halves[1].face = nullptr;
    }
    mFaces.clear();
}

void DCEL::removeIsolatedVertices()
{
    std::vector<DCELVertex*> kept;
    kept.reserve(mVertices.size());
    for (DCELVertex* vertex : mVertices) {
        if (vertex->incident.empty()) {
            // The vertex has to leave its cell before its record is given back, or findOrAddVertex
            // could still answer it. The cell is computed from the location, so a vertex must not
            // have been moved since it was made.
            VertexCell* cell = findVertexCell(dcelRecords::vertexCellKey(dcelRecords::vertexCellOf(vertex->location.x),
                                                                         dcelRecords::vertexCellOf(vertex->location.y)),
                                              false);
            // The walk holds the place where an index is stored, so the head and the later links
            // are treated alike. Dropping link 4 from the chain 7, 4, 1 makes the next of 7 equal
            // to 1.
            for (int32_t* link = cell != nullptr ? &cell->head : nullptr; link != nullptr && *link >= 0;
                 link = &mVertexLinks[std::size_t(*link)].next) {
                if (mVertexLinks[std::size_t(*link)].vertex == vertex) {
                    *link = mVertexLinks[std::size_t(*link)].next;
                    break;
                }
            }
            dcelRecords::dropRecord(*mVertexPool, vertex);
        } else {
            kept.push_back(vertex);
        }
    }
    mVertices.swap(kept);
}

// Takes the pair out of its vertices and gives its record back, but leaves it in mEdgePairs, so
// the caller has to drop it from there.
void DCEL::destroyPair(DCELEdgePair* pair, bool cutLinks)
{
    pair->firstVertex->removeIncident(pair);
    pair->secondVertex->removeIncident(pair);
    if (cutLinks) {
        // This cuts the links of all the edges that remain at the two vertices, not just those to
        // this pair. They have to be joined again with updateIncidentEdgeConnections.
        pair->firstVertex->disconnectIncidentEdges();
        pair->secondVertex->disconnectIncidentEdges();
        // The pair has already left both incident lists, so the calls above did not visit it and
        // its own links are cut here.
        for (DCELHalfEdge& half : pair->halves) {
            if (half.prev != nullptr && half.prev->next == &half) {
                half.prev->next = nullptr;
            }
            if (half.next != nullptr && half.next->prev == &half) {
                half.next->prev = nullptr;
            }
            half.prev = nullptr;
            half.next = nullptr;
        }
    }
    dcelRecords::dropRecord(*mPairPool, pair);
}

void DCEL::removeUnlinkedEdgePairs()
{
    std::vector<DCELEdgePair*> kept;
    kept.reserve(mEdgePairs.size());
    for (DCELEdgePair* pair : mEdgePairs) {
        const bool unlinked = pair->halves[0].prev == nullptr && pair->halves[0].next == nullptr &&
                              pair->halves[1].prev == nullptr && pair->halves[1].next == nullptr;
        if (unlinked) {
            // Such a pair has no links to cut, and asking for it would tear apart the other edges
            // at its vertices.
            destroyPair(pair, false);
        } else {
            kept.push_back(pair);
        }
    }
    mEdgePairs.swap(kept);
}

// The first loop that yields a cycle becomes the outer boundary of the face and later ones are
// added as inner boundaries. A loop that yields none is passed over. If the outline itself is
// open, the error is reported and the answer is null.
DCELFace* DCEL::createFaceFromFaceData(polyLineS* polyline, const DCELAttribute& attribute)
{
    if (!polyline->isClosed()) {
        reportInternalError("DoublyConnectedEdgeList", 1743, 314007265);
        return nullptr;
    }
    DCELFace* face = nullptr;
    for (polyLineS* loop = polyline; loop != nullptr; loop = loop->getNextLoop()) {
        DCELHalfEdge* cycle = createLoopFromPolyline(loop, attribute);
        if (cycle == nullptr) {
            continue;
        }
        if (face == nullptr) {
            auto made = std::make_unique<DCELFace>(cycle, mAttributeBase, 1);
            made->setContainedAttr(attribute);
            face = made.get();
            mFaces.push_back(std::move(made));
        } else {
            face->inner.push_back(cycle);
        }
        dcelAssert(face != nullptr, "DCEL::createFaceFromFaceData() - Should have valid face, but don't.");
        DCELHalfEdge* half = cycle;
        // Only the half-edges along the loop receive the face; their co-edges lie on the other
        // side and are not touched here. The test for null ends the walk if the cycle is not
        // closed.
        do {
            half->face = face;
            half = half->next;
        } while (half != nullptr && half != cycle);
    }
    return face;
}

// Appends one edge to the loop under construction. The cursor carries the last edge made, to link
// the new one to, and the first one, which createLoopFromPolyline needs to close the loop.
DCELEdgePair* DCEL::addEdge(DCELVertex* from, DCELVertex* to, const DCELLineRef& line, polyLineS* source,
                            LoopCursor& cursor, std::deque<DCELLineRef>& pending, const DCELAttribute& attribute)
{
    auto* pair = makeEdgePair(from, to, line, source);
    addEdgePair(pair);
    DCELHalfEdge* along = &pair->halves[0];
    DCELHalfEdge* back = &pair->halves[1];
    along->crossingAttributes.append(attribute);
    DCELAttribute inverted = attribute;
    // Crossing the edge the other way leads to the other side, so the second half carries the
    // opposite flag for the same polyline.
    inverted.outside = !inverted.outside;
    back->crossingAttributes.append(inverted);
    along->regionAttributes = mAttributeBase;
    back->regionAttributes = mAttributeBase;
    // Lines too short to have two vertices are handed to the next edge that has them. With L1 and
    // L2 waiting, the leading list of along becomes L2, L1 and the trailing list of back becomes
    // L1, L2. Both halves refer to the same objects.
    while (!pending.empty()) {
        along->leadingLinesToFill().insert(along->leadingLinesToFill().begin(), pending.front());
        back->trailingLinesToFill().push_back(pending.front());
        pending.pop_front();
    }
    if (cursor.previous != nullptr) {
        dcelAssert(cursor.coNext != nullptr, "addEdge() - pCoNext is NULL.");
        // The forward chain grows at its end and the backward chain at its start, so the new back
        // half comes before the previous one.
        linkHalfEdges(cursor.previous, along);
        linkHalfEdges(back, cursor.coNext);
    }
    if (cursor.first == nullptr) {
        cursor.first = along;
        cursor.coLast = back;
    }
    cursor.previous = along;
    cursor.coNext = back;
    return pair;
}

DCELHalfEdge* DCEL::createLoopFromPolyline(polyLineS* loop, const DCELAttribute& attribute)
{
    if (!loop->isClosed()) {
        return nullptr;
    }
    const std::vector<Line*> edges = loop->getEdges();
    if (edges.empty()) {
        return nullptr;
    }
    if (edges.size() == 1) {
        const auto* arc = dynamic_cast<const cirArc*>(edges[0]);
        // A single edge can only be a loop if it is a whole circle: the ends meet and it is longer
        // than half the circumference. With radius 2 the limit is about 6.28 and a full circle has
        // 12.57; a tiny arc whose ends merely lie close together is refused.
        if (arc == nullptr || !polygonEngine::isSamePoint(arc->getEndPoint(ENDV), arc->getStart(), polygonEngine::kPointTolerance) ||
            !(arc->getLength() > dcelRecords::kRecordsPi * arc->getRadius())) {
            return nullptr;
        }
    }
    // A plain straight edge of an input the list holds is never changed by
    // the engine: its pairs refer to the edge itself (keeping the input
    // alive) instead of a copy. Arcs are copied, as cutting one changes it.
    const std::shared_ptr<polyLineS>* owner = nullptr;
    if (attribute.faceId < mInputs.size() && mInputs[attribute.faceId].get() == attribute.polyline) {
        owner = &mInputs[attribute.faceId];
    }
    LoopCursor cursor;
    std::deque<DCELLineRef> pending;
    DCELVertex* firstVertex = nullptr;
    DCELVertex* from = nullptr;
    for (std::size_t k = 0; k < edges.size(); ++k) {
        const Line* edge = edges[k];
        dcelAssert(edge != nullptr, "DCEL::createLoopFromPolyLine() - polyLine contains bad Line segment.");
        // The reference points to the edge but shares ownership of its polyline, so the edge lives
        // as long as any pair uses it. The const is cast away only to fit the type, and nothing
        // may be changed through it.
        DCELLineRef line = owner != nullptr && typeid(*edge) == typeid(Line)
                               ? DCELLineRef(*owner, const_cast<Line*>(edge))
                               : DCELLineRef(static_cast<Line*>(edge->clone()));
        if (k == 0) {
            from = firstVertex = findOrAddVertex(edge->getStart());
        }
        // The last edge goes back to the first vertex without a search, so the loop closes even if
        // the end of the input lies a little off its start.
        DCELVertex* to = k + 1 == edges.size() ? firstVertex : findOrAddVertex(edge->getEndPoint(ENDV));
        std::shared_ptr<const Line> cutSource;
        if (to == from) {
            auto* arc = dynamic_cast<cirArc*>(line.get());
            if (arc == nullptr || !(arc->getLength() > dcelRecords::kRecordsPi * arc->getRadius())) {
                // Both ends fell on one vertex, so no edge can be made. The line waits for the
                // next edge, and from stays where it is.
                pending.push_back(line);
                continue;
            }
            const Location2& c = arc->getCenter();
            const double r = arc->getRadius();
            // The arc is cut at the lowest point of its circle, or at the highest if it starts at
            // the lowest. With centre (0,0), radius 5 and start (0,-5), the cut is (0,5). Either
            // way both parts have two distinct ends.
            Location2 cut(c.x, c.y - r);
            if (polygonEngine::isSamePoint(cut, from->location, polygonEngine::kPointTolerance)) {
                cut = Location2(c.x, c.y + r);
            }
            dcelAssert(!polygonEngine::isSamePoint(cut, from->location, polygonEngine::kPointTolerance),
                       "DCEL::createLoopFromPolyline - couldn't subdivide major arc.");
            DCELLineRef rest = dcelRecords::cutArcAt(*arc, cut);
            DCELVertex* middle = findOrAddVertex(cut);
            DCELEdgePair* firstPart = addEdge(from, middle, line, loop, cursor, pending, attribute);
            // After the cut this is the line of the first part. It serves as the common mark of
            // both parts, by which sharesSourceLine knows them as one arc.
            cutSource = line;
            firstPart->addSourceLine(cutSource);
            line = rest;
            from = middle;
        }
        DCELEdgePair* pair = addEdge(from, to, line, loop, cursor, pending, attribute);
        if (cutSource) {
            pair->addSourceLine(cutSource);
        }
        from = to;
    }
    // Only addEdge fills the cursor, so these checks hold only if at least one edge was made; a
    // loop whose lines all fell on one vertex does not meet them.
    dcelAssert(cursor.coLast != nullptr, "DCEL::createLoopFromPolyline() - unexpected bad coLast");
    dcelAssert(cursor.coNext != nullptr, "DCEL::createLoopFromPolyline() - unexpected bad coNext");
    dcelAssert(cursor.first != nullptr, "DCEL::createLoopFromPolyline() - unexpected bad first edge");
    dcelAssert(cursor.previous != nullptr, "DCEL::createLoopFromPolyline() - unexpected bad previous edge");
    // Closes both chains. With edges 1, 2 and 3 the forward one runs 1, 2, 3 and back to 1, the
    // backward one 3, 2, 1 and back to 3.
    linkHalfEdges(cursor.previous, cursor.first);
    linkHalfEdges(cursor.coLast, cursor.coNext);
    // Lines still waiting came after the last edge made, so they go to its end. With L1 and L2
    // left over, its trailing list gains L1, L2, and the leading list of its co-edge begins with
    // L1, L2.
    for (const DCELLineRef& line : pending) {
        cursor.previous->trailingLinesToFill().push_back(line);
    }
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        cursor.coNext->leadingLinesToFill().insert(cursor.coNext->leadingLinesToFill().begin(), *it);
    }
    return cursor.first;
}
