// The doors and windows along a roof edge that carry a gable over them.
#include "openings/OpeningGableRanges.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "openings/BumpOutWindow.h"
#include "openings/opening.h"
#include "roof/Roof.h"
#include "roof/roofParms.h"
#include "roof/roofSurf.h"
#include "rooms/room.h"
#include "wall/Wall.h"

namespace {

constexpr double kRangeParallel = 0.0001;
// How far outside the roof edge a gable marker may stand, the shortest
// stretch, and the shortest piece of the edge left beside a stretch, in
// nominal inches.
constexpr double kRangeMarkerReach = 24.0;
constexpr double kRangeShortest = 6.0;

// How far off the edge's line the face a unit stands out of may lie, and
// how far outside it the outline must reach, in nominal inches.
constexpr double kUnitFaceReach = 1.0;
constexpr double kUnitLeastDepth = 1.0;
// The wall roof option "Full Gable Wall".
constexpr uint32_t kUnitHostFullGable = 0x2;

// The stretch of the edge a bay or bow window stands out over, when the
// edge follows the outer face of the unit's host wall.
std::optional<OpeningGableRange> unitRange(const BumpOutWindow& unit, const pvector& edge, plan& level,
                                           const room* roofed)
{
    const double u = gRoundUnitsPerInch;
    const Wall* host = unit.getWall();
    if (host == nullptr || !(unit.getWidth() > 0.0)) {
        return std::nullopt;
    }
    const double length = edge.getLength();
    const Vector2& d = edge.getVector();
    const Location2& s = edge.getStart();
    const Vector2 h = host->getUnitDirection();
    if (std::fabs(h.dx * d.dy - h.dy * d.dx) > kRangeParallel) {
        return std::nullopt;
    }
    const auto left = [&](const Location2& p) { return -((p.x - s.x) * d.dy - (p.y - s.y) * d.dx); };
    const auto along = [&](const Location2& p) { return (p.x - s.x) * d.dx + (p.y - s.y) * d.dy; };
    // The face the unit stands out of lies on the edge's line.
    const Vector2 right = host->getRightNormal();
    const double offset = host->getSurfaceOffset(unit.getOutFace(), 1);
    const Location2 face(host->getReferenceLine().getStart().x + right.dx * offset,
                         host->getReferenceLine().getStart().y + right.dy * offset);
    if (std::fabs(left(face)) > kUnitFaceReach * u) {
        return std::nullopt;
    }
    std::vector<Location2> outline = unit.getOuterOutline(s, Vector2(d.dx, d.dy, 1.0));
    if (outline.size() < 3) {
        return std::nullopt;
    }
    // The unit stands outside the edge (to its left).
    for (size_t i = 1; i + 1 < outline.size(); ++i) {
        if (left(outline[i]) < kUnitLeastDepth * u) {
            return std::nullopt;
        }
    }
    if (along(outline.front()) > along(outline.back())) {
        std::reverse(outline.begin(), outline.end());
    }
    const double from = along(outline.front());
    const double to = along(outline.back());
    if (to - from < kRangeShortest * u) {
        return std::nullopt;
    }
    // A unit reaching past an end of the edge (where the wall's roof edge
    // ends at a wall between two roofs) is roofed from the edge that holds
    // the middle of its stretch, and, where two rooms' edges overlap over
    // the wall between them, from the one of the room it opens into. One
    // that needs the roof over its wall carried down round it gets no roof
    // from here: the edge's slope cannot run round what lies past its end.
    const bool past = from < -1e-6 || to > length + 1e-6;
    const double middle = 0.5 * (from + to);
    if (past && (middle < 0.0 || middle >= length || isRoofedByHostEave(unit))) {
        return std::nullopt;
    }
    if (past && roofed != nullptr) {
        // The room behind the middle of the stretch, an inch past the host
        // wall's other face (both rooms' edges find the same one).
        const double across =
            std::fabs(host->getSurfaceOffset(unit.getOutFace() == 0 ? int16_t(1) : int16_t(0), 1) - offset) + u;
        const Location2 behind(s.x + d.dx * middle + d.dy * across, s.y + d.dy * middle - d.dx * across);
        const room* inside = level.findRoomAt(behind, -1, nullptr);
        if (inside != nullptr && !roofed->contains(inside->getLabelPoint())) {
            return std::nullopt;
        }
    }
    OpeningGableRange range;
    range.from = std::max(from, 0.0);
    range.to = std::min(to, length);
    range.hole = &unit;
    range.pastEdge = past;
    double floor = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    unit.getRoomHeightLimits(floor, ceiling, bottom, top);
    if (!past && isRoofedByHostEave(unit)) {
        // As tall as the room, or too tall for a roof of its own under the
        // eave: the roof over the wall comes on down over it.
        range.options = kOpeningFullGable;
        range.bump = std::move(outline);
    } else {
        // Under the ceiling: its small walls stand a third of a foot over
        // its top, and its own roof on them (over its whole outline, when it
        // reaches past the edge's end).
        range.hipped = true;
        range.rise = top < ceiling - u ? gUnitsPerFoot / 3.0 : 0.0;
        range.gable = std::move(outline);
    }
    return range;
}

} // namespace

