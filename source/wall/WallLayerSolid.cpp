// The solid of a wall layer: its elevation outline swept between the
// layer's two face surfaces.
#include <BRep_Builder.hxx>
#include <Geom_Plane.hxx>
#include <gp_Ax3.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <memory>
#include <string>

#include "cad/PolyLineSolidBuilder.h"
#include "cad/PolygonBoolean.h"
#include "cad/polyLine.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "host/DebugOutput.h"
#include "shape/SurfaceFaceBuilder.h"
#include "shell/PrefMgr.h"
#include "foundation/GeometryMath.h"
#include "foundation/Units.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallJunction.h"
#include "wall/WallJunctionFill.h"
#include "wall/WallLayerCorners.h"
#include "wall/WallLayerCutOuts.h"
#include "wall/WallLayerEnds.h"
#include "wall/WallLayerOutline.h"
#include "wall/WallLayerPiece.h"
#include "wall/WallLayerSolid.h"
#include "wall/WallLayerSolidBuilder.h"
#include "wall/WallPart.h"
#include "wall/WallVertex.h"
#include "wall/wPolyEdge.h"

namespace {

// Positions and heights along walls closer than this are one.
constexpr double kLayerSolidEpsilon = 1.1920928955078125e-07;
// Face offsets this close (relatively) make a layer of no thickness.
constexpr double kSameOffsetFactor = 450359962.7370496;
// The trace a layer whose solid the kernel refused leaves.
constexpr long long kLayerSolidFailed = 314012320;

void heightRange(const ElevationLoop& loop, double& low, double& high)
{
    low = DBL_MAX;
    high = -DBL_MAX;
    for (const ElevationEdge& edge : loop) {
        low = std::min({low, edge.a.y, edge.b.y});
        high = std::max({high, edge.a.y, edge.b.y});
    }
}

// The preference that traces every layer solid built.
constexpr int kPrefTraceWallSolids = 190;

void traceLayerSolid(const WallLayerPiece& piece)
{
    Wall* wall = piece.getWall();
    if (wall == nullptr || piece.getOwner() == nullptr || !getPrefMgr().getFlag(kPrefTraceWallSolids)) {
        return;
    }
    const plan* floor = wall->getFloor();
    host::outputDebugString("Making Wall solid f=" + std::to_string(floor != nullptr ? floor->getFloorNumber() : 0) +
                            " w=" + std::to_string(wall->getPlanIndex()) +
                            " p=" + std::to_string(piece.getOwner()->getPartCode()) +
                            " l=" + std::to_string(piece.getLayerIndex()) + " c=" + (wall->isCurved() ? "1" : "0") +
                            "\n");
}

} // namespace

void getOutlineRegions(const ElevationLoop& outline, std::vector<ElevationLoop>& regions)
{
    regions.clear();
    double topLow = DBL_MAX;
    double topHigh = -DBL_MAX;
    double bottomLow = DBL_MAX;
    double bottomHigh = -DBL_MAX;
    for (const ElevationEdge& edge : outline) {
        if ((edge.flags & wPolyEdge::kTopEdge) != 0) {
            topLow = std::min({topLow, edge.a.y, edge.b.y});
            topHigh = std::max({topHigh, edge.a.y, edge.b.y});
        }
        if ((edge.flags & wPolyEdge::kBottomEdge) != 0) {
            bottomLow = std::min({bottomLow, edge.a.y, edge.b.y});
            bottomHigh = std::max({bottomHigh, edge.a.y, edge.b.y});
        }
    }
    if (topLow != DBL_MAX && bottomLow != DBL_MAX && bottomHigh >= topLow) {
        splitOutlineByBand(outline, std::min(topLow, bottomLow), std::max(topHigh, bottomHigh), regions);
        return;
    }
    regions.push_back(outline);
}

