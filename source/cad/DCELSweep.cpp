// Preparing the edge list for its sweep (arcs cut at their extremes,
// crossings made into vertices, coincident edges merged, cut arcs joined
// again afterwards), the plane sweep that links the half-edges and gives them
// the inputs that contain their regions, and the faces and polylines of the
// wanted region.
#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <memory_resource>
#include <set>
#include <typeinfo>
#include <unordered_map>

#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "cad/DCELException.h"
#include "cad/DoublyConnectedEdgeList.h"
#include "cad/Line.h"
#include "cad/NearSegmentPairs.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"


namespace dcelSweep {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using IndexPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using IndexBox = bg::model::box<IndexPoint>;
using IndexEntry = std::pair<IndexBox, std::size_t>;

// How far a piece of an edge may lie from the edge it was cut from before
// the subdivision stops trusting the edge's neighbours for it.
constexpr double kPieceDrift = 8.0 * polygonEngine::kPointTolerance;
// Edges whose boxes, grown by this, are apart have no pieces that meet: each
// piece's box lies within its edge's grown by the drift, and the
// intersection test grows boxes by the point tolerance.
constexpr double kEdgeBoxGrowth = kPieceDrift + 2.0 * polygonEngine::kPointTolerance;
// Two straight pieces with a point in common lie within about twice the
// point tolerance of it; their edges then lie within this of each other.
constexpr double kNearMargin = 2.0 * kPieceDrift + 4.0 * polygonEngine::kPointTolerance;

// The drift beyond which a piece counts as a stray (tests lower it).
double gPieceDriftLimit = kPieceDrift;
// Tests make the sweep order its events by the queue alone.
bool gEventsByQueueOnly = false;

// One edge as the subdivision found it, before any crossing cut it.
struct SubdivisionEdge {
    Location2 start;
    Location2 end;
    double length = 0.0;
    bool arc = false;
    polygonEngine::SegmentBox box;
};

IndexBox grownBox(const SubdivisionEdge& edge)
{
    return IndexBox(IndexPoint(edge.box.left - kEdgeBoxGrowth, edge.box.bottom - kEdgeBoxGrowth),
                    IndexPoint(edge.box.right + kEdgeBoxGrowth, edge.box.top + kEdgeBoxGrowth));
}

// Both ends of b lie on one side of a's line, farther from it than the near
// margin: no piece of a meets a piece of b.
bool oneSideOf(const SubdivisionEdge& a, const SubdivisionEdge& b)
{
    const double dx = a.end.x - a.start.x;
    const double dy = a.end.y - a.start.y;
    const double margin = kNearMargin * a.length;
    const double sa = dx * (b.start.y - a.start.y) - dy * (b.start.x - a.start.x);
    const double sb = dx * (b.end.y - a.start.y) - dy * (b.end.x - a.start.x);
    return (sa > margin && sb > margin) || (sa < -margin && sb < -margin);
}

bool edgesMayMeet(const SubdivisionEdge& a, const SubdivisionEdge& b)
{
    if (a.arc || b.arc) {
        return true;
    }
    return !oneSideOf(a, b) && !oneSideOf(b, a);
}

// Rebuilds a Line between two points along its own curve and direction.
void stretchLineBetween(Line& line, const Location2& a, const Location2& b)
{
    if (auto* arc = dynamic_cast<cirArc*>(&line)) {
        const Location2 centre = arc->getCenter();
        const int16_t direction = arc->getArcGeometry().direction;
        arc->setFromChord(pvector(a, b), centre, direction);
        if (a == b) {
            polygonEngine::makeWholeCircle(*arc);
        }
        return;
    }
    line.setPvector(pvector(a, b));
}

// Up to this many straight edges, the candidates of the subdivision are
// first sought as the pairs of overlapping grown boxes, which costs less than
// the sweeps where there are few edges (tests set it to 0 to take the sweeps
// every time).
constexpr std::size_t kBoxPairSegments = 4096;
std::size_t gBoxPairSegments = kBoxPairSegments;
// The box search gives way to the sweeps once it has compared this many
// boxes per edge: the pairs within the near margin all have overlapping
// grown boxes, but overlapping boxes may be many more.
constexpr std::size_t kBoxChecksPerSegment = 256;

// The pairs (in slots) of the given edges whose grown boxes overlap, found by
// a scan across x within horizontal strips; false once more than `budget`
// boxes were compared.
//
// One scan across x over all the boxes compares every box with the boxes
// anywhere above or below it that share some x: round a ring, those on its
// top with those on its bottom, and on its sides every box with the many that
// share the side's few units of x. Within strips a few boxes high, a box
// meets mostly its neighbours. A box enters every strip it reaches, and a
// pair is reported only in the strip of the lower of their bottoms (the
// bottom of their overlap, in both boxes), so once. Callers use the pairs as a
// set: their order is no matter.
bool findOverlappingBoxes(const std::vector<IndexEntry>& entries, const std::vector<uint32_t>& slots, std::size_t budget,
                          std::vector<std::pair<uint32_t, uint32_t>>& found)
{
    // The boxes side by side in one array, so that the scan reads them in
    // order rather than through the slots.
    struct Span {
        double left;
        double right;
        double bottom;
        double top;
        uint32_t slot;
        uint32_t lowestStrip;
    };
    std::vector<Span> spans;
    spans.reserve(slots.size());
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    for (uint32_t slot : slots) {
        const IndexBox& box = entries[slot].first;
        spans.push_back({box.min_corner().get<0>(), box.max_corner().get<0>(), box.min_corner().get<1>(),
                         box.max_corner().get<1>(), slot, 0});
        low = std::min(low, spans.back().bottom);
        high = std::max(high, spans.back().top);
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
    constexpr std::size_t kBoxesPerStrip = 128;
    constexpr std::size_t kMostStrips = 256;
    std::size_t strips = std::clamp<std::size_t>(spans.size() / kBoxesPerStrip, 1, kMostStrips);
    const double extent = high - low;
    if (!std::isfinite(extent) || !(extent > 0.0)) {
        strips = 1;
    }
    const double perUnit = strips == 1 ? 0.0 : double(strips) / extent;
    // Monotone in y, so the strip of the higher of two bottoms is the higher
    // of their strips.
    const auto stripOf = [&](double y) {
        const double at = (y - low) * perUnit;
        return at >= double(strips - 1) ? strips - 1 : at > 0.0 ? std::size_t(at) : std::size_t(0);
    };
    // Each strip's boxes in the order of the spans, so sorted by left.
    std::vector<uint32_t> stripStart(strips + 1, 0);
    for (Span& span : spans) {
        span.lowestStrip = uint32_t(stripOf(span.bottom));
        for (std::size_t s = span.lowestStrip, top = stripOf(span.top); s <= top; ++s) {
            ++stripStart[s + 1];
        }
    }
    for (std::size_t s = 0; s < strips; ++s) {
        stripStart[s + 1] += stripStart[s];
    }
    std::vector<uint32_t> members(stripStart[strips]);
    {
        std::vector<uint32_t> next(stripStart.begin(), stripStart.end() - 1);
        for (std::size_t i = 0; i < spans.size(); ++i) {
            for (std::size_t s = spans[i].lowestStrip, top = stripOf(spans[i].top); s <= top; ++s) {
                members[next[s]++] = uint32_t(i);
            }
        }
    }
    std::size_t checks = 0;
    for (std::size_t s = 0; s < strips; ++s) {
        const uint32_t end = stripStart[s + 1];
        for (uint32_t m = stripStart[s]; m < end; ++m) {
            const Span& a = spans[members[m]];
            for (uint32_t n = m + 1; n < end; ++n) {
                const Span& b = spans[members[n]];
                if (b.left > a.right) {
                    break;
                }
                if (++checks > budget) {
                    return false;
                }
                if (b.bottom <= a.top && a.bottom <= b.top && std::max(a.lowestStrip, b.lowestStrip) == s) {
                    found.emplace_back(std::min(a.slot, b.slot), std::max(a.slot, b.slot));
                }
            }
        }
    }
    return true;
}

polyLineS* emptyLike(const polyLineS* model)
{
    if (model == nullptr) {
        return new polyLineS;
    }
    polyLine* empty = model->cloneEmpty();
    if (auto* made = dynamic_cast<polyLineS*>(empty)) {
        return made;
    }
    delete empty;
    if (const auto* heights = dynamic_cast<const polyLineS2*>(model)) {
        return new polyLineS2(*heights, false, false);
    }
    return new polyLineS(*model, false, false);
}

// A copy of a collapsed input Line placed at a point.
Line* collapsedCopyAt(const Line& line, const Location2& at)
{
    auto* copy = static_cast<Line*>(line.clone());
    const Location2 from = copy->getStart();
    if (!(from == at)) {
        copy->moveBy(Vector2(at.x - from.x, at.y - from.y));
    }
    return copy;
}

// The sign of the horizontal distance from a straight entry that spans
// the vertex's height to the vertex, when the vertex lies more than twice
// the point tolerance beyond the entry's ends in x (the point the
// distance is measured from lies within the tolerance of the entry); 0
// when that does not settle it.
int clearSide(const SegmentGeometry& g, DCELVertex* vertex)
{
    if (g.curvature != 0.0) {
        return 0;
    }
    const Location2& v = vertex->location;
    if (v.y < std::min(g.start.y, g.end.y) || v.y > std::max(g.start.y, g.end.y)) {
        return 0;
    }
    const double reach = 2.0 * polygonEngine::kPointTolerance;
    if (v.x - std::max(g.start.x, g.end.x) > reach) {
        return 1;
    }
    if (std::min(g.start.x, g.end.x) - v.x > reach) {
        return -1;
    }
    return 0;
}

// The same answer from the extent the sweep keeps of a pair's upward
// half-edge (in the pair, or in its status entry).
template <typename Extent>
int clearSideOfExtent(const Extent& a, DCELVertex* vertex)
{
    if (!a.sweepStraight) {
        return 0;
    }
    const Location2& v = vertex->location;
    if (v.y < a.sweepBottom || v.y > a.sweepTop) {
        return 0;
    }
    const double reach = 2.0 * polygonEngine::kPointTolerance;
    if (v.x - a.sweepRight > reach) {
        return 1;
    }
    if (a.sweepLeft - v.x > reach) {
        return -1;
    }
    return 0;
}

// Straight entries apart in x by more than twice the tolerance: 1 when a
// comes first, -1 when b does, 0 when their extents leave it open.
template <typename Extent>
int orderOfExtents(const Extent& a, const Extent& b)
{
    if (a.sweepStraight && b.sweepStraight) {
        if (a.sweepRight < b.sweepLeft - 2.0 * polygonEngine::kPointTolerance) {
            return 1;
        }
        if (a.sweepLeft - 2.0 * polygonEngine::kPointTolerance > b.sweepRight) {
            return -1;
        }
    }
    return 0;
}

// An entry of the sweep status: the pair with a copy of its extent, so that
// the searches of the status, which mostly stop at the extents, read the
// tree's own nodes rather than the pairs they hold.
struct StatusEntry {
    explicit StatusEntry(DCELEdgePair* p)
        : pair(p), sweepStraight(p->sweepStraight), sweepLeft(p->sweepLeft), sweepRight(p->sweepRight),
          sweepBottom(p->sweepBottom), sweepTop(p->sweepTop)
    {
    }
    DCELEdgePair* pair;
    bool sweepStraight;
    double sweepLeft;
    double sweepRight;
    double sweepBottom;
    double sweepTop;
};

// The status order with the search of the entries at the event's vertex.
struct VertexKey {
    DCELVertex* vertex;
};

struct StatusOrder {
    using is_transparent = void;
    EdgeAboutVertexSorter sorter;

    bool operator()(const StatusEntry& a, const StatusEntry& b) const
    {
        if (a.pair == nullptr || b.pair == nullptr || a.pair == b.pair) {
            return false;
        }
        const int order = orderOfExtents(a, b);
        return order != 0 ? order > 0 : sorter.orderAtVertex(a.pair, b.pair);
    }
    // An entry comes before the vertex when it lies to its left.
    // (Only the sweep searches, with the pairs' extents filled in.)
    bool operator()(const StatusEntry& a, const VertexKey& key) const
    {
        const int side = clearSideOfExtent(a, key.vertex);
        return side != 0 ? side > 0 : a.pair->horizDistToVtx(key.vertex) > 0.0;
    }
    bool operator()(const VertexKey& key, const StatusEntry& a) const
    {
        const int side = clearSideOfExtent(a, key.vertex);
        return side != 0 ? side < 0 : a.pair->horizDistToVtx(key.vertex) < 0.0;
    }

};

using Status = std::pmr::multiset<StatusEntry, StatusOrder>;

struct EventOrder {
    bool operator()(const EventPoint* a, const EventPoint* b) const { return eventPointBefore(*a, *b); }
};

} // namespace dcelSweep


// The subdivision's record of which pieces came from which edge, and which
// edges lie near enough to each other to have pieces that meet.
struct DCEL::PairIndex {
    std::vector<dcelSweep::SubdivisionEdge> edges;
    // Per edge: the slots of its pieces, in increasing order.
    std::vector<boost::container::small_vector<std::size_t, 3>> pieces;
    // Per edge k: the edges (itself included) whose pieces may meet its
    // own, nearList[nearStart[k]] to nearList[nearStart[k + 1]].
    std::vector<uint32_t> nearStart;
    std::vector<uint32_t> nearList;
    // Per slot: the edge it is a piece of, and whether it strayed farther
    // from it than the drift allows (then it is compared with every pair).
    std::vector<uint32_t> edgeOf;
    std::vector<char> loose;
    std::vector<std::size_t> looseSlots;

