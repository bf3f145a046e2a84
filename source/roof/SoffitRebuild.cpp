// The soffit passes of the document's fascia step: rakes that run on into a
// neighbouring plane, the repair of every roof plane's outline, and the
// soffits of every plane built anew over the footprints of the building.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/Vector2.h"
#include "roof/Roof.h"
#include "roof/RoofAreas.h"
#include "roof/RoofEdgeGeometry.h"
#include "roof/RoofPlanes.h"
#include "roof/RoofRoomPasses.h"
#include "roof/polylineGaps.h"
#include "roof/SoffitOutlines.h"
#include "roof/roofEd.h"
#include "roof/roofMaster.h"
#include "roof/roofParms.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"
#include "rooms/room.h"
#include "wall/Wall.h"

using roof_edges::unitScale;

namespace {

// Room parameter bits: the room is roofed at the floor's default ceiling
// height (2), and it asks for that only while the soffits are built (11).
constexpr uint32_t kSrbRoomDefaultCeiling = 1u << 2;
constexpr uint32_t kSrbRoomSoffitCeiling = 1u << 11;
// Bit 10 of a roof surface: it lies over an opening.
constexpr uint32_t kSrbSurfaceOverOpening = 1u << 10;
// Bit 0 of an edge line's second flag byte: the edge lies over an opening.
constexpr uint8_t kSrbOpeningEdge = 0x01;

// For unit directions this is the sine of the turn from a to b, so a value near 0 means parallel
// whichever way the two run; callers that care about the sense also test srb_dot.
double srb_cross(const Vector2& a, const Vector2& b) { return a.dx * b.dy - a.dy * b.dx; }
double srb_dot(const Vector2& a, const Vector2& b) { return a.dx * b.dx + a.dy * b.dy; }

// Every room of floors 1 up.
template <class F>
void srb_forEachUpperRoom(Document& document, F&& f)
{
    for (int32_t floor = 1; floor < document.getFloorCount(); ++floor) {
        plan* floorPlan = document.getFloorPlan(floor);
        if (floorPlan == nullptr) {
            continue;
        }
        SparsePtrArray<room*>& rooms = floorPlan->getRooms();
        for (int32_t i = 0; i < rooms.size(); ++i) {
            if (room* r = rooms.getAt(i)) {
                f(*r);
            }
        }
    }
}

// The planes of the document that take part in soffit work.
std::vector<Roof*> srb_soffitPlanes(Document& document)
{
    // Callers loop over this finished list rather than the live walk, because they change flags,
    // edges and soffits of the planes as they go.
    std::vector<Roof*> planes;
    RoofPlaneIterator walk(document, -1, RoofPlaneIterator::kOuterPlanes);
    while (Roof* plane = walk.next()) {
        if ((plane->getRoofFlags() & soffits::kNoSoffitFlags) == 0 && !plane->isSoffit()) {
            planes.push_back(plane);
        }
    }
    return planes;
}

// A footprint edge for each edge of non-zero length of the section loop.
void srb_appendFootprintEdges(Roof& footprint, const roofSec& section)
{
    for (int32_t i = 0; i < section.numEdges(); ++i) {
        if (section.isEdgeSlotEmpty(i)) {
            continue;
        }
        const Line& edge = section.getLine(i);
        if (!(edge.getLength() > 0.0)) {
            continue;
        }
        // A new line is built from the geometry alone; the opening mark is the one property of the
        // section edge that is carried over, and it has to be set by hand.
        auto* line = new Line(edge.getPvector());
        Roof::setRoofSurface(*line);
        if (const auto* surface = dynamic_cast<const roofSurf*>(&edge)) {
            if ((surface->getSurfFlags() & kSrbSurfaceOverOpening) != 0) {
                line->setEndFlags(uint8_t(line->getEndFlags() | kSrbOpeningEdge));
            }
        }
        footprint.appendEdge(line);
    }
    footprint.setClosed(true);
}

// One footprint per chain of sections: the chain's head the outline, every
// further section a hole; highest first.
soffits::Footprints srb_makeFootprints(const roofMaster& master)
{
    soffits::Footprints footprints;
    for (roofSec* head : master.presentSections()) {
        if (head->isContained()) {
            continue;
        }
        auto footprint = std::make_unique<Roof>();
        footprint->deleteAllEdges();
        srb_appendFootprintEdges(*footprint, *head);
        footprint->setBaseHeight(head->getHeight());
        for (roofSec* loop = head->nextLoopOfChain(); loop != nullptr; loop = loop->nextLoopOfChain()) {
            auto* hole = new Roof();
            hole->deleteAllEdges();
            srb_appendFootprintEdges(*hole, *loop);
            // Once added, the hole belongs to the footprint. When it is refused it still belongs
            // to this loop and must be deleted here.
            if (!footprint->addContained(hole, true)) {
                getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "rfPrev != NULL");
                delete hole;
            }
        }
        // Fewer than three edges enclose no area, so such a footprint is dropped together with its
        // holes when the pointer goes out of scope.
        if (footprint->numEdges() >= 3) {
            footprint->recalculate();
            footprints.push_back(std::move(footprint));
        }
    }
    // The sort is stable, so footprints of equal height keep the order in which the roof master
    // lists their sections.
    std::stable_sort(footprints.begin(), footprints.end(),
                     [](const auto& a, const auto& b) { return a->getBaseHeight() > b->getBaseHeight(); });
    return footprints;
}

