// Doors in plan: the jambs across the wall, the leaf of the door's type and
// its swing, the threshold and the casing lines across the opening.
#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <vector>

#include "draw/drawingContext.h"
#include "foundation/Units.h"
#include "openings/door.h"
#include "wall/Wall.h"

namespace {

// The layer of the casing lines across a door.
constexpr int32_t kDoorCasingLineLayer = -26;

// The distance is in the direction's own units, so the direction must be of unit length for the
// result to lie exactly that far away. Only dx and dy are used, the vector's length member is
// ignored, and a negative distance moves backwards.
Location2 doorShifted(const Location2& at, const Vector2& direction, double distance)
{
    return Location2(at.x + direction.dx * distance, at.y + direction.dy * distance);
}

// A zero vector has no direction, so it yields (1, 0) instead of dividing by zero. For example,
// (3, 4) has length 5 and gives (0.6, 0.8).
Vector2 doorUnit(double dx, double dy)
{
    const double length = std::hypot(dx, dy);
    return length > 0.0 ? Vector2(dx / length, dy / length, 1.0) : Vector2(1.0, 0.0, 1.0);
}

// The direction reflected about the axis through the origin.
Vector2 doorMirrored(const Vector2& direction, const Vector2& axis)
{
    // The reflection is 2(d·a)a - d, which holds only for an axis of unit length. With direction
    // (0.6, 0.8) and axis (0, 1), along is 0.8 and the result is (-0.6, 0.8). Reflecting twice
    // restores the direction, which dragForFirstLeaf() relies on.
    const double along = direction.dx * axis.dx + direction.dy * axis.dy;
    return Vector2(2.0 * along * axis.dx - direction.dx, 2.0 * along * axis.dy - direction.dy, 1.0);
}

// A closed outline through the points.
void drawDoorOutline(drawingContext& context, const std::vector<Location2>& points)
{
    // The modulo joins the last point back to the first, so callers list each corner once and in
    // order round the shape.
    for (size_t i = 0; i < points.size(); ++i) {
        context.drawLine(points[i], points[(i + 1) % points.size()]);
    }
}

} // namespace

// End 0 lies half a width before the door's position along the wall and end 1 half a width after
// it; face selects which wall surface the point is on. The wall is used without a null test, so
// the door must be in a wall; drawPlanSymbol() and getPivotPoints() check that before they call.
Location2 door::getJambPoint(int16_t end, int16_t face) const
{
    const Wall* wall = getWall();
    // A door at position 100 with width 30 has its jambs at 85 and 115.
    const double along = getPositionAlong() + (end == 0 ? -0.5 : 0.5) * getWidth();
    const Location2 at = wall->getPointAlong(along);
    // Square jambs share the normal at the opening's middle; jambs that
    // follow the wall take the normal at each jamb.
    const Vector2 normal = (getStateFlags() & 0x4000) != 0
                               ? wall->getRightNormalAt(at)
                               : wall->getRightNormalAt(wall->getPointAlong(getPositionAlong()));
    return doorShifted(at, normal, wall->getSurfaceOffset(face, wall->getCurrentPart()));
}