    bool strays(DCELEdgePair& piece, uint32_t edge)
    {
        const dcelSweep::SubdivisionEdge& from = edges[edge];
        const double limit = dcelSweep::gPieceDriftLimit;
        if (!from.arc) {
            return polygonEngine::liesFartherFromSegment(piece.firstVertex->location, from.start, from.end, limit) ||
                   polygonEngine::liesFartherFromSegment(piece.secondVertex->location, from.start, from.end, limit);
        }
        const polygonEngine::SegmentBox& box = piece.upward()->getGeometry().getBoundingBox();
        return box.left < from.box.left - limit || box.right > from.box.right + limit || box.bottom < from.box.bottom - limit ||
               box.top > from.box.top + limit;
    }

    void markLoose(std::size_t slot)
    {
        if (!loose[slot]) {
            loose[slot] = 1;
            looseSlots.push_back(slot);
        }
    }
};

// --- Edge preparation ---------------------------------------------------------------

void DCELEdgePair::makeYMonotone(DCEL& list)
{
    if (isStraight()) {
        return;
    }
    const SegmentGeometry geometry = halves[0].getGeometry();
    const double r = geometry.getRadius();
    const Location2 extremes[2] = {{geometry.centre.x, geometry.centre.y - r}, {geometry.centre.x, geometry.centre.y + r}};
    for (const Location2& extreme : extremes) {
        const double t = geometry.getParameterAtLoc(extreme);
        if (t > 0.0 && t < 1.0) {
            DCELVertex* vertex = list.findOrAddVertex(extreme);
            const std::shared_ptr<const Line> before = attributeLine;
            DCELEdgePair* lower = split(list, vertex);
            addSourceLine(before);
            lower->addSourceLine(before);
            makeYMonotone(list);
            lower->makeYMonotone(list);
            return;
        }
    }
}

bool DCELEdgePair::isCoincident(DCELEdgePair& other)
{
    if (getUpperVtx() != other.getUpperVtx() || getLowerVtx() != other.getLowerVtx()) {
        return false;
    }
    const double a = upward()->getGeometry().curvature;
    const double b = other.upward()->getGeometry().curvature;
    if (a == 0.0 || b == 0.0) {
        return a == 0.0 && b == 0.0;
    }
    return std::fabs(1.0 / a - 1.0 / b) < polygonEngine::kPointTolerance;
}

bool DCELEdgePair::isBefore(DCELEdgePair& other)
{
    if (isCoincident(other)) {
        return false;
    }
    DCELVertex* upper = getUpperVtx();
    DCELVertex* otherUpper = other.getUpperVtx();
    if (polygonEngine::isSamePoint(upper->location, otherUpper->location, polygonEngine::kPointTolerance)) {
        if (polygonEngine::isSamePoint(getLowerVtx()->location, other.getLowerVtx()->location, polygonEngine::kPointTolerance)) {
            return polygonEngine::compareStartDirections(getOutgoingEdge(upper)->getGeometry(),
                                          other.getOutgoingEdge(otherUpper)->getGeometry(), false);
        }
        return polygonEngine::isAbove(getLowerVtx()->location, other.getLowerVtx()->location, polygonEngine::kPointTolerance);
    }
    return polygonEngine::isAbove(upper->location, otherUpper->location, polygonEngine::kPointTolerance);
}

void DCELEdgePair::mergeInto(DCELEdgePair& kept, DCEL& list)
{
    kept.upward()->crossingAttributes.mergeCrossings(upward()->crossingAttributes);
    kept.downward()->crossingAttributes.mergeCrossings(downward()->crossingAttributes);
    kept.addSourceLines(*this);
    // Only a sweep fills the lists of edges to the right.
    if (list.hasEdgesToRight()) {
        for (DCELVertex* vertex : list.getVertices()) {
            std::replace(vertex->edgesToRight.begin(), vertex->edgesToRight.end(), this, &kept);
        }
    }
}

void DCEL::setSeekNearEdgesBySweepsOnly(bool on)
{
    dcelSweep::gBoxPairSegments = on ? 0 : dcelSweep::kBoxPairSegments;
}

void DCEL::setOrderEventsByQueueOnly(bool on)
{
    dcelSweep::gEventsByQueueOnly = on;
}

void DCEL::setPieceDriftLimit(double limit)
{
    dcelSweep::gPieceDriftLimit = limit < 0.0 ? dcelSweep::kPieceDrift : std::min(limit, dcelSweep::kPieceDrift);
}

void DCEL::pairWasSplit(DCELEdgePair* split, DCELEdgePair* created)
{
    if (mPairIndex == nullptr) {
        return;
    }
    PairIndex& index = *mPairIndex;
    dcelAssert(!mEdgePairs.empty() && mEdgePairs.back() == created, "DCEL::subdivideIntersectingEdges() - comparing bad edges.");
    const std::size_t slot = mEdgePairs.size() - 1;
    const uint32_t edge = index.edgeOf[split->subdivisionSlot];
    created->subdivisionSlot = uint32_t(slot);
    index.edgeOf.push_back(edge);
    index.loose.push_back(0);
    index.pieces[edge].push_back(slot);
    if (index.strays(*split, edge) || index.strays(*created, edge)) {
        index.markLoose(split->subdivisionSlot);
        index.markLoose(slot);
    }
}

namespace dcelSweep {

// Two straight pairs with exactly one end in common, neither of whose other
// ends lies on the other pair: the intersection of the two finds that end
// alone (the ends of two pairs are distinct vertices, farther apart than
// the tolerance, and two segments from one point lie on no side of each
// other), and it splits neither pair. The common end, or null.
DCELVertex* onlySharedEnd(DCELEdgePair& a, DCELEdgePair& b)
{
    DCELVertex* shared = nullptr;
    DCELVertex* ownA = nullptr;
    DCELVertex* ownB = nullptr;
    int common = 0;
    for (DCELVertex* x : {a.firstVertex, a.secondVertex}) {
        for (DCELVertex* y : {b.firstVertex, b.secondVertex}) {
            if (x == y) {
                shared = x;
                ++common;
            }
        }
    }
    if (common != 1 || a.firstVertex == a.secondVertex || b.firstVertex == b.secondVertex) {
        return nullptr;
    }
    ownA = a.firstVertex == shared ? a.secondVertex : a.firstVertex;
    ownB = b.firstVertex == shared ? b.secondVertex : b.firstVertex;
    SegmentGeometry& ga = a.upward()->getGeometry();
    SegmentGeometry& gb = b.upward()->getGeometry();
    if (ga.isArc() || gb.isArc() || !std::isfinite(shared->location.x) || !std::isfinite(shared->location.y) ||
        gb.containsPoint(ownA->location) || ga.containsPoint(ownB->location)) {
        return nullptr;
    }
    return shared;
}

} // namespace dcelSweep

void DCEL::comparePairs(std::size_t k, std::size_t i)
{
    DCELEdgePair* a = mEdgePairs[k];
    DCELEdgePair* b = mEdgePairs[i];
    dcelAssert(a != nullptr && b != nullptr, "DCEL::subdivideIntersectingEdges() - comparing bad edges.");
    // (The all-pairs form intersects every pair in full.)
    DCELVertex* shared = usesQuadraticForms() ? nullptr : dcelSweep::onlySharedEnd(*a, *b);
    if (shared != nullptr) {
        // The one point found takes its id as the search for it would.
        findOrAddVertexAtEnds(shared->location, *a, *b);
        return;
    }
    const polygonEngine::PointPair points = a->upward()->getGeometry().intersect(b->upward()->getGeometry());
    for (int n = 0; n < points.size(); ++n) {
        DCELVertex* vertex = findOrAddVertexAtEnds(points[n], *a, *b);
        dcelAssert(vertex != nullptr, "DCEL::subdivideIntersectingEdges() - bad vertex");
        if (vertex != a->firstVertex && vertex != a->secondVertex &&
            a->upward()->getGeometry().containsPoint(vertex->location)) {
            a->split(*this, vertex);
        }
        if (vertex != b->firstVertex && vertex != b->secondVertex &&
            b->upward()->getGeometry().containsPoint(vertex->location)) {
            b->split(*this, vertex);
        }
    }
}

void DCEL::subdivideAllPairs()
{
    for (std::size_t k = 0; k < mEdgePairs.size(); ++k) {
        for (std::size_t i = k + 1; i < mEdgePairs.size(); ++i) {
            comparePairs(k, i);
        }
    }
}

void DCEL::subdivideNearPairs()
{
    // The same comparisons in the same order as the all-pairs loop, left out
    // where no point can come of them: pieces of two edges that lie apart
    // (boxes apart, or straight edges each wholly on one side of the other's
    // line by the near margin) never meet, as long as every piece stays
    // within the drift of its edge. A piece that strays farther is compared
    // with every pair, and every pair with it. Pieces split off while a pair
    // is compared come after every other candidate, as in the all-pairs loop.
    PairIndex index;
    const std::size_t count = mEdgePairs.size();
    index.edges.resize(count);
    index.pieces.resize(count);
    index.edgeOf.resize(count);
    index.loose.assign(count, 0);
    std::vector<dcelSweep::IndexEntry> entries;
    entries.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        DCELEdgePair* pair = mEdgePairs[k];
        dcelAssert(pair != nullptr, "DCEL::subdivideIntersectingEdges() - comparing bad edges.");
        pair->subdivisionSlot = uint32_t(k);
        SegmentGeometry& geometry = pair->upward()->getGeometry();
        dcelSweep::SubdivisionEdge& edge = index.edges[k];
        edge.start = geometry.start;
        edge.end = geometry.end;
        edge.length = std::hypot(geometry.end.x - geometry.start.x, geometry.end.y - geometry.start.y);
        edge.arc = geometry.isArc();
        edge.box = geometry.getBoundingBox();
        index.pieces[k].push_back(k);
        index.edgeOf[k] = uint32_t(k);
        entries.push_back({dcelSweep::grownBox(edge), k});
    }
    std::vector<std::pair<uint32_t, uint32_t>> nearPairs;
    const auto addNear = [&nearPairs](std::size_t a, std::size_t b) { nearPairs.emplace_back(uint32_t(a), uint32_t(b)); };
    // Straight edges: the pairs within the near margin, found by sweeps, then
    // the same filter as every other pair.
    std::vector<polygonEngine::PlainSegment> straight;
    std::vector<uint32_t> straightSlot;
    bool anyArc = false;
    for (std::size_t k = 0; k < count; ++k) {
        if (index.edges[k].arc) {
            anyArc = true;
        } else {
            straight.push_back({index.edges[k].start, index.edges[k].end});
            straightSlot.push_back(uint32_t(k));
        }
    }
    std::vector<std::pair<uint32_t, uint32_t>> boxPairs;
    // Pairs whose grown boxes overlap include every pair within the near
    // margin; the filter after either search is the same, and pairs farther
    // apart yield no points, so both give the same comparisons their points.
    if (straight.size() <= dcelSweep::gBoxPairSegments &&
        dcelSweep::findOverlappingBoxes(entries, straightSlot, dcelSweep::kBoxChecksPerSegment * straight.size(), boxPairs)) {
        for (const auto& [a, b] : boxPairs) {
            if (dcelSweep::edgesMayMeet(index.edges[a], index.edges[b])) {
                addNear(a, b);
            }
        }
    } else {
        for (const auto& [i, j] : polygonEngine::findNearSegmentPairs(straight, dcelSweep::kNearMargin)) {
            const std::size_t a = straightSlot[i];
            const std::size_t b = straightSlot[j];
            if (dcelSweep::bg::intersects(entries[a].first, entries[b].first) &&
                dcelSweep::edgesMayMeet(index.edges[a], index.edges[b])) {
                addNear(a, b);
            }
        }
    }
    // Arcs: every edge whose grown box meets the arc's.
    if (anyArc) {
        const dcelSweep::bgi::rtree<dcelSweep::IndexEntry, dcelSweep::bgi::quadratic<16>> tree(entries.begin(), entries.end());
        std::vector<dcelSweep::IndexEntry> found;
        for (std::size_t k = 0; k < count; ++k) {
            if (!index.edges[k].arc) {
                continue;
            }
            found.clear();
            tree.query(dcelSweep::bgi::intersects(entries[k].first), std::back_inserter(found));
            for (const dcelSweep::IndexEntry& entry : found) {
                const std::size_t other = entry.second;
                if (other != k && (!index.edges[other].arc || other > k)) {
                    addNear(k, other);
                }
            }
        }
    }
    index.nearStart.assign(count + 1, 0);
    for (std::size_t k = 0; k < count; ++k) {
        index.nearStart[k + 1] = 1;
    }
    for (const auto& [a, b] : nearPairs) {
        ++index.nearStart[a + 1];
        ++index.nearStart[b + 1];
    }
    for (std::size_t k = 0; k < count; ++k) {
        index.nearStart[k + 1] += index.nearStart[k];
    }
    index.nearList.resize(index.nearStart[count]);
    {
        std::vector<uint32_t> filled(index.nearStart.begin(), index.nearStart.end() - 1);
        for (std::size_t k = 0; k < count; ++k) {
            index.nearList[filled[k]++] = uint32_t(k);
        }
        for (const auto& [a, b] : nearPairs) {
            index.nearList[filled[a]++] = b;
            index.nearList[filled[b]++] = a;
        }
    }
    mPairIndex = &index;
    struct IndexReset {
        PairIndex*& slot;
        ~IndexReset() { slot = nullptr; }
    } reset{mPairIndex};
    std::vector<std::size_t> candidates;
    for (std::size_t k = 0; k < mEdgePairs.size(); ++k) {
        dcelAssert(mEdgePairs[k] != nullptr, "DCEL::subdivideIntersectingEdges() - comparing bad edges.");
        const std::size_t known = mEdgePairs.size();
        candidates.clear();
        bool everyPair = index.loose[k] != 0;
        if (!everyPair) {
            const uint32_t own = index.edgeOf[k];
            for (uint32_t n = index.nearStart[own]; n < index.nearStart[own + 1]; ++n) {
                const uint32_t edge = index.nearList[n];
                for (std::size_t slot : index.pieces[edge]) {
                    if (slot > k && slot < known) {
                        candidates.push_back(slot);
                    }
                }
            }
            for (std::size_t slot : index.looseSlots) {
                if (slot > k && slot < known) {
                    candidates.push_back(slot);
                }
            }
            std::sort(candidates.begin(), candidates.end());
            candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
            for (std::size_t c = 0; c < candidates.size(); ++c) {
                comparePairs(k, candidates[c]);
                if (index.loose[k] != 0) {
                    // This pair strayed: every later pair may meet it now.
                    for (std::size_t i = candidates[c] + 1; i < known; ++i) {
                        comparePairs(k, i);
                    }
                    break;
                }
            }
        } else {
            for (std::size_t i = k + 1; i < known; ++i) {
                comparePairs(k, i);
            }
        }
        for (std::size_t i = known; i < mEdgePairs.size(); ++i) {
            comparePairs(k, i);
        }
    }
}

