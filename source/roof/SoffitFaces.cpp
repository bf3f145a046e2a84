// The soffits of a roof plane in 3D: the soffits cut into pieces, each
// level (a boxed soffit, horizontal under the eave) or sloped (on the
// plane's lowest surface), and the upright faces that close a boxed soffit
// up to the underside of the roof.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "foundation/Vector2.h"
#include "roof/Roof.h"
#include "roof/RoofEdgeGeometry.h"
#include "roof/polygonChords.h"
#include "roof/rCurveData.h"
#include "roof/roofEd.h"
#include "roof/roofParms.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

using roof_edges::unitScale;

namespace {

constexpr double kSfcOverlapEpsilon = 1.0 / 8388608.0; // 2^-23
// Bit 1 of an edge's second flag byte: the edge meets the fascia.
constexpr uint8_t kSfcFasciaEdge = 0x02;
// Bit 3 of an edge's first flag byte: the soffit edge lies along a wall.
constexpr uint8_t kSfcWallEdge = 0x08;
// The soffit material slot of the plane.
constexpr int32_t kSfcSoffitSlot = 10;
// The layer surfaces: the plane itself, the bottom of the rafters, the
// lowest surface.
constexpr int32_t kSfcPlaneLayer = 1;
constexpr int32_t kSfcRafterLayer = 2;
constexpr int32_t kSfcLowestLayer = 3;

double sfc_dot(const Vector2& a, const Vector2& b) { return a.dx * b.dx + a.dy * b.dy; }

// With unit directions the cross product is the sine of the angle between them, so 0.05 lets about
// 2.9 degrees pass. Opposite directions pass as well, which is why callers that care about the way
// add a dot product test.
bool sfc_parallel(const Vector2& a, const Vector2& b, double tolerance)
{
    return std::fabs(a.dx * b.dy - a.dy * b.dx) < tolerance;
}

// Opposite unit directions differ by at least 2 in this sum, so unlike sfc_parallel this tells the
// two ways apart.
bool sfc_sameWay(const Vector2& a, const Vector2& b, double tolerance)
{
    return std::fabs(a.dx - b.dx) + std::fabs(a.dy - b.dy) < tolerance;
}

bool sfc_isFascia(const Line& edge) { return (edge.getEndFlags() & kSfcFasciaEdge) != 0; }

bool sfc_levelFree(const Line& edge)
{
    // An edge whose record is missing or of another type counts as not level.
    const auto* record = dynamic_cast<const roofEd*>(edge.getUtility());
    return record != nullptr && record->getFlag(roofEd::kLevel) != 0;
}

// The drop of a level soffit below the plane at a point: square to the
// plane on planes sized square to it.
double sfc_dropAt(const Roof& plane, double drop, const Location2& at, int32_t layer)
{
    // The factor is the z part of the normal: a drop of 10 where it is 0.8 becomes 8. Without the
    // flag the drop is used as given.
    if ((plane.getRoofFlags() & Roof::kSquareSides) != 0) {
        drop *= plane.getNormalZAt(at, layer, false);
    }
    return drop;
}

} // namespace

double Roof::getLayer3Depth() const
{
    return getLayerOffset(kReferenceSurface, true) - getLayerOffset(kBottomOfCeiling, true);
}

// Among the plane's edges that run with the baseline and have the point within their span, picks
// the one with the smallest sideOf distance that is not negative. The answer is null when none
// qualifies, and callers have to test for it.
Line* Roof::findEdgeAhead(const Location2& point) const
{
    const Vector2 u = mBaseline.getPvector().getDirection(STARTV);
    Line* best = nullptr;
    double nearest = std::numeric_limits<double>::max();
    for (Line* edge : getEdges()) {
        const Vector2 d = edge->getDirection(STARTV);
        if (!sfc_parallel(d, u, 0.05) || sfc_dot(d, u) <= 0.0 || !edge->getPvector().isWithinSpan(point)) {
            continue;
        }
        const double distance = edge->sideOf(point);
        // The small slack keeps a point lying on the edge itself, which rounding may put a hair on
        // the other side.
        if (distance >= -kSfcOverlapEpsilon && distance < nearest) {
            nearest = distance;
            best = edge;
        }
    }
    return best;
}

