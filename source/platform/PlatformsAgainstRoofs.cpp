// The platforms against the roof planes: each platform above the foundation
// is cut where planes come down into it, its edges take the roof heights
// along them and the offsets that keep them clear of the planes, and the
// platforms split where those offsets would make an outline cross itself.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <boost/geometry.hpp>

#include "cad/Line.h"
#include "cad/PolylineCrossings.h"
#include "cad/cirArc.h"
#include "cad/PolygonBoolean.h"
#include "cad/polyLine.h"
#include "cad/polyLineValidate.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "platform/BoxGrid.h"
#include "platform/DocumentPlatforms.h"
#include "platform/PlatformRoofCuts.h"
#include "platform/PlatformRoofEdges.h"
#include "platform/PlatformSplit.h"
#include "platform/platEd.h"
#include "platform/platForm.h"
#include "roof/Roof.h"
#include "roof/RoofAreas.h"
#include "roof/RoofPlanes.h"
#include "terrain/TerrainHeightQuery.h"
#include "wall/Wall.h"
#include "wall/WallHeightPass.h"
#include "wall/WallHeightSegment.h"

namespace {

constexpr const char* kAgainstRoofsSource = "PlatformsAgainstRoofs";
// The visits of one floor's platforms ran away.
constexpr int32_t kRunawayPlatformVisits = 272008799;
// A platform edge lies far above a roof running along it.
constexpr int32_t kEdgeFarAboveRoof = 272003820;
// Flag bits of roof planes that cut no platform.
constexpr uint32_t kRoofCutsNothing = 0x1 | (1u << 14) | (1u << 15);
// The flag bit of a platform whose edges moved by their offsets.
constexpr uint32_t kEdgesOffset = 0x100;
// Edge flag of the connectors between edges of different offsets.
constexpr uint8_t kConnectorEdge = 0x02;
// The terrain height query's mode for the ground under a platform.
constexpr int32_t kTerrainGroundMode = 17;

double againstRoofsInch()
{
    return gRoundUnitsPerInch;
}

BoundingBox outlineBoxOf(const polyLine& outline)
{
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    outline.getBox2D(left, top, right, bottom);
    BoundingBox box(0);
    box.extendXY(Location2(left, top));
    box.extendXY(Location2(right, bottom));
    return box;
}

bool boxesMeet(const BoundingBox& a, const BoundingBox& b)
{
    return a.overlapsXY(b);
}

// A polyline operation's input that is not owned by the list.
std::shared_ptr<polyLineS> borrowed(polyLineS& outline)
{
    return std::shared_ptr<polyLineS>(std::shared_ptr<void>(), &outline);
}

// The half plane on the negative side of the line as a closed outline
// reaching far beyond the box.
std::shared_ptr<polyLineS> halfPlaneBehind(const pvector& line, const BoundingBox& box)
{
    const double reach = 4.0 * (std::fabs(box.maxX - box.minX) + std::fabs(box.maxY - box.minY)) + 1000.0;
    const Vector2 d = line.getVector();
    // Negative sideOf lies on the left.
    const Vector2 left(-d.dy, d.dx, 1.0);
    const Location2 s = line.getStart();
    const Location2 a(s.x - d.dx * reach, s.y - d.dy * reach);
    const Location2 b(s.x + d.dx * reach, s.y + d.dy * reach);
    const Location2 c(b.x + left.dx * reach, b.y + left.dy * reach);
    const Location2 e(a.x + left.dx * reach, a.y + left.dy * reach);
    auto outline = std::make_shared<polyLineS>();
    outline->setFromPoints({a, e, c, b}, false, true);
    outline->recalculate();
    return outline;
}

// Whether the outline reaches more than 0.1 in beyond the line on its
// negative side.
bool reachesBeyond(const polyLine& piece, const pvector& line)
{
    const Line cut(line);
    double smallest = 0.0;
    for (const Line* edge : piece.getEdges()) {
        smallest = std::min(smallest, cut.sideOf(edge->getStart()));
    }
    return smallest < -0.1 * againstRoofsInch();
}

bool isThinOrTiny(polyLineS& piece)
{
    const double area = std::fabs(piece.getArea());
    const double perimeter = piece.getPerimeter();
    const bool thin = perimeter > 1.0 && 2.0 * area / perimeter < againstRoofsInch();
    return thin || area < 10.0 * againstRoofsInch() * againstRoofsInch();
}

// Edges, holes included, of the platform in loop order.
std::vector<Line*> loopEdges(polyLineS& loop)
{
    return loop.getEdges();
}

// Whether the ground under one of the platform's edge middles lies within
// the platform's thickness below its top.
bool standsNearTheGround(Document& document, const platForm& platform)
{
    for (const Line* edge : platform.getEdges()) {
        double ground = -10000.0;
        terrainHeightAt(document, edge->getPosition(), kTerrainGroundMode, ground, -10000.0);
        const double above = platform.getElevation() - ground;
        if (above > 0.0 && above < platform.getThicknessSteps() * gFineIncrement) {
            return true;
        }
    }
    return false;
}

// Whether a straight platform edge lies more than four feet above the roof
// under it (highest, the roof's highest height along it), where the roof's
// baseline runs against the edge less than a foot from its line: an eave
// drawn along a deck edge, say, that was meant to meet it. Platforms of flag
// bits 0 and 1 are left out.
bool standsFarAboveRoofAlongIt(const platForm& values, const Line& edge, const Roof& roof, double highest)
{
    if (edge.isArc() || values.hasPlatFlag(0x1 | 0x2) ||
        !(highest < values.getElevation() - 4.0 * gUnitsPerFoot)) {
        return false;
    }
    const Line* baseline = roof.getFirstLine();
    if (baseline == nullptr || baseline->isArc()) {
        return false;
    }
    const Vector2 along = edge.getPvector().getVector();
    const Vector2 base = baseline->getPvector().getVector();
    const double lengths = std::hypot(along.dx, along.dy) * std::hypot(base.dx, base.dy);
    if (!(lengths > 0.0)) {
        return false;
    }
    const double cross = (along.dx * base.dy - along.dy * base.dx) / lengths;
    const double dot = (along.dx * base.dx + along.dy * base.dy) / lengths;
    if (std::fabs(cross) > 0.0001 || dot >= 0.0) {
        return false;
    }
    return edge.sideOf(baseline->getStart()) < gUnitsPerFoot;
}

// The platform that holds the values of the edge's loop: the outer loop's
// for a hole.
const platForm* edgeValuesPlatform(const Line& edge)
{
    const auto* platform = dynamic_cast<const platForm*>(edge.getOwnerPolyLine());
    if (platform == nullptr || !platform->isContained()) {
        return platform;
    }
    const auto* outer = dynamic_cast<const platForm*>(platform->getFirstLoop());
    return outer != nullptr ? outer : platform;
}

// The floor whose walls stand under the platform: the one below, but a
// top-storey ceiling's own.
int32_t floorUnderPlatform(const platForm& values)
{
    return values.getFloorNo() - 1 + (values.getPlatKind() == platForm::kTopCeiling ? 1 : 0);
}

// How far the copy of a platform edge that is cut against a roof outline
// stands off the edge (in), the tolerance of that cut (in) and the most hits
// it keeps.
constexpr double kRoofSampleShift = 2.0;
constexpr double kRoofHitTolerance = 3.0;
constexpr int32_t kMostRoofHits = 128;
// The surface layer under the roof.
constexpr int32_t kRoofLayerUnder = 2;

// A copy of the edge moved the distance to its right: a line along it, or
// the arc round the same centre. An arc turning round a centre closer than
// the distance is copied where it is (moved, it would turn inside out).
std::unique_ptr<Line> movedToTheRight(const Line& edge, double distance)
{
    if (const auto* arc = edge.isArc() ? dynamic_cast<const cirArc*>(&edge) : nullptr) {
        ArcGeometry geometry = arc->getArcGeometry();
        if (!arc->isClockwise() || geometry.radius > distance) {
            // offsetRadius moves the curve to its left.
            geometry.offsetRadius(-distance);
        }
        auto copy = std::make_unique<cirArc>();
        copy->setArcGeometry(geometry);
        return copy;
    }
    const pvector& line = edge.getPvector();
    const Vector2 along = line.getVector();
    const Location2 start = line.getStart();
    return std::make_unique<Line>(
        pvector(Location2(start.x + along.dy * distance, start.y - along.dx * distance), along));
}

// Whether the middle of the roof's straight baseline, running along the
// straight edge (within 0.1), projects onto the edge within its length;
// height is the roof's height over the edge there.
bool baselineMiddleOnEdge(const Line& edge, const Roof& roof, int32_t layer, double& height)
{
    const Line* baseline = roof.getFirstLine();
    if (edge.isArc() || baseline == nullptr || baseline->isArc()) {
        return false;
    }
    const Vector2 along = edge.getPvector().getVector();
    const Vector2 base = baseline->getPvector().getVector();
    if (!(along.length > 0.0) || !(base.length > 0.0) || std::fabs(along.dx * base.dy - along.dy * base.dx) >= 0.1) {
        return false;
    }
    const Location2 middle = baseline->getPvector().getMidPoint();
    const Location2 start = edge.getPvector().getStart();
    const double at = (middle.x - start.x) * along.dx + (middle.y - start.y) * along.dy;
    if (at < 0.0 || at > along.length) {
        return false;
    }
    height = roof.getSurfaceHeightAt(edge.pointAtDistance2(at, STARTV), layer, -1);
    return true;
}

} // namespace