// The next (step 1) or previous (step -1) edge, wrapping.
int32_t srb_stepEdge(const Roof& plane, int32_t i, int step)
{
    // The second n is needed because % keeps the sign in C++: with n = 4, i = 0 and step -1, -1 %
    // 4 is -1, then -1 + 4 = 3. The plane must have at least one edge, or this divides by zero.
    const int32_t n = plane.numEdges();
    return ((i + step) % n + n) % n;
}

// An edge without a roofEd record counts as not free; srb_isLevelFree treats a missing record the
// same way.
bool srb_isFree(const Roof& plane, int32_t i)
{
    const roofEd* record = dynamic_cast<const roofEd*>(plane.getLine(i).getUtility());
    return record != nullptr && record->getFlag(roofEd::kFree) != 0;
}

bool srb_isLevelFree(const Roof& plane, int32_t i)
{
    const roofEd* record = dynamic_cast<const roofEd*>(plane.getLine(i).getUtility());
    return record != nullptr && record->getFlag(roofEd::kLevel) != 0;
}

// Whether the two planes' baselines turn by a right angle.
bool srb_baselinesSquare(const Roof& r, const Roof& p)
{
    // The second direction is compared with the first turned a quarter either way: for u = (1, 0)
    // both (0, 1) and (0, -1) pass. Parallel and opposite baselines fail.
    const Vector2 u = r.getBaseline().getDirection(STARTV);
    const Vector2 v = p.getBaseline().getDirection(STARTV);
    const auto near = [&](double x, double y) { return std::fabs(v.dx - x) + std::fabs(v.dy - y) < 0.0001; };
    return near(-u.dy, u.dx) || near(u.dy, -u.dx);
}

