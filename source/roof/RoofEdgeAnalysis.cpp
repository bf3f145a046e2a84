// The roof edge analysis: after the roof planes change, every edge of every
// plane learns what it is (a shared ridge, hip or valley, a partial join, a
// wall junction, a free eave or rake), and the document's roof defaults keep
// the five edge totals the materials list reads.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Vector2.h"
#include "error/MessagingSystem.h"
#include "roof/Roof.h"
#include "roof/RoofAreas.h"
#include "roof/RoofEdgeAnalysis.h"
#include "roof/RoofFraming.h"
#include "roof/RoofEdgeGeometry.h"
#include "roof/roofEd.h"
#include "roof/roofParms.h"
#include "wall/FloorWallIndex.h"
#include "wall/Wall.h"

using namespace roof_edges;

namespace {

// Classifies the edges of the roof planes and adds up their lengths by kind. analyseRoofEdges
// drives it: it resets the edge records, links edges that lie on each other, splits edges where a
// partner ends or a wall begins or ends, then walks the links to set the join flags and marks what
// remains as free or over a wall. The results live in each edge's roofEd record and line flags,
// and the totals in roofParms. The order matters, since linking appends to lists that must be
// empty and the wall search refuses edges already joined to a plane. rea_plainSearches switches
// the whole file between indexed and exhaustive searches.
constexpr uint8_t kLineFreeSquareSides = 0x40;
// The analysis clears this bit and kLineFreeSquareSides together, then sets one of the two on an
// unjoined edge, depending on whether its plane has square sides.
constexpr uint8_t kLineLowerOffsetSet = 0x80;
// Bounds what is handed on for framing or measuring a join. Partners beyond it still get their
// flags, offsets and end caps.
constexpr int32_t kMostPartners = 50;

// Plain walks over every pair of edges and every wall instead of the
// indexes, and the free edges marked after the whole join walk: to check
// the quick forms against.
bool rea_plainSearches = false;

// A curve in one slot is enough. Linking and splitting treat an edge as a straight segment, so
// they ask this first and leave curved ones out; an edge without a record counts as straight.
bool rea_isCurved(const Roof& plane, int32_t edge)
{
    const roofEd* record = edge >= 0 && edge < plane.numEdges() ? roofEd::of(plane.getLine(edge).getUtility()) : nullptr;
    if (record == nullptr) {
        return false;
    }
    for (size_t slot = 0; slot < roofEd::kCurvedSlots; ++slot) {
        if (record->getCurvedEdge(slot) != nullptr) {
            return true;
        }
    }
    return false;
}

roofEd* rea_record(const Line& line)
{
    return roofEd::of(line.getUtility());
}

std::vector<Roof*> rea_planes(Document& document, int32_t mode)
{
    // The planes are copied into a list before they are handed out, so a caller can split edges or
    // delete planes without disturbing the iterator. Planes flagged kNoFaces are left out.
    std::vector<Roof*> planes;
    RoofPlaneIterator walk(document, -1, mode);
    while (Roof* plane = walk.next()) {
        if ((plane->getRoofFlags() & Roof::kNoFaces) == 0) {
            planes.push_back(plane);
        }
    }
    return planes;
}

// The index of each outer plane in its floor's object list: the code its
// joined edges name it by.
std::unordered_map<const Roof*, int32_t> rea_listIndices(Document& document)
{
    std::unordered_map<const Roof*, int32_t> indices;
    for (int32_t f = 0; f < document.getFloorCount(); ++f) {
        if (plan* floorPlan = document.getFloorPlan(f)) {
            const auto& objects = floorPlan->getPicture().getObjectList();
            for (int32_t i = 0; i < objects.size(); ++i) {
                if (const auto* plane = quickCast<const Roof>(objects.getAt(i))) {
                    indices.emplace(plane, i);
                }
            }
        }
    }
    return indices;
}

int32_t rea_listIndex(const std::unordered_map<const Roof*, int32_t>& indices, const Roof& plane)
{
    // A contained loop is named by its container, because the code stands for the outer plane. A
    // plane missing from the map gives 0, which cannot be told from the first place in the list.
    const Roof* outer = &plane;
    if (plane.isContained()) {
        if (const auto* container = quickCast<const Roof>(plane.getContainer())) {
            outer = container;
        }
    }
    const auto found = indices.find(outer);
    return found != indices.end() ? found->second : 0;
}

Line* rea_resolve(const SmartIDPtr<ManagedObject>& entry)
{
    return quickCast<Line>(entry.getCachedObject());
}

void rea_removeLink(roofEd& record, const Line* line)
{
    auto& list = record.getAlongLines();
    // Every entry for the line goes, so a line linked twice leaves no trace.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const SmartIDPtr<ManagedObject>& entry) {
                   return rea_resolve(entry) == line;
               }),
               list.end());
}

Vector2 rea_direction(const Line& line)
{
    return line.getDirection(STARTV);
}

// Whether two edges (each at least a unit long in 3D) lie on each other:
// opposite directions, the second's start on the first's line, and an
// overlap of at least a unit.
bool rea_edgesLieOnEachOther(const Segment3& a, const Vec3& da, const Segment3& b, const Vec3& db, double u)
{
    for (int k = 0; k < 3; ++k) {
        // Opposite unit vectors add up to zero in each component, and the tolerance allows for a
        // small turn. Edges running the same way give sums up to 2 and fail.
        if (std::fabs(da[k] + db[k]) > 0.004) {
            return false;
        }
    }
    const Vec3 off = vecMinus(b.start, a.start);
    // Taking away the part along the first edge leaves the sideways distance: with da (1, 0, 0)
    // and an offset of (10, 1, 0), across is (0, 1, 0), so the edges are 1 apart.
    const Vec3 across = vecMinus(off, vecScaled(da, vecDot(off, da)));
    if (vecNorm(across) > u) {
        return false;
    }
    return signedOverlap(a, b) >= u;
}

