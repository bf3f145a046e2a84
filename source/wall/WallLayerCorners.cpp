#include "wall/WallLayerCorners.h"

#include <algorithm>
#include <cfloat>
#include <vector>

#include "foundation/Units.h"
#include "wall/Wall.h"
#include "wall/WallLayerPiece.h"
#include "wall/WallPart.h"

void LayerPieceEnds::computeEndPositions(double positions[4]) const
{
    Wall* wall = mPiece.getWall();
    WallPart* part = mPiece.getOwner();
    const double length = wall != nullptr ? wall->getLength() : 0.0;
    positions[0] = 0.0;
    positions[1] = length;
    positions[2] = 0.0;
    positions[3] = length;
    if (wall == nullptr || part == nullptr || wall->getPlan() == nullptr) {
        return;
    }
    wall->refreshLineLists(part->getPartCode());
    const auto& lists = part->getLineLists();
    for (int side = 0; side < 2; ++side) {
        const size_t boundary = static_cast<size_t>(mPiece.getLayerIndex() + side);
        if (boundary >= lists.size() || lists[boundary].empty()) {
            continue;
        }
        // The clipped stretches run along the wall; the face starts where
        // the first one starts and ends where the last one ends.
        const auto& first = lists[boundary].front();
        const auto& last = lists[boundary].back();
        const double startAlong =
            std::min(wall->getDistanceAlong(first.points[0]), wall->getDistanceAlong(first.points[1]));
        const double endAlong =
            std::max(wall->getDistanceAlong(last.points[0]), wall->getDistanceAlong(last.points[1]));
        positions[side * 2] = startAlong;
        positions[side * 2 + 1] = endAlong;
    }
}

double LayerPieceEnds::spreadTolerance(double lowest, double highest)
{
    return std::max(0.3 * gRoundUnitsPerInch, (highest - lowest) / 6.0);
}