bool isWallBelowPlatformEdge(Document& document, const WallHeightSegment& segment, const Roof&, const Line& edge)
{
    const platForm* values = edgeValuesPlatform(edge);
    if (values == nullptr || edge.isArc()) {
        return false;
    }
    const double inch = againstRoofsInch();
    const double mean = 0.5 * (segment.getHeight(0) + segment.getHeight(1));
    if (!(mean < values->getUnderside() - 6.0 * inch)) {
        return false;
    }
    plan* floor = document.getFloorPlan(floorUnderPlatform(*values));
    const Vector2 along = edge.getPvector().getVector();
    const double length = std::hypot(along.dx, along.dy);
    if (floor == nullptr || !(length > 0.0)) {
        return false;
    }
    const Location2 middle = edge.pointAtDistance2(0.5 * length, STARTV);
    const Location2 probe(middle.x + along.dy / length * 2.0 * inch, middle.y - along.dx / length * 2.0 * inch);
    const pvector line = edge.getPvector();
    const Wall* wall = floor->findNearestParallelWall(probe, &line, 4.0 * inch, 0.001, {});
    return wall != nullptr && wall->getWallOption12() != 0;
}

uint8_t roofLoopMarker(const Line*)
{
    return 0;
}

void keepRoofCrossings(std::vector<mergePoint>& hits, int32_t& count, const std::function<uint8_t(const Line*)>& markerOf)
{
    count = std::clamp<int32_t>(count, 0, int32_t(hits.size()));
    hits.resize(size_t(count));
    if (count < 3) {
        return;
    }
    std::vector<mergePoint> kept{hits.front()};
    for (int32_t i = 1; i + 1 <= count - 2; i += 2) {
        const mergePoint& leave = hits[size_t(i)];
        const mergePoint& enter = hits[size_t(i) + 1];
        if (markerOf(leave.plin[1]) == 0 && markerOf(enter.plin[1]) == 0) {
            kept.push_back(leave);
            kept.push_back(enter);
        }
    }
    kept.push_back(hits.back());
    hits = std::move(kept);
    count = int32_t(hits.size());
}