using EdgeKey = LinkedEdges::Edge;

// Splits the edge at the distance along it: the edge keeps the part before
// the point, a zero-length connector follows, then the returned piece.
Line* rea_splitWithConnector(Roof& plane, int32_t edge, double distance)
{
    Line& line = plane.getLine(edge);
    const double length = line.getLength();
    // Written as negations so that a distance that is not a number is refused too. Null means the
    // edge is unchanged, and callers must test for it.
    if (!(distance > 0.0) || !(distance < length)) {
        return nullptr;
    }
    const Vector2 d = rea_direction(line);
    const Location2 s = line.getEndPoint(STARTV);
    const Location2 point(s.x + d.dx * distance, s.y + d.dy * distance);
    // Cloned while the line is still whole and in place; its geometry is then cut down to the
    // split point, with the edge's direction kept.
    auto* connector = static_cast<Line*>(line.clone());
    Line* piece = line.splitLineAt(point);
    connector->setPvector(pvector(point, Vector2(d.dx, d.dy, 0.0)));
    // Going in right behind the edge, the connector separates it from the piece: splitting edge 3
    // leaves the edge at 3, the connector at 4 and the piece at 5. The callers' index steps rely
    // on this.
    plane.insertEdge(connector, edge + 1);
    for (Line* fresh : {connector, piece}) {
        if (rea_record(*fresh) == nullptr) {
            Roof::setRoofSurface(*fresh);
        }
    }
    // The connector has no length to join or to lie over a wall, so it must not carry partners or
    // a junction mark.
    if (roofEd* record = rea_record(*connector)) {
        record->getAlongLines().clear();
        record->setFlag(roofEd::kWallJunction, 0);
    }
    return piece;
}

bool rea_insideOrNear(const Roof& plane, const Location2& point, double tolerance)
{
    if (plane.isInside(point)) {
        return true;
    }
    for (int32_t i = 0; i < plane.numEdges(); ++i) {
        const Line& line = plane.getLine(i);
        const Location2 a = line.getEndPoint(STARTV);
        const Location2 b = line.getEndPoint(ENDV);
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double ll = dx * dx + dy * dy;
        // The nearest point of the edge, as a fraction of its length. For an edge from (0, 0) to
        // (10, 0) and the point (12, 0), t is 1.2, held to 1, and the distance is 2. An edge of no
        // length is measured from its start.
        double t = ll > 0.0 ? ((point.x - a.x) * dx + (point.y - a.y) * dy) / ll : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        if (std::hypot(a.x + t * dx - point.x, a.y + t * dy - point.y) <= tolerance) {
            return true;
        }
    }
    return false;
}

} // namespace

namespace roof_edges {

bool linkAdjacentEdges(Document& document, bool boxIndex)
{
    LinkedEdges links;
    for (Roof* plane : rea_planes(document, RoofPlaneIterator::kAllPlanes)) {
        links.gather(*plane);
    }
    return links.link(boxIndex);
}

void LinkedEdges::gather(Roof& plane)
{
    const double u = unitScale();
    // Planes are numbered in the order they are gathered, and link uses that number to take each
    // pair once, so a plane should be gathered a single time.
    const int32_t p = mPlanes++;
    const PlaneHeights heights(plane, Roof::kReferenceSurface);
    for (int32_t i = 0; i < plane.numEdges(); ++i) {
        Segment3 segment = lineSegment3(heights, plane.getLine(i));
        if (segment.length() >= u && !rea_isCurved(plane, i)) {
            // The edge is remembered by plane pointer and index with its segment worked out.
            // Between gathering and linking no plane may be deleted and no edge inserted, or these
            // entries would name the wrong edge.
            mEdges.push_back({&plane, p, i, segment, vecUnit(segment.vector), plane.isContained()});
        }
    }
}

bool LinkedEdges::link(bool boxIndex)
{
    const double u = unitScale();
    const std::vector<EdgeKey>& edges = mEdges;
    // The candidate pairs in the order of the every-pair walk: a plane S,
    // its edge i, a plane T not finished before S (S itself included), its
    // edge j.
    std::vector<std::pair<size_t, size_t>> candidates;
    const auto candidate = [&](size_t a, size_t b) {
        const EdgeKey& s = edges[a];
        const EdgeKey& t = edges[b];
        // A pair is taken in one order only: for edges of planes 0 and 1, (0, 1) passes and (1, 0)
        // does not. Within a plane only later edges are partners, which also keeps an edge from
        // being paired with itself.
        if (t.planeIndex < s.planeIndex || (t.plane == s.plane && t.edge <= s.edge)) {
            return false;
        }
        return !(s.contained && t.contained);
    };
    if (boxIndex) {
        // The edges are listed plane by plane and edge by edge, the order of
        // the walk: of a near pair (a < b) only (a, b) can be a candidate,
        // and the index hands the pairs over in that order already (kept in
        // place).
        candidates = nearEdgePairs(edges.size(), [&](size_t k) { return edges[k].segment; }, u);
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [&](const std::pair<size_t, size_t>& pair) {
                                            return !candidate(pair.first, pair.second);
                                        }),
                         candidates.end());
    } else {
        for (size_t a = 0; a < edges.size(); ++a) {
            for (size_t b = 0; b < edges.size(); ++b) {
                if (candidate(a, b)) {
                    candidates.emplace_back(a, b);
                }
            }
        }
    }
    // Whether an end of an edge's partner lies inside the edge, more than a
    // unit from its ends, as the neighbour-end splits measure it.
    const auto endInside = [u](const EdgeKey& s, const EdgeKey& t) {
        if (s.contained || t.contained) {
            return false;
        }
        const double length = s.segment.length();
        // The partner's ends are measured along this edge. On an edge of 100 with a unit of 1, a
        // partner from 30 to 120 gives g = 30, which lies inside, while one from 0 to 100 has both
        // ends at the corners and asks for no split.
        const double t1 = vecDot(vecMinus(t.segment.start, s.segment.start), s.unit);
        const double t2 = vecDot(vecMinus(t.segment.end(), s.segment.start), s.unit);
        const double g = std::min(t1, t2);
        const double e = std::max(t1, t2);
        return (u < g && g < length - u) || (u < e && e < length - u);
    };
    bool splits = false;
    for (const auto& [a, b] : candidates) {
        const EdgeKey& s = edges[a];
        const EdgeKey& t = edges[b];
        if (!rea_edgesLieOnEachOther(s.segment, s.unit, t.segment, t.unit, u)) {
            continue;
        }
        Line& lineS = s.plane->getLine(s.edge);
        Line& lineT = t.plane->getLine(t.edge);
        roofEd* recordS = rea_record(lineS);
        roofEd* recordT = rea_record(lineT);
        // Both records are needed before either list is touched, so that a link is always entered
        // on both sides.
        if (recordS == nullptr || recordT == nullptr) {
            continue;
        }
        // Entries are appended without looking for old ones, so linking twice without clearing the
        // lists would double them.
        recordS->getAlongLines().emplace_back(&lineT);
        recordT->getAlongLines().emplace_back(&lineS);
        splits = splits || endInside(s, t) || endInside(t, s);
    }
    return splits;
}

} // namespace roof_edges

