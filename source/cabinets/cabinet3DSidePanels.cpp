// The plain panels of a cabinet body: the sides and back of the box and the
// faces of the toe kick, each a strip along a run of outline edges between
// two elevations, stopped at neighbours, left out under an overhanging
// fixture, and run down to the floor beside nothing with flat sides.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cabinets/CabinetChains.h"
#include "cabinets/CounterTop.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "error/VixException.h"
#include "foundation/Units.h"

namespace {

constexpr double kRunGentleTurn = 0.7072;
constexpr double kRunShortCorner = 2.1213;
constexpr double kRunShortBisector = 0.1;
constexpr int kRunLegSupportSlot = 5;

double runInch() { return gRoundUnitsPerInch; }

// Whether the turn from edge w into edge v is mitred, and the direction the
// run's end there is cut along: unmitred, along the edge beyond the run (w
// at the run's start, v at its end).
Vector2 runCut(const Line& w, const Line& v, bool atRunEnd, bool& mitred)
{
    const Vector2 out = cabinet::getEdgeTravelDirection(w, true);
    const Vector2 in = cabinet::getEdgeTravelDirection(v, false);
    const bool gentle = std::fabs(out.dot(in)) > kRunGentleTurn;
    auto shortCorner = [](const Line& edge) {
        return cabinet::getEdgeTag(edge) == cabinet::kFlatCornerEdge &&
               edge.getLength() < kRunShortCorner * gRoundUnitsPerInch;
    };
    mitred = gentle || shortCorner(v) || shortCorner(w);
    if (!mitred) {
        return atRunEnd ? in : out;
    }
    // The inward normals of both sum to the corner's bisector.
    const Vector2 sum(in.dy + out.dy, -in.dx - out.dx);
    if (sum.length < kRunShortBisector) {
        return Vector2(in.dy, -in.dx, 1.0);
    }
    return sum;
}

// A toe kick side reads the box panel's line at that end when there is one.
double positionOnLine(const std::vector<Location2>& chain, const pvector& line, double otherwise)
{
    Location2 hit;
    double along = 0.0;
    return cabinet3d::nearestCrossing(chain, line.getStart(), line.getDirection(STARTV), hit, along) ? along
                                                                                                     : otherwise;
}

// Moves a straight edge's end to where its line meets the end line; curved
// edges keep their ends. False when the lines never meet.
bool cutOnEndLine(Line& edge, int16_t end, const pvector& endLine)
{
    if (edge.which() == 40) {
        return true;
    }
    bool parallel = false;
    const Location2 p = edge.getPvector().intersect(endLine, parallel, 1e-9);
    if (parallel) {
        return false;
    }
    edge.setEndPoint(end, p);
    return true;
}

} // namespace

int32_t cabinet::getArcRunLengths(const polyLine* outline, int32_t i, double lengths[2], const Line** arc)
{
    if (outline == nullptr) {
        VIX_THROW(kVixNullPointer, "cpoly");
    }
    const int32_t n = outline->numEdges();
    if (i < 0 || i >= n || outline->isEdgeSlotEmpty(i)) {
        VIX_THROW(kVixNullPointer, "sline");
    }
    lengths[0] = 0.0;
    lengths[1] = 0.0;
    *arc = nullptr;
    int32_t j = i;
    while (j < n && getEdgeTag(outline->getLine(j)) == kTagArcRunStart) {
        lengths[0] += outline->getLine(j).getLength();
        ++j;
    }
    if (j >= n) {
        return j;
    }
    *arc = &outline->getLine(j);
    ++j;
    while (j < n && getEdgeTag(outline->getLine(j)) == kTagArcRunEnd) {
        lengths[1] += outline->getLine(j).getLength();
        ++j;
    }
    return j;
}

int32_t cabinet::getRunEnd(const polyLine& outline, int32_t i)
{
    double lengths[2] = {0.0, 0.0};
    const Line* arc = nullptr;
    return std::max(getArcRunLengths(&outline, i, lengths, &arc), i + 1);
}