// Whether the rake e of r runs on, past its upper neighbour n, into plane p:
// the edge of p along n and the edge beyond it come back down along e.
bool srb_rakeRunsInto(const Roof& r, int32_t e, int32_t n, bool nextSide, const Roof& p)
{
    const double u = unitScale();
    const Line& ne = r.getLine(n);
    const Vector2 nd = ne.getDirection(STARTV);
    const Line& ee = r.getLine(e);
    const Vector2 ed = ee.getDirection(STARTV);
    // The first edge of p that is parallel to n, lies on its line and covers it decides the
    // answer. From there on the function returns, true or false, without trying p's remaining
    // edges.
    for (int32_t b = 0; b < p.numEdges(); ++b) {
        const Line& be = p.getLine(b);
        if (std::fabs(srb_cross(be.getDirection(STARTV), nd)) >= 0.0001) {
            continue;
        }
        if (std::fabs(ne.sideOf(be.getStart())) > 0.001 * u) {
            continue;
        }
        // The overlap is signed, so its size is taken: b may run against n, as the shared edge of
        // two planes with the same winding does.
        if (!(std::fabs(ne.getPvector().signedOverlapLength(be.getPvector())) > 0.99 * ne.getLength())) {
            continue;
        }
        // Neighbouring planes run along their shared edge in opposite directions, so what follows
        // e in r is matched by what precedes b in p, and the other way round.
        const int32_t d = srb_stepEdge(p, b, nextSide ? -1 : 1);
        if (!(r.getOptionByte(0) == 0 || srb_isLevelFree(p, d))) {
            return false;
        }
        const Line& de = p.getLine(d);
        if (std::fabs(srb_cross(de.getDirection(STARTV), ed)) >= 0.0001 || srb_dot(de.getDirection(STARTV), ed) <= 0.0) {
            return false;
        }
        // This is the corner where d joins b. It must lie within one unit of the rake's line,
        // otherwise d is merely parallel to the rake and does not continue it.
        const Location2 far = de.getEndPoint(nextSide ? ENDV : STARTV);
        return std::fabs(ee.sideOf(far)) <= u;
    }
    return false;
}

// A polyline's edges running on straight are merged and zero-length edges
// go.
void srb_mergeStraightEdges(polyLineS& polygon)
{
    // Zero-length edges go first: they have no direction of their own, and they would stand
    // between two edges that could otherwise be merged.
    polygon.removeZeroLengthEdges();
    polygon.removeRedundantEdges(0.0, 0.0001, 0.0);
}

} // namespace

// --- Corner gaps ---------------------------------------------------------------------------

bool closeCornerGaps(polyLine& polyline)
{
    // Each pair of ends that should meet is moved to the crossing of the two edges' lines. If one
    // edge ends at (10, 0) running along x and the next starts at (10.1, 0.1) running along y,
    // both ends move to (10.1, 0).
    bool moved = false;
    const std::vector<Line*> edges = polyline.getEdges();
    const size_t n = edges.size();
    if (n < 2) {
        return false;
    }
    // The first edge of an open polyline has no previous edge, so the walk starts at 1 there; in a
    // closed one edge 0 is paired with the last.
    for (size_t i = polyline.isClosed() ? 0 : 1; i < n; ++i) {
        Line& edge = *edges[i];
        Line& previous = *edges[(i + n - 1) % n];
        const Location2 start = edge.getStart();
        const Location2 end = previous.getEndPoint(ENDV);
        const double gap = start.distanceTo(end);
        if (!(gap > 1e-10)) {
            continue;
        }
        bool parallel = false;
        const Location2 x = previous.getPvector().intersect(edge.getPvector(), parallel, 0.0);
        if (parallel) {
            continue;
        }
        // Measured along each line from the end that moves.
        const double alongEdge = std::fabs(edge.getPvector().distanceAlong(STARTV, x));
        const double alongPrevious = std::fabs(previous.getPvector().distanceAlong(ENDV, x));
        // Nearly parallel lines cross far away, so neither end may travel more than three times
        // the gap. In the example above the gap is about 0.14 and each end moves 0.1. An end must
        // also move less than its edge's length, or pulling it back could use up the edge or turn
        // it round.
        if (alongEdge > 3.0 * gap || alongPrevious > 3.0 * gap || !(alongEdge < edge.getLength()) ||
            !(alongPrevious < previous.getLength())) {
            continue;
        }
        edge.setEndPoint(STARTV, x);
        previous.setEndPoint(ENDV, x);
        moved = true;
    }
    // The ends were moved through the lines, not through the polyline, so its cached values are
    // dropped here.
    if (moved) {
        polyline.clearCache();
    }
    return moved;
}

// --- Corner edges ---------------------------------------------------------------------------