namespace roof_edges {

void setPlainSearches(bool plain)
{
    // One switch for the whole program: it changes how later analyses and wall searches look for
    // candidates.
    rea_plainSearches = plain;
}

bool plainSearches()
{
    return rea_plainSearches;
}

} // namespace roof_edges

void roofParms::linkAdjacentEdges()
{
    if (mDocument != nullptr) {
        // The answer about splits is dropped here; a caller who needs the splits calls
        // splitEdgesAtNeighbourEnds itself.
        roof_edges::linkAdjacentEdges(*mDocument, !rea_plainSearches);
    }
}

// Needs the links already made, since partners are read from the records. Where a partner begins
// or ends inside an edge, the edge is cut there and the link is kept only by the part that the
// partner covers.
void roofParms::splitEdgesAtNeighbourEnds()
{
    if (mDocument == nullptr) {
        return;
    }
    const double u = unitScale();
    for (Roof* plane : rea_planes(*mDocument, RoofPlaneIterator::kAllPlanes)) {
        if (plane->isContained()) {
            continue;
        }
        const PlaneHeights heights(*plane, Roof::kReferenceSurface);
        for (int32_t k = 0; k < plane->numEdges(); ++k) {
            // An edge without partners has nothing to split at (most free
            // edges): asked first, as it is the cheaper question.
            const roofEd* first = rea_record(plane->getLine(k));
            if (first == nullptr || first->getAlongLines().empty() || rea_isCurved(*plane, k)) {
                continue;
            }
            // After a split edge k is shorter, so it is measured again until no partner ends
            // inside it. The guard bounds this, and the pieces made are reached by the outer loop,
            // which reads numEdges afresh.
            bool again = true;
            for (int guard = 0; again && guard < 100; ++guard) {
                again = false;
                Line& s = plane->getLine(k);
                roofEd* own = rea_record(s);
                if (own == nullptr) {
                    break;
                }
                const Segment3 seg = lineSegment3(heights, s);
                const double length = seg.length();
                const Vec3 d = vecUnit(seg.vector);
                // Read in place: every change to the list ends the walk
                // over it (the split is looked at again from the start).
                const std::vector<SmartIDPtr<ManagedObject>>& list = own->getAlongLines();
                for (const auto& entry : list) {
                    Line* p = rea_resolve(entry);
                    Roof* owner = p != nullptr ? ownerPlane(*p) : nullptr;
                    if (owner == nullptr || owner->isContained()) {
                        continue;
                    }
                    const Segment3 other = lineSegment3(*owner, *p);
                    const double t1 = vecDot(vecMinus(other.start, seg.start), d);
                    const double t2 = vecDot(vecMinus(other.end(), seg.start), d);
                    const double g = std::min(t1, t2);
                    const double e = std::max(t1, t2);
                    // Plan distances: the split is made along the plan line.
                    const double toPlan = length > 0.0 ? s.getLength() / length : 1.0;
                    // The partner begins inside. With an edge of 100 and a partner from 30 to 60,
                    // the edge keeps 0 to 30 and loses the link, which passes to the piece. A
                    // sloped edge 10 long in space and 8 in plan is cut at 4 for g = 5.
                    if (u < g && g < length - u) {
                        Line* piece = rea_splitWithConnector(*plane, k, g * toPlan);
                        if (piece == nullptr) {
                            continue;
                        }
                        rea_removeLink(*own, p);
                        if (roofEd* theirs = rea_record(*p)) {
                            rea_removeLink(*theirs, &s);
                            theirs->getAlongLines().emplace_back(piece);
                        }
                        again = true;
                        break;
                    }
                    // The partner ends inside, so the edge keeps it and the piece must forget it.
                    // In the example above, the piece of 70 sees the partner from 0 to 30 and is
                    // cut again at 30.
                    if (u < e && e < length - u) {
                        Line* piece = rea_splitWithConnector(*plane, k, e * toPlan);
                        if (piece == nullptr) {
                            continue;
                        }
                        if (roofEd* after = rea_record(*piece)) {
                            rea_removeLink(*after, p);
                        }
                        again = true;
                        break;
                    }
                }
            }
        }
    }
}

