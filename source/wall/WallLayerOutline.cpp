/*
 * Builds the outline of a wall layer in the wall's elevation frame and holds the loop operations
 * that work on it. LayerOutlineBuilder turns the wall's height segments into a top and a bottom
 * profile, joins them with two end edges into a clockwise loop, and records on the end edges how
 * far the layer's two faces differ in length. The loop itself spans the stretch common to both
 * faces; applyEndOffsets later moves the end edges out to give the outline of one face. The
 * clockwise direction matters throughout, since the sign of an edge's offset and the test for
 * reversed end edges depend on it. Loops can be read from and written to polylines, with the edge
 * data kept in wPolyEdge records.
 */
#include "wall/WallLayerOutline.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "foundation/Units.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallHeightPass.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallLayerCorners.h"
#include "wall/WallLayerPiece.h"
#include "wall/WallPart.h"
#include "document/WallType.h"
#include "wall/wPolyEdge.h"

namespace {

// Positions and heights along walls closer than this are one.
constexpr double kOutlineAlongEpsilon = 1.1920928955078125e-07;
// A step of the profile smaller than this in both directions adds no vertex.
constexpr double kProfileStep = 0.1;
// End edges shorter than this are given their nominal direction.
constexpr double kShortEndEdge = 0.001;
// Direction tests of end edges.
constexpr double kOutlineDirectionTolerance = 0.0001;

// Compares unit directions, so dx and dy must themselves form a unit vector. An edge without
// length points nowhere and gives false.
bool pointsAlong(const ElevationEdge& edge, double dx, double dy)
{
    const double length = std::hypot(edge.b.x - edge.a.x, edge.b.y - edge.a.y);
    if (length <= 0.0) {
        return false;
    }
    const double ux = (edge.b.x - edge.a.x) / length;
    const double uy = (edge.b.y - edge.a.y) / length;
    return std::abs(ux - dx) <= kOutlineDirectionTolerance && std::abs(uy - dy) <= kOutlineDirectionTolerance;
}

void addOutlineEdge(ElevationLoop& loop, const Location2& from, const Location2& to, uint16_t flags)
{
    ElevationEdge edge;
    edge.a = from;
    edge.b = to;
    edge.flags = flags;
    loop.push_back(edge);
}

} // namespace

// Crosses the endless lines through the two edges, not the edges themselves, so the point may lie
// beyond their ends. Edges (0, 0)-(0, 10) and (-5, 8)-(5, 8) give t = 0.8 and the point (0, 8).
// For parallel or zero-length edges it returns false and leaves the point untouched.
bool crossOutlineEdgeLines(const ElevationEdge& p, const ElevationEdge& q, Location2& at)
{
    const double rx = p.b.x - p.a.x;
    const double ry = p.b.y - p.a.y;
    const double sx = q.b.x - q.a.x;
    const double sy = q.b.y - q.a.y;
    const double denominator = rx * sy - ry * sx;
    const double scale = std::hypot(rx, ry) * std::hypot(sx, sy);
    // Dividing by both lengths makes this a test on the sine of the angle, so it works alike for
    // long and short edges.
    if (scale <= 0.0 || std::abs(denominator) <= 1e-12 * scale) {
        return false;
    }
    const double t = ((q.a.x - p.a.x) * sy - (q.a.y - p.a.y) * sx) / denominator;
    at = Location2(p.a.x + t * rx, p.a.y + t * ry);
    return true;
}

ElevationLoop loopOfPolyLine(const polyLine& outline)
{
    ElevationLoop loop;
    for (int32_t i = 0; i < outline.numEdges(); ++i) {
        Line& line = outline.getLine(i);
        ElevationEdge edge;
        edge.a = line.getEndPoint(STARTV);
        edge.b = line.getEndPoint(ENDV);
        // A line without a wall record keeps the default offset, value and flags of ElevationEdge.
        if (auto* record = dynamic_cast<const wPolyEdge*>(line.getUtility())) {
            edge.offset = record->getOffset();
            edge.value2 = record->getValue2();
            edge.flags = record->getEdgeFlags();
        }
        loop.push_back(edge);
    }
    return loop;
}