void Roof::insertCornerEdge(int32_t edge, int end)
{
    // Adds an edge at one end of the given edge, 0 for its start and 1 for its end. An index out
    // of range or a single-edge outline leaves the plane untouched.
    if (edge < 0 || edge >= numEdges() || numEdges() < 2) {
        return;
    }
    Line& e = getLine(edge);
    if (dynamic_cast<Roof*>(e.getOwnerPolyLine()) == nullptr) {
        return;
    }
    const int32_t n = numEdges();
    const Line& neighbour = getLine(end == 0 ? (edge + n - 1) % n : (edge + 1) % n);
    const Line& other = getLine(end == 0 ? (edge + 1) % n : (edge + n - 1) % n);
    // The corner edge copies its properties from the neighbour it is placed beside, but its
    // direction comes from the edge at the opposite end of e.
    Line* corner = neighbour.copyLine();
    const Vector2 back = other.getDirection(ENDV);
    corner->setPvector(pvector(e.getPvector().getEndPoint(end == 0 ? STARTV : ENDV), Vector2(back.dx, back.dy, 0.0)));
    corner->setLineFlags(uint8_t(corner->getLineFlags() | Line::kLineFlag1));
    corner->setEndFlags(uint8_t(corner->getEndFlags() | 0x02));
    // Inserting at the start pushes e up to edge + 1, while inserting at the end leaves its index
    // alone. Callers that go on working with e must allow for this, as markRakeContinuations does.
    insertEdge(corner, end == 0 ? edge : edge + 1);
    clearCache();
}

void Roof::deleteAllSoffits() { deleteSoffits(); }

// --- The document's passes -------------------------------------------------------------------

void Document::markRakeContinuations()
{
    const double u = unitScale();
    const std::vector<Roof*> planes = srb_soffitPlanes(*this);
    for (Roof* r : planes) {
        // The mark is cleared before anything is tested, so a rerun drops marks that no longer
        // hold, even on planes with fewer than three edges.
        r->setRoofFlags(r->getRoofFlags() & ~Roof::kRakeContinues);
        const int32_t count = r->numEdges();
        if (count < 3) {
            continue;
        }
        const Vector2 base = r->getBaseline().getDirection(STARTV);
        // The baseline's direction turned a quarter to the right, the side on which the plane
        // lies: a baseline along (1, 0) gives (0, -1). An edge parallel to this is a rake.
        const Vector2 up(base.dy, -base.dx, 1.0);
        for (int32_t e = 0; e < count; ++e) {
            if (!(r->getOptionByte(0) == 0 || (srb_isFree(*r, e) && !srb_isLevelFree(*r, e)))) {
                continue;
            }
            const Line& edge = r->getLine(e);
            const Vector2 d = edge.getDirection(STARTV);
            if (!(std::fabs(srb_cross(d, up)) < 0.0001)) {
                continue;
            }
            const bool pointsUp = srb_dot(d, up) > 0.0;
            // A rake running up meets its upper neighbour at its end, so that is the next edge;
            // one running down starts at the top, so it is the previous edge.
            const int step = pointsUp ? 1 : -1;
            int32_t n = srb_stepEdge(*r, e, step);
            if (srb_isFree(*r, n)) {
                continue;
            }
            bool smallGable = false;
            // An upper neighbour of practically no length cannot be compared, so the edge behind
            // it is used. Only a triangle without such a stub can count as a small gable.
            if (r->getLine(n).getLength() < 0.001 * u) {
                n = srb_stepEdge(*r, n, step);
            } else if (count == 3 && (r->getRoofFlags() & Roof::kSquareSides) != 0) {
                smallGable = true;
            }
            // The upper neighbour has to turn back down against the rake. For a rake along (0,
            // -1), an edge falling at 45 degrees gives about -0.71 and passes; a level ridge gives
            // 0 and is skipped.
            if (srb_dot(r->getLine(n).getDirection(STARTV), d) > -0.4) {
                continue;
            }
            bool found = false;
            for (Roof* p : planes) {
                if (p == r || std::fabs(p->getBaseHeight() - r->getBaseHeight()) > u || !srb_baselinesSquare(*r, *p)) {
                    continue;
                }
                if (!srb_rakeRunsInto(*r, e, n, pointsUp, *p)) {
                    continue;
                }
                r->setRoofFlags(r->getRoofFlags() | Roof::kRakeContinues);
                if (smallGable) {
                    const int lowerEnd = pointsUp ? 0 : 1;
                    r->insertCornerEdge(e, lowerEnd);
                    // The corner edge inserted at the start has pushed the rake one place up;
                    // inserted at the end, it has not.
                    const int32_t moved = lowerEnd == 0 ? e + 1 : e;
                    // Positive offsets go along the edge's right normal, towards the plane, so -u
                    // carries the rake one unit outwards.
                    r->offsetEdge(moved, -u);
                    if (roofEd* record = r->getEdgeRecord(moved)) {
                        record->setFlag(lowerEnd == 0 ? roofEd::kStartCorner : roofEd::kEndCorner, 1);
                    }
                }
                found = true;
                break;
            }
            // One continuing rake is enough for a plane. Stopping here is also required after a
            // corner insertion, because count and the edge indices were taken before it.
            if (found) {
                break;
            }
        }
    }
}

