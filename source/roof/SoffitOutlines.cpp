// The soffits of one roof plane: its plan outline less the building under
// it, with the overhang above lower planes added back, cleaned, kept where
// it touches an eave or a rake, the four largest stored as the soffits.
#include "roof/SoffitOutlines.h"

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/PolyLineServices.h"
#include "cad/PolygonBoolean.h"
#include "cad/PolygonMergeWalk.h"
#include "cad/picture.h"
#include "cad/polyLineSplit.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/Vector2.h"
#include "roof/Roof.h"
#include "roof/RoofPlanes.h"
#include "roof/RoofAreas.h"
#include "roof/RoofEdgeGeometry.h"
#include "roof/roofEd.h"
#include "roof/roofParms.h"

using roof_edges::unitScale;

namespace {

constexpr double kSolOverlapEpsilon = 1.0 / 8388608.0; // 2^-23
// Bit 3 of an edge's first flag byte: the soffit edge lies along a wall.
constexpr uint8_t kSolWallEdge = 0x08;
constexpr int32_t kSolNoFloorPlanMessage = 314007643;
constexpr int32_t kSolNotAPlaneMessage = 314008843;
// Bit 19 of the roof defaults: every footprint cuts every plane.
constexpr uint32_t kSolCutByEveryFootprint = 0x80000;

double sol_dot(const Vector2& a, const Vector2& b) { return a.dx * b.dx + a.dy * b.dy; }

bool sol_sameWay(const Line& a, const Line& b, double tolerance)
{
    const Vector2 u = a.getDirection(STARTV);
    const Vector2 v = b.getDirection(STARTV);
    return std::fabs(u.dx - v.dx) + std::fabs(u.dy - v.dy) < tolerance;
}

const roofEd* sol_recordOf(const Line& edge) { return dynamic_cast<const roofEd*>(edge.getUtility()); }

bool sol_edgeFlag(const Line& edge, roofEd::Flag flag)
{
    const roofEd* record = sol_recordOf(edge);
    return record != nullptr && record->getFlag(flag) != 0;
}

// A soffit copy of the outline, with its loops.
Roof* sol_soffitCopy(const Roof& outline)
{
    auto* copy = new Roof(outline, true);
    for (polyLineS* loop = copy; loop != nullptr; loop = loop->getNextLoop()) {
        if (auto* plane = dynamic_cast<Roof*>(loop)) {
            plane->setSoffit(true);
        }
    }
    return copy;
}

// The outline of a polyline (with its loops) as a soffit like the given
// one.
Roof* sol_asSoffit(const polyLine& result, const Roof& like)
{
    auto* outer = new Roof(like, false);
    outer->deleteAllEdges();
    outer->setSoffit(true);
    for (const Line* edge : result.getEdges()) {
        outer->appendEdge(edge->copyLine());
    }
    outer->setClosed(true);
    for (const polyLineS* loop = result.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        auto* hole = new Roof(like, false);
        hole->deleteAllEdges();
        hole->setSoffit(true);
        for (const Line* edge : loop->getEdges()) {
            hole->appendEdge(edge->copyLine());
        }
        hole->setClosed(true);
        if (!outer->addContained(hole, true)) {
            delete hole;
        }
    }
    outer->recalculate();
    return outer;
}

// Takes a boolean's results as soffits like the given one; a result that
// is no closed outline is reported by the check and left out.
void sol_takeRoofResults(std::vector<polyLine*>& results, const Roof& like, std::vector<Roof*>& into, const char* check)
{
    for (polyLine* result : results) {
        if (auto* plane = dynamic_cast<Roof*>(result)) {
            into.push_back(plane);
            continue;
        }
        if (result != nullptr && result->isClosed()) {
            into.push_back(sol_asSoffit(*result, like));
        } else {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, check);
        }
        delete result;
    }
    results.clear();
}

