// The points a wall offers dimension lines: the lines across its thickness
// that a dimension crossing it can measure to (reference line, surfaces,
// main layer faces), its ends for a dimension along it, and the ends and
// junctions of its layer lines.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "dimensions/dimenLine.h"
#include "document/basePlan.h"
#include "shell/TovelView.h"
#include "view3d/camera.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"
#include "wall/WallDimensionSides.h"
#include "wall/WallPart.h"
#include "wall/WallVertex.h"

namespace {

// Display options of the view that change which lines a dimension takes:
// the main layer's faces in place of the surfaces, both faces at once, and
// the bit that keeps that to walls with several candidate lines.
constexpr uint32_t kMainLayerFacesOption = 0x1000;
constexpr uint32_t kBothFacesOption = 0x80000;
constexpr uint32_t kBothFacesOnlyWhenSeveralOption = 0x80000000u;

// Dimension kinds that measure a wall's two faces.
constexpr int16_t kFacesDimensionKind = 9;
constexpr int16_t kOverallDimensionKind = 11;
// Dimension kinds locked to the vertical (in plans and in elevations): not
// measured on a wall's face in 3D.
constexpr int16_t kVerticalDimensionKind = 4;
constexpr int16_t kElevationVerticalDimensionKind = 14;

// The words a wall hands with an attachment: its vertex index, two flags and
// the part.
std::array<int32_t, 4> attachmentWords(int32_t index, int32_t flag1, int32_t flag2, int part)
{
    return {index, flag1, flag2, part};
}

} // namespace

// Turns an attachment code into the index of a layer boundary in the part, the inverse of how the
// add methods below choose codes: 4 is the first boundary, 5 the last, 6 and 7 the two faces of
// the main layer. getDimensionLineOffset and makeDimensionLine both go through it, so a code must
// keep its meaning here for stored dimensions to stay on their line.
int32_t Wall::getDimensionLayerIndex(int16_t code, int part) const
{
    // A curved wall can be crossed twice, and the second crossing's codes carry kCrossingCodeStep
    // on top. It is taken off here, so step + 7 names the same boundary as 7.
    const int16_t c = code > kCrossingCodeStep ? int16_t(code - kCrossingCodeStep) : code;
    const int32_t main = getPartMainLine(part);
    // A part without lines gives 0 rather than -1, so the clamps below cannot turn negative
    // through it.
    const int32_t last = std::max(getPartLineCount(part) - 1, 0);
    switch (c) {
    case 4:
        return 0;
    case 5:
        return std::min(WallPart::kOutermost, last);
    case 7:
        return std::min(main + 1, last);
    default:
        // 2, 6 (the wall types here keep no option that shifts it) and any
        // other code: the main layer's first face.
        return main;
    }
}

// Codes 1 and 3 have no layer boundary of their own: 1 is the reference line at offset 0, 3 lies
// halfway between the two sides' offsets, so sides at -2 and 4 give 1. The other codes take the
// offset of their boundary.
double Wall::getDimensionLineOffset(int16_t code, int part) const
{
    const int16_t c = code > kCrossingCodeStep ? int16_t(code - kCrossingCodeStep) : code;
    if (c == 1) {
        return 0.0;
    }
    if (c == 3) {
        return 0.5 * (getLayerLineOffset(0, 0, part) + getLayerLineOffset(1, 0, part));
    }
    return getPart(part).getLayerBoundaryOffset(getDimensionLayerIndex(code, part));
}

// Builds the line that getDimensionLineOffset describes, and the caller owns it. The result can be
// null, which the callers here test before using it.
std::unique_ptr<Line> Wall::makeDimensionLine(int16_t code, int part) const
{
    const int16_t c = code > kCrossingCodeStep ? int16_t(code - kCrossingCodeStep) : code;
    if (c == 1 || c == 3) {
        return makeOffsetLine(getDimensionLineOffset(code, part));
    }
    return std::unique_ptr<Line>(getPart(part).makeLayerLine(getDimensionLayerIndex(code, part)));
}

