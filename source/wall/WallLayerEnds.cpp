#include "wall/WallLayerEnds.h"

#include <cfloat>

#include <cmath>

#include "foundation/Units.h"
#include "platform/platForm.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallLayerCorners.h"
#include "wall/WallLayerPiece.h"
#include "wall/WallPart.h"
#include "wall/WallVertex.h"
#include "wall/wPolyEdge.h"

namespace {

// Edges and thicknesses closer than this are one.
constexpr double kEndEdgeEpsilon = 1e-7;
// How nearly horizontal an edge must be to count as a top or bottom.
constexpr double kHorizontalCross = 0.0001;
// Gaps below this leave the layer as it is.
constexpr double kSmallestStep = 1.1920928955078125e-07;
// Walls closer to parallel than this go on in line.
constexpr double kLayerEndInLineTolerance = 0.0001;
// How near an edge must lie to a height segment's line to lie on it.
constexpr double kMadeHeightTolerance = 0.001;

} // namespace

void WallLayerEnds::shapeEndEdges(ElevationLoop& outline) const
{
    for (size_t i = 0; i < outline.size(); ++i) {
        shapeEndEdge(outline, i);
    }
}

void WallLayerEnds::shapeEndEdge(ElevationLoop& outline, size_t i) const
{
    const WallPart* part = mPiece.getOwner();
    const Wall* wall = mPiece.getWall();
    if (part == nullptr || wall == nullptr || mPiece.isMainLayer() || i >= outline.size()) {
        return;
    }
    // A wall attached to another object ends where that object has it end:
    // its layers neither wrap its ends nor cover steps to a neighbour.
    if (wall->isAttached()) {
        return;
    }
    const ElevationEdge& edge = outline[i];
    const double dx = edge.b.x - edge.a.x;
    const double dy = edge.b.y - edge.a.y;
    const double length = std::hypot(dx, dy);
    if (length < kEndEdgeEpsilon) {
        return;
    }
    // Parallel to (-1, 0): a top or bottom edge.
    if (std::fabs(dy / length) < kHorizontalCross) {
        return;
    }
    // The end edges reach round the wall's ends, in every part: the lower
    // part of a pony wall and a footing are wrapped and stepped like the
    // part above them. A sloped top is wrapped too, but not on a railing, a
    // pony wall's lower part or a footing.
    const bool endEdge = (edge.flags & (wPolyEdge::kStartEnd | wPolyEdge::kEndEnd)) != 0;
    if (!endEdge) {
        const bool slopedTop = (edge.flags & (wPolyEdge::kTopEdge | wPolyEdge::kBottomEdge)) == wPolyEdge::kTopEdge &&
                               std::fabs(dx / length) >= kHorizontalCross;
        const int code = part->getPartCode();
        if (!slopedTop || wall->isRailing() || code == 2 || code == 3) {
            return;
        }
    }
    if (!extendAtJoin(outline, i)) {
        extendToNeighbour(outline, i);
    }
}

bool WallLayerEnds::extendAtJoin(ElevationLoop& outline, size_t i) const
{
    if (!mPiece.isFirstLayer()) {
        return false;
    }
    const Wall* wall = mPiece.getWall();
    const WallPart* part = mPiece.getOwner();
    const ElevationEdge& edge = outline[i];
    const bool endEdge = (edge.flags & (wPolyEdge::kStartEnd | wPolyEdge::kEndEnd)) != 0;
    const int16_t end = (edge.flags & wPolyEdge::kStartEnd) != 0 ? 0 : 1;
    // A top edge meets no wall at a vertex.
    const WallVertex* vertex = endEdge ? wall->getEndVertex(end) : nullptr;
    // Any visible wall met at the vertex keeps the end as the corner
    // fitting left it.
    if (vertex != nullptr) {
        for (const Wall* other : vertex->getWalls()) {
            if (other != nullptr && other != wall && !other->isInvisible()) {
                return false;
            }
        }
    }
    if (liesOnMadeHeight(edge) || continuedOnOtherFloor(edge)) {
        return false;
    }
    return setEdgeValue(outline, i, part->getThickness(), true);
}

bool WallLayerEnds::liesOnMadeHeight(const ElevationEdge& edge) const
{
    if (std::fabs(edge.b.x - edge.a.x) < kEndEdgeEpsilon) {
        return false;
    }
    // The height segment the edge's middle lies on: one made by a roof, a
    // stair or a platform shapes that stretch of the wall itself.
    const Wall* wall = mPiece.getWall();
    const double along = (edge.a.x + edge.b.x) / 2.0;
    const double height = (edge.a.y + edge.b.y) / 2.0;
    for (const WallHeightSegment& segment : wall->getHeightSegments()) {
        if (segment.getSourceType() == 0 || along < segment.getPosition(0) - kMadeHeightTolerance ||
            along > segment.getPosition(1) + kMadeHeightTolerance) {
            continue;
        }
        // A platform that builds no faces covers nothing: the layer wraps
        // the top it made like any other.
        if (segment.getSourceType() == WallHeightSegment::kSourcePlatform) {
            const auto* platform = dynamic_cast<const platForm*>(segment.getSourceObject());
            if (platform != nullptr && (platform->getPlatFlags() & platForm::kExcludedFromList) != 0) {
                continue;
            }
        }
        if (std::fabs(segment.heightAt(along) - height) < kMadeHeightTolerance) {
            return true;
        }
    }
    return false;
}