bool cabinet::getOutlineRun(const polyLine& outline, int32_t start, int32_t end, double depth, OutlineRun& out)
{
    const int32_t n = outline.numEdges();
    if (n == 0 || start < 0 || start >= n || end <= start) {
        return false;
    }
    auto at = [&](int32_t i) -> const Line& { return outline.getLine(((i % n) + n) % n); };
    out.startDirection = runCut(at(start - 1), at(start), false, out.mitred[0]);
    out.endDirection = runCut(at(end - 1), at(end), true, out.mitred[1]);
    out.run = std::make_unique<polyLine>();
    for (int32_t i = start; i < end; ++i) {
        out.run->appendEdge(static_cast<Line*>(at(i).clone()));
    }
    out.run->setClosed(false);
    out.inner.reset();
    if (depth > 0.0) {
        out.inner = std::make_unique<polyLine>(*out.run);
        out.inner->setClosed(false);
        out.inner->offsetOutline(-depth);
        // The copy ends on the lines the run's ends are cut along; a copy
        // that cannot meet them is no run.
        Line* first = out.inner->getFirstLine();
        Line* last = out.inner->getLastLine();
        if (first == nullptr || last == nullptr ||
            !cutOnEndLine(*first, STARTV, pvector(out.run->getFirstLine()->getStart(), out.startDirection)) ||
            !cutOnEndLine(*last, ENDV, pvector(out.run->getLastLine()->getEndPoint(ENDV), out.endDirection))) {
            out.run.reset();
            out.inner.reset();
            return false;
        }
    }
    return true;
}

bool cabinet::isToeKickOpen(int16_t side) const
{
    // The recess shows where the side is a visible edge of the toe-kick
    // outline; against a wall or a neighbour, under a flat side or behind a
    // back toe area it is closed, and its panel stands flush with the box.
    return isSideExposed(side, kSurfaceToeKick);
}

namespace {

constexpr int16_t kCoverFrontSide = 3;
constexpr int16_t kCoverBackSide = 2;

// The side line of a cabinet for a cover: its outline edge, for the toe
// kick moved into the box by the toe-kick inset where the toe kick is set
// back (not a corner cabinet, nothing on that side, not a back with a toe
// area). False when the cabinet has no edge for the side.
bool coverLineOf(const cabinet& box, int16_t side, int32_t kind, pvector& line)
{
    const std::unique_ptr<Line> edge = box.getCustomOutlineEdge(side, false);
    if (edge == nullptr) {
        return false;
    }
    line = edge->getPvector();
    if (line.getLength() <= 0.0) {
        return false;
    }
    const bool recessed = kind == cabinet::kSurfaceToeKick && !box.isCorner() && box.getNearWall(side) == nullptr &&
                          (side >= cabinet::SIDES || box.getSideNeighbour(side) == nullptr) &&
                          !(side == kCoverBackSide && box.hasOption(cabinet::kBackToeArea));
    if (recessed) {
        // Into the box: towards the middle of the opposite side.
        const Location2 inside = box.getSide(static_cast<int16_t>(side ^ 1)).getMidPoint();
        const Vector2 d = line.getDirection(STARTV);
        const Location2& s = line.getStart();
        const double toLeft = d.dx * (inside.y - s.y) - d.dy * (inside.x - s.x);
        const double inset = box.getToeKickInset() * gFineIncrement;
        // offsetSideways moves to the right of the direction of travel.
        line.offsetSideways(toLeft > 0.0 ? -inset : inset);
    }
    return true;
}

} // namespace