// Replaces all edges of the polyline and gives each line a wall record, so that loopOfPolyLine can
// read the offsets, values and flags back. An empty loop leaves a polyline without edges, still
// marked closed.
void setPolyLineFromLoop(polyLineS2& outline, const ElevationLoop& loop)
{
    outline.deleteAllEdges();
    for (const ElevationEdge& edge : loop) {
        auto* line = new Line(pvector(edge.a, edge.b));
        wPolyEdge& record = line->getOrCreateWallPolyEdge();
        record.setOffset(edge.offset);
        record.setValue2(edge.value2);
        record.setEdgeFlags(edge.flags);
        outline.appendEdge(line);
    }
    outline.setClosed(true);
}

// In a clockwise loop the start edge runs up and the end edge down. One that runs the other way
// means the top lies below the bottom at that end. An end edge of zero length has no direction and
// is not reported.
bool isWrongWayEndEdge(const ElevationEdge& edge)
{
    if ((edge.flags & wPolyEdge::kStartEnd) != 0 && pointsAlong(edge, 0.0, -1.0)) {
        return true;
    }
    return (edge.flags & wPolyEdge::kEndEnd) != 0 && pointsAlong(edge, 0.0, 1.0);
}

// Moves an edge along its right normal and refits both neighbours so the loop stays closed. In a
// clockwise loop a positive distance goes inward and a negative one outward: the left edge (0,
// 0)-(0, 8) moved by -0.5 lands on x = -0.5, and the top and bottom edges lengthen to meet it.
// With fewer than three edges the previous and next edge would not be distinct, so nothing is
// done.
void offsetLoopEdge(ElevationLoop& loop, size_t i, double distance)
{
    const size_t n = loop.size();
    if (n < 3 || i >= n) {
        return;
    }
    ElevationEdge& edge = loop[i];
    const double length = std::hypot(edge.b.x - edge.a.x, edge.b.y - edge.a.y);
    if (length <= 0.0) {
        return;
    }
    // The right normal of the edge's direction.
    const double nx = (edge.b.y - edge.a.y) / length;
    const double ny = -(edge.b.x - edge.a.x) / length;
    edge.a = Location2(edge.a.x + nx * distance, edge.a.y + ny * distance);
    edge.b = Location2(edge.b.x + nx * distance, edge.b.y + ny * distance);
    ElevationEdge& previous = loop[(i + n - 1) % n];
    ElevationEdge& next = loop[(i + 1) % n];
    Location2 at;
    if (crossOutlineEdgeLines(previous, edge, at)) {
        previous.b = at;
        edge.a = at;
    } else {
        // A neighbour parallel to the moved edge has no crossing with it; its end is pulled to the
        // moved edge instead, which may tilt it but leaves no gap.
        previous.b = edge.a;
    }
    if (crossOutlineEdgeLines(edge, next, at)) {
        edge.b = at;
        next.a = at;
    } else {
        next.a = edge.b;
    }
}

ElevationLoop applyEndOffsets(const ElevationLoop& loop, int side)
{
    return applyEndOffsetsAcross(loop, side == 0 ? 0.0 : 1.0);
}

// Gives the outline at a share of the way across the layer, 0 being the side-0 face and 1 the
// side-1 face. An offset of -3 moves the edge by -3, -1.5 and 0 at shares 0, 0.5 and 1; an offset
// of 3 gives 0, -1.5 and -3. For shares from 0 to 1 the moves go outward, because the stored loop
// has the shorter extent at each end. The given loop is not changed.
ElevationLoop applyEndOffsetsAcross(const ElevationLoop& loop, double share)
{
    ElevationLoop face = loop;
    for (size_t i = 0; i < face.size(); ++i) {
        // A negative offset is the side-0 face's move, a positive one the
        // side-1 face's move back.
        const double offset = face[i].offset;
        const double onSide0 = offset < 0.0 ? offset : 0.0;
        const double onSide1 = offset > 0.0 ? -offset : 0.0;
        const double move = onSide0 + (onSide1 - onSide0) * share;
        if (move != 0.0) {
            offsetLoopEdge(face, i, move);
        }
    }
    return face;
}

double loopArea(const ElevationLoop& loop)
{
    return signedElevationArea(loop);
}