OpeningGableEave openingGableEaveOf(const roofParms& defaults)
{
    const Roof& plane = defaults.getDefaultRoofPlane();
    OpeningGableEave eave;
    eave.overhang = defaults.getLength(1) * gFineIncrement;
    eave.rafterDepth = -plane.getLayerOffset(Roof::kBottomOfRafters, false);
    eave.covering = plane.getRoofingOffset();
    return eave;
}

bool smallRoofFitsUnderEave(const pvector& edge, double edgeBase, double edgePitch, const OpeningGableEave& eave,
                            const std::vector<Location2>& outline, bool hipped, double smallBase, double smallPitch)
{
    const size_t n = outline.size();
    if (n < 3 || eave.overhang <= 0.0 || edge.getLength() <= 0.0) {
        return true;
    }
    const double degrees = std::numbers::pi / 180.0;
    const double houseSlope = std::tan(edgePitch * degrees);
    const double houseUnderside = eave.rafterDepth / std::cos(edgePitch * degrees);
    const double smallSlope = std::tan(smallPitch * degrees);
    const double smallCovering = eave.covering / std::cos(smallPitch * degrees);
    const Vector2& d = edge.getVector();
    const Location2& s = edge.getStart();
    const auto rightOf = [](const Location2& a, const Location2& b, const Location2& q) {
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        return length > 0.0 ? ((q.x - a.x) * (b.y - a.y) - (q.y - a.y) * (b.x - a.x)) / length : 0.0;
    };
    // The small roof over a convex outline rises from each sloped side at
    // its pitch: its height at a point is set by the nearest sloped side.
    // Outside the outline, or outside the eave's reach, nothing meets.
    const auto clash = [&](const Location2& q) {
        const double out = -((q.x - s.x) * d.dy - (q.y - s.y) * d.dx);
        if (out < -1e-6 || out > eave.overhang + 1e-6) {
            return false;
        }
        double run = std::numeric_limits<double>::max();
        for (size_t i = 0; i < n; ++i) {
            const double in = rightOf(outline[i], outline[(i + 1) % n], q);
            if (in < -1e-6) {
                return false;
            }
            if (!smallRoofSideIsVertical(n, i, hipped)) {
                run = std::min(run, in);
            }
        }
        if (run == std::numeric_limits<double>::max()) {
            run = 0.0;
        }
        const double smallTop = smallBase + std::max(run, 0.0) * smallSlope + smallCovering;
        const double eaveUnderside = edgeBase - out * houseSlope - houseUnderside;
        return smallTop > eaveUnderside + 1e-6;
    };
    // Both roofs are planes piece by piece: the highest reach of the small
    // one comes at its sides, its ridge or where it passes under the eave's
    // end, all of which a fine sampling of the outline and its inside meets.
    constexpr int kSteps = 64;
    double minX = outline.front().x;
    double maxX = minX;
    double minY = outline.front().y;
    double maxY = minY;
    for (size_t i = 0; i < n; ++i) {
        const Location2& a = outline[i];
        const Location2& b = outline[(i + 1) % n];
        minX = std::min(minX, a.x);
        maxX = std::max(maxX, a.x);
        minY = std::min(minY, a.y);
        maxY = std::max(maxY, a.y);
        for (int k = 0; k <= kSteps; ++k) {
            const double t = double(k) / kSteps;
            if (clash(Location2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t))) {
                return false;
            }
        }
    }
    for (int i = 0; i <= kSteps; ++i) {
        for (int j = 0; j <= kSteps; ++j) {
            if (clash(Location2(minX + (maxX - minX) * i / kSteps, minY + (maxY - minY) * j / kSteps))) {
                return false;
            }
        }
    }
    // Along the edge and the eave's end, across the outline.
    double first = std::numeric_limits<double>::max();
    double last = -first;
    for (const Location2& p : outline) {
        const double along = (p.x - s.x) * d.dx + (p.y - s.y) * d.dy;
        first = std::min(first, along);
        last = std::max(last, along);
    }
    for (const double out : {0.0, eave.overhang}) {
        for (int k = 0; k <= kSteps; ++k) {
            const double along = first + (last - first) * k / kSteps;
            if (clash(Location2(s.x + d.dx * along - d.dy * out, s.y + d.dy * along + d.dx * out))) {
                return false;
            }
        }
    }
    return true;
}

