// The platform rebuild's pass of wall heights from the platforms: every
// platform, its outline cleaned, hands tops to the walls under it and
// bottoms to the walls standing on it; beams hang under floor platforms.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "cad/CadIntersection.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/PolygonMerge.h"
#include "cad/PolylineCrossings.h"
#include "document/Document.h"
#include "document/SparsePtrArray.h"
#include "document/plan.h"
#include "foundation/BoundingBox.h"
#include "foundation/TransformTypes.h"
#include "foundation/Units.h"
#include "openings/platOpen.h"
#include "platform/AtticWallMemory.h"
#include "platform/DocumentPlatforms.h"
#include "platform/FloorPlatformBoxes.h"
#include "platform/PlatformRoofCuts.h"
#include "platform/PlatformSupports.h"
#include "platform/WallCells.h"
#include "platform/WholeRect.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "roof/RoofPlanes.h"
#include "rooms/room.h"
#include "wall/MaterialCoreFlag.h"
#include "wall/Wall.h"
#include "wall/WallHeightPass.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallPlatformOpenings.h"

namespace {

// The kind value of the openings platform edges leave on walls.
constexpr int16_t kEdgeOpeningKind = 4;
// The update an opening gets when only its faces are to be made again.
constexpr int32_t kFacesChangedUpdate = 32;

// The depth of a beam without one of its own: 8 in, in length steps.
constexpr int32_t kDefaultBeamDepthInches = 8;

double pw_inch()
{
    return gRoundUnitsPerInch;
}


// The box of the wall's line: round the arc of a curved wall, which can
// bulge well past its ends.
BoundingBox wallLineBox(const Wall& wall)
{
    BoundingBox box;
    if (wall.isCurved()) {
        double left = 0.0;
        double top = 0.0;
        double right = 0.0;
        double bottom = 0.0;
        wall.getArc().getExactBounds(left, top, right, bottom);
        box.extendPoint(Location3(left, bottom, 0.0));
        box.extendPoint(Location3(right, top, 0.0));
        return box;
    }
    box.extendPoint(Location3(wall.getReferenceLine().getEndPoint(STARTV), 0.0));
    box.extendPoint(Location3(wall.getReferenceLine().getEndPoint(ENDV), 0.0));
    return box;
}

// The wall's bounds: its line's box widened by half its thickness.
IntRect wallRect(const Wall& wall)
{
    const BoundingBox line = wallLineBox(wall);
    const double half = wall.getThickness() / 2.0;
    return wholeRect(line.minX - half, line.maxY + half, line.maxX + half, line.minY - half);
}

IntRect outlineRect(polyLine& outline)
{
    outline.recalculate();
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    outline.getBox2D(left, top, right, bottom);
    return wholeRect(left, top, right, bottom);
}

bool rectsMeet(const IntRect& a, const IntRect& b)
{
    return !(a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top);
}

const IntRect* rectAt(const std::vector<IntRect>& rects, int32_t index)
{
    return index >= 0 && size_t(index) < rects.size() ? &rects[size_t(index)] : nullptr;
}

// The floor index of a plan of the document; -1 for none.
int32_t floorIndexOf(const Document& document, const plan* floor)
{
    for (int32_t i = 0; i < document.getFloorCount(); ++i) {
        if (floor != nullptr && document.getFloorPlan(i) == floor) {
            return i;
        }
    }
    return -1;
}

} // namespace

namespace {

// A whole coordinate, held within a billion units either way (not a number
// counts as the lowest).
int32_t heldWhole(double value)
{
    constexpr double kLimit = 1.0e9;
    if (!(value > -kLimit)) {
        return -int32_t(kLimit);
    }
    return value < kLimit ? int32_t(value) : int32_t(kLimit);
}

} // namespace

IntRect wholeRect(double left, double top, double right, double bottom)
{
    IntRect rect;
    rect.left = heldWhole(std::floor(std::min(left, right))) - 1;
    rect.right = heldWhole(std::ceil(std::max(left, right))) + 1;
    rect.top = heldWhole(std::floor(-std::max(top, bottom))) - 1;
    rect.bottom = heldWhole(std::ceil(-std::min(top, bottom))) + 1;
    return rect;
}

plan* platForm::getPlanFor(const Document& document, int32_t which) const
{
    const int32_t own = floorIndexOf(document, mPlatformPlan);
    if (own < 0) {
        return nullptr;
    }
    // A floor structure carries the walls of its own floor and ends those of
    // the floor below; a top ceiling ends its own floor's walls and carries
    // the floor above.
    const bool ceiling = mPlatKind == kTopCeiling;
    const int32_t index = which == 1 ? (ceiling ? own : own - 1) : (ceiling ? own + 1 : own);
    return index >= 0 ? document.getFloorPlan(index) : nullptr;
}