// The corners run clockwise from the bottom left, so the first edge goes up the left side, as in
// the outlines built below, and a negative distance in offsetLoopEdge widens the rectangle.
ElevationLoop rectangleLoop(double left, double bottom, double right, double top)
{
    const Location2 corners[4] = {{left, bottom}, {left, top}, {right, top}, {right, bottom}};
    ElevationLoop loop;
    for (int i = 0; i < 4; ++i) {
        ElevationEdge edge;
        edge.a = corners[i];
        edge.b = corners[(i + 1) % 4];
        loop.push_back(edge);
    }
    return loop;
}

// Returns true when the edge belongs where it is, and false for a layer whose edge is shifted by
// its own thickness. False also comes back when a zero length or thickness leaves the points as
// they were. An edge from (0, 0) to (10, 0) with thickness 0.5 moves to y = 0.5.
bool LayerOutlineBuilder::offsetEdgeByLayer(Location2& a, Location2& b) const
{
    // A part without a wall type of its own is one layer, its main one.
    if (mPiece.isMainLayer() || mPiece.getOwner() == nullptr || mPiece.getOwner()->getWallTypeIndex() == 0) {
        return true;
    }
    const double length = a.distanceTo(b);
    const double thickness = mPiece.getThickness();
    if (length > 0.0 && thickness != 0.0) {
        // The left normal: towards the room.
        const double nx = -(b.y - a.y) / length * thickness;
        const double ny = (b.x - a.x) / length * thickness;
        a = Location2(a.x + nx, a.y + ny);
        b = Location2(b.x + nx, b.y + ny);
    }
    return false;
}

// Picks the side whose heights the layer follows when the heights differ across the wall. Any
// answer from getSideOfMain other than 4 settles it; otherwise the rooms and floor heights at the
// wall's middle are compared, with side 1 as the fallback.
int LayerOutlineBuilder::chooseSide() const
{
    const int sideOfMain = mPiece.getSideOfMain();
    if (sideOfMain != 4) {
        return sideOfMain;
    }
    Wall* wall = mPiece.getWall();
    if (wall == nullptr) {
        return 1;
    }
    const double half = wall->getLength() / 2.0;
    const Location2 middle = wall->getPointAlong(half);
    double bottoms[2] = {0.0, 0.0};
    int groups[2] = {0, 0};
    bool livingArea[2] = {false, false};
    for (int side = 0; side < 2; ++side) {
        bool failed = false;
        bottoms[side] = wall->getHeightAt(middle, WallHeightSegment::kBase, side, failed);
        // Selector 1 reads side 0, selector 0 side 1 (at the mirrored distance).
        RoomWallSide* link = wall->getRoomWallSideAt(side == 0 ? 1 : 0, half, false);
        room* beside = link != nullptr ? link->roomPtr : nullptr;
        if (beside != nullptr) {
            groups[side] = beside->getRoomTypeGroup();
            livingArea[side] = beside->getRoomType() == 0;
        }
    }
    // The order of the tests sets their priority: with room type 0 on both sides the first test
    // wins and gives side 1. A side without a room keeps group 0, so it counts like a room of that
    // group in the comparison below.
    if (livingArea[0]) {
        return 1;
    }
    if (livingArea[1]) {
        return 0;
    }
    if (groups[1] == 0 && groups[0] != 0) {
        return 0;
    }
    // The side with the higher bottom is taken, but only when the difference is more than an inch.
    if (bottoms[1] - bottoms[0] > gRoundUnitsPerInch) {
        return 1;
    }
    if (bottoms[0] - bottoms[1] > gRoundUnitsPerInch) {
        return 0;
    }
    return 1;
}