cabinet::SideCover cabinet::getSideCover(int16_t side, int32_t kind) const
{
    SideCover cover;
    pvector line;
    if (!coverLineOf(*this, side, kind, line)) {
        return cover;
    }
    cover.ends[0] = line.getEndPoint(STARTV);
    cover.ends[1] = line.getEndPoint(ENDV);
    cover.directions[0] = line.getDirection(STARTV);
    cover.directions[1] = line.getDirection(ENDV);
    if (side != kCoverFrontSide) {
        return cover;
    }
    const Location2 inside = getSide(kCoverBackSide).getMidPoint();
    const Vector2 d = line.getDirection(STARTV);
    auto leftOfLine = [&](const Location2& p) {
        return d.dx * (p.y - line.getStart().y) - d.dy * (p.x - line.getStart().x);
    };
    const bool insideLeft = leftOfLine(inside) > 0.0;
    for (int16_t i = 0; i < SIDES; ++i) {
        const cabinet* partner = getSideNeighbour(i);
        if (partner == nullptr) {
            continue;
        }
        pvector theirs;
        if (!coverLineOf(*partner, side, kind, theirs)) {
            continue;
        }
        bool parallel = false;
        const Location2 meet = line.intersect(theirs, parallel, 1e-9);
        if (parallel) {
            continue;
        }
        cover.ends[size_t(i)] = meet;
        cover.covered[size_t(i)] = true;
        // The partner runs on along its own edge, away from this side line
        // (out of the box).
        Vector2 on = theirs.getDirection(STARTV);
        const Location2 ahead(meet.x + on.dx, meet.y + on.dy);
        if ((leftOfLine(ahead) > 0.0) == insideLeft) {
            on = Vector2(-on.dx, -on.dy, 1.0);
        }
        cover.directions[size_t(i)] = on;
    }
    return cover;
}

int32_t cabinet::buildExposedSideRemainder(plan3D& model, int32_t kind, int16_t side, const polyLine& face,
                                           const polyLine& inner, const std::pair<double, double>* open)
{
    const uint8_t shape = getShapeClass();
    if (shape != 0 && shape != 4 && shape != 5) {
        return 0;
    }
    if (side < 0 || side >= ALLSIDES || getNearWall(side) != nullptr ||
        (side < SIDES && getSideNeighbour(side) != nullptr)) {
        return 0;
    }
    const Line* first = face.getFirstLine();
    if (first == nullptr) {
        return 0;
    }
    double top = 0.0;
    double bottom = 0.0;
    if (kind == kSurfaceBox) {
        getBoxExtent(top, bottom);
    } else {
        bottom = getFloorElevation() + getBottomHeight() * gFineIncrement;
        top = bottom + getToeKickHeight(true) * gFineIncrement;
    }
    const SideCover cover = getSideCover(side, kind);
    const pvector edge = first->getPvector();
    const double length = edge.getLength();
    const double seam = 0.02 * runInch();
    const bool front = side == kCoverFrontSide;
    // The strips' ends are cut square across the edge, towards the inner copy.
    const Line* innerFirst = inner.getFirstLine();
    if (innerFirst == nullptr) {
        return 0;
    }
    const Vector2 d = edge.getDirection(STARTV);
    const Location2 innerStart = innerFirst->getPvector().getStart();
    const bool innerLeft = d.dx * (innerStart.y - edge.getStart().y) - d.dy * (innerStart.x - edge.getStart().x) > 0.0;
    const Vector2 across = innerLeft ? Vector2(-d.dy, d.dx, 1.0) : Vector2(d.dy, -d.dx, 1.0);
    StripRequest strip;
    strip.model = &model;
    strip.kind = kind;
    strip.top = top;
    strip.bottom = bottom;
    strip.startDirection = across;
    strip.endDirection = across;
    strip.outline = &face;
    strip.inner = &inner;
    strip.mode = 2;
    strip.clamp = true;
    // Where end stiles stand, a strip starts or stops at their inner edge
    // (nothing is left when a stile reaches past the covered point).
    const double from = open != nullptr ? std::max(0.0, open->first) : 0.0;
    const double to = open != nullptr ? std::min(length, open->second) : length;
    int32_t built = 0;
    const double d0 = edge.distanceAlong(STARTV, cover.ends[0]);
    if (d0 > 0.01 * runInch() && cover.covered[0]) {
        strip.start = from;
        strip.end = d0 + (front && getSideNeighbour(0) != nullptr ? seam : 0.0);
        if (strip.end > strip.start) {
            built += buildOutlineStrip(strip);
        }
    }
    const double d1 = length - edge.distanceAlong(STARTV, cover.ends[1]);
    if (d1 > 0.01 * runInch() && cover.covered[1]) {
        strip.start = length - d1 + (front && getSideNeighbour(1) != nullptr ? seam : 0.0);
        strip.end = to;
        if (strip.end > strip.start) {
            built += buildOutlineStrip(strip);
        }
    }
    return built;
}