void Document::cleanRoofPlanes()
{
    const double u = unitScale();
    for (int32_t floor = 0; floor < getFloorCount(); ++floor) {
        // A floor without a plan holds nothing to repair (every plan has
        // its picture).
        plan* floorPlan = getFloorPlan(floor);
        if (floorPlan == nullptr) {
            continue;
        }
        picture& pic = floorPlan->getPicture();
        SparsePtrArray<lobject*>& objects = pic.getObjectList();
        // The roofs are listed before any repair, since the repair removes objects from the
        // picture and adds new ones. Contained roofs are left out, so only outer outlines are
        // repaired.
        std::vector<Roof*> roofs;
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* roof = dynamic_cast<Roof*>(objects.getAt(i));
            if (roof != nullptr && !roof->isContained()) {
                roofs.push_back(roof);
            }
        }
        for (Roof* roof : roofs) {
            // An edge that holds a curved edge stays, even in line with its
            // neighbour: the curve where a neighbouring plane meets it would
            // go with it.
            const bool keepEdges = roof->hasCurvedEdges();
            if (!keepEdges) {
                srb_mergeStraightEdges(*roof);
            }
            // Gaps are closed before the crossing test, because moving corners can change whether
            // the outline crosses itself.
            closeCornerGaps(*roof);
            if (!roof->hasSelfIntersection()) {
                if (!keepEdges) {
                    roof->removeRedundantEdges(0.01 * u, 0.0001, 0.0);
                }
                continue;
            }
            roof->deleteAllSoffits();
            const int32_t at = pic.removeObject(roof, 0);
            // The plane itself comes back as the first of its pieces.
            std::vector<polyLine*> split;
            roof->splitSelfIntersecting(split);
            // If the split does not hand the plane back, nothing else holds it any more and it is
            // deleted here. This has to be settled before the loop below, which may delete pieces,
            // the plane among them.
            if (std::find(split.begin(), split.end(), roof) == split.end()) {
                delete roof;
            }
            int32_t slot = at;
            for (polyLine* piece : split) {
                piece->removeRedundantEdges(0.01 * u, 0.0001, 0.0);
                piece->clearCache();
                auto* plane = dynamic_cast<Roof*>(piece);
                // Pieces of 10 square units or less are slivers left by the crossing and are
                // thrown away, even when the piece is the original plane.
                if (plane == nullptr || !(std::fabs(piece->getSignedArea()) > 10.0 * u * u)) {
                    delete piece;
                    continue;
                }
                // Each loop of a crossing outline runs its own way round:
                // every plane runs the way of positive area.
                if (plane->getSignedArea() < 0.0) {
                    plane->reverse();
                }
                plane->recalculate();
                // The first piece that survives takes the plane's old slot if it is still empty;
                // setting slot to -1 then sends the later ones to addObject without a slot.
                if (slot >= 0 && pic.getObjectList().getAt(slot) == nullptr) {
                    pic.addObject(plane, slot);
                    slot = -1;
                } else {
                    pic.addObject(plane);
                }
            }
        }
    }
}

