// Where the planks of a deck go: the outline grown by the overhang, bands
// of border planks along its edges, and rows of planks over the field and
// over each border strip, fitted to the outline.
#include <algorithm>
#include <cmath>
#include <limits>

#include "cad/Line.h"
#include "cad/PolygonBoolean.h"
#include "cad/PolylineCrossings.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/DeckLayout.h"
#include "platform/FramingRoutines.h"
#include "platform/frameBox.h"
#include "platform/platForm.h"

namespace {

constexpr int32_t kMostRowCrossings = 12;

// The loops of a region: the outline and its holes.
std::vector<const polyLine*> regionLoops(const polyLine& region)
{
    std::vector<const polyLine*> loops{&region};
    for (const polyLine* hole = region.getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
        loops.push_back(hole);
    }
    return loops;
}

// How far the region reaches along the direction, both ways, measured from
// the point: the same for every point on a line across the direction.
struct reachAlong {
    double low = 0.0;
    double high = 0.0;
};

reachAlong regionReachAlong(const polyLine& region, const Location2& through, const Vector2& u)
{
    double low = std::numeric_limits<double>::max();
    double high = -low;
    for (const polyLine* loop : regionLoops(region)) {
        for (const Line* edge : loop->getEdges()) {
            if (edge == nullptr) {
                continue;
            }
            for (const Location2& p : {edge->getStart(), edge->getEndPoint(ENDV)}) {
                const double t = (p.x - through.x) * u.dx + (p.y - through.y) * u.dy;
                low = std::min(low, t);
                high = std::max(high, t);
            }
            if (edge->isArc()) {
                const double r = edge->getRadius();
                const Location2 c = static_cast<const cirArc*>(edge)->getCenter();
                const double t = (c.x - through.x) * u.dx + (c.y - through.y) * u.dy;
                low = std::min(low, t - r);
                high = std::max(high, t + r);
            }
        }
    }
    if (!(low <= high)) {
        low = 0.0;
        high = 0.0;
    }
    return {low, high};
}

// A line along the direction through the point that reaches past the whole
// region both ways.
pvector lineAcrossRegion(const reachAlong& reach, const Location2& through, const Vector2& u)
{
    const double margin = gRoundUnitsPerInch;
    const Location2 start(through.x + u.dx * (reach.low - margin), through.y + u.dy * (reach.low - margin));
    return pvector(start, Vector2(u.dx, u.dy, reach.high - reach.low + 2.0 * margin));
}

// The offsets of the outline's corners (of every loop) across the rows, to
// the right of the row line, in ascending order; none when a loop has an
// arc, whose crossings a band without corners does not settle.
std::vector<double> straightOutlineOffsets(const polyLine& outline, const pvector& rowLine)
{
    std::vector<double> offsets;
    for (const polyLine* loop : regionLoops(outline)) {
        for (const Line* edge : loop->getEdges()) {
            if (edge == nullptr) {
                continue;
            }
            if (edge->isArc()) {
                return {};
            }
            offsets.push_back(deckRightOf(rowLine, edge->getStart()));
            offsets.push_back(deckRightOf(rowLine, edge->getEndPoint(ENDV)));
        }
    }
    std::sort(offsets.begin(), offsets.end());
    return offsets;
}

// Where the straight edges of the outline (every loop's) cross the line
// inside, in order along it; false when an edge ends on the line or runs
// along it, which the crossing search decides by rules of its own.
bool interiorCrossings(const polyLine& outline, const pvector& line, std::vector<std::pair<double, const Line*>>& out)
{
    out.clear();
    for (const polyLine* loop : regionLoops(outline)) {
        for (const Line* edge : loop->getEdges()) {
            if (edge == nullptr) {
                continue;
            }
            const Location2 s = edge->getStart();
            const Location2 t = edge->getEndPoint(ENDV);
            const double ds = deckRightOf(line, s);
            const double dt = deckRightOf(line, t);
            if (ds == 0.0 || dt == 0.0) {
                return false;
            }
            if ((ds < 0.0) == (dt < 0.0)) {
                continue;
            }
            const double f = ds / (ds - dt);
            const Location2 at(s.x + (t.x - s.x) * f, s.y + (t.y - s.y) * f);
            out.emplace_back(line.distanceAlong(STARTV, at), edge);
        }
    }
    std::sort(out.begin(), out.end());
    return true;
}

// Whether a row's upper edge line crosses the outline as its lower one does
// (lower holding the lower line's crossings as the search answered them),
// so that the upper line's own search would change nothing the row is built
// from. It does when no outline corner lies within an inch of the band
// between the two lines (every edge crosses both lines or neither, inside,
// away from its ends), both lines meet the same edges in the same order at
// least 0.2 in apart (nothing the search merges or drops as too close), the
// search kept every lower crossing or as many as it keeps, and no segment
// of the lower line is short enough for the row to take the upper line's.
bool upperCrossesAsLower(const polyLine& outline, const std::vector<double>& offsets,
                         const std::vector<mergePoint>& lower, double low, double high, const pvector& lowerLine,
                         const pvector& upperLine)
{
    const double inch = gRoundUnitsPerInch;
    if (offsets.empty() || lower.size() < 2 || lower.size() % 2 != 0) {
        return false;
    }
    const auto corner = std::lower_bound(offsets.begin(), offsets.end(), low - inch);
    if (corner != offsets.end() && *corner <= high + inch) {
        return false;
    }
    for (size_t j = 1; j < lower.size(); j += 2) {
        if (lower[j].position - lower[j - 1].position < 2.0 * inch) {
            return false;
        }
    }
    std::vector<std::pair<double, const Line*>> below;
    std::vector<std::pair<double, const Line*>> above;
    if (!interiorCrossings(outline, lowerLine, below) || !interiorCrossings(outline, upperLine, above) ||
        below.size() != above.size() ||
        lower.size() != std::min(below.size(), size_t(kMostRowCrossings))) {
        return false;
    }
    for (size_t j = 0; j < below.size(); ++j) {
        if (below[j].second != above[j].second) {
            return false;
        }
        if (j > 0 && (!(below[j].first - below[j - 1].first > 0.2 * inch) ||
                      !(above[j].first - above[j - 1].first > 0.2 * inch))) {
            return false;
        }
    }
    return true;
}

void discardPlank(frameBox*& plank)
{
    if (plank != nullptr) {
        deleteFramingMember(plank);
        plank = nullptr;
    }
}

// The piece rips lengthwise along a straight edge that runs inside its
// width; false when the rip leaves nothing worth a plank (deleted).
bool ripAlongEdge(frameBox& piece, const Line& edge, double gap)
{
    const pvector& axis = piece.getAxis();
    const pvector& e = edge.getPvector();
    const double w = piece.getWidth();
    if (!axis.getDirection(STARTV).isParallelTo(e.getDirection(STARTV), 0.01)) {
        return true;
    }
    const double c = deckRightOf(e, axis.getMidPoint());
    if (!(std::fabs(c) < w / 2.0 - gFineIncrement)) {
        return true;
    }
    double kept = c + w / 2.0;
    if (kept < 0.1 * gRoundUnitsPerInch) {
        return false;
    }
    double shift = (w - kept) / 2.0;
    if (kept < 1.5 * gRoundUnitsPerInch) {
        kept += gap;
        shift += gap / 2.0;
    }
    // Toward the region, which lies to the edge's right.
    const Vector2 ue = e.getDirection(STARTV);
    const Vector2 ua = axis.getDirection(STARTV);
    const double toward = (ue.dy * ua.dy + ue.dx * ua.dx) >= 0.0 ? 1.0 : -1.0;
    piece.setWidth(kept);
    piece.shiftSideways(toward * shift);
    return true;
}

// Where the outline goes on from a straight edge along the plank into an arc
// that runs along the plank too, the plank is split along the arc's chord
// from the turning point to where the arc lies half a plank width deep.
// False when the arc turns off across the plank or is too tight for a chord.
bool chordIntoArc(const cirArc& arc, const Location2& turn, const Vector2& onward, double halfWidth, pvector& chord)
{
    const Location2& centre = arc.getCenter();
    const double r = arc.getRadius();
    const double dx = centre.x - turn.x;
    const double dy = centre.y - turn.y;
    const double toCentre = std::hypot(dx, dy);
    // Running along the plank: the radius at the turn stands square to it.
    if (!(toCentre > 0.0) || std::fabs(dx * onward.dx + dy * onward.dy) / toCentre > 0.05) {
        return false;
    }
    const double halfChord2 = r * r - (r - halfWidth) * (r - halfWidth);
    if (!(halfChord2 > 0.0)) {
        return false;
    }
    const double h = std::sqrt(halfChord2);
    const Location2 deep(turn.x + onward.dx * h + dx / toCentre * halfWidth,
                         turn.y + onward.dy * h + dy / toCentre * halfWidth);
    chord = pvector(turn, deep);
    return true;
}

// Where a straight edge along the piece, inside its width, ends more than
// 1 in inside the piece, the outline turns inside the plank: the piece is
// split along the neighbouring edge there. Answers the split-off part.
frameBox* splitAtTurn(frameBox& piece, const Line& edge)
{
    const pvector& axis = piece.getAxis();
    const pvector& e = edge.getPvector();
    if (!axis.getDirection(STARTV).isParallelTo(e.getDirection(STARTV), 0.01) ||
        !(std::fabs(deckRightOf(e, axis.getMidPoint())) < piece.getWidth() / 2.0 - gFineIncrement)) {
        return nullptr;
    }
    const double inch = gRoundUnitsPerInch;
    const double length = axis.getLength();
    for (int16_t end = 0; end < 2; ++end) {
        const double t = axis.distanceAlong(STARTV, e.getEndPoint(end));
        const Line* neighbour = edge.next(end);
        if (!(t > inch && t < length - inch) || neighbour == nullptr) {
            continue;
        }
        pvector cut = neighbour->getPvector();
        if (neighbour->isArc()) {
            const Vector2 d = e.getDirection(STARTV);
            const Vector2 onward = end == ENDV ? d : Vector2(-d.dx, -d.dy, 1.0);
            if (!chordIntoArc(*static_cast<const cirArc*>(neighbour), e.getEndPoint(end), onward,
                              piece.getWidth() / 2.0, cut)) {
                continue;
            }
        }
        if (frameBox* split = piece.splitAtLine(cut)) {
            return split;
        }
    }
    return nullptr;
}

// Fits a new plank to the region: split where the outline turns inside it,
// ripped along edges inside its width and fitted to arcs. The first and
// last pieces come back (null when none is left).
namespace {

// Whether the edge overlaps the line by at least the reach along it. The
// projections of the edge's ends settle the edges that fall clearly short
// (most of an outline's) without building the overlap.
bool overlapsAlong(const pvector& line, const pvector& edge, double reach)
{
    const Location2& s = line.getStart();
    const Vector2& v = line.getVector();
    const Location2 e0 = edge.getStart();
    const Location2 e1 = edge.getEndPoint(ENDV);
    const double a = (e0.x - s.x) * v.dx + (e0.y - s.y) * v.dy;
    const double b = (e1.x - s.x) * v.dx + (e1.y - s.y) * v.dy;
    const double along = std::min(std::max(a, b), v.length) - std::max(std::min(a, b), 0.0);
    if (along < reach * (1.0 - 1e-9) - 1e-9) {
        return false;
    }
    return line.signedOverlapLength(edge) >= reach;
}

} // namespace

std::pair<frameBox*, frameBox*> fitPlankToOutline(frameBox* plank, const polyLine& region, double gap)
{
    std::vector<frameBox*> pieces{plank};
    const double inch = gRoundUnitsPerInch;
    for (size_t i = 0; i < pieces.size(); ++i) {
        for (bool again = true; again;) {
            again = false;
            for (const polyLine* loop : regionLoops(region)) {
                for (const Line* edge : loop->getEdges()) {
                    frameBox* piece = pieces[i];
                    if (piece == nullptr || edge == nullptr || again) {
                        break;
                    }
                    if (edge->isArc()) {
                        if (frameBox* split = fitMemberToArc(*static_cast<const cirArc*>(edge), *piece)) {
                            pieces.insert(pieces.begin() + std::ptrdiff_t(i + 1), split);
                        }
                        continue;
                    }
                    if (!overlapsAlong(piece->getAxis(), edge->getPvector(), inch)) {
                        continue;
                    }
                    if (frameBox* split = splitAtTurn(*piece, *edge)) {
                        pieces.insert(pieces.begin() + std::ptrdiff_t(i + 1), split);
                        again = true;
                        break;
                    }
                    if (!ripAlongEdge(*piece, *edge, gap)) {
                        discardPlank(pieces[i]);
                    }
                }
            }
        }
    }
    pieces.erase(std::remove(pieces.begin(), pieces.end(), nullptr), pieces.end());
    if (pieces.empty()) {
        return {nullptr, nullptr};
    }
    return {pieces.front(), pieces.back()};
}

// One row made by clipping a plank rectangle against the region.
void clipPlankRow(const platForm& platform, plan& where, double width, const polyLine& region,
                  const pvector& centre, const std::vector<mergePoint>& hits, std::vector<frameBox*>* firsts,
                  std::vector<frameBox*>* lasts)
{
    if (hits.size() < 2) {
        return;
    }
    const Vector2 u = centre.getDirection(STARTV);
    const double from = hits.front().position - 3.0 * width;
    const double to = hits.back().position + 3.0 * width;
    const Location2 a = centre.getPointAlong(from, STARTV);
    const Location2 b = centre.getPointAlong(to, STARTV);
    const double h = width / 2.0;
    polyLineS strip;
    strip.setFromPoints({Location2(a.x - u.dy * h, a.y + u.dx * h), Location2(b.x - u.dy * h, b.y + u.dx * h),
                         Location2(b.x + u.dy * h, b.y - u.dx * h), Location2(a.x + u.dy * h, a.y - u.dx * h)},
                        false, true);
    std::vector<polyLine*> pieces;
    polyLine outline(region, true);
    mergePolyLines(&strip, &outline, pieces, 1);
    frameBox* least = nullptr;
    frameBox* most = nullptr;
    double leastAt = std::numeric_limits<double>::max();
    double mostAt = -leastAt;
    for (polyLine* piece : pieces) {
        std::vector<Location2> corners;
        piece->getVertices(corners);
        double low = std::numeric_limits<double>::max();
        double high = -low;
        for (const Location2& p : corners) {
            const double t = centre.distanceAlong(STARTV, p);
            low = std::min(low, t);
            high = std::max(high, t);
        }
        if (corners.size() >= 3 && high > low) {
            const pvector axis(centre.getPointAlong(low, STARTV), Vector2(u.dx, u.dy, high - low));
            frameBox* plank = createDeckPlank(axis, width, platform.getExtraThickness(), where, platform);
            // The piece in the member's own frame: x along the row from the
            // axis start, y to its left.
            std::vector<Location2> local;
            for (const Location2& p : corners) {
                const double x = axis.distanceAlong(STARTV, p);
                const double y = -deckRightOf(axis, p);
                local.emplace_back(x, y);
            }
            polyLineS2 own;
            own.setFromPoints(local, false, true);
            plank->setCustomOutline(own);
            if (low < leastAt) {
                leastAt = low;
                least = plank;
            }
            if (low > mostAt) {
                mostAt = low;
                most = plank;
            }
        }
        delete piece;
    }
    if (firsts != nullptr) {
        firsts->push_back(least);
    }
    if (lasts != nullptr) {
        lasts->push_back(most);
    }
}

} // namespace