// --- Edge records -------------------------------------------------------------------------------

void resetPlatformEdgeRecord(Line& edge, Document&)
{
    if (edge.getUtility() != nullptr && platEd::of(edge) == nullptr) {
        delete edge.setUtility(nullptr);
    }
    platEd* record = platEd::of(edge);
    if (record == nullptr) {
        record = platEd::attachNew(edge);
    }
    if ((record->edgeByte & kEdgeAlongOutline) == 0) {
        record->edgeByte = uint8_t(record->edgeByte | kEdgeResetByCut);
    }
    record->heightSegments.clear();
}

void platEd::addRoofHeightsAlongEdge(Document& document, const Roof& roof, int32_t mode)
{
    auto* edge = dynamic_cast<Line*>(getOwnerObject());
    if (edge == nullptr || edgeValuesPlatform(*edge) == nullptr || roof.numEdges() == 0) {
        return;
    }
    const double inch = againstRoofsInch();
    const std::unique_ptr<Line> copy = movedToTheRight(*edge, kRoofSampleShift * inch);
    std::vector<mergePoint> hits;
    int32_t count = intersectLineWithPolyLine(roof, *copy, hits, kMostRoofHits, kRoofHitTolerance * inch);
    keepRoofCrossings(hits, count);
    const double least = 0.01 * inch;
    for (int32_t i = 0; i + 1 < count; i += 2) {
        const double stretchEnd = hits[size_t(i) + 1].position;
        double start = hits[size_t(i)].position;
        // The stretch in the pieces along which the plane's height runs on
        // unchanged.
        while (stretchEnd - start >= least) {
            double change = stretchEnd;
            bool last = true;
            roof.findNextHeightChange(*copy, kRoofLayerUnder, start, change, last);
            const bool toTheEnd = last || change >= stretchEnd || !(change > start);
            const double span[2] = {start, toTheEnd ? stretchEnd : change};
            addRoofHeightSegment(document, roof, *copy, span, mode);
            if (toTheEnd) {
                break;
            }
            start = span[1];
        }
    }
}