// Answers a height, not a drop: the plane surface at a chosen point, less the drop there. The
// point comes from the plane edge ahead of the piece, else from the plane edge nearest the piece's
// first edge, else from the plane's lowest edge start, and is handed back in at. When failed is
// set the 0.0 is no height, and callers fall back on mPieceHeight.
double Roof::getSoffitDrop(const Roof& piece, double drop, Location2& at, bool& failed) const
{
    failed = false;
    const double u = unitScale();
    const Vector2 base = mBaseline.getPvector().getDirection(STARTV);
    for (const Line* edge : piece.getEdges()) {
        const Vector2 d = edge->getDirection(STARTV);
        if (edge->getLength() < kSfcOverlapEpsilon || !sfc_parallel(d, base, 0.05) || sfc_dot(d, base) <= 0.0) {
            continue;
        }
        const pvector& segment = edge->getPvector();
        // The edge is probed a little in from each end, away from the corners. With a unit of 1,
        // an edge 10 long is probed 1 from either end, and one 0.5 long at its middle both times.
        Line* a = findEdgeAhead(segment.getPointAlong(std::min(u, segment.getLength() / 2.0), STARTV));
        Line* b = findEdgeAhead(segment.getPointAlong(std::min(u, segment.getLength() / 2.0), ENDV));
        // Of two, the one nearer the baseline.
        Line* ahead = a;
        if (a == nullptr || (b != nullptr && std::fabs(mBaseline.sideOf(b->getPvector().getMidPoint())) <
                                                 std::fabs(mBaseline.sideOf(a->getPvector().getMidPoint())))) {
            ahead = b;
        }
        if (ahead == nullptr) {
            continue;
        }
        // Finding an edge ahead of a probe point is not enough: the two must also share some
        // length, or the height would come from a plane edge that only lies beside the piece.
        if (ahead->getPvector().signedOverlapLength(segment) > 0.0) {
            at = ahead->getPvector().getMidPoint();
            return getSurfaceHeightAt(at, kSfcPlaneLayer, -1) - sfc_dropAt(*this, drop, at, kSfcPlaneLayer);
        }
        // The first edge with a plane edge ahead settles this search. When the two do not overlap,
        // later edges are not tried and the fallbacks below take over.
        break;
    }
    // The plane edge running with the baseline nearest the piece's first
    // edge.
    if (piece.numEdges() > 0) {
        const Location2 mid = piece.getLine(0).getPvector().getMidPoint();
        const Line* nearest = nullptr;
        double best = std::numeric_limits<double>::max();
        for (const Line* edge : getEdges()) {
            const Vector2 d = edge->getDirection(STARTV);
            if (!sfc_parallel(d, base, 0.05) || sfc_dot(d, base) <= 0.0) {
                continue;
            }
            const double distance = std::fabs(edge->sideOf(mid));
            if (distance < best) {
                best = distance;
                nearest = edge;
            }
        }
        if (nearest != nullptr) {
            at = nearest->getPvector().getMidPoint();
            return getSurfaceHeightAt(at, kSfcPlaneLayer, -1) - sfc_dropAt(*this, drop, at, kSfcPlaneLayer);
        }
    }
    // The start of the plane edge lying farthest down the slope, on the
    // baseline or beyond it.
    const Line* lowest = nullptr;
    double farthest = 0.0;
    for (const Line* edge : getEdges()) {
        const double below = -mBaseline.sideOf(edge->getStart());
        // The null test lets the first edge on the baseline in, as its 0 would not beat the
        // starting value of farthest.
        if (below >= 0.0 && (lowest == nullptr || below > farthest)) {
            farthest = below;
            lowest = edge;
        }
    }
    if (lowest != nullptr) {
        at = lowest->getStart();
        return getSurfaceHeightAt(at, kSfcPlaneLayer, -1) - sfc_dropAt(*this, drop, at, kSfcPlaneLayer);
    }
    failed = true;
    return 0.0;
}