bool WallLayerEnds::continuedOnOtherFloor(const ElevationEdge& edge) const
{
    const Wall* wall = mPiece.getWall();
    const double thickness = mPiece.getOwner()->getThickness();
    // One module beyond the edge's middle along its outward normal (the
    // outline runs clockwise, so that is its left normal).
    const double dx = edge.b.x - edge.a.x;
    const double dy = edge.b.y - edge.a.y;
    const double length = std::hypot(dx, dy);
    const double module = double(gUnitsPerFoot);
    const double beyond = (edge.a.x + edge.b.x) / 2.0 - dy / length * module;
    const double height = (edge.a.y + edge.b.y) / 2.0 + dx / length * module;
    const Location2 point = wall->getPointAlong(beyond);
    for (int16_t direction : {int16_t(2), int16_t(1)}) {
        const Wall* other = wall->findWallAboveOrBelow(direction, thickness, beyond);
        if (other == nullptr) {
            continue;
        }
        bool failed = false;
        if (direction == 2) {
            const double top = other->getHeightAt(point, WallHeightSegment::kTop, 0, failed);
            if (!failed && top > height) {
                return true;
            }
        } else {
            const double bottom = other->getHeightAt(point, WallHeightSegment::kBase, 0, failed);
            if (!failed && bottom < height) {
                return true;
            }
        }
    }
    return false;
}

bool WallLayerEnds::setEdgeValue(ElevationLoop& outline, size_t i, double value, bool slopeFlag) const
{
    const double layer = mPiece.getThickness();
    if (layer >= value - kEndEdgeEpsilon) {
        return false;
    }
    outline[i].value2 = value;
    if (slopeFlag) {
        // Out by the layer's thickness (the outline runs clockwise, so its
        // right normal points inward).
        offsetLoopEdge(outline, i, -layer);
    }
    return true;
}

bool WallLayerEnds::extendToNeighbour(ElevationLoop& outline, size_t i) const
{
    const bool first = mPiece.isFirstLayer();
    if (!first && !mPiece.isLastLayer()) {
        return false;
    }
    const ElevationEdge& edge = outline[i];
    const bool atStart = (edge.flags & wPolyEdge::kStartEnd) != 0;
    if (!atStart && (edge.flags & wPolyEdge::kEndEnd) == 0) {
        return false;
    }
    const Wall* wall = mPiece.getWall();
    const int16_t end = atStart ? 0 : 1;
    const WallVertex* vertex = wall->getEndVertex(end);
    if (vertex == nullptr) {
        return false;
    }
    // Surfaces of this part and of its counterpart on the neighbour: a
    // lower part steps to the neighbour's lower part, not to the wall above.
    const int part = mPiece.getOwner()->getCounterpartSelector();
    const int16_t side = first ? 0 : 1;
    // Directions at the vertex: along a curved wall they turn.
    const Location2 at = vertex->getLocation();
    const Vector2 along = wall->getTangentAt(at);
    const Vector2 right = wall->getRightNormalAt(at);
    double gap = -DBL_MAX;
    for (const Wall* other : vertex->getWalls()) {
        if (other == nullptr || other == wall || other->isInvisible()) {
            continue;
        }
        // Only a wall this one wins against is covered.
        if (!LayerPieceEnds(const_cast<WallLayerPiece&>(mPiece)).hasPriorityOver(*other, *vertex)) {
            continue;
        }
        const int16_t otherEnd = other->getVertexEnd(vertex);
        if (otherEnd < 0) {
            return false;
        }
        // In line when their directions at the vertex are: a curved wall
        // going on along its tangent, or round its circle, is.
        const Vector2 turn = other->getTangentAt(at);
        const double cross = along.dx * turn.dy - along.dy * turn.dx;
        if (std::fabs(cross) >= kLayerEndInLineTolerance) {
            // A wall turning toward the layer's side meets it at a corner.
            if ((first && cross > 0.0) || (!first && cross < 0.0)) {
                return false;
            }
            continue;
        }
        // The neighbour's surface on the matching side, where it meets the
        // vertex (the same side when the two run the same way), as an
        // offset of this wall's: their normals there are one line.
        const int16_t otherSide = otherEnd != end ? side : int16_t(1 - side);
        const Vector2 otherRight = other->getRightNormalAt(at);
        const double otherOffset = other->getSurfaceOffset(otherSide, part);
        const double offset = otherOffset * (otherRight.dx * right.dx + otherRight.dy * right.dy);
        const double step = first ? offset - wall->getSurfaceOffset(0, part) : wall->getSurfaceOffset(1, part) - offset;
        gap = std::max(gap, step);
    }
    if (gap < kSmallestStep) {
        return false;
    }
    return setEdgeValue(outline, i, gap, true);
}