void DCEL::subdivideIntersectingEdges()
{
    if (usesQuadraticForms()) {
        subdivideAllPairs();
    } else {
        subdivideNearPairs();
    }
}

void DCEL::consolidateCoincidentEdges()
{
    const std::size_t count = mEdgePairs.size();
    for (std::size_t k = 0; k < count; ++k) {
        mEdgePairs[k]->makeYMonotone(*this);
    }
    discardFaces();
    removeIsolatedVertices();
    subdivideIntersectingEdges();
    // The order of isBefore, read from a copy of what it looks at so that
    // the sort does not chase each pair's vertices again and again. The sort
    // moves the keys' places, not the keys: the same comparisons in the same
    // order as sorting the keys themselves, with less to move.
    struct SortKey {
        Location2 upper;
        Location2 lower;
        DCELVertex* upperVertex;
        DCELVertex* lowerVertex;
        double curvature;
        DCELEdgePair* pair;
    };
    std::vector<SortKey> keys;
    keys.reserve(mEdgePairs.size());
    for (DCELEdgePair* pair : mEdgePairs) {
        DCELVertex* upper = pair->getUpperVtx();
        DCELVertex* lower = pair->getLowerVtx();
        keys.push_back({upper->location, lower->location, upper, lower, pair->upward()->getGeometry().curvature, pair});
    }
    std::vector<uint32_t> order(keys.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        order[k] = uint32_t(k);
    }
    std::stable_sort(order.begin(), order.end(), [&keys](uint32_t left, uint32_t right) {
        const SortKey& a = keys[left];
        const SortKey& b = keys[right];
        if (a.upperVertex == b.upperVertex && a.lowerVertex == b.lowerVertex) {
            // Coincident pairs are in no order.
            if (a.curvature == 0.0 || b.curvature == 0.0) {
                if (a.curvature == 0.0 && b.curvature == 0.0) {
                    return false;
                }
            } else if (std::fabs(1.0 / a.curvature - 1.0 / b.curvature) < polygonEngine::kPointTolerance) {
                return false;
            }
        }
        if (polygonEngine::isSamePoint(a.upper, b.upper, polygonEngine::kPointTolerance)) {
            if (polygonEngine::isSamePoint(a.lower, b.lower, polygonEngine::kPointTolerance)) {
                return polygonEngine::compareStartDirections(a.pair->getOutgoingEdge(a.upperVertex)->getGeometry(),
                                                             b.pair->getOutgoingEdge(b.upperVertex)->getGeometry(), false);
            }
            return polygonEngine::isAbove(a.lower, b.lower, polygonEngine::kPointTolerance);
        }
        return polygonEngine::isAbove(a.upper, b.upper, polygonEngine::kPointTolerance);
    });
    for (std::size_t k = 0; k < order.size(); ++k) {
        mEdgePairs[k] = keys[order[k]].pair;
    }
    std::vector<DCELEdgePair*> kept;
    kept.reserve(mEdgePairs.size());
    DCELEdgePair* previous = nullptr;
    bool failed = false;
    std::string failure;
    for (DCELEdgePair* pair : mEdgePairs) {
        if (previous == nullptr || previous->isBefore(*pair) || pair->isBefore(*previous)) {
            kept.push_back(pair);
            previous = pair;
            continue;
        }
        try {
            pair->mergeInto(*previous, *this);
            destroyPair(pair, true);
        } catch (const DCELException& e) {
            failed = true;
            failure = e.what();
            kept.push_back(pair);
        } catch (...) {
            failed = true;
            failure.clear();
            kept.push_back(pair);
        }
    }
    mEdgePairs.swap(kept);
    if (failed) {
        throw DCELException(failure.empty() ? "DCEL::consolidateCoincidentEdges - unknown exception." : failure);
    }
}