// Cuts edges where a wall under them begins or ends and marks the parts over a wall as wall
// junctions. An edge wholly over a wall is marked without being cut.
void roofParms::splitEdgesOverWalls()
{
    if (mDocument == nullptr) {
        return;
    }
    // Without walls no stretch of an edge lies over one.
    bool walls = false;
    for (int32_t f = 0; f < mDocument->getFloorCount() && !walls; ++f) {
        const plan* floorPlan = mDocument->getFloorPlan(f);
        walls = floorPlan != nullptr && const_cast<plan*>(floorPlan)->getWalls().size() > 0;
    }
    if (!walls) {
        return;
    }
    const double u = unitScale();
    std::vector<double> marks;
    for (Roof* plane : rea_planes(*mDocument, RoofPlaneIterator::kAllPlanes)) {
        const Vec3 n = upNormal(*plane);
        const PlaneHeights heights(*plane, Roof::kReferenceSurface);
        for (int32_t k = 0; k < plane->numEdges(); ++k) {
            if (rea_isCurved(*plane, k)) {
                continue;
            }
            const Segment3 seg = lineSegment3(heights, plane->getLine(k));
            // The cross product lies in the plane and points to the left of the edge; when it goes
            // down, the roof falls away on that side and the edge is passed over. For a normal of
            // (0, -0.6, 0.8), an edge along -x gives -0.6 and is skipped, one along +x gives 0.6
            // and is kept.
            if (vecUnit(vecCross(n, seg.vector))[2] < -0.01) {
                continue;
            }
            const double length = plane->getLine(k).getLength();
            if (!(length > 0.0)) {
                continue;
            }
            // Stretches not yet found over a wall, two entries each.
            marks.assign({0.0, length});
            // at names the stretch under examination. It moves on only when no wall takes a part
            // of that stretch, so several walls under an edge are found one after another.
            size_t at = 0;
            for (int guard = 0; at + 1 < marks.size() && guard < 1000; ++guard) {
                const double a = marks[at];
                const double b = marks[at + 1];
                bool outside = false;
                double lo = 0.0;
                double hi = 0.0;
                const Wall* wall =
                    findWallStretchUnderEdge(*plane, k, a, b, *mDocument, *plane, 0.0, &outside, &lo, &hi);
                // A wall met on its main layer only, or one that reaches less than a unit into the
                // stretch, is not worth a cut.
                if (wall == nullptr || !outside || hi < a + u || lo > b - u) {
                    at += 2;
                    continue;
                }
                // The wall's part of the stretch leaves it; the stretch at
                // the same place is looked at again.
                size_t bAt = at + 1;
                // With marks 0, 100 and a wall from 30 to 60, both ends are inserted, giving 0,
                // 30, 60, 100: the pairs left are the open stretches. A wall from -5 to 40
                // replaces the 0 instead and gives 40, 100. A wall under the whole edge removes
                // both marks.
                if (lo < a + u) {
                    marks.erase(marks.begin() + std::ptrdiff_t(at));
                    bAt = at;
                } else {
                    marks.insert(marks.begin() + std::ptrdiff_t(at + 1), lo);
                    bAt = at + 2;
                }
                if (hi < marks[bAt] - u) {
                    marks.insert(marks.begin() + std::ptrdiff_t(bAt), hi);
                } else {
                    marks.erase(marks.begin() + std::ptrdiff_t(bAt));
                }
            }
            // No wall was found. The exact comparison holds because both values are then the very
            // ones put in.
            if (marks.size() == 2 && marks[0] == 0.0 && marks[1] == length) {
                continue;
            }
            bool marking = true;
            // The edge's own ends are no split points. If 0 is still there the edge begins in the
            // open, otherwise over a wall, and marking carries that to the first part.
            if (!marks.empty() && marks.front() == 0.0) {
                marks.erase(marks.begin());
                marking = false;
            }
            if (!marks.empty() && marks.back() == length) {
                marks.pop_back();
            }
            // Split from the far end first, so that the distances along the
            // edge stay those of the whole edge.
            std::vector<bool> marked(marks.size() + 1, false);
            // Open and covered parts alternate: 0, 30, 60, 100 has become 30, 60 with marking
            // false, so the three parts get false, true, false and only 30 to 60 is marked.
            bool state = marking;
            for (size_t m = 0; m <= marks.size(); ++m) {
                marked[m] = state;
                state = !state;
            }
            for (size_t m = marks.size(); m-- > 0;) {
                Line* piece = rea_splitWithConnector(*plane, k, marks[m]);
                if (piece != nullptr && marked[m + 1]) {
                    // The piece is asked for its index, since the connector put in before it has
                    // moved it along.
                    plane->markWallJunction(piece->getListIndex());
                }
            }
            if (marked[0]) {
                plane->markWallJunction(k);
            }
            // Skip the pieces made: they were looked at as parts of the edge.
            k += 2 * int32_t(marks.size());
        }
    }
}