// Marks the fascia edges, decides which pieces are level and stores each piece's lowest height. It
// has to run after the cutting, as it judges the final outlines, and before mitreSoffitPiece and
// finishSoffitPiece, which clear or read the fascia mark.
void Roof::classifySoffitPieces(SoffitPieces& pieces) const
{
    const double u = unitScale();
    const pvector& baseline = mBaseline.getPvector();
    const Vector2 base = baseline.getDirection(STARTV);
    // The level-soffit depth is kept in model units.
    const double fine = 1.0;
    for (const std::shared_ptr<Roof>& piece : pieces) {
        if (piece->numEdges() == 0) {
            continue;
        }
        double depth = -32766.0;
        for (const Line* edge : piece->getEdges()) {
            // The depth is the farthest any edge start lies beyond the baseline; a piece wholly on
            // the other side gets a negative depth.
            depth = std::max(depth, -mBaseline.sideOf(edge->getStart()));
        }
        bool fascia = false;
        const Line* alongBaseline = nullptr;
        for (int32_t i = 0; i < piece->numEdges(); ++i) {
            Line& edge = piece->getLine(i);
            const Vector2 d = edge.getDirection(STARTV);
            if (!sfc_parallel(d, base, 0.05)) {
                continue;
            }
            if (alongBaseline == nullptr) {
                alongBaseline = &edge;
            }
            const Location2 mid = edge.getPvector().getMidPoint();
            // The low side of the piece: the plane does not rise to the
            // edge's right.
            const Location3 n = getNormalAt(mid, kSfcPlaneLayer, false);
            if (n.x * d.dy - n.y * d.dx > 1e-5) {
                continue;
            }
            for (const Line* planeEdge : getEdges()) {
                // A soffit edge belongs to a plane edge that runs the same way and lies within a
                // tenth of a unit of it.
                if (!sfc_sameWay(planeEdge->getDirection(STARTV), d, 0.0001) ||
                    std::fabs(planeEdge->sideOf(edge.getStart())) > 0.1 * u) {
                    continue;
                }
                const bool kept = (planeEdge->getLineFlags() & Line::kLineFlag2) != 0;
                // An edge with kLineFlag2 matches whatever the overlap. Any other must share more
                // than half the soffit edge's length: more than 10 for an edge 20 long.
                if (!kept && !(planeEdge->getPvector().signedOverlapLength(edge.getPvector()) > edge.getLength() / 2.0)) {
                    continue;
                }
                if (sfc_levelFree(*planeEdge)) {
                    edge.setEndFlags(uint8_t(edge.getEndFlags() | kSfcFasciaEdge));
                    fascia = true;
                }
                // The first matching plane edge decides, whether or not it carries the level flag,
                // so a later match cannot add the fascia mark.
                break;
            }
        }
        // A fascia edge makes the piece level whatever its depth; the depth tests are for pieces
        // without one. If no test applies, because no edge runs along the baseline or no plane
        // edge lies ahead, the piece keeps the level flag it came with.
        if (fascia) {
            piece->setLevelPiece(true);
        } else if ((mFlags & kRakeContinues) != 0) {
            piece->setLevelPiece(depth < u);
        } else if (alongBaseline != nullptr) {
            if (const Line* ahead = findEdgeAhead(alongBaseline->getPvector().getMidPoint())) {
                // With a level depth of 12, a plane edge 24 from the baseline and a unit of 1, the
                // bound is 37: a piece reaching 30 is level, one reaching 40 is sloped.
                const double bound = mLevelSoffitDepth * fine +
                                     std::fabs(mBaseline.sideOf(ahead->getPvector().getMidPoint())) + u;
                piece->setLevelPiece(depth < bound);
            }
        }
        Location2 lowest;
        // Stored for level pieces too, because getSoffitPlane and makeSoffitEdgeFace use it when
        // getSoffitDrop fails.
        piece->mPieceHeight = getLowestHeightOver(*piece, lowest);
    }
}