bool isRoofedByHostEave(const BumpOutWindow& unit)
{
    const double u = gRoundUnitsPerInch;
    double floor = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    unit.getRoomHeightLimits(floor, ceiling, bottom, top);
    if (top > ceiling - 1.0) {
        return true;
    }
    const Wall* host = unit.getWall();
    const basePlan* level = host != nullptr ? host->getPlan() : nullptr;
    Document* document = level != nullptr ? level->getDocument() : nullptr;
    if (document == nullptr || !document->hasRoofParms() || (host->getWallFlags() & kUnitHostFullGable) != 0 ||
        !(unit.getWidth() > 0.0)) {
        return false;
    }
    const roofParms& defaults = document->getRoofParms();
    // The host's outer face, run so that the unit lies to its left, as the
    // roof edge along it runs.
    const Vector2 right = host->getRightNormal();
    const double offset = host->getSurfaceOffset(unit.getOutFace(), 1);
    const Location2 face(host->getReferenceLine().getStart().x + right.dx * offset,
                         host->getReferenceLine().getStart().y + right.dy * offset);
    Vector2 d = host->getUnitDirection();
    std::vector<Location2> outline = unit.getOuterOutline(face, Vector2(d.dx, d.dy, 1.0));
    if (outline.size() < 3) {
        return false;
    }
    const auto left = [&](const Location2& p) { return -((p.x - face.x) * d.dy - (p.y - face.y) * d.dx); };
    if (left(outline[outline.size() / 2]) < 0.0) {
        d = Vector2(-d.dx, -d.dy, 1.0);
        outline = unit.getOuterOutline(face, Vector2(d.dx, d.dy, 1.0));
        if (outline.size() < 3) {
            return false;
        }
    }
    const auto along = [&](const Location2& p) { return (p.x - face.x) * d.dx + (p.y - face.y) * d.dy; };
    if (along(outline.front()) > along(outline.back())) {
        std::reverse(outline.begin(), outline.end());
    }
    const double degrees = 180.0 / std::numbers::pi;
    const double pitch = std::atan(defaults.getPitch()) * degrees;
    const double wallPitch = host->getDialogLowerPitch() > 0
                                 ? roofSurf::wallPitchDegrees(host->getDialogLowerPitch(), gUseMetric != 0)
                                 : pitch;
    const double rise = top < ceiling - u ? gUnitsPerFoot / 3.0 : 0.0;
    const pvector edge(face, Location2(face.x + d.dx * gUnitsPerFoot, face.y + d.dy * gUnitsPerFoot));
    return !smallRoofFitsUnderEave(edge, ceiling, wallPitch, openingGableEaveOf(defaults), outline, true, top + rise,
                                   pitch);
}