namespace {

// How far the second segment covers the first, along the first.
double srb_overlap(const Line& a, const Line& b)
{
    // Both ends of b are projected onto a and the span is cut to a's length. With a from 0 to 10
    // and b projected from 12 back to 4, that is min(10, 12) - max(0, 4) = 6. Distance sideways is
    // ignored, so callers test it themselves; segments that miss each other give 0.
    const Location2 s = a.getStart();
    const Vector2 d = a.getDirection(STARTV);
    const Location2 p = b.getStart();
    const Location2 q = b.getEndPoint(ENDV);
    const double t1 = (p.x - s.x) * d.dx + (p.y - s.y) * d.dy;
    const double t2 = (q.x - s.x) * d.dx + (q.y - s.y) * d.dy;
    return std::max(0.0, std::min(a.getLength(), std::max(t1, t2)) - std::max(0.0, std::min(t1, t2)));
}

} // namespace

bool Roof::fitOutlineToWalls(Roof& outline) const
{
    // Each edge is fitted to the first straight wall of this plane that is parallel to it, extends
    // past its middle and lies under it. The result tells whether any edge really moved, which
    // collectSoffitOutlines uses to discard unchanged copies.
    bool moved = false;
    for (int32_t i = 0; i < outline.numEdges(); ++i) {
        if (outline.isEdgeSlotEmpty(i)) {
            continue;
        }
        const Line& edge = outline.getLine(i);
        const Vector2 d = edge.getDirection(STARTV);
        const Location2 middle = edge.getPvector().getMidPoint();
        for (const SmartIDPtr<Wall>& held : getWalls()) {
            const Wall* wall = held.getObject().get();
            if (wall == nullptr || wall->isCurved() || !wall->isParallelTo(Vector2(d.dx, d.dy), 0.0001) ||
                !wall->isWithinExtent(middle)) {
                continue;
            }
            const double across = wall->getSignedDistance(middle);
            // The edge's middle must lie within the wall's thickness, with a small tolerance: a
            // wall 6 thick takes edges up to 3 plus 0.01 unit from the line the distance is
            // measured from.
            if (std::fabs(across) > wall->getThickness() / 2.0 + 0.01 * unitScale()) {
                continue;
            }
            // The face on the outline's side: the plane lies on each edge's
            // right.
            const Vector2 wr = wall->getRightNormal();
            const Vector2 er(d.dy, -d.dx);
            const int16_t side = srb_dot(Vector2(wr.dx, wr.dy), Vector2(er.dx, er.dy)) > 0.0 ? 1 : 0;
            // Both distances are measured from the wall, so the difference is what is left to
            // travel: an edge at 1 with the face at 3 has to move 2.
            const double shift = wall->getLayerLineOffset(side, 100, 0) - across;
            // An edge already on the face is settled: no other wall is tried, and it does not
            // count as moved.
            if (std::fabs(shift) < 1e-9) {
                break;
            }
            // Along the edge's right normal: the wall's right normal, turned
            // as the edge runs.
            outline.offsetEdge(i, side == 1 ? shift : -shift);
            moved = true;
            break;
        }
    }
    if (moved) {
        outline.recalculate();
    }
    return moved;
}

// The line's tag holds the index of the plane edge it came from, with -1 for none. The index can
// go stale when the plane's edges change, so matchEdge checks it again before use.
int32_t Roof::getSourceEdge(const Line& edge) { return edge.getTag(); }

void Roof::setSourceEdge(Line& edge, int32_t index) { edge.setTag(index); }