void layPlankRows(const platForm& platform, plan& where, double width, double gap, std::vector<frameBox*>* firsts,
                  std::vector<frameBox*>* lasts, const polyLine* region, const pvector& rowLine)
{
    const polyLine& outline = region != nullptr ? *region : static_cast<const polyLine&>(platform);
    const double inch = gRoundUnitsPerInch;
    const double p = width + gap;
    if (!(p > 0.0) || !(width > 0.0)) {
        return;
    }
    double lo = 0.0;
    double hi = 0.0;
    outlineExtentAcross(outline, rowLine, lo, hi);
    const double m = -std::trunc((width - lo - 0.01) / p);
    const double n0 = m * p;
    const double rows = std::trunc((hi - 0.01 - n0) / p + 1.0);
    if (rows < 1.0) {
        return;
    }
    const Vector2 u = rowLine.getDirection(STARTV);
    const Vector2 normal(u.dy, -u.dx, 1.0);
    const std::vector<double> vertexOffsets = straightOutlineOffsets(outline, rowLine);
    std::vector<mergePoint> lower;
    std::vector<mergePoint> upper;
    const reachAlong reach = regionReachAlong(outline, rowLine.getStart(), u);
    for (int32_t k = 0; k < int32_t(rows); ++k) {
        const double nk = n0 + k * p;
        auto lineAt = [&](double offset) {
            const Location2 through(rowLine.getStart().x + normal.dx * offset,
                                    rowLine.getStart().y + normal.dy * offset);
            return lineAcrossRegion(reach, through, u);
        };
        const pvector lowerLine = lineAt(nk);
        const pvector upperLine = lineAt(nk + width);
        const pvector centre = lineAt(nk + width / 2.0);
        const int32_t nl = intersectSegmentWithPolyLine(outline, lowerLine, lower, kMostRowCrossings, 0.0);
        // The upper edge line crosses what the lower one does, in the same
        // order, when the row's band holds no outline corner: its search is
        // then needed only for a segment too short to build.
        const bool upperAsLower =
            upperCrossesAsLower(outline, vertexOffsets, lower, nk, nk + width, lowerLine, upperLine);
        if (upperAsLower) {
            upper.clear();
        }
        const int32_t nu = upperAsLower ? nl : intersectSegmentWithPolyLine(outline, upperLine, upper,
                                                                             kMostRowCrossings, 0.0);
        const bool useUpper = nl < nu;
        std::vector<mergePoint> used = useUpper ? upper : lower;
        if (used.empty()) {
            if (firsts != nullptr) {
                firsts->push_back(nullptr);
            }
            if (lasts != nullptr) {
                lasts->push_back(nullptr);
            }
            continue;
        }
        bool clipped = false;
        if (nl != nu && used.size() > 3) {
            for (size_t j = 1; j + 1 < used.size();) {
                const Line* between = edgeBetween(used[j].plin[1], used[j + 1].plin[1]);
                if (between != nullptr && between->getDirection(STARTV).isParallelTo(u, 0.01) &&
                    std::fabs(deckRightOf(centre, between->getStart())) < width / 2.0 - 0.2 * inch) {
                    used.erase(used.begin() + std::ptrdiff_t(j), used.begin() + std::ptrdiff_t(j + 2));
                    continue;
                }
                clipped = true;
                break;
            }
        }
        if (clipped) {
            clipPlankRow(platform, where, width, outline, centre, used, firsts, lasts);
            continue;
        }
        frameBox* rowFirst = nullptr;
        frameBox* rowLast = nullptr;
        for (size_t j = 0; j + 1 < used.size(); j += 2) {
            double a = used[j].position;
            double b = used[j + 1].position;
            const Line* entry = used[j].plin[1];
            const Line* exit = used[j + 1].plin[1];
            if (b - a < 2.0 * inch && nl == nu) {
                const std::vector<mergePoint>& other = useUpper ? lower : upper;
                if (j + 1 < other.size()) {
                    a = other[j].position;
                    b = other[j + 1].position;
                    entry = other[j].plin[1];
                    exit = other[j + 1].plin[1];
                }
            }
            if (b - a < 2.0 * inch) {
                continue;
            }
            const pvector axis(centre.getPointAlong(a, STARTV), Vector2(u.dx, u.dy, b - a));
            frameBox* plank = createDeckPlank(axis, width, platform.getExtraThickness(), where, platform);
            if (plank->getLength() < 0.2 * inch) {
                discardPlank(plank);
                continue;
            }
            auto [first, last] = fitPlankToOutline(plank, outline, gap);
            if (first == nullptr) {
                continue;
            }
            // Each end is fitted to the outline edge it crosses; an end cut
            // at an outline corner is then cut along the outline there,
            // unless narrowing to the end cuts has already shaped the row.
            bool narrowed = false;
            int16_t firstFit = 0;
            int16_t lastFit = 0;
            if (entry != nullptr) {
                firstFit = trimPlankEnds(*first, STARTV, *entry);
                if (first != last && first->narrowToEndCuts()) {
                    narrowed = true;
                }
                if (first != last && first->getLength() < inch) {
                    discardPlank(first);
                    first = nullptr;
                    firstFit = 0;
                }
            }
            if (exit != nullptr && last != nullptr) {
                lastFit = trimPlankEnds(*last, ENDV, *exit);
                if (last->narrowToEndCuts()) {
                    narrowed = true;
                }
                if (last->getLength() < inch) {
                    if (first == last) {
                        first = nullptr;
                        firstFit = 0;
                    }
                    discardPlank(last);
                    last = nullptr;
                    lastFit = 0;
                }
            }
            if (!narrowed) {
                if (firstFit == 2 && first != nullptr) {
                    first->cutEndAlongEdge(STARTV, *entry);
                }
                if (lastFit == 2 && last != nullptr) {
                    last->cutEndAlongEdge(ENDV, *exit);
                }
            }
            if (rowFirst == nullptr) {
                rowFirst = first;
            }
            rowLast = last;
        }
        if (firsts != nullptr) {
            firsts->push_back(rowFirst);
        }
        if (lasts != nullptr) {
            lasts->push_back(rowLast);
        }
    }
}