// Extends the edge past its start (end 0) or its end (end 1) and finds the nearest outline edge it
// runs into. The hit may be written even when the answer is null, so it counts only with a
// returned edge.
Line* Roof::findExtensionHit(const roofParms& defaults, const Roof& piece, const Line& edge, int end,
                             Location2& hit) const
{
    const double u = unitScale();
    // The roof defaults keep their lengths in integer length steps.
    const double reach = std::max(18.0 * u, double(defaults.getLength(1)) * gFineIncrement);
    const pvector line = edge.getPvector();
    const Location2 from = line.getEndPoint(end == 0 ? STARTV : ENDV);
    const Vector2 d = end == 0 ? line.getDirection(ENDV) : line.getDirection(STARTV);
    Line* best = nullptr;
    double nearest = 32766.0;
    // The other loops are searched too, so that an edge of one standing in the way is found first;
    // splitSoffitPiece then gives up that extension instead of cutting through it.
    for (const polyLineS* loop = &piece; loop != nullptr; loop = loop->getNextLoop()) {
        for (Line* other : loop->getEdges()) {
            if (other == &edge) {
                continue;
            }
            bool parallel = false;
            const Location2 x = line.intersect(other->getPvector(), parallel, 0.01);
            if (parallel || !other->getPvector().isWithinSpan(x)) {
                continue;
            }
            const double beyond = (x.x - from.x) * d.dx + (x.y - from.y) * d.dy;
            // Crossings within one unit of the corner are passed over, which leaves out the
            // neighbour that meets the edge there and avoids slivers.
            if (beyond > u && beyond < nearest) {
                nearest = beyond;
                best = other;
                hit = x;
            }
        }
    }
    return best != nullptr && nearest <= 4.01 * reach ? best : nullptr;
}

// Makes one cut at most, from an inward corner along the extension of an edge parallel to the
// baseline. The piece itself shrinks and the part cut off is returned, so the caller repeats the
// call until it gets null.
std::shared_ptr<Roof> Roof::splitSoffitPiece(const roofParms& defaults, Roof& piece, bool simplify) const
{
    const double u = unitScale();
    const Vector2 base = mBaseline.getPvector().getDirection(STARTV);
    const int32_t n = piece.numEdges();
    for (int32_t i = 0; i < n; ++i) {
        const Line& edge = piece.getLine(i);
        const Vector2 d = edge.getDirection(STARTV);
        if (!sfc_parallel(d, base, 0.05) || (edge.getEndFlags() & 0x01) != 0) {
            continue;
        }
        for (const int end : {0, 1}) {
            // A re-entrant corner: the area lies on the edges' right, so the
            // outline turns left there.
            const Line& neighbour = piece.getLine(end == 0 ? (i + n - 1) % n : (i + 1) % n);
            const Vector2 before = end == 0 ? neighbour.getDirection(STARTV) : d;
            const Vector2 after = end == 0 ? d : neighbour.getDirection(STARTV);
            // The cross product is positive for a left turn: going (1, 0) and then (0, 1) gives 1,
            // while an ordinary corner, (1, 0) and then (0, -1), gives -1 and is skipped.
            if (!(before.dx * after.dy - before.dy * after.dx > 1e-9)) {
                continue;
            }
            Location2 hit;
            Line* far = findExtensionHit(defaults, piece, edge, end, hit);
            if (far == nullptr || far->getOwnerPolyLine() != &piece) {
                continue;
            }
            // The far edge is split where the extension meets it; the chord
            // runs between the corner and that point.
            Line* rest = hit.distanceTo(far->getStart()) > 1e-9 && hit.distanceTo(far->getEndPoint(ENDV)) > 1e-9
                             ? far->splitLineAt(hit)
                             : nullptr;
            // The edges are read afresh because splitting the far edge may have added one and
            // shifted the indexes. Adding size - 1 before the modulo wraps the first edge to the
            // last: with 4 edges, index 0 gives 3.
            const auto edgeBefore = [&piece](const Line* line) -> Line& {
                const std::vector<Line*> edges = piece.getEdges();
                const auto at = std::find(edges.begin(), edges.end(), line);
                return *edges[(size_t(at - edges.begin()) + edges.size() - 1) % edges.size()];
            };
            // The chord is given by edges that end at its two points. After a split, or when the
            // hit is at the far edge's end, that is the far edge itself; when the hit is at its
            // start, it is the edge before.
            Line* reaching = rest != nullptr || hit.distanceTo(far->getEndPoint(ENDV)) <= 1e-9 ? far : &edgeBefore(far);
            Line& corner = end == 0 ? edgeBefore(&edge) : const_cast<Line&>(edge);
            // The order of the two edges differs by end so that the chord from the first one's end
            // to the second one's runs the same way as the extended edge in both cases.
            std::unique_ptr<polyLineS> cut(end == 0 ? splitPolygonAlongChord(*reaching, corner, true, false)
                                                    : splitPolygonAlongChord(corner, *reaching, true, false));
            auto* off = dynamic_cast<Roof*>(cut.get());
            if (off == nullptr) {
                continue;
            }
            // Ownership passes to the shared pointer only once the cast has succeeded; otherwise
            // the unique pointer deletes the part.
            cut.release();
            std::shared_ptr<Roof> result(off);
            if (simplify) {
                result->removeRedundantEdges(u, 0.0001, 0.0);
                piece.removeRedundantEdges(u, 0.0001, 0.0);
            }
            // Both outlines have changed, so cached values are dropped before the area is read.
            piece.clearCache();
            result->clearCache();
            // A cut that leaves no area here or fewer than three edges there answers null, which
            // also ends the caller's loop for this piece.
            if (!(piece.getSignedArea() > 0.0) || result->numEdges() < 3) {
                return nullptr;
            }
            result->setSoffit(true);
            result->copyBaselineFrom(*this);
            return result;
        }
    }
    return nullptr;
}