void Roof::matchEdges(polyLine& derived) const
{
    const double u = unitScale();
    for (int32_t i = 0; i < derived.numEdges(); ++i) {
        if (derived.isEdgeSlotEmpty(i)) {
            continue;
        }
        Line& e = derived.getLine(i);
        // The old tag is cleared first, so an edge that finds no partner ends with -1 and not with
        // an index from an earlier match.
        setSourceEdge(e, -1);
        const Vector2 ed = e.getDirection(STARTV);
        const Location2 middle = e.getPvector().getMidPoint();
        for (int32_t k = 0; k < numEdges(); ++k) {
            if (isEdgeSlotEmpty(k)) {
                continue;
            }
            const Line& f = getLine(k);
            const Vector2 fd = f.getDirection(STARTV);
            if (!Vector2(fd.dx, fd.dy).isSameDirection(Vector2(ed.dx, ed.dy), 0.0001)) {
                continue;
            }
            const Location2 fs = f.getStart();
            const double off = fd.dx * (middle.y - fs.y) - fd.dy * (middle.x - fs.x);
            // The overlap is compared with the derived edge's length, not the plane edge's: a
            // piece of 10 on a plane edge of 40 matches if more than 9 of it is covered, but a
            // derived edge of 40 does not match a plane edge of 10.
            if (std::fabs(off) > 0.01 * u || !(srb_overlap(f, e) > 0.9 * e.getLength())) {
                continue;
            }
            setSourceEdge(e, k);
            break;
        }
    }
}

int32_t Roof::matchEdge(const Line& edge) const
{
    // Confirms the stored index with much looser limits than matchEdges, so a soffit edge that was
    // shifted or trimmed still finds its plane edge: for a length of 10, an overlap above 2 is
    // enough. Sideways distance is not tested.
    const int32_t k = getSourceEdge(edge);
    if (k < 0 || k >= numEdges() || isEdgeSlotEmpty(k)) {
        return -1;
    }
    const Line& f = getLine(k);
    const Vector2 fd = f.getDirection(STARTV);
    const Vector2 ed = edge.getDirection(STARTV);
    if (!Vector2(fd.dx, fd.dy).isSameDirection(Vector2(ed.dx, ed.dy), 0.7) ||
        !(srb_overlap(f, edge) > 0.2 * edge.getLength())) {
        return -1;
    }
    return k;
}

void Roof::rematchSoffitEdges()
{
    for (int32_t slot = 0; slot < kSoffitSlots; ++slot) {
        if (Roof* soffit = getSoffit(slot)) {
            matchEdges(*soffit);
        }
    }
}

// The second roof of each pair is a new copy that the caller owns and must delete once the pairs
// are no longer read, as rebuildSoffits does.
int32_t Document::collectSoffitOutlines(std::vector<std::pair<Roof*, Roof*>>& pairs)
{
    int32_t added = 0;
    for (Roof* plane : srb_soffitPlanes(*this)) {
        if (plane->numEdges() == 0 || plane->getWalls().empty()) {
            continue;
        }
        // A soffit copy of the plane, fitted to its walls; a copy that did
        // not change is no outline of its own.
        auto copy = std::make_unique<Roof>(*plane, true);
        copy->setSoffit(true);
        if (!plane->fitOutlineToWalls(*copy)) {
            continue;
        }
        LayerID layer;
        plane->getLayerId(layer);
        copy->setLayerId(layer);
        pairs.emplace_back(plane, copy.release());
        ++added;
    }
    return added;
}