void splitOutlineByBand(const ElevationLoop& outline, double low, double high, std::vector<ElevationLoop>& regions)
{
    ElevationLoop upper;
    ElevationLoop lower;
    for (const ElevationEdge& edge : outline) {
        const bool endEdge = (edge.flags & (wPolyEdge::kStartEnd | wPolyEdge::kEndEnd)) != 0;
        const bool wrongWay = endEdge && isWrongWayEndEdge(edge);
        if ((edge.flags & wPolyEdge::kTopEdge) != 0 || (endEdge && !wrongWay)) {
            upper.push_back(edge);
        }
        if ((edge.flags & wPolyEdge::kBottomEdge) != 0 || (endEdge && !wrongWay)) {
            lower.push_back(edge);
        }
    }
    // Each chain is closed by three edges through a level beyond the band:
    // down (or up) from its last point, across, and back to its first.
    auto close = [](ElevationLoop& chain, double level) {
        if (chain.empty()) {
            return;
        }
        const Location2 first = chain.front().a;
        const Location2 last = chain.back().b;
        ElevationEdge down;
        down.a = last;
        down.b = Location2(last.x, level);
        ElevationEdge across;
        across.a = down.b;
        across.b = Location2(first.x, level);
        ElevationEdge up;
        up.a = across.b;
        up.b = first;
        chain.push_back(down);
        chain.push_back(across);
        chain.push_back(up);
    };
    // The lower chain runs from the end edge (or, without it, the first
    // bottom edge) round to the start edge.
    auto startAt = std::find_if(lower.begin(), lower.end(),
                                [](const ElevationEdge& edge) { return (edge.flags & wPolyEdge::kEndEnd) != 0; });
    if (startAt == lower.end()) {
        startAt = std::find_if(lower.begin(), lower.end(), [](const ElevationEdge& edge) {
            return (edge.flags & wPolyEdge::kBottomEdge) != 0;
        });
    }
    if (startAt != lower.end()) {
        std::rotate(lower.begin(), startAt, lower.end());
    }
    close(upper, low - 1.0);
    close(lower, high + 1.0);
    if (!upper.empty() && !lower.empty()) {
        regions.push_back(upper);
        regions.push_back(lower);
    }
}

void dropCutOutsOutsideHeights(const std::vector<ElevationLoop>& regions, std::vector<ElevationLoop>& cutOuts)
{
    double low = DBL_MAX;
    double high = -DBL_MAX;
    for (const ElevationLoop& region : regions) {
        double regionLow = 0.0;
        double regionHigh = 0.0;
        heightRange(region, regionLow, regionHigh);
        low = std::min(low, regionLow);
        high = std::max(high, regionHigh);
    }
    std::erase_if(cutOuts, [low, high](const ElevationLoop& cut) {
        double cutLow = 0.0;
        double cutHigh = 0.0;
        heightRange(cut, cutLow, cutHigh);
        return cutLow >= high - kLayerSolidEpsilon || cutHigh <= low + kLayerSolidEpsilon;
    });
}

namespace {

std::shared_ptr<polyLineS> polygonOfLoop(const ElevationLoop& loop)
{
    std::vector<Location2> points;
    for (const ElevationEdge& edge : loop) {
        points.push_back(edge.a);
    }
    auto polygon = std::make_shared<polyLineS>();
    polygon->setFromPoints(points, false, true);
    return polygon;
}

// The record of the region edge a result edge lies on, if any; false when
// it lies on none.
bool takeRecordFrom(const std::vector<ElevationLoop>& regions, ElevationEdge& edge)
{
    const double tolerance = 1e-7;
    for (const ElevationLoop& region : regions) {
        for (const ElevationEdge& source : region) {
            const double sx = source.b.x - source.a.x;
            const double sy = source.b.y - source.a.y;
            const double length = std::hypot(sx, sy);
            if (length <= 0.0) {
                continue;
            }
            auto across = [&](const Location2& p) {
                return std::abs((p.x - source.a.x) * sy - (p.y - source.a.y) * sx) / length;
            };
            auto along = [&](const Location2& p) {
                return ((p.x - source.a.x) * sx + (p.y - source.a.y) * sy) / length;
            };
            if (across(edge.a) > tolerance || across(edge.b) > tolerance) {
                continue;
            }
            const double from = along(edge.a);
            const double to = along(edge.b);
            if (std::min(from, to) < -tolerance || std::max(from, to) > length + tolerance) {
                continue;
            }
            edge.offset = source.offset;
            edge.value2 = source.value2;
            edge.flags = source.flags;
            return true;
        }
    }
    return false;
}

ElevationLoop loopOfPolygon(const polyLine& polygon, const std::vector<ElevationLoop>& regions,
                            const std::vector<ElevationLoop>& cutOuts, bool clockwise)
{
    ElevationLoop loop = loopOfPolyLine(polygon);
    // The outer loop runs the way the outline does, holes the other way.
    if ((loopArea(loop) > 0.0) != clockwise) {
        std::reverse(loop.begin(), loop.end());
        for (ElevationEdge& edge : loop) {
            std::swap(edge.a, edge.b);
        }
    }
    for (ElevationEdge& edge : loop) {
        edge.offset = 0.0;
        edge.value2 = 0.0;
        edge.flags = 0;
        // A side of a cut-out keeps its record where no edge of the
        // regions runs along it.
        if (!takeRecordFrom(regions, edge)) {
            takeRecordFrom(cutOuts, edge);
        }
    }
    return loop;
}

} // namespace