// Works in a fixed order: copy the soffits, cut them at inward corners, cut level ones across,
// classify, then mitre and finish. The pieces are copies, so the plane's own soffits stay whole.
// The stretches where strips were taken go into ranges, for makeSoffitEdgeFace to leave out.
void Roof::buildSoffitPieces(SoffitPieces& pieces, const roofParms& defaults, bool split, RangeList* ranges)
{
    // The walk stops at the first empty slot, so soffits have to fill the slots without gaps.
    for (int32_t slot = 0; slot < kSoffitSlots && getSoffit(slot) != nullptr; ++slot) {
        const size_t first = pieces.size();
        auto piece = std::make_shared<Roof>(*getSoffit(slot), true);
        piece->setSoffit(true);
        piece->copyBaselineFrom(*this);
        pieces.push_back(std::move(piece));
        if (!split && (mFlags & kLevelSoffits) == 0) {
            continue;
        }
        // Every piece of this soffit, those cut off included, is cut while
        // it can be.
        for (size_t k = first; k < pieces.size() && pieces.size() < first + 64; ++k) {
            while (std::shared_ptr<Roof> off = splitSoffitPiece(defaults, *pieces[k], split)) {
                pieces.push_back(std::move(off));
                if (pieces.size() >= first + 64) {
                    break;
                }
            }
        }
    }
    // A level soffit as deep as the plane asks is cut across there.
    if ((mFlags & kLevelSoffits) != 0 && mLevelSoffitDepth > 0) {
        // The count is taken first so that parts cut off here are not cut across again.
        const size_t present = pieces.size();
        for (size_t k = 0; k < present; ++k) {
            if (std::shared_ptr<Roof> off = cutSoffitAcross(double(mLevelSoffitDepth), *pieces[k])) {
                pieces.push_back(std::move(off));
            }
        }
    }
    classifySoffitPieces(pieces);
    std::erase_if(pieces, [](const std::shared_ptr<Roof>& piece) { return piece->numEdges() == 0; });
    // Each piece is finished; strips it gives are appended and finished
    // no further.
    RangeList own;
    RangeList& stretches = ranges != nullptr ? *ranges : own;
    // The count is fixed before the loop because finishSoffitPiece appends its strips to the same
    // list.
    const size_t count = pieces.size();
    for (size_t k = 0; k < count; ++k) {
        // The mitre comes first: it moves edges that meet another plane's soffit and clears their
        // fascia mark, so finishing gives them no strip.
        mitreSoffitPiece(*pieces[k]);
        finishSoffitPiece(*pieces[k], pieces, stretches);
    }
    // Finishing can empty a piece or use up its area, so the list is swept once more. The negated
    // test also drops an area that is not a number.
    std::erase_if(pieces, [](const std::shared_ptr<Roof>& piece) {
        return piece->numEdges() < 3 || !(piece->getSignedArea() > 0.0);
    });
}

// Solves the plane equation for z. With normal (0.6, 0, 0.8) through (0, 0, 100), x = 4 gives 100
// - 2.4 / 0.8 = 97. An upright plane has no single height there, so the point's own height is
// returned instead of dividing by nearly zero.
double Roof::SoffitPlane::heightAt(double x, double y) const
{
    if (std::fabs(normal[2]) < 1e-12) {
        return point[2];
    }
    return point[2] - (normal[0] * (x - point[0]) + normal[1] * (y - point[1])) / normal[2];
}

