#include "wall/WallLayerEnds.h"

#include <cmath>

#include "foundation/Units.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallLayerPiece.h"
#include "wall/WallPart.h"
#include "wall/WallVertex.h"
#include "wall/wPolyEdge.h"

namespace {

// Edges and thicknesses closer than this are one.
constexpr double kEndEdgeEpsilon = 1e-7;
// How nearly horizontal an edge must be to count as a top or bottom.
constexpr double kHorizontalCross = 0.0001;
// The lower part of a pony wall and the footing part keep their ends.
constexpr int kLowerPonyPart = 2;
constexpr int kFootingPart = 3;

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
    const bool endEdge = (edge.flags & (wPolyEdge::kStartEnd | wPolyEdge::kEndEnd)) != 0;
    if (!endEdge) {
        return;
    }
    const int code = part->getPartCode();
    if (wall->isRailing() || code == kLowerPonyPart || code == kFootingPart) {
        return;
    }
    extendAtJoin(outline, i);
}

bool WallLayerEnds::extendAtJoin(ElevationLoop& outline, size_t i) const
{
    if (!mPiece.isFirstLayer()) {
        return false;
    }
    const Wall* wall = mPiece.getWall();
    const WallPart* part = mPiece.getOwner();
    const ElevationEdge& edge = outline[i];
    const int16_t end = (edge.flags & wPolyEdge::kStartEnd) != 0 ? 0 : 1;
    const WallVertex* vertex = wall->getEndVertex(end);
    // Any visible wall met at the vertex keeps the end as the corner
    // fitting left it.
    if (vertex != nullptr) {
        for (const Wall* other : vertex->getWalls()) {
            if (other != nullptr && other != wall && !other->isInvisible()) {
                return false;
            }
        }
    }
    if (continuedOnOtherFloor(edge, end)) {
        return false;
    }
    return setEdgeValue(outline, i, part->getThickness(), true);
}

bool WallLayerEnds::continuedOnOtherFloor(const ElevationEdge& edge, int16_t end) const
{
    const Wall* wall = mPiece.getWall();
    const double thickness = mPiece.getOwner()->getThickness();
    const double beyond = end == 0 ? -double(gUnitsPerFoot) : wall->getLength() + double(gUnitsPerFoot);
    const double height = (edge.a.y + edge.b.y) / 2.0;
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