bool combineLayerRegions(const std::vector<ElevationLoop>& regions, const std::vector<ElevationLoop>& cutOuts,
                         std::vector<LayerRegion>& results)
{
    results.clear();
    if (regions.empty()) {
        return true;
    }
    if (regions.size() == 1 && cutOuts.empty()) {
        results.push_back({regions.front()});
        return true;
    }
    PolyLineSPtrList inputs;
    for (const ElevationLoop& region : regions) {
        inputs.push_back(polygonOfLoop(region));
    }
    PolyLineSPtrList combined;
    if (inputs.size() == 1) {
        combined = inputs;
    } else if (!intersectPolyLines(inputs, combined)) {
        return false;
    }
    if (!cutOuts.empty()) {
        PolyLineSPtrList cuts;
        for (const ElevationLoop& cut : cutOuts) {
            cuts.push_back(polygonOfLoop(cut));
        }
        PolyLineSPtrList remaining;
        for (const std::shared_ptr<polyLineS>& piece : combined) {
            PolyLineSPtrList left;
            if (!subtractPolyLines(piece, cuts, left)) {
                return false;
            }
            remaining.insert(remaining.end(), left.begin(), left.end());
        }
        combined.swap(remaining);
    }
    for (const std::shared_ptr<polyLineS>& polygon : combined) {
        LayerRegion region;
        region.push_back(loopOfPolygon(*polygon, regions, cutOuts, true));
        for (const polyLineS* hole = polygon->getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
            region.push_back(loopOfPolygon(*hole, regions, cutOuts, false));
        }
        if (region.front().size() >= 3) {
            results.push_back(std::move(region));
        }
    }
    return true;
}

TopoDS_Shape makeLayerRegionSolid(const WallLayerPiece& piece, const LayerRegion& region)
{
    Wall* wall = piece.getWall();
    if (wall == nullptr || region.empty()) {
        return {};
    }
    const Handle(Geom_Surface) side0 = wall->makeSurfaceAtOffset(piece.getFaceOffset(0));
    const Handle(Geom_Surface) side1 = wall->makeSurfaceAtOffset(piece.getFaceOffset(1));
    if (side0.IsNull() || side1.IsNull()) {
        return {};
    }
    std::vector<std::vector<Location2>> loops0;
    std::vector<std::vector<Location2>> loops1;
    for (const ElevationLoop& loop : region) {
        const ElevationLoop face0 = applyEndOffsets(loop, 0);
        const ElevationLoop face1 = applyEndOffsets(loop, 1);
        std::vector<Location2>& corners0 = loops0.emplace_back();
        std::vector<Location2>& corners1 = loops1.emplace_back();
        for (size_t i = 0; i < face0.size(); ++i) {
            corners0.push_back(wall->getSurfaceParameters(face0[i].a, piece.getFaceOffset(0)));
            corners1.push_back(wall->getSurfaceParameters(face1[i].a, piece.getFaceOffset(1)));
        }
    }
    return PolyLineSolidBuilder(loops0, loops1, side0, side1).getShape();
}