void platEd::addRoofHeightSegment(Document& document, const Roof& roof, const Line& line, const double span[2],
                                  int32_t mode)
{
    auto* edge = dynamic_cast<Line*>(getOwnerObject());
    const platForm* values = edge != nullptr ? edgeValuesPlatform(*edge) : nullptr;
    if (values == nullptr) {
        return;
    }
    const double inch = againstRoofsInch();
    const double edgeLength = edge->getLength();
    const double lineLength = line.getLength();
    // The moved copy of an arc is shorter or longer than the edge; the
    // segment is measured along the edge.
    const double scale = lineLength > 0.0 ? edgeLength / lineLength : 1.0;
    const double from = span[0] * scale;
    const double to = span[1] * scale;
    // The cut's tolerance brings in pieces of a plane that only touches an
    // end of the edge, lying wholly beyond it: they tell nothing of the roof
    // under the edge (kept, such a piece of the neighbouring plane came first
    // in the list and the edge stood back by that plane's distance).
    if (!(from <= edgeLength - 0.001 && to >= 0.001)) {
        return;
    }
    // The plane stores no layer lengths (it is one sheet): they read equal,
    // so the layer under the roof.
    const int32_t layer = kRoofLayerUnder;
    WallHeightSegment segment(WallHeightSegment::kRoofHeight, 0.0, 0.0);
    segment.setPosition(0, from);
    segment.setPosition(1, to);
    segment.setLayers(0, 100);
    const double h0 = roof.getSurfaceHeightAt(line.pointAtDistance2(span[0], STARTV), 1, -1);
    const double h1 = roof.getSurfaceHeightAt(line.pointAtDistance2(span[1], STARTV), 1, -1);
    segment.setHeight(0, h0);
    segment.setHeight(1, h1);
    if (values->getUnderside() - 4.0 * inch > std::max(h0, h1)) {
        segment.setKind(WallHeightSegment::kPendingTop);
    }
    const double spanLength = to - from;
    if (roof.isInsideRegion(line.pointAtDistance2(0.5 * (span[0] + span[1]), STARTV))) {
        segment.setSourceType(WallHeightSegment::kSourceRoof);
        segment.setSourceObject(const_cast<Roof*>(&roof));
        const bool shortSpan = spanLength <= 10.0 * inch;
        const bool startsOnEdge = from <= edgeLength - 0.001 && (from <= edgeLength - inch || shortSpan);
        const bool endsOnEdge = to >= 0.001 && (to >= inch || shortSpan);
        if (startsOnEdge && endsOnEdge && !edge->isArc()) {
            const double e0 = roof.getSurfaceHeightAt(edge->pointAtDistance2(from, STARTV), layer, -1);
            const double e1 = roof.getSurfaceHeightAt(edge->pointAtDistance2(to, STARTV), layer, -1);
            segment.setHeight(0, e0);
            segment.setHeight(1, e1);
            if (mode != 0 && standsFarAboveRoofAlongIt(*values, *edge, roof, std::max(e0, e1))) {
                // The floor whose walls stand under the edge.
                const int32_t floorNumber = floorUnderPlatform(*values);
                getMessagingSystem().report(kAgainstRoofsSource, __LINE__, kWarning, kEdgeFarAboveRoof,
                                            &edge->getPvector(), {}, MessageValues{floorNumber});
            }
        }
        if (!isWallBelowPlatformEdge(document, segment, roof, *edge)) {
            insertHeightSegment(segment, heightSegments, 0, false, false);
        }
        // The roof lies below the edge here too: the edge's facing reads it.
        if (values->getElevation() > std::max(segment.getHeight(0), segment.getHeight(1)) && roofBelow == 0) {
            roofBelow = 1;
        }
        return;
    }
    // Off the plane at the middle: the plane sampled along the piece.
    constexpr double kSampleAt[7] = {0.05, 0.2, 0.35, 0.5, 0.65, 0.8, 0.95};
    double samples[7];
    for (int k = 0; k < 7; ++k) {
        const double along = span[0] + kSampleAt[k] * (span[1] - span[0]);
        samples[k] = roof.getSurfaceHeightAt(line.pointAtDistance2(along, STARTV), layer, -1);
    }
    const double lowest = *std::min_element(samples, samples + 7);
    const double highest = *std::max_element(samples, samples + 7);
    double atBaseline = 0.0;
    if (highest - lowest < 6.0 * inch && baselineMiddleOnEdge(*edge, roof, layer, atBaseline)) {
        const double flat = std::fabs(lowest - atBaseline) < gUnitsPerFoot ? std::min(lowest, atBaseline) : lowest;
        segment.setHeight(0, flat);
        segment.setHeight(1, flat);
        insertHeightSegment(segment, heightSegments, 0, false, false);
    } else {
        for (int k = 0; k + 1 < 7; ++k) {
            WallHeightSegment piece = segment;
            piece.setPosition(0, from + kSampleAt[k] * spanLength);
            piece.setPosition(1, from + kSampleAt[k + 1] * spanLength);
            piece.setHeight(0, samples[k]);
            piece.setHeight(1, samples[k + 1]);
            insertHeightSegment(piece, heightSegments, 0, false, false);
        }
    }
    if (values->getElevation() > highest && roofBelow == 0) {
        roofBelow = 1;
    }
}

void platEd::setRoofHeights(Document& document, int32_t mode)
{
    auto* edge = dynamic_cast<Line*>(getOwnerObject());
    if (edge == nullptr) {
        return;
    }
    BoundingBox edgeBox(0);
    edge->getBounds2D(edgeBox);
    // The planes near the edge, in the order of the document's planes.
    std::vector<Roof*> planes;
    collectRoofPlanesNear(document, edgeBox, planes);
    for (Roof* roof : planes) {
        if (roof->numEdges() == 0 || (roof->getRoofFlags() & (0x1 | (1u << 15))) != 0 ||
            !boxesMeet(outlineBoxOf(*roof), edgeBox)) {
            continue;
        }
        addRoofHeightsAlongEdge(document, *roof, mode);
    }
}

void platEd::clipHeightSegmentsToEdge(const pvector& line)
{
    const auto* edge = dynamic_cast<const Line*>(getOwnerObject());
    if (edge == nullptr) {
        return;
    }
    const Line along(line);
    const double a = along.distanceAlongUnclamped(STARTV, edge->getEndPoint(STARTV), 0.0);
    const double b = along.distanceAlongUnclamped(STARTV, edge->getEndPoint(ENDV), 0.0);
    const double tolerance = 0.1 * againstRoofsInch();
    std::vector<WallHeightSegment> kept;
    for (const WallHeightSegment& s : heightSegments) {
        if (s.getPosition(1) < a + tolerance || s.getPosition(0) > b - tolerance) {
            continue;
        }
        WallHeightSegment copy = s;
        if (copy.getPosition(0) < a) {
            copy.moveEnd(0, a);
        }
        if (copy.getPosition(1) > b) {
            copy.moveEnd(1, b);
        }
        kept.push_back(copy);
    }
    heightSegments = std::move(kept);
}