// Draws in a fixed sequence: jambs on the wall's layer, then leaf and threshold on the door's
// layer, then casing lines on their own layer. A door whose own layer is hidden still shows its
// jambs if the wall's layer is displayed.
void door::drawPlanSymbol(drawingContext& context)
{
    if (!canBuild()) {
        return;
    }
    Wall* wall = getWall();
    if (wall == nullptr) {
        return;
    }
    const LayerID own = getEffectiveLayerId();
    const LayerID host = wall->getEffectiveLayerId();
    const bool ownShown = context.isLayerDisplayed(own);
    const bool hostShown = context.isLayerDisplayed(host);
    if (!ownShown && !hostShown) {
        return;
    }
    const double width = getWidth();
    const double fine = gFineIncrement;
    const double inch = gRoundUnitsPerInch;
    const Location2 centre = wall->getPointAlong(getPositionAlong());
    const Vector2 along = wall->getTangentAt(centre);
    const Vector2 right = wall->getRightNormalAt(centre);
    const int part = wall->getCurrentPart();
    // The absolute value makes the thickness independent of which surface has the larger offset.
    const double wallThickness = std::fabs(wall->getSurfaceOffset(1, part) - wall->getSurfaceOffset(0, part));
    const bool pocket = mDoorType == kKindPocket;

    // The jambs across the wall, in the wall's layer; a pocket door's leaf
    // slides through the jamb it hangs at.
    if (hostShown) {
        const drawingContext::layerSelector layer(context, host);
        for (int16_t end = 0; end < 2; ++end) {
            const Location2 a = getJambPoint(end, static_cast<int16_t>(1 - end));
            const Location2 b = getJambPoint(end, end);
            // A single pocket door breaks the jamb at its hinge end, a double one at both. When
            // the door's layer is hidden no leaf is drawn, so the jamb stays whole.
            const bool broken = pocket && ownShown && (end == mHingeSide || isDouble());
            if (!broken) {
                context.drawLine(a, b);
                continue;
            }
            // The line stops one inch short of the middle from either side, which leaves a two
            // inch gap for the leaf. A jamb 4.5 inches long becomes two pieces of 1.25 inches.
            const Location2 middle((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
            const Vector2 towardA = doorUnit(a.x - middle.x, a.y - middle.y);
            const Vector2 towardB = doorUnit(b.x - middle.x, b.y - middle.y);
            context.drawLine(a, doorShifted(middle, towardA, inch));
            context.drawLine(doorShifted(middle, towardB, inch), b);
        }
    }
    if (!ownShown) {
        return;
    }
    const drawingContext::layerSelector layer(context, own);
    const int16_t hinge = mHingeSide;
    // mThickness is a count of fine increments; multiplying by gFineIncrement puts it in the same
    // units as the wall's offsets.
    const double thickness = mThickness * fine;

    switch (mDoorType) {
    case kKindHinged:
    case kKindDoubleHinged: {
        const bool twoLeaves = isDouble();
        const double leafLength = twoLeaves ? width / 2.0 : width;
        const int16_t swing = mSwingSide;
        // This is the end whose leaf stays shut, or -1 when leaf code 0 lets both swing. Code 1
        // with swing side 0 compares 0 with 0 and fixes end 1; code 1 with swing side 1 fixes end
        // 0. Any other nonzero code gives the reverse.
        const int16_t fixedEnd = getLeafCode() == 0 ? int16_t(-1)
                                 : (getLeafCode() == 1 ? 0 : 1) == swing ? int16_t(1)
                                                                           : int16_t(0);
        // The hinge end comes first so that a single door can leave the loop after one leaf.
        for (const int16_t end : {hinge, static_cast<int16_t>(1 - hinge)}) {
            if (end != hinge && !twoLeaves) {
                break;
            }
            Location2 pivot = getJambPoint(end, swing);
            Location2 closed = getJambPoint(static_cast<int16_t>(1 - end), swing);
            Vector2 direction = getSwingDirection();
            // A fixed leaf points straight at the opposite jamb, so its tip coincides with the
            // shut position and the arc test further down drops its swing. Of the others, the leaf
            // at getHingeSide() takes the swing direction as it is and its partner takes the
            // mirror image about the wall's normal.
            if (twoLeaves && end == fixedEnd) {
                direction = doorUnit(closed.x - pivot.x, closed.y - pivot.y);
            } else if (end != getHingeSide()) {
                direction = doorMirrored(direction, right);
            }
            // A leaf that swings both ways hangs in the middle of the wall's depth rather than at
            // a face. With a wall 6 deep and a leaf 2 thick the shift is 2. The closed point moves
            // by the same amount, so the closed direction stays parallel to the wall.
            if (swingsBothWays()) {
                const Location2 other = getJambPoint(end, static_cast<int16_t>(1 - swing));
                const Vector2 across = doorUnit(other.x - pivot.x, other.y - pivot.y);
                const double shift = (wallThickness - thickness) / 2.0;
                pivot = doorShifted(pivot, across, shift);
                closed = doorShifted(closed, across, shift);
            }
            const Vector2 closedDirection = doorUnit(closed.x - pivot.x, closed.y - pivot.y);
            const Location2 tip = doorShifted(pivot, direction, leafLength);
            // The leaf's thickness lies on its side toward the closed jamb.
            Vector2 side(-direction.dy, direction.dx, 1.0);
            // The perpendicular is flipped when it points away from the closed jamb. For direction
            // (0, 1) and closed direction (1, 0), side starts as (-1, 0), the dot product is -1,
            // and side becomes (1, 0).
            if (side.dx * closedDirection.dx + side.dy * closedDirection.dy < 0.0) {
                side = Vector2(-side.dx, -side.dy, 1.0);
            }
            drawDoorOutline(context, {pivot, tip, doorShifted(tip, side, thickness), doorShifted(pivot, side, thickness)});
            // The swing back to the closed leaf; a leaf that stands nearly
            // closed has none.
            const Location2 shut = doorShifted(pivot, closedDirection, leafLength);
            // The gap is measured as |dx| + |dy|, not as a straight distance. A leaf of 30 opened
            // to a right angle along the axes gives 60, far above the 3 that a wall 6 thick
            // requires.
            if (std::fabs(shut.x - tip.x) + std::fabs(shut.y - tip.y) > wallThickness / 2.0) {
                // The sign tells which way the leaf turns from open to closed, and a negative
                // value sets the arc's last argument. Direction (0, 1) with closed direction (1,
                // 0) gives -1.
                const double cross = direction.dx * closedDirection.dy - direction.dy * closedDirection.dx;
                context.drawArc(pivot, leafLength, tip, shut, cross < 0.0);
            }
        }
        break;
    }
    case kKindSliding: {
        // kFlagSingle is tested first and wins if both flags are set; with neither flag the door
        // has two panels.
        const int panels = (mFlags & kFlagSingle) != 0 ? 3 : (mFlags & kFlagDouble) != 0 ? 4 : 2;
        const double length = width / panels;
        const double hingeAlong = getPositionAlong() + (hinge == 0 ? -0.5 : 0.5) * width;
        const Location2 jamb = wall->getPointAlong(hingeAlong);
        // v runs from the hinge jamb into the opening. Both v and t change sign with the hinge
        // end, so the two layouts are half turns of each other, not mirror images.
        const Vector2 v = hinge == 0 ? along : Vector2(-along.dx, -along.dy, 1.0);
        const Vector2 left(-right.dx, -right.dy, 1.0);
        const Vector2 t = hinge == 1 ? Vector2(-left.dx, -left.dy, 1.0) : left;
        // Panels are one inch thick on the negative t side of their start, whatever mThickness
        // holds, and the second track starts two inches across. The half inch shift puts an
        // interior door's tracks at -1.5 to -0.5 and 0.5 to 1.5 inches, evenly about the jamb
        // point; otherwise they lie at -1 to 0 and 1 to 2.
        const Location2 a = isOnInteriorWall() ? doorShifted(jamb, t, -inch / 2.0) : jamb;
        std::vector<Location2> starts;
        const auto at = [&](double across, double alongWall) {
            return doorShifted(doorShifted(a, t, across * inch), v, alongWall);
        };
        // The second panel is drawn half open over the first: with a width of 60 they cover 0 to
        // 30 and 15 to 45.
        if (panels == 2) {
            starts = {a, at(2.0, width / 4.0)};
        } else if (panels == 3) {
            // With a width of 90 the panels cover 0 to 30, 15 to 45 and 60 to 90, the middle one
            // on the second track.
            starts = {a, at(2.0, length / 2.0), at(0.0, 2.0 * length)};
        } else {
            // With a width of 120 the outer panels cover 0 to 30 and 90 to 120, and the inner ones
            // 15 to 45 and 75 to 105 on the second track, leaving the middle clear.
            starts = {a, at(2.0, length / 2.0), at(2.0, 2.5 * length), at(0.0, 3.0 * length)};
        }
        for (const Location2& start : starts) {
            const Location2 end = doorShifted(start, v, length);
            drawDoorOutline(context, {start, end, doorShifted(end, t, -inch), doorShifted(start, t, -inch)});
        }
        break;
    }
    case kKindPocket: {
        // The reach is half a leaf's length, and the leaf is centred on its jamb, so half stands
        // in the opening and half inside the wall. A width of 32 gives 16 to each side for a
        // single door and 8 for a double one.
        const double reach = isDouble() ? width / 4.0 : width / 2.0;
        for (const int16_t end : {hinge, static_cast<int16_t>(1 - hinge)}) {
            if (end != hinge && !isDouble()) {
                break;
            }
            const double jambAlong = getPositionAlong() + (end == 0 ? -0.5 : 0.5) * width;
            // The mean of the two surface offsets places the leaf midway through the wall's depth,
            // in line with the gap left in the jamb.
            const Location2 middle = doorShifted(
                wall->getPointAlong(jambAlong), right,
                (wall->getSurfaceOffset(0, part) + wall->getSurfaceOffset(1, part)) / 2.0);
            const Location2 from = doorShifted(middle, along, -reach);
            const Location2 to = doorShifted(middle, along, reach);
            drawDoorOutline(context, {doorShifted(from, right, -thickness / 2.0), doorShifted(to, right, -thickness / 2.0),
                                      doorShifted(to, right, thickness / 2.0), doorShifted(from, right, thickness / 2.0)});
        }
        break;
    }
    case kKindBifold: {
        const bool twoSets = isDouble();
        // Each set has two panels, so a single set divides the width by two and a pair of sets
        // divides it by four.
        const double length = twoSets ? width / 4.0 : width / 2.0;
        const int16_t swing = mSwingSide;
        for (const int16_t end : {hinge, static_cast<int16_t>(1 - hinge)}) {
            if (end != hinge && !twoSets) {
                break;
            }
            const Location2 jamb = getJambPoint(end, swing);
            const Location2 room = getJambPoint(end, static_cast<int16_t>(1 - swing));
            const Vector2 out = doorUnit(jamb.x - room.x, jamb.y - room.y);
            const Vector2 inward = end == 0 ? along : Vector2(-along.dx, -along.dy, 1.0);
            // Adding the inward and outward unit vectors gives a panel at 45 degrees out from the
            // jamb; subtracting brings the next one back to the same face. A single set in a width
            // of 48 has panels of 24, folds about 17 out and ends about 34 along the opening.
            const Vector2 first = doorUnit(inward.dx + out.dx, inward.dy + out.dy);
            const Vector2 second = doorUnit(inward.dx - out.dx, inward.dy - out.dy);
            const Location2 fold = doorShifted(jamb, first, length);
            const Location2 back = doorShifted(fold, second, length);
            for (const auto& [from, to, direction] :
                 {std::tuple{jamb, fold, first}, std::tuple{fold, back, second}}) {
                const Vector2 side(-direction.dy, direction.dx, 1.0);
                drawDoorOutline(context, {from, to, doorShifted(to, side, thickness), doorShifted(from, side, thickness)});
            }
        }
        break;
    }
    case kKindGarage: {
        const int16_t swing = mSwingSide;
        const Location2 a = getJambPoint(0, swing);
        const Location2 b = getJambPoint(1, swing);
        const Location2 other = getJambPoint(0, static_cast<int16_t>(1 - swing));
        const Vector2 out = doorUnit(a.x - other.x, a.y - other.y);
        // The rectangle extends from the swing face by the height of the opening, which is the
        // length of the door when it is raised flat.
        const double travel = (getTopHeight() - getBottomHeight()) * fine;
        drawDoorOutline(context, {a, b, doorShifted(b, out, travel), doorShifted(a, out, travel)});
        break;
    }
    default:
        break;
    }

    // The threshold on the side of the lower floor (the exterior side of an
    // exterior door).
    const int16_t thresholdSide = isOnInteriorWall() ? mThresholdSide.value : getExteriorFace();
    // Any other value means no threshold line. Records too old to hold a threshold side are given
    // 4 when read, so an interior door from such a file draws none.
    if (thresholdSide == 0 || thresholdSide == 1) {
        context.drawLine(getJambPoint(0, thresholdSide), getJambPoint(1, thresholdSide));
    }
    // The casing lines across the opening.
    if (context.isLayerDisplayed(LayerID(kDoorCasingLineLayer)) && !wall->isRailing()) {
        const drawingContext::layerSelector casing(context, LayerID(kDoorCasingLineLayer));
        // Off an interior wall, only the interior face gets a casing line, because the threshold
        // line above already marks the exterior face.
        if (!isOnInteriorWall()) {
            const int16_t interior = oppositeSideOf(getExteriorFace());
            context.drawLine(getJambPoint(0, interior), getJambPoint(1, interior));
        } else {
            for (int16_t face = 0; face < 2; ++face) {
                context.drawLine(getJambPoint(0, face), getJambPoint(1, face));
            }
        }
    }
}

// --- The swing's geometry --------------------------------------------------------------

std::vector<Location2> door::getPivotPoints() const
{
    // Pivots are listed by end, 0 before 1, not hinge end first as in drawPlanSymbol(). A single
    // door gives one pivot, at its hinge end. getSwingEdges() pairs its directions with this
    // order.
    std::vector<Location2> pivots;
    const Wall* wall = getWall();
    if (wall == nullptr) {
        return pivots;
    }
    const int part = wall->getCurrentPart();
    const double depth = std::fabs(wall->getSurfaceOffset(1, part) - wall->getSurfaceOffset(0, part));
    for (int16_t end = 0; end < 2; ++end) {
        if (end != mHingeSide && !isDouble()) {
            continue;
        }
        Location2 pivot = getJambPoint(end, mSwingSide);
        // The same shift to mid-depth as in the plan symbol; the two must agree or the edges would
        // not start where the leaf is drawn.
        if (swingsBothWays()) {
            const Location2 other = getJambPoint(end, static_cast<int16_t>(1 - mSwingSide));
            pivot = doorShifted(pivot, doorUnit(other.x - pivot.x, other.y - pivot.y),
                                (depth - mThickness * gFineIncrement) / 2.0);
        }
        pivots.push_back(pivot);
    }
    return pivots;
}

std::vector<pvector> door::getSwingEdges() const
{
    // Each edge starts at a pivot and carries the leaf's length in its vector. The order is the
    // first leaf, the second if it swings, then the copies across the wall in the same sequence;
    // dragForFirstLeaf() decodes an edge's index from that order.
    std::vector<pvector> edges;
    const Wall* wall = getWall();
    // A leaf count of zero has to end here, since the width is divided by it below.
    const int16_t leaves = getLeafCount();
    if (wall == nullptr || leaves == 0) {
        return edges;
    }
    const std::vector<Location2> pivots = getPivotPoints();
    if (pivots.empty()) {
        return edges;
    }
    const Location2 centre = wall->getPointAlong(getPositionAlong());
    const Vector2 right = wall->getRightNormalAt(centre);
    const Vector2 along = wall->getTangentAt(centre);
    const double length = getWidth() / leaves;
    const Vector2 leaf = getSwingDirection();
    // A double door's first pivot is at end 0: its leaf opens by the swing
    // direction, the other's mirrored about the wall's perpendicular.
    edges.emplace_back(pivots.front(), Vector2(leaf.dx, leaf.dy, length));
    const int16_t code = getLeafCode();
    // The comparison matches the one that fixes end 1 in drawPlanSymbol(). Code 1 with swing side
    // 0 compares 0 with 0, so the second leaf gets no edge.
    const bool secondSwings = code == 0 || (code == 1 ? 0 : 1) != mSwingSide;
    if (pivots.size() == 2 && secondSwings) {
        const Vector2 mirrored = doorMirrored(leaf, right);
        edges.emplace_back(pivots.back(), Vector2(mirrored.dx, mirrored.dy, length));
    }
    if (swingsBothWays()) {
        // The count is taken before the loop because the loop appends to the same vector.
        const size_t count = edges.size();
        for (size_t i = 0; i < count; ++i) {
            const Location2 start = edges[i].getStart();
            // off is the signed distance from the wall's line through the opening's centre. A
            // start 3 to the right moves by -6 and lands 3 to the left.
            const double off = (start.x - centre.x) * right.dx + (start.y - centre.y) * right.dy;
            const Location2 reflected = doorShifted(start, right, -2.0 * off);
            const Vector2 direction = doorMirrored(edges[i].getVector(), along);
            edges.emplace_back(reflected, Vector2(direction.dx, direction.dy, length));
        }
    }
    return edges;
}

namespace {

// The opening flags of the lintels at the top of the casings and of the
// suppressed casings, interior face first.
constexpr uint32_t kDoorLintelPresent[2] = {0x80000, 0x100000};
constexpr uint32_t kDoorCasingSuppressed[2] = {0x1000000, 0x2000000};

} // namespace

double door::getSideTrimExtent() const
{
    // The larger of the two faces' reaches is returned, and starting from zero keeps the result
    // from being negative.
    double extent = 0.0;
    for (int face = 0; face < 2; ++face) {
        const uint32_t flags = getStateFlags();
        const bool lintel = (flags & kDoorLintelPresent[face]) != 0;
        const double extension = lintel ? getLintelExtension(face) * gFineIncrement : 0.0;
        // A suppressed casing leaves just the lintel's extension. With sizes 3 and 0.25 and an
        // extension of 1, the reach is 4.25, or 1 when the casing is suppressed.
        const double reach = (flags & kDoorCasingSuppressed[face]) != 0
                                 ? extension
                                 : getSizeLength(face) + getSizeLength(4 + face) + extension;
        extent = std::max(extent, reach);
    }
    return extent;
}

double door::getTopTrimExtent() const
{
    double extent = 0.0;
    for (int face = 0; face < 2; ++face) {
        const uint32_t flags = getStateFlags();
        double reach = 0.0;
        // The lintel takes the casing's place at the top, so its sizes are used instead of being
        // added, and they count even where the casing is suppressed.
        if ((flags & kDoorLintelPresent[face]) != 0) {
            reach = getSizeLength(2 + face) + getSizeLength(6 + face);
        } else if ((flags & kDoorCasingSuppressed[face]) == 0) {
            reach = getSizeLength(face) + getSizeLength(4 + face);
        }
        extent = std::max(extent, reach);
    }
    return extent;
}

// Turns a drag on any swing edge into the equal drag on edge 0 by undoing the reflections of
// getSwingEdges(). Without a wall, or with an index out of range, the drag comes back unchanged.
Vector2 door::dragForFirstLeaf(int32_t edge, const Vector2& drag) const
{
    const Wall* wall = getWall();
    const int32_t count = static_cast<int32_t>(getSwingEdges().size());
    if (wall == nullptr || edge < 0 || edge >= count) {
        return drag;
    }
    const Location2 centre = wall->getPointAlong(getPositionAlong());
    Vector2 result(drag.dx, drag.dy, 1.0);
    // The copies on the other side of a door that swings both ways follow
    // the edges on the swing side.
    const int32_t swingSide = swingsBothWays() ? count / 2 : count;
    // Of four edges, 2 and 3 are the copies. Edge 3 is mirrored about the tangent and becomes edge
    // 1, then is mirrored about the normal: with the wall along x, a drag of (0.6, 0.8) ends as
    // (-0.6, -0.8).
    if (edge >= swingSide) {
        result = doorMirrored(result, wall->getTangentAt(centre));
        edge -= swingSide;
    }
    if (edge == 1) {
        result = doorMirrored(result, wall->getRightNormalAt(centre));
    }
    return Vector2(result.dx, result.dy, drag.length);
}

std::vector<pvector> door::getSwingArcs() const
{
    std::vector<pvector> arcs;
    const double radius = getSwingRadius();
    if (mDoorType == kKindBifold || mDoorType == kKindGarage || radius == 0.0 || getWall() == nullptr) {
        return arcs;
    }
    // Half the wall's thickness and depth offset are added to the radius: a thickness of 6, no
    // offset and a radius of 30 give 33. A large negative offset can take the sum below zero.
    const double reach = (getWall()->getThickness() + getDepthOffset() * gFineIncrement) / 2.0 + radius;
    for (const pvector& edge : getSwingEdges()) {
        const Vector2& direction = edge.getVector();
        // A negative reach points the other way.
        const double sign = reach < 0.0 ? -1.0 : 1.0;
        // The sign goes into the direction so that the stored length is never negative.
        arcs.emplace_back(edge.getStart(), Vector2(sign * direction.dx, sign * direction.dy, std::fabs(reach)));
    }
    return arcs;
}

Vector2 door::getSwingOutDirection() const
{
    const Wall* wall = getWall();
    if (wall == nullptr) {
        // The zero vector marks a door without a wall; the other returns give a direction.
        return Vector2(0.0, 0.0, 0.0);
    }
    const Location2 from = wall->getPointAlong(getExtentCentre());
    const std::vector<pvector> arcs = getSwingArcs();
    if (!arcs.empty()) {
        const Location2 far = arcs.front().getEndPoint(ENDV);
        return doorUnit(far.x - from.x, far.y - from.y);
    }
    // Bifold and garage doors end up here because getSwingArcs() returns nothing for them. Their
    // direction follows the swing side, while other doors without arcs take the right normal as it
    // is.
    Vector2 right = wall->getRightNormalAt(from);
    if ((mDoorType == kKindBifold || mDoorType == kKindGarage) && mSwingSide == 0) {
        right = Vector2(-right.dx, -right.dy, 1.0);
    }
    return right;
}