namespace {

// The regions of a layer's outline and the cut-outs its openings make in
// them, those outside the regions' heights dropped.
void layerRegionsAndCutOuts(const WallLayerPiece& piece, const ElevationLoop& outline,
                            std::vector<ElevationLoop>& regions, std::vector<ElevationLoop>& cutOuts)
{
    getOutlineRegions(outline, regions);
    CutOutOpenings(piece).run(cutOuts);
    addAbuttingWallCutOuts(piece, cutOuts);
}

// The wall at one of the wall's vertices that the id names, and that
// vertex; null for none.
Wall* vertexWallOfId(const Wall& wall, simpleID id, const WallVertex*& at)
{
    if (id == simpleID::none()) {
        return nullptr;
    }
    for (const WallVertexPtr& vertex : wall.getVertices()) {
        if (!vertex) {
            continue;
        }
        for (Wall* other : vertex->getWalls()) {
            if (other != nullptr && other != &wall && other->getID() == id) {
                at = vertex.get();
                return other;
            }
        }
    }
    return nullptr;
}

// Points of a layer line this close are the same meeting point.
constexpr double kSameMeetPoint = 1e-6;

// Where the faces of the other wall ending against the wall's side at the
// vertex cross layer line farLine, when they cross line nearLine at from
// and to: the places along the wall of the far crossings of the face
// through from and of the face through to. A cut square to the wall
// between from and to would stand across the faces of a wall butting at a
// slant, or of a straight wall butting a curved one (square there is
// radial); between these places on the far face it follows them. False when
// the other wall does not end at the vertex, or its faces do not meet
// nearLine at from and to, or either misses one of the lines.
bool farFacePlaces(const Wall& wall, int kind, int32_t nearLine, int32_t farLine, const Wall& other,
                   const WallVertex& vertex, const Location2& from, const Location2& to, double& farFrom,
                   double& farTo)
{
    const int16_t otherEnd = other.getVertexEnd(&vertex);
    if (otherEnd != 0 && otherEnd != 1) {
        return false;
    }
    const auto [first, second] = matchingLayerLines(wall, nearLine, other, otherEnd, kind);
    // A face that does not cross the far line leaves the cut as it is.
    bool missed = false;
    auto meet = [&](int32_t line, int32_t otherLine) {
        bool fallback = false;
        const Location2 point = layerLineMeetPoint(wall, line, vertex, other, otherLine, kind, fallback);
        missed = missed || fallback;
        return point;
    };
    const Location2 nearFirst = meet(nearLine, first);
    const Location2 nearSecond = meet(nearLine, second);
    const Location2 farFirst = meet(farLine, first);
    const Location2 farSecond = meet(farLine, second);
    if (missed) {
        return false;
    }
    const Location2* fromFar = nullptr;
    const Location2* toFar = nullptr;
    if (from.distanceTo(nearFirst) < kSameMeetPoint && to.distanceTo(nearSecond) < kSameMeetPoint) {
        fromFar = &farFirst;
        toFar = &farSecond;
    } else if (from.distanceTo(nearSecond) < kSameMeetPoint && to.distanceTo(nearFirst) < kSameMeetPoint) {
        fromFar = &farSecond;
        toFar = &farFirst;
    } else {
        return false;
    }
    farFrom = wall.getDistanceAlong(*fromFar);
    farTo = wall.getDistanceAlong(*toFar);
    return farTo - farFrom >= kLayerSolidEpsilon;
}

// Gives a side of a cut-out (an edge of the cut's rectangle) the place
// `far` on face farSide of the layer, where it lies at its own place on the
// other face: the side stands where the cut is wider, and the face where it
// is narrower reaches on into it by the difference (an end offset, which
// takes the sign of the face it moves).
void slantCutOutSide(ElevationLoop& cut, size_t side, double far, int farSide)
{
    ElevationEdge& edge = cut[side];
    const double near = edge.a.x;
    // The cut lies to the right of its start side, to the left of its end.
    const bool startSide = edge.b.y > edge.a.y;
    const bool farWider = startSide ? far < near : far > near;
    const double place = farWider ? far : near;
    const int movedFace = farWider ? 1 - farSide : farSide;
    const double reach = std::abs(far - near);
    if (reach < kLayerSolidEpsilon) {
        return;
    }
    edge.a.x = place;
    edge.b.x = place;
    cut[(side + cut.size() - 1) % cut.size()].b.x = place;
    cut[(side + 1) % cut.size()].a.x = place;
    edge.offset = movedFace == 0 ? -reach : reach;
}

// The point of the record further along the wall (or less far), and the
// object the record stops against there.
size_t recordSlot(const Wall& wall, const WallLineRecord& record, bool further)
{
    const bool firstFurther = wall.getDistanceAlong(record.points[0]) >= wall.getDistanceAlong(record.points[1]);
    return firstFurther == further ? 0 : 1;
}

} // namespace