void platForm::setEdgeRoofHeights(Document& document, int32_t mode)
{
    for (Line* edge : getEdges()) {
        if (platEd* record = requirePlatformEdgeRecord(*edge)) {
            record->setRoofHeights(document, mode);
        }
    }
}

void Document::clearPlatformEdgeWallLinks()
{
    forEachFloor([](plan& floor) {
        SparsePtrArray<platForm*>& platforms = floor.getPlatforms();
        for (int32_t i = 0; i < platforms.size(); ++i) {
            platForm* platform = platforms.getAt(i);
            if (platform == nullptr || platform->getPlatKind() == platForm::kFloor) {
                continue;
            }
            for (polyLineS* loop = platform; loop != nullptr; loop = loop->getNextLoop()) {
                for (Line* edge : loop->getEdges()) {
                    if (platEd* record = platEd::of(*edge)) {
                        record->heightSegments.clear();
                        record->roofThickness = 0;
                        record->edgeOffset = 0;
                    }
                }
            }
        }
    });
}

// --- Cutting by the roofs -----------------------------------------------------------------------

namespace {

// Whether anything of the outline is left once its edges (and its holes')
// move inward by the distance: an outline narrower than twice the distance
// everywhere leaves nothing. Arcs count by points along them.
bool survivesInwardOffset(const polyLineS& outline, double distance)
{
    namespace bg = boost::geometry;
    using Point = bg::model::d2::point_xy<double>;
    using Polygon = bg::model::polygon<Point>;
    const auto ringOf = [](const polyLineS& loop, std::vector<Point>& ring) {
        for (const Line* edge : loop.getEdges()) {
            if (edge == nullptr) {
                continue;
            }
            const int steps = edge->isArc() ? 8 : 1;
            const double length = edge->getLength();
            for (int k = 0; k < steps; ++k) {
                const Location2 p = k == 0 ? edge->getEndPoint(STARTV) : edge->pointAtDistance2(length * k / steps, 0);
                ring.emplace_back(p.x, p.y);
            }
        }
        if (!ring.empty()) {
            ring.push_back(ring.front());
        }
    };
    Polygon polygon;
    ringOf(outline, polygon.outer());
    if (polygon.outer().size() < 4) {
        return false;
    }
    for (const polyLineS* hole = outline.getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
        std::vector<Point> ring;
        ringOf(*hole, ring);
        if (ring.size() >= 4) {
            polygon.inners().emplace_back(ring.begin(), ring.end());
        }
    }
    bg::correct(polygon);
    bg::model::multi_polygon<Polygon> inside;
    bg::buffer(polygon, inside, bg::strategy::buffer::distance_symmetric<double>(-distance),
               bg::strategy::buffer::side_straight(), bg::strategy::buffer::join_miter(),
               bg::strategy::buffer::end_flat(), bg::strategy::buffer::point_square());
    return bg::area(inside) > 0.0;
}

} // namespace

namespace {

// The roof planes that can cut a platform, each with its outline box, in
// the iterator's order, and a grid over the boxes: made once by the pass
// that cuts every platform, while the planes stay as they are, so that a
// platform meets only the planes near it and no box is made twice.
struct CuttingPlanes {
    explicit CuttingPlanes(Document& document) : document(&document)
    {
        RoofPlaneIterator iterator(document, -1);
        while (Roof* roof = iterator.next()) {
            if (roof->numEdges() == 0 || (roof->getRoofFlags() & kRoofCutsNothing) != 0) {
                continue;
            }
            planes.push_back(roof);
            boxes.push_back(outlineBoxOf(*roof));
        }
        grid = std::make_unique<BoxGrid>(boxes.size(), [this](size_t k) -> const BoundingBox& { return boxes[k]; });
    }

    Document* document;
    std::vector<Roof*> planes;
    std::vector<BoundingBox> boxes;
    std::unique_ptr<BoxGrid> grid;
};

// The planes of the cutting pass running on this thread; null outside one.
thread_local const CuttingPlanes* gCuttingPlanes = nullptr;

// Sets the pass's planes while it lives, putting back any outer ones.
class CuttingPlanesScope {
public:
    explicit CuttingPlanesScope(Document& document) : mPlanes(document), mOuter(gCuttingPlanes)
    {
        gCuttingPlanes = &mPlanes;
    }
    ~CuttingPlanesScope() { gCuttingPlanes = mOuter; }
    CuttingPlanesScope(const CuttingPlanesScope&) = delete;
    CuttingPlanesScope& operator=(const CuttingPlanesScope&) = delete;

private:
    CuttingPlanes mPlanes;
    const CuttingPlanes* mOuter;
};

// The planes with edges, not flagged out, whose outline boxes meet the
// box, in the iterator's order: from the pass's grid when one is live for
// the document, else by a pass over every plane.
void collectCuttingPlanes(Document& document, const BoundingBox& box, std::vector<Roof*>& found)
{
    found.clear();
    if (gCuttingPlanes != nullptr && gCuttingPlanes->document == &document) {
        std::vector<size_t> near;
        gCuttingPlanes->grid->collect(box, near);
        for (const size_t k : near) {
            if (boxesMeet(gCuttingPlanes->boxes[k], box)) {
                found.push_back(gCuttingPlanes->planes[k]);
            }
        }
        return;
    }
    RoofPlaneIterator planes(document, -1);
    while (Roof* roof = planes.next()) {
        if (roof->numEdges() != 0 && (roof->getRoofFlags() & kRoofCutsNothing) == 0 &&
            boxesMeet(outlineBoxOf(*roof), box)) {
            found.push_back(roof);
        }
    }
}

} // namespace