namespace dcelSweep {

void chainEndSanityCheck(DCELEdgePair& end)
{
    for (DCELHalfEdge& half : end.halves) {
        dcelAssert(half.prev != nullptr,
                   "chainEndSanityCheck() - After removing edges, the remaining edge's 'prev' edge was bad.");
        dcelAssert(half.prev->next == &half,
                   "chainEndSanityCheck() - After removing edges, the remaining edge's 'prev' edge didn't refer to "
                   "the remaining edge as its 'next'.");
        DCELHalfEdge* co = half.getCoEdge();
        dcelAssert(co->next != nullptr,
                   "chainEndSanityCheck() - After removing edges, the remaining edge's coedge's 'next' edge was bad.");
        dcelAssert(co->next->prev == co,
                   "chainEndSanityCheck() - After removing edges, the remaining edge's coedge's 'next' edge didn't "
                   "refer to the remaining edge's coedge as its 'prev'.");
    }
}

} // namespace dcelSweep

void DCEL::rejoinYMonotoneEdges()
{
    // Only pieces of cut arcs carry source Lines; without any there is no
    // chain to join.
    const bool anyChain = std::any_of(mEdgePairs.begin(), mEdgePairs.end(),
                                      [](const DCELEdgePair* pair) { return pair->hasSourceLines(); });
    if (!anyChain) {
        removeUnlinkedEdgePairs();
        removeIsolatedVertices();
        return;
    }
    std::vector<DCELEdgePair*> candidates = mEdgePairs;
    std::sort(candidates.begin(), candidates.end(), [](DCELEdgePair* a, DCELEdgePair* b) { return a->id < b->id; });
    std::unordered_map<DCELEdgePair*, bool> taken;
    // Which vertices list a pair among their edges to the right.
    std::unordered_map<DCELEdgePair*, std::vector<DCELVertex*>> listedAt;
    for (DCELVertex* vertex : mVertices) {
        for (DCELEdgePair* pair : vertex->edgesToRight) {
            listedAt[pair].push_back(vertex);
        }
    }
    for (DCELEdgePair* d : candidates) {
        if (taken[d]) {
            continue;
        }
        taken[d] = true;
        if (!d->hasSourceLines()) {
            continue;
        }
        std::deque<DCELEdgePair*> chain{d};
        std::deque<DCELHalfEdge*> path{&d->halves[0]};
        bool closed = false;
        DCELHalfEdge* n = d->halves[0].next;
        DCELHalfEdge* c = d->halves[1].prev;
        while (n != nullptr && c != nullptr && n->owner->sharesSourceLine(*d) && c->owner->sharesSourceLine(*d)) {
            if (n->owner != c->owner) {
                // Other pieces of the same input Line meet here besides the
                // chain (its vertex is also a crossing): the chain ends.
                break;
            }
            if (n == &d->halves[0]) {
                closed = true;
                break;
            }
            chain.push_back(n->owner);
            path.push_back(n);
            taken[n->owner] = true;
            n = n->next;
            c = c->prev;
        }
        if (!closed) {
            DCELHalfEdge* p = d->halves[0].prev;
            DCELHalfEdge* q = d->halves[1].next;
            while (p != nullptr && q != nullptr && p->owner->sharesSourceLine(*d) &&
                   q->owner->sharesSourceLine(*d)) {
                if (p->owner != q->owner || taken[p->owner]) {
                    break;
                }
                chain.push_front(p->owner);
                path.push_front(p);
                taken[p->owner] = true;
                p = p->prev;
                q = q->next;
            }
        }
        if (closed || path.front()->getOrigin() == path.back()->getDestination()) {
            // A whole circle: joined into one pair it would start and end at
            // one vertex, which has no upper and lower end. It keeps two
            // arcs.
            chain.pop_back();
            path.pop_back();
        }
        if (chain.size() < 2) {
            continue;
        }
        DCELEdgePair* end = chain.back();
        DCELVertex* farStart = path.front()->getOrigin();
        DCELVertex* farEnd = path.back()->getDestination();
        for (std::size_t k = 0; k + 1 < chain.size(); ++k) {
            DCELEdgePair* piece = chain[k];
            auto listed = listedAt.find(piece);
            if (listed != listedAt.end()) {
                for (DCELVertex* vertex : listed->second) {
                    auto& right = vertex->edgesToRight;
                    if (vertex == farStart || vertex == farEnd) {
                        right.erase(std::remove(right.begin(), right.end(), piece), right.end());
                    } else {
                        std::replace(right.begin(), right.end(), piece, end);
                        listedAt[end].push_back(vertex);
                    }
                }
            }
            for (DCELHalfEdge& half : piece->halves) {
                DCELHalfEdge* before = half.prev;
                DCELHalfEdge* after = half.next;
                if (before != nullptr && after != nullptr) {
                    before->next = after;
                    after->prev = before;
                }
                half.prev = nullptr;
                half.next = nullptr;
            }
        }
        DCELHalfEdge* last = path.back();
        DCELVertex* inner = last->getOrigin();
        dcelAssert(end->firstVertex == farEnd || end->secondVertex == farEnd,
                   "DCEL::rejoinYMonotoneEdges() - expected pChainEndPt to be one of the endpoints of pChainEnd");
        const bool opposite = last->isOrientedOppositAttrLine();
        // Chains are pieces of arcs, whose Lines are never shared: the Line
        // is changed in place below.
        dcelAssert(!end->sharesAttributeLine, "DCEL::rejoinYMonotoneEdges() - the chain's end shares its Line.");
        end->replaceVertex(end->firstVertex == inner && last == &end->halves[0] ? 0
                           : end->secondVertex == inner && last == &end->halves[1] ? 1
                           : end->firstVertex == inner ? 0 : 1,
                           farStart);
        // The Line runs from the chain's start to its end, or the other way.
        if (opposite) {
            dcelSweep::stretchLineBetween(*end->attributeLine, farEnd->location, farStart->location);
        } else {
            dcelSweep::stretchLineBetween(*end->attributeLine, farStart->location, farEnd->location);
        }
        dcelSweep::chainEndSanityCheck(*end);
    }
    removeUnlinkedEdgePairs();
    removeIsolatedVertices();
}