void addAbuttingWallCutOuts(const WallLayerPiece& piece, std::vector<ElevationLoop>& cutOuts)
{
    Wall* wall = piece.getWall();
    const WallPart* part = piece.getOwner();
    if (wall == nullptr || part == nullptr || piece.isMainLayer() || wall->getPlan() == nullptr) {
        return;
    }
    // The face toward the main layer.
    const int side = piece.getSideOfMain() == 0 ? 1 : 0;
    const size_t boundary = size_t(piece.getLayerIndex() + side);
    wall->refreshLineLists(part->getPartCode());
    const auto& lists = part->getLineLists();
    if (boundary >= lists.size()) {
        return;
    }
    const std::vector<WallLineRecord>& records = lists[boundary];
    for (size_t i = 0; i + 1 < records.size(); ++i) {
        const size_t endSlot = recordSlot(*wall, records[i], true);
        const size_t startSlot = recordSlot(*wall, records[i + 1], false);
        const Location2& from = records[i].points[endSlot];
        const Location2& to = records[i + 1].points[startSlot];
        const double gapStart = wall->getDistanceAlong(from);
        const double gapEnd = wall->getDistanceAlong(to);
        if (!(gapEnd - gapStart >= kLayerSolidEpsilon)) {
            continue;
        }
        const WallVertex* vertex = nullptr;
        Wall* other = vertexWallOfId(*wall, records[i].objects[endSlot], vertex);
        if (other == nullptr) {
            other = vertexWallOfId(*wall, records[i + 1].objects[startSlot], vertex);
        }
        if (other == nullptr) {
            continue;
        }
        const Location2 middle((from.x + to.x) / 2.0, (from.y + to.y) / 2.0);
        bool topFailed = false;
        bool bottomFailed = false;
        const double top = other->getHeightAt(middle, WallHeightSegment::kTop, 0, topFailed);
        const double bottom = other->getHeightAt(middle, WallHeightSegment::kBase, 0, bottomFailed);
        if (topFailed || bottomFailed) {
            continue;
        }
        ElevationLoop cut = rectangleLoop(gapStart, bottom, gapEnd, top);
        // The other wall's faces need not stand square to this wall (it may
        // butt at a slant, or across a curved layer, where square is
        // radial): the cut's sides follow them to where they cross the far
        // face. Square to a straight wall they cross it where they cross
        // the near face, and the cut stays a rectangle.
        double farStart = 0.0;
        double farEnd = 0.0;
        const int32_t farLine = piece.getLayerIndex() + (1 - side);
        if (farFacePlaces(*wall, part->getPartCode(), int32_t(boundary), farLine, *other, *vertex, from, to,
                          farStart, farEnd)) {
            slantCutOutSide(cut, 0, farStart, 1 - side);
            slantCutOutSide(cut, 2, farEnd, 1 - side);
        }
        cutOuts.push_back(std::move(cut));
    }
}

TopoDS_Face WallLayerPiece::makeFaceOnSurface(const LayerRegion& polygon, int side) const
{
    Wall* wall = getWall();
    if (wall == nullptr || polygon.empty()) {
        return {};
    }
    const double offset = side == 0 ? getFaceOffset(0) - gFineIncrement : getFaceOffset(1) + gFineIncrement;
    const Handle(Geom_Surface) surface = wall->makeSurfaceAtOffset(offset);
    if (surface.IsNull()) {
        return {};
    }
    std::vector<std::vector<Location2>> loops;
    for (const ElevationLoop& loop : polygon) {
        const ElevationLoop face = applyEndOffsets(loop, side);
        std::vector<Location2>& corners = loops.emplace_back();
        for (const ElevationEdge& edge : face) {
            corners.push_back(wall->getSurfaceParameters(edge.a, offset));
        }
    }
    // Built looking the surface's way, which is out of side 1.
    TopoDS_Face face = SurfaceFaceBuilder(loops, surface).getFace();
    if (side == 0 && !face.IsNull()) {
        face = TopoDS::Face(face.Reversed());
    }
    return face;
}