namespace {

// At most this many hits of a wall line with a platform outline are taken.
constexpr int32_t kMostWallLineHits = 128;

// The (enter, leave) pairs of a line's hits with an outline: pairing starts
// at the first entering hit; an entry without its exit pairs nothing. Each
// pair is the index of its entering hit.
std::vector<size_t> enterLeavePairs(const std::vector<mergePoint>& hits)
{
    std::vector<size_t> pairs;
    size_t i = 0;
    while (i < hits.size() && hits[i].mark != kCrossingEnters) {
        ++i;
    }
    for (; i + 1 < hits.size(); i += 2) {
        pairs.push_back(i);
    }
    return pairs;
}

// The point of the edge (within its ends) nearest the point.
Location2 edgePointNearest(const Line& edge, const Location2& point)
{
    const double along = std::clamp(edge.distanceTo(STARTV, point), 0.0, std::max(edge.getLength(), 0.0));
    return edge.pointAtDistance2(along, STARTV);
}

// Where a span end lies that a platform edge makes against the wall's line
// (the line the hit was made with, of the wall). Where the edge only touches
// the line, an arc against a straight piece or round another arc, its two
// crossings lie close together: the span ends at the touching point between
// them, the middle of the two, rather than at the crossing that was hit.
// Otherwise (a straight edge across a straight line meets it once) the hit's
// own position serves.
double tangentHitPosition(const mergePoint& hit, const Wall& wall, const Line& line)
{
    const Line* edge = hit.plin[1];
    if (edge == nullptr) {
        return hit.position;
    }
    // The arc is measured first: the wall's line when it is one and the edge
    // is not, else the edge.
    const bool lineFirst = line.isArc() && !edge->isArc();
    const Line& first = lineFirst ? line : *edge;
    const Line& second = lineFirst ? *edge : line;
    Location2 points[2];
    if (cadObjectIntersection(first, second, points, 2) != 2) {
        return hit.position;
    }
    const Location2 middle((points[0].x + points[1].x) / 2.0, (points[0].y + points[1].y) / 2.0);
    // The first object passes by the middle, within 1 in sideways, and
    // reaches it, its nearer end at most 6 in short of it.
    const double inch = pw_inch();
    int16_t nearerEnd = STARTV;
    if (!(std::fabs(first.sideOf(middle)) < inch) || !(first.closestPoint(nearerEnd, middle) < 6.0 * inch)) {
        return hit.position;
    }
    const Location2 onFirst = edgePointNearest(first, middle);
    const Location2 onSecond = edgePointNearest(second, middle);
    const Vector2 along = first.getPointAt(STARTV, onFirst);
    const Vector2 across = second.getPointAt(STARTV, onSecond);
    if (!(std::fabs(along.dx * across.dy - along.dy * across.dx) < 0.0001)) {
        return hit.position;
    }
    // The second object comes within 6 in of the first one's point there.
    double reach = 6.0 * inch;
    if (!second.isNear(onFirst, 6.0 * inch, reach)) {
        return hit.position;
    }
    return wallPlaceOnLine(wall, line, line.distanceTo(STARTV, middle));
}

// The wall's centre line cut by a platform's outline, found once for all
// the layer ranges of the wall that the platform hands heights to.
struct CentreLineHits {
    bool found = false;
    std::vector<mergePoint> hits;
};

// Whether the wall takes segments of the kind (top or bottom) from the
// platforms at all: not where the user fixed that height.
bool takesHeightsOfKind(const Wall& wall, int32_t kind)
{
    return kind == WallHeightSegment::kTop ? wall.takesTopFromPlatforms() : wall.takesBottomFromPlatforms();
}

// platForm::addHeightsToWall, with the centre line's hits shared.
void addPlatformHeightsToWall(const platForm& outline, Wall& wall, int32_t kind, int16_t firstLayer,
                              int16_t lastLayer, CentreLineHits& centreLine)
{
    const double length = wall.getLength();
    if (length <= 0.0 || !takesHeightsOfKind(wall, kind)) {
        return;
    }
    const double inch = pw_inch();
    // The line through the middle of the layers, kept near the outer face
    // when the layers are a side's outermost one of several.
    double offset =
        (wall.getLayerBoundaryOffset(lastLayer + 1, 1) + wall.getLayerBoundaryOffset(firstLayer, 1)) / 2.0;
    const int32_t layerCount = int32_t(wall.getLayerCount(1));
    if (layerCount > 2) {
        if (lastLayer != 0 && layerCount == firstLayer + 2) {
            offset = std::max(offset, wall.getLayerBoundaryOffset(layerCount - 1, 1) - 0.2 * inch);
        } else if (lastLayer == 0) {
            offset = std::min(offset, wall.getLayerBoundaryOffset(0, 1) + 0.2 * inch);
        }
    }
    const double thickness = wall.getThickness();
    std::vector<mergePoint> layerHits;
    // A curved wall's lines are arcs round its own: a platform beside its
    // bulge is crossed where the wall runs, at places round the arc. The
    // line is kept for the span ends where an edge only touches it.
    const std::unique_ptr<Line> layerLine = makeWallLineAt(wall, offset);
    if (intersectWallLineWithPolyLine(wall, *layerLine, outline, layerHits, kMostWallLineHits, thickness) <= 0) {
        return;
    }
    const platForm* values =
        outline.isContained() ? dynamic_cast<const platForm*>(outline.getFirstLoop()) : &outline;
    if (values == nullptr) {
        values = &outline;
    }
    const bool top = kind == WallHeightSegment::kTop;
    double height = values->getElevation();
    if (top || values->hasPlatFlag(platForm::kExcludedFromList) ||
        ((values->getPlatKind() == platForm::kCeilingBelow || values->getPlatKind() == platForm::kTopCeiling) &&
         wall.isAtticWall())) {
        height = values->getUnderside();
    }
    WallHeightSegment segment(kind, height, height);
    segment.setLayers(firstLayer, lastLayer);
    segment.setSourceObject(const_cast<platForm*>(values));
    segment.setSourceType(WallHeightSegment::kSourcePlatform);

    // The wall's centre line cut by the outline too: a span must lie inside
    // along both lines.
    const double centre = wall.getMainPart().getCentreOffset();
    if (!centreLine.found) {
        // Layers that span the wall about its centre run along the centre
        // line itself: its hits are the layers' own.
        if (centre == offset) {
            centreLine.hits = layerHits;
        } else {
            intersectWallLineWithPolyLine(wall, centre, outline, centreLine.hits, kMostWallLineHits, thickness);
        }
        centreLine.found = true;
    }
    const std::vector<mergePoint>& centreHits = centreLine.hits;
    const std::vector<size_t> layerPairs = enterLeavePairs(layerHits);
    const std::vector<size_t> centrePairs = enterLeavePairs(centreHits);
    for (size_t p = 0; p < layerPairs.size(); ++p) {
        const mergePoint& enter = layerHits[layerPairs[p]];
        const mergePoint& leave = layerHits[layerPairs[p] + 1];
        const bool lastFew = layerHits.size() - layerPairs[p] - 1 <= 3;
        for (const size_t q : centrePairs) {
            const double from = centreHits[q].position;
            const double to = centreHits[q + 1].position;
            if (to < centre || from > length - centre) {
                continue;
            }
            double start = std::max(enter.position, from);
            double end = std::min(leave.position, to);
            // Near an arc edge the two lines part more before they leave it.
            const auto reach = [&thickness](const mergePoint& hit) {
                return hit.plin[1] != nullptr && hit.plin[1]->isArc() ? 3.0 * thickness : thickness / 2.0;
            };
            if (p == 0 && std::fabs(start - enter.position) <= reach(enter)) {
                start = tangentHitPosition(enter, wall, *layerLine);
            }
            if (lastFew && std::fabs(end - leave.position) <= reach(leave)) {
                end = tangentHitPosition(leave, wall, *layerLine);
            }
            // A bottom standing on much more of the platform along its layers
            // than along its centre waits as a pending bottom for that stretch.
            if (!top && (leave.position - enter.position) - (to - from) > gUnitsPerFoot) {
                WallHeightSegment pending = segment;
                pending.setKind(WallHeightSegment::kPendingBottom);
                pending.setPosition(0, enter.position);
                pending.setPosition(1, leave.position);
                if (values->hasPlatFlag(platForm::kNoFaces)) {
                    pending.setFlags(uint8_t(pending.getFlags() | WallHeightSegment::kKeepPendingBottom));
                }
                wall.addHeightSegment(pending);
            }
            if (end - start < inch) {
                continue;
            }
            WallHeightSegment piece = segment;
            piece.setPosition(0, start);
            piece.setPosition(1, end);
            if (top && values->hasPlatFlag(platForm::kNoFaces)) {
                piece.setFlags(uint8_t(piece.getFlags() | WallHeightSegment::kCarriesFloorAbove));
            }
            wall.addHeightSegment(piece);
        }
    }
}

} // namespace