platForm* Document::cutPlatformByRoofs(platForm* platform, plan& floor, std::vector<platForm*>& out)
{
    out.clear();
    if (platform == nullptr) {
        getMessagingSystem().assertionFailed(kAgainstRoofsSource, __LINE__, -1, "plat != NULL");
        return nullptr;
    }
    (void)floor;
    const BoundingBox box = outlineBoxOf(*platform);
    std::vector<std::shared_ptr<polyLineS>> pieces;
    std::vector<Roof*> near;
    collectCuttingPlanes(*this, box, near);
    for (Roof* roof : near) {
        if (isPlatformAboveRoof(*this, *platform, *roof)) {
            continue;
        }
        std::vector<pvector> lines;
        bool ok = true;
        // A plane that stands over the platform everywhere leaves it whole.
        if (roofCutLines(*roof, *platform, lines, ok) == 0 && !ok) {
            continue;
        }
        // The plane's outline, without the marks of its edges, cut by each
        // line: the part between the baseline and the line comes off the
        // platform; without a line the whole plane lies under it.
        auto outline = std::make_shared<polyLineS>(*roof, true, true);
        outline->dropEdgeRecords();
        PolyLineSPtrList parts{outline};
        for (const pvector& line : lines) {
            PolyLineSPtrList next;
            for (const std::shared_ptr<polyLineS>& part : parts) {
                PolyLineSPtrList inside;
                if (intersectPolyLines({part, halfPlaneBehind(line, outlineBoxOf(*part))}, inside)) {
                    for (const std::shared_ptr<polyLineS>& piece : inside) {
                        if (piece != nullptr && reachesBeyond(*piece, line)) {
                            next.push_back(piece);
                        }
                    }
                }
            }
            parts = std::move(next);
        }
        pieces.insert(pieces.end(), parts.begin(), parts.end());
    }
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const std::shared_ptr<polyLineS>& a, const std::shared_ptr<polyLineS>& b) {
                         return greaterSignedArea(a.get(), b.get());
                     });
    // The platform less each piece in turn; the input object stays.
    platForm* current = platform;
    const auto dropCurrent = [&current, platform]() {
        if (current != platform) {
            delete current;
        }
        current = nullptr;
    };
    for (const std::shared_ptr<polyLineS>& piece : pieces) {
        PolyLineSPtrList results;
        if (!subtractPolyLines(borrowed(*current), {piece}, results)) {
            continue;
        }
        std::vector<platForm*> kept;
        for (const std::shared_ptr<polyLineS>& result : results) {
            if (result != nullptr && !isThinOrTiny(*result)) {
                // The pieces run round the way the platform does, so that
                // their edges run the way of the roof baselines along them.
                platForm* piece = platformFromResult(*result, *platform);
                if ((piece->getArea() > 0.0) != (platform->getArea() > 0.0)) {
                    piece->reverse();
                    piece->recalculate();
                }
                kept.push_back(piece);
            }
        }
        if (kept.empty()) {
            dropCurrent();
            for (platForm* extra : out) {
                delete extra;
            }
            out.clear();
            return nullptr;
        }
        // A cut that left the outline as it was keeps the platform itself.
        if (kept.size() == 1 && kept.front()->coincidesWith(*current, 0.001 * againstRoofsInch())) {
            delete kept.front();
            continue;
        }
        dropCurrent();
        current = kept.front();
        out.insert(out.end(), kept.begin() + 1, kept.end());
    }
    if (current != platform && current->removeRedundantEdges(1.1 * againstRoofsInch(), 0.0001, 0.0)) {
        const int32_t edges = current->numEdges();
        if (edges < 2 || (edges < 3 && countArcEdges(*current) == 0)) {
            dropCurrent();
            return nullptr;
        }
    }
    // What the cuts leave narrower than 8 in everywhere is no platform.
    if (current != platform && !survivesInwardOffset(*current, 4.0 * againstRoofsInch())) {
        dropCurrent();
        return nullptr;
    }
    return current;
}