// Finds where the coded line meets a vertex. At the wall's ends the vertex is projected onto the
// line; at a vertex between them the point comes from a wall joined there, whose line of the same
// code ends on this one. Without a line or vertices the wall's start is returned.
Location2 Wall::getDimensionPointAtVertex(int32_t vertex, int16_t code, int part) const
{
    const std::unique_ptr<Line> own = makeDimensionLine(code, part);
    const auto& vertices = getVertices();
    if (own == nullptr || vertices.empty()) {
        return getEndPoint(0);
    }
    const pvector& line = own->getPvector();
    // Indices out of range are clamped, since a dimension may hand in any number: with three
    // vertices, -1 becomes 0 and 7 becomes 2.
    const size_t index = std::min(size_t(std::max(vertex, 0)), vertices.size() - 1);
    const WallVertex* at = vertices[index].get();
    if (index == 0 || index + 1 == vertices.size() || at == nullptr) {
        const Location2 point = at != nullptr ? at->getLocation() : getEndPoint(index == 0 ? 0 : 1);
        return line.projectPoint(point);
    }
    for (const Wall* other : at->getWalls()) {
        if (other == nullptr || other == this) {
            continue;
        }
        const std::unique_ptr<Line> theirs = other->makeDimensionLine(code, part);
        if (theirs == nullptr) {
            continue;
        }
        for (int16_t end : {STARTV, ENDV}) {
            const Location2 candidate = theirs->getPvector().getEndPoint(end);
            // A candidate counts as lying on this wall's line when it is no more than 0.0001 from
            // its own projection. The first match in the vertex's wall order is taken.
            if (line.projectPoint(candidate).distanceTo(candidate) <= 0.0001) {
                return candidate;
            }
        }
    }
    return line.getEndPoint(ENDV);
}

// Moves each end of the line onto the nearest layer line of the walls joined there, which can
// lengthen or shorten it. Only vertices with more than two walls are treated. The work is done on
// a copy, written back once both ends are settled.
void Wall::extendLineToJoinedWalls(Line& line) const
{
    pvector segment = line.getPvector();
    for (int16_t end = 0; end < 2; ++end) {
        const WallVertex* vertex = getEndVertex(end);
        if (vertex == nullptr || vertex->getWalls().size() <= 2) {
            continue;
        }
        std::vector<pvector> across;
        for (const Wall* other : vertex->getWalls()) {
            if (other == nullptr || other == this || other->getDirection().isParallelTo(getDirection(), 0.0001)) {
                continue;
            }
            for (int16_t code : {int16_t(4), int16_t(6), int16_t(7), int16_t(5)}) {
                if (const std::unique_ptr<Line> theirs = other->makeDimensionLine(code, other->getCurrentPart())) {
                    across.push_back(theirs->getPvector());
                }
            }
        }
        const int16_t which = end == 0 ? STARTV : ENDV;
        const Location2 current = segment.getEndPoint(which);
        bool onOne = false;
        for (const pvector& other : across) {
            // An end that already sits on one of the joined walls' lines stays put; otherwise the
            // search below could pull it away to another line.
            if (other.projectPoint(current).distanceTo(current) <= 0.0001 && other.isWithinSpan(current)) {
                onOne = true;
                break;
            }
        }
        if (onOne) {
            continue;
        }
        bool found = false;
        Location2 best;
        for (const pvector& other : across) {
            bool parallel = false;
            const Location2 crossing = segment.intersect(other, parallel, 0.0001);
            // The crossing must fall within the other wall's line, but is not tested against this
            // segment, because the end may have to run on to reach it.
            if (parallel || !other.isWithinSpan(crossing)) {
                continue;
            }
            // The crossing closest to the present end wins: of two lying 3 and 8 away, the first
            // is taken. Equal distances keep the one found earlier.
            if (!found || crossing.distanceTo(current) < best.distanceTo(current)) {
                best = crossing;
                found = true;
            }
        }
        if (found) {
            segment.setEndPoint(which, best);
        }
    }
    line.setPvector(segment);
}