// Builds the loop between a and b along the wall from the top and bottom height segments. An empty
// outline on return means that the wall or part is missing, that one of the profiles has no
// segment in the range, or that too few edges remain. With plainKinds the wall's plain top and
// base are used instead of the kinds the part asks for.
void LayerOutlineBuilder::buildOutline(ElevationLoop& outline, double a, double b, int& sideOut,
                                       bool plainKinds) const
{
    outline.clear();
    Wall* wall = mPiece.getWall();
    WallPart* part = mPiece.getOwner();
    sideOut = 1;
    if (wall == nullptr || part == nullptr) {
        return;
    }
    const double length = wall->getLength();
    const std::vector<WallHeightSegment>& segments = wall->getHeightSegments();
    const int32_t layerCount = std::max(part->getWallType().getLineCount() - 1, 0);

    // Which kinds reach beyond layer 0, and which include it.
    std::set<int32_t> beyondFirst;
    std::set<int32_t> withFirst;
    for (const WallHeightSegment& segment : segments) {
        if (segment.getLastLayer() > 0 || layerCount == 1) {
            beyondFirst.insert(segment.getKind());
        }
        if (segment.getFirstLayer() == 0) {
            withFirst.insert(segment.getKind());
        }
    }
    const int32_t topKind = plainKinds ? WallHeightSegment::kTop : part->getHeightKinds(true);
    const int32_t bottomKind = plainKinds ? WallHeightSegment::kBase : part->getHeightKinds(false);
    const int side = chooseSide();
    sideOut = side;
    const bool mainLayer = mPiece.isMainLayer();
    const int32_t mainIndex = mainLayer ? mPiece.getLayerIndex() : int32_t(part->getWallType().getMain());

    // Produces one profile from left to right in four steps: pick the segments of the kind that
    // apply to the layer, work in the layer's own overrides, drop those out of range or
    // overlapped, and join the rest into points.
    auto collectProfile = [&](int32_t kind, bool top) {
        std::vector<Location2> points;
        double x0 = a;
        double x1 = b;
        if (top) {
            x0 = std::max(a, mPiece.getTopSetback(0));
            x1 = std::min(b, length - mPiece.getTopSetback(1));
        }
        std::vector<WallHeightSegment> pool;
        for (const WallHeightSegment& segment : segments) {
            if (segment.getKind() != kind) {
                continue;
            }
            const bool layered = kind == WallHeightSegment::kTop || kind == WallHeightSegment::kBase ||
                                 (kind == WallHeightSegment::kPonySplit && !mainLayer);
            // Side 0 takes the segments that start at layer 0, side 1 those that reach beyond it.
            // With one top over layers 0-0 and another over 1-2, side 0 keeps the first and side 1
            // the second, while a top over 0-2 serves both. The sets switch the filter off when no
            // segment of the kind would pass it.
            if (layerCount > 1 && layered) {
                if (side == 0 && withFirst.count(kind) != 0 && segment.getFirstLayer() > 0) {
                    continue;
                }
                if (side == 1 && beyondFirst.count(kind) != 0 && segment.getLastLayer() == 0) {
                    continue;
                }
            }
            // Snapping works on a copy, so the wall's own segments stay as they are for the other
            // layers.
            WallHeightSegment adjusted = segment;
            snapSegmentForLayer(*wall, adjusted, mPiece.getLayerIndex(), mainIndex, false);
            pool.push_back(adjusted);
        }
        // A layer other than the main one follows its own tops and bottoms
        // where it has them (a top stepped up under a higher floor).
        if (!mainLayer && (kind == WallHeightSegment::kTop || kind == WallHeightSegment::kBase)) {
            const int32_t own = kind == WallHeightSegment::kTop ? WallHeightSegment::kOverrideTop
                                                                : WallHeightSegment::kOverrideBottom;
            const int32_t layer = mPiece.getLayerIndex();
            bool any = false;
            for (const WallHeightSegment& segment : segments) {
                if (segment.getKind() == own && segment.getFirstLayer() <= layer && layer <= segment.getLastLayer()) {
                    WallHeightSegment placed = segment;
                    placed.setLayers(int16_t(layer), int16_t(layer));
                    pool.push_back(placed);
                    any = true;
                }
            }
            if (any) {
                // Plain segments and overrides are put on the same single layer before they are
                // merged. The pool is then sorted again because the passes below read it from left
                // to right.
                for (WallHeightSegment& segment : pool) {
                    if (segment.getKind() == kind) {
                        segment.setLayers(int16_t(layer), int16_t(layer));
                    }
                }
                applyHeightOverrides(pool, gRoundUnitsPerInch);
                sortHeightSegments(pool);
            }
        }
        std::vector<WallHeightSegment> collected;
        for (const WallHeightSegment& segment : pool) {
            if (segment.getPosition(1) < x0 + kOutlineAlongEpsilon || segment.getPosition(0) > x1 - kOutlineAlongEpsilon) {
                continue;
            }
            // A segment must reach at least one unit beyond the last one kept, or it adds nothing:
            // after an end at 120, one running from 118 to 120.5 is dropped.
            if (!collected.empty() &&
                segment.getPosition(1) < std::max(0.0, collected.back().getPosition(1) + 1.0)) {
                continue;
            }
            collected.push_back(segment);
        }
        for (size_t i = 0; i < collected.size(); ++i) {
            WallHeightSegment copy = collected[i];
            // The first and last segments are stretched or cut to a and b, so the profile spans
            // the full range even where a top setback removed the segment at the end.
            if (i == 0 || copy.getPosition(0) < a) {
                copy.moveEnd(0, a);
            }
            if (i + 1 == collected.size() || copy.getPosition(1) > b) {
                copy.moveEnd(1, b);
            }
            const Location2 start(copy.getPosition(0), copy.getHeight(0));
            const Location2 end(copy.getPosition(1), copy.getHeight(1));
            // The previous end point is shared when the next segment starts almost there. After
            // (120, 96), a start at (120, 96.05) adds no point, while one at (120, 108) adds a
            // vertical step.
            if (points.empty() || std::abs(start.y - points.back().y) > kProfileStep ||
                start.x - points.back().x > kProfileStep) {
                points.push_back(start);
            }
            points.push_back(end);
        }
        return points;
    };

    const std::vector<Location2> tops = collectProfile(topKind, true);
    const std::vector<Location2> bottoms = collectProfile(bottomKind, false);
    if (tops.empty() || bottoms.empty()) {
        return;
    }
    // Start edge up, the top left to right, end edge down, the bottom back.
    addOutlineEdge(outline, bottoms.front(), tops.front(), wPolyEdge::kStartEnd);
    for (size_t i = 0; i + 1 < tops.size(); ++i) {
        addOutlineEdge(outline, tops[i], tops[i + 1], wPolyEdge::kTopEdge);
    }
    addOutlineEdge(outline, tops.back(), bottoms.back(), wPolyEdge::kEndEnd);
    // The bottom profile was collected from left to right and is walked backwards here, which
    // closes the loop at the point where the start edge began.
    for (size_t i = bottoms.size() - 1; i > 0; --i) {
        addOutlineEdge(outline, bottoms[i], bottoms[i - 1], wPolyEdge::kBottomEdge);
    }
    // Coinciding points make no edge, except the end edges, which keep
    // their role with a nominal length.
    ElevationLoop kept;
    for (ElevationEdge& edge : outline) {
        const bool endEdge = (edge.flags & (wPolyEdge::kStartEnd | wPolyEdge::kEndEnd)) != 0;
        if (endEdge || std::hypot(edge.b.x - edge.a.x, edge.b.y - edge.a.y) > 0.0) {
            kept.push_back(edge);
        }
    }
    outline.swap(kept);
    // Two edges or fewer enclose no area, so such a layer counts as having no outline.
    if (outline.size() <= 2) {
        outline.clear();
    }
    (void)kShortEndEdge;
}