int32_t cabinet::buildPlainPanels(const PlainPanelRequest& request)
{
    if (request.face == nullptr) {
        VIX_THROW(kVixNullPointer, "poly");
    }
    const Line* first = request.face->getFirstLine();
    if (first == nullptr) {
        VIX_THROW(kVixNullPointer, "poly->getLine(0)");
    }
    if (request.model == nullptr || request.inner == nullptr) {
        return 0;
    }
    const int32_t kind = request.kind;
    const int16_t tag = getEdgeTag(*first);
    const int16_t h = getEdgeSide(*first);
    lobject* against = h >= 0 && h < ALLSIDES ? getNearWall(h) : nullptr;
    const cabinet* neighbour = dynamic_cast<const cabinet*>(against);
    const bool attached = h >= 0 && h < SIDES && getSideNeighbour(h) != nullptr;
    const bool endSide = h == 0 || h == 1;
    bool downToFloor = false;
    if (hasPlainFlatSides()) {
        downToFloor = h != 2 ? (endSide && neighbour == nullptr && !attached) || tag == kFlatCornerEdge
                             : hasOption(kBackToeArea);
    }
    const double floorElevation = getFloorElevation();
    double top = 0.0;
    double bottom = 0.0;
    bool boxLike = kind == kSurfaceBox;
    if (kind == kSurfaceBox) {
        getBoxExtent(top, bottom);
        if (endSide && hasOverhangingFixture(h)) {
            // The side panel stops a foot below the top under the fixture.
            top -= 12.0 * runInch();
            if (top - bottom < 4.0 * runInch()) {
                return 0;
            }
        }
        if (downToFloor) {
            bottom = floorElevation + getBottomHeight() * gFineIncrement;
        }
    } else {
        if (downToFloor) {
            return 0;
        }
        bottom = floorElevation + getBottomHeight() * gFineIncrement;
        top = bottom + getToeKickHeight(true) * gFineIncrement;
        boxLike = !isToeKickOpen(h);
        if ((endSide && !hasOption(kFlatSides) && against == nullptr) ||
            (h == 2 && !hasOption(kBackToeArea) && against == nullptr)) {
            top = getBottomPanelElevation() - 0.75 * runInch();
        }
    }
    int32_t built = 0;
    if (h == kCoverFrontSide) {
        built += buildExposedSideRemainder(*request.model, kind, h, *request.face, *request.inner);
    }
    bool extendStart = false;
    bool extendEnd = false;
    if (endSide && hasPlainFlatSides() && neighbour != nullptr) {
        extendStart = isSideExposedBeside(h == 1 ? 3 : 2, 1);
        extendEnd = isSideExposedBeside(h == 1 ? 2 : 3, 0);
    }
    const std::vector<Location2> chain = cabinet3d::chainOf(*request.face);
    const double length = cabinet3d::chainLength(chain);
    double startAt = -request.insets[0];
    double endAt = length + request.insets[1];
    const std::vector<Location2> startPart = cabinet3d::chainPart(chain, startAt, startAt);
    const std::vector<Location2> endPart = cabinet3d::chainPart(chain, endAt, endAt);
    if (h >= 0 && h < ALLSIDES) {
        std::optional<pvector>& startLine = mPanelEndLines.starts[size_t(h)];
        std::optional<pvector>& endLine = mPanelEndLines.ends[size_t(h)];
        if (kind == kSurfaceBox) {
            if (extendStart && !startPart.empty()) {
                startLine = pvector(startPart.front(), request.startDirection);
            }
            if (extendEnd && !endPart.empty()) {
                endLine = pvector(endPart.front(), request.endDirection);
            }
        } else {
            // Only a line this cabinet's own box panel stored.
            if (extendStart && startLine.has_value()) {
                startAt = positionOnLine(chain, *startLine, startAt);
            }
            if (extendEnd && endLine.has_value()) {
                endAt = positionOnLine(chain, *endLine, endAt);
            }
        }
    }
    if (!getSideSwitch(h)) {
        return built;
    }
    StripRequest strip;
    strip.model = request.model;
    strip.kind = kind;
    strip.start = startAt;
    strip.end = endAt;
    strip.top = top;
    strip.bottom = bottom;
    strip.startDirection = request.startDirection;
    strip.endDirection = request.endDirection;
    strip.outline = request.face;
    strip.inner = request.inner;
    strip.mode = boxLike ? 2 : 0;
    strip.clamp = true;
    return built + buildOutlineStrip(strip);
}