// Gives the plane a piece's face lies in: flat for a strip, flat at the dropped height for a level
// piece, otherwise along the lowest surface.
Roof::SoffitPlane Roof::getSoffitPlane(const Roof& piece, const RangeList&) const
{
    SoffitPlane plane;
    const Location2 q = piece.getPosition();
    if (piece.isStripPiece()) {
        // A strip stands at the height the strip width query gave it.
        plane.point = {q.x, q.y, piece.mPieceHeight};
        plane.normal = {0.0, 0.0, 1.0};
        return plane;
    }
    // The level flag alone is not enough. On a plane without kLevelSoffits a level piece still
    // follows the lowest surface, and only the strips taken from it are flat.
    if ((mFlags & kLevelSoffits) != 0 && piece.isLevelPiece()) {
        Location2 at;
        bool failed = false;
        double b = getSoffitDrop(piece, mSoffitDrop, at, failed);
        if (failed) {
            b = piece.mPieceHeight - sfc_dropAt(*this, mSoffitDrop, q, kSfcLowestLayer);
        }
        plane.point = {q.x, q.y, b};
        plane.normal = {0.0, 0.0, 1.0};
        return plane;
    }
    // The normal is taken at one position, so the whole face lies in the plane touching the
    // surface there.
    const Location3 n = getNormalAt(q, kSfcLowestLayer, false);
    plane.point = {q.x, q.y, getSurfaceHeightAt(q, kSfcLowestLayer, -1)};
    plane.normal = {n.x, n.y, n.z};
    return plane;
}

int32_t Roof::addSoffitSurfaceFace(plan3D& model, const Roof& piece, const RangeList& ranges)
{
    const SoffitPlane plane = getSoffitPlane(piece, ranges);
    const int16_t material = getSlotMaterialNumber(getPlanDefaults(), kSfcSoffitSlot, true);
    return addLiftedFaces(
        model, piece, [&plane](double x, double y) { return plane.heightAt(x, y); }, false, kFaceKindSoffit,
        kSfcLowestLayer, material);
}