// Outlines the piece over the stretch its two faces share and notes on the end edges how much
// further one face goes. Positions 0 and 1 are the start and end on side 0, positions 2 and 3
// those on side 1. Material kind 4 gets no outline.
void LayerOutlineBuilder::buildPieceOutline(ElevationLoop& outline) const
{
    outline.clear();
    if (mPiece.getMaterialKind() == 4) {
        return;
    }
    LayerPieceEnds ends(mPiece);
    double positions[4];
    ends.computeEndPositions(positions);
    int side = 0;
    // The later start and the earlier end are used, so that the offsets extend a face and never
    // shorten it. Positions -3, 100, 0 and 103 give a loop from 0 to 100.
    buildOutline(outline, std::max(positions[0], positions[2]), std::min(positions[1], positions[3]), side, false);
    for (ElevationEdge& edge : outline) {
        // A reversed end edge keeps its default offset, since its right normal points the opposite
        // way and the move would go in the wrong direction.
        if (isWrongWayEndEdge(edge)) {
            continue;
        }
        if ((edge.flags & wPolyEdge::kStartEnd) != 0) {
            // The sign tells which face is longer. With the positions above the start gets -3,
            // which takes side 0 out to -3, and the end gets 3, which takes side 1 out to 103.
            edge.offset = positions[0] - positions[2];
        } else if ((edge.flags & wPolyEdge::kEndEnd) != 0) {
            edge.offset = positions[3] - positions[1];
        }
    }
    ends.stepInnerEdges(outline);
}