// --- The plane sweep -----------------------------------------------------------------

EventPoint::EventPoint(DCELVertex* where) : vertex(where)
{
    dcelAssert(where != nullptr, "EventPoint::EventPoint() - bad pointer to DCELVertex.");
    at = where->location;
    for (DCELEdgePair* pair : where->incident) {
        if (pair->getUpperVtx() == where) {
            addEdgeForWhichThisIsUpperEndpt(pair);
        }
    }
    std::sort(upperEdges.begin(), upperEdges.end(), [](DCELEdgePair* a, DCELEdgePair* b) { return a->id < b->id; });
    upperEdges.erase(std::unique(upperEdges.begin(), upperEdges.end()), upperEdges.end());
}

void EventPoint::addEdgeForWhichThisIsUpperEndpt(DCELEdgePair* pair)
{
    dcelAssert(pair->getUpperVtx() == vertex,
               "EventPoint::addEdgeForWhichThisIsUpperEndpt() - This is not upper endpoint of edge pair.");
    upperEdges.push_back(pair);
}

bool eventPointBefore(const EventPoint& a, const EventPoint& b)
{
    return polygonEngine::isAbove(a.at, b.at, polygonEngine::kTinyTolerance);
}

void DCELEdgePair::keepSweepExtent()
{
    const SegmentGeometry& geometry = upward()->getGeometry();
    sweepStraight = geometry.curvature == 0.0;
    sweepLeft = std::min(geometry.start.x, geometry.end.x);
    sweepRight = std::max(geometry.start.x, geometry.end.x);
    sweepBottom = std::min(geometry.start.y, geometry.end.y);
    sweepTop = std::max(geometry.start.y, geometry.end.y);
}