// Whether the piece has an edge along one of the plane's free edges (an
// eave or a rake); edges along a part-joined edge move out by 6 units.
bool sol_touchesEave(Roof& piece, const Roof& plane)
{
    const double u = unitScale();
    bool touches = false;
    for (int32_t i = 0; i < plane.numEdges(); ++i) {
        const Line& edge = plane.getLine(i);
        const bool free = sol_edgeFlag(edge, roofEd::kFree);
        const bool partial = !free && sol_edgeFlag(edge, roofEd::kPartialJoin);
        if (!free && !partial) {
            continue;
        }
        const Location2 mid = edge.getPvector().getMidPoint();
        for (int32_t h = 0; h < piece.numEdges(); ++h) {
            const Line& side = piece.getLine(h);
            if (!sol_sameWay(side, edge, 0.0001) || std::fabs(side.sideOf(mid)) > 0.1 * u ||
                !(edge.getPvector().signedOverlapLength(side.getPvector()) > kSolOverlapEpsilon)) {
                continue;
            }
            if (free) {
                touches = true;
            } else {
                piece.moveEdge(h, 6.0 * u, 2);
            }
        }
    }
    return touches;
}

// A joined mark on a piece edge goes where a plane edge runs against it
// but hardly overlaps it.
void sol_clearStrayJoins(Roof& piece, const Roof& plane)
{
    const double u = unitScale();
    for (int32_t j = 0; j < piece.numEdges(); ++j) {
        Line& edge = piece.getLine(j);
        auto* record = dynamic_cast<roofEd*>(edge.getUtility());
        if (record == nullptr || record->getFlag(roofEd::kJoined) == 0) {
            continue;
        }
        const Vector2 back = edge.getDirection(ENDV);
        for (int32_t k = 0; k < plane.numEdges(); ++k) {
            const Line& other = plane.getLine(k);
            const Vector2 d = other.getDirection(STARTV);
            if (std::fabs(d.dx - back.dx) + std::fabs(d.dy - back.dy) >= 0.0001 ||
                std::fabs(edge.sideOf(other.getPvector().getMidPoint())) > 0.1 * u) {
                continue;
            }
            if (std::fabs(other.getPvector().signedOverlapLength(edge.getPvector())) < 0.1 * u) {
                record->setFlag(roofEd::kJoined, 0);
                break;
            }
        }
    }
}

// The edges of the soffit that lie along an edge of the building's
// footprint stand on a wall: they get the wall mark.
void sol_markEdgesAlongFootprints(Roof& soffit, const soffits::Footprints& footprints)
{
    const double u = unitScale();
    for (polyLineS* loop = &soffit; loop != nullptr; loop = loop->getNextLoop()) {
        for (Line* edge : loop->getEdges()) {
            for (const std::unique_ptr<Roof>& footprint : footprints) {
                bool along = false;
                for (const polyLineS* ring = footprint.get(); ring != nullptr && !along; ring = ring->getNextLoop()) {
                    for (const Line* side : ring->getEdges()) {
                        const Vector2 a = edge->getDirection(STARTV);
                        const Vector2 b = side->getDirection(STARTV);
                        if (std::fabs(a.dx * b.dy - a.dy * b.dx) < 0.0001 &&
                            std::fabs(side->sideOf(edge->getStart())) <= 0.01 * u &&
                            side->getPvector().signedOverlapLength(edge->getPvector()) > kSolOverlapEpsilon) {
                            along = true;
                            break;
                        }
                    }
                }
                if (along) {
                    edge->setLineFlags(uint8_t(edge->getLineFlags() | kSolWallEdge));
                    break;
                }
            }
        }
    }
}

// The outline of another plane where it reaches under this one.
const Roof& sol_outlineOf(const Roof& plane, const soffits::OutlinePairs& pairs)
{
    for (const auto& [owner, outline] : pairs) {
        if (owner == &plane && outline != nullptr) {
            return *outline;
        }
    }
    return plane;
}