// Runs the whole analysis and rewrites the flags, links and totals of the roof. makeFraming also
// deletes and rebuilds the framing members, and runReturnPass first deletes the return planes, so
// pointers to those planes do not survive the call. The result is 0 on both ways out and tells the
// caller nothing.
int32_t roofParms::analyseRoofEdges(bool makeFraming, bool runReturnPass)
{
    if (mDocument == nullptr) {
        getMessagingSystem().assertionFailed("rooflow", __LINE__, -1, "doc != NULL");
        return 0;
    }
    Document& document = *mDocument;
    const double u = unitScale();

    // Everything the analysis owns starts again. Where no plane goes before
    // the links are made, the edges to link are gathered in the same walk.
    const bool gatherFirst = !runReturnPass && !makeFraming && !rea_plainSearches;
    // Gathered edges hold plane pointers, so gathering in the reset walk is possible only when
    // neither the return pass nor the framing step comes between it and the linking.
    LinkedEdges links;
    for (Roof* plane : rea_planes(document, RoofPlaneIterator::kAllPlanes)) {
        if (gatherFirst) {
            links.gather(*plane);
        }
        for (int32_t i = 0; i < plane->numEdges(); ++i) {
            Line& line = plane->getLine(i);
            roofEd* record = rea_record(line);
            if (record == nullptr) {
                continue;
            }
            for (roofEd::Flag flag : {roofEd::kJoined, roofEd::kCounted, roofEd::kWallJunction, roofEd::kStartCap,
                                      roofEd::kEndCap, roofEd::kPartialJoin}) {
                record->setFlag(flag, 0);
            }
            // link only appends, so links from an earlier run have to go first.
            record->getAlongLines().clear();
            record->setLowerOffset(0.0);
            line.setLineFlags(uint8_t(line.getLineFlags() & ~(kLineFreeSquareSides | kLineLowerOffsetSet)));
            const int32_t code = record->getJoinedPlane();
            // Other codes below -1 are left alone, so they survive the analysis.
            if (code >= -1 || code == roofEd::kJoinedOwnLoop) {
                record->setJoinedPlane(roofEd::kUntouched);
            }
        }
    }
    if (runReturnPass) {
        // Must come before the edges are gathered and the outer planes listed, as both would
        // otherwise keep pointers to deleted planes.
        removeRoofReturnPlanes(document);
    }
    if (makeFraming) {
        // The members of the last framing go, but for those kept.
        roof_framing::deleteRoofMembers(document);
    }

    // Edges whose partners all cover them whole have nothing to split at.
    if (!gatherFirst) {
        for (Roof* plane : rea_planes(document, RoofPlaneIterator::kAllPlanes)) {
            links.gather(*plane);
        }
    }
    if (links.link(!rea_plainSearches) || rea_plainSearches) {
        splitEdgesAtNeighbourEnds();
    }
    // Done before the join walk, because the wall search turns away an edge whose joined code is 0
    // or more. An edge that is joined later can therefore still have been cut over a wall.
    splitEdgesOverWalls();

    // Places 0 to 2 take the joined edges: those from which the roof falls away on the left, the
    // other level ones, and the other sloped ones. Places 3 and 4 take the sloped and level wall
    // junctions.
    double totals[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    // The free edges of a plane, once its joins are all known: the planes
    // walked before it have looked at it, and the walk passes it over from
    // now on.
    const std::vector<Roof*> outerPlanes = rea_planes(document, RoofPlaneIterator::kOuterPlanes);
    const PlaneBoxes boxes(outerPlanes);
    const auto markFreeEdges = [&](Roof* plane) {
        plane->setOptionByte(3, 1);
        if (plane->numEdges() < 3) {
            return;
        }
        const Vec3 n = upNormal(*plane);
        const Vector2 along = plane->getBaseline().getLength() > 0.0 ? plane->getBaseline().getDirection(STARTV)
                                                                     : plane->getLevelDirection();
        const double rafter = plane->getFramingSize(0, true);
        const PlaneHeights heights(*plane, Roof::kReferenceSurface);
        for (int32_t i = 0; i < plane->numEdges(); ++i) {
            Line& line = plane->getLine(i);
            roofEd* record = rea_record(line);
            if (record == nullptr) {
                continue;
            }
            // An edge without a proper partner may still end in the middle of another plane's
            // surface, and then it counts as a partial join and not as free. The flag is asked
            // first, since it saves the search.
            if (record->getFlag(roofEd::kJoined) == 0 &&
                edgeLiesOnPlanes(*plane, i, rea_plainSearches ? outerPlanes : boxes.near(*plane, i))) {
                record->setFlag(roofEd::kJoined, 1);
                record->setFlag(roofEd::kPartialJoin, 1);
            }
            record->setFlag(roofEd::kFree, 0);
            record->setFlag(roofEd::kLevel, 0);
            const Vector2 d = rea_direction(line);
            const bool returnPlane = (plane->getRoofFlags() & Roof::kNotUpdatedByDocument) != 0 && i > 0;
            // On a plane that the document does not update, the edges after the first are classed
            // as free or level only when they run square to the baseline.
            if (!returnPlane || d.isPerpendicularTo(along, 0.0001)) {
                if (record->getFlag(roofEd::kJoined) != 0) {
                    if (record->getJoinedPlane() == -1) {
                        record->setJoinedPlane(1);
                    }
                } else {
                    record->setFlag(roofEd::kFree, 1);
                    const Location2 a = line.getEndPoint(STARTV);
                    const Location2 b = line.getEndPoint(ENDV);
                    const double hs = heights.at(a.x, a.y);
                    const double hm = heights.at((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
                    const double he = heights.at(b.x, b.y);
                    // The middle is compared as well as the ends, so equal end heights alone do
                    // not make an edge flat. An edge parallel to the baseline counts as level even
                    // if its heights differ.
                    const bool flat = std::fabs(hs - he) < FLT_EPSILON && std::fabs(hs - hm) < FLT_EPSILON;
                    record->setFlag(roofEd::kLevel, flat || d.isParallelTo(along, 0.01) ? 1 : 0);
                }
            }
            // Only a junction that no plane has claimed is counted, so an edge joined to a listed
            // plane does not enter both groups of totals.
            if (record->getJoinedPlane() < 0 && record->getFlag(roofEd::kWallJunction) != 0) {
                plane->markWallJunction(i);
                const Segment3 seg = lineSegment3(heights, line);
                // The length is taken in space. A vertical part of 0.005 in the unit vector goes
                // to place 4, one of 0.5 to place 3.
                totals[std::fabs(vecUnit(seg.vector)[2]) < 0.01 ? 4 : 3] += seg.length();
            }
            if (record->getFlag(roofEd::kJoined) == 0) {
                if ((plane->getRoofFlags() & Roof::kSquareSides) != 0) {
                    line.setLineFlags(uint8_t(line.getLineFlags() | kLineFreeSquareSides));
                } else {
                    // With a rafter of 8, a normal of (0, -0.6, 0.8) and an edge along +x, v is 8
                    // * -0.6 = -4.8 and becomes -4.78. An edge straight up the slope gives 0 and
                    // stays there.
                    double v = rafter * (n[1] * d.dx - n[0] * d.dy);
                    v = v > 0.0 ? v - 0.02 : v < 0.0 ? v + 0.02 : 0.0;
                    record->setLowerOffset(v);
                    line.setLineFlags(uint8_t(line.getLineFlags() | kLineLowerOffsetSet));
                }
            }
        }
    };

    // The fascia corners gather each plane's edges then too.
    const bool fused = !makeFraming && !rea_plainSearches;
    FasciaCorners corners;
    const std::unordered_map<const Roof*, int32_t> indices = rea_listIndices(document);
    // Loops whose edges have all been walked. A partner on one of them is skipped, because its
    // join was dealt with from the other side.
    std::unordered_set<const Roof*> finished;
    for (Roof* outer : outerPlanes) {
        std::vector<Roof*> loops{outer};
        for (polyLineS* loop = outer->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            if (auto* hole = quickCast<Roof>(loop)) {
                loops.push_back(hole);
            }
        }
        const Vec3 n = upNormal(*outer);
        for (Roof* L : loops) {
            const Roof* container = quickCast<const Roof>(L->getContainer());
            const PlaneHeights heightsL(*L, Roof::kReferenceSurface);
            for (int32_t i = 0; i < L->numEdges(); ++i) {
                Line& line = L->getLine(i);
                roofEd* own = rea_record(line);
                const Segment3 e = lineSegment3(heightsL, line);
                // This also drops the connectors of the splits, which have no length and could
                // only upset the fractions below.
                if (own == nullptr || e.length() < 0.1 * u) {
                    continue;
                }
                std::vector<RoofEdgeRef> partners;
                // The framing of a join may change the lists: it reads a
                // copy; the rest of this walk leaves them as they are.
                std::vector<SmartIDPtr<ManagedObject>> copied;
                if (makeFraming) {
                    copied = own->getAlongLines();
                }
                const std::vector<SmartIDPtr<ManagedObject>>& list = makeFraming ? copied : own->getAlongLines();
                for (const auto& entry : list) {
                    Line* other = rea_resolve(entry);
                    Roof* Q = other != nullptr ? ownerPlane(*other) : nullptr;
                    if (Q == nullptr || finished.count(Q) != 0) {
                        continue;
                    }
                    roofEd* theirs = rea_record(*other);
                    if (theirs == nullptr) {
                        continue;
                    }
                    const Segment3 e2 = lineSegment3(*Q, *other);
                    // The overlap is set against each edge by itself: 30 shared by edges of 100
                    // and 60 gives f1 = 0.3 and f2 = 0.5. For two outer planes that makes the
                    // first edge a partial join and the second a full one.
                    const double s = signedOverlap(e, e2);
                    const double f1 = e.length() > 0.0 ? s / e.length() : 0.0;
                    const double f2 = e2.length() > 0.0 ? s / e2.length() : 0.0;
                    if (!(f1 <= 0.4 && (Q == container || f1 <= 0.05))) {
                        own->setFlag(roofEd::kJoined, 1);
                        // With several partners the last one that qualifies leaves its code.
                        // Partners in the same loop get a code of their own, since a list index
                        // would only name the plane itself.
                        own->setJoinedPlane(Q != L ? rea_listIndex(indices, *Q) : roofEd::kJoinedOwnLoop);
                        if (Q != container && f1 <= 0.4) {
                            own->setFlag(roofEd::kPartialJoin, 1);
                        }
                    }
                    if (f2 > 0.4 || (L->isContained() && f2 > 0.05)) {
                        theirs->setFlag(roofEd::kJoined, 1);
                        theirs->setJoinedPlane(Q != L ? rea_listIndex(indices, *L) : roofEd::kJoinedOwnLoop);
                        if (L->isContained() && f2 <= 0.4) {
                            own->setFlag(roofEd::kPartialJoin, 1);
                        }
                    }
                    const int32_t j = other->getListIndex();
                    // The offsets of a join depend on both edges, so they wait until both carry
                    // the flag, which an earlier partner may have set.
                    if (own->getFlag(roofEd::kJoined) != 0 && theirs->getFlag(roofEd::kJoined) != 0) {
                        L->setJoinLowerOffsets(i, *Q, j);
                    }
                    // Caps are needed where a partner leaves a part uncovered: f1 = 0.9 asks for
                    // them, and so does f1 = 1 with f2 = 0.5. With f1 = 1 and f2 = 0.05 the touch
                    // is too slight.
                    if (f1 < 0.99 || (f2 < 0.99 && f2 > 0.1)) {
                        L->markEndCaps(i, *Q, j);
                    }
                    if (int32_t(partners.size()) < kMostPartners && (Q->getRoofFlags() & Roof::kNoFaces) == 0) {
                        // A partner counted already from another edge is
                        // what the framing of the join would take.
                        if (!(theirs->getFlag(roofEd::kCounted) != 0 && s > -1.0)) {
                            partners.push_back({Q, j, 0});
                        }
                    }
                }
                // Contained loops set their flags and offsets above but add nothing to the totals
                // and are not framed.
                if (L != outer) {
                    continue;
                }
                picture* home = makeFraming ? homePicture(document, *L) : nullptr;
                auto* framingPlan = home != nullptr ? dynamic_cast<plan*>(home->getOwner()) : nullptr;
                // Both ways answer with the joined length, so the totals are formed alike. A plane
                // without a floor plan, or one excluded from framing, is only measured.
                const double joined =
                    framingPlan != nullptr && (L->getRoofFlags() & roof_framing::kExcludedFromFraming) == 0
                        ? roof_framing::frameRoofJoint(*L, i, partners.data(), int32_t(partners.size()), -1,
                                                       *framingPlan)
                        : L->measureJoinedLength(i, partners.data(), int32_t(partners.size()));
                if (!(joined > 0.0)) {
                    continue;
                }
                const Vector2 d = rea_direction(line);
                const double crossTest = n[0] * d.dy - n[1] * d.dx;
                // The order of the tests decides: a level edge from which the roof falls away on
                // the left goes to place 0 and never reaches the level test. With a normal of (0,
                // -0.6, 0.8), the direction (-1, 0) gives -0.6 and place 0, while (1, 0) gives 0.6
                // and place 1.
                if (crossTest < -0.001) {
                    totals[0] += joined / 2.0;
                } else if (std::fabs(vecUnit(e.vector)[2]) < 0.01) {
                    totals[1] += joined / 2.0;
                } else {
                    totals[2] += joined / 2.0;
                }
            }
            // Entered only after all its edges, so that joins between two edges of the same loop
            // are still seen.
            finished.insert(L);
        }
        // The framing of later joins may still change the plane: its free
        // and fascia edges wait for the end of the walk then (and in the
        // plain walks).
        if (fused) {
            markFreeEdges(outer);
            corners.gather(*outer);
        }
    }
    if (!fused) {
        for (Roof* plane : outerPlanes) {
            markFreeEdges(plane);
        }
    }

    if (fused) {
        // Corners join edges of different planes, so they can be linked only when the last plane
        // has been gathered.
        corners.link();
    } else {
        linkFasciaCorners();
    }
    // Written after the free edges are marked, because that step adds the wall junctions to places
    // 3 and 4.
    for (int32_t k = 0; k < 5; ++k) {
        setEdgeLength(k, totals[k]);
    }
    // The edge rows of the materials list show the boards along these edges.
    updateEdgeRowFraming();
    return 0;
}

namespace roof_edges {

void removeRoofReturnPlanes(Document& document)
{
    // Collected first and deleted afterwards, so that no plane disappears under the walk. Each one
    // leaves its picture before it is destroyed.
    std::vector<Roof*> returns;
    for (Roof* plane : rea_planes(document, RoofPlaneIterator::kOuterPlanes)) {
        if ((plane->getRoofFlags() & Roof::kNotUpdatedByDocument) != 0) {
            returns.push_back(plane);
        }
    }
    for (Roof* plane : returns) {
        if (picture* home = homePicture(document, *plane)) {
            home->removeObject(plane, 0);
        }
        delete plane;
    }
}

// Looks for a wall that runs along the stretch of the edge, has a face under it and stands through
// the roof surface there. from and to are plan distances from the edge's start. On a null result
// outside is false, if asked for, while lo, hi and faceSide keep what the caller had in them.
Wall* findWallStretchUnderEdge(const Roof& plane, int32_t edge, double from, double to, const Document& document,
                               const Roof& compared, double tolerance, bool* outside, double* lo, double* hi,
                               int16_t* faceSide)
{
    if (outside != nullptr) {
        *outside = false;
    }
    if (edge < 0 || edge >= plane.numEdges()) {
        return nullptr;
    }
    const roofEd* record = rea_record(plane.getLine(edge));
    if (record == nullptr || record->getJoinedPlane() >= 0) {
        return nullptr;
    }
    const double u = unitScale();
    const Line& line = plane.getLine(edge);
    const Location2 s = line.getEndPoint(STARTV);
    const Vector2 d = rea_direction(line);
    // Only the walls near the stretch can hold it: those the floor's wall
    // index answers, in the order of the floor's list (the first one found
    // is the same as in a walk over every wall).
    const bool bounded = std::isfinite(from) && std::isfinite(to);
    // An unbounded stretch has no end points to search between, so every wall of the floor is
    // tried for it.
    const Location2 near0(s.x + d.dx * from, s.y + d.dy * from);
    const Location2 near1(s.x + d.dx * to, s.y + d.dy * to);
    std::vector<Wall*> candidates;
    for (int32_t f = 0; f < document.getFloorCount(); ++f) {
        plan* floorPlan = const_cast<Document&>(document).getFloorPlan(f);
        if (floorPlan == nullptr) {
            continue;
        }
        auto& walls = floorPlan->getWalls();
        if (walls.size() == 0) {
            continue;
        }
        candidates.clear();
        if (bounded && !rea_plainSearches) {
            const FloorWallIndex& index = FloorWallIndex::of(*floorPlan);
            candidates = index.wallsNear(near0, near1, 2.0 * (u + index.getLargestThickness()));
        } else {
            for (int32_t w = 0; w < walls.size(); ++w) {
                candidates.push_back(walls.getAt(w));
            }
        }
        for (Wall* wall : candidates) {
            if (wall == nullptr || !wall->isParallelToObject(line, 0.0001)) {
                continue;
            }
            const Location2 ws = wall->getEndPoint(STARTV);
            const Location2 we = wall->getEndPoint(ENDV);
            double t1 = (ws.x - s.x) * d.dx + (ws.y - s.y) * d.dy;
            double t2 = (we.x - s.x) * d.dx + (we.y - s.y) * d.dy;
            // The wall may run either way, so its ends are sorted before they are cut to the
            // stretch. A wall from 40 to -5 against a stretch of 0 to 100 gives 0 to 40; less than
            // a unit in common is ignored.
            const double a = std::max(from, std::min(t1, t2));
            const double b = std::min(to, std::max(t1, t2));
            if (b - a < u) {
                continue;
            }
            // The edge on one of the wall's faces: its outer surface or the
            // face of its main layer, on either side.
            const double dist = wall->getSignedDistance(s);
            double nearest = 1e300;
            bool out = false;
            int16_t nearestSide = 0;
            for (int16_t side = 0; side < 2; ++side) {
                const double q = std::fabs(dist - wall->getLayerLineOffset(side, 100, 0));
                const double p = std::fabs(dist - wall->getLayerLineOffset(side, 0, 0));
                if (std::min(p, q) < nearest) {
                    nearest = std::min(p, q);
                    // The tiny addition settles a tie: where the outer surface and the main
                    // layer's face are at the same place, the edge counts as being on the outside.
                    out = p + 0x1p-52 > q;
                    nearestSide = side;
                }
            }
            if (nearest > u / 2.0) {
                continue;
            }
            // One height decides for the whole overlap, taken at its middle.
            const double mid = (a + b) / 2.0;
            const Location2 point(s.x + d.dx * mid, s.y + d.dy * mid);
            const double h = compared.getHeightAt(point.x, point.y, Roof::kReferenceSurface);
            bool failed = false;
            const double upper = std::max(wall->getHeightAt(point, WallHeightSegment::kTop, 0, failed),
                                          wall->getHeightAt(point, WallHeightSegment::kTop, 1, failed));
            const double lower = wall->getHeightAt(point, WallHeightSegment::kBase, 0, failed);
            // The roof must pass strictly between base and top. For a wall from 0 to 96 with no
            // tolerance, 90 is accepted and 96 is not; a tolerance of 1 accepts heights below 97.
            if (lower < h && h < upper + tolerance) {
                if (outside != nullptr) {
                    *outside = out;
                }
                // The extent reported is the wall's whole one, not cut to the stretch: it can be
                // negative or run past the edge's end, and callers have to compare it with their
                // own limits.
                if (lo != nullptr) {
                    *lo = std::min(t1, t2);
                }
                if (hi != nullptr) {
                    *hi = std::max(t1, t2);
                }
                if (faceSide != nullptr) {
                    *faceSide = nearestSide;
                }
                return wall;
            }
        }
    }
    return nullptr;
}

} // namespace roof_edges

Wall* Roof::findWallUnderEdge(int32_t edge, double from, double to, const Document& document, const Roof& compared,
                              bool* outside, double tolerance) const
{
    return findWallStretchUnderEdge(*this, edge, from, to, document, compared, tolerance, outside, nullptr, nullptr);
}

bool Roof::edgeLiesOnOtherPlane(int32_t edge, Document& document) const
{
    // Lists the planes anew on each call. For many edges it is cheaper to make the list once and
    // call edgeLiesOnPlanes, as the analysis does.
    return edgeLiesOnPlanes(*this, edge, rea_planes(document, RoofPlaneIterator::kOuterPlanes));
}

namespace roof_edges {

bool edgeLiesOnPlanes(const Roof& plane, int32_t edge, const std::vector<Roof*>& others)
{
    if ((plane.getRoofFlags() & Roof::kNotUpdatedByDocument) != 0 || edge < 0 || edge >= plane.numEdges()) {
        return false;
    }
    const double u = unitScale();
    const Segment3 seg = edgeSegment3(plane, edge);
    const Vec3 S = seg.start;
    const Vec3 E = seg.end();
    for (Roof* other : others) {
        if (other == &plane) {
            continue;
        }
        const PlaneHeights heights(*other, Roof::kReferenceSurface);
        // The heights are compared before the outline, which needs a walk over the other plane's
        // edges. A height that is not a number fails the negated test and rules the plane out.
        if (!(std::fabs(heights.at(S[0], S[1]) - S[2]) < u) || !(std::fabs(heights.at(E[0], E[1]) - E[2]) < u)) {
            continue;
        }
        if (!rea_insideOrNear(*other, Location2(S[0], S[1]), u)) {
            continue;
        }
        // Both ends must lie on the same plane, with a unit to spare at its border. The middle is
        // not examined, so an edge that bridges a recess in the outline still counts.
        if (rea_insideOrNear(*other, Location2(E[0], E[1]), u)) {
            return true;
        }
    }
    return false;
}

} // namespace roof_edges