TopoDS_Shape WallLayerPiece::makeCoveringShell(int side, double bottom, double top, double from, double to)
{
    // Corner fitting stays out of the way while the covering is made.
    struct BuildingScope {
        WallLayerPiece& piece;
        bool was;
        ~BuildingScope() { piece.setBuilding(was); }
    } scope{*this, isBuilding()};
    setBuilding(true);
    ElevationLoop outline;
    LayerOutlineBuilder(*this).buildPieceOutline(outline);
    if (outline.empty() || !(top > bottom)) {
        return {};
    }
    std::vector<ElevationLoop> regions;
    std::vector<ElevationLoop> cutOuts;
    layerRegionsAndCutOuts(*this, outline, regions, cutOuts);
    double least = DBL_MAX;
    double greatest = -DBL_MAX;
    for (const ElevationEdge& edge : outline) {
        least = std::min({least, edge.a.x, edge.b.x});
        greatest = std::max({greatest, edge.a.x, edge.b.x});
    }
    const double left = std::max(least - 1.0, from);
    const double right = std::min(greatest + 1.0, to);
    if (!(right > left)) {
        return {};
    }
    regions.push_back(rectangleLoop(left, bottom, right, top));
    dropCutOutsOutsideHeights(regions, cutOuts);
    std::vector<LayerRegion> results;
    if (!combineLayerRegions(regions, cutOuts, results) || results.empty()) {
        return {};
    }
    try {
        BRep_Builder builder;
        TopoDS_Compound compound;
        builder.MakeCompound(compound);
        for (const LayerRegion& region : results) {
            const TopoDS_Face face = makeFaceOnSurface(region, side);
            if (!face.IsNull()) {
                builder.Add(compound, face);
            }
        }
        return compound;
    } catch (const Standard_Failure&) {
        return {};
    }
}

TopoDS_Shape WallPart::makeCoveringShell(int side, double bottom, double top, double from, double to)
{
    if (mLayerPieces.empty()) {
        return {};
    }
    WallLayerPiece& piece = side == 0 ? mLayerPieces.front() : mLayerPieces.back();
    return piece.makeCoveringShell(side, bottom, top, from, to);
}

namespace {

// Points this close are one face point of two layer ends.
constexpr double kSameEndPoint = 1e-6;

// The two face points of a main layer's end at the vertex (side 0, side 1).
bool mainLayerEndAt(WallLayerPiece& piece, const WallVertex& vertex, std::array<Location2, 2>& points)
{
    const Wall* wall = piece.getWall();
    const int16_t end = wall != nullptr ? wall->getVertexEnd(&vertex) : int16_t(-1);
    if (end != 0 && end != 1) {
        return false;
    }
    double positions[4];
    LayerPieceEnds(piece).computeEndPositions(positions);
    points[0] = wallFacePointAt(*wall, positions[end], piece.getFaceOffset(0));
    points[1] = wallFacePointAt(*wall, positions[2 + end], piece.getFaceOffset(1));
    return true;
}

// Whether the main layers of the two walls end on the same two face points
// at the vertex: their end faces meet and close the junction between them.
bool mainLayerEndsMeet(WallLayerPiece& piece, const std::vector<Wall*>& walls, const WallVertex& vertex,
                       int partCode)
{
    if (walls.size() != 2) {
        return false;
    }
    Wall* other = walls[0] == piece.getWall() ? walls[1] : walls[0];
    std::array<Location2, 2> own{};
    std::array<Location2, 2> theirs{};
    if (!mainLayerEndAt(piece, vertex, own) ||
        !mainLayerEndAt(other->getPart(partCode).getMainLayerPiece(), vertex, theirs)) {
        return false;
    }
    auto same = [](const Location2& p, const Location2& q) { return p.distanceTo(q) <= kSameEndPoint; };
    return (same(own[0], theirs[0]) && same(own[1], theirs[1])) ||
           (same(own[0], theirs[1]) && same(own[1], theirs[0]));
}

} // namespace