double DCELEdgePair::horizDistToVtx(DCELVertex* vertex)
{
    if (vertex == getUpperVtx() || vertex == getLowerVtx()) {
        return 0.0;
    }
    const Location2& v = vertex->location;
    const polygonEngine::PointPair points = upward()->getGeometry().getIntersectionsWithSweepLine(v.y);
    dcelAssert(!points.empty(), "DCELEdgePair::horizDistToVtx() - no intersections found.");
    if (points.size() == 1) {
        return polygonEngine::isSamePoint(points[0], v, polygonEngine::kPointTolerance) ? 0.0 : v.x - points[0].x;
    }
    Location2 p0 = points[0];
    Location2 p1 = points[1];
    if (polygonEngine::isLexLess(p1, p0, polygonEngine::kPointTolerance)) {
        std::swap(p0, p1);
    }
    if (v.x - p0.x < -polygonEngine::kPointTolerance) {
        return v.x - p0.x;
    }
    if (v.x - p1.x > polygonEngine::kPointTolerance) {
        return v.x - p1.x;
    }
    return 0.0;
}

DCELVertex* EdgeAboutVertexSorter::getVertex() const
{
    dcelAssert(mHolder != nullptr && mHolder->mpVtx != nullptr, "EdgeAboutVertexSorter::getVertex() - mpVtx is bad.");
    return mHolder->mpVtx;
}

bool EdgeAboutVertexSorter::operator()(DCELEdgePair* a, DCELEdgePair* b) const
{
    if (a == nullptr || b == nullptr || a == b) {
        return false;
    }
    // Straight entries apart in x by more than twice the tolerance: the
    // left one first. The sweep keeps their extents at hand.
    if (mHolder->sweepExtents) {
        const int order = dcelSweep::orderOfExtents(*a, *b);
        if (order != 0) {
            return order > 0;
        }
    } else {
        SegmentGeometry& ga = a->upward()->getGeometry();
        SegmentGeometry& gb = b->upward()->getGeometry();
        if (ga.curvature == 0.0 && gb.curvature == 0.0) {
            const double aMin = std::min(ga.start.x, ga.end.x);
            const double aMax = std::max(ga.start.x, ga.end.x);
            const double bMin = std::min(gb.start.x, gb.end.x);
            const double bMax = std::max(gb.start.x, gb.end.x);
            if (aMax < bMin - 2.0 * polygonEngine::kPointTolerance) {
                return true;
            }
            if (aMin - 2.0 * polygonEngine::kPointTolerance > bMax) {
                return false;
            }
        }
    }
    return orderAtVertex(a, b);
}

bool EdgeAboutVertexSorter::orderAtVertex(DCELEdgePair* a, DCELEdgePair* b) const
{
    DCELVertex* v = getVertex();
    // One entry ends at the vertex (distance 0) and the other lies clearly
    // to one side of it.
    if (b->firstVertex == v || b->secondVertex == v) {
        const int side = mHolder->sweepExtents ? dcelSweep::clearSideOfExtent(*a, v)
                                               : dcelSweep::clearSide(a->upward()->getGeometry(), v);
        if (side != 0) {
            return side > 0;
        }
    } else if (a->firstVertex == v || a->secondVertex == v) {
        const int side = mHolder->sweepExtents ? dcelSweep::clearSideOfExtent(*b, v)
                                               : dcelSweep::clearSide(b->upward()->getGeometry(), v);
        if (side != 0) {
            return side < 0;
        }
    }
    const double da = a->horizDistToVtx(v);
    const double db = b->horizDistToVtx(v);
    if (da == 0.0 && db == 0.0) {
        SegmentGeometry& downA = a->downward()->getGeometry();
        SegmentGeometry& downB = b->downward()->getGeometry();
        if (mHolder->sweepExtents && downA.curvature == 0.0 && downB.curvature == 0.0 && downA.start == v->location &&
            downB.start == v->location && downA.end.y <= downA.start.y && downB.end.y <= downB.start.y) {
            // Straight edges down from the vertex: their start directions
            // have no upward part to flatten, so the edges' own geometry
            // answers as fresh copies of it would (the sweep takes this
            // short way; the order outside it, the long one).
            return polygonEngine::compareStartDirections(downA, downB, true);
        }
        SegmentGeometry belowA = a->downward()->getGeometry();
        SegmentGeometry belowB = b->downward()->getGeometry();
        belowA.start = v->location;
        belowB.start = v->location;
        belowA.clearCaches();
        belowB.clearCaches();
        return polygonEngine::compareStartDirections(belowA, belowB, true);
    }
    return db < da;
}

namespace dcelSweep {

// One event of the overlay sweep: links the half-edges round the vertex,
// replaces the entries ending there by those starting there and gives the
// new entries the inputs that contain the regions beside them.
void handleEventPoint(EventPoint& event, Status& status, EdgeAboutVertexSorter::VtxIterHolder& holder,
                      const AttributeManager& base, bool quadratic)
{
    DCELVertex* v = event.vertex;
    holder.mpVtx = v;
    auto it = quadratic ? status.begin() : status.lower_bound(VertexKey{v});
    while (it != status.end() && it->pair->getLowerVtx() != v && !(it->pair->horizDistToVtx(v) < 0.0)) {
        ++it;
    }
    auto first = it;
    if (it != status.end() && it->pair->getLowerVtx() == v) {
        while (it != status.end() && it->pair->getLowerVtx() == v) {
            ++it;
        }
    }
    auto last = it;
    v->edgesToRight.clear();
    if (quadratic) {
        for (auto entry = last; entry != status.end(); ++entry) {
            v->edgesToRight.push_back(entry->pair);
        }
    } else if (last != status.end()) {
        v->edgesToRight.push_back(last->pair);
    }
    for (auto entry = first; entry != last; ++entry) {
        dcelAssert(entry->pair->getLowerVtx() == v, "OverlayHandler::OnHandleEventPoint - shouldn't have found a contained "
                                                 "vertex if segments have been presubdivided.");
    }
    v->updateIncidentEdgeConnections();
    status.erase(first, last);
    boost::container::small_vector<Status::iterator, 4> inserted;
    inserted.reserve(event.upperEdges.size());
    for (DCELEdgePair* pair : event.upperEdges) {
        inserted.push_back(status.insert(StatusEntry(pair)));
    }

    if (quadratic) {
        AttributeManager membership = base;
        for (const StatusEntry& held : status) {
            DCELEdgePair* entry = held.pair;
            dcelAssert(entry != nullptr, "AttributeUpdateHandler::OnUpdateAttributes - bad left of right node.");
            entry->downward()->regionAttributes.updateFrom(membership);
            membership.applyCrossings(entry->upward()->crossingAttributes);
            entry->upward()->regionAttributes.updateFrom(membership);
        }
        return;
    }
    if (inserted.empty()) {
        return;
    }
    // The entries that start here are neighbours in the status; the values
    // beside them follow from the one on their left.
    auto leftmost = inserted.front();
    for (auto candidate : inserted) {
        if (status.value_comp()(*candidate, *leftmost)) {
            leftmost = candidate;
        }
    }
    while (leftmost != status.begin() && std::prev(leftmost)->pair->getUpperVtx() == v) {
        --leftmost;
    }
    AttributeManager membership =
        leftmost == status.begin() ? base : std::prev(leftmost)->pair->upward()->regionAttributes;
    for (auto entry = leftmost; entry != status.end() && entry->pair->getUpperVtx() == v; ++entry) {
        entry->pair->downward()->regionAttributes.updateFrom(membership);
        membership.applyCrossings(entry->pair->upward()->crossingAttributes);
        entry->pair->upward()->regionAttributes.updateFrom(membership);
    }
}

// The events in the queue's order by one sort, when that order is plain:
// sorted by y downwards and x along, every two neighbours on one height
// lie more than the event tolerance apart in x and every two heights more
// than it apart in y. The queue's comparison then orders every two events
// as the sort does (the gap between any two is at least that between
// neighbours between them), keeps them all and merges none, so it would
// hand them out in the same order. False (the queue decides) otherwise, and
// for coordinates that are not finite.
bool eventsInPlainOrder(std::vector<EventPoint>& events, std::vector<EventPoint*>& order)
{
    struct Key {
        double y;
        double x;
        EventPoint* event;
    };
    std::vector<Key> keys;
    keys.reserve(events.size());
    for (EventPoint& event : events) {
        if (!std::isfinite(event.at.x) || !std::isfinite(event.at.y)) {
            return false;
        }
        keys.push_back({event.at.y, event.at.x, &event});
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.y > b.y || (a.y == b.y && a.x < b.x); });
    const double t = polygonEngine::kTinyTolerance;
    for (std::size_t k = 1; k < keys.size(); ++k) {
        const Key& p = keys[k - 1];
        const Key& q = keys[k];
        if (!(p.y == q.y ? q.x - p.x > t : p.y - q.y > t)) {
            return false;
        }
    }
    order.reserve(keys.size());
    for (const Key& key : keys) {
        order.push_back(key.event);
    }
    return true;
}

} // namespace dcelSweep