// The plan box of the polyline's edges (their ends and position points):
// least x and y, greatest x and y.
std::array<double, 4> sol_box(const polyLine& p)
{
    std::array<double, 4> r{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                            -std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
    for (int32_t i = 0; i < p.numEdges(); ++i) {
        if (p.isEdgeSlotEmpty(i)) {
            continue;
        }
        const Line& edge = p.getLine(i);
        for (const Location2& q : {edge.getStart(), edge.getEndPoint(ENDV), edge.getPosition()}) {
            r[0] = std::min(r[0], q.x);
            r[1] = std::min(r[1], q.y);
            r[2] = std::max(r[2], q.x);
            r[3] = std::max(r[3], q.y);
        }
    }
    return r;
}

} // namespace

namespace soffits {

bool boundsApart(const polyLine& a, const polyLine& b, double margin)
{
    const std::array<double, 4> p = sol_box(a);
    const std::array<double, 4> q = sol_box(b);
    return q[2] + margin < p[0] || p[2] + margin < q[0] || q[3] + margin < p[1] || p[3] + margin < q[1];
}

void removeNullPolygons(std::vector<Roof*>& list)
{
    std::erase(list, nullptr);
}

void openPolygon(const Roof& polygon, double d, std::vector<Roof*>& out)
{
    const double a = polygon.getPerimeter();
    const double b = const_cast<Roof&>(polygon).getSignedArea();
    if (b <= 0.0 || a <= 0.0) {
        return;
    }
    const double w = std::min(d, b / (4.0 * a));
    // Inward by w (the area lies on the edges' right); a part narrower
    // than 2w turns round and goes.
    std::unique_ptr<Roof> inner(sol_soffitCopy(polygon));
    inner->offsetAllEdges(-w, true, false);
    std::vector<std::unique_ptr<polyLineS>> simple;
    if (inner->hasSelfIntersection()) {
        splitIntoSimplePieces(*inner, simple, 0.0);
    } else {
        simple.push_back(std::move(inner));
    }
    for (std::unique_ptr<polyLineS>& piece : simple) {
        if (piece == nullptr || piece->numEdges() < 3 || !(piece->getSignedArea() > 0.0)) {
            continue;
        }
        Roof* opened = sol_asSoffit(*piece, polygon);
        opened->offsetAllEdges(w, true, false);
        opened->clearCache();
        if (opened->getSignedArea() > 0.0) {
            opened->recalculate();
            out.push_back(opened);
        } else {
            delete opened;
        }
    }
}

void addEavePolygon(Roof* p, std::vector<Roof*>& eavePA)
{
    if (p == nullptr) {
        return;
    }
    const double u = unitScale();
    for (size_t i = 0; i < eavePA.size();) {
        Roof* a = eavePA[i];
        if (a == nullptr || boundsApart(*p, *a, u)) {
            ++i;
            continue;
        }
        std::vector<polyLine*> united;
        mergePolyLines(p, a, united, 0);
        if (united.size() == 1) {
            // The union comes back as a plain closed outline: it becomes a
            // soffit piece like the one it grew from.
            std::vector<Roof*> taken;
            sol_takeRoofResults(united, *p, taken, "orPoly");
            if (taken.size() != 1) {
                for (Roof* piece : taken) {
                    delete piece;
                }
                break;
            }
            Roof* merged = taken[0];
            delete a;
            eavePA.erase(eavePA.begin() + std::ptrdiff_t(i));
            delete p;
            p = merged;
            p->setSoffit(true);
            i = 0;
            continue;
        }
        for (polyLine* piece : united) {
            delete piece;
        }
        ++i;
    }
    eavePA.push_back(p);
}

void rotateToBaselineStart(Roof& soffit, const Roof& plane)
{
    const pvector level = plane.getLevelLine();
    const Vector2 d = level.getDirection(STARTV);
    const Location2 origin = level.getStart();
    int32_t best = -1;
    double smallest = 32766.0;
    for (int32_t i = 0; i < soffit.numEdges(); ++i) {
        const Location2 s = soffit.getLine(i).getStart();
        const double along = (s.x - origin.x) * d.dx + (s.y - origin.y) * d.dy;
        if (along < smallest) {
            smallest = along;
            best = i;
        }
    }
    if (best > 0) {
        soffit.rotateToStartAt(best);
    }
    soffit.clearCache();
}

void buildPlaneSoffits(Document& document, Roof& plane, const Footprints& footprints, const OutlinePairs& pairs)
{
    if (!document.hasRoofParms()) {
        return;
    }
    const double u = unitScale();
    const roofParms& defaults = document.getRoofParms();
    plane.deleteAllSoffits();
    const Roof& outline = sol_outlineOf(plane, pairs);
    if (const_cast<Roof&>(outline).getSignedArea() < 0.0) {
        return;
    }

    // Start: the whole outline.
    std::vector<Roof*> eavePA;
    Roof* start = sol_soffitCopy(outline);
    start->removeZeroLengthEdges();
    eavePA.push_back(start);
    double topZ = -32766.0;
    for (int32_t i = 0; i < plane.numEdges(); ++i) {
        const Location2 s = plane.getLine(i).getStart();
        topZ = std::max(topZ, plane.getSurfaceHeightAt(s, Roof::kReferenceSurface, -1));
    }

    // The building cuts away what lies over it.
    const bool everyFootprint = (defaults.getFlagWord() & kSolCutByEveryFootprint) != 0 || plane.getParentDormer() != nullptr;
    for (const std::unique_ptr<Roof>& footprint : footprints) {
        if (footprint->getBaseHeight() > topZ + u && !everyFootprint) {
            continue;
        }
        const size_t present = eavePA.size();
        for (size_t e = 0; e < present; ++e) {
            Roof* entry = eavePA[e];
            if (entry == nullptr) {
                continue;
            }
            if (boundsApart(*entry, *footprint, u)) {
                continue;
            }
            std::vector<polyLine*> results;
            subtractPolyLine(*entry, footprint.get(), results, 0.0);
            std::vector<Roof*> pieces;
            sol_takeRoofResults(results, *entry, pieces, "eavePA[startLoopSize + i]");
            for (Roof* piece : pieces) {
                openPolygon(*piece, 0.1 * u, eavePA);
                delete piece;
            }
            if (!pieces.empty() || containsPolyLine(*footprint, *entry, true)) {
                delete entry;
                eavePA[e] = nullptr;
            }
        }
        for (Roof*& entry : eavePA) {
            if (entry == nullptr) {
                continue;
            }
            entry->removeRedundantEdges(0.1 * u, 0.0001, 0.0);
            if (entry->numEdges() < 2) {
                delete entry;
                entry = nullptr;
            }
        }
        removeNullPolygons(eavePA);
    }

    // Added back: the overhang above lower planes.
    // The planes whose boxes come within a unit of the outline's, in the
    // document's order.
    std::vector<Roof*> others;
    {
        const std::array<double, 4> b = sol_box(outline);
        BoundingBox box;
        box.minX = b[0] - u;
        box.minY = b[1] - u;
        box.maxX = b[2] + u;
        box.maxY = b[3] + u;
        collectRoofPlanesNear(document, box, others);
    }
    for (Roof* other : others) {
        if (other == &plane || other->isContained() || (other->getRoofFlags() & kNoSoffitFlags) != 0 ||
            other->isSoffit()) {
            continue;
        }
        // Planes far apart are passed over before anything is copied.
        const Roof& otherOutline = sol_outlineOf(*other, pairs);
        if (boundsApart(outline, otherOutline, u)) {
            continue;
        }
        std::unique_ptr<Roof> cover(sol_soffitCopy(otherOutline));
        std::vector<polyLine*> results;
        std::unique_ptr<Roof> work(sol_soffitCopy(outline));
        mergePolyLines(work.get(), cover.get(), results, 1);
        std::vector<Roof*> pieces;
        sol_takeRoofResults(results, *work, pieces, "andPolyRoofPlane");
        const double area = work->getSignedArea();
        for (Roof* piece : pieces) {
            piece->setSoffit(true);
            const double own = piece->getSignedArea();
            const double perimeter = piece->getPerimeter();
            bool keep = perimeter > 0.0 && own / perimeter >= 0.05 * u && own <= area + 0.01 * u * u;
            if (keep) {
                piece->removeRedundantEdges(0.1 * u, 0.0001, 0.0);
                piece->recalculate();
                const Location2 r = piece->getPosition();
                keep = plane.getSurfaceHeightAt(r, Roof::kReferenceSurface, -1) >
                       other->getSurfaceHeightAt(r, Roof::kReferenceSurface, -1);
            }
            if (keep) {
                addEavePolygon(piece, eavePA);
            } else {
                delete piece;
            }
        }
    }

    // Cleaned, and kept where they touch an eave or a rake.
    const size_t present = eavePA.size();
    for (size_t e = 0; e < present; ++e) {
        std::vector<Roof*> opened;
        openPolygon(*eavePA[e], 0.1 * u, opened);
        delete eavePA[e];
        eavePA[e] = opened.empty() ? nullptr : opened[0];
        for (size_t k = 1; k < opened.size(); ++k) {
            eavePA.push_back(opened[k]);
        }
    }
    removeNullPolygons(eavePA);
    for (Roof*& entry : eavePA) {
        removeShortJogs(*entry, 0.49 * u);
        if (!sol_touchesEave(*entry, plane)) {
            delete entry;
            entry = nullptr;
            continue;
        }
        entry->clearCache();
        sol_clearStrayJoins(*entry, plane);
    }
    removeNullPolygons(eavePA);

    // The four largest become the plane's soffits.
    picture* home = roof_edges::homePicture(document, plane);
    if (home == nullptr) {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kSolNoFloorPlanMessage);
        for (Roof* entry : eavePA) {
            delete entry;
        }
        return;
    }
    int32_t slot = 0;
    while (slot < Roof::kSoffitSlots) {
        size_t best = eavePA.size();
        double largest = 0.0;
        for (size_t e = 0; e < eavePA.size(); ++e) {
            const double area = eavePA[e]->getSignedArea();
            if (area > largest) {
                largest = area;
                best = e;
            }
        }
        if (best == eavePA.size()) {
            break;
        }
        Roof* soffit = eavePA[best];
        eavePA.erase(eavePA.begin() + std::ptrdiff_t(best));
        if (soffit->which() != Roof::kWhich) {
            reportInternalErrorCode(__FILE_NAME__, __LINE__, kSolNotAPlaneMessage);
            delete soffit;
            continue;
        }
        sol_markEdgesAlongFootprints(*soffit, footprints);
        soffit->removeRedundantEdges(0.1 * u, 0.0001, 0.0);
        if (soffit->numEdges() < 3) {
            delete soffit;
            continue;
        }
        plane.addGableCornerEdge(eavePA);
        for (polyLineS* loop = soffit; loop != nullptr; loop = loop->getNextLoop()) {
            for (Line* edge : loop->getEdges()) {
                Roof::setRoofSurface(*edge);
                if (auto* record = dynamic_cast<roofEd*>(edge->getUtility())) {
                    record->setLowerOffset(0.0);
                }
            }
            if (auto* hole = dynamic_cast<Roof*>(loop)) {
                hole->setSoffit(true);
            }
        }
        soffit->copyBaselineFrom(plane);
        soffit->recalculate();
        rotateToBaselineStart(*soffit, plane);
        home->addObject(soffit, -1, 1);
        plane.setSoffitAt(slot, soffit);
        ++slot;
    }
    for (Roof* entry : eavePA) {
        delete entry;
    }
}