int WallLayerPiece::addCornerFills(BRep_Builder& builder, TopoDS_Compound& compound) const
{
    Wall* wall = getWall();
    const WallPart* part = getOwner();
    if (wall == nullptr || part == nullptr || !isMainLayer()) {
        return 0;
    }
    const int partCode = part->getPartCode();
    int added = 0;
    // A copy: the fill may refresh the wall's junction lines.
    const std::vector<WallVertexPtr> vertices = wall->getVertices();
    for (const WallVertexPtr& vertex : vertices) {
        if (!vertex) {
            continue;
        }
        const std::vector<std::vector<Location2>> polygons = buildJunctionFill(*wall, *vertex, partCode);
        if (polygons.empty()) {
            continue;
        }
        // The plan's junction polygon lies between the layer ends of the
        // plan's join. Where two walls' layers are fitted to each other as a
        // corner instead, the one running through and the butting one close
        // the corner on their own, and that polygon would lie inside them.
        // Where their main layers' end faces meet (walls going on nearly
        // straight, whose ends the join leaves on one line) it would lie
        // inside them too.
        const std::vector<Wall*> meeting = collectVertexWalls(*vertex, partCode);
        WallLayerPiece& self = const_cast<WallLayerPiece&>(*this);
        if (meeting.size() == 2 &&
            (LayerPieceEnds(self).closesCornerAt(*vertex) || mainLayerEndsMeet(self, meeting, *vertex, partCode))) {
            continue;
        }
        bool topFailed = false;
        bool bottomFailed = false;
        const double top = wall->getHeightAt(vertex->getLocation(), part->getHeightKinds(true), 0, topFailed);
        const double bottom = wall->getHeightAt(vertex->getLocation(), part->getHeightKinds(false), 0, bottomFailed);
        if (topFailed || bottomFailed || top <= bottom) {
            continue;
        }
        // Horizontal planes whose (u, v) are the plan's (x, y).
        const Handle(Geom_Surface) low = new Geom_Plane(gp_Ax3(gp_Pnt(0.0, 0.0, bottom), gp_Dir(0.0, 0.0, 1.0)));
        const Handle(Geom_Surface) high = new Geom_Plane(gp_Ax3(gp_Pnt(0.0, 0.0, top), gp_Dir(0.0, 0.0, 1.0)));
        for (const std::vector<Location2>& polygon : polygons) {
            // Walls going on in line leave their end lines on one line: the
            // polygon between them encloses nothing, and a prism of it would
            // be a solid without volume.
            if (std::fabs(doubledLoopArea(polygon)) / 2.0 <= kLayerSolidEpsilon) {
                continue;
            }
            const TopoDS_Shape prism = PolyLineSolidBuilder(polygon, polygon, low, high).getShape();
            if (!prism.IsNull()) {
                builder.Add(compound, prism);
                ++added;
            }
        }
    }
    return added;
}

void WallLayerPiece::buildSolid()
{
    if (mSolidValid) {
        return;
    }
    traceLayerSolid(*this);
    mSolidValid = true;
    if (!hasOutline()) {
        ElevationLoop built;
        LayerOutlineBuilder(*this).buildPieceOutline(built);
        setPolyLineFromLoop(getOutline(), built);
    }
    clearSolid();
    ElevationLoop outline = loopOfPolyLine(getOutline());
    if (outline.empty()) {
        return;
    }
    if (nearlyEqual(getFaceOffset(0), getFaceOffset(1), kSameOffsetFactor)) {
        return;
    }
    // The stored outline stays as built: the end shaping only reaches the
    // solid.
    WallLayerEnds(*this).shapeEndEdges(outline);
    std::vector<ElevationLoop> regions;
    std::vector<ElevationLoop> cutOuts;
    layerRegionsAndCutOuts(*this, outline, regions, cutOuts);
    dropCutOutsOutsideHeights(regions, cutOuts);
    std::vector<LayerRegion> results;
    if (!combineLayerRegions(regions, cutOuts, results) || results.empty()) {
        return;
    }
    try {
        BRep_Builder builder;
        TopoDS_Compound compound;
        builder.MakeCompound(compound);
        int solids = 0;
        for (const LayerRegion& region : results) {
            const TopoDS_Shape solid = makeLayerRegionSolid(*this, region);
            if (!solid.IsNull()) {
                builder.Add(compound, solid);
                ++solids;
            }
            solids += WallLayerSolidBuilder(*this).build(builder, compound, region);
        }
        solids += addCornerFills(builder, compound);
        if (solids > 0) {
            setSolid(compound);
        }
    } catch (const Standard_Failure&) {
        // The layer stays without a solid, and valid: it is not tried again
        // until its outline changes.
        clearSolid();
        reportInternalError(__FILE__, __LINE__, kLayerSolidFailed);
    }
}