void Wall::addDimensionPoints(dimenLine& line, TovelView& view)
{
    if (!isVisibleIn(view)) {
        return;
    }
    if (view.is3DView()) {
        addSurfaceDimensionPoints(line, view);
        return;
    }
    // In plan the dimension may miss a wall by this much and still take it. The 3D path passes 0
    // instead.
    const double tolerance = std::max(2.0 * line.getMargin(), dimenLine::getAttachmentMargin());
    addPlanDimensionPoints(line, line.getBaseSegment(), view, tolerance);
}

// Decides whether a wall can be measured in a 3D view at all, then adds the junction points of a
// parallel straight wall and hands over to the plan method for the rest.
void Wall::addSurfaceDimensionPoints(dimenLine& line, TovelView& view)
{
    const int16_t kind = line.getDimensionKind();
    if (kind == kVerticalDimensionKind || kind == kElevationVerticalDimensionKind || isInvisible()) {
        return;
    }
    // The wall's face on the view's edit surface, which lies in the plane
    // the dimension line is drawn in.
    const std::unique_ptr<polyLineS2> face = makeBumpOutline(-1);
    if (face == nullptr) {
        return;
    }
    // Half the perimeter serves twice: as the distance to a point halfway round the outline, and
    // as the reach within which the dimension line must pass that point. A face 10 by 8 gives 18.
    const double halfLength = 0.5 * face->getPerimeter();
    Location2 middle;
    Line* edge = nullptr;
    face->pointAtDistance(middle, halfLength, edge);
    if (std::fabs(line.pointSide(middle)) > halfLength + dimenLine::getAttachmentMargin()) {
        return;
    }
    const viewScene* scene = view.getViewScene();
    const camera* eye = scene != nullptr ? scene->getCamera() : nullptr;
    if (eye == nullptr) {
        return;
    }
    // The line moved sideways through the camera: a wall wholly on its
    // positive side is not measured from this view.
    const Location2 p = line.getBaseSegment().getStart();
    const Vector2 d(line.getBaseSegment().getVector().dx, line.getBaseSegment().getVector().dy);
    const Location2 e = eye->getPosition();
    // For a unit direction, c is the line's sideways distance from the camera, and moving p by it
    // puts the line through the eye. With p (0, 5), d (1, 0) and the camera at (2, 1), c is 4 and
    // the moved line runs along y = 1.
    const double c = (p.y - e.y) * d.dx - (p.x - e.x) * d.dy;
    const Location2 moved(p.x + c * d.dy, p.y - c * d.dx);
    const auto positive = [&](const Location2& w) { return (moved.y - w.y) * d.dx - (moved.x - w.x) * d.dy > 0.0; };
    // Both ends must be on the positive side for the wall to be dropped; one that straddles the
    // line is still measured.
    if (positive(getEndPoint(0)) && positive(getEndPoint(1))) {
        return;
    }
    if (!isCurved() && getDirection().isParallelTo(line.getBaseSegment().getVector(), 0.0001)) {
        addJunctionDimensionPoints(line, middle, view);
    }
    addPlanDimensionPoints(line, line.getBaseSegment(), view, 0.0);
}

// Sorts the wall by how it lies to the dimension. A straight wall square to it is crossed once,
// any other straight wall offers its ends, and a curved wall is crossed where its tangent is
// square to the dimension, which can happen at two points.
void Wall::addPlanDimensionPoints(dimenLine& line, const pvector& segment, TovelView& view, double tolerance)
{
    std::array<DimensionCrossing, 2> crossings;
    const Vector2& d = segment.getVector();
    if (isCurved()) {
        const Location2 centre = getArcCenter();
        const double r = getArcRadius();
        for (size_t k = 0; k < 2; ++k) {
            const double sign = k == 0 ? -1.0 : 1.0;
            // The tangent is square to d at the centre plus or minus d times the radius: for
            // centre (0, 0), radius 10 and d (1, 0), at (-10, 0) and (10, 0). The point counts
            // only if the arc reaches it, with 0.01 of slack at the wall's ends.
            const Location2 p(centre.x + sign * d.dx * r, centre.y + sign * d.dy * r);
            if (getArc().contains(p) || p.distanceTo(getEndPoint(0)) <= 0.01 || p.distanceTo(getEndPoint(1)) <= 0.01) {
                // Along the tangent there, 2r long, centred on the point.
                const Vector2 tangent(-sign * d.dy, sign * d.dx, 2.0 * r);
                // Starting one radius back along the tangent centres the segment on p. For p (-10,
                // 0) in the example above it runs from (-10, 10) to (-10, -10).
                crossings[k].segment = pvector(Location2(p.x + sign * d.dy * r, p.y - sign * d.dx * r), tangent);
                crossings[k].used = true;
            }
        }
        if (!crossings[0].used && !crossings[1].used) {
            return;
        }
    } else {
        if (!d.isPerpendicularTo(getDirection(), 0.1)) {
            addEndDimensionPoints(view, line, segment, 0.1);
            return;
        }
        // A straight wall fills the first slot only, so its codes never carry the crossing step.
        crossings[0].segment = getPVector();
        crossings[0].used = true;
    }
    addCrossingDimensionPoints(view, crossings, line, segment.getStart(), tolerance);
}