platForm* Document::fitPlatformEdgesToRoofs(platForm* platform)
{
    if (platform == nullptr) {
        return nullptr;
    }
    polyLineS* loop = platform;
    while (loop != nullptr) {
        if (auto* each = dynamic_cast<platForm*>(loop)) {
            removeWallNotches(*this, *each);
        }
        loop->removeShortEdges(againstRoofsInch(), 3.0 * againstRoofsInch(), 3.0 * againstRoofsInch(), true);
        if (loop->numEdges() > 0) {
            for (Line* edge : loopEdges(*loop)) {
                if (edge->getLength() < 6.0 * againstRoofsInch()) {
                    straightenShortArc(*edge);
                }
            }
            for (Line* edge : loopEdges(*loop)) {
                resetPlatformEdgeRecord(*edge, *this);
                platEd::of(*edge)->setRoofHeights(*this, 1);
            }
            // Edges split where the depth of the planes cutting in along them
            // steps; the parts take the heights of their own stretches.
            if (loop == platform) {
                splitPlatformEdgesAtRoofSteps(*platform, *this);
            }
            for (Line* edge : loopEdges(*loop)) {
                platEd* record = platEd::of(*edge);
                if (record == nullptr) {
                    resetPlatformEdgeRecord(*edge, *this);
                    record = platEd::of(*edge);
                }
                if (record->heightSegments.empty()) {
                    record->setRoofHeights(*this, 1);
                }
                double setback = 0.0;
                if (getEdgeRoofSetback(*edge, setback)) {
                    record->roofThickness = platform->getThicknessSteps();
                    const double steps = std::round(setback * gLengthSubdivisions);
                    record->edgeOffset = int16_t(std::clamp(steps, -32768.0, 32767.0));
                }
            }
            removeSharpJogs(*this, *loop);
            // Neighbours of different offsets that run on together get a
            // zero-length connector, so that each moves on its own.
            const std::vector<Line*> edges = loopEdges(*loop);
            for (size_t i = 0; i < edges.size() && edges.size() > 1; ++i) {
                Line* first = edges[i];
                Line* second = edges[(i + 1) % edges.size()];
                const platEd* a = platEd::of(*first);
                const platEd* b = platEd::of(*second);
                if (a == nullptr || b == nullptr || a->edgeOffset == b->edgeOffset) {
                    continue;
                }
                const Vector2 u = first->getPvector().getVector();
                const Vector2 v = second->getPvector().getVector();
                const double cross = u.dx * v.dy - u.dy * v.dx;
                const double difference = (a->edgeOffset - b->edgeOffset) * gFineIncrement;
                const double shorter = std::min(first->getLength(), second->getLength());
                const bool parallel = std::fabs(cross) < 0.00001;
                if (!parallel && !(std::fabs(cross) < 0.2 && std::fabs(difference / cross) > shorter / 2.0)) {
                    continue;
                }
                const Location2 at = first->getEndPoint(ENDV);
                const Vector2 normal = b->edgeOffset < a->edgeOffset ? first->getLeftNormal(at) : first->getRightNormal(at);
                auto* connector = new Line(pvector(at, Vector2(normal.dx, normal.dy, 0.0)));
                platEd* copy = platEd::attachNew(*connector);
                copy->copyFrom(b->edgeOffset < a->edgeOffset ? *a : *b);
                connector->setLineFlags(uint8_t(connector->getLineFlags() | kConnectorEdge));
                loop->insertEdge(connector, second->getListIndex());
            }
        }
        polyLineS* after = loop->getNextLoop();
        if (loop->numEdges() == 0) {
            if (loop == platform) {
                return nullptr;
            }
            platform->deleteLoop(loop);
        }
        loop = after;
    }
    return platform;
}

void plan::cutPlatformUnderRoofs(platForm* platform, std::vector<platForm*>& out)
{
    Document* document = getDocument();
    if (document == nullptr || platform == nullptr || platform->numEdges() == 0) {
        return;
    }
    const int32_t index = removePlatform(platform);
    platForm* remaining = document->cutPlatformByRoofs(platform, *this, out);
    if (remaining != nullptr) {
        if (remaining != platform) {
            markEdgesAlong(*remaining, *platform);
        }
        remaining = document->fitPlatformEdgesToRoofs(remaining);
        if (remaining != nullptr) {
            remaining->recalculate();
        }
    }
    for (platForm* piece : out) {
        markEdgesAlong(*piece, *platform);
        for (Line* edge : piece->getEdges()) {
            resetPlatformEdgeRecord(*edge, *document);
        }
    }
    if (remaining != nullptr) {
        addPlatform(remaining, index);
    }
    if (remaining != platform) {
        // The walls' heights from the platform now come from what remains of
        // it (they go with it when nothing does).
        if (remaining != nullptr) {
            document->forEachFloor([platform, remaining](plan& floor) {
                SparsePtrArray<Wall*>& walls = floor.getWalls();
                for (int32_t i = 0; i < walls.size(); ++i) {
                    Wall* wall = walls.getAt(i);
                    if (wall == nullptr) {
                        continue;
                    }
                    for (WallHeightSegment& segment : wall->getHeightSegments()) {
                        if (segment.getSource().getCachedObject() == platform) {
                            const int16_t type = segment.getSourceType();
                            segment.setSourceObject(remaining);
                            segment.setSourceType(type);
                        }
                    }
                }
            });
        } else {
            detachPlatformWallHeights(*document, *platform);
        }
        delete platform;
    }
}