namespace {

double sol_cross(const Vector2& a, const Vector2& b) { return a.dx * b.dy - a.dy * b.dx; }

bool sol_sameDirection(const Vector2& a, const Vector2& b, double tolerance)
{
    return std::fabs(a.dx - b.dx) + std::fabs(a.dy - b.dy) < tolerance;
}

// The soffit carried out over the lower plane: its edge w replaced by the
// stretch of the cut line between its neighbours' lines, the edges between
// w and q on the side away from a left out.
Roof* sol_carriedOut(const Roof& soffit, int32_t w, int32_t a, int32_t q, const Location2& atA, const Location2& atQ)
{
    const int32_t n = soffit.numEdges();
    const bool aAfter = a == (w + 1) % n;
    std::vector<Location2> corners;
    if (aAfter) {
        // q ... (deleted) ... w a ...: q ends at atQ, the cut runs to atA,
        // a starts there, and the chain goes on round to q.
        for (int32_t k = a; k != q; k = (k + 1) % n) {
            corners.push_back(k == a ? atA : soffit.getLine(k).getStart());
        }
        corners.push_back(soffit.getLine(q).getStart());
        corners.push_back(atQ);
    } else {
        // ... a w ... (deleted) ... q ...: a ends at atA, the cut runs to
        // atQ, q starts there.
        corners.push_back(atQ);
        for (int32_t k = (q + 1) % n; k != (a + 1) % n; k = (k + 1) % n) {
            corners.push_back(soffit.getLine(k).getStart());
        }
        corners.push_back(atA);
    }
    auto* carried = new Roof(soffit, false);
    carried->deleteAllEdges();
    for (size_t k = 0; k < corners.size(); ++k) {
        auto* line = new Line(pvector(corners[k], corners[(k + 1) % corners.size()]));
        Roof::setRoofSurface(*line);
        carried->appendEdge(line);
    }
    carried->setClosed(true);
    carried->setSoffit(true);
    carried->clearCache();
    return carried;
}

// One polygon out of a boolean's results, as a soffit like the given one;
// null (the results deleted) unless there is exactly one.
Roof* sol_single(std::vector<polyLine*>& results, const Roof& like)
{
    std::vector<Roof*> taken;
    sol_takeRoofResults(results, like, taken, "andPolyRoofPlane");
    if (taken.size() == 1) {
        return taken[0];
    }
    for (Roof* r : taken) {
        delete r;
    }
    return nullptr;
}

} // namespace