// Gives the four corners of an upright face on one edge, the lower two first, or an empty list
// when there is nothing to close. The piece is not changed; s is a copy that the ranges shorten.
std::vector<Location3> Roof::makeSoffitEdgeFace(const Roof& piece, int32_t edge, const RangeList& ranges) const
{
    const double u = unitScale();
    std::vector<Location3> corners;
    if (edge < 0 || edge >= piece.numEdges()) {
        return corners;
    }
    const Line& line = piece.getLine(edge);
    pvector s = line.getPvector();
    // Stretches covered by a range segment get no face.
    for (const pvector& range : ranges) {
        // Built anew for each range, as an earlier one may have shortened s. Only ranges on the
        // same line and running the same way count.
        const Line along(s);
        if (std::fabs(along.sideOf(range.getStart())) > 0.01 * u ||
            !sfc_parallel(range.getDirection(STARTV), s.getDirection(STARTV), 0.0001) ||
            sfc_dot(range.getDirection(STARTV), s.getDirection(STARTV)) < 0.0) {
            continue;
        }
        bool none = false;
        const pvector overlap = s.overlapWith(range, none);
        if (none) {
            continue;
        }
        const Location2 mid = overlap.getMidPoint();
        // What remains has to stay one segment, so the end nearer the overlap moves to its far
        // side. With s from 0 to 10, an overlap from 0 to 3 leaves 3 to 10, and one from 4 to 5
        // leaves 5 to 10.
        const bool startNearer = mid.distanceTo(s.getStart()) < mid.distanceTo(s.getEndPoint(ENDV));
        if (startNearer) {
            s.setEndPoint(STARTV, overlap.getEndPoint(ENDV));
        } else {
            s.setEndPoint(ENDV, overlap.getStart());
        }
    }
    if (s.getLength() < 0.01 * u) {
        return corners;
    }
    const Location2 a = s.getStart();
    const Location2 e = s.getEndPoint(ENDV);
    // Both heights are read at the start and used for both ends, so the face is a level rectangle.
    // This suits the edges addSoffitEdgeFaces passes, which run parallel to the baseline.
    const double z3 = getSurfaceHeightAt(a, kSfcLowestLayer, -1);
    const double z2 = getSurfaceHeightAt(a, kSfcRafterLayer, -1);
    const bool level = (mFlags & kLevelSoffits) != 0;
    const bool cut = isChordEdge(line);
    double c = z3;
    if (level) {
        Location2 at;
        bool failed = false;
        c = getSoffitDrop(piece, mSoffitDrop, at, failed);
        if (failed) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "!errorFlag");
            // The height the level face itself falls back on, never the
            // ground.
            const Location2 q = piece.getPosition();
            c = piece.mPieceHeight - sfc_dropAt(*this, mSoffitDrop, q, kSfcLowestLayer);
        }
    }
    // An edge made by a cut lies inside the soffit, and without level soffits there is no step in
    // height to close there.
    if (cut && !level) {
        return corners;
    }
    // The top is the lowest surface at a cut and the rafter bottom elsewhere. With rafter bottom
    // 100, lowest surface 98 and level soffit 92, a cut edge gets 92 to 98 and another edge 92 to
    // 100. b has to be set before c is lowered, so that the two are the larger and smaller of the
    // same pair.
    double b = cut ? z3 : std::max(z2, c);
    if (!cut) {
        c = std::min(z2, c);
    }
    double lowest = -std::numeric_limits<double>::max();
    // On a curved plane neither end of the face may go below this limit. A face wholly under it
    // shrinks to no height and is dropped by the next test.
    if (mCurveData && mCurveData->getNumSeg() > 0) {
        lowest = getCurveLowestHeight(kSfcLowestLayer) - getLayer3Depth();
    }
    b = std::max(b, lowest);
    c = std::max(c, lowest);
    if (b - c <= 0.02 * u) {
        return corners;
    }
    corners = {{a.x, a.y, c}, {e.x, e.y, c}, {e.x, e.y, b}, {a.x, a.y, b}};
    return corners;
}

// Closes a level piece on its edges that run against the baseline, where they lie along a wall or,
// with level soffits, where a cut was made. Strips and sloped pieces get no upright faces.
int32_t Roof::addSoffitEdgeFaces(plan3D& model, const Roof& piece, const RangeList& ranges)
{
    if (!piece.isLevelPiece() || piece.isStripPiece()) {
        return 0;
    }
    const Vector2 base = mBaseline.getPvector().getDirection(STARTV);
    const bool level = (mFlags & kLevelSoffits) != 0;
    const int16_t material = getSlotMaterialNumber(getPlanDefaults(), kSfcSoffitSlot, true);
    int32_t built = 0;
    for (int32_t i = 0; i < piece.numEdges(); ++i) {
        const Line& edge = piece.getLine(i);
        const Vector2 d = edge.getDirection(STARTV);
        // The tolerance is far tighter here than in the searches, since makeSoffitEdgeFace takes
        // one height for the whole edge.
        if (!sfc_parallel(d, base, 0.0001) || sfc_dot(d, base) >= 0.0) {
            continue;
        }
        if ((edge.getLineFlags() & kSfcWallEdge) == 0 && !(level && isChordEdge(edge))) {
            continue;
        }
        const std::vector<Location3> corners = makeSoffitEdgeFace(piece, i, ranges);
        if (corners.empty()) {
            continue;
        }
        Face* face = model.addPolygonFace(corners.data(), nullptr, 4, false, -1,
                                          level ? kFaceKindSoffit : kFaceKindFascia, 0, this, false);
        // When the model gives no face the remaining edges are skipped, and the answer counts only
        // the faces made.
        if (face == nullptr) {
            break;
        }
        face->mLayerIndex = static_cast<int16_t>(kSfcLowestLayer);
        face->mMaterialIndex = material;
        ++built;
    }
    return built;
}