void DCEL::planeSweep()
{
    consolidateCoincidentEdges();
    // One event per vertex, in one block made for them all up front, so
    // that their addresses stay put while the queue holds them.
    std::vector<EventPoint> events;
    events.reserve(mVertices.size());
    for (DCELVertex* vertex : mVertices) {
        events.emplace_back(vertex);
    }
    // Every pair makes one status node (and, in the queue's form below,
    // every vertex one queue node): the nodes come from one block each,
    // sized for them all, rather than one allocation apiece.
    constexpr std::size_t kNodeBytes = 48;
    std::vector<EventPoint*> order;
    if (dcelSweep::gEventsByQueueOnly || !dcelSweep::eventsInPlainOrder(events, order)) {
        order.clear();
        std::pmr::monotonic_buffer_resource queueNodes(std::max<std::size_t>(mVertices.size(), 1) * kNodeBytes);
        std::pmr::set<EventPoint*, dcelSweep::EventOrder> queue(&queueNodes);
        for (EventPoint& event : events) {
            auto placed = queue.insert(&event);
            if (!placed.second) {
                EventPoint* known = *placed.first;
                known->upperEdges.insert(known->upperEdges.end(), event.upperEdges.begin(), event.upperEdges.end());
                std::sort(known->upperEdges.begin(), known->upperEdges.end(),
                          [](DCELEdgePair* a, DCELEdgePair* b) { return a->id < b->id; });
                known->upperEdges.erase(std::unique(known->upperEdges.begin(), known->upperEdges.end()),
                                        known->upperEdges.end());
            }
        }
        order.assign(queue.begin(), queue.end());
    }
    auto holder = std::make_shared<EdgeAboutVertexSorter::VtxIterHolder>();
    for (DCELEdgePair* pair : mEdgePairs) {
        pair->keepSweepExtent();
    }
    holder->sweepExtents = true;
    // A status node holds an entry beside the tree's links.
    constexpr std::size_t kStatusNodeBytes = 32 + sizeof(dcelSweep::StatusEntry);
    std::pmr::monotonic_buffer_resource statusNodes(std::max<std::size_t>(mEdgePairs.size(), 1) * kStatusNodeBytes);
    dcelSweep::Status status(dcelSweep::StatusOrder{EdgeAboutVertexSorter(holder)}, &statusNodes);
    const bool quadratic = usesQuadraticForms();
    mHasEdgesToRight = true;
    for (EventPoint* event : order) {
        dcelSweep::handleEventPoint(*event, status, *holder, mAttributeBase, quadratic);
    }
    status.clear();
    holder->sweepExtents = false;
    rejoinYMonotoneEdges();
}

void DCEL::computeOverlay()
{
    planeSweep();
    removeUnlinkedEdgePairs();
}

// --- Faces and polylines ----------------------------------------------------------------

void DCEL::findBoundaryCycles(std::vector<DCELHalfEdge*>& result)
{
    result.clear();
    if (mEdgePairs.empty()) {
        return;
    }
    // The half-edges of this list by id, and whether a cycle took them; the
    // cycles start at the half-edges in increasing id.
    int32_t lowest = mEdgePairs.front()->halves[0].id;
    int32_t highest = lowest;
    for (DCELEdgePair* pair : mEdgePairs) {
        for (const DCELHalfEdge& half : pair->halves) {
            lowest = std::min(lowest, half.id);
            highest = std::max(highest, half.id);
        }
    }
    const std::size_t span = std::size_t(int64_t(highest) - int64_t(lowest) + 1);
    std::vector<DCELHalfEdge*> byId(span, nullptr);
    std::vector<char> seen(span, 0);
    for (DCELEdgePair* pair : mEdgePairs) {
        for (DCELHalfEdge& half : pair->halves) {
            byId[std::size_t(half.id - lowest)] = &half;
        }
    }
    const auto slotOf = [&](const DCELHalfEdge* half) -> int64_t {
        const int64_t slot = int64_t(half->id) - int64_t(lowest);
        return slot >= 0 && slot < int64_t(span) && byId[std::size_t(slot)] == half ? slot : -1;
    };
    for (DCELHalfEdge* start : byId) {
        if (start == nullptr || seen[std::size_t(start->id - lowest)] != 0) {
            continue;
        }
        result.push_back(start);
        DCELHalfEdge* half = start;
        do {
            seen[std::size_t(half->id - lowest)] = 1;
            DCELHalfEdge* next = half->next;
            dcelAssert(next != nullptr, "DCEL::findBoundaryCycles() - disconnected loop.");
            const int64_t slot = slotOf(next);
            dcelAssert(slot >= 0 && (seen[std::size_t(slot)] == 0 || next == start),
                       "DCEL::findBoundaryCycles() - bad 'next' pointer.");
            half = next;
        } while (half != start);
    }
}

DCELVertex* DCELHalfEdge::findRightmostVertexInLoop()
{
    DCELVertex* best = nullptr;
    DCELHalfEdge* half = this;
    do {
        half = half->next;
        dcelAssert(half != nullptr, "DCELHalfEdge::findRightmostVertexInLoop() - Disconnected loop.");
        DCELVertex* origin = half->getOrigin();
        if (best == nullptr) {
            best = origin;
            continue;
        }
        const Location2& p = origin->location;
        const Location2& b = best->location;
        if (polygonEngine::isSamePoint(p, b, polygonEngine::kPointTolerance)) {
            continue;
        }
        if (p.x > b.x + polygonEngine::kPointTolerance || (std::fabs(p.x - b.x) <= polygonEngine::kPointTolerance && p.y > b.y + polygonEngine::kPointTolerance)) {
            best = origin;
        }
    } while (half != this);
    dcelAssert(best != nullptr, "DCELHalfEdge::findRightmostVertexInLoop - couldn't find rightmost vertex");
    return best;
}

polyLineS* DCELHalfEdge::createPolyLineSFromLoop(const polyLineS* model, bool reversed)
{
    polyLineS* source = owner->sourcePolyline;
    std::vector<Line*> edges;
    // Most loops are short: room for them at once rather than growing.
    constexpr std::size_t kShortLoop = 8;
    edges.reserve(kShortLoop);
    struct EdgeGuard {
        std::vector<Line*>& list;
        bool keep = false;
        ~EdgeGuard()
        {
            if (!keep) {
                for (Line* edge : list) {
                    delete edge;
                }
            }
        }
    } guard{edges};
    DCELHalfEdge* half = this;
    do {
        SegmentGeometry& geometry = half->getGeometry();
        for (const DCELLineRef& line : half->leadingLines()) {
            Line* copy = dcelSweep::collapsedCopyAt(*line, geometry.start);
            if (reversed) {
                copy->reverse();
            }
            edges.push_back(copy);
        }
        edges.push_back(half->createLine());
        if (half->owner->sourcePolyline != source) {
            source = nullptr;
        }
        for (const DCELLineRef& line : half->trailingLines()) {
            Line* copy = dcelSweep::collapsedCopyAt(*line, geometry.end);
            if (reversed) {
                copy->reverse();
            }
            edges.push_back(copy);
        }
        half = half->next;
        dcelAssert(half != nullptr, "DCELHalfEdge::createPolyLineSFromLoop() - Loop is not closed.");
    } while (half != this);
    if (reversed) {
        std::reverse(edges.begin(), edges.end());
        for (Line* edge : edges) {
            edge->reverse();
        }
    }
    const polyLineS* chosen = model;
    if (model != nullptr && source != nullptr && source->which() == model->which()) {
        chosen = source;
    }
    polyLineS* result = dcelSweep::emptyLike(chosen);
    result->setHole(false);
    guard.keep = true;
    // The plain polyline classes take their appendEdge from polyLine: the
    // edges (all new, in no list) are placed in one go, as appending each
    // in turn would place them. A class of its own appends them itself.
    const bool plain = typeid(*result) == typeid(polyLineS) || typeid(*result) == typeid(polyLineS2);
    if (plain && std::all_of(edges.begin(), edges.end(), [](const Line* edge) { return edge->getListIndex() == -1; })) {
        const polyLine::EdgePlacement placement = result->edgePlacement();
        for (std::size_t k = 0; k < edges.size(); ++k) {
            polyLine::placeEdge(placement, *edges[k], int32_t(k));
        }
        result->adoptPlacedEdges(edges);
    } else {
        for (Line* edge : edges) {
            result->appendEdge(edge);
        }
    }
    result->setClosed(true);
    result->recalculate();
    return result;
}