int16_t Wall::getCrossingAttachKind(uint32_t options, const Location2& point, int32_t& count, int16_t offset) const
{
    // The two surfaces (or the main layer's two faces) are the candidates;
    // the point's side picks one.
    count = 2;
    const int16_t base = (options & kMainLayerFacesOption) != 0 ? 6 : 4;
    const int16_t side = getSignedDistance(point) >= 0.0 ? 1 : 0;
    // With the main layer option, a point on the positive side and the second crossing, this gives
    // 6 + 1 + step, which getDimensionLayerIndex reads as the main layer's second face. A point
    // exactly on the wall counts as positive.
    return int16_t(base + side + offset);
}

void Wall::addCrossingDimensionPoints(TovelView& view, const std::array<DimensionCrossing, 2>& crossings,
                                      dimenLine& line, const Location2& start, double tolerance)
{
    const basePlan* floor = getBasePlanPtr();
    if (floor == nullptr) {
        return;
    }
    // Half the thickness lets a dimension that stops at the wall's surface still reach it: a wall
    // 6 thick with a unit division of 1 gives 4, unless the pick tolerance is larger.
    const double margin = std::max(0.5 * getThickness() + floor->getUnitDivisions(), view.getPickTolerance());
    const uint32_t options = view.getDisplayOptions()[0];
    const int16_t kind = line.getDimensionKind();
    const int part = getCurrentPart();
    for (size_t k = 0; k < crossings.size(); ++k) {
        if (!crossings[k].used) {
            continue;
        }
        const pvector& record = crossings[k].segment;
        int16_t nearEnd = 0;
        const double g1 = line.getBaseSegment().offsetBeyondNearestEnd(record.getStart(), nearEnd);
        const double g2 = record.offsetBeyondNearestEnd(line.getBaseSegment().getStart(), nearEnd);
        // The faces kind gets no slack: it is refused as soon as the dimension passes beyond the
        // wall's segment, even within the tolerance.
        if (g1 > margin || g2 > tolerance || (kind == kFacesDimensionKind && g2 > 0.0)) {
            continue;
        }
        const int32_t nearest = findNearestVertexIndex(start, DBL_MAX);
        const int32_t index = nearest < 0 ? 0 : nearest;
        const int16_t offset = int16_t(kCrossingCodeStep * int16_t(k));
        const int16_t shift = (options & kMainLayerFacesOption) != 0 ? 2 : 0;
        int32_t count = 0;
        const int16_t chosen = getCrossingAttachKind(options, start, count, offset);
        const bool bothFaces = (options & kBothFacesOption) != 0 &&
                               ((options & kBothFacesOnlyWhenSeveralOption) == 0 || count > 1);
        if (kind == kFacesDimensionKind || kind == kOverallDimensionKind || bothFaces) {
            // The shift of 2 turns codes 4 and 5 into 6 and 7, moving the pair from the outer
            // boundaries to the main layer's faces.
            for (int16_t code : {int16_t(4 + shift + offset), int16_t(5 + shift + offset)}) {
                line.addDimensionPoint(getThickness(), *this, code, attachmentWords(index, 0, 0, part));
            }
        } else {
            line.addDimensionPoint(getThickness(), *this, chosen, attachmentWords(index, 0, 0, part));
        }
    }
}