std::vector<OpeningGableRange> getOpeningGableRanges(const pvector& edge, plan& floor, const room* roofed)
{
    std::vector<OpeningGableRange> ranges;
    const double u = gRoundUnitsPerInch;
    const double length = edge.getLength();
    if (length <= 0.0) {
        return ranges;
    }
    const Vector2& d = edge.getVector();
    const Location2& s = edge.getStart();
    const SparsePtrArray<lobject*>& cad = floor.getPicture().getObjectList();
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t w = 0; w < walls.size(); ++w) {
        const Wall* wall = walls.getAt(w);
        if (wall == nullptr) {
            continue;
        }
        for (lobject* object : wall->getOpeningList()) {
            if (footprintOfWindow(object) != nullptr) {
                if (std::optional<OpeningGableRange> unit =
                        unitRange(*static_cast<const BumpOutWindow*>(footprintOfWindow(object)), edge, floor, roofed)) {
                    ranges.push_back(std::move(*unit));
                }
                continue;
            }
            const auto* hole = dynamic_cast<const opening*>(object);
            const int32_t slot = hole != nullptr ? hole->findGableLine() : -1;
            const auto* marker = slot >= 0 ? dynamic_cast<const Line*>(cad.getAt(slot)) : nullptr;
            if (marker == nullptr) {
                continue;
            }
            const pvector& line = marker->getPvector();
            const Vector2& m = line.getVector();
            if (line.getLength() <= 0.0 || std::fabs(m.dx * d.dy - m.dy * d.dx) > kRangeParallel) {
                continue;
            }
            // The marker's distance outside the edge (to its left).
            const double outside = -((line.getStart().x - s.x) * d.dy - (line.getStart().y - s.y) * d.dx);
            if (outside <= 0.0 || outside > kRangeMarkerReach * u) {
                continue;
            }
            const auto along = [&](const Location2& p) { return (p.x - s.x) * d.dx + (p.y - s.y) * d.dy; };
            const double a = along(line.getStart());
            const double b = along(line.getEndPoint(ENDV));
            double from = std::max(std::min(a, b), 0.0);
            double to = std::min(std::max(a, b), length);
            if (to - from < kRangeShortest * u) {
                continue;
            }
            if (from < kRangeShortest * u) {
                from = 0.0;
            }
            if (length - to < kRangeShortest * u) {
                to = length;
            }
            ranges.push_back({from, to, hole, 0u, {}, false, 0.0});
        }
    }
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const OpeningGableRange& x, const OpeningGableRange& y) { return x.from < y.from; });
    // Neighbours whose markers overlap meet at the overlap's middle; a
    // stretch that lies within the one before it gives none (so does an
    // opening that two walls list, and a marker drawn out over another's).
    std::vector<OpeningGableRange> kept;
    for (OpeningGableRange& range : ranges) {
        if (!kept.empty() && range.from < kept.back().to) {
            // A unit's stretch is its outline's: it shares with nothing.
            const bool unit = !range.bump.empty() || range.hipped;
            if (unit || !kept.back().bump.empty() || kept.back().hipped) {
                continue;
            }
            if (range.to <= kept.back().to) {
                continue;
            }
            const double middle = 0.5 * (range.from + kept.back().to);
            kept.back().to = middle;
            range.from = middle;
        }
        kept.push_back(range);
        if (kept.size() >= kMostOpeningGables) {
            break;
        }
    }
    // The gable roof over each stretch: out from the edge to its left, back
    // along the edge last.
    const Vector2 out(-d.dy, d.dx, 1.0);
    for (OpeningGableRange& range : kept) {
        if (!range.bump.empty() || range.hipped) {
            continue;
        }
        const double depth = 0.5 * (range.to - range.from);
        const Location2 a(s.x + d.dx * range.from, s.y + d.dy * range.from);
        const Location2 b(s.x + d.dx * range.to, s.y + d.dy * range.to);
        range.gable = {a, Location2(a.x + out.dx * depth, a.y + out.dy * depth),
                       Location2(b.x + out.dx * depth, b.y + out.dy * depth), b};
    }
    return kept;
}