void trimSoffitsAtLowerPlanes(Document& document, Roof& d)
{
    const double u = unitScale();
    picture* home = roof_edges::homePicture(document, d);
    if (home == nullptr) {
        return;
    }
    const pvector& baseline = d.getBaseline().getPvector();
    const Vector2 base = baseline.getDirection(STARTV);
    const Vector2 up(base.dy, -base.dx, 1.0);
    for (int32_t h = 0; h < d.numEdges(); ++h) {
        const Line& hip = d.getLine(h);
        const Vector2 hd = hip.getDirection(STARTV);
        // An oblique edge, a hip or a valley: planes run round with their
        // area on the edges' right, so both run back along the baseline.
        const double along = -sol_dot(base, hd);
        if (along < 0.1 || along > 0.9) {
            continue;
        }
        // The soffit edge under the hip.
        int32_t k = -1;
        int32_t w = -1;
        for (int32_t slot = 0; slot < Roof::kSoffitSlots && k < 0; ++slot) {
            const Roof* soffit = d.getSoffit(slot);
            for (int32_t i = 0; soffit != nullptr && i < soffit->numEdges(); ++i) {
                const Line& edge = soffit->getLine(i);
                if (sol_sameDirection(edge.getDirection(STARTV), hd, 0.0001) && std::fabs(edge.sideOf(hip.getStart())) <= 0.1 * u &&
                    edge.getLength() - edge.getPvector().signedOverlapLength(hip.getPvector()) < u) {
                    k = slot;
                    w = i;
                    break;
                }
            }
        }
        if (k < 0) {
            continue;
        }
        // The lower end of the hip and the probe beside it.
        const bool lowerAtEnd = sol_dot(hd, up) * hip.getLength() <= 0.0;
        const Location2 lower = hip.getPvector().getEndPoint(lowerAtEnd ? ENDV : STARTV);
        // Two units in along the hip (one unit in puts the probe of a
        // square hip corner right on the neighbour's eave) and one to its
        // left, outside this plane.
        const double inward = lowerAtEnd ? -2.0 * u : 2.0 * u;
        const Location2 probe(lower.x + hd.dx * inward - hd.dy * u, lower.y + hd.dy * inward + hd.dx * u);
        double found = 0.0;
        Roof* lowerPlane = document.findRoofPlane(probe, nullptr, Document::kRoofPlanes | Document::kSurfaceLayer1, found,
                                                  &d, d.getSurfaceHeightAt(probe, Roof::kReferenceSurface, -1) - 3.0 * u);
        if (lowerPlane == nullptr || (d.getRoofFlags() & Roof::kLevelSoffits) != 0 ||
            (lowerPlane->getRoofFlags() & Roof::kLevelSoffits) == 0) {
            continue;
        }
        Roof* nSoffit = nullptr;
        for (int32_t slot = 0; slot < Roof::kSoffitSlots && nSoffit == nullptr; ++slot) {
            Roof* s = lowerPlane->getSoffit(slot);
            if (s != nullptr && s->isInside(probe)) {
                nSoffit = s;
            }
        }
        if (nSoffit == nullptr) {
            continue;
        }
        Roof& soffit = *d.getSoffit(k);
        const int32_t n = soffit.numEdges();
        const int32_t a = lowerAtEnd ? (w + 1) % n : (w + n - 1) % n;
        const int step = lowerAtEnd ? -1 : 1;
        int32_t q = -1;
        const Vector2 back(-base.dx, -base.dy, 1.0);
        for (int32_t j = (w + step + n) % n; j != w; j = (j + step + n) % n) {
            if (sol_sameDirection(soffit.getLine(j).getDirection(STARTV), back, 0.0001)) {
                q = j;
                break;
            }
        }
        if (q < 0 || q == a || !sol_sameDirection(soffit.getLine(a).getDirection(STARTV), base, 0.0001)) {
            continue;
        }
        // The cut line: the lower soffit's baseline run back, 6 units out
        // towards its eave (the run-back line's right is the plane's
        // down-slope side).
        pvector cut = nSoffit->getBaseline().getPvector().getReversed();
        cut.offsetSideways(6.0 * u);
        bool parallel = false;
        const Location2 atA = soffit.getLine(a).getPvector().intersect(cut, parallel, 0.01);
        if (parallel) {
            continue;
        }
        const Location2 atQ = soffit.getLine(q).getPvector().intersect(cut, parallel, 0.01);
        if (parallel) {
            continue;
        }
        std::unique_ptr<Roof> carried(sol_carriedOut(soffit, w, a, q, atA, atQ));
        std::vector<polyLine*> results;
        mergePolyLines(carried.get(), nSoffit, results, 1);
        std::unique_ptr<Roof> overlap(sol_single(results, soffit));
        if (!overlap) {
            continue;
        }
        mergePolyLines(&soffit, overlap.get(), results, 0);
        std::unique_ptr<Roof> united(sol_single(results, soffit));
        if (!united) {
            continue;
        }
        // How far the overlap reaches along the lower plane's level line.
        const pvector level = lowerPlane->getLevelLine();
        const Vector2 ld = level.getDirection(STARTV);
        double low = 1e300, high = -1e300;
        for (const Line* edge : overlap->getEdges()) {
            const Location2 p = edge->getStart();
            const double t = (p.x - level.getStart().x) * ld.dx + (p.y - level.getStart().y) * ld.dy;
            low = std::min(low, t);
            high = std::max(high, t);
        }
        const double extent = high - low;
        const pvector aLine = soffit.getLine(a).getPvector();
        united->removeRedundantEdges(0.0, 0.0001, 0.0);
        for (Line* edge : united->getEdges()) {
            if (sol_sameDirection(edge->getDirection(STARTV), aLine.getDirection(STARTV), 0.01) &&
                std::fabs(Line(aLine).sideOf(edge->getStart())) < 0.01 * u) {
                edge->setLineFlags(uint8_t(edge->getLineFlags() | Line::kLineFlag2));
            }
        }
        Roof* carriedSoffit = united.release();
        carriedSoffit->copyBaselineFrom(d);
        d.setSoffitAt(k, carriedSoffit);
        home->addObject(carriedSoffit, -1, 1);
        // The lower soffit keeps what lies outside the carried one.
        std::vector<polyLine*> rest;
        subtractPolyLine(*nSoffit, carriedSoffit, rest, 0.0);
        std::vector<Roof*> pieces;
        sol_takeRoofResults(rest, *nSoffit, pieces, "orPoly");
        picture* lowerHome = nSoffit->getPicture();
        if (lowerHome != nullptr) {
            lowerHome->removeObject(nSoffit, 0);
        }
        delete nSoffit;
        for (Roof* piece : pieces) {
            int32_t free = -1;
            for (int32_t slot = 0; slot < Roof::kSoffitSlots && free < 0; ++slot) {
                free = lowerPlane->getSoffit(slot) == nullptr ? slot : -1;
            }
            if (!(piece->getSignedArea() > 4.0 * u * u) || free < 0) {
                delete piece;
                continue;
            }
            for (Line* edge : piece->getEdges()) {
                if (sol_sameDirection(edge->getDirection(STARTV), aLine.getDirection(ENDV), 0.0001) &&
                    std::fabs(edge->sideOf(aLine.getStart())) <= 0.1 * u &&
                    edge->getLength() - std::fabs(edge->getPvector().signedOverlapLength(aLine)) < u) {
                    Roof::setRoofSurface(*edge);
                    if (auto* record = dynamic_cast<roofEd*>(edge->getUtility())) {
                        record->setLowerOffset(extent);
                    }
                }
            }
            piece->copyBaselineFrom(*lowerPlane);
            lowerPlane->setSoffitAt(free, piece);
            if (lowerHome != nullptr) {
                lowerHome->addObject(piece, -1, 1);
            }
        }
    }
}

} // namespace soffits

void Roof::addGableCornerEdge(std::vector<Roof*>& eavePA)
{
    if ((mFlags & kRakeContinues) == 0 || numEdges() != 3 || eavePA.size() != 1 || eavePA[0] == nullptr ||
        eavePA[0]->numEdges() != 4) {
        return;
    }
    Roof& entry = *eavePA[0];
    const pvector& baseline = mBaseline.getPvector();
    const Vector2 u = baseline.getDirection(STARTV);
    const double len = baseline.getLength();
    for (int32_t i = 0; i < 4; ++i) {
        const Line& s = entry.getLine(i);
        // The down-slope side of the baseline is its left.
        const Location2 p = s.getStart();
        const double side = (p.x - baseline.getStart().x) * u.dy - (p.y - baseline.getStart().y) * u.dx;
        if (!(side < 0.0)) {
            continue;
        }
        const int32_t previous = (i + 3) % 4;
        const double here = std::fabs(len * sol_dot(u, s.getDirection(STARTV)));
        const double before = std::fabs(len * sol_dot(u, entry.getLine(previous).getDirection(STARTV)));
        if (here > before) {
            entry.insertCornerEdge(previous, 1);
        } else {
            entry.insertCornerEdge(i, 0);
        }
        return;
    }
}