// The pieces have to be built first, because that is what fills the ranges the edge faces are
// trimmed by. The answer is the number of surface and edge faces together.
int32_t Roof::buildSoffitFaces(plan3D& model, SoffitPieces& pieces, const roofParms& defaults)
{
    RangeList ranges;
    buildSoffitPieces(pieces, defaults, true, &ranges);
    int32_t built = 0;
    for (const std::shared_ptr<Roof>& piece : pieces) {
        built += addSoffitSurfaceFace(model, *piece, ranges);
    }
    for (const std::shared_ptr<Roof>& piece : pieces) {
        built += addSoffitEdgeFaces(model, *piece, ranges);
    }
    return built;
}

// Cuts a piece along a line parallel to the baseline, the given depth beyond the plane edge ahead.
// The piece keeps one part and the other is returned; null means no cut was made. At most one cut
// is made in a call.
std::shared_ptr<Roof> Roof::cutSoffitAcross(double depth, Roof& piece) const
{
    const double u = unitScale();
    const pvector& base = mBaseline.getPvector();
    const Vector2 d = base.getDirection(STARTV);
    const Location2 origin = base.getStart();
    // Distances across the baseline, positive on its right (dy, -dx).
    const auto across = [&](const Location2& p) { return (p.x - origin.x) * d.dy - (p.y - origin.y) * d.dx; };
    if (!(depth > 0.0)) {
        return nullptr;
    }
    const Line* ahead = nullptr;
    for (const Line* edge : piece.getEdges()) {
        if (sfc_parallel(edge->getDirection(STARTV), d, 0.05) && sfc_dot(edge->getDirection(STARTV), d) > 0.0) {
            ahead = findEdgeAhead(edge->getPvector().getMidPoint());
            if (ahead != nullptr) {
                break;
            }
        }
    }
    double shift = 0.0;
    if (ahead != nullptr) {
        // The depth counts length steps, which gFineIncrement turns into model units. With no
        // plane edge ahead, a plane with kRakeContinues is cut on the baseline itself, at shift 0,
        // and any other is left alone.
        shift = across(ahead->getPvector().getMidPoint()) + depth * gFineIncrement;
    } else if ((mFlags & kRakeContinues) == 0) {
        return nullptr;
    }
    const Location2 start(origin.x + d.dy * shift, origin.y - d.dx * shift);
    // The minimum length of 1 keeps the line usable when the baseline is very short; its direction
    // is what matters for the crossing.
    const pvector line(start, Vector2(d.dx, d.dy, std::max(base.getLength(), 1.0)));
    for (int32_t q = 0; q < numEdges(); ++q) {
        if (isEdgeSlotEmpty(q)) {
            continue;
        }
        const Line& edge = getLine(q);
        const auto* record = dynamic_cast<const roofEd*>(edge.getUtility());
        // Only plane edges that are not level, and are either free or have along lines, can carry
        // the cut; one without a roofEd record is passed over.
        if (record == nullptr || record->getFlag(roofEd::kLevel) != 0 ||
            (record->getFlag(roofEd::kFree) == 0 && record->getAlongLines().empty())) {
            continue;
        }
        const Vector2 qd = edge.getDirection(STARTV);
        for (int32_t t = 0; t < piece.numEdges(); ++t) {
            if (piece.isEdgeSlotEmpty(t)) {
                continue;
            }
            const Line& side = piece.getLine(t);
            if (!sfc_sameWay(side.getDirection(STARTV), qd, 0.0001) || std::fabs(side.sideOf(edge.getStart())) > 0.1 * u) {
                continue;
            }
            bool parallel = false;
            const Location2 x = line.intersect(side.getPvector(), parallel, 0.01);
            if (parallel) {
                continue;
            }
            const double along = (x.x - side.getStart().x) * side.getDirection(STARTV).dx +
                                 (x.y - side.getStart().y) * side.getDirection(STARTV).dy;
            // The crossing has to lie more than a unit inside both ends, so no sliver is cut off:
            // on a side 10 long with a unit of 1, a crossing at 5 is taken and one at 0.5 is not.
            if (!(along > u && along < side.getLength() - u)) {
                continue;
            }
            std::unique_ptr<polyLineS> cut(cutPolygonAlongLine(piece, line, &x, true, 0.0));
            // If no Roof comes back, the unique pointer disposes of whatever did and the next side
            // is tried.
            if (auto* off = dynamic_cast<Roof*>(cut.get())) {
                cut.release();
                off->setSoffit(true);
                return std::shared_ptr<Roof>(off);
            }
        }
    }
    return nullptr;
}