namespace {

// Every run of the outline (up to the edge count) built as a plain panel
// of the kind; the box leaves out edges that carry fronts or are covered.
void buildRuns(cabinet& box, plan3D& model, const polyLine& outline, int32_t kind, int32_t count)
{
    for (int32_t i = 0; i < count;) {
        const int32_t end = std::min(cabinet::getRunEnd(outline, i), std::max(count, i + 1));
        const Line& edge = outline.getLine(i);
        const bool skipped = kind == cabinet::kSurfaceBox &&
                             (cabinet::isFrontFaceEdge(edge) || (edge.getTag() & cabinet::kEdgeCovered) != 0);
        cabinet::OutlineRun run;
        if (!skipped && cabinet::getOutlineRun(outline, i, end, 0.75 * gRoundUnitsPerInch, run)) {
            cabinet::PlainPanelRequest request;
            request.model = &model;
            request.kind = kind;
            request.face = run.run.get();
            request.inner = run.inner.get();
            request.startDirection = run.startDirection;
            request.endDirection = run.endDirection;
            double first[2] = {0.0, 0.0};
            double last[2] = {0.0, 0.0};
            const bool keep[2] = {false, false};
            box.getEdgeEndInsets(kind, outline, i, count, first, keep);
            box.getEdgeEndInsets(kind, outline, end - 1, count, last, keep);
            request.insets[0] = first[0];
            request.insets[1] = last[1];
            box.buildPlainPanels(request);
        }
        i = end;
    }
}

} // namespace

void cabinet::buildSidePanels(plan3D& model)
{
    int32_t frontStart = 0;
    int32_t frontCount = 0;
    const std::unique_ptr<CounterTop> outline = getOutline(kSurfaceBox, frontStart, frontCount, nullptr);
    if (outline == nullptr) {
        return;
    }
    buildRuns(*this, model, *outline, kSurfaceBox, outline->numEdges());
}

void cabinet::buildToeKick(plan3D& model)
{
    if (getKind() != kBase && getKind() != kFullHeight) {
        return;
    }
    const uint8_t shape = getShapeClass();
    if ((shape == 0 || shape == 5) && getResolvedPullKind(kRunLegSupportSlot, true) != 0) {
        return;
    }
    if (getToeKickHeight(true) <= 0) {
        return;
    }
    int32_t frontStart = 0;
    int32_t frontCount = 0;
    std::vector<std::unique_ptr<CounterTop>> pieces;
    getOutline(kSurfaceToeKick, frontStart, frontCount, &pieces);
    for (const std::unique_ptr<CounterTop>& piece : pieces) {
        buildRuns(*this, model, *piece, kSurfaceToeKick, piece->numEdges());
    }
}

void cabinet::buildBodyPanels(plan3D& model)
{
    beginPanelBuild();
    buildSidePanels(model);
    buildToeKick(model);
}