void Document::cutAllPlatformsByRoofs()
{
    // The roof planes stay as they are while the platforms are cut: the
    // edges find the planes near them through a grid of the planes' boxes.
    const RoofPlaneIndexScope roofIndex(*this);
    const CuttingPlanesScope cuttingPlanes(*this);
    for (int32_t f = 1; f < getFloorCount(); ++f) {
        plan* floor = getFloorPlan(f);
        if (floor == nullptr) {
            continue;
        }
        SparsePtrArray<platForm*>& platforms = floor->getPlatforms();
        for (int32_t i = 0; i < platforms.size(); ++i) {
            if (platForm* platform = platforms.getAt(i)) {
                for (polyLineS* loop = platform; loop != nullptr; loop = loop->getNextLoop()) {
                    for (Line* edge : loop->getEdges()) {
                        if (platEd* record = platEd::of(*edge)) {
                            record->edgeByte = uint8_t(record->edgeByte | kEdgeAlongOutline);
                        }
                    }
                }
            }
        }
        const int32_t m = platforms.size();
        for (int32_t b = 0; b < platforms.size(); ++b) {
            if (b > 2 * m && b > m + 200) {
                getMessagingSystem().report(kAgainstRoofsSource, __LINE__, kWarning, kRunawayPlatformVisits);
                break;
            }
            platForm* platform = platforms.getAt(b);
            if (platform == nullptr) {
                continue;
            }
            if (platform->numEdges() < 3 && countArcEdges(*platform) == 0) {
                detachPlatformWallHeights(*this, *platform);
                floor->removePlatform(platform);
                delete platform;
                continue;
            }
            if (platform->getPlatKind() == platForm::kFloor && platform->getRoomNo2() < 0 &&
                !standsNearTheGround(*this, *platform)) {
                continue;
            }
            for (polyLineS* loop = platform; loop != nullptr; loop = loop->getNextLoop()) {
                if (auto* each = dynamic_cast<platForm*>(loop)) {
                    each->setEdgeRoofHeights(*this, 1);
                }
            }
            std::vector<platForm*> pieces;
            floor->cutPlatformUnderRoofs(platform, pieces);
            // New pieces go to the end of the list, where this walk meets
            // them later.
            for (platForm* piece : pieces) {
                floor->addPlatform(piece, platforms.size());
            }
        }
    }
    // What the cuts left settles, and walls left without a top or a bottom
    // get their defaults.
    settleWallHeights(*this, true);
}

// --- Edge offsets -------------------------------------------------------------------------------

namespace {

// The outline split into pieces that do not cross themselves; the outline
// stays the first piece.
std::vector<platForm*> simplePieces(platForm& outline)
{
    std::vector<platForm*> pieces{&outline};
    if (!outline.hasSelfIntersection()) {
        return pieces;
    }
    std::vector<polyLine*> list{&outline};
    resolveSelfIntersections(list, 0, true, false);
    pieces.clear();
    for (polyLine* each : list) {
        if (auto* piece = dynamic_cast<platForm*>(each)) {
            pieces.push_back(piece);
        } else {
            delete each;
        }
    }
    return pieces;
}

} // namespace

void platForm::applyEdgeOffsets(std::vector<platForm*>& out)
{
    std::vector<platForm*> pieces{this};
    if (offsetPlatformEdges(*this, 1, false)) {
        pieces = simplePieces(*this);
        for (platForm* piece : pieces) {
            offsetPlatformEdges(*piece, 1, true);
        }
    }
    std::vector<platForm*> results;
    for (platForm* piece : pieces) {
        if (!offsetPlatformEdges(*piece, 2, false)) {
            results.push_back(piece);
            continue;
        }
        piece->setPlatFlags(piece->getPlatFlags() | kEdgesOffset);
        for (platForm* part : simplePieces(*piece)) {
            offsetPlatformEdges(*part, 2, true);
            results.push_back(part);
        }
    }
    const double quarter = 0.25 * double(gUnitsPerFoot) * double(gUnitsPerFoot);
    for (platForm* piece : results) {
        if (piece->getArea() > quarter || -piece->getArea() > quarter) {
            out.push_back(piece);
        } else if (piece != this) {
            delete piece;
        }
    }
}

void Document::applyPlatformEdgeOffsets()
{
    for (int32_t f = 1; f < getFloorCount(); ++f) {
        plan* floor = getFloorPlan(f);
        if (floor == nullptr) {
            continue;
        }
        SparsePtrArray<platForm*>& platforms = floor->getPlatforms();
        std::vector<platForm*> taken;
        for (int32_t i = 0; i < platforms.size(); ++i) {
            if (platForm* platform = platforms.getAt(i)) {
                taken.push_back(platform);
            }
        }
        for (platForm* platform : taken) {
            floor->removePlatform(platform);
            std::vector<platForm*> pieces;
            platform->applyEdgeOffsets(pieces);
            if (std::find(pieces.begin(), pieces.end(), platform) == pieces.end()) {
                delete platform;
            }
            for (platForm* piece : pieces) {
                floor->addPlatform(piece, -1);
            }
        }
    }
}