void Document::rebuildSoffits(Roof* only)
{
    if (!hasRoofParms()) {
        return;
    }
    roofParms& defaults = getRoofParms();
    // The roof master is taken out, so the section pass below leaves its result in a separate one.
    // Every way out from here on has to put the kept master back.
    std::unique_ptr<roofMaster> kept = defaults.releaseRoofMaster();
    if (!kept) {
        kept = std::make_unique<roofMaster>();
    }
    srb_forEachUpperRoom(*this, [](room& r) {
        const uint32_t flags = r.getRoomFlags();
        if ((flags & kSrbRoomSoffitCeiling) == 0) {
            return;
        }
        // Bit 2 is lent to rooms that lack it and taken back after the section pass. A room with
        // only bit 11 goes 0x800, 0x804, 0x800. A room that already has both goes from 0x804 to
        // 0x004, so the second pass leaves its own bit 2 alone.
        r.setRoomFlags((flags & kSrbRoomDefaultCeiling) == 0 ? flags | kSrbRoomDefaultCeiling : flags & ~kSrbRoomSoffitCeiling);
    });
    // Without a plane to give soffits to, there are no sections to find.
    const bool planes = !srb_soffitPlanes(*this).empty();
    if (planes) {
        makeAllRoofs(kRoofSectionsOnly);
    }
    srb_forEachUpperRoom(*this, [](room& r) {
        const uint32_t flags = r.getRoomFlags();
        if ((flags & kSrbRoomSoffitCeiling) != 0) {
            r.setRoomFlags(flags & ~kSrbRoomDefaultCeiling);
        }
    });
    if (!planes) {
        defaults.setRoofMaster(std::move(kept));
        return;
    }
    // Only the sections move over; the kept master stays the document's. If the pass left no
    // master, the kept one goes on with the sections it had.
    if (std::unique_ptr<roofMaster> fresh = defaults.releaseRoofMaster()) {
        kept->takeSectionsOf(*fresh);
    }
    defaults.setRoofMaster(std::move(kept));
    const soffits::Footprints footprints = srb_makeFootprints(*defaults.getRoofMaster());
    soffits::OutlinePairs pairs;
    collectSoffitOutlines(pairs);
    // The planes stay where they are while their soffits are built: their
    // lookups answer from an index of their boxes.
    const RoofPlaneIndexScope index(*this);
    // A given plane limits only this loop; the corner pass at the end still visits every plane.
    for (Roof* plane : srb_soffitPlanes(*this)) {
        if (plane->numEdges() == 0 || (only != nullptr && plane != only)) {
            continue;
        }
        plane->recalculate();
        soffits::buildPlaneSoffits(*this, *plane, footprints, pairs);
        plane->rematchSoffitEdges();
    }
    for (auto& pair : pairs) {
        // The outlines are freed only after the last buildPlaneSoffits has read them. A pair
        // naming the plane itself must not be deleted, as the document still holds that plane.
        if (pair.second != pair.first) {
            delete pair.second;
        }
    }
    // Then the corners where a plane comes down onto a lower one, every
    // plane's.
    for (Roof* plane : srb_soffitPlanes(*this)) {
        // This needs a loop of its own: trimming works against the soffits of lower planes, which
        // must all have been rebuilt first.
        if (plane->numEdges() > 0) {
            soffits::trimSoffitsAtLowerPlanes(*this, *plane);
        }
    }
}

void soffits::placeSoffitsAfterRead(Document& document)
{
    for (int32_t floor = 0; floor < document.getFloorCount(); ++floor) {
        plan* floorPlan = document.getFloorPlan(floor);
        if (floorPlan == nullptr) {
            continue;
        }
        picture& pic = floorPlan->getPicture();
        // The planes are listed first, because adding soffits changes the object list being
        // walked.
        std::vector<Roof*> planes;
        SparsePtrArray<lobject*>& objects = pic.getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* plane = dynamic_cast<Roof*>(objects.getAt(i));
            if (plane != nullptr && !plane->isSoffit() && !plane->isContained()) {
                planes.push_back(plane);
            }
        }
        for (Roof* plane : planes) {
            for (int32_t slot = 0; slot < Roof::kSoffitSlots; ++slot) {
                Roof* soffit = plane->getSoffit(slot);
                // A soffit that already stands in a picture is passed over, so running this again
                // adds nothing twice.
                if (soffit != nullptr && soffit->getPicture() == nullptr) {
                    // At its stored place, or after the others when that is
                    // taken.
                    pic.addObject(soffit, -1, 1);
                }
            }
        }
    }
}