polyLineS* DCELFace::createPolyLineS(const polyLineS* model, int outputMode)
{
    polyLineS* result = nullptr;
    if (outer != nullptr) {
        result = outer->cachedPolyLine ? outer->cachedPolyLine.release()
                                       : outer->createPolyLineSFromLoop(model, outputMode != 0);
        result->setHole(false);
    }
    for (DCELHalfEdge* hole : inner) {
        polyLineS* loop = hole->cachedPolyLine.release();
        dcelAssert(loop != nullptr, "DCELFace::createPolyLineS() - couldn't create polyLineS from loop.");
        loop->setHole(true);
        if (result == nullptr) {
            result = loop;
        } else if (!result->addContained(loop, true)) {
            delete loop;
        }
    }
    return result;
}

void DCEL::recomputeFaces(const AttributeManager& query, int selection, int)
{
    discardFaces();
    std::vector<DCELHalfEdge*> cycles;
    findBoundaryCycles(cycles);
    std::vector<DCELFace*> made;
    std::vector<std::pair<DCELHalfEdge*, DCELVertex*>> holes;
    for (DCELHalfEdge* cycle : cycles) {
        dcelAssert(cycle != nullptr, "DCEL::recomputeFaces() - bad cycle.");
        bool selected = true;
        for (const DCELAttribute& wanted : query.entries) {
            if (!cycle->regionAttributes.containsAttribute(wanted)) {
                selected = false;
                break;
            }
        }
        if (!selected) {
            continue;
        }
        cycle->cachedPolyLine.reset(cycle->createPolyLineSFromLoop(mTemplate, selection == 0));
        if (!cycle->cachedPolyLine || !(cycle->cachedPolyLine->getSignedArea() > 0.0)) {
            holes.push_back({cycle, cycle->findRightmostVertexInLoop()});
            continue;
        }
        mFaces.push_back(std::make_unique<DCELFace>(cycle, query, selection));
        made.push_back(mFaces.back().get());
    }
    // The face whose outline each half-edge runs along, sorted by
    // half-edge to be looked up (the outlines share no half-edge; were one
    // listed twice, the first face listed would answer).
    // Only holes look faces up.
    std::vector<std::pair<DCELHalfEdge*, DCELFace*>> outerOf;
    if (!holes.empty()) {
        for (DCELFace* face : made) {
            DCELHalfEdge* half = face->outer;
            do {
                outerOf.emplace_back(half, face);
                half = half->next;
            } while (half != nullptr && half != face->outer);
        }
        std::stable_sort(outerOf.begin(), outerOf.end(),
                         [](const auto& a, const auto& b) { return std::less<DCELHalfEdge*>()(a.first, b.first); });
    }
    // The face each hole goes into, found through the edges to the right of
    // its rightmost vertex, nearest first; the holes are placed in the
    // order they were remembered.
    const auto faceBy = [&](DCELEdgePair* pair) -> DCELFace* {
        DCELHalfEdge* side = selection == 1 ? pair->downward() : pair->upward();
        auto found = std::lower_bound(outerOf.begin(), outerOf.end(), side, [](const auto& entry, DCELHalfEdge* key) {
            return std::less<DCELHalfEdge*>()(entry.first, key);
        });
        return found == outerOf.end() || found->first != side ? nullptr : found->second;
    };
    std::vector<DCELFace*> placedIn(holes.size(), nullptr);
    std::vector<std::size_t> farSide;
    for (std::size_t h = 0; h < holes.size(); ++h) {
        for (DCELEdgePair* pair : holes[h].second->edgesToRight) {
            placedIn[h] = faceBy(pair);
            if (placedIn[h] != nullptr) {
                break;
            }
        }
        if (placedIn[h] == nullptr && !usesQuadraticForms()) {
            farSide.push_back(h);
        }
    }
    if (!farSide.empty()) {
        // The sweep kept only the nearest edge to the right of each vertex:
        // the rest of the ones it had there are those that cross the line
        // through the vertex further right, in the order it kept them. One
        // pass over the pairs finds them for every such hole.
        std::vector<std::size_t> byHeight = farSide;
        std::stable_sort(byHeight.begin(), byHeight.end(), [&](std::size_t a, std::size_t b) {
            return holes[a].second->location.y < holes[b].second->location.y;
        });
        std::vector<double> heights;
        heights.reserve(byHeight.size());
        for (std::size_t h : byHeight) {
            heights.push_back(holes[h].second->location.y);
        }
        std::unordered_map<std::size_t, std::vector<DCELEdgePair*>> right;
        for (DCELEdgePair* pair : mEdgePairs) {
            const polygonEngine::SegmentBox& box = pair->upward()->getGeometry().getBoundingBox();
            auto from = std::lower_bound(heights.begin(), heights.end(), box.bottom - polygonEngine::kPointTolerance);
            for (auto at = from; at != heights.end() && *at <= box.top + polygonEngine::kPointTolerance; ++at) {
                const std::size_t h = byHeight[std::size_t(at - heights.begin())];
                DCELVertex* vertex = holes[h].second;
                const Location2& v = vertex->location;
                if (box.right < v.x - polygonEngine::kPointTolerance || box.bottom > v.y + polygonEngine::kPointTolerance ||
                    box.top < v.y - polygonEngine::kPointTolerance) {
                    continue;
                }
                if (pair->isStraight() && !(polygonEngine::isAbove(pair->getUpperVtx()->location, v, polygonEngine::kTinyTolerance) &&
                                            polygonEngine::isAbove(v, pair->getLowerVtx()->location, polygonEngine::kTinyTolerance))) {
                    continue;
                }
                if (pair->getUpperVtx() == vertex || pair->getLowerVtx() == vertex) {
                    continue;
                }
                if (pair->horizDistToVtx(vertex) < 0.0) {
                    right[h].push_back(pair);
                }
            }
        }
        for (std::size_t h : farSide) {
            auto found = right.find(h);
            if (found == right.end()) {
                continue;
            }
            auto holder = std::make_shared<EdgeAboutVertexSorter::VtxIterHolder>();
            holder->mpVtx = holes[h].second;
            std::stable_sort(found->second.begin(), found->second.end(), EdgeAboutVertexSorter(holder));
            for (DCELEdgePair* pair : found->second) {
                placedIn[h] = faceBy(pair);
                if (placedIn[h] != nullptr) {
                    break;
                }
            }
        }
    }
    for (std::size_t h = 0; h < holes.size(); ++h) {
        if (placedIn[h] != nullptr) {
            placedIn[h]->inner.push_back(holes[h].first);
        }
    }
    for (const auto& face : mFaces) {
        const auto mark = [&face](DCELHalfEdge* start) {
            DCELHalfEdge* half = start;
            do {
                half->face = face.get();
                half = half->next;
            } while (half != nullptr && half != start);
        };
        mark(face->outer);
        for (DCELHalfEdge* hole : face->inner) {
            mark(hole);
        }
    }
}

void DCEL::createPolyLines(PolyLineSPtrList& results, int outputMode)
{
    results.clear();
    for (const auto& face : mFaces) {
        polyLineS* poly = face->createPolyLineS(mTemplate, outputMode);
        if (poly != nullptr) {
            results.emplace_back(poly);
        }
    }
}