void platForm::addHeightsToWall(Wall& wall, int32_t kind, int16_t firstLayer, int16_t lastLayer)
{
    CentreLineHits centreLine;
    addPlatformHeightsToWall(*this, wall, kind, firstLayer, lastLayer, centreLine);
}

namespace {

// Where a straight platform edge runs along a wall: the stretch [from, to]
// of the wall (clipped to it), the edge's point nearest its middle, that
// point's signed distance from the wall's line and the side it lies on.
struct EdgeStretch {
    double from = 0.0;
    double to = 0.0;
    Location2 point;
    double distance = 0.0;
    int16_t side = 0;
    // Whether the edge runs the wall's way.
    bool runsWith = false;
};

EdgeStretch stretchAlong(const Wall& wall, const Line& edge)
{
    EdgeStretch stretch;
    const Location2 a = edge.getEndPoint(0);
    const Location2 b = edge.getEndPoint(1);
    const double ta = wall.getDistanceAlong(a);
    const double tb = wall.getDistanceAlong(b);
    stretch.from = std::max(0.0, std::min(ta, tb));
    stretch.to = std::min(wall.getLength(), std::max(ta, tb));
    stretch.runsWith = tb > ta;
    const double middle = (stretch.from + stretch.to) / 2.0;
    const double edgeLength = std::hypot(b.x - a.x, b.y - a.y);
    const double s = edgeLength > 0.0 ? std::clamp(tb > ta ? middle - ta : ta - middle, 0.0, edgeLength) : 0.0;
    stretch.point = edgeLength > 0.0 ? Location2(a.x + (b.x - a.x) * s / edgeLength, a.y + (b.y - a.y) * s / edgeLength)
                                     : a;
    stretch.distance = wall.getSignedDistance(stretch.point);
    stretch.side = stretch.distance > 0.0 ? 1 : 0;
    return stretch;
}

// Where an arc platform edge runs along a curved wall about the same
// centre: the stretch of the wall the edge covers (the longer piece where
// the edge reaches round past both of the wall's ends), the edge's point
// straight out from the stretch's middle and its radial distance from the
// wall's line. Places are angles turned from the wall's start the wall's
// way round, times the wall's radius, as distances along the wall are.
std::optional<EdgeStretch> stretchAlongArc(const Wall& wall, const cirArc& edge)
{
    constexpr double kFullTurn = 6.283185307179586;
    const ArcGeometry& line = wall.getArc().getArcGeometry();
    const double radius = line.radius;
    if (!(radius > 0.0) || !(edge.getRadius() > 0.0)) {
        return std::nullopt;
    }
    const bool wallClockwise = line.direction == 0;
    const double sense = wallClockwise ? -1.0 : 1.0;
    const auto turned = [&](const Location2& point) {
        const double a = sense * (line.angleOf(point) - line.angle[STARTV]);
        return a - kFullTurn * std::floor(a / kFullTurn);
    };
    const double span = wall.getLength() / radius;
    const double sweep = edge.getLength() / edge.getRadius();
    EdgeStretch stretch;
    stretch.runsWith = edge.isClockwise() == wallClockwise;
    // Where the edge begins the wall's way round.
    const double begins = turned(edge.getEndPoint(stretch.runsWith ? STARTV : ENDV));
    double from = 0.0;
    double to = -1.0;
    for (const double shift : {0.0, -kFullTurn}) {
        const double a = std::max(0.0, begins + shift);
        const double b = std::min(span, begins + shift + sweep);
        if (b - a > to - from) {
            from = a;
            to = b;
        }
    }
    if (!(to > from)) {
        return std::nullopt;
    }
    stretch.from = from * radius;
    stretch.to = to * radius;
    const Location2 onWall = wall.getPointAlong((stretch.from + stretch.to) / 2.0);
    const Location2& centre = edge.getCenter();
    const double out = onWall.distanceTo(centre);
    if (!(out > 0.0)) {
        return std::nullopt;
    }
    const double r = edge.getRadius() / out;
    stretch.point = Location2(centre.x + (onWall.x - centre.x) * r, centre.y + (onWall.y - centre.y) * r);
    stretch.distance = wall.getSignedDistance(stretch.point);
    stretch.side = stretch.distance > 0.0 ? 1 : 0;
    return stretch;
}

// The signed offset of a point from the wall line, along its right normal.
double edgeOffsetFromWallLine(const Wall& wall, const Location2& point)
{
    const Location2 start = wall.getReferenceLine().getStart();
    const Vector2 normal = wall.getRightNormal();
    return (point.x - start.x) * normal.dx + (point.y - start.y) * normal.dy;
}

// One segment from the piece [from, to] along the wall of a platform edge
// that runs along it, at the platform's underside: a top, a bottom, or with
// asPending the pending one of its kind that settles later.
void addPlatformEdgeSegment(Document* document, const platForm& loop, Wall& wall, int32_t kind, double from,
                            double to, double middle, int16_t firstLayer, int16_t lastLayer, bool asPending)
{
    const platForm* values = loop.isContained() ? dynamic_cast<const platForm*>(loop.getFirstLoop()) : &loop;
    if (values == nullptr || !(to - from >= 1.0)) {
        return;
    }
    const bool top = kind == WallHeightSegment::kTop;
    const double height = values->getUnderside();
    if (values->hasPlatFlag(platForm::kMonolithicSlab)) {
        // A slab hands its edge only where another platform meets the wall
        // beyond the edge on the kind's plan.
        plan* other = document != nullptr ? values->getPlanFor(*document, top ? 1 : 2) : nullptr;
        if (other == nullptr) {
            return;
        }
        const Location2 along = wall.getPointAlong((from + to) / 2.0);
        const Vector2 normal = wall.getRightNormalAt(along);
        const Location2 probe(along.x + normal.dx * middle, along.y + normal.dy * middle);
        const platForm* found = findPlatformAt(other, probe, top ? 1 : 2, false, false);
        if (found == nullptr || found == values) {
            return;
        }
    }
    WallHeightSegment segment;
    const int32_t made = asPending ? (top ? WallHeightSegment::kPendingTop : WallHeightSegment::kPendingBottom) : kind;
    segment.init(made, height, firstLayer, from, to);
    segment.setLayers(firstLayer, lastLayer);
    uint8_t flags = WallHeightSegment::kFromPlatformEdge;
    if (top && values->hasPlatFlag(platForm::kNoFaces)) {
        flags = uint8_t(flags | WallHeightSegment::kCarriesFloorAbove);
    }
    segment.setFlags(flags);
    segment.setSourceObject(const_cast<platForm*>(values));
    segment.setSourceType(WallHeightSegment::kSourcePlatform);
    wall.addHeightSegment(segment);
}

// The wall's segments from the edges of the platform's loops that run along
// the wall inside its body, between the wall's centre and the middle of the
// layers, whose own line then misses the platform.
void addPlatformEdgeHeights(Document* document, platForm& platform, Wall& wall, int32_t kind, int16_t firstLayer,
                            int16_t lastLayer)
{
    const double inch = pw_inch();
    const double length = wall.getLength();
    if (!(length > 0.0) || !takesHeightsOfKind(wall, kind)) {
        return;
    }
    const bool curved = wall.isCurved();
    const double middle =
        (wall.getLayerBoundaryOffset(firstLayer, 1) + wall.getLayerBoundaryOffset(lastLayer + 1, 1)) / 2.0;
    const int16_t lineSide = wall.getLineSide(lastLayer, 1);
    const int16_t side = lineSide == 0 || lineSide == 1 ? lineSide : (lastLayer == 0 ? 0 : 1);
    const bool top = kind == WallHeightSegment::kTop;
    const double base = !top && wall.isPonyWall() ? wall.getLowerPart().getCentreOffset() : 0.0;
    const double reach = wall.getThickness() / 2.0 - 0.15 * inch;
    const Location2 wallMiddle = wall.getPointAlong(length / 2.0);
    const Vector2 normal = wall.getRightNormalAt(wallMiddle);
    const double centre = wall.getMainPart().getCentreOffset();
    bool pending = false;
    if (top) {
        const double face = wall.getSurfaceOffset(side, 1);
        const Location2 facePoint(wallMiddle.x + normal.dx * face, wallMiddle.y + normal.dy * face);
        plan* floor = wall.getFloor();
        const platForm* over = floor != nullptr ? findPlatformAt(floor, facePoint, 1, false, false) : nullptr;
        pending = over != nullptr &&
                  !over->hasPlatFlag(platForm::kNoFaces | platForm::kNoFacesShared | platForm::kDeck);
    }
    for (polyLineS* loop = &platform; loop != nullptr; loop = loop->getNextLoop()) {
        const auto* each = dynamic_cast<const platForm*>(loop);
        if (each == nullptr) {
            continue;
        }
        for (const Line* edge : loop->getEdges()) {
            if (edge == nullptr) {
                continue;
            }
            // Where the edge runs along the wall: a straight edge along a
            // straight wall, or an arc about a curved wall's own centre, its
            // place across the wall measured along the radius.
            Location2 mid;
            double offset = 0.0;
            double from = 0.0;
            double to = 0.0;
            if (curved) {
                const auto* arc = dynamic_cast<const cirArc*>(edge);
                if (arc == nullptr || !wall.getArc().isParallelTo(*arc, 0.001)) {
                    continue;
                }
                const std::optional<EdgeStretch> stretch = stretchAlongArc(wall, *arc);
                if (!stretch) {
                    continue;
                }
                mid = stretch->point;
                offset = stretch->distance;
                from = stretch->from;
                to = stretch->to;
            } else {
                if (edge->isArc() || !wallRunsAlong(wall, *edge, 0.001)) {
                    continue;
                }
                const Location2 a = edge->getEndPoint(STARTV);
                const Location2 b = edge->getEndPoint(ENDV);
                mid = Location2((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
                offset = edgeOffsetFromWallLine(wall, mid);
                from = std::max(0.0, std::min(wall.getDistanceAlong(a), wall.getDistanceAlong(b)));
                to = std::min(length, std::max(wall.getDistanceAlong(a), wall.getDistanceAlong(b)));
            }
            if (!(std::fabs(offset - base) < reach)) {
                continue;
            }
            // The wall's centre must lie on the platform's side of the edge.
            const double towards = centre - offset;
            const double step = towards > 0.0 ? 0.01 : -0.01;
            const Vector2 across = wall.getRightNormalAt(mid);
            const Location2 inside(mid.x + across.dx * step, mid.y + across.dy * step);
            if (towards == 0.0 || !platformHoldsPoint(platform, inside)) {
                continue;
            }
            // The edge lies between the layers' middle and the wall's centre,
            // where the layers' own line misses the platform.
            const double beyond = offset - middle;
            if (side == 0 ? !(beyond > 0.1 * inch) : !(beyond < -0.1 * inch)) {
                continue;
            }
            addPlatformEdgeSegment(document, *each, wall, kind, from, to, middle, firstLayer, lastLayer, pending);
        }
    }
}

} // namespace

void platForm::setWallHeights(plan& walls, int32_t which, const std::vector<IntRect>& wallBounds,
                              const IntRect& platformBounds, const std::vector<int32_t>* candidates)
{
    Document* document = walls.getDocument();
    SparsePtrArray<Wall*>& list = walls.getWalls();
    const int32_t count = candidates != nullptr ? int32_t(candidates->size()) : list.size();
    for (int32_t k = 0; k < count; ++k) {
        const int32_t w = candidates != nullptr ? (*candidates)[size_t(k)] : k;
        Wall* wall = list.getAt(w);
        if (wall == nullptr) {
            continue;
        }
        const IntRect* bounds = rectAt(wallBounds, w);
        if (bounds != nullptr ? !rectsMeet(*bounds, platformBounds) : !rectsMeet(wallRect(*wall), platformBounds)) {
            continue;
        }
        if (wall->hasRoofBottom() && which == 2) {
            continue;
        }
        // A height-locked wall keeps its own top under ceilings; only a
        // floor platform of the floor above still stops it.
        if (wall->isHeightLocked() && which == 1 && mPlatKind != kFloor) {
            continue;
        }
        if (wall->isAtticWall() && which == 2 && mPlatKind == kTopCeiling && document != nullptr &&
            !keepsAtticWalls(*document)) {
            continue;
        }
        const int16_t last = int16_t(int32_t(wall->getLayerCount(0)) - 2);
        if (wall->isBeam()) {
            if (which == 1 && platformHoldsPoint(*this, wall->getReferenceLine().getMidPoint())) {
                // A beam hangs under the floor structure by its depth.
                const double depth = kDefaultBeamDepthInches * gStepsPerInch;
                const double height = getElevation() - (getThicknessSteps() + depth) * gFineIncrement;
                WallHeightSegment bottom(WallHeightSegment::kBase, height, height);
                bottom.setPosition(0, 0.0);
                bottom.setPosition(1, wall->getLength());
                bottom.setLayers(0, std::max<int16_t>(last, 0));
                bottom.setSourceObject(this);
                bottom.setSourceType(WallHeightSegment::kSourcePlatform);
                wall->addHeightSegment(bottom);
            }
            continue;
        }
        const int32_t kind = which == 1 ? WallHeightSegment::kTop : WallHeightSegment::kBase;
        if (last > 0 && !(wall->isFoundationWall() && which == 2)) {
            CentreLineHits centreLine;
            addPlatformHeightsToWall(*this, *wall, kind, last, last, centreLine);
            addPlatformHeightsToWall(*this, *wall, kind, 0, 0, centreLine);
            addPlatformEdgeHeights(document, *this, *wall, kind, last, last);
            addPlatformEdgeHeights(document, *this, *wall, kind, 0, 0);
        } else {
            addHeightsToWall(*wall, kind, 0, std::max<int16_t>(last, 0));
        }
        if (wall->hasRoofBottom() && wall->takesTopFromPlatforms()) {
            for (WallHeightSegment& segment : wall->getHeightSegments()) {
                if (segment.getKind() == WallHeightSegment::kTop) {
                    segment.setKind(WallHeightSegment::kPlatformTop);
                }
            }
        }
    }
}

void Document::collectObjectBounds(std::vector<std::vector<IntRect>>& wallBounds,
                                   std::vector<std::vector<IntRect>>& platformBounds)
{
    wallBounds.assign(size_t(std::max(getFloorCount(), 0)), {});
    platformBounds.assign(size_t(std::max(getFloorCount(), 0)), {});
    for (int32_t i = 0; i < getFloorCount(); ++i) {
        plan* floor = getFloorPlan(i);
        if (floor == nullptr) {
            continue;
        }
        SparsePtrArray<Wall*>& walls = floor->getWalls();
        wallBounds[size_t(i)].resize(size_t(walls.size()));
        for (int32_t w = 0; w < walls.size(); ++w) {
            if (const Wall* wall = walls.getAt(w)) {
                wallBounds[size_t(i)][size_t(w)] = wallRect(*wall);
            }
        }
        SparsePtrArray<platForm*>& platforms = floor->getPlatforms();
        platformBounds[size_t(i)].resize(size_t(platforms.size()));
        for (int32_t p = 0; p < platforms.size(); ++p) {
            if (platForm* platform = platforms.getAt(p)) {
                platformBounds[size_t(i)][size_t(p)] = outlineRect(*platform);
            }
        }
    }
}

void Document::setWallHeightsFromPlatforms()
{
    std::vector<std::vector<IntRect>> wallBounds;
    std::vector<std::vector<IntRect>> platformBounds;
    collectObjectBounds(wallBounds, platformBounds);
    std::vector<WallCells> cells;
    for (const std::vector<IntRect>& rects : wallBounds) {
        cells.emplace_back(rects);
    }
    std::vector<int32_t> near;
    // The walls of the floor near the platform, by their bounds.
    const auto heightsFor = [&](platForm& platform, plan& walls, int32_t which, const IntRect& bounds) {
        const int32_t index = floorIndexOf(*this, &walls);
        if (index < 0) {
            return;
        }
        cells[size_t(index)].candidates(bounds, near);
        platform.setWallHeights(walls, which, wallBounds[size_t(index)], bounds, &near);
    };
    for (int32_t i = 0; i < getFloorCount(); ++i) {
        plan* floor = getFloorPlan(i);
        if (floor == nullptr) {
            continue;
        }
        const bool attic = floor->isAtticFloor();
        plan* source = attic ? getFloorPlan(i - 1) : floor;
        if (source == nullptr) {
            continue;
        }
        SparsePtrArray<platForm*>& platforms = source->getPlatforms();
        for (int32_t p = 0; p < platforms.size(); ++p) {
            platForm* platform = platforms.getAt(p);
            if (platform == nullptr || (attic && platform->getPlatKind() != platForm::kTopCeiling)) {
                continue;
            }
            // Loops cleaned down to fewer than three straight edges go; the
            // platform with its outline.
            bool gone = false;
            for (polyLineS* loop = platform; loop != nullptr;) {
                polyLineS* after = loop->getNextLoop();
                loop->removeRedundantEdges(0.1 * pw_inch(), 0.0001, 0.0);
                if (loop->numEdges() < 3 && countArcEdges(*loop) == 0) {
                    if (loop == platform) {
                        detachPlatformWallHeights(*this, *platform);
                        source->removePlatform(platform);
                        delete platform;
                        gone = true;
                        break;
                    }
                    platform->deleteLoop(loop);
                }
                loop = after;
            }
            if (gone) {
                continue;
            }
            const IntRect bounds = outlineRect(*platform);
            const int32_t kind = platform->getPlatKind();
            if (kind == platForm::kCeilingBelow || kind == platForm::kFloor || (kind == platForm::kTopCeiling && attic)) {
                if (plan* on = platform->getPlanFor(*this, 2)) {
                    heightsFor(*platform, *on, 2, bounds);
                }
            }
            if ((i > 0 || kind == platForm::kTopCeiling) && !attic) {
                if (plan* under = platform->getPlanFor(*this, 1)) {
                    heightsFor(*platform, *under, 1, bounds);
                }
            }
        }
    }
    // The raw segments settle: pending ones fill what nothing covers and the
    // first and last reach the walls' ends.
    settleWallHeights(*this, false);
}

// --- Platform edges along walls ---------------------------------------------------------------

namespace {

// Whether the two platforms' slabs overlap in height.
bool slabsOverlap(const platForm& a, const platForm& b)
{
    return a.getUnderside() < b.getElevation() && b.getUnderside() < a.getElevation();
}

// Whether a platform along the wall passes it (the wall stands on it or
// runs past its edge) rather than stopping at it: a wall without a core
// material, one marked to be passed, a framed or invisible wall and, on its
// own floor, a wall with nothing under it are passed; a core wall standing on
// a wall below, one marked as a stop, and a core wall under the floor above
// are not.
bool platformPassesWall(const Wall& wall, int32_t mode)
{
    const matDesc* core = wall.getMainLayerMaterial(1);
    if (core == nullptr || wall.hasPlatformPassFlag()) {
        return true;
    }
    if (wall.hasPlatformStopFlag()) {
        return false;
    }
    if (!hasMaterialCoreFlag(*core) || wall.isInvisible()) {
        return true;
    }
    return mode == 2 && wall.findWallAboveOrBelowAtMiddle(2, 0.0) == nullptr;
}

} // namespace

void linkPlatformEdgesToWalls(Document& document, plan& walls, plan& platforms, int32_t mode)
{
    const double inch = gRoundUnitsPerInch;
    SparsePtrArray<Wall*>& wallList = walls.getWalls();
    SparsePtrArray<platForm*>& platformList = platforms.getPlatforms();
    plan* below = walls.getFloorBelow();
    // Only a height-locked wall beside a wall takes its edges: without one
    // on the floor no wall need look for its neighbour.
    bool anyLocked = false;
    for (int32_t w = 0; w < wallList.size() && !anyLocked; ++w) {
        const Wall* wall = wallList.getAt(w);
        anyLocked = wall != nullptr && wall->isHeightLocked();
    }
    // An edge is taken only where a point of it lies over the wall within
    // the reach below of its line: a platform whose box stays clear of the
    // wall's box grown by that reach has none to take.
    const FloorPlatformBoxes boxes(platforms);
    // The floor beyond each edge taken is looked up on the walls' floor:
    // from these boxes when that is the list linked, else from boxes made
    // once for it, not by a pass over all its platforms at every edge.
    bool topCeilingsOnly = false;
    std::optional<PlatformLookupScope> beyondLookup;
    if (plan* list = platformListFor(&walls, 2, topCeilingsOnly); list != nullptr && !boxes.standsFor(*list)) {
        beyondLookup.emplace(*list);
    }
    std::vector<platForm*> near;
    for (int32_t w = 0; w < wallList.size(); ++w) {
        Wall* wall = wallList.getAt(w);
        if (wall == nullptr || wall->isSkippedByPlatformLink()) {
            continue;
        }
        // A curved wall takes arc edges about its own centre, and their
        // distance from its face is harder to hold when drawn: twice the
        // straight wall's tolerance.
        const bool curved = wall->isCurved();
        const double faceTolerance = (curved ? 0.2 : 0.1) * inch;
        const double reach = std::max(1.1 * wall->getThickness() / 2.0, 6.0 * inch) + 0.01 * inch;
        BoundingBox wallBox = wallLineBox(*wall);
        wallBox.inflate(reach);
        boxes.collect(wallBox, near);
        // Whether the platforms pass this wall: asked once, at the first
        // edge found along it.
        std::optional<bool> passing;
        for (platForm* platform : near) {
            if (platform == nullptr || platform->hasPlatFlag(0x1 | 0x2)) {
                continue;
            }
            const int32_t kind = platform->getPlatKind();
            const bool chosen = mode == 2 ? (kind == platForm::kCeilingBelow || kind == platForm::kFloor ||
                                             (kind == platForm::kTopCeiling && wall->isInvisible() && wall->isRailing()))
                                          : (kind == platForm::kCeilingBelow && wall->isRailing());
            if (!chosen) {
                continue;
            }
            const bool upper = mode == 2 && kind == platForm::kCeilingBelow;
            const bool ceiling = kind == platForm::kCeilingBelow || kind == platForm::kTopCeiling;
            for (polyLineS* loop = platform; loop != nullptr; loop = loop->getNextLoop()) {
                bool linkedHere = false;
                for (Line* edge : loop->getEdges()) {
                    platEd* record = edge != nullptr ? platEd::of(*edge) : nullptr;
                    if (record == nullptr) {
                        continue;
                    }
                    const auto* arcEdge = dynamic_cast<const cirArc*>(edge);
                    std::optional<EdgeStretch> found;
                    if (curved) {
                        if (arcEdge != nullptr && wall->getArc().isParallelTo(*arcEdge, 0.0001)) {
                            found = stretchAlongArc(*wall, *arcEdge);
                        }
                    } else if (!edge->isArc() && wallRunsAlong(*wall, *edge, 0.0001)) {
                        found = stretchAlong(*wall, *edge);
                    }
                    if (!found) {
                        continue;
                    }
                    const EdgeStretch onWall = *found;
                    // The record's edge flags (0x80 on every edge of a floor
                    // made from a room) say nothing about the link.
                    if (onWall.to - onWall.from < inch) {
                        continue;
                    }
                    // The edge must lie on the layer-0 line of its side.
                    if (std::fabs(onWall.distance) > std::max(1.1 * wall->getThickness() / 2.0, 6.0 * inch) ||
                        std::fabs(onWall.distance - wall->getLayerLineOffset(onWall.side, 0, 1)) > faceTolerance) {
                        continue;
                    }
                    if (!passing) {
                        passing = platformPassesWall(*wall, mode);
                    }
                    bool passes = *passing;
                    Wall* taker = wall;
                    EdgeStretch stretch = onWall;
                    if (anyLocked && mode == 2 && kind == platForm::kFloor &&
                        (passes || wall->getMainLayerMaterial(1) == nullptr)) {
                        // A height-locked wall standing beside this one along
                        // the edge takes the edge, the platform stopping at it.
                        Wall* beside = findParallelWall(*wall, onWall.side, 1.5 * wall->getThickness() / 2.0,
                                                        (onWall.from + onWall.to) / 2.0);
                        if (beside != nullptr && beside->isHeightLocked()) {
                            const EdgeStretch own = stretchAlong(*beside, *edge);
                            if (own.to - own.from > 0.9 * (onWall.to - onWall.from)) {
                                taker = beside;
                                stretch = own;
                                passes = false;
                            }
                        }
                    }
                    // Which way the edge runs against the platform's own
                    // side of it: with the platform on the edge's right, a
                    // passing platform's edge lies on side 0 running against
                    // the wall or on side 1 running with it; a stopping one's
                    // the other way round.
                    const Vector2 into = normalIntoPlatform(*platform, *edge, stretch.point);
                    const Vector2 away(-into.dx, -into.dy);
                    const Location2 a = edge->getEndPoint(0);
                    const Location2 b = edge->getEndPoint(1);
                    double edgeLength = std::hypot(b.x - a.x, b.y - a.y);
                    bool platformOnRight =
                        away.dx * -(b.y - a.y) / edgeLength + away.dy * (b.x - a.x) / edgeLength > 0.0;
                    if (arcEdge != nullptr) {
                        // Round the arc: its own length, and its left there.
                        edgeLength = arcEdge->getLength();
                        const Vector2 left = arcEdge->getLeftNormal(stretch.point);
                        platformOnRight = away.dx * left.dx + away.dy * left.dy > 0.0;
                    }
                    const bool same = stretch.runsWith == platformOnRight;
                    // The wall keeps an opening over the stretch the edge
                    // meets it along, taken again when a rebuild meets the
                    // same edge; its faces are made again.
                    double openFrom = stretch.from;
                    double openTo = stretch.to;
                    platOpen* edgeOpening =
                        makePlatformEdgeOpening(*taker, openFrom, openTo, walls, kEdgeOpeningKind, *platform);
                    edgeOpening->update(kFacesChangedUpdate);
                    // A passing platform keeps the edge that ends it at the
                    // wall's face; a stopping one the edge it runs under the
                    // wall to. A floor that ends at the face of a wall it
                    // stops at (the floor a room makes, drawn to the inner
                    // face of a core wall on a foundation wall) is kept too:
                    // the wall then reaches down past the floor's side to
                    // its underside, where the wall below stands.
                    const bool endsAtFace = (stretch.side == 0 && !same) || (stretch.side == 1 && same);
                    const bool keep = passes ? endsAtFace
                                             : (!endsAtFace || (mode == 2 && kind == platForm::kFloor));
                    if (!keep) {
                        continue;
                    }
                    if (ceiling) {
                        double roofHeight = 0.0;
                        if (findRoofPlaneAbove(document, stretch.point, roofHeight, -10000.0, true) != nullptr &&
                            std::fabs(roofHeight - platform->getUnderside()) < 2.0 * inch) {
                            continue;
                        }
                    }
                    const double span = stretch.to - stretch.from;
                    if (span < taker->getLength() / 2.0 && span < edgeLength / 2.0) {
                        continue;
                    }
                    // The floor beyond the edge, a foot away from the platform.
                    const platForm* beyond = nullptr;
                    if (kind != platForm::kTopCeiling) {
                        const Location2 probe(stretch.point.x + away.dx * gUnitsPerFoot,
                                              stretch.point.y + away.dy * gUnitsPerFoot);
                        beyond = findPlatformAt(&walls, probe, 2, false, false, &boxes);
                    }
                    // A floor passing the wall into another floor at its level
                    // has no edge at the wall.
                    if (passes && beyond != nullptr && slabsOverlap(*platform, *beyond)) {
                        continue;
                    }
                    // A ceiling of the room below counts only over a floor
                    // left unbuilt, with no wall under the edge.
                    if (upper) {
                        if (beyond == nullptr || !beyond->hasPlatFlag(platForm::kNoFaces | platForm::kNoFacesShared)) {
                            continue;
                        }
                        if (below != nullptr && below->findNearestWall(stretch.point, {}, false) != nullptr) {
                            continue;
                        }
                    }
                    // A slab's edge ends at the wall only against another
                    // slab; with no floor beyond, no room decides it.
                    bool roomTest = true;
                    if (platform->hasPlatFlag(platForm::kMonolithicSlab)) {
                        if (beyond != nullptr && !beyond->hasPlatFlag(platForm::kMonolithicSlab)) {
                            continue;
                        }
                        roomTest = beyond != nullptr;
                    }
                    // A deck meeting a room's floor needs two supports of its
                    // own to end at the wall.
                    if (roomTest && beyond != nullptr && platform->getRoomNo() >= 0 && beyond->getRoomNo() >= 0) {
                        const room* deck = walls.getRooms().getAt(platform->getRoomNo());
                        const room* other = walls.getRooms().getAt(beyond->getRoomNo());
                        if (deck != nullptr && other != nullptr && deck->getRoomType() == RoomType::kDeck &&
                            other->getRoomType() != RoomType::kDeck) {
                            std::vector<CADObject*> supports;
                            if (collectPlatformSupports(*platform, document, supports, 2) < 2) {
                                continue;
                            }
                        }
                    }
                    // A platform passing the wall, neither retaining nor a
                    // slab, leaves its opening over just the stretch taken.
                    if (passes && !platform->hasPlatFlag(platForm::kRetaining | platForm::kMonolithicSlab)) {
                        placePlatformOpeningOver(*taker, *edgeOpening, std::min(stretch.from, stretch.to),
                                                 std::max(stretch.from, stretch.to));
                        edgeOpening->update(kFacesChangedUpdate);
                    }
                    // The face points, the stretch turned the edge's way.
                    const Location2 start = taker->getPointAlong(0.0);
                    const Vector2 along = taker->getUnitDirection();
                    const Vector2 right = taker->getRightNormal();
                    const double ends[2] = {stretch.runsWith ? stretch.from : stretch.to,
                                            stretch.runsWith ? stretch.to : stretch.from};
                    Location2 faces[4];
                    for (int e = 0; e < 2; ++e) {
                        for (int16_t faceSide = 0; faceSide < 2; ++faceSide) {
                            const double offset = taker->getLayerLineOffset(faceSide, 0, 1);
                            if (taker->isCurved()) {
                                // Out along the radius from the place round the arc.
                                const Location2 at = taker->getPointAlong(ends[e]);
                                const Vector2 out = taker->getRightNormalAt(at);
                                faces[e * 2 + faceSide] = Location2(at.x + out.dx * offset, at.y + out.dy * offset);
                            } else {
                                faces[e * 2 + faceSide] = Location2(start.x + along.dx * ends[e] + right.dx * offset,
                                                                    start.y + along.dy * ends[e] + right.dy * offset);
                            }
                        }
                    }
                    record->setWallFaces(faces, stretch.side);
                    linkedHere = true;
                    if (passes) {
                        fitJoinedWallEndsToPlatform(*wall, *edge, *platform);
                    } else {
                        // The platform stops at the wall that took the edge:
                        // flat heights at its top go down to its underside.
                        snapFlatSegmentsToPlatform(true, 0.0, *platform, taker->getHeightSegments());
                        if (taker != wall) {
                            snapFlatSegmentsToPlatform(true, 0.0, *platform, wall->getHeightSegments());
                        }
                    }
                }
                // A loop the wall took edges of loses the edges the linking
                // left redundant.
                if (linkedHere) {
                    loop->recalculate();
                    loop->removeRedundantEdges(0.1 * inch, 0.0001, 0.0);
                }
            }
        }
    }
    // Every loop loses its edges of next to no length and the edges' mark.
    for (int32_t p = 0; p < platformList.size(); ++p) {
        platForm* platform = platformList.getAt(p);
        if (platform == nullptr || platform->hasPlatFlag(0x1 | 0x2)) {
            continue;
        }
        for (polyLineS* loop = platform; loop != nullptr; loop = loop->getNextLoop()) {
            loop->removeShortEdges(0.1 * inch, inch, 0.0, true);
            for (Line* edge : loop->getEdges()) {
                edge->setLineFlags(uint8_t(edge->getLineFlags() & ~0x40));
            }
        }
    }
}

void linkAllPlatformEdgesToWalls(Document& document)
{
    const int32_t entries = document.getFloorCount();
    for (int32_t i = 0; i < entries; ++i) {
        plan* floor = document.getFloorPlan(i);
        if (floor == nullptr) {
            continue;
        }
        linkPlatformEdgesToWalls(document, *floor, *floor, 2);
        // The highest floor entry's platforms are never linked to the walls
        // under them.
        if (i < entries - 2) {
            if (plan* above = document.getFloorPlan(i + 1)) {
                linkPlatformEdgesToWalls(document, *floor, *above, 1);
            }
        }
        // The railings lay their platform openings out over the platforms
        // now linked (the rebuild's clearing took the automatic ones).
        SparsePtrArray<Wall*>& walls = floor->getWalls();
        for (int32_t w = 0; w < walls.size(); ++w) {
            if (Wall* wall = walls.getAt(w)) {
                wall->layoutRailingOpenings();
            }
        }
    }
}