// Offers the ends of a wall that the dimension does not cross squarely, each on the face turned
// toward the dimension line's start.
void Wall::addEndDimensionPoints(TovelView& view, dimenLine& line, const pvector& segment, double tolerance)
{
    if (getBasePlanPtr() == nullptr || line.getDimensionKind() == kFacesDimensionKind) {
        return;
    }
    const double half = 0.5 * getThickness();
    const double length = segment.getLength();
    const uint32_t options = view.getDisplayOptions()[0];
    for (int16_t end = 0; end < 2; ++end) {
        WallVertex* vertex = getEndVertex(end);
        if (vertex == nullptr) {
            continue;
        }
        const Location2 point = getEndPoint(end);
        const double across = std::fabs(line.pointSide(point));
        const double along = segment.distanceAlong(STARTV, point);
        // The end must lie near the dimension line and within its length, with half a thickness to
        // spare each way: for a wall 6 thick and a length of 100, from -3 to 103 along it.
        if (across > half + dimenLine::getAttachmentMargin() || along + half < 0.0 || along - half > length) {
            continue;
        }
        int16_t code = (options & kMainLayerFacesOption) != 0 ? 6 : 4;
        int slot = 0;
        if (getSignedDistance(line.getBaseSegment().getStart()) > 0.0) {
            ++code;
            slot = 1;
        }
        // The neighbours are worked out for this vertex first, as the slot read next depends on
        // them.
        findNeighboursAtVertex(*vertex);
        const Wall* neighbour = vertex->getNeighbour(slot);
        // A neighbour square to the dimension meets the same 0.1 test in addPlanDimensionPoints
        // and offers its own faces there, so a point from this end would repeat that place.
        if (neighbour != nullptr && neighbour != this &&
            neighbour->getDirection().isPerpendicularTo(segment.getVector(), tolerance)) {
            continue;
        }
        line.addDimensionPoint(getThickness(), *this, code,
                               attachmentWords(getVertexIndex(vertex), 0, 0, getCurrentPart()));
    }
}

// Adds the ends of the layer line on the measured side, then a point on each side of the junctions
// along it. Codes from 200 belong to the last boundary, those from 300 to the first, and the first
// word carries the vertex index or junction number.
void Wall::addJunctionDimensionPoints(dimenLine& line, const Location2& measured, TovelView&)
{
    const int part = getCurrentPart();
    // The line lists are read straight after this and must be generated for the part first.
    generateLayerLines(part);
    const auto& lists = getPart(part).getLineLists();
    if (lists.empty()) {
        return;
    }
    const bool sideOne = getSignedDistance(measured) >= 0.0;
    const std::vector<WallLineRecord>& records = sideOne ? lists.back() : lists.front();
    if (records.empty()) {
        return;
    }
    const int16_t base = sideOne ? 200 : 300;
    const int32_t last = int32_t(getVertices().size()) - 1;
    line.addDimensionPoint(getThickness(), *this, base, attachmentWords(0, 0, 0, part));
    line.addDimensionPoint(getThickness(), *this, int16_t(base + 1), attachmentWords(last, 0, 0, part));
    const std::vector<WallDimensionSidePiece> pieces = wallDimensionSidePieces(records, !sideOne);
    int32_t count = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0 && pieces[i].startsAtWall) {
            line.addDimensionPoint(getThickness(), *this, int16_t(base + 4), attachmentWords(count, 0, 0, part));
        }
        if (i + 1 < pieces.size() && pieces[i].endsAtWall) {
            // The number rises where a piece ends at a wall, so both sides of a junction share it.
            // Three pieces parted by two walls on side one give 205 with 1, 204 with 1, 205 with 2
            // and 204 with 2. The outermost ends are left out, having been added above.
            ++count;
            line.addDimensionPoint(getThickness(), *this, int16_t(base + 5), attachmentWords(count, 0, 0, part));
        }
    }
}