namespace {

// The border strip of field edge i: the outer edge, across to the field
// edge, back along it and across to the start; its pieces inside the outer
// outline go to pieces.
std::unique_ptr<polyLineS> makeBorderStrip(int32_t i, polyLineS& outer, polyLineS& field,
                                           std::vector<polyLine*>& pieces)
{
    const pvector o = outer.getLine(i).getPvector();
    const pvector f = field.getLine(i).getPvector();
    auto strip = std::make_unique<polyLineS>();
    strip->appendEdge(new Line(o));
    strip->appendEdge(new Line(pvector(o.getEndPoint(ENDV), f.getEndPoint(ENDV))));
    strip->appendEdge(new Line(f.getReversed()));
    strip->appendEdge(new Line(pvector(f.getStart(), o.getStart())));
    strip->setClosed(true);
    strip->recalculate();
    mergePolyLines(strip.get(), &outer, pieces, 1);
    return strip;
}

void deletePieces(std::vector<polyLine*>& pieces)
{
    for (polyLine* piece : pieces) {
        delete piece;
    }
    pieces.clear();
}

} // namespace

bool layDeckPlanking(platForm& platform, pvector& referenceLine, deckRegionList& regions, double width, double gap,
                     double overhang, int32_t& borderCount, bool noBorderAgainstWalls, bool herringbone)
{
    const double pitch = width + gap;
    plan* where = platform.getPlatformPlan();
    polyLineS outer(static_cast<const polyLineS&>(platform), true, true);
    // Every edge grows by the overhang, also those along walls: a locked
    // edge would not move, so the no-border flag comes after.
    if (overhang > 0.0) {
        outer.offsetAllEdges(overhang, false, false);
    }
    for (Line* edge : outer.getEdges()) {
        if ((edge->getFlags() & kDeckAlongWallFlag) != 0) {
            edge->setFlags(uint8_t(edge->getFlags() | kDeckNoBorderFlag));
        }
    }
    auto field = std::make_unique<polyLineS>(outer, true, true);
    if (borderCount > 0) {
        field->deleteContainedChain();
        for (Line* edge : field->getEdges()) {
            if (edge->which() == 40) {
                edge->setFlags(uint8_t(edge->getFlags() | kDeckNoBorderFlag));
            } else if (!noBorderAgainstWalls) {
                edge->setFlags(uint8_t(edge->getFlags() & ~kDeckNoBorderFlag));
            }
        }
        limitBandCount(outer, borderCount, pitch);
        if (borderCount > 0) {
            field->offsetAllEdges(-borderCount * pitch, false, true);
        }
        if (field->numEdges() != outer.numEdges()) {
            return false;
        }
    }
    if (field->numEdges() == 0) {
        return false;
    }
    regions.clear();
    polyLineS& fieldRef = *field;
    regions.push_back(deckRegion{std::move(field), 0, 0});
    if (referenceLine.getLength() == 0.0) {
        const Line* longest = nullptr;
        for (const Line* edge : fieldRef.getEdges()) {
            if (longest == nullptr || edge->getLength() > longest->getLength()) {
                longest = edge;
            }
        }
        if (longest != nullptr) {
            referenceLine = longest->getPvector();
        }
    }
    std::vector<polyLine*> fieldPieces;
    if (borderCount > 0) {
        mergePolyLines(&fieldRef, &outer, fieldPieces, 1);
    } else {
        fieldPieces.push_back(new polyLine(fieldRef, true));
    }

    std::vector<frameBox*> firstStripFirsts;
    std::vector<frameBox*> carried;
    bool haveFirstStrip = false;
    bool previousHadStrip = false;
    for (int32_t i = 0; i < fieldRef.numEdges(); ++i) {
        const Line& edge = fieldRef.getLine(i);
        if (borderCount < 1 || (edge.getFlags() & kDeckNoBorderFlag) != 0 || where == nullptr) {
            regions.push_back(deckRegion{});
            carried.clear();
            previousHadStrip = false;
            continue;
        }
        std::vector<polyLine*> pieces;
        std::unique_ptr<polyLineS> strip = makeBorderStrip(i, outer, fieldRef, pieces);
        const pvector rowLine = strip->getLine(0).getPvector();
        regions.push_back(deckRegion{std::move(strip), 0, 0});
        std::vector<frameBox*> firsts;
        std::vector<frameBox*> lasts;
        for (polyLine* piece : pieces) {
            layPlankRows(platform, *where, width, gap, &firsts, &lasts, piece, rowLine);
        }
        deletePieces(pieces);
        if (!haveFirstStrip) {
            firstStripFirsts = firsts;
            haveFirstStrip = true;
        } else if (previousHadStrip && herringbone) {
            joinCornerRows(gap, firsts, carried);
        }
        carried = lasts;
        previousHadStrip = true;
    }
    if (!carried.empty() && herringbone && haveFirstStrip) {
        joinCornerRows(gap, firstStripFirsts, carried);
    }

    pvector fieldRow = referenceLine;
    int32_t longest[4];
    longestEdgesByDirection(fieldRef, referenceLine.getDirection(STARTV), longest);
    const int32_t chosen = longest[0] >= 0 ? longest[0] : longest[1];
    if (chosen >= 0) {
        fieldRow = fieldRef.getLine(chosen).getPvector();
    }
    if (where != nullptr) {
        for (polyLine* piece : fieldPieces) {
            layPlankRows(platform, *where, width, gap, nullptr, nullptr, piece, fieldRow);
        }
    }
    deletePieces(fieldPieces);
    return true;
}
