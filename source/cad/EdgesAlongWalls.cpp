// Marking the edges of an outline that run along walls.
#include "cad/EdgesAlongWalls.h"

#include <cmath>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "wall/Wall.h"

namespace {

constexpr uint8_t kEdgeAlongWallFlag = 0x08;

// The cheap tests come first: a curved wall or one that is not parallel is rejected before any
// distance or overlap is measured.
bool wallRunsAlong(const Wall& wall, const Line& edge)
{
    const pvector& e = edge.getPvector();
    if (wall.isCurved() || !wall.getDirection().isParallelTo(e.getDirection(STARTV), 0.0001)) {
        return false;
    }
    const Location2 middle = e.getMidPoint();
    // Distance from the edge's middle to the nearer face, whichever side of the wall it is on.
    // With thickness 6, signed distances of -3.2 and 2.8 both give 0.2, so an edge may lie
    // slightly inside the face.
    const double face = std::fabs(std::fabs(wall.getSignedDistance(middle)) - wall.getThickness() / 2.0);
    if (!(face < 0.3 * gRoundUnitsPerInch)) {
        return false;
    }
    return e.signedOverlapLength(wall.getReferenceLine()) > 0.5 * e.getLength() && wall.getReferenceLine().isWithinSpan(middle);
}

} // namespace

void markEdgesAlongWalls(polyLineS& outline, plan& floor, int16_t mode)
{
    const plan::ExcludeInvisibleBeamRail visible;
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (Line* edge : outline.getEdges()) {
        if (edge == nullptr) {
            continue;
        }
        bool along = false;
        // One matching wall is enough, so the search stops there and the order of the walls does
        // not matter.
        for (int32_t i = 0; i < walls.size() && !along; ++i) {
            const Wall* wall = walls.getAt(i);
            along = wall != nullptr && visible(const_cast<Wall*>(wall)) && wallRunsAlong(*wall, *edge);
        }
        if (along) {
            // Only this bit changes; the edge's other flags are kept.
            edge->setFlags(uint8_t(edge->getFlags() | kEdgeAlongWallFlag));
        } else if (mode == 0) {
            edge->setFlags(uint8_t(edge->getFlags() & ~kEdgeAlongWallFlag));
        }
    }
}
